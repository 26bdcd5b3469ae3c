// The screen routines the display drivers put in the slots of
// gfx/display/graphics_mode.h, with the do-nothing defaults. They all run as
// one resident group while a mode is set. Video memory is reached through
// VramSelector only, and no routine touches more of Screen's pixels than
// Screen holds. Implemented in gfx/display/screen_routines.cpp, the banked
// copies in gfx/display/banked_screen_routines.cpp.
#pragma once
#include <cstddef>
#include <cstdint>

// The defaults of the slots before any driver has run.
void NoScreenRoutine();
void NoScreenRectRoutine(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void NoBankRoutine(int32_t bank);

// Linear whole-screen copy: WaitRetrace, then ScreenBytes bytes of Screen's
// pixels to video memory offset 0 in 4-byte (8-byte) words, the size rounded
// down to the word.
void CopyScreenLinear4();
void CopyScreenLinear8();
// Linear rectangle copy: WaitRetrace, then each row of the rectangle with
// inclusive corners to the same offset in video memory, rows ScreenWidth x B
// bytes apart. Rows that would read outside Screen's pixels are left out.
void CopyScreenRectLinear(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// Banked whole-screen copy (gfx/display/banked_screen_routines.cpp):
// WaitRetrace, then for each bank b below WholeBanks SetBank(b) and 64 KiB
// to window offset 0; then SetBank(WholeBanks) and LastBankBytes rounded
// down to 4.
void CopyScreenBanked();
// Banked rectangle copy: as the linear one, each row at window offset
// (offset & FFFFh) after SetBank(offset >> 16); a row that reaches the
// window's end goes on in the next bank from window offset 0.
void CopyScreenRectBanked(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// Clear: ScreenBytes bytes of Screen's pixels set to 0 in 4-byte (8-byte)
// words, rounded down; video memory is not touched.
void ClearScreen4();
void ClearScreen8();

// The code of the whole group, for the display's residency lock.
const void* ScreenRoutinesCode();
size_t ScreenRoutinesCodeLength();
