/*
 * Builds a modal box sized from its message and runs it; its button sends DIALOG_OK to
 * ErrorBoxProc, whose EndDialog call gives RunModal the result that ends it.
 */
#include "editor/dialogs/message_box.h"

#include <cstring>

#include "editor/dialogs/dialog_parts.h"
#include "editor/dialogs/run_modal.h"
#include "editor/view/screen_layout.h"

namespace {

constexpr int32_t CHARACTER_WIDTH = 8;
constexpr int32_t MARGIN = 5;
constexpr int32_t OK_WIDTH = 25;

// Halves rounding down, negative values too.
int32_t HalfDown(int32_t value)
{
    // -3 gives -((1 + 3) / 2) = -2, where plain division would truncate to -1.
    return value >= 0 ? value / 2 : -((1 - value) / 2);
}

}  // namespace

void ShowError(const char* title, const char* message)
{
    const auto characters = static_cast<int32_t>(std::strlen(message));
    // Ten characters give 85 pixels, which puts the button at (85 - 25) / 2 = 30.
    const int32_t width = CHARACTER_WIDTH * characters + MARGIN;
    const int32_t left = HalfDown(VIEW_WIDTH - width);
    const WindowDescriptor box[] = {
        {.title = title, .x = left > 0 ? left : 0, .y = 75, .width = width, .height = 60,
         .flags = DIALOG_FLAGS, .id = DIALOG_NO_ID, .handler = ErrorBoxProc},
        {.title = message, .x = 2, .y = 20, .width = width, .height = 20, .flags = LABEL_FLAGS,
         .id = DIALOG_NO_ID, .handler = LabelHandler},
        {.title = "Ok", .x = HalfDown(width - OK_WIDTH), .y = 35, .width = OK_WIDTH, .height = 20,
         .flags = BUTTON_FLAGS, .id = DIALOG_OK, .handler = ButtonHandler},
        {},
    };
    RunModal(NewWindowFromTable(box));
}

int32_t ErrorBoxProc(Window* window, int32_t message, WindowValue value)
{
    // EndDialog only records the result and the close request, so the window still exists when
    // WindowHandler gets the message.
    if (message == DIALOG_OK)
        EndDialog(window, 1);
    return WindowHandler(window, message, value);
}
