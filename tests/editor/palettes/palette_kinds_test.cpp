// Telling the kinds apart by the file's name (and a "pal" file's first
// line), and the one way in to the readers.
#include <filesystem>

#include "palette_fixtures.h"

namespace {

using PaletteKindsTest = PaletteReadTest;

TEST_F(PaletteKindsTest, NameEndingTellsTheKindWithoutRegardToCase)
{
    struct Case {
        const char* name;
        PaletteKind kind;
    };
    const Case cases[] = {
        {"game.000", PALETTE_KIND_SNES9X},    {"game.009", PALETTE_KIND_SNES9X},
        {"GAME.005", PALETTE_KIND_SNES9X},    {"game.frz", PALETTE_KIND_SNES9X},
        {"game.FrZ", PALETTE_KIND_SNES9X},    {"game.mc0", PALETTE_KIND_MEDNAFEN},
        {"game.MC9", PALETTE_KIND_MEDNAFEN},  {"game.mca", PALETTE_KIND_MEDNAFEN},
        {"game.MCA", PALETTE_KIND_MEDNAFEN},  {"colours.gpl", PALETTE_KIND_GIMP},
        {"colours.GPL", PALETTE_KIND_GIMP},   {"game.010", PALETTE_KIND_OTHER},
        {"game.00a", PALETTE_KIND_OTHER},     {"game000", PALETTE_KIND_OTHER},
        {"game.mcb", PALETTE_KIND_OTHER},     {"game.mc", PALETTE_KIND_OTHER},
        {"game.frz.bak", PALETTE_KIND_OTHER}, {"game.zst", PALETTE_KIND_OTHER},
        {"game.zs1", PALETTE_KIND_OTHER},     {"colours.cg", PALETTE_KIND_OTHER},
        {"picture.bmp", PALETTE_KIND_OTHER},  {"", PALETTE_KIND_OTHER},
        {".000", PALETTE_KIND_SNES9X},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClassifyPaletteFile((scratch / c.name).c_str()), c.kind) << c.name;
}

// The first line tells a JASC palette from the raw, RIFF and 16-colour files
// that end in "pal" too; a file that cannot be read is left to their rules.
TEST_F(PaletteKindsTest, PalFileIsJascOnlyByItsFirstLine)
{
    struct Case {
        const char* name;
        std::string content;
        PaletteKind kind;
    };
    const Case cases[] = {
        {"a.pal", "JASC-PAL\r\n0100\r\n0\r\n", PALETTE_KIND_JASC},
        {"B.PAL", "JASC-PAL\n", PALETTE_KIND_JASC},
        {"cpal", "JASC-PAL\n", PALETTE_KIND_JASC},  // the design's rule: the last three characters
        {"broken.pal", "JASC-PAL\r\n9999\r\n", PALETTE_KIND_JASC},  // then refused by the reader
        {"raw.pal", std::string(768, '\x10'), PALETTE_KIND_OTHER},
        {"riff.pal", Literal("RIFF\x14\x04\0\0PAL data"), PALETTE_KIND_OTHER},
        {"sixteen.pal", std::string(48, '\x3F'), PALETTE_KIND_OTHER},
        {"longer.pal", "JASC-PALETTE\r\n", PALETTE_KIND_OTHER},
        {"second.pal", "\r\nJASC-PAL\r\n", PALETTE_KIND_OTHER},
        {"blanks.pal", "JASC-PAL" + std::string(300, ' ') + "\n", PALETTE_KIND_OTHER},  // read no further
        {"empty.pal", "", PALETTE_KIND_OTHER},
        {"text.gpl", "JASC-PAL\r\n", PALETTE_KIND_GIMP},  // named GIMP, so read (and refused) as GIMP
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClassifyPaletteFile(Write(c.name, Text(c.content)).c_str()), c.kind) << c.name;
    EXPECT_EQ(ClassifyPaletteFile((scratch / "missing.pal").c_str()), PALETTE_KIND_OTHER);
    std::filesystem::create_directory(scratch / "folder.pal");
    EXPECT_EQ(ClassifyPaletteFile((scratch / "folder.pal").c_str()), PALETTE_KIND_OTHER);
    // A device that never ends is looked at no further than a line.
    std::filesystem::create_symlink("/dev/zero", scratch / "zero.pal");
    EXPECT_EQ(ClassifyPaletteFile((scratch / "zero.pal").c_str()), PALETTE_KIND_OTHER);
}

// Every pattern the file dialog adds names its kind.
TEST_F(PaletteKindsTest, FilterPatternsNameTheirKinds)
{
    std::string filter = PALETTE_KINDS_FILTER;
    int patterns = 0;
    for (size_t at = 0; at < filter.size();) {
        size_t end = filter.find(';', at);
        if (end == std::string::npos)
            end = filter.size();
        const std::string pattern = filter.substr(at, end - at);
        ASSERT_EQ(pattern.rfind("*.", 0), 0u) << pattern;
        EXPECT_NE(ClassifyPaletteFile(("x" + pattern.substr(1)).c_str()), PALETTE_KIND_OTHER) << pattern;
        ++patterns;
        at = end + 1;
    }
    EXPECT_EQ(patterns, 23);
}

TEST_F(PaletteKindsTest, FileThatCannotBeOpenedIsNotFound)
{
    std::filesystem::create_directory(scratch / "folder.000");
    for (PaletteKind kind : {PALETTE_KIND_SNES9X, PALETTE_KIND_MEDNAFEN, PALETTE_KIND_JASC, PALETTE_KIND_GIMP}) {
        EXPECT_EQ(Read(kind, scratch / "missing"), PALETTE_READ_NOT_FOUND) << kind;
        EXPECT_EQ(Read(kind, scratch / "folder.000"), PALETTE_READ_NOT_FOUND) << kind;
        ExpectUnchanged();
    }
}

TEST_F(PaletteKindsTest, OtherKindsAreNotReadHere)
{
    const std::string path = Write("colours.gpl", Text("GIMP Palette\n1 2 3\n"));
    EXPECT_EQ(Read(PALETTE_KIND_OTHER, path), PALETTE_READ_INVALID);
    ExpectUnchanged();
}

// An open file (a pipe, a block of memory) reads as the file would.
TEST_F(PaletteKindsTest, OpenFileIsReadFromWhereItStands)
{
    Bytes packed = ReadBytes(PaletteFixture("mednafen_snes_autosave.mca"));
    std::FILE* file = fmemopen(packed.data(), packed.size(), "rb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(ReadOpenPalette(PALETTE_KIND_MEDNAFEN, file, palette), PALETTE_READ_OK);
    std::fclose(file);
    ExpectEntries(KnownColors());
}

}  // namespace
