// The SDL input path in a real window under Xvfb: keys sent with xdotool
// reach the keyboard driver as their key codes, and clicks reach the mouse
// driver at the picture's pixel whatever the window's scale.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "gfx/display/graphics_mode.h"
#include "gfx/input/keyboard.h"
#include "gfx/input/mouse.h"
#include "platform/host/host.h"
#include "platform/idle.h"
#include "platform/interrupts.h"
#include "platform/clock.h"
#include "platform/dpmi.h"
#include "platform/host/host_keys.h"
#include "platform/int33_mouse.h"
#include "platform/ports.h"
#include "platform/vga.h"
#include "support/fresh_machine.h"

#include "platform/host/sdl/sdl_input.h"
#include "support/xvfb_session.h"

// The leak checker's switch, present only in sanitizer builds.
extern "C" {
__attribute__((weak)) void __lsan_disable();
__attribute__((weak)) void __lsan_enable();
}

namespace {

// The X and GL libraries under SDL keep some of what they allocate while a
// window is open past the end of the program (some in modules they have
// unloaded by then, so no suppression can name them): the leak checker
// ignores what is allocated while this lives. The library's own allocations
// are checked by the tests without a window.
struct LeakCheckOff {
    LeakCheckOff()
    {
        if (__lsan_disable)
            __lsan_disable();
    }
    ~LeakCheckOff()
    {
        if (__lsan_enable)
            __lsan_enable();
    }
};

using xvfb_session::OnPath;

// An X server of our own for the suite.
std::unique_ptr<xvfb_session::Xvfb> Server;
std::string SkipReason;
bool ServerStarted = false;

std::string XdotoolOutput(const std::string& arguments)
{
    std::string command = "xdotool " + arguments + " 2>/dev/null";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return "";
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    pclose(pipe);
    while (!output.empty() && (output.back() == '\n' || output.back() == ' '))
        output.pop_back();
    return output;
}

class SdlInputTest : public FreshLibrary {
protected:
    static void SetUpTestSuite()
    {
        if (!OnPath("Xvfb"))
            SkipReason = "Xvfb is not installed (Debian package xvfb)";
        else if (!OnPath("xdotool"))
            SkipReason = "xdotool is not installed (Debian package xdotool)";
        else {
            Server = std::make_unique<xvfb_session::Xvfb>();
            std::string why;
            ServerStarted = Server->Start("1280x1024x24", &why);
        }
    }
    static void TearDownTestSuite() { Server.reset(); }

    void SetUp() override
    {
        if (!SkipReason.empty())
            GTEST_SKIP() << SkipReason;
        ASSERT_TRUE(ServerStarted) << "Xvfb did not start";
        setenv("DISPLAY", Server->Display().c_str(), 1);
        ChooseHost("sdl");
        FreshLibrary::SetUp();
        ForgetKeyboardDriver();
        ForgetMouseDriver();
    }

    void TearDown() override
    {
        if (!SkipReason.empty() || !ServerStarted)
            return;
        RemoveMouse();
        CloseGraphicsMode();
        RemoveKeyboard();
        ForgetKeyboardDriver();
        ForgetMouseDriver();
        FreshLibrary::TearDown();
        leakCheckOff.reset();
        ChooseHost("");
        unsetenv("KELP_SCALE");
    }

    // Opens the window at `scale` with the picture of mode 13h on it and
    // finds its X window.
    void OpenWindow(int scale)
    {
        setenv("KELP_SCALE", std::to_string(scale).c_str(), 1);
        leakCheckOff.emplace();
        InstallKeyboard();
        SetGraphicsMode(DRIVER_VGA, 320, 200, 8);
        ASSERT_EQ(GraphicsActive, 1);
        ASSERT_EQ(InstallMouse(), 0);
        UpdateScreen();
        for (int i = 0; i < 10; ++i)
            IdleWait();
        std::string search = "search --onlyvisible --pid " + std::to_string(getpid());
        ASSERT_TRUE(Pump([&] { return !(window = XdotoolOutput(search)).empty(); }, 5000))
            << "no visible window of this process";
        window = window.substr(0, window.find('\n'));
        ASSERT_EQ(Xdotool("windowfocus " + window), 0);
        ASSERT_TRUE(Pump([&] { return XdotoolOutput("getwindowfocus") == window; }, 5000))
            << "the window did not get the focus";
        Pump([] { return false; }, 100);
        FlushKeys();
        ClearKeyState();
        MouseEvents = 0;
    }

    int Xdotool(const std::string& arguments)
    {
        return std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str());
    }

    // Wait points until `done` holds or `millis` have passed.
    template <typename Done>
    bool Pump(Done done, int millis = 3000)
    {
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(millis);
        while (std::chrono::steady_clock::now() < until) {
            IdleWait();
            if (done())
                return true;
        }
        return done();
    }

    std::vector<int> TakeKeys(size_t count)
    {
        Pump([count] { return size_t(KeysWaiting()) >= count; });
        std::vector<int> codes;
        while (KeysWaiting())
            codes.push_back(ReadKeyCode());
        return codes;
    }

    // Clicks X button `button` (1 left, 2 middle, 3 right) at window point
    // (wx, wy) and gives where the press arrived in the picture.
    void Click(int wx, int wy, int32_t* x, int32_t* y, int button = 1)
    {
        static constexpr uint32_t DOWN[] = {0, MOUSE_EVENT_LEFT_DOWN, MOUSE_EVENT_MIDDLE_DOWN, MOUSE_EVENT_RIGHT_DOWN};
        uint32_t down = DOWN[button], up = down << 1;
        ASSERT_EQ(Xdotool("mousemove --window " + window + " " + std::to_string(wx) + " " +
                          std::to_string(wy) + " click " + std::to_string(button)),
                  0);
        ASSERT_TRUE(Pump([up] { return (MouseEvents & up) != 0; }));
        GetMousePressPosition(x, y);
        EXPECT_EQ(MousePressedIn(*x, *y, 1, 1, down), 1);
        EXPECT_EQ(MouseButtons, 0u);
        MouseEvents = 0;
    }

    std::string window;
    std::optional<LeakCheckOff> leakCheckOff;
};

TEST_F(SdlInputTest, KeysArriveAsTheirKeyCodes)
{
    OpenWindow(2);
    struct Sent {
        const char* keysym;
        int code;
    };
    const Sent keys[] = {
        {"Escape", 0x01},   {"1", 0x02},         {"a", 0x1E},          {"Return", 0x1C},
        {"BackSpace", 0x0E}, {"Tab", 0x0F},      {"space", 0x39},      {"F1", 0x3B},
        {"F12", 0x58},      {"Up", 0xC8},        {"Down", 0xD0},       {"Left", 0xCB},
        {"Right", 0xCD},    {"Page_Up", 0xC9},   {"Page_Down", 0xD1},  {"Home", 0xC7},
        {"End", 0xCF},      {"Insert", 0xD2},    {"Delete", 0xD3},     {"KP_Enter", 0x9C},
        {"KP_Divide", 0xB5}, {"KP_Add", 0x4E},   {"KP_Multiply", 0x37}, {"Control_L", 0x1D},
        {"slash", 0x35},    {"grave", 0x29},     {"bracketleft", 0x1A}, {"backslash", 0x2B},
    };
    std::string arguments = "key --delay 20";
    std::vector<int> expected;
    for (const Sent& key : keys) {
        arguments += std::string(" ") + key.keysym;
        expected.push_back(key.code);
    }
    ASSERT_EQ(Xdotool(arguments), 0);
    EXPECT_EQ(TakeKeys(expected.size()), expected);
    // Every key went up again (the last release may wait for the program to
    // look at its input once more).
    Pump([&keys] {
        for (const Sent& key : keys)
            if (KeyState[key.code])
                return false;
        return true;
    });
    for (const Sent& key : keys)
        EXPECT_EQ(KeyState[key.code], 0) << key.keysym;
}

TEST_F(SdlInputTest, ShiftAndHeldKeysReachTheKeyTable)
{
    OpenWindow(2);
    ASSERT_EQ(Xdotool("key shift+a"), 0);
    EXPECT_EQ(TakeKeys(2), (std::vector<int>{0x2A, 0x1E}));
    // Held keys, the right-hand modifiers among them (the host may add a
    // left Ctrl of its own around the right one, so only the table is
    // checked).
    struct Held {
        const char* keysym;
        int code;
    };
    for (Held key : {Held{"Right", 0xCD}, Held{"Control_R", 0x9D}, Held{"Alt_R", 0xB8}}) {
        ASSERT_EQ(Xdotool(std::string("keydown ") + key.keysym), 0);
        EXPECT_TRUE(Pump([key] { return KeyState[key.code] != 0; })) << key.keysym;
        ASSERT_EQ(Xdotool(std::string("keyup ") + key.keysym), 0);
        EXPECT_TRUE(Pump([key] { return KeyState[key.code] == 0; })) << key.keysym;
    }
}

// Taps far shorter than a frame, each key pressed and let go within a
// millisecond, against a loop that polls the held keys once a frame as the
// main view does: every tap is seen held.
TEST_F(SdlInputTest, TapsOfOneMillisecondAllArrive)
{
    OpenWindow(2);
    const char* const keysyms[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};
    const int firstCode = 0x02;
    std::string taps;
    for (const char* keysym : keysyms)
        taps += std::string(" keydown --delay 0 ") + keysym + " sleep 0.001 keyup --delay 0 " + keysym + " sleep 0.04";
    std::atomic<bool> sent = false;
    std::thread typist([&] {
        Xdotool(taps);
        sent = true;
    });
    std::vector<bool> seen(std::size(keysyms), false);
    auto scan = [&] {
        for (size_t i = 0; i < seen.size(); ++i)
            seen[i] = seen[i] || KeyState[firstCode + i];
    };
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!sent && std::chrono::steady_clock::now() < deadline) {
        UpdateScreen();
        scan();
    }
    typist.join();
    for (int frame = 0; frame < 10; ++frame) {
        UpdateScreen();
        scan();
    }
    for (size_t i = 0; i < seen.size(); ++i)
        EXPECT_TRUE(seen[i]) << "the tap of " << keysyms[i] << " was lost";
}

TEST_F(SdlInputTest, AHeldKeyRepeatsItsMakeCode)
{
    OpenWindow(2);
    ASSERT_EQ(Xdotool("keydown a"), 0);
    bool repeated = Pump([] { return KeysWaiting() >= 3; });
    ASSERT_EQ(Xdotool("keyup a"), 0);
    EXPECT_TRUE(Pump([] { return KeyState[0x1E] == 0; }));
    ASSERT_TRUE(repeated) << "the X server sent no repeats";
    while (KeysWaiting())
        EXPECT_EQ(ReadKeyCode(), 0x1E);
}

TEST_F(SdlInputTest, ClickArrivesAtThePicturePixelAtScaleTwo)
{
    OpenWindow(2);
    int32_t x = -1, y = -1;
    Click(2 * 100 + 1, 2 * 50 + 1, &x, &y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 50);
    Click(2 * 319 + 1, 2 * 199 + 1, &x, &y);
    EXPECT_EQ(x, 319);
    EXPECT_EQ(y, 199);
    Click(0, 0, &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

TEST_F(SdlInputTest, ClickArrivesAtThePicturePixelAtScaleThree)
{
    OpenWindow(3);
    int32_t x = -1, y = -1;
    Click(3 * 10 + 2, 3 * 150 + 1, &x, &y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 150);
    Click(3 * 250, 3 * 7 + 2, &x, &y, 3);
    EXPECT_EQ(x, 250);
    EXPECT_EQ(y, 7);
    Click(3 * 319 + 2, 3 * 199 + 2, &x, &y, 2);
    EXPECT_EQ(x, 319);
    EXPECT_EQ(y, 199);
    // Motion alone moves the pointer.
    ASSERT_EQ(Xdotool("mousemove --window " + window + " 301 151"), 0);
    EXPECT_TRUE(Pump([] { return MouseX == 100 && MouseY == 50; }));
}

// Events that a real window cannot be made to send on request: the keys
// with sequences of their own, a repeat flag, a close. No window is needed.
class SdlEventTest : public FreshMachine {
protected:
    void SetUp() override
    {
        FreshMachine::SetUp();
        Bytes.clear();
        SetProtectedModeVector(9, [] { Bytes.push_back(InPortByte(0x60)); });
    }

    static void Key(SDL_Scancode scancode, bool down, bool repeat = false)
    {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.keysym.scancode = scancode;
        event.key.repeat = repeat;
        TranslateSdlInputEvent(event);
    }

    static std::vector<uint8_t> Bytes;
};

std::vector<uint8_t> SdlEventTest::Bytes;

TEST_F(SdlEventTest, PrintScreenAndPauseSendTheirSequences)
{
    Key(SDL_SCANCODE_PRINTSCREEN, true);
    EXPECT_EQ(Bytes, (std::vector<uint8_t>{0xE0, 0x2A, 0xE0, 0x37}));
    Bytes.clear();
    Key(SDL_SCANCODE_PRINTSCREEN, false);
    IdleWait();  // a release waits until the program has looked
    EXPECT_EQ(Bytes, (std::vector<uint8_t>{0xE0, 0xB7, 0xE0, 0xAA}));
    Bytes.clear();
    Key(SDL_SCANCODE_PAUSE, true);
    Key(SDL_SCANCODE_PAUSE, true, true);
    Key(SDL_SCANCODE_PAUSE, false);
    EXPECT_EQ(Bytes, (std::vector<uint8_t>{0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}));
}

TEST_F(SdlEventTest, RepeatsSendTheMakeCodeAgainAndUnknownKeysNothing)
{
    Key(SDL_SCANCODE_UP, true);
    IdleWait();
    Key(SDL_SCANCODE_UP, true, true);
    Key(SDL_SCANCODE_UP, false);
    Key(SDL_SCANCODE_MUTE, true);
    EXPECT_EQ(Bytes, (std::vector<uint8_t>{0xE0, 0x48, 0xE0, 0x48, 0xE0, 0xC8}));
}

// A key let go before the program has looked at its input since it went
// down waits until it has, and what the keyboard sends after the release
// waits behind it; a key held over a look, repeats and all, goes up at once.
// A frame shown counts as a look, as the main view polls after each.
TEST_F(SdlEventTest, ATapShorterThanAFrameIsHeldUntilTheProgramHasLooked)
{
    Key(SDL_SCANCODE_A, true);
    Key(SDL_SCANCODE_A, false);
    Key(SDL_SCANCODE_B, true);
    Key(SDL_SCANCODE_B, false);
    EXPECT_EQ(Bytes, (std::vector<uint8_t>{0x1E}));
    IdleWait();
    EXPECT_EQ(Bytes, (std::vector<uint8_t>{0x1E, 0x9E, 0x30}));
    IdleWait();
    EXPECT_EQ(Bytes, (std::vector<uint8_t>{0x1E, 0x9E, 0x30, 0xB0}));

    Bytes.clear();
    Registers regs{};
    regs.ax = 0x0013;
    RealModeInterrupt(0x10, regs);
    PumpHost();
    Key(SDL_SCANCODE_C, true);
    Key(SDL_SCANCODE_C, false);
    PumpHost();  // a wait point with no look: a retrace wait before the frame
    EXPECT_EQ(Bytes, (std::vector<uint8_t>{0x2E}));
    ReachVideoMemory(DataSelector(), VGA_WINDOW_ADDRESS, 64000)[0] = 1;  // the frame
    PumpHost();
    EXPECT_EQ(Bytes, (std::vector<uint8_t>{0x2E, 0xAE}));

    Bytes.clear();
    Key(SDL_SCANCODE_D, true);
    IdleWait();
    Key(SDL_SCANCODE_D, true, true);
    Key(SDL_SCANCODE_D, false);
    EXPECT_EQ(Bytes, (std::vector<uint8_t>{0x20, 0x20, 0xA0}));

    // A program whose looks the wait points never see gets the release a
    // few frames later all the same.
    Bytes.clear();
    Key(SDL_SCANCODE_E, true);
    Key(SDL_SCANCODE_E, false);
    AdvanceVirtualClock((RELEASE_WAIT_TICKS - 1) * TICK_MICROS);
    PumpHost();
    EXPECT_EQ(Bytes, (std::vector<uint8_t>{0x12}));
    AdvanceVirtualClock(TICK_MICROS);
    PumpHost();
    EXPECT_EQ(Bytes, (std::vector<uint8_t>{0x12, 0x92}));
}

// A mouse button let go before the program has looked at its input since
// it went down stays down until it has, as a key does; what the mouse does
// after that release waits behind it.
TEST_F(SdlEventTest, AClickShorterThanAFrameIsHeldUntilTheProgramHasLooked)
{
    const auto button = [](uint8_t which, bool down) {
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.button = which;
        TranslateSdlInputEvent(event);
    };
    button(SDL_BUTTON_LEFT, true);
    button(SDL_BUTTON_LEFT, false);
    button(SDL_BUTTON_RIGHT, true);
    EXPECT_EQ(MouseDriverStatus().buttons, 1) << "the left button went up unseen, or the right one passed it";
    IdleWait();
    EXPECT_EQ(MouseDriverStatus().buttons, 2);
    IdleWait();
    button(SDL_BUTTON_RIGHT, false);
    EXPECT_EQ(MouseDriverStatus().buttons, 0) << "a button held over a look goes up at once";
}

TEST_F(SdlEventTest, ClosingTheWindowAsksTheProgramToEnd)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    TranslateSdlInputEvent(event);
    EXPECT_TRUE(HostCloseRequested());
}

}  // namespace
