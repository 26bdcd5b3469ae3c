// Writes the card's picture as a PNG through libpng. The picture is copied
// out first, so what is written is one frame even if a script writes while
// the program draws. Pictures that are not on display (kelptiles' tiles) go
// through the same encoder with the same palette.
#include "platform/host/headless/display_png.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/files/file_replace.h"
#include "platform/vga.h"

namespace {

constexpr int PALETTE_SIZE = 256;

char Failure[256] = "";

void SetFailure(const char* what, const char* detail)
{
    std::snprintf(Failure, sizeof Failure, "%s: %s", what, detail);
}

// What libpng is given: rows of palette indexes (with the palette) or of
// red, green and blue bytes, and who is told of the rows written.
struct PngImage {
    int width = 0;
    int height = 0;
    bool indexed = false;
    const png_color* palette = nullptr;
    const png_const_bytep* rows = nullptr;
    PngRowsWritten progress = nullptr;
    void* context = nullptr;
};

// One frame copied out of video memory, with the rows and palette libpng
// is given.
struct PngFrame {
    png_color palette[PALETTE_SIZE] = {};
    std::vector<png_byte> bytes;
    std::vector<png_const_bytep> rows;
    PngImage image;
};

png_color PaletteColor(uint8_t index)
{
    uint32_t color = PngPaletteColor(index);
    return {static_cast<png_byte>(color >> 16), static_cast<png_byte>(color >> 8), static_cast<png_byte>(color)};
}

void CopyPalette(png_color* palette)
{
    for (int i = 0; i < PALETTE_SIZE; ++i)
        palette[i] = PaletteColor(static_cast<uint8_t>(i));
}

void CopyFrame(const VideoPicture& picture, PngFrame* frame)
{
    const bool indexed = picture.depth == 8;
    size_t rowBytes = size_t(picture.width) * (indexed ? 1 : 3);
    frame->bytes.resize(rowBytes * picture.height);
    std::vector<uint32_t> rgb(picture.width);
    for (int y = 0; y < picture.height; ++y) {
        png_byte* out = frame->bytes.data() + rowBytes * y;
        if (indexed) {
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
    if (indexed)
        CopyPalette(frame->palette);
    for (int y = 0; y < picture.height; ++y)
        frame->rows.push_back(frame->bytes.data() + rowBytes * y);
    frame->image = {.width = picture.width, .height = picture.height, .indexed = indexed,
                    .palette = frame->palette, .rows = frame->rows.data()};
}

[[noreturn]] void PngError(png_structp png, png_const_charp message)
{
    SetFailure("PNG", message);
    std::longjmp(png_jmpbuf(png), 1);
}

void PngWarning(png_structp, png_const_charp) {}

// Writes `image` to `file`. Holds no object with a destructor, because libpng
// leaves through longjmp on an error.
bool EncodeImage(FILE* file, const PngImage& image)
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
    // libpng's own limit is a million rows; a sheet of a large ROM's tiles
    // is higher, and PNG itself allows 31 bits each way.
    png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 image.indexed ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (image.indexed)
        png_set_PLTE(png, info, image.palette, PALETTE_SIZE);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) {
        png_write_row(png, image.rows[y]);
        if (image.progress)
            image.progress(image.context, y + 1);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

// Writes the image over `path` as every user file is replaced.
bool WriteImageFile(const char* path, const PngImage& image)
{
    FileReplacement replacement;
    if (int error = BeginFileReplacement(path, 0, &replacement); error != 0) {
        SetFailure(path, std::strerror(error));
        return false;
    }
    if (!EncodeImage(replacement.file, image)) {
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
    if (!WriteImageFile(path, frame.image))
        return -1;
    Failure[0] = '\0';
    return 0;
}

namespace {

// What libpng is given for an indexed picture: its palette and its rows.
struct IndexedImage {
    png_color palette[PALETTE_SIZE];
    std::vector<png_const_bytep> rows;
    PngImage image;
};

void PrepareIndexedImage(const IndexedPicture& picture, PngRowsWritten progress, void* context,
                         IndexedImage* prepared)
{
    if (!picture.colors) {
        CopyPalette(prepared->palette);
    } else {
        for (int i = 0; i < PALETTE_SIZE; ++i) {
            const uint32_t color = picture.colors[i];
            prepared->palette[i] = {static_cast<png_byte>(color >> 16), static_cast<png_byte>(color >> 8),
                                    static_cast<png_byte>(color)};
        }
    }
    prepared->rows.resize(static_cast<size_t>(picture.height));
    for (size_t y = 0; y < prepared->rows.size(); ++y)
        prepared->rows[y] = picture.pixels + picture.pitch * y;
    prepared->image = {.width = picture.width, .height = picture.height, .indexed = true,
                       .palette = prepared->palette, .rows = prepared->rows.data(), .progress = progress,
                       .context = context};
}

}  // namespace

int WriteIndexedPng(const char* path, const IndexedPicture& picture, PngRowsWritten progress, void* context)
{
    Failure[0] = '\0';
    if (!path || !*path) {
        SetFailure("PNG", "no file name");
        return -1;
    }
    IndexedImage prepared;
    PrepareIndexedImage(picture, progress, context, &prepared);
    if (!WriteImageFile(path, prepared.image))
        return -1;
    Failure[0] = '\0';
    return 0;
}

int EncodeIndexedPng(const IndexedPicture& picture, std::vector<uint8_t>* bytes)
{
    Failure[0] = '\0';
    IndexedImage prepared;
    PrepareIndexedImage(picture, nullptr, nullptr, &prepared);
    char* buffer = nullptr;
    size_t size = 0;
    std::FILE* memory = open_memstream(&buffer, &size);
    if (!memory) {
        SetFailure("PNG", std::strerror(errno));
        return -1;
    }
    const bool encoded = EncodeImage(memory, prepared.image);
    const bool closed = std::fclose(memory) == 0;
    if (encoded && closed)
        bytes->assign(buffer, buffer + size);
    std::free(buffer);
    if (!encoded)
        return -1;
    if (!closed) {
        SetFailure("PNG", "out of memory");
        return -1;
    }
    return 0;
}

uint32_t PngPaletteColor(uint8_t index)
{
    return DisplayedColor(index);
}

const char* DisplayPngFailure()
{
    return Failure;
}
