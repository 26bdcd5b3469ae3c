// The input script through the headless back end: each command's bytes and
// pointer events reach the device models at the ticks the format promises.
#include "platform/host/headless/input_script.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/dpmi.h"
#include "platform/host/host.h"
#include "platform/idle.h"
#include "platform/interrupts.h"
#include "platform/keyboard_controller.h"
#include "platform/ports.h"
#include "support/fresh_machine.h"

namespace {

struct KeyByte {
    uint64_t tick;
    uint8_t byte;
    bool operator==(const KeyByte&) const = default;
};

struct PointerEvent {
    uint64_t tick;
    uint16_t events, buttons, x, y;
    bool operator==(const PointerEvent&) const = default;
};

std::vector<KeyByte> KeyBytes;
std::vector<PointerEvent> PointerEvents;

void RecordKeyByte()
{
    KeyBytes.push_back({MachineTicks(), InPortByte(KEYBOARD_DATA_PORT)});
}

void RecordPointer(Registers& regs)
{
    PointerEvents.push_back({MachineTicks(), regs.ax, regs.bx, regs.cx, regs.dx});
}

void PrintTo(const KeyByte& key, std::ostream* out)
{
    *out << "tick " << key.tick << ": " << std::hex << int(key.byte);
}

void PrintTo(const PointerEvent& event, std::ostream* out)
{
    *out << "tick " << event.tick << ": events " << event.events << " buttons " << event.buttons
         << " at " << event.x << "," << event.y;
}

class InputScriptTest : public FreshMachine {
protected:
    void SetUp() override
    {
        // ctest runs the cases side by side: one script file each.
        path = testing::TempDir() + "input_script_test-" + std::to_string(getpid()) + ".txt";
        setenv("KELP_INPUT", path.c_str(), 1);
        ChooseHost("headless");
        FreshMachine::SetUp();
        KeyBytes.clear();
        PointerEvents.clear();
        SetProtectedModeVector(KEYBOARD_INTERRUPT, RecordKeyByte);
        Registers regs{};
        RealModeInterrupt(0x33, regs);
        uint16_t segment = 0, offset = 0;
        AllocateRealModeCallback(RecordPointer, nullptr, &segment, &offset);
        regs = {};
        regs.ax = 0x000C;
        regs.cx = 0x7F;
        regs.dx = offset;
        regs.es = segment;
        RealModeInterrupt(0x33, regs);
    }
    void TearDown() override
    {
        FreshMachine::TearDown();
        unsetenv("KELP_INPUT");
        ChooseHost("");
        std::remove(path.c_str());
    }

    void Write(const std::string& text)
    {
        std::ofstream(path, std::ios::binary) << text;
    }

    // Writes the script and lets `ticks` wait points pass, one tick each.
    void Run(const std::string& text, int ticks)
    {
        Write(text);
        for (int i = 0; i < ticks; ++i)
            IdleWait();
    }

    std::string path;
};

TEST_F(InputScriptTest, PressReleaseAndKeyRunOneStepATick)
{
    Run("press Up\nrelease Up\nkey A\npress 0x1d\nrelease 0xFF\n", 8);
    std::vector<KeyByte> expected = {
        {1, 0xE0}, {1, 0x48}, {2, 0xE0}, {2, 0xC8}, {3, 0x1E}, {4, 0x9E}, {5, 0x1D}, {6, 0xE0}, {6, 0xFF},
    };
    EXPECT_EQ(KeyBytes, expected);
}

struct NamedKeyCase {
    const char* name;
    std::vector<uint8_t> make;
};

TEST_F(InputScriptTest, EveryKeyNameSendsItsMakeCode)
{
    const NamedKeyCase cases[] = {
        {"Esc", {0x01}},           {"Enter", {0x1C}},         {"Backspace", {0x0E}},
        {"Tab", {0x0F}},           {"Space", {0x39}},         {"LShift", {0x2A}},
        {"RShift", {0x36}},        {"LCtrl", {0x1D}},         {"RCtrl", {0xE0, 0x1D}},
        {"LAlt", {0x38}},          {"RAlt", {0xE0, 0x38}},    {"Up", {0xE0, 0x48}},
        {"Down", {0xE0, 0x50}},    {"Left", {0xE0, 0x4B}},    {"Right", {0xE0, 0x4D}},
        {"PageUp", {0xE0, 0x49}},  {"PageDown", {0xE0, 0x51}}, {"Home", {0xE0, 0x47}},
        {"End", {0xE0, 0x4F}},     {"Insert", {0xE0, 0x52}},  {"Delete", {0xE0, 0x53}},
        {"F1", {0x3B}},            {"F10", {0x44}},           {"F11", {0x57}},
        {"F12", {0x58}},           {"A", {0x1E}},             {"q", {0x10}},
        {"Z", {0x2C}},             {"M", {0x32}},             {"1", {0x02}},
        {"0", {0x0B}},             {"-", {0x0C}},             {"=", {0x0D}},
        {"[", {0x1A}},             {"]", {0x1B}},             {";", {0x27}},
        {"'", {0x28}},             {"`", {0x29}},             {"\\", {0x2B}},
        {",", {0x33}},             {".", {0x34}},             {"/", {0x35}},
        {"pageup", {0xE0, 0x49}},
    };
    std::string script;
    for (const NamedKeyCase& key : cases)
        script += std::string("press ") + key.name + "\n";
    Run(script, int(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        std::vector<uint8_t> bytes;
        for (const KeyByte& key : KeyBytes)
            if (key.tick == i + 1)
                bytes.push_back(key.byte);
        EXPECT_EQ(bytes, cases[i].make) << cases[i].name;
    }
}

TEST_F(InputScriptTest, TypePressesShiftAroundShiftedCharacters)
{
    Run("type Hi !\n", 14);
    std::vector<KeyByte> expected = {
        {1, 0x2A},  {2, 0x23},  {3, 0xA3},  {4, 0xAA},   // H
        {5, 0x17},  {6, 0x97},                           // i
        {7, 0x39},  {8, 0xB9},                           // space
        {9, 0x2A},  {10, 0x02}, {11, 0x82}, {12, 0xAA},  // !
    };
    EXPECT_EQ(KeyBytes, expected);
}

TEST_F(InputScriptTest, TypeTakesTheRestOfTheLineWithItsSpaces)
{
    Run("type  a \nkey Esc\n", 8);
    std::vector<KeyByte> expected = {
        {1, 0x39}, {2, 0xB9}, {3, 0x1E}, {4, 0x9E}, {5, 0x39}, {6, 0xB9}, {7, 0x01}, {8, 0x81},
    };
    EXPECT_EQ(KeyBytes, expected);
}

TEST_F(InputScriptTest, PointerCommandsReportScreenPixelsInDriverUnits)
{
    Run("move 100 50\ndown right\nup right\nclick 10 20\nclick 30 40 middle\ndown left\n", 12);
    std::vector<PointerEvent> expected = {
        {1, 0x01, 0, 200, 50},  {2, 0x08, 2, 200, 50}, {3, 0x10, 0, 200, 50},
        {4, 0x01, 0, 20, 20},   {5, 0x02, 1, 20, 20},  {6, 0x04, 0, 20, 20},
        {7, 0x01, 0, 60, 40},   {8, 0x20, 4, 60, 40},  {9, 0x40, 0, 60, 40},
        {10, 0x02, 1, 60, 40},
    };
    EXPECT_EQ(PointerEvents, expected);
}

TEST_F(InputScriptTest, WaitTakesItsTicksAndCommentsAndBlankLinesTakeNone)
{
    Run("# a comment\n\n   \nkey A\r\n  # indented\nwait 3\nwait 0\nkey B\r\n", 10);
    std::vector<KeyByte> expected = {{1, 0x1E}, {2, 0x9E}, {6, 0x30}, {7, 0xB0}};
    EXPECT_EQ(KeyBytes, expected);
}

TEST_F(InputScriptTest, TicksThatPassBetweenTwoWaitPointsEachRunTheirStep)
{
    Write("key A\nkey B\n");
    PumpHost();  // the first wait point runs the first step
    EXPECT_EQ(KeyBytes, (std::vector<KeyByte>{{0, 0x1E}}));
    AdvanceVirtualClock(3 * TICK_MICROS);
    PumpHost();
    std::vector<KeyByte> expected = {{0, 0x1E}, {3, 0x9E}, {3, 0x30}, {3, 0xB0}};
    EXPECT_EQ(KeyBytes, expected);
    PumpHost();  // the same tick again: nothing
    EXPECT_EQ(KeyBytes.size(), 4u);
}

TEST_F(InputScriptTest, CloseAsksTheProgramToEnd)
{
    Run("wait 2\nclose\n", 2);
    EXPECT_FALSE(HostCloseRequested());
    IdleWait();
    EXPECT_TRUE(HostCloseRequested());
}

TEST_F(InputScriptTest, ShotWritesThePictureAsPng)
{
    Registers regs{};
    regs.ax = 0x0013;
    RealModeInterrupt(0x10, regs);
    std::string picture = testing::TempDir() + "input_script_shot-" + std::to_string(getpid()) + ".png";
    std::remove(picture.c_str());
    Run("wait 1\nshot " + picture + "  \n", 2);
    std::ifstream file(picture, std::ios::binary);
    unsigned char header[24] = {};
    file.read(reinterpret_cast<char*>(header), sizeof header);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(header), 8), std::string("\x89PNG\r\n\x1a\n", 8));
    // IHDR: width and height, big-endian.
    EXPECT_EQ(header[18] << 8 | header[19], 320);
    EXPECT_EQ(header[22] << 8 | header[23], 200);
    std::remove(picture.c_str());
}

TEST_F(InputScriptTest, WithoutAScriptThereIsNoInputAndNoEnd)
{
    unsetenv("KELP_INPUT");
    for (int i = 0; i < 1500; ++i)
        IdleWait();
    EXPECT_TRUE(KeyBytes.empty());
    EXPECT_TRUE(PointerEvents.empty());
}

using InputScriptDeathTest = InputScriptTest;

TEST_F(InputScriptDeathTest, EndsOneThousandTicksAfterTheLastStep)
{
    EXPECT_EXIT(
        {
            // The key takes ticks 1 and 2; from tick 3 there is nothing left.
            Run("key A\n", 1002);
            std::fputs("still running\n", stderr);
            IdleWait();
            std::fputs("one tick too far\n", stderr);
            std::exit(0);
        },
        testing::ExitedWithCode(3), "still running\ninput script ended\n$");
}

TEST_F(InputScriptDeathTest, AnEmptyScriptEndsToo)
{
    EXPECT_EXIT(Run("", 1001), testing::ExitedWithCode(3), "^input script ended\n$");
}

TEST_F(InputScriptDeathTest, AShotThatCannotBeWrittenStopsTheScript)
{
    EXPECT_EXIT(Run("wait 1\nshot /nonexistent-folder/picture.png\n", 3), testing::ExitedWithCode(2),
                "input_script_test-[0-9]+.txt:2: cannot write the picture to /nonexistent-folder/picture.png");
}

TEST_F(InputScriptDeathTest, AScriptThatCannotBeReadStopsTheProgram)
{
    setenv("KELP_INPUT", "/nonexistent-folder/script.txt", 1);
    EXPECT_EXIT(IdleWait(), testing::ExitedWithCode(2),
                "/nonexistent-folder/script.txt: cannot read the input script: No such file");
    setenv("KELP_INPUT", testing::TempDir().c_str(), 1);  // a directory
    EXPECT_EXIT(IdleWait(), testing::ExitedWithCode(2), "cannot read the input script: Is a directory");
}

struct BadLine {
    const char* line;
    const char* reason;
};

TEST_F(InputScriptDeathTest, ALineThatCannotBeReadStopsTheProgramAtOnce)
{
    const BadLine cases[] = {
        {"jump 5", "unknown command"},
        {"Press A", "unknown command"},
        {"press", "a key is missing"},
        {"press Foo", "unknown key"},
        {"key 0x1", "unknown key"},
        {"key 0x1G", "unknown key"},
        {"key 0x123", "unknown key"},
        {"release A B", "too many words"},
        {"press !", "unknown key"},
        {"move 1", "X and Y must be whole numbers from 0 to 16383"},
        {"move -1 2", "X and Y must be whole numbers from 0 to 16383"},
        {"move 16384 2", "X and Y must be whole numbers from 0 to 16383"},
        {"move 1 2 3", "too many words"},
        {"click 1 2 left extra", "too many words"},
        {"click 1 2 sideways", "the button must be left, right or middle"},
        {"down", "the button must be left, right or middle"},
        {"wait", "N must be a whole number of ticks"},
        {"wait 2x", "N must be a whole number of ticks"},
        {"wait -1", "N must be a whole number of ticks"},
        {"shot   ", "a file name is missing"},
        {"close now", "too many words"},
        {"type caf\xc3\xa9", "a character that no key of the US layout types"},
    };
    for (const BadLine& bad : cases) {
        // A good line first: nothing of the script runs before it stops.
        std::string pattern = std::string("input_script_test-[0-9]+.txt:3: ") + bad.reason + ": ";
        EXPECT_EXIT(Run(std::string("key A\n\n") + bad.line + "\nkey B\n", 1), testing::ExitedWithCode(2),
                    pattern)
            << bad.line;
    }
}

}  // namespace
