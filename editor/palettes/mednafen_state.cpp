// Mednafen states: the colour memory out of the SNES module's variables
// (the container is walked by editor/savestates/mednafen_sections.h).
//
// The default SNES module keeps the colours in section "DATA", variable
// "OmniCat": a blob opening "BST1" and version 4, the 512 colour bytes
// (little-endian words) at its byte 263212. The snes_faust module keeps them
// in section "PPU", variable "CGRAM", exactly 512 bytes in the state's order.
#include <cstring>
#include <utility>

#include "editor/palettes/palette_readers.h"
#include "editor/palettes/snes_color.h"
#include "editor/savestates/mednafen_sections.h"
#include "extformat/little_endian.h"

namespace {

constexpr char OMNICAT_MAGIC[4] = {'B', 'S', 'T', '1'};
constexpr uint32_t OMNICAT_VERSION = 4;
constexpr uint64_t OMNICAT_COLORS_AT = 263212;

constexpr const char* COLOR_SECTIONS[] = {"DATA", "PPU"};

bool ReadOmniCatColors(StateInput& input, uint32_t length, uint8_t words[SNES_COLORS_SIZE])
{
    uint8_t opening[8];
    return length >= OMNICAT_COLORS_AT + SNES_COLORS_SIZE && input.Read(opening, sizeof opening) &&
           std::memcmp(opening, OMNICAT_MAGIC, sizeof OMNICAT_MAGIC) == 0 &&
           ReadLittle32(opening + 4) == OMNICAT_VERSION && input.Skip(OMNICAT_COLORS_AT - sizeof opening) &&
           input.Read(words, SNES_COLORS_SIZE);
}

bool ReadCgramColors(StateInput& input, const MednafenVariable& variable, uint8_t words[SNES_COLORS_SIZE])
{
    if (variable.length != SNES_COLORS_SIZE || !input.Read(words, SNES_COLORS_SIZE))
        return false;
    if (variable.bigEndian) {
        for (int i = 0; i < SNES_COLORS_SIZE; i += 2)
            std::swap(words[i], words[i + 1]);
    }
    return true;
}

// The first of the two variables met gives the colours.
MednafenVisit VisitColorVariable(void* context, StateInput& input, const MednafenVariable& variable)
{
    auto* words = static_cast<uint8_t*>(context);
    bool read = false;
    if (std::strcmp(variable.section, "DATA") == 0 && std::strcmp(variable.name, "OmniCat") == 0)
        read = ReadOmniCatColors(input, variable.length, words);
    else if (std::strcmp(variable.section, "PPU") == 0 && std::strcmp(variable.name, "CGRAM") == 0)
        read = ReadCgramColors(input, variable, words);
    else
        return MEDNAFEN_GO_ON;
    return read ? MEDNAFEN_DONE : MEDNAFEN_REFUSED;
}

}  // namespace

PaletteReadResult ReadMednafenState(std::FILE* file, Palette palette)
{
    StateInput input(file);
    uint8_t words[SNES_COLORS_SIZE];
    if (!WalkMednafenState(input, COLOR_SECTIONS, 2, VisitColorVariable, words))
        return PALETTE_READ_INVALID;
    LoadSnesColors(words, PALETTE_ENTRIES, false, palette);
    return PALETTE_READ_OK;
}
