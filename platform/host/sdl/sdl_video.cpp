// The SDL window that shows the card's picture. The picture is scaled with
// nearest-neighbour sampling straight into the window's surface, in the
// largest centred rectangle of its aspect ratio, and the surface goes to the
// window system (shared memory on X11). For a picture this small that is
// cheaper than a renderer, which under a software OpenGL (Xvfb, machines
// without a GPU) costs most of a core. A present happens only when what the
// card shows differs from what the window shows (or the window lost its
// contents), so a program that shows the same frame at every retrace costs
// almost nothing.
#include "platform/host/sdl/sdl_video.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/host/host.h"
#include "platform/host/sdl/picture_scaler.h"
#include "platform/host/sdl/sdl_icon.h"
#include "platform/vga.h"
#include "platform/vga_dac.h"

namespace {

constexpr int BASE_WIDTH = 320;
constexpr int BASE_HEIGHT = 200;
constexpr int MINIMUM_DEFAULT_SCALE = 2;
// Pictures up to this size get at least MINIMUM_DEFAULT_SCALE.
constexpr int SMALL_PICTURE_WIDTH = 320;
constexpr int SMALL_PICTURE_HEIGHT = 240;

struct SdlVideo {
    SDL_Window* window = nullptr;
    bool visible = false;
    // The picture size the window was last sized for, and the desktop's
    // usable size that bounds the scale.
    int sizedWidth = BASE_WIDTH;
    int sizedHeight = BASE_HEIGHT;
    SDL_Rect desktop{0, 0, 0, 0};
    // What the window shows, to tell a real change from a rewrite of the
    // same frame: the picture's geometry, a copy of its bytes and, in 8-bit
    // modes, the colours of its 256 pixel values.
    bool presented = false;
    uint64_t videoGeneration = 0;
    uint64_t dacGeneration = 0;
    VideoPicture picture{};
    std::vector<uint8_t> pixels;
    uint32_t colors[256] = {};
    std::vector<uint32_t> scratch;
    std::vector<uint32_t> converted;
};

SdlVideo Video;
bool ScaleWarned = false;

void SetReason(char* why, int whySize, const char* what)
{
    std::snprintf(why, static_cast<size_t>(whySize), "%s: %s", what, SDL_GetError());
}

const char* ProgramName()
{
#ifdef __GLIBC__
    return program_invocation_short_name;
#else
    return "kelp";
#endif
}

// Whether the card's picture (geometry, bytes and colours) equals what the
// window shows; updates the record of what is shown to the card's.
bool PictureUnchanged(const VideoPicture& picture)
{
    uint32_t colors[256];
    if (picture.depth == 8)
        for (int i = 0; i < 256; ++i)
            colors[i] = DisplayedColor(static_cast<uint8_t>(i));
    size_t bytes = size_t{picture.pitch} * picture.height;
    bool same = Video.presented && picture.width == Video.picture.width &&
                picture.height == Video.picture.height && picture.depth == Video.picture.depth &&
                picture.pitch == Video.picture.pitch && Video.pixels.size() == bytes &&
                std::memcmp(Video.pixels.data(), picture.pixels, bytes) == 0 &&
                (picture.depth != 8 || std::memcmp(colors, Video.colors, sizeof colors) == 0);
    if (same)
        return true;
    Video.picture = picture;
    Video.pixels.assign(picture.pixels, picture.pixels + bytes);
    if (picture.depth == 8)
        std::memcpy(Video.colors, colors, sizeof colors);
    return false;
}

// The colours of the shown 8-bit picture in the surface's layout.
void LayOutColors(const PixelLayout& layout, uint32_t* colors)
{
    for (int i = 0; i < 256; ++i)
        colors[i] = LayOutColor(Video.colors[i], layout);
}

// Paints the parts of the surface around `picture` black.
void FillBars(SDL_Surface* surface, const PictureRect& picture)
{
    const SDL_Rect bars[] = {
        {0, 0, surface->w, picture.y},
        {0, picture.y + picture.h, surface->w, surface->h - picture.y - picture.h},
        {0, picture.y, picture.x, picture.h},
        {picture.x + picture.w, picture.y, surface->w - picture.x - picture.w, picture.h},
    };
    Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
    for (const SDL_Rect& bar : bars)
        if (bar.w > 0 && bar.h > 0)
            SDL_FillRect(surface, &bar, black);
}

// Scales the shown copy of the picture into the window's surface and puts it
// on the screen; the whole window when `whole`, else the picture's part.
void Present(bool whole)
{
    SDL_Surface* surface = SDL_GetWindowSurface(Video.window);
    if (!surface)
        return;
    VideoPicture picture = Video.picture;
    picture.pixels = Video.pixels.data();
    PictureRect rect = PictureViewport(surface->w, surface->h, picture.width, picture.height);
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0)
        return;
    FillBars(surface, rect);
    const SDL_PixelFormat* format = surface->format;
    bool direct = format->BytesPerPixel == 4 && format->Rloss == 0 && format->Gloss == 0 && format->Bloss == 0;
    uint32_t colors[256];
    if (direct) {
        PixelLayout layout{format->Rshift, format->Gshift, format->Bshift};
        LayOutColors(layout, colors);
        ScalePicture(picture, colors, layout, static_cast<uint8_t*>(surface->pixels), surface->pitch, rect,
                     &Video.scratch);
    } else {
        // Any other surface: scale into 0xRRGGBB, then let SDL convert.
        PixelLayout layout;
        LayOutColors(layout, colors);
        Video.converted.resize(size_t(rect.w) * size_t(rect.h));
        ScalePicture(picture, colors, layout, reinterpret_cast<uint8_t*>(Video.converted.data()), rect.w * 4,
                     {0, 0, rect.w, rect.h}, &Video.scratch);
        auto* at = static_cast<uint8_t*>(surface->pixels) + surface->pitch * rect.y + format->BytesPerPixel * rect.x;
        SDL_ConvertPixels(rect.w, rect.h, SDL_PIXELFORMAT_RGB888, Video.converted.data(), rect.w * 4,
                          format->format, at, surface->pitch);
    }
    if (SDL_MUSTLOCK(surface))
        SDL_UnlockSurface(surface);
    SDL_Rect changed{rect.x, rect.y, rect.w, rect.h};
    if (whole || changed.w <= 0 || changed.h <= 0)
        SDL_UpdateWindowSurface(Video.window);
    else
        SDL_UpdateWindowSurfaceRects(Video.window, &changed, 1);
}

// Set once the X server's connection broke: Xlib then ends the program, and
// closing the window would wait for ever for an answer from a server that is
// gone, so the exit handlers leave SDL alone.
bool DisplayLost = false;

// Xlib's handler for a broken connection. It must not return into Xlib's
// call; when it returns, Xlib ends the program (status 1), as it would
// without us, but now with a word for the user first.
int NoteLostDisplay(Display*)
{
    DisplayLost = true;
    std::fputs("The connection to the display was lost.\n", stderr);
    return 0;
}

// On X11, note a lost connection instead of hanging in the exit handlers.
void WatchForLostDisplay()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::strcmp(driver, "x11") == 0)
        XSetIOErrorHandler(NoteLostDisplay);
}

// SDL gives an X11 window's WM_NAME as Latin-1 text (STRING), which turns
// the UTF-8 of a title with other characters into other letters; the
// title's _NET_WM_NAME is UTF-8. WM_NAME gets the same UTF-8, marked as
// such (UTF8_STRING), as window managers and tools read it.
void NameX11Window(const char* title)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (DisplayLost || !SDL_GetWindowWMInfo(Video.window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    Display* display = info.info.x11.display;
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    XChangeProperty(display, info.info.x11.window, XA_WM_NAME, utf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title), static_cast<int>(std::strlen(title)));
    XFlush(display);
}

void QuitSdlVideo()
{
    if (DisplayLost)
        return;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // Nothing else of SDL in use: let it close its connections (D-Bus) too.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
        SDL_Quit();
}

// SDL falls back to drivers that show nothing when no window system
// answers; the program would then run invisibly. They count only when the
// user asked for them by name.
bool ShowsNothing(const char* driver)
{
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    bool invisible = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    return invisible && !(asked && std::strstr(asked, driver));
}

}  // namespace

PictureRect PictureViewport(int windowWidth, int windowHeight, int pictureWidth, int pictureHeight)
{
    if (pictureWidth <= 0 || pictureHeight <= 0 || windowWidth <= 0 || windowHeight <= 0)
        return {0, 0, 0, 0};
    // A window wider than the picture's ratio fits the height, else the width.
    int width = windowWidth;
    int height = windowHeight;
    if (int64_t{windowWidth} * pictureHeight > int64_t{windowHeight} * pictureWidth)
        width = static_cast<int>(int64_t{windowHeight} * pictureWidth / pictureHeight);
    else
        height = static_cast<int>(int64_t{windowWidth} * pictureHeight / pictureWidth);
    return {(windowWidth - width) / 2, (windowHeight - height) / 2, width, height};
}

int WindowScale(const char* kelpScale, int desktopWidth, int desktopHeight, int pictureWidth, int pictureHeight)
{
    if (pictureWidth <= 0 || pictureHeight <= 0) {
        pictureWidth = BASE_WIDTH;
        pictureHeight = BASE_HEIGHT;
    }
    int fit = desktopWidth / pictureWidth < desktopHeight / pictureHeight ? desktopWidth / pictureWidth
                                                                          : desktopHeight / pictureHeight;
    bool small = pictureWidth <= SMALL_PICTURE_WIDTH && pictureHeight <= SMALL_PICTURE_HEIGHT;
    int minimum = small ? MINIMUM_DEFAULT_SCALE : 1;
    int fallback = fit < minimum ? minimum : fit;
    if (fallback > SDL_MAX_SCALE)
        fallback = SDL_MAX_SCALE;
    if (!kelpScale || !*kelpScale)
        return fallback;
    char* end = nullptr;
    errno = 0;
    long scale = std::strtol(kelpScale, &end, 10);
    bool digits = *kelpScale >= '0' && *kelpScale <= '9' && *end == '\0';
    if (errno == 0 && digits && scale >= 1 && scale <= SDL_MAX_SCALE)
        return static_cast<int>(scale);
    if (!ScaleWarned) {
        std::fprintf(stderr, "KELP_SCALE=%s is not a whole number from 1 to %d; using %d.\n",
                     kelpScale, SDL_MAX_SCALE, fallback);
        ScaleWarned = true;
    }
    return fallback;
}

int StartSdlVideoPart(char* why, int whySize)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        SetReason(why, whySize, "no video device");
        return -1;
    }
    if (ShowsNothing(SDL_GetCurrentVideoDriver())) {
        const char* display = std::getenv("DISPLAY");
        std::snprintf(why, static_cast<size_t>(whySize), "no window system answered (%s%s)",
                      display ? "DISPLAY=" : "DISPLAY is not set", display ? display : "");
        QuitSdlVideo();
        return -1;
    }
    return 0;
}

void QuitSdlVideoPart()
{
    QuitSdlVideo();
}

int OpenSdlVideo(char* why, int whySize)
{
    if (StartSdlVideoPart(why, whySize) != 0)
        return -1;
    // The window's surface in plain shared memory, not through an OpenGL
    // texture that may be software-rendered.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Rect desktop{0, 0, BASE_WIDTH * MINIMUM_DEFAULT_SCALE, BASE_HEIGHT * MINIMUM_DEFAULT_SCALE};
    SDL_GetDisplayUsableBounds(0, &desktop);
    Video.desktop = desktop;
    int scale = WindowScale(std::getenv("KELP_SCALE"), desktop.w, desktop.h);
    Video.window = SDL_CreateWindow(ProgramName(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    BASE_WIDTH * scale, BASE_HEIGHT * scale,
                                    SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    if (!Video.window || !SDL_GetWindowSurface(Video.window)) {
        SetReason(why, whySize, Video.window ? "no picture for the window" : "no window");
        CloseSdlVideo();
        return -1;
    }
    SetSdlWindowIcon(Video.window);
    // The program draws its own mouse pointer into the picture.
    SDL_ShowCursor(SDL_DISABLE);
    WatchForLostDisplay();
    return 0;
}

void CloseSdlVideo()
{
    if (Video.window && !DisplayLost)
        SDL_DestroyWindow(Video.window);
    Video = SdlVideo{};
    QuitSdlVideo();
}

void ShowSdlPicture(bool exposed)
{
    if (!Video.window)
        return;
    VideoPicture picture;
    // The text mode shows only while the console is the window's; on a
    // terminal, the terminal shows it.
    if (!DisplayedPicture(&picture) && !(ConsoleOnDisplay() && DisplayedTextPicture(&picture))) {
        if (Video.visible)
            SDL_HideWindow(Video.window);
        Video.visible = false;
        return;
    }
    if (picture.width != Video.sizedWidth || picture.height != Video.sizedHeight) {
        // Another resolution: the window follows it at its own scale.
        int scale = WindowScale(std::getenv("KELP_SCALE"), Video.desktop.w, Video.desktop.h, picture.width,
                                picture.height);
        SDL_SetWindowSize(Video.window, picture.width * scale, picture.height * scale);
        SDL_SetWindowPosition(Video.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        Video.sizedWidth = picture.width;
        Video.sizedHeight = picture.height;
        exposed = true;
    }
    if (!Video.visible) {
        SDL_ShowWindow(Video.window);
        Video.visible = true;
        exposed = true;
    }
    uint64_t videoGeneration = VideoMemoryGeneration();
    uint64_t dacGeneration = DacGeneration();
    bool touched = videoGeneration != Video.videoGeneration || dacGeneration != Video.dacGeneration;
    if (!touched && !exposed && Video.presented)
        return;
    Video.videoGeneration = videoGeneration;
    Video.dacGeneration = dacGeneration;
    if (PictureUnchanged(picture) && !exposed)
        return;
    Present(exposed);
    Video.presented = true;
}

bool SdlWindowToPicture(int wx, int wy, int* px, int* py)
{
    if (!Video.window || !Video.visible || Video.picture.width <= 0)
        return false;
    int windowWidth = 0, windowHeight = 0;
    SDL_GetWindowSize(Video.window, &windowWidth, &windowHeight);
    PictureRect viewport = PictureViewport(windowWidth, windowHeight, Video.picture.width, Video.picture.height);
    if (viewport.w <= 0 || viewport.h <= 0)
        return false;
    bool inside = wx >= viewport.x && wx < viewport.x + viewport.w && wy >= viewport.y &&
                  wy < viewport.y + viewport.h;
    // The scaling's own division, so a point maps to the pixel drawn there.
    int64_t x = (int64_t{wx} - viewport.x) * Video.picture.width / viewport.w;
    int64_t y = (int64_t{wy} - viewport.y) * Video.picture.height / viewport.h;
    *px = static_cast<int>(x < 0 ? 0 : x >= Video.picture.width ? Video.picture.width - 1 : x);
    *py = static_cast<int>(y < 0 ? 0 : y >= Video.picture.height ? Video.picture.height - 1 : y);
    return inside;
}

void ShowSdlTitle(const char* title)
{
    if (!Video.window)
        return;
    const char* wanted = title ? title : ProgramName();
    if (std::strcmp(SDL_GetWindowTitle(Video.window), wanted) != 0) {
        SDL_SetWindowTitle(Video.window, wanted);
        NameX11Window(wanted);
    }
}
