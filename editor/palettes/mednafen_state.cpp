// Mednafen states: the colour memory out of the SNES module's variables.
//
//   header, 32 bytes:  0 "MDFNSVST"   16 version, at least 0x900
//                     20 total length with the header; bit 31: variables
//                        are big-endian      24, 28 preview width, height
//   preview: width x height x 3 bytes (slot saves have one, autosaves not)
//   sections to the total length: a 32-byte NUL-padded name, a length, the
//     payload; inside it variables: a 1-byte name length N, N name bytes,
//     a length, the data. Every length is 32-bit little-endian.
//
// The default SNES module keeps the colours in section "DATA", variable
// "OmniCat": a blob opening "BST1" and version 4, the 512 colour bytes
// (little-endian words) at its byte 263212. The snes_faust module keeps them
// in section "PPU", variable "CGRAM", exactly 512 bytes in the state's order.
#include <cstring>
#include <utility>

#include "editor/palettes/palette_readers.h"
#include "editor/palettes/snes_color.h"
#include "editor/savestates/state_input.h"
#include "extformat/little_endian.h"

namespace {

constexpr char STATE_MAGIC[8] = {'M', 'D', 'F', 'N', 'S', 'V', 'S', 'T'};
constexpr uint32_t OLDEST_VERSION = 0x900;
constexpr uint32_t BIG_ENDIAN_BIT = 0x80000000;
constexpr uint64_t HEADER_SIZE = 32;
constexpr size_t SECTION_NAME_SIZE = 32;

constexpr char OMNICAT_MAGIC[4] = {'B', 'S', 'T', '1'};
constexpr uint32_t OMNICAT_VERSION = 4;
constexpr uint64_t OMNICAT_COLORS_AT = 263212;

// The next length of the state.
bool ReadLength(StateInput& input, uint32_t* value)
{
    uint8_t bytes[4];
    if (!input.Read(bytes, sizeof bytes))
        return false;
    *value = ReadLittle32(bytes);
    return true;
}

// Where the colours are kept: a variable of one section, either the colour
// memory alone or inside the default module's blob.
struct ColorVariable {
    const char* section;
    const char* variable;
    bool inBlob;
};
constexpr ColorVariable OMNICAT = {"DATA", "OmniCat", true};
constexpr ColorVariable CGRAM = {"PPU", "CGRAM", false};

// Bytes from the input's position to `end`, or 0 once past it.
uint64_t BytesBefore(const StateInput& input, uint64_t end)
{
    return input.Position() < end ? end - input.Position() : 0;
}

bool SectionNamed(const char name[SECTION_NAME_SIZE], const char* wanted)
{
    const size_t length = std::strlen(wanted);
    for (size_t i = length; i < SECTION_NAME_SIZE; ++i) {
        if (name[i] != '\0')
            return false;
    }
    return std::memcmp(name, wanted, length) == 0;
}

// The colours out of a variable whose data (`length` bytes) comes next.
bool ReadColorData(StateInput& input, const ColorVariable& where, uint64_t length, bool bigEndian,
                   uint8_t words[SNES_COLORS_SIZE])
{
    if (!where.inBlob) {
        if (length != SNES_COLORS_SIZE || !input.Read(words, SNES_COLORS_SIZE))
            return false;
        if (bigEndian) {
            for (int i = 0; i < SNES_COLORS_SIZE; i += 2)
                std::swap(words[i], words[i + 1]);
        }
        return true;
    }
    uint8_t opening[8];
    return length >= OMNICAT_COLORS_AT + SNES_COLORS_SIZE && input.Read(opening, sizeof opening) &&
           std::memcmp(opening, OMNICAT_MAGIC, sizeof OMNICAT_MAGIC) == 0 &&
           ReadLittle32(opening + 4) == OMNICAT_VERSION && input.Skip(OMNICAT_COLORS_AT - sizeof opening) &&
           input.Read(words, SNES_COLORS_SIZE);
}

enum SearchResult { SEARCH_FOUND, SEARCH_GO_ON, SEARCH_REFUSED };

// Walks the variables of a section whose payload (`length` bytes) comes
// next, to the one `where` names or past the payload's end.
SearchResult SearchSection(StateInput& input, const ColorVariable& where, uint64_t length, bool bigEndian,
                           uint8_t words[SNES_COLORS_SIZE])
{
    const uint64_t end = input.Position() + length;
    while (input.Position() < end) {
        uint8_t nameLength = 0;
        char name[256];
        uint32_t dataLength = 0;
        if (!input.Read(&nameLength, 1) || !input.Read(name, nameLength) || !ReadLength(input, &dataLength) ||
            input.Position() > end || dataLength > BytesBefore(input, end))
            return SEARCH_REFUSED;
        if (nameLength == std::strlen(where.variable) && std::memcmp(name, where.variable, nameLength) == 0)
            return ReadColorData(input, where, dataLength, bigEndian, words) ? SEARCH_FOUND : SEARCH_REFUSED;
        if (!input.Skip(dataLength))
            return SEARCH_REFUSED;
    }
    return input.Position() == end ? SEARCH_GO_ON : SEARCH_REFUSED;
}

}  // namespace

PaletteReadResult ReadMednafenState(std::FILE* file, Palette palette)
{
    StateInput input(file);
    uint8_t header[HEADER_SIZE];
    if (!input.Read(header, sizeof header) || std::memcmp(header, STATE_MAGIC, sizeof STATE_MAGIC) != 0 ||
        ReadLittle32(header + 16) < OLDEST_VERSION)
        return PALETTE_READ_INVALID;
    const uint32_t lengthField = ReadLittle32(header + 20);
    const bool bigEndian = (lengthField & BIG_ENDIAN_BIT) != 0;
    const uint64_t total = lengthField & ~BIG_ENDIAN_BIT;
    const uint64_t preview = uint64_t{ReadLittle32(header + 24)} * ReadLittle32(header + 28) * 3;
    if (total < HEADER_SIZE || preview > total - HEADER_SIZE || !input.Skip(preview))
        return PALETTE_READ_INVALID;
    uint8_t words[SNES_COLORS_SIZE];
    while (input.Position() < total) {
        char name[SECTION_NAME_SIZE];
        uint32_t length = 0;
        if (!input.Read(name, sizeof name) || !ReadLength(input, &length) ||
            input.Position() > total || length > BytesBefore(input, total))
            return PALETTE_READ_INVALID;
        SearchResult found = SEARCH_GO_ON;
        if (SectionNamed(name, OMNICAT.section))
            found = SearchSection(input, OMNICAT, length, bigEndian, words);
        else if (SectionNamed(name, CGRAM.section))
            found = SearchSection(input, CGRAM, length, bigEndian, words);
        else if (!input.Skip(length))
            found = SEARCH_REFUSED;
        if (found == SEARCH_REFUSED)
            return PALETTE_READ_INVALID;
        if (found == SEARCH_FOUND) {
            LoadSnesColors(words, PALETTE_ENTRIES, false, palette);
            return PALETTE_READ_OK;
        }
    }
    return PALETTE_READ_INVALID;
}
