#include "guest/services/guest_format_text.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "guest/services/guest_map.h"

namespace {

// Doubles have at most 1074 significant fraction digits and 767 significant
// digits: past this precision every digit is 0, so larger precisions are
// formatted at this one and the zeros added.
constexpr int FLOAT_PRECISION_LIMIT = 1100;
constexpr uint32_t NUMBER_LIMIT = 0x7FFFFFFF;
// A 64-bit number in octal, the longest: 22 digits.
constexpr int DIGITS_SIZE = 24;

struct Spec {
    bool left = false, plus = false, space = false, alternate = false, zero = false;
    uint32_t width = 0;
    int64_t precision = -1;  // -1: none given
    char length[3] = {};     // "", "hh", "h", "l", "ll", "j", "z", "t"
    char conversion = 0;
};

// The format, read a character at a time from its block: the output may
// land on it, so nothing of it is read before it is needed. Reading past
// the block's end, before a terminator, breaks the reader.
struct FormatReader {
    const char* text;
    uint32_t room;
    uint32_t at = 0;
    bool broken = false;

    char Peek()
    {
        if (at < room)
            return text[at];
        broken = true;
        return '\0';
    }
    char Next()
    {
        const char c = Peek();
        if (c)
            ++at;
        return c;
    }
};

// The variable arguments, read in order from the guest stack.
struct Arguments {
    uint32_t at;

    bool Word(uint32_t* value)
    {
        if (!ReadGuestWord(at, value))
            return false;
        at += 4;
        return true;
    }
    bool Quad(uint64_t* value)
    {
        uint32_t low = 0, high = 0;
        if (!Word(&low) || !Word(&high))
            return false;
        *value = uint64_t{high} << 32 | low;
        return true;
    }
};

bool IsWide(const Spec& spec)
{
    return std::strcmp(spec.length, "ll") == 0 || std::strcmp(spec.length, "j") == 0;
}

// A decimal count from the format, held at NUMBER_LIMIT.
uint32_t ReadCount(FormatReader& format)
{
    uint64_t value = 0;
    for (char c = format.Peek(); c >= '0' && c <= '9'; c = format.Peek()) {
        format.Next();
        value = std::min<uint64_t>(value * 10 + static_cast<uint64_t>(c - '0'), NUMBER_LIMIT);
    }
    return static_cast<uint32_t>(value);
}

// A width or precision given as *: the next argument.
bool ReadStar(Arguments* arguments, int32_t* value)
{
    uint32_t word = 0;
    if (!arguments->Word(&word))
        return false;
    *value = static_cast<int32_t>(word);
    return true;
}

// Parses one conversion after its '%', taking * widths and precisions from
// the arguments. False when an argument cannot be read.
bool ParseSpec(FormatReader& format, Arguments* arguments, Spec* spec)
{
    for (;; format.Next()) {
        const char c = format.Peek();
        if (c == '-')
            spec->left = true;
        else if (c == '+')
            spec->plus = true;
        else if (c == ' ')
            spec->space = true;
        else if (c == '#')
            spec->alternate = true;
        else if (c == '0')
            spec->zero = true;
        else
            break;
    }
    if (format.Peek() == '*') {
        format.Next();
        int32_t width = 0;
        if (!ReadStar(arguments, &width))
            return false;
        if (width < 0)
            spec->left = true;
        spec->width = width < 0 ? static_cast<uint32_t>(-int64_t{width}) : static_cast<uint32_t>(width);
    } else {
        spec->width = ReadCount(format);
    }
    if (format.Peek() == '.') {
        format.Next();
        if (format.Peek() == '*') {
            format.Next();
            int32_t precision = 0;
            if (!ReadStar(arguments, &precision))
                return false;
            spec->precision = precision < 0 ? -1 : precision;
        } else {
            spec->precision = ReadCount(format);
        }
    }
    int n = 0;
    for (char c = format.Peek(); n < 2 && (c == 'h' || c == 'l') && (n == 0 || c == spec->length[0]);
         c = format.Peek())
        spec->length[n++] = format.Next();
    const char c = format.Peek();
    if (n == 0 && (c == 'j' || c == 'z' || c == 't' || c == 'L'))
        spec->length[0] = format.Next();
    spec->conversion = format.Next();
    return true;
}

// Writes `body` padded to the width: spaces on the left, zeros after the
// `prefix` (sign, 0x) when asked, or spaces on the right.
void Pad(TextSink* sink, const Spec& spec, const char* prefix, const char* body, uint64_t bodyLength,
         uint64_t zeros, bool zeroPad)
{
    const uint64_t prefixLength = std::strlen(prefix);
    const uint64_t total = prefixLength + zeros + bodyLength;
    const uint64_t fill = spec.width > total ? spec.width - total : 0;
    if (!spec.left && !zeroPad)
        sink->Repeat(' ', fill);
    sink->Put(prefix, prefixLength);
    sink->Repeat('0', zeros + (!spec.left && zeroPad ? fill : 0));
    sink->Put(body, bodyLength);
    if (spec.left)
        sink->Repeat(' ', fill);
}

// The digits of `value` in `base`, most significant first, at the end of
// `digits`; their first one.
const char* Digits(uint64_t value, unsigned base, bool upper, char (&digits)[DIGITS_SIZE])
{
    const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    char* first = digits + DIGITS_SIZE;
    do {
        *--first = set[value % base];
        value /= base;
    } while (value);
    return first;
}

bool FormatInteger(const Spec& spec, Arguments* arguments, TextSink* sink)
{
    uint64_t raw = 0;
    if (IsWide(spec)) {
        if (!arguments->Quad(&raw))
            return false;
    } else {
        uint32_t word = 0;
        if (!arguments->Word(&word))
            return false;
        raw = word;
    }
    const char c = spec.conversion;
    const bool isSigned = c == 'd' || c == 'i';
    bool negative = false;
    uint64_t magnitude = raw;
    if (isSigned) {
        int64_t value = IsWide(spec) ? static_cast<int64_t>(raw) : static_cast<int32_t>(raw);
        if (spec.length[0] == 'h')
            value = spec.length[1] == 'h' ? static_cast<int8_t>(raw) : static_cast<int16_t>(raw);
        negative = value < 0;
        magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    } else if (spec.length[0] == 'h') {
        magnitude = spec.length[1] == 'h' ? static_cast<uint8_t>(raw) : static_cast<uint16_t>(raw);
    }
    const unsigned base = c == 'o' ? 8 : (c == 'x' || c == 'X') ? 16 : 10;
    char buffer[DIGITS_SIZE];
    const char* digits = Digits(magnitude, base, c == 'X', buffer);
    uint64_t count = static_cast<uint64_t>(buffer + DIGITS_SIZE - digits);
    if (spec.precision == 0 && magnitude == 0)
        count = 0;
    uint64_t zeros = spec.precision > static_cast<int64_t>(count) ? static_cast<uint64_t>(spec.precision) - count : 0;
    if (c == 'o' && spec.alternate && zeros == 0 && (count == 0 || digits[0] != '0'))
        zeros = 1;
    const char* prefix = "";
    if (negative)
        prefix = "-";
    else if (isSigned && spec.plus)
        prefix = "+";
    else if (isSigned && spec.space)
        prefix = " ";
    else if (spec.alternate && magnitude != 0 && c == 'x')
        prefix = "0x";
    else if (spec.alternate && magnitude != 0 && c == 'X')
        prefix = "0X";
    Pad(sink, spec, prefix, digits, count, zeros, spec.zero && spec.precision < 0);
    return true;
}

bool FormatPointer(const Spec& spec, Arguments* arguments, TextSink* sink)
{
    uint32_t value = 0;
    if (!arguments->Word(&value))
        return false;
    char text[16];
    std::snprintf(text, sizeof text, "%08x", value);
    Pad(sink, spec, "0x", text, 8, 0, false);
    return true;
}

bool FormatChar(const Spec& spec, Arguments* arguments, TextSink* sink)
{
    uint32_t value = 0;
    if (!arguments->Word(&value))
        return false;
    const char c = static_cast<char>(value);
    Pad(sink, spec, "", &c, 1, 0, false);
    return true;
}

bool FormatString(const Spec& spec, Arguments* arguments, TextSink* sink)
{
    uint32_t address = 0;
    if (!arguments->Word(&address))
        return false;
    if (address == 0) {
        const uint64_t shown = spec.precision >= 0 && spec.precision < 6 ? static_cast<uint64_t>(spec.precision) : 6;
        Pad(sink, spec, "", "(null)", shown, 0, false);
        return true;
    }
    uint32_t room = 0;
    const char* text = reinterpret_cast<const char*>(GuestBytesToBlockEnd(address, GUEST_READ, &room));
    if (!text)
        return false;
    // With a precision the text needs no terminator within it; without one
    // (or past its block) it must end inside its block.
    const uint64_t limit = spec.precision >= 0 ? static_cast<uint64_t>(spec.precision) : uint64_t{room} + 1;
    const uint32_t scan = static_cast<uint32_t>(std::min<uint64_t>(limit, room));
    const void* end = std::memchr(text, 0, scan);
    if (!end && scan < limit)
        return false;
    const uint64_t length = end ? static_cast<uint64_t>(static_cast<const char*>(end) - text) : scan;
    Pad(sink, spec, "", text, length, 0, false);
    return true;
}

// The printf format of the number itself: flags, a precision to come as an
// argument, the conversion.
void NumberFormat(const Spec& spec, bool precise, char (&format)[16])
{
    char* at = format;
    *at++ = '%';
    if (spec.plus)
        *at++ = '+';
    if (spec.space)
        *at++ = ' ';
    if (spec.alternate)
        *at++ = '#';
    if (precise) {
        *at++ = '.';
        *at++ = '*';
    }
    *at++ = spec.conversion;
    *at = '\0';
}

// The sign and any 0x at `text`, after which zeros pad a number.
uint32_t NumberPrefixLength(const char* text, uint32_t length, char conversion)
{
    uint32_t prefix = 0;
    if (length > 0 && (text[0] == '-' || text[0] == '+' || text[0] == ' '))
        prefix = 1;
    const bool hex = conversion == 'a' || conversion == 'A';
    if (hex && length >= prefix + 2 && text[prefix] == '0')
        prefix += 2;
    return prefix;
}

bool FormatFloat(const Spec& spec, Arguments* arguments, TextSink* sink)
{
    uint64_t bits = 0;
    if (!arguments->Quad(&bits))
        return false;
    const double value = std::bit_cast<double>(bits);
    const char c = spec.conversion;
    const int precision =
        spec.precision < 0 ? -1 : static_cast<int>(std::min<int64_t>(spec.precision, FLOAT_PRECISION_LIMIT));
    char format[16];
    NumberFormat(spec, precision >= 0, format);
    // The number through the host's formatting, straight into the sink; the
    // zeros past the limit and the width here.
    const auto print = [&](char* to, size_t size) {
        return precision >= 0 ? std::snprintf(to, size, format, precision, value)
                              : std::snprintf(to, size, format, value);
    };
    const int needed = print(nullptr, 0);
    if (needed < 0)
        return false;
    const uint32_t start = sink->length;
    print(sink->out + start, size_t{sink->capacity - start} + 1);
    const uint32_t written = static_cast<uint32_t>(sink->Take(static_cast<uint64_t>(needed)));
    sink->length += written;
    uint64_t total = static_cast<uint64_t>(needed);

    const bool finite = std::isfinite(value);
    const bool keepsZeros = !(c == 'g' || c == 'G') || spec.alternate;
    if (finite && keepsZeros && spec.precision > FLOAT_PRECISION_LIMIT) {
        const uint64_t zeros = static_cast<uint64_t>(spec.precision - FLOAT_PRECISION_LIMIT);
        total += zeros;
        // Before the exponent, where there is one.
        const bool hex = c == 'a' || c == 'A';
        uint32_t at = sink->length;
        for (uint32_t i = start; i < sink->length; ++i) {
            const char d = sink->out[i];
            if (hex ? (d == 'p' || d == 'P') : (d == 'e' || d == 'E')) {
                at = i;
                break;
            }
        }
        sink->Open(at, zeros, '0');
    }
    if (spec.width > total) {
        const uint64_t fill = spec.width - total;
        if (spec.left)
            sink->Repeat(' ', fill);
        else if (spec.zero && finite)
            sink->Open(start + NumberPrefixLength(sink->out + start, written, c), fill, '0');
        else
            sink->Open(start, fill, ' ');
    }
    return true;
}

bool FormatCount(const Spec& spec, Arguments* arguments, const TextSink& sink)
{
    uint32_t address = 0;
    if (!arguments->Word(&address))
        return false;
    uint32_t size = 4;
    if (spec.length[0] == 'h')
        size = spec.length[1] == 'h' ? 1 : 2;
    else if (IsWide(spec))
        size = 8;
    uint8_t* target = GuestBytes(address, size, GUEST_WRITE);
    if (!target)
        return false;
    const uint64_t count = sink.length;
    for (uint32_t i = 0; i < size; ++i)
        target[i] = static_cast<uint8_t>(count >> (8 * i));
    GuestBytesChanged(address, size);
    return true;
}

// One conversion; false when it could not read what it needed. `known` is
// cleared for a conversion this formatter does not have.
bool FormatConversion(const Spec& spec, Arguments* arguments, TextSink* sink, bool* known)
{
    *known = true;
    if (spec.length[0] == 'L')
        *known = false;
    switch (*known ? spec.conversion : 0) {
    case 'd': case 'i': case 'u': case 'o': case 'x': case 'X':
        return FormatInteger(spec, arguments, sink);
    case 'p':
        return FormatPointer(spec, arguments, sink);
    case 'c':
        return FormatChar(spec, arguments, sink);
    case 's':
        return FormatString(spec, arguments, sink);
    case 'f': case 'F': case 'e': case 'E': case 'g': case 'G': case 'a': case 'A':
        return FormatFloat(spec, arguments, sink);
    case 'n':
        return FormatCount(spec, arguments, *sink);
    case '%':
        sink->Put("%", 1);
        return true;
    default:
        *known = false;
        return true;
    }
}

}  // namespace

uint64_t TextSink::Take(uint64_t count)
{
    const uint64_t room = capacity - length;
    if (count <= room)
        return count;
    full = true;
    return room;
}

void TextSink::Put(const char* text, uint64_t count)
{
    const uint64_t taken = Take(count);
    // A %s text may lie inside the output buffer.
    std::memmove(out + length, text, static_cast<size_t>(taken));
    length += static_cast<uint32_t>(taken);
}

void TextSink::Repeat(char c, uint64_t count)
{
    const uint64_t taken = Take(count);
    std::memset(out + length, c, static_cast<size_t>(taken));
    length += static_cast<uint32_t>(taken);
}

void TextSink::Open(uint32_t at, uint64_t count, char c)
{
    if (at > length)
        return;
    const uint64_t gap = std::min<uint64_t>(count, capacity - at);
    const uint64_t kept = std::min<uint64_t>(length - at, capacity - at - gap);
    std::memmove(out + at + gap, out + at, static_cast<size_t>(kept));
    std::memset(out + at, c, static_cast<size_t>(gap));
    if (uint64_t{length} + count > capacity)
        full = true;
    length = static_cast<uint32_t>(at + gap + kept);
}

bool FormatGuestText(uint32_t format, uint32_t arguments, TextSink* sink)
{
    // A format must end inside its block, however little of it is used.
    uint32_t room = 0;
    const char* text = reinterpret_cast<const char*>(GuestBytesToBlockEnd(format, GUEST_READ, &room));
    if (!text || !std::memchr(text, 0, room))
        return false;
    FormatReader reader{text, room};
    Arguments taken{arguments};
    bool argumentsInUse = true;
    while (!sink->full) {
        const char c = reader.Next();
        if (c == '\0')
            break;
        if (c != '%') {
            sink->Put(&c, 1);
            continue;
        }
        const uint32_t start = reader.at - 1;
        Spec spec;
        bool known = false;
        if (argumentsInUse &&
            (!ParseSpec(reader, &taken, &spec) || reader.broken || !FormatConversion(spec, &taken, sink, &known)))
            return false;
        if (!known) {
            // Written as it stands; what the arguments meant is unknown now,
            // so from here on a '%' is only a character.
            sink->Put(text + start, reader.at - start);
            argumentsInUse = false;
        }
    }
    return !reader.broken;
}
