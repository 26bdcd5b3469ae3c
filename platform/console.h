// The runtime's console: text output into the 80 x 25 text screen and
// unbuffered key input, as a full-screen text-mode program drives them.
// Output goes straight into the screen's cells at B8000h, the cursor moves
// through the video BIOS (platform/text_screen.h), keys come from the
// keyboard BIOS (platform/int16_keyboard_bios.h). Columns and rows count
// from 1, as the runtime's own calls do.
//
// On this host the console's screen and keyboard are presented by a back end
// of their own (platform/host/host.h): the controlling terminal when the user
// sits at one, else the picture's back end in text mode (the window, whose
// keys the BIOS types, or the headless pictures and script). The program
// takes it with OpenConsole (or its first key read) and gives it back with
// ReleaseConsole, after which what it prints on standard output and error
// shows on the terminal again. A program that ends, however it ends, gives
// it back too.
//
// Implemented in platform/console.cpp.
#pragma once
#include <cstdint>

// Takes the console's back end, so the text screen shows and keys can be
// typed. 0, or -1 when there is none (a terminal that cannot be driven;
// neither a terminal nor a display), with the reason in `why` (may be null),
// or CONSOLE_TOO_SMALL for a terminal of fewer than 80 columns or 25 rows,
// which would cut the screen (`why` then gives its size).
constexpr int CONSOLE_TOO_SMALL = -2;
int OpenConsole(char* why, int whySize);
// Gives the back end back; the cells stay as they are.
void ReleaseConsole();

// Every cell a blank in the current attribute; the cursor to (1, 1).
void ClearConsole();
// The cursor to `column`, `row`; a place off the screen is ignored.
void MoveConsoleCursor(int column, int row);
// The attribute of the text written from now on (07h at start).
void SetConsoleAttribute(uint8_t attribute);
uint8_t ConsoleAttribute();
// Shows or hides the text cursor (its normal shape, or none).
void SetConsoleCursorVisible(bool visible);

// Writes `c` at the cursor in the current attribute and moves the cursor on,
// to the next row after column 80; past the last row the screen scrolls up
// one row. "\r" goes to column 1, "\n" one row down, "\b" one column left,
// "\a" is not shown.
void PutConsoleChar(char c);
void PutConsoleText(const char* text);
// Formats printf-style and writes the result; the number of characters.
int PrintConsole(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Waits for a key and gives its character, without echo; an extended key
// (the arrows, the function keys) gives 0 first and its scan code at the
// next call. Opens the console's back end when it is not open yet. Once the
// user has asked the program to end (the terminal hung up), it gives Esc
// instead of waiting.
int ReadConsoleKey();
// True when ReadConsoleKey would not wait.
bool ConsoleKeyWaiting();

// Power-on state of the runtime's console: attribute 07h, no scan code held.
void ResetConsole();
