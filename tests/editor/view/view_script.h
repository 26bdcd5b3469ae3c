// Driving the main view from an input script: screen points inside its
// parts, the script lines that click and move there, the model's side of a
// pick, and a shot checked against the model.
#pragma once
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/kelp_script.h"
#include "editor/view/view_model.h"

// Where the view and the dialogs put their parts on the screen, as a user
// aims at them.
struct Point {
    int x, y;
};
inline Point PaletteCell(int index) { return {160 + 10 * (index % 16) + 4, 152 + 3 * (index / 16) + 1}; }
inline Point GridCell(int c, int r) { return {166 + 8 * c + 3, 16 + 8 * r + 4}; }
inline Point MenuCell(int k) { return {8 * k + 3, 195}; }
inline Point TileCell(int column, int row, int height = 8) { return {8 * column + 2, height * row + 1}; }
constexpr Point EDIT_BUTTON = {180, 7};

inline std::string Click(Point p, const char* button = "left")
{
    return "click " + std::to_string(p.x) + " " + std::to_string(p.y) + " " + button;
}
inline std::string Move(Point p) { return "move " + std::to_string(p.x) + " " + std::to_string(p.y); }

// Adds `more` to the end of `script`.
inline void Append(std::vector<std::string>& script, const std::vector<std::string>& more)
{
    script.insert(script.end(), more.begin(), more.end());
}

inline void PointAt(ViewModel& view, Point p)
{
    view.mouseX = p.x;
    view.mouseY = p.y;
}

// Picks the tile at (column, row) in the model as a click on it does.
inline void Pick(ViewModel& view, const std::vector<uint8_t>& rom, int column, int row)
{
    view.editTile = DecodeShownTile(view, rom, column, row);
    view.selectedColumn = column;
    view.selectedRow = row;
    PointAt(view, TileCell(column, row, view.height));
}

inline ::testing::AssertionResult ShotIs(const ScriptedRun& run, const std::string& name, const ViewModel& view,
                                         const std::vector<uint8_t>& rom)
{
    const PngFile& shot = run.Shot(name);
    return SameFrame(shot, ExpectedFrame(view, rom, shot), name);
}
