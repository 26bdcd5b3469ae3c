// The display drivers SetGraphicsMode runs by number. Each checks the request
// and raises its errors before it sets a mode, so a refused request leaves the
// display as it was; on success it has set the mode, filled the screen-routine
// slots, set VramSelector's base and limit and the display state.
#pragma once

// DRIVER_VGA: BIOS mode 13h, 320 x 200 x 8 only (gfx/display/vga_driver.cpp).
void RunVgaDriver(int width, int height, int depth);

// DRIVER_AUTODETECT and the VBE drivers (gfx/display/vesa_drivers.cpp).
void RunAutodetectDriver(int width, int height, int depth);
void RunVesa12Driver(int width, int height, int depth);
void RunVesa20BankedDriver(int width, int height, int depth);
void RunVesa20LinearDriver(int width, int height, int depth);
