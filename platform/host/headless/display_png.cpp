// Writes the card's picture as a PNG through libpng. The picture is copied
// out first, so what is written is one frame even if a script writes while
// the program draws.
#include "platform/host/headless/display_png.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/file_replace.h"
#include "platform/vga.h"

namespace {

constexpr int PALETTE_SIZE = 256;

char Failure[256] = "";

void SetFailure(const char* what, const char* detail)
{
    std::snprintf(Failure, sizeof Failure, "%s: %s", what, detail);
}

// One frame, ready for libpng: rows of palette indexes (with the palette) or
// of red, green and blue bytes.
struct PngFrame {
    int width = 0;
    int height = 0;
    bool indexed = false;
    png_color palette[PALETTE_SIZE] = {};
    std::vector<png_byte> bytes;
    std::vector<png_bytep> rows;
};

void CopyFrame(const VideoPicture& picture, PngFrame* frame)
{
    frame->width = picture.width;
    frame->height = picture.height;
    frame->indexed = picture.depth == 8;
    size_t rowBytes = size_t(picture.width) * (frame->indexed ? 1 : 3);
    frame->bytes.resize(rowBytes * picture.height);
    std::vector<uint32_t> rgb(picture.width);
    for (int y = 0; y < picture.height; ++y) {
        png_byte* out = frame->bytes.data() + rowBytes * y;
        if (frame->indexed) {
            std::memcpy(out, picture.pixels + size_t{picture.pitch} * y, rowBytes);
            continue;
        }
        DisplayedRow(picture, y, rgb.data());
        for (int x = 0; x < picture.width; ++x) {
            out[3 * x] = static_cast<png_byte>(rgb[x] >> 16);
            out[3 * x + 1] = static_cast<png_byte>(rgb[x] >> 8);
            out[3 * x + 2] = static_cast<png_byte>(rgb[x]);
        }
    }
    if (frame->indexed) {
        for (int i = 0; i < PALETTE_SIZE; ++i) {
            uint32_t color = DisplayedColor(static_cast<uint8_t>(i));
            frame->palette[i] = {static_cast<png_byte>(color >> 16), static_cast<png_byte>(color >> 8),
                                 static_cast<png_byte>(color)};
        }
    }
    for (int y = 0; y < picture.height; ++y)
        frame->rows.push_back(frame->bytes.data() + rowBytes * y);
}

[[noreturn]] void PngError(png_structp png, png_const_charp message)
{
    SetFailure("PNG", message);
    std::longjmp(png_jmpbuf(png), 1);
}

void PngWarning(png_structp, png_const_charp) {}

// Writes `frame` to `file`. Holds no object with a destructor, because libpng
// leaves through longjmp on an error.
bool EncodeFrame(FILE* file, PngFrame* frame)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
    if (!png) {
        SetFailure("PNG", "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        SetFailure("PNG", "out of memory");
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(frame->width), static_cast<png_uint_32>(frame->height),
                 8, frame->indexed ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (frame->indexed)
        png_set_PLTE(png, info, frame->palette, PALETTE_SIZE);
    png_set_rows(png, info, frame->rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// Writes the frame over `path` as every user file is replaced.
bool WriteFrameFile(const char* path, PngFrame* frame)
{
    FileReplacement replacement;
    if (int error = BeginFileReplacement(path, 0, &replacement); error != 0) {
        SetFailure(path, std::strerror(error));
        return false;
    }
    if (!EncodeFrame(replacement.file, frame)) {
        AbandonFileReplacement(&replacement);
        return false;
    }
    if (int error = FinishFileReplacement(&replacement); error != 0) {
        SetFailure(path, std::strerror(error));
        return false;
    }
    return true;
}

}  // namespace

int WriteDisplayPng(const char* path)
{
    Failure[0] = '\0';
    VideoPicture picture;
    if (!path || !*path) {
        SetFailure("PNG", "no file name");
        return -1;
    }
    if (!DisplayedPicture(&picture) && !DisplayedTextPicture(&picture)) {
        SetFailure(path, "the display shows no picture");
        return -1;
    }
    PngFrame frame;
    CopyFrame(picture, &frame);
    if (!WriteFrameFile(path, &frame))
        return -1;
    Failure[0] = '\0';
    return 0;
}

const char* DisplayPngFailure()
{
    return Failure;
}
