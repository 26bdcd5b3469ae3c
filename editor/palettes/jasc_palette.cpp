// JASC palettes, the paint programs' ".pal" text files:
//
//   JASC-PAL        the magic
//   0100            the version
//   256             the number of colours
//   255 0 0         one "R G B" line a colour, 0-255 decimal
//
// Lines end in CR LF as written (LF is read too). A file with more than 256
// colours fills the palette with its first 256.
#include <cstring>
#include <string>

#include "editor/palettes/palette_readers.h"
#include "editor/palettes/palette_text.h"
#include "platform/files/file_replace.h"

namespace {

constexpr char JASC_MAGIC[] = "JASC-PAL";
constexpr char JASC_VERSION[] = "0100";
// Enough digits for any count worth reading, few enough to hold.
constexpr size_t MOST_COUNT_DIGITS = 9;

// The colour count line: a decimal number, or -1.
long ColorCount(const char* line)
{
    const size_t length = std::strlen(line);
    if (length == 0 || length > MOST_COUNT_DIGITS || std::strspn(line, "0123456789") != length)
        return -1;
    return std::stol(line);
}

bool HasJascMagic(TextInput& input)
{
    char line[TEXT_LINE_SIZE];
    return ReadTextLine(input, line) && std::strcmp(line, JASC_MAGIC) == 0;
}

}  // namespace

bool StartsAsJascPalette(std::FILE* file)
{
    // The magic line and its line end, a byte order mark before it, and
    // blanks after it: what is longer is no JASC palette.
    TextInput input{.file = file, .budget = TEXT_LINE_SIZE};
    return HasJascMagic(input);
}

PaletteReadResult ReadJascPalette(std::FILE* file, Palette palette)
{
    TextInput input{.file = file};
    char line[TEXT_LINE_SIZE];
    if (!HasJascMagic(input) || !ReadTextLine(input, line) || std::strcmp(line, JASC_VERSION) != 0 ||
        !ReadTextLine(input, line))
        return PALETTE_READ_INVALID;
    const long count = ColorCount(line);
    if (count < 0)
        return PALETTE_READ_INVALID;
    const int colors = count < PALETTE_ENTRIES ? static_cast<int>(count) : PALETTE_ENTRIES;
    PaletteEntry read[PALETTE_ENTRIES];
    for (int i = 0; i < colors; ++i) {
        if (!ReadTextLine(input, line))
            return PALETTE_READ_INVALID;
        const char* text = line;
        if (!ParseColorLine(text, &read[i]) || *text != '\0')
            return PALETTE_READ_INVALID;
    }
    std::memcpy(palette, read, colors * sizeof read[0]);
    return PALETTE_READ_OK;
}

int WriteJascPalette(const char* path, const Palette palette)
{
    std::string text =
        std::string(JASC_MAGIC) + "\r\n" + JASC_VERSION + "\r\n" + std::to_string(PALETTE_ENTRIES) + "\r\n";
    for (int i = 0; i < PALETTE_ENTRIES; ++i)
        text += std::to_string(WrittenComponent(palette[i].red)) + ' ' +
                std::to_string(WrittenComponent(palette[i].green)) + ' ' +
                std::to_string(WrittenComponent(palette[i].blue)) + "\r\n";
    return ReplaceFileContents(path, 0, text.data(), text.size()) == 0 ? 0 : -1;
}
