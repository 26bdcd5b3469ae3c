/*
 * Checks that exit handlers run in reverse order of registration with the exit status kept,
 * through ExitProgram and through std::exit, and that ExitProgram flushes standard output. The
 * exits happen in child processes, so the test program itself goes on.
 */
#include "platform/exit.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The handlers write to stderr because EXPECT_EXIT matches its pattern against the child's stderr.
void SayFirst() { std::fputs("first registered\n", stderr); }
void SaySecond() { std::fputs("second registered\n", stderr); }

TEST(ExitTest, HandlersRunLastRegisteredFirstWithTheStatusKept)
{
    EXPECT_EXIT(
        {
            AddExitHandler(SayFirst);
            AddExitHandler(SaySecond);
            ExitProgram(7);
        },
        ::testing::ExitedWithCode(7), "^second registered\nfirst registered\n$");
}

TEST(ExitTest, ExitFunctionOfTheRuntimeRunsThemToo)
{
    EXPECT_EXIT(
        {
            AddExitHandler(SayFirst);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "^first registered\n$");
}

// What the program wrote to standard output without a newline still reaches
// a pipe when it exits.
TEST(ExitTest, ExitProgramDeliversPendingStandardOutput)
{
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    // Flushed before the fork, or the child would inherit any buffered text and send it down the
    // pipe too.
    std::fflush(stdout);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        std::fputs("banner without newline", stdout);
        ExitProgram(1);
    }
    // The parent's write end must be closed, or the read loop would never see the end of the pipe.
    close(pipeEnds[1]);
    std::string output;
    char buffer[64];
    ssize_t got;
    while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        output.append(buffer, static_cast<size_t>(got));
    close(pipeEnds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(output, "banner without newline");
}

}  // namespace
