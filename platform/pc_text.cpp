#include "platform/pc_text.h"

#include <cstring>

namespace {

// Code page 437: the Unicode character of codes 00h-1Fh, then of 7Fh-FFh.
// 20h-7Eh are ASCII.
constexpr uint16_t LOW_CODES[32] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};
constexpr uint16_t HIGH_CODES[129] = {
    0x2302,  // 7Fh
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80h
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90h
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0h
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0h
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0h
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0h
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0h
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0h
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

constexpr uint8_t FIRST_HIGH_CODE = 0x7F;

// Whether `byte` continues a UTF-8 sequence.
bool Continues(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

}  // namespace

uint32_t UnicodeOfPcCharacter(uint8_t code)
{
    if (code < 0x20)
        return LOW_CODES[code];
    if (code < FIRST_HIGH_CODE)
        return code;
    return HIGH_CODES[code - FIRST_HIGH_CODE];
}

int PcCharacterOfUnicode(uint32_t character)
{
    if (character >= 0x20 && character < FIRST_HIGH_CODE)
        return static_cast<int>(character);
    // 7Fh (a house) is no printable code; the search starts at 80h.
    for (int code = 0x80; code <= 0xFF; ++code)
        if (HIGH_CODES[code - FIRST_HIGH_CODE] == character)
            return code;
    return -1;
}

size_t DecodeUtf8(const char* text, size_t length, uint32_t* character)
{
    if (length == 0)
        return 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    const unsigned char lead = bytes[0];
    if (lead < 0x80) {
        *character = lead;
        return 1;
    }
    // The sequence's length and the lowest character it may stand for, so
    // that an overlong form (a character in more bytes than it needs) is no
    // character.
    size_t count = 0;
    uint32_t value = 0, lowest = 0;
    if ((lead & 0xE0) == 0xC0) {
        count = 2, value = lead & 0x1F, lowest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        count = 3, value = lead & 0x0F, lowest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        count = 4, value = lead & 0x07, lowest = 0x10000;
    } else {
        return 0;
    }
    if (length < count)
        return 0;
    for (size_t i = 1; i < count; ++i) {
        if (!Continues(bytes[i]))
            return 0;
        value = value << 6 | (bytes[i] & 0x3F);
    }
    if (value < lowest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    *character = value;
    return count;
}

size_t ShowHostText(const char* host, char* shown, size_t size)
{
    if (size == 0)
        return 0;
    const size_t length = std::strlen(host);
    size_t written = 0;
    for (size_t at = 0; at < length && written + 1 < size;) {
        uint32_t character = 0;
        const size_t taken = DecodeUtf8(host + at, length - at, &character);
        const int code = taken ? PcCharacterOfUnicode(character) : -1;
        shown[written++] = code >= 0 ? static_cast<char>(code) : '?';
        at += taken ? taken : 1;
    }
    shown[written] = '\0';
    return written;
}
