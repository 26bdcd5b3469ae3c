// Port 61h, system control port B.
//   bit 4 (read): memory-refresh toggle, flips about every 15 us; the library's
//                 palette fades count its flips as their time base.
//   bit 7 (write): keyboard acknowledge; the keyboard handler pulses it high
//                 then low after reading a scan code.
// Other bits read back as last written.
#pragma once

constexpr unsigned REFRESH_TOGGLE_MICROS = 15;

// Completed acknowledge pulses (bit 7 set, then cleared) since power-on.
int KeyboardAcknowledgeCount();
