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

// Where wrapped line `line` starts (the text's length past the last line),
// and the line that holds `index`, with the text laid out at the field's
// inner width in FieldFont.
inline int32_t FieldLineStart(const Window* field, int32_t line)
{
    return FitChars(FieldFont, FieldBuffer(field), line, field->width - 2);
}
inline int32_t FieldLineOf(const Window* field, int32_t index)
{
    return CountWrapLines(FieldFont, FieldBuffer(field), index, field->width - 2);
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
