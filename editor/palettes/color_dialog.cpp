// The palette editor's window and its handler.
#include "editor/palettes/color_dialog.h"

#include <cstdio>

#include "editor/dialogs/dialog_parts.h"
#include "editor/dialogs/run_modal.h"
#include "editor/editor_state.h"
#include "editor/gui_colors.h"
#include "editor/view/editor_keys.h"
#include "gfx/display/draw.h"
#include "gfx/display/font.h"
#include "gfx/display/image.h"
#include "gfx/gui/gui_colors.h"
#include "gfx/input/keyboard.h"
#include "gfx/io/palette.h"

namespace {

constexpr uint32_t PALETTE_WINDOW_FLAGS = WF_VISIBLE | WF_BORDER | WF_TITLE | WF_EXTRA;
constexpr uint32_t COLOR_BAR_FLAGS = WF_VISIBLE | WF_EXTRA;

constexpr int INDEX_WORD = 3;
// Set once the window holds its entry's levels: a window freed before that
// (it could not be made whole) stores nothing.
constexpr int READY_WORD = 4;
// Set by Esc: the window is freed storing nothing.
constexpr int CANCELLED_WORD = 5;

// A level L stands for the component 8 x L: the five bits of a SNES colour.
constexpr int LEVEL_STEP = 8;
constexpr int LEVEL_SHIFT = 3;

// The modal result of Esc (the close box's is 1).
constexpr int32_t RESULT_CANCELLED = 2;

// The display's entry as it was before the window opened, for Esc.
struct ShownEntry {
    int red = 0, green = 0, blue = 0;
};
ShownEntry EntryBefore;

constexpr int32_t SWATCH_SIZE = 32;
// The display's entry 255 is shown white once the palette editor closes.
constexpr int WHITE_ENTRY = 255;

// "Pal #255" and its NUL.
constexpr int TITLE_SIZE = 16;

// In the order of level words 0 to 2: EditColorCommand uses the position in this array as the word
// number.
constexpr int32_t BAR_IDS[] = {COLOR_BAR_RED_ID, COLOR_BAR_GREEN_ID, COLOR_BAR_BLUE_ID};

// Signed, so that one step below level 0 gives -1 for LineUp to catch instead of wrapping to a
// huge value.
int32_t Word(const Window* window, int word)
{
    return static_cast<int32_t>(window->data[word]);
}
void SetWord(Window* window, int word, int32_t value)
{
    window->data[word] = static_cast<uint32_t>(value);
}

// The display's entry of the edited index, from the three levels.
void Show(const Window* window)
{
    SetPaletteEntry(Word(window, INDEX_WORD), LEVEL_STEP * Word(window, 0), LEVEL_STEP * Word(window, 1),
                    LEVEL_STEP * Word(window, 2));
}

// A bar's position runs from 0 at its top: full strength is there.
void ShowOnBar(Window* window, int32_t id, int32_t level)
{
    if (Window* bar = FindChild(window, id))
        SendMessage(bar, SB_SETPOS, static_cast<uint32_t>(COLOR_LEVELS - level));
}

// The SNES colour word of the three levels.
uint32_t ColorWord(const Window* window)
{
    return static_cast<uint32_t>(Word(window, 2) << 10 | Word(window, 1) << 5 | Word(window, 0));
}

// The level word of the bar that sent `value`, or -1 for another sender.
int BarWord(WindowValue value)
{
    // The sender's id is in the high 16 bits. Id 102 gives word 2; id 99 gives -1 and is turned
    // away.
    const int32_t word = static_cast<int32_t>(value >> 16 & 0xFFFF) - COLOR_BAR_RED_ID;
    return word >= 0 && word < 3 ? word : -1;
}

// The arrow's step, `delta` levels, kept to 0-31.
void Step(Window* window, int word, int32_t delta)
{
    const int32_t level = Word(window, word) + delta;
    SetWord(window, word, level < 0 ? 0 : level > COLOR_LEVELS ? COLOR_LEVELS : level);
    ShowOnBar(window, COLOR_BAR_RED_ID + word, Word(window, word));
    Show(window);
}

void Thumb(Window* window, int word)
{
    Window* bar = FindChild(window, COLOR_BAR_RED_ID + word);
    SetWord(window, word, bar ? COLOR_LEVELS - SendMessage(bar, SB_GETPOS, 0) : 0);
    Show(window);
}

// Esc: the display's entry back as it was, nothing stored.
void Cancel(Window* window)
{
    SetWord(window, CANCELLED_WORD, 1);
    SetPaletteEntry(Word(window, INDEX_WORD), EntryBefore.red, EntryBefore.green, EntryBefore.blue);
    EndDialog(window, RESULT_CANCELLED);
}

// The levels, the swatch and under it the colour's word beside the bars;
// the window's frame is drawn first, the bars after.
void DrawReadout(const Window* window, WindowValue origin)
{
    const int32_t ax = window->x + PointX(origin), ay = window->y + PointY(origin);
    PrintText(Screen, TextFont, "R: %d\nG: %d\nB: %d", ax + 60, ay + 20, GuiWhite, Word(window, 0),
              Word(window, 1), Word(window, 2));
    PrintText(Screen, TextFont, "$%04X", ax + 60, ay + 94, GuiWhite, ColorWord(window));
    FillRect(Screen, ax + 60, ay + 60, SWATCH_SIZE, SWATCH_SIZE, static_cast<uint32_t>(Word(window, INDEX_WORD)));
}

// The colour goes into EditorPalette (its reserved byte kept) and the whole
// palette to the display, whose entry 255 stays white.
void StoreColor(const Window* window)
{
    PaletteEntry& entry = EditorPalette[Word(window, INDEX_WORD)];
    entry.red = static_cast<uint8_t>(LEVEL_STEP * Word(window, 0));
    entry.green = static_cast<uint8_t>(LEVEL_STEP * Word(window, 1));
    entry.blue = static_cast<uint8_t>(LEVEL_STEP * Word(window, 2));
    SetPalette(EditorPalette);
    SetPaletteEntry(WHITE_ENTRY, 255, 255, 255);
    SetGuiColors();
    SetDesktopValue(MainDesktop, DESKTOP_RESULT, 1);
}

}  // namespace

void EditColorCommand(int32_t index)
{
    if (index < 0 || index >= PALETTE_ENTRIES)
        return;
    char title[TITLE_SIZE];
    std::snprintf(title, sizeof title, "Pal #%d", index);
    const WindowDescriptor table[] = {
        {.title = title, .x = 50, .y = 25, .width = 105, .height = 110, .flags = PALETTE_WINDOW_FLAGS,
         .id = DIALOG_NO_ID, .handler = ColorDialogProc},
        {.title = nullptr, .x = 5, .y = 20, .width = 11, .height = 80, .flags = COLOR_BAR_FLAGS,
         .id = COLOR_BAR_RED_ID, .handler = ScrollBarHandler},
        {.title = nullptr, .x = 25, .y = 20, .width = 11, .height = 80, .flags = COLOR_BAR_FLAGS,
         .id = COLOR_BAR_GREEN_ID, .handler = ScrollBarHandler},
        {.title = nullptr, .x = 45, .y = 20, .width = 11, .height = 80, .flags = COLOR_BAR_FLAGS,
         .id = COLOR_BAR_BLUE_ID, .handler = ScrollBarHandler},
        {},
    };
    Window* window = NewWindowFromTable(table);
    if (!window)
        return;
    for (int32_t id : BAR_IDS)
        if (Window* bar = FindChild(window, id))
            SendMessage(bar, SB_SETRANGE, COLOR_LEVELS);
    const PaletteEntry& entry = EditorPalette[index];
    SetWord(window, 0, entry.red >> LEVEL_SHIFT);
    SetWord(window, 1, entry.green >> LEVEL_SHIFT);
    SetWord(window, 2, entry.blue >> LEVEL_SHIFT);
    SetWord(window, INDEX_WORD, index);
    SetWord(window, READY_WORD, 1);
    for (int word = 0; word < 3; ++word)
        ShowOnBar(window, BAR_IDS[word], Word(window, word));
    GetPaletteEntry(index, &EntryBefore.red, &EntryBefore.green, &EntryBefore.blue);
    // It takes keys at once, for Esc; none typed before it counts.
    window->flags |= WF_FOCUS;
    FlushKeys();
    if (RunModal(window) == RESULT_CANCELLED)
        WaitForKeyRelease(KEY_ESC);
}

int32_t ColorDialogProc(Window* window, int32_t message, WindowValue value)
{
    switch (message) {
    case MSG_DRAW:
        WindowHandler(window, message, value);
        if (window->flags & WF_VISIBLE)
            DrawReadout(window, value);
        return 0;
    case MSG_KEY:
        if (static_cast<uint8_t>(value >> 16) == KEY_ESC)
            Cancel(window);
        return 0;
    case SB_LINE_UP:
        if (const int word = BarWord(value); word >= 0)
            Step(window, word, 1);
        break;
    case SB_LINE_DOWN:
        if (const int word = BarWord(value); word >= 0)
            Step(window, word, -1);
        break;
    case SB_THUMB:
        if (const int word = BarWord(value); word >= 0)
            Thumb(window, word);
        break;
    case MSG_DESTROY:
        if (Word(window, READY_WORD) && !Word(window, CANCELLED_WORD))
            StoreColor(window);
        break;
    default:
        break;
    }
    return WindowHandler(window, message, value);
}
