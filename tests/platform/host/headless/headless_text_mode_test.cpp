// kelp without a ROM name and without a terminal (standard input from
// /dev/null), headless: the ROM selector shows in the text mode's 640 x 400
// picture, checked cell by cell against the glyph table; the script's keys
// reach it through the keyboard BIOS; a ROM chosen opens in the editor in the
// same run; Esc leaves with status 1 and says nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "editor/kelp_script.h"
#include "editor/view/view_model.h"
#include "platform/host/png_file.h"
#include "platform/host/text_picture_model.h"

namespace {

namespace fs = std::filesystem;
using namespace text_picture_model;

struct SelectorRun {
    KelpRun run;
    std::vector<PngFile> shots;
};

// kelp with no argument in `directory`, headless, fed `script`; each "shot"
// line (without a file name) takes the next picture.
SelectorRun RunSelector(const std::string& directory, const std::vector<std::string>& script)
{
    ScratchFolder folder;
    std::ofstream input(folder / "input.txt");
    int shots = 0;
    for (const std::string& line : script)
        input << (line == "shot" ? "shot " + folder / ("shot" + std::to_string(shots++) + ".png") : line) << "\n";
    input.close();
    SelectorRun result;
    result.run = RunProgram({KELP}, 0, {{"KELP_VIDEO", "headless"}, {"KELP_INPUT", folder / "input.txt"}}, false,
                            directory);
    for (int i = 0; i < shots; ++i) {
        PngFile png;
        EXPECT_TRUE(ReadPngFile((folder / ("shot" + std::to_string(i) + ".png")).c_str(), &png)) << "no shot " << i;
        result.shots.push_back(std::move(png));
    }
    return result;
}

::testing::AssertionResult Shows(const PngFile& shot, const TextScreenModel& model, const std::string& name)
{
    if (shot.colorType != PNG_COLOR_TYPE_RGB)
        return ::testing::AssertionFailure() << name << ": not an RGB picture";
    return ShowsTextScreen(int(shot.width), int(shot.height),
                           [&](int x, int y) { return shot.Rgb(uint32_t(x), uint32_t(y)); }, model,
                           CurrentTestName() + "-" + name);
}

class HeadlessTextModeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directory(folder_ / "SUB");
        for (const char* name : {"b.SMC", "A.fig", "d.SWC", "notes.txt"})
            WriteBytes(folder_ / name, {});
        rom_ = RandomRom(0x8000, 171);
        WriteBytes(folder_ / "c.sfc", rom_);
    }
    std::string Folder() const { return folder_.Path().string(); }

    ScratchFolder folder_;
    std::vector<uint8_t> rom_;
    // The selector's own order: folders first, then the ROMs by name.
    const std::vector<std::string> entries_ = {"./", "../", "SUB/", "A.fig", "b.SMC", "c.sfc", "d.SWC"};
};

// The first line of the script waits until the selector reads its first key,
// so a first shot shows the drawn selector.
TEST_F(HeadlessTextModeTest, TheSelectorShowsInThePictureAndEscLeaves)
{
    SelectorRun selector =
        RunSelector(Folder(), {"shot", "key Down", "key Down", "key Down", "shot", "key Tab", "shot", "key Esc"});
    EXPECT_EQ(selector.run.status, 1);
    EXPECT_EQ(selector.run.out, "");
    EXPECT_EQ(selector.run.err, "");
    ASSERT_EQ(selector.shots.size(), 3u);
    EXPECT_TRUE(Shows(selector.shots[0], SelectorScreen(entries_, 0), "first"));
    EXPECT_TRUE(Shows(selector.shots[1], SelectorScreen(entries_, 3), "down"));
    EXPECT_TRUE(Shows(selector.shots[2], SelectorScreen(entries_, -1), "drives"));
}

TEST_F(HeadlessTextModeTest, DownAndEnterOnARomOpenTheEditorInTheSameRun)
{
    SelectorRun selector = RunSelector(
        Folder(), {"key Down", "key Down", "key Down", "key Down", "key Down", "key Enter", "wait 3", "shot", "key Esc"});
    EXPECT_EQ(selector.run.status, 0) << selector.run.err;
    EXPECT_EQ(selector.run.out.rfind("Kelp v1.00b3 - SNES Graphics Editor\n", 0), 0u) << selector.run.out;
    ASSERT_EQ(selector.shots.size(), 1u);
    const PngFile& view = selector.shots[0];
    ASSERT_EQ(view.width, 320u);
    ASSERT_EQ(view.height, 200u);
    EXPECT_TRUE(SameFrame(view, ExpectedFrame(ViewModel{}, rom_, view), "view"));
}

// Keys typed as text reach the selector as the keyboard BIOS types them: the
// letters and Shift change nothing there, Enter on a folder enters it.
TEST_F(HeadlessTextModeTest, EnterOnAFolderEntersIt)
{
    WriteBytes(folder_ / "SUB/inner.smc", {});
    SelectorRun selector =
        RunSelector(Folder(), {"type Hi!", "key Down", "key Down", "key Enter", "wait 1", "shot", "close"});
    EXPECT_EQ(selector.run.status, 1) << selector.run.err;
    ASSERT_EQ(selector.shots.size(), 1u);
    EXPECT_TRUE(Shows(selector.shots[0], SelectorScreen({"./", "../", "inner.smc"}, 0), "inside"));
}

// A ROM chosen in the picture that cannot be loaded: the reason shows there
// until a key is pressed, for a user who reads no standard error, and kelp
// ends with status 1 as it does on a terminal.
TEST(HeadlessTextModeFailureTest, ARomThatCannotBeLoadedIsNamedInThePicture)
{
    ScratchFolder folder;
    const std::string fifo = folder / "a.smc";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string shown = fs::canonical(fifo).string() + ": File was not found.";
    SelectorRun selector =
        RunSelector(folder.Path().string(), {"key Down", "key Down", "key Enter", "wait 3", "shot", "key Space"});
    EXPECT_EQ(selector.run.status, 1);
    EXPECT_EQ(selector.run.err, shown + "\n");
    ASSERT_EQ(selector.shots.size(), 1u);
    TextScreenModel screen;
    screen.Write(0, 0, shown);
    screen.Write(2, 0, "Press a key to end.");
    EXPECT_TRUE(Shows(selector.shots[0], screen, "failure"));
}

}  // namespace
