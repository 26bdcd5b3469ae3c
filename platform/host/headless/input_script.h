// The headless back end's input script (KELP_INPUT=FILE): one command a line,
// run one a tick of machine time. Without KELP_INPUT the input is empty and
// runs for ever, at the pace of the host's clock
// (platform/host/headless/headless_pacing.h).
//
//   # comment                a line starting with # (and blank lines) is skipped
//   press KEY, release KEY   the key's make or break code bytes
//   key KEY                  press, and release at the next tick
//   type TEXT                the rest of the line, each character as `key` of
//                            its US-layout key; left Shift is pressed before
//                            a shifted character and released after it
//   move X Y                 the pointer to screen pixel (X, Y)
//   down BUTTON, up BUTTON   left, right or middle
//   click X Y [BUTTON]       move, down and up at three ticks; left by default
//   wait N                   N ticks without input (at most MAX_WAIT_TICKS)
//   shot FILE                the picture on display to FILE as PNG (a
//                            relative FILE from the folder the program
//                            started in, wherever it has gone since)
//   close                    the window-close request
//   wheel N                  the mouse wheel turned N notches, toward the
//                            user when positive (-127 to 127)
//   clipboard-put KIND FILE  the clipboard (platform/host/headless/
//                            headless_clipboard.h) holds FILE's bytes as a
//                            picture (KIND png) or as text (KIND text) alone
//   clipboard-get KIND FILE  what it holds of that kind to FILE; nothing is
//                            written when it holds none
// KEY is a name of platform/host/pc_keys.h or a key code 0x00-0xFF (codes
// from 0x80 go with the 0xE0 prefix).
//
// The script's first line acts on what a user would first see: the script
// waits until the program first looks at its input or shows a picture
// (InputPolls in platform/idle.h), and its first line runs at the tick after
// that. So a `key` there is not lost to a program that has no keyboard
// driver yet, and a `shot` there is not black.
//
// The whole script is read when the back end opens. A line that cannot be
// read stops the program at once with the file name, line number, reason and
// line on standard error (at most ECHOED_LINE_CHARACTERS of it, then "...",
// control bytes as \xNN), exit status 2; so does a file that cannot be read
// or a picture that cannot be written, and a clipboard file that cannot be
// read or written. 1000 ticks after the tick at which the script has nothing
// left to run, the program ends with "input script ended" on standard
// error, exit status 3.
// Implemented in platform/host/headless/input_script.cpp (opening and
// running) and platform/host/headless/input_script_parse.cpp (reading lines).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

constexpr size_t ECHOED_LINE_CHARACTERS = 200;
// The script's bounds, so that no file (/dev/zero, a line of millions of
// characters to type) fills the memory or holds the program for hours: a
// longer line is a line that cannot be read (a `type` text, being part of
// its line, is held to this too), and so is a longer wait (a day of
// ticks). Reading stops at the first line past the bound.
constexpr size_t MAX_SCRIPT_LINE_BYTES = 64 * 1024;
constexpr uint64_t MAX_WAIT_TICKS = 70 * 60 * 60 * 24;

// Reads the script named by KELP_INPUT, if any. 0 (failures end the program
// as above; `why` is kept for the back-end contract).
int OpenInputScript(char* why, int whySize);
void CloseInputScript();
// Whether a script was read and is running.
bool InputScriptOpen();
// Runs one step for each tick that passed since the last call, from the
// tick after the program first looked at its input.
void RunInputScript();

// A script line as the error message shows it: its first
// ECHOED_LINE_CHARACTERS bytes (no character cut in two), "..." when there
// was more, each control byte as \xNN.
std::string EchoedScriptLine(std::string_view line);
