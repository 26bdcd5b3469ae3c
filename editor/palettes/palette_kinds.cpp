// Which kind a file name names, and the one way in to each kind's reader.
#include "editor/palettes/palette_kinds.h"

#include <cctype>
#include <cstring>

#include "editor/palettes/palette_readers.h"
#include "platform/files/regular_file.h"

namespace {

// The endings that name each kind; '#' stands for any digit. "pal" (without
// the dot, as the design's own rule for 16-colour, raw and RIFF palettes
// has it) names a JASC palette only when its first line says so.
struct NamedKind {
    const char* ending;
    PaletteKind kind;
};
constexpr NamedKind NAMED_KINDS[] = {
    {".00#", PALETTE_KIND_SNES9X},   {".frz", PALETTE_KIND_SNES9X}, {".mc#", PALETTE_KIND_MEDNAFEN},
    {".mca", PALETTE_KIND_MEDNAFEN}, {".gpl", PALETTE_KIND_GIMP},   {"pal", PALETTE_KIND_JASC},
};

bool IsJascFile(const char* path)
{
    std::FILE* file = OpenPaletteFile(path);
    if (!file)
        return false;
    const bool jasc = StartsAsJascPalette(file);
    std::fclose(file);
    return jasc;
}

}  // namespace

bool NameEndsWith(const char* path, const char* ending)
{
    const size_t length = std::strlen(path), count = std::strlen(ending);
    if (length < count)
        return false;
    const char* tail = path + length - count;
    for (size_t i = 0; i < count; ++i) {
        if (ending[i] == '?')
            continue;
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(tail[i])));
        if (ending[i] == '#' ? !std::isdigit(static_cast<unsigned char>(c)) : c != ending[i])
            return false;
    }
    return true;
}

std::FILE* OpenPaletteFile(const char* path, bool* refused)
{
    return OpenRegularFileStream(path, refused);
}

PaletteKind ClassifyPaletteFile(const char* path)
{
    for (const NamedKind& named : NAMED_KINDS) {
        if (NameEndsWith(path, named.ending))
            return named.kind != PALETTE_KIND_JASC || IsJascFile(path) ? named.kind : PALETTE_KIND_OTHER;
    }
    return PALETTE_KIND_OTHER;
}

PaletteReadResult ReadPaletteOfKind(PaletteKind kind, const char* path, Palette palette)
{
    if (kind == PALETTE_KIND_OTHER)
        return PALETTE_READ_INVALID;
    bool refused = false;
    std::FILE* file = OpenPaletteFile(path, &refused);
    if (!file)
        return refused ? PALETTE_READ_INVALID : PALETTE_READ_NOT_FOUND;
    const PaletteReadResult result = ReadOpenPalette(kind, file, palette);
    std::fclose(file);
    return result;
}

PaletteReadResult ReadOpenPalette(PaletteKind kind, std::FILE* file, Palette palette)
{
    switch (kind) {
    case PALETTE_KIND_SNES9X:
        return ReadSnes9xSnapshot(file, palette);
    case PALETTE_KIND_MEDNAFEN:
        return ReadMednafenState(file, palette);
    case PALETTE_KIND_JASC:
        return ReadJascPalette(file, palette);
    case PALETTE_KIND_GIMP:
        return ReadGimpPalette(file, palette);
    case PALETTE_KIND_OTHER:
        break;
    }
    return PALETTE_READ_INVALID;
}
