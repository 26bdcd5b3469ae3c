// The mouse driver, interrupt 33h, and the pointing device behind it.
//   AX=0000h  reset and detect: AX=FFFFh, BX=3 buttons; the pointer to the
//             middle of the ranges, ranges 0-639 and 0-199, ratio 8 and 16,
//             no event handler, buttons up
//   AX=0004h  set position: CX horizontal, DX vertical (kept in the ranges)
//   AX=0007h  horizontal range: CX minimum, DX maximum (swapped when the
//             minimum is larger); the pointer is moved into it
//   AX=0008h  vertical range, the same
//   AX=000Ch  event handler: CX the event mask, ES:DX its real-mode address
//             (a DPMI real-mode callback); mask 0 turns it off
//   AX=000Fh  mickeys per 8 pixels: CX horizontal, DX vertical
//   AX=0011h  the wheel: AX=574Dh ("WM") and CX bit 0 set, a wheel present
// Without a mouse (KELP_MOUSE=none at power-on) interrupt 33h is not claimed,
// so AX=0000h comes back 0, as with no driver loaded.
//
// The device: back ends report the host pointer in driver units (its column
// times two, its row) and its buttons. Each report is a packet on the mouse's
// interrupt line, held while interrupts are disabled; the driver's service
// takes the packets in order, keeps the position in the ranges, and for each
// one that changed something calls the event handler when the mask asks for
// one of its events: AX the event bits (masked), BL the buttons, BH the
// wheel's notches in this packet (signed; toward the user when positive),
// CX and DX the position, SI and DI the motion since the last packet.
//   event bits: 01h moved, 02h/04h left down/up, 08h/10h right down/up,
//               20h/40h middle down/up, 80h the wheel turned
// The host gives absolute positions, so the ratio is kept but moves nothing.
// Implemented in platform/int33_mouse.cpp.
#pragma once
#include <cstdint>

constexpr int MOUSE_DRIVER_INTERRUPT = 0x33;
// The interrupt the pointing device raises (IRQ 12 through the second
// interrupt controller).
constexpr int MOUSE_DEVICE_INTERRUPT = 0x74;
// Packets the device holds while interrupts are disabled; past that further
// reports are lost (each packet carries the whole state, so the next one
// mends it).
constexpr int MOUSE_PACKET_QUEUE = 64;

enum MouseDeviceButton { MOUSE_DEVICE_LEFT = 0, MOUSE_DEVICE_RIGHT = 1, MOUSE_DEVICE_MIDDLE = 2 };

// For the back ends: the host pointer moved to (x, y) in driver units, or a
// button went down or up.
void SendMouseMotion(int32_t x, int32_t y);
void SendMouseButton(MouseDeviceButton button, bool down);
// The wheel turned `notches` notches, toward the user when positive; more
// than a signed byte holds goes as the most it does.
void SendMouseWheel(int32_t notches);

// The driver's state, for tests.
struct MouseDriverState {
    bool present;
    int32_t x, y;
    uint16_t buttons;
    int32_t minX, maxX, minY, maxY;
    uint16_t mickeysX, mickeysY;
    uint16_t eventMask;
    uint16_t handlerSegment, handlerOffset;
    int resets;
};
const MouseDriverState& MouseDriverStatus();

// Power-on (declared in machine.h): reads KELP_MOUSE, claims interrupt 33h
// unless it is "none", installs the device's interrupt service.
void ResetMouseDriver();
