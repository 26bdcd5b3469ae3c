// The text screen on the terminal: each cell drawn with its character and
// its attribute's colours (curses keeps what the terminal shows and sends
// only what changed), and the cursor where the BIOS keeps it. A terminal
// that takes UTF-8 shows each character as the PC does (accents, Greek
// letters, box drawing); another shows printable ASCII and "?".
//
// Attributes: the foreground's three colour bits and the background's give
// a colour pair (the PC's colour order is not curses's), the bright bit
// bold, the blink bit blink. A terminal without colours shows a cell with a
// background in reverse video, so a highlighted line stays visible.
#define NCURSES_NOMACROS
#define NCURSES_WIDECHAR 1
#include <curses.h>

#include <array>
#include <cstring>

#include "platform/host/terminal/terminal.h"
#include "platform/pc_text.h"
#include "platform/text_screen.h"

namespace {

// The PC's colours 0-7 (black, blue, green, cyan, red, magenta, brown, light
// grey) as curses numbers them.
constexpr short PC_TO_CURSES[8] = {
    COLOR_BLACK, COLOR_BLUE, COLOR_GREEN, COLOR_CYAN, COLOR_RED, COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE,
};

constexpr uint8_t BRIGHT_BIT = 0x08;
constexpr uint8_t BLINK_BIT = 0x80;

bool Colors = false;
// The pair given to each foreground and background, 0 while none is; pairs
// are made as attributes first show, as many as the terminal has.
std::array<std::array<short, 8>, 8> Pairs{};
short NextPair = 1;

std::array<TextCell, TEXT_SCREEN_CELLS> Shown{};
TextCursor ShownCursor{};
bool ShownValid = false;

short PairOf(int foreground, int background)
{
    short& pair = Pairs[static_cast<size_t>(foreground)][static_cast<size_t>(background)];
    if (pair == 0 && NextPair < COLOR_PAIRS) {
        init_pair(NextPair, PC_TO_CURSES[foreground], PC_TO_CURSES[background]);
        pair = NextPair++;
    }
    return pair;
}

chtype AttributeOf(uint8_t attribute)
{
    const int foreground = attribute & 0x07, background = attribute >> 4 & 0x07;
    chtype shown = A_NORMAL;
    if (attribute & BRIGHT_BIT)
        shown |= A_BOLD;
    if (attribute & BLINK_BIT)
        shown |= A_BLINK;
    if (Colors)
        return shown | static_cast<chtype>(COLOR_PAIR(PairOf(foreground, background)));
    return background != 0 ? shown | A_REVERSE : shown;
}

bool Unicode = false;

// Printable ASCII as it is; the rest of the code page, which a terminal
// that takes no UTF-8 may not be able to show, as a question mark, and NUL
// as a blank.
chtype GlyphOf(uint8_t character)
{
    if (character == 0)
        return ' ';
    return character >= ' ' && character < 0x7F ? character : '?';
}

// A cell in its attribute's colours: on a terminal that takes UTF-8 its
// character as the PC shows it, else as GlyphOf has it.
void DrawCell(int row, int column, const TextCell& cell)
{
    const chtype attribute = AttributeOf(cell.attribute);
    if (!Unicode) {
        mvwaddch(stdscr, row, column, GlyphOf(cell.character) | attribute);
        return;
    }
    const wchar_t text[2] = {static_cast<wchar_t>(UnicodeOfPcCharacter(cell.character)), L'\0'};
    cchar_t glyph;
    setcchar(&glyph, text, attribute & ~A_COLOR, static_cast<short>(PAIR_NUMBER(attribute)), nullptr);
    mvwadd_wch(stdscr, row, column, &glyph);
}

}  // namespace

void ChooseTerminalGlyphs(bool unicode)
{
    Unicode = unicode;
    ShownValid = false;
}

void StartTerminalColors()
{
    Pairs = {};
    NextPair = 1;
    ShownValid = false;
    Colors = has_colors() && start_color() == OK;
}

void PresentTextScreen(bool force)
{
    const TextCell* cells = TextScreenCells();
    const TextCursor cursor = TextScreenCursor();
    if (!force && ShownValid && cursor == ShownCursor && std::memcmp(cells, Shown.data(), sizeof Shown) == 0)
        return;
    for (int row = 0; row < TEXT_SCREEN_ROWS; ++row)
        for (int column = 0; column < TEXT_SCREEN_COLUMNS; ++column) {
            // Cells past a smaller terminal's edge are not shown.
            DrawCell(row, column, cells[row * TEXT_SCREEN_COLUMNS + column]);
        }
    curs_set(cursor.visible ? 1 : 0);
    wmove(stdscr, cursor.row, cursor.column);
    if (force)
        clearok(curscr, TRUE);
    wrefresh(stdscr);
    std::memcpy(Shown.data(), cells, sizeof Shown);
    ShownCursor = cursor;
    ShownValid = true;
}
