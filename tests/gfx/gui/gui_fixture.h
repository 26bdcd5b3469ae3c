// Test support for the window toolkit: a fixture with the real screen image
// up, distinct GUI colours and the pointer out of the way; a handler that
// records every message it gets; a stand-in for the desktop that delivers
// presses, releases, drags and keys as the desktop's step does; and a
// picture of what Screen should hold, compared pixel by pixel.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "gfx/display/draw.h"
#include "gfx/display/error.h"
#include "gfx/display/font.h"
#include "gfx/display/graphics_mode.h"
#include "gfx/display/image.h"
#include "gfx/gui/gui_colors.h"
#include "gfx/gui/window.h"
#include "gfx/input/keyboard.h"
#include "gfx/input/mouse.h"
#include "platform/memory.h"
#include "support/fresh_machine.h"

// The GUI colours as the tests set them: palette indices that differ from
// each other and from the cleared screen (0).
inline constexpr uint32_t BLACK = 10;
inline constexpr uint32_t WHITE = 11;
inline constexpr uint32_t LIGHT_GREY = 12;
inline constexpr uint32_t GREY = 13;
inline constexpr uint32_t DARK_GREY = 14;
inline constexpr uint32_t DARK_CYAN = 15;
inline constexpr uint32_t KHAKI = 16;

// One message as a handler received it.
struct LoggedMessage {
    int32_t id;
    int32_t message;
    WindowValue value;
    bool operator==(const LoggedMessage&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const LoggedMessage& m)
{
    return out << "{id " << m.id << ", msg " << m.message << ", value 0x" << std::hex << m.value
               << std::dec << "}";
}

// Every message that reached a recording handler, in order.
inline std::vector<LoggedMessage> MessageLog;

// Only the messages with the given number.
inline std::vector<LoggedMessage> LoggedOf(int32_t message)
{
    std::vector<LoggedMessage> found;
    for (const LoggedMessage& m : MessageLog)
        if (m.message == message)
            found.push_back(m);
    return found;
}

// Records the message, then routes it as every window does.
inline int32_t RecordingHandler(Window* window, int32_t message, WindowValue value)
{
    MessageLog.push_back({window->id, message, value});
    return DefaultHandler(window, message, value);
}

// Records the message, then behaves as a framed window (a dialog's handler).
inline int32_t RecordingWindowHandler(Window* window, int32_t message, WindowValue value)
{
    MessageLog.push_back({window->id, message, value});
    return WindowHandler(window, message, value);
}

// Refuses to be created.
inline int32_t RefusingHandler(Window* window, int32_t message, WindowValue value)
{
    MessageLog.push_back({window->id, message, value});
    return message == MSG_CREATE ? -1 : 0;
}

class GuiTest : public FreshLibrary {
protected:
    void SetUp() override
    {
        FreshLibrary::SetUp();
        SetGraphicsMode(DRIVER_VGA, 320, 200, 8);
        ASSERT_NE(Screen, nullptr);
        GuiBlack = BLACK;
        GuiWhite = WHITE;
        GuiLightGrey = LIGHT_GREY;
        GuiGrey = GREY;
        GuiDarkGrey = DARK_GREY;
        GuiDarkCyan = DARK_CYAN;
        GuiKhaki = KHAKI;
        MouseX = -1000;
        MouseY = -1000;
        ClearKeyState();
        MessageLog.clear();
        ErrorFlags = 0;
        ErrorText[0] = '\0';
        liveAtStart_ = LiveAllocations();
    }
    void TearDown() override
    {
        FailAllocationAt(0);
        CloseGraphicsMode();
        MessageLog.clear();
        FreshLibrary::TearDown();
    }

    // Blocks the test made and has not freed since SetUp.
    long LeakedBlocks() const { return LiveAllocations() - liveAtStart_; }

    // The error a failing operation should have reported.
    void ExpectMemoryError(const char* text)
    {
        EXPECT_STREQ(ErrorText, text);
        EXPECT_EQ(ErrorFlags & ERROR_MEMORY, ERROR_MEMORY);
    }

private:
    long liveAtStart_ = 0;
};

// Frees a window tree when the test ends.
struct WindowTree {
    Window* window;
    explicit WindowTree(Window* w) : window(w) {}
    ~WindowTree()
    {
        if (window)
            FreeWindow(window);
    }
    WindowTree(const WindowTree&) = delete;
    WindowTree& operator=(const WindowTree&) = delete;
    Window* operator->() const { return window; }
    operator Window*() const { return window; }
};

// Plays the desktop's part for one top-level window at screen position
// (window.x, window.y): the press focuses it and is captured by it, the
// release goes to it when it lies inside, then the capture ends with
// MSG_MOUSE_DONE; held buttons and moves reach the captured window every
// frame; keys reach it while it has the focus.
class DesktopStandIn {
public:
    explicit DesktopStandIn(Window* top) : top_(top) {}

    void Press(int32_t x, int32_t y)
    {
        MouseX = x;
        MouseY = y;
        if (!(top_->flags & WF_FOCUS)) {
            top_->flags |= WF_FOCUS;
            SendMessage(top_, MSG_FOCUS, 0);
        }
        captured_ = true;
        lastX_ = x;
        lastY_ = y;
        SendMessage(top_, MSG_MOUSE_DOWN, PackPoint(x, y));
    }
    // One frame with the button held and the pointer at (x, y).
    void HoldAt(int32_t x, int32_t y)
    {
        MouseX = x;
        MouseY = y;
        if (!captured_)
            return;
        SendMessage(top_, MSG_MOUSE_HELD, PackPoint(x, y));
        if (x != lastX_ || y != lastY_) {
            SendMessage(top_, MSG_MOUSE_DRAG, PackPoint(x, y));
            lastX_ = x;
            lastY_ = y;
        }
    }
    void Release(int32_t x, int32_t y)
    {
        MouseX = x;
        MouseY = y;
        if (top_->x <= x && x < top_->x + top_->width && top_->y <= y &&
            y < top_->y + top_->height)
            SendMessage(top_, MSG_MOUSE_UP, PackPoint(x, y));
        if (captured_)
            SendMessage(top_, MSG_MOUSE_DONE, 0);
        captured_ = false;
    }
    void Click(int32_t x, int32_t y)
    {
        Press(x, y);
        Release(x, y);
    }
    // A key as the desktop sends it: the Shift keys dropped, the character
    // from the shifted table while a Shift key is held, taken as a signed
    // byte.
    void Type(int code)
    {
        if (code == 0x2A || code == 0x36 || !(top_->flags & WF_FOCUS))
            return;
        bool shift = KeyState[0x2A] || KeyState[0x36];
        auto character = static_cast<int8_t>(shift ? KeyToAsciiShifted[code] : KeyToAscii[code]);
        SendMessage(top_, MSG_KEY,
                    static_cast<uint32_t>(code) << 16 | (static_cast<uint16_t>(character)));
    }
    void TypeText(const char* text)
    {
        for (; *text; ++text)
            Type(KeyCodeOf(*text));
    }
    void DrawAll() { DrawWindow(top_, 0, 0); }

    // The key code that types the lower-case letter, digit or space `c`.
    static int KeyCodeOf(char c)
    {
        for (int code = 0; code < KEY_CODES; ++code)
            if (KeyToAscii[code] == static_cast<uint8_t>(c))
                return code;
        ADD_FAILURE() << "no key types '" << c << "'";
        return 0;
    }

private:
    Window* top_;
    bool captured_ = false;
    int32_t lastX_ = 0;
    int32_t lastY_ = 0;
};

// A key held down for a while (Shift for selections).
struct HeldKey {
    int code;
    explicit HeldKey(int c) : code(c) { KeyState[code] = 1; }
    ~HeldKey() { KeyState[code] = 0; }
};

// How many pixels of Screen, in the whole of it or in a rectangle, hold the
// colour (a picture test that expects text checks with it that the text drew
// at all).
inline int ScreenPixelsOf(uint32_t colour, int32_t x = 0, int32_t y = 0, int32_t w = 320,
                          int32_t h = 200)
{
    int n = 0;
    for (int32_t row = y; row < y + h; ++row)
        for (int32_t col = x; col < x + w; ++col)
            n += Screen->pixels[row * Screen->width + col] == colour;
    return n;
}

// What Screen should hold: a copy of it, painted with the coordinates the
// toolkit's drawing rules give, then compared with Screen. Drawn by pixel
// loops of its own; text through the font's DrawText at the expected
// places.
class Picture {
public:
    Picture() : image_(CreateImage(Screen->width, Screen->height, 8))
    {
        std::memcpy(image_->pixels, Screen->pixels,
                    static_cast<size_t>(Screen->width) * Screen->height);
    }
    ~Picture() { DestroyImage(image_); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    void Pixel(int32_t x, int32_t y, uint32_t c)
    {
        if (x >= 0 && x < image_->width && y >= 0 && y < image_->height)
            image_->pixels[y * image_->width + x] = static_cast<uint8_t>(c);
    }
    void Fill(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t c)
    {
        for (int32_t row = y; row < y + h; ++row)
            for (int32_t col = x; col < x + w; ++col)
                Pixel(col, row, c);
    }
    void HLine(int32_t x, int32_t y, int32_t w, uint32_t c) { Fill(x, y, w, 1, c); }
    void VLine(int32_t x, int32_t y, int32_t h, uint32_t c) { Fill(x, y, 1, h, c); }
    // Top and left in `first`, then bottom and right in `second`.
    void Edge(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t first, uint32_t second)
    {
        HLine(x, y, w, first);
        VLine(x, y, h, first);
        HLine(x, y + h - 1, w, second);
        VLine(x + w - 1, y, h, second);
    }
    void Text(const Font* font, const char* text, int32_t x, int32_t y, uint32_t c)
    {
        DrawText(image_, font, text, x, y, c);
    }
    uint8_t At(int32_t x, int32_t y) const { return image_->pixels[y * image_->width + x]; }

    // Screen against the picture; on a mismatch, the first wrong pixels and
    // a map of the rows around the first one (digits: the colour's last
    // digit, '.': 0; upper line Screen, lower line the picture).
    ::testing::AssertionResult MatchesScreen() const
    {
        std::ostringstream wrong;
        int mismatches = 0;
        int firstX = -1, firstY = -1;
        for (int32_t y = 0; y < image_->height; ++y)
            for (int32_t x = 0; x < image_->width; ++x) {
                uint8_t held = Screen->pixels[y * Screen->width + x];
                if (held == At(x, y))
                    continue;
                if (mismatches == 0) {
                    firstX = x;
                    firstY = y;
                }
                if (mismatches++ < 10)
                    wrong << " (" << x << "," << y << ") is " << int{held} << " not "
                          << int{At(x, y)} << ";";
            }
        if (mismatches == 0)
            return ::testing::AssertionSuccess();
        wrong << "\n";
        int32_t left = firstX > 20 ? firstX - 20 : 0;
        for (int32_t y = firstY > 2 ? firstY - 2 : 0; y < firstY + 3 && y < image_->height; ++y) {
            std::string shown, expected;
            for (int32_t x = left; x < left + 60 && x < image_->width; ++x) {
                shown += Glyph(Screen->pixels[y * Screen->width + x]);
                expected += Glyph(At(x, y));
            }
            wrong << "  row " << y << " screen  " << shown << "\n         picture " << expected
                  << "\n";
        }
        return ::testing::AssertionFailure() << mismatches << " pixels differ:" << wrong.str();
    }

private:
    static char Glyph(uint8_t c) { return c == 0 ? '.' : static_cast<char>('0' + c % 10); }
    Image* image_;
};

// The bar's picture at (ax, ay), 11 wide.
inline void PaintBar(Picture& picture, int32_t ax, int32_t ay, int32_t height, bool upHeld,
              bool downHeld, int32_t thumbTop, int32_t thumbLength)
{
    int32_t cx = ax + 5;
    picture.Fill(ax, ay, 11, height, LIGHT_GREY);
    picture.Fill(ax, ay, 11, 10, GREY);
    picture.Edge(ax, ay, 11, 10, upHeld ? DARK_GREY : WHITE, upHeld ? WHITE : DARK_GREY);
    picture.Pixel(cx, ay + 3, BLACK);
    picture.HLine(cx - 1, ay + 4, 3, BLACK);
    picture.HLine(cx - 2, ay + 5, 5, BLACK);
    int32_t down = ay + height - 10;
    picture.Fill(ax, down, 11, 10, GREY);
    picture.Edge(ax, down, 11, 10, downHeld ? DARK_GREY : WHITE, downHeld ? WHITE : DARK_GREY);
    picture.HLine(cx - 2, ay + height - 6, 5, BLACK);
    picture.HLine(cx - 1, ay + height - 5, 3, BLACK);
    picture.Pixel(cx, ay + height - 4, BLACK);
    if (thumbLength > 0) {
        picture.Fill(ax, ay + 10 + thumbTop, 11, thumbLength, GREY);
        picture.Edge(ax, ay + 10 + thumbTop, 11, thumbLength, WHITE, DARK_GREY);
    }
}

// The close box's X: two diagonals of six pixels.
inline void PaintCross(Picture& picture, int32_t left, int32_t top)
{
    for (int32_t i = 0; i < 6; ++i) {
        picture.Pixel(left + 2 + i, top + 2 + i, BLACK);
        picture.Pixel(left + 2 + i, top + 7 - i, BLACK);
    }
}
