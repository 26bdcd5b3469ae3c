// The runtime's console services over the text screen model, the video BIOS
// and the keyboard BIOS. See platform/console.h.
#include "platform/console.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/host/host.h"
#include "platform/idle.h"
#include "platform/int10_video_bios.h"
#include "platform/int16_keyboard_bios.h"
#include "platform/interrupts.h"
#include "platform/text_screen.h"

namespace {

constinit uint8_t Attribute = TEXT_ATTRIBUTE_NORMAL;
// The scan code of an extended key whose 0 the last read gave; 0 for none.
constinit uint8_t HeldScanCode = 0;

// The cursor, 0-based, as the video BIOS reports it.
void ReadCursor(int* column, int* row)
{
    Registers regs{};
    regs.ah = VIDEO_BIOS_GET_CURSOR;
    RealModeInterrupt(VIDEO_BIOS_INTERRUPT, regs);
    *column = regs.dl;
    *row = regs.dh;
}

// Takes 0-based places, as ReadCursor gives them; a caller that counts from 1 subtracts first.
void PlaceCursor(int column, int row)
{
    Registers regs{};
    regs.ah = VIDEO_BIOS_SET_CURSOR;
    regs.dh = static_cast<uint8_t>(row);
    regs.dl = static_cast<uint8_t>(column);
    RealModeInterrupt(VIDEO_BIOS_INTERRUPT, regs);
}

// Every row one up; the last row blank in the current attribute.
void ScrollUp()
{
    // The rows moved overlap the rows they land on, which memmove allows and memcpy does not. With
    // 80 x 25 cells, 1920 cells move and cells 1920 to 1999 become blank.
    TextCell* cells = TextScreenCells();
    std::memmove(cells, cells + TEXT_SCREEN_COLUMNS, sizeof(TextCell) * (TEXT_SCREEN_CELLS - TEXT_SCREEN_COLUMNS));
    for (int i = TEXT_SCREEN_CELLS - TEXT_SCREEN_COLUMNS; i < TEXT_SCREEN_CELLS; ++i)
        cells[i] = {' ', Attribute};
}

// The next row, scrolling at the bottom.
void NextRow(int* row)
{
    // On the last row the row number stays and the text moves up beneath it, so the row given back
    // is on the screen either way.
    if (*row + 1 < TEXT_SCREEN_ROWS) {
        ++*row;
        return;
    }
    ScrollUp();
}

// Keystroke check and read through interrupt 16h.
bool KeystrokeWaiting()
{
    Registers regs{};
    regs.ah = KEYBOARD_BIOS_CHECK;
    RealModeInterrupt(KEYBOARD_BIOS_INTERRUPT, regs);
    // The BIOS sets the zero flag when no key waits. The check leaves a waiting key in the buffer,
    // where ReadKeystroke then finds it.
    return (regs.flags & FLAG_ZERO) == 0;
}

uint16_t ReadKeystroke()
{
    Registers regs{};
    regs.ah = KEYBOARD_BIOS_READ;
    RealModeInterrupt(KEYBOARD_BIOS_INTERRUPT, regs);
    return regs.ax;
}

}  // namespace

int OpenConsole(char* why, int whySize)
{
    // Gives the host a place for its reason even when the caller does not want one.
    char ignored[8];
    if (!why) {
        why = ignored;
        whySize = sizeof ignored;
    }
    return StartConsoleHost(why, whySize);
}

void ReleaseConsole()
{
    StopConsoleHost();
}

void ClearConsole()
{
    TextCell* cells = TextScreenCells();
    for (int i = 0; i < TEXT_SCREEN_CELLS; ++i)
        cells[i] = {' ', Attribute};
    PlaceCursor(0, 0);
}

void MoveConsoleCursor(int column, int row)
{
    // Columns and rows from 1 become the BIOS's from 0: (1, 1) is (0, 0) there and (80, 25) is
    // (79, 24).
    if (column < 1 || column > TEXT_SCREEN_COLUMNS || row < 1 || row > TEXT_SCREEN_ROWS)
        return;
    PlaceCursor(column - 1, row - 1);
}

void SetConsoleAttribute(uint8_t attribute)
{
    // Only later writes, clears and scrolled-in rows use it; cells already on the screen keep
    // their own.
    Attribute = attribute;
}

uint8_t ConsoleAttribute()
{
    return Attribute;
}

void SetConsoleCursorVisible(bool visible)
{
    Registers regs{};
    regs.ah = VIDEO_BIOS_SET_CURSOR_SHAPE;
    regs.cx = visible ? CURSOR_SHAPE_NORMAL : CURSOR_SHAPE_HIDDEN;
    RealModeInterrupt(VIDEO_BIOS_INTERRUPT, regs);
}

void PutConsoleChar(char c)
{
    // The place is read back from the BIOS for each character, so a cursor moved by other means in
    // between is respected.
    int column = 0, row = 0;
    ReadCursor(&column, &row);
    switch (c) {
    case '\r':
        column = 0;
        break;
    case '\n':
        // The column stays, so a new line that starts at the left needs both "\r" and "\n".
        NextRow(&row);
        break;
    case '\b':
        if (column > 0)
            --column;
        break;
    case '\a':
        break;
    default:
        // At column 79 of row 24 this is cell 24 * 80 + 79 = 1999, the last one. The column then
        // wraps to 0 and NextRow scrolls, so the cursor is never placed past the edge.
        TextScreenCells()[row * TEXT_SCREEN_COLUMNS + column] = {static_cast<uint8_t>(c), Attribute};
        if (++column == TEXT_SCREEN_COLUMNS) {
            column = 0;
            NextRow(&row);
        }
        break;
    }
    PlaceCursor(column, row);
}

void PutConsoleText(const char* text)
{
    for (; *text; ++text)
        PutConsoleChar(*text);
}

int PrintConsole(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    // The text is formatted twice, first only to measure it. That pass uses up `arguments`, so the
    // second needs its own copy.
    va_list again;
    va_copy(again, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, arguments);
    va_end(arguments);
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0)
        std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    PutConsoleText(text.c_str());
    // A negative length means the formatting failed; nothing was written then, and the caller gets
    // that value.
    return length;
}

int ReadConsoleKey()
{
    // The second half of an extended key comes before anything else, or a newer key would be taken
    // for its scan code.
    if (HeldScanCode != 0) {
        const int scanCode = HeldScanCode;
        HeldScanCode = 0;
        return scanCode;
    }
    OpenConsole(nullptr, 0);
    // Polls instead of waiting inside the BIOS read, so that a request to close is noticed while
    // no key comes.
    while (!KeystrokeWaiting()) {
        if (HostCloseRequested())
            return KEYSTROKE_ESC & 0xFF;
        IdleWait();
    }
    const uint16_t keystroke = ReadKeystroke();
    const uint8_t character = keystroke & 0xFF;
    // A keystroke of 4800h has character 0: this call gives 0 and the next gives 48h.
    if (character == 0) {
        HeldScanCode = static_cast<uint8_t>(keystroke >> 8);
        return 0;
    }
    return character;
}

bool ConsoleKeyWaiting()
{
    return HeldScanCode != 0 || KeystrokeWaiting();
}

void ResetConsole()
{
    Attribute = TEXT_ATTRIBUTE_NORMAL;
    HeldScanCode = 0;
}
