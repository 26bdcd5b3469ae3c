// The PC's character set and the host's UTF-8: each code's character is the
// one the text mode's font was drawn for (the font's generator's own table,
// asked through python3), UTF-8 is decoded strictly, and a host text shows
// through code page 437 where it can, "?" for the rest.
#include "platform/pc_text.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "support/program_run.h"

namespace {

TEST(PcTextTest, EachCodeIsTheCharacterTheTextFontDraws)
{
    if (RunProgram({"python3", "--version"}).status != 0)
        GTEST_SKIP() << "python3 is not installed";
    const ProgramRun run = RunProgram(
        {"python3", "-c",
         "import sys; sys.path.insert(0, '" KELP_SOURCE_DIR "/tools'); import make_text_font as m; "
         "print(' '.join(str(ord(m.character_of(c))) for c in range(1, 256)))"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::istringstream codes(run.out);
    for (int code = 1; code < 256; ++code) {
        uint32_t expected = 0;
        ASSERT_TRUE(codes >> expected) << "code " << code;
        EXPECT_EQ(UnicodeOfPcCharacter(static_cast<uint8_t>(code)), expected) << "code " << code;
    }
    EXPECT_EQ(UnicodeOfPcCharacter(0), uint32_t{' '}) << "00h shows as a blank";
}

TEST(PcTextTest, PrintableCodesComeBackFromTheirCharacters)
{
    for (int code = 0x20; code < 0x100; ++code) {
        if (code == 0x7F)
            continue;
        EXPECT_EQ(PcCharacterOfUnicode(UnicodeOfPcCharacter(static_cast<uint8_t>(code))), code) << code;
    }
    // The glyphs of the control codes and of 7Fh are no printable codes.
    for (uint32_t character : {0x263Au, 0x2302u, 0x01u, 0x7Fu, 0x00u, 0x65E5u, 0x1F600u})
        EXPECT_EQ(PcCharacterOfUnicode(character), -1) << character;
}

TEST(PcTextTest, Utf8IsDecodedStrictly)
{
    struct Case {
        std::string bytes;
        size_t taken;
        uint32_t character;
    };
    const Case cases[] = {
        {"A", 1, 'A'},
        {"\xC3\xAA", 2, 0xEA},
        {"\xE2\x94\x80", 3, 0x2500},
        {"\xF0\x9F\x98\x80", 4, 0x1F600},
        {"\xC3", 0, 0},              // cut short
        {"\xAA", 0, 0},              // a continuation alone
        {"\xC0\x80", 0, 0},          // NUL, overlong
        {"\xE0\x80\xAF", 0, 0},      // "/", overlong
        {"\xED\xA0\x80", 0, 0},      // a surrogate
        {"\xF4\x90\x80\x80", 0, 0},  // past U+10FFFF
        {"\xFF", 0, 0},
        {"\xC3\x41", 0, 0},          // a lead without its continuation
    };
    for (const Case& c : cases) {
        uint32_t character = 0;
        EXPECT_EQ(DecodeUtf8(c.bytes.data(), c.bytes.size(), &character), c.taken) << c.bytes;
        if (c.taken) {
            EXPECT_EQ(character, c.character) << c.bytes;
        }
    }
}

TEST(PcTextTest, AHostTextShowsThroughTheCodePageOrAsQuestionMarks)
{
    struct Case {
        const char* host;
        const char* shown;
    };
    const Case cases[] = {
        {"plain.smc", "plain.smc"},
        {"For\xC3\xAAt \xCE\xA9.smc", "For\x88t \xEA.smc"},   // e circumflex, omega
        {"\xC3\x9C" "ber \xE2\x94\x82", "\x9A" "ber \xB3"},     // U umlaut, a box line
        {"\xE6\x97\xA5\xE6\x9C\xAC.smc", "??.smc"},            // no Japanese in the set
        {"\xFF" "a\xC3", "?a?"},                                // no UTF-8: a byte each
        {"tab\there", "tab?here"},                              // controls are not shown
        {"\xE2\x98\xBA", "?"},                                  // a glyph of a control code
    };
    for (const Case& c : cases) {
        char shown[64];
        ShowHostText(c.host, shown, sizeof shown);
        EXPECT_EQ(std::string(shown), c.shown) << c.host;
    }
    char small[4];
    EXPECT_EQ(ShowHostText("For\xC3\xAAt", small, sizeof small), 3u);
    EXPECT_EQ(std::string(small), "For");
}

}  // namespace
