// printf-style formatting for the sprintf and printText services: the
// format is a guest text and the variable arguments are read from the guest
// stack, one after another, as the conversions ask for them (cdecl: every
// argument takes 4 bytes, 8 for doubles and 64-bit integers, no padding).
//
// Conversions: d i u o x X c s p n % with the flags - + space # 0, a width
// and a precision (either may be *), the lengths hh h l ll j z t, and
// f F e E g G a A on 8-byte doubles. %p writes 0x and eight hex digits; %s
// of a null pointer writes "(null)". An unknown conversion (L among the
// lengths: the guest's long double is not supported) is written as it
// stands and ends the formatting's use of the arguments.
//
// The text goes straight into the sink, a character at a time: no width,
// precision or text, however large, makes the host hold more than the sink
// takes. Every read goes through the guest map: a format or a %s text that
// runs off its block without a terminator, or an argument that lies outside
// the guest stack's block, fails the formatting.
//
// Implemented in guest/services/guest_format_text.cpp.
#pragma once
#include <cstdint>

// Where formatted text goes: `capacity` characters at `out`, and one byte
// more for a terminator. A sink that runs full stops taking characters and
// says so; what it has taken stays.
struct TextSink {
    char* out;
    uint32_t capacity;
    uint32_t length = 0;
    bool full = false;

    // How many of `count` characters to come fit; the sink is full when
    // not all do.
    uint64_t Take(uint64_t count);
    void Put(const char* text, uint64_t count);
    void Repeat(char c, uint64_t count);
    // Moves what lies from `at` on `count` places right (what passes the
    // capacity is lost) and fills the gap with `c`.
    void Open(uint32_t at, uint64_t count, char c);
};

// Formats the guest text at `format` with the arguments from guest address
// `arguments` on into `sink` (no terminator is added). Stops early once the
// sink is full. False when the format, a text or an argument is not
// readable guest memory, or a %n target not writable.
bool FormatGuestText(uint32_t format, uint32_t arguments, TextSink* sink);
