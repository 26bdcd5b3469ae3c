// TextFieldHandler's buffer: creating it, setting and reading the text,
// resizing, and running out of memory.
#include <algorithm>

#include "text_field_fixture.h"

namespace {

// Checks the text field's buffer through the messages that set, read and resize it, with two tests
// making an allocation fail on purpose. Most tests start from the focused single-line field of the
// fixture and compare the text, caret and anchor after each step. Sizes are reported in bytes with
// the terminator counted, so a 256-byte buffer holds 255 characters.
TEST_F(TextFieldTest, BuffersAre256BytesOr16KiBWhenMultiLine)
{
    MakeField();
    EXPECT_EQ(SendMessage(field, TF_GETSIZE, 0), 256);
    EXPECT_EQ(Text(), "");
    // The caret is the low 16 bits and the anchor the next 16, so one zero covers both.
    EXPECT_EQ(field->data[0], 0u);
    WindowTree multi(NewWindow(nullptr, nullptr, 0, 0, 100, 60, WF_VISIBLE | WF_EXTRA, 1,
                               TextFieldHandler));
    EXPECT_EQ(SendMessage(multi, TF_GETSIZE, 0), 16384);
}

TEST_F(TextFieldTest, SetTextCopiesCutsToTheBufferAndResetsTheCaret)
{
    MakeField();
    SetText("hello");
    // Moves the caret to 3 first, so that the reset to 0 can be seen.
    Press(KEY_RIGHT, 3);
    char original[] = "world";
    SetText(original);
    original[0] = 'W';  // the field keeps its own copy
    EXPECT_EQ(Text(), "world");
    EXPECT_EQ(Caret(), 0);
    EXPECT_EQ(Anchor(), 0);

    std::string longText(300, 'q');
    SetText(longText.c_str());
    EXPECT_EQ(Text(), std::string(255, 'q'));
    // The buffer's last byte is still its terminator.
    EXPECT_EQ(reinterpret_cast<char*>(field->data[1])[255], '\0');
}

TEST_F(TextFieldTest, SetSizeSixTakesSixCharacters)
{
    MakeField();
    // The size is set in characters but read back in bytes: 6 becomes 7 with the terminator.
    EXPECT_EQ(SendMessage(field, TF_SETSIZE, 6), 0);
    EXPECT_EQ(SendMessage(field, TF_GETSIZE, 0), 7);
    desktop->TypeText("1234567");
    EXPECT_EQ(Text(), "123456");
    SetText("abcdefghij");
    EXPECT_EQ(Text(), "abcdef");
}

TEST_F(TextFieldTest, ShrinkingBelowTheCaretKeepsEditsInsideTheText)
{
    MakeField();
    SetText("abcdefgh");
    Press(KEY_RIGHT, 8);
    {
        HeldKey shift(KEY_LEFT_SHIFT);
        Press(KEY_LEFT, 2);  // caret 6, anchor 8
    }
    ASSERT_EQ(SendMessage(field, TF_SETSIZE, 3), 0);
    EXPECT_EQ(Text(), "abc");
    // Caret 6 and anchor 8 now lie past the three characters left, yet Backspace must remove just
    // the "c" and leave both ends at 2.
    Press(KEY_BACKSPACE);
    EXPECT_EQ(Text(), "ab");
    EXPECT_EQ(Caret(), 2);
    EXPECT_EQ(Anchor(), 2);
    desktop->TypeText("z");
    EXPECT_EQ(Text(), "abz");

    // Growing again leaves the text and takes more.
    ASSERT_EQ(SendMessage(field, TF_SETSIZE, 10), 0);
    // Three characters are there already, so seven of the ten digits fit.
    desktop->TypeText("0123456789");
    EXPECT_EQ(Text(), "abz0123456");
}

TEST_F(TextFieldTest, ABufferThatCannotBeMadeRefusesTheField)
{
    WindowTree dialog(NewWindow(nullptr, "D", 0, 0, 100, 60, 7, -1, WindowHandler));
    // Armed after the dialog exists, so the count starts with the field's own allocations.
    FailAllocationAt(2);  // the record first, then the buffer
    EXPECT_EQ(NewWindow(dialog, nullptr, 2, 20, 96, 17, 3, 201, TextFieldHandler), nullptr);
    ExpectMemoryError("Cannot allocate a buffer for Text Field.");
    EXPECT_EQ(dialog->child, nullptr);
    EXPECT_EQ(LeakedBlocks(), 1);  // the dialog alone
}

TEST_F(TextFieldTest, AResizeWithoutMemoryKeepsTheOldBuffer)
{
    MakeField();
    SetText("keep me");
    WindowValue buffer = field->data[1];
    FailAllocationAt(1);
    // Four characters would cut "keep me", so a partly done resize would show in the text.
    EXPECT_EQ(SendMessage(field, TF_SETSIZE, 4), -1);
    ExpectMemoryError("Cannot resize edit buffer. Out of memory.");
    EXPECT_EQ(field->data[1], buffer);
    EXPECT_EQ(SendMessage(field, TF_GETSIZE, 0), 256);
    EXPECT_EQ(Text(), "keep me");
}

TEST_F(TextFieldTest, DestroyFreesTheBuffer)
{
    MakeField();
    SendMessage(field, TF_SETSIZE, 1000);
    FreeWindow(dialog);
    // Keeps TearDown from freeing the dialog a second time.
    dialog = nullptr;
    EXPECT_EQ(LeakedBlocks(), 0);
}

TEST_F(TextFieldTest, MessagesItDoesNotHandleChangeNothing)
{
    MakeField();
    SetText("abc");
    Press(KEY_RIGHT);
    WindowValue before[6];
    std::copy(std::begin(field->data), std::end(field->data), before);
    // The point (9, 9) differs from the field's x and width, so a move or resize acted on here
    // would show below.
    for (int32_t message : {MSG_MOUSE_UP, MSG_MOUSE_DONE, MSG_MOUSE_HELD, MSG_FOCUS, MSG_UNFOCUS,
                            MSG_MOVE, MSG_RESIZE, MSG_CLOSE, 24, 50})
        EXPECT_EQ(SendMessage(field, message, PackPoint(9, 9)), 0) << message;
    EXPECT_TRUE(std::equal(std::begin(before), std::end(before), std::begin(field->data)));
    EXPECT_EQ(field->x, 2);
    EXPECT_EQ(field->width, 196);
}

}  // namespace
