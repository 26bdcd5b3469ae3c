/* The test extension tests/editor/extensions/guests/snes4bpp.c compiled for
   the host itself rather than for the guest (its 32-bit layout checks left
   out: here a pointer is 8 bytes), for the benchmark's baseline: the same
   C code, run natively, with no guest around it. */
#include "kelpext.h"

void NativeGuestStart(unsigned char* rom, unsigned char* screen, int* romOffset)
{
    import.romData = rom;
    import.screenPixels = screen;
    import.romOffset = romOffset;
    export.init();
}

void NativeGuestDraw(void)
{
    export.format.draw();
}
