// The help pager. On the built kelp: the Help cell opens the Quick Help page,
// Right turns to kelp's own pages after it (its keys, the bookmarks, the
// scene view, packed blocks) and stays on the last, Left turns back, Esc brings the view back without ending the program. In the
// program's own parts, with a format of three pages (and kelp's page after
// them): the pages it shows for a row of keys, and the formats without
// pages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "editor/editor_state.h"
#include "editor/gui_colors.h"
#include "editor/view/help_pager.h"
#include "editor/view/help_pages.h"
#include "editor/formats/tile_format.h"
#include "gfx/display/graphics_mode.h"
#include "gfx/input/keyboard.h"
#include "editor/kelp_script.h"
#include "platform/host/host.h"
#include "platform/idle.h"
#include "support/fresh_machine.h"
#include "editor/view/view_model.h"

namespace {

const char* const QUICK_HELP_LINES[] = {
    "KELP v1.2 - Quick Help",
    "1 - 1 Bitplane    2 - 2 Bitplane",
    "3 - 4 Bitplane    4 - 8 Bitplane",
    "5 - Mode7         6,7,8,9,0 - User",
    "+/- Increment/Decrement offset",
    "Up/Dn - Scroll up/down 1 line",
    "Left/Right - Scroll left/right 1 char",
    "PgUp/PgDn - Scroll up/down 1 page",
    "[ - Decrement height",
    "] - Increment height",
    "; - Rotate pal R by 16",
    "' - Rotate pal L by 16",
    ", - Decrement columns",
    ". - Increment columns",
};

// The page of kelp's own keys after the design's, as a user reads it.
const std::vector<std::string> KEYS_PAGE_LINES = {
    "KELP - Undo, pick and mouse",
    "Ctrl+Z - Undo an EDIT or palette",
    "Ctrl+Y, Ctrl+Shift+Z - Redo",
    "Esc - Quit (asks while unsaved)",
    "Click a tile - Pick it",
    "Click palette - Colour of the button",
    "Button on grid - Paint its colour",
    "EDIT - Store grid into picked tile",
    "Moves, Goto, columns, palette keys",
    "keep the pick; format, height end it",
    "Load Pal, Mod Pal undo like EDITs and",
    "are unsaved until Save Pal",
    "A quick tap or click still counts",
};

// kelp's own pages as lines: the first as a user reads it, those after it
// (the bookmarks', the scene view's) as the program holds them.
std::vector<std::vector<std::string>> KelpPageLines()
{
    std::vector<std::vector<std::string>> pages = {KEYS_PAGE_LINES};
    for (size_t i = 1; i < KelpHelpPages.size(); ++i) {
        std::vector<std::string> lines;
        std::istringstream page(KelpHelpPages[i]);
        for (std::string line; std::getline(page, line);)
            lines.push_back(line);
        pages.push_back(lines);
    }
    return pages;
}

// A page as the pager draws it: its lines from the top left, 14 pixels
// apart, and the page counter at (250, 0).
std::vector<uint8_t> ExpectedPage(const std::array<std::array<int, 3>, 256>& palette,
                                  const std::vector<std::string>& lines, int page, int count)
{
    FramePainter painter(palette);
    for (size_t i = 0; i < lines.size(); ++i)
        painter.Text(FixedFont, lines[i], 0, static_cast<int>(14 * i), painter.White());
    painter.Text(FixedFont, "P " + std::to_string(page) + "/" + std::to_string(count), 250, 0, painter.White());
    return painter.Pixels();
}

TEST(HelpPagerTest, HelpShowsTheQuickHelpThenKelpsOwnKeysUntilEsc)
{
    const std::vector<uint8_t> rom(0x4000, 0x3C);
    const std::vector<std::vector<std::string>> kelpPages = KelpPageLines();
    const int count = 1 + int(kelpPages.size());
    // Right through every page and once more on the last, then Left back
    // to the first.
    std::vector<std::string> script = {"click 59 195", "wait 2", "shot page1"};
    for (int page = 2; page <= count; ++page)
        script.insert(script.end(), {"key Right", "wait 2", "shot page" + std::to_string(page)});
    script.insert(script.end(), {"key Right", "wait 2", "shot last"});
    for (int page = count; page > 1; --page)
        script.insert(script.end(), {"key Left", "wait 2"});
    script.insert(script.end(), {"shot left", "key Esc", "wait 3", "shot back", "key Esc"});
    ScriptedRun run = RunScript(rom, script);
    ASSERT_EQ(run.run.status, 0) << run.run.err;
    const std::vector<std::string> lines(std::begin(QUICK_HELP_LINES), std::end(QUICK_HELP_LINES));
    for (const char* name : {"page1", "left"}) {
        const PngFile& shot = run.Shot(name);
        EXPECT_TRUE(SameFrame(shot, ExpectedPage(PaletteOfShot(shot), lines, 1, count), name));
    }
    for (int page = 2; page <= count; ++page) {
        const std::string name = "page" + std::to_string(page);
        const PngFile& shot = run.Shot(name);
        EXPECT_TRUE(SameFrame(shot, ExpectedPage(PaletteOfShot(shot), kelpPages[size_t(page - 2)], page, count), name));
    }
    const PngFile& last = run.Shot("last");
    EXPECT_TRUE(SameFrame(last, ExpectedPage(PaletteOfShot(last), kelpPages.back(), count, count), "last"));
    ViewModel view;
    view.mouseX = 59;
    view.mouseY = 195;
    const PngFile& back = run.Shot("back");
    EXPECT_TRUE(SameFrame(back, ExpectedFrame(view, rom, back), "back"));
}

// The pager in the program's own parts: every frame it shows is kept.
class PagerTest : public FreshLibrary {
protected:
    void SetUp() override
    {
        FreshLibrary::SetUp();
        SetGraphicsMode(DRIVER_VGA, 320, 200, 8);
        ASSERT_TRUE(GraphicsActive);
        SetGuiColors();
        // A pager that waits for ever would hang the test: the host's
        // request to end (which reads as Esc) comes after 500 ticks.
        std::ofstream(folder_ / "watchdog.txt") << "wait 500\nclose\nwait 10\n";
        UseScript("watchdog.txt");
        shown_.clear();
        keysAfterFirstFrame_.clear();
        showScreen_ = UpdateScreen;
        UpdateScreen = KeepFrame;
        savedSlot_ = FormatTable[6];
        FormatTable[6] = FormatTable[1];
        CurrentFormat = 6;
    }
    void TearDown() override
    {
        FormatTable[6] = savedSlot_;
        CurrentFormat = 1;
        UpdateScreen = showScreen_;
        CloseGraphicsMode();
        FreshLibrary::TearDown();
        input_.reset();
    }

    // The script the headless host runs from the next wait on.
    void UseScript(const std::string& name)
    {
        input_.reset();  // the old value comes back before the new one is set
        input_ = std::make_unique<ScopedEnv>("KELP_INPUT", folder_ / name);
        StopHost();
    }

    // Keeps every frame shown; once the pager shows its first page (it has
    // flushed the queue by then), the test's keys arrive.
    static void KeepFrame()
    {
        shown_.emplace_back(Screen->pixels, Screen->pixels + 320 * 200);
        showScreen_();
        for (int code : keysAfterFirstFrame_)
            PushKeyCode(code);
        keysAfterFirstFrame_.clear();
    }

    std::array<std::array<int, 3>, 256> DisplayPalette() const
    {
        Palette palette;
        GetPalette(palette);
        std::array<std::array<int, 3>, 256> rgb{};
        for (int i = 0; i < 256; ++i)
            rgb[size_t(i)] = {palette[i].red, palette[i].green, palette[i].blue};
        return rgb;
    }

    ScratchFolder folder_;
    std::unique_ptr<ScopedEnv> input_;
    static inline std::vector<std::vector<uint8_t>> shown_;
    static inline std::vector<int> keysAfterFirstFrame_;
    static inline void (*showScreen_)() = nullptr;
    TileFormat savedSlot_{};
};

// Left on the first page and Right on the last (kelp's own, after the
// format's three) stay where they are, but draw the page again; other keys
// are ignored; Esc ends the pager.
TEST_F(PagerTest, LeftAndRightTurnPagesWithinTheList)
{
    static const char* const PAGES[] = {"first page", "second\npage", "third", nullptr};
    FormatTable[6].helpPages = PAGES;
    std::vector<std::vector<std::string>> lines = {{"first page"}, {"second", "page"}, {"third"}};
    for (const std::vector<std::string>& page : KelpPageLines())
        lines.push_back(page);
    const int count = int(lines.size());
    // Left on the first page, Right past the last, two keys it ignores,
    // Left, then Esc and a key for the view.
    keysAfterFirstFrame_ = {0xCB};
    std::vector<int> expected = {0, 0};
    for (int page = 1; page <= count; ++page) {
        keysAfterFirstFrame_.push_back(0xCD);
        expected.push_back(page < count ? page : count - 1);
    }
    keysAfterFirstFrame_.insert(keysAfterFirstFrame_.end(), {0x1E, 0x1C, 0xCB, 0x01, 0xCD});
    expected.push_back(count - 2);
    ShowHelp();
    ASSERT_EQ(shown_.size(), expected.size());
    for (size_t i = 0; i < shown_.size(); ++i) {
        const int page = expected[i];
        EXPECT_EQ(shown_[i], ExpectedPage(DisplayPalette(), lines[size_t(page)], page + 1, count)) << "frame " << i;
    }
    // The key after Esc is left for the view.
    EXPECT_EQ(KeysWaiting(), 1);
}

// Keys typed before the pager opened are not taken as its own.
TEST_F(PagerTest, KeysWaitingBeforeItOpensAreDropped)
{
    static const char* const PAGES[] = {"one", "two", nullptr};
    FormatTable[6].helpPages = PAGES;
    PushKeyCode(0xCD);
    // The pager flushes them, then waits for keys of its own: the host's
    // request to end reads as Esc.
    RequestHostClose();
    ShowHelp();
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0], ExpectedPage(DisplayPalette(), {"one"}, 1, 2 + int(KelpHelpPages.size())));
}

// An empty list returns at once; no list at all waits for Esc to be let go,
// so that the view does not take the same press.
TEST_F(PagerTest, FormatsWithoutPagesDrawNothing)
{
    static const char* const NO_PAGES[] = {nullptr};
    FormatTable[6].helpPages = NO_PAGES;
    const uint64_t before = MachineTicks();
    ShowHelp();
    EXPECT_TRUE(shown_.empty());
    EXPECT_EQ(MachineTicks(), before);

    std::ofstream(folder_ / "release.txt") << "wait 3\nrelease Esc\nwait 500\nclose\nwait 10\n";
    UseScript("release.txt");
    const uint64_t start = MachineTicks();
    InstallKeyboard();
    KeyState[0x01] = 1;
    FormatTable[6].helpPages = nullptr;
    ShowHelp();
    EXPECT_EQ(KeyState[0x01], 0);
    EXPECT_GE(MachineTicks() - start, 3u);
    EXPECT_LT(MachineTicks() - start, 100u);
    EXPECT_TRUE(shown_.empty());
    RemoveKeyboard();
}

}  // namespace
