// ButtonHandler: a push button that sends its id to its parent when it is
// pressed and released on. It looks pressed only while the pointer is over
// it, so a press dragged off the button shows that letting go will not fire.
#include "gfx/display/draw.h"
#include "gfx/display/font.h"
#include "gfx/display/image.h"
#include "gfx/gui/bevel.h"
#include "gfx/gui/gui_colors.h"
#include "gfx/gui/window.h"
#include "gfx/input/mouse.h"

namespace {

constexpr int32_t CAPTION_INSET = 2;

void DrawButton(const Window* window, WindowValue origin)
{
    if (!(window->flags & WF_VISIBLE))
        return;
    int32_t ax = PointX(origin) + window->x;
    int32_t ay = PointY(origin) + window->y;
    bool pressed = (window->flags & BUTTON_PRESSED) &&
                   MouseIn(ax, ay, window->width, window->height);
    // A pressed caption sits one pixel lower and to the right.
    int32_t shift = pressed ? 1 : 0;
    FillRect(Screen, ax, ay, window->width, window->height, GuiGrey);
    if ((window->flags & WF_TITLE) && window->title)
        DrawTextBox(Screen, ButtonFont, window->title, ax + CAPTION_INSET + shift,
                    ay + CAPTION_INSET + shift, ax + window->width - CAPTION_INSET + shift,
                    ay + window->height - CAPTION_INSET + shift, TEXT_WRAP_WORDS, GuiBlack);
    if (window->flags & WF_BORDER)
        DrawBevel(ax, ay, window->width, window->height, pressed ? GuiDarkGrey : GuiWhite,
                  pressed ? GuiWhite : GuiDarkGrey);
}

}  // namespace

int32_t ButtonHandler(Window* window, int32_t message, WindowValue value)
{
    switch (message) {
    case MSG_MOUSE_DOWN:
        window->flags |= BUTTON_PRESSED;
        break;
    case MSG_MOUSE_UP:
        // Only a release that ends a press on this button fires.
        if (window->flags & BUTTON_PRESSED) {
            window->flags &= ~BUTTON_PRESSED;
            if (window->parent)
                SendMessage(window->parent, window->id, 0);
        }
        break;
    case MSG_MOUSE_DONE:
        window->flags &= ~BUTTON_PRESSED;
        break;
    case MSG_DRAW:
        DrawButton(window, value);
        break;
    default:
        break;
    }
    return 0;
}
