// GIMP palettes (".gpl"):
//
//   GIMP Palette                 the magic
//   Name: Sunset                 optional, as is "Columns: 16"
//   # a comment                  anywhere, as are blank lines
//   255   0   0	Red             one colour a line, "R G B" and a name
//
// A file with more than 256 colours fills the palette with its first 256.
#include <cstring>
#include <filesystem>
#include <string>

#include "editor/palettes/palette_readers.h"
#include "editor/palettes/palette_text.h"
#include "platform/files/file_replace.h"

namespace {

constexpr char GIMP_MAGIC[] = "GIMP Palette";
constexpr const char* HEADER_FIELDS[] = {"Name:", "Columns:"};
constexpr int WRITTEN_COLUMNS = 16;

bool IsHeaderField(const char* line)
{
    for (const char* field : HEADER_FIELDS) {
        if (std::strncmp(line, field, std::strlen(field)) == 0)
            return true;
    }
    return false;
}

// The palette's name: the file's own, with any control character (a line
// end would end the field) made a space.
std::string PaletteName(const char* path)
{
    std::string name = std::filesystem::path(path).stem().string();
    for (char& c : name) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = ' ';
    }
    return name;
}

std::string Padded(int value)
{
    std::string text = std::to_string(value);
    return std::string(3 - text.size(), ' ') + text;
}

}  // namespace

PaletteReadResult ReadGimpPalette(std::FILE* file, Palette palette)
{
    TextInput input{.file = file};
    char line[TEXT_LINE_SIZE];
    if (!ReadTextLine(input, line) || std::strcmp(line, GIMP_MAGIC) != 0)
        return PALETTE_READ_INVALID;
    PaletteEntry read[PALETTE_ENTRIES];
    int colors = 0;
    while (colors < PALETTE_ENTRIES && ReadTextLine(input, line)) {
        const char* text = line + std::strspn(line, " \t");
        if (*text == '\0' || *text == '#' || IsHeaderField(text))
            continue;
        if (!ParseColorLine(text, &read[colors]))
            return PALETTE_READ_INVALID;
        ++colors;
    }
    if (input.overrun)
        return PALETTE_READ_INVALID;
    std::memcpy(palette, read, colors * sizeof read[0]);
    return PALETTE_READ_OK;
}

int WriteGimpPalette(const char* path, const Palette palette)
{
    std::string text = std::string(GIMP_MAGIC) + "\nName: " + PaletteName(path) +
                       "\nColumns: " + std::to_string(WRITTEN_COLUMNS) + "\n#\n";
    for (int i = 0; i < PALETTE_ENTRIES; ++i)
        text += Padded(WrittenComponent(palette[i].red)) + ' ' + Padded(WrittenComponent(palette[i].green)) + ' ' +
                Padded(WrittenComponent(palette[i].blue)) +
                "\tIndex " + std::to_string(i) + '\n';
    return ReplaceFileContents(path, 0, text.data(), text.size()) == 0 ? 0 : -1;
}
