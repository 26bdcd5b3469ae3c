// DRIVER_AUTODETECT and the VBE drivers on a card without the VESA BIOS
// Extension: the automatic choice takes the VGA driver for 320 x 200 x 8 and
// finds nothing else; the VBE drivers refuse with their own messages before
// they touch the display.
#include "gfx/display/display_drivers.h"
#include "gfx/display/error.h"

void RunAutodetectDriver(int width, int height, int depth)
{
    if (width == 320 && height == 200 && depth == 8) {
        RunVgaDriver(width, height, depth);
        return;
    }
    RaiseError(ERROR_HARDWARE, "Can not autodetect graphics driver.");
}

void RunVesa12Driver(int, int, int)
{
    RaiseError(ERROR_HARDWARE, "Vesa 1.2 not detected.");
}

void RunVesa20BankedDriver(int, int, int)
{
    RaiseError(ERROR_HARDWARE, "Vesa 2.0 (banked) not detected.");
}

void RunVesa20LinearDriver(int, int, int)
{
    RaiseError(ERROR_HARDWARE, "Vesa 2.0 (linear) not detected.");
}
