// The editor's start-up up to its first allocation of the display, run in a
// child process so that its exit handler really runs at exit; and the exit
// handler itself.
#include "editor/startup.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "editor/dialogs/desktop.h"
#include "editor/editor_state.h"
#include "editor_fixture.h"
#include "gfx/display/error.h"
#include "kelp_run.h"
#include "platform/memory.h"

namespace {

using StartupTest = EditorTest;

// Registered before the editor's own handler, so it runs after Cleanup: says
// on standard error whether everything had been freed.
long LiveBeforeStart = 0;
void ReportCleanup()
{
    const bool clean = !RomData && !ScratchBuffer && !MainDesktop && LiveAllocations() == LiveBeforeStart;
    std::fputs(clean ? "[cleaned up]\n" : "[left allocated]\n", stderr);
}

// Runs EditorMain on `arguments` (after the program's own path) with the
// allocator told to fail its `failAt`th call, and exits with its status.
[[noreturn]] void RunEditorMain(const std::vector<std::string>& arguments, long failAt = 0)
{
    std::vector<char*> argv{const_cast<char*>("kelp")};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ResetEditorGlobals();  // as before main
    LiveBeforeStart = LiveAllocations();
    std::atexit(ReportCleanup);
    FailAllocationAt(failAt);
    std::exit(EditorMain(static_cast<int>(argv.size() - 1), argv.data()));
}

TEST_F(StartupTest, CleanupRunsOnEveryExitAfterTheCommandLine)
{
    ScratchFolder folder;
    const std::string rom = folder / "game.smc";
    WriteBytes(rom, RandomBytes(1000, 4));
    const std::string missing = folder / "missing.smc";

    EXPECT_EXIT(RunEditorMain({rom}), ::testing::ExitedWithCode(0), "^\\[cleaned up\\]\n$");
    EXPECT_EXIT(RunEditorMain({missing}), ::testing::ExitedWithCode(1),
                "^" + missing + ": File was not found.\n\\[cleaned up\\]\n$");
    EXPECT_EXIT(RunEditorMain({rom}, 1), ::testing::ExitedWithCode(1),
                "^Out of memory.\n\\[cleaned up\\]\n$");
    // The scratch buffer fails after the ROM was loaded: the ROM is freed.
    EXPECT_EXIT(RunEditorMain({rom}, 2), ::testing::ExitedWithCode(1),
                "^Out of memory.\n\\[cleaned up\\]\n$");
}

// Starts the editor on `rom`, then makes the library fail as the display
// would.
[[noreturn]] void StartThenFail(const std::string& rom)
{
    std::vector<char*> argv{const_cast<char*>("kelp"), const_cast<char*>(rom.c_str()), nullptr};
    ResetEditorGlobals();  // as before main
    LiveBeforeStart = LiveAllocations();
    std::atexit(ReportCleanup);
    if (EditorMain(2, argv.data()) == 0)
        RaiseError(ERROR_HARDWARE, "Display failed.");
    std::fputs("the error was not fatal\n", stderr);
    std::exit(2);
}

// A library failure once the editor has made errors fatal ends the program
// with the library's message, and the editor's handler still frees the ROM.
TEST_F(StartupTest, FatalLibraryErrorEndsTheProgramAndCleanupStillRuns)
{
    ScratchFolder folder;
    const std::string rom = folder / "game.smc";
    WriteBytes(rom, RandomBytes(64, 4));
    EXPECT_EXIT(StartThenFail(rom), ::testing::ExitedWithCode(1), "^Display failed.\n\\[cleaned up\\]\n$");
}

// Usage errors end the program before anything is allocated or registered.
TEST_F(StartupTest, UsageEndsBeforeAnything)
{
    ::testing::internal::CaptureStdout();
    std::vector<char*> argv{const_cast<char*>("kelp"), const_cast<char*>("a"), const_cast<char*>("b"),
                            nullptr};
    const long calls = AllocationCalls();
    EXPECT_EQ(EditorMain(3, argv.data()), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStdout().rfind("Usage: kelp [rom.smc]\n", 0), 0u);
    EXPECT_EQ(AllocationCalls(), calls);
    EXPECT_EQ(RomData, nullptr);
}

TEST_F(StartupTest, CleanupFreesWhatIsThereAndSkipsWhatIsNot)
{
    FreeMemory(ScratchBuffer);
    ScratchBuffer = nullptr;
    const long live = LiveAllocations();
    Cleanup();  // nothing allocated
    EXPECT_EQ(LiveAllocations(), live);

    SetRom(RandomBytes(10, 1));
    Cleanup();  // the ROM alone
    EXPECT_EQ(RomData, nullptr);
    EXPECT_EQ(LiveAllocations(), live);

    SetRom(RandomBytes(10, 1));
    ScratchBuffer = static_cast<uint8_t*>(AllocateMemory(SCRATCH_BUFFER_SIZE));
    MainDesktop = CreateDesktop(0, 0, 320, 200);
    ASSERT_NE(MainDesktop, nullptr);
    Cleanup();  // everything
    EXPECT_EQ(RomData, nullptr);
    EXPECT_EQ(ScratchBuffer, nullptr);
    EXPECT_EQ(MainDesktop, nullptr);
    EXPECT_EQ(LiveAllocations(), live);
    Cleanup();  // and again: all of it is gone
    EXPECT_EQ(LiveAllocations(), live);
}

}  // namespace
