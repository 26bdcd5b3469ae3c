// Reading a palette file chosen for Load Pal: its kind by the name's
// ending (and a "pal" file's first line), then the file into the palette.
#include <sys/stat.h>

#include <cstdio>

#include "editor/palettes/library_errors.h"
#include "editor/palettes/palette_files.h"
#include "editor/palettes/palette_kinds.h"
#include "editor/palettes/snes_color.h"
#include "gfx/io/palette_file.h"

namespace {

enum ChosenKind {
    CHOSEN_PAL,         // ends in "pal": 16 colours, raw or RIFF
    CHOSEN_CG,          // ends in ".cg": SNES colour words
    CHOSEN_SAVE_STATE,  // the last three characters begin with "zs"
    CHOSEN_OTHER,
};

constexpr long SAVE_STATE_COLORS_OFFSET = 1560;
constexpr long TLAYER_FILE_SIZE = static_cast<long>(TLAYER_PALETTE_FILE_SIZE);

// In the order the endings are tried.
ChosenKind ClassifyChosenName(const char* path)
{
    if (NameEndsWith(path, "pal"))
        return CHOSEN_PAL;
    if (NameEndsWith(path, ".cg"))
        return CHOSEN_CG;
    if (NameEndsWith(path, "zs?"))
        return CHOSEN_SAVE_STATE;
    return CHOSEN_OTHER;
}

ChosenPaletteRead Fail(const char* text, char* message, size_t messageSize)
{
    if (message && messageSize)
        std::snprintf(message, messageSize, "%s", text);
    return CHOSEN_PALETTE_FAILED;
}

long FileLength(std::FILE* file)
{
    struct stat status;
    return fstat(fileno(file), &status) == 0 && S_ISREG(status.st_mode) ? static_cast<long>(status.st_size) : -1;
}

// A 48-byte file as 16 six-bit entries; false for a file of another length.
bool ReadTLayerColors(const char* path, Palette palette)
{
    std::FILE* file = OpenPaletteFile(path);
    if (!file)
        return false;
    uint8_t bytes[TLAYER_PALETTE_FILE_SIZE];
    const bool read = FileLength(file) == TLAYER_FILE_SIZE && std::fread(bytes, 1, sizeof bytes, file) == sizeof bytes;
    std::fclose(file);
    if (!read)
        return false;
    for (int i = 0; i < TLAYER_PALETTE_ENTRIES; ++i)
        palette[i] = {
            .blue = static_cast<uint8_t>(bytes[3 * i + 2] << 2),
            .green = static_cast<uint8_t>(bytes[3 * i + 1] << 2),
            .red = static_cast<uint8_t>(bytes[3 * i] << 2),
            .reserved = 0,
        };
    return true;
}

ChosenPaletteRead ReadPal(const char* path, Palette palette, char* message, size_t messageSize)
{
    if (ReadTLayerColors(path, palette))
        return CHOSEN_PALETTE_READ;
    if (!RunShowingLibraryErrors([&] { ReadPaletteFile(path, palette); }))
        return Fail(ErrorText, message, messageSize);
    return CHOSEN_PALETTE_READ;
}

// The 512 bytes of colour words from `offset`; a file that ends sooner
// changes only the entries whose words it holds.
ChosenPaletteRead ReadSnesWords(const char* path, long offset, Palette palette, char* message, size_t messageSize)
{
    bool refused = false;
    std::FILE* file = OpenPaletteFile(path, &refused);
    if (!file)
        return Fail(refused ? "Invalid palette file." : "File not found.", message, messageSize);
    uint8_t words[SNES_PALETTE_FILE_SIZE];
    size_t got = 0;
    if (std::fseek(file, offset, SEEK_SET) == 0)
        got = std::fread(words, 1, sizeof words, file);
    std::fclose(file);
    LoadSnesColors(words, static_cast<int>(got / 2), false, palette);
    return CHOSEN_PALETTE_READ;
}

// A save state of today's emulators, a JASC or a GIMP palette.
ChosenPaletteRead ReadStateOrTextPalette(PaletteKind kind, const char* path, Palette palette, char* message,
                                         size_t messageSize)
{
    switch (ReadPaletteOfKind(kind, path, palette)) {
    case PALETTE_READ_OK:
        return CHOSEN_PALETTE_READ;
    case PALETTE_READ_NOT_FOUND:
        return Fail("File not found.", message, messageSize);
    case PALETTE_READ_INVALID:
        break;
    }
    return Fail("Invalid palette file.", message, messageSize);
}

}  // namespace

ChosenPaletteRead ReadChosenPalette(const char* path, Palette palette, char* message, size_t messageSize)
{
    // These kinds first: a JASC palette ends in "pal" too, and the 16-colour
    // and raw rules would read its text as colours.
    const PaletteKind kind = ClassifyPaletteFile(path);
    if (kind != PALETTE_KIND_OTHER)
        return ReadStateOrTextPalette(kind, path, palette, message, messageSize);
    switch (ClassifyChosenName(path)) {
    case CHOSEN_PAL:
        return ReadPal(path, palette, message, messageSize);
    case CHOSEN_CG:
        return ReadSnesWords(path, 0, palette, message, messageSize);
    case CHOSEN_SAVE_STATE:
        return ReadSnesWords(path, SAVE_STATE_COLORS_OFFSET, palette, message, messageSize);
    case CHOSEN_OTHER:
        break;
    }
    return CHOSEN_PALETTE_NO_KIND;
}
