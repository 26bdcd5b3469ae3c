// Ctrl+C and Ctrl+V in the built kelp, on the headless back end's own
// clipboard, which the script fills and reads: Ctrl+C puts the grid there
// as an indexed PNG in the display's colours and as the tiles' bytes in
// hexadecimal, leaving the ROM as it was; Ctrl+V takes a PNG of the grid's
// size into the grid, its colours read as kelptiles' import reads them,
// and refuses anything else by a message box, the grid unchanged.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/dialogs/dialog_model.h"
#include "editor/editing/edit_script.h"
#include "editor/kelp_script.h"

namespace {

using Tile = std::array<uint8_t, 256>;

std::vector<std::string> CopyKeys() { return WithCtrl("C"); }
std::vector<std::string> PasteKeys() { return WithCtrl("V", "RCtrl"); }

// The bytes of `rom` from `start`, as the clipboard's text has them.
std::string HexLine(const std::vector<uint8_t>& rom, size_t start, size_t count)
{
    std::string line;
    for (size_t i = 0; i < count; ++i) {
        char pair[4];
        std::snprintf(pair, sizeof pair, i ? " %02X" : "%02X", rom[start + i]);
        line += pair;
    }
    return line + "\n";
}

std::string ReadText(const std::string& path)
{
    const std::vector<uint8_t> bytes = ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// An indexed PNG of `width` x `height` whose pixel (x, y) is `index(x, y)`.
template <typename Index>
void WriteIndexed(const std::string& path, int width, int height, Index index)
{
    TestPicture picture;
    picture.width = width;
    picture.height = height;
    // The palette Ctrl+C and kelptiles write: its indexes are the colours.
    picture.palette = StartUpPngPalette();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.samples.push_back(static_cast<uint8_t>(index(x, y)));
    ASSERT_TRUE(WriteTestPng(path, picture)) << path;
}

// An RGB PNG whose pixel (x, y) is the colour `rgb(x, y)`, 0xRRGGBB.
template <typename Color>
void WriteRgb(const std::string& path, int width, int height, Color rgb)
{
    TestPicture picture;
    picture.width = width;
    picture.height = height;
    picture.colorType = PNG_COLOR_TYPE_RGB;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t c = rgb(x, y);
            picture.samples.insert(picture.samples.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
        }
    ASSERT_TRUE(WriteTestPng(path, picture)) << path;
}

uint32_t ShotColor(const PngFile& shot, int index)
{
    const png_color& c = shot.palette.at(size_t(index));
    return uint32_t{c.red} << 16 | uint32_t{c.green} << 8 | c.blue;
}

// A picked 4BPP tile, painted in one cell and not stored, then a 2 x 2
// block: Ctrl+C puts each grid on the clipboard as a PNG of its cells in
// the display's colours and as the bytes the format stores for each tile.
// Nothing of the ROM changes: Esc ends kelp without asking.
TEST(DesktopClipboardTest, CtrlCPutsTheGridAsAPictureAndItsTilesBytesAsText)
{
    const std::vector<uint8_t> rom = RandomRom(0x20000, 801);
    ScratchFolder folder;
    ViewModel view;
    view.slot = 3;
    Pick(view, rom, 3, 2);
    const uint8_t colour = static_cast<uint8_t>(view.editTile[1 * 16 + 2] ^ 5);
    std::vector<std::string> script = {"key 3", Click(TileCell(3, 2)), Click(PaletteCell(colour)),
                                       Move(GridCell(2, 1)), "down left", "up left", "wait 2", "shot grid"};
    Append(script, CopyKeys());
    Append(script, {"clipboard-get png " + folder / "tile.png", "clipboard-get text " + folder / "tile.txt",
                    "key B", Click(TileCell(6, 4))});
    Append(script, CopyKeys());
    Append(script, {"clipboard-get png " + folder / "block.png", "clipboard-get text " + folder / "block.txt",
                    "key Esc"});
    ScriptedRun run = RunScript(rom, script);
    ASSERT_EQ(run.run.status, 0) << run.run.err << " (Esc asked: the copy left a change behind)";

    const PngFile& shot = run.Shot("grid");
    PngFile tile;
    ASSERT_TRUE(ReadPngFile((folder / "tile.png").c_str(), &tile));
    ASSERT_EQ(tile.colorType, PNG_COLOR_TYPE_PALETTE);
    ASSERT_EQ(tile.width, 8u);
    ASSERT_EQ(tile.height, 8u);
    Tile painted = view.editTile;
    painted[1 * 16 + 2] = colour;
    for (uint32_t y = 0; y < 8; ++y)
        for (uint32_t x = 0; x < 8; ++x)
            EXPECT_EQ(tile.bytes[y * 8 + x], painted[y * 16 + x]) << x << ", " << y;
    ASSERT_EQ(tile.palette.size(), 256u);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(ShotColor(tile, i), ShotColor(shot, i)) << "the display's colour of " << i;
    std::vector<uint8_t> stored = rom;
    StoreShownTile(view, stored, 3, 2, painted);
    EXPECT_EQ(ReadText(folder / "tile.txt"), HexLine(stored, (2 * 16 + 3) * 32, 32)) << "the painted tile's bytes";

    PngFile block;
    ASSERT_TRUE(ReadPngFile((folder / "block.png").c_str(), &block));
    ASSERT_EQ(block.width, 16u);
    ASSERT_EQ(block.height, 16u);
    const auto cells = DecodeShownBlock(view, rom, 6, 4, 2);
    for (uint32_t y = 0; y < 16; ++y)
        for (uint32_t x = 0; x < 16; ++x)
            EXPECT_EQ(block.bytes[y * 16 + x], cells[y * 64 + x]) << x << ", " << y;
    std::string lines;
    for (int tileIndex : {4 * 16 + 6, 4 * 16 + 7, 5 * 16 + 6, 5 * 16 + 7})
        lines += HexLine(rom, size_t(tileIndex) * 32, 32);
    EXPECT_EQ(ReadText(folder / "block.txt"), lines) << "one tile a line, left to right, then down";
}

// Ctrl+V of an indexed PNG and of an RGB one in the display's colours: the
// grid shows their colours at once and EDIT stores them.
TEST(DesktopClipboardTest, CtrlVTakesAPictureOfTheGridsSizeIntoTheGrid)
{
    const std::vector<uint8_t> original = RandomRom(0x20000, 809);
    const RomOnDisk folder(original);
    const std::string& path = folder.path;
    // The display's colours at start, as the RGB picture uses them.
    ScriptedRun first = RunScript(original, {"wait 2", "shot start", "key Esc"});
    const PngFile& start = first.Shot("start");
    ASSERT_EQ(start.palette.size(), 256u);
    WriteIndexed(folder / "indexed.png", 8, 8, [](int x, int y) { return (x + 2 * y) % 16; });
    WriteRgb(folder / "rgb.png", 8, 8, [&](int x, int y) { return ShotColor(start, (x * y) % 4); });
    std::vector<std::string> script = {"key 3", "clipboard-put png " + folder / "indexed.png",
                                       Click(TileCell(1, 1))};
    Append(script, PasteKeys());
    Append(script, {"wait 2", "shot indexed", Click(EDIT_BUTTON), "key 2", "clipboard-put png " + folder / "rgb.png",
                    Click(TileCell(5, 5))});
    Append(script, PasteKeys());
    Append(script, {"wait 2", "shot rgb", Click(EDIT_BUTTON), Click(MenuCell(1)), Click(YES_BUTTON), "wait 3",
                    "key Esc"});
    ScriptedRun run = RunScriptOn(path, script);
    ASSERT_EQ(run.run.status, 0) << run.run.err;

    std::vector<uint8_t> rom = original;
    ViewModel view;
    view.slot = 3;
    Pick(view, rom, 1, 1);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            view.editTile[size_t(y * 16 + x)] = static_cast<uint8_t>((x + 2 * y) % 16);
    EXPECT_TRUE(ShotIs(run, "indexed", view, rom));
    StoreShownTile(view, rom, 1, 1, view.editTile);
    ViewModel two;
    two.slot = 2;
    Pick(two, rom, 5, 5);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            two.editTile[size_t(y * 16 + x)] = static_cast<uint8_t>((x * y) % 4);
    EXPECT_TRUE(ShotIs(run, "rgb", two, rom));
    StoreShownTile(two, rom, 5, 5, two.editTile);
    EXPECT_TRUE(ReadBytes(path) == rom) << "EDIT stored what was pasted";
}

struct RefusalCase {
    const char* name;
    std::function<void(const std::string& path)> make;  // what the clipboard holds; none without
    bool text;
    std::string message;
};

void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.name;
}

class PasteRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

// Each refusal is a box with its message over the view; after Ok the grid
// is the picked tile as it was.
TEST_P(PasteRefusalTest, SaysWhyAndLeavesTheGridAsItWas)
{
    const RefusalCase& c = GetParam();
    const std::vector<uint8_t> rom = RandomRom(0x20000, 811);
    ScratchFolder folder;
    std::vector<std::string> script = {"key 3", Click(TileCell(2, 3))};
    if (c.make) {
        c.make(folder / "held");
        script.push_back(std::string("clipboard-put ") + (c.text ? "text " : "png ") + (folder / "held"));
    }
    Append(script, PasteKeys());
    Append(script, {"wait 3", "shot box", Click(MessageOk(c.message)), "wait 2", "shot after", "key Esc"});
    ScriptedRun run = RunScript(rom, script);
    ASSERT_EQ(run.run.status, 0) << run.run.err;
    ViewModel view;
    view.slot = 3;
    Pick(view, rom, 2, 3);
    const PngFile& box = run.Shot("box");
    EXPECT_TRUE(SameFrame(box, ExpectedDialogFrame(view, rom, box, view.mouseX, view.mouseY,
                                                   [&](DialogPainter& d) { d.MessageBox("Paste", c.message); }),
                          "box"));
    PointAt(view, MessageOk(c.message));
    EXPECT_TRUE(ShotIs(run, "after", view, rom));
}

void WriteText(const std::string& path, const std::string& text)
{
    WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

const RefusalCase REFUSALS[] = {
    {"NothingThere", nullptr, false, "The clipboard holds no picture."},
    {"TextOnly", [](const std::string& p) { WriteText(p, "00 FF 3C\n"); }, true, "The clipboard holds no picture."},
    {"AnotherSize", [](const std::string& p) { WriteIndexed(p, 16, 8, [](int, int) { return 1; }); }, false,
     "16 x 8 picture, 8 x 8 grid."},
    // Refused from its header alone: its pixels are never held.
    {"AHugePicture", [](const std::string& p) { WriteIndexed(p, 3000, 3000, [](int, int) { return 0; }); }, false,
     "3000 x 3000 picture, 8 x 8 grid."},
    {"AColourAboveTheFormats", [](const std::string& p) { WriteIndexed(p, 8, 8, [](int x, int y) {
         return x == 3 && y == 1 ? 20 : 2;
     }); },
     false, "Pixel 3,1 is colour 20, above 15."},
    // No colour the display widens from its six bits ends in 01 after a
    // top of 00.
    {"AColourNotInThePalette", [](const std::string& p) { WriteRgb(p, 8, 8, [](int x, int y) {
         return x == 5 && y == 6 ? 0x010203u : 0x000000u;
     }); },
     false, "Pixel 5,6 is #010203: not in palette."},
    {"NoPng", [](const std::string& p) { WriteText(p, "\x89PNG\r\n\x1a\n not really a picture"); }, false,
     "The clipboard's picture is damaged."},
    {"MoreThanFourMegabytes", [](const std::string& p) {
         std::vector<uint8_t> big(size_t{4} << 20 | 1, 0);
         WriteBytes(p, big);
     }, false, "The clipboard's picture is too large."},
};

INSTANTIATE_TEST_SUITE_P(Refusals, PasteRefusalTest, ::testing::ValuesIn(REFUSALS),
                         [](const ::testing::TestParamInfo<RefusalCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
