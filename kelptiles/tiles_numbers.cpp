#include "kelptiles/tiles_numbers.h"

namespace {

// The digit's value in `base`; -1 when it is not one of its digits.
int DigitValue(char c, int base)
{
    int value = 99;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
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

bool ReadOffset(const char* text, int32_t* offset)
{
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text += 2;
    return ReadNumber(text, 16, 0, INT32_MAX, offset);
}

bool ReadByteCount(const char* text, int32_t* count)
{
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        return ReadNumber(text + 2, 16, 0, INT32_MAX, count);
    return ReadNumber(text, 10, 0, INT32_MAX, count);
}
