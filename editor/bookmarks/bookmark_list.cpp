#include "editor/bookmarks/bookmark_list.h"

#include <cstdio>

#include "editor/dialogs/dialog_parts.h"
#include "editor/dialogs/run_modal.h"
#include "editor/rom_mapping.h"
#include "editor/snes_address_text.h"
#include "gfx/display/font.h"
#include "gfx/input/keyboard.h"
#include "gfx/input/mouse.h"

namespace {

constexpr int32_t BOOKMARK_DIALOG_ID = 300;
constexpr uint32_t LIST_FLAGS = WF_VISIBLE | WF_BORDER | WF_EXTRA;  // with its scroll bar

// The keys the list takes beyond those keyboard.h names.
constexpr uint8_t CODE_PAGE_UP = 0xC9;
constexpr uint8_t CODE_PAGE_DOWN = 0xD1;
constexpr uint8_t CODE_DELETE = 0xD3;
constexpr uint8_t CODE_KEYPAD_ENTER = 0x9C;

// The modal results: RunModal's 0 is the close box or the program ending.
constexpr int32_t RESULT_CLOSED = 1;
constexpr int32_t RESULT_GO = 2;
constexpr int32_t RESULT_UNSAVED = 3;

// Eight rows of bookmarks, a line of help, Close.
constexpr WindowDescriptor BOOKMARK_LIST[] = {
    {.title = "Bookmarks", .x = 2, .y = 14, .width = 316, .height = 172, .flags = DIALOG_FLAGS | WF_EXTRA,
     .id = BOOKMARK_DIALOG_ID, .handler = BookmarkListProc},
    {.title = nullptr, .x = 4, .y = 20, .width = 308, .height = 114, .flags = LIST_FLAGS, .id = BOOKMARK_LIST_ID,
     .handler = ListBoxHandler},
    {.title = "Enter or click: go there. Del: remove.", .x = 4, .y = 136, .width = 308, .height = 14,
     .flags = LABEL_FLAGS, .id = DIALOG_NO_ID, .handler = LabelHandler},
    {.title = "Close", .x = 256, .y = 150, .width = 55, .height = 19, .flags = BUTTON_FLAGS, .id = DIALOG_CANCEL,
     .handler = ButtonHandler},
    {},
};

// The list being shown: its file, where Del writes it, the row chosen.
struct ShownList {
    BookmarkFile* file = nullptr;
    const std::string* path = nullptr;
    int chosen = -1;
};
ShownList Shown;

int32_t Count(const Window* list)
{
    return static_cast<int32_t>(list->data[LB_COUNT_WORD]);
}
int32_t Top(const Window* list)
{
    return static_cast<int32_t>(list->data[LB_TOP_WORD]);
}
int32_t Rows(const Window* list)
{
    return (list->height - 2) / TextFont->lineHeight;
}

// Scrolls the list, a row at a time as its bar does, until `row` shows.
void ShowRow(Window* list, int32_t row)
{
    for (int32_t steps = Count(list); steps > 0 && row < Top(list); --steps)
        SendMessage(list, SB_LINE_UP, 0);
    for (int32_t steps = Count(list); steps > 0 && row >= Top(list) + Rows(list); --steps)
        SendMessage(list, SB_LINE_DOWN, 0);
}

void Select(Window* list, int32_t row)
{
    SendMessage(list, LB_SETSEL, static_cast<uint32_t>(row));
    ShowRow(list, static_cast<int32_t>(SendMessage(list, LB_GETSEL, 0)));
}

void GoToSelected(Window* dialog, Window* list)
{
    const int32_t row = SendMessage(list, LB_GETSEL, 0);
    if (row < 0 || row >= Count(list))
        return;
    Shown.chosen = row;
    EndDialog(dialog, RESULT_GO);
}

// Del: the file loses the bookmark on disk first, then the list its row.
void RemoveSelected(Window* dialog, Window* list)
{
    const int32_t row = SendMessage(list, LB_GETSEL, 0);
    BookmarkFile kept = *Shown.file;
    if (row < 0 || row >= Count(list) || !RemoveBookmark(&kept, row))
        return;
    if (WriteBookmarkFile(*Shown.path, kept) != 0) {
        EndDialog(dialog, RESULT_UNSAVED);
        return;
    }
    *Shown.file = std::move(kept);
    SendMessage(list, LB_DELETE, static_cast<uint32_t>(row));
    Select(list, row);
}

void TakeKey(Window* dialog, Window* list, WindowValue value)
{
    const int32_t row = SendMessage(list, LB_GETSEL, 0);
    switch (static_cast<uint8_t>(value >> 16)) {
    case KEY_UP:
        Select(list, row > 0 ? row - 1 : 0);
        break;
    case KEY_DOWN:
        Select(list, row + 1);
        break;
    case CODE_PAGE_UP:
        Select(list, row - Rows(list));
        break;
    case CODE_PAGE_DOWN:
        Select(list, row + Rows(list));
        break;
    case KEY_ENTER:
    case CODE_KEYPAD_ENTER:
        GoToSelected(dialog, list);
        break;
    case CODE_DELETE:
        RemoveSelected(dialog, list);
        break;
    case KEY_ESC:
        EndDialog(dialog, RESULT_CLOSED);
        break;
    default:
        break;
    }
}

// The list tells of a click below its last row too: only a row's counts.
bool PressWasOnARow(const Window* dialog, const Window* list)
{
    int32_t x = 0, y = 0;
    GetMousePressPosition(&x, &y);
    const int32_t below = y - (MainDesktop ? MainDesktop->y : 0) - dialog->y - list->y;
    return below >= 0 && below / TextFont->lineHeight < Count(list) - Top(list);
}

}  // namespace

std::string BookmarkRowText(const Bookmark& bookmark)
{
    char address[SNES_ADDRESS_TEXT_SIZE + 1] = "";
    if (uint32_t shown = 0; SnesAddressOfOffset(LoadedRomMapping, bookmark.offset, &shown)) {
        address[0] = ' ';
        WriteSnesAddress(shown, address + 1);
    }
    char row[128];
    std::snprintf(row, sizeof row, "%.6X%s %s H:%d C:%d P:%d", static_cast<unsigned>(bookmark.offset), address,
                  bookmark.format.c_str(), bookmark.height, bookmark.columns, bookmark.rotation);
    return row;
}

BookmarkListEnd RunBookmarkList(BookmarkFile* file, const std::string& path, int* chosen)
{
    Window* dialog = NewWindowFromTable(BOOKMARK_LIST);
    if (!dialog)
        return BOOKMARK_LIST_CLOSED;
    Window* list = FindChild(dialog, BOOKMARK_LIST_ID);
    for (const Bookmark& bookmark : BookmarksOf(*file))
        SendMessage(list, LB_ADD, PointerValue(BookmarkRowText(bookmark).c_str()));
    // A key opened the list, so it takes keys at once.
    dialog->flags |= WF_FOCUS;
    Shown = {.file = file, .path = &path, .chosen = -1};
    FlushKeys();
    const int32_t result = RunModal(dialog);
    *chosen = Shown.chosen;
    Shown = {};
    if (result == RESULT_GO)
        return BOOKMARK_LIST_GO;
    return result == RESULT_UNSAVED ? BOOKMARK_LIST_UNSAVED : BOOKMARK_LIST_CLOSED;
}

int32_t BookmarkListProc(Window* window, int32_t message, WindowValue value)
{
    // The children are looked for only while they live (not at
    // MSG_DESTROY, which comes after them).
    if (message == MSG_KEY) {
        if (Window* list = FindChild(window, BOOKMARK_LIST_ID))
            TakeKey(window, list, value);
        return 0;
    }
    if (message == LB_SELECTED) {
        Window* list = FindChild(window, BOOKMARK_LIST_ID);
        if (list && PressWasOnARow(window, list))
            GoToSelected(window, list);
    } else if (message == DIALOG_CANCEL) {
        EndDialog(window, RESULT_CLOSED);
    }
    return WindowHandler(window, message, value);
}
