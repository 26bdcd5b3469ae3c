// The edit grid's tools in the built kelp: H, V, R and Ctrl with an arrow
// move the picked tile's pixels in the grid (the view stays where it is)
// and EDIT stores them; R refuses a grid that is not square; Shift and a
// click fill an area with the button's colour; a drag paints every cell on
// its way, however fast the pointer went. The frames are the model's; the
// ROM file Save writes tells what EDIT stored.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <queue>
#include <string>
#include <vector>

#include "editor/dialogs/dialog_model.h"
#include "editor/editing/edit_script.h"
#include "editor/kelp_script.h"

namespace {

using Tile = std::array<uint8_t, 256>;

// The 8 x `height` pixels of an edit tile moved by `source`: pixel (x, y)
// takes the one at source(x, y).
Tile Moved(const Tile& tile, int height, const std::function<std::pair<int, int>(int, int)>& source)
{
    Tile out = tile;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < 8; ++x) {
            auto [sx, sy] = source(x, y);
            out[size_t(y * 16 + x)] = tile[size_t(sy * 16 + sx)];
        }
    return out;
}

struct GridKeyCase {
    const char* name;
    std::vector<std::string> keys;
    std::function<std::pair<int, int>(int, int)> source;  // of an 8 x 8 tile
};

void PrintTo(const GridKeyCase& c, std::ostream* os)
{
    *os << c.name;
}

class GridKeyTest : public ::testing::TestWithParam<GridKeyCase> {};

// The 4BPP tile at (3, 2) picked, the keys, a shot of the grid; EDIT and
// Save: the ROM holds the moved tile.
TEST_P(GridKeyTest, MovesThePickedTilesPixelsAndEditStoresThem)
{
    const GridKeyCase& c = GetParam();
    const std::vector<uint8_t> original = RandomRom(0x20000, 401);
    const RomOnDisk file(original);
    const std::string& path = file.path;
    std::vector<std::string> script = {"key 3", Click(TileCell(3, 2)), "wait 2"};
    Append(script, c.keys);
    Append(script, {"wait 2", "shot grid", Click(EDIT_BUTTON), Click(MenuCell(1)), Click(YES_BUTTON), "wait 3",
                    "key Esc"});
    ScriptedRun run = RunScriptOn(path, script);
    ASSERT_EQ(run.run.status, 0) << run.run.err;

    ViewModel view;
    view.slot = 3;
    std::vector<uint8_t> rom = original;
    Pick(view, rom, 3, 2);
    view.editTile = Moved(view.editTile, 8, c.source);
    EXPECT_TRUE(ShotIs(run, "grid", view, rom)) << "the grid, the view where it was";
    StoreShownTile(view, rom, 3, 2, view.editTile);
    EXPECT_TRUE(ReadBytes(path) == rom) << "EDIT did not store the moved tile";
}

const GridKeyCase GRID_KEY_CASES[] = {
    {"H", {"key H"}, [](int x, int y) { return std::pair{7 - x, y}; }},
    {"V", {"key V"}, [](int x, int y) { return std::pair{x, 7 - y}; }},
    // The top row becomes the right column.
    {"R", {"key R"}, [](int x, int y) { return std::pair{y, 7 - x}; }},
    {"RFourTimes", {"key R", "key R", "key R", "key R"}, [](int x, int y) { return std::pair{x, y}; }},
    {"HThenV", {"key H", "key V"}, [](int x, int y) { return std::pair{7 - x, 7 - y}; }},
    {"CtrlRight", WithCtrl("Right"), [](int x, int y) { return std::pair{(x + 7) % 8, y}; }},
    {"CtrlLeft", WithCtrl("Left", "RCtrl"), [](int x, int y) { return std::pair{(x + 1) % 8, y}; }},
    {"CtrlUp", WithCtrl("Up"), [](int x, int y) { return std::pair{x, (y + 1) % 8}; }},
    {"CtrlDownTwice", [] {
         std::vector<std::string> keys = WithCtrl("Down");
         Append(keys, WithCtrl("Down"));
         return keys;
     }(),
     [](int x, int y) { return std::pair{x, (y + 6) % 8}; }},
};

INSTANTIATE_TEST_SUITE_P(Keys, GridKeyTest, ::testing::ValuesIn(GRID_KEY_CASES),
                         [](const ::testing::TestParamInfo<GridKeyCase>& info) {
                             return std::string(info.param.name);
                         });

// R on a grid of 8 x 16 (2BPP, tiles 16 high) says why it does nothing; Ok
// gives the view back with the grid as it was.
TEST(GridToolsInKelpTest, RRefusesAGridThatIsNotSquare)
{
    const std::vector<uint8_t> original = RandomRom(0x20000, 409);
    std::vector<std::string> script = {"key 2"};
    for (int i = 0; i < 8; ++i)
        script.push_back("key ]");
    const std::string message = "Only a square grid turns (8 x 16).";
    Append(script, {Click(TileCell(4, 1, 16)), "wait 2", "key R", "wait 3", "shot box", Click(MessageOk(message)),
                    "wait 3", "shot after", "key Esc"});
    ScriptedRun run = RunScript(original, script);
    ASSERT_EQ(run.run.status, 0) << run.run.err;
    ViewModel view;
    view.slot = 2;
    view.height = 16;
    Pick(view, original, 4, 1);
    const PngFile& box = run.Shot("box");
    const Point at = TileCell(4, 1, 16);
    EXPECT_TRUE(SameFrame(box, ExpectedDialogFrame(view, original, box, at.x, at.y,
                                                   [&](DialogPainter& d) { d.MessageBox("Turn", message); }),
                          "box"));
    PointAt(view, MessageOk(message));
    EXPECT_TRUE(ShotIs(run, "after", view, original));
}

// The cells 4-connected to (x, y) that hold its colour take `colour`: the
// test's own walk.
void Fill(Tile& tile, int x, int y, uint8_t colour)
{
    const uint8_t replaced = tile[size_t(y * 16 + x)];
    if (replaced == colour)
        return;
    std::queue<std::pair<int, int>> waiting;
    waiting.push({x, y});
    while (!waiting.empty()) {
        auto [cx, cy] = waiting.front();
        waiting.pop();
        if (cx < 0 || cy < 0 || cx >= 8 || cy >= 8 || tile[size_t(cy * 16 + cx)] != replaced)
            continue;
        tile[size_t(cy * 16 + cx)] = colour;
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
            waiting.push({cx + dx, cy + dy});
    }
}

// In 2BPP (four colours, so areas of one colour are large), Shift and a
// left click fill with the left colour, Shift and a right click with the
// right one; a drag begun with Shift paints nothing more; the pick stays
// (Shift is no key of its own) and EDIT stores the filled tile.
TEST(GridToolsInKelpTest, ShiftAndAClickFillTheAreaWithTheButtonsColour)
{
    const std::vector<uint8_t> original = RandomRom(0x20000, 419);
    const RomOnDisk file(original);
    const std::string& path = file.path;
    ViewModel view;
    view.slot = 2;
    std::vector<uint8_t> rom = original;
    Pick(view, rom, 6, 4);
    Tile expected = view.editTile;
    const uint8_t left = static_cast<uint8_t>(expected[2 * 16 + 2] ^ 1);
    Fill(expected, 2, 2, left);
    const uint8_t right = static_cast<uint8_t>(expected[6 * 16 + 5] ^ 2);
    Fill(expected, 5, 6, right);
    ScriptedRun run = RunScriptOn(
        path, {"key 2", Click(TileCell(6, 4)), Click(PaletteCell(left)), Click(PaletteCell(right), "right"),
               "press LShift", Move(GridCell(2, 2)), "down left", Move(GridCell(7, 0)), Move(GridCell(0, 7)),
               "up left", Click(GridCell(5, 6), "right"), "release LShift", "wait 2", "shot filled",
               Click(EDIT_BUTTON), Click(MenuCell(1)), Click(YES_BUTTON), "wait 3", "key Esc"});
    ASSERT_EQ(run.run.status, 0) << run.run.err;
    view.editTile = expected;
    view.leftColor = left;
    view.rightColor = right;
    PointAt(view, GridCell(5, 6));
    EXPECT_TRUE(ShotIs(run, "filled", view, rom));
    StoreShownTile(view, rom, 6, 4, expected);
    EXPECT_TRUE(ReadBytes(path) == rom) << "EDIT did not store the filled tile";
}

// Moves of the pointer a frame apart, far across the grid: each paints the
// line from the last one, no cell skipped; on a tile of colour 0, in 4BPP.
TEST(GridToolsInKelpTest, ADragPaintsEveryCellOnItsWay)
{
    const std::vector<uint8_t> rom(0x20000, 0);
    ScriptedRun run = RunScript(rom, {"key 3", Click(TileCell(1, 1)), Click(PaletteCell(5)), Move(GridCell(0, 7)),
                                      "down left", Move(GridCell(7, 0)), Move(GridCell(7, 3)), Move(GridCell(0, 3)),
                                      "up left", "wait 2", "shot lines", "key Esc"});
    ASSERT_EQ(run.run.status, 0) << run.run.err;
    ViewModel view;
    view.slot = 3;
    Pick(view, rom, 1, 1);
    view.leftColor = 5;
    for (int i = 0; i < 8; ++i) {
        view.editTile[size_t((7 - i) * 16 + i)] = 5;  // the diagonal up to the right
        view.editTile[size_t(3 * 16 + i)] = 5;        // row 3, back to the left
    }
    for (int y = 0; y <= 3; ++y)
        view.editTile[size_t(y * 16 + 7)] = 5;  // down the right column
    PointAt(view, GridCell(0, 3));
    EXPECT_TRUE(ShotIs(run, "lines", view, rom));
}

}  // namespace
