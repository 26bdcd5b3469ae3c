// Measuring text: word and line widths, and where word wrapping breaks lines,
// checked case by case and against the text box's own layout.
#include "gfx/display/font.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/fresh_machine.h"

namespace {

class TextMeasureTest : public FreshMachine {};

// PropFont's advances, as its table gives them.
int Advances(const char* text)
{
    int sum = 0;
    for (const char* at = text; *at; ++at)
        sum += PropFont.widths[static_cast<uint8_t>(*at)];
    return sum;
}

TEST_F(TextMeasureTest, WordWidthCountsToTheNextSpaceCharacter)
{
    struct Case {
        const char* text;
        int width;
    };
    const Case cases[] = {
        {"", 0},
        {"abc", Advances("abc")},
        // The first character counts even when it is a space; the next
        // space ends the word.
        {" ab cd", Advances(" ab")},
        {"\nab", Advances("\nab")},
        // All six space characters end a word.
        {"ab\tc", Advances("ab")},
        {"ab\nc", Advances("ab")},
        {"ab\vc", Advances("ab")},
        {"ab\fc", Advances("ab")},
        {"ab\rc", Advances("ab")},
        // Codes from 128 up are never spaces, the no-break space included.
        {"\xE9\xCA\xA0x y", Advances("\xE9\xCA\xA0x")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WordWidth(&PropFont, c.text), c.width) << '"' << c.text << '"';
}

TEST_F(TextMeasureTest, LineWidthCountsToTheNextLineFeed)
{
    EXPECT_EQ(LineWidth(&PropFont, ""), 0);
    EXPECT_EQ(LineWidth(&PropFont, "ab cd\tef\nxyz"), Advances("ab cd\tef"));
    EXPECT_EQ(LineWidth(&PropFont, "\nxyz"), 0);
}

TEST_F(TextMeasureTest, TheWidthsCountEvenInAFixedFont)
{
    Font font = PropFont;
    font.flags |= FONT_FIXED;
    EXPECT_EQ(WordWidth(&font, "mi l"), Advances("mi"));
    EXPECT_EQ(LineWidth(&font, "mi l\nx"), Advances("mi l"));
}

struct FitCase {
    const char* text;
    int lines, width, fitted;
};

// FixedFont: every character 8 pixels.
const FitCase FIT_CASES[] = {
    {"ab cdef", 0, 40, 0},
    {"ab cdef", -1, 40, 0},
    {"", 3, 40, 0},
    // 24 + 32 reaches 40: the second line starts at c.
    {"ab cdef", 1, 40, 3},
    {"ab cdef", 2, 40, 7},
    {"ab cdef", 1, 57, 7},
    // A line feed ends a line and is counted on it.
    {"ab\ncd", 1, 40, 3},
    {"ab\ncd", 2, 40, 5},
    // A word longer than the line is not split.
    {"abcdefgh ij", 1, 16, 9},
    {"abcdefgh ij", 2, 16, 11},
};

TEST_F(TextMeasureTest, FitCharsCountsWhatFitsInTheLines)
{
    for (const FitCase& c : FIT_CASES)
        EXPECT_EQ(FitChars(&FixedFont, c.text, c.lines, c.width), c.fitted)
            << '"' << c.text << "\" in " << c.lines << " lines of " << c.width;
}

TEST_F(TextMeasureTest, TheFirstCharacterNeverFollowsASpace)
{
    const char memory[] = " abcdefgh ij";
    EXPECT_EQ(FitChars(&FixedFont, memory + 1, 1, 16), 9);
    EXPECT_EQ(CountWrapLines(&FixedFont, memory + 1, 0, 16), 0);
}

struct CountCase {
    const char* text;
    int count, width, line;
};

const CountCase COUNT_CASES[] = {
    {"ab cdef", 0, 40, 0},
    {"ab cdef", 2, 40, 0},
    // Character 3, c, begins the wrapped second line.
    {"ab cdef", 3, 40, 1},
    {"ab cdef", 7, 40, 1},
    {"ab cdef", 99, 40, 1},
    {"ab cdef", 3, 57, 0},
    // The line feed stands at the end of its line; what follows is on the
    // next.
    {"ab\ncd", 2, 40, 0},
    {"ab\ncd", 3, 40, 1},
    {"a\n\nb", 3, 40, 2},
    {"abcdefgh ij", 8, 16, 0},
    {"abcdefgh ij", 9, 16, 1},
};

TEST_F(TextMeasureTest, CountWrapLinesGivesTheLineOfACharacter)
{
    for (const CountCase& c : COUNT_CASES)
        EXPECT_EQ(CountWrapLines(&FixedFont, c.text, c.count, c.width), c.line)
            << '"' << c.text << "\" at " << c.count << " in lines of " << c.width;
}

// A paragraph of 60 words with a blank line, some long words and runs of
// spaces.
std::string Paragraph()
{
    std::string text;
    const char* words[] = {"Tiles", "are", "decoded", "from", "the", "ROM", "image", "at",
                           "the", "current", "offset,", "eight", "by", "eight", "pixels",
                           "each,", "in", "one", "of", "ten", "formats."};
    for (int i = 0; i < 60; ++i) {
        text += words[i % 21];
        text += i == 29 ? "\n\n" : i % 13 == 12 ? "   " : " ";
    }
    return text + "extraordinarilylongword end";
}

void RecordLine(void* context, int32_t index, uint8_t, int32_t, int32_t y, int32_t)
{
    auto* lines = static_cast<std::vector<int>*>(context);
    lines->at(static_cast<size_t>(index)) = y / 14;
}

// The text field leans on this: line n starts where FitChars says, every
// character of it is on line n for CountWrapLines, and both agree with the
// lines on which the word-wrapping text box draws.
TEST_F(TextMeasureTest, FitCharsCountWrapLinesAndTheTextBoxAgree)
{
    std::string text = Paragraph();
    for (const Font* font : {&FixedFont, &PropFont}) {
        for (int width : {40, 97, 160, 318}) {
            SCOPED_TRACE("width " + std::to_string(width));
            std::vector<int> boxLines(text.size(), -1);
            LayOutTextBox(font, text.c_str(), 0, 0, width, 1 << 20, TEXT_WRAP_WORDS, RecordLine,
                          &boxLines);
            int line = 0;
            for (int i = 0; i < static_cast<int>(text.size()); ++i) {
                while (FitChars(font, text.c_str(), line + 1, width) <= i)
                    ++line;
                ASSERT_EQ(CountWrapLines(font, text.c_str(), i, width), line) << "character " << i;
                if (boxLines[static_cast<size_t>(i)] >= 0) {
                    ASSERT_EQ(boxLines[static_cast<size_t>(i)], line) << "character " << i;
                }
            }
            EXPECT_EQ(FitChars(font, text.c_str(), line + 1, width), static_cast<int>(text.size()));
        }
    }
}

}  // namespace
