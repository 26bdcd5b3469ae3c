// The text field's state in its window's data words, and the layout
// questions its keys, clicks and drawing share. Private to the text field's
// files (text_field.cpp, text_field_edit.cpp, text_field_draw.cpp).
#pragma once
#include <cstdint>
#include <cstring>

#include "gfx/display/font.h"
#include "gfx/gui/window.h"

inline int32_t FieldCaret(const Window* field)
{
    return static_cast<int32_t>(field->data[TF_CARET_WORD] & 0xFFFF);
}
inline int32_t FieldAnchor(const Window* field)
{
    return static_cast<int32_t>((field->data[TF_CARET_WORD] >> 16) & 0xFFFF);
}
inline void SetFieldCaret(Window* field, int32_t caret, int32_t anchor)
{
    field->data[TF_CARET_WORD] = (static_cast<uint32_t>(caret) & 0xFFFF) |
                                 (static_cast<uint32_t>(anchor) & 0xFFFF) << 16;
}
// The caret moves and the selection goes.
inline void PlaceFieldCaret(Window* field, int32_t caret)
{
    SetFieldCaret(field, caret, caret);
}

inline char* FieldBuffer(const Window* field)
{
    return reinterpret_cast<char*>(field->data[TF_BUFFER_WORD]);
}
inline uint32_t FieldSize(const Window* field)
{
    return static_cast<uint32_t>(field->data[TF_SIZE_WORD]);
}
inline int32_t FieldLength(const Window* field)
{
    return static_cast<int32_t>(std::strlen(FieldBuffer(field)));
}

inline int32_t FieldScrollColumn(const Window* field)
{
    return static_cast<int32_t>(field->data[TF_SCROLL_WORD] & 0xFFFF);
}
inline int32_t FieldScrollLine(const Window* field)
{
    return static_cast<int32_t>((field->data[TF_SCROLL_WORD] >> 16) & 0xFFFF);
}
inline void SetFieldScroll(Window* field, int32_t column, int32_t line)
{
    field->data[TF_SCROLL_WORD] = (static_cast<uint32_t>(column) & 0xFFFF) |
                                  (static_cast<uint32_t>(line) & 0xFFFF) << 16;
}

inline bool FieldIsMultiLine(const Window* field)
{
    return field->flags & WF_EXTRA;
}

// The box the text is drawn in, from the field's top-left corner: one pixel
// in from the left and top, the right and bottom edges at width - 2 and
// height - 2.
constexpr int32_t FIELD_TEXT_LEFT = 1;
constexpr int32_t FIELD_TEXT_TOP = 1;
inline int32_t FieldTextRight(const Window* field)
{
    return field->width - 2;
}
inline int32_t FieldTextBottom(const Window* field)
{
    return field->height - 2;
}

// The width at which the drawn text wraps: the text box breaks a line before
// a word that would reach its right edge, counted from its left one. The
// caret, clicks and Up and Down lay the lines out at this same width, so the
// caret is always on a line as it is drawn.
inline int32_t FieldWrapWidth(const Window* field)
{
    return FieldTextRight(field) - FIELD_TEXT_LEFT;
}

// Where wrapped line `line` starts (the text's length past the last line),
// and the line that holds `index`, with the text laid out as it is drawn in
// FieldFont.
inline int32_t FieldLineStart(const Window* field, int32_t line)
{
    return FitChars(FieldFont, FieldBuffer(field), line, FieldWrapWidth(field));
}
inline int32_t FieldLineOf(const Window* field, int32_t index)
{
    return CountWrapLines(FieldFont, FieldBuffer(field), index, FieldWrapWidth(field));
}

// Caret and anchor brought within the text, which a shorter size may have
// cut.
inline void KeepFieldPositionsInText(Window* field)
{
    int32_t length = FieldLength(field);
    int32_t caret = FieldCaret(field);
    int32_t anchor = FieldAnchor(field);
    SetFieldCaret(field, caret < length ? caret : length, anchor < length ? anchor : length);
}

// The field's keys and clicks (text_field_edit.cpp) and its drawing
// (text_field_draw.cpp).
void FieldKey(Window* field, WindowValue value);
void FieldPointAt(Window* field, WindowValue point, bool dropSelection);
void DrawTextField(Window* field, WindowValue origin);
