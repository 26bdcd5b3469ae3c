// kelptiles with the extension formats, loaded from the extlist.txt beside
// the program through kelp's loader and sandbox: each shipped format
// exports as an independent model of its layout reads it, imports back
// without changing a byte, and imports an edited picture as the model
// stores it; an extension that faults ends the run with one line and
// status 1, the ROM untouched and no picture written.
#include <algorithm>
#include <string>
#include <vector>

#include "editor/extensions/extension_build.h"
#include "editor/extensions/shipped_models.h"
#include "kelptiles/tiles_run.h"

namespace {

namespace fs = std::filesystem;

const std::string TEST_GUESTS = KELP_SOURCE_DIR "/tests/kelptiles/guests/";

struct Job {
    ScratchFolder folder;
    Bytes rom;
    std::string romPath = folder / "rom.smc";
    std::string pngPath = folder / "tiles.png";
    std::string program = KELPTILES;

    explicit Job(Bytes bytes) : rom(std::move(bytes)) { WriteBytes(romPath, rom); }

    ProgramRun Run(const char* command, const std::vector<std::string>& options) const
    {
        std::vector<std::string> arguments{command, romPath, pngPath};
        arguments.insert(arguments.end(), options.begin(), options.end());
        return RunTiles(arguments, {}, program);
    }
};

ExpectedSheet ModelSheet(const ShippedModel& format, const Bytes& rom, size_t offset, int tiles, int columns)
{
    return LayOutSheet(rom, offset, tiles, format.model.tileBytes, 8, columns, format.model.pixel);
}

// The ROM after storing the picture's tiles as the model writes pixels.
Bytes ModelStored(const ShippedModel& format, Bytes rom, size_t offset, int tiles, int columns, const Bytes& indexes)
{
    const size_t width = size_t(columns) * 8;
    for (int i = 0; i < tiles; ++i)
        for (int r = 0; r < 8; ++r)
            for (int j = 0; j < 8; ++j)
                format.setPixel(&rom.at(offset + size_t(i) * size_t(format.model.tileBytes)), j, r,
                                indexes.at(size_t(i / columns * 8 + r) * width + size_t(i % columns * 8 + j)));
    return rom;
}

class KelptilesShippedFormat : public ::testing::TestWithParam<int> {
protected:
    const ShippedModel& Format() const { return SHIPPED_MODELS[GetParam()]; }
};

// Named by its name in another case, or by its key, the format exports
// the tiles at an odd offset as the model reads them; the picture imports
// back without a byte changed, and edited imports as the model stores it.
TEST_P(KelptilesShippedFormat, ExportsImportsBackAndStoresEditsAsItsLayoutSays)
{
    Job job(RandomRom(0x3000, 107 + GetParam()));
    std::string lowerName = Format().model.name;
    std::transform(lowerName.begin(), lowerName.end(), lowerName.begin(), ::tolower);
    const int tiles = 70;
    for (const std::string& named : {lowerName, std::string(Format().key)}) {
        const std::vector<std::string> options = {"--format", named, "--offset", "0x1AB", "--tiles", "70",
                                                  "--columns", "9"};
        ProgramRun exported = job.Run("export", options);
        ASSERT_EQ(exported.status, 0) << named << ": " << exported.err;
        EXPECT_EQ(exported.err, "");
        EXPECT_TRUE(SameSheet(job.pngPath, ModelSheet(Format(), job.rom, 0x1AB, tiles, 9), named));
        ProgramRun imported = job.Run("import", options);
        ASSERT_EQ(imported.status, 0) << named << ": " << imported.err;
        EXPECT_EQ(imported.out, job.romPath + ": no tile changed; the file is as it was.\n");
        ASSERT_EQ(ReadBytes(job.romPath), job.rom) << named;
    }

    PngFile exported;
    ASSERT_TRUE(ReadPngFile(job.pngPath.c_str(), &exported));
    Bytes indexes = exported.bytes;
    const int maxColor = Format().model.maxColor;
    // Pixels of the tiles only: the last row's filling stays colour 0.
    for (size_t i = 0; i < 72 * 64; i += 97)
        if ((i / 72 / 8) * 9 + i % 72 / 8 < size_t(tiles))
            indexes[i] = uint8_t((indexes[i] + 1) % (maxColor + 1));
    ASSERT_TRUE(WriteTestPng(job.pngPath, IndexedTestPicture(72, 64, indexes)));
    ProgramRun edited = job.Run("import", {"--format", Format().model.name, "--offset", "1ab", "--tiles", "70"});
    ASSERT_EQ(edited.status, 0) << edited.err;
    EXPECT_EQ(ReadBytes(job.romPath), ModelStored(Format(), job.rom, 0x1AB, tiles, 9, indexes));
}

// Its tiles are 8 high; no other height is taken.
TEST_P(KelptilesShippedFormat, TakesNoOtherHeight)
{
    Job job(RandomRom(0x400, 113));
    ProgramRun run = job.Run("export", {"--format", Format().key, "--height", "16"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err.rfind("kelptiles: --height 16: " + std::string(Format().model.name) + " tiles are 8 high\n", 0),
              0u)
        << run.err;
    EXPECT_FALSE(fs::exists(job.pngPath));
    EXPECT_EQ(job.Run("export", {"--format", Format().key, "--height", "8"}).status, 0);
}

INSTANTIATE_TEST_SUITE_P(Shipped, KelptilesShippedFormat, ::testing::Range(0, 5),
                         [](const ::testing::TestParamInfo<int>& info) {
                             std::string name = SHIPPED_MODELS[info.param].model.name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

// A kelptiles beside the traps extension (key 6) and GBA 4BPP (key 7).
struct TrapsJob : Job {
    TilesFolder tiles;

    explicit TrapsJob(const std::vector<std::string>& flags = {}) : Job(RandomRom(0x1000, 127))
    {
        tiles.Install(BuildGuest("traps", flags, TEST_GUESTS), "traps.ext");
        tiles.Install(KELP_BINARY_DIR "/gba4bpp.ext", "gba4bpp.ext");
        tiles.WriteList({"traps.ext", "gba4bpp.ext"});
        program = tiles.Program();
        // No tile starts with the byte that springs the decoding trap.
        for (size_t t = 0; t < rom.size(); t += 32)
            rom[t] = uint8_t(rom[t] == 0xFA ? 0 : rom[t]);
        WriteBytes(romPath, rom);
    }
};

// A fault while export decodes a tile: one line naming the extension and
// the fault, status 1, no picture; the format works up to the trap.
TEST(KelptilesExtensionFaults, AFaultInExportLeavesNoPicture)
{
    TrapsJob job;
    ASSERT_EQ(job.Run("export", {"--format", "traps", "--tiles", "40"}).status, 0);
    fs::remove(job.pngPath);
    job.rom[32 * 41] = 0xFA;
    WriteBytes(job.romPath, job.rom);
    ASSERT_EQ(job.Run("export", {"--format", "6", "--tiles", "41"}).status, 0) << "tile 41 is not reached";
    fs::remove(job.pngPath);
    ProgramRun run = job.Run("export", {"--format", "6"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "kelptiles: Extension Error: traps.ext: invalid instruction; no picture was written.\n");
    EXPECT_FALSE(fs::exists(job.pngPath));
    EXPECT_EQ(ReadBytes(job.romPath), job.rom);
}

// A fault while import stores a tile, after others are stored in memory:
// one line, status 1, the ROM file byte for byte as it was.
TEST(KelptilesExtensionFaults, AFaultInImportLeavesTheRomAsItWas)
{
    TrapsJob job;
    ASSERT_EQ(job.Run("export", {"--format", "TRAPS"}).status, 0);
    PngFile exported;
    ASSERT_TRUE(ReadPngFile(job.pngPath.c_str(), &exported));
    Bytes indexes = exported.bytes;
    for (size_t i = 0; i < indexes.size(); i += 3)
        indexes[i] = uint8_t(indexes[i] ^ 5);
    // Tile 20 (the fifth of row 1) begins with two pixels of colour 15.
    indexes[8 * 128 + 4 * 8] = 15;
    indexes[8 * 128 + 4 * 8 + 1] = 15;
    ASSERT_TRUE(WriteTestPng(job.pngPath, IndexedTestPicture(128, int(exported.height), indexes)));
    ProgramRun run = job.Run("import", {"--format", "traps"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "kelptiles: Extension Error: traps.ext: access outside its memory; " + job.romPath +
                           " is as it was.\n");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(ReadBytes(job.romPath), job.rom);
}

// An extension that faults in its init is left out, with a line that says
// so; the others work, and its key names no format.
TEST(KelptilesExtensionFaults, AFaultInInitLeavesThatFormatOut)
{
    TrapsJob job({"-DFAULT_IN_INIT"});
    const std::string said = "kelptiles: Extension Error: traps.ext: invalid instruction; its format is left out.\n";
    ProgramRun other = job.Run("export", {"--format", "GBA 4BPP", "--tiles", "16"});
    EXPECT_EQ(other.status, 0) << other.err;
    EXPECT_EQ(other.err, said);
    EXPECT_TRUE(SameSheet(job.pngPath, ModelSheet(SHIPPED_MODELS[2], job.rom, 0, 16, 16), "gba"));
    fs::remove(job.pngPath);
    ProgramRun own = job.Run("export", {"--format", "6"});
    EXPECT_EQ(own.status, 2);
    EXPECT_EQ(own.err.rfind(said + "kelptiles: --format 6: no such format (kelp has 1 1BPP, 2 2BPP, 3 4BPP, 4 8BPP, "
                                   "5 MODE7, 7 GBA 4BPP)\n",
                            0),
              0u)
        << own.err;
    EXPECT_FALSE(fs::exists(job.pngPath));
    // A built-in format needs no extension: none is loaded, none reported.
    ProgramRun builtin = job.Run("export", {"--format", "4BPP"});
    EXPECT_EQ(builtin.status, 0);
    EXPECT_EQ(builtin.err, "");
}

}  // namespace
