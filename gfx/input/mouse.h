// The mouse driver. The library asks the system's mouse driver (interrupt
// 33h) only to detect it, to place the pointer, to set its limits and to
// register an event callback; from then on MouseEventHandler keeps the
// pointer position, the buttons, where the last press and release were, and
// event bits that gather until the program consumes them. The program draws
// MouseCursor itself, at (MouseX, MouseY) with colour 0 transparent.
//
// Positions are screen pixels of the current mode. The driver works in units
// of half a column: its horizontal range is twice the screen width, and every
// horizontal value from it is halved.
//
// Rectangles are left x, top y, width, height; a point (px, py) is inside
// when x <= px < x + width and y <= py < y + height.
//
// Implemented in gfx/input/mouse.cpp (install, remove, the handler, the
// driver calls), gfx/input/mouse_areas.cpp (the position getters and the
// rectangle tests) and gfx/input/mouse_cursor.cpp (the pointer image).
#pragma once
#include <cstdint>

#include "gfx/display/image.h"
#include "platform/registers.h"

// Event bits of MouseEvents, as the driver reports them.
constexpr uint32_t MOUSE_EVENT_MOVE = 0x01;
constexpr uint32_t MOUSE_EVENT_LEFT_DOWN = 0x02;
constexpr uint32_t MOUSE_EVENT_LEFT_UP = 0x04;
constexpr uint32_t MOUSE_EVENT_RIGHT_DOWN = 0x08;
constexpr uint32_t MOUSE_EVENT_RIGHT_UP = 0x10;
constexpr uint32_t MOUSE_EVENT_MIDDLE_DOWN = 0x20;
constexpr uint32_t MOUSE_EVENT_MIDDLE_UP = 0x40;
constexpr uint32_t MOUSE_EVENT_ALL = 0x7F;
// The wheel turned: the driver's wheel extension, BH its notches.
constexpr uint32_t MOUSE_EVENT_WHEEL = 0x80;
constexpr uint32_t MOUSE_EVENT_ANY_DOWN = 0x2A;
constexpr uint32_t MOUSE_EVENT_ANY_UP = 0x54;

// Button bits of MouseButtons.
constexpr uint32_t MOUSE_BUTTON_LEFT = 0x01;
constexpr uint32_t MOUSE_BUTTON_RIGHT = 0x02;
constexpr uint32_t MOUSE_BUTTON_MIDDLE = 0x04;

// The pointer image: 10 x 16 pixels at the screen's depth, tip at the top
// left.
constexpr int MOUSE_CURSOR_WIDTH = 10;
constexpr int MOUSE_CURSOR_HEIGHT = 16;

extern int32_t MouseInstalled;
// The pointer as of the last event or SetMousePosition.
extern int32_t MouseX;
extern int32_t MouseY;
// The driver's button byte of the last event (MOUSE_BUTTON_... bits held).
extern uint32_t MouseButtons;
// The wheel's notches since TakeMouseWheel last took them, toward the user
// (down) positive.
extern int32_t MouseWheel;
// MOUSE_EVENT_... bits ORed in by every event; cleared only by
// MousePressedIn and MouseReleasedIn.
extern uint32_t MouseEvents;
// Where the pointer was at the last event that pressed, and that released,
// any button; and the copy of one of them made by the last consuming test.
extern int32_t MousePressX;
extern int32_t MousePressY;
extern int32_t MouseReleaseX;
extern int32_t MouseReleaseY;
extern int32_t MouseHitX;
extern int32_t MouseHitY;
// Made by each successful InstallMouse, freed by RemoveMouse; null while the
// mouse is not installed.
extern Image* MouseCursor;

// 0 on success, -1 when already installed, when there is no mouse driver
// ("Mouse driver not detected." with ERROR_MOUSE) or when the pointer image
// cannot be made. Installing resets the driver, places the pointer at the
// middle of the screen, sets the horizontal range 0 to 2 x ScreenWidth - 1 and
// the vertical range 0 to ScreenHeight - 1, and registers MouseEventHandler
// through a real-mode callback for all seven events.
int InstallMouse();
// Takes the handler off the driver and frees what InstallMouse made and
// locked; does nothing when not installed. The driver is not reset, and the
// positions and event bits stay.
void RemoveMouse();

// Repaints MouseCursor in a light and a dark colour that show on the current
// screen (at 8 bits through the DAC palette read into the image's palette).
// Called again whenever the hardware palette changes.
void UpdateMouseCursor();

// Moves the driver's pointer and sets MouseX and MouseY at once.
void SetMousePosition(int32_t x, int32_t y);
// The driver's limits: horizontally in driver units (twice the screen column),
// vertically in rows.
void SetMouseRangeX(int32_t min, int32_t max);
void SetMouseRangeY(int32_t min, int32_t max);
// Horizontal first.
void SetMouseRange(int32_t xmin, int32_t xmax, int32_t ymin, int32_t ymax);
// Mickeys per 8 pixels, horizontally and vertically.
void SetMouseRatio(int32_t h, int32_t v);

void GetMousePosition(int32_t* x, int32_t* y);
void GetMousePressPosition(int32_t* x, int32_t* y);
void GetMouseReleasePosition(int32_t* x, int32_t* y);

// 0 when none of `mask` (MOUSE_EVENT_... press bits) is set in MouseEvents.
// Otherwise consumes those bits, whether or not the press lies in the
// rectangle, makes the press position the hit position, and says whether it
// is inside.
int MousePressedIn(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t mask);
// The same with the release bits and the release position.
int MouseReleasedIn(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t mask);
// 1 when one of `buttons` (MOUSE_BUTTON_... bits) is held and the pointer is
// inside; consumes nothing.
int MouseButtonIn(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t buttons);
// 1 when (MouseX, MouseY) is inside.
int MouseIn(int32_t x, int32_t y, int32_t w, int32_t h);
// 1 when the hit position of the last consuming test is inside: which of
// several areas a consumed press or release fell in.
int MouseHitIn(int32_t x, int32_t y, int32_t w, int32_t h);

// The notches the wheel turned since the last call (toward the user
// positive), which it takes.
int32_t TakeMouseWheel();

// The driver's event callback, run through the DPMI real-mode callback with
// the registers the driver passed: AX the event bits, BL the buttons, BH the
// wheel's notches (with event bit 80h), CX the horizontal position in driver
// units, DX the vertical position.
void MouseEventHandler(Registers& regs);

// For tests, after ResetMachine has dropped the callbacks and locks: the
// driver as the program loads it (not installed, no events, positions 0),
// without touching the machine. A pointer image still held is freed.
void ForgetMouseDriver();
