// The text field's editing: the keys (caret movement with Shift selection,
// insertion and deletion over the selection) and placing the caret with the
// mouse.
#include <algorithm>
#include <cstring>

#include "gfx/gui/text_field_state.h"
#include "gfx/input/keyboard.h"

namespace {

constexpr char LINE_FEED = '\n';
// Clicks and one-line scrolling take every character cell as 8 pixels.
constexpr int32_t CELL_SHIFT = 3;

// The caret goes to `caret`; with Shift the anchor stays, so the selection
// grows or shrinks.
void MoveCaret(Window* field, int32_t caret)
{
    SetFieldCaret(field, caret, ShiftHeld() ? FieldAnchor(field) : caret);
}

// Removes the characters from `from` up to `to` (exclusive).
void RemoveText(Window* field, int32_t from, int32_t to)
{
    char* buffer = FieldBuffer(field);
    std::memmove(buffer + from, buffer + to, static_cast<size_t>(FieldLength(field) - to) + 1);
}

void DeleteBack(Window* field)
{
    int32_t caret = FieldCaret(field);
    int32_t anchor = FieldAnchor(field);
    if (caret != anchor) {
        int32_t from = std::min(caret, anchor);
        RemoveText(field, from, std::max(caret, anchor));
        PlaceFieldCaret(field, from);
    } else if (caret > 0) {
        RemoveText(field, caret - 1, caret);
        PlaceFieldCaret(field, caret - 1);
    }
}

// A full buffer takes nothing, not even a character typed over a selection.
void InsertChar(Window* field, char code)
{
    int32_t length = FieldLength(field);
    if (static_cast<int64_t>(length) >= static_cast<int64_t>(FieldSize(field)) - 1)
        return;
    int32_t caret = FieldCaret(field);
    int32_t anchor = FieldAnchor(field);
    int32_t at = std::min(caret, anchor);
    if (caret != anchor) {
        RemoveText(field, at, std::max(caret, anchor));
        length = FieldLength(field);
    }
    char* buffer = FieldBuffer(field);
    std::memmove(buffer + at + 1, buffer + at, static_cast<size_t>(length - at) + 1);
    buffer[at] = code;
    PlaceFieldCaret(field, at + 1);
}

// Up and Down go to the start of the wrapped line above or below (0 above
// the first, the end of the text below the last).
void LineUp(Window* field)
{
    int32_t line = std::max(FieldLineOf(field, FieldCaret(field)) - 1, 0);
    MoveCaret(field, FieldLineStart(field, line));
}

void LineDown(Window* field)
{
    MoveCaret(field, FieldLineStart(field, FieldLineOf(field, FieldCaret(field)) + 1));
}

}  // namespace

void FieldKey(Window* field, WindowValue value)
{
    int32_t character = static_cast<int32_t>(value & 0xFFFF);
    int32_t code = static_cast<int32_t>((value >> 16) & 0xFFFF);
    bool readOnly = field->flags & WF_READONLY;
    // The field may have been cut shorter than its caret since the last key.
    KeepFieldPositionsInText(field);
    int32_t caret = FieldCaret(field);
    switch (code) {
    case KEY_UP:
        LineUp(field);
        break;
    case KEY_DOWN:
        LineDown(field);
        break;
    case KEY_LEFT:
        MoveCaret(field, caret > 0 ? caret - 1 : caret);
        break;
    case KEY_RIGHT:
        MoveCaret(field, caret < FieldLength(field) ? caret + 1 : caret);
        break;
    case KEY_BACKSPACE:
        if (!readOnly)
            DeleteBack(field);
        break;
    case KEY_ENTER:
        if (FieldIsMultiLine(field) && !readOnly)
            InsertChar(field, LINE_FEED);
        break;
    default:
        if (!readOnly && character != 0)
            InsertChar(field, static_cast<char>(character & 0xFF));
        break;
    }
}

// The column is counted from the field's left edge in 8-pixel cells after
// the first visible one; in a multi-line field the row picks the wrapped
// line, and a click right of a line's end lands on that line's last
// position: the line feed or the space it ends with, however far right, and
// even when the column would count past the end of the whole text. The
// last line ends with the text, so there the click lands at its end.
void FieldPointAt(Window* field, WindowValue point, bool dropSelection)
{
    int32_t length = FieldLength(field);
    int32_t caret = FieldScrollColumn(field) + ((PointX(point) - field->x) >> CELL_SHIFT);
    if (FieldIsMultiLine(field)) {
        int32_t line = FieldScrollLine(field) + (PointY(point) - field->y) / FieldFont->lineHeight;
        int32_t start = FieldLineStart(field, line);
        int32_t next = FieldLineStart(field, line + 1);
        caret += start;
        bool lineHasEnd = next > start && (next < length || FieldBuffer(field)[next - 1] == LINE_FEED);
        if (lineHasEnd && caret >= next)
            caret = next - 1;
    }
    caret = std::clamp(caret, 0, length);
    if (dropSelection)
        PlaceFieldCaret(field, caret);
    else
        SetFieldCaret(field, caret, std::min(FieldAnchor(field), length));
}
