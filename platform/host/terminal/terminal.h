// The terminal back end's parts, shared by its files: the console's text
// screen shown through ncurses on the controlling terminal, and the keys
// typed there handed to the keyboard BIOS as PC keystrokes.
//
// Implemented in terminal_backend.cpp (opening, closing, the pump and the
// restoring of the terminal on a signal), terminal_screen.cpp (drawing the
// cells) and terminal_keys.cpp (keystrokes).
#pragma once
#include <cstdint>

// The character a terminal sends for Esc, alone or before a key typed with
// Alt.
constexpr int CHARACTER_ESC = 27;

// The keystroke (scan code << 8 | character, platform/int16_keyboard_bios.h)
// of a key ncurses read with keypad mode on; `alt` when it came right after
// an Esc, as terminals send Alt with a key. 0 for a key the PC keyboard has
// no keystroke for.
uint16_t KeystrokeOfTerminalKey(int key, bool alt);

// Sets the colours up for the attributes (once the terminal is open).
void StartTerminalColors();
// How the cells' characters are drawn from now on: with `unicode` (a
// terminal that takes UTF-8) each code as the character the PC shows for it
// (platform/pc_text.h), else printable ASCII as it is and the rest as "?".
void ChooseTerminalGlyphs(bool unicode);
// Draws the text screen's cells and cursor into the curses screen and
// refreshes the terminal when they changed since the last call, or always
// with `force` (a resized or newly opened terminal).
void PresentTextScreen(bool force);
