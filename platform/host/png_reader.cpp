#include "platform/host/png_reader.h"

#include <png.h>
#include <sys/stat.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

namespace {

// Where libpng's error handler leaves its words.
struct ReadFailure {
    char text[256] = "";
};

[[noreturn]] void PngError(png_structp png, png_const_charp message)
{
    auto* failure = static_cast<ReadFailure*>(png_get_error_ptr(png));
    std::snprintf(failure->text, sizeof failure->text, "%s", message);
    std::longjmp(png_jmpbuf(png), 1);
}

void PngWarning(png_structp, png_const_charp) {}

// Asks libpng for the pixels as PngPixels holds them: indexes a byte each,
// or red, green and blue of 8 or 16 bits.
void ChooseTransforms(png_structp png, png_infop info, PngPixels* pixels)
{
    const int colorType = png_get_color_type(png, info);
    const int bitDepth = png_get_bit_depth(png, info);
    pixels->indexed = colorType == PNG_COLOR_TYPE_PALETTE;
    if (pixels->indexed) {
        png_set_packing(png);
    } else {
        if (!(colorType & PNG_COLOR_MASK_COLOR)) {
            if (bitDepth < 8)
                png_set_expand_gray_1_2_4_to_8(png);
            png_set_gray_to_rgb(png);
        }
        if (colorType & PNG_COLOR_MASK_ALPHA)
            png_set_strip_alpha(png);
    }
    pixels->sampleBytes = !pixels->indexed && bitDepth == 16 ? 2 : 1;
}

// Decodes `file` into `pixels`, the row pointers in `rows`. Holds no object
// with a destructor and changes no local after the setjmp: libpng leaves
// through longjmp on an error.
PngReadResult Decode(std::FILE* file, const PngReadHooks& hooks, PngPixels* pixels, std::vector<png_bytep>* rows,
                     ReadFailure* failure)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, failure, PngError, PngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        std::snprintf(failure->text, sizeof failure->text, "out of memory");
        return PNG_READ_FAILED;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return PNG_READ_FAILED;
    }
    // libpng's own limit is a million pixels each way; the caller's
    // `accept` bounds what is held instead.
    png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    png_init_io(png, file);
    png_read_info(png, info);
    pixels->width = static_cast<int32_t>(png_get_image_width(png, info));
    pixels->height = static_cast<int32_t>(png_get_image_height(png, info));
    if (hooks.accept && !hooks.accept(hooks.context, pixels->width, pixels->height)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return PNG_READ_REFUSED;
    }
    ChooseTransforms(png, info, pixels);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != pixels->RowBytes())
        png_error(png, "unexpected row size");
    // The rows are written whole by libpng: no need to clear them first.
    pixels->bytes.reset(new (std::nothrow) uint8_t[pixels->RowBytes() * size_t(pixels->height)]);
    if (!pixels->bytes)
        png_error(png, "out of memory");
    rows->resize(size_t(pixels->height));
    for (size_t y = 0; y < rows->size(); ++y)
        (*rows)[y] = pixels->bytes.get() + pixels->RowBytes() * y;
    const int64_t total = int64_t{passes} * pixels->height;
    for (int pass = 0; pass < passes; ++pass)
        for (int32_t y = 0; y < pixels->height; ++y) {
            png_read_row(png, (*rows)[size_t(y)], nullptr);
            if (hooks.progress)
                hooks.progress(hooks.context, int64_t{pass} * pixels->height + y + 1, total);
        }
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return PNG_READ_OK;
}

PngReadResult Fail(const char* text, PngPixels* pixels, char* why, size_t whySize)
{
    if (why && whySize)
        std::snprintf(why, whySize, "%s", text);
    *pixels = PngPixels{};
    return PNG_READ_FAILED;
}

// Decodes the open `file` and closes it.
PngReadResult DecodeAndClose(std::FILE* file, const PngReadHooks& hooks, PngPixels* pixels, char* why,
                             size_t whySize)
{
    ReadFailure failure;
    std::vector<png_bytep> rows;
    const PngReadResult result = Decode(file, hooks, pixels, &rows, &failure);
    std::fclose(file);
    if (result == PNG_READ_FAILED)
        return Fail(failure.text[0] ? failure.text : "not a PNG", pixels, why, whySize);
    if (result == PNG_READ_REFUSED)
        pixels->bytes.reset();
    return result;
}

}  // namespace

PngReadResult ReadPngPixels(const char* path, const PngReadHooks& hooks, PngPixels* pixels, char* why,
                            size_t whySize)
{
    *pixels = PngPixels{};
    // A folder opens for reading here; it holds no picture.
    struct stat status;
    if (stat(path, &status) == 0 && S_ISDIR(status.st_mode))
        return Fail(std::strerror(EISDIR), pixels, why, whySize);
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return Fail(std::strerror(errno), pixels, why, whySize);
    return DecodeAndClose(file, hooks, pixels, why, whySize);
}

PngReadResult ReadPngPixelsFromBytes(const uint8_t* bytes, size_t size, const PngReadHooks& hooks,
                                     PngPixels* pixels, char* why, size_t whySize)
{
    *pixels = PngPixels{};
    if (size == 0)
        return Fail("not a PNG", pixels, why, whySize);
    std::FILE* file = fmemopen(const_cast<uint8_t*>(bytes), size, "rb");
    if (!file)
        return Fail(std::strerror(errno), pixels, why, whySize);
    return DecodeAndClose(file, hooks, pixels, why, whySize);
}
