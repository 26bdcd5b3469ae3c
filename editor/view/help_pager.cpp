#include "editor/view/help_pager.h"

#include <algorithm>
#include <cstdint>

#include "editor/editor_state.h"
#include "editor/formats/tile_format.h"
#include "editor/view/help_pages.h"
#include "gfx/display/font.h"
#include "gfx/display/graphics_mode.h"
#include "gfx/gui/gui_colors.h"
#include "gfx/input/keyboard.h"
#include "gfx/input/mouse.h"
#include "platform/host/host.h"
#include "platform/idle.h"

namespace {

constexpr int PAGE_NUMBER_X = 250;
// A format's pages shown at most (an extension keeps fewer).
constexpr int MOST_FORMAT_PAGES = 64;
// What NextInput gives for a turn of the wheel: no key has this code.
constexpr int WHEEL_TURNED = -1;

// Esc is let go before the view runs again, so that the view does not take
// the same press as its own.
void WaitForEscUp()
{
    // A close request ends the wait even with the key still down, so closing cannot hang here.
    while (KeyState[KEY_ESC] && !HostCloseRequested())
        IdleWait();
}

void DrawPage(const char* const* pages, int page, int count)
{
    ClearScreen();
    DrawText(Screen, TextFont, pages[page], 0, 0, GuiWhite);
    PrintText(Screen, FieldFont, "P %d/%d", PAGE_NUMBER_X, 0, GuiWhite, page + 1, count);
    UpdateScreen();
}

// The format's pages, then this system's own, into `pages`; how many.
int GatherPages(const char* const* own, const char** pages)
{
    int count = 0;
    for (; own[count] && count < MOST_FORMAT_PAGES; ++count)
        pages[count] = own[count];
    for (const char* page : KelpHelpPages)
        pages[count++] = page;
    pages[count] = nullptr;
    return count;
}

// Waits for a key, whose code it gives, or a turn of the wheel: then
// WHEEL_TURNED, the notches in `notches`. Esc when the host asks the
// program to end.
int NextInput(int32_t* notches)
{
    for (;;) {
        if (KeysWaiting() != 0)
            return ReadKeyCode();
        if ((*notches = TakeMouseWheel()) != 0)
            return WHEEL_TURNED;
        if (HostCloseRequested())
            return KEY_ESC;
        IdleWait();
    }
}

}  // namespace

void ShowHelp()
{
    FlushKeys();
    const char* const* own = CurrentTileFormat().helpPages;
    if (!own) {
        WaitForEscUp();
        return;
    }
    if (!own[0])
        return;
    const char* pages[MOST_FORMAT_PAGES + MOST_KELP_HELP_PAGES + 1];
    const int count = GatherPages(own, pages);
    int page = 0;
    DrawPage(pages, page, count);
    TakeMouseWheel();
    for (;;) {
        int32_t notches = 0;
        switch (NextInput(&notches)) {
        case WHEEL_TURNED:
            page = static_cast<int>(std::clamp<int64_t>(int64_t{page} + notches, 0, count - 1));
            DrawPage(pages, page, count);
            break;
        case KEY_LEFT:
            if (page > 0)
                --page;
            DrawPage(pages, page, count);
            break;
        case KEY_RIGHT:
            if (pages[page + 1])
                ++page;
            DrawPage(pages, page, count);
            break;
        case KEY_ESC:
            WaitForEscUp();
            return;
        default:
            break;
        }
    }
}
