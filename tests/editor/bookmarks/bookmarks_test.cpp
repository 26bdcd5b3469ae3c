// Bookmarks on the built kelp, frame by frame in the headless back end:
// Ctrl+D keeps the view in the file beside the ROM, K lists the bookmarks
// (with their SNES addresses where the mapping is known), Enter or a click
// goes to one, Del takes one out of the file; a file with bad lines is told
// of once and loses none of them; a file that cannot be read or written
// changes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/dialogs/dialog_model.h"
#include "editor/kelp_script.h"
#include "editor/snes_rom.h"

namespace {

// Each key of the view, then a tick for the frame to take it.
std::vector<std::string> Keys(const std::vector<std::string>& keys)
{
    std::vector<std::string> script;
    for (const std::string& key : keys)
        Append(script, {"key " + key, "wait 1"});
    return script;
}

const std::vector<std::string> CTRL_D = {"press LCtrl", "key D", "release LCtrl", "wait 1"};

// The list box's rows on the screen: the dialog at (2, 14), the list 4, 20
// into it; its first row one pixel in, 14 pixels a row, eight rows, the
// scroll bar over its right 11 pixels.
constexpr int LIST_X = 6, LIST_Y = 34, LIST_WIDTH = 308, ROW_HEIGHT = 14, ROWS = 8;
inline Point ListRow(int row) { return {60, LIST_Y + 1 + ROW_HEIGHT * row + 7}; }

// The rows part of the list as the list box draws it: white, the selected
// row khaki, each text black, a character where its advance ends left of
// the list's right edge.
::testing::AssertionResult ListShows(const PngFile& shot, const std::vector<std::string>& rows, int selected,
                                     Point pointer = {160, 100})
{
    const auto palette = PaletteOfShot(shot);
    FramePainter painter(palette);
    const int white = NearestEntry(palette, 255, 255, 255), khaki = NearestEntry(palette, 168, 168, 84),
              black = NearestEntry(palette, 0, 0, 0);
    painter.Fill(LIST_X + 1, LIST_Y + 1, LIST_WIDTH - 2, ROW_HEIGHT * ROWS, white);
    for (int i = 0; i < int(rows.size()) && i < ROWS; ++i) {
        const int y = LIST_Y + 1 + ROW_HEIGHT * i;
        if (i == selected)
            painter.Fill(LIST_X + 1, y, LIST_WIDTH - 2, ROW_HEIGHT, khaki);
        for (size_t c = 0; c < rows[size_t(i)].size() && LIST_X + 1 + 8 * int(c + 1) < LIST_X + LIST_WIDTH - 2; ++c)
            painter.Text(FixedFont, rows[size_t(i)].substr(c, 1), LIST_X + 1 + 8 * int(c), y, black);
    }
    if (shot.bytes.size() != size_t(FRAME_WIDTH * FRAME_HEIGHT))
        return ::testing::AssertionFailure() << "no shot";
    for (int y = LIST_Y + 1; y < LIST_Y + 1 + ROW_HEIGHT * ROWS; ++y)
        for (int x = LIST_X + 1; x < LIST_X + LIST_WIDTH - 11; ++x) {
            // The pointer is drawn over the list.
            if (x >= pointer.x && x < pointer.x + 10 && y >= pointer.y && y < pointer.y + 16)
                continue;
            const size_t i = size_t(y) * FRAME_WIDTH + size_t(x);
            if (shot.bytes[i] != painter.Pixels()[i])
                return ::testing::AssertionFailure() << "list pixel (" << x << ", " << y << ") is "
                                                     << int{shot.bytes[i]} << ", expected "
                                                     << int{painter.Pixels()[i]};
        }
    return ::testing::AssertionSuccess();
}

// A ROM in a scratch folder and its bookmark file beside it.
struct RomWithBookmarks {
    ScratchFolder folder;
    std::vector<uint8_t> rom;
    std::string romPath = folder / "game.sfc";
    std::string bookmarks = folder / "game.sfc.kelp-bookmarks";

    explicit RomWithBookmarks(std::vector<uint8_t> bytes) : rom(std::move(bytes)) { WriteBytes(romPath, rom); }
    void WriteBookmarks(const std::string& text) const { WriteBytes(bookmarks, {text.begin(), text.end()}); }
    std::string Bookmarks() const { return std::filesystem::exists(bookmarks) ? ReadText(bookmarks) : ""; }
    ScriptedRun Run(std::vector<std::string> script) const
    {
        script.push_back("key Esc");
        return RunScriptOn(romPath, script);
    }
};

// Ctrl+D keeps offset, format, height, columns and rotation; after the view
// has moved on, K and Enter bring all of it back.
TEST(BookmarksTest, CtrlDKeepsTheViewAndKGoesBackToIt)
{
    RomWithBookmarks rom(RandomRom(0x10000, 91));
    ViewModel kept;
    kept.slot = 3;
    kept.height = 9;
    kept.columns = 15;
    kept.rotation = 16;
    kept.offset = kept.PageBytes();
    std::vector<std::string> script = Keys({"3", "]", ",", "'", "PageDown"});
    Append(script, CTRL_D);
    Append(script, Keys({"1", "'", "PageDown", "K"}));
    Append(script, {"wait 1", "shot list", "key Enter", "wait 3", "shot back"});
    ScriptedRun run = rom.Run(script);
    ASSERT_EQ(run.run.status, 0) << run.run.err;
    char line[64];
    std::snprintf(line, sizeof line, "%.6X H:9 COL:15 PAL:16 4BPP\n", kept.offset);
    EXPECT_EQ(rom.Bookmarks(), line);
    std::snprintf(line, sizeof line, "%.6X 4BPP H:9 C:15 P:16", kept.offset);
    EXPECT_TRUE(ListShows(run.Shot("list"), {line}, 0));
    EXPECT_TRUE(ShotIs(run, "back", kept, rom.rom));
}

// The same view twice is one bookmark.
TEST(BookmarksTest, TheSameViewIsKeptOnce)
{
    RomWithBookmarks rom(RandomRom(0x8000, 92));
    std::vector<std::string> script = CTRL_D;
    Append(script, Keys({"Right"}));
    Append(script, CTRL_D);
    Append(script, Keys({"Left"}));
    Append(script, CTRL_D);
    ScriptedRun run = rom.Run(script);
    ASSERT_EQ(run.run.status, 0) << run.run.err;
    EXPECT_EQ(rom.Bookmarks(), "000000 H:8 COL:16 PAL:0 1BPP\n000008 H:8 COL:16 PAL:0 1BPP\n");
}

// In a ROM whose header gives its mapping the rows show the address; Down
// and Del take the second bookmark out of the file at once, and a click on
// a row goes there.
TEST(BookmarksTest, DelRemovesOneAndAClickGoesThere)
{
    SnesRomSpec spec;
    spec.romBytes = 0x40000;
    RomWithBookmarks rom(MakeSnesRom(spec));
    rom.WriteBookmarks("# my places\n001000 H:8 COL:16 PAL:0 2BPP\n018000 H:8 COL:16 PAL:0 4BPP\r\n"
                       "020000 H:16 COL:8 PAL:32 mode7\n");
    ScriptedRun run = rom.Run({"key K", "wait 2", "shot list", "key Down", "key Delete", "wait 2", "shot removed",
                               Click(ListRow(1)), "wait 3", "shot there"});
    ASSERT_EQ(run.run.status, 0) << run.run.err;
    EXPECT_TRUE(ListShows(run.Shot("list"),
                          {"001000 $80:9000 2BPP H:8 C:16 P:0", "018000 $83:8000 4BPP H:8 C:16 P:0",
                           "020000 $84:8000 mode7 H:16 C:8 P:32"},
                          0));
    EXPECT_TRUE(ListShows(run.Shot("removed"),
                          {"001000 $80:9000 2BPP H:8 C:16 P:0", "020000 $84:8000 mode7 H:16 C:8 P:32"}, 1));
    EXPECT_EQ(rom.Bookmarks(), "# my places\n001000 H:8 COL:16 PAL:0 2BPP\n020000 H:16 COL:8 PAL:32 mode7\n");
    ViewModel there;
    there.slot = 5;
    there.height = 16;
    there.columns = 8;
    there.rotation = 32;
    there.offset = 0x20000;
    there.mapped = true;
    there.address = "$84:8000";
    PointAt(there, ListRow(1));
    EXPECT_TRUE(ShotIs(run, "there", there, rom.rom));
}

// Bad lines are skipped in the list and told of once a run; every line the
// file had is still there after Ctrl+D has added one.
TEST(BookmarksTest, BadLinesAreSkippedToldOnceAndKept)
{
    RomWithBookmarks rom(RandomRom(0x10000, 93));
    const std::string before = "000100 H:8 COL:16 PAL:0 1BPP\nnot a bookmark\n000200 H:99 COL:16 PAL:0 1BPP\n\n";
    rom.WriteBookmarks(before);
    const std::string told = "Skipped 2 bad lines (kept in file).";
    std::vector<std::string> script = {"key K", "wait 2", "shot told", Click(MessageOk(told)), "wait 2",
                                       "shot list", "key Esc", "wait 3", "shot closed"};
    Append(script, CTRL_D);
    Append(script, {"key K", "wait 2", "shot again", "key Esc", "wait 2"});
    ScriptedRun run = rom.Run(script);
    ASSERT_EQ(run.run.status, 0) << run.run.err;
    const PngFile& shot = run.Shot("told");
    EXPECT_TRUE(SameFrame(shot, ExpectedDialogFrame(ViewModel{}, rom.rom, shot, 160, 100,
                                                    [&](DialogPainter& d) { d.MessageBox("Bookmarks", told); }),
                          "told"));
    EXPECT_TRUE(ListShows(run.Shot("list"), {"000100 1BPP H:8 C:16 P:0"}, 0, MessageOk(told)));
    ViewModel view;
    PointAt(view, MessageOk(told));
    EXPECT_TRUE(ShotIs(run, "closed", view, rom.rom)) << "Esc closes the list, not kelp";
    EXPECT_TRUE(ListShows(run.Shot("again"), {"000100 1BPP H:8 C:16 P:0", "000000 1BPP H:8 C:16 P:0"}, 0,
                          MessageOk(told)));
    EXPECT_EQ(rom.Bookmarks(), before + "000000 H:8 COL:16 PAL:0 1BPP\n");
}

struct RefusalCase {
    const char* name;
    const char* bookmarks;  // the file's text; null: none
    std::vector<std::string> keys;
    const char* message;
};

class BookmarkRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

// Each refusal is a message over the view, which stays as it was; the file
// is as it was.
TEST_P(BookmarkRefusalTest, SaysWhyAndChangesNothing)
{
    const RefusalCase& c = GetParam();
    RomWithBookmarks rom(RandomRom(0x8000, 94));
    if (c.bookmarks)
        rom.WriteBookmarks(c.bookmarks);
    std::vector<std::string> script = c.keys;
    Append(script, {"wait 2", "shot told", Click(MessageOk(c.message)), "wait 3", "shot after"});
    ScriptedRun run = rom.Run(script);
    ASSERT_EQ(run.run.status, 0) << run.run.err;
    const PngFile& shot = run.Shot("told");
    EXPECT_TRUE(SameFrame(shot, ExpectedDialogFrame(ViewModel{}, rom.rom, shot, 160, 100,
                                                    [&](DialogPainter& d) { d.MessageBox("Bookmarks", c.message); }),
                          "told"));
    ViewModel view;
    PointAt(view, MessageOk(c.message));
    EXPECT_TRUE(ShotIs(run, "after", view, rom.rom));
    EXPECT_EQ(rom.Bookmarks(), c.bookmarks ? c.bookmarks : "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BookmarkRefusalTest,
    ::testing::Values(RefusalCase{"NoneYet", nullptr, {"key K"}, "No bookmarks yet: Ctrl+D adds one."},
                      RefusalCase{"OnlyNotes", "# nothing here\n", {"key K"}, "No bookmarks yet: Ctrl+D adds one."},
                      RefusalCase{"FormatNotLoaded", "000040 H:8 COL:16 PAL:0 NOSUCH 9BPP\n", {"key K", "key Enter"},
                                  "No format NOSUCH 9BPP is loaded."}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

// A bookmark file that is a folder cannot be read, so nothing is written
// over it; one whose name leads into a folder that is not there cannot be
// written, and the ROM's folder gains nothing.
TEST(BookmarksTest, AFileThatCannotBeReadOrWrittenLosesNothing)
{
    struct Case {
        void (*spoil)(const RomWithBookmarks& rom);
        const char* message;
    };
    const Case cases[] = {
        {[](const RomWithBookmarks& rom) { std::filesystem::create_directory(rom.bookmarks); },
         "Unable to read the bookmarks."},
        {[](const RomWithBookmarks& rom) {
             std::filesystem::create_symlink(rom.folder / "gone/places", rom.bookmarks);
         },
         "Unable to save the bookmarks.\nNo such file or directory"},
    };
    for (const Case& c : cases) {
        RomWithBookmarks rom(RandomRom(0x8000, 95));
        c.spoil(rom);
        std::vector<std::string> script = CTRL_D;
        Append(script, {"wait 1", "shot told", Click(MessageOk(c.message)), "wait 3"});
        ScriptedRun run = rom.Run(script);
        ASSERT_EQ(run.run.status, 0) << run.run.err;
        const PngFile& shot = run.Shot("told");
        EXPECT_TRUE(SameFrame(shot,
                              ExpectedDialogFrame(ViewModel{}, rom.rom, shot, 160, 100,
                                                  [&](DialogPainter& d) { d.MessageBox("Bookmarks", c.message); }),
                              "told"));
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(rom.folder.Path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"game.sfc", "game.sfc.kelp-bookmarks"})) << c.message;
        EXPECT_TRUE(!std::filesystem::is_directory(rom.bookmarks) || std::filesystem::is_empty(rom.bookmarks));
    }
}

}  // namespace
