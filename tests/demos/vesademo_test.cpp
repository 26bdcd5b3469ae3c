// vesademo end to end, through the real binary in the headless back end:
// each driver's picture of a mode, at the mode's size, the same through
// every driver and the same pattern at every depth; the controller report;
// and the library's message for what the card cannot give.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "vesademo_run.h"

namespace {

std::string Mode(int width, int height, int depth)
{
    return std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(depth);
}

bool SamePicture(const PngFile& a, const PngFile& b)
{
    return a.width == b.width && a.height == b.height && a.colorType == b.colorType && a.bytes == b.bytes &&
           a.palette.size() == b.palette.size() &&
           std::equal(a.palette.begin(), a.palette.end(), b.palette.begin(), [](const png_color& p, const png_color& q) {
               return p.red == q.red && p.green == q.green && p.blue == q.blue;
           });
}

struct ModeCase {
    int width, height, depth;
    int colorType;
};

const ModeCase MODE_CASES[] = {
    {640, 480, 8, PNG_COLOR_TYPE_PALETTE},
    {800, 600, 16, PNG_COLOR_TYPE_RGB},
    {800, 600, 32, PNG_COLOR_TYPE_RGB},
};

TEST(Vesademo, EveryDriverShowsTheModeAtItsSizeAndTheSamePicture)
{
    for (const ModeCase& c : MODE_CASES) {
        std::string mode = Mode(c.width, c.height, c.depth);
        PngFile first;
        for (const char* driver : {"3", "4", "5", "0"}) {
            VesademoRun demo = RunVesademo({driver, mode});
            ASSERT_EQ(demo.run.status, 0) << "driver " << driver << " " << mode << ": " << demo.run.err;
            const PngFile& shot = demo.Shot("pattern");
            EXPECT_EQ(shot.width, static_cast<uint32_t>(c.width)) << "driver " << driver << " " << mode;
            EXPECT_EQ(shot.height, static_cast<uint32_t>(c.height)) << "driver " << driver << " " << mode;
            EXPECT_EQ(shot.colorType, c.colorType) << "driver " << driver << " " << mode;
            if (first.width == 0)
                first = shot;
            else
                EXPECT_TRUE(SamePicture(shot, first)) << "driver " << driver << " " << mode << " differs from driver 3";
        }
    }
}

// The rows of the label under the bars, which names the depth.
constexpr uint32_t LABEL_TOP = 100;
constexpr uint32_t LABEL_BOTTOM = 125;

// The largest difference of a component between two pictures of one size,
// outside the label.
int LargestDifference(const PngFile& a, const PngFile& b)
{
    int largest = 0;
    for (uint32_t y = 0; y < a.height; ++y) {
        if (y >= LABEL_TOP && y < LABEL_BOTTOM)
            continue;
        for (uint32_t x = 0; x < a.width; ++x) {
            uint32_t p = a.Rgb(x, y), q = b.Rgb(x, y);
            for (int shift : {0, 8, 16}) {
                int d = std::abs(int(p >> shift & 0xFF) - int(q >> shift & 0xFF));
                largest = d > largest ? d : largest;
            }
        }
    }
    return largest;
}

TEST(Vesademo, EveryDepthShowsTheSamePattern)
{
    VesademoRun full = RunVesademo({"5", "640x480x32"});
    ASSERT_EQ(full.run.status, 0) << full.run.err;
    const PngFile& reference = full.Shot("pattern");
    ASSERT_EQ(reference.width, 640u);
    // The bars lie at the top from x 8, 78 pixels each, in this order.
    const uint32_t bars[] = {0xFFFFFF, 0xFFFF00, 0x00FFFF, 0x00FF00, 0xFF00FF, 0xFF0000, 0x0000FF, 0x000000};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(reference.Rgb(8 + i * 78 + 39, 50), bars[i]) << "bar " << i;
    // What each depth keeps of a component: 6 bits through the DAC, 5 bits
    // (16 bits keeps six of green, but red and blue have five).
    const struct {
        int depth;
        int tolerance;
    } depths[] = {{8, 3}, {15, 7}, {16, 7}, {24, 0}};
    for (const auto& d : depths) {
        VesademoRun demo = RunVesademo({"5", Mode(640, 480, d.depth)});
        ASSERT_EQ(demo.run.status, 0) << demo.run.err;
        const PngFile& shot = demo.Shot("pattern");
        ASSERT_EQ(shot.width, 640u);
        ASSERT_EQ(shot.height, 480u);
        EXPECT_LE(LargestDifference(shot, reference), d.tolerance) << "depth " << d.depth;
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(shot.Rgb(8 + i * 78 + 39, 50), bars[i]) << "depth " << d.depth << ", bar " << i << " exactly";
    }
}

TEST(Vesademo, ThePatternLiesOnEveryBankOfABankedMode)
{
    // Bank 4 of 640 x 480 x 8 starts at row 409: the ramps and lines reach it.
    VesademoRun demo = RunVesademo({"3", "640x480x8"});
    ASSERT_EQ(demo.run.status, 0) << demo.run.err;
    const PngFile& shot = demo.Shot("pattern");
    ASSERT_EQ(shot.height, 480u);
    int lit = 0;
    for (uint32_t y = 410; y < 470; ++y)
        for (uint32_t x = 1; x < 639; ++x)
            lit += shot.Rgb(x, y) != 0;
    EXPECT_GT(lit, 100);
}

TEST(Vesademo, ItDescribesTheControllerFirst)
{
    VesademoRun demo = RunVesademo({"2", "320x200x8"});
    ASSERT_EQ(demo.run.status, 0) << demo.run.err;
    EXPECT_EQ(demo.run.out,
              "Vesa 2.0 detected.\n"
              "OEM: Kelp model VBE card\n"
              "Video Memory: 4.0 MB\n"
              "Vendor: Kelp\n"
              "Product: Model VBE card\n"
              "ProductRev: Revision 1\n");
    EXPECT_EQ(demo.Shot("pattern").width, 320u);
}

TEST(Vesademo, WhatTheCardCannotGiveEndsWithTheLibrarysMessage)
{
    const struct {
        std::vector<std::string> arguments;
        const char* message;
    } cases[] = {
        {{"5", "1280x1024x8"}, "Mode 1280x1024x8 not supported.\n"},
        {{"0", "640x400x16"}, "Mode 640x400x16 not supported.\n"},
        {{"2", "640x480x8"}, "Plixo only supports 320x200x256 VGA mode.\n"},
        {{"9", "640x480x8"}, "Invalid driver in SetGraphicsMode()\n"},
        {{"4", "1280x1024x32"}, "Mode 1280x1024x32 not supported.\n"},
    };
    for (const auto& c : cases) {
        VesademoRun demo = RunVesademo(c.arguments);
        std::string name = c.arguments[0] + " " + c.arguments[1];
        EXPECT_EQ(demo.run.status, 1) << name;
        EXPECT_NE(demo.run.err.find(c.message), std::string::npos) << name << ": " << demo.run.err;
        EXPECT_TRUE(demo.shots.empty()) << name << ": no picture";
        EXPECT_NE(demo.run.out.find("Vesa 2.0 detected."), std::string::npos) << name;
    }
}

TEST(Vesademo, ACommandLineItCannotReadGetsTheUsage)
{
    const std::vector<std::vector<std::string>> cases = {
        {}, {"3"}, {"3", "640x480"}, {"x", "640x480x8"}, {"3", "640x480x8x"}, {"3", "640X480X8"},
        {"3", "-640x480x8"}, {"3", "640x480x8", "extra"}, {"3 ", "640x480x8"}, {"3", "99999999999x1x8"},
        {"3", "640x480x12"}, {"3", "640x480x0"},
    };
    for (const auto& arguments : cases) {
        VesademoRun demo = RunVesademo(arguments, {"key Space"});
        std::string name;
        for (const std::string& a : arguments)
            name += "'" + a + "' ";
        EXPECT_EQ(demo.run.status, 1) << name;
        EXPECT_EQ(demo.run.out.rfind("Usage: vesademo DRIVER WIDTHxHEIGHTxDEPTH\n", 0), 0u) << name << demo.run.out;
    }
}

TEST(Vesademo, ItShowsThePatternUntilAKeyIsPressed)
{
    // Without a key the script runs out and the back end ends the program.
    VesademoRun waiting = RunVesademo({"4", "640x480x16"}, {"wait 20", "shot still"});
    EXPECT_EQ(waiting.run.status, 3) << waiting.run.err;
    EXPECT_EQ(waiting.Shot("still").width, 640u) << "still showing after 20 ticks";
    VesademoRun left = RunVesademo({"4", "640x480x16"}, {"wait 5", "key Esc"});
    EXPECT_EQ(left.run.status, 0) << left.run.err;
}

}  // namespace
