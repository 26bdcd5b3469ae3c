// What the scene and map views' real-window tests share: a private Xvfb of
// 640 x 480, and keys, clicks and text sent to kelp's window with xdotool,
// each given time for kelp's polled frames to see it.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/xvfb_session.h"

class SceneWindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* tool : {"Xvfb", "xdotool", "xwd"})
            if (!xvfb_session::OnPath(tool))
                GTEST_SKIP() << tool << " is not installed";
        std::string why;
        ASSERT_TRUE(xvfb_.Start("640x480x24", &why)) << why;
    }

    // Holds the key for several frames, so that the polled key table sees
    // it, then lets it go.
    void Tap(const std::string& keysym)
    {
        xvfb_.Run("xdotool keydown " + keysym);
        std::this_thread::sleep_for(std::chrono::milliseconds(120));
        xvfb_.Run("xdotool keyup " + keysym);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }

    void ClickAt(const std::string& window, int x, int y)
    {
        xvfb_.Run("xdotool mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y) +
                  " click 1");
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }

    void Type(const std::string& text)
    {
        xvfb_.Run("xdotool type --delay 60 " + text);
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }

    xvfb_session::Xvfb xvfb_;
};
