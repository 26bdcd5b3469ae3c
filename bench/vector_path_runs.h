// Running a benchmark once on each vector path the processor has
// (platform/vector_paths.h): its last argument is the path, and its label
// names the path, with "(chosen)" beside the one the program took at
// start-up (KELP_CPU's, or the widest).
#pragma once
#include <benchmark/benchmark.h>

#include <string>

#include "platform/vector_paths.h"

// The path chosen before main, kept at the first call, which comes before
// any benchmark changes the path.
inline VectorPath ChosenVectorPath()
{
    static const VectorPath chosen = VectorPathInUse();
    return chosen;
}

// Adds one run for each path the processor runs: the path alone as the
// argument, or after `first`.
inline void OnEveryVectorPath(benchmark::internal::Benchmark* b, int64_t first = -1)
{
    for (int path = VECTOR_PATH_PORTABLE; path < VECTOR_PATHS; ++path) {
        if (!ProcessorRunsVectorPath(static_cast<VectorPath>(path)))
            continue;
        if (first < 0)
            b->Arg(path);
        else
            b->Args({first, path});
    }
}

// Takes the path of argument `index` for the life of the object.
class UsingVectorPath {
public:
    UsingVectorPath(const benchmark::State& state, int index)
        : chosen_(ChosenVectorPath()), path_(static_cast<VectorPath>(state.range(index)))
    {
        UseVectorPath(path_);
    }
    ~UsingVectorPath() { UseVectorPath(chosen_); }
    UsingVectorPath(const UsingVectorPath&) = delete;
    UsingVectorPath& operator=(const UsingVectorPath&) = delete;

    // "sse2", or "avx2 (chosen)".
    std::string Label() const
    {
        return std::string(VECTOR_PATH_NAMES[path_]) + (path_ == chosen_ ? " (chosen)" : "");
    }

private:
    VectorPath chosen_;
    VectorPath path_;
};
