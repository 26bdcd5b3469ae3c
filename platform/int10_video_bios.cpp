// Video BIOS model, interrupt 10h: the mode set of a plain VGA card. See
// platform/int10_video_bios.h for the functions it answers.
#include "platform/int10_video_bios.h"

#include "platform/interrupts.h"
#include "platform/machine.h"
#include "platform/ports.h"
#include "platform/text_screen.h"
#include "platform/vga.h"
#include "platform/vga_dac.h"
#include "platform/vga_default_palette.h"

namespace {

void SetMode(uint8_t mode)
{
    switch (mode) {
    case VIDEO_MODE_320X200X8:
        SetVideoMode(mode);
        for (int i = 0; i < static_cast<int>(VGA_DEFAULT_PALETTE.size()); ++i)
            SetDacEntry(i, VGA_DEFAULT_PALETTE[i]);
        OutPortByte(DAC_PIXEL_MASK_PORT, 0xFF);
        break;
    case VIDEO_MODE_TEXT:
        SetVideoMode(mode);
        BlankTextScreen();
        break;
    default:
        break;
    }
}

void VideoBios(Registers& regs)
{
    switch (regs.ah) {
    case VIDEO_BIOS_SET_MODE:
        SetMode(regs.al);
        break;
    case VIDEO_BIOS_SET_CURSOR_SHAPE:
        SetTextCursorShape(regs.cx);
        break;
    case VIDEO_BIOS_SET_CURSOR:
        if (regs.bh == 0)
            SetTextCursorPosition(regs.dl, regs.dh);
        break;
    case VIDEO_BIOS_GET_CURSOR: {
        const TextCursor cursor = TextScreenCursor();
        regs.cx = TextCursorShape();
        regs.dh = static_cast<uint8_t>(cursor.row);
        regs.dl = static_cast<uint8_t>(cursor.column);
        break;
    }
    default:
        // VBE (4Fh) included: a card without the extension leaves AX as it
        // was, which callers read as "not supported".
        break;
    }
}

}  // namespace

void ResetVideoBios()
{
    ClaimRealModeInterrupt(VIDEO_BIOS_INTERRUPT, VideoBios);
    BlankTextScreen();
}
