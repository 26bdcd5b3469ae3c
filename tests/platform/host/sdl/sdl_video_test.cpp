// The window's geometry without a window: where the picture lies in a window
// of any size, the scale a new window gets, and the mapping with nothing on
// show. The real window is tested under Xvfb (sdl_window_test.cpp).
#include "platform/host/sdl/sdl_video.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each row pairs a window and picture size with the rectangle the picture must fill. `what` is
// printed with each failed check, so a failure names its row.
struct ViewportCase {
    const char* what;
    int windowWidth, windowHeight, pictureWidth, pictureHeight;
    PictureRect expected;
};

// The tighter axis sets the scale, which need not be whole: for 1000x700 the ratios are 3.125 and
// 3.5, so the picture is 1000x625 and the 75 spare rows put it at y = 37, rounded down. At 641
// wide the one spare column stays on the right, so x is 0.
const ViewportCase VIEWPORT_CASES[] = {
    {"an exact integer scale", 640, 400, 320, 200, {0, 0, 640, 400}},
    {"a wider window: bars left and right", 900, 400, 320, 200, {130, 0, 640, 400}},
    {"a taller window: bars above and below", 640, 600, 320, 200, {0, 100, 640, 400}},
    {"a window between scales", 1000, 700, 320, 200, {0, 37, 1000, 625}},
    {"an odd remainder is split", 641, 400, 320, 200, {0, 0, 640, 400}},
    {"smaller than the picture", 160, 160, 320, 200, {0, 30, 160, 100}},
    {"a 4:3 picture in a wide window", 1280, 480, 640, 480, {320, 0, 640, 480}},
    {"no picture", 640, 400, 0, 0, {0, 0, 0, 0}},
    {"a window of no size", 0, 0, 320, 200, {0, 0, 0, 0}},
};

TEST(PictureViewport, KeepsThePictureCentredAtItsAspectRatio)
{
    for (const ViewportCase& c : VIEWPORT_CASES) {
        PictureRect r = PictureViewport(c.windowWidth, c.windowHeight, c.pictureWidth, c.pictureHeight);
        EXPECT_EQ(r.x, c.expected.x) << c.what;
        EXPECT_EQ(r.y, c.expected.y) << c.what;
        EXPECT_EQ(r.w, c.expected.w) << c.what;
        EXPECT_EQ(r.h, c.expected.h) << c.what;
        // These two hold the table to account as well: an expected rectangle overhanging its
        // window would fail here even if the function returned it.
        EXPECT_LE(r.x + r.w, c.windowWidth) << c.what;
        EXPECT_LE(r.y + r.h, c.windowHeight) << c.what;
    }
}

// A null `kelpScale` stands for the variable being unset.
struct ScaleCase {
    const char* kelpScale;
    int desktopWidth, desktopHeight;
    int expected;
};

// Unset, the scale is the smaller whole quotient by 320x200: 1920x1080 gives 6 and 5, hence 5.
const ScaleCase SCALE_CASES[] = {
    {nullptr, 1280, 1024, 4},  // width decides
    {nullptr, 1920, 1080, 5},  // height decides
    {nullptr, 3840, 2160, 10},
    {nullptr, 800, 600, 2},
    {nullptr, 640, 480, 2},
    {nullptr, 320, 200, 2},  // at least 2
    {nullptr, 0, 0, 2},
    {"", 1920, 1080, 5},
    {"3", 1920, 1080, 3},
    {"1", 1920, 1080, 1},
    {"16", 640, 480, 16},
    {"7", 320, 200, 7},  // asked for, so taken even if it does not fit
};

TEST(WindowScale, TakesKelpScaleOrTheLargestFitOfAtLeastTwo)
{
    // Without a picture size the call counts on 320x200.
    for (const ScaleCase& c : SCALE_CASES)
        EXPECT_EQ(WindowScale(c.kelpScale, c.desktopWidth, c.desktopHeight), c.expected)
            << (c.kelpScale ? c.kelpScale : "(unset)") << " on " << c.desktopWidth << "x" << c.desktopHeight;
}

// The floor of 2 holds for small pictures only: 800x600 on 1280x1024 fits 1.6 times and gets 1.
TEST(WindowScale, ALargerPictureGetsTheLargestScaleThatFitsAndAtLeastOne)
{
    const struct {
        const char* kelpScale;
        int desktopWidth, desktopHeight, pictureWidth, pictureHeight;
        int expected;
    } cases[] = {
        {nullptr, 1920, 1080, 640, 480, 2},
        {nullptr, 1280, 1024, 640, 480, 2},
        {nullptr, 1280, 1024, 800, 600, 1},
        {nullptr, 1280, 1024, 1024, 768, 1},
        {nullptr, 800, 600, 1024, 768, 1},  // larger than the desktop: 1
        {nullptr, 3840, 2160, 1024, 768, 2},
        {nullptr, 640, 480, 320, 240, 2},   // small: at least 2
        {nullptr, 1280, 1024, 320, 200, 4}, // the default picture
        {"3", 1280, 1024, 1024, 768, 3},    // asked for
    };
    for (const auto& c : cases)
        EXPECT_EQ(WindowScale(c.kelpScale, c.desktopWidth, c.desktopHeight, c.pictureWidth, c.pictureHeight),
                  c.expected)
            << c.pictureWidth << "x" << c.pictureHeight << " on " << c.desktopWidth << "x" << c.desktopHeight;
}

// Seven bad values yield one message, naming the first, so the order of the list matters. The
// other tests here pass no bad value, which would use up that single report.
TEST(WindowScale, ABadKelpScaleIsReportedOnceAndIgnored)
{
    ::testing::internal::CaptureStderr();
    for (const char* bad : {"0", "17", "abc", "2x", "-3", "99999999999999999999", " 2"})
        EXPECT_EQ(WindowScale(bad, 1920, 1080), 5) << bad;
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "KELP_SCALE=0 is not a whole number from 1 to 16; using 5.\n");
}

TEST(SdlWindowToPicture, WithNoWindowThereIsNoPicture)
{
    // The odd start values show that the outputs are left alone, unlike a point on the bars of an
    // open window, which also returns false but gets clamped coordinates.
    int px = -7, py = -7;
    EXPECT_FALSE(SdlWindowToPicture(10, 10, &px, &py));
    EXPECT_EQ(px, -7);
    EXPECT_EQ(py, -7);
}

}  // namespace
