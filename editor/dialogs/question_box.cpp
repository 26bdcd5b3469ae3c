#include "editor/dialogs/question_box.h"

#include <algorithm>
#include <cstring>

#include "editor/dialogs/dialog_parts.h"
#include "editor/dialogs/run_modal.h"
#include "editor/view/screen_layout.h"

namespace {

constexpr int32_t ANSWER_YES = 1;
constexpr int32_t ANSWER_NO = 2;

constexpr int32_t BOX_X = 75;
constexpr int32_t BOX_WIDTH = 120;
// The title bar shows a character when it ends 15 pixels short of the right
// edge, from 2 pixels in; its font is 8 pixels a character.
constexpr int32_t TITLE_ROOM = 18;
constexpr int32_t TITLE_ADVANCE = 8;

// The box is 120 pixels wide, or as wide as its question needs, so that a
// longer question ("Quit without saving?") is shown whole rather than cut.
int32_t BoxWidth(const char* question)
{
    const auto length = static_cast<int32_t>(std::min<size_t>(std::strlen(question), VIEW_WIDTH));
    return std::clamp(TITLE_ADVANCE * length + TITLE_ROOM, BOX_WIDTH, VIEW_WIDTH);
}

}  // namespace

bool AskYesNo(const char* question)
{
    const int32_t width = BoxWidth(question);
    // A wider box moves left as far as it must to stay on the screen; its
    // buttons keep their places in the middle of it.
    const int32_t x = std::min(BOX_X, VIEW_WIDTH - width);
    const int32_t shift = (width - BOX_WIDTH) / 2;
    const WindowDescriptor box[] = {
        {.title = question, .x = x, .y = 75, .width = width, .height = 50, .flags = DIALOG_FLAGS,
         .id = DIALOG_NO_ID, .handler = YesNoDialogProc},
        {.title = "Yes", .x = 5 + shift, .y = 20, .width = 50, .height = 20, .flags = BUTTON_FLAGS,
         .id = DIALOG_OK, .handler = ButtonHandler},
        {.title = "No", .x = 60 + shift, .y = 20, .width = 50, .height = 20, .flags = BUTTON_FLAGS,
         .id = DIALOG_CANCEL, .handler = ButtonHandler},
        {},
    };
    return RunModal(NewWindowFromTable(box)) == ANSWER_YES;
}

int32_t YesNoDialogProc(Window* window, int32_t message, WindowValue value)
{
    if (message == DIALOG_OK)
        EndDialog(window, ANSWER_YES);
    else if (message == DIALOG_CANCEL)
        EndDialog(window, ANSWER_NO);
    return WindowHandler(window, message, value);
}
