// Undo and redo in the built kelp: three tiles painted and stored with EDIT,
// undone and redone with Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z, the tile area
// compared after each with the model of the view (the offset, the format
// and the selection left as they are), Save writing exactly what is shown,
// and a new edit after an undo leaving nothing to redo.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/kelp_script.h"
#include "editor/editing/edit_script.h"

namespace {

constexpr int SLOT_4BPP = 3;

TEST(UndoRedoTest, ThreeEditsUndoneRedoneAndSaved)
{
    const std::vector<uint8_t> original = RandomRom(0x20000, 131);
    ScratchFolder folder;
    const std::string path = folder / "game.smc";
    WriteBytes(path, original);
    const TileEdit edits[] = {{2, 1, 0, 0}, {9, 4, 5, 3}, {15, 19, 7, 7}};
    const TileEdit later = {4, 12, 2, 6};

    // The model goes through the same edits as the script is written.
    ViewModel view;
    view.slot = SLOT_4BPP;
    std::vector<uint8_t> rom = original;
    std::vector<std::vector<uint8_t>> after;  // the ROM after each edit
    std::vector<std::string> script = {"key 3"};
    for (const TileEdit& edit : edits) {
        Append(script, edit.Script(view, rom));
        edit.Apply(view, rom);
        after.push_back(rom);
    }
    const ViewModel edited = view;
    Append(script, {"wait 2", "shot edited"});
    for (int i = 0; i < 3; ++i)
        Append(script, UndoKeys());
    Append(script, {"wait 2", "shot undone"});
    Append(script, RedoKeys());
    Append(script, ShiftRedoKeys());
    Append(script, {"wait 2", "shot redone", Click(MenuCell(1)), Click(YES_BUTTON), "wait 3"});
    // Undo the second edit, edit another tile: redo has nothing left.
    Append(script, UndoKeys());
    std::vector<uint8_t> final = after[0];
    ViewModel last = edited;
    Append(script, later.Script(last, final));
    later.Apply(last, final);
    Append(script, WithCtrl("Y", "RCtrl"));
    Append(script, {"wait 2", "shot final", "key Esc", Click(QUIT_YES_BUTTON)});

    ScriptedRun run = RunScriptOn(path, script);
    ASSERT_EQ(run.run.status, 0) << run.run.err;
    EXPECT_TRUE(ShotIs(run, "edited", edited, after[2]));
    EXPECT_TRUE(ShotIs(run, "undone", edited, original)) << "three undos give back the ROM as loaded";
    EXPECT_TRUE(ShotIs(run, "redone", edited, after[1])) << "two redos bring back the first two edits only";
    EXPECT_TRUE(ReadBytes(path) == after[1]) << "Save wrote something else than the view showed";
    EXPECT_TRUE(ShotIs(run, "final", last, final)) << "a redo after a new edit changed the ROM";
}

// Undo leaves the view where the user has gone since the edit: at another
// offset, in another format. Ctrl+Z and Ctrl+Y with nothing to take back
// change nothing.
TEST(UndoRedoTest, UndoLeavesTheOffsetAndTheFormatAlone)
{
    const std::vector<uint8_t> original = RandomRom(0x20000, 137);
    ViewModel view;
    view.slot = SLOT_4BPP;
    std::vector<uint8_t> rom = original;
    const TileEdit edit = {3, 2, 4, 4};
    std::vector<std::string> script = {"key 3"};
    Append(script, RedoKeys());
    Append(script, UndoKeys());
    Append(script, {"wait 2", "shot nothing"});
    Append(script, edit.Script(view, rom));
    edit.Apply(view, rom);
    Append(script, {"key Down", "key 2"});
    Append(script, UndoKeys());
    Append(script, UndoKeys());
    Append(script, {"wait 2", "shot undone", "key Esc"});

    ScriptedRun run = RunScript(original, script);
    ASSERT_EQ(run.run.status, 0) << run.run.err << " (the last undo did not bring back the loaded ROM)";
    ViewModel untouched;
    untouched.slot = SLOT_4BPP;
    EXPECT_TRUE(ShotIs(run, "nothing", untouched, original));
    // Down moved one 4BPP line and ended the selection; 2 chose 2BPP.
    view.offset = view.TileBytes() * view.columns;
    view.slot = 2;
    view.selectedColumn = view.selectedRow = -1;
    if (view.leftColor > BUILTIN_MAX_COLOR[2])
        view.leftColor = 0;
    EXPECT_TRUE(ShotIs(run, "undone", view, original));
}

// Shift, Ctrl and Alt alone leave the selection alone, with or without a
// change to undo (they do nothing by themselves: Shift with a click fills
// the grid, Ctrl with a key is a command); a key of no use ends it.
TEST(UndoRedoTest, ModifiersAloneKeepTheSelection)
{
    const std::vector<uint8_t> original = RandomRom(0x20000, 139);
    ViewModel plain;
    plain.slot = SLOT_4BPP;
    const Point tile = TileCell(2, 1);
    std::vector<std::string> script = {"key 3", Click(tile), "wait 2", "key LCtrl", "key RShift", "key LAlt",
                                       "wait 2", "shot plain"};
    plain.editTile = DecodeShownTile(plain, original, 2, 1);
    plain.selectedColumn = 2;
    plain.selectedRow = 1;
    plain.mouseX = tile.x;
    plain.mouseY = tile.y;

    ViewModel edited = plain;
    std::vector<uint8_t> rom = original;
    const TileEdit edit = {6, 3, 1, 1};
    Append(script, edit.Script(edited, rom));
    edit.Apply(edited, rom);
    Append(script, {Click(tile), "wait 2", "key RCtrl", "key LShift", "wait 2", "shot kept", "key Q", "wait 2",
                    "shot ended", "key Esc", Click(QUIT_YES_BUTTON)});
    edited.editTile = DecodeShownTile(edited, rom, 2, 1);
    edited.selectedColumn = 2;
    edited.selectedRow = 1;
    edited.mouseX = tile.x;
    edited.mouseY = tile.y;

    ScriptedRun run = RunScript(original, script);
    ASSERT_EQ(run.run.status, 0) << run.run.err;
    EXPECT_TRUE(ShotIs(run, "plain", plain, original)) << "a modifier ended the selection with nothing to undo";
    EXPECT_TRUE(ShotIs(run, "kept", edited, rom)) << "a modifier ended the selection with an edit to undo";
    edited.selectedColumn = edited.selectedRow = -1;
    EXPECT_TRUE(ShotIs(run, "ended", edited, rom)) << "Q kept the selection";
}

}  // namespace
