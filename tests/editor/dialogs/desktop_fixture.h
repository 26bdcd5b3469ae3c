// The desktop in the program's own parts: the toolkit's fixture (the screen
// up, distinct GUI colours, a recording handler) with a desktop over the
// whole screen as MainDesktop, the scratch buffer, and the mouse driver's
// state set by hand, as its handler would leave it after the events of one
// frame.
#pragma once
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <vector>

#include "editor/dialogs/desktop.h"
#include "editor/editor_state.h"
#include "editor/gui_colors.h"
#include "gfx/display/graphics_mode.h"
#include "gfx/display/image.h"
#include "gfx/gui/gui_fixture.h"
#include "gfx/input/keyboard.h"
#include "gfx/input/mouse.h"
#include "platform/host/host.h"
#include "platform/memory.h"

class DesktopTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        DesktopState = {};
        MouseEvents = 0;
        MouseButtons = 0;
        FlushKeys();
        ScratchBuffer = static_cast<uint8_t*>(AllocateMemory(SCRATCH_BUFFER_SIZE));
        desktop = MainDesktop = CreateDesktop(0, 0, 320, 200);
        ASSERT_NE(desktop, nullptr);
        // The test's own colours stay: the desktop would compute them anew.
        GuiColorsValid = 1;
    }
    void TearDown() override
    {
        DestroyDesktop(desktop);
        MainDesktop = nullptr;
        FreeMemory(ScratchBuffer);
        ScratchBuffer = nullptr;
        DesktopState = {};
        MouseEvents = 0;
        MouseButtons = 0;
        ClearKeyState();
        FlushKeys();
        EXPECT_EQ(LeakedBlocks(), 0);
        GuiTest::TearDown();
    }

    // A window made by the recording handler as a dialog's, put on top.
    Window* Add(int32_t id, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t flags = 7)
    {
        Window* window = NewWindow(nullptr, nullptr, x, y, width, height, flags, id, RecordingWindowHandler);
        AddWindow(desktop, window);
        return window;
    }

    std::vector<int32_t> Stack() const
    {
        std::vector<int32_t> ids;
        for (Window* w = desktop->head; w; w = w->next)
            ids.push_back(w->id);
        return ids;
    }

    // The mouse driver's state after a left press, a release or a move.
    static void PressAt(int32_t x, int32_t y)
    {
        MouseX = MousePressX = x;
        MouseY = MousePressY = y;
        MouseButtons |= MOUSE_BUTTON_LEFT;
        MouseEvents |= MOUSE_EVENT_LEFT_DOWN;
    }
    static void ReleaseAt(int32_t x, int32_t y)
    {
        MouseX = MouseReleaseX = x;
        MouseY = MouseReleaseY = y;
        MouseButtons &= ~MOUSE_BUTTON_LEFT;
        MouseEvents |= MOUSE_EVENT_LEFT_UP;
    }
    static void MoveTo(int32_t x, int32_t y)
    {
        MouseX = x;
        MouseY = y;
        MouseEvents |= MOUSE_EVENT_MOVE;
    }

    Desktop* desktop = nullptr;
};

// The modal loop on that desktop, each frame it shows kept and the test's
// input for the next step given after it, so that a press and a release can
// come between the same two frames (a script gives each its own tick). Past
// MOST_FRAMES frames the host's close request ends a dialog that does not
// end, so a fault cannot hang the test.
template <size_t MOST_FRAMES>
class ModalFramesTest : public DesktopTest {
protected:
    void SetUp() override
    {
        DesktopTest::SetUp();
        ClearHostCloseRequest();
        frames.clear();
        afterFrame.clear();
        showScreen = UpdateScreen;
        UpdateScreen = KeepFrame;
    }
    void TearDown() override
    {
        UpdateScreen = showScreen;
        ClearHostCloseRequest();
        afterFrame.clear();
        DesktopTest::TearDown();
    }

    // Keeps the frame, then runs what the test planned after it.
    static void KeepFrame()
    {
        frames.emplace_back(Screen->pixels, Screen->pixels + SCRATCH_BUFFER_SIZE);
        const size_t shown = frames.size();
        if (shown <= afterFrame.size() && afterFrame[shown - 1])
            afterFrame[shown - 1]();
        if (shown >= MOST_FRAMES)
            RequestHostClose();
    }

    static inline std::vector<std::vector<uint8_t>> frames;
    static inline std::vector<std::function<void()>> afterFrame;
    static inline void (*showScreen)() = nullptr;
};
