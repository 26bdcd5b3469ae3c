// JASC and GIMP palettes: files written here by hand as paint programs write
// them, the writers' files read back, and files that are not what they say.
#include <sys/stat.h>

#include <filesystem>

#include "palette_fixtures.h"

namespace {

using TextPaletteTest = PaletteReadTest;

// The same colours are read with both line ends, so the carriage return must be dropped from the
// header lines and from the end of each colour line alike.
TEST_F(TextPaletteTest, JascPaletteOf256ColoursLoadsExactly)
{
    for (const char* end : {"\r\n", "\n"}) {
        SCOPED_TRACE(end[0] == '\r' ? "CR LF" : "LF");
        ASSERT_EQ(Read(PALETTE_KIND_JASC, Write("colours.pal", Text(Jasc(Spread(), end)))), PALETTE_READ_OK);
        ExpectEntries(Spread());
    }
}

// A palette shorter than the table is accepted: 16 colours go to entries 0 to 15, and a short file
// is no reason to refuse or to clear the rest.
TEST_F(TextPaletteTest, JascPaletteOf16ColoursChangesEntries0To15Only)
{
    ASSERT_EQ(Read(PALETTE_KIND_JASC, Write("sixteen.pal", Text(Jasc(Spread(16))))), PALETTE_READ_OK);
    ExpectEntries(Spread(16));
}

TEST_F(TextPaletteTest, GimpPaletteOf256ColoursLoadsExactly)
{
    // None of these header lines holds a colour, so the reader has to pass over all of them
    // without using up an entry.
    std::string file = "GIMP Palette\nName: Sunset\nColumns: 16\n#\n# made by hand\n";
    const std::vector<PaletteEntry> colors = Spread();
    for (size_t i = 0; i < colors.size(); ++i) {
        // Components are at most 255, so the longest line, "255 255 255", a tab, "Index" and the
        // newline, takes 19 bytes with its terminator.
        char line[64];
        // GIMP's own spacing, a name or none, a blank line now and then.
        std::snprintf(line, sizeof line, "%3d %3d %3d%s\n", colors[i].red, colors[i].green, colors[i].blue,
                      i % 3 ? "\tIndex" : "");
        file += line;
        // Blank lines follow colours 7, 57, 107, 157 and 207. They must not count as entries, or
        // every later colour would shift.
        if (i % 50 == 7)
            file += "\n";
    }
    ASSERT_EQ(Read(PALETTE_KIND_GIMP, Write("colours.gpl", Text(file))), PALETTE_READ_OK);
    ExpectEntries(colors);
}

// More colours than the palette holds: the first 256 fill it.
TEST_F(TextPaletteTest, LongerPalettesFillThePaletteWithTheirFirstColours)
{
    const std::vector<PaletteEntry> first = Spread();
    std::vector<PaletteEntry> longer = first;
    // 256 + 44 makes 300 colours. The extra ones are all 9, 9, 9, so a reader that kept the last
    // 256, or wrapped round to the start, would show them in the comparison.
    longer.insert(longer.end(), 44, PaletteEntry{.blue = 9, .green = 9, .red = 9, .reserved = 0});
    ASSERT_EQ(Read(PALETTE_KIND_JASC, Write("300.pal", Text(Jasc(longer)))), PALETTE_READ_OK);
    ExpectEntries(first);

    // Puts the starting palette back, since otherwise the entries left by the JASC read would
    // satisfy the GIMP check too.
    std::memcpy(palette, original, sizeof palette);
    // Only the magic line precedes the colours here, so the name and column lines are optional to
    // the reader.
    ASSERT_EQ(Read(PALETTE_KIND_GIMP, Write("300.gpl", Text("GIMP Palette\n" + ColorLines(longer, "\n")))),
              PALETTE_READ_OK);
    ExpectEntries(first);
}

TEST_F(TextPaletteTest, WrittenPalettesReadBackAsThePalette)
{
    Palette written;
    const std::vector<PaletteEntry> colors = Spread();
    for (int i = 0; i < PALETTE_ENTRIES; ++i)
        written[i] = {.blue = colors[i].blue, .green = colors[i].green, .red = colors[i].red, .reserved = 0x33};
    struct Case {
        const char* name;
        int (*write)(const char*, const Palette);
        PaletteKind kind;
        const char* opening;
    };
    for (const Case& c : {Case{"written.gpl", WriteGimpPalette, PALETTE_KIND_GIMP, "GIMP Palette\nName: written\n"},
                          Case{"written.pal", WriteJascPalette, PALETTE_KIND_JASC, "JASC-PAL\r\n0100\r\n256\r\n"}}) {
        SCOPED_TRACE(c.name);
        const std::string path = scratch / c.name;
        ASSERT_EQ(c.write(path.c_str(), written), 0);
        EXPECT_EQ(ReadText(path).rfind(c.opening, 0), 0u) << ReadText(path).substr(0, 40);
        EXPECT_EQ(ClassifyPaletteFile(path.c_str()), c.kind);
        std::memcpy(palette, original, sizeof palette);
        ASSERT_EQ(Read(c.kind, path), PALETTE_READ_OK);
        // As the display shows them: six bits a component, widened by
        // repeating their top bits (63 as 255); the reserved bytes read as 0.
        std::vector<PaletteEntry> shown = colors;
        for (PaletteEntry& entry : shown)
            for (uint8_t* component : {&entry.red, &entry.green, &entry.blue})
                *component = uint8_t((*component >> 2) << 2 | *component >> 6);
        ExpectEntries(shown);
    }
}

// Written in place of an existing file, which keeps its permission bits; a
// file that cannot be written leaves what was there as it was.
TEST_F(TextPaletteTest, WritersReplaceTheFileOrLeaveItAsItWas)
{
    Palette written{};
    for (int (*write)(const char*, const Palette) : {WriteGimpPalette, WriteJascPalette}) {
        // Made afresh for each writer, because the one before has already replaced the old text.
        const std::string path = Write("old.pal", Text("old"));
        // Mode 0640 is neither the usual 0644 of a new file nor the 0600 of a temporary one, so a
        // writer that doesn't carry the old mode over is noticed.
        chmod(path.c_str(), 0640);
        ASSERT_EQ(write(path.c_str(), written), 0);
        // The shortest colour line, "0 0 0" and a newline, is 6 characters; 256 of them make 1536,
        // and the header puts the file above that.
        EXPECT_GT(ReadText(path).size(), 256u * 6);
        EXPECT_EQ(std::filesystem::status(path).permissions(),
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                      std::filesystem::perms::group_read);

        const std::string missingFolder = scratch / "no such folder/new.pal";
        EXPECT_EQ(write(missingFolder.c_str(), written), -1);
        // On Linux this device opens normally but fails each write with "no space left". With
        // buffered output that may surface only on flushing or closing, so those results count as
        // well.
        if (std::filesystem::exists("/dev/full")) {
            EXPECT_EQ(write("/dev/full", written), -1);
        }
        const std::string folder = scratch / "folder.gpl";
        // On the second pass the folder already exists, which create_directory reports without an
        // error.
        std::filesystem::create_directory(folder);
        EXPECT_EQ(write(folder.c_str(), written), -1);
        EXPECT_TRUE(std::filesystem::is_directory(folder));
    }
}

// The palette's name is the file's, with nothing in it that would end the
// "Name:" line.
TEST_F(TextPaletteTest, GimpPaletteNameIsTheFileNameOnOneLine)
{
    Palette written{};
    // A newline is legal in a Linux file name. Copied as it is, it would leave "lines" on a line
    // of its own, neither header nor colour.
    const std::string path = scratch / "two\nlines.gpl";
    ASSERT_EQ(WriteGimpPalette(path.c_str(), written), 0);
    EXPECT_EQ(ReadText(path).rfind("GIMP Palette\nName: two lines\nColumns: 16\n", 0), 0u);
    ASSERT_EQ(Read(PALETTE_KIND_GIMP, path), PALETTE_READ_OK);
}

// Some cases have a good colour before the bad one, such as "1 2 3" ahead of "4 256 6". The
// palette must still be untouched, so nothing may be stored until the whole file has passed.
TEST_F(TextPaletteTest, FileThatIsNotOfItsKindIsRefused)
{
    // Valid colours to follow a faulty header, so that the header alone is the reason for refusal.
    const std::string three = "1 2 3\r\n4 5 6\r\n7 8 9\r\n";
    struct Case {
        const char* what;
        PaletteKind kind;
        // A std::string keeps its length, so the case with a NUL byte reaches the file whole; as a
        // C string it would end at "1 2 3", a valid colour.
        std::string file;
    };
    const Case cases[] = {
        {"JASC: no magic", PALETTE_KIND_JASC, "0100\r\n3\r\n" + three},
        {"JASC: another magic", PALETTE_KIND_JASC, "JASC-PAX\r\n0100\r\n3\r\n" + three},
        {"JASC: another version", PALETTE_KIND_JASC, "JASC-PAL\r\n0200\r\n3\r\n" + three},
        {"JASC: no count", PALETTE_KIND_JASC, "JASC-PAL\r\n0100\r\n"},
        {"JASC: count not a number", PALETTE_KIND_JASC, "JASC-PAL\r\n0100\r\nthree\r\n" + three},
        {"JASC: count negative", PALETTE_KIND_JASC, "JASC-PAL\r\n0100\r\n-3\r\n" + three},
        {"JASC: fewer colours than counted", PALETTE_KIND_JASC, "JASC-PAL\r\n0100\r\n4\r\n" + three},
        {"JASC: a component over 255", PALETTE_KIND_JASC, "JASC-PAL\r\n0100\r\n3\r\n1 2 3\r\n4 256 6\r\n7 8 9\r\n"},
        {"JASC: two components", PALETTE_KIND_JASC, "JASC-PAL\r\n0100\r\n3\r\n1 2 3\r\n4 5\r\n7 8 9\r\n"},
        {"JASC: a fourth value", PALETTE_KIND_JASC, "JASC-PAL\r\n0100\r\n3\r\n1 2 3 4\r\n4 5 6\r\n7 8 9\r\n"},
        {"JASC: a sign", PALETTE_KIND_JASC, "JASC-PAL\r\n0100\r\n3\r\n1 +2 3\r\n4 5 6\r\n7 8 9\r\n"},
        {"JASC: a blank line among the colours", PALETTE_KIND_JASC, "JASC-PAL\r\n0100\r\n3\r\n1 2 3\r\n\r\n" + three},
        {"JASC: a NUL byte in a number", PALETTE_KIND_JASC,
         Literal("JASC-PAL\r\n0100\r\n1\r\n1 2 3\0 4\r\n")},
        {"JASC: empty", PALETTE_KIND_JASC, ""},
        {"GIMP: no magic", PALETTE_KIND_GIMP, "Name: x\n1 2 3\n"},
        {"GIMP: another magic", PALETTE_KIND_GIMP, "GIMP palette\n1 2 3\n"},
        {"GIMP: a word for a colour", PALETTE_KIND_GIMP, "GIMP Palette\nred green blue\n"},
        {"GIMP: a component over 255", PALETTE_KIND_GIMP, "GIMP Palette\n1 2 3\n1000 0 0 Big\n"},
        {"GIMP: a name run into the blue", PALETTE_KIND_GIMP, "GIMP Palette\n1 2 3Red\n"},
        {"GIMP: empty", PALETTE_KIND_GIMP, ""},
        // Reading stops in good time, whatever the file is.
        {"GIMP: an endless line", PALETTE_KIND_GIMP, "GIMP Palette\n1 2 3 " + std::string(2 << 20, 'x')},
        {"GIMP: colours only after a megabyte", PALETTE_KIND_GIMP,
         "GIMP Palette\n" + std::string(1 << 20, '\n') + "1 2 3\n"},
        {"JASC: the magic line of a megabyte", PALETTE_KIND_JASC,
         "JASC-PAL" + std::string(1 << 20, ' ') + "\r\n0100\r\n0\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Read(c.kind, Write("bad", Text(c.file))), PALETTE_READ_INVALID);
        ExpectUnchanged();
    }
}

// What paint programs leave around the colours: a byte order mark, blanks
// at the ends of lines, a last line without its line end, a GIMP palette
// with no colours at all.
TEST_F(TextPaletteTest, TextAroundTheColoursIsTolerated)
{
    ASSERT_EQ(Read(PALETTE_KIND_JASC, Write("a.pal", Text("\xEF\xBB\xBFJASC-PAL \r\n0100\r\n2\r\n 1  2\t3 \r\n4 5 6"))),
              PALETTE_READ_OK);
    // The text gives red, green, blue while the entry lists blue first, so "1 2 3" becomes red 1,
    // green 2, blue 3.
    ExpectEntries({{.blue = 3, .green = 2, .red = 1, .reserved = 0}, {.blue = 6, .green = 5, .red = 4, .reserved = 0}});

    std::memcpy(palette, original, sizeof palette);
    ASSERT_EQ(Read(PALETTE_KIND_GIMP, Write("empty.gpl", Text("GIMP Palette\r\nName: nothing\r\n#\r\n"))),
              PALETTE_READ_OK);
    ExpectUnchanged();

    // A colour's name longer than a line is held is passed over whole.
    ASSERT_EQ(Read(PALETTE_KIND_GIMP, Write("long.gpl", Text("GIMP Palette\n1 2 3 " + std::string(5000, 'x') +
                                                               "\n4 5 6\n"))),
              PALETTE_READ_OK);
    // The tail of the long name must not be taken for a new line, and "4 5 6" after it must still
    // become entry 1.
    ExpectEntries({{.blue = 3, .green = 2, .red = 1, .reserved = 0}, {.blue = 6, .green = 5, .red = 4, .reserved = 0}});
}

}  // namespace
