// Processor detection. The flag probes tell a 386 (the alignment-check flag,
// bit 18, cannot be changed) from a 486 without CPUID (the identification
// flag, bit 21, cannot be changed); everything later answers CPUID leaf 1.
// Without CPUID the floating-point unit is probed: after FNINIT a present
// unit stores a status word of 0.
#include "gfx/display/cpu.h"

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#include <x86intrin.h>
#endif

int32_t CpuFamily = 0;
uint8_t CpuHasFpu = 0;
uint8_t CpuHasMmx = 0;

#if defined(__i386__) || defined(__x86_64__)

namespace {

constexpr unsigned long FLAG_ALIGNMENT_CHECK = 0x40000;
constexpr unsigned long FLAG_IDENTIFICATION = 0x200000;
constexpr unsigned CPUID_EDX_FPU = 1u << 0;
constexpr unsigned CPUID_EDX_MMX = 1u << 23;

// Flips `mask` in the flags register, reads it back and puts the old flags
// back at once (a set alignment-check flag would fault on the next unaligned
// access). True when the bit changed.
bool FlagToggles(unsigned long mask)
{
#if defined(__x86_64__)
    unsigned long long before = __readeflags();
    __writeeflags(before ^ mask);
    unsigned long long after = __readeflags();
#else
    unsigned before = __readeflags();
    __writeeflags(before ^ mask);
    unsigned after = __readeflags();
#endif
    __writeeflags(before);
    return ((before ^ after) & mask) != 0;
}

// FNINIT, then FNSTSW: 0 when a floating-point unit answered.
uint8_t FpuAnswers()
{
    uint16_t status = 0xFFFF;
    asm volatile("fninit\n\tfnstsw %0" : "=a"(status));
    return status == 0;
}

}  // namespace

void DetectCpu()
{
    if (!FlagToggles(FLAG_ALIGNMENT_CHECK)) {
        CpuFamily = 3;
    } else if (!FlagToggles(FLAG_IDENTIFICATION)) {
        CpuFamily = 4;
    } else {
        unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
        __cpuid(1, eax, ebx, ecx, edx);
        CpuHasFpu = (edx & CPUID_EDX_FPU) != 0;
        CpuHasMmx = (edx & CPUID_EDX_MMX) != 0;
        CpuFamily = static_cast<int32_t>((eax >> 8) & 0xF);
    }
    if (CpuFamily < 5)
        CpuHasFpu = FpuAnswers();
}

#else

// No x86 processor: nothing to probe, and only the choice between equal
// 4-byte and 8-byte copy loops depends on the result.
void DetectCpu()
{
    CpuFamily = 0;
    CpuHasFpu = 0;
    CpuHasMmx = 0;
}

#endif
