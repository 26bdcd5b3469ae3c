// The list of a ROM's bookmarks that the K key opens: a dialog with a list
// box, one bookmark a row (offset, SNES address where the ROM's mapping is
// known, format, height, columns, rotation). It has the keyboard at once,
// since a key opened it: Up and Down choose a row, Enter goes to it, Del
// removes it from the file at once, Esc or Close or the close box leave. A
// click on a row goes to it.
//
// Implemented in editor/bookmarks/bookmark_list.cpp.
#pragma once
#include <cstdint>
#include <string>

#include "editor/bookmarks/bookmark_file.h"
#include "gfx/gui/window.h"

enum BookmarkListEnd {
    BOOKMARK_LIST_CLOSED,   // nothing chosen
    BOOKMARK_LIST_GO,       // go to the chosen bookmark
    BOOKMARK_LIST_UNSAVED,  // Del could not write the file: the list ended, the file as it was
};

constexpr int32_t BOOKMARK_LIST_ID = 301;

// Runs the list of `file`'s bookmarks on the picture Screen holds. Del
// takes a bookmark out of `file` and writes it to `path`; a write that
// fails leaves `file` as the disk holds it and ends the list. For
// BOOKMARK_LIST_GO, *chosen is the bookmark's index in BookmarksOf(*file).
BookmarkListEnd RunBookmarkList(BookmarkFile* file, const std::string& path, int* chosen);

// A row of the list: "01A000 $83:A000 4BPP H:8 C:16 P:0".
std::string BookmarkRowText(const Bookmark& bookmark);

int32_t BookmarkListProc(Window* window, int32_t message, WindowValue value);
