// vesademo: sets a display mode through a chosen driver and shows the
// library's test pattern until a key is pressed.
//
//   vesademo DRIVER WIDTHxHEIGHTxDEPTH     for example: vesademo 3 640x480x8
//
// It first describes the VBE controller (PrintVesaInfo). A mode or driver
// the card cannot give ends it with the library's message on standard error
// and status 1; so does a command line it cannot read, after the usage text.
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "demos/test_pattern.h"
#include "gfx/display/error.h"
#include "gfx/display/graphics_mode.h"
#include "gfx/display/vesa.h"
#include "gfx/input/keyboard.h"

namespace {

constexpr const char* USAGE =
    "Usage: vesademo DRIVER WIDTHxHEIGHTxDEPTH\n"
    "  DRIVER  0 autodetect, 1 none, 2 VGA, 3 VESA 1.2, 4 VESA 2.0 banked, 5 VESA 2.0 linear\n"
    "  DEPTH   8, 15, 16, 24 or 32 bits a pixel\n"
    "For example: vesademo 3 640x480x8\n";

struct Request {
    int driver;
    int width;
    int height;
    int depth;
};

// A whole decimal number from `*text` on, up to a character that is not a
// digit; false when there is none or it is too large.
bool ReadNumber(const char** text, int* value)
{
    if (!std::isdigit(static_cast<unsigned char>(**text)))
        return false;
    char* end = nullptr;
    errno = 0;
    long number = std::strtol(*text, &end, 10);
    if (errno != 0 || number > 65535)
        return false;
    *value = static_cast<int>(number);
    *text = end;
    return true;
}

bool KnownDepth(int depth)
{
    return depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32;
}

// DRIVER and WIDTHxHEIGHTxDEPTH, each whole, with one of the five depths.
bool ReadRequest(int argc, char** argv, Request* request)
{
    if (argc != 3)
        return false;
    const char* driver = argv[1];
    const char* mode = argv[2];
    return ReadNumber(&driver, &request->driver) && *driver == '\0' && ReadNumber(&mode, &request->width) &&
           *mode++ == 'x' && ReadNumber(&mode, &request->height) && *mode++ == 'x' &&
           ReadNumber(&mode, &request->depth) && *mode == '\0' && KnownDepth(request->depth);
}

}  // namespace

int main(int argc, char** argv)
{
    Request request{};
    if (!ReadRequest(argc, argv, &request)) {
        std::fputs(USAGE, stdout);
        return 1;
    }
    ErrorMode = 0;
    ErrorFlags = 0;
    PrintVesaInfo();
    if (ErrorFlags != 0)
        std::fprintf(stderr, "%s\n", ErrorText);
    std::fflush(stdout);
    SetGraphicsMode(request.driver, request.width, request.height, request.depth);
    if (!GraphicsActive) {
        std::fprintf(stderr, "%s\n", ErrorText);
        return 1;
    }
    InstallKeyboard();
    char label[64];
    std::snprintf(label, sizeof label, "%d x %d x %d", request.width, request.height, request.depth);
    DrawTestPattern(label);
    UpdateScreen();
    ReadKeyCode();
    RemoveKeyboard();
    CloseGraphicsMode();
    return 0;
}
