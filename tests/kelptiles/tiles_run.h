// Running the built kelptiles as a user does, on real files: its output and
// status, a copy of it beside the extensions a test chooses, a run on a
// pseudo-terminal, and what the tests check its pictures against (sheets
// laid out from an independent reading of each format, the palettes as the
// display widens them, PNG files of every kind a paint program writes).
#pragma once
#include <png.h>
#include <unistd.h>

#include <array>
#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/formats/tile_reference.h"
#include "editor/kelp_script.h"
#include "editor/view/view_model.h"
#include "platform/host/png_file.h"
#include "platform/vga_default_palette.h"
#include "support/program_run.h"

inline const std::string KELPTILES = KELP_BINARY_DIR "/kelptiles";
inline const std::string DEMO_ROM = KELP_BINARY_DIR "/demo/demo.smc";

using Bytes = std::vector<uint8_t>;

// kelptiles with `arguments`; `program` is the kelptiles to run (a
// TilesFolder's, for one with extensions of the test's choosing).
inline ProgramRun RunTiles(const std::vector<std::string>& arguments, const Environment& environment = {},
                           const std::string& program = KELPTILES, bool unprivileged = false)
{
    EXPECT_TRUE(std::filesystem::exists(program)) << program << " is missing: build the kelptiles target";
    std::vector<std::string> all{program};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return RunProgram(all, 0, environment, unprivileged);
}

// The built kelptiles in a scratch folder of its own: it looks for
// "extlist.txt" and the extension files beside its program file, so it
// finds there only what the test puts in the folder, and the guest host
// beside it. Hard links where the file system allows them, copies
// otherwise.
class TilesFolder {
public:
    TilesFolder()
    {
        const std::string failed = PlaceProgram(KELPTILES, Program());
        EXPECT_EQ(failed, "");
    }

    std::string Program() const { return folder_ / "kelptiles"; }
    std::string operator/(const std::string& name) const { return folder_ / name; }

    // Writes "extlist.txt" with these words, one a line.
    void WriteList(const std::vector<std::string>& words) const
    {
        std::string text;
        for (const std::string& word : words)
            text += word + "\n";
        WriteBytes(folder_ / "extlist.txt", Bytes(text.begin(), text.end()));
    }
    // Copies an extension file into the folder as `name`.
    void Install(const std::string& built, const std::string& name) const
    {
        WriteBytes(folder_ / name, ReadBytes(built));
    }

private:
    ScratchFolder folder_;
};

// kelptiles on a pseudo-terminal, as from an interactive shell: `out` is
// everything it sent to the terminal (standard output and error alike,
// control characters included).
inline ProgramRun RunTilesOnTerminal(const std::vector<std::string>& arguments)
{
    std::vector<std::string> all{KELPTILES};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return RunProgramOnTerminal(all);
}

// A ROM in a scratch folder and the picture beside it, with kelptiles run
// on the two.
struct TilesJob {
    ScratchFolder folder;
    Bytes rom;
    std::string romPath = folder / "rom.smc";
    std::string pngPath = folder / "tiles.png";

    explicit TilesJob(Bytes bytes) : rom(std::move(bytes)) { WriteBytes(romPath, rom); }

    // kelptiles `command` ROM PNG `options`.
    ProgramRun Run(const char* command, const std::vector<std::string>& options) const
    {
        std::vector<std::string> arguments{command, romPath, pngPath};
        arguments.insert(arguments.end(), options.begin(), options.end());
        return RunTiles(arguments);
    }
    PngFile Picture() const
    {
        PngFile picture;
        EXPECT_TRUE(ReadPngFile(pngPath.c_str(), &picture)) << pngPath;
        return picture;
    }
};

// The sheet export makes of `tiles` tiles from `offset`, `columns` a row,
// each decoded by `pixel` (an independent reading of the format): colour
// indexes, rows of columns x 8 pixels, the last row filled with 0.
struct ExpectedSheet {
    int width = 0;
    int height = 0;
    Bytes pixels;
};

inline ExpectedSheet LayOutSheet(const Bytes& rom, size_t offset, int tiles, int tileBytes, int height, int columns,
                                 const std::function<int(const uint8_t*, int, int)>& pixel)
{
    ExpectedSheet sheet;
    sheet.width = columns * 8;
    sheet.height = (tiles + columns - 1) / columns * height;
    sheet.pixels.assign(size_t(sheet.width) * size_t(sheet.height), 0);
    for (int i = 0; i < tiles; ++i) {
        const uint8_t* tile = &rom.at(offset + size_t(i) * size_t(tileBytes));
        for (int r = 0; r < height; ++r)
            for (int j = 0; j < 8; ++j)
                sheet.pixels[size_t(i / columns * height + r) * size_t(sheet.width) + size_t(i % columns * 8 + j)] =
                    static_cast<uint8_t>(pixel(tile, j, r));
    }
    return sheet;
}

// The built-in format of `slot` as export must lay it out.
inline ExpectedSheet BuiltinSheet(const Bytes& rom, int slot, size_t offset, int tiles, int height, int columns)
{
    return LayOutSheet(rom, offset, tiles, height * BUILTIN_BITS[slot], height, columns,
                       [&](const uint8_t* tile, int j, int r) { return ReferencePixel(slot, tile, height, j, r); });
}

// Compares an exported picture with the sheet expected of it; on a
// mismatch names the first pixel and leaves both pictures beside the test's
// output (SameFrame).
inline ::testing::AssertionResult SameSheet(const std::string& path, const ExpectedSheet& expected,
                                            const std::string& name)
{
    PngFile actual;
    if (!ReadPngFile(path.c_str(), &actual))
        return ::testing::AssertionFailure() << path << " is no PNG";
    if (actual.colorType != PNG_COLOR_TYPE_PALETTE || actual.bitDepth != 8)
        return ::testing::AssertionFailure() << name << ": not an 8-bit indexed picture";
    if (int(actual.width) != expected.width || int(actual.height) != expected.height)
        return ::testing::AssertionFailure() << name << ": " << actual.width << " x " << actual.height
                                             << " pixels, expected " << expected.width << " x " << expected.height;
    return SameFrame(actual, expected.pixels, name);
}

// A palette colour as the display shows it: the DAC keeps the top six bits
// of each 8-bit component, and the picture widens them again as
// (c << 2) | (c >> 4).
inline uint8_t ShownComponent(uint8_t component)
{
    const int six = component >> 2;
    return static_cast<uint8_t>(six << 2 | six >> 4);
}

// The colours a palette of 8-bit components (red, green, blue) shows.
inline std::vector<std::array<uint8_t, 3>> ShownColors(const std::vector<std::array<uint8_t, 3>>& colors)
{
    std::vector<std::array<uint8_t, 3>> shown;
    for (const auto& c : colors)
        shown.push_back({ShownComponent(c[0]), ShownComponent(c[1]), ShownComponent(c[2])});
    return shown;
}

inline std::vector<std::array<uint8_t, 3>> PngColors(const PngFile& picture)
{
    std::vector<std::array<uint8_t, 3>> colors;
    for (const png_color& c : picture.palette)
        colors.push_back({c.red, c.green, c.blue});
    return colors;
}

// An RGB picture (8 bits a sample) of the colours `colors` gives indexes.
inline TestPicture RgbPicture(int width, int height, const Bytes& indexes,
                              const std::vector<std::array<uint8_t, 3>>& colors)
{
    TestPicture picture;
    picture.width = width;
    picture.height = height;
    picture.colorType = PNG_COLOR_TYPE_RGB;
    for (uint8_t index : indexes)
        picture.samples.insert(picture.samples.end(), colors.at(index).begin(), colors.at(index).end());
    return picture;
}

// An indexed picture of `indexes` in the palette export writes with no
// --palette, as a paint program that keeps the palette saves it.
inline TestPicture IndexedTestPicture(int width, int height, const Bytes& indexes)
{
    TestPicture picture;
    picture.width = width;
    picture.height = height;
    picture.samples = indexes;
    picture.palette = StartUpPngPalette();
    return picture;
}
