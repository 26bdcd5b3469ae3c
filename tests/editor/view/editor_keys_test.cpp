// The main view's keys on the built kelp: each scripted key moves the view or
// changes the format, the height, the columns or the palette, and the whole
// frame after it is compared with what the model of the view expects (the
// tile area decoded from the ROM bytes by the test itself).
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "editor/extensions/extension_build.h"
#include "editor/kelp_script.h"
#include "editor/view/view_model.h"

namespace {

// A scripted key and what it does to the model.
struct Step {
    const char* key;
    void (*apply)(ViewModel& view);
};

void LineDown(ViewModel& v) { v.offset += v.TileBytes() * v.columns; }
void LineUp(ViewModel& v) { v.offset -= v.TileBytes() * v.columns; }
void PageDown(ViewModel& v) { v.offset += v.PageBytes(); }
void PageUp(ViewModel& v) { v.offset -= v.PageBytes(); }
void TileRight(ViewModel& v) { v.offset += v.TileBytes(); }
void TileLeft(ViewModel& v) { v.offset -= v.TileBytes(); }
void ByteUp(ViewModel& v) { v.offset += 1; }
void ByteDown(ViewModel& v) { v.offset -= 1; }

// Runs `steps` (each as `key`, then two ticks for the frame to show) after
// the format key `slot`, and compares every frame with the model.
void ExpectStepsShowTheRom(int slot, const std::vector<Step>& steps, const std::vector<uint8_t>& rom)
{
    std::vector<std::string> script = {"key " + std::to_string(slot), "wait 2", "shot s0"};
    for (size_t i = 0; i < steps.size(); ++i) {
        script.push_back(std::string("key ") + steps[i].key);
        script.push_back("wait 2");
        script.push_back("shot s" + std::to_string(i + 1));
    }
    script.push_back("key Esc");
    ScriptedRun run = RunScript(rom, script);
    ASSERT_EQ(run.run.status, 0) << run.run.err;
    ViewModel view;
    view.slot = slot;
    for (size_t i = 0; i <= steps.size(); ++i) {
        if (i > 0)
            steps[i - 1].apply(view);
        const std::string name = "s" + std::to_string(i);
        const PngFile& shot = run.Shot(name);
        EXPECT_TRUE(SameFrame(shot, ExpectedFrame(view, rom, shot), name))
            << FORMAT_NAMES[slot] << " after " << (i ? steps[i - 1].key : "the format key");
    }
}

class EveryFormatTest : public ::testing::TestWithParam<int> {};

// Down, Up, Page Down, Page Up, Right, Left, + and - in an order that never
// comes back to a place it has shown, so a wrong step shows in the frame.
TEST_P(EveryFormatTest, MovementKeysShowTheDecodedRom)
{
    const std::vector<uint8_t> rom = RandomRom(0x30000, 7 + GetParam());
    ExpectStepsShowTheRom(GetParam(),
                          {{"Down", LineDown},
                           {"Down", LineDown},
                           {"PageDown", PageDown},
                           {"Up", LineUp},
                           {"Right", TileRight},
                           {"Right", TileRight},
                           {"Left", TileLeft},
                           {"=", ByteUp},
                           {"=", ByteUp},
                           {"-", ByteDown},
                           {"PageUp", PageUp}},
                          rom);
}

INSTANTIATE_TEST_SUITE_P(BuiltinFormats, EveryFormatTest, ::testing::Range(1, 6),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(FORMAT_NAMES[info.param]);
                         });

// A held arrow moves once a frame; a held + or - once, at its release, however
// long it was held.
TEST(EditorKeysTest, HeldKeysRepeatPerFrameExceptPlusAndMinus)
{
    const std::vector<uint8_t> rom = RandomRom(0x10000, 3);
    ScriptedRun run = RunScript(rom, {"wait 1", "press Down", "wait 4", "release Down", "wait 2", "shot down",
                                      "press =", "wait 30", "shot held", "release =", "wait 2", "shot plus",
                                      "press -", "wait 30", "release -", "press -", "wait 9", "release -",
                                      "wait 2", "shot minus", "key Esc"});
    ASSERT_EQ(run.run.status, 0) << run.run.err;
    ViewModel view;
    for (int frame = 0; frame < 5; ++frame)  // five frames held
        LineDown(view);
    const PngFile& down = run.Shot("down");
    EXPECT_TRUE(SameFrame(down, ExpectedFrame(view, rom, down), "down"));
    const PngFile& held = run.Shot("held");
    EXPECT_TRUE(SameFrame(held, ExpectedFrame(view, rom, held), "held"));
    view.offset += 1;
    const PngFile& plus = run.Shot("plus");
    EXPECT_TRUE(SameFrame(plus, ExpectedFrame(view, rom, plus), "plus"));
    view.offset -= 2;
    const PngFile& minus = run.Shot("minus");
    EXPECT_TRUE(SameFrame(minus, ExpectedFrame(view, rom, minus), "minus"));
}

// The offset stays in 0 .. RomSize - one page at both ends, whatever moves it.
TEST(EditorKeysTest, OffsetIsClampedAtBothEnds)
{
    // Two pages and a bit of 2BPP (5120 bytes a page).
    const std::vector<uint8_t> rom = RandomRom(2 * 5120 + 77, 11);
    ScriptedRun run = RunScript(rom, {"key 2", "key Up", "key PageUp", "key -", "key Left", "wait 2", "shot start",
                                      "key PageDown", "key PageDown", "key PageDown", "key Down", "key Right",
                                      "key =", "wait 2", "shot end", "key Esc"});
    ASSERT_EQ(run.run.status, 0) << run.run.err;
    ViewModel view;
    view.slot = 2;
    const PngFile& start = run.Shot("start");
    EXPECT_TRUE(SameFrame(start, ExpectedFrame(view, rom, start), "start"));
    view.offset = static_cast<int>(rom.size()) - view.PageBytes();
    const PngFile& end = run.Shot("end");
    EXPECT_TRUE(SameFrame(end, ExpectedFrame(view, rom, end), "end"));
}

// A ROM shorter than one page: the view shows what it has (colour 0 past its
// end) from offset 0, and no key moves it; in a format whose page fits, it
// scrolls again.
TEST(EditorKeysTest, RomSmallerThanAPageStaysAtOffsetZero)
{
    for (size_t size : {size_t{0}, size_t{1}, size_t{1000}, size_t{5000}}) {
        const std::vector<uint8_t> rom = RandomRom(size, 5);
        ScriptedRun run = RunScript(rom, {"key 3", "key Down", "key PageDown", "key =", "key Right", "wait 2",
                                          "shot small", "key 1", "key Down", "wait 2", "shot 1bpp", "key Esc"});
        ASSERT_EQ(run.run.status, 0) << size << ": " << run.run.err;
        ViewModel view;
        view.slot = 3;
        const PngFile& small = run.Shot("small");
        EXPECT_TRUE(SameFrame(small, ExpectedFrame(view, rom, small), "small")) << size;
        view.slot = 1;
        // 1BPP pages are 2560 bytes: only the 5000-byte ROM has room to move.
        view.offset = size >= 2560 ? std::min<int>(128, static_cast<int>(size) - 2560) : 0;
        const PngFile& oneBit = run.Shot("1bpp");
        EXPECT_TRUE(SameFrame(oneBit, ExpectedFrame(view, rom, oneBit), "1bpp")) << size;
    }
}

// Keys 1 to 5 choose the built-in formats; without extensions 6 to 0 name
// empty slots, so they change nothing: the format stays, and so does the
// picked tile.
TEST(EditorKeysTest, EmptyFormatSlotsChangeNothingAndKeepThePick)
{
    const std::vector<uint8_t> rom = RandomRom(0x8000, 13);
    const KelpFolder withoutExtensions;
    for (const char* key : {"6", "7", "8", "9", "0"}) {
        ScriptedRun run = RunScript(rom, {"key 3", "click 20 12", "wait 2", "shot picked", std::string("key ") + key,
                                          "wait 2", "shot after", "key Esc"},
                                    {}, withoutExtensions.Program());
        ASSERT_EQ(run.run.status, 0) << run.run.err;
        ViewModel view;
        view.slot = 3;
        view.mouseX = 20;
        view.mouseY = 12;
        view.selectedColumn = 2;
        view.selectedRow = 1;
        const int start = (1 * 16 + 2) * 32;
        for (int r = 0; r < 8; ++r)
            for (int j = 0; j < 8; ++j)
                view.editTile[size_t(r * 16 + j)] = static_cast<uint8_t>(ReferencePixel(3, &rom[start], 8, j, r));
        const PngFile& picked = run.Shot("picked");
        EXPECT_TRUE(SameFrame(picked, ExpectedFrame(view, rom, picked), "picked")) << key;
        const PngFile& after = run.Shot("after");
        EXPECT_TRUE(SameFrame(after, ExpectedFrame(view, rom, after), "after")) << key;
    }
}

// [ ] , . change the height and the columns one step per press, within
// 1-16; the rows follow the height (160 / height).
TEST(EditorKeysTest, HeightAndColumnsStopAtTheirLimits)
{
    const std::vector<uint8_t> rom = RandomRom(0x20000, 17);
    std::vector<std::string> script = {"key 4"};
    auto press = [&](const char* key, int times) {
        for (int i = 0; i < times; ++i)
            script.push_back(std::string("key ") + key);
    };
    press("]", 9);  // 8 -> 16, and one more
    script.insert(script.end(), {"wait 2", "shot tallest"});
    press("[", 16);  // 16 -> 1, and one more
    script.insert(script.end(), {"wait 2", "shot lowest"});
    press("]", 2);
    press(",", 16);  // 16 -> 1, and one more
    script.insert(script.end(), {"wait 2", "shot narrowest"});
    press(".", 6);
    script.insert(script.end(), {"wait 2", "shot seven", "key Esc"});
    ScriptedRun run = RunScript(rom, script);
    ASSERT_EQ(run.run.status, 0) << run.run.err;

    struct Expected {
        const char* shot;
        int height, columns;
    };
    for (const Expected& e : {Expected{"tallest", 16, 16}, Expected{"lowest", 1, 16}, Expected{"narrowest", 3, 1},
                              Expected{"seven", 3, 7}}) {
        ViewModel view;
        view.slot = 4;
        view.height = e.height;
        view.columns = e.columns;
        const PngFile& shot = run.Shot(e.shot);
        EXPECT_TRUE(SameFrame(shot, ExpectedFrame(view, rom, shot), e.shot));
    }
}

// ' and ; rotate the hardware palette by 16 entries each way and count it in
// PAL, modulo 256; four of each, or sixteen of one, give the palette back.
// Loading the palette waits for a retrace, so each press is let go and the
// next one comes a tick later: a press and release between two frames would
// go unseen by the polled key table.
TEST(EditorKeysTest, RotationKeysTurnThePaletteBySixteen)
{
    const std::vector<uint8_t> rom = RandomRom(0x4000, 19);
    std::vector<std::string> script = {"wait 2", "shot start"};
    auto press = [&](const char* key, int times) {
        for (int i = 0; i < times; ++i)
            script.insert(script.end(), {std::string("key ") + key, "wait 1"});
    };
    press("'", 1);
    script.insert(script.end(), {"wait 2", "shot left"});
    press("'", 3);
    press(";", 4);
    script.insert(script.end(), {"wait 2", "shot back"});
    press(";", 1);
    script.insert(script.end(), {"wait 2", "shot right"});
    press("'", 16);
    script.insert(script.end(), {"wait 2", "shot around", "key Esc"});
    ScriptedRun run = RunScript(rom, script);
    ASSERT_EQ(run.run.status, 0) << run.run.err;

    const PngFile& start = run.Shot("start");
    ASSERT_EQ(start.palette.size(), 256u);
    struct Expected {
        const char* shot;
        int rotation;  // in the PAL read-out
        int shift;     // entry i shows what entry i + shift showed at the start
    };
    for (const Expected& e : {Expected{"left", 16, 16}, Expected{"back", 0, 0}, Expected{"right", 240, -16},
                              Expected{"around", 240, -16}}) {
        const PngFile& shot = run.Shot(e.shot);
        ASSERT_EQ(shot.palette.size(), 256u) << e.shot;
        for (int i = 0; i < 256; ++i) {
            const png_color& want = start.palette[size_t((i + e.shift + 256) % 256)];
            const png_color& got = shot.palette[size_t(i)];
            ASSERT_TRUE(want.red == got.red && want.green == got.green && want.blue == got.blue)
                << e.shot << ": entry " << i;
        }
        ViewModel view;
        view.rotation = e.rotation;
        EXPECT_TRUE(SameFrame(shot, ExpectedFrame(view, rom, shot), e.shot));
    }
}

// Only the first held key of the order acts: with Down and Page Down held
// together the view moves by lines; Esc held with an arrow waits its turn.
TEST(EditorKeysTest, FirstHeldKeyInTheOrderActs)
{
    const std::vector<uint8_t> rom = RandomRom(0x10000, 23);
    ScriptedRun run = RunScript(rom, {"wait 1", "press PageDown", "press Down", "wait 2", "release Down",
                                      "release PageDown", "wait 2", "shot lines", "press Down", "press Esc",
                                      "wait 2", "release Down", "wait 2", "shot still", "release Esc", "wait 5"});
    EXPECT_EQ(run.run.status, 0) << run.run.err;
    ViewModel view;
    // Page Down alone for the tick before Down came, then three frames of
    // Down, then Page Down alone for the tick after it went.
    view.offset = 2560 + 3 * 128 + 2560;
    const PngFile& lines = run.Shot("lines");
    EXPECT_TRUE(SameFrame(lines, ExpectedFrame(view, rom, lines), "lines"));
    // Down held for four frames, Esc waiting behind it.
    view.offset += 4 * 128;
    const PngFile& still = run.Shot("still");
    EXPECT_TRUE(SameFrame(still, ExpectedFrame(view, rom, still), "still"));
}

// An extension whose getters answer INT_MIN columns and INT_MAX rows a tile:
// , and ] step from the view's own ranges (1-16), so the setters get 0 and
// 17, not the extremes stepped past what an int holds. Its setters keep
// what they get, and the status lines show it.
TEST(EditorKeysTest, ExtremeGeometryFromAnExtensionIsKeptToTheViewsRanges)
{
    KelpFolder kelp;
    WriteBytes(kelp / "extremes.ext", ReadBytes(BuildGuest("extremes")));
    kelp.WriteList({"extremes.ext"});
    ScriptedRun run = RunScript(RandomRom(0x8000, 29), {"key 6", "wait 2", "shot start", "key ,", "key ]", "wait 1",
                                                        "key .", "wait 2", "shot stepped", "key Esc"},
                                {}, kelp.Program());
    ASSERT_EQ(run.run.status, 0) << run.run.err;
    EXPECT_EQ(run.run.err, "");
    // The status lines, left of the palette that is drawn over their ends.
    const auto statusShows = [](const PngFile& shot, const std::string& first, const std::string& second) {
        FramePainter painter(PaletteOfShot(shot));
        painter.Text(FixedFont, first, 0, 160, painter.White());
        painter.Text(FixedFont, second, 0, 170, painter.White());
        for (int y = 160; y < 180; ++y)
            for (int x = 0; x < 128; ++x)
                if (shot.bytes[size_t(y * 320 + x)] != painter.Pixels()[size_t(y * 320 + x)])
                    return ::testing::AssertionFailure() << "not \"" << first << "\", \"" << second << "\" at (" << x
                                                         << ", " << y << ")";
        return ::testing::AssertionSuccess();
    };
    EXPECT_TRUE(statusShows(run.Shot("start"), "000000 W:8 H:2147483647", "COL:-2147483648 PAL:0"));
    EXPECT_TRUE(statusShows(run.Shot("stepped"), "000000 W:8 H:17", "COL:2 PAL:0"));
}

}  // namespace
