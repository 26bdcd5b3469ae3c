// ListBoxHandler: a vertical list of texts, one a row, with one selected
// item. It keeps its own copy of every text in an array that grows by one
// pointer at a time, tells its parent about row clicks with LB_SELECTED and,
// with WF_EXTRA, scrolls with a scroll bar of its own (id 80) along its right
// edge. Messages it does not handle go to DefaultHandler, which brings
// presses, drags and held buttons to the scroll bar.
#include <cstring>

#include "gfx/display/draw.h"
#include "gfx/display/error.h"
#include "gfx/display/font.h"
#include "gfx/display/image.h"
#include "gfx/gui/bevel.h"
#include "gfx/gui/gui_colors.h"
#include "gfx/gui/window.h"
#include "platform/memory.h"

namespace {

// The scroll bar covers the list's right 11 pixels.
constexpr int32_t SCROLL_BAR_WIDTH = 11;

int32_t Selected(const Window* list)
{
    return static_cast<int32_t>(list->data[LB_SELECTED_WORD]);
}
void SetSelected(Window* list, int32_t index)
{
    list->data[LB_SELECTED_WORD] = static_cast<uint32_t>(index);
}
char** Items(const Window* list)
{
    return reinterpret_cast<char**>(list->data[LB_ITEMS_WORD]);
}
int32_t Count(const Window* list)
{
    return static_cast<int32_t>(list->data[LB_COUNT_WORD]);
}
int32_t Slots(const Window* list)
{
    return static_cast<int32_t>(list->data[LB_SLOTS_WORD]);
}
int32_t Top(const Window* list)
{
    return static_cast<int32_t>(list->data[LB_TOP_WORD]);
}
void SetTop(Window* list, int32_t top)
{
    list->data[LB_TOP_WORD] = static_cast<uint32_t>(top);
}

Window* ScrollBar(const Window* list)
{
    return FindChild(const_cast<Window*>(list), LIST_SCROLL_BAR_ID);
}

// The bar's range follows the number of items.
void UpdateRange(Window* list)
{
    if (Window* bar = ScrollBar(list))
        SendMessage(bar, SB_SETRANGE, static_cast<uint32_t>(Count(list) - 1));
}

void ShowTopOnBar(Window* list)
{
    if (Window* bar = ScrollBar(list))
        SendMessage(bar, SB_SETPOS, static_cast<uint32_t>(Top(list)));
}

int32_t Create(Window* list)
{
    list->data[LB_ITEMS_WORD] = 0;
    list->data[LB_COUNT_WORD] = 0;
    list->data[LB_SLOTS_WORD] = 0;
    list->data[LB_TOP_WORD] = 0;
    if (!(list->flags & WF_EXTRA))
        return 0;
    Window* bar = NewWindow(list, nullptr, list->width - SCROLL_BAR_WIDTH, 0, SCROLL_BAR_WIDTH,
                            list->height, WF_VISIBLE | WF_EXTRA, LIST_SCROLL_BAR_ID,
                            ScrollBarHandler);
    return bar ? 0 : -1;
}

void FreeTexts(Window* list)
{
    for (int32_t i = 0; i < Count(list); ++i)
        FreeMemory(Items(list)[i]);
}

// Adds a copy of the text at the end or at the front. Without memory the
// list keeps its items, their order and its count.
int32_t AddText(Window* list, const char* text, bool atFront)
{
    int32_t count = Count(list);
    if (Slots(list) <= count) {
        auto* grown = static_cast<char**>(
            ResizeMemory(Items(list), sizeof(char*) * (static_cast<size_t>(Slots(list)) + 1)));
        if (!grown) {
            RaiseError(ERROR_MEMORY, "Not enough memory for adding a ListBox string.");
            return -1;
        }
        list->data[LB_ITEMS_WORD] = PointerValue(grown);
        list->data[LB_SLOTS_WORD] = static_cast<uint32_t>(Slots(list) + 1);
    }
    size_t length = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(AllocateMemory(length));
    if (!copy) {
        RaiseError(ERROR_MEMORY, "Not enough memory for adding a ListBox string.");
        return -1;
    }
    std::memcpy(copy, text, length);
    char** items = Items(list);
    if (atFront) {
        std::memmove(items + 1, items, sizeof(char*) * static_cast<size_t>(count));
        items[0] = copy;
    } else {
        items[count] = copy;
    }
    list->data[LB_COUNT_WORD] = static_cast<uint32_t>(count + 1);
    UpdateRange(list);
    return 0;
}

int32_t DeleteText(Window* list, uint32_t index)
{
    uint32_t count = static_cast<uint32_t>(Count(list));
    if (index >= count)
        return -1;
    char** items = Items(list);
    FreeMemory(items[index]);
    std::memmove(items + index, items + index + 1, sizeof(char*) * (count - index - 1));
    list->data[LB_COUNT_WORD] = count - 1;
    UpdateRange(list);
    return 0;
}

// The texts are freed; the array and its slots stay for the next items.
void Clear(Window* list)
{
    FreeTexts(list);
    SetSelected(list, 0);
    list->data[LB_COUNT_WORD] = 0;
    SetTop(list, 0);
}

// Negative indices select the first item, those past the end the last; in
// an empty list that leaves -1.
void Select(Window* list, int32_t index)
{
    if (index < 0)
        index = 0;
    if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(Count(list)))
        index = Count(list) - 1;
    SetSelected(list, index);
}

// `top` kept to an item that exists (0 in an empty list).
int32_t LimitTop(const Window* list, int32_t top)
{
    int32_t count = Count(list);
    if (static_cast<uint32_t>(top) >= static_cast<uint32_t>(count))
        top = count - 1;
    if (count == 0 || top < 0)
        top = 0;
    return top;
}

// A press on a row selects the item shown there; a press below the last item
// keeps the selection. Either way the parent hears of it, unless the press
// was on the scroll bar's column.
void ClickRow(Window* list, WindowValue point)
{
    int32_t px = PointX(point) - list->x;
    int32_t py = PointY(point) - list->y;
    if (ScrollBar(list) && px >= list->width - SCROLL_BAR_WIDTH)
        return;
    if (py >= list->height)
        return;
    uint32_t row = static_cast<uint32_t>(py) / static_cast<uint32_t>(TextFont->lineHeight);
    if (int64_t{row} < int64_t{Count(list)} - Top(list))
        SetSelected(list, Top(list) + static_cast<int32_t>(row));
    if (list->parent)
        SendMessage(list->parent, LB_SELECTED,
                    static_cast<uint32_t>(list->id) << 16 |
                        (static_cast<uint32_t>(Selected(list)) & 0xFFFF));
}

void DrawList(const Window* list, WindowValue origin)
{
    if (!(list->flags & WF_VISIBLE))
        return;
    int32_t ax = PointX(origin) + list->x;
    int32_t ay = PointY(origin) + list->y;
    int32_t lineHeight = TextFont->lineHeight;
    int32_t rows = (list->height - 2) / lineHeight;
    FillRect(Screen, ax, ay, list->width, list->height, GuiWhite);
    if (list->flags & WF_BORDER)
        DrawBevel(ax, ay, list->width, list->height, GuiDarkGrey, GuiLightGrey);
    int32_t shown = Selected(list) - Top(list);
    if (Count(list) != 0 && shown >= 0 && shown < rows)
        FillRect(Screen, ax + 1, ay + 1 + shown * lineHeight, list->width - 2, lineHeight,
                 GuiKhaki);
    for (int32_t i = 0; i < Count(list) - Top(list) && i < rows; ++i)
        DrawTextBox(Screen, TextFont, Items(list)[Top(list) + i], ax + 1, ay + 1 + i * lineHeight,
                    ax + list->width - 2, ay + 1 + (i + 1) * lineHeight, 0, GuiBlack);
}

}  // namespace

int32_t ListBoxHandler(Window* window, int32_t message, WindowValue value)
{
    switch (message) {
    case MSG_CREATE:
        return Create(window);
    case MSG_DESTROY:
        FreeTexts(window);
        FreeMemory(Items(window));
        window->data[LB_ITEMS_WORD] = 0;
        window->data[LB_COUNT_WORD] = 0;
        window->data[LB_SLOTS_WORD] = 0;
        return 0;
    case MSG_MOUSE_DOWN:
        ClickRow(window, value);
        return DefaultHandler(window, message, value);
    case MSG_DRAW:
        DrawList(window, value);
        return 0;
    case LB_ADD:
        return AddText(window, reinterpret_cast<const char*>(value), false);
    case LB_INSERT:
        return AddText(window, reinterpret_cast<const char*>(value), true);
    case LB_DELETE:
        return DeleteText(window, static_cast<uint32_t>(value));
    case LB_CLEAR:
        Clear(window);
        return 0;
    case LB_GETSEL:
        return Selected(window);
    case LB_SETSEL:
        Select(window, static_cast<int32_t>(value));
        return 0;
    case SB_LINE_UP:
        SetTop(window, Top(window) > 0 ? Top(window) - 1 : 0);
        ShowTopOnBar(window);
        return 0;
    case SB_LINE_DOWN:
        SetTop(window, LimitTop(window, Top(window) + 1));
        ShowTopOnBar(window);
        return 0;
    case SB_THUMB: {
        Window* bar = ScrollBar(window);
        SetTop(window, LimitTop(window, bar ? SendMessage(bar, SB_GETPOS, 0) : 0));
        return 0;
    }
    default:
        return DefaultHandler(window, message, value);
    }
}
