// The screen copies for a banked VBE mode: video memory is reached 64 KiB at
// a time through the window at A0000h, the bank chosen through the SetBank
// slot. They belong to the resident group of gfx/display/screen_routines.cpp
// (the same section), so one code range covers them all.
#include "gfx/display/graphics_mode.h"
#include "gfx/display/image.h"
#include "gfx/display/library_startup.h"
#include "gfx/display/screen_copy.h"
#include "gfx/display/screen_routines.h"
#include "gfx/display/vesa.h"
#include "platform/vga.h"

namespace {

constexpr uint32_t BANK_BYTES = 0x10000;

// The window's bytes from `at` for `length` bytes, or null.
[[gnu::always_inline]] inline uint8_t* Window(uint32_t at, uint32_t length)
{
    return ReachVideoMemory(static_cast<uint16_t>(VramSelector), at, length);
}

// One row of `bytes` from frame offset `offset`. A row that reaches the
// window's end goes on in the next bank from window offset 0, so every byte
// of it lands.
[[gnu::always_inline]] inline void CopyBankedRow(int64_t offset, const uint8_t* from, uint32_t bytes)
{
    auto bank = static_cast<int32_t>(offset >> 16);
    auto at = static_cast<uint32_t>(offset & 0xFFFF);
    SetBank(bank);
    if (at + bytes < BANK_BYTES) {
        if (uint8_t* window = Window(at, bytes))
            CopyRow(window, from, bytes);
        return;
    }
    while (bytes > 0) {
        if (at == BANK_BYTES) {
            SetBank(++bank);
            at = 0;
        }
        uint32_t part = bytes < BANK_BYTES - at ? bytes : BANK_BYTES - at;
        if (uint8_t* window = Window(at, part))
            CopyRow(window, from, part);
        from += part;
        at += part;
        bytes -= part;
    }
}

}  // namespace

[[gnu::section("kelp_screen_routines")]] void CopyScreenBanked()
{
    WaitRetrace();
    const int64_t frame = FrameBytes();
    // The banks describe the frame; a frame smaller than they say is left
    // alone rather than read past its end.
    if (frame <= 0 || int64_t{WholeBanks} * BANK_BYTES + LastBankBytes > frame)
        return;
    const uint8_t* from = Screen->pixels;
    for (int32_t bank = 0; bank < WholeBanks; ++bank, from += BANK_BYTES) {
        SetBank(bank);
        if (uint8_t* window = Window(0, BANK_BYTES))
            CopyWords<uint32_t>(window, from, BANK_BYTES);
    }
    SetBank(WholeBanks);
    auto last = static_cast<uint32_t>(LastBankBytes) / 4 * 4;
    if (last == 0)
        return;
    if (uint8_t* window = Window(0, last))
        CopyWords<uint32_t>(window, from, last);
}

[[gnu::section("kelp_screen_routines")]] void CopyScreenRectBanked(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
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
        CopyBankedRow(offset, Screen->pixels + offset, static_cast<uint32_t>(rowBytes));
    }
}
