// The VBE 2.0 protected-mode interface table and the near call into it. See
// platform/vbe_protected_mode.h for how the routines are recognised.
#include "platform/vbe_protected_mode.h"

#include <cstring>

#include "platform/vbe_blocks.h"
#include "platform/video_card.h"

namespace {

// 0F 0B (an invalid opcode: the trap), "VBE", the routine's number, RET.
constexpr uint8_t TRAP[] = {0x0F, 0x0B, 'V', 'B', 'E'};
constexpr uint8_t RET = 0xC3;
constexpr uint16_t ROUTINE_BYTES = sizeof TRAP + 2;

// The table: the header, the window routine, one routine that only returns
// (setting the display start and the palette are not modelled), and the
// empty list of ports and memory.
constexpr uint16_t WINDOW_ROUTINE = sizeof(VbePmTableHeader);
constexpr uint16_t RETURN_ROUTINE = WINDOW_ROUTINE + ROUTINE_BYTES;
constexpr uint16_t PORT_LIST = RETURN_ROUTINE + 1;
constexpr uint16_t TABLE_BYTES = PORT_LIST + 4;

void WriteRoutine(uint8_t* at, uint8_t routine)
{
    std::memcpy(at, TRAP, sizeof TRAP);
    at[sizeof TRAP] = routine;
    at[sizeof TRAP + 1] = RET;
}

// The window routine: BH 0 sets window BL (only A exists) to DX.
void SetWindowRoutine(Registers& regs)
{
    LogVideoBiosCall({regs.ax, regs.bx, regs.cx, regs.dx, true});
    if (regs.bx == 0)
        SetVideoWindow(regs.dx, true);
}

}  // namespace

void CallNearCode(const void* code, Registers& regs)
{
    const auto* bytes = static_cast<const uint8_t*>(code);
    if (!bytes || std::memcmp(bytes, TRAP, sizeof TRAP) != 0)
        return;
    switch (bytes[sizeof TRAP]) {
    case VBE_PM_SET_WINDOW:
        SetWindowRoutine(regs);
        break;
    default:
        break;
    }
}

void WriteVbePmTable(uint8_t* at)
{
    const VbePmTableHeader header = {
        .setWindow = WINDOW_ROUTINE,
        .setDisplayStart = RETURN_ROUTINE,
        .setPrimaryPalette = RETURN_ROUTINE,
        .portsAndMemory = PORT_LIST,
    };
    std::memcpy(at, &header, sizeof header);
    WriteRoutine(at + WINDOW_ROUTINE, VBE_PM_SET_WINDOW);
    at[RETURN_ROUTINE] = RET;
    std::memset(at + PORT_LIST, 0xFF, 4);
}

uint16_t VbePmTableLength()
{
    return TABLE_BYTES;
}
