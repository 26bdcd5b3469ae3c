// Writing the editor's palette as the six types of Save Pal.
#include <cstdio>

#include "editor/palettes/library_errors.h"
#include "editor/palettes/palette_files.h"
#include "editor/palettes/palette_kinds.h"
#include "editor/palettes/snes_color.h"
#include "gfx/io/palette_file.h"
#include "platform/files/file_replace.h"

namespace {

constexpr char CANNOT_WRITE[] = "Can't open file for writing.";

// Hands `result` back unchanged, so callers can return it directly. The message is filled only on
// failure, cut to fit the buffer, and skipped when there is no buffer.
int Say(int result, const char* text, char* message, size_t messageSize)
{
    if (result != 0 && message && messageSize)
        std::snprintf(message, messageSize, "%s", text);
    return result;
}

}  // namespace

int WriteSnesPalette(const char* path, const Palette palette)
{
    uint8_t bytes[SNES_PALETTE_FILE_SIZE];
    for (int i = 0; i < PALETTE_ENTRIES; ++i) {
        // Red 255, green 128, blue 8 become 31, 16 and 1: the word 0x061F, stored as 1F 06.
        const uint16_t word = SnesColorWord(palette[i]);
        bytes[2 * i] = static_cast<uint8_t>(word & 0xFF);
        bytes[2 * i + 1] = static_cast<uint8_t>(word >> 8);
    }
    return ReplaceFileContents(path, 0, bytes, sizeof bytes) == 0 ? 0 : -1;
}

int WriteTLayerPalette(const char* path, const Palette palette)
{
    uint8_t bytes[TLAYER_PALETTE_FILE_SIZE];
    for (int i = 0; i < TLAYER_PALETTE_ENTRIES; ++i) {
        // Eight bits down to six: 255 is stored as 63, which Load Pal's c << 2 brings back as 252,
        // so the low two bits are lost.
        bytes[3 * i] = palette[i].red >> 2;
        bytes[3 * i + 1] = palette[i].green >> 2;
        bytes[3 * i + 2] = palette[i].blue >> 2;
    }
    return ReplaceFileContents(path, 0, bytes, sizeof bytes) == 0 ? 0 : -1;
}

const char* SaveTypeEnding(int type)
{
    switch (type) {
    case SAVE_TYPE_SNES:
        return ".cg";
    case SAVE_TYPE_GIMP:
        return ".gpl";
    case SAVE_TYPE_RAW:
    case SAVE_TYPE_RIFF:
    case SAVE_TYPE_TLAYER:
    case SAVE_TYPE_JASC:
        return ".pal";
    default:
        return "";
    }
}

int WritePaletteOfType(int type, const char* path, const Palette palette, char* message, size_t messageSize)
{
    switch (type) {
    case SAVE_TYPE_SNES:
        return Say(WriteSnesPalette(path, palette), CANNOT_WRITE, message, messageSize);
    case SAVE_TYPE_RAW:
    case SAVE_TYPE_RIFF: {
        const int kind = type == SAVE_TYPE_RAW ? PALETTE_FILE_RAW : PALETTE_FILE_RIFF;
        // Success is what the wrapper reports; ErrorText is passed on only after the run, since
        // the failure's text comes from the library.
        const bool written = RunShowingLibraryErrors([&] { WritePaletteFile(path, palette, kind); });
        return Say(written ? 0 : -1, ErrorText, message, messageSize);
    }
    case SAVE_TYPE_TLAYER:
        return Say(WriteTLayerPalette(path, palette), CANNOT_WRITE, message, messageSize);
    case SAVE_TYPE_GIMP:
        return Say(WriteGimpPalette(path, palette), CANNOT_WRITE, message, messageSize);
    case SAVE_TYPE_JASC:
        return Say(WriteJascPalette(path, palette), CANNOT_WRITE, message, messageSize);
    // Reached by a number outside 1 to 6, such as ChooseSaveType's 0 or -1, which
    // SavePaletteCommand turns away beforehand; no file is touched.
    default:
        return Say(-1, "No such palette type.", message, messageSize);
    }
}
