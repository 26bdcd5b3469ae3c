// Loading the ROM file at start-up, from real files.
#include "editor/rom_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "editor/editor_state.h"
#include "editor_fixture.h"
#include "kelp_run.h"
#include "platform/memory.h"

namespace {

// Each test writes or names a path in a scratch folder, puts it in RomPath and calls LoadRom,
// which takes no arguments. The outcome is then read from its return value, the globals RomData
// and RomSize, and what went to stderr.
class RomFileTest : public EditorTest {
protected:
    void Name(const std::string& path)
    {
        // Strictly less, so the terminating NUL fits too; on failure the helper returns before the
        // copy.
        ASSERT_LT(path.size(), sizeof RomPath);
        std::strcpy(RomPath, path.c_str());
    }
    ScratchFolder folder_;
};

// The file comes whole, a copier header and all, and is not kept open.
TEST_F(RomFileTest, TheWholeFileIsLoadedAsItIs)
{
    const Bytes file = RandomBytes(512 + 0x8000, 21);
    WriteBytes(folder_ / "game.smc", file);
    Name(folder_ / "game.smc");
    const long live = LiveAllocations();
    ASSERT_EQ(LoadRom(), 0);
    EXPECT_EQ(RomSize, static_cast<int32_t>(file.size()));
    EXPECT_EQ(Rom(), file);
    // One more live block than before: the ROM itself, with no working buffer left behind.
    EXPECT_EQ(LiveAllocations(), live + 1);
    std::filesystem::remove(folder_ / "game.smc");
    EXPECT_FALSE(std::filesystem::exists(folder_ / "game.smc"));
}

TEST_F(RomFileTest, ZeroLengthFileIsARom)
{
    WriteBytes(folder_ / "empty.smc", {});
    Name(folder_ / "empty.smc");
    ASSERT_EQ(LoadRom(), 0);
    EXPECT_EQ(RomSize, 0);
    // Null is what a failed load leaves, so an empty ROM needs a real block to be told apart.
    EXPECT_NE(RomData, nullptr);
}

TEST_F(RomFileTest, WhatCannotBeOpenedAsAFileIsNotFound)
{
    // On Linux fopen can open a folder for reading, so a folder is a different case from a missing
    // file.
    for (const std::string& path : {folder_ / "missing.smc", folder_.Path().string()}) {
        Name(path);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(LoadRom(), 1);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), path + ": File was not found.\n");
        EXPECT_EQ(RomData, nullptr);
    }
}

TEST_F(RomFileTest, NoBlockForTheRomIsOutOfMemory)
{
    WriteBytes(folder_ / "game.smc", RandomBytes(100, 1));
    Name(folder_ / "game.smc");
    const long live = LiveAllocations();
    FailAllocationAt(1);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(LoadRom(), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Out of memory.\n");
    EXPECT_EQ(RomData, nullptr);
    EXPECT_EQ(LiveAllocations(), live);
}

}  // namespace
