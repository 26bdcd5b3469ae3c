// Raw and RIFF palette files.
#include "gfx/io/palette_file.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "gfx/display/error.h"
#include "gfx/io/stream.h"
#include "platform/files/file_replace.h"
#include "platform/files/regular_file.h"

namespace {

constexpr RiffPaletteHeader RIFF_PALETTE_HEADER = {
    .riff = {'R', 'I', 'F', 'F'},
    .riffSize = RIFF_PALETTE_FILE_SIZE - 4,
    .form = {'P', 'A', 'L', ' '},
    .chunk = {'d', 'a', 't', 'a'},
    .chunkSize = RIFF_PALETTE_FILE_SIZE - 16,
    .version = 0x0300,
    .entries = PALETTE_ENTRIES,
};
// A change to the header struct or to the entry count stops the build here instead of silently
// altering the files written.
static_assert(RIFF_PALETTE_HEADER.riffSize == 1044 && RIFF_PALETTE_HEADER.chunkSize == 1032);

constexpr int32_t RIFF_FORM_OFFSET = offsetof(RiffPaletteHeader, form);

// For messages: a null path shows as nothing.
const char* Shown(const char* path)
{
    return path ? path : "";
}

// One component; past the end of the file (-1), 255.
uint8_t NextComponent(STREAM* stream)
{
    return static_cast<uint8_t>(stream_getc(stream));
}

void ReadRawEntries(STREAM* stream, Palette palette)
{
    // The file has red first and the entry in memory has blue first, so components are moved one
    // at a time and not as a block.
    for (int i = 0; i < PALETTE_ENTRIES; ++i) {
        palette[i].red = NextComponent(stream);
        palette[i].green = NextComponent(stream);
        palette[i].blue = NextComponent(stream);
        palette[i].reserved = 0;
    }
}

void ReadRiffEntries(STREAM* stream, Palette palette)
{
    for (int i = 0; i < PALETTE_ENTRIES; ++i) {
        palette[i].red = NextComponent(stream);
        palette[i].green = NextComponent(stream);
        palette[i].blue = NextComponent(stream);
        // The file's flags byte is kept in memory, but WriteEntries puts 0 in its place, so flags
        // do not survive reading and writing back.
        palette[i].reserved = NextComponent(stream);
    }
}

void WriteRiffHeader(STREAM* stream)
{
    // Written field by field in the order of the struct: 4 + 4 + 4 + 4 + 4 + 2 + 2 = 24 bytes.
    const RiffPaletteHeader& header = RIFF_PALETTE_HEADER;
    stream_write(header.riff, 1, sizeof header.riff, stream);
    stream_put32(header.riffSize, stream);
    stream_write(header.form, 1, sizeof header.form, stream);
    stream_write(header.chunk, 1, sizeof header.chunk, stream);
    stream_put32(header.chunkSize, stream);
    stream_put16(header.version, stream);
    stream_put16(header.entries, stream);
}

void WriteEntries(STREAM* stream, const Palette palette, bool withFlags)
{
    for (int i = 0; i < PALETTE_ENTRIES; ++i) {
        stream_putc(palette[i].red, stream);
        stream_putc(palette[i].green, stream);
        stream_putc(palette[i].blue, stream);
        if (withFlags)
            stream_putc(0, stream);
    }
}

}  // namespace

int ReadPaletteFile(const char* path, Palette palette)
{
    // Opened without waiting: a FIFO would hold the open until a writer
    // came, and it is no palette file.
    bool refused = false;
    std::FILE* file = path ? OpenRegularFileStream(path, &refused) : nullptr;
    if (refused) {
        RaiseError(ERROR_FORMAT, "Invalid palette file.");
        return 0;
    }
    // No path at all is the stream's own argument error, as designed.
    STREAM* stream = file ? stream_from_file(file, "rb") : path ? nullptr : stream_open(path, "rb");
    if (!stream) {
        if (file)
            std::fclose(file);
        RaiseError(ERROR_FILE, "Palette `%s' was not found.", Shown(path));
        return 0;
    }
    char magic[4] = {};
    stream_read(magic, 1, sizeof magic, stream);
    if (std::memcmp(magic, RIFF_PALETTE_HEADER.riff, sizeof magic) != 0) {
        stream_seek(stream, 0, 0);
        ReadRawEntries(stream, palette);
    } else {
        // The form type and the chunk name; only the form type counts.
        char form[8] = {};
        stream_seek(stream, RIFF_FORM_OFFSET, 0);
        stream_read(form, 1, sizeof form, stream);
        if (std::memcmp(form, RIFF_PALETTE_HEADER.form, sizeof RIFF_PALETTE_HEADER.form) != 0) {
            stream_close(stream);
            std::fclose(file);
            RaiseError(ERROR_FORMAT, "Invalid palette file.");
            return 0;
        }
        stream_seek(stream, RIFF_PALETTE_HEADER_SIZE, 0);
        ReadRiffEntries(stream, palette);
    }
    stream_close(stream);
    std::fclose(file);
    return 1;
}

// The file is made whole in memory, through a stream, and replaces the old
// one only once all of it is on disk (platform/files/file_replace.h): a failure
// leaves any file of that name as it was.
int WritePaletteFile(const char* path, const Palette palette, int kind)
{
    // Sized for the larger of the two kinds; a raw file uses the first 768 bytes.
    std::array<uint8_t, RIFF_PALETTE_FILE_SIZE> contents{};
    STREAM* stream = stream_from_memory(contents.data(), "wb", static_cast<uint32_t>(contents.size()));
    if (!stream)
        return -1;
    if (kind == PALETTE_FILE_RAW) {
        WriteEntries(stream, palette, false);
    } else if (kind == PALETTE_FILE_RIFF) {
        WriteRiffHeader(stream);
        WriteEntries(stream, palette, true);
    }
    // The position is the number of bytes made, 768 or 1048, and must be taken before stream_close
    // frees the record. The bytes outlive the stream because the array belongs to this function.
    const auto size = static_cast<size_t>(stream_tell(stream));
    stream_close(stream);
    FileReplacement replacement;
    if (BeginFileReplacement(path, 0, &replacement) != 0) {
        RaiseError(ERROR_FILE, "Can not open file `%s' for writing.\n", Shown(path));
        return -1;
    }
    WriteReplacementBytes(&replacement, contents.data(), size);
    // The result of the write above is not looked at, so this call decides for both steps.
    if (FinishFileReplacement(&replacement) != 0) {
        RaiseError(ERROR_FILE, "Can not write palette file `%s'.", Shown(path));
        return -1;
    }
    return 0;
}
