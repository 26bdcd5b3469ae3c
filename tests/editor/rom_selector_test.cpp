// kelp without a ROM name, as a user at a terminal meets it: the built kelp
// on a pseudo-terminal, its screen read back through a model of the
// terminal, keys sent as an xterm sends them. The ROM selector's listing and
// colours, scrolling, entering folders, choosing a ROM (which the editor
// then shows, headless), leaving with Esc or Ctrl+C (the terminal as it
// was), a folder it cannot list, a long name; and kelp with neither a
// terminal nor a display.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "editor/kelp_script.h"
#include "editor/view/view_model.h"
#include "support/terminal_session.h"

namespace {

namespace fs = std::filesystem;
using namespace terminal_keys;

constexpr int TITLE_ROW = 0, RULE_ROW = 1, FIRST_ROW = 2, SHOWN_ROWS = 20;
constexpr int NAME_COLUMN = 3, BAR_COLUMN = 69;
// The attributes 07h and 47h as curses colours them.
constexpr int GREY = 7, BLACK = 0, RED = 1;

// A list row as the selector writes it: the entry from column 4, the bar in
// column 70 and, on the first row, the one drive.
std::string ListRow(const std::string& entry, int row = 1)
{
    std::string text = std::string(NAME_COLUMN, ' ') + entry;
    text.resize(BAR_COLUMN, ' ');
    return text + (row == 0 ? "|C:" : "|");
}
std::string EmptyRow(int row = 1)
{
    return std::string(BAR_COLUMN, ' ') + (row == 0 ? "|C:" : "|");
}

// The 20 rows of the listing as they should read, from `entries` on.
std::vector<std::string> Listing(const std::vector<std::string>& entries)
{
    std::vector<std::string> rows;
    for (int r = 0; r < SHOWN_ROWS; ++r)
        rows.push_back(r < int(entries.size()) ? ListRow(entries[size_t(r)], r) : EmptyRow(r));
    return rows;
}

bool ShowsListing(const TerminalScreen& screen, const std::vector<std::string>& entries)
{
    const std::vector<std::string> rows = Listing(entries);
    for (int r = 0; r < SHOWN_ROWS; ++r)
        if (screen.Row(FIRST_ROW + r) != rows[size_t(r)])
            return false;
    return true;
}

// Whether the cells of `length` columns from the entry column on row `row`
// are light grey on red (the selection) or light grey on black.
bool Highlighted(const TerminalScreen& screen, int row, int length)
{
    for (int column = NAME_COLUMN; column < NAME_COLUMN + length; ++column) {
        const TerminalCell& cell = screen.At(row, column);
        if (cell.foreground != GREY || cell.background != RED)
            return false;
    }
    return true;
}
// A blank shows only its background.
bool Plain(const TerminalScreen& screen, int row, int from, int length)
{
    for (int column = from; column < from + length; ++column) {
        const TerminalCell& cell = screen.At(row, column);
        const bool foregroundShows = cell.character != ' ';
        if ((foregroundShows && (cell.foreground != GREY || cell.bold)) || cell.background != BLACK) {
            ADD_FAILURE() << "row " << row << ", column " << column << ": '" << cell.character << "' in "
                          << cell.foreground << " on " << cell.background;
            return false;
        }
    }
    return true;
}

// The row the selection is on, -1 for none.
int SelectedRow(const TerminalScreen& screen)
{
    for (int r = 0; r < SHOWN_ROWS; ++r)
        if (Highlighted(screen, FIRST_ROW + r, 1))
            return r;
    return -1;
}

void Touch(const std::string& path, const std::vector<uint8_t>& bytes = {})
{
    WriteBytes(path, bytes);
}

// A folder the selector is started in; other users may pass through it.
struct SelectorFolder {
    ScratchFolder folder;
    SelectorFolder() { fs::permissions(folder.Path(), fs::perms::all); }
    std::string operator/(const std::string& name) const { return folder / name; }
    std::string Path() const { return folder.Path().string(); }
};

TerminalOptions In(const std::string& directory, Environment environment = {})
{
    TerminalOptions options;
    options.directory = directory;
    options.environment = std::move(environment);
    return options;
}

std::string Diagnose(const TerminalSession& kelp)
{
    return "the terminal shows:\n" + kelp.Screen().Text();
}

TEST(RomSelectorTest, ListsFoldersFirstThenTheRomsInNameOrder)
{
    SelectorFolder folder;
    fs::create_directory(folder / "SUB");
    for (const char* name : {"b.SMC", "A.fig", "c.sfc", "d.SWC", "notes.txt", "e.smc.bak"})
        Touch(folder / name);
    TerminalSession kelp({KELP}, In(folder.Path()));
    ASSERT_TRUE(kelp.Started());
    const std::vector<std::string> entries = {"./", "../", "SUB/", "A.fig", "b.SMC", "c.sfc", "d.SWC"};
    ASSERT_TRUE(kelp.WaitFor([&](const TerminalScreen& s) { return ShowsListing(s, entries); })) << Diagnose(kelp);
    const TerminalScreen& screen = kelp.Screen();
    EXPECT_EQ(screen.Row(TITLE_ROW), "Select ROM to load...");
    EXPECT_EQ(screen.Row(RULE_ROW), std::string(80, '_'));
    EXPECT_TRUE(screen.OnAlternateScreen());
    EXPECT_FALSE(screen.CursorVisible());
    // The selection, on ".", in light grey on red; everything else light
    // grey on black, the drive too while the file list is active.
    EXPECT_TRUE(Highlighted(screen, FIRST_ROW, 2));
    EXPECT_TRUE(Plain(screen, FIRST_ROW, NAME_COLUMN + 2, BAR_COLUMN - NAME_COLUMN - 2 + 3));
    for (int r = 1; r < int(entries.size()); ++r)
        EXPECT_TRUE(Plain(screen, FIRST_ROW + r, NAME_COLUMN, int(entries[size_t(r)].size()))) << "row " << r;
    EXPECT_TRUE(Plain(screen, TITLE_ROW, 0, 21));

    // Tab makes the drive list active: its drive is the selection now.
    kelp.Send(TAB);
    ASSERT_TRUE(kelp.WaitFor([](const TerminalScreen& s) {
        return s.At(FIRST_ROW, BAR_COLUMN + 1).background == RED && SelectedRow(s) == -1;
    })) << Diagnose(kelp);
    // Enter on the drive reads the list again; the file selection stays.
    kelp.Send(ENTER);
    kelp.Send(TAB);
    kelp.Send(DOWN);
    ASSERT_TRUE(kelp.WaitFor([](const TerminalScreen& s) { return SelectedRow(s) == 1; })) << Diagnose(kelp);
    EXPECT_EQ(kelp.Screen().At(FIRST_ROW, BAR_COLUMN + 1).background, BLACK);
    EXPECT_TRUE(ShowsListing(kelp.Screen(), entries));
    kelp.Send(ESC);
    EXPECT_EQ(kelp.Finish(), 1);
}

TEST(RomSelectorTest, DownPastTheTwentiethRowScrollsByOne)
{
    SelectorFolder folder;
    std::vector<std::string> entries = {"./", "../"};
    for (int i = 0; i < 30; ++i) {
        const std::string name = "rom" + std::to_string(10 + i) + ".smc";
        Touch(folder / name);
        entries.push_back(name);
    }
    TerminalSession kelp({KELP}, In(folder.Path()));
    ASSERT_TRUE(kelp.WaitFor([&](const TerminalScreen& s) { return ShowsListing(s, entries); })) << Diagnose(kelp);
    // Nineteen rows down: the last shown row holds the selection.
    for (int i = 0; i < 19; ++i)
        kelp.Send(DOWN);
    ASSERT_TRUE(kelp.WaitFor([](const TerminalScreen& s) { return SelectedRow(s) == 19; })) << Diagnose(kelp);
    EXPECT_TRUE(ShowsListing(kelp.Screen(), entries));
    // One more: the names move up one row, the selection stays at the bottom.
    kelp.Send(DOWN);
    const std::vector<std::string> scrolled(entries.begin() + 1, entries.end());
    ASSERT_TRUE(kelp.WaitFor([&](const TerminalScreen& s) { return ShowsListing(s, scrolled); })) << Diagnose(kelp);
    EXPECT_EQ(SelectedRow(kelp.Screen()), 19);
    // Up to the top again: the first shown entry follows the selection.
    for (int i = 0; i < 20; ++i)
        kelp.Send(UP);
    ASSERT_TRUE(kelp.WaitFor([&](const TerminalScreen& s) { return ShowsListing(s, entries) && SelectedRow(s) == 0; }))
        << Diagnose(kelp);
    // Past the ends nothing moves.
    kelp.Send(UP);
    kelp.Send(TAB);
    ASSERT_TRUE(kelp.WaitFor([](const TerminalScreen& s) { return SelectedRow(s) == -1; })) << Diagnose(kelp);
    kelp.Send(TAB);
    ASSERT_TRUE(kelp.WaitFor([](const TerminalScreen& s) { return SelectedRow(s) == 0; })) << Diagnose(kelp);
    kelp.Send(ESC);
    EXPECT_EQ(kelp.Finish(), 1);
}

TEST(RomSelectorTest, EnterOnAFolderEntersItAndOnDotDotGoesBack)
{
    SelectorFolder folder;
    fs::create_directory(folder / "SUB");
    Touch(folder / "SUB/inner.smc");
    Touch(folder / "outer.smc");
    TerminalSession kelp({KELP}, In(folder.Path()));
    const std::vector<std::string> top = {"./", "../", "SUB/", "outer.smc"};
    ASSERT_TRUE(kelp.WaitFor([&](const TerminalScreen& s) { return ShowsListing(s, top); })) << Diagnose(kelp);
    kelp.Send(DOWN);
    kelp.Send(DOWN);
    kelp.Send(ENTER);
    const std::vector<std::string> inside = {"./", "../", "inner.smc"};
    ASSERT_TRUE(kelp.WaitFor([&](const TerminalScreen& s) { return ShowsListing(s, inside) && SelectedRow(s) == 0; }))
        << Diagnose(kelp);
    kelp.Send(DOWN);
    kelp.Send(ENTER);
    ASSERT_TRUE(kelp.WaitFor([&](const TerminalScreen& s) { return ShowsListing(s, top) && SelectedRow(s) == 0; }))
        << Diagnose(kelp);
    kelp.Send(ESC);
    EXPECT_EQ(kelp.Finish(), 1);
}

// The script the editor runs once the ROM is chosen: a picture, then Esc.
std::string EditorScript(const SelectorFolder& folder)
{
    const std::string script = folder / "look.txt";
    std::ofstream(script) << "wait 3\nshot " << (folder / "view.png") << "\nkey Esc\n";
    return script;
}

// The view of a freshly opened ROM, as the headless picture shows it.
void ExpectFreshView(const SelectorFolder& folder, const std::vector<uint8_t>& rom)
{
    PngFile shot;
    ASSERT_TRUE(ReadPngFile((folder / "view.png").c_str(), &shot)) << "no picture of the editor";
    EXPECT_TRUE(SameFrame(shot, ExpectedFrame(ViewModel{}, rom, shot), "view"));
}

TEST(RomSelectorTest, EnterOnARomOpensItInTheEditor)
{
    SelectorFolder folder;
    const std::vector<uint8_t> rom = RandomRom(0x8000, 111);
    Touch(folder / "a.smc", RandomRom(0x8000, 112));
    Touch(folder / "game.sfc", rom);
    TerminalSession kelp({KELP}, In(folder.Path(), {{"KELP_VIDEO", "headless"}, {"KELP_INPUT", EditorScript(folder)}}));
    ASSERT_TRUE(kelp.WaitFor([](const TerminalScreen& s) { return s.Row(FIRST_ROW + 3) == ListRow("game.sfc"); }))
        << Diagnose(kelp);
    kelp.Send(DOWN + DOWN + DOWN);
    ASSERT_TRUE(kelp.WaitFor([](const TerminalScreen& s) { return SelectedRow(s) == 3; })) << Diagnose(kelp);
    kelp.Send(ENTER);
    EXPECT_EQ(kelp.Finish(), 0) << Diagnose(kelp);
    ExpectFreshView(folder, rom);
    // The shell's screen is back, with the banner on it.
    EXPECT_FALSE(kelp.Screen().OnAlternateScreen());
    EXPECT_TRUE(kelp.Screen().CursorVisible());
    EXPECT_NE(kelp.Screen().Text().find("Kelp v1.00b3 - SNES Graphics Editor"), std::string::npos)
        << Diagnose(kelp);
}

// Names beyond ASCII show through the PC's character set: a terminal that
// takes UTF-8 shows e circumflex and omega as the PC has them, and "?" for
// a character the set lacks; another terminal "?" for all of them. The ROM
// chosen opens under its own name.
TEST(RomSelectorTest, NamesShowThroughThePcsCharacterSetAndOpenAsTheyAre)
{
    struct Case {
        const char* locale;
        std::string first, second;  // the two names as the rows show them
    };
    const Case cases[] = {
        {"C.UTF-8", "For\xC3\xAAt \xCE\xA9.smc", "??.sfc"},
        {"C", "For?t ?.smc", "??.sfc"},
    };
    for (const Case& c : cases) {
        SelectorFolder folder;
        const std::vector<uint8_t> rom = RandomRom(0x8000, 113);
        Touch(folder / "For\xC3\xAAt \xCE\xA9.smc", rom);
        Touch(folder / "\xE6\x97\xA5\xE6\x9C\xAC.sfc", RandomRom(0x8000, 114));
        TerminalSession kelp({KELP}, In(folder.Path(), {{"LC_ALL", c.locale},
                                                        {"KELP_VIDEO", "headless"},
                                                        {"KELP_INPUT", EditorScript(folder)}}));
        // Eleven and six columns from the entry column to the bar.
        const std::string first = std::string(NAME_COLUMN, ' ') + c.first + std::string(BAR_COLUMN - 3 - 11, ' ') + "|";
        const std::string second = std::string(NAME_COLUMN, ' ') + c.second + std::string(BAR_COLUMN - 3 - 6, ' ') + "|";
        ASSERT_TRUE(kelp.WaitFor([&](const TerminalScreen& s) {
            return s.Row(FIRST_ROW + 2) == first && s.Row(FIRST_ROW + 3) == second;
        })) << c.locale << ": " << Diagnose(kelp);
        kelp.Send(DOWN + DOWN);
        ASSERT_TRUE(kelp.WaitFor([](const TerminalScreen& s) { return SelectedRow(s) == 2; })) << Diagnose(kelp);
        kelp.Send(ENTER);
        EXPECT_EQ(kelp.Finish(), 0) << Diagnose(kelp);
        ExpectFreshView(folder, rom);
    }
}

// Everything shown on the shell's screen: nothing, when kelp printed nothing.
bool MainScreenIsBlank(const TerminalScreen& screen)
{
    return screen.Text() == std::string(size_t(screen.Rows()), '\n');
}

TEST(RomSelectorTest, EscPrintsNothingAndLeavesWithStatusOne)
{
    SelectorFolder folder;
    Touch(folder / "game.smc");
    TerminalSession kelp({KELP}, In(folder.Path()));
    ASSERT_TRUE(kelp.WaitForRow(FIRST_ROW + 2, ListRow("game.smc"))) << Diagnose(kelp);
    kelp.Send(ESC);
    EXPECT_EQ(kelp.Finish(), 1);
    EXPECT_FALSE(kelp.Screen().OnAlternateScreen());
    EXPECT_TRUE(kelp.Screen().CursorVisible());
    EXPECT_TRUE(MainScreenIsBlank(kelp.Screen())) << Diagnose(kelp);
    const termios modes = kelp.Modes();
    EXPECT_TRUE(modes.c_lflag & ICANON);
    EXPECT_TRUE(modes.c_lflag & ECHO);
}

// Ctrl+C ends kelp as it ends any program, and the terminal is as it was.
TEST(RomSelectorTest, CtrlCPutsTheTerminalBack)
{
    SelectorFolder folder;
    Touch(folder / "game.smc");
    TerminalSession kelp({KELP}, In(folder.Path()));
    ASSERT_TRUE(kelp.WaitForRow(FIRST_ROW + 2, ListRow("game.smc"))) << Diagnose(kelp);
    kelp.Send(CTRL_C);
    EXPECT_EQ(kelp.Finish(), -1);
    EXPECT_EQ(kelp.EndingSignal(), SIGINT);
    EXPECT_FALSE(kelp.Screen().OnAlternateScreen());
    EXPECT_TRUE(kelp.Screen().CursorVisible());
    const termios modes = kelp.Modes();
    EXPECT_TRUE(modes.c_lflag & ICANON);
    EXPECT_TRUE(modes.c_lflag & ECHO);
}

// A folder the user may enter but not read lists nothing; Enter then does
// nothing, and Esc still leaves.
TEST(RomSelectorTest, AFolderWithNothingToListShowsNoNamesAndEnterDoesNothing)
{
    SelectorFolder folder;
    const std::string locked = folder / "locked";
    fs::create_directory(locked);
    Touch(locked + "/game.smc");
    fs::permissions(locked, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    // An ordinary user runs a copy of kelp, which may lie where the build is
    // closed to others.
    const std::string program = folder / "kelp";
    fs::copy_file(KELP, program);
    TerminalOptions options = In(locked);
    options.unprivileged = true;
    TerminalSession kelp({program}, options);
    ASSERT_TRUE(kelp.WaitFor([](const TerminalScreen& s) { return ShowsListing(s, {}); })) << Diagnose(kelp);
    EXPECT_EQ(kelp.Screen().Row(TITLE_ROW), "Select ROM to load...");
    kelp.Send(ENTER);
    // Tab shows that the keys were read: Enter left the screen as it was.
    kelp.Send(TAB);
    ASSERT_TRUE(kelp.WaitFor([](const TerminalScreen& s) { return s.At(FIRST_ROW, BAR_COLUMN + 1).background == RED; }))
        << Diagnose(kelp);
    EXPECT_TRUE(ShowsListing(kelp.Screen(), {}));
    kelp.Send(TAB);
    kelp.Send(ESC);
    EXPECT_EQ(kelp.Finish(), 1);
}

// A name of 200 characters: shown cut before the drive column, chosen and
// opened whole.
TEST(RomSelectorTest, ALongNameIsShownCutAndOpensWhole)
{
    SelectorFolder folder;
    const std::string name = std::string(196, 'n') + ".smc";
    const std::vector<uint8_t> rom = RandomRom(0x4000, 113);
    Touch(folder / name, rom);
    TerminalSession kelp({KELP}, In(folder.Path(), {{"KELP_VIDEO", "headless"}, {"KELP_INPUT", EditorScript(folder)}}));
    ASSERT_TRUE(kelp.WaitForRow(FIRST_ROW + 2, ListRow(std::string(66, 'n')))) << Diagnose(kelp);
    kelp.Send(DOWN + DOWN);
    ASSERT_TRUE(kelp.WaitFor([](const TerminalScreen& s) { return SelectedRow(s) == 2; })) << Diagnose(kelp);
    kelp.Send(ENTER);
    EXPECT_EQ(kelp.Finish(), 0) << Diagnose(kelp);
    ExpectFreshView(folder, rom);
}

// The terminal is the shell's again before kelp goes on: a ROM it cannot
// open is named there, where the user can read it.
TEST(RomSelectorTest, AFailureAfterTheChoiceShowsOnTheShellsScreen)
{
    SelectorFolder folder;
    const std::string secret = folder / "secret.smc";
    Touch(secret, {1, 2, 3});
    fs::permissions(secret, fs::perms::owner_read | fs::perms::owner_write);
    const std::string program = folder / "kelp";
    fs::copy_file(KELP, program);
    TerminalOptions options = In(folder.Path());
    options.unprivileged = true;
    TerminalSession kelp({program}, options);
    ASSERT_TRUE(kelp.WaitForRow(FIRST_ROW + 2, ListRow("secret.smc"))) << Diagnose(kelp);
    kelp.Send(DOWN + DOWN);
    ASSERT_TRUE(kelp.WaitFor([](const TerminalScreen& s) { return SelectedRow(s) == 2; })) << Diagnose(kelp);
    kelp.Send(ENTER);
    EXPECT_EQ(kelp.Finish(), 1);
    EXPECT_FALSE(kelp.Screen().OnAlternateScreen());
    EXPECT_NE(kelp.Screen().Text().find(fs::canonical(secret).string() + ": File was not found."), std::string::npos)
        << Diagnose(kelp);
}

// Without a terminal the selector shows in the window (or the headless
// picture: tests/platform/host/); with neither, kelp says so.
TEST(RomSelectorTest, WithNeitherATerminalNorADisplayKelpSaysSoAndStops)
{
    struct Case {
        const char* video;
        const char* why;
    };
    const Case cases[] = {
        {"none", "there is no terminal and no display"},
        {"sdl", "there is no terminal, and the sdl display cannot open: no window system answered (DISPLAY is not set)"},
        {"vga", "there is no terminal, and KELP_VIDEO=vga is not a display back end (use sdl or headless)"},
    };
    for (const Case& c : cases) {
        ScratchFolder folder;
        KelpRun run = RunProgram({"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "XDG_RUNTIME_DIR", KELP}, 0,
                                 {{"KELP_VIDEO", c.video}}, false, folder.Path().string());
        EXPECT_EQ(run.status, 1) << c.video;
        EXPECT_EQ(run.out, "") << c.video;
        EXPECT_EQ(run.err, std::string("Cannot show the ROM selector: ") + c.why +
                               ".\nName the ROM instead: kelp rom.smc\n");
    }
}

TEST(RomSelectorTest, ATerminalKelpCannotDriveIsNamed)
{
    struct Case {
        const char* term;
        const char* why;
    };
    const Case cases[] = {
        {"no-such-terminal", "the terminal type \"no-such-terminal\" is not known"},
        {"", "TERM does not name the terminal's type"},
    };
    for (const Case& c : cases) {
        SelectorFolder folder;
        TerminalSession kelp({KELP}, In(folder.Path(), {{"TERM", c.term}}));
        EXPECT_EQ(kelp.Finish(), 1);
        EXPECT_NE(kelp.Screen().Text().find(std::string("Cannot show the ROM selector: ") + c.why + "."),
                  std::string::npos)
            << Diagnose(kelp);
    }
}

// On a terminal too small for the 80 x 25 screen kelp says so and stops,
// rather than drawing a cut selector; the terminal is left as it was.
TEST(RomSelectorTest, ATerminalSmallerThan80By25IsRefused)
{
    struct Size {
        unsigned short rows, columns;
    };
    for (const Size size : {Size{24, 80}, Size{25, 79}, Size{10, 40}}) {
        SelectorFolder folder;
        TerminalOptions options = In(folder.Path(), {{"KELP_VIDEO", "headless"}});
        options.rows = size.rows;
        options.columns = size.columns;
        TerminalSession kelp({KELP}, options);
        EXPECT_EQ(kelp.Finish(), 1) << size.rows << " x " << size.columns;
        EXPECT_NE(kelp.Output().find("Kelp needs a terminal of at least 80 x 25."), std::string::npos)
            << Diagnose(kelp);
        EXPECT_EQ(kelp.Output().find("Select ROM to load..."), std::string::npos) << "a cut selector was drawn";
        EXPECT_FALSE(kelp.Screen().OnAlternateScreen());
    }
}

// On a terminal with no display for the editor, kelp says so before the
// user chooses a ROM, not after.
TEST(RomSelectorTest, WithoutADisplayKelpSaysSoBeforeTheSelector)
{
    SelectorFolder folder;
    WriteBytes(folder / "a.smc", std::vector<uint8_t>(0x1000, 0));
    TerminalSession kelp({"/usr/bin/env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "XDG_RUNTIME_DIR", KELP},
                         In(folder.Path(), {{"KELP_VIDEO", "sdl"}}));
    const std::string said = "Cannot open the sdl display: no window system answered (DISPLAY is not set)";
    ASSERT_TRUE(kelp.WaitFor([&](const TerminalScreen& s) {
        return s.Text().find(said) != std::string::npos || s.Row(TITLE_ROW) == "Select ROM to load...";
    })) << Diagnose(kelp);
    if (kelp.Screen().Row(TITLE_ROW) == "Select ROM to load...")
        kelp.Send(ESC);
    EXPECT_EQ(kelp.Finish(), 1);
    EXPECT_EQ(kelp.Output().find("Select ROM to load..."), std::string::npos) << "the selector came first";
    EXPECT_NE(kelp.Screen().Text().find(said), std::string::npos) << Diagnose(kelp);
    EXPECT_NE(kelp.Screen().Text().find("Set KELP_VIDEO=headless to run without a window."), std::string::npos);
}

}  // namespace
