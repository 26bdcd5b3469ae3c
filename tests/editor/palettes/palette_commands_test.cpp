// Load Pal, Save Pal and Mod Pal on the built kelp, headless, driven through
// their dialogs as a user drives them, in a folder of real palette files
// (the genuine emulator save states among them): the colours the display
// holds afterwards (read from the pictures' palettes), the files written,
// what the frames show, and every failure's message box.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/dialogs/dialog_model.h"
#include "editor/kelp_script.h"
#include "editor/palettes/palette_files.h"
#include "gfx/display/error.h"
#include "palette_dialogs.h"
#include "palette_fixtures.h"

namespace {

namespace fs = std::filesystem;
using Colors = std::array<std::array<int, 3>, 256>;  // red, green, blue, 8 bits each

// The palette grid's cell of an index, the palette editor's red bar and its
// close box.
Point PaletteCell(int index) { return {160 + 10 * (index % 16) + 5, 152 + 3 * (index / 16) + 1}; }
constexpr Point RED_UP = {60, 50};
constexpr Point COLOR_CLOSE = {146, 34};

// The colour the display shows for an 8-bit component: the DAC keeps its
// top six bits, the picture widens them again.
int Shown(int component)
{
    const int dac = component >> 2;
    return dac << 2 | dac >> 4;
}

// Whether the picture's palette is what the DAC shows for `colors` from
// entry `from` to `to`; names the first entry that differs.
::testing::AssertionResult ShowsColors(const PngFile& shot, const Colors& colors, int from = 0, int to = 256)
{
    if (shot.palette.size() < 256)
        return ::testing::AssertionFailure() << "the picture has no palette of 256 entries";
    for (int i = from; i < to; ++i) {
        const png_color& c = shot.palette[size_t(i)];
        const auto& want = colors[size_t(i)];
        if (c.red != Shown(want[0]) || c.green != Shown(want[1]) || c.blue != Shown(want[2]))
            return ::testing::AssertionFailure()
                   << "entry " << i << " shows (" << int(c.red) << ", " << int(c.green) << ", " << int(c.blue)
                   << "), expected the DAC's (" << Shown(want[0]) << ", " << Shown(want[1]) << ", "
                   << Shown(want[2]) << ")";
    }
    return ::testing::AssertionSuccess();
}

// Two pictures show the same palette.
bool SamePalette(const PngFile& a, const PngFile& b, int from = 0, int to = 256)
{
    if (a.palette.size() < size_t(to) || b.palette.size() < size_t(to))
        return false;
    for (int i = from; i < to; ++i) {
        const png_color &x = a.palette.at(size_t(i)), &y = b.palette.at(size_t(i));
        if (x.red != y.red || x.green != y.green || x.blue != y.blue)
            return false;
    }
    return true;
}

Colors FromEntries(const std::vector<PaletteEntry>& entries)
{
    Colors colors{};
    for (size_t i = 0; i < entries.size() && i < colors.size(); ++i)
        colors[i] = {entries[i].red, entries[i].green, entries[i].blue};
    return colors;
}

Colors FromWords(const Bytes& words)
{
    Colors colors{};
    for (size_t i = 0; i < 256; ++i) {
        const unsigned w = words[2 * i] | words[2 * i + 1] << 8;
        colors[i] = {int(w & 31) << 3, int(w >> 5 & 31) << 3, int(w >> 10 & 31) << 3};
    }
    return colors;
}

// 256 colour words: the design's three examples at entries 1-3 (entry 0,
// the pointer's transparent index, stays dark), then a spread with bit 15
// set in some.
Bytes ColorWords(unsigned seed)
{
    Bytes bytes;
    for (unsigned i = 0; i < 256; ++i) {
        unsigned word = i == 0   ? 0x0000
                        : i == 1 ? 0x7FFF
                        : i == 2 ? 0x001F
                        : i == 3 ? 0x7C00
                                 : (i * 2654435761u + seed) >> 16;
        bytes.push_back(uint8_t(word & 0xFF));
        bytes.push_back(uint8_t(word >> 8 & 0xFF));
    }
    return bytes;
}

// A raw 24-bit palette file and the colours it holds.
Bytes RawPalette(unsigned seed, Colors* colors)
{
    Bytes bytes;
    for (int i = 0; i < 256; ++i) {
        const std::array<int, 3> c = {int((i * 37 + seed) & 255), int((i * 11 + 2 * seed) & 255), int((255 - i) & 255)};
        (*colors)[size_t(i)] = c;
        bytes.insert(bytes.end(), {uint8_t(c[0]), uint8_t(c[1]), uint8_t(c[2])});
    }
    return bytes;
}

class PaletteCommandsTest : public ::testing::Test {
protected:
    // kelp in the test's folder (unless `options` names another), the script
    // followed by Esc, and by Yes for the question a changed palette asks.
    ScriptedRun Launch(const std::vector<std::string>& script, ScriptOptions options = {})
    {
        if (options.directory.empty())
            options.directory = folder.Path().string();
        return RunScriptOn(romPath, Steps({script, {SETTLE, "key Esc", "wait 3", Click(QUIT_YES_BUTTON)}}), options);
    }
    ScriptedRun Run(const std::vector<std::string>& script, bool unprivileged = false, const std::string& in = "")
    {
        ScriptOptions options;
        options.directory = in;
        options.unprivileged = unprivileged;
        ScriptedRun run = Launch(script, options);
        EXPECT_EQ(run.run.status, 0) << run.run.err;
        return run;
    }
    std::string Here() const { return fs::canonical(folder.Path()).string(); }

    void SetUp() override
    {
        // An ordinary user's kelp reads the ROM and browses the folder too.
        fs::permissions(folder.Path(), fs::perms::all);
        fs::permissions(romFolder.Path(), fs::perms::all);
        WriteBytes(romPath, rom);
    }

    ScratchFolder folder;
    ScratchFolder romFolder;
    const Bytes rom = RandomRom(0x10000, 17);
    const std::string romPath = romFolder / "rom.smc";
};

// ".cg" from its start, a save state of any case from offset 1560; each
// word's five-bit components times eight.
TEST_F(PaletteCommandsTest, SnesColoursLoadFromCgFilesAndSaveStates)
{
    struct Case {
        const char* name;
        size_t offset;
    };
    for (const Case& c : {Case{"A.CG", 0}, Case{"A.ZS3", 1560}, Case{"a.zst", 1560}}) {
        const Bytes words = ColorWords(unsigned(c.offset) + c.name[0]);
        Bytes file(c.offset, 0x77);
        file.insert(file.end(), words.begin(), words.end());
        WriteBytes(folder / c.name, file);
        ScriptedRun run = Run(Steps({Choose(LOAD_PAL, c.name), {"shot loaded"}}));
        const PngFile& loaded = run.Shot("loaded");
        EXPECT_TRUE(ShowsColors(loaded, FromWords(words))) << c.name;
        EXPECT_EQ(loaded.palette[1].red, Shown(248));
        EXPECT_EQ(loaded.palette[1].blue, Shown(248));
        EXPECT_EQ(loaded.palette[2].red, Shown(248));
        EXPECT_EQ(loaded.palette[2].blue, 0);
        EXPECT_EQ(loaded.palette[3].blue, Shown(248));
        EXPECT_EQ(loaded.palette[3].red, 0);
        // The view is drawn in the new colours, the pointer where OK was.
        ViewModel view;
        view.mouseX = FILE_OK.x;
        view.mouseY = FILE_OK.y;
        EXPECT_TRUE(SameFrame(loaded, ExpectedFrame(view, rom, loaded), std::string("loaded-") + c.name));
    }
}

// Each genuine save state, gzip'd as its emulator wrote it and unpacked, and
// a version 10 snapshot made from the version 12 one: the colour memory the
// state holds, applied as every palette is (the rotation back to 0, the
// view, the GUI and the pointer in the new colours).
TEST_F(PaletteCommandsTest, GenuineSaveStatesLoadTheirColoursGzippedOrPlain)
{
    const Bytes snes9x = ReadBytes(PaletteFixture("snes9x_cgramtest.000"));
    const Bytes omni = ReadBytes(PaletteFixture("mednafen_snes_autosave.mca"));
    const Bytes faust = ReadBytes(PaletteFixture("mednafen_snesfaust_autosave.mca"));
    struct Case {
        const char* name;
        Bytes file;
    };
    const Case cases[] = {
        {"s9x.000", snes9x},       {"s9x.frz", Gunzip(snes9x)}, {"v10.009", Gzip(Snes9xVersion10(Gunzip(snes9x)))},
        {"omni.mca", omni},        {"omni.mc1", Gunzip(omni)},  {"faust.MCA", faust},
        {"faust.mc9", Gunzip(faust)},
    };
    const Colors known = FromEntries(KnownColors());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(folder / c.name, c.file);
        ScriptedRun run = Run(Steps({{"key '", SETTLE}, Choose(LOAD_PAL, c.name), {"shot loaded"}}));
        const PngFile& loaded = run.Shot("loaded");
        EXPECT_TRUE(ShowsColors(loaded, known));
        ViewModel view;
        view.mouseX = FILE_OK.x;
        view.mouseY = FILE_OK.y;
        EXPECT_TRUE(SameFrame(loaded, ExpectedFrame(view, rom, loaded), std::string("loaded-") + c.name));
    }
}

// The dialog lists the save states and text palettes beside the older
// kinds; each one clicked in the list loads.
TEST_F(PaletteCommandsTest, TheDialogListsTheNewKindsAndLoadsTheOneClicked)
{
    WriteBytes(folder / "a.000", ReadBytes(PaletteFixture("snes9x_cgramtest.000")));
    WriteBytes(folder / "b.gpl", Text(Gimp(Spread())));
    WriteBytes(folder / "c.mca", ReadBytes(PaletteFixture("mednafen_snes_autosave.mca")));
    WriteBytes(folder / "d.txt", Text(Gimp(Spread())));
    // "./" and "../" first, then the files in order.
    const auto pick = [](int row, const std::string& shot) {
        return std::vector<std::string>{Click(MenuCell(LOAD_PAL)), "wait 2", Click(FileRow(row)), Click(FILE_OK),
                                        SETTLE, "shot " + shot};
    };
    ScriptedRun run = Run(Steps({pick(3, "gpl"), pick(2, "s9x"), pick(3, "gpl again"), pick(4, "mca")}));
    const Colors known = FromEntries(KnownColors()), spread = FromEntries(Spread());
    EXPECT_TRUE(ShowsColors(run.Shot("gpl"), spread));
    EXPECT_TRUE(ShowsColors(run.Shot("s9x"), known));
    EXPECT_TRUE(ShowsColors(run.Shot("gpl again"), spread));
    EXPECT_TRUE(ShowsColors(run.Shot("mca"), known));
}

// Saved as type 1 (the list's first entry, selected from the start), a
// loaded ".cg" gives back its 512 bytes, bit 15 of each word clear; the new
// file is made without a question.
TEST_F(PaletteCommandsTest, ACgFileSavedAsTypeOneComesBackWithBit15Clear)
{
    const Bytes words = ColorWords(5);
    WriteBytes(folder / "a.cg", words);
    Run(Steps({Choose(LOAD_PAL, "a.cg"), Choose(SAVE_PAL, "out.cg"),
               {"shot types", Click(TYPE_OK), SETTLE, "shot saved"}}));
    Bytes expected = words;
    for (size_t i = 1; i < expected.size(); i += 2)
        expected[i] &= 0x7F;
    EXPECT_EQ(ReadBytes(folder / "out.cg"), expected);
}

// The palette editor works in the SNES colour's own steps: a ".cg" colour
// opened and closed unchanged saves as the same word, a step of its red bar
// saves as the word one red step up, and Esc after a step saves nothing of
// it: no bit is lost on the way through the editor.
TEST_F(PaletteCommandsTest, ThePaletteEditorSavesSnesColoursExactly)
{
    Bytes words = ColorWords(11);
    for (size_t i = 1; i < words.size(); i += 2)
        words[i] &= 0x7F;
    words[400] = 0x4A;  // entry 200: red 10, green 18, blue 13
    words[401] = 0x36;
    WriteBytes(folder / "a.cg", words);
    const std::vector<std::string> open = Steps({Choose(LOAD_PAL, "a.cg"), {"key 4", Click(PaletteCell(200)),
                                                 Click(MenuCell(MOD_PAL)), "wait 2"}});
    Run(Steps({open, {Click(COLOR_CLOSE), SETTLE}, SaveAs("same.cg", SAVE_TYPE_SNES)}));
    EXPECT_EQ(ReadBytes(folder / "same.cg"), words) << "a colour opened and closed is saved as it was";
    Run(Steps({open, {Click(RED_UP), Click(COLOR_CLOSE), SETTLE}, SaveAs("step.cg", SAVE_TYPE_SNES)}));
    Bytes stepped = words;
    stepped[400] = 0x4B;
    EXPECT_EQ(ReadBytes(folder / "step.cg"), stepped) << "one step up is one red step of the word";
    Run(Steps({open, {Click(RED_UP), "key Esc", SETTLE}, SaveAs("kept.cg", SAVE_TYPE_SNES)}));
    EXPECT_EQ(ReadBytes(folder / "kept.cg"), words) << "Esc kept the step";
}

TEST_F(PaletteCommandsTest, A48BytePalChangesEntries0To15Only)
{
    Bytes file;
    Colors colors{};
    for (int i = 0; i < 16; ++i) {
        file.insert(file.end(), {uint8_t(63 - i), uint8_t(i), uint8_t(4 * i)});
        colors[size_t(i)] = {(63 - i) << 2, i << 2, (4 * i) << 2};
    }
    WriteBytes(folder / "sixteen.pal", file);
    ScriptedRun run = Run(Steps({{"wait 2", "shot before"}, Choose(LOAD_PAL, "sixteen.pal"), {"shot loaded"}}));
    EXPECT_TRUE(ShowsColors(run.Shot("loaded"), colors, 0, 16));
    EXPECT_TRUE(SamePalette(run.Shot("loaded"), run.Shot("before"), 16, 256)) << "entries 16-255 keep their colours";
}

// A 768-byte raw file and a 1048-byte RIFF file change every entry; saved
// as types 2 and 3 they come back byte for byte.
TEST_F(PaletteCommandsTest, RawAndRiffPalFilesLoadAndSaveWhole)
{
    Colors colors{};
    const Bytes raw = RawPalette(3, &colors);
    WriteBytes(folder / "raw.pal", raw);
    ScriptedRun run = Run(Steps({Choose(LOAD_PAL, "raw.pal"), {"shot raw"}, SaveAs("again.pal", SAVE_TYPE_RAW)}));
    EXPECT_TRUE(ShowsColors(run.Shot("raw"), colors));
    EXPECT_EQ(ReadBytes(folder / "again.pal"), raw);

    Bytes riff = {'R', 'I', 'F', 'F', 0x14, 0x04, 0, 0, 'P', 'A', 'L', ' ', 'd', 'a', 't', 'a', 0x08, 0x04, 0, 0,
                  0x00, 0x03, 0x00, 0x01};
    for (const auto& c : colors)
        riff.insert(riff.end(), {uint8_t(c[0]), uint8_t(c[1]), uint8_t(c[2]), 0});
    ASSERT_EQ(riff.size(), 1048u);
    WriteBytes(folder / "riff.PAL", riff);
    run = Run(Steps({Choose(LOAD_PAL, "riff.PAL"), {"shot riff"}, SaveAs("riff2.pal", SAVE_TYPE_RIFF)}));
    EXPECT_TRUE(ShowsColors(run.Shot("riff"), colors));
    EXPECT_EQ(ReadBytes(folder / "riff2.pal"), riff);
}

// Type 4: entries 0-15, each component >> 2, a component of 255 as 63.
TEST_F(PaletteCommandsTest, TypeFourWrites48BytesOfSixBits)
{
    Colors colors{};
    Bytes raw = RawPalette(9, &colors);
    raw[0] = raw[1] = raw[2] = 255;
    colors[0] = {255, 255, 255};
    WriteBytes(folder / "raw.pal", raw);
    Run(Steps({Choose(LOAD_PAL, "raw.pal"), SaveAs("t.pal", SAVE_TYPE_TLAYER)}));
    const Bytes written = ReadBytes(folder / "t.pal");
    ASSERT_EQ(written.size(), 48u);
    for (size_t i = 0; i < 16; ++i)
        for (size_t k = 0; k < 3; ++k)
            EXPECT_EQ(written[3 * i + k], colors[i][k] >> 2) << i;
    EXPECT_EQ(written[0], 63);
}

// JASC and GIMP palettes of 256 colours written here load exactly: saved as
// types 5 and 6 they give back the colours as the display shows them (six
// bits a component, widened by repeating their top bits, as kelp's pictures'
// palettes are), and the saved files load as the palette shown again.
TEST_F(PaletteCommandsTest, JascAndGimpPalettesLoadExactlyAndSaveAsTypesFiveAndSix)
{
    const std::vector<PaletteEntry> jasc = Spread();
    std::vector<PaletteEntry> gimp = Spread();
    std::reverse(gimp.begin(), gimp.end());
    WriteBytes(folder / "in.pal", Text(Jasc(jasc)));
    WriteBytes(folder / "in.gpl", Text(Gimp(gimp)));
    ScriptedRun run = Run(Steps({Choose(LOAD_PAL, "in.pal"), {"shot jasc"}, SaveAs("out.gpl", SAVE_TYPE_GIMP),
                                 Choose(LOAD_PAL, "in.gpl"), {"shot gimp"}, SaveAs("out.pal", SAVE_TYPE_JASC)}));
    EXPECT_TRUE(ShowsColors(run.Shot("jasc"), FromEntries(jasc)));
    EXPECT_TRUE(ShowsColors(run.Shot("gimp"), FromEntries(gimp)));

    // Every component as the display shows it.
    const auto shownEntries = [](std::vector<PaletteEntry> entries) {
        for (PaletteEntry& entry : entries)
            for (uint8_t* component : {&entry.red, &entry.green, &entry.blue})
                *component = uint8_t(Shown(*component));
        return entries;
    };
    EXPECT_EQ(ReadText(folder / "out.pal"), Jasc(shownEntries(gimp)));
    Palette saved{};
    char message[ERROR_TEXT_SIZE] = "";
    ASSERT_EQ(ReadChosenPalette((folder / "out.gpl").c_str(), saved, message, sizeof message), CHOSEN_PALETTE_READ)
        << message;
    const std::vector<PaletteEntry> jascShown = shownEntries(jasc);
    for (size_t i = 0; i < 256; ++i)
        ASSERT_TRUE(saved[i].red == jascShown[i].red && saved[i].green == jascShown[i].green &&
                    saved[i].blue == jascShown[i].blue)
            << "entry " << i;

    run = Run(Steps({Choose(LOAD_PAL, "out.gpl"), {"shot gpl"}, Choose(LOAD_PAL, "out.pal"), {"shot pal"}}));
    EXPECT_TRUE(ShowsColors(run.Shot("gpl"), FromEntries(jasc)));
    EXPECT_TRUE(ShowsColors(run.Shot("pal"), FromEntries(gimp)));
}

// A JASC palette of fewer colours changes those entries only. One of 48
// bytes is a JASC palette all the same, not 16 colours of six bits.
TEST_F(PaletteCommandsTest, AJascPaletteOfFewColoursChangesThoseEntriesOnly)
{
    const std::vector<PaletteEntry> three = {{.blue = 10, .green = 0, .red = 255, .reserved = 0},
                                             {.blue = 10, .green = 255, .red = 0, .reserved = 0},
                                             {.blue = 255, .green = 0, .red = 0, .reserved = 0}};
    ASSERT_EQ(Jasc(three).size(), 48u);
    struct Case {
        const char* name;
        std::vector<PaletteEntry> colors;
    };
    for (const Case& c : {Case{"sixteen.pal", Spread(16)}, Case{"three.PAL", three}}) {
        SCOPED_TRACE(c.name);
        WriteBytes(folder / c.name, Text(Jasc(c.colors)));
        ScriptedRun run = Run(Steps({{"wait 2", "shot before"}, Choose(LOAD_PAL, c.name), {"shot loaded"}}));
        const int count = int(c.colors.size());
        EXPECT_TRUE(ShowsColors(run.Shot("loaded"), FromEntries(c.colors), 0, count));
        EXPECT_TRUE(SamePalette(run.Shot("loaded"), run.Shot("before"), count, 256)) << "the other entries keep theirs";
    }
}

// Whether the type list shows the types from `top` on, as the list box draws
// them: white rows, the selected type's khaki, each name in black.
::testing::AssertionResult ShowsTypes(const PngFile& shot, int top, int selected)
{
    constexpr const char* NAMES[] = {"SNES 15-Bit BGR Palette", "24-Bit RGB Raw Palette", "24-Bit RIFF Palette",
                                     "16 Color TLayer Palette", "GIMP Palette",           "JASC Palette"};
    const auto palette = PaletteOfShot(shot);
    FramePainter expected(palette);
    // Inside the list's border, left of its scroll bar.
    constexpr int LEFT = 6, TOP = 51, RIGHT = 304, BOTTOM = TOP + 14 * TYPE_ROWS;
    expected.Fill(LEFT, TOP, RIGHT - LEFT, BOTTOM - TOP, NearestEntry(palette, 255, 255, 255));
    for (int row = 0; row < TYPE_ROWS; ++row) {
        const int type = top + row;
        if (type == selected)
            expected.Fill(LEFT, TOP + 14 * row, RIGHT - LEFT, 14, NearestEntry(palette, 168, 168, 84));
        expected.Text(FixedFont, NAMES[type - 1], LEFT, TOP + 14 * row, NearestEntry(palette, 0, 0, 0));
    }
    for (int y = TOP; y < BOTTOM; ++y)
        for (int x = LEFT; x < RIGHT; ++x)
            if (shot.bytes.at(size_t(y * 320 + x)) != expected.Pixels()[size_t(y * 320 + x)])
                return ::testing::AssertionFailure() << "the list differs at (" << x << ", " << y << ")";
    return ::testing::AssertionSuccess();
}

// The type list shows the first four types, the first selected; its scroll
// bar brings up the GIMP and JASC types below them.
TEST_F(PaletteCommandsTest, TheTypeListScrollsToTheGimpAndJascTypes)
{
    ScriptedRun run = Run(Steps({Choose(SAVE_PAL, "x.gpl"),
                                 {"shot types", Click(TYPE_LIST_DOWN), "wait 1", "shot one down",
                                  Click(TYPE_LIST_DOWN), "wait 1", "shot two down", Click(TypeRow(SAVE_TYPE_GIMP, 3)),
                                  Move(TYPE_OK), "wait 1", "shot picked", Click(TYPE_OK), SETTLE}}));
    EXPECT_TRUE(ShowsTypes(run.Shot("types"), 1, 1));
    EXPECT_TRUE(ShowsTypes(run.Shot("one down"), 2, 1));
    EXPECT_TRUE(ShowsTypes(run.Shot("two down"), 3, 1));
    EXPECT_TRUE(ShowsTypes(run.Shot("picked"), 3, SAVE_TYPE_GIMP));
    EXPECT_EQ(ReadText(folder / "x.gpl").rfind("GIMP Palette\n", 0), 0u);
}

// A name of no palette kind reads nothing, yet the palette is applied again:
// the rotation count goes back to 0 while the colours stay rotated.
TEST_F(PaletteCommandsTest, AnotherNameReappliesThePaletteAndResetsTheRotation)
{
    WriteBytes(folder / "x.bmp", Bytes(1000, 0x33));
    ScriptedRun run = Run({"key '", SETTLE, "shot rotated", Click(MenuCell(LOAD_PAL)), "wait 2",
                           Click(NAME_FIELD), "type x.bmp", Click(FILE_OK), SETTLE, "shot reapplied"});
    const PngFile &rotated = run.Shot("rotated"), &reapplied = run.Shot("reapplied");
    ViewModel view;
    view.rotation = 16;
    EXPECT_TRUE(SameFrame(rotated, ExpectedFrame(view, rom, rotated), "rotated"));
    view.rotation = 0;
    view.mouseX = FILE_OK.x;
    view.mouseY = FILE_OK.y;
    EXPECT_TRUE(SameFrame(reapplied, ExpectedFrame(view, rom, reapplied), "reapplied"));
    EXPECT_TRUE(SamePalette(rotated, reapplied));
}

// OK with an empty name field gives the folder's path, ending in "/": Load
// Pal reads nothing and puts the palette back unrotated; Save Pal saves
// nothing and asks nothing.
TEST_F(PaletteCommandsTest, OkWithoutANameLoadsNothingAndSavesNothing)
{
    ScriptedRun run = Run({"key '", SETTLE, "shot rotated", Click(MenuCell(LOAD_PAL)), "wait 2",
                           Click(FILE_OK), SETTLE, "shot loaded", Click(MenuCell(SAVE_PAL)), "wait 2",
                           Click(FILE_OK), SETTLE, "shot saved"});
    const PngFile &rotated = run.Shot("rotated"), &loaded = run.Shot("loaded"), &saved = run.Shot("saved");
    ViewModel view;
    view.mouseX = FILE_OK.x;
    view.mouseY = FILE_OK.y;
    EXPECT_TRUE(SameFrame(loaded, ExpectedFrame(view, rom, loaded), "loaded"));
    EXPECT_TRUE(SamePalette(rotated, loaded));
    EXPECT_TRUE(SameFrame(saved, loaded.bytes, "saved")) << "no question, no type, no message";
    EXPECT_TRUE(fs::is_empty(folder.Path()));
}

// Cancel in the file dialog changes nothing: the same frame as before it
// opened, the same palette.
TEST_F(PaletteCommandsTest, CancelInTheFileDialogChangesNothing)
{
    WriteBytes(folder / "a.cg", ColorWords(1));
    ScriptedRun run = Run({"key '", SETTLE, Move(FILE_CANCEL), "wait 2", "shot before",
                           Click(MenuCell(LOAD_PAL)), "wait 2", Click(FileRow(2)), Click(FILE_CANCEL),
                           SETTLE, "shot after"});
    const PngFile &before = run.Shot("before"), &after = run.Shot("after");
    EXPECT_TRUE(SameFrame(after, before.bytes, "after"));
    EXPECT_TRUE(SamePalette(before, after));
}

// A folder is entered at one click, its list shown from the top; a click on
// a file there puts its name in the field, and OK loads it.
TEST_F(PaletteCommandsTest, TheDialogBrowsesIntoAFolderAndLoadsTheFileClicked)
{
    fs::create_directory(folder.Path() / "SUB");
    for (int i = 0; i < 12; ++i)
        WriteBytes(folder / ("f" + std::to_string(10 + i) + ".cg"), ColorWords(100));
    const Bytes words = ColorWords(7);
    WriteBytes(folder / "SUB/inner.cg", words);
    WriteBytes(folder / "SUB/other.cg", ColorWords(8));
    // Scrolled down two rows by the bar's down arrow, SUB is on the first
    // row; inside it the list starts at its top again, inner.cg on row 2.
    ScriptedRun run = Run({Click(MenuCell(LOAD_PAL)), "wait 2", Click(LIST_DOWN), Click(LIST_DOWN),
                           Click(FileRow(0)), Click(FileRow(2)), Click(FILE_OK), SETTLE, "shot loaded"});
    EXPECT_TRUE(ShowsColors(run.Shot("loaded"), FromWords(words)));
}

// Saving over a file asks "Overwrite?" before the type is chosen; No keeps
// the file as it was, Yes goes on to the types.
TEST_F(PaletteCommandsTest, OverwriteIsAskedFirstAndNoKeepsTheFile)
{
    const Bytes old(48, 0x21);
    WriteBytes(folder / "old.pal", old);
    ScriptedRun run = Run(Steps({Choose(SAVE_PAL, "old.pal"), {"shot question", Click(NO_BUTTON), SETTLE, "shot no"}}));
    EXPECT_EQ(ReadBytes(folder / "old.pal"), old);
    const PngFile& question = run.Shot("question");
    ViewModel behind;
    behind.mouseX = MenuCell(SAVE_PAL).x;
    behind.mouseY = MenuCell(SAVE_PAL).y;
    EXPECT_TRUE(SameFrame(question,
                          ExpectedDialogFrame(behind, rom, question, FILE_OK.x, FILE_OK.y,
                                              [](DialogPainter& d) { d.QuestionBox("Overwrite?"); }),
                          "question"));
    ViewModel view;
    view.mouseX = NO_BUTTON.x;
    view.mouseY = NO_BUTTON.y;
    EXPECT_TRUE(SameFrame(run.Shot("no"), ExpectedFrame(view, rom, run.Shot("no")), "no")) << "no type dialog";

    Run(Steps({Choose(SAVE_PAL, "old.pal"), {Click(YES_BUTTON), SETTLE, Click(TYPE_OK), SETTLE}}));
    EXPECT_EQ(ReadBytes(folder / "old.pal").size(), 512u);
}

TEST_F(PaletteCommandsTest, EveryLoadFailureIsShownAndKeepsThePalette)
{
    Bytes wave(1048, 0);
    for (size_t i = 0; i < 4; ++i) {
        wave[i] = uint8_t("RIFF"[i]);
        wave[8 + i] = uint8_t("WAVE"[i]);
    }
    WriteBytes(folder / "bad.pal", wave);
    fs::create_directory(folder.Path() / "dir.cg");
    fs::create_directory(folder.Path() / "dir.mc0");
    // States and text palettes that are not what their names say: the
    // genuine snapshot without its PPU block or with the block short, the
    // genuine snes_faust state without its CGRAM variable, a gzip stream
    // damaged in its first block, a GIMP palette of another magic, a JASC
    // palette with fewer colours than it counts.
    const Bytes snapshot = Gunzip(ReadBytes(PaletteFixture("snes9x_cgramtest.000")));
    const size_t ppu = Find(snapshot, "PPU:002652:");
    Bytes noPpu = snapshot, shortPpu = snapshot;
    noPpu[ppu + 2] = 'X';
    Overwrite(shortPpu, ppu + 4, "002651");
    WriteBytes(folder / "noppu.000", Gzip(noPpu));
    WriteBytes(folder / "short.frz", Gzip(shortPpu));
    Bytes noCgram = Gunzip(ReadBytes(PaletteFixture("mednafen_snesfaust_autosave.mca")));
    noCgram[CgramName(noCgram) + 4] = 'X';
    WriteBytes(folder / "nocgram.mca", Gzip(noCgram));
    Bytes damaged = ReadBytes(PaletteFixture("snes9x_cgramtest.000"));
    damaged[36] |= 0x06;  // past the header and the file name it keeps: a block of the reserved type
    WriteBytes(folder / "damaged.001", damaged);
    WriteBytes(folder / "other.gpl", Text("GIMP palette\n1 2 3\n"));
    WriteBytes(folder / "few.pal", Text("JASC-PAL\r\n0100\r\n4\r\n1 2 3\r\n4 5 6\r\n"));
    struct Case {
        const char* name;
        std::string message;
    };
    const Case cases[] = {
        {"missing.cg", "File not found."},
        {"missing.zs2", "File not found."},
        {"dir.cg", "File not found."},
        {"missing.pal", "Palette `" + Here() + "/missing.pal' was not found."},
        {"bad.pal", "Invalid palette file."},
        {"missing.000", "File not found."},
        {"missing.mca", "File not found."},
        {"missing.gpl", "File not found."},
        {"dir.mc0", "File not found."},
        {"noppu.000", "Invalid palette file."},
        {"short.frz", "Invalid palette file."},
        {"nocgram.mca", "Invalid palette file."},
        {"damaged.001", "Invalid palette file."},
        {"other.gpl", "Invalid palette file."},
        {"few.pal", "Invalid palette file."},
    };
    for (const Case& c : cases) {
        ScriptedRun run = Run(Steps({{"wait 2", "shot before"}, Choose(LOAD_PAL, c.name),
                                     {"shot message", Click(MessageOk(c.message)), SETTLE, "shot after"}}));
        const PngFile& message = run.Shot("message");
        EXPECT_TRUE(SameFrame(message, ExpectedMessage(rom, message, LOAD_PAL, c.message), c.name));
        EXPECT_TRUE(SamePalette(run.Shot("before"), run.Shot("after"))) << c.name;
    }
}

// A gzip bomb (2 MiB that would unpack to 2 GiB) named as a Snes9x snapshot
// is refused in an address space only 16 MiB larger than kelp needs to load
// the genuine snapshot: a quarter of the 64 MiB a reader may unpack, so kelp
// could not hold what it unpacked, nor could it go on unpacking to the end.
TEST_F(PaletteCommandsTest, AGzipBombIsRefusedWithinASmallMemoryCeiling)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves far more than any such ceiling";
#endif
    WriteBytes(folder / "genuine.000", ReadBytes(PaletteFixture("snes9x_cgramtest.000")));
    const Bytes bomb = Snes9xBomb();
    ASSERT_LT(bomb.size(), 4u << 20);
    WriteBytes(folder / "bomb.000", bomb);
    const Colors known = FromEntries(KnownColors());
    const auto loadsWithin = [&](rlim_t ceiling) {
        ScriptOptions options;
        options.addressSpace = ceiling;
        ScriptedRun run = Launch(Steps({Choose(LOAD_PAL, "genuine.000"), {"shot loaded"}}), options);
        return run.run.status == 0 && run.shots.count("loaded") && ShowsColors(run.shots.at("loaded"), known);
    };
    // The least ceiling, to 8 MiB, in which kelp starts and loads the
    // genuine snapshot.
    const rlim_t loads = LeastAddressSpace(loadsWithin);

    ScriptOptions options;
    options.addressSpace = loads + (rlim_t{16} << 20);
    const std::string refusal = "Invalid palette file.";
    ScriptedRun run = Launch(Steps({{"wait 2", "shot before"}, Choose(LOAD_PAL, "bomb.000"),
                                    {"shot message", Click(MessageOk(refusal)), SETTLE, "shot after"}}),
                             options);
    EXPECT_EQ(run.run.status, 0) << run.run.err;
    const PngFile& message = run.Shot("message");
    EXPECT_TRUE(SameFrame(message, ExpectedMessage(rom, message, LOAD_PAL, refusal), "bomb"));
    EXPECT_TRUE(SamePalette(run.Shot("before"), run.Shot("after")));
}

// In a folder the user may not write, every type fails with its message
// over the system's reason, and writes nothing.
TEST_F(PaletteCommandsTest, EverySaveFailureIsShownAndWritesNothing)
{
    const std::string locked = folder / "locked";
    fs::create_directory(locked);
    fs::permissions(locked, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    const std::string here = fs::canonical(locked).string();
    struct Case {
        int type;
        std::string message;
    };
    const Case cases[] = {
        {1, "Can't open file for writing."},
        {2, "Can not open file `" + here + "/new.pal' for writing.\n"},
        {3, "Can not open file `" + here + "/new.pal' for writing.\n"},
        {4, "Can't open file for writing."},
        {5, "Can't open file for writing."},
        {6, "Can't open file for writing."},
    };
    for (const Case& c : cases) {
        // The message as the library keeps it (79 characters at most), its
        // line ended, and the system's reason under it.
        const std::string said = c.message.substr(0, 79);
        const std::string shown = said.substr(0, said.find('\n')) + "\nPermission denied";
        ScriptedRun run = Run(Steps({Choose(SAVE_PAL, "new.pal"), PickType(c.type), {Click(TYPE_OK), SETTLE},
                                     {"shot message", Click(MessageOk(shown))}}),
                              true, locked);
        const PngFile& message = run.Shot("message");
        // The type dialog's Ok was the last click.
        ViewModel behind;
        behind.mouseX = MenuCell(SAVE_PAL).x;
        behind.mouseY = MenuCell(SAVE_PAL).y;
        const std::vector<uint8_t> expected = ExpectedDialogFrame(
            behind, rom, message, TYPE_OK.x, TYPE_OK.y, [&](DialogPainter& d) { d.MessageBox("Error", shown); });
        EXPECT_TRUE(SameFrame(message, expected, "type" + std::to_string(c.type)));
        EXPECT_TRUE(fs::is_empty(locked)) << "type " << c.type;
    }
}

// The palette editor on the left button's colour: entry 200 loaded as
// (200, 100, 50) shows levels 25, 12 and 6 and its word $1999 and, closed
// unchanged, is saved as (200, 96, 48), the five bits of each component; a
// step of its red bar shows on the display at once, in the swatch and every
// pixel of that index; entry 255 is white on the display afterwards.
TEST_F(PaletteCommandsTest, ThePaletteEditorShowsEachStepAndStoresOnClose)
{
    Colors colors{};
    Bytes raw = RawPalette(21, &colors);
    raw[600] = 200;
    raw[601] = 100;
    raw[602] = 50;
    colors[200] = {200, 100, 50};
    WriteBytes(folder / "raw.pal", raw);
    const std::vector<std::string> pick = Steps({Choose(LOAD_PAL, "raw.pal"), {"key 4", Click(PaletteCell(200))}});
    ScriptedRun run = Run(Steps({pick, {Click(MenuCell(MOD_PAL)), "wait 2", "shot open", Click(COLOR_CLOSE),
                                        SETTLE, "shot closed"}}));
    Run(Steps({pick, {Click(MenuCell(MOD_PAL)), "wait 2", Click(COLOR_CLOSE), SETTLE},
               SaveAs("out.pal", SAVE_TYPE_RAW)}));
    const Bytes out = ReadBytes(folder / "out.pal");
    ASSERT_EQ(out.size(), 768u);
    EXPECT_EQ(out[600], 200);
    EXPECT_EQ(out[601], 96);
    EXPECT_EQ(out[602], 48);
    EXPECT_EQ(out[765], raw[765]) << "entry 255 is saved as it was";

    // The read-out beside the bars: the three levels in white on the
    // window's grey face, and the colour's word under the swatch.
    const PngFile& open = run.Shot("open");
    const auto palette = PaletteOfShot(open);
    FramePainter expected(palette);
    const int grey = NearestEntry(palette, 168, 168, 168), white = NearestEntry(palette, 255, 255, 255);
    expected.Fill(110, 45, 40, 40, grey);
    expected.Text(FixedFont, "R: 25", 110, 45, white);
    expected.Text(FixedFont, "G: 12", 110, 59, white);
    expected.Text(FixedFont, "B: 6", 110, 73, white);
    expected.Fill(110, 119, 44, 14, grey);
    expected.Text(FixedFont, "$1999", 110, 119, white);
    for (int y = 45; y < 85; ++y)
        for (int x = 110; x < 150; ++x)
            ASSERT_EQ(open.bytes[size_t(y * 320 + x)], expected.Pixels()[size_t(y * 320 + x)]) << x << ", " << y;
    for (int y = 119; y < 133; ++y)
        for (int x = 110; x < 154; ++x)
            ASSERT_EQ(open.bytes[size_t(y * 320 + x)], expected.Pixels()[size_t(y * 320 + x)]) << x << ", " << y;
    for (int y = 85; y < 117; ++y)
        for (int x = 110; x < 142; ++x)
            ASSERT_EQ(open.bytes[size_t(y * 320 + x)], 200) << "the swatch at " << x << ", " << y;
    colors[200] = {200, 96, 48};
    EXPECT_TRUE(ShowsColors(run.Shot("closed"), colors, 0, 255));
    EXPECT_EQ(run.Shot("closed").palette[255].red, 255);
    EXPECT_EQ(run.Shot("closed").palette[255].green, 255);
    EXPECT_EQ(run.Shot("closed").palette[255].blue, 255);

    // One step up on the red bar: entry 200 shows level 26 (the DAC's 52)
    // before the window closes.
    ScriptedRun moved = Run(Steps({pick, {Click(MenuCell(MOD_PAL)), "wait 2", Click(RED_UP), "wait 1",
                                          "shot moved", Click(COLOR_CLOSE), SETTLE, "shot after"}}));
    const PngFile& step = moved.Shot("moved");
    EXPECT_EQ(step.palette[200].red, (52 << 2) | (52 >> 4));
    EXPECT_EQ(step.palette[200].green, Shown(96));
    EXPECT_EQ(step.palette[200].blue, Shown(48));
    EXPECT_EQ(step.bytes[size_t(100 * 320 + 120)], 200) << "the swatch shows it";
    EXPECT_EQ(moved.Shot("after").palette[200].red, (52 << 2) | (52 >> 4));
}

}  // namespace
