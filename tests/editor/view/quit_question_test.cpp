// The question at quit in the built kelp: Esc or the window's close request
// after an edit asks "Quit without saving?" over the view as it stood; No
// goes back to the editor with the edit shown, Yes ends as Esc always did
// (status 0, the banner) and leaves the file as it was; a second close
// request while the question is shown ends kelp. With nothing unsaved (no
// edit, an EDIT that changed no byte, after Save, after undoing back to the
// saved bytes) Esc ends at once; a failed Save leaves the edit unsaved.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editor/kelp_script.h"
#include "editor/editing/edit_script.h"

namespace {

const std::string BANNER_LINE = "Kelp v1.00b3 - SNES Graphics Editor\n";
constexpr int SLOT_2BPP = 2;

// A 2BPP tile edited; the model and the ROM copy follow it.
struct EditedRom {
    std::vector<uint8_t> original = RandomRom(0x10000, 151);
    std::vector<uint8_t> rom = original;
    ViewModel view;
    std::vector<std::string> script = {"key 2"};

    EditedRom()
    {
        view.slot = SLOT_2BPP;
        const TileEdit edit = {5, 6, 3, 2};
        Append(script, edit.Script(view, rom));
        edit.Apply(view, rom);
    }

    // The view with the pointer on `at`.
    ViewModel At(Point at) const
    {
        ViewModel moved = view;
        moved.mouseX = at.x;
        moved.mouseY = at.y;
        return moved;
    }
};

::testing::AssertionResult ShowsTheQuestion(const ScriptedRun& run, const std::string& name, const EditedRom& edited,
                                            Point pointer)
{
    const PngFile& shot = run.Shot(name);
    return SameFrame(shot,
                     ExpectedDialogFrame(edited.At(pointer), edited.rom, shot, pointer.x, pointer.y,
                                         [](DialogPainter& d) { d.QuestionBox("Quit without saving?"); }),
                     name);
}

::testing::AssertionResult ShowsTheEdit(const ScriptedRun& run, const std::string& name, const EditedRom& edited,
                                        Point pointer)
{
    const PngFile& shot = run.Shot(name);
    return SameFrame(shot, ExpectedFrame(edited.At(pointer), edited.rom, shot), name);
}

TEST(QuitQuestionTest, EscAfterAnEditAsksAndNoGoesBack)
{
    EditedRom edited;
    ScratchFolder folder;
    const std::string path = folder / "game.smc";
    WriteBytes(path, edited.original);
    std::vector<std::string> script = edited.script;
    Append(script, {"key Esc", "wait 2", "shot asked", Click(QUIT_NO_BUTTON), "wait 2", "shot no", "key Esc",
                    "wait 2", "shot again", Click(QUIT_YES_BUTTON), "wait 2"});
    ScriptedRun run = RunScriptOn(path, script);
    EXPECT_EQ(run.run.status, 0) << run.run.err;
    EXPECT_EQ(run.run.err, "");
    EXPECT_EQ(run.run.out.rfind(BANNER_LINE, 0), 0u) << run.run.out;
    EXPECT_TRUE(ReadBytes(path) == edited.original) << "Yes must leave the file as it was";
    // The question opens on the view as Esc found it, the tile still
    // selected; after No the view is back as it was.
    EXPECT_TRUE(ShowsTheQuestion(run, "asked", edited, EDIT_BUTTON));
    EXPECT_TRUE(ShowsTheEdit(run, "no", edited, QUIT_NO_BUTTON));
    EXPECT_TRUE(ShowsTheQuestion(run, "again", edited, QUIT_NO_BUTTON));
}

// The script's `close` is the window's close request: it asks as Esc does;
// after No kelp goes on; a second request while the question is shown ends
// it at once.
TEST(QuitQuestionTest, ClosingAsksAndASecondCloseEndsKelp)
{
    EditedRom edited;
    ScratchFolder folder;
    const std::string path = folder / "game.smc";
    WriteBytes(path, edited.original);
    std::vector<std::string> script = edited.script;
    Append(script, {"close", "wait 2", "shot asked", Click(QUIT_NO_BUTTON), "wait 2", "shot no", "close", "wait 2",
                    "shot again", "close", "wait 5", "shot never"});
    ScriptedRun run = RunScriptOn(path, script);
    EXPECT_EQ(run.run.status, 0) << run.run.err;
    EXPECT_EQ(run.run.err, "");
    EXPECT_EQ(run.run.out.rfind(BANNER_LINE, 0), 0u) << run.run.out;
    EXPECT_TRUE(ReadBytes(path) == edited.original);
    EXPECT_TRUE(ShowsTheQuestion(run, "asked", edited, EDIT_BUTTON));
    EXPECT_TRUE(ShowsTheEdit(run, "no", edited, QUIT_NO_BUTTON));
    EXPECT_TRUE(ShowsTheQuestion(run, "again", edited, QUIT_NO_BUTTON));
    EXPECT_EQ(run.shots.count("never"), 0u) << "kelp went on after the second close";
}

// Whether Esc asks after each way of coming to it. The script then takes a
// shot and answers Yes; a kelp that ended at Esc never reads those lines.
TEST(QuitQuestionTest, EscAsksOnlyWhileAnEditIsUnsaved)
{
    const EditedRom edited;
    const std::vector<std::string> save = {Click(MenuCell(1)), Click(YES_BUTTON), "wait 3"};
    const std::vector<std::string> pickAndEdit = {"key 2", Click(TileCell(1, 1)), Click(EDIT_BUTTON)};
    std::vector<std::string> undoRedoAfterSave = save;
    Append(undoRedoAfterSave, UndoKeys());
    Append(undoRedoAfterSave, RedoKeys());
    std::vector<std::string> undoAfterSave = save;
    Append(undoAfterSave, UndoKeys());
    const struct {
        const char* name;
        std::vector<std::string> after;  // what follows the edit
        bool edit;
        bool asks;
        bool removeFile;
    } cases[] = {
        {"nothing edited", {"wait 2"}, false, false, false},
        {"EDIT storing the tile's own pixels", pickAndEdit, false, false, false},
        {"the edit", {}, true, true, false},
        {"the edit saved", save, true, false, false},
        {"the edit undone", UndoKeys(), true, false, false},
        {"the edit undone and redone", [] {
             std::vector<std::string> keys = UndoKeys();
             Append(keys, RedoKeys());
             return keys;
         }(), true, true, false},
        {"the edit saved, undone and redone", undoRedoAfterSave, true, false, false},
        {"the edit saved and undone", undoAfterSave, true, true, false},
        {"the save refused", {Click(MenuCell(1)), Click(YES_BUTTON), "wait 3",
                               Click(MessageOk("Unable to save to rom.\nNo such file or directory")), "wait 3"},
         true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        const std::string path = folder / "game.smc";
        WriteBytes(path, edited.original);
        std::vector<std::string> script = c.edit ? edited.script : std::vector<std::string>{};
        Append(script, c.after);
        Append(script, {"key Esc", "wait 2", "shot asked", Click(QUIT_YES_BUTTON), "wait 2"});
        ScriptOptions options;
        if (c.removeFile)
            options.onceRomIsRead = [&] { std::filesystem::remove(path); };
        ScriptedRun run = RunScriptOn(path, script, options);
        EXPECT_EQ(run.run.status, 0) << run.run.err;
        EXPECT_EQ(run.run.out.rfind(BANNER_LINE, 0), 0u) << run.run.out;
        EXPECT_EQ(run.shots.count("asked"), c.asks ? 1u : 0u) << (c.asks ? "Esc did not ask" : "Esc asked");
    }
}

}  // namespace
