// The SDL window: shows the card's picture (platform/vga.h) scaled up with
// crisp pixels, centred at its aspect ratio in a resizable window. In text
// mode it shows the text screen's 640 x 400 picture while the console is the
// window's (ConsoleOnDisplay, platform/host/host.h: there is no terminal),
// and hides otherwise. When the picture's size changes (a mode of another
// resolution, text mode and back) the window takes the picture's size times
// its scale, centred on the desktop.
//
// Implemented in platform/host/sdl/sdl_video.cpp; the event loop that calls
// it is platform/host/sdl/sdl_backend.cpp.
#pragma once

// Where the picture lies in a window of `windowWidth` x `windowHeight`: the
// largest rectangle of the picture's aspect ratio that fits, centred. A
// picture of 0 x 0 gets an empty rectangle.
struct PictureRect {
    int x, y, w, h;
};
PictureRect PictureViewport(int windowWidth, int windowHeight, int pictureWidth, int pictureHeight);

// The integer scale factor of the window for a picture of `pictureWidth` x
// `pictureHeight`: KELP_SCALE when it holds a whole number from 1 to
// SDL_MAX_SCALE, else the largest factor at which the picture fits
// `desktopWidth` x `desktopHeight`, at least 2 for a picture of up to
// 320 x 240 (at 1 it would be a postage stamp) and at least 1 for a larger
// one. A KELP_SCALE that is not such a number is reported on standard error
// once and ignored.
constexpr int SDL_MAX_SCALE = 16;
int WindowScale(const char* kelpScale, int desktopWidth, int desktopHeight, int pictureWidth = 320,
                int pictureHeight = 200);

// Starts one use of SDL's video part, on a window system that shows a
// picture (SDL's drivers that show nothing count only when asked for by
// name): 0, or -1 with the reason in `why` and nothing left started.
// QuitSdlVideoPart gives the use back, and SDL as a whole with its last one.
int StartSdlVideoPart(char* why, int whySize);
void QuitSdlVideoPart();

// Opens the window, hidden until the card shows a picture. 0, or -1 with
// SDL's reason in `why`.
int OpenSdlVideo(char* why, int whySize);
void CloseSdlVideo();

// Brings the window up to date with the card: shows or hides it with the
// mode, sizes it for a picture of another size, and presents the picture when video memory, the DAC or the mode
// changed since the last present, or when the window asked for a redraw
// (`exposed`).
void ShowSdlPicture(bool exposed);

// Maps a point in window coordinates (as SDL's mouse events give them) into
// the picture on show: stores the picture pixel, clamped into the picture,
// in *px and *py, and returns whether the point lies on the picture itself
// (not on the bars around it). With no picture on show (a hidden window, no
// window) returns false and leaves *px and *py alone.
bool SdlWindowToPicture(int wx, int wy, int* px, int* py);

// Gives the window `title` (UTF-8), or the program's own name when it is
// null; nothing when the window already has it or there is no window.
void ShowSdlTitle(const char* title);
