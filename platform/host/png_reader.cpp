#include "platform/host/png_reader.h"

#include <png.h>
#include <sys/stat.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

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

}  // namespace

struct PngReader {
    std::FILE* file = nullptr;
    // Or the file's bytes in memory, and how many of them libpng has read.
    const uint8_t* bytes = nullptr;
    size_t size = 0;
    size_t read = 0;
    png_structp png = nullptr;
    png_infop info = nullptr;
    ReadFailure failure;
    PngReadHooks hooks;
    PngLayout layout;
    int passes = 1;
    int32_t rowsGiven = 0;
    bool failed = false;  // libpng left through an error: nothing more is read
    // An interlaced picture, gathered whole from all its passes.
    uint8_t* whole = nullptr;
};

namespace {

// Asks libpng for the pixels as PngLayout holds them: indexes a byte each,
// or red, green and blue of 8 or 16 bits.
void ChooseTransforms(png_structp png, png_infop info, PngLayout* layout)
{
    const int colorType = png_get_color_type(png, info);
    const int bitDepth = png_get_bit_depth(png, info);
    layout->indexed = colorType == PNG_COLOR_TYPE_PALETTE;
    if (layout->indexed) {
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
    layout->sampleBytes = !layout->indexed && bitDepth == 16 ? 2 : 1;
}

void CopyPalette(png_structp png, png_infop info, PngLayout* layout)
{
    png_colorp colors = nullptr;
    int count = 0;
    if (!layout->indexed || png_get_PLTE(png, info, &colors, &count) == 0)
        return;
    layout->paletteSize = count < 0 ? 0 : count > 256 ? 256 : count;
    for (int i = 0; i < layout->paletteSize; ++i)
        layout->palette[i] = uint32_t{colors[i].red} << 16 | uint32_t{colors[i].green} << 8 | colors[i].blue;
}

// The limits of a reading of hostile input (png_reader.h).
void LimitWhatIsHeld(png_structp png)
{
    // libpng's own limit is a million pixels each way; the caller's
    // `accept` bounds what is held instead.
    png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    png_set_chunk_malloc_max(png, PNG_CHUNK_MEMORY);
    png_set_chunk_cache_max(png, PNG_CACHED_CHUNKS);
    // A negative count: every ancillary chunk libpng knows but tRNS, and
    // every chunk it does not, skipped.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
}

// libpng's reads from a file in memory: a read past its end is a damaged
// picture.
void ReadFromBytes(png_structp png, png_bytep out, size_t count)
{
    auto* reader = static_cast<PngReader*>(png_get_io_ptr(png));
    if (count > reader->size - reader->read)
        png_error(png, "the picture ends early");
    std::memcpy(out, reader->bytes + reader->read, count);
    reader->read += count;
}

// Reads the header into the reader's layout. Holds no object with a
// destructor and changes no local after the setjmp: libpng leaves through
// longjmp on an error.
PngReadResult StartDecoding(PngReader* reader)
{
    reader->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reader->failure, PngError, PngWarning);
    reader->info = reader->png ? png_create_info_struct(reader->png) : nullptr;
    if (!reader->info) {
        std::snprintf(reader->failure.text, sizeof reader->failure.text, "out of memory");
        return PNG_READ_FAILED;
    }
    if (setjmp(png_jmpbuf(reader->png)))
        return PNG_READ_FAILED;
    png_structp png = reader->png;
    png_infop info = reader->info;
    PngLayout* layout = &reader->layout;
    LimitWhatIsHeld(png);
    if (reader->file)
        png_init_io(png, reader->file);
    else
        png_set_read_fn(png, reader, ReadFromBytes);
    png_read_info(png, info);
    layout->width = static_cast<int32_t>(png_get_image_width(png, info));
    layout->height = static_cast<int32_t>(png_get_image_height(png, info));
    if (reader->hooks.accept && !reader->hooks.accept(reader->hooks.context, layout->width, layout->height))
        return PNG_READ_REFUSED;
    ChooseTransforms(png, info, layout);
    layout->interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    reader->passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != layout->RowBytes())
        png_error(png, "unexpected row size");
    CopyPalette(png, info, layout);
    return PNG_READ_OK;
}

void Progress(const PngReader& reader, int64_t done)
{
    if (reader.hooks.progress)
        reader.hooks.progress(reader.hooks.context, done, int64_t{reader.passes} * reader.layout.height);
}

// Reads `count` rows of a picture that is not interlaced. As StartDecoding,
// through libpng's longjmp.
bool DecodeRows(PngReader* reader, uint8_t* rows, int32_t count)
{
    if (setjmp(png_jmpbuf(reader->png)))
        return false;
    const size_t rowBytes = reader->layout.RowBytes();
    for (int32_t i = 0; i < count; ++i) {
        png_read_row(reader->png, rows + rowBytes * size_t(i), nullptr);
        Progress(*reader, reader->rowsGiven + i + 1);
    }
    return true;
}

// Gathers every pass of an interlaced picture into the whole block, each
// row once a pass. As StartDecoding, through libpng's longjmp.
bool DecodeWhole(PngReader* reader)
{
    if (setjmp(png_jmpbuf(reader->png)))
        return false;
    const PngLayout& layout = reader->layout;
    const size_t rowBytes = layout.RowBytes();
    reader->whole = new (std::nothrow) uint8_t[rowBytes * size_t(layout.height)];
    if (!reader->whole)
        png_error(reader->png, "out of memory");
    for (int pass = 0; pass < reader->passes; ++pass)
        for (int32_t y = 0; y < layout.height; ++y) {
            png_read_row(reader->png, reader->whole + rowBytes * size_t(y), nullptr);
            Progress(*reader, int64_t{pass} * layout.height + y + 1);
        }
    return true;
}

bool Fail(const char* text, char* why, size_t whySize)
{
    if (why && whySize)
        std::snprintf(why, whySize, "%s", text);
    return false;
}

PngReadResult FailedOpen(const char* text, char* why, size_t whySize)
{
    Fail(text, why, whySize);
    return PNG_READ_FAILED;
}

// Reads the header of the picture `opened` reads from (its file or its
// bytes); on PNG_READ_OK `*reader` is it, otherwise it is closed.
PngReadResult StartReader(PngReader* opened, const PngReadHooks& hooks, PngReader** reader, PngLayout* layout,
                          char* why, size_t whySize)
{
    opened->hooks = hooks;
    const PngReadResult result = StartDecoding(opened);
    *layout = opened->layout;
    if (result == PNG_READ_FAILED)
        Fail(opened->failure.text[0] ? opened->failure.text : "not a PNG", why, whySize);
    if (result != PNG_READ_OK) {
        ClosePngReader(opened);
        if (result == PNG_READ_FAILED)
            *layout = PngLayout{};
        return result;
    }
    *reader = opened;
    return PNG_READ_OK;
}

}  // namespace

PngReadResult OpenPngReader(const char* path, const PngReadHooks& hooks, PngReader** reader, PngLayout* layout,
                            char* why, size_t whySize)
{
    *reader = nullptr;
    *layout = PngLayout{};
    // A folder opens for reading here; it holds no picture.
    struct stat status;
    if (stat(path, &status) == 0 && S_ISDIR(status.st_mode))
        return FailedOpen(std::strerror(EISDIR), why, whySize);
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return FailedOpen(std::strerror(errno), why, whySize);
    auto* opened = new (std::nothrow) PngReader;
    if (!opened) {
        std::fclose(file);
        return FailedOpen("out of memory", why, whySize);
    }
    opened->file = file;
    return StartReader(opened, hooks, reader, layout, why, whySize);
}

PngReadResult OpenPngReaderOnBytes(const uint8_t* bytes, size_t size, const PngReadHooks& hooks, PngReader** reader,
                                   PngLayout* layout, char* why, size_t whySize)
{
    *reader = nullptr;
    *layout = PngLayout{};
    auto* opened = new (std::nothrow) PngReader;
    if (!opened)
        return FailedOpen("out of memory", why, whySize);
    opened->bytes = bytes;
    opened->size = size;
    return StartReader(opened, hooks, reader, layout, why, whySize);
}

bool ReadPngRows(PngReader* reader, uint8_t* rows, int32_t count, char* why, size_t whySize)
{
    if (!reader || reader->failed)
        return Fail("the picture could not be read", why, whySize);
    if (count < 0 || count > reader->layout.height - reader->rowsGiven)
        return Fail("no rows past the picture's last", why, whySize);
    bool read = true;
    const size_t rowBytes = reader->layout.RowBytes();
    if (!reader->layout.interlaced) {
        read = DecodeRows(reader, rows, count);
    } else {
        if (!reader->whole)
            read = DecodeWhole(reader);
        if (read)
            std::memcpy(rows, reader->whole + rowBytes * size_t(reader->rowsGiven), rowBytes * size_t(count));
    }
    if (!read) {
        reader->failed = true;
        return Fail(reader->failure.text[0] ? reader->failure.text : "not a PNG", why, whySize);
    }
    reader->rowsGiven += count;
    return true;
}

void ClosePngReader(PngReader* reader)
{
    if (!reader)
        return;
    // What follows the last row is never read: the file simply closes.
    png_destroy_read_struct(&reader->png, &reader->info, nullptr);
    if (reader->file)
        std::fclose(reader->file);
    delete[] reader->whole;
    delete reader;
}
