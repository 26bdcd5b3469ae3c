#include "gfx/display/error.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "gfx/display/image.h"
#include "gfx/display/library_startup.h"
#include "platform/exit.h"
#include "support/test_guards.h"

namespace {

// Every test starts with the library as just started on a fresh machine, the
// default hook in place and errors not fatal.
class ErrorTest : public FreshMachine {
protected:
    void SetUp() override
    {
        FreshMachine::SetUp();
        RestartLibrary();
        ErrorHook = DefaultErrorHook;
        ErrorMode = 0;
        ErrorFlags = 0;
    }
    void TearDown() override
    {
        ErrorHook = DefaultErrorHook;
        ErrorMode = 0;
        FreshMachine::TearDown();
    }
};


TEST(ErrorStateAtLoad, ReadsNoErrorsYet)
{
    FreshProcessDeathTests freshProcess;
    EXPECT_EXIT(
        {
            bool fresh = std::string(ErrorText) == "No errors have occured yet." &&
                         ErrorFlags == 0 && ErrorMode == 0 && ErrorHook == DefaultErrorHook;
            std::fprintf(stderr, "%s|%u|%u\n", ErrorText, ErrorFlags, ErrorMode);
            std::exit(fresh ? 0 : 2);
        },
        ::testing::ExitedWithCode(0), "^No errors have occured yet\\.\\|0\\|0\n$");
}

TEST_F(ErrorTest, TwoErrorsKeepTheSecondMessageAndBothBits)
{
    RaiseError(ERROR_FILE, "File `%s' not found.", "palette.cg");
    RaiseError(ERROR_MEMORY, "Not enough memory for new Font().");
    EXPECT_STREQ(ErrorText, "Not enough memory for new Font().");
    EXPECT_EQ(ErrorFlags, ERROR_FILE | ERROR_MEMORY);
}

TEST_F(ErrorTest, ErrorsAccumulateOntoBitsTheCallerLeft)
{
    ErrorFlags = ERROR_VBE;
    RaiseError(ERROR_NO_LFB, "Linear frame buffer does not exists for this mode.");
    EXPECT_EQ(ErrorFlags, ERROR_VBE | ERROR_NO_LFB);
}

// The buffer's neighbours are guarded by the sanitizer build's redzones; here
// the stored text must be exactly the first 79 characters of the message.
TEST_F(ErrorTest, LongMessageIsCutTo79Characters)
{
    std::string name(200, 'n');
    name.replace(0, 10, "0123456789");
    RaiseError(ERROR_FILE, "File `%s' not found.", name.c_str());
    std::string full = "File `" + name + "' not found.";
    EXPECT_EQ(std::string(ErrorText), full.substr(0, 79));
    EXPECT_EQ(ErrorText[79], '\0');
    EXPECT_EQ(ErrorFlags, ERROR_FILE);
}

TEST_F(ErrorTest, MessageOfExactly79CharactersIsKeptWhole)
{
    std::string text(79, 'x');
    RaiseError(ERROR_FORMAT, "%s", text.c_str());
    EXPECT_EQ(std::string(ErrorText), text);
}

// A replaced hook runs after the text and the bit are in place, once an
// error, and the operation then returns its failure value.
TEST_F(ErrorTest, ReplacedHookSeesTheErrorAndTheOperationFails)
{
    static int calls;
    static std::string seenText;
    static uint32_t seenFlags;
    calls = 0;
    ErrorHook = [] {
        ++calls;
        seenText = ErrorText;
        seenFlags = ErrorFlags;
    };
    ErrorMode = ERROR_MODE_FATAL;  // only the default hook looks at it
    EXPECT_EQ(CreateImage(320, 200, 12), nullptr);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seenText, "Invalid depth in CreateImage(320,200,12).");
    EXPECT_EQ(seenFlags, ERROR_ARGUMENT);
}

TEST_F(ErrorTest, NonFatalErrorLetsTheProgramGoOn)
{
    EXPECT_EQ(CreateImage(320, 200, 12), nullptr);
    EXPECT_EQ(ErrorFlags, ERROR_ARGUMENT);
    EXPECT_STREQ(ErrorText, "Invalid depth in CreateImage(320,200,12).");
    Image* image = CreateImage(2, 2, 8);
    ASSERT_NE(image, nullptr);
    DestroyImage(image);
}

void SayExitHandlerRan()
{
    std::fputs("exit handler ran\n", stderr);
}

TEST_F(ErrorTest, FatalErrorPrintsTheMessageAndExitsWithStatus1)
{
    EXPECT_EXIT(
        {
            AddExitHandler(SayExitHandlerRan);
            ErrorMode |= ERROR_MODE_FATAL;
            CreateImage(320, 200, 12);
            std::fputs("returned from a fatal error\n", stderr);
            std::exit(3);
        },
        ::testing::ExitedWithCode(1), "^Invalid depth in CreateImage\\(320,200,12\\)\\.\nexit handler ran\n$");
}

}  // namespace
