// The Goto dialog on the built kelp, frame by frame in the headless back
// end: keys are lost until the field is clicked, what the field takes, how
// OK, Enter and Cancel end it, the frame clamping an offset past the ROM,
// the dialog dragged by its title bar, and the window closed meanwhile.
// A dialog's last step and the rest of the frame that opened it each show a
// picture before the view draws itself again, so a shot after a dialog
// ends waits a tick more than one in the view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/dialogs/dialog_model.h"
#include "editor/kelp_script.h"

namespace {


::testing::AssertionResult DialogShotIs(const ScriptedRun& run, const std::string& name, const ViewModel& behind,
                                        const std::vector<uint8_t>& rom, Point pointer,
                                        const std::function<void(DialogPainter&)>& dialog)
{
    const PngFile& shot = run.Shot(name);
    return SameFrame(shot, ExpectedDialogFrame(behind, rom, shot, pointer.x, pointer.y, dialog), name);
}

// The dialog opens over the view as the click on Goto left it; typing
// reaches nobody until a click on the field gives the dialog and then the
// field the focus. OK moves to the offset typed; the tile picked before
// stays picked, but at 0x90 it lies before the new page: no frame.
TEST(GotoDialogTest, TheFieldTakesKeysOnlyOnceClicked)
{
    const std::vector<uint8_t> rom = RandomRom(0x8000, 61);
    ScriptedRun run = RunScript(rom, {Click(TileCell(2, 1)), Click(MenuCell(0)), "type 12", "wait 2",
                                      "shot unfocused", Click(GotoField()), "type 1a0", "wait 2", "shot typed",
                                      Click(GotoOk()), "wait 3", "shot after", "key Esc"});
    ASSERT_EQ(run.run.status, 0) << run.run.err;
    ViewModel view;
    view.editTile = DecodeShownTile(view, rom, 2, 1);
    view.selectedColumn = 2;
    view.selectedRow = 1;
    PointAt(view, MenuCell(0));
    EXPECT_TRUE(DialogShotIs(run, "unfocused", view, rom, MenuCell(0),
                             [](DialogPainter& d) { d.GotoDialog(75, 75, "", false, false); }));
    EXPECT_TRUE(DialogShotIs(run, "typed", view, rom, GotoField(),
                             [](DialogPainter& d) { d.GotoDialog(75, 75, "1a0", true, true); }));
    view.offset = 0x1A0;
    view.selectedColumn = view.selectedRow = -1;
    PointAt(view, GotoOk());
    EXPECT_TRUE(ShotIs(run, "after", view, rom));
}

enum class Ending { OK, ENTER, CANCEL };

struct GotoCase {
    const char* name;
    std::vector<std::string> typing;  // after the click on the field
    Ending ending;
    int offset;  // from 0x80, one line of 1BPP tiles down
};

class GotoOutcomeTest : public ::testing::TestWithParam<GotoCase> {};

// 2 MiB of ROM, so that nine digits cut to eight stay inside it; the page of
// 1BPP tiles is 0xA00 bytes.
constexpr size_t BIG_ROM = 0x200000;

TEST_P(GotoOutcomeTest, TheOffsetFollowsWhatWasTypedAndHowTheDialogEnded)
{
    const GotoCase& c = GetParam();
    const std::vector<uint8_t> rom = RandomRom(BIG_ROM, 67);
    std::vector<std::string> script = {"key Down", Click(MenuCell(0)), Click(GotoField())};
    script.insert(script.end(), c.typing.begin(), c.typing.end());
    Point last = GotoField();
    switch (c.ending) {
    case Ending::OK:
        script.push_back(Click(last = GotoOk()));
        break;
    case Ending::ENTER:
        script.push_back("key Enter");
        break;
    case Ending::CANCEL:
        script.push_back(Click(last = GotoCancel()));
        break;
    }
    script.insert(script.end(), {"wait 3", "shot after", "key Esc"});
    ScriptedRun run = RunScript(rom, script);
    ASSERT_EQ(run.run.status, 0) << run.run.err;
    ViewModel view;
    view.offset = c.offset;
    PointAt(view, last);
    EXPECT_TRUE(ShotIs(run, "after", view, rom));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GotoOutcomeTest,
    ::testing::Values(GotoCase{"HexAndOk", {"type 1a0"}, Ending::OK, 0x1A0},
                      GotoCase{"UpperCaseAndEnter", {"type 1A0"}, Ending::ENTER, 0x1A0},
                      GotoCase{"Cancel", {"type 1a0"}, Ending::CANCEL, 0x80},
                      GotoCase{"EmptyFieldIsZero", {}, Ending::OK, 0},
                      GotoCase{"OtherCharactersRefused", {"type 1g2h-0 x"}, Ending::OK, 0x120},
                      GotoCase{"EightCharactersAtMost", {"type 001234567"}, Ending::OK, 0x123456},
                      GotoCase{"EditingKeys", {"type 1a09", "key Backspace", "key Left", "type 5"}, Ending::OK,
                               0x1A50},
                      GotoCase{"PastTheEndIsClamped", {"type ffffff"}, Ending::OK, int(BIG_ROM) - 0xA00}),
    [](const ::testing::TestParamInfo<GotoCase>& info) { return std::string(info.param.name); });

// A press on the title bar drags the dialog, the grabbed point kept under
// the pointer, until the release; its buttons then work where it lies.
TEST(GotoDialogTest, TheTitleBarDragsTheDialogUntilTheRelease)
{
    const std::vector<uint8_t> rom = RandomRom(0x8000, 71);
    // Grabbed 45, 7 into the dialog.
    ScriptedRun run = RunScript(rom, {Click(MenuCell(0)), Move({120, 82}), "down left", Move({150, 100}),
                                      "wait 2", "shot dragging", Move({170, 60}), "wait 2", "up left",
                                      Move({40, 40}), "wait 2", "shot dropped", Click(GotoCancel(125, 53)),
                                      "wait 3", "shot after", "key Esc"});
    ASSERT_EQ(run.run.status, 0) << run.run.err;
    ViewModel view;
    PointAt(view, MenuCell(0));
    EXPECT_TRUE(DialogShotIs(run, "dragging", view, rom, {150, 100},
                             [](DialogPainter& d) { d.GotoDialog(105, 93, "", true, false); }));
    EXPECT_TRUE(DialogShotIs(run, "dropped", view, rom, {40, 40},
                             [](DialogPainter& d) { d.GotoDialog(125, 53, "", true, false); }));
    PointAt(view, GotoCancel(125, 53));
    EXPECT_TRUE(ShotIs(run, "after", view, rom));
}

// Closing the window while the dialog is open ends kelp as Esc does.
TEST(GotoDialogTest, ClosingTheWindowEndsKelpAsEscDoes)
{
    ScriptedRun run = RunScript(RandomRom(0x8000, 73), {Click(MenuCell(0)), "wait 2", "close", "wait 5"});
    EXPECT_EQ(run.run.status, 0) << run.run.err;
    EXPECT_EQ(run.run.err, "");
    EXPECT_NE(run.run.out.find("Kelp v1.00b3 - SNES Graphics Editor"), std::string::npos);
}

}  // namespace
