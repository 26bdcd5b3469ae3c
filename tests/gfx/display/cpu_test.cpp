#include "gfx/display/cpu.h"

#include <gtest/gtest.h>

#if defined(__i386__) || defined(__x86_64__)
#include <x86intrin.h>
#endif

namespace {

#if defined(__i386__) || defined(__x86_64__)

constexpr unsigned long PROBED_FLAGS = 0x40000 | 0x200000;

// Every processor this host can be runs CPUID and has the FPU and MMX.
TEST(CpuTest, StartupFoundAModernProcessor)
{
    EXPECT_GE(CpuFamily, 5);
    EXPECT_EQ(CpuHasFpu, 1);
    EXPECT_EQ(CpuHasMmx, 1);
}

// The probes flip the alignment-check and identification flags; both must be
// back as they were, or the next unaligned access would fault.
TEST(CpuTest, DetectionLeavesTheFlagsAsItFoundThem)
{
    unsigned long before = static_cast<unsigned long>(__readeflags());
    DetectCpu();
    unsigned long after = static_cast<unsigned long>(__readeflags());
    EXPECT_EQ(before & PROBED_FLAGS, after & PROBED_FLAGS);
    EXPECT_GE(CpuFamily, 5);
}

#else

TEST(CpuTest, NothingToDetectWithoutAnX86)
{
    DetectCpu();
    EXPECT_EQ(CpuFamily, 0);
    EXPECT_EQ(CpuHasFpu, 0);
    EXPECT_EQ(CpuHasMmx, 0);
}

#endif

}  // namespace
