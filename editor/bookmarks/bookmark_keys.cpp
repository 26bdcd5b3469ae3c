#include "editor/bookmarks/bookmark_keys.h"

#include <cerrno>
#include <cstdio>

#include "editor/bookmarks/bookmark_list.h"
#include "editor/dialogs/message_box.h"
#include "editor/dialogs/save_failure.h"
#include "editor/editor_state.h"
#include "editor/formats/tile_format.h"
#include "editor/rom_file.h"
#include "editor/view/editor_frame.h"
#include "editor/view/editor_keys.h"
#include "editor/view/palette_rotation.h"
#include "gfx/input/keyboard.h"

namespace {

constexpr uint8_t CODE_D = 0x20;
constexpr uint8_t CODE_K = 0x25;
constexpr const char* TITLE = "Bookmarks";

// The bad lines of the file are told of once a run, however often it is read.
bool BadLinesTold = false;

// A box over the view as it stands, without the pointer the frame drew.
void Tell(const char* message)
{
    DrawViewUnderPointer();
    ShowError(TITLE, message);
}

// The ROM's bookmark file into `file`; false after a message when it cannot
// be read (nothing may then be written over it).
bool ReadRomBookmarks(const std::string& path, BookmarkFile* file)
{
    if (const int error = ReadBookmarkFile(path, file); error != 0) {
        Tell(error == EFBIG ? "The bookmark file is too large." : "Unable to read the bookmarks.");
        return false;
    }
    if (file->badLines > 0 && !BadLinesTold) {
        BadLinesTold = true;
        char message[64];
        std::snprintf(message, sizeof message, "Skipped %d bad line%s (kept in file).", file->badLines,
                      file->badLines == 1 ? "" : "s");
        Tell(message);
    }
    return true;
}

}  // namespace

BookmarkKeyResult RunBookmarkKeys()
{
    const bool ctrl = CtrlHeld();
    const uint8_t code = ctrl && KeyHeld(CODE_D) ? CODE_D : !ctrl && KeyHeld(CODE_K) ? CODE_K : 0;
    if (code == 0)
        return BOOKMARK_KEY_NONE;
    if (!WaitForKeyRelease(code))
        return BOOKMARK_KEY_QUIT;
    if (code == CODE_D)
        AddBookmarkCommand();
    else
        ShowBookmarksCommand();
    return BOOKMARK_KEY_ACTED;
}

void AddBookmarkCommand()
{
    const TileFormat& format = CurrentTileFormat();
    Bookmark bookmark;
    bookmark.offset = RomOffset;
    bookmark.height = format.getHeight();
    bookmark.columns = format.getColumns();
    bookmark.rotation = PaletteRotation;
    bookmark.format = format.name ? format.name : "";
    // A name the file could not give back (none, or with control bytes)
    // makes no bookmark.
    if (Bookmark back; !ReadBookmarkLine(BookmarkLineText(bookmark), &back) || !(back == bookmark)) {
        Tell("This view cannot be bookmarked.");
        return;
    }
    const std::string path = BookmarkPathOf(RomFilePath());
    BookmarkFile file;
    if (!ReadRomBookmarks(path, &file) || !AddBookmark(&file, bookmark))
        return;
    if (WriteBookmarkFile(path, file) != 0)
        Tell(("Unable to save the bookmarks." + SaveFailureReason()).c_str());
}

void ShowBookmarksCommand()
{
    const std::string path = BookmarkPathOf(RomFilePath());
    BookmarkFile file;
    if (!ReadRomBookmarks(path, &file))
        return;
    if (BookmarksOf(file).empty()) {
        Tell("No bookmarks yet: Ctrl+D adds one.");
        return;
    }
    DrawViewUnderPointer();
    int chosen = -1;
    const BookmarkListEnd end = RunBookmarkList(&file, path, &chosen);
    // The Esc that closed the list is not the view's.
    WaitForKeyRelease(KEY_ESC);
    std::string why;
    const std::vector<Bookmark> bookmarks = BookmarksOf(file);
    if (end == BOOKMARK_LIST_UNSAVED)
        Tell(("Unable to save the bookmarks." + SaveFailureReason()).c_str());
    else if (end == BOOKMARK_LIST_GO && chosen >= 0 && chosen < static_cast<int>(bookmarks.size()) &&
             !GoToBookmark(bookmarks[static_cast<size_t>(chosen)], &why))
        Tell(why.c_str());
}

bool GoToBookmark(const Bookmark& bookmark, std::string* why)
{
    const int slot = FormatSlotNamed(bookmark.format.c_str());
    if (slot < 0) {
        *why = "No format " + bookmark.format + " is loaded.";
        return false;
    }
    CurrentFormat = slot;
    const TileFormat& format = FormatTable[slot];
    format.setHeight(bookmark.height);
    format.setColumns(bookmark.columns);
    // The rotation moves in steps of 16 and wraps: the shorter way round is
    // at most half a turn of them.
    const int ahead = static_cast<uint8_t>(bookmark.rotation - PaletteRotation);
    for (int turned = 0; turned < ahead && ahead <= 128; turned += PALETTE_ROTATION_STEP)
        RotatePaletteLeft();
    for (int turned = 0; turned < 256 - ahead && ahead > 128; turned += PALETTE_ROTATION_STEP)
        RotatePaletteRight();
    RomOffset = bookmark.offset;
    return true;
}
