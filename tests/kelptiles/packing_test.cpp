// kelptiles on packed blocks, through the built program on real files:
// unpack writes a block's bytes or says why and where there is none, pack
// writes the smallest stream, scan lists the blocks a ROM holds; export and
// import with --compression work on a block's unpacked bytes, import
// putting the block back packed into its room and nothing else, or refusing
// a block that no longer fits and writing nothing.
#include <algorithm>
#include <string>
#include <vector>

#include "kelptiles/tiles_run.h"
#include "tests/codecs/vector_cases.h"

namespace {

constexpr int SLOT_4BPP = 3;

const Bytes& Tiles()
{
    static const Bytes tiles = ReadVector("inputs/tiles_snes4bpp.bin");
    return tiles;
}

struct PackedRom {
    ScratchFolder folder;
    Bytes rom;
    std::string romPath = folder / "game.smc";

    PackedRom(size_t at, const Bytes& stream, size_t size = 0x20000)
    {
        rom = RandomRom(size, 41);
        std::copy(stream.begin(), stream.end(), rom.begin() + long(at));
        WriteBytes(romPath, rom);
    }
};

TEST(KelptilesPacking, UnpackWritesTheBlocksBytes)
{
    PackedRom game(0x4000, PackBytes(*FindCodec("lz2"), Tiles()));
    const std::string out = game.folder / "tiles.bin";
    ProgramRun run = RunTiles({"unpack", game.romPath, out, "--compression", "lz2", "--offset", "4000"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadBytes(out), Tiles());
    EXPECT_EQ(run.out, game.romPath + ": the lz2 block at 004000 unpacks from 1326 bytes to 16384; " + out +
                           " written.\n");
}

TEST(KelptilesPacking, UnpackSaysWhyAndWhereThereIsNoBlock)
{
    PackedRom game(0x4000, PackBytes(*FindCodec("lz2"), Tiles()));
    // Noise now and then decodes: the first offset from 100 on where it
    // does not.
    size_t offset = 0x100;
    Unpacked noise;
    while ((noise = UnpackBytes(*FindCodec("lz2"), Bytes(game.rom.begin() + long(offset), game.rom.end())))
               .result.error == CODEC_OK)
        ++offset;
    const std::string out = game.folder / "tiles.bin";
    char hex[16], where[64];
    std::snprintf(hex, sizeof hex, "%06zX", offset);
    ProgramRun run = RunTiles({"unpack", game.romPath, out, "--compression", "lz2", "--offset", hex});
    EXPECT_EQ(run.status, 1);
    std::snprintf(where, sizeof where, " at packed byte %zu (%06zX).\n", noise.result.at, offset + noise.result.at);
    EXPECT_EQ(run.err, "kelptiles: " + game.romPath + ": no lz2 block at " + hex + ": " +
                           CodecErrorText(noise.result.error) + where);
    EXPECT_FALSE(std::filesystem::exists(out));
    run = RunTiles({"unpack", game.romPath, out, "--compression", "lz2", "--offset", "20000"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "kelptiles: " + game.romPath + ": --offset 020000 is past its end (131072 bytes).\n");
    run = RunTiles({"unpack", game.romPath, game.romPath, "--compression", "lz2", "--offset", "4000"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(ReadBytes(game.romPath), game.rom) << "the unpacked bytes went over the ROM";
}

TEST(KelptilesPacking, LzssTakesItsSizeAndOnlyLzss)
{
    const Bytes tiles(Tiles().begin(), Tiles().begin() + 0x2800);
    PackedRom game(0x4000, PackBytes(*FindCodec("lzss"), tiles));
    const std::string out = game.folder / "tiles.bin";
    ProgramRun run = RunTiles({"unpack", game.romPath, out, "--compression", "lzss", "--offset", "4000",
                               "--size", "0x2800"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadBytes(out), tiles);
    run = RunTiles({"unpack", game.romPath, out, "--compression", "lzss", "--offset", "4000"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("lzss blocks have no end of their own: give their unpacked --size"), std::string::npos);
    run = RunTiles({"unpack", game.romPath, out, "--compression", "lz2", "--offset", "4000", "--size", "10"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("--size: lz2 blocks tell their own size"), std::string::npos);
    run = RunTiles({"scan", game.romPath, "--compression", "lzss"});
    EXPECT_EQ(run.status, 2);
}

TEST(KelptilesPacking, PackWritesTheSmallestStream)
{
    ScratchFolder folder;
    const std::string in = folder / "tiles.bin", out = folder / "tiles.hal";
    WriteBytes(in, Tiles());
    ProgramRun run = RunTiles({"pack", in, out, "--compression", "hal"});
    ASSERT_EQ(run.status, 0) << run.err;
    const Bytes stream = ReadBytes(out);
    EXPECT_EQ(stream, PackBytes(*FindCodec("hal"), Tiles()));
    EXPECT_EQ(stream.size(), ReadVector("hal/tiles_snes4bpp.sfc.cmp").size());
    EXPECT_EQ(run.out, out + ": 16384 bytes packed into 1276 (7.8%).\n");
    // More than the format holds: refused, nothing written.
    WriteBytes(in, Bytes(0x10001, 0));
    const std::string none = folder / "none.hal";
    run = RunTiles({"pack", in, none, "--compression", "hal"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "kelptiles: " + in + ": 65537 bytes; hal packs at most 65536.\n");
    EXPECT_FALSE(std::filesystem::exists(none));
}

TEST(KelptilesPacking, ScanListsTheBlocksOfARom)
{
    const Codec& lz5 = *FindCodec("lz5");
    const Bytes first(Tiles().begin(), Tiles().begin() + 0x1000);
    const Bytes firstStream = PackBytes(lz5, first), secondStream = PackBytes(lz5, Tiles());
    // Each block after more FF than a chunk spans: noise cannot run into it.
    Bytes rom = RandomRom(0x3000, 43);
    std::fill(rom.begin() + 0x800, rom.begin() + 0x1000, 0xFF);
    std::fill(rom.begin() + 0x1800, rom.begin() + 0x2000, 0xFF);
    std::copy(firstStream.begin(), firstStream.end(), rom.begin() + 0x1000);
    std::copy(secondStream.begin(), secondStream.end(), rom.begin() + 0x2000);
    ScratchFolder folder;
    const std::string path = folder / "game.smc";
    WriteBytes(path, rom);
    ProgramRun run = RunTiles({"scan", path, "--compression", "lz5", "--min-size", "0x800"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string firstLine = "001000 " + std::to_string(firstStream.size()) + " 4096\n";
    const std::string secondLine = "002000 " + std::to_string(secondStream.size()) + " 16384\n";
    EXPECT_NE(run.out.find(firstLine), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(secondLine), std::string::npos) << run.out;
    EXPECT_LT(run.out.find(firstLine), run.out.find(secondLine));
    run = RunTiles({"scan", path, "--compression", "lz5", "--min-size", "5000"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.find(firstLine), std::string::npos) << "a block under --min-size";
    EXPECT_NE(run.out.find(secondLine), std::string::npos) << run.out;
}

TEST(KelptilesPacking, ExportShowsTheUnpackedBytesOfTheBlock)
{
    PackedRom game(0x8000, LiteralLz2(Tiles()));
    ScratchFolder plain;
    const std::string plainRom = plain / "plain.smc";
    WriteBytes(plainRom, Tiles());
    const std::string blockPng = game.folder / "block.png", plainPng = plain / "plain.png";
    ProgramRun run = RunTiles({"export", game.romPath, blockPng, "--format", "4BPP", "--offset", "8000",
                               "--compression", "lz2"});
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(RunTiles({"export", plainRom, plainPng, "--format", "4BPP"}).status, 0);
    PngFile a, b;
    ASSERT_TRUE(ReadPngFile(blockPng.c_str(), &a));
    ASSERT_TRUE(ReadPngFile(plainPng.c_str(), &b));
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    EXPECT_TRUE(a.bytes == b.bytes) << "the block's tiles are its unpacked bytes from the first";
}

// The picture of the block's tiles with a few pixels painted, written back.
Bytes PaintBlockPicture(const std::string& pngPath)
{
    PngFile exported;
    EXPECT_TRUE(ReadPngFile(pngPath.c_str(), &exported));
    Bytes painted = exported.bytes;
    for (size_t i = 0; i < 40; ++i)
        painted.at(i * 131 % painted.size()) ^= 0x0B;
    EXPECT_TRUE(WriteTestPng(pngPath, IndexedTestPicture(int(exported.width), int(exported.height), painted)));
    return painted;
}

// What the block's bytes become when the painted picture is stored.
Bytes StoredTiles(const Bytes& tiles, const Bytes& painted)
{
    Bytes stored = tiles;
    constexpr int columns = 16, height = 8;
    for (size_t i = 0; i < tiles.size() / 32; ++i)
        for (int r = 0; r < height; ++r)
            for (int j = 0; j < 8; ++j) {
                const size_t y = i / columns * height + size_t(r), x = i % columns * 8 + size_t(j);
                StoreReferencePixel(SLOT_4BPP, &stored.at(i * 32), height, j, r, painted.at(y * 128 + x));
            }
    return stored;
}

TEST(KelptilesPacking, ImportPacksTheBlockBackIntoItsRoomAndNothingElse)
{
    const size_t at = 0x8000;
    const Bytes literals = LiteralLz2(Tiles());
    PackedRom game(at, literals);
    const std::string png = game.folder / "block.png";
    const std::vector<std::string> options = {"--format", "4BPP", "--offset", "8000", "--compression", "lz2"};
    std::vector<std::string> exportLine = {"export", game.romPath, png};
    exportLine.insert(exportLine.end(), options.begin(), options.end());
    ASSERT_EQ(RunTiles(exportLine).status, 0);
    const Bytes painted = PaintBlockPicture(png);
    const Bytes stored = StoredTiles(Tiles(), painted);
    const Bytes stream = PackBytes(*FindCodec("lz2"), stored);

    std::vector<std::string> importLine = {"import", game.romPath, png};
    importLine.insert(importLine.end(), options.begin(), options.end());
    importLine.push_back("--dry-run");
    ProgramRun dry = RunTiles(importLine);
    ASSERT_EQ(dry.status, 0) << dry.err;
    EXPECT_NE(dry.out.find(game.romPath + ": the lz2 block at 008000 would pack into " +
                           std::to_string(stream.size()) + " of its " + std::to_string(literals.size()) +
                           " bytes.\n"),
              std::string::npos)
        << dry.out;
    // What changed is counted in the block's unpacked bytes.
    size_t tiles = 0, bytes = 0;
    for (size_t i = 0; i < stored.size(); ++i)
        bytes += stored[i] != Tiles()[i];
    for (size_t t = 0; t < stored.size(); t += 32)
        tiles += !std::equal(stored.begin() + long(t), stored.begin() + long(t + 32), Tiles().begin() + long(t));
    ASSERT_GT(tiles, 1u);
    EXPECT_NE(dry.out.find(game.romPath + ": " + std::to_string(tiles) + " tiles (" + std::to_string(bytes) +
                           " bytes) would change; nothing was written.\n"),
              std::string::npos)
        << dry.out;
    EXPECT_EQ(ReadBytes(game.romPath), game.rom);

    importLine.pop_back();
    ProgramRun run = RunTiles(importLine);
    ASSERT_EQ(run.status, 0) << run.err;
    Bytes expected = game.rom;
    std::copy(stream.begin(), stream.end(), expected.begin() + long(at));
    EXPECT_EQ(ReadBytes(game.romPath), expected) << "the block packed into its room, the rest as it was";
}

// A picture imported as export wrote it changes no tile of the block: the
// ROM is neither packed again nor written.
TEST(KelptilesPacking, ImportOfAnUnchangedBlockWritesNothing)
{
    PackedRom game(0x8000, LiteralLz2(Tiles()));
    const std::string png = game.folder / "block.png";
    const std::vector<std::string> options = {"--format", "4BPP", "--offset", "8000", "--compression", "lz2"};
    std::vector<std::string> line = {"export", game.romPath, png};
    line.insert(line.end(), options.begin(), options.end());
    ASSERT_EQ(RunTiles(line).status, 0);
    const auto before = std::filesystem::last_write_time(game.romPath);
    line[0] = "import";
    ProgramRun run = RunTiles(line);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, game.romPath + ": no tile changed; the file is as it was.\n");
    EXPECT_EQ(ReadBytes(game.romPath), game.rom);
    EXPECT_EQ(std::filesystem::last_write_time(game.romPath), before) << "the ROM was written again";
}

TEST(KelptilesPacking, ImportRefusesABlockThatNoLongerFits)
{
    const size_t at = 0x8000;
    PackedRom game(at, PackBytes(*FindCodec("lz2"), Tiles()));
    const std::string png = game.folder / "block.png";
    const std::vector<std::string> options = {"--format", "4BPP", "--offset", "8000", "--compression", "lz2"};
    std::vector<std::string> line = {"export", game.romPath, png};
    line.insert(line.end(), options.begin(), options.end());
    ASSERT_EQ(RunTiles(line).status, 0);
    const Bytes stream = PackBytes(*FindCodec("lz2"), StoredTiles(Tiles(), PaintBlockPicture(png)));
    const size_t room = PackBytes(*FindCodec("lz2"), Tiles()).size();
    ASSERT_GT(stream.size(), room);
    const auto before = std::filesystem::last_write_time(game.romPath);
    for (bool dryRun : {true, false}) {
        line = {"import", game.romPath, png};
        line.insert(line.end(), options.begin(), options.end());
        if (dryRun)
            line.push_back("--dry-run");
        ProgramRun run = RunTiles(line);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "kelptiles: Packed block needs " + std::to_string(stream.size()) +
                               " bytes; it has room for " + std::to_string(room) + ".\n");
        EXPECT_EQ(ReadBytes(game.romPath), game.rom);
        EXPECT_EQ(std::filesystem::last_write_time(game.romPath), before) << "the ROM was written again";
    }
}

// An extension's format reads the ROM in the memory kelptiles shares with
// its guest host: an open block shows there in the ROM's place, so the
// format draws the block's bytes and its stores reach them; what it stored
// is what the block packs back, and the rest of the ROM stays as it was.
TEST(KelptilesPacking, AnExtensionsFormatShowsAndStoresTheBlock)
{
    const size_t at = 0x8000;
    const Bytes literals = LiteralLz2(Tiles());
    PackedRom game(at, literals);
    ScratchFolder plain;
    const std::string plainRom = plain / "plain.smc", plainPng = plain / "plain.png";
    WriteBytes(plainRom, Tiles());
    ASSERT_EQ(RunTiles({"export", plainRom, plainPng, "--format", "GBA 4BPP"}).status, 0);
    const std::string png = game.folder / "block.png";
    const std::vector<std::string> options = {"--format", "GBA 4BPP", "--offset", "8000", "--compression", "lz2"};
    const auto line = [&](const char* command) {
        std::vector<std::string> words = {command, game.romPath, png};
        words.insert(words.end(), options.begin(), options.end());
        return words;
    };
    ProgramRun exported = RunTiles(line("export"));
    ASSERT_EQ(exported.status, 0) << exported.err;
    PngFile block, expected;
    ASSERT_TRUE(ReadPngFile(png.c_str(), &block));
    ASSERT_TRUE(ReadPngFile(plainPng.c_str(), &expected));
    EXPECT_TRUE(block.bytes == expected.bytes) << "the format drew the ROM, not the block";

    const Bytes painted = PaintBlockPicture(png);
    ProgramRun imported = RunTiles(line("import"));
    ASSERT_EQ(imported.status, 0) << imported.err;
    ASSERT_EQ(RunTiles(line("export")).status, 0);
    PngFile again;
    ASSERT_TRUE(ReadPngFile(png.c_str(), &again));
    EXPECT_TRUE(again.bytes == painted) << "the format's stores did not reach the block";
    const Bytes after = ReadBytes(game.romPath);
    ASSERT_EQ(after.size(), game.rom.size());
    EXPECT_TRUE(std::equal(after.begin(), after.begin() + long(at), game.rom.begin()));
    EXPECT_TRUE(std::equal(after.begin() + long(at + literals.size()), after.end(),
                           game.rom.begin() + long(at + literals.size())))
        << "bytes beyond the block's room changed";
}

// A block that unpacks to more bytes than the ROM holds has no room in the
// memory the extensions read: with an extension's format it is refused.
TEST(KelptilesPacking, ABlockLargerThanTheRomIsRefusedBesideExtensions)
{
    PackedRom game(0x100, PackBytes(*FindCodec("lz2"), Tiles()), 0x1000);
    const std::string png = game.folder / "block.png";
    ProgramRun run = RunTiles({"export", game.romPath, png, "--format", "GBA 4BPP", "--offset", "100",
                               "--compression", "lz2"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "kelptiles: " + game.romPath + ": the lz2 block at 000100 unpacks to " +
                           std::to_string(Tiles().size()) +
                           " bytes, more than the ROM's 4096 that the extension formats read.\n");
    EXPECT_FALSE(std::filesystem::exists(png));
    ASSERT_EQ(RunTiles({"export", game.romPath, png, "--format", "4BPP", "--offset", "100", "--compression", "lz2"})
                  .status,
              0)
        << "without an extension's format the block opens";
}

TEST(KelptilesPacking, TheCommandsAreInTheHelpAndTheirMisusesSaySo)
{
    ProgramRun help = RunTiles({"--help"});
    ASSERT_EQ(help.status, 0);
    for (const char* usage : {"Usage: kelptiles unpack ROM OUT --compression NAME --offset N [--size N]\n",
                              "Usage: kelptiles pack IN OUT --compression NAME\n",
                              "Usage: kelptiles scan ROM --compression NAME [--min-size N]\n", "--compression NAME\n"})
        EXPECT_NE(help.out.find(usage), std::string::npos) << usage;
    const struct {
        std::vector<std::string> arguments;
        const char* says;
    } misuses[] = {
        {{"unpack", "a", "b", "--offset", "0"}, "give the compression: --compression lz1, lz2"},
        {{"unpack", "a", "b", "--compression", "lz9", "--offset", "0"}, "--compression lz9: the compressions are"},
        {{"unpack", "a", "b", "--compression", "lz2"}, "give the block's --offset in the ROM"},
        {{"pack", "a", "--compression", "lz2"}, "no file to write given"},
        {{"scan", "a", "b", "--compression", "lz2"}, "b: scan takes 1 file"},
        {{"scan", "a", "--compression", "lz2", "--offset", "0"}, "--offset: scan takes no such option"},
        {{"export", "a", "b", "--compression", "lzss"}, "give their unpacked --size"},
    };
    for (const auto& misuse : misuses) {
        ProgramRun run = RunTiles(misuse.arguments);
        EXPECT_EQ(run.status, 2) << misuse.says;
        EXPECT_NE(run.err.find(misuse.says), std::string::npos) << run.err;
    }
}

}  // namespace
