// Which vector path the processor runs, and the choice of one before main.
#include "platform/vector_paths.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

const char* const VECTOR_PATH_NAMES[VECTOR_PATHS] = {"portable", "sse2", "avx2"};

namespace {

// Dynamic initialisation, before main: the drawing loops read the path only
// once the program runs, and a reader before this (a constructor of another
// file) sees 0, the portable path.
VectorPath ChooseAtStart();
VectorPath PathInUse = ChooseAtStart();

VectorPath ChooseAtStart()
{
    std::string complaint;
    const VectorPath path = VectorPathForSetting(std::getenv("KELP_CPU"), &complaint);
    if (!complaint.empty())
        std::fprintf(stderr, "%s\n", complaint.c_str());
    return path;
}

}  // namespace

bool ProcessorRunsVectorPath(VectorPath path)
{
    switch (path) {
    case VECTOR_PATH_PORTABLE:
        return true;
#if KELP_X86_VECTORS
    case VECTOR_PATH_SSE2:
        // Part of every x86-64 processor.
        return true;
    case VECTOR_PATH_AVX2:
        // The compiler's runtime reads CPUID and, for the 32-byte registers,
        // whether the system saves them (XGETBV); a constructor of its own
        // fills what it read, but ours may run first.
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2");
#endif
    default:
        return false;
    }
}

VectorPath WidestVectorPath()
{
    for (int path = VECTOR_PATHS - 1; path > VECTOR_PATH_PORTABLE; --path)
        if (ProcessorRunsVectorPath(static_cast<VectorPath>(path)))
            return static_cast<VectorPath>(path);
    return VECTOR_PATH_PORTABLE;
}

VectorPath VectorPathForSetting(const char* setting, std::string* complaint)
{
    const VectorPath widest = WidestVectorPath();
    if (!setting || !*setting)
        return widest;
    for (int path = 0; path < VECTOR_PATHS; ++path) {
        if (std::strcmp(setting, VECTOR_PATH_NAMES[path]) != 0)
            continue;
        if (ProcessorRunsVectorPath(static_cast<VectorPath>(path)))
            return static_cast<VectorPath>(path);
        *complaint = std::string("KELP_CPU=") + setting + ": this processor cannot run it; using " +
                     VECTOR_PATH_NAMES[widest] + ".";
        return widest;
    }
    *complaint = std::string("KELP_CPU=") + setting + " is not a vector path (use portable, sse2 or avx2); using " +
                 VECTOR_PATH_NAMES[widest] + ".";
    return widest;
}

VectorPath VectorPathInUse()
{
    return PathInUse;
}

bool UseVectorPath(VectorPath path)
{
    if (path < 0 || path >= VECTOR_PATHS || !ProcessorRunsVectorPath(path))
        return false;
    PathInUse = path;
    return true;
}
