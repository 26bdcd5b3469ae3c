// P in the built kelp: the SNES colour words at the offset shown become the
// colours the format shows (2 for 1BPP, 4 for 2BPP, 16 for 4BPP, 256 for
// 8BPP and MODE7), into the palette's entries from 0 as the view shows it,
// the rotation kept; Ctrl+Z takes them back. At the ROM's end the words
// there are read, the rest stays, and a message says so. The shots' palettes
// are the display's: each 8-bit component c shown as the DAC keeps it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/dialogs/dialog_model.h"
#include "editor/editing/edit_script.h"
#include "editor/kelp_script.h"

namespace {

// A component of a SNES colour word (five bits), as a shot's palette shows
// it: 8 x v in the palette, its top six bits in the DAC, widened again.
int Shown(int five)
{
    const int dac = (five << 3) >> 2;
    return (dac << 2) | (dac >> 4);
}

// Whether entry `entry` of the shot shows the word at `at` of the ROM.
::testing::AssertionResult ShowsWord(const PngFile& shot, int entry, const std::vector<uint8_t>& rom, size_t at)
{
    const int word = rom[at] | rom[at + 1] << 8;
    const auto& c = shot.palette[size_t(entry)];
    if (c.red == Shown(word & 31) && c.green == Shown(word >> 5 & 31) && c.blue == Shown(word >> 10 & 31))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "entry " << entry << " is not the word " << std::hex << word;
}

bool SameEntry(const PngFile& a, const PngFile& b, int entry)
{
    const auto &x = a.palette[size_t(entry)], &y = b.palette[size_t(entry)];
    return x.red == y.red && x.green == y.green && x.blue == y.blue;
}

struct FormatColors {
    const char* key;
    int colors;
};

class RomPaletteTest : public ::testing::TestWithParam<FormatColors> {};

TEST_P(RomPaletteTest, ReadsAsManyWordsAsTheFormatHasColoursAndUndoesLikeALoad)
{
    const FormatColors& c = GetParam();
    const std::vector<uint8_t> rom = RandomRom(0x20000, 601);
    std::vector<std::string> script = {std::string("key ") + c.key, "wait 2", "shot start", "key P", "wait 2",
                                       "shot read"};
    Append(script, UndoKeys());
    Append(script, {"wait 2", "shot undone", "key Esc"});
    ScriptedRun run = RunScript(rom, script);
    ASSERT_EQ(run.run.status, 0) << run.run.err << " (undone, Esc would have ended kelp at once)";
    const PngFile &start = run.Shot("start"), &read = run.Shot("read"), &undone = run.Shot("undone");
    ASSERT_EQ(read.palette.size(), 256u);
    for (int i = 0; i < 256; ++i) {
        if (i < c.colors)
            EXPECT_TRUE(ShowsWord(read, i, rom, size_t(2 * i)));
        else
            EXPECT_TRUE(SameEntry(read, start, i)) << "entry " << i << " is not the format's: it stays";
        EXPECT_TRUE(SameEntry(undone, start, i)) << "Ctrl+Z did not put entry " << i << " back";
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, RomPaletteTest,
                         ::testing::Values(FormatColors{"1", 2}, FormatColors{"2", 4}, FormatColors{"3", 16},
                                           FormatColors{"4", 256}, FormatColors{"5", 256}),
                         [](const ::testing::TestParamInfo<FormatColors>& info) {
                             return std::string(FORMAT_NAMES[info.param.key[0] - '0']);
                         });

// With the palette turned (PAL 16), the words go where the tiles take their
// colours, entries 0-15 as the view shows them, from the offset shown (a
// line down); the other entries stay as the rotation shows them. The change
// is unsaved: Esc asks.
TEST(RomPaletteInKelpTest, TheWordsGoToTheRowTheTilesShowAtTheOffsetShown)
{
    const std::vector<uint8_t> rom = RandomRom(0x20000, 607);
    // The turn takes a tick of its own: its palette's load waits for the
    // retrace, which a key as quick as a tick would pass unseen.
    ScriptedRun run = RunScript(rom, {"key 3", "key '", "wait 1", "key Down", "wait 2", "shot turned", "key P",
                                      "wait 2", "shot read", "key Esc", "wait 3", "shot question",
                                      Click(QUIT_YES_BUTTON)});
    ASSERT_EQ(run.run.status, 0) << run.run.err;
    const PngFile &turned = run.Shot("turned"), &read = run.Shot("read");
    const size_t offset = 16 * 32;
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE(ShowsWord(read, i, rom, offset + size_t(2 * i)));
    for (int i = 16; i < 256; ++i)
        EXPECT_TRUE(SameEntry(read, turned, i)) << "entry " << i;
    EXPECT_EQ(run.Shot("question").width, 320u) << "Esc did not ask";
}

// A ROM of 11 bytes: P in 4BPP reads the five whole words there are, keeps
// entries 5-15 and says so; in a ROM of one byte no word lies there at all.
TEST(RomPaletteInKelpTest, AtTheRomsEndItReadsWhatIsThereAndSaysSo)
{
    struct Case {
        size_t size;
        std::string message;
        int words;
    };
    const Case cases[] = {
        {11, "The ROM ends after 5 of 16 colours.", 5},
        {1, "No colour lies before the ROM's end.", 0},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> rom = RandomRom(c.size, 613);
        ScriptedRun run = RunScript(rom, {"key 3", "wait 2", "shot start", "key P", "wait 3", "shot box",
                                          Click(MessageOk(c.message)), "wait 2", "shot after", "key Esc",
                                          "wait 3", Click(QUIT_YES_BUTTON)});
        ASSERT_EQ(run.run.status, 0) << run.run.err;
        const PngFile &start = run.Shot("start"), &after = run.Shot("after"), &box = run.Shot("box");
        for (int i = 0; i < 256; ++i) {
            if (i < c.words)
                EXPECT_TRUE(ShowsWord(after, i, rom, size_t(2 * i)));
            else
                EXPECT_TRUE(SameEntry(after, start, i)) << "entry " << i << " of a ROM of " << c.size;
        }
        ViewModel view;
        view.slot = 3;
        std::vector<uint8_t> padded = rom;
        padded.resize(0x8000, 0);
        EXPECT_TRUE(SameFrame(box, ExpectedDialogFrame(view, padded, box, view.mouseX, view.mouseY,
                                                       [&](DialogPainter& d) { d.MessageBox("Palette", c.message); }),
                              "box"))
            << c.message;
    }
}

}  // namespace
