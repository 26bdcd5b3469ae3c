// Setting a VBE mode and what the drivers need around it: the two bank
// routines, the protected-mode interface and the frame-buffer mapping.
//
// The bank routines run inside the screen routines, so they stay resident
// while a mode is set; they live in a section of their own, whose bounds
// are their code range.
#include <cstring>

#include "gfx/display/graphics_mode.h"
#include "gfx/display/library_startup.h"
#include "gfx/display/locked_memory.h"
#include "gfx/display/vbe_calls.h"
#include "gfx/display/vesa.h"
#include "platform/memory.h"
#include "platform/vbe_protected_mode.h"

extern "C" const char __start_kelp_bank_routines[];
extern "C" const char __stop_kelp_bank_routines[];

namespace {

constexpr uint16_t SET_WINDOW_A = 0x0000;  // BH 0 set, BL 0 window A
constexpr uint32_t MEMORY_UNIT = 64 * 1024;

// The length of VbePmTable, which its lock names.
size_t VbePmTableBytes = 0;

// The window position of 64 KiB bank `bank` in granularity units.
[[gnu::always_inline]] inline uint16_t WindowPosition(int32_t bank)
{
    return static_cast<uint16_t>(static_cast<uint32_t>(bank) << BankShift);
}

// Lets go of the protected-mode table, and of its lock, which would
// otherwise outlive the memory it names.
void DropPmTable()
{
    if (!VbePmTable)
        return;
    UnlockData(VbePmTable, VbePmTableBytes);
    FreeMemory(VbePmTable);
    VbePmTable = nullptr;
    VbePmWindow = nullptr;
    VbePmTableBytes = 0;
}

}  // namespace

void SetVbeMode(int mode)
{
    Registers regs{};
    regs.ax = VBE_SET_MODE;
    regs.bx = static_cast<uint16_t>(mode);
    if (ModeHasLfb() && LfbMapped)
        regs.bx |= VBE_MODE_LINEAR;
    CallVbe(regs, false);
}

int GetVbeMode()
{
    Registers regs{};
    regs.ax = VBE_GET_MODE;
    CallVbe(regs, false);
    return regs.bx;
}

[[gnu::section("kelp_bank_routines")]] void SetBankInt(int32_t bank)
{
    if (bank == CurrentBank)
        return;
    CurrentBank = bank;
    Registers regs{};
    regs.ax = VBE_WINDOW_CONTROL;
    regs.bx = SET_WINDOW_A;
    regs.dx = WindowPosition(bank);
    CallVbe(regs, false);
}

[[gnu::section("kelp_bank_routines")]] void SetBankProtected(int32_t bank)
{
    if (bank == CurrentBank)
        return;
    CurrentBank = bank;
    Registers regs{};
    regs.bx = SET_WINDOW_A;
    regs.dx = WindowPosition(bank);
    CallNearCode(VbePmWindow, regs);
}

int GetVbePmInterface()
{
    Registers regs{};
    regs.ax = VBE_PM_INTERFACE;
    regs.bl = 0;
    CallVbe(regs, false);
    if (regs.ax != VBE_SUCCESS)
        return 0;
    // The table must at least hold its first word, and the window routine
    // must lie inside what is copied.
    const uint16_t length = regs.cx;
    if (length < sizeof(uint16_t))
        return 0;
    auto* table = static_cast<uint8_t*>(AllocateMemory(length));
    if (!table)
        return 0;
    uint16_t windowOffset = length;
    if (ReadVbeData(RealModeLinear(RealModePointer(regs.es, regs.di)), table, length))
        std::memcpy(&windowOffset, table, sizeof windowOffset);
    if (windowOffset >= length) {
        FreeMemory(table);
        return 0;
    }
    DropPmTable();
    VbePmTable = table;
    VbePmTableBytes = length;
    LockData(VbePmTable, VbePmTableBytes);
    VbePmWindow = VbePmTable + windowOffset;
    return 1;
}

LinearAddress MapLfb()
{
    UnmapLfb();
    LfbMapping.size = uint32_t{VbeInfoBlock.totalMemory} * MEMORY_UNIT;
    LfbMapping.address = ModeInfoBlock.physBasePtr;
    LinearAddress linear = 0;
    if (MapPhysicalAddress(ModeInfoBlock.physBasePtr, LfbMapping.size, &linear) != 0)
        return 0;
    LfbMapping.address = linear;
    SetSegmentBase(static_cast<uint16_t>(VramSelector), linear);
    SetSegmentLimit(static_cast<uint16_t>(VramSelector), LfbMapping.size - 1);
    LfbMapped = 1;
    return linear;
}

void UnmapLfb()
{
    if (!LfbMapped)
        return;
    UnmapPhysicalAddress(LfbMapping.address);
    LfbMapped = 0;
}

const void* BankRoutinesCode()
{
    return __start_kelp_bank_routines;
}

size_t BankRoutinesCodeLength()
{
    return CodeLength(__start_kelp_bank_routines, __stop_kelp_bank_routines);
}

void ForgetVbeState()
{
    // The reset dropped the table's lock and every mapping already.
    FreeMemory(VbePmTable);
    VbePmTable = nullptr;
    VbePmWindow = nullptr;
    VbePmTableBytes = 0;
    WholeBanks = 0;
    LastBankBytes = 0;
    BankShift = 0;
    CurrentBank = 0;
    LfbMapped = 0;
    LfbMapping = {};
    VbeInfoBlock = {};
    ModeInfoBlock = {};
}
