#include "editor/dialogs/question_box.h"

#include "editor/dialogs/dialog_parts.h"
#include "editor/dialogs/run_modal.h"

namespace {

constexpr int32_t ANSWER_YES = 1;
constexpr int32_t ANSWER_NO = 2;

}  // namespace

bool AskYesNo(const char* question)
{
    const WindowDescriptor box[] = {
        {.title = question, .x = 75, .y = 75, .width = 120, .height = 50, .flags = DIALOG_FLAGS,
         .id = DIALOG_NO_ID, .handler = YesNoDialogProc},
        {.title = "Yes", .x = 5, .y = 20, .width = 50, .height = 20, .flags = BUTTON_FLAGS,
         .id = DIALOG_OK, .handler = ButtonHandler},
        {.title = "No", .x = 60, .y = 20, .width = 50, .height = 20, .flags = BUTTON_FLAGS,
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
