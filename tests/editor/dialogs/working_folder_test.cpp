// The folders kelp works in, on the built kelp: browsing in the palette
// dialogs moves the working folder (as designed, once a file is chosen), yet
// a ROM opened by a relative path is still saved, and a script's pictures
// still land where the script said; a dialog left with Cancel puts the
// working folder back.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editor/dialogs/dialog_model.h"
#include "editor/kelp_script.h"
#include "editor/palettes/palette_dialogs.h"

namespace {

namespace fs = std::filesystem;

ino_t InodeOf(const std::string& path)
{
    struct stat status {};
    return stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

// kelp started in a folder holding "pals/a.cg" and "sub/rom.smc", given the
// ROM by its relative path.
class WorkingFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directory(folder.Path() / "pals");
        fs::create_directory(folder.Path() / "sub");
        WriteBytes(folder / "pals/a.cg", std::vector<uint8_t>(512, 0x21));
        WriteBytes(folder / "sub/rom.smc", RandomRom(0x8000, 29));
    }
    ScriptedRun Run(const std::vector<std::string>& script)
    {
        ScriptOptions options;
        options.directory = folder.Path().string();
        // A palette loaded is unsaved: Esc then asks, and Yes ends kelp.
        return RunScriptOn("sub/rom.smc", Steps({script, {"key Esc", "wait 3", Click(QUIT_YES_BUTTON)}}), options);
    }

    ScratchFolder folder;
};

// The rows of the dialog's list in the start folder: "./", "../", "pals/",
// "sub/"; in "pals": "./", "../", "a.cg".
const Point PALS_ROW = FileRow(2);
const Point A_CG_ROW = FileRow(2);

TEST_F(WorkingFolderTest, CancelPutsTheWorkingFolderBack)
{
    ScriptedRun run = Run(Steps({{Click(MenuCell(LOAD_PAL)), "wait 2", Click(PALS_ROW), Click(FILE_CANCEL), SETTLE},
                                 Choose(SAVE_PAL, "out.cg"), {Click(TYPE_OK), SETTLE}}));
    EXPECT_EQ(run.run.status, 0) << run.run.err;
    EXPECT_TRUE(fs::exists(folder / "out.cg")) << "Save Pal did not write where kelp started";
    EXPECT_FALSE(fs::exists(folder / "pals/out.cg"));
}

// After a palette chosen in another folder, Save writes the ROM that was
// opened by its relative path, and a picture named without a folder goes
// to the folder kelp started in.
TEST_F(WorkingFolderTest, ARomOpenedByARelativePathIsSavedAfterBrowsing)
{
    const ino_t before = InodeOf(folder / "sub/rom.smc");
    // A leading blank keeps the shot's name as the script gives it.
    ScriptedRun run = Run(Steps({{Click(MenuCell(LOAD_PAL)), "wait 2", Click(PALS_ROW), Click(A_CG_ROW),
                                  Click(FILE_OK), SETTLE},
                                 {Click(MenuCell(1)), "wait 2", Click(YES_BUTTON), "wait 3", " shot view.png"}}));
    EXPECT_EQ(run.run.status, 0) << run.run.err;
    EXPECT_NE(InodeOf(folder / "sub/rom.smc"), before) << "the ROM was not saved";
    EXPECT_TRUE(fs::exists(folder / "view.png")) << "the picture went elsewhere";
    EXPECT_FALSE(fs::exists(folder / "pals/view.png"));
    EXPECT_FALSE(fs::exists(folder / "pals/sub"));
}

}  // namespace
