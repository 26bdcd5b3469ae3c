#include "kelptiles/tiles_numbers.h"

#include <string>
#include <vector>

#include "editor/editor_state.h"
#include "editor/rom_mapping.h"
#include "editor/snes_address_text.h"
#include "editor/view/palette_rotation.h"
#include "kelptiles/tiles_messages.h"

namespace {

// An address read from the command line, waiting for the ROM's mapping.
struct WaitingAddress {
    std::string text;  // as given, for a message
    uint32_t address;
    int32_t* offset;  // where its offset goes
};

std::vector<WaitingAddress> WaitingAddresses;

// The digit's value in `base`; -1 when it is not one of its digits.
int DigitValue(char c, int base)
{
    const int value = HexDigitValue(c);
    return value < base ? value : -1;
}

}  // namespace

bool ReadNumber(const char* text, int base, int64_t low, int64_t high, int32_t* number)
{
    int64_t value = 0;
    if (!*text)
        return false;
    for (const char* c = text; *c; ++c) {
        const int digit = DigitValue(*c, base);
        if (digit < 0)
            return false;
        value = value * base + digit;
        if (value > high)
            return false;
    }
    if (value < low)
        return false;
    *number = static_cast<int32_t>(value);
    return true;
}

bool ReadRotation(const char* text, int32_t* rotation)
{
    return ReadNumber(text, 10, 0, 255, rotation) && *rotation % PALETTE_ROTATION_STEP == 0;
}

bool ReadOffset(const char* text, int32_t* offset)
{
    // The last offset given for a place is the one that counts.
    std::erase_if(WaitingAddresses, [offset](const WaitingAddress& address) { return address.offset == offset; });
    if (LooksLikeSnesAddress(text)) {
        uint32_t address = 0;
        if (!ReadSnesAddress(text, &address))
            return false;
        WaitingAddresses.push_back({text, address, offset});
        return true;
    }
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text += 2;
    return ReadNumber(text, 16, 0, INT32_MAX, offset);
}

int ResolveSnesOffsets()
{
    std::vector<WaitingAddress> waiting;
    waiting.swap(WaitingAddresses);
    for (const WaitingAddress& address : waiting) {
        const SnesAddressPlace place = RomOffsetOfSnesAddress(LoadedRomMapping, address.address, address.offset);
        if (place == SNES_ADDRESS_IN_ROM)
            continue;
        char why[80];
        DescribeAddressOutsideRom(place, address.address, LoadedRomMapping.kind, why, sizeof why);
        if (place == SNES_ADDRESS_NO_MAPPING)
            return TilesFailure("%s: %s, so %s names no offset.", RomPath, why, address.text.c_str());
        return TilesFailure("%s: %s.", RomPath, why);
    }
    return 0;
}

void ForgetSnesOffsets()
{
    WaitingAddresses.clear();
}

bool ReadByteCount(const char* text, int32_t* count)
{
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        return ReadNumber(text + 2, 16, 0, INT32_MAX, count);
    return ReadNumber(text, 10, 0, INT32_MAX, count);
}
