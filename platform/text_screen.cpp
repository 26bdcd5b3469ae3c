// The text screen's cells and the cursor fields of the BIOS data area. See
// platform/text_screen.h for the layout.
#include "platform/text_screen.h"

#include "platform/dpmi.h"
#include "platform/vga.h"

namespace {

uint8_t* DataArea()
{
    return ConventionalMemory();
}

void StoreWord(uint32_t address, uint16_t value)
{
    // Low byte first, as the PC stores words, whatever the host's own byte order.
    DataArea()[address] = static_cast<uint8_t>(value & 0xFF);
    DataArea()[address + 1] = static_cast<uint8_t>(value >> 8);
}

uint16_t LoadWord(uint32_t address)
{
    return static_cast<uint16_t>(DataArea()[address] | DataArea()[address + 1] << 8);
}

int Within(int value, int limit)
{
    // The limit is exclusive: with 80 columns, -3 gives 0 and 80 gives 79.
    return value < 0 ? 0 : value >= limit ? limit - 1 : value;
}

}  // namespace

TextCell* TextScreenCells()
{
    return reinterpret_cast<TextCell*>(ConventionalMemory() + TEXT_SCREEN_ADDRESS);
}

TextCursor TextScreenCursor()
{
    // The position is clamped on reading too, since these bytes can also be written directly in
    // conventional memory: a stored column of 200 reads as 79. The shift binds tighter than the
    // mask, so the start line is tested: 2000h gives 20h, hidden; 0607h gives 06h, visible.
    return {
        .column = Within(DataArea()[BDA_CURSOR_POSITION], TEXT_SCREEN_COLUMNS),
        .row = Within(DataArea()[BDA_CURSOR_POSITION + 1], TEXT_SCREEN_ROWS),
        .visible = (TextCursorShape() >> 8 & CURSOR_HIDDEN_BIT) == 0,
    };
}

// The BIOS keeps CL (the end line) first, so the word reads as CX.
uint16_t TextCursorShape()
{
    return LoadWord(BDA_CURSOR_SHAPE);
}

void SetTextCursorPosition(int column, int row)
{
    DataArea()[BDA_CURSOR_POSITION] = static_cast<uint8_t>(Within(column, TEXT_SCREEN_COLUMNS));
    DataArea()[BDA_CURSOR_POSITION + 1] = static_cast<uint8_t>(Within(row, TEXT_SCREEN_ROWS));
}

void SetTextCursorShape(uint16_t shape)
{
    StoreWord(BDA_CURSOR_SHAPE, shape);
}

// Writes only the 2000 cells and the fields set here; the rest of the BIOS data area keeps its
// contents.
void BlankTextScreen()
{
    TextCell* cells = TextScreenCells();
    for (int i = 0; i < TEXT_SCREEN_CELLS; ++i)
        cells[i] = {' ', TEXT_ATTRIBUTE_NORMAL};
    DataArea()[BDA_VIDEO_MODE] = VIDEO_MODE_TEXT;
    StoreWord(BDA_SCREEN_COLUMNS, TEXT_SCREEN_COLUMNS);
    DataArea()[BDA_ACTIVE_PAGE] = 0;
    DataArea()[BDA_SCREEN_ROWS] = TEXT_SCREEN_ROWS - 1;
    SetTextCursorPosition(0, 0);
    SetTextCursorShape(CURSOR_SHAPE_NORMAL);
}
