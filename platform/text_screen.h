// The colour text screen of mode 03h, as the video BIOS and the console
// services keep it and the console's back end shows it.
//
//   B8000h  80 x 25 cells, row by row, two bytes a cell: the character
//           (code page 437), then its attribute
//           attribute bits 0-3 foreground (bit 3 bright), 4-6 background,
//           bit 7 blink; 07h is light grey on black
//   BIOS data area (first megabyte, at 400h):
//     449h  current video mode (byte)
//     44Ah  columns (word, 80)
//     450h  cursor of page 0: column byte, then row byte (0-based)
//     460h  cursor shape: end scan line byte, then start scan line byte;
//           bit 5 of the start line set hides the cursor
//     462h  active page (0)
//     484h  rows less one (24)
//
// Both lie in the DPMI host's conventional memory, so the cells are the one
// record of what the screen shows: the console writes them, a back end reads
// them (platform/host/). Implemented in platform/text_screen.cpp.
#pragma once
#include <cstdint>

constexpr uint32_t TEXT_SCREEN_ADDRESS = 0xB8000;
constexpr int TEXT_SCREEN_COLUMNS = 80;
constexpr int TEXT_SCREEN_ROWS = 25;
constexpr int TEXT_SCREEN_CELLS = TEXT_SCREEN_COLUMNS * TEXT_SCREEN_ROWS;

constexpr uint8_t TEXT_ATTRIBUTE_NORMAL = 0x07;  // light grey on black

constexpr uint32_t BDA_VIDEO_MODE = 0x449;
constexpr uint32_t BDA_SCREEN_COLUMNS = 0x44A;
constexpr uint32_t BDA_CURSOR_POSITION = 0x450;
constexpr uint32_t BDA_CURSOR_SHAPE = 0x460;
constexpr uint32_t BDA_ACTIVE_PAGE = 0x462;
constexpr uint32_t BDA_SCREEN_ROWS = 0x484;

// Cursor shapes as int 10h function 01h takes them in CX: start line in
// CH, end line in CL.
constexpr uint16_t CURSOR_SHAPE_NORMAL = 0x0607;
constexpr uint16_t CURSOR_SHAPE_HIDDEN = 0x2000;
constexpr uint8_t CURSOR_HIDDEN_BIT = 0x20;

struct TextCell {
    uint8_t character;
    uint8_t attribute;
    bool operator==(const TextCell&) const = default;
};
static_assert(sizeof(TextCell) == 2);

struct TextCursor {
    int column;  // 0-79
    int row;     // 0-24
    bool visible;
    bool operator==(const TextCursor&) const = default;
};

// The cells, TEXT_SCREEN_CELLS of them, in video memory.
TextCell* TextScreenCells();
// The cursor as the BIOS data area holds it.
TextCursor TextScreenCursor();
uint16_t TextCursorShape();

// For the video BIOS: moves the cursor (kept within the screen) and sets its
// shape in the BIOS data area.
void SetTextCursorPosition(int column, int row);
void SetTextCursorShape(uint16_t shape);

// What setting mode 03h does to the screen: every cell a blank in
// attribute 07h, the cursor at the top left with its normal shape, and the
// BIOS data area's screen fields filled in.
void BlankTextScreen();
