// The desktop's clipboard, as the program puts a picture and a text on it
// and takes a picture from it. It is the picture's back end's: the SDL back
// end speaks the window system's clipboard (X11's CLIPBOARD selection,
// platform/host/sdl/x11_clipboard.h, on a connection of its own); the
// headless back end keeps a clipboard of its own in memory, which input
// scripts fill and read (platform/host/headless/headless_clipboard.h); the
// terminal has none. What other programs put there is outside input: its
// size is bounded here, its contents are the program's to check.
//
// The back end's routines are its HostBackend's `clipboard` table
// (platform/host/host.h); these two reach the picture's back end in use.
// Implemented in platform/host/host.cpp.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The most bytes a picture taken from the clipboard may take.
constexpr size_t HOST_CLIPBOARD_MOST_BYTES = size_t{4} << 20;

// The MIME type the picture goes and comes as.
constexpr char HOST_CLIPBOARD_PICTURE_TYPE[] = "image/png";

enum HostClipboardResult {
    HOST_CLIPBOARD_OK,
    HOST_CLIPBOARD_NONE,        // the host has no clipboard (no window system that keeps one)
    HOST_CLIPBOARD_NO_PICTURE,  // it holds no picture: nothing, or something else (text)
    HOST_CLIPBOARD_TOO_LARGE,   // its picture takes more than HOST_CLIPBOARD_MOST_BYTES
    HOST_CLIPBOARD_NO_ANSWER,   // the program that holds it did not give it within 2 seconds
    HOST_CLIPBOARD_REFUSED,     // the window system did not let the program put it there
};

struct HostClipboard {
    // The clipboard holds `png` (a PNG file's bytes) as a picture and
    // `text` as UTF-8 text, and nothing else, until another program puts
    // something there.
    HostClipboardResult (*put)(const std::vector<uint8_t>& png, const std::string& text);
    // The picture the clipboard holds, as a PNG file's bytes, into `png`.
    HostClipboardResult (*takePicture)(std::vector<uint8_t>* png);
};

// Through the picture's back end; HOST_CLIPBOARD_NONE when it has no
// clipboard or none is open.
HostClipboardResult PutHostClipboard(const std::vector<uint8_t>& png, const std::string& text);
HostClipboardResult TakeHostClipboardPicture(std::vector<uint8_t>* png);
