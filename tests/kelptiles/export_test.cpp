// kelptiles export through the built program: each built-in format's tiles
// at an odd offset, pixel for pixel as an independent reading of the format
// lays them out; the sheet's layout; the palette chunk as the display shows
// the start-up palette, each kind of palette file and each rotation.
#include <string>
#include <vector>

#include "editor/palettes/palette_fixtures.h"
#include "kelptiles/tiles_run.h"
#include "platform/vga_default_palette.h"

namespace {

using Colors = std::vector<std::array<uint8_t, 3>>;

// The VGA's default palette, six bits a component, as kelp starts with it.
Colors StartUpColors()
{
    Colors colors;
    for (const DacColor& c : VGA_DEFAULT_PALETTE)
        colors.push_back({uint8_t(c.red << 2), uint8_t(c.green << 2), uint8_t(c.blue << 2)});
    return colors;
}

// Entry i of the palette kelp shows after its ' key has rotated it by
// `rotation` colours: entry i + rotation of the palette before.
Colors Rotated(const Colors& colors, int rotation)
{
    Colors rotated(colors.size());
    for (size_t i = 0; i < colors.size(); ++i)
        rotated[i] = colors[(i + size_t(rotation)) % colors.size()];
    return rotated;
}

// kelptiles export of the job's ROM into its picture.
struct Export : TilesJob {
    using TilesJob::TilesJob;
    ProgramRun Run(const std::vector<std::string>& options) const { return TilesJob::Run("export", options); }
};

struct FormatCase {
    const char* format;  // as --format names it
    int slot;
};

const FormatCase BUILTIN_FORMATS[] = {{"1BPP", 1}, {"2", 2}, {"4bpp", 3}, {"8BPP", 4}, {"Mode7", 5}};

// Every built-in format, named by name (any case) or key, at an odd offset
// and several heights: the picture is what the reference reading gives, the
// last row filled with colour 0, and the ROM is left as it was.
TEST(KelptilesExport, EachBuiltinFormatAtAnOddOffsetIsTheReferenceReading)
{
    Export job(RandomRom(0x6000, 17));
    for (const FormatCase& c : BUILTIN_FORMATS)
        for (int height : {1, 3, 8, 16}) {
            const std::string name = std::string(c.format) + "-H" + std::to_string(height);
            const int tiles = 37;
            ProgramRun run = job.Run({"--format", c.format, "--offset", "1F3", "--tiles", std::to_string(tiles),
                                      "--columns", "6", "--height", std::to_string(height)});
            ASSERT_EQ(run.status, 0) << name << ": " << run.err;
            EXPECT_EQ(run.err, "") << name;
            EXPECT_TRUE(SameSheet(job.pngPath, BuiltinSheet(job.rom, c.slot, 0x1F3, tiles, height, 6), name));
        }
    EXPECT_EQ(ReadBytes(job.romPath), job.rom);
}

// Without --tiles every whole tile to the ROM's end is exported (a part
// tile at the end is left out); without --columns 16 a row; without
// --format 1BPP; without --height the format's own, 8.
TEST(KelptilesExport, DefaultsExportEveryWholeTileSixteenARowIn1bpp)
{
    Export job(RandomRom(0x1000 + 5, 23));
    ProgramRun run = job.Run({"--offset", "0x0ff1"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    const int tiles = (0x1005 - 0xFF1) / 8;
    EXPECT_TRUE(SameSheet(job.pngPath, BuiltinSheet(job.rom, 1, 0xFF1, tiles, 8, 16), "defaults"));

    ProgramRun whole = job.Run({"--format", "4BPP"});
    ASSERT_EQ(whole.status, 0) << whole.err;
    EXPECT_TRUE(SameSheet(job.pngPath, BuiltinSheet(job.rom, 3, 0, 0x1005 / 32, 8, 16), "whole"));
}

// The copier header is no special case: offsets count from the file's
// first byte, as kelp's status line shows them.
TEST(KelptilesExport, OffsetsCountTheCopierHeader)
{
    Bytes rom(512, 0xFF);
    const Bytes body = RandomRom(0x800, 29);
    rom.insert(rom.end(), body.begin(), body.end());
    Export job(rom);
    ProgramRun run = job.Run({"--format", "2BPP", "--offset", "200", "--tiles", "16"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(SameSheet(job.pngPath, BuiltinSheet(body, 2, 0, 16, 8, 16), "header"));
}

// With no --palette the picture has the palette kelp shows at start-up: the
// VGA's default one, as the display widens it.
TEST(KelptilesExport, ThePaletteIsTheStartUpPaletteAsTheDisplayShowsIt)
{
    Export job(RandomRom(0x400, 31));
    ASSERT_EQ(job.Run({"--format", "8BPP"}).status, 0);
    const PngFile picture = job.Picture();
    EXPECT_EQ(PngColors(picture), ShownColors(StartUpColors()));
    EXPECT_EQ(picture.palette.size(), 256u);
}

// The SNES colour words of a ".cg" file and of a save state: each five-bit
// component v is 8v in the editor's palette, then shown as the display
// widens it.
Colors SnesColors(const Bytes& words)
{
    Colors colors;
    for (size_t i = 0; i + 1 < words.size(); i += 2) {
        const int w = words[i] | words[i + 1] << 8;
        colors.push_back({uint8_t((w & 31) << 3), uint8_t((w >> 5 & 31) << 3), uint8_t((w >> 10 & 31) << 3)});
    }
    return colors;
}

struct PaletteCase {
    const char* name;
    Bytes file;
    Colors colors;  // the editor's palette after loading it, before rotation
};

std::vector<PaletteCase> PaletteCases()
{
    const Bytes words = RandomRom(512, 37);
    Bytes state = RandomRom(1560, 41);
    state.insert(state.end(), words.begin(), words.end());
    state.resize(state.size() + 300, 0x55);
    // 16 colours of six bits: entries 0-15 change, the rest stay the
    // start-up palette's.
    Bytes tlayer = RandomRom(48, 43);
    for (uint8_t& b : tlayer)
        b &= 63;
    Colors sixteen = StartUpColors();
    for (size_t i = 0; i < 16; ++i)
        sixteen[i] = {uint8_t(tlayer[3 * i] << 2), uint8_t(tlayer[3 * i + 1] << 2), uint8_t(tlayer[3 * i + 2] << 2)};
    const Bytes raw = RandomRom(768, 47);
    Colors rawColors;
    for (size_t i = 0; i < 256; ++i)
        rawColors.push_back({raw[3 * i], raw[3 * i + 1], raw[3 * i + 2]});
    Bytes riff = {'R', 'I', 'F', 'F', 0x14, 0x04, 0, 0, 'P', 'A', 'L', ' ', 'd', 'a', 't', 'a', 0x08, 0x04, 0, 0, 0, 3, 0, 1};
    for (size_t i = 0; i < 256; ++i)
        riff.insert(riff.end(), {raw[3 * i], raw[3 * i + 1], raw[3 * i + 2], 0});
    return {
        {"colors.cg", words, SnesColors(words)},
        {"SLOT.ZS3", state, SnesColors(words)},
        {"game.zst", state, SnesColors(words)},
        {"sixteen.pal", tlayer, sixteen},
        {"raw.PAL", raw, rawColors},
        {"riff.pal", riff, rawColors},
    };
}

// Each kind of palette file Load Pal reads gives the picture its colours,
// rotated as kelp's ' key rotates them, and widened as the display shows
// them; the pixels stay the colour indexes the format gives.
TEST(KelptilesExport, ThePaletteChunkIsThePaletteFileRotatedAndWidened)
{
    Export job(RandomRom(0x800, 53));
    const ExpectedSheet expected = BuiltinSheet(job.rom, 4, 0, 0x800 / 64, 8, 16);
    for (const PaletteCase& c : PaletteCases()) {
        const std::string path = job.folder / c.name;
        WriteBytes(path, c.file);
        for (int rotation : {0, 16, 240}) {
            const std::string name = std::string(c.name) + " rotated " + std::to_string(rotation);
            ProgramRun run =
                job.Run({"--format", "8BPP", "--palette", path, "--rotation", std::to_string(rotation)});
            ASSERT_EQ(run.status, 0) << name << ": " << run.err;
            EXPECT_EQ(PngColors(job.Picture()), ShownColors(Rotated(c.colors, rotation))) << name;
            EXPECT_TRUE(SameSheet(job.pngPath, expected, name));
        }
    }
}

Colors AsColors(const std::vector<PaletteEntry>& entries)
{
    Colors colors;
    for (const PaletteEntry& e : entries)
        colors.push_back({e.red, e.green, e.blue});
    return colors;
}

// The palettes of today's emulators and paint programs come through the same
// reader as Load Pal's: each genuine save state, gzip'd as the emulator wrote
// it and unpacked, gives the colour memory it holds; JASC and GIMP files
// their eight bits a component.
TEST(KelptilesExport, SaveStatesAndPaintProgramPalettesGiveThePictureTheirColours)
{
    Export job(RandomRom(0x800, 59));
    std::vector<PaletteCase> cases;
    for (const char* state : {"snes9x_cgramtest.000", "mednafen_snes_autosave.mca", "mednafen_snesfaust_autosave.mca"}) {
        const Bytes packed = ReadBytes(PaletteFixture(state));
        cases.push_back({state, packed, AsColors(KnownColors())});
        cases.push_back({state, Gunzip(packed), AsColors(KnownColors())});
    }
    const std::string jasc = Jasc(Spread()), gimp = Gimp(Spread());
    cases.push_back({"paint.pal", Bytes(jasc.begin(), jasc.end()), AsColors(Spread())});
    cases.push_back({"paint.gpl", Bytes(gimp.begin(), gimp.end()), AsColors(Spread())});
    for (const PaletteCase& c : cases) {
        const std::string path = job.folder / c.name;
        WriteBytes(path, c.file);
        ProgramRun run = job.Run({"--format", "8BPP", "--palette", path});
        ASSERT_EQ(run.status, 0) << c.name << ": " << run.err;
        EXPECT_EQ(PngColors(job.Picture()), ShownColors(c.colors)) << c.name << " (" << c.file.size() << " bytes)";
    }
}

// The demo's own palette beside its 4BPP picture, as the README's example
// exports it.
TEST(KelptilesExport, TheDemoRomsForestWithItsPalette)
{
    Export job(ReadBytes(DEMO_ROM));
    ProgramRun run = job.Run({"--format", "4BPP", "--offset", "4000", "--tiles", "320", "--palette",
                              KELP_BINARY_DIR "/demo/demo.cg"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(SameSheet(job.pngPath, BuiltinSheet(job.rom, 3, 0x4000, 320, 8, 16), "forest"));
    EXPECT_EQ(PngColors(job.Picture()), ShownColors(SnesColors(ReadBytes(KELP_BINARY_DIR "/demo/demo.cg"))));
}

// An existing picture is replaced whole: the new file takes the old one's
// place and permissions, and nothing else is left in the folder.
TEST(KelptilesExport, AnExistingPictureIsReplacedWhole)
{
    Export job(RandomRom(0x200, 59));
    WriteBytes(job.pngPath, Bytes(5000, 'x'));
    std::filesystem::permissions(job.pngPath, std::filesystem::perms(0640));
    ASSERT_EQ(job.Run({}).status, 0);
    EXPECT_TRUE(SameSheet(job.pngPath, BuiltinSheet(job.rom, 1, 0, 0x200 / 8, 8, 16), "replaced"));
    EXPECT_EQ(std::filesystem::status(job.pngPath).permissions() & std::filesystem::perms::all,
              std::filesystem::perms(0640));
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(job.folder.Path()))
        ++files;
    EXPECT_EQ(files, 2u);
}

}  // namespace
