#include "editor/snes_address_text.h"

#include <cstdio>
#include <cstring>

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

namespace {

// Reads one to `most` digits from *text up to `end`; false for none, more or
// anything else there.
bool ReadDigits(const char* text, const char* end, int most, uint32_t* value)
{
    const long count = end - text;
    if (count < 1 || count > most)
        return false;
    uint32_t number = 0;
    for (const char* c = text; c < end; ++c) {
        const int digit = HexDigitValue(*c);
        if (digit < 0)
            return false;
        number = number << 4 | static_cast<uint32_t>(digit);
    }
    *value = number;
    return true;
}

}  // namespace

bool LooksLikeSnesAddress(const char* text)
{
    return text[0] == '$' || std::strchr(text, ':') != nullptr;
}

bool ReadSnesAddress(const char* text, uint32_t* address)
{
    const bool dollar = text[0] == '$';
    const char* digits = dollar ? text + 1 : text;
    const char* end = digits + std::strlen(digits);
    const char* colon = std::strchr(digits, ':');
    if (!colon)
        return dollar && ReadDigits(digits, end, 6, address);
    uint32_t bank = 0, within = 0;
    if (!ReadDigits(digits, colon, 2, &bank) || !ReadDigits(colon + 1, end, 4, &within))
        return false;
    *address = bank << 16 | within;
    return true;
}

void WriteSnesAddress(uint32_t address, char text[SNES_ADDRESS_TEXT_SIZE])
{
    std::snprintf(text, SNES_ADDRESS_TEXT_SIZE, "$%02X:%04X", address >> 16 & 0xFF, address & 0xFFFF);
}

void DescribeAddressOutsideRom(SnesAddressPlace place, uint32_t address, RomMappingKind kind, char* text,
                               int size)
{
    char written[SNES_ADDRESS_TEXT_SIZE];
    WriteSnesAddress(address, written);
    switch (place) {
    case SNES_ADDRESS_NOT_ROM:
        std::snprintf(text, static_cast<size_t>(size), "%s is not ROM in %s", written, RomMappingName(kind));
        return;
    case SNES_ADDRESS_PAST_ROM:
        std::snprintf(text, static_cast<size_t>(size), "%s is past the ROM's end", written);
        return;
    case SNES_ADDRESS_NO_MAPPING:
    case SNES_ADDRESS_IN_ROM:
        break;
    }
    std::snprintf(text, static_cast<size_t>(size), "the ROM's header gives no SNES mapping");
}
