// A palette file whose name is beyond ASCII in Load Pal's dialog on the
// built kelp, headless: the name shows in the GUI font through the PC's
// character set (e circumflex as code 88h, "?" for a character the set
// lacks), and OK loads the file of the real name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/dialogs/dialog_model.h"
#include "editor/kelp_script.h"

namespace {

// The palette commands' file dialog at (20, 20), 200 x 150: its name field
// (3, 20 inside it, one line of TextFont high), OK, and the rows of its
// file list.
constexpr Point FILE_OK = {190, 157};
Point FileRow(int row) { return {60, 60 + 14 * row + 6}; }
constexpr int LOAD_PAL = 2;

// The colour the display shows for an 8-bit component: the DAC keeps its
// top six bits, the picture widens them again.
int Shown(int component)
{
    const int dac = component >> 2;
    return dac << 2 | dac >> 4;
}

TEST(PaletteFileNamesTest, ANameBeyondAsciiShowsThroughTheCodePageAndLoads)
{
    ScratchFolder folder;
    const std::string romPath = folder / "rom.smc";
    WriteBytes(romPath, RandomRom(0x8000, 191));
    ScratchFolder palettes;
    // Every colour word pure red.
    std::vector<uint8_t> words;
    for (int i = 0; i < 256; ++i)
        words.insert(words.end(), {0x1F, 0x00});
    WriteBytes(palettes / "For\xC3\xAAt \xE6\x97\xA5.cg", words);
    ScriptOptions options;
    options.directory = palettes.Path().string();
    ScriptedRun run = RunScriptOn(romPath,
                                  {Click(MenuCell(LOAD_PAL)), "wait 2", Click(FileRow(2)), "wait 2", "shot field",
                                   Click(FILE_OK), "wait 5", "shot loaded", "key Esc", "wait 3",
                                   Click(QUIT_YES_BUTTON)},
                                  options);
    ASSERT_EQ(run.run.status, 0) << run.run.err;

    const PngFile& field = run.Shot("field");
    const auto palette = PaletteOfShot(field);
    FramePainter painter(palette);
    DialogPainter dialogs(painter, palette);
    const int x = 23, y = 40, w = 194, h = FixedFont.lineHeight + 3;
    dialogs.Field(x, y, w, h, "For\x88t ?.cg", false);
    for (int row = y; row < y + h; ++row)
        for (int column = x; column < x + w; ++column)
            ASSERT_EQ(field.bytes[size_t(row * 320 + column)], painter.Pixels()[size_t(row * 320 + column)])
                << "the field does not show the name as the font can at (" << column << ", " << row << ")";

    const PngFile& loaded = run.Shot("loaded");
    ASSERT_EQ(loaded.palette.size(), 256u);
    EXPECT_EQ(loaded.palette[7].red, Shown(248)) << "the file of the real name was not loaded";
    EXPECT_EQ(loaded.palette[7].green, 0);
}

}  // namespace
