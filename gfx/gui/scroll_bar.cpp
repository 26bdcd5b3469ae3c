// ScrollBarHandler: a vertical bar with an arrow button at each end and a
// draggable thumb between them. It turns presses, drags and held buttons
// into notifications to its parent, and converts between positions (0 to
// range) and thumb offsets (0 to travel pixels).
//
// Geometry of a bar h pixels high: the up button in rows 0-9, the down
// button in rows h - 10 to h - 1, the trough between. The thumb is
// h - (range + 20) pixels long but at least 5, so while the range is small
// it moves one pixel a position; its top is at row 10 + thumb.
#include <algorithm>

#include "gfx/display/draw.h"
#include "gfx/display/image.h"
#include "gfx/gui/bevel.h"
#include "gfx/gui/gui_colors.h"
#include "gfx/gui/window.h"

namespace {

constexpr int32_t BUTTON_HEIGHT = 10;
constexpr int32_t MINIMUM_THUMB = 5;

uint32_t Range(const Window* bar)
{
    return static_cast<uint32_t>(bar->data[SB_RANGE_WORD]);
}
int32_t Thumb(const Window* bar)
{
    return static_cast<int32_t>(bar->data[SB_THUMB_WORD]);
}
void SetThumb(Window* bar, int32_t thumb)
{
    bar->data[SB_THUMB_WORD] = static_cast<uint32_t>(thumb);
}

int32_t ThumbLength(const Window* bar)
{
    int64_t length = int64_t{bar->height} - (int64_t{Range(bar)} + 2 * BUTTON_HEIGHT);
    return static_cast<int32_t>(std::max<int64_t>(length, MINIMUM_THUMB));
}
int32_t Travel(const Window* bar)
{
    return bar->height - 2 * BUTTON_HEIGHT - ThumbLength(bar);
}

// The position the thumb shows; 0 when it cannot move.
int32_t Position(const Window* bar)
{
    int32_t travel = Travel(bar);
    if (travel <= 0)
        return 0;
    uint64_t thumb = static_cast<uint32_t>(Thumb(bar));
    return static_cast<int32_t>(Range(bar) * thumb / static_cast<uint32_t>(travel));
}

void SetPosition(Window* bar, uint32_t position)
{
    int32_t travel = Travel(bar);
    if (Range(bar) == 0 || travel <= 0) {
        SetThumb(bar, 0);
        return;
    }
    SetThumb(bar, static_cast<int32_t>(uint64_t{static_cast<uint32_t>(travel)} * position /
                                       Range(bar)));
}

// A notification to the parent with the bar's id in bits 16-31.
void Notify(Window* bar, int32_t message, int32_t low)
{
    if (bar->parent)
        SendMessage(bar->parent, message,
                    static_cast<uint32_t>(bar->id) << 16 | (static_cast<uint32_t>(low) & 0xFFFF));
}

// The three tests are independent: a bar too short to keep its parts apart
// may start more than one.
void Press(Window* bar, WindowValue point)
{
    int32_t bx = PointX(point) - bar->x;
    int32_t by = PointY(point) - bar->y;
    if (bx < 0 || bx >= bar->width)
        return;
    if (by >= 0 && by < BUTTON_HEIGHT) {
        bar->flags |= SB_UP_HELD;
        Notify(bar, SB_LINE_UP, 0);
    }
    if (by >= bar->height - BUTTON_HEIGHT && by < bar->height) {
        bar->flags |= SB_DOWN_HELD;
        Notify(bar, SB_LINE_DOWN, 0);
    }
    int32_t thumbTop = BUTTON_HEIGHT + Thumb(bar);
    if (by >= thumbTop && by < thumbTop + ThumbLength(bar)) {
        bar->flags |= SB_DRAGGING;
        bar->data[SB_DRAG_Y_WORD] = static_cast<uint32_t>(by);
        bar->data[SB_DRAG_THUMB_WORD] = static_cast<uint32_t>(Thumb(bar));
    }
}

void Drag(Window* bar, WindowValue point)
{
    if (!(bar->flags & SB_DRAGGING) || Range(bar) == 0)
        return;
    int32_t dragY = static_cast<int32_t>(bar->data[SB_DRAG_Y_WORD]);
    int32_t dragThumb = static_cast<int32_t>(bar->data[SB_DRAG_THUMB_WORD]);
    int32_t thumb = (PointY(point) - bar->y) - dragY + dragThumb;
    SetThumb(bar, std::clamp(thumb, 0, std::max(Travel(bar), 0)));
    Notify(bar, SB_THUMB, Position(bar));
}

// Held above or below the thumb, the bar pages every frame.
void Held(Window* bar, WindowValue point)
{
    if (bar->flags & SB_DRAGGING)
        return;
    int32_t by = PointY(point) - bar->y;
    int32_t thumbTop = BUTTON_HEIGHT + Thumb(bar);
    if (by < thumbTop)
        Notify(bar, SB_PAGE_UP, 0);
    else if (by > thumbTop + ThumbLength(bar))
        Notify(bar, SB_PAGE_DOWN, 0);
}

// An arrow button 10 pixels high at row `top`, pressed in while held.
void DrawArrowButton(int32_t ax, int32_t top, int32_t width, bool held)
{
    FillRect(Screen, ax, top, width, BUTTON_HEIGHT, GuiGrey);
    DrawBevel(ax, top, width, BUTTON_HEIGHT, held ? GuiDarkGrey : GuiWhite,
              held ? GuiWhite : GuiDarkGrey);
}

// A triangle of rows 1, 3 and 5 pixels wide centred on column cx, from row
// `tip` towards `base` (one row apart each).
void DrawArrow(int32_t cx, int32_t tip, int32_t step)
{
    for (int32_t row = 0; row < 3; ++row)
        for (int32_t dx = -row; dx <= row; ++dx)
            PutPixel(Screen, cx + dx, tip + step * row, GuiBlack);
}

void DrawBar(const Window* bar, WindowValue origin)
{
    if ((bar->flags & (WF_VISIBLE | WF_EXTRA)) != (WF_VISIBLE | WF_EXTRA))
        return;
    int32_t ax = PointX(origin) + bar->x;
    int32_t ay = PointY(origin) + bar->y;
    int32_t width = bar->width;
    int32_t height = bar->height;
    int32_t cx = (2 * ax + width) / 2;
    FillRect(Screen, ax, ay, width, height, GuiLightGrey);
    DrawArrowButton(ax, ay, width, bar->flags & SB_UP_HELD);
    DrawArrow(cx, ay + 3, 1);
    DrawArrowButton(ax, ay + height - BUTTON_HEIGHT, width, bar->flags & SB_DOWN_HELD);
    DrawArrow(cx, ay + height - 4, -1);
    if (Range(bar) != 0) {
        int32_t top = ay + BUTTON_HEIGHT + Thumb(bar);
        int32_t length = ThumbLength(bar);
        FillRect(Screen, ax, top, width, length, GuiGrey);
        DrawBevel(ax, top, width, length, GuiWhite, GuiDarkGrey);
    }
}

}  // namespace

int32_t ScrollBarHandler(Window* window, int32_t message, WindowValue value)
{
    switch (message) {
    case MSG_CREATE:
        window->data[SB_RANGE_WORD] = 0;
        break;
    case MSG_MOUSE_DOWN:
        Press(window, value);
        break;
    case MSG_MOUSE_UP:
    case MSG_MOUSE_DONE:
        window->flags &= ~(SB_UP_HELD | SB_DOWN_HELD | SB_DRAGGING);
        break;
    case MSG_MOUSE_DRAG:
        Drag(window, value);
        break;
    case MSG_MOUSE_HELD:
        Held(window, value);
        break;
    case MSG_DRAW:
        DrawBar(window, value);
        break;
    case SB_SETRANGE:
        window->data[SB_RANGE_WORD] = static_cast<uint32_t>(value);
        break;
    case SB_GETRANGE:
        return static_cast<int32_t>(Range(window));
    case SB_SETPOS:
        SetPosition(window, static_cast<uint32_t>(value));
        break;
    case SB_GETPOS:
        return Position(window);
    default:
        break;
    }
    return 0;
}
