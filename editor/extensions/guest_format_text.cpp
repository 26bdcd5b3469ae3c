/*
 * Expands a printf-style format whose text and arguments lie in guest memory, writing into a
 * TextSink of fixed capacity. FormatGuestText copies the literal stretches, lets ParseSpec read
 * what follows a '%', and FormatConversion picks the formatter for it. They share one Arguments
 * cursor, so values must be taken in the order the format names them: a * width, a * precision,
 * then the value. Unreadable guest memory makes a step return false, which ends the whole run,
 * while a full sink just stops the loop and still counts as success.
 */
#include "editor/extensions/guest_format_text.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "editor/extensions/guest_map.h"

namespace {

// Doubles have at most 1074 significant fraction digits and 767 significant
// digits: past this precision every digit is 0, so larger precisions are
// formatted at this one and the zeros added.
constexpr int FLOAT_PRECISION_LIMIT = 1100;
// The largest int. A width or precision held here fits the fields of Spec, and their sums are made
// in 64 bits, so they cannot wrap.
constexpr uint32_t NUMBER_LIMIT = 0x7FFFFFFF;

struct Spec {
    bool left = false, plus = false, space = false, alternate = false, zero = false;
    uint32_t width = 0;
    int64_t precision = -1;  // -1: none given
    char length[3] = {};     // "", "hh", "h", "l", "ll", "j", "z", "t"
    char conversion = 0;
};

// The variable arguments, read in order from the guest stack.
struct Arguments {
    // Guest address of the next unread argument. It moves on only after a successful read.
    uint32_t at;

    bool Word(uint32_t* value)
    {
        if (!ReadGuestWord(at, value))
            return false;
        at += 4;
        return true;
    }
    // A 64-bit value takes two consecutive words, low half first, with no alignment gap before it:
    // words 0 and 0x3FF00000 make the bits of the double 1.0.
    bool Quad(uint64_t* value)
    {
        uint32_t low = 0, high = 0;
        if (!Word(&low) || !Word(&high))
            return false;
        *value = uint64_t{high} << 32 | low;
        return true;
    }
};

// Sizes follow the 32-bit guest, not the host: l, z and t are one word there, so just ll and j
// take two.
bool IsWide(const Spec& spec)
{
    return std::strcmp(spec.length, "ll") == 0 || std::strcmp(spec.length, "j") == 0;
}

// A decimal count from the format, held at NUMBER_LIMIT.
uint32_t ReadCount(const char*& p)
{
    uint64_t value = 0;
    while (*p >= '0' && *p <= '9') {
        // Cannot overflow: the value is at most 0x7FFFFFFF before each step, and ten times that
        // plus 9 fits easily in 64 bits. The digits past the limit are still consumed, so parsing
        // resumes after the number.
        value = value * 10 + static_cast<uint64_t>(*p++ - '0');
        if (value > NUMBER_LIMIT)
            value = NUMBER_LIMIT;
    }
    return static_cast<uint32_t>(value);
}

// Parses one conversion after its '%', taking * widths and precisions from
// the arguments. False when an argument cannot be read.
bool ParseSpec(const char*& p, Arguments* arguments, Spec* spec)
{
    // Flags may come in any order and repeat. A leading 0 is taken here, so "%05d" gives the zero
    // flag and width 5.
    for (;; ++p) {
        if (*p == '-')
            spec->left = true;
        else if (*p == '+')
            spec->plus = true;
        else if (*p == ' ')
            spec->space = true;
        else if (*p == '#')
            spec->alternate = true;
        else if (*p == '0')
            spec->zero = true;
        else
            break;
    }
    if (*p == '*') {
        ++p;
        uint32_t word = 0;
        if (!arguments->Word(&word))
            return false;
        const int32_t width = static_cast<int32_t>(word);
        if (width < 0)
            spec->left = true;
        // A negative * width means left-aligned at its absolute value: -8 pads to 8 on the right.
        // The negation is done in 64 bits because the lowest int32_t has no positive counterpart
        // in 32.
        spec->width = width < 0 ? static_cast<uint32_t>(-int64_t{width}) : static_cast<uint32_t>(width);
    } else {
        spec->width = ReadCount(p);
    }
    if (*p == '.') {
        ++p;
        if (*p == '*') {
            ++p;
            uint32_t word = 0;
            if (!arguments->Word(&word))
                return false;
            const int32_t precision = static_cast<int32_t>(word);
            // A negative * precision counts as none given, which differs from precision 0.
            spec->precision = precision < 0 ? -1 : precision;
        } else {
            // A '.' without digits gives precision 0, since ReadCount then finds nothing to read.
            spec->precision = ReadCount(p);
        }
    }
    int n = 0;
    // The second letter must repeat the first, so "hh" and "ll" are taken whole, but in "hl" the l
    // is left to be read as the conversion.
    while (n < 2 && (*p == 'h' || *p == 'l') && (n == 0 || *p == spec->length[0]))
        spec->length[n++] = *p++;
    if (n == 0 && (*p == 'j' || *p == 'z' || *p == 't' || *p == 'L'))
        spec->length[0] = *p++;
    // At the end of the format the conversion is 0 and p stays on the NUL, so the caller's loop
    // ends there instead of running past the text.
    spec->conversion = *p;
    if (*p)
        ++p;
    return true;
}

// Writes `body` padded to the width: spaces on the left, zeros after the
// `prefix` (sign, 0x) when asked, or spaces on the right.
void Pad(TextSink* sink, const Spec& spec, const char* prefix, const char* body, uint64_t bodyLength,
         uint64_t zeros, bool zeroPad)
{
    // Example: -42 with "%06d" has prefix "-", body "42" and fill 3, giving "-00042". With
    // precision 4 instead of the zero flag, zeros is 2 and fill is 1, giving " -0042". Left
    // alignment overrides zeroPad.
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

// The digits of `value` in `base`, most significant first.
std::string Digits(uint64_t value, unsigned base, bool upper)
{
    const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string digits;
    // The loop runs at least once, so 0 gives "0" and not an empty text.
    do {
        digits.insert(digits.begin(), set[value % base]);
        value /= base;
    } while (value);
    return digits;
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
        // Without a wide length just the low word was read, so it must be sign-extended from 32
        // bits: raw 0xFFFFFFFF is -1, not 4294967295.
        int64_t value = IsWide(spec) ? static_cast<int64_t>(raw) : static_cast<int32_t>(raw);
        // The short lengths keep only the low bits of the word: 300 with "%hhd" prints 44.
        if (spec.length[0] == 'h')
            value = spec.length[1] == 'h' ? static_cast<int8_t>(raw) : static_cast<int16_t>(raw);
        negative = value < 0;
        // Negated as unsigned, because the lowest int64_t cannot be negated as a signed value.
        magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    } else if (spec.length[0] == 'h') {
        magnitude = spec.length[1] == 'h' ? static_cast<uint8_t>(raw) : static_cast<uint16_t>(raw);
    }
    const unsigned base = c == 'o' ? 8 : (c == 'x' || c == 'X') ? 16 : 10;
    std::string digits = Digits(magnitude, base, c == 'X');
    // Zero with an explicit precision of 0 prints no digits. Any sign and padding still appear.
    if (spec.precision == 0 && magnitude == 0)
        digits.clear();
    uint64_t zeros = spec.precision > static_cast<int64_t>(digits.size())
                         ? static_cast<uint64_t>(spec.precision) - digits.size()
                         : 0;
    // '#' with octal promises a leading 0, added only if precision has not already supplied one: 8
    // gives "010", and so does "%#.3o". It also brings back the single "0" that a precision of 0
    // has just cleared.
    if (c == 'o' && spec.alternate && zeros == 0 && (digits.empty() || digits[0] != '0'))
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
    // A given precision switches the zero flag off, so the rest of the width is filled with
    // spaces.
    Pad(sink, spec, prefix, digits.data(), digits.size(), zeros, spec.zero && spec.precision < 0);
    return true;
}

// Prints a fixed eight digits after 0x, so null shows as "0x00000000". Precision and the zero flag
// have no effect.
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

// The length is passed as 1, so a NUL character is written like any other.
bool FormatChar(const Spec& spec, Arguments* arguments, TextSink* sink)
{
    uint32_t value = 0;
    if (!arguments->Word(&value))
        return false;
    const char c = static_cast<char>(value);
    Pad(sink, spec, "", &c, 1, 0, false);
    return true;
}

// A null address prints "(null)" cut to the precision: "%.3s" gives "(nu". Any other address that
// cannot be read as text fails the whole format.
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
    uint32_t length = 0;
    const char* text = spec.precision >= 0
                           ? GuestTextUpTo(address, static_cast<uint32_t>(spec.precision), &length)
                           : GuestText(address, &length);
    if (!text)
        return false;
    // Passes the length found by the lookup, as Pad copies by count and does not look for a NUL.
    Pad(sink, spec, "", text, length, 0, false);
    return true;
}

// Adds `zeros` digits to a formatted finite number, before its exponent.
void AddTrailingZeros(std::string* text, uint64_t zeros, char conversion)
{
    // Hexadecimal floats mark the exponent with p, and e can be one of their digits, so searching
    // for e there could put the zeros inside the number.
    const char marker = (conversion == 'a' || conversion == 'A') ? 'p' : 'e';
    size_t at = text->find_first_of(marker == 'p' ? "pP" : "eE");
    if (at == std::string::npos)
        at = text->size();
    text->insert(at, static_cast<size_t>(zeros), '0');
}

// Width, '-' and '0' are kept out of the host format because Pad applies them. The length letters
// are dropped too, since the argument is a double either way.
bool FormatFloat(const Spec& spec, Arguments* arguments, TextSink* sink)
{
    uint64_t bits = 0;
    if (!arguments->Quad(&bits))
        return false;
    const double value = std::bit_cast<double>(bits);
    const int precision =
        spec.precision < 0 ? -1 : static_cast<int>(std::min<int64_t>(spec.precision, FLOAT_PRECISION_LIMIT));
    // The number itself through the host's formatting; the padding here.
    std::string format = "%";
    if (spec.plus)
        format += '+';
    if (spec.space)
        format += ' ';
    if (spec.alternate)
        format += '#';
    if (precision >= 0)
        format += "." + std::to_string(precision);
    format += spec.conversion;
    char small[64];
    // The first call only measures, as the text may be far longer than the small buffer: 1e308
    // with "%f" needs 309 digits before the point. The second call writes it in full, its NUL
    // landing on the string's own terminator.
    const int needed = std::snprintf(small, sizeof small, format.c_str(), value);
    if (needed < 0)
        return false;
    std::string text(static_cast<size_t>(needed), '\0');
    std::snprintf(text.data(), text.size() + 1, format.c_str(), value);
    const bool finite = std::isfinite(value);
    const char c = spec.conversion;
    // %g without '#' strips trailing zeros, so none may be added back. Otherwise "%.1200f" is
    // formatted with 1100 digits and gets the other 100 here.
    const bool keepsZeros = !(c == 'g' || c == 'G') || spec.alternate;
    if (finite && keepsZeros && spec.precision > FLOAT_PRECISION_LIMIT)
        AddTrailingZeros(&text, static_cast<uint64_t>(spec.precision - FLOAT_PRECISION_LIMIT), c);
    // Zeros go after the sign and any 0x; infinities and NaNs get spaces.
    size_t prefixLength = 0;
    if (!text.empty() && (text[0] == '-' || text[0] == '+' || text[0] == ' '))
        prefixLength = 1;
    // The test for '0' tells "0x1p+0" from "inf" and "nan", which have no 0x to skip.
    if ((c == 'a' || c == 'A') && text.size() >= prefixLength + 2 && text[prefixLength] == '0')
        prefixLength += 2;
    const std::string prefix = text.substr(0, prefixLength);
    Pad(sink, spec, prefix.c_str(), text.data() + prefixLength, text.size() - prefixLength, 0,
        spec.zero && finite);
    return true;
}

// Stores how many characters the sink holds so far, in the size the length letters name.
// Characters cut for lack of room are not counted.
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
    // Written byte by byte, low byte first, as the guest's x86 reads it and whatever the target's
    // alignment. A short size keeps the low bits: 300 stored through "%hhn" becomes 44.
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
    // An L length is steered to the default case before any value is read, so an unsupported long
    // double is never taken for a plain double.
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
        // Written directly, so a width has no effect on it, and no value is read.
        sink->Put("%", 1);
        return true;
    // Returns true because nothing failed to be read. The cleared `known` is what tells
    // FormatGuestText to write the conversion out literally.
    default:
        *known = false;
        return true;
    }
}

}  // namespace

// Relies on length never exceeding capacity, or the subtraction would wrap. Text that does not fit
// is cut: 10 characters with room for 4 store 4 and set full. Filling the buffer exactly does not
// set it. No NUL is added.
void TextSink::Put(const char* text, uint64_t count)
{
    const uint64_t room = capacity - length;
    const uint64_t taken = count < room ? count : room;
    // A %s text may lie inside the output buffer.
    std::memmove(out + length, text, static_cast<size_t>(taken));
    length += static_cast<uint32_t>(taken);
    if (taken < count)
        full = true;
}

// Clamps before writing, so a huge width from the guest costs no more than the room left.
void TextSink::Repeat(char c, uint64_t count)
{
    const uint64_t room = capacity - length;
    const uint64_t taken = count < room ? count : room;
    std::memset(out + length, c, static_cast<size_t>(taken));
    length += static_cast<uint32_t>(taken);
    if (taken < count)
        full = true;
}

// False means the format or something a conversion needed could not be read; text already put
// stays in the sink. Cut output returns true and is told by sink->full.
bool FormatGuestText(uint32_t format, uint32_t arguments, TextSink* sink)
{
    uint32_t formatLength = 0;
    const char* guestFormat = GuestText(format, &formatLength);
    if (!guestFormat)
        return false;
    // A copy: the output may land on the format itself.
    const std::string copy(guestFormat, formatLength);
    const char* p = copy.c_str();
    Arguments reader{arguments};
    bool argumentsInUse = true;
    while (*p && !sink->full) {
        const char* percent = std::strchr(p, '%');
        if (!percent) {
            sink->Put(p, std::strlen(p));
            break;
        }
        sink->Put(p, static_cast<uint64_t>(percent - p));
        const char* start = percent;
        p = percent + 1;
        Spec spec;
        bool known = false;
        if (argumentsInUse) {
            if (!ParseSpec(p, &reader, &spec) || !FormatConversion(spec, &reader, sink, &known))
                return false;
        }
        // After an unknown conversion the cursor can no longer be matched to the format, so no
        // later argument is read. With 5 as the first argument, "%d %k %d" gives "5 %k %d".
        if (!known) {
            // Written as it stands; what the arguments meant is unknown now.
            if (!argumentsInUse)
                p = start + 1;
            // For the first unknown conversion p is already past it, so it is copied whole. Later
            // ones put just the '%', and the next round copies what follows as ordinary text.
            sink->Put(start, static_cast<uint64_t>(p - start));
            argumentsInUse = false;
        }
    }
    return true;
}
