// The keys users expect, in the built kelp: F1, Ctrl+S and Ctrl+O open what
// the menu's Help, Save and Load Pal open (the same frames as the clicks
// give, with the pointer where the click left it); Ctrl+G opens Goto with
// its field taking keys at once; the mouse wheel moves the view a line a
// notch and the help pages a page; a key the current format claims goes to
// the format.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/dialogs/dialog_model.h"
#include "editor/editing/edit_script.h"
#include "editor/kelp_script.h"

namespace {

struct ShortcutCase {
    const char* name;
    std::vector<std::string> keys;
    int menuCell;
};

void PrintTo(const ShortcutCase& c, std::ostream* os)
{
    *os << c.name;
}

class ShortcutTest : public ::testing::TestWithParam<ShortcutCase> {};

// The pointer rests on the menu's cell, then the key; another run clicks
// the cell: both show the same frame.
TEST_P(ShortcutTest, TheKeyOpensWhatTheMenuOpens)
{
    const ShortcutCase& c = GetParam();
    const std::vector<uint8_t> rom = RandomRom(0x8000, 701);
    std::vector<std::string> byKey = {Move(MenuCell(c.menuCell)), "wait 2"};
    Append(byKey, c.keys);
    Append(byKey, {"wait 3", "shot opened", "key Esc", "close"});
    ScriptedRun key = RunScript(rom, byKey);
    ScriptedRun menu = RunScript(rom, {Click(MenuCell(c.menuCell)), "wait 3", "shot opened", "key Esc", "close"});
    const PngFile &fromKey = key.Shot("opened"), &fromMenu = menu.Shot("opened");
    ASSERT_EQ(fromKey.width, 320u) << key.run.err;
    EXPECT_TRUE(SameFrame(fromKey, fromMenu.bytes, "opened")) << c.name;
}

const ShortcutCase SHORTCUT_CASES[] = {
    {"F1", {"key F1"}, 7},
    {"CtrlS", WithCtrl("S"), 1},
    {"CtrlO", WithCtrl("O", "RCtrl"), 2},
};

INSTANTIATE_TEST_SUITE_P(Keys, ShortcutTest, ::testing::ValuesIn(SHORTCUT_CASES),
                         [](const ::testing::TestParamInfo<ShortcutCase>& info) {
                             return std::string(info.param.name);
                         });

// Ctrl+G: the offset typed at once, with no click into the field, and
// Enter; Ctrl+S then asks and Yes saves an EDIT made before.
TEST(ShortcutKeysTest, CtrlGTakesTheOffsetTypedAtOnceAndCtrlSSaves)
{
    const std::vector<uint8_t> original = RandomRom(0x8000, 703);
    const RomOnDisk file(original);
    const std::string& path = file.path;
    ViewModel view;
    std::vector<uint8_t> rom = original;
    const TileEdit edit = {2, 2, 1, 1};
    std::vector<std::string> script = edit.Script(view, rom);
    edit.Apply(view, rom);
    Append(script, WithCtrl("G"));
    Append(script, {"wait 2", "shot goto", "type 1a0", "key Enter", "wait 3", "shot moved"});
    Append(script, WithCtrl("S"));
    Append(script, {"wait 2", Click(YES_BUTTON), "wait 3", "key Esc"});
    ScriptedRun run = RunScriptOn(path, script);
    ASSERT_EQ(run.run.status, 0) << run.run.err << " (Esc after the save would end kelp at once)";
    const PngFile& goto_ = run.Shot("goto");
    EXPECT_TRUE(SameFrame(goto_, ExpectedDialogFrame(view, rom, goto_, view.mouseX, view.mouseY,
                                                     [](DialogPainter& d) { d.GotoDialog(75, 75, "", true, true); }),
                          "goto"))
        << "the dialog and its field have the focus";
    view.offset = 0x1A0;
    view.selectedColumn = view.selectedRow = -1;  // the picked tile lies off the page's grid
    EXPECT_TRUE(ShotIs(run, "moved", view, rom));
    EXPECT_TRUE(ReadBytes(path) == rom) << "Ctrl+S and Yes did not save the EDIT";
}

// The wheel: three notches toward the user move three lines on, one away a
// line back; the picked tile's frame goes with its tile; at the top more
// notches away stay at the top.
TEST(ShortcutKeysTest, TheWheelMovesTheViewALineANotch)
{
    const std::vector<uint8_t> rom = RandomRom(0x20000, 707);
    ScriptedRun run = RunScript(rom, {"key 3", Click(TileCell(4, 5)), "wheel 3", "wait 2", "shot three",
                                      "wheel -1", "wait 2", "shot two", "wheel -9", "wait 2", "shot top", "key Esc"});
    ASSERT_EQ(run.run.status, 0) << run.run.err;
    ViewModel view;
    view.slot = 3;
    Pick(view, rom, 4, 5);
    const int line = 16 * 32;
    view.offset = 3 * line;
    view.selectedRow = 2;
    EXPECT_TRUE(ShotIs(run, "three", view, rom));
    view.offset = 2 * line;
    view.selectedRow = 3;
    EXPECT_TRUE(ShotIs(run, "two", view, rom));
    view.offset = 0;
    view.selectedRow = 5;
    EXPECT_TRUE(ShotIs(run, "top", view, rom));
}

// In the help pages a notch toward the user turns a page on, as Right does,
// and one away a page back.
TEST(ShortcutKeysTest, TheWheelTurnsTheHelpPages)
{
    const std::vector<uint8_t> rom = RandomRom(0x8000, 709);
    ScriptedRun wheel = RunScript(rom, {"key F1", "wait 2", "wheel 2", "wait 2", "shot third", "wheel -1", "wait 2",
                                        "shot second", "key Esc", "wait 2", "key Esc"});
    ScriptedRun keys = RunScript(rom, {"key F1", "wait 2", "key Right", "wait 1", "shot second", "key Right",
                                       "wait 1", "shot third", "key Esc", "wait 2", "key Esc"});
    ASSERT_EQ(wheel.run.status, 0) << wheel.run.err;
    ASSERT_EQ(keys.run.status, 0) << keys.run.err;
    for (const char* shot : {"second", "third"})
        EXPECT_TRUE(SameFrame(wheel.Shot(shot), keys.Shot(shot).bytes, shot));
}

}  // namespace
