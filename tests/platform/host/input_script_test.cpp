// The input script through the headless back end: each command's bytes and
// pointer events reach the device models at the ticks the format promises.
#include "platform/host/headless/input_script.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/dpmi.h"
#include "platform/host/headless/headless_pacing.h"
#include "platform/host/host_clipboard.h"
#include "platform/host/host.h"
#include "platform/idle.h"
#include "platform/interrupts.h"
#include "platform/keyboard_controller.h"
#include "platform/machine.h"
#include "platform/ports.h"
#include "platform/vga.h"
#include "support/fresh_machine.h"

namespace {

struct KeyByte {
    uint64_t tick;
    uint8_t byte;
    bool operator==(const KeyByte&) const = default;
};

// One call of the mouse driver's handler; the position is in the driver's units, not in screen
// pixels.
struct PointerEvent {
    uint64_t tick;
    uint16_t events, buttons, x, y;
    bool operator==(const PointerEvent&) const = default;
};

// Global because the interrupt handler and the driver callback are plain functions; SetUp empties
// both lists for each test.
std::vector<KeyByte> KeyBytes;
std::vector<PointerEvent> PointerEvents;

// Runs on the keyboard interrupt and takes one byte a call, so an extended key such as Up leaves
// two records, 0xE0 and 0x48, with the same tick.
void RecordKeyByte()
{
    KeyBytes.push_back({MachineTicks(), InPortByte(KEYBOARD_DATA_PORT)});
}

void RecordPointer(Registers& regs)
{
    PointerEvents.push_back({MachineTicks(), regs.ax, regs.bx, regs.cx, regs.dx});
}

// GoogleTest finds PrintTo by argument-dependent lookup, so both overloads must stay in the
// namespace of their types.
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
        // The file need not exist yet: the script is read no earlier than the program's first
        // wait, so tests write it, or change the variable, after SetUp.
        setenv("KELP_INPUT", path.c_str(), 1);
        ChooseHost("headless");
        FreshMachine::SetUp();
        KeyBytes.clear();
        PointerEvents.clear();
        SetProtectedModeVector(KEYBOARD_INTERRUPT, RecordKeyByte);
        Registers regs{};
        RealModeInterrupt(0x33, regs);
        uint16_t segment = 0, offset = 0;
        // The driver takes a real-mode segment:offset address, so the protected-mode function is
        // reached through a callback.
        AllocateRealModeCallback(RecordPointer, nullptr, &segment, &offset);
        regs = {};
        // Function 0Ch installs the handler at ES:DX; the mask 0x7F asks for movement and for the
        // press and release of all three buttons.
        regs.ax = 0x000C;
        regs.cx = 0x7F;
        regs.dx = offset;
        regs.es = segment;
        RealModeInterrupt(0x33, regs);
    }
    // The machine is taken down while its host is still chosen; then the variable and the host are
    // reset so that no later test in this process inherits them.
    void TearDown() override
    {
        FreshMachine::TearDown();
        unsetenv("KELP_INPUT");
        ChooseHost("");
        std::remove(path.c_str());
    }

    void Write(const std::string& text)
    {
        // Binary mode keeps line ends as written, and the temporary stream closes with the
        // statement, so the script is complete when it is read.
        std::ofstream(path, std::ios::binary) << text;
    }

    // Writes the script and lets `ticks` wait points pass after the first
    // one, one tick each: the program looks at its input at every idle wait,
    // so the script starts at the first and its first line runs at tick
    // FIRST, the next.
    void Run(const std::string& text, int ticks)
    {
        Write(text);
        // One wait more than `ticks`, for the one that starts the script: with 8, the waits reach
        // ticks 1 to 9 and steps run from 2 to 9.
        for (int i = 0; i < ticks + 1; ++i)
            IdleWait();
    }

    static constexpr uint64_t FIRST = 2;

    std::string path;
};

TEST_F(InputScriptTest, PressReleaseAndKeyRunOneStepATick)
{
    // A release sends the make code with bit 7 set, after the same 0xE0 prefix: 0x48 becomes 0xC8.
    // `key` spreads its press and release over two ticks, so five lines fill six ticks and the
    // last two must stay silent.
    Run("press Up\nrelease Up\nkey A\npress 0x1d\nrelease 0xFF\n", 8);
    std::vector<KeyByte> expected = {
        {FIRST, 0xE0},     {FIRST, 0x48},     {FIRST + 1, 0xE0}, {FIRST + 1, 0xC8}, {FIRST + 2, 0x1E},
        {FIRST + 3, 0x9E}, {FIRST + 4, 0x1D}, {FIRST + 5, 0xE0}, {FIRST + 5, 0xFF},
    };
    EXPECT_EQ(KeyBytes, expected);
}

struct NamedKeyCase {
    const char* name;
    std::vector<uint8_t> make;
};

// Each press takes one tick, so the case at index i owns tick FIRST + i: RCtrl, index 8, must put
// 0xE0 and 0x1D on tick 10. Letter case does not matter, and A sends no Shift.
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
            if (key.tick == FIRST + i)
                bytes.push_back(key.byte);
        EXPECT_EQ(bytes, cases[i].make) << cases[i].name;
    }
}

TEST_F(InputScriptTest, TypePressesShiftAroundShiftedCharacters)
{
    // A shifted character costs four ticks (Shift down, key down, key up, Shift up) and a plain
    // one two, so the text takes 4 + 2 + 2 + 4 = 12 of the 14.
    Run("type Hi !\n", 14);
    std::vector<KeyByte> expected = {
        {FIRST, 0x2A},     {FIRST + 1, 0x23},  {FIRST + 2, 0xA3},  {FIRST + 3, 0xAA},   // H
        {FIRST + 4, 0x17}, {FIRST + 5, 0x97},                                        // i
        {FIRST + 6, 0x39}, {FIRST + 7, 0xB9},                                        // space
        {FIRST + 8, 0x2A}, {FIRST + 9, 0x02},  {FIRST + 10, 0x82}, {FIRST + 11, 0xAA},  // !
    };
    EXPECT_EQ(KeyBytes, expected);
}

TEST_F(InputScriptTest, TypeTakesTheRestOfTheLineWithItsSpaces)
{
    // Only the first space separates the command from its text; the second is typed, and so is the
    // one at the line's end. Three characters take six ticks, so Esc follows at FIRST + 6.
    Run("type  a \nkey Esc\n", 8);
    std::vector<KeyByte> expected = {
        {FIRST, 0x39},     {FIRST + 1, 0xB9}, {FIRST + 2, 0x1E}, {FIRST + 3, 0x9E},
        {FIRST + 4, 0x39}, {FIRST + 5, 0xB9}, {FIRST + 6, 0x01}, {FIRST + 7, 0x81},
    };
    EXPECT_EQ(KeyBytes, expected);
}

TEST_F(InputScriptTest, PointerCommandsReportScreenPixelsInDriverUnits)
{
    // x is doubled and y kept: 100,50 arrives as 200,50. A click is a move, a press and a release
    // on three ticks, with the left button when none is named. The button bits are 1 left, 2 right
    // and 4 middle; `down` and `up` act at the last position.
    Run("move 100 50\ndown right\nup right\nclick 10 20\nclick 30 40 middle\ndown left\n", 12);
    std::vector<PointerEvent> expected = {
        {FIRST, 0x01, 0, 200, 50},    {FIRST + 1, 0x08, 2, 200, 50}, {FIRST + 2, 0x10, 0, 200, 50},
        {FIRST + 3, 0x01, 0, 20, 20}, {FIRST + 4, 0x02, 1, 20, 20},  {FIRST + 5, 0x04, 0, 20, 20},
        {FIRST + 6, 0x01, 0, 60, 40}, {FIRST + 7, 0x20, 4, 60, 40},  {FIRST + 8, 0x40, 0, 60, 40},
        {FIRST + 9, 0x02, 1, 60, 40},
    };
    EXPECT_EQ(PointerEvents, expected);
}

TEST_F(InputScriptTest, WheelTurnsTheWheelANotchCountAStep)
{
    Registers regs{};
    regs.ax = 0x000C;
    regs.cx = 0xFF;
    uint16_t segment = 0, offset = 0;
    AllocateRealModeCallback(RecordPointer, nullptr, &segment, &offset);
    regs.dx = offset;
    regs.es = segment;
    RealModeInterrupt(0x33, regs);
    Run("wheel 3\nwheel -127\nwheel 0\nwheel 1\n", 4);
    const std::vector<PointerEvent> expected = {
        {FIRST, 0x80, 0x0300, 320, 100}, {FIRST + 1, 0x80, 0x8100, 320, 100}, {FIRST + 3, 0x80, 0x0100, 320, 100}};
    EXPECT_EQ(PointerEvents, expected);
}

// clipboard-put gives the headless clipboard a file's bytes as one kind
// alone; clipboard-get writes what it holds of a kind, and nothing for a
// kind it does not hold. What the program puts there reads back the same.
TEST_F(InputScriptTest, ClipboardCommandsFillAndReadTheHeadlessClipboard)
{
    const std::string in = path + ".in", picture = path + ".png", text = path + ".txt", again = path + ".again";
    std::ofstream(in, std::ios::binary) << "\x89PNG bytes";
    Write("clipboard-put png " + in + "\nclipboard-get png " + picture + "\nclipboard-get text " + text +
          "\nwait 2\nclipboard-get text " + again + "\n");
    for (int i = 0; i < 4; ++i)
        IdleWait();
    const auto read = [](const std::string& file) {
        std::ifstream got(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(got), {});
    };
    EXPECT_EQ(read(picture), "\x89PNG bytes");
    EXPECT_FALSE(std::ifstream(text).good()) << "no text was held";
    ASSERT_EQ(PutHostClipboard({1, 2, 3}, "00 FF\n"), HOST_CLIPBOARD_OK);
    std::vector<uint8_t> png;
    EXPECT_EQ(TakeHostClipboardPicture(&png), HOST_CLIPBOARD_OK);
    EXPECT_EQ(png, (std::vector<uint8_t>{1, 2, 3}));
    for (int i = 0; i < 4; ++i)
        IdleWait();
    EXPECT_EQ(read(again), "00 FF\n") << "what the program put";
    for (const std::string& file : {in, picture, text, again})
        std::remove(file.c_str());
}

TEST_F(InputScriptTest, WaitTakesItsTicksAndCommentsAndBlankLinesTakeNone)
{
    // `key A` takes FIRST and the tick after, `wait 3` the next three and `wait 0` none, so B goes
    // down at FIRST + 5.
    Run("# a comment\n\n   \nkey A\r\n  # indented\nwait 3\nwait 0\nkey B\r\n", 10);
    std::vector<KeyByte> expected = {{FIRST, 0x1E}, {FIRST + 1, 0x9E}, {FIRST + 5, 0x30}, {FIRST + 6, 0xB0}};
    EXPECT_EQ(KeyBytes, expected);
}

TEST_F(InputScriptTest, TicksThatPassBetweenTwoWaitPointsEachRunTheirStep)
{
    Write("key A\nkey B\n");
    IdleWait();  // tick 1: the program looks; the first line takes the next tick
    EXPECT_TRUE(KeyBytes.empty());
    AdvanceVirtualClock(TICK_MICROS);
    PumpHost();
    EXPECT_EQ(KeyBytes, (std::vector<KeyByte>{{2, 0x1E}}));
    // Three ticks pass before one pump, which runs three steps in order: A up, B down, B up. All
    // are stamped 5, because the clock already stands there when the handler runs.
    AdvanceVirtualClock(3 * TICK_MICROS);
    PumpHost();
    std::vector<KeyByte> expected = {{2, 0x1E}, {5, 0x9E}, {5, 0x30}, {5, 0xB0}};
    EXPECT_EQ(KeyBytes, expected);
    PumpHost();  // the same tick again: nothing
    EXPECT_EQ(KeyBytes.size(), 4u);
}

// The first line waits for what a user would first see: wait points at which
// the program has not looked at its input yet (the retrace waits of its
// start, a mode just set) run nothing; the first idle wait, or the first
// wait point after a picture went into video memory, starts the script, and
// its first line runs at the tick after.
TEST_F(InputScriptTest, TheFirstLineWaitsUntilTheProgramLooksOrShowsAPicture)
{
    struct Case {
        const char* name;
        void (*look)();
    };
    const Case cases[] = {
        {"an idle wait", [] { IdleWait(); }},
        {"a picture shown",
         [] {
             uint8_t* pixels = ReachVideoMemory(DataSelector(), VGA_WINDOW_ADDRESS, 64000);
             ASSERT_NE(pixels, nullptr);
             // One changed byte is enough to count as a picture; the script starts at the pump a
             // tick later, not at the write.
             pixels[0] = 1;
             AdvanceVirtualClock(TICK_MICROS);
             PumpHost();
         }},
    };
    for (const Case& c : cases) {
        ResetMachine();
        KeyBytes.clear();
        SetProtectedModeVector(KEYBOARD_INTERRUPT, RecordKeyByte);
        Write("key A\n");
        Registers regs{};
        regs.ax = 0x0013;
        RealModeInterrupt(0x10, regs);
        // Five ticks pass with pumps but without an idle wait or a picture; the mode set alone
        // must not start the script.
        for (int tick = 0; tick < 5; ++tick) {
            PumpHost();
            AdvanceVirtualClock(TICK_MICROS);
        }
        PumpHost();
        EXPECT_TRUE(KeyBytes.empty()) << c.name;
        c.look();
        uint64_t looked = MachineTicks();
        EXPECT_TRUE(KeyBytes.empty()) << c.name;
        AdvanceVirtualClock(TICK_MICROS);
        PumpHost();
        EXPECT_EQ(KeyBytes, (std::vector<KeyByte>{{looked + 1, 0x1E}})) << c.name;
    }
}

TEST_F(InputScriptTest, CloseAsksTheProgramToEnd)
{
    // `wait 2` fills FIRST and FIRST + 1, where Run stops, so `close` is due at the next wait.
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
    // The signature takes bytes 0 to 7, the chunk length and type 8 to 15, the width 16 to 19 and
    // the height 20 to 23. Zeroed, so a missing file fails the signature check.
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
    // Far more ticks than a script's end takes; at the host's pace they
    // would take 21 seconds.
    PaceHeadlessClock(false);
    for (int i = 0; i < 1500; ++i)
        IdleWait();
    PaceHeadlessClock(true);
    EXPECT_TRUE(KeyBytes.empty());
    EXPECT_TRUE(PointerEvents.empty());
}

// The error message's copy of a bad line: whole up to 200 bytes, else cut
// there (never inside a character) with "..."; control bytes written out.
TEST(EchoedScriptLineTest, LongLinesAreCutAndControlBytesWrittenOut)
{
    struct Case {
        std::string line;
        std::string echoed;
    };
    const std::string e = "\xc3\xa9";  // one character, two bytes
    // The limit counts the line's own bytes, not the written-out form: 200 control bytes become
    // 800 characters. After 199 letters a two-byte character would straddle the limit, so the cut
    // falls back to 199. The explicit length 7 keeps the zero byte in the string.
    const Case cases[] = {
        {"press A", "press A"},
        {std::string(200, 'a'), std::string(200, 'a')},
        {std::string(201, 'a'), std::string(200, 'a') + "..."},
        {std::string(198, 'a') + e, std::string(198, 'a') + e},
        {std::string(199, 'a') + e, std::string(199, 'a') + "..."},
        {std::string("a\0b\tc\x7f\x1b", 7), "a\\x00b\\x09c\\x7F\\x1B"},
        {std::string(200, '\x01') + "z", [] {
             std::string all;
             for (int i = 0; i < 200; ++i)
                 all += "\\x01";
             return all + "...";
         }()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EchoedScriptLine(c.line), c.echoed) << c.line.size() << " bytes";
}

using InputScriptDeathTest = InputScriptTest;

TEST_F(InputScriptDeathTest, EndsOneThousandTicksAfterTheLastStep)
{
    // The body runs in a child process, so its exit does not end the test run. Run leaves the
    // child at tick 1003, a thousand ticks after the key's last step at 3, and the next wait must
    // end it with status 3.
    EXPECT_EXIT(
        {
            // The key takes ticks FIRST and FIRST + 1; from FIRST + 2 there
            // is nothing left.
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
    // With no steps the count starts at FIRST: ticks 2 to 1001 pass, and the wait that reaches
    // 1002, the last one Run makes, ends the program.
    EXPECT_EXIT(Run("", 1001), testing::ExitedWithCode(3), "^input script ended\n$");
}

TEST_F(InputScriptDeathTest, AShotThatCannotBeWrittenStopsTheScript)
{
    EXPECT_EXIT(Run("wait 1\nshot /nonexistent-folder/picture.png\n", 3), testing::ExitedWithCode(2),
                "input_script_test-[0-9]+.txt:2: cannot write the picture to /nonexistent-folder/picture.png");
}

TEST_F(InputScriptDeathTest, AClipboardFileThatCannotBeReadStopsTheScript)
{
    EXPECT_EXIT(Run("wait 1\nclipboard-put text /nonexistent-folder/words.txt\n", 3), testing::ExitedWithCode(2),
                "input_script_test-[0-9]+.txt:2: cannot read /nonexistent-folder/words.txt: No such file");
}

TEST_F(InputScriptDeathTest, AScriptThatCannotBeReadStopsTheProgram)
{
    // Each wait runs in a child process, so the test's own process never starts a script and the
    // second path is tried afresh.
    setenv("KELP_INPUT", "/nonexistent-folder/script.txt", 1);
    EXPECT_EXIT(IdleWait(), testing::ExitedWithCode(2),
                "/nonexistent-folder/script.txt: cannot read the input script: No such file");
    setenv("KELP_INPUT", testing::TempDir().c_str(), 1);  // a directory
    EXPECT_EXIT(IdleWait(), testing::ExitedWithCode(2), "cannot read the input script: Is a directory");
}

// `reason` goes into a regular expression unescaped, so characters special there would need
// escaping.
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
        {"wait", "N must be a whole number of ticks, at most 6048000 \\(a day\\)"},
        {"wait 2x", "N must be a whole number of ticks, at most 6048000 \\(a day\\)"},
        {"wait -1", "N must be a whole number of ticks, at most 6048000 \\(a day\\)"},
        {"wait 6048001", "N must be a whole number of ticks, at most 6048000 \\(a day\\)"},
        {"shot   ", "a file name is missing"},
        {"close now", "too many words"},
        {"wheel", "N must be a whole number of notches from -127 to 127"},
        {"wheel 128", "N must be a whole number of notches from -127 to 127"},
        {"wheel -128", "N must be a whole number of notches from -127 to 127"},
        {"wheel 1 2", "too many words"},
        {"clipboard-put gif a.gif", "the kind must be png or text"},
        {"clipboard-get png   ", "a file name is missing"},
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
