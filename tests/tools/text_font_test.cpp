// The text mode's font: the committed table holds the PC's own character set
// (code page 437: its block, shade and line graphics where that set has
// them, a glyph for every code that shows one), and its generator takes each
// code from the first console font that really draws it, passing over the
// look-alikes a console font lists for characters it lacks.
#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/vga_text_font.h"
#include "support/program_run.h"

namespace {

using Glyph = std::vector<uint8_t>;

Glyph TableGlyph(int code)
{
    return Glyph(TEXT_FONT_GLYPHS[code], TEXT_FONT_GLYPHS[code] + TEXT_FONT_ROWS);
}
Glyph Filled(uint8_t row)
{
    return Glyph(TEXT_FONT_ROWS, row);
}

TEST(TextFontTest, TheTableIsInThePcsOwnCharacterSet)
{
    EXPECT_EQ(TableGlyph(0xDB), Filled(0xFF));  // full block
    EXPECT_EQ(TableGlyph(0xDD), Filled(0xF0));  // left half
    EXPECT_EQ(TableGlyph(0xDE), Filled(0x0F));  // right half
    EXPECT_EQ(TableGlyph(0xB3), Filled(0x18));  // a vertical line down the middle
    Glyph lower = Filled(0xFF);
    std::fill(lower.begin(), lower.begin() + 8, 0);
    EXPECT_EQ(TableGlyph(0xDC), lower);  // lower half
    // A horizontal line: one full row, nothing else.
    const Glyph line = TableGlyph(0xC4);
    EXPECT_EQ(std::count(line.begin(), line.end(), 0xFF), 1);
    EXPECT_EQ(std::count(line.begin(), line.end(), 0x00), TEXT_FONT_ROWS - 1);
    // The double vertical line is two lines, not the single one.
    const Glyph doubled = TableGlyph(0xBA);
    EXPECT_EQ(doubled, Filled(doubled[0]));
    EXPECT_NE(doubled, TableGlyph(0xB3));
    EXPECT_EQ(__builtin_popcount(doubled[0]), 4);
    // The shades grow darker.
    int ink[3] = {};
    for (int shade = 0; shade < 3; ++shade)
        for (uint8_t row : TableGlyph(0xB0 + shade))
            ink[shade] += __builtin_popcount(row);
    EXPECT_LT(ink[0], ink[1]);
    EXPECT_LT(ink[1], ink[2]);
    // Code 0, the space and the no-break space are blank, every other code
    // shows something, and capitals differ from small letters.
    for (int code = 0; code < TEXT_FONT_GLYPH_COUNT; ++code) {
        const bool blank = TableGlyph(code) == Filled(0);
        EXPECT_EQ(blank, code == 0 || code == 0x20 || code == 0xFF) << "code " << code;
    }
    for (int letter = 'A'; letter <= 'Z'; ++letter)
        EXPECT_NE(TableGlyph(letter), TableGlyph(letter + 0x20)) << char(letter);
}

// A PC screen font (version 1) of 256 glyphs, each filled with its own row
// byte, and its table of the characters (UTF-16 units) each glyph draws.
void WritePsf(const std::string& path, const std::map<int, std::pair<uint8_t, std::vector<uint16_t>>>& glyphs)
{
    std::string bytes = {'\x36', '\x04', '\x02', char(TEXT_FONT_ROWS)};
    for (int i = 0; i < 256; ++i) {
        const auto found = glyphs.find(i);
        bytes += std::string(TEXT_FONT_ROWS, char(found == glyphs.end() ? 0 : found->second.first));
    }
    const auto unit = [&](uint16_t u) { bytes += char(u & 0xFF), bytes += char(u >> 8); };
    for (int i = 0; i < 256; ++i) {
        if (const auto found = glyphs.find(i); found != glyphs.end())
            for (uint16_t u : found->second.second)
                unit(u);
        unit(0xFFFF);
    }
    gzFile file = gzopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    gzwrite(file, bytes.data(), unsigned(bytes.size()));
    gzclose(file);
}

// The glyphs of a generated table, by code.
std::map<int, Glyph> ReadTable(const std::string& path)
{
    std::map<int, Glyph> table;
    std::ifstream file(path);
    const std::regex entry(R"(^\s*\{([^}]*)\},\s*// 0x([0-9A-F]{2}))");
    for (std::string line; std::getline(file, line);) {
        std::smatch match;
        if (!std::regex_search(line, match, entry))
            continue;
        Glyph glyph;
        std::istringstream rows(match[1].str());
        for (std::string row; std::getline(rows, row, ',');)
            glyph.push_back(uint8_t(std::stoul(row, nullptr, 16)));
        table[std::stoi(match[2].str(), nullptr, 16)] = glyph;
    }
    return table;
}

TEST(TextFontTest, TheGeneratorTakesEachCodeFromTheFirstFontThatDrawsIt)
{
    if (RunProgram({"python3", "--version"}).status != 0)
        GTEST_SKIP() << "python3 is not installed";
    ScratchFolder folder;
    // The first font draws A and the smiling face, and lists the single and
    // the double vertical line under one glyph: a stand-in.
    WritePsf(folder / "first.psf.gz", {{1, {0x01, {'A'}}}, {2, {0x02, {0x2502, 0x2551}}}, {3, {0x03, {0x263A}}}});
    // The second draws the double line, A again, and the right-pointing
    // triangle under its other code point.
    WritePsf(folder / "second.psf.gz", {{1, {0x04, {0x2551}}}, {2, {0x05, {'A'}}}, {3, {0x06, {0x25B6}}}});
    const std::string output = folder / "table.cpp";
    const ProgramRun run = RunProgram({"python3", KELP_SOURCE_DIR "/tools/make_text_font.py", folder / "first.psf.gz",
                                       folder / "second.psf.gz", "--output", output});
    ASSERT_EQ(run.status, 0) << run.err;
    std::map<int, Glyph> table = ReadTable(output);
    ASSERT_EQ(table.size(), 256u);
    EXPECT_EQ(table['A'], Filled(0x01));
    EXPECT_EQ(table[0x01], Filled(0x03));
    EXPECT_EQ(table[0xBA], Filled(0x04));
    EXPECT_EQ(table[0x10], Filled(0x06));
    // The single line is drawn by no font: blank, and said.
    EXPECT_EQ(table[0xB3], Filled(0x00));
    EXPECT_NE(run.err.find("0xB3"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("0x41"), std::string::npos) << run.err;
}

}  // namespace
