// CreateFileDialog and FileDialogHandler: the file dialog of the window
// toolkit, a name field over a file list and a drive list, with OK and
// Cancel. One click on a directory enters it; a click on a file puts its
// name into the field, where it can be typed as well.
#include <cstdio>
#include <cstring>

#include "gfx/display/font.h"
#include "gfx/gui/file_list.h"
#include "gfx/gui/file_selector.h"
#include "platform/memory.h"
#include "platform/pc_text.h"

int32_t (*DesktopValueSetter)(Desktop* desktop, int32_t selector, int32_t value) = nullptr;

namespace {

// The dialog's own block, kept in its last data word.
constexpr int BLOCK_WORD = 5;

struct FileDialogBlock {
    const char* patterns;
    char* path;
    size_t pathSize;
    char* name;
    size_t nameSize;
    uint8_t* drives;  // DriveList
    Desktop* desktop;
    int32_t count;       // entries of FileList shown in the list
    int32_t driveCount;  // drives in the drive list
    // The file whose name a click put into the field, -1 for none: the
    // field shows its name in the PC's character set, which may differ
    // from the name itself.
    int32_t clicked;
    // Whether the title follows the directory (the dialog has none of its
    // own), and CurrentDir as the title then shows it.
    bool titleFollowsDir;
    char shownDir[CURRENT_DIR_SIZE];
    bool chosen;         // OK ended it
    // Where it started: anything but OK goes back there.
    int startDrive;
    char startDir[CURRENT_DIR_SIZE];
};

constexpr uint32_t DIALOG_FLAGS = WF_VISIBLE | WF_BORDER | WF_TITLE;
constexpr uint32_t FIELD_FLAGS = WF_VISIBLE | WF_BORDER;
// WF_EXTRA makes ListBoxHandler create its own scroll bar; the drive list goes without one.
constexpr uint32_t FILES_FLAGS = WF_VISIBLE | WF_BORDER | WF_EXTRA;
constexpr uint32_t BUTTON_FLAGS = WF_VISIBLE | WF_BORDER | WF_TITLE;

FileDialogBlock* BlockOf(const Window* dialog)
{
    return reinterpret_cast<FileDialogBlock*>(dialog->data[BLOCK_WORD]);
}

void SetDesktopValue(const FileDialogBlock* block, int32_t selector, int32_t value)
{
    if (DesktopValueSetter)
        DesktopValueSetter(block->desktop, selector, value);
}

// The list shows every entry, a directory with "/", from its top, each
// name as the font can show it (platform/pc_text.h).
void FillFileList(Window* dialog)
{
    Window* list = FindChild(dialog, FILE_DIALOG_FILES_ID);
    if (!list)
        return;
    SendMessage(list, LB_CLEAR, 0);
    char shown[FILE_ENTRY_NAME_SIZE + 1];
    for (int32_t i = 0; i < BlockOf(dialog)->count; ++i) {
        const FileEntry& entry = FileList[i];
        const size_t length = ShowHostText(entry.name, shown, sizeof shown - 1);
        if (entry.attrib & DOS_ATTRIBUTE_DIRECTORY)
            std::strcpy(shown + length, "/");
        SendMessage(list, LB_ADD, PointerValue(shown));
    }
    // The bar shows the top as well.
    if (Window* bar = FindChild(list, LIST_SCROLL_BAR_ID))
        SendMessage(bar, SB_SETPOS, 0);
}

void FillDriveList(Window* dialog)
{
    Window* list = FindChild(dialog, FILE_DIALOG_DRIVES_ID);
    if (!list)
        return;
    const FileDialogBlock* block = BlockOf(dialog);
    SendMessage(list, LB_CLEAR, 0);
    int32_t current = 0;
    for (int32_t i = 0; i < block->driveCount; ++i) {
        char label[4];
        // Drive 2 gives 'A' + 2 and is shown as "C:".
        std::snprintf(label, sizeof label, "%c:", 'A' + block->drives[i]);
        SendMessage(list, LB_ADD, PointerValue(label));
        if (block->drives[i] == GetCurrentDrive())
            current = i;
    }
    // Sent after the rows are added, because LB_SETSEL limits the index to the items present. If
    // no listed drive is the current one, row 0 is selected.
    SendMessage(list, LB_SETSEL, static_cast<WindowValue>(current));
}

// The title that follows the directory, as the font can show it.
void ShowDirInTitle(FileDialogBlock* block)
{
    if (block->titleFollowsDir)
        ShowHostText(CurrentDir, block->shownDir, sizeof block->shownDir);
}

// After a change of directory or drive.
void Reread(Window* dialog)
{
    FileDialogBlock* block = BlockOf(dialog);
    block->count = ReadShownList(block->patterns);
    block->clicked = -1;
    ShowDirInTitle(block);
    FillFileList(dialog);
}

// The item a list's click selected. The list's own selection, not the 16
// bits of the notification, so a list of any length is read right.
int32_t SelectedItem(Window* dialog, int32_t id)
{
    Window* list = FindChild(dialog, id);
    // A missing list gives -1, which both callers reject.
    return list ? SendMessage(list, LB_GETSEL, 0) : -1;
}

void FileClicked(Window* dialog)
{
    const int32_t i = SelectedItem(dialog, FILE_DIALOG_FILES_ID);
    if (i < 0 || i >= BlockOf(dialog)->count)
        return;
    const FileEntry& entry = FileList[i];
    if (entry.attrib & DOS_ATTRIBUTE_DIRECTORY) {
        ChangeDirectory(entry.name);
        Reread(dialog);
    } else if (Window* field = FindChild(dialog, FILE_DIALOG_NAME_ID)) {
        char shown[FILE_ENTRY_NAME_SIZE];
        ShowHostText(entry.name, shown, sizeof shown);
        SendMessage(field, TF_SETTEXT, PointerValue(shown));
        BlockOf(dialog)->clicked = i;
    }
}

// The name the field's text stands for: the clicked file's own name while
// the field shows it as it was put there, else the text as typed.
const char* NameOfFieldText(const FileDialogBlock* block, const char* text)
{
    if (block->clicked < 0 || block->clicked >= block->count)
        return text;
    const char* name = FileList[block->clicked].name;
    char shown[FILE_ENTRY_NAME_SIZE];
    ShowHostText(name, shown, sizeof shown);
    return std::strcmp(shown, text) == 0 ? name : text;
}

void DriveClicked(Window* dialog)
{
    const int32_t i = SelectedItem(dialog, FILE_DIALOG_DRIVES_ID);
    if (i < 0 || i >= BlockOf(dialog)->driveCount)
        return;
    // The rows were added in the order of `drives`, so the row number is also the index: with
    // drives 0 and 2 listed, row 1 makes drive 2 current.
    SetCurrentDrive(BlockOf(dialog)->drives[i]);
    Reread(dialog);
}

void Chosen(Window* dialog)
{
    const FileDialogBlock* block = BlockOf(dialog);
    char text[TF_LINE_BUFFER_SIZE] = "";
    Window* field = FindChild(dialog, FILE_DIALOG_NAME_ID);
    if (field && SendMessage(field, TF_GETSIZE, 0) <= static_cast<int32_t>(sizeof text))
        SendMessage(field, TF_GETTEXT, PointerValue(text));
    const char* name = NameOfFieldText(block, text);
    if (block->name)
        CopyWhole(name, block->name, block->nameSize);
    if (block->path)
        ComposeChosenPath(name, block->path, block->pathSize);
    BlockOf(dialog)->chosen = true;
    SetDesktopValue(block, 0, FILE_DIALOG_CHOSEN);
    SetDesktopValue(block, 1, dialog->id);
}

// The caller's path and name buffers are left untouched.
void Cancelled(Window* dialog)
{
    SetDesktopValue(BlockOf(dialog), 0, FILE_DIALOG_CANCELLED);
    SetDesktopValue(BlockOf(dialog), 1, dialog->id);
}

// A dialog left without OK (Cancel, or the program asked to end) leaves the
// drive and directory where it found them: a relative path the program
// holds (a ROM's, a picture's) still names the same file.
void ReturnToStart(const FileDialogBlock* block)
{
    SetCurrentDrive(block->startDrive);
    if (block->startDir[0] != '\0')
        ChangeDirectory(block->startDir);
    ReadCurrentDir();
}

// The children are laid out by subtracting fixed amounts from the sides, so a small side would
// turn their sizes negative. At 100, w - 60 still leaves the file list 40 pixels.
int32_t AtLeastSmallest(int32_t side)
{
    return side < FILE_DIALOG_SMALLEST ? FILE_DIALOG_SMALLEST : side;
}

}  // namespace

Window* CreateFileDialog(Desktop* desktop, const char* patterns, const char* title, int32_t x, int32_t y,
                         int32_t width, int32_t height, char* path, size_t pathSize, char* name,
                         size_t nameSize)
{
    const int32_t w = AtLeastSmallest(width), h = AtLeastSmallest(height);
    const int32_t lh = TextFont->lineHeight;
    Window* dialog = NewWindow(nullptr, title ? title : CurrentDir, x, y, w, h, DIALOG_FLAGS, FILE_DIALOG_ID,
                               FileDialogHandler);
    if (!dialog)
        return nullptr;
    NewWindow(dialog, nullptr, 3, 20, w - 6, lh + 3, FIELD_FLAGS, FILE_DIALOG_NAME_ID, TextFieldHandler);
    NewWindow(dialog, nullptr, 3, lh + 25, w - 60, h - 28 - lh, FILES_FLAGS, FILE_DIALOG_FILES_ID, ListBoxHandler);
    NewWindow(dialog, nullptr, w - 54, lh + 25, 51, h - lh - 70, FIELD_FLAGS, FILE_DIALOG_DRIVES_ID,
              ListBoxHandler);
    NewWindow(dialog, "OK", w - 54, h - 22, 51, 19, BUTTON_FLAGS, FILE_DIALOG_OK_ID, ButtonHandler);
    NewWindow(dialog, "Cancel", w - 54, h - 43, 51, 19, BUTTON_FLAGS, FILE_DIALOG_CANCEL_ID, ButtonHandler);
    FileDialogBlock* block = BlockOf(dialog);
    block->patterns = patterns;
    block->path = path;
    block->pathSize = pathSize;
    block->name = name;
    block->nameSize = nameSize;
    block->drives = DriveList;
    block->desktop = desktop;
    block->clicked = -1;
    if (!title) {
        block->titleFollowsDir = true;
        dialog->title = block->shownDir;
    }
    block->startDrive = GetCurrentDrive();
    if (GetCurrentDirectory(block->startDir, sizeof block->startDir) != 0)
        block->startDir[0] = '\0';
    if (AllocateFileList() != 0) {
        FreeWindow(dialog);
        return nullptr;
    }
    block->count = ReadShownList(patterns);
    ShowDirInTitle(block);
    block->driveCount = ListDrives(DriveList);
    FillDriveList(dialog);
    FillFileList(dialog);
    return dialog;
}

int32_t FileDialogHandler(Window* window, int32_t message, WindowValue value)
{
    switch (message) {
    case MSG_CREATE: {
        auto* block = static_cast<FileDialogBlock*>(AllocateMemory(sizeof(FileDialogBlock)));
        if (!block)
            return -1;
        *block = {};
        window->data[BLOCK_WORD] = PointerValue(block);
        return 0;
    }
    case MSG_DESTROY:
        if (!BlockOf(window)->chosen)
            ReturnToStart(BlockOf(window));
        FreeMemory(BlockOf(window));
        window->data[BLOCK_WORD] = 0;
        FreeFileList();
        return 0;
    case LB_SELECTED:
        if (static_cast<int32_t>(value >> 16 & 0xFFFF) == FILE_DIALOG_FILES_ID)
            FileClicked(window);
        else if (static_cast<int32_t>(value >> 16 & 0xFFFF) == FILE_DIALOG_DRIVES_ID)
            DriveClicked(window);
        return 0;
    case FILE_DIALOG_OK_ID:
        Chosen(window);
        return 0;
    case FILE_DIALOG_CANCEL_ID:
        Cancelled(window);
        return 0;
    default:
        return WindowHandler(window, message, value);
    }
}
