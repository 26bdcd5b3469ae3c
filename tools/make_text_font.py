#!/usr/bin/env python3
"""Makes the text mode's font: the 8 x 16 glyphs of the 256 codes of the PC's
own character set (code page 437) that the video card draws mode 03h with.

Run by hand when the source changes; its output is committed:

    python3 tools/make_text_font.py [FONT ...] [--output FILE]

The glyphs come from the VGA face of Debian's console fonts (package
console-setup-linux, files /usr/share/consolefonts/*-VGA16.psf.gz; the
licence is in platform/vga_text_font_licence.txt). A console font lists the
Unicode characters each glyph shows, so every code takes the glyph of its
character in the first font that draws it: FullGreek-VGA16 (which has the
graphics of codes 1-31 and 127, and the double-lined boxes), then
Uni2-VGA16. Console fonts also list characters they lack under the glyph of
a look-alike (a double line under the single one); a glyph that two codes of
the set would share is such a stand-in, and neither code takes it from that
font. A code that no font draws stays blank and is named on standard error.
Code 0 and the no-break space (255) are blank.

Writes platform/vga_text_font.cpp unless --output names another file.
"""
import gzip
import os
import struct
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FONT_FOLDER = '/usr/share/consolefonts'
DEFAULT_FONTS = ['FullGreek-VGA16.psf.gz', 'Uni2-VGA16.psf.gz']
DEFAULT_OUTPUT = os.path.join(ROOT, 'platform', 'vga_text_font.cpp')
ROWS = 16

# What codes 1-31 and 127 show on the screen, where the codec knows them only
# as control characters.
LOW_GRAPHICS = '☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼'
HOUSE = '⌂'
# Characters that fonts draw under either of two code points.
SAME_CHARACTER = {'►': '▶', '◄': '◀'}
BLANK_CODES = {0, 255}


def character_of(code):
    """The character the code stands for on the screen."""
    if 1 <= code < 32:
        return LOW_GRAPHICS[code - 1]
    if code == 127:
        return HOUSE
    return bytes([code]).decode('cp437')


def read_psf(path):
    """The glyphs of a PC screen font (version 1 or 2) of 8 x 16 cells, each
    as 16 row bytes, and its table of characters: character -> glyph index."""
    opener = gzip.open if path.endswith('.gz') else open
    with opener(path, 'rb') as f:
        data = f.read()
    if data[:2] == b'\x36\x04':
        mode, size = data[2], data[3]
        count = 512 if mode & 1 else 256
        width, height, start = 8, size, 4
        has_table = bool(mode & 2)
    elif data[:4] == b'\x72\xb5\x4a\x86':
        _, start, flags, count, size, height, width = struct.unpack_from('<7I', data, 4)
        has_table = bool(flags & 1)
    else:
        sys.exit('%s: not a PC screen font' % path)
    if width != 8 or height != ROWS or size != ROWS:
        sys.exit('%s: glyphs are %d x %d, not 8 x %d' % (path, width, height, ROWS))
    glyphs = [data[start + i * size:start + (i + 1) * size] for i in range(count)]
    if not has_table:
        sys.exit('%s: the font does not say which characters it draws' % path)
    table = {}
    at = start + count * size
    if data[:2] == b'\x36\x04':
        index, in_sequence = 0, False
        while index < count and at + 2 <= len(data):
            (unit,) = struct.unpack_from('<H', data, at)
            at += 2
            if unit == 0xFFFF:
                index, in_sequence = index + 1, False
            elif unit == 0xFFFE:
                in_sequence = True
            elif not in_sequence:
                table.setdefault(chr(unit), index)
    else:
        for index, entry in enumerate(data[at:].split(b'\xff')[:count]):
            # Sequences (after 0xFE) name combined characters: not ours.
            for character in entry.split(b'\xfe')[0].decode('utf-8', 'replace'):
                table.setdefault(character, index)
    return glyphs, table


def glyph_in(font, character):
    """The glyph index of `character` in the font, or None."""
    _, table = font
    for candidate in (character, SAME_CHARACTER.get(character)):
        if candidate in table:
            return table[candidate]
    return None


def stand_ins(font):
    """The codes whose glyph in the font is shared with another code."""
    users = {}
    for code in range(256):
        if code in BLANK_CODES or code == 32:
            continue
        index = glyph_in(font, character_of(code))
        if index is not None:
            users.setdefault(index, []).append(code)
    return {code for codes in users.values() if len(codes) > 1 for code in codes}


def text_font(fonts):
    """The 256 glyphs, and the codes that stayed blank."""
    shared = [stand_ins(font) for font in fonts]
    glyphs, blank = [], []
    for code in range(256):
        glyph = bytes(ROWS)
        if code not in BLANK_CODES:
            for number, font in enumerate(fonts):
                index = glyph_in(font, character_of(code))
                if index is not None and code not in shared[number]:
                    glyph = font[0][index]
                    break
            else:
                blank.append(code)
        glyphs.append(glyph)
    return glyphs, blank


def describe(code):
    if code in BLANK_CODES:
        return 'blank'
    character = character_of(code)
    shown = " '%s'" % character if code > 32 else ''
    return 'U+%04X%s' % (ord(character), shown)


def write_table(path, glyphs, names):
    lines = [
        '// The text mode\'s font, generated by tools/make_text_font.py from the VGA face',
        '// of Debian\'s console fonts (%s; see vga_text_font_licence.txt).' % ', '.join(names),
        '// Do not edit: change the source and run the generator again.',
        '#include "platform/vga_text_font.h"',
        '',
        '// Each glyph\'s rows, top first, the leftmost pixel in bit 7.',
        'const uint8_t TEXT_FONT_GLYPHS[TEXT_FONT_GLYPH_COUNT][TEXT_FONT_ROWS] = {',
    ]
    for code, glyph in enumerate(glyphs):
        rows = ', '.join('0x%02X' % row for row in glyph)
        lines.append('    {%s},  // 0x%02X %s' % (rows, code, describe(code)))
    lines.append('};')
    with open(path, 'w', encoding='utf-8') as f:
        f.write('\n'.join(lines) + '\n')


def main(arguments):
    output = DEFAULT_OUTPUT
    paths = []
    while arguments:
        argument = arguments.pop(0)
        if argument == '--output' and arguments:
            output = arguments.pop(0)
        else:
            paths.append(argument)
    if not paths:
        paths = [os.path.join(FONT_FOLDER, name) for name in DEFAULT_FONTS]
    fonts = [read_psf(path) for path in paths]
    glyphs, blank = text_font(fonts)
    if blank:
        sys.stderr.write('no glyph for codes %s: left blank\n' % ', '.join('0x%02X' % c for c in blank))
    names = [os.path.basename(path).split('.')[0] for path in paths]
    write_table(output, glyphs, names)


if __name__ == '__main__':
    main(sys.argv[1:])
