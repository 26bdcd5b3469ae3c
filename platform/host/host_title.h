// The program's title as the host shows it: the window's title bar in the
// SDL back end. Host-neutral: a back end without a title (headless, the
// terminal) keeps it and shows nothing. The program may set it at any time,
// before the back end opens too; a back end that opens later takes the title
// set last.
// Implemented in platform/host/host_title.cpp; the SDL back end applies it
// at each wait point (platform/host/sdl/sdl_backend.cpp).
#pragma once

constexpr int HOST_TITLE_SIZE = 320;

// Keeps `title` as the title to show, in UTF-8 as window systems take it:
// a byte that is no UTF-8 (a file name in another encoding) becomes U+FFFD,
// and the whole is cut to HOST_TITLE_SIZE - 1 bytes, never inside a
// character. Null or empty: the back end's own name for the program.
void SetHostTitle(const char* title);

// The title set last, or null when there is none.
const char* HostTitle();
