// Video BIOS model, interrupt 10h: the VGA's mode set and the dispatch to the
// VESA BIOS Extension. See platform/int10_video_bios.h for the functions it
// answers.
#include "platform/int10_video_bios.h"

#include "platform/interrupts.h"
#include "platform/machine.h"
#include "platform/ports.h"
#include "platform/text_screen.h"
#include "platform/vga.h"
#include "platform/vga_dac.h"
#include "platform/vga_default_palette.h"
#include "platform/video_card.h"

namespace {

void VideoBios(Registers& regs)
{
    // Logged before the dispatch, so the entry keeps the registers as the program passed them, not
    // the answers written over them below.
    LogVideoBiosCall({regs.ax, regs.bx, regs.cx, regs.dx, false});
    switch (regs.ah) {
    case VIDEO_BIOS_SET_MODE:
        SetBiosVideoMode(regs.al);
        break;
    case VIDEO_BIOS_VBE:
        AnswerVbeFunction(regs);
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
        break;
    }
}

}  // namespace

// Function 00h drops the result; VESA function 4F02h turns it into its success or failure code for
// mode numbers below 100h.
bool SetBiosVideoMode(uint8_t mode)
{
    switch (mode) {
    case VIDEO_MODE_320X200X8:
        SetVideoMode(mode);
        LoadDefaultPalette();
        break;
    case VIDEO_MODE_TEXT:
        SetVideoMode(mode);
        BlankTextScreen();
        break;
    default:
        return false;
    }
    // With 0 on record, function 4F03h reports the plain BIOS mode. A refused mode has already
    // returned, so the VESA mode on record stays.
    NoteVbeMode(0, false);
    return true;
}

void LoadDefaultPalette()
{
    for (int i = 0; i < static_cast<int>(VGA_DEFAULT_PALETTE.size()); ++i)
        SetDacEntry(i, VGA_DEFAULT_PALETTE[i]);
    // The DAC ANDs each pixel value with this mask before the colour lookup, so a narrower mask
    // left by the program would show wrong colours.
    OutPortByte(DAC_PIXEL_MASK_PORT, 0xFF);
}

void ResetVideoBios()
{
    InstallVideoCard(StandardVideoCard());
    ClaimRealModeInterrupt(VIDEO_BIOS_INTERRUPT, VideoBios);
    BlankTextScreen();
}
