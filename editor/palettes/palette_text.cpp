/*
 * Cuts a text palette into bounded lines and parses three decimal numbers off the front of a line.
 * ReadTextLine spends the byte budget held in the caller's TextInput, so one limit spans all the
 * lines of a file. ParseColorLine relies on the line's closing NUL to stop.
 */
#include "editor/palettes/palette_text.h"

#include <cstring>

namespace {

constexpr unsigned char BYTE_ORDER_MARK[3] = {0xEF, 0xBB, 0xBF};
// What a NUL byte reads as: a control character, no digit and no letter.
constexpr char NUL_STANDS_AS = '\x01';

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// One component, 0-255, after any blanks.
bool ParseComponent(const char*& text, uint8_t* component)
{
    while (IsBlank(*text))
        ++text;
    if (*text < '0' || *text > '9')
        return false;
    unsigned value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        value = value * 10 + static_cast<unsigned>(*text - '0');
        // Tested after every digit, so a long run of digits is refused before `value` can
        // overflow: "256" fails at its 6, while "007" passes as 7.
        if (value > 255)
            return false;
    }
    *component = static_cast<uint8_t>(value);
    return true;
}

}  // namespace

bool ReadTextLine(TextInput& input, char (&line)[TEXT_LINE_SIZE])
{
    size_t length = 0;
    int c = std::getc(input.file);
    if (c == EOF)
        return false;
    for (; c != EOF; c = std::getc(input.file)) {
        if (input.budget == 0) {
            input.overrun = true;
            return false;
        }
        --input.budget;
        if (c == '\n')
            break;
        if (length < TEXT_LINE_SIZE - 1)
            line[length++] = c == '\0' ? NUL_STANDS_AS : static_cast<char>(c);
    }
    // The CR of a CR LF end goes here, as a blank.
    while (length > 0 && IsBlank(line[length - 1]))
        --length;
    line[length] = '\0';
    // The + 1 moves the closing NUL along with the text.
    if (input.first && length >= sizeof BYTE_ORDER_MARK &&
        std::memcmp(line, BYTE_ORDER_MARK, sizeof BYTE_ORDER_MARK) == 0)
        std::memmove(line, line + sizeof BYTE_ORDER_MARK, length - sizeof BYTE_ORDER_MARK + 1);
    input.first = false;
    return true;
}

bool ParseColorLine(const char*& text, PaletteEntry* entry)
{
    // Parsed into a copy, so a refused line leaves both `entry` and `text` unchanged.
    PaletteEntry parsed{};
    const char* at = text;
    if (!ParseComponent(at, &parsed.red) || !ParseComponent(at, &parsed.green) || !ParseComponent(at, &parsed.blue) ||
        (*at != '\0' && !IsBlank(*at)))
        return false;
    *entry = parsed;
    text = at;
    return true;
}
