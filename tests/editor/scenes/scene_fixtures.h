// What the scene tests share: the genuine states of the scene ROMs, the
// emulators' own pictures of them, and the pictures compared at five bits
// a channel (the emulators widen the colour memory's five bits each their
// own way).
#pragma once
#include <png.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/host/png_file.h"
#include "support/program_run.h"

inline std::string SceneFixture(const std::string& name)
{
    return std::string(KELP_SOURCE_DIR) + "/tests/editor/scenes/fixtures/" + name;
}

// Every scene of the fixtures.
inline const std::vector<std::string> SCENE_NAMES = {
    "m1_bg1", "m1_bg2", "m1_bg3", "m1_obj", "m1_all", "m1_all_obj", "m3_bg1", "m3_all", "m7_identity", "m7_scale2",
};

// A state of one emulator and that emulator's picture of its frame.
struct SceneShot {
    std::string emulator;
    std::string state;
    std::string picture;
};

inline std::vector<SceneShot> SceneShots(const std::string& name)
{
    return {
        {"Mednafen", SceneFixture("mednafen_snes/" + name + ".mc0"), SceneFixture("mednafen_snes/" + name + ".png")},
        {"Snes9x", SceneFixture("snes9x/" + name + ".000"), SceneFixture("snes9x/" + name + ".frame.png")},
    };
}

// Whether two pictures agree pixel for pixel in the top five bits of each
// channel; on a mismatch names the first pixel that differs and how many do.
inline ::testing::AssertionResult SameAtFiveBits(const PngFile& actual, const PngFile& expected)
{
    if (actual.width != expected.width || actual.height != expected.height)
        return ::testing::AssertionFailure() << actual.width << " x " << actual.height << " pixels, expected "
                                             << expected.width << " x " << expected.height;
    int differing = 0;
    std::string first;
    for (uint32_t y = 0; y < actual.height; ++y) {
        for (uint32_t x = 0; x < actual.width; ++x) {
            const uint32_t a = actual.Rgb(x, y) >> 3 & 0x1F1F1F, e = expected.Rgb(x, y) >> 3 & 0x1F1F1F;
            if (a == e)
                continue;
            if (differing++ == 0) {
                char text[96];
                std::snprintf(text, sizeof text, "pixel (%u, %u) is %06X, expected %06X", x, y, actual.Rgb(x, y),
                              expected.Rgb(x, y));
                first = text;
            }
        }
    }
    if (differing)
        return ::testing::AssertionFailure() << first << "; " << differing << " pixels differ";
    return ::testing::AssertionSuccess();
}
