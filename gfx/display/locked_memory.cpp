#include "gfx/display/locked_memory.h"

#include <cstdint>

#include "platform/dpmi.h"

namespace {

using RegionCall = int (*)(LinearAddress start, size_t length);

// DPMI 0006h on `selector` for the segment's base, then `call` (0600h or
// 0601h) on base + address. A base that cannot be read locks nothing.
int OnLinearRegion(uint16_t selector, const void* address, size_t length, RegionCall call)
{
    LinearAddress base = 0;
    if (GetSegmentBase(selector, &base) != 0)
        return -1;
    return call(base + reinterpret_cast<uintptr_t>(address), length);
}

}  // namespace

int LockData(const void* address, size_t length)
{
    return OnLinearRegion(DataSelector(), address, length, LockLinearRegion);
}

int LockCode(const void* address, size_t length)
{
    return OnLinearRegion(CodeSelector(), address, length, LockLinearRegion);
}

int UnlockData(const void* address, size_t length)
{
    return OnLinearRegion(DataSelector(), address, length, UnlockLinearRegion);
}

int UnlockCode(const void* address, size_t length)
{
    return OnLinearRegion(CodeSelector(), address, length, UnlockLinearRegion);
}

size_t CodeLength(const void* start, const void* end)
{
    auto first = reinterpret_cast<uintptr_t>(start);
    auto last = reinterpret_cast<uintptr_t>(end);
    return last > first ? last - first : 1;
}
