// Mode setting, the display state and the screen-routine slots.
//
// SetGraphicsMode runs a driver by number, which sets the mode and fills the
// slots; between it and CloseGraphicsMode, Screen is the frame everything is
// drawn into and UpdateScreen shows it. Implemented in
// gfx/display/graphics_mode.cpp; the VGA driver is gfx/display/vga_driver.cpp,
// the copy and clear routines gfx/display/screen_routines.cpp.
#pragma once
#include <cstdint>

// The current mode; all 0 at start and after CloseGraphicsMode. While no
// mode is set, a VBE mode query describes the mode it queried here
// (gfx/display/vesa.h); a refused SetGraphicsMode puts them back as they
// were.
extern int32_t ScreenWidth;
extern int32_t ScreenHeight;
extern int32_t ScreenDepth;
extern int32_t ScreenBytes;  // ScreenWidth x ScreenHeight x bytes a pixel
extern int32_t GraphicsActive;

// Bit 0 set: the update routines (and the palette loads) wait for the start
// of a vertical retrace first. Initially 1.
extern uint32_t RetraceSync;

constexpr int DRIVER_AUTODETECT = 0;
constexpr int DRIVER_NONE = 1;
constexpr int DRIVER_VGA = 2;
constexpr int DRIVER_VESA12 = 3;
constexpr int DRIVER_VESA20_BANKED = 4;
constexpr int DRIVER_VESA20_LINEAR = 5;

// The screen-routine slots the drivers fill; until a driver runs they hold
// routines that do nothing.
// Copies the whole of Screen to video memory (after the retrace wait).
extern void (*UpdateScreen)();
// Copies the rectangle with inclusive corners (x1, y1) and (x2, y2) of Screen
// to the same place in video memory; no clipping.
extern void (*UpdateScreenRect)(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// Sets every byte of Screen's pixels to 0; video memory is not touched.
extern void (*ClearScreen)();
// Selects a 64 KiB bank of video memory for the banked routines.
extern void (*SetBank)(int32_t bank);

// Sets a mode with the driver numbered `driver` and creates Screen with
// exactly the requested size and depth. Success is GraphicsActive 1 and
// ErrorFlags 0 afterwards; on failure the driver has raised its error and
// there is no Screen. Does nothing while a mode is set.
void SetGraphicsMode(int driver, int width, int height, int depth);

// Returns to text mode and destroys Screen; does nothing when no graphics
// mode is set. The slots keep the last driver's routines.
void CloseGraphicsMode();

// Video BIOS set video mode (interrupt 10h, AH 0, AL `mode`).
void SetBiosMode(int mode);

// Returns at the start of a vertical retrace while bit 0 of RetraceSync is
// set; at once otherwise.
void WaitRetrace();
