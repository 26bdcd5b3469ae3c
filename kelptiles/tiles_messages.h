// What kelptiles says when it stops short: one line on standard error,
// "kelptiles: " and the reason, on a line of its own (the progress line,
// if shown, is cleared first).
//
// Implemented in kelptiles/tiles_messages.cpp.
#pragma once

// The status of a command line kelptiles cannot take.
constexpr int TILES_MISUSE = 2;
// The status after a failure: a file that cannot be read or written, a
// picture that is refused, an extension that faulted.
constexpr int TILES_FAILED = 1;

// The line, then the usage line; gives TILES_MISUSE.
[[gnu::format(printf, 1, 2)]] int TilesMisuse(const char* format, ...);
// The line, then the usage line `usage` of one command; gives TILES_MISUSE.
[[gnu::format(printf, 2, 3)]] int TilesMisuseOf(const char* usage, const char* format, ...);
// The line alone; gives TILES_FAILED.
[[gnu::format(printf, 1, 2)]] int TilesFailure(const char* format, ...);
