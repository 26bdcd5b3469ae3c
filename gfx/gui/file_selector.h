// The two file selectors over the file list (gfx/gui/file_list.h): the
// full-screen text-mode browser of the console, and the file dialog of the
// window toolkit. Both change the current directory as the user browses and
// leave it where the user ended when a file is chosen; the dialog left any
// other way (Cancel) goes back to the directory it started in. A chosen
// file's path is CurrentDir, "/" and its name.
//
// The callers' buffers get bounded copies: a path or name that does not fit
// the size given is left empty rather than cut (a cut path could name
// another file). CHOSEN_PATH_SIZE holds every path.
//
// Names are shown as the PC's character set can show them (a name's
// characters through code page 437 where it has them, "?" for the rest:
// platform/pc_text.h); the name chosen is always the file's own.
//
// Implemented in gfx/gui/text_selector.cpp and gfx/gui/file_dialog.cpp.
#pragma once
#include <cstddef>
#include <cstdint>

#include "gfx/gui/window.h"

// The 80 x 25 browser: the title (CurrentDir when null) on row 1, a rule of
// underscores, 20 rows of the list (directories with "/"), and the drives in
// a column at the right. Up and Down move in the active list, Tab switches
// lists, Enter enters a directory, makes a drive current or chooses a file,
// Esc leaves. It takes the console for the while (platform/console.h) and
// gives it back at the end.
// 0 when a file was chosen: `path` (if not null) gets its path, `name` (if
// not null) its name. 1 when the user left with Esc; -1 when FileList could
// not be made ("Can't allocate memory for FileList.").
int32_t SelectFileText(const char* patterns, const char* title, char* path, size_t pathSize, char* name,
                       size_t nameSize);

// The application's desktop, which runs the file dialog modally (the
// editor's, editor/dialogs/desktop.h).
struct Desktop;
// How the dialog gives the desktop its modal result and asks to be closed:
// the desktop's value-setting routine (selector 0 the result, 1 the id of a
// window to close). The library owns the slot, so it links without the
// application; the application fills it when it makes its desktop. While it
// is null, OK and Cancel end nothing.
extern int32_t (*DesktopValueSetter)(Desktop* desktop, int32_t selector, int32_t value);

// The dialog's window and children.
constexpr int32_t FILE_DIALOG_ID = 90;
constexpr int32_t FILE_DIALOG_NAME_ID = 91;
constexpr int32_t FILE_DIALOG_FILES_ID = 92;
constexpr int32_t FILE_DIALOG_DRIVES_ID = 93;
constexpr int32_t FILE_DIALOG_OK_ID = 94;
constexpr int32_t FILE_DIALOG_CANCEL_ID = 95;
// Its modal results.
constexpr int32_t FILE_DIALOG_CHOSEN = 1;
constexpr int32_t FILE_DIALOG_CANCELLED = -1;
// Neither side is made smaller than this.
constexpr int32_t FILE_DIALOG_SMALLEST = 100;

// The file dialog at (x, y): the name field, the file list with its scroll
// bar, the drive list, OK and Cancel, the list read from the current
// directory. A null title shows CurrentDir, and so follows the directory.
// The caller puts it on `desktop` and runs it; OK ends it with
// FILE_DIALOG_CHOSEN (`path` gets CurrentDir, "/" and the name field's text,
// `name` the text), Cancel with FILE_DIALOG_CANCELLED (the drive and the
// current directory as they were when it was made). Null when it cannot
// be made ("Can't allocate memory for FileList." when the list cannot).
Window* CreateFileDialog(Desktop* desktop, const char* patterns, const char* title, int32_t x, int32_t y,
                         int32_t width, int32_t height, char* path, size_t pathSize, char* name,
                         size_t nameSize);

// The dialog's handler: a click on a file puts its name into the field (as
// shown; OK takes the file's own name while the field holds it unchanged),
// a click on a directory enters it, a click on a drive makes it current; OK
// and Cancel end the dialog. Everything else goes to WindowHandler.
int32_t FileDialogHandler(Window* window, int32_t message, WindowValue value);
