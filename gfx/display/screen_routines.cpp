// The screen copy and clear routines for a linear frame, and the slots'
// do-nothing defaults. The whole group lives in a section of its own, so the
// linker's bounds of that section are its code range for the residency lock
// whatever order the compiler emits functions in.
//
// The 8-byte variants move 64-bit words; on the i386 family they used MMX and
// emptied its state after the loop so later floating-point code works. Host
// 64-bit moves leave the floating-point state alone.
#include "gfx/display/screen_routines.h"

#include "gfx/display/graphics_mode.h"
#include "gfx/display/image.h"
#include "gfx/display/library_startup.h"
#include "gfx/display/locked_memory.h"
#include "gfx/display/screen_copy.h"
#include "platform/vga.h"

extern "C" const char __start_kelp_screen_routines[];
extern "C" const char __stop_kelp_screen_routines[];

namespace {

// The whole frame to video memory offset 0, in words of `Word`.
template <typename Word>
[[gnu::always_inline]] inline void CopyScreenLinear()
{
    WaitRetrace();
    int64_t frame = FrameBytes();
    if (frame <= 0)
        return;
    auto bytes = static_cast<uint32_t>(frame) / sizeof(Word) * sizeof(Word);
    if (uint8_t* vram = ReachVideoMemory(static_cast<uint16_t>(VramSelector), 0, bytes))
        CopyWords<Word>(vram, Screen->pixels, bytes);
}

template <typename Word>
[[gnu::always_inline]] inline void ClearScreenWords()
{
    if (int64_t frame = FrameBytes(); frame > 0)
        ClearWords<Word>(Screen->pixels, static_cast<size_t>(frame));
}

}  // namespace

[[gnu::section("kelp_screen_routines")]] void NoScreenRoutine() {}

[[gnu::section("kelp_screen_routines")]] void NoScreenRectRoutine(int32_t, int32_t, int32_t, int32_t) {}

[[gnu::section("kelp_screen_routines")]] void NoBankRoutine(int32_t) {}

[[gnu::section("kelp_screen_routines")]] void CopyScreenLinear4()
{
    CopyScreenLinear<uint32_t>();
}

[[gnu::section("kelp_screen_routines")]] void CopyScreenLinear8()
{
    CopyScreenLinear<uint64_t>();
}

[[gnu::section("kelp_screen_routines")]] void CopyScreenRectLinear(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    WaitRetrace();
    const int64_t frame = FrameBytes();
    const int64_t pixelBytes = ScreenPixelBytes();
    const int64_t rowBytes = (int64_t{x2} - x1 + 1) * pixelBytes;
    const int64_t stride = int64_t{ScreenWidth} * pixelBytes;
    if (rowBytes <= 0)
        return;
    int64_t offset = (int64_t{y1} * ScreenWidth + x1) * pixelBytes;
    for (int64_t row = y1; row <= y2; ++row, offset += stride) {
        // Not clipped, but never read outside the frame.
        if (offset < 0 || offset + rowBytes > frame)
            continue;
        uint8_t* vram = ReachVideoMemory(static_cast<uint16_t>(VramSelector),
                                         static_cast<uint32_t>(offset),
                                         static_cast<uint32_t>(rowBytes));
        if (vram)
            CopyRow(vram, Screen->pixels + offset, static_cast<size_t>(rowBytes));
    }
}

[[gnu::section("kelp_screen_routines")]] void ClearScreen4()
{
    ClearScreenWords<uint32_t>();
}

[[gnu::section("kelp_screen_routines")]] void ClearScreen8()
{
    ClearScreenWords<uint64_t>();
}

const void* ScreenRoutinesCode()
{
    return __start_kelp_screen_routines;
}

size_t ScreenRoutinesCodeLength()
{
    return CodeLength(__start_kelp_screen_routines, __stop_kelp_screen_routines);
}
