// The text mode as the card shows it: the cells at B8000h through the glyph
// table in the 16 text colours (bit 7 a bright background), the cursor
// unless hidden, nothing in a graphics mode, and a new picture only when the
// cells or the cursor changed.
#include <gtest/gtest.h>

#include <string>

#include "platform/console.h"
#include "platform/int10_video_bios.h"
#include "platform/interrupts.h"
#include "platform/host/text_picture_model.h"
#include "platform/text_screen.h"
#include "platform/vga.h"
#include "support/fresh_machine.h"

namespace {

using namespace text_picture_model;

class VgaTextModeTest : public FreshMachine {
protected:
    static void SetMode(uint8_t mode)
    {
        Registers regs{};
        regs.ah = VIDEO_BIOS_SET_MODE;
        regs.al = mode;
        RealModeInterrupt(VIDEO_BIOS_INTERRUPT, regs);
    }
    static void Put(int column, int row, const std::string& text, uint8_t attribute, TextScreenModel* model)
    {
        MoveConsoleCursor(column + 1, row + 1);
        SetConsoleAttribute(attribute);
        PutConsoleText(text.c_str());
        model->Write(row, column, text, attribute);
    }
    // A cell written as video memory holds it: every code, the console's
    // control characters too.
    static void PutCell(int column, int row, uint8_t character, uint8_t attribute, TextScreenModel* model)
    {
        TextScreenCells()[row * TEXT_SCREEN_COLUMNS + column] = {character, attribute};
        model->characters[size_t(row * 80 + column)] = character;
        model->attributes[size_t(row * 80 + column)] = attribute;
    }
    static ::testing::AssertionResult Shows(const TextScreenModel& model, const std::string& name)
    {
        VideoPicture picture{};
        if (!DisplayedTextPicture(&picture))
            return ::testing::AssertionFailure() << "no text picture";
        std::vector<uint32_t> row(size_t(picture.width));
        std::vector<uint32_t> rgb;
        for (int y = 0; y < picture.height; ++y) {
            DisplayedRow(picture, y, row.data());
            rgb.insert(rgb.end(), row.begin(), row.end());
        }
        return ShowsTextScreen(picture.width, picture.height,
                               [&](int x, int y) { return rgb[size_t(y) * picture.width + x]; }, model,
                               "VgaTextModeTest-" + name);
    }
};

TEST_F(VgaTextModeTest, CellsShowTheirGlyphsInTheirAttributesColours)
{
    SetConsoleCursorVisible(false);
    TextScreenModel model;
    // Every code, and every attribute with it: the bright backgrounds of
    // bit 7 included, nothing blinks.
    for (int code = 0; code < 256; ++code) {
        PutCell(code % 64, 2 + code / 64, static_cast<uint8_t>(code), static_cast<uint8_t>(code), &model);
        PutCell(code % 64, 8 + code / 64, static_cast<uint8_t>(code), static_cast<uint8_t>(0xFF - code), &model);
    }
    Put(0, 24, "Bright \xDB\xB1 on blue", 0x9F, &model);
    EXPECT_TRUE(Shows(model, "codes"));
}

TEST_F(VgaTextModeTest, TheCursorShowsInItsCellUnlessHidden)
{
    TextScreenModel model;
    Put(10, 5, "ab", 0x1E, &model);
    // The console leaves the cursor after the text it wrote; the BIOS's
    // normal shape (lines 6 and 7 of eight) is the cell's last four rows.
    model.cursorShown = true;
    model.cursorColumn = 12;
    model.cursorRow = 5;
    EXPECT_TRUE(Shows(model, "cursor"));
    MoveConsoleCursor(11, 6);
    model.cursorColumn = 10;
    model.attributes[5 * 80 + 10] = 0x1E;
    EXPECT_TRUE(Shows(model, "moved"));
    SetConsoleCursorVisible(false);
    model.cursorShown = false;
    EXPECT_TRUE(Shows(model, "hidden"));
}

TEST_F(VgaTextModeTest, AGraphicsModeShowsNoTextPicture)
{
    VideoPicture picture{};
    EXPECT_TRUE(DisplayedTextPicture(&picture));
    SetMode(VIDEO_MODE_320X200X8);
    EXPECT_FALSE(DisplayedTextPicture(&picture));
    SetMode(VIDEO_MODE_TEXT);
    ASSERT_TRUE(DisplayedTextPicture(&picture));
    EXPECT_EQ(picture.width, 640);
    EXPECT_EQ(picture.height, 400);
    // Setting mode 03h blanked the screen.
    TextScreenModel blank;
    blank.cursorShown = true;
    blank.cursorColumn = blank.cursorRow = 0;
    EXPECT_TRUE(Shows(blank, "blank"));
}

// A back end that shows the picture only when video memory changed must see
// a change of the cells, and nothing when they stay as they were.
TEST_F(VgaTextModeTest, OnlyAChangeOfTheScreenCountsAsANewPicture)
{
    VideoPicture picture{};
    ASSERT_TRUE(DisplayedTextPicture(&picture));
    const uint64_t drawn = VideoMemoryGeneration();
    ASSERT_TRUE(DisplayedTextPicture(&picture));
    EXPECT_EQ(VideoMemoryGeneration(), drawn);
    PutConsoleChar('x');
    ASSERT_TRUE(DisplayedTextPicture(&picture));
    EXPECT_NE(VideoMemoryGeneration(), drawn);
    const uint64_t typed = VideoMemoryGeneration();
    SetConsoleCursorVisible(false);
    ASSERT_TRUE(DisplayedTextPicture(&picture));
    EXPECT_NE(VideoMemoryGeneration(), typed);
}

}  // namespace
