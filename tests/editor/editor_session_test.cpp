// How kelp ends: Esc in the main view, a closed window (the script's
// `close`) wherever the program waits, a missing mouse, and a library
// failure while start-up holds the fatal bit.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "editor/editor_session.h"
#include "editor/editor_state.h"
#include "gfx/display/error.h"
#include "kelp_script.h"
#include "platform/exit.h"
#include "platform/memory.h"
#include "platform/vga.h"
#include "support/fresh_machine.h"

namespace {

const std::string BANNER_LINE = "Kelp v1.00b3 - SNES Graphics Editor\n";

// The banner: its first line, a credit line and an empty line.
void ExpectBanner(const std::string& out)
{
    ASSERT_EQ(out.rfind(BANNER_LINE, 0), 0u) << out;
    const std::string rest = out.substr(BANNER_LINE.size());
    ASSERT_GE(rest.size(), 3u) << out;
    EXPECT_EQ(rest.find('\n'), rest.size() - 2) << "one credit line, then an empty line: " << out;
    EXPECT_EQ(rest.substr(rest.size() - 2), "\n\n");
}

TEST(EditorSessionTest, EscEndsWithTheBannerAndStatusZero)
{
    ScriptedRun run = RunScript(std::vector<uint8_t>(0x2000, 0x81), {"wait 3", "key Esc"});
    EXPECT_EQ(run.run.status, 0);
    EXPECT_EQ(run.run.err, "");
    ExpectBanner(run.run.out);
}

// Closing the window ends the program as Esc does, in the main view, while
// a key's release is awaited and in the help pager.
TEST(EditorSessionTest, ClosingTheWindowEndsLikeEsc)
{
    const std::vector<std::vector<std::string>> scripts = {
        {"wait 2", "close"},
        {"press =", "wait 2", "close"},
        {"press ]", "wait 2", "close", "wait 5", "release ]"},
        {"click 59 195", "wait 3", "close"},
        {"click 59 195", "press Esc", "wait 2", "close"},
    };
    for (const std::vector<std::string>& script : scripts) {
        ScriptedRun run = RunScript(std::vector<uint8_t>(0x2000, 0x18), script);
        EXPECT_EQ(run.run.status, 0) << script[0] << " ... " << script.back() << ": " << run.run.err;
        EXPECT_EQ(run.run.err, "");
        ExpectBanner(run.run.out);
    }
}

TEST(EditorSessionTest, NoMouseDriverEndsWithStatusOne)
{
    ScriptedRun run = RunScript(std::vector<uint8_t>(0x2000, 0), {"key Esc"}, {{"KELP_MOUSE", "none"}});
    EXPECT_EQ(run.run.status, 1);
    EXPECT_EQ(run.run.err, "Mouse driver not detected.\n");
    EXPECT_EQ(run.run.out, "");
}

// The screen's start-up with its allocations made to fail one at a time:
// every failure is a library error while the fatal bit is set, so the
// program ends with status 1 and the library's message, the text mode back.
class StartupFailureTest : public FreshLibrary {};

void SayVideoMode()
{
    std::fprintf(stderr, "[mode %02X]\n", VideoMode());
}

[[noreturn]] void StartFailingAt(long n)
{
    ErrorMode |= ERROR_MODE_FATAL;
    AddExitHandler(SayVideoMode);
    FailAllocationAt(n);
    StartEditorScreen();
    std::fprintf(stderr, "[started]\n");
    ExitProgram(0);
}

TEST_F(StartupFailureTest, EveryFailedAllocationEndsTheProgramInTextMode)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const long before = AllocationCalls();
    ASSERT_EQ(StartEditorScreen(), 0);
    const long allocations = AllocationCalls() - before;
    ASSERT_GT(allocations, 0);
    StopEditorScreen();
    DestroyDesktop(MainDesktop);
    MainDesktop = nullptr;
    for (long n = 1; n <= allocations; ++n)
        EXPECT_EXIT(StartFailingAt(n), ::testing::ExitedWithCode(1), "^[^\n]+\n\\[mode 03\\]\n$") << n;
    // The desktop is the last of them.
    EXPECT_EXIT(StartFailingAt(allocations), ::testing::ExitedWithCode(1),
                "^Not enough memory for GUI\\.\n\\[mode 03\\]\n$");
    EXPECT_EXIT(StartFailingAt(allocations + 1), ::testing::ExitedWithCode(0), "^\\[started\\]\n\\[mode 13\\]\n$");
}

}  // namespace
