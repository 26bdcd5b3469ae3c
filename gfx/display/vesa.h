// The VESA BIOS Extension side of the display: the queries the VBE drivers
// share, bank switching, the linear frame buffer's mapping, and a report of
// the controller. The drivers themselves are gfx/display/vesa_drivers.cpp,
// the banked screen routines gfx/display/banked_screen_routines.cpp.
//
// The BIOS is reached by interrupt 10h through the DPMI host, its blocks
// passing through the conventional-memory transfer buffer; real-mode
// pointers become linear addresses as segment x 16 + offset.
//
// Implemented in gfx/display/vbe_queries.cpp (the state, the information
// and mode queries, the mode search), gfx/display/vbe_mode_set.cpp (mode
// set, banks, the protected-mode interface, the frame-buffer mapping) and
// gfx/display/vesa_info.cpp (PrintVesaInfo).
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/dpmi.h"
#include "platform/vbe_blocks.h"

// The state of the VBE drivers. WholeBanks, LastBankBytes and BankShift
// describe the mode last queried (the display state of
// gfx/display/graphics_mode.h with them), except while a graphics mode is
// set: then they keep describing the mode on show.
extern int32_t WholeBanks;     // ScreenBytes >> 16: full 64 KiB banks
extern int32_t LastBankBytes;  // ScreenBytes & 0xFFFF: bytes in the last bank
// k with 64 >> k = the window granularity in KiB, so a 64 KiB bank number
// shifted left by k is a window position; VBE_NO_BANK_SHIFT when the
// granularity is none of 64, 32, ..., 1 (the mode is then unusable).
extern int32_t BankShift;
constexpr int32_t VBE_NO_BANK_SHIFT = -1;
// The 64 KiB bank last selected: 0 at load; a banked mode set forgets it
// (VBE_NO_BANK), since the card's window is then back at 0.
extern int32_t CurrentBank;
constexpr int32_t VBE_NO_BANK = -1;

// A physical-address mapping (DPMI 0800h): physical address in, linear out.
struct LfbMappingRecord {
    uint32_t handle;
    uint32_t size;
    LinearAddress address;
};
extern int32_t LfbMapped;  // 1 while a frame-buffer mapping exists
extern LfbMappingRecord LfbMapping;

// The blocks as the last queries left them.
extern VbeInfoBlockLayout VbeInfoBlock;
extern ModeInfoBlockLayout ModeInfoBlock;
// A resident heap copy of the protected-mode interface table (or null), and
// its window routine inside it.
extern uint8_t* VbePmTable;
extern const void* VbePmWindow;

// The VbeVersion word (0x0102 is 1.2), or 0: controller information by
// 4F00h into VbeInfoBlock, asked for as "VESA" when `version` is 1 and as
// "VBE2" otherwise. 0 unless AX came back 004Fh with "VESA" in the block;
// when AX did not, the block keeps no signature, so no later reader takes
// the request for an answer.
uint16_t GetVbeInfo(int version);
// 1 if the BIOS answered 004Fh, else 0: mode information by 4F01h into
// ModeInfoBlock. Then, whatever the answer, recomputes ScreenWidth,
// ScreenHeight, ScreenDepth, ScreenBytes, WholeBanks, LastBankBytes and
// BankShift from it, unless a graphics mode is set.
int QueryModeInfo(int mode);
// 1 and the mode's size and depth, or 0 with the outputs untouched.
int QueryModeSize(int mode, int* width, int* height, int* depth);
// Bit 7 of the last queried mode's attributes.
int ModeHasLfb();
// The first mode of VbeInfoBlock's list (at most 1024 entries, copied first)
// with exactly this resolution and depth, or 0. A failed query on the way
// raises ERROR_VBE "Mode detection error in VbeFIndMode()." and gives 0.
int VbeFIndMode(int width, int height, int depth);

// 4F02h: `mode`, with bit 14 when ModeHasLfb() and LfbMapped; never bit 15,
// so the BIOS clears video memory. The answer is not checked.
void SetVbeMode(int mode);
// BX of 4F03h: the current mode.
int GetVbeMode();
// Bank selection for the banked screen routines (the SetBank slot): nothing
// when `bank` is CurrentBank; else CurrentBank = bank and window A goes to
// bank << BankShift, by 4F05h as a real-mode interrupt (SetBankInt) or by a
// near call of VbePmWindow (SetBankProtected).
void SetBankInt(int32_t bank);
void SetBankProtected(int32_t bank);
// 1 after fetching the protected-mode interface (4F0Ah) into a fresh
// resident VbePmTable with VbePmWindow inside it, or 0 (VbePmTable kept).
int GetVbePmInterface();
// Maps the last queried mode's frame buffer (PhysBasePtr, TotalMemory x
// 64 KiB), releasing an earlier mapping first; VramSelector then reaches it.
// The linear address, or 0 on failure. The mapping outlives
// CloseGraphicsMode; only the next MapLfb or UnmapLfb releases it.
LinearAddress MapLfb();
void UnmapLfb();

// Describes the VBE controller on standard output: version, OEM string,
// video memory and, from VBE 2.0 on, vendor, product and revision. Raises
// ERROR_MODE "Vesa not detected." without one.
void PrintVesaInfo();

// The code of the two bank routines, for the display's residency lock.
const void* BankRoutinesCode();
size_t BankRoutinesCodeLength();

// For tests, after ResetMachine: the VBE state as the program loads it
// (the table freed, nothing mapped, bank 0, empty blocks).
void ForgetVbeState();
