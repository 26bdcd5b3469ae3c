// What the processor runs, and the path KELP_CPU chooses.
#include "platform/vector_paths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// The processor's flags as the system lists them, or empty.
std::string CpuFlags()
{
    std::ifstream info("/proc/cpuinfo");
    for (std::string line; std::getline(info, line);)
        if (line.rfind("flags", 0) == 0)
            return line.substr(line.find(':') + 1) + " ";
    return "";
}

bool HasFlag(const std::string& flags, const std::string& flag)
{
    return flags.find(" " + flag + " ") != std::string::npos;
}

// The system's own word on the processor: /proc/cpuinfo lists avx2 only
// where the system saves the wider registers too.
TEST(VectorPathsTest, TheProcessorRunsWhatTheSystemSaysItHas)
{
    EXPECT_TRUE(ProcessorRunsVectorPath(VECTOR_PATH_PORTABLE));
#if KELP_X86_VECTORS
    const std::string flags = CpuFlags();
    if (flags.empty())
        GTEST_SKIP() << "no /proc/cpuinfo here";
    EXPECT_EQ(ProcessorRunsVectorPath(VECTOR_PATH_SSE2), HasFlag(flags, "sse2"));
    EXPECT_EQ(ProcessorRunsVectorPath(VECTOR_PATH_AVX2), HasFlag(flags, "avx2"));
#else
    EXPECT_FALSE(ProcessorRunsVectorPath(VECTOR_PATH_SSE2));
    EXPECT_FALSE(ProcessorRunsVectorPath(VECTOR_PATH_AVX2));
#endif
    EXPECT_FALSE(ProcessorRunsVectorPath(VECTOR_PATHS));
    EXPECT_TRUE(ProcessorRunsVectorPath(WidestVectorPath()));
    for (int path = WidestVectorPath() + 1; path < VECTOR_PATHS; ++path)
        EXPECT_FALSE(ProcessorRunsVectorPath(static_cast<VectorPath>(path))) << path;
}

// A path's name, as it stands, takes that path where the processor runs
// it; anything else takes the widest, and says why unless KELP_CPU is unset
// or empty.
TEST(VectorPathsTest, KelpCpuNamesAPathOrIsRefusedAloud)
{
    const VectorPath widest = WidestVectorPath();
    const std::string usingWidest = std::string("; using ") + VECTOR_PATH_NAMES[widest] + ".";
    constexpr int NOT_A_PATH = -1;
    struct Case {
        const char* setting;
        int named;
    };
    for (const Case& c : {Case{nullptr, NOT_A_PATH}, Case{"", NOT_A_PATH}, Case{"portable", VECTOR_PATH_PORTABLE},
                          Case{"sse2", VECTOR_PATH_SSE2}, Case{"avx2", VECTOR_PATH_AVX2}, Case{"AVX2", NOT_A_PATH},
                          Case{"avx512", NOT_A_PATH}, Case{" sse2", NOT_A_PATH}}) {
        const std::string what = c.setting ? std::string("KELP_CPU=") + c.setting : "no KELP_CPU";
        std::string complaint;
        const VectorPath path = VectorPathForSetting(c.setting, &complaint);
        if (c.named != NOT_A_PATH && ProcessorRunsVectorPath(static_cast<VectorPath>(c.named))) {
            EXPECT_EQ(path, c.named) << what;
            EXPECT_EQ(complaint, "") << what;
            continue;
        }
        EXPECT_EQ(path, widest) << what;
        if (!c.setting || !*c.setting)
            EXPECT_EQ(complaint, "") << what;
        else if (c.named == NOT_A_PATH)
            EXPECT_EQ(complaint, what + " is not a vector path (use portable, sse2 or avx2)" + usingWidest);
        else
            EXPECT_EQ(complaint, what + ": this processor cannot run it" + usingWidest);
    }
}

TEST(VectorPathsTest, UseTakesOnlyAPathTheProcessorRuns)
{
    const VectorPath before = VectorPathInUse();
    for (int path = VECTOR_PATH_PORTABLE; path < VECTOR_PATHS; ++path) {
        const VectorPath asked = static_cast<VectorPath>(path);
        const VectorPath was = VectorPathInUse();
        EXPECT_EQ(UseVectorPath(asked), ProcessorRunsVectorPath(asked)) << VECTOR_PATH_NAMES[path];
        EXPECT_EQ(VectorPathInUse(), ProcessorRunsVectorPath(asked) ? asked : was) << VECTOR_PATH_NAMES[path];
    }
    EXPECT_FALSE(UseVectorPath(VECTOR_PATHS));
    EXPECT_FALSE(UseVectorPath(static_cast<VectorPath>(-1)));
    EXPECT_TRUE(UseVectorPath(before));
}

}  // namespace
