// The picture on display written as PNG, read back as stored and checked
// against video memory and the DAC set through their own interfaces.
#include "platform/host/headless/display_png.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/host/png_file.h"
#include "platform/host/text_picture_model.h"
#include "platform/int10_video_bios.h"
#include "platform/interrupts.h"
#include "platform/ports.h"
#include "platform/registers.h"
#include "platform/text_screen.h"
#include "platform/vga.h"
#include "platform/vga_dac.h"
#include "support/fresh_machine.h"
#include "support/program_run.h"

namespace {

namespace fs = std::filesystem;

// A fresh machine and an empty scratch folder for the test's files.
class DisplayPngTest : public FreshMachine {
protected:
    std::string PathOf(const char* name) const { return folder_ / name; }
    // Counts only what lies directly in the folder, subfolders included, so a temporary file left
    // beside the target would raise the number.
    size_t FilesInFolder() const
    {
        return static_cast<size_t>(std::distance(fs::directory_iterator(folder_.Path()), fs::directory_iterator()));
    }

    ScratchFolder folder_;
};

// Turns a six-bit DAC level into eight bits by repeating its top two bits at the bottom, so both
// ends of the range are reached: 0 stays 0, 32 becomes 128 | 2 = 130, and 63 becomes 252 | 3 =
// 255. A plain shift would stop at 252.
uint8_t Widened(uint8_t c)
{
    return static_cast<uint8_t>((c << 2) | (c >> 4));
}

// Mode 13h with every pixel value somewhere and a DAC unlike the BIOS's.
void ShowTestFrame()
{
    // The mode is set first because a BIOS mode set clears video memory and loads its own colours,
    // which would undo both loops.
    SetVideoMode(VIDEO_MODE_320X200X8);
    // Column XOR row, cut to a byte: row 0 alone runs through 0 to 255, and no two rows are alike,
    // so a shifted or swapped row shows up.
    for (int i = 0; i < 64000; ++i)
        VideoMemory()[i] = static_cast<uint8_t>((i % 320) ^ (i / 320));
    // The channels run differently, so exchanged ones are caught: entry 1 is 1, 3, 62 and entry 63
    // is 63, 61, 0.
    for (int i = 0; i < 256; ++i)
        SetDacEntry(i, {static_cast<uint8_t>(i % 64), static_cast<uint8_t>((i * 3) % 64),
                        static_cast<uint8_t>(63 - i % 64)});
}

TEST_F(DisplayPngTest, AnEightBitModeIsAnIndexedPngOfTheVideoMemoryBytes)
{
    ShowTestFrame();
    std::string path = PathOf("frame.png");
    ASSERT_EQ(WriteDisplayPng(path.c_str()), 0) << DisplayPngFailure();
    EXPECT_STREQ(DisplayPngFailure(), "");
    PngFile png;
    ASSERT_TRUE(ReadPngFile(path.c_str(), &png));
    EXPECT_EQ(png.width, 320u);
    EXPECT_EQ(png.height, 200u);
    EXPECT_EQ(png.colorType, PNG_COLOR_TYPE_PALETTE);
    EXPECT_EQ(png.bitDepth, 8);
    ASSERT_EQ(png.bytes.size(), 64000u);
    for (int i = 0; i < 64000; ++i)
        ASSERT_EQ(png.bytes[i], VideoMemory()[i]) << "pixel " << i;
    ASSERT_EQ(png.palette.size(), 256u);
    for (int i = 0; i < 256; ++i) {
        DacColor dac = DacEntry(i);
        EXPECT_EQ(png.palette[i].red, Widened(dac.red)) << "entry " << i;
        EXPECT_EQ(png.palette[i].green, Widened(dac.green)) << "entry " << i;
        EXPECT_EQ(png.palette[i].blue, Widened(dac.blue)) << "entry " << i;
    }
    EXPECT_EQ(png.palette[63].red, 255) << "63 widens to full intensity";
    EXPECT_EQ(FilesInFolder(), 1u) << "no partial file is left beside it";
}

// The mask is ANDed with the pixel value before the DAC lookup, so the PNG keeps the bytes and
// carries the effect in its palette. With mask 0x0F, entry 0x35 must hold the colour of DAC entry
// 5, whose red level 5 widens to 20.
TEST_F(DisplayPngTest, ThePaletteShowsWhatThePixelMaskLetsThrough)
{
    ShowTestFrame();
    OutPortByte(DAC_PIXEL_MASK_PORT, 0x0F);
    std::string path = PathOf("masked.png");
    ASSERT_EQ(WriteDisplayPng(path.c_str()), 0) << DisplayPngFailure();
    PngFile png;
    ASSERT_TRUE(ReadPngFile(path.c_str(), &png));
    EXPECT_EQ(png.bytes[321], VideoMemory()[321]) << "pixel values stay the bytes";
    ASSERT_EQ(png.palette.size(), 256u);
    for (int i = 0; i < 256; ++i) {
        DacColor shown = DacEntry(i & 0x0F);
        EXPECT_EQ(png.palette[i].red, Widened(shown.red)) << "entry " << i;
        EXPECT_EQ(png.palette[i].green, Widened(shown.green)) << "entry " << i;
        EXPECT_EQ(png.palette[i].blue, Widened(shown.blue)) << "entry " << i;
    }
}

// VBE mode `mode` set through the BIOS, with bytes in memory that differ
// from pixel to pixel.
void ShowVbeMode(uint16_t mode)
{
    Registers regs{};
    // Function 4F02h sets the VBE mode held in BX; 004Fh back in AX means that the function exists
    // and succeeded.
    regs.ax = 0x4F02;
    regs.bx = mode;
    RealModeInterrupt(VIDEO_BIOS_INTERRUPT, regs);
    ASSERT_EQ(regs.ax, 0x004F);
    // i * 29 alone repeats every 256 bytes, so rows whose length is a multiple of 256 would all
    // look alike. i / 997 moves the pattern on by one every 997 bytes: byte 0 is 0, but byte 2048
    // is 2.
    for (uint32_t i = 0; i < VideoMemorySize(); ++i)
        VideoMemory()[i] = static_cast<uint8_t>(i * 29 + i / 997);
}

TEST_F(DisplayPngTest, EveryVbeModeIsWrittenAtItsOwnSizeAndDepth)
{
    const struct {
        uint16_t mode;
        uint32_t width, height;
        int colorType;
    } cases[] = {
        {0x101, 640, 480, PNG_COLOR_TYPE_PALETTE}, {0x113, 800, 600, PNG_COLOR_TYPE_RGB},
        {0x117, 1024, 768, PNG_COLOR_TYPE_RGB},    {0x112, 640, 480, PNG_COLOR_TYPE_RGB},
        {0x121, 800, 600, PNG_COLOR_TYPE_RGB},     {0x130, 320, 200, PNG_COLOR_TYPE_PALETTE},
    };
    for (const auto& c : cases) {
        ShowVbeMode(c.mode);
        std::string path = PathOf("vbe.png");
        ASSERT_EQ(WriteDisplayPng(path.c_str()), 0) << DisplayPngFailure();
        PngFile png;
        ASSERT_TRUE(ReadPngFile(path.c_str(), &png));
        EXPECT_EQ(png.width, c.width) << std::hex << c.mode;
        EXPECT_EQ(png.height, c.height) << std::hex << c.mode;
        EXPECT_EQ(png.colorType, c.colorType) << std::hex << c.mode;
        VideoPicture picture;
        // The expected colours come from DisplayedRow for the same mode and memory, so palette and
        // RGB pictures share one comparison.
        ASSERT_TRUE(DisplayedPicture(&picture));
        std::vector<uint32_t> row(c.width);
        // Every seventh row is compared; of 480 rows that makes 69, from 0 to 476.
        for (uint32_t y = 0; y < c.height; y += 7) {
            DisplayedRow(picture, static_cast<int>(y), row.data());
            for (uint32_t x = 0; x < c.width; ++x)
                ASSERT_EQ(png.Rgb(x, y), row[x]) << std::hex << c.mode << std::dec << " at " << x << "," << y;
        }
    }
}

TEST_F(DisplayPngTest, AnExistingFileIsReplacedWhole)
{
    std::string path = PathOf("old.png");
    // The temporary stream closes with the statement, so the old bytes are in the file before the
    // PNG is written. They outnumber even an uncompressed frame (64000 pixels, 200 filter bytes, a
    // 768-byte palette), so an overwrite that kept the old tail would leave the size at 100000.
    std::ofstream(path) << std::string(100000, 'x');
    ShowTestFrame();
    ASSERT_EQ(WriteDisplayPng(path.c_str()), 0) << DisplayPngFailure();
    PngFile png;
    EXPECT_TRUE(ReadPngFile(path.c_str(), &png));
    EXPECT_LT(fs::file_size(path), 100000u);
}

TEST_F(DisplayPngTest, FailuresSayWhyAndLeaveNothingBehind)
{
    std::string folderAsTarget = PathOf("a-folder");
    fs::create_directory(folderAsTarget);
    fs::create_directory(PathOf("a-folder/inside"));
    const struct {
        const char* what;
        std::string path;
    } cases[] = {
        {"a missing folder", PathOf("missing/frame.png")},
        {"a folder in the way", folderAsTarget},
        {"an empty name", ""},
        {"a name too long for the system", PathOf(std::string(300, 'n').c_str())},
    };
    ShowTestFrame();
    for (const auto& c : cases) {
        EXPECT_EQ(WriteDisplayPng(c.path.c_str()), -1) << c.what;
        EXPECT_STRNE(DisplayPngFailure(), "") << c.what;
        // The one entry is a-folder itself; the folder inside it is not counted.
        EXPECT_EQ(FilesInFolder(), 1u) << c.what << ": nothing new in the folder";
    }
    EXPECT_TRUE(fs::is_directory(PathOf("a-folder/inside"))) << "the folder is untouched";
}

// Text mode has a picture too: the text screen's, in RGB.
TEST_F(DisplayPngTest, TextModeWritesTheTextScreensPicture)
{
    using namespace text_picture_model;
    TextScreenModel model;
    model.cursorShown = true;
    TextCell* cells = TextScreenCells();
    for (int i = 0; i < 3; ++i) {
        // Row 24, columns 77 to 79 are the last cells of the 80 by 25 screen, indexes 1997 to
        // 1999, so a picture cut short at the right or bottom fails. The cast keeps 0xDB from
        // turning negative where char is signed.
        cells[80 * 24 + 77 + i] = {static_cast<uint8_t>("K\xDB\x01"[i]), 0xCE};
        model.Write(24, 77 + i, std::string(1, "K\xDB\x01"[i]), 0xCE);
    }
    std::string path = PathOf("text.png");
    ASSERT_EQ(WriteDisplayPng(path.c_str()), 0) << DisplayPngFailure();
    PngFile png;
    ASSERT_TRUE(ReadPngFile(path.c_str(), &png));
    EXPECT_EQ(png.colorType, PNG_COLOR_TYPE_RGB);
    EXPECT_TRUE(ShowsTextScreen(int(png.width), int(png.height),
                                [&](int x, int y) { return png.Rgb(uint32_t(x), uint32_t(y)); }, model,
                                "DisplayPngTest-text"));
}

}  // namespace
