// The modal loop and the editor's dialogs in the program's own parts: each
// frame the loop shows is kept, and the test's input for the next step is
// set after it, so a press and a release can come between the same two
// frames (a script gives each its own tick). The layouts of the dialogs,
// the message box's width rule, the answers, the Goto dialog's reading of
// its field, and what the loop does with the picture and a closed window.
#include <functional>
#include <string>
#include <vector>

#include "editor/dialogs/desktop_fixture.h"
#include "editor/dialogs/dialog_parts.h"
#include "editor/dialogs/goto_dialog.h"
#include "editor/dialogs/message_box.h"
#include "editor/dialogs/question_box.h"
#include "editor/dialogs/run_modal.h"
#include "gfx/display/graphics_mode.h"
#include "platform/host/host.h"

namespace {

class ModalTest : public ModalFramesTest<40> {
protected:
    // A click whose press and release both come before the next step.
    static void ClickAt(int32_t x, int32_t y)
    {
        PressAt(x, y);
        ReleaseAt(x, y);
    }

    static std::vector<int32_t> ChildIds(const Window* window)
    {
        std::vector<int32_t> ids;
        for (const Window* child = window->child; child; child = child->next)
            ids.push_back(child->id);
        return ids;
    }
};

struct Box {
    int32_t x, y, width, height;
    uint32_t flags;
    int32_t id;
};

void ExpectBox(const Window* window, const Box& box, const char* what)
{
    ASSERT_NE(window, nullptr) << what;
    EXPECT_EQ(window->x, box.x) << what;
    EXPECT_EQ(window->y, box.y) << what;
    EXPECT_EQ(window->width, box.width) << what;
    EXPECT_EQ(window->height, box.height) << what;
    EXPECT_EQ(window->flags & ~(WF_ALLOCATED | WF_FOCUS), box.flags) << what;
    EXPECT_EQ(window->id, box.id) << what;
}

TEST_F(ModalTest, TheQuestionBoxIsAnsweredByItsButtonsInTheStepTheyAreClicked)
{
    struct Case {
        int32_t x;  // inside Yes (80-129) or No (135-184)
        bool answer;
    };
    for (const Case& c : {Case{81, true}, Case{184, false}}) {
        frames.clear();
        afterFrame = {[&] {
            Window* box = MainDesktop->head;
            ExpectBox(box, {75, 75, 120, 50, 7, -1}, "box");
            EXPECT_STREQ(box->title, "Save?");
            EXPECT_EQ(ChildIds(box), (std::vector<int32_t>{101, 100}));
            ExpectBox(FindChild(box, 100), {5, 20, 50, 20, 7, 100}, "Yes");
            EXPECT_STREQ(FindChild(box, 100)->title, "Yes");
            ExpectBox(FindChild(box, 101), {60, 20, 50, 20, 7, 101}, "No");
            EXPECT_STREQ(FindChild(box, 101)->title, "No");
            ClickAt(c.x, 105);
        }};
        EXPECT_EQ(AskYesNo("Save?"), c.answer);
        EXPECT_EQ(frames.size(), 2u) << "the click of frame 1 ends the dialog in step 2";
        EXPECT_EQ(MainDesktop->head, nullptr);
        EXPECT_EQ(MainDesktop->count, 0);
    }
}

// A question longer than the box's title bar holds gets a box wide enough
// for it (8 pixels a character and 18 more), kept on the screen, the buttons
// in its middle; a question that fits keeps the 120-pixel box.
TEST_F(ModalTest, TheQuestionBoxWidensForALongQuestion)
{
    struct Case {
        std::string question;
        int32_t x, width, yesX;
    };
    const Case cases[] = {
        {"Overwrite?", 75, 120, 5},
        {std::string(12, 'q'), 75, 120, 5},
        {std::string(13, 'q'), 75, 122, 6},
        {"Quit without saving?", 75, 178, 34},
        {std::string(40, 'q'), 0, 320, 105},
    };
    for (const Case& c : cases) {
        frames.clear();
        afterFrame = {[&] {
            Window* box = MainDesktop->head;
            ExpectBox(box, {c.x, 75, c.width, 50, 7, -1}, "box");
            ExpectBox(FindChild(box, 100), {c.yesX, 20, 50, 20, 7, 100}, "Yes");
            ExpectBox(FindChild(box, 101), {c.yesX + 55, 20, 50, 20, 7, 101}, "No");
            ClickAt(c.x + c.yesX + 25, 105);
        }};
        EXPECT_TRUE(AskYesNo(c.question.c_str())) << c.question;
    }
}

// No key answers the question and a click on its face does nothing; the
// window closed (the program asked to end) counts as No, and the box goes.
TEST_F(ModalTest, OnlyTheButtonsOrTheWindowClosingEndTheQuestion)
{
    afterFrame = {
        [] { ClickAt(140, 80); },  // the title bar: focus
        [] { PushKeyCode(KEY_ENTER); },
        [] { PushKeyCode(KEY_ESC); },
        [] { PushKeyCode(0x15); },  // y
        [] { ClickAt(132, 110); },  // the face between the buttons
        [] {},
        [] { RequestHostClose(); },
    };
    EXPECT_FALSE(AskYesNo("Really?"));
    EXPECT_EQ(frames.size(), 7u);
    EXPECT_EQ(MainDesktop->head, nullptr);
}

// The box is 8 pixels a character and 5 wider, centred and kept on the
// screen; the label takes the box's width and Ok sits in its middle.
TEST_F(ModalTest, TheMessageBoxIsAsWideAsItsMessage)
{
    struct Case {
        std::string message;
        int32_t x, width, okX;
    };
    const Case cases[] = {
        {"Unable to save to rom.", 69, 181, 78},
        {std::string(40, 'm'), 0, 325, 150},
        {std::string(39, 'm'), 1, 317, 146},
        {"x", 153, 13, -6},
    };
    for (const Case& c : cases) {
        frames.clear();
        afterFrame = {[&] {
            Window* box = MainDesktop->head;
            ExpectBox(box, {c.x, 75, c.width, 60, 7, -1}, "box");
            EXPECT_STREQ(box->title, "Error");
            EXPECT_EQ(ChildIds(box), (std::vector<int32_t>{100, -1}));
            ExpectBox(box->child->next, {2, 20, c.width, 20, 1, -1}, "label");
            EXPECT_EQ(box->child->next->title, c.message.c_str());
            ExpectBox(box->child, {c.okX, 35, 25, 20, 7, 100}, "Ok");
            EXPECT_STREQ(box->child->title, "Ok");
            ClickAt(c.x + c.okX + 12, 75 + 35 + 10);
        }};
        ShowError("Error", c.message.c_str());
        EXPECT_EQ(frames.size(), 2u) << c.message;
    }
}

// A message of two lines (a failed save's reason under its message): as
// wide as the longer line, each line a label of its own 14 pixels below the
// one before, Ok and the bottom as much lower. A line feed with nothing
// after it makes no line.
TEST_F(ModalTest, EachLineOfAMessageIsALabelOfItsOwn)
{
    const std::string message = "Unable to save to rom.\nNo space left on device (in place)";
    afterFrame = {[&] {
        Window* box = MainDesktop->head;
        ExpectBox(box, {21, 75, 277, 74, 7, -1}, "box");
        EXPECT_EQ(ChildIds(box), (std::vector<int32_t>{100, -1, -1}));
        ExpectBox(box->child->next->next, {2, 20, 277, 20, 1, -1}, "first line");
        EXPECT_STREQ(box->child->next->next->title, "Unable to save to rom.");
        ExpectBox(box->child->next, {2, 34, 277, 20, 1, -1}, "second line");
        EXPECT_STREQ(box->child->next->title, "No space left on device (in place)");
        ExpectBox(box->child, {126, 49, 25, 20, 7, 100}, "Ok");
        ClickAt(21 + 126 + 12, 75 + 49 + 10);
    }};
    ShowError("Error", message.c_str());
    EXPECT_EQ(frames.size(), 2u);

    frames.clear();
    afterFrame = {[&] {
        // 33 characters, the line feed counted as the design's box counts it.
        ExpectBox(MainDesktop->head, {25, 75, 269, 60, 7, -1}, "box");
        ClickAt(25 + 122 + 12, 75 + 35 + 10);
    }};
    ShowError("Error", "Can not open file `palette' for.\n");
    EXPECT_EQ(frames.size(), 2u);
}

// Every step starts from the picture Screen held when the dialog opened, and
// Screen holds it again afterwards, whatever the steps drew.
TEST_F(ModalTest, TheLoopRestoresTheFrozenPictureEveryStepAndAtTheEnd)
{
    for (int i = 0; i < SCRATCH_BUFFER_SIZE; ++i)
        Screen->pixels[i] = static_cast<uint8_t>(i % 7 + 1);
    const std::vector<uint8_t> picture(Screen->pixels, Screen->pixels + SCRATCH_BUFFER_SIZE);
    // The title bar grabbed 51, 7 into the box and dragged to (15, 85).
    afterFrame = {[] { PressAt(120, 82); }, [] { MoveTo(66, 92); }, [] { ReleaseAt(66, 92); },
                  [] { ClickAt(15 + 78 + 12, 85 + 35 + 10); }};
    ShowError("Error", "Unable to save to rom.");
    ASSERT_EQ(frames.size(), 5u);
    // The box left (69, 75) in step 3: nothing of it stays there.
    const Box moved{15, 85, 181, 60, 0, 0};
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            const bool inBox = x >= moved.x && x < moved.x + moved.width && y >= moved.y && y < moved.y + moved.height;
            if (!inBox && frames[2][y * 320 + x] != picture[y * 320 + x]) {
                ADD_FAILURE() << "frame 3 differs from the picture at (" << x << ", " << y << ")";
                return;
            }
        }
    EXPECT_TRUE(std::equal(picture.begin(), picture.end(), Screen->pixels));
    EXPECT_EQ(frames.back(), picture) << "the last step draws no dialog";
}

// The window closed while a dialog runs: the dialog hears MSG_CLOSE, is
// freed and the loop gives 0, as for a dialog that leaves without a result.
int32_t CloseOnKey(Window* window, int32_t message, WindowValue value)
{
    MessageLog.push_back({window->id, message, value});
    if (message == MSG_KEY)
        SetDesktopValue(MainDesktop, DESKTOP_CLOSE_REQUEST, window->id);
    return WindowHandler(window, message, value);
}

TEST_F(ModalTest, TheLoopEndsWithZeroWhenTheDialogGoesWithoutAResult)
{
    afterFrame = {[] { RequestHostClose(); }};
    EXPECT_EQ(RunModal(NewWindow(nullptr, "A", 10, 10, 50, 50, 7, 5, CloseOnKey)), 0);
    EXPECT_EQ(LoggedOf(MSG_CLOSE), (std::vector<LoggedMessage>{{5, MSG_CLOSE, 0}}));
    EXPECT_EQ(MainDesktop->head, nullptr);

    ClearHostCloseRequest();
    frames.clear();
    Window* dialog = NewWindow(nullptr, "B", 10, 10, 50, 50, 7, 6, CloseOnKey);
    dialog->flags |= WF_FOCUS;
    afterFrame = {[] { PushKeyCode(0x1E); }};
    EXPECT_EQ(RunModal(dialog), 0);
    EXPECT_EQ(frames.size(), 2u);
    EXPECT_EQ(MainDesktop->head, nullptr);

    EXPECT_EQ(RunModal(nullptr), 0);
    EXPECT_EQ(frames.size(), 2u);
}

// A handler that gives a result but does not ask for its dialog to close:
// the loop ends with the result and closes the dialog itself.
int32_t ResultOnKey(Window* window, int32_t message, WindowValue value)
{
    MessageLog.push_back({window->id, message, value});
    if (message == MSG_KEY)
        SetDesktopValue(MainDesktop, DESKTOP_RESULT, 3);
    return WindowHandler(window, message, value);
}

TEST_F(ModalTest, NoDialogOutlivesItsLoop)
{
    Window* dialog = NewWindow(nullptr, "C", 10, 10, 50, 50, 7, 8, ResultOnKey);
    dialog->flags |= WF_FOCUS;
    afterFrame = {[] { PushKeyCode(0x1E); }};
    EXPECT_EQ(RunModal(dialog), 3);
    EXPECT_EQ(frames.size(), 2u);
    EXPECT_EQ(MainDesktop->head, nullptr);
    EXPECT_EQ(LoggedOf(MSG_CLOSE), (std::vector<LoggedMessage>{{8, MSG_CLOSE, 0}}));
}

// Eight characters: room for an address written $BB:AAAA.
TEST_F(ModalTest, TheGotoDialogHoldsAnEightCharacterField)
{
    Window* dialog = CreateGotoDialog();
    ExpectBox(dialog, {75, 75, 200, 60, 7, 200}, "dialog");
    EXPECT_STREQ(dialog->title, "Goto");
    EXPECT_EQ(ChildIds(dialog), (std::vector<int32_t>{101, 100, 201}));
    Window* field = FindChild(dialog, 201);
    ExpectBox(field, {2, 20, 196, 17, 3, 201}, "field");
    EXPECT_EQ(field->handler, HexFieldProc);
    EXPECT_EQ(SendMessage(field, TF_GETSIZE, 0), 9);
    ExpectBox(FindChild(dialog, 100), {160, 39, 25, 19, 7, 100}, "OK");
    EXPECT_STREQ(FindChild(dialog, 100)->title, "OK");
    ExpectBox(FindChild(dialog, 101), {100, 39, 55, 19, 7, 101}, "Cancel");
    EXPECT_STREQ(FindChild(dialog, 101)->title, "Cancel");
    FreeWindow(dialog);
}

// Whichever allocation fails (the dialog, the field, its buffer, a button,
// the field's resize to eight characters), there is no dialog and nothing is
// left allocated.
TEST_F(ModalTest, AGotoDialogThatCannotBeMadeLeavesNothing)
{
    const long before = LiveAllocations();
    for (long n = 1; n <= 6; ++n) {
        FailAllocationAt(n);
        EXPECT_EQ(CreateGotoDialog(), nullptr) << "allocation " << n;
        EXPECT_EQ(LiveAllocations(), before) << "allocation " << n;
    }
    FailAllocationAt(7);
    Window* dialog = CreateGotoDialog();
    EXPECT_NE(dialog, nullptr);
    FailAllocationAt(0);
    FreeWindow(dialog);
}

// OK reads the field as hexadecimal, Cancel leaves the offset; both end
// the dialog with 1 and ask for it to close.
TEST_F(ModalTest, TheGotoDialogReadsItsFieldOnOk)
{
    struct Case {
        const char* text;
        int32_t message;
        int32_t offset;
    };
    const Case cases[] = {
        {"1a0", DIALOG_OK, 0x1A0},    {"1A0", DIALOG_OK, 0x1A0}, {"", DIALOG_OK, 0},
        {"ffffff", DIALOG_OK, 0xFFFFFF}, {"000010", DIALOG_OK, 0x10}, {"1a0", DIALOG_CANCEL, 0x1234},
    };
    for (const Case& c : cases) {
        Window* dialog = CreateGotoDialog();
        SendMessage(FindChild(dialog, 201), TF_SETTEXT, PointerValue(c.text));
        RomOffset = 0x1234;
        DesktopState.closeRequest = 0;
        MainDesktop->result = 0;
        SendMessage(dialog, c.message, 0);
        EXPECT_EQ(RomOffset, c.offset) << c.text;
        EXPECT_EQ(MainDesktop->result, 1);
        EXPECT_EQ(DesktopState.closeRequest, 200);
        FreeWindow(dialog);
    }
    RomOffset = 0;
}

// The field takes hexadecimal digits and its editing keys; Enter asks the
// dialog to go; everything else is dropped before the field sees it.
TEST_F(ModalTest, TheHexFieldLetsOnlyDigitsAndEditingKeysThrough)
{
    struct Case {
        int code;
        int character;
        const char* text;  // after typing it behind "12"
    };
    const Case cases[] = {
        {0x1E, 'a', "12a"}, {0x21, 'F', "12F"}, {0x0B, '0', "120"}, {0x22, 'g', "12"},
        {0x02, '!', "12"},  {0x39, ' ', "12"},  {0x0C, '-', "12"},  {0x54, 0xFF85, "12"},
        {0x0E, 8, "1"},     {0x1C, 13, "12"},
    };
    for (const Case& c : cases) {
        Window* dialog = NewWindow(nullptr, nullptr, 0, 0, 200, 60, 7, 200, RecordingWindowHandler);
        Window* field = NewWindow(dialog, nullptr, 2, 20, 196, 17, 3, 201, HexFieldProc);
        SendMessage(field, TF_SETSIZE, 6);
        SendMessage(field, TF_SETTEXT, PointerValue("12"));
        SendMessage(field, MSG_MOUSE_DOWN, PackPoint(2 + 8 * 2, 25));  // the caret after "12"
        MessageLog.clear();
        SendMessage(field, MSG_KEY, static_cast<WindowValue>(c.code) << 16 | static_cast<uint16_t>(c.character));
        char text[8] = {};
        SendMessage(field, TF_GETTEXT, PointerValue(text));
        EXPECT_STREQ(text, c.text) << "key code " << c.code;
        EXPECT_EQ(LoggedOf(DIALOG_OK).size(), c.code == 0x1C ? 1u : 0u) << "key code " << c.code;
        FreeWindow(dialog);
    }
}

}  // namespace
