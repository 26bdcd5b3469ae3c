// Script lines for editing a tile in the built kelp as a user does (pick
// it, choose a colour, paint one cell, EDIT), the same edit applied to the
// test's own model of the view and copy of the ROM, and the keys of undo
// and redo.
#pragma once
#include <string>
#include <vector>

#include "editor/dialogs/dialog_model.h"
#include "editor/view/view_model.h"

// Ctrl with one key, each a tick of its own.
inline std::vector<std::string> WithCtrl(const std::string& key, const char* ctrl = "LCtrl")
{
    return {std::string("press ") + ctrl, "key " + key, std::string("release ") + ctrl, "wait 1"};
}
inline std::vector<std::string> UndoKeys() { return WithCtrl("Z"); }
inline std::vector<std::string> RedoKeys() { return WithCtrl("Y"); }
inline std::vector<std::string> ShiftRedoKeys()
{
    return {"press LCtrl", "press LShift", "key Z", "release LShift", "release LCtrl", "wait 1"};
}

// One edit of the tile shown at (column, row), 8 pixels high: grid cell
// (c, r) painted with a colour it does not hold, then EDIT.
struct TileEdit {
    int column, row;
    int c, r;

    // The script's lines for it, on the ROM as the model shows it.
    std::vector<std::string> Script(const ViewModel& view, const std::vector<uint8_t>& rom) const
    {
        const int colour = Colour(view, rom);
        return {Click(TileCell(column, row)), Click(PaletteCell(colour)), Move(GridCell(c, r)),
                "down left", "up left", Click(EDIT_BUTTON)};
    }

    // The same edit in the model and the ROM copy.
    void Apply(ViewModel& view, std::vector<uint8_t>& rom) const
    {
        const int colour = Colour(view, rom);
        view.editTile = DecodeShownTile(view, rom, column, row);
        view.editTile[size_t(r * 16 + c)] = static_cast<uint8_t>(colour);
        view.leftColor = colour;
        view.selectedColumn = column;
        view.selectedRow = row;
        view.mouseX = EDIT_BUTTON.x;
        view.mouseY = EDIT_BUTTON.y;
        StoreShownTile(view, rom, column, row, view.editTile);
    }

private:
    // The pixel's colour with its lowest bit turned: another colour the
    // format holds.
    int Colour(const ViewModel& view, const std::vector<uint8_t>& rom) const
    {
        return DecodeShownTile(view, rom, column, row)[size_t(r * 16 + c)] ^ 1;
    }
};
