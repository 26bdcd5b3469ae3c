#!/usr/bin/env python3
"""Makes the glyph tables of the two built-in fonts.

Run by hand when the artwork changes; its output is committed:

    python3 tools/make_glyph_tables.py [path of 8x13.pcf.gz]

FixedFont (8 x 13 cells) is read from the misc-fixed 8x13 face of the X11
misc fonts (Debian package xfonts-base, public domain; see
gfx/display/glyphs_fixed_licence.txt). PropFont (up to 16 x 14) is our own
artwork in tools/prop_font_glyphs.txt. Both map codes 32-126 to ASCII and
128-255 to the Mac OS Roman characters; 240 is a box and 202 blank; codes 0,
8, 9, 13 and 29 are blank and every other control code, and 127, is a box.

Writes gfx/display/glyphs_fixed.cpp and gfx/display/glyphs_prop.cpp.
"""
import gzip
import os
import struct
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEFAULT_FIXED_SOURCE = '/usr/share/fonts/X11/misc/8x13.pcf.gz'
PROP_ART = os.path.join(ROOT, 'tools', 'prop_font_glyphs.txt')

BLANK_CODES = {0, 8, 9, 13, 29}
BOX_CODE = 240
NO_BREAK_SPACE = 202
MAX_COLUMNS = 16


def is_box_code(code):
    return code == BOX_CODE or code == 127 or (code < 32 and code not in BLANK_CODES)


def character_of(code):
    """The character a code stands for: ASCII, then Mac OS Roman."""
    return bytes([code]).decode('mac_roman')


# A glyph is a list of row strings of equal length, '#' for a set pixel.
def blank(rows, width):
    return ['.' * width for _ in range(rows)]


def ink_columns(glyph):
    columns = [c for row in glyph for c, p in enumerate(row) if p == '#']
    return (min(columns), max(columns)) if columns else None


# ---------------------------------------------------------------------------
# The PCF bitmap font format, as far as this face needs it.

PCF_ACCELERATORS = 1 << 1
PCF_METRICS = 1 << 2
PCF_BITMAPS = 1 << 3
PCF_BDF_ENCODINGS = 1 << 5
PCF_BDF_ACCELERATORS = 1 << 8
PCF_COMPRESSED_METRICS = 0x100


def read_pcf(path):
    """Glyphs by Unicode code point, each placed in its cell, and the cell's
    ascent and descent."""
    opener = gzip.open if path.endswith('.gz') else open
    with opener(path, 'rb') as f:
        data = f.read()
    if data[:4] != b'\x01fcp':
        sys.exit('%s: not a PCF font' % path)
    (count,) = struct.unpack_from('<i', data, 4)
    tables = {}
    for i in range(count):
        kind, _, _, offset = struct.unpack_from('<iiii', data, 8 + 16 * i)
        tables[kind] = offset

    def table(kind):
        offset = tables[kind]
        (fmt,) = struct.unpack_from('<i', data, offset)
        return fmt, offset + 4, '>' if fmt & 4 else '<'

    fmt, at, order = table(PCF_METRICS)
    metrics = []
    if fmt & PCF_COMPRESSED_METRICS:
        (n,) = struct.unpack_from(order + 'h', data, at)
        at += 2
        for _ in range(n):
            metrics.append([b - 0x80 for b in data[at:at + 5]])
            at += 5
    else:
        (n,) = struct.unpack_from(order + 'i', data, at)
        at += 4
        for _ in range(n):
            metrics.append(list(struct.unpack_from(order + '5h', data, at)))
            at += 12

    fmt, at, order = table(PCF_BITMAPS)
    (n,) = struct.unpack_from(order + 'i', data, at)
    at += 4
    offsets = struct.unpack_from(order + '%di' % n, data, at)
    at += 4 * n + 16
    bits = data[at:]
    pad = 1 << (fmt & 3)
    msb_first = bool(fmt & 8)

    accelerators = PCF_BDF_ACCELERATORS if PCF_BDF_ACCELERATORS in tables else PCF_ACCELERATORS
    _, at, order = table(accelerators)
    ascent, descent = struct.unpack_from(order + 'ii', data, at + 8)

    _, at, order = table(PCF_BDF_ENCODINGS)
    min2, max2, min1, max1, _ = struct.unpack_from(order + '5h', data, at)
    at += 10
    columns = max2 - min2 + 1
    indices = struct.unpack_from(order + '%dH' % (columns * (max1 - min1 + 1)), data, at)

    glyphs = {}
    for k, index in enumerate(indices):
        if index == 0xFFFF:
            continue
        code = (k // columns + min1) * 256 + k % columns + min2
        left, right, _, glyph_ascent, glyph_descent = metrics[index][:5]
        width = right - left
        row_bytes = ((width + 7) // 8 + pad - 1) // pad * pad
        cell = [['.'] * 8 for _ in range(ascent + descent)]
        for r in range(glyph_ascent + glyph_descent):
            for c in range(width):
                byte = bits[offsets[index] + r * row_bytes + c // 8]
                bit = (byte >> (7 - c % 8)) & 1 if msb_first else (byte >> (c % 8)) & 1
                row, column = ascent - glyph_ascent + r, left + c
                if bit and 0 <= row < len(cell) and 0 <= column < 8:
                    cell[row][column] = '#'
        glyphs[code] = [''.join(row) for row in cell]
    return glyphs, ascent, descent


# ---------------------------------------------------------------------------
# FixedFont

FIXED_ROWS = 13
FIXED_BOX = ['........', '........'] + ['.######.'] + ['.#....#.'] * 7 + ['.######.'] + \
    ['........', '........']


def fixed_font(source):
    pcf, ascent, descent = read_pcf(source)
    if ascent + descent != FIXED_ROWS:
        sys.exit('%s: cells are %d rows, not %d' % (source, ascent + descent, FIXED_ROWS))
    glyphs = []
    for code in range(256):
        if code in BLANK_CODES or code == NO_BREAK_SPACE:
            glyphs.append(blank(FIXED_ROWS, 8))
        elif is_box_code(code):
            glyphs.append(FIXED_BOX)
        else:
            point = ord(character_of(code))
            if point not in pcf:
                sys.exit('%s has no glyph for U+%04X (code %d)' % (source, point, code))
            glyphs.append(pcf[point])
    return glyphs, [8] * 256


# ---------------------------------------------------------------------------
# PropFont

PROP_ROWS = 14
# Marks over capitals sit this many rows higher than over small letters;
# marks below the letter (the cedilla) stay where they are.
CAPITAL_MARK_RISE = 2
SMALL_LETTER_TOP = 5
PROP_BOX = blank(3, 13) + ['.##########..'] + ['.#........#..'] * 6 + \
    ['.##########..'] + blank(3, 13)
PROP_BLANK_ADVANCE = {0: 0, 8: 0, 29: 0, 9: 5, 13: 5}
PROP_ASCII_ADVANCES = [
    5, 5, 5, 10, 8, 13, 9, 3, 6, 6, 9, 9, 5, 7, 5, 6,
    8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 6, 6, 9, 9, 9, 7,
    13, 9, 8, 9, 9, 8, 8, 9, 9, 5, 6, 8, 7, 11, 9, 10,
    8, 10, 8, 9, 9, 9, 9, 13, 9, 9, 9, 6, 6, 6, 11, 8,
    8, 8, 8, 8, 8, 8, 5, 8, 8, 3, 4, 7, 3, 11, 8, 8,
    8, 8, 5, 7, 6, 8, 8, 11, 7, 8, 7, 8, 7, 8, 11,
]


def fail(line_number, message):
    sys.exit('%s:%d: %s' % (PROP_ART, line_number, message))


def parse_art():
    """Drawn glyphs, marks and compositions from the art file.

    Lines starting with // are comments; a blank line ends a glyph. A glyph
    starts with a line "== X" (X a character, or U+XXXX, or
    mark:NAME), optionally followed by "@ROW" (the row of its first art line,
    default 0) and "w=N" (its advance when it has no art). Art lines use '#'
    and '.'; every art line of a glyph is as long as its advance. A
    composition is "== X = BASE MARK" (the mark centred over the base's ink)
    (or "BASE MARK@ROW" to put the mark's first line on that row), or
    "== X = LEFT + RIGHT" (two glyphs side by side).
    """
    drawn, marks, composed = {}, {}, {}
    current = None
    with open(PROP_ART, encoding='utf-8') as f:
        for number, raw in enumerate(f, 1):
            line = raw.rstrip('\n')
            if line.startswith('//'):
                continue
            if not line.strip():
                current = None
                continue
            if line.startswith('== '):
                words = line[3:].split()
                name = words[0]
                if name.startswith('U+'):
                    name = chr(int(name[2:], 16))
                if len(words) > 1 and words[1] == '=':
                    composed[name] = (words[2:], number)
                    current = None
                    continue
                current = {'row': 0, 'art': [], 'width': None, 'line': number}
                for word in words[1:]:
                    if word.startswith('@'):
                        current['row'] = int(word[1:])
                    elif word.startswith('w='):
                        current['width'] = int(word[2:])
                    else:
                        fail(number, 'unknown word %r' % word)
                if name.startswith('mark:'):
                    marks[name[5:]] = current
                else:
                    if name in drawn:
                        fail(number, '%r drawn twice' % name)
                    drawn[name] = current
                continue
            if current is None or set(line) - set('#.'):
                fail(number, 'art outside a glyph, or not # and .: %r' % line)
            current['art'].append(line)
    return drawn, marks, composed


def place(entry, line_number):
    """A drawn glyph as full rows and its advance."""
    art = entry['art']
    width = entry['width'] if entry['width'] is not None else (len(art[0]) if art else 0)
    if any(len(row) != width for row in art):
        fail(line_number, 'art lines of different lengths')
    if entry['row'] + len(art) > PROP_ROWS:
        fail(line_number, 'art runs below row %d' % (PROP_ROWS - 1))
    glyph = blank(PROP_ROWS, width)
    glyph[entry['row']:entry['row'] + len(art)] = art
    return glyph, width


def overlay(glyph, part, row, column):
    """Sets the pixels of `part` (rows of '#' and '.') into `glyph`."""
    for r, line in enumerate(part):
        for c, pixel in enumerate(line):
            if pixel == '#':
                target = list(glyph[row + r])
                target[column + c] = '#'
                glyph[row + r] = ''.join(target)


def widen(glyph, left, right):
    return ['.' * left + row + '.' * right for row in glyph]


def compose_with_mark(base, advance, mark, capital, line_number):
    """The base with the mark centred over its ink; the advance grows when
    the mark reaches past the base, keeping one column of space."""
    span = ink_columns(base)
    art = mark['art']
    mark_width = len(art[0])
    centre_left = span[0] + (span[1] - span[0] + 1 - mark_width) // 2
    above = mark['row'] < SMALL_LETTER_TOP
    row = mark['row'] - (CAPITAL_MARK_RISE if capital and above else 0)
    if row < 0:
        fail(line_number, 'mark rises above row 0')
    shift = max(0, -centre_left)
    glyph = widen(base, shift, 0)
    advance += shift
    right = centre_left + shift + mark_width - 1
    if right + 2 > advance:
        glyph = widen(glyph, 0, right + 2 - advance)
        advance = right + 2
    overlay(glyph, art, row, centre_left + shift)
    return glyph, advance


def prop_font():
    drawn, marks, composed = parse_art()
    glyphs_by_char = {}
    for name, entry in drawn.items():
        glyphs_by_char[name] = place(entry, entry['line'])

    def resolve(name, line_number):
        if name in glyphs_by_char:
            return glyphs_by_char[name]
        if name not in composed:
            fail(line_number, 'no glyph for %r' % name)
        words, number = composed[name]
        if len(words) == 3 and words[1] == '+':
            left, left_advance = resolve(words[0], number)
            right, right_advance = resolve(words[2], number)
            result = ([a + b for a, b in zip(left, right)], left_advance + right_advance)
        elif len(words) == 2:
            base, advance = resolve(words[0], number)
            mark_name, _, row = words[1].partition('@')
            if mark_name not in marks:
                fail(number, 'no mark %r' % mark_name)
            mark = dict(marks[mark_name])
            capital = words[0].isupper()
            if row:
                mark['row'], capital = int(row), False
            result = compose_with_mark(base, advance, mark, capital, number)
        else:
            fail(number, 'a composition is BASE MARK or LEFT + RIGHT')
        glyphs_by_char[name] = result
        return result

    glyphs, advances = [], []
    for code in range(256):
        if code in PROP_BLANK_ADVANCE:
            glyph, advance = blank(PROP_ROWS, 1), PROP_BLANK_ADVANCE[code]
        elif is_box_code(code):
            glyph, advance = PROP_BOX, 13
        elif code == NO_BREAK_SPACE:
            glyph, advance = blank(PROP_ROWS, 1), PROP_ASCII_ADVANCES[0]
        else:
            glyph, advance = resolve(character_of(code), 0)
            if 32 <= code <= 126 and advance != PROP_ASCII_ADVANCES[code - 32]:
                sys.exit('%r is drawn %d wide, its advance is %d'
                         % (character_of(code), advance, PROP_ASCII_ADVANCES[code - 32]))
        span = ink_columns(glyph)
        if span and span[1] >= MAX_COLUMNS:
            sys.exit('%r is wider than %d pixels' % (character_of(code), MAX_COLUMNS))
        if not 0 <= advance <= 20:
            sys.exit('%r advances %d' % (character_of(code), advance))
        glyphs.append(glyph)
        advances.append(advance)
    return glyphs, advances


# ---------------------------------------------------------------------------
# Output

def row_value(row):
    value = 0
    for c, pixel in enumerate(row[:MAX_COLUMNS]):
        if pixel == '#':
            value |= 0x8000 >> c
    return value


def describe(code):
    if code in BLANK_CODES or code == NO_BREAK_SPACE:
        return 'blank'
    if is_box_code(code):
        return 'box'
    if code == 32:
        return 'space'
    if code == ord('\\'):
        return 'backslash'  # a backslash would continue the comment
    return character_of(code)


def write_table(path, font_name, rows, line_height, glyphs, advances, origin):
    lines = [
        '// %s, generated by tools/make_glyph_tables.py from %s.' % (font_name, origin),
        '// Do not edit: change the source and run the generator again.',
        '#include "gfx/display/font.h"',
        '#include "gfx/display/glyphs.h"',
        '',
        'namespace {',
        '',
        '// Each glyph\'s rows, top first, the leftmost pixel in bit 15.',
        'constexpr uint16_t GLYPH_ROWS[FONT_GLYPH_COUNT][%d] = {' % rows,
    ]
    for code, glyph in enumerate(glyphs):
        values = ', '.join('0x%04X' % row_value(row) for row in glyph[:rows])
        lines.append('    {%s},  // 0x%02X %s' % (values, code, describe(code)))
    lines += [
        '};',
        '',
        'constinit auto GlyphTable = GlyphBytes(GLYPH_ROWS);',
        '',
        '}  // namespace',
        '',
        'constinit Font %s = {' % font_name,
        '    .lineHeight = %d,' % line_height,
        '    .glyphRows = %d,' % rows,
        '    .widths = {',
    ]
    for start in range(0, 256, 16):
        lines.append('        ' + ', '.join('%d' % a for a in advances[start:start + 16]) + ',')
    lines += [
        '    },',
        '    .flags = FONT_FOREIGN_GLYPHS,',
        '    .glyphs = GlyphTable.data(),',
        '};',
        '',
    ]
    with open(path, 'w', encoding='utf-8') as f:
        f.write('\n'.join(lines))


def main():
    source = sys.argv[1] if len(sys.argv) > 1 else DEFAULT_FIXED_SOURCE
    glyphs, advances = fixed_font(source)
    write_table(os.path.join(ROOT, 'gfx', 'display', 'glyphs_fixed.cpp'), 'FixedFont',
                FIXED_ROWS, 14, glyphs, advances,
                'the misc-fixed 8x13 face (public domain, see glyphs_fixed_licence.txt)')
    glyphs, advances = prop_font()
    write_table(os.path.join(ROOT, 'gfx', 'display', 'glyphs_prop.cpp'), 'PropFont',
                PROP_ROWS, 14, glyphs, advances, 'our own artwork in tools/prop_font_glyphs.txt')


if __name__ == '__main__':
    main()
