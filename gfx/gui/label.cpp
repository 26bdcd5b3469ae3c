// LabelHandler: static word-wrapped text on the parent's face.
#include "gfx/display/font.h"
#include "gfx/display/image.h"
#include "gfx/gui/gui_colors.h"
#include "gfx/gui/window.h"

// Acts only on MSG_DRAW, whose value is the origin that the label's own position is added to. A
// hidden label or one without a title draws nothing.
int32_t LabelHandler(Window* window, int32_t message, WindowValue value)
{
    if (message != MSG_DRAW || !(window->flags & WF_VISIBLE) || !window->title)
        return 0;
    int32_t ax = PointX(value) + window->x;
    int32_t ay = PointY(value) + window->y;
    DrawTextBox(Screen, TextFont, window->title, ax, ay, ax + window->width, ay + window->height,
                TEXT_WRAP_WORDS, GuiWhite);
    return 0;
}
