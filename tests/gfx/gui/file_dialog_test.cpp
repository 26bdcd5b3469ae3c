// The file dialog of the library on the editor's desktop, over real
// folders: its parts and their places, the lists it fills, and a user's
// clicks, one desktop step after another: a folder entered at one click with
// the list back at its top, a file's name put into the field, OK with and
// without a name, Cancel, a title that follows the folder, long names and
// long lists, and a dialog that cannot be made.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editor/dialogs/desktop_fixture.h"
#include "gfx/gui/file_list.h"
#include "gfx/gui/file_selector.h"
#include "support/in_directory.h"
#include "support/program_run.h"

namespace {

namespace fs = std::filesystem;

// Where the dialog of the palette commands lies: (20, 20), 200 x 150.
constexpr int32_t X = 20, Y = 20, W = 200, H = 150;
// A row of the lists: TextFont's line height.
const int32_t LINE = TextFont->lineHeight;

class FileDialogTest : public DesktopTest {
protected:
    void SetUp() override
    {
        DesktopTest::SetUp();
        back = fs::current_path();
        fs::current_path(folder.Path());
        directory = fs::canonical(folder.Path()).string();
    }
    void TearDown() override
    {
        // A dialog still open goes back to its folder as it is freed.
        DesktopTest::TearDown();
        fs::current_path(back);
        EXPECT_EQ(FileList, nullptr);
    }

    Window* Open(const char* title = "Load Palette", const char* patterns = "*.pal;*.cg")
    {
        Window* dialog = CreateFileDialog(desktop, patterns, title, X, Y, W, H, path, sizeof path, name, sizeof name);
        if (dialog)
            AddWindow(desktop, dialog);
        return dialog;
    }

    // A left click: its press in one step of the desktop, its release in the
    // next; the modal result of the second.
    int32_t Click(int32_t x, int32_t y)
    {
        PressAt(x, y);
        UpdateDesktop(desktop);
        ReleaseAt(x, y);
        return UpdateDesktop(desktop);
    }
    // Row `row` of the file list as shown.
    int32_t ClickRow(int row) { return Click(X + 20, Y + LINE + 25 + 1 + LINE * row + 3); }
    int32_t ClickOk() { return Click(X + W - 30, Y + H - 12); }
    int32_t ClickCancel() { return Click(X + W - 30, Y + H - 33); }

    Window* Child(Window* dialog, int32_t id) { return FindChild(dialog, id); }
    std::vector<std::string> Items(Window* dialog, int32_t id)
    {
        Window* list = Child(dialog, id);
        std::vector<std::string> items;
        auto** texts = reinterpret_cast<char**>(list->data[LB_ITEMS_WORD]);
        for (WindowValue i = 0; i < list->data[LB_COUNT_WORD]; ++i)
            items.push_back(texts[i]);
        return items;
    }
    std::string FieldText(Window* dialog)
    {
        char text[256] = "";
        SendMessage(Child(dialog, FILE_DIALOG_NAME_ID), TF_GETTEXT, PointerValue(text));
        return text;
    }

    ScratchFolder folder;
    fs::path back;
    std::string directory;
    char path[CHOSEN_PATH_SIZE] = "untouched";
    char name[FILE_ENTRY_NAME_SIZE] = "untouched";
};

using Strings = std::vector<std::string>;

struct Part {
    int32_t id;
    int32_t x, y, width, height;
    uint32_t flags;
    const char* title;
};

TEST_F(FileDialogTest, ItHasItsFiveChildrenInTheirPlaces)
{
    Window* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->id, 90);
    EXPECT_STREQ(dialog->title, "Load Palette");
    EXPECT_EQ(dialog->x, X);
    EXPECT_EQ(dialog->y, Y);
    EXPECT_EQ(dialog->width, W);
    EXPECT_EQ(dialog->height, H);
    EXPECT_EQ(dialog->flags & ~WF_ALLOCATED, 7u);
    const Part parts[] = {
        {95, W - 54, H - 43, 51, 19, 7, "Cancel"},
        {94, W - 54, H - 22, 51, 19, 7, "OK"},
        {93, W - 54, LINE + 25, 51, H - LINE - 70, 3, nullptr},
        {92, 3, LINE + 25, W - 60, H - 28 - LINE, 0x103, nullptr},
        {91, 3, 20, W - 6, LINE + 3, 3, nullptr},
    };
    Window* child = dialog->child;
    for (const Part& part : parts) {
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->id, part.id);
        EXPECT_EQ(child->x, part.x) << part.id;
        EXPECT_EQ(child->y, part.y) << part.id;
        EXPECT_EQ(child->width, part.width) << part.id;
        EXPECT_EQ(child->height, part.height) << part.id;
        EXPECT_EQ(child->flags & ~WF_ALLOCATED, part.flags) << part.id;
        if (part.title) {
            EXPECT_STREQ(child->title, part.title);
        }
        child = child->next;
    }
    EXPECT_EQ(child, nullptr);
    EXPECT_EQ(Items(dialog, 93), Strings{"C:"});
    EXPECT_EQ(SendMessage(Child(dialog, 93), LB_GETSEL, 0), 0);
}

TEST_F(FileDialogTest, ASmallDialogIsMadeOneHundredSquare)
{
    Window* dialog = CreateFileDialog(desktop, "*", nullptr, 0, 0, 40, 99, path, sizeof path, nullptr, 0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->width, 100);
    EXPECT_EQ(dialog->height, 100);
    FreeWindow(dialog);
}

TEST_F(FileDialogTest, TheListHoldsTheFoldersWithASlashThenTheFiles)
{
    fs::create_directory("SUB");
    for (const char* file : {"b.CG", "a.pal", "c.txt"})
        WriteBytes(file, {});
    Window* dialog = Open();
    EXPECT_EQ(Items(dialog, 92), (Strings{"./", "../", "SUB/", "a.pal", "b.CG"}));
}

// One click on a folder enters it: the list is read again and shown from
// its top, its bar too; the title, CurrentDir as the font shows it, follows.
TEST_F(FileDialogTest, AClickOnAFolderEntersItAndTheListStartsAtItsTop)
{
    for (int i = 0; i < 30; ++i)
        fs::create_directory("d" + std::to_string(10 + i));
    WriteBytes("d39/inner.pal", {});
    Window* dialog = Open(nullptr);
    EXPECT_EQ(std::string(dialog->title), directory);
    EXPECT_EQ(std::string(CurrentDir), directory);
    Window* list = Child(dialog, 92);
    // Scrolled down by 25 rows, the last folder is on the last of the
    // seven rows shown.
    for (int i = 0; i < 25; ++i)
        SendMessage(list, SB_LINE_DOWN, 0);
    ASSERT_EQ(list->data[LB_TOP_WORD], 25u);
    EXPECT_EQ(ClickRow(6), 0);
    EXPECT_EQ(std::string(CurrentDir), directory + "/d39");
    EXPECT_EQ(std::string(dialog->title), directory + "/d39");
    EXPECT_EQ(fs::current_path(), fs::path(directory) / "d39");
    EXPECT_EQ(Items(dialog, 92), (Strings{"./", "../", "inner.pal"}));
    EXPECT_EQ(list->data[LB_TOP_WORD], 0u);
    EXPECT_EQ(SendMessage(FindChild(list, LIST_SCROLL_BAR_ID), SB_GETPOS, 0), 0);
    EXPECT_EQ(FieldText(dialog), "");
    // And back up through "..".
    EXPECT_EQ(ClickRow(1), 0);
    EXPECT_EQ(std::string(CurrentDir), directory);
    EXPECT_EQ(Items(dialog, 92).size(), 32u);
}

TEST_F(FileDialogTest, AClickOnAFilePutsItsNameInTheFieldAndOkGivesItsPath)
{
    WriteBytes("a.pal", {});
    WriteBytes("b.cg", {});
    Window* dialog = Open();
    EXPECT_EQ(ClickRow(3), 0);
    EXPECT_EQ(FieldText(dialog), "b.cg");
    EXPECT_EQ(std::string(CurrentDir), directory);
    EXPECT_EQ(ClickOk(), FILE_DIALOG_CHOSEN);
    EXPECT_EQ(desktop->head, nullptr) << "the dialog is closed and freed";
    EXPECT_EQ(path, directory + "/b.cg");
    EXPECT_STREQ(name, "b.cg");
}

// Names show through the PC's character set (e circumflex, omega; "?" for
// a character it lacks), in the list, the field and a title that follows
// the folder; OK gives the file's own name while the field shows it as the
// click put it there, and what was typed once it is edited.
TEST_F(FileDialogTest, NamesShowInThePcsCharacterSetAndTheRealOneIsChosen)
{
    const std::string folderName = "\xC3\x89t\xC3\xA9";  // "Ete" with accents
    fs::create_directory(folderName);
    const std::string file = "For\xC3\xAAt \xCE\xA9 \xE6\x97\xA5.pal";
    WriteBytes(folderName + "/" + file, {});
    Window* dialog = Open(nullptr);
    EXPECT_EQ(Items(dialog, 92), (Strings{"./", "../", "\x90t\x82/"}));
    ASSERT_EQ(ClickRow(2), 0);
    EXPECT_EQ(std::string(dialog->title), directory + "/\x90t\x82");
    EXPECT_EQ(Items(dialog, 92), (Strings{"./", "../", "For\x88t \xEA ?.pal"}));
    ASSERT_EQ(ClickRow(2), 0);
    EXPECT_EQ(FieldText(dialog), "For\x88t \xEA ?.pal");
    EXPECT_EQ(ClickOk(), FILE_DIALOG_CHOSEN);
    EXPECT_EQ(path, directory + "/" + folderName + "/" + file);
    EXPECT_EQ(name, file);

    // Edited, the field's text is a name as typed.
    dialog = Open();
    ClickRow(2);
    SendMessage(Child(dialog, FILE_DIALOG_NAME_ID), TF_SETTEXT, PointerValue("other.pal"));
    EXPECT_EQ(ClickOk(), FILE_DIALOG_CHOSEN);
    EXPECT_STREQ(name, "other.pal");
}

TEST_F(FileDialogTest, OkWithAnEmptyFieldGivesAPathEndingInASlash)
{
    Open();
    EXPECT_EQ(ClickOk(), FILE_DIALOG_CHOSEN);
    EXPECT_EQ(path, directory + "/");
    EXPECT_STREQ(name, "");
}

// Cancel changes nothing, the folder the program works in included: after
// browsing into another, it is back where the dialog opened. OK stays
// where the user went.
TEST_F(FileDialogTest, CancelChangesNothing)
{
    fs::create_directory("SUB");
    WriteBytes("SUB/a.pal", {});
    Window* dialog = Open();
    ClickRow(2);
    ASSERT_EQ(fs::current_path(), fs::path(directory) / "SUB");
    ClickRow(2);
    ASSERT_EQ(FieldText(dialog), "a.pal");
    EXPECT_EQ(ClickCancel(), FILE_DIALOG_CANCELLED);
    EXPECT_EQ(desktop->head, nullptr);
    EXPECT_STREQ(path, "untouched");
    EXPECT_STREQ(name, "untouched");
    EXPECT_EQ(fs::current_path(), fs::path(directory));
    EXPECT_EQ(std::string(CurrentDir), directory);

    Open();
    ClickRow(2);
    EXPECT_EQ(ClickOk(), FILE_DIALOG_CHOSEN);
    EXPECT_EQ(fs::current_path(), fs::path(directory) / "SUB");
}

TEST_F(FileDialogTest, LongNamesAndLongListsAreKeptWhole)
{
    const std::string longName = std::string(200, 'p') + ".pal";
    WriteBytes(longName, {});
    for (int i = 0; i < 1100; ++i)
        WriteBytes("q" + std::to_string(1000 + i) + ".cg", {});
    Window* dialog = Open();
    const Strings items = Items(dialog, 92);
    ASSERT_EQ(items.size(), 1103u);
    EXPECT_EQ(items[2], longName);
    EXPECT_EQ(items.back(), "q2099.cg");
    ClickRow(2);
    EXPECT_EQ(FieldText(dialog), longName);
    EXPECT_EQ(ClickOk(), FILE_DIALOG_CHOSEN);
    EXPECT_EQ(path, directory + "/" + longName);
}

// A path that would not fit the caller's buffer is given as nothing, never
// cut to another file's name.
TEST_F(FileDialogTest, APathTooLongForTheBufferIsLeftEmpty)
{
    WriteBytes("a.pal", {});
    char small[8] = "x";
    Window* dialog = CreateFileDialog(desktop, "*.pal", "t", X, Y, W, H, small, sizeof small, nullptr, 0);
    AddWindow(desktop, dialog);
    ClickRow(2);
    EXPECT_EQ(ClickOk(), FILE_DIALOG_CHOSEN);
    EXPECT_STREQ(small, "");
}

TEST_F(FileDialogTest, ADialogThatCannotBeMadeLeavesNothing)
{
    const long before = LiveAllocations();
    // The dialog, its block, the field and its buffer, the lists (the file
    // list's scroll bar), the buttons, then FileList.
    for (long n = 1; n <= 2; ++n) {
        FailAllocationAt(n);
        EXPECT_EQ(CreateFileDialog(desktop, "*", "t", X, Y, W, H, path, sizeof path, name, sizeof name), nullptr)
            << n;
        EXPECT_EQ(LiveAllocations(), before) << n;
    }
    FailAllocationAt(10);
    EXPECT_EQ(CreateFileDialog(desktop, "*", "t", X, Y, W, H, path, sizeof path, name, sizeof name), nullptr);
    EXPECT_STREQ(ErrorText, "Can't allocate memory for FileList.");
    EXPECT_EQ(LiveAllocations(), before);
    EXPECT_EQ(FileList, nullptr);
}

}  // namespace
