// SelectFileText: the full-screen text-mode file browser on the console.
#include <cstring>
#include <string>

#include "gfx/gui/file_list.h"
#include "gfx/gui/file_selector.h"
#include "platform/console.h"
#include "platform/pc_text.h"
#include "platform/text_screen.h"

namespace {

constexpr int SHOWN_ROWS = 20;
constexpr int FIRST_LIST_ROW = 3;
constexpr int NAME_COLUMN = 4;
constexpr int BAR_COLUMN = 70;
// A name and its "/" end left of the drive column's bar.
constexpr size_t NAME_WIDTH = BAR_COLUMN - NAME_COLUMN;
constexpr uint8_t ATTRIBUTE_SELECTED = 0x47;  // light grey on red

constexpr int KEY_EXTENDED = 0;
constexpr int KEY_TAB = 9;
constexpr int KEY_ENTER = 13;
constexpr int KEY_ESC = 27;
constexpr int SCAN_UP = 0x48;
constexpr int SCAN_DOWN = 0x50;

// The state of one run of the browser. `selected` and `top` are indexes into FileList, and
// `filesActive` decides which of the two lists the arrows and Enter act on; the other keeps its
// selection meanwhile.
struct TextSelector {
    const char* patterns;
    const char* title;
    int32_t count = 0;
    int32_t selected = 0;
    int32_t top = 0;
    uint8_t drives[DOS_DRIVE_COUNT] = {};
    int32_t driveCount = 0;
    int32_t driveSelected = 0;
    bool filesActive = true;
};

// What a row can show of `text` (a name, the directory: the host's UTF-8):
// its characters through the PC's character set, "?" for those it lacks and
// for control characters, cut to `width` columns.
std::string Shown(const std::string& text, size_t width)
{
    std::string shown(text.size() + 1, '\0');
    shown.resize(ShowHostText(text.c_str(), shown.data(), shown.size()));
    return shown.substr(0, width);
}

void DrawList(const TextSelector& selector)
{
    // The loop runs over screen rows, not entries, so the bar and the drives are still drawn
    // beside a short or empty file list.
    for (int r = 0; r < SHOWN_ROWS; ++r) {
        const int row = FIRST_LIST_ROW + r;
        const int32_t index = selector.top + r;
        if (index < selector.count) {
            const FileEntry& entry = FileList[index];
            std::string text = entry.name;
            // The slash goes on before the cut to 66 columns, so a directory name of 66 characters
            // fills columns 4 to 69 and shows no slash.
            if (entry.attrib & DOS_ATTRIBUTE_DIRECTORY)
                text += "/";
            MoveConsoleCursor(NAME_COLUMN, row);
            const bool highlighted = selector.filesActive && index == selector.selected;
            SetConsoleAttribute(highlighted ? ATTRIBUTE_SELECTED : TEXT_ATTRIBUTE_NORMAL);
            PutConsoleText(Shown(text, NAME_WIDTH).c_str());
        }
        MoveConsoleCursor(BAR_COLUMN, row);
        SetConsoleAttribute(TEXT_ATTRIBUTE_NORMAL);
        PutConsoleChar('|');
        if (r < selector.driveCount) {
            const bool highlighted = !selector.filesActive && r == selector.driveSelected;
            SetConsoleAttribute(highlighted ? ATTRIBUTE_SELECTED : TEXT_ATTRIBUTE_NORMAL);
            // Drives are numbered from 0, so 2 prints as "C:".
            PrintConsole("%c:", 'A' + selector.drives[r]);
        }
    }
    SetConsoleAttribute(TEXT_ATTRIBUTE_NORMAL);
}

void Draw(const TextSelector& selector)
{
    SetConsoleAttribute(TEXT_ATTRIBUTE_NORMAL);
    ClearConsole();
    MoveConsoleCursor(1, 1);
    PutConsoleText(Shown(selector.title ? selector.title : CurrentDir, TEXT_SCREEN_COLUMNS).c_str());
    MoveConsoleCursor(1, 2);
    PutConsoleText(std::string(TEXT_SCREEN_COLUMNS, '_').c_str());
    DrawList(selector);
}

// The selections kept within their lists, the shown rows following the
// file selection.
void KeepInBounds(TextSelector& selector)
{
    // The upper limit is applied before the lower one: an empty list first gives -1, then 0. Index
    // 0 therefore doesn't prove that an entry exists, and Enter tests the count as well.
    if (selector.selected >= selector.count)
        selector.selected = selector.count - 1;
    if (selector.selected < 0)
        selector.selected = 0;
    if (selector.selected < selector.top)
        selector.top = selector.selected;
    // Moving down from entry 19 with `top` at 0 selects 20 and makes `top` 1, so entries 1 to 20
    // are shown.
    if (selector.selected >= selector.top + SHOWN_ROWS)
        selector.top = selector.selected - SHOWN_ROWS + 1;
    if (selector.driveSelected >= selector.driveCount)
        selector.driveSelected = selector.driveCount - 1;
    if (selector.driveSelected < 0)
        selector.driveSelected = 0;
}

// The step is not checked here and may leave the list by one; KeepInBounds corrects it before the
// next draw or key.
void MoveSelection(TextSelector& selector, int step)
{
    if (selector.filesActive)
        selector.selected += step;
    else
        selector.driveSelected += step;
}

// `name` belongs to an entry of FileList, so it is used before the list is read again.
void EnterDirectory(TextSelector& selector, const char* name)
{
    ChangeDirectory(name);
    selector.count = ReadShownList(selector.patterns);
    selector.selected = 0;
    selector.top = 0;
}

void ChangeDrive(TextSelector& selector)
{
    // Without this test an empty drive list would select drives[0], whose initial 0 stands for
    // drive A.
    if (selector.driveCount == 0)
        return;
    SetCurrentDrive(selector.drives[selector.driveSelected]);
    // The file selection keeps its index across the change, and KeepInBounds cuts it to the new
    // count: 30 becomes 11 in a list of 12.
    selector.count = ReadShownList(selector.patterns);
}

// Back to the console as the selector found it, the list freed.
void Finish()
{
    SetConsoleCursorVisible(true);
    FreeFileList();
    ReleaseConsole();
}

}  // namespace

// Returns 0 when a file is chosen, 1 on Esc and -1 when the list cannot be allocated, in which
// case the cursor has not been hidden yet. `path` and `name` may each be null if the caller
// doesn't want them.
int32_t SelectFileText(const char* patterns, const char* title, char* path, size_t pathSize, char* name,
                       size_t nameSize)
{
    if (AllocateFileList() != 0)
        return -1;
    TextSelector selector;
    selector.patterns = patterns;
    selector.title = title;
    SetConsoleCursorVisible(false);
    selector.count = ReadShownList(patterns);
    selector.driveCount = ListDrives(selector.drives);
    for (;;) {
        Draw(selector);
        const int key = ReadConsoleKey();
        // A key without a character arrives as two reads, 0 and then its scan code. The second
        // read is made even for keys not handled here, or its code would be taken for the next
        // key.
        if (key == KEY_EXTENDED) {
            const int scanCode = ReadConsoleKey();
            if (scanCode == SCAN_UP)
                MoveSelection(selector, -1);
            else if (scanCode == SCAN_DOWN)
                MoveSelection(selector, 1);
        } else if (key == KEY_TAB) {
            selector.filesActive = !selector.filesActive;
        } else if (key == KEY_ENTER && !selector.filesActive) {
            ChangeDrive(selector);
        } else if (key == KEY_ENTER && selector.count > 0) {
            const FileEntry& entry = FileList[selector.selected];
            if (entry.attrib & DOS_ATTRIBUTE_DIRECTORY) {
                EnterDirectory(selector, entry.name);
            } else {
                // Both results are copied out before Finish, because `entry` refers into the list
                // that Finish frees.
                if (path)
                    ComposeChosenPath(entry.name, path, pathSize);
                if (name)
                    CopyWhole(entry.name, name, nameSize);
                Finish();
                return 0;
            }
        } else if (key == KEY_ESC) {
            Finish();
            return 1;
        }
        KeepInBounds(selector);
    }
}
