// The PC's character set and the host's text. The text screen, the BIOS
// fonts and the library's fonts draw code page 437: one byte a character,
// ASCII below 80h, accented letters, Greek letters, symbols and box
// drawing above, and glyphs even for the control codes. The host's texts
// (file names above all) are UTF-8. These turn one into the other: a host
// text shown through the PC's character set where it has the character,
// and a PC character shown on a host that draws Unicode (a terminal).
//
// Implemented in platform/pc_text.cpp.
#pragma once
#include <cstddef>
#include <cstdint>

// The Unicode character of each code of the PC's character set (the glyph
// the PC shows for it: U+263A for 01h, U+2302 for 7Fh; 00h is a blank).
uint32_t UnicodeOfPcCharacter(uint8_t code);

// The code of the PC's character set that shows `character` among the
// printable ones (20h-7Eh, 80h-FFh), or -1 when it has none there.
int PcCharacterOfUnicode(uint32_t character);

// The character the UTF-8 sequence at `text` (at most `length` bytes)
// stands for, in *character; how many bytes it takes, or 0 when those bytes
// are no UTF-8 character (a stray byte, an overlong form, a surrogate, a
// sequence cut short).
size_t DecodeUtf8(const char* text, size_t length, uint32_t* character);

// `host` (UTF-8) as the PC's character set shows it, into `shown` of `size`
// bytes (cut to fit, always ended): each character its code where the set
// has it among the printable ones, "?" otherwise, and "?" for each byte
// that is no UTF-8. The number of characters written.
size_t ShowHostText(const char* host, char* shown, size_t size);
