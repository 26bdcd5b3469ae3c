// WindowHandler: a plain framed window with an optional title bar, close box
// and border. Dialogs pass it whatever they do not handle themselves.
#include "gfx/display/draw.h"
#include "gfx/display/font.h"
#include "gfx/display/image.h"
#include "gfx/gui/bevel.h"
#include "gfx/gui/gui_colors.h"
#include "gfx/gui/window.h"

namespace {

// The title bar starts 2 pixels in and is 15 high; the close box is a
// 10-pixel square 14 pixels from the right edge and 4 from the top.
constexpr int32_t TITLE_INSET = 2;
constexpr int32_t TITLE_HEIGHT = 15;
constexpr int32_t CLOSE_BOX_RIGHT = 14;
constexpr int32_t CLOSE_BOX_TOP = 4;
constexpr int32_t CLOSE_BOX_SIZE = 10;

void DrawTitleBar(const Window* window, int32_t ax, int32_t ay)
{
    uint32_t bar = (window->flags & WF_FOCUS) ? GuiDarkCyan : GuiDarkGrey;
    FillRect(Screen, ax + TITLE_INSET, ay + TITLE_INSET, window->width - 2 * TITLE_INSET,
             TITLE_HEIGHT, bar);
    if (window->title)
        DrawTextBox(Screen, TextFont, window->title, ax + TITLE_INSET, ay + TITLE_INSET,
                    ax + window->width - 15, ay + TITLE_INSET + TITLE_HEIGHT, 0, GuiWhite);
}

// An X on a raised square, pressed in while the desktop holds WF_CLOSING.
void DrawCloseBox(const Window* window, int32_t ax, int32_t ay)
{
    int32_t left = ax + window->width - CLOSE_BOX_RIGHT;
    int32_t top = ay + CLOSE_BOX_TOP;
    FillRect(Screen, left, top, CLOSE_BOX_SIZE, CLOSE_BOX_SIZE, GuiGrey);
    DrawLine(Screen, left + 2, top + 2, left + 7, top + 7, GuiBlack);
    DrawLine(Screen, left + 2, top + 7, left + 7, top + 2, GuiBlack);
    bool pressed = window->flags & WF_CLOSING;
    DrawBevel(left, top, CLOSE_BOX_SIZE, CLOSE_BOX_SIZE, pressed ? GuiDarkGrey : GuiWhite,
              pressed ? GuiWhite : GuiDarkGrey);
}

void DrawFrame(const Window* window, WindowValue origin)
{
    if (!(window->flags & WF_VISIBLE))
        return;
    int32_t ax = PointX(origin) + window->x;
    int32_t ay = PointY(origin) + window->y;
    FillRect(Screen, ax, ay, window->width, window->height, GuiGrey);
    if (window->flags & WF_TITLE)
        DrawTitleBar(window, ax, ay);
    if (window->flags & WF_EXTRA)
        DrawCloseBox(window, ax, ay);
    if (window->flags & WF_BORDER)
        DrawBevel(ax, ay, window->width, window->height, GuiWhite, GuiDarkGrey);
}

}  // namespace

int32_t WindowHandler(Window* window, int32_t message, WindowValue value)
{
    switch (message) {
    case MSG_DRAW:
        DrawFrame(window, value);
        return 0;
    case MSG_RESIZE:
        window->width = SizeWidth(value);
        window->height = SizeHeight(value);
        return 0;
    case MSG_MOVE:
        window->x = PointX(value);
        window->y = PointY(value);
        return 0;
    default:
        return DefaultHandler(window, message, value);
    }
}
