// Drawing the text field: its white face and sunken edge, the text from the
// first visible character with the selection highlighted, and the caret.
// Drawing is also when the field scrolls to keep the caret in view.
#include <algorithm>

#include "gfx/display/draw.h"
#include "gfx/display/image.h"
#include "gfx/gui/bevel.h"
#include "gfx/gui/gui_colors.h"
#include "gfx/gui/text_field_state.h"
#include "gfx/gui/text_selection.h"

namespace {

constexpr int32_t CELL_WIDTH = 8;

// One line: the caret's column stays between the first and the last
// visible column.
void ScrollToCaretColumn(Window* field)
{
    int32_t caret = FieldCaret(field);
    int32_t column = std::min(FieldScrollColumn(field), caret);
    int32_t columns = (field->width - 2) / CELL_WIDTH;
    if (caret - column > columns - 1)
        column = caret - (columns - 1);
    SetFieldScroll(field, column, FieldScrollLine(field));
}

// Several lines: the caret's wrapped line stays between the first and the
// last visible row.
void ScrollToCaretLine(Window* field)
{
    int32_t line = FieldLineOf(field, FieldCaret(field));
    int32_t first = std::min(FieldScrollLine(field), line);
    int32_t rows = (field->height - 2) / FieldFont->lineHeight;
    if (line - first > rows - 1)
        first = line - (rows - 1);
    SetFieldScroll(field, FieldScrollColumn(field), first);
}

void DrawCaret(const Window* field, int32_t ax, int32_t ay)
{
    int32_t caret = FieldCaret(field);
    int32_t column = caret - FieldScrollColumn(field);
    int32_t top = ay + FIELD_TEXT_TOP;
    if (FieldIsMultiLine(field)) {
        int32_t line = FieldLineOf(field, caret);
        column = caret - FieldLineStart(field, line);
        top = ay + FIELD_TEXT_TOP + (line - FieldScrollLine(field)) * FieldFont->lineHeight;
    }
    DrawVLine(Screen, ax + FIELD_TEXT_LEFT + CELL_WIDTH * column, top, FieldFont->lineHeight, GuiBlack);
}

}  // namespace

void DrawTextField(Window* field, WindowValue origin)
{
    if (!(field->flags & WF_VISIBLE))
        return;
    int32_t ax = PointX(origin) + field->x;
    int32_t ay = PointY(origin) + field->y;
    int32_t width = field->width;
    int32_t height = field->height;
    FillRect(Screen, ax, ay, width, height, GuiWhite);
    if (field->flags & WF_BORDER)
        DrawBevel(ax, ay, width, height, GuiDarkGrey, GuiLightGrey);

    KeepFieldPositionsInText(field);
    bool multiLine = FieldIsMultiLine(field);
    if (multiLine)
        ScrollToCaretLine(field);
    else
        ScrollToCaretColumn(field);
    // A field too narrow for one column scrolls past its caret; the text
    // still starts no later than its end.
    int32_t start = FieldScrollColumn(field);
    if (multiLine)
        start += FieldLineStart(field, FieldScrollLine(field));
    start = std::min(start, FieldLength(field));

    DrawTextSelection(Screen, FieldFont, FieldBuffer(field) + start, ax + FIELD_TEXT_LEFT, ay + FIELD_TEXT_TOP,
                      ax + FieldTextRight(field), ay + FieldTextBottom(field), FieldCaret(field) - start,
                      FieldAnchor(field) - start, multiLine ? TEXT_WRAP_WORDS : 0, GuiBlack);
    if (field->flags & WF_FOCUS)
        DrawCaret(field, ax, ay);
}
