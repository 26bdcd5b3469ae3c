// The host services as an extension calls them: the caller extension runs a
// list of service calls that the test writes into the scratch buffer, with
// guest addresses of the test's choosing. Good calls do what the runtime's
// routines and the drawing services do; a call given memory that is not
// the extension's ends the extension and touches nothing.
#include <set>
#include <string>
#include <vector>

#include "editor/extensions/extension_build.h"
#include "extformat/guest_layout.h"
#include "gfx/display/draw.h"
#include "gfx/display/font.h"

namespace {

// The caller extension's command list, as caller.c lays it out.
constexpr int ARGUMENTS = 12;
// The caller's draw replaces an argument v of command k when v - RESULT_OF lies in 0 to k - 1, so
// no genuine argument may fall in that range. A placeholder for command k itself or a later one
// goes to the service unchanged, as a plain number.
constexpr uint32_t RESULT_OF = 0x7E570000;  // an argument standing for an earlier result
// One word for the service, ARGUMENTS words of arguments and one for the result: 4 * 14 = 56
// bytes. This must match struct Command in the guest, or every command after the first is read
// from the wrong place.
constexpr size_t COMMAND_SIZE = 4 * (ARGUMENTS + 2);

// Where the test keeps texts and output in the scratch buffer.
constexpr uint32_t TEXTS = 0x1000;
// Texts may fill 0x1000 up to here. The command list sits below them at offset 0: the guest's
// limit of 32 commands takes 32 * 56 = 1792 bytes, which ends before 0x1000.
constexpr uint32_t OUTPUT = 0x4000;

// One entry of the guest's list. `service` is an import slot and must not be 0, which ends the
// list. `args` holds at most 12 words: a 13th would land in the result word, and more would run
// into the next command.
struct Call {
    int service;
    std::vector<uint32_t> args;
};

// Use it only in calls after call k, since the guest fills the value in while it walks the list.
uint32_t Result(int k)
{
    return RESULT_OF + static_cast<uint32_t>(k);
}

// The test reaches the same bytes as ScratchBuffer + offset. Arguments passed to a service need
// this guest form, not the host pointer.
uint32_t Scratch(uint32_t offset)
{
    return GUEST_SCRATCH + offset;
}

// Loads the caller extension for each test, so that Run can drive it through entry 6 of
// FormatTable. The texts, the command list and the output share one scratch buffer, and only the
// offsets above keep them apart.
class HostServicesTest : public ExtensionTest {
protected:
    void SetUp() override
    {
        ExtensionTest::SetUp();
        Install(BuildGuest("caller"), "caller.ext");
        ASSERT_NE(Load(folder / "caller.ext"), nullptr);
    }

    // Runs the calls through the extension's draw; their results.
    std::vector<int32_t> Run(const std::vector<Call>& calls)
    {
        // Clearing one command more than the list holds puts a service 0 behind it; otherwise the
        // guest could go on into commands left by a longer earlier run. The zeros also stand for
        // the arguments a call leaves out, and for the result of a call that is never made or
        // never returns.
        std::memset(ScratchBuffer, 0, COMMAND_SIZE * (calls.size() + 1));
        for (size_t k = 0; k < calls.size(); ++k) {
            uint8_t* command = ScratchBuffer + k * COMMAND_SIZE;
            WriteLittle32(command, static_cast<uint32_t>(calls[k].service));
            for (size_t i = 0; i < calls[k].args.size(); ++i)
                WriteLittle32(command + 4 + 4 * i, calls[k].args[i]);
        }
        // The guest makes all the calls inside this one draw. If one of them ends the extension,
        // the calls after it are not made, so a test checks Alive() before it relies on the
        // results.
        FormatTable[6].draw();
        std::vector<int32_t> results;
        for (size_t k = 0; k < calls.size(); ++k)
            results.push_back(static_cast<int32_t>(ReadLittle32(ScratchBuffer + k * COMMAND_SIZE + 4 + 4 * ARGUMENTS)));
        return results;
    }

    // Puts `text` and its terminator at `offset` of the scratch buffer; its
    // guest address.
    uint32_t Text(uint32_t offset, const std::string& text)
    {
        // Nothing here checks the length, and the copy is one byte longer than the text for its
        // terminator.
        std::memcpy(ScratchBuffer + offset, text.c_str(), text.size() + 1);
        return Scratch(offset);
    }
    // The same at the next free place among the texts.
    uint32_t Text(const std::string& text)
    {
        const uint32_t offset = nextText_;
        // Rounds the length and its terminator up to a multiple of 16: 3 characters advance by 16,
        // 15 still by 16, and 16 by 32. Each text therefore keeps its own terminator, and earlier
        // texts stay valid for the rest of the test.
        nextText_ += (static_cast<uint32_t>(text.size()) + 16) & ~15u;
        EXPECT_LE(nextText_, OUTPUT) << "too many texts";
        return Text(offset, text);
    }

    // Reads up to the first zero byte, so bytes behind a terminator do not show and have to be
    // checked in ScratchBuffer directly.
    std::string Output(uint32_t offset = OUTPUT) const
    {
        return reinterpret_cast<const char*>(ScratchBuffer + offset);
    }

    // An extension that was ended has lost its draw handler, so a null pointer here is the sign of
    // a fault.
    bool Alive() const { return FormatTable[6].draw != nullptr; }

private:
    // It is not set back between runs: all the texts of one test together must fit in the 0x3000
    // bytes below OUTPUT.
    uint32_t nextText_ = TEXTS;
};

TEST_F(HostServicesTest, MemoryAndStringRoutinesWorkOnGuestMemory)
{
    RomData[10] = 0xAB;
    const uint32_t abc = Text("abc"), abd = Text("abd"), empty = Text("");
    const uint32_t high = Text("\x80"), a = Text("a");
    std::vector<int32_t> r = Run({
        {IMPORT_ALLOC, {100}},                                   // 0
        {IMPORT_MEMSET, {Result(0), 'x', 100}},                  // 1
        {IMPORT_MEMCPY, {Result(0), GUEST_ROM + 10, 1}},         // 2
        {IMPORT_RESIZE, {Result(0), 200}},                       // 3
        {IMPORT_MEMCPY, {Scratch(OUTPUT), Result(3), 101}},      // 4
        {IMPORT_STRCPY, {Scratch(OUTPUT + 200), abc}},           // 5
        {IMPORT_STRCMP, {abc, abd}},                             // 6
        {IMPORT_STRCMP, {abd, abc}},                             // 7
        {IMPORT_STRCMP, {abc, Scratch(OUTPUT + 200)}},           // 8
        {IMPORT_STRCMP, {a, empty}},                             // 9
        {IMPORT_STRCMP, {high, a}},                              // 10
        {IMPORT_RELEASE, {Result(3)}},                           // 11
        {IMPORT_RELEASE, {0}},                                   // 12
        {IMPORT_ALLOC, {0}},                                     // 13
        {IMPORT_MEMCPY, {0, 0, 0}},                              // 14
    });
    ASSERT_TRUE(Alive()) << Faults().front();
    EXPECT_GE(static_cast<uint32_t>(r[0]), GUEST_HEAP);
    EXPECT_EQ(r[1], r[0]) << "memset gives its destination";
    EXPECT_EQ(r[2], r[0]) << "memcpy gives its destination";
    EXPECT_NE(r[3], 0);
    EXPECT_EQ(ScratchBuffer[OUTPUT], 0xAB);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(ScratchBuffer + OUTPUT + 1), 99), std::string(99, 'x'))
        << "resize keeps the contents";
    EXPECT_EQ(ScratchBuffer[OUTPUT + 100], 0) << "and the new bytes are zero";
    EXPECT_EQ(r[5], static_cast<int32_t>(Scratch(OUTPUT + 200)));
    EXPECT_EQ(Output(OUTPUT + 200), "abc");
    EXPECT_LT(r[6], 0);
    EXPECT_GT(r[7], 0);
    EXPECT_EQ(r[8], 0);
    EXPECT_GT(r[9], 0);
    EXPECT_GT(r[10], 0) << "bytes compare unsigned";
    EXPECT_NE(r[13], 0) << "alloc never gives null";
    EXPECT_EQ(r[14], 0);
}

// sprintf reads its variable arguments from the guest stack as the format
// asks: one word for each int, two for a double or a 64-bit integer.
TEST_F(HostServicesTest, SprintfFormatsAsTheRuntimeDoes)
{
    // Splits a double into two words, the low one first, as it lies on the guest's stack. 1.5 has
    // the bits 0x3FF8000000000000 and becomes 0 and then 0x3FF80000.
    auto words = [](double value) {
        uint64_t bits = std::bit_cast<uint64_t>(value);
        return std::vector<uint32_t>{static_cast<uint32_t>(bits), static_cast<uint32_t>(bits >> 32)};
    };
    // Takes `a` by value, so the append changes only a copy and the calls can be nested to build
    // longer argument lists.
    auto join = [](std::vector<uint32_t> a, const std::vector<uint32_t>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const uint32_t hello = Text("hello");
    // `args` holds the words after the destination and the format, so at most 10 fit in a command.
    // The case with five doubles uses all 10.
    struct Case {
        std::string format;
        std::vector<uint32_t> args;
        std::string expected;
    };
    // An argument of the wrong size would shift all those after it. In "%lld|%llx|%llu" the pairs
    // are (0xFFFFFFFF, 0xFFFFFFFF), (0, 1) and (5, 0), giving -1, 0x100000000 and 5. The length
    // prefixes cut a word down: 0x12345 as %hd is 0x2345, or 9029. A negative width from * pads on
    // the right, so -4 and 8 give "8   ". An unknown conversion makes the rest of the format plain
    // text: after %y even the %d is copied, and the 5 is not used.
    const std::vector<Case> cases = {
        {"%d %i %u", {static_cast<uint32_t>(-5), 7, 0xFFFFFFFF}, "-5 7 4294967295"},
        {"%x %X %o %#x %#X %#o %#x", {255, 255, 8, 255, 255, 8, 0}, "ff FF 10 0xff 0XFF 010 0"},
        {"%5d|%-5d|%05d|%+d|% d|%+d", {42, 42, 42, 42, 42, static_cast<uint32_t>(-42)},
         "   42|42   |00042|+42| 42|-42"},
        {"%.3d|%.0d|%8.3d|%-08d|%#.0o", {7, 0, static_cast<uint32_t>(-7), 3, 0}, "007||    -007|3       |0"},
        {"%c%c%%|%3c|%-3c|", {'a', 'b', 'z', 'y'}, "ab%|  z|y  |"},
        {"%s|%.2s|%7s|%-7s|%s", {hello, hello, hello, hello, 0}, "hello|he|  hello|hello  |(null)"},
        {"%p|%12p", {0x1234, 0xABCDEF01}, "0x00001234|  0xabcdef01"},
        {"%lld|%llx|%llu", {0xFFFFFFFF, 0xFFFFFFFF, 0, 1, 5, 0}, "-1|100000000|5"},
        {"%hd|%hhu|%hx|%ld|%zu|%jd", {0x12345, 0x1FF, 0xFFFF1234, static_cast<uint32_t>(-3), 9, 4, 0},
         "9029|255|1234|-3|9|4"},
        {"%*d|%-*d|%.*d|%*d", {6, 1, 4, 2, 3, 5, static_cast<uint32_t>(-4), 8}, "     1|2   |005|8   "},
        {"%f|%e|%g|%G|%a", join(join(join(join(words(1.5), words(1.5)), words(1.5)), words(1e-10)), words(1.5)),
         "1.500000|1.500000e+00|1.5|1E-10|0x1.8p+0"},
        {"%08.3f|%-10.2e|%+g|%010.1f|%5.1f", join(join(join(join(words(-3.14159), words(2500.0)), words(0.25)),
                                                            words(-1.0 / 0.0)), words(9.96)),
         "-003.142|2.50e+03  |+0.25|      -inf| 10.0"},
        {"%#.0f|%#g|%.0e", join(join(words(2.0), words(3.0)), words(12345.0)), "2.|3.00000|1e+04"},
        {"%.3s%n|", {hello, Scratch(OUTPUT + 0x800)}, "hel|"},
        {"%y%d|%Lf", {5}, "%y%d|%Lf"},
        {"no conversions", {}, "no conversions"},
        {"", {}, ""},
    };
    for (const Case& c : cases) {
        const uint32_t format = Text(c.format);
        // The destination and the format come first, as in a C call of sprintf, and the variable
        // arguments follow them word by word.
        std::vector<uint32_t> args{Scratch(OUTPUT), format};
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::vector<int32_t> r = Run({{IMPORT_SPRINTF, args}});
        ASSERT_TRUE(Alive()) << c.format << ": " << Faults().front();
        EXPECT_EQ(Output(), c.expected) << c.format;
        // The result counts the characters without the terminator.
        EXPECT_EQ(r[0], static_cast<int32_t>(c.expected.size())) << c.format;
    }
    // This has to be checked before the long output below, which is 2909 characters and so runs
    // over the word at OUTPUT + 0x800, 2048 bytes in. The outputs of the cases above are far too
    // short to reach it.
    EXPECT_EQ(ReadLittle32(ScratchBuffer + OUTPUT + 0x800), 3u) << "%n stores the count so far";

    // Precisions past a double's digits: exact zeros, to any length that fits.
    const uint32_t format = Text("%.1500f|%.1400e");
    const std::vector<int32_t> r =
        Run({{IMPORT_SPRINTF, join(join({Scratch(OUTPUT), format}, words(0.5)), words(0.5))}});
    ASSERT_TRUE(Alive());
    // 0.5 is exact in binary, so all digits after the first are zeros: 1499 more for %.1500f, and
    // 1400 after the 5 of 5e-01 for %.1400e.
    const std::string expected = "0.5" + std::string(1499, '0') + "|5." + std::string(1400, '0') + "e-01";
    EXPECT_EQ(Output(), expected);
    EXPECT_EQ(r[0], static_cast<int32_t>(expected.size()));
}

// The drawing services draw into Screen in the colour setColor found.
TEST_F(HostServicesTest, DrawingServicesDrawInTheChosenColour)
{
    // setColor takes red, green and blue, the reverse of the order in an entry. The later 250,
    // 250, 250 matches no entry set here exactly and must find the near one, entry 9.
    EditorPalette[7] = {50, 100, 200, 0};  // blue, green, red
    EditorPalette[9] = {255, 255, 255, 0};
    const uint32_t hi = Text("Hi\nyou");
    const uint32_t format = Text("%d-%s");
    const uint32_t ab = Text("ab");
    // The pixels at (-1, 5) and (320, 199) must leave no trace. Without a check of x the first
    // would land at 5 * 320 - 1, the last pixel of row 4, and the second at 64000, just past the
    // screen. The last line runs between the extremes of int, where a plain difference of its ends
    // would overflow.
    std::vector<int32_t> r = Run({
        {IMPORT_SET_COLOR, {0x1C8, 100, 50}},  // 200, 100, 50 in the low 8 bits: entry 7
        {IMPORT_PUT_PIXEL, {3, 4}},
        {IMPORT_PUT_PIXEL, {static_cast<uint32_t>(-1), 5}},
        {IMPORT_PUT_PIXEL, {320, 199}},
        {IMPORT_FILL_RECT, {10, 10, 3, 2}},
        {IMPORT_DRAW_LINE, {0, 20, 5, 20}},
        {IMPORT_SET_COLOR, {250, 250, 250}},  // entry 9
        {IMPORT_DRAW_RECT, {30, 30, 4, 3}},
        {IMPORT_DRAW_TEXT, {hi, 100, 40}},
        {IMPORT_PRINT_TEXT, {format, 100, 100, 42, ab}},
        {IMPORT_DRAW_LINE, {0x80000000, 0x80000000, 0x7FFFFFFF, 0x7FFFFFFF}},
    });
    ASSERT_TRUE(Alive()) << Faults().front();
    EXPECT_EQ(r[0], 7);
    EXPECT_EQ(r[6], 9);
    EXPECT_EQ(ExtensionColor, 9);

    // The whole screen is compared, so a stray pixel anywhere fails the test. The pixel, the
    // rectangle and the short line are set by hand, the rest with the host's own drawing routines,
    // which write into `expected` through `reference`.
    std::vector<uint8_t> expected(SCRATCH_BUFFER_SIZE, 0);
    Image reference = CanvasImage(expected.data());
    expected[4 * 320 + 3] = 7;
    for (int y = 10; y < 12; ++y)
        for (int x = 10; x < 13; ++x)
            expected[size_t(y * 320 + x)] = 7;
    // Both ends of a line are drawn, so 0 to 5 makes six pixels.
    for (int x = 0; x <= 5; ++x)
        expected[size_t(20 * 320 + x)] = 7;
    DrawRect(&reference, 30, 30, 4, 3, 9);
    DrawText(&reference, TextFont, "Hi\nyou", 100, 40, 9);
    DrawText(&reference, TextFont, "42-ab", 100, 100, 9);
    // Drawn last here as in the calls: the diagonal crosses the filled rectangle at (10, 10) and
    // (11, 11) and turns those pixels from 7 to 9.
    DrawLine(&reference, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, 9);
    EXPECT_EQ(ScreenPixels(), expected);
}

// printText formats at most 255 characters, as the library's PrintText:
// all 255 of a text that long are drawn, and the 256th is cut.
TEST_F(HostServicesTest, PrintTextDrawsUpTo255Characters)
{
    std::string text;
    for (int i = 0; i < 255; ++i)
        text += i % 40 == 39 ? '\n' : static_cast<char>('A' + i % 26);
    for (const std::string& format : {text, text + "#"}) {
        ClearScreenPixels();
        Run({{IMPORT_SET_COLOR, {0, 0, 0}}, {IMPORT_PRINT_TEXT, {Text(format), 0, 0}}});
        ASSERT_TRUE(Alive());
        std::vector<uint8_t> expected(SCRATCH_BUFFER_SIZE, 0);
        Image reference = CanvasImage(expected.data());
        DrawText(&reference, TextFont, text.c_str(), 0, 0, 255);
        EXPECT_EQ(ScreenPixels(), expected) << format.size() << " characters";
    }
}

// Widths and precisions are bounded by where the text goes, however large:
// printText cuts at 255 characters, sprintf ends the extension when the
// text does not fit its destination, and neither holds the text whole.
TEST_F(HostServicesTest, WidthsAndPrecisionsAreBoundedByTheDestination)
{
    const uint64_t half = std::bit_cast<uint64_t>(0.5);
    const uint32_t low = static_cast<uint32_t>(half), high = static_cast<uint32_t>(half >> 32);
    struct Drawn {
        const char* format;
        std::vector<uint32_t> args;
        std::string shown;  // the text cut at 255 characters
    };
    const std::vector<Drawn> drawn = {
        {"%.2147483647f", {low, high}, "0." + std::string(253, '0').replace(0, 1, "5")},
        {"%2147483647d|", {7}, std::string(255, ' ')},
        {"%-2147483647s|", {0}, "(null)" + std::string(249, ' ')},
        {"%.2147483647e", {low, high}, "5." + std::string(253, '0')},
    };
    for (const Drawn& d : drawn) {
        ClearScreenPixels();
        std::vector<uint32_t> args{Text(d.format), 0, 0};
        args.insert(args.end(), d.args.begin(), d.args.end());
        Run({{IMPORT_SET_COLOR, {0, 0, 0}}, {IMPORT_PRINT_TEXT, args}});
        ASSERT_TRUE(Alive()) << d.format << ": " << Faults().front();
        std::vector<uint8_t> expected(SCRATCH_BUFFER_SIZE, 0);
        Image reference = CanvasImage(expected.data());
        DrawText(&reference, TextFont, d.shown.c_str(), 0, 0, 255);
        EXPECT_EQ(ScreenPixels(), expected) << d.format;
    }
    // Exact digits far past a double's own, where they fit.
    Run({{IMPORT_SPRINTF, {Scratch(OUTPUT), Text("%.3000f"), low, high}}});
    ASSERT_TRUE(Alive());
    EXPECT_EQ(Output(), "0.5" + std::string(2999, '0'));
    // Where they do not.
    Run({{IMPORT_ALLOC, {4096}}, {IMPORT_SPRINTF, {Result(0), Text("%.2147483647f"), low, high}}});
    EXPECT_FALSE(Alive());
    EXPECT_EQ(Faults(), std::vector<std::string>{"caller.ext: bad memory given to a service."});
}

// A drawText of a text far longer than the screen holds returns at once
// and draws what a plain DrawText would show.
TEST_F(HostServicesTest, DrawTextStopsAtTheScreensEdges)
{
    const uint32_t size = 0xF000;
    std::string line(size - 1, 'W');
    line[100] = '\n';
    const uint32_t text = Text(0, line);
    Run({{IMPORT_SET_COLOR, {0, 0, 0}}, {IMPORT_DRAW_TEXT, {text, static_cast<uint32_t>(-200000000), 190}}});
    ASSERT_TRUE(Alive());
    for (int x = 0; x < 320; ++x)
        ASSERT_EQ(ScreenPixel(x, 195), 0) << "left of the screen, the first line stays there";
}

// Every call here hands a service memory that is not the extension's, or
// a block the heap never gave: each ends the extension, and the ROM, the
// screen and the guest's shared memory are as they were.
TEST_F(HostServicesTest, ServicesRefuseMemoryThatIsNotTheExtensions)
{
    const uint32_t romEnd = GUEST_ROM + static_cast<uint32_t>(RomSize);
    struct Case {
        const char* what;
        std::vector<Call> calls;
    };
    const std::vector<Case> cases = {
        {"memcpy past a block", {{IMPORT_ALLOC, {100}}, {IMPORT_MEMCPY, {Result(0), GUEST_ROM, 101}}}},
        {"memcpy of 4 GiB", {{IMPORT_MEMCPY, {Scratch(OUTPUT), GUEST_ROM, 0xFFFFFFFF}}}},
        {"memcpy from nowhere", {{IMPORT_MEMCPY, {Scratch(OUTPUT), 0x5000, 4}}}},
        {"memcpy from null", {{IMPORT_MEMCPY, {Scratch(OUTPUT), 0, 4}}}},
        {"memcpy into the quick help", {{IMPORT_MEMCPY, {GUEST_HELP_TEXT, GUEST_ROM, 4}}}},
        {"memcpy into the service page", {{IMPORT_MEMCPY, {GUEST_SERVICE_PAGE, GUEST_ROM, 4}}}},
        {"memcpy across the ROM's end", {{IMPORT_MEMCPY, {romEnd - 2, Scratch(OUTPUT), 4}}}},
        {"memset past the ROM offset", {{IMPORT_MEMSET, {GUEST_ROM_OFFSET, 0, 8}}}},
        {"memset past the screen", {{IMPORT_MEMSET, {GUEST_SCREEN + 63999, 1, 2}}}},
        {"strcpy of a text without an end",
         {{IMPORT_ALLOC, {16}}, {IMPORT_MEMSET, {Result(0), 'A', 16}}, {IMPORT_STRCPY, {Scratch(OUTPUT), Result(0)}}}},
        {"strcpy into too small a block", {{IMPORT_ALLOC, {4}}, {IMPORT_STRCPY, {Result(0), Text("hello")}}}},
        {"strcmp of texts without an end",
         {{IMPORT_ALLOC, {16}}, {IMPORT_MEMSET, {Result(0), 'A', 16}}, {IMPORT_ALLOC, {16}},
          {IMPORT_MEMSET, {Result(2), 'A', 16}}, {IMPORT_STRCMP, {Result(0), Result(2)}}}},
        {"sprintf with a format without an end",
         {{IMPORT_ALLOC, {16}}, {IMPORT_MEMSET, {Result(0), 'A', 16}},
          {IMPORT_SPRINTF, {Scratch(OUTPUT), Result(0)}}}},
        {"sprintf of a %s without an end",
         {{IMPORT_ALLOC, {16}}, {IMPORT_MEMSET, {Result(0), 'A', 16}},
          {IMPORT_SPRINTF, {Scratch(OUTPUT), Text("%s"), Result(0)}}}},
        {"sprintf past its buffer", {{IMPORT_ALLOC, {4}}, {IMPORT_SPRINTF, {Result(0), Text("%d"), 123456}}}},
        {"sprintf reading past the stack", {{IMPORT_SPRINTF, {Scratch(OUTPUT), Text([] {
                                                                 std::string many;
                                                                 for (int i = 0; i < 400; ++i)
                                                                     many += "%d";
                                                                 return many;
                                                             }())}}}},
        {"sprintf %n into the quick help", {{IMPORT_SPRINTF, {Scratch(OUTPUT), Text("%n"), GUEST_HELP_TEXT}}}},
        {"sprintf into nowhere", {{IMPORT_SPRINTF, {0x5000, Text("x")}}}},
        {"printText with a format without an end",
         {{IMPORT_ALLOC, {16}}, {IMPORT_MEMSET, {Result(0), '%', 16}}, {IMPORT_PRINT_TEXT, {Result(0), 0, 0}}}},
        {"drawText of a text without an end",
         {{IMPORT_ALLOC, {16}}, {IMPORT_MEMSET, {Result(0), 'B', 16}}, {IMPORT_DRAW_TEXT, {Result(0), 0, 0}}}},
        {"release of the ROM", {{IMPORT_RELEASE, {GUEST_ROM}}}},
        {"release of a place in the image", {{IMPORT_RELEASE, {GUEST_IMAGE + 4}}}},
        {"release twice", {{IMPORT_ALLOC, {64}}, {IMPORT_RELEASE, {Result(0)}}, {IMPORT_RELEASE, {Result(0)}}}},
        {"resize of no block", {{IMPORT_RESIZE, {GUEST_SCRATCH, 10}}}},
    };
    const Bytes rom = RandomBytes(0x10000, 3);
    for (const Case& c : cases) {
        FreeExtensions();
        SetRom(rom);
        FormatTable[6] = TileFormat{};
        ASSERT_NE(Load(folder / "caller.ext"), nullptr) << c.what;
        ClearScreenPixels();
        const int32_t offset = RomOffset;
        Run(c.calls);
        EXPECT_FALSE(Alive()) << c.what;
        EXPECT_EQ(Faults(), std::vector<std::string>{"caller.ext: bad memory given to a service."}) << c.what;
        EXPECT_EQ(Rom(), rom) << c.what;
        EXPECT_EQ(RomOffset, offset) << c.what;
        EXPECT_EQ(ScreenPixels(), std::vector<uint8_t>(SCRATCH_BUFFER_SIZE, 0)) << c.what;
    }
}

// A request the heap cannot meet ends the extension as a fault of its own,
// never kelp: the service still gives the guest no null.
TEST_F(HostServicesTest, AnAllocationTheHeapCannotMeetEndsTheExtension)
{
    struct Case {
        const char* what;
        std::vector<Call> calls;
    };
    const std::vector<Case> cases = {
        {"alloc(-1)", {{IMPORT_ALLOC, {0xFFFFFFFF}}}},
        {"alloc(0x76000000)", {{IMPORT_ALLOC, {0x76000000}}}},
        {"resize(p, -1)", {{IMPORT_ALLOC, {16}}, {IMPORT_RESIZE, {Result(0), 0xFFFFFFFF}}}},
        {"more than the heap holds, in halves",
         {{IMPORT_ALLOC, {GUEST_HEAP_SIZE / 2}}, {IMPORT_ALLOC, {GUEST_HEAP_SIZE / 2}}, {IMPORT_ALLOC, {1}}}},
    };
    for (const Case& c : cases) {
        FreeExtensions();
        FormatTable[6] = TileFormat{};
        ASSERT_NE(Load(folder / "caller.ext"), nullptr) << c.what;
        Run(c.calls);
        EXPECT_FALSE(Alive()) << c.what;
        EXPECT_EQ(Faults(), std::vector<std::string>{"caller.ext: out of memory."}) << c.what;
    }
}

// The heap holds far more blocks than a mapping each would allow, and gives
// each one of its own: 100,000 live at once, then all of them released and
// the whole heap given out again in one block.
TEST_F(HostServicesTest, TheHeapHoldsAHundredThousandBlocks)
{
    std::vector<Call> calls;
    // caller.c runs 32 commands a draw: each draw's 16 pairs allocate a
    // block and write its own address into it.
    std::set<uint32_t> blocks;
    for (int round = 0; round < 100000 / 16; ++round) {
        std::vector<Call> batch;
        for (int k = 0; k < 16; ++k) {
            batch.push_back({IMPORT_ALLOC, {24}});
            batch.push_back({IMPORT_MEMSET, {Result(2 * k), 0xA5, 24}});
        }
        const std::vector<int32_t> r = Run(batch);
        ASSERT_TRUE(Alive()) << "round " << round << ": " << Faults().front();
        for (int k = 0; k < 16; ++k)
            blocks.insert(static_cast<uint32_t>(r[size_t(2 * k)]));
    }
    EXPECT_EQ(blocks.size(), size_t{100000 / 16 * 16});
    EXPECT_GE(*blocks.begin(), GUEST_HEAP);
    EXPECT_LT(*blocks.rbegin(), GUEST_HEAP + GUEST_HEAP_SIZE);
    for (auto at = blocks.begin(); at != blocks.end();) {
        std::vector<Call> batch;
        for (int k = 0; k < 32 && at != blocks.end(); ++k, ++at)
            batch.push_back({IMPORT_RELEASE, {*at}});
        Run(batch);
        ASSERT_TRUE(Alive()) << Faults().front();
    }
    const std::vector<int32_t> whole = Run({{IMPORT_ALLOC, {GUEST_HEAP_SIZE}}});
    ASSERT_TRUE(Alive()) << Faults().front();
    EXPECT_EQ(static_cast<uint32_t>(whole[0]), GUEST_HEAP) << "the released blocks merged again";
}

}  // namespace
