/*
 * Runs a text box layout with a callback that paints each selected cell and then its character, so
 * highlight and text share the positions the layout hands out. The selection's two ends are put in
 * order first and reach the callback, with the image, font and colour, through its untyped context
 * pointer.
 */
#include "gfx/gui/text_selection.h"

#include <algorithm>

#include "gfx/display/draw.h"
#include "gfx/gui/gui_colors.h"

namespace {

struct SelectionContext {
    Image* image;
    const Font* font;
    int32_t from;  // first selected index
    int32_t to;    // first index after the selection
    uint32_t colour;
};

void DrawSelectedChar(void* context, int32_t index, uint8_t code, int32_t x, int32_t y,
                      int32_t advance)
{
    auto* draw = static_cast<SelectionContext*>(context);
    // Equal ends fail this test at every index, so a bare caret highlights nothing.
    if (index >= draw->from && index < draw->to)
        FillRect(draw->image, x, y, advance, draw->font->lineHeight, GuiKhaki);
    DrawChar(draw->image, draw->font, code, x, y, draw->colour);
}

}  // namespace

void DrawTextSelection(Image* image, const Font* font, const char* text, int32_t left,
                       int32_t top, int32_t right, int32_t bottom, int32_t selectionA,
                       int32_t selectionB, uint32_t flags, uint32_t colour)
{
    SelectionContext context{image, font, std::min(selectionA, selectionB),
                             std::max(selectionA, selectionB), colour};
    LayOutTextBox(font, text, left, top, right, bottom, flags, DrawSelectedChar, &context);
}
