// The palette commands driven as a user drives them, for scripts of the
// built kelp: where the file dialog and the "Save as type.." dialog put
// their parts, and the clicks and keys that choose a file and a type.
#pragma once
#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "editor/dialogs/dialog_model.h"
#include "editor/view/view_script.h"

// The file dialog at (20, 20), 200 x 150: its name field and OK, Cancel, and
// the rows of its file list (14 pixels a row).
inline constexpr Point NAME_FIELD = {100, 48};
inline constexpr Point FILE_OK = {190, 157};
inline constexpr Point FILE_CANCEL = {190, 136};
inline Point FileRow(int row) { return {60, 60 + 14 * row + 6}; }
inline constexpr Point LIST_DOWN = {157, 161};  // the list's scroll bar, its down arrow
// The "Save as type.." dialog at (0, 30): its list's rows (four of them
// shown, from the type at the top), the down arrow of the list's scroll bar,
// and Ok.
inline Point TypeRow(int type, int top = 1) { return {100, 51 + 14 * (type - top) + 6}; }
inline constexpr Point TYPE_LIST_DOWN = {309, 105};
inline constexpr Point TYPE_OK = {302, 119};
inline constexpr int TYPE_ROWS = 4;
inline constexpr int LOAD_PAL = 2, MOD_PAL = 3, SAVE_PAL = 4;

// After the click that closes a dialog: the palette loaded (a retrace), the
// frame that ran the dialog shown with the frozen picture once more, and
// the next one drawn anew and shown.
inline const std::string SETTLE = "wait 5";

// Opens the command's file dialog, types `name` into its field and clicks OK.
inline std::vector<std::string> Choose(int command, const std::string& name)
{
    return {Click(MenuCell(command)), "wait 2", Click(NAME_FIELD), "type " + name, Click(FILE_OK),
            SETTLE};
}
// The parts of a script, one after another.
inline std::vector<std::string> Steps(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> script;
    for (const std::vector<std::string>& part : parts)
        script.insert(script.end(), part.begin(), part.end());
    return script;
}

// Clicks `type` in the type list, scrolled down first as far as it must be
// for the type to show.
inline std::vector<std::string> PickType(int type)
{
    std::vector<std::string> clicks;
    const int top = std::max(1, type - TYPE_ROWS + 1);
    for (int scrolled = 1; scrolled < top; ++scrolled)
        clicks.push_back(Click(TYPE_LIST_DOWN));
    clicks.push_back(Click(TypeRow(type, top)));
    return clicks;
}
// Saves under `name` as `type`: the file dialog, the type, Ok.
inline std::vector<std::string> SaveAs(const std::string& name, int type)
{
    return Steps({Choose(SAVE_PAL, name), PickType(type), {Click(TYPE_OK), SETTLE}});
}

// The message box of a failure, over the view as it was when the command
// was chosen, the pointer where the dialog's last click was (its OK, or the
// type dialog's Ok).
inline std::vector<uint8_t> ExpectedMessage(const std::vector<uint8_t>& rom, const PngFile& shot, int command,
                                            const std::string& message, Point clicked = FILE_OK)
{
    ViewModel behind;
    behind.mouseX = MenuCell(command).x;
    behind.mouseY = MenuCell(command).y;
    return ExpectedDialogFrame(behind, rom, shot, clicked.x, clicked.y,
                               [&](DialogPainter& d) { d.MessageBox("Error", message); });
}
