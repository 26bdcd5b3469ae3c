#include "editor/dialogs/message_box.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "editor/dialogs/dialog_parts.h"
#include "editor/dialogs/run_modal.h"
#include "editor/view/screen_layout.h"

namespace {

constexpr int32_t CHARACTER_WIDTH = 8;
constexpr int32_t MARGIN = 5;
constexpr int32_t OK_WIDTH = 25;
// Each line after the first moves Ok and the box's bottom down by the
// font's line.
constexpr int32_t LINE_STEP = 14;

// Halves rounding down, negative values too.
int32_t HalfDown(int32_t value)
{
    // -3 gives -((1 + 3) / 2) = -2, where plain division would truncate to -1.
    return value >= 0 ? value / 2 : -((1 - value) / 2);
}

// The message's lines: the whole message when nothing follows its first
// line feed (the box is then the design's, its label the message itself),
// otherwise each line apart in `lines`, up to MESSAGE_LINES.
int SplitLines(const char* message, std::string (&lines)[MESSAGE_LINES], const char* (&texts)[MESSAGE_LINES])
{
    const char* feed = std::strchr(message, '\n');
    if (!feed || feed[1] == '\0') {
        texts[0] = message;
        return 1;
    }
    int count = 0;
    const char* start = message;
    while (count < MESSAGE_LINES) {
        const char* end = std::strchr(start, '\n');
        if (!end || count == MESSAGE_LINES - 1) {
            lines[count++] = start;
            break;
        }
        lines[count++].assign(start, end);
        start = end + 1;
    }
    while (count > 1 && lines[count - 1].empty())
        --count;
    for (int i = 0; i < count; ++i)
        texts[i] = lines[i].c_str();
    return count;
}

}  // namespace

void ShowError(const char* title, const char* message)
{
    std::string lines[MESSAGE_LINES];
    const char* texts[MESSAGE_LINES] = {};
    const int count = SplitLines(message, lines, texts);
    size_t widest = 0;
    for (int i = 0; i < count; ++i)
        widest = std::max(widest, std::strlen(texts[i]));
    const int32_t width = CHARACTER_WIDTH * static_cast<int32_t>(widest) + MARGIN;
    const int32_t left = HalfDown(VIEW_WIDTH - width);
    const int32_t below = LINE_STEP * (count - 1);
    WindowDescriptor box[MESSAGE_LINES + 3] = {
        {.title = title, .x = left > 0 ? left : 0, .y = 75, .width = width, .height = 60 + below,
         .flags = DIALOG_FLAGS, .id = DIALOG_NO_ID, .handler = ErrorBoxProc},
    };
    for (int i = 0; i < count; ++i)
        box[1 + i] = {.title = texts[i], .x = 2, .y = 20 + LINE_STEP * i, .width = width, .height = 20,
                      .flags = LABEL_FLAGS, .id = DIALOG_NO_ID, .handler = LabelHandler};
    box[1 + count] = {.title = "Ok", .x = HalfDown(width - OK_WIDTH), .y = 35 + below, .width = OK_WIDTH,
                      .height = 20, .flags = BUTTON_FLAGS, .id = DIALOG_OK, .handler = ButtonHandler};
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
