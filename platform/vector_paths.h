// The host processor's vector units, and the path the drawing loops take.
// A few loops (the page decoders of the built-in tile formats, the keyed
// copy) come in one path per vector width: plain C++ for any processor, the
// reference the others must match; 16-byte SSE2 vectors; 32-byte AVX2
// vectors. This is the one place that asks the processor what it runs and
// the one place that chooses, once, before main: the loops read
// VectorPathInUse() and never look at the processor themselves.
//
// The vector paths are built only where the compiler targets x86-64
// (KELP_X86_VECTORS); elsewhere the portable path is the only one.
#pragma once
#include <cstdint>
#include <string>

#if defined(__x86_64__)
#define KELP_X86_VECTORS 1
#else
#define KELP_X86_VECTORS 0
#endif

// Functions defined between KELP_BEGIN_AVX2 and KELP_END_AVX2 are compiled
// for AVX2 whatever the rest of the build targets; only call them once
// ProcessorRunsVectorPath(VECTOR_PATH_AVX2) said yes. So are the inline
// functions of headers first included there, and the linker keeps one copy
// of an inline function for the whole program: include inside the pair only
// templates that are instantiated there alone (editor/formats/plane_vectors.h),
// everything else before it.
#if defined(__clang__)
#define KELP_BEGIN_AVX2 \
    _Pragma("clang attribute push(__attribute__((target(\"avx2\"))), apply_to = function)")
#define KELP_END_AVX2 _Pragma("clang attribute pop")
#else
#define KELP_BEGIN_AVX2 _Pragma("GCC push_options") _Pragma("GCC target(\"avx2\")")
#define KELP_END_AVX2 _Pragma("GCC pop_options")
#endif

enum VectorPath : int32_t {
    VECTOR_PATH_PORTABLE,  // 0, so a reader before the choice gets the safe path
    VECTOR_PATH_SSE2,
    VECTOR_PATH_AVX2,
    VECTOR_PATHS,
};

// "portable", "sse2", "avx2": the names KELP_CPU takes.
extern const char* const VECTOR_PATH_NAMES[VECTOR_PATHS];

// True when this build has the path and the processor (and the system, which
// must save the wider registers) can run it.
bool ProcessorRunsVectorPath(VectorPath path);
// The widest path the processor runs.
VectorPath WidestVectorPath();

// The path a KELP_CPU value asks for: the widest when it is null or empty.
// A name that is no path, or a path the processor cannot run, gives the
// widest too, and `complaint` says why (it is left alone otherwise).
VectorPath VectorPathForSetting(const char* setting, std::string* complaint);

// The path in use: KELP_CPU's, chosen before main (a complaint goes to
// standard error then).
VectorPath VectorPathInUse();
// For tests and benchmarks: takes `path` from now on. False, changing
// nothing, when the processor cannot run it.
bool UseVectorPath(VectorPath path);
