// Palette changes in the edit history of the built kelp, headless: Load Pal
// and Mod Pal are undone and redone with Ctrl+Z and Ctrl+Y (the 256 entries
// the display shows come back), count as unsaved for the question at quit
// until Save Pal writes them, and the rotation keys, which only turn how
// the palette is viewed, are no change: an undo keeps the rotation.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editor/dialogs/dialog_model.h"
#include "editor/editing/edit_script.h"
#include "editor/kelp_script.h"

namespace {

// The palette commands' file dialog at (20, 20): its name field and OK; the
// "Save as type.." dialog's Ok (its first type, SNES 15-bit, selected); the
// palette editor's red bar's down arrow and its close box.
constexpr Point NAME_FIELD = {100, 48};
constexpr Point FILE_OK = {190, 157};
constexpr Point TYPE_OK = {302, 119};
constexpr Point RED_UP = {60, 50};
constexpr Point COLOR_CLOSE = {146, 34};
constexpr int LOAD_PAL = 2, MOD_PAL = 3, SAVE_PAL = 4;
// A loaded palette's retrace and the frames that follow a closed dialog.
const std::string SETTLE = "wait 5";

std::vector<std::string> ChooseFile(int command, const std::string& name)
{
    return {Click(MenuCell(command)), "wait 2", Click(NAME_FIELD), "type " + name, Click(FILE_OK), SETTLE};
}

// A ".cg" file of 256 colour words none of which the start-up palette holds
// in the same entry.
std::vector<uint8_t> ColourWords()
{
    std::vector<uint8_t> words;
    for (unsigned i = 0; i < 256; ++i) {
        const unsigned word = (i * 2654435761u >> 17) | 0x0421;
        words.insert(words.end(), {uint8_t(word & 0xFF), uint8_t(word >> 8 & 0x7F)});
    }
    return words;
}

// Whether entry i of `shot` shows what entry i + shift of `like` shows.
::testing::AssertionResult ShowsPaletteOf(const PngFile& shot, const PngFile& like, int shift = 0)
{
    if (shot.palette.size() != 256 || like.palette.size() != 256)
        return ::testing::AssertionFailure() << "a picture without 256 colours";
    for (int i = 0; i < 256; ++i) {
        const png_color& a = shot.palette[size_t(i)];
        const png_color& b = like.palette[size_t((i + shift) % 256)];
        if (a.red != b.red || a.green != b.green || a.blue != b.blue)
            return ::testing::AssertionFailure() << "entry " << i << " differs";
    }
    return ::testing::AssertionSuccess();
}

// Whether shot `name` shows the question at quit over the view, the pointer
// at `pointer`.
::testing::AssertionResult AsksAtQuit(const ScriptedRun& run, const std::string& name, const std::vector<uint8_t>& rom,
                                      Point pointer)
{
    ViewModel behind;
    PointAt(behind, pointer);
    const PngFile& shot = run.Shot(name);
    return SameFrame(shot,
                     ExpectedDialogFrame(behind, rom, shot, pointer.x, pointer.y,
                                         [](DialogPainter& d) { d.QuestionBox("Quit without saving?"); }),
                     name);
}

class PaletteUndoTest : public ::testing::Test {
protected:
    ScriptedRun Run(const std::vector<std::string>& script)
    {
        ScriptOptions options;
        options.directory = folder.Path().string();
        return RunScriptOn(romPath, script, options);
    }

    void SetUp() override
    {
        WriteBytes(romPath, rom);
        WriteBytes(folder / "a.cg", ColourWords());
    }

    ScratchFolder folder;
    const std::vector<uint8_t> rom = RandomRom(0x8000, 181);
    const std::string romPath = folder / "rom.smc";
};

// Load Pal, then Ctrl+Z brings back the palette before it and Ctrl+Y the
// loaded one. While it stands, Esc asks "Quit without saving?" (No goes on);
// undone back to the start-up palette, Esc ends kelp at once.
TEST_F(PaletteUndoTest, LoadPalIsUndoneRedoneAndAskedAboutAtQuit)
{
    std::vector<std::string> script = {"wait 2", "shot start"};
    Append(script, ChooseFile(LOAD_PAL, "a.cg"));
    Append(script, {"shot loaded"});
    Append(script, UndoKeys());
    Append(script, {"wait 3", "shot undone"});
    Append(script, RedoKeys());
    Append(script, {"wait 3", "shot redone", "key Esc", "wait 3", "shot question", Click(QUIT_NO_BUTTON), "wait 3"});
    Append(script, UndoKeys());
    Append(script, {"wait 3", "key Esc"});
    ScriptedRun run = Run(script);
    ASSERT_EQ(run.run.status, 0) << run.run.err << " (undone, the palette still counted as unsaved)";
    const PngFile& start = run.Shot("start");
    const PngFile& loaded = run.Shot("loaded");
    ASSERT_FALSE(ShowsPaletteOf(loaded, start)) << "Load Pal changed nothing";
    EXPECT_TRUE(ShowsPaletteOf(run.Shot("undone"), start)) << "Ctrl+Z did not bring the palette back";
    EXPECT_TRUE(ShowsPaletteOf(run.Shot("redone"), loaded)) << "Ctrl+Y did not load it again";
    EXPECT_TRUE(AsksAtQuit(run, "question", rom, FILE_OK));
}

// Mod Pal's change counts as unsaved until Save Pal writes it (Esc would
// then end kelp at once); an undo after the save makes it unsaved again, and
// Esc asks (Yes ends kelp).
TEST_F(PaletteUndoTest, ModPalIsUnsavedUntilSavePal)
{
    std::vector<std::string> script = {"wait 2", "shot start", Click(MenuCell(MOD_PAL)), "wait 2",
                                       Click(RED_UP), Click(COLOR_CLOSE), SETTLE, "shot edited"};
    Append(script, ChooseFile(SAVE_PAL, "out.cg"));
    Append(script, {Click(TYPE_OK), SETTLE});
    std::vector<std::string> savedAndLeft = script;
    Append(savedAndLeft, {"key Esc"});
    ScriptedRun left = Run(savedAndLeft);
    EXPECT_EQ(left.run.status, 0) << left.run.err << " (Save Pal left the palette unsaved)";
    std::filesystem::remove(folder / "out.cg");
    Append(script, UndoKeys());
    Append(script, {"wait 3", "shot undone", "key Esc", "wait 3", "shot question", Click(QUIT_YES_BUTTON)});
    ScriptedRun run = Run(script);
    ASSERT_EQ(run.run.status, 0) << run.run.err;
    const PngFile& start = run.Shot("start");
    const PngFile& edited = run.Shot("edited");
    // Entry 0 (the left colour) one red level up; the display's entry 255
    // white after the editor closes.
    EXPECT_EQ(edited.palette[0].red, start.palette[0].red + 8);
    EXPECT_TRUE(ShowsPaletteOf(run.Shot("undone"), start)) << "Ctrl+Z did not put entry 0 back";
    EXPECT_EQ(ReadBytes(folder / "out.cg").size(), 512u);
    EXPECT_TRUE(AsksAtQuit(run, "question", rom, TYPE_OK));
}

// Rotation is how the palette is viewed: Esc after it ends kelp at once.
// An undo of Load Pal brings back the palette before it at the rotation the
// view has now, PAL 16.
TEST_F(PaletteUndoTest, RotationIsNoChangeAndAnUndoKeepsIt)
{
    ScriptedRun rotated = Run({"key '", "wait 1", "wait 2", "key Esc"});
    EXPECT_EQ(rotated.run.status, 0) << rotated.run.err << " (a rotation asked at quit)";

    std::vector<std::string> script = {"wait 2", "shot start"};
    Append(script, ChooseFile(LOAD_PAL, "a.cg"));
    Append(script, {"shot loaded", "key '", "wait 1", "wait 2"});
    Append(script, UndoKeys());
    Append(script, {"wait 3", "shot undone"});
    Append(script, RedoKeys());
    Append(script, {"wait 3", "shot redone", "key Esc", "wait 3", Click(QUIT_YES_BUTTON)});
    ScriptedRun run = Run(script);
    ASSERT_EQ(run.run.status, 0) << run.run.err;
    const PngFile& undone = run.Shot("undone");
    EXPECT_TRUE(ShowsPaletteOf(undone, run.Shot("start"), 16)) << "the undo did not keep the rotation";
    EXPECT_TRUE(ShowsPaletteOf(run.Shot("redone"), run.Shot("loaded"), 16));
    ViewModel view;
    view.rotation = 16;
    PointAt(view, FILE_OK);
    EXPECT_TRUE(SameFrame(undone, ExpectedFrame(view, rom, undone), "undone"));
}

}  // namespace
