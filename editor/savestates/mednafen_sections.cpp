#include "editor/savestates/mednafen_sections.h"

#include <cstring>

#include "extformat/little_endian.h"

namespace {

constexpr char STATE_MAGIC[8] = {'M', 'D', 'F', 'N', 'S', 'V', 'S', 'T'};
constexpr uint32_t OLDEST_VERSION = 0x900;
constexpr uint32_t BIG_ENDIAN_BIT = 0x80000000;
constexpr uint64_t HEADER_SIZE = 32;
constexpr size_t SECTION_NAME_SIZE = 32;

// The next length of the state.
bool ReadLength(StateInput& input, uint32_t* value)
{
    uint8_t bytes[4];
    if (!input.Read(bytes, sizeof bytes))
        return false;
    *value = ReadLittle32(bytes);
    return true;
}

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

// The name asked for that `name` is, or null.
const char* AskedSection(const char name[SECTION_NAME_SIZE], const char* const* sections, int count)
{
    for (int i = 0; i < count; ++i) {
        if (SectionNamed(name, sections[i]))
            return sections[i];
    }
    return nullptr;
}

// Walks the variables of a section whose payload (`length` bytes) comes
// next, telling the visitor of each.
MednafenVisit WalkSection(StateInput& input, const char* section, uint64_t length, bool bigEndian,
                          MednafenVisitor visitor, void* context)
{
    const uint64_t end = input.Position() + length;
    while (input.Position() < end) {
        uint8_t nameLength = 0;
        char name[256];
        uint32_t dataLength = 0;
        if (!input.Read(&nameLength, 1) || !input.Read(name, nameLength) || !ReadLength(input, &dataLength) ||
            input.Position() > end || dataLength > BytesBefore(input, end))
            return MEDNAFEN_REFUSED;
        name[nameLength] = '\0';
        const uint64_t dataEnd = input.Position() + dataLength;
        const MednafenVariable variable = {
            .section = section, .name = name, .length = dataLength, .bigEndian = bigEndian};
        const MednafenVisit visit = visitor(context, input, variable);
        if (visit != MEDNAFEN_GO_ON)
            return visit;
        if (input.Position() > dataEnd || !input.Skip(dataEnd - input.Position()))
            return MEDNAFEN_REFUSED;
    }
    return input.Position() == end ? MEDNAFEN_GO_ON : MEDNAFEN_REFUSED;
}

}  // namespace

bool WalkMednafenState(StateInput& input, const char* const* sections, int count, MednafenVisitor visitor,
                       void* context)
{
    uint8_t header[HEADER_SIZE];
    if (!input.Read(header, sizeof header) || std::memcmp(header, STATE_MAGIC, sizeof STATE_MAGIC) != 0 ||
        ReadLittle32(header + 16) < OLDEST_VERSION)
        return false;
    const uint32_t lengthField = ReadLittle32(header + 20);
    const bool bigEndian = (lengthField & BIG_ENDIAN_BIT) != 0;
    const uint64_t total = lengthField & ~BIG_ENDIAN_BIT;
    const uint64_t preview = uint64_t{ReadLittle32(header + 24)} * ReadLittle32(header + 28) * 3;
    if (total < HEADER_SIZE || preview > total - HEADER_SIZE || !input.Skip(preview))
        return false;
    while (input.Position() < total) {
        char name[SECTION_NAME_SIZE];
        uint32_t length = 0;
        if (!input.Read(name, sizeof name) || !ReadLength(input, &length) || input.Position() > total ||
            length > BytesBefore(input, total))
            return false;
        MednafenVisit visit = MEDNAFEN_GO_ON;
        if (const char* section = AskedSection(name, sections, count))
            visit = WalkSection(input, section, length, bigEndian, visitor, context);
        else if (!input.Skip(length))
            visit = MEDNAFEN_REFUSED;
        if (visit != MEDNAFEN_GO_ON)
            return visit == MEDNAFEN_DONE;
    }
    return false;
}
