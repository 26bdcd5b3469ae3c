// The map view on the built kelp, headless, driven as a user drives it: the
// tiles shown in 4BPP, M, the map's offset and size typed into the dialog;
// the frames it shows against a model (the main view's, its tile area the
// map read apart from the editor, its status lines the map's), a pick, a
// stroke and EDIT stored un-flipped into the one tile, undone, and the tile
// view it returns to; and what the dialog refuses.
#include <cstdio>
#include <filesystem>

#include "editor/dialogs/dialog_model.h"
#include "editor/maps/map_reading.h"
#include "editor/scenes/scene_fixtures.h"
#include "editor/view/view_script.h"

namespace {

namespace fs = std::filesystem;

// The "Map" dialog at (60, 60): its fields, the tiles button, OK.
constexpr Point MAP_OFFSET_FIELD = {150, 88};
constexpr Point MAP_SIZE_FIELD_END = {166, 108};  // a click there puts the caret after the text
constexpr Point MAP_TILES_BUTTON = {210, 108};
constexpr Point MAP_OK = {232, 129};
// Out of the map's, the grid's and the palette's way.
constexpr Point AWAY = {300, 100};

// Shows the tiles from `offset` with Goto.
std::vector<std::string> GoTo(const std::string& offset)
{
    return {Click(MenuCell(0)), "wait 2", Click(GotoField()), "type " + offset, "key Enter", "wait 2"};
}

// M, the map's offset and size typed over what the dialog holds, OK.
std::vector<std::string> OpenMap(const std::string& offset, const std::string& size, bool tile16 = false)
{
    std::vector<std::string> script = {"key M", "wait 3", Click(MAP_OFFSET_FIELD), "type " + offset,
                                       Click(MAP_SIZE_FIELD_END)};
    for (int i = 0; i < 5; ++i)
        script.push_back("key Backspace");
    script.push_back("type " + size);
    if (tile16)
        script.push_back(Click(MAP_TILES_BUTTON));
    Append(script, {Click(MAP_OK), "wait 3", Move(AWAY), "wait 2"});
    return script;
}

// What the map view shows beyond the main view behind it.
struct MapModel {
    size_t mapAt;
    bool wide = false, tall = false, tile16 = false;
    int left = 0, top = 0;  // the cell at the top left
    // The picked cell and its quarter, framed when shown; the cell the
    // status lines tell of (the pointer's, else the picked one).
    int pickColumn = -1, pickRow = -1, pickAcross = 0, pickDown = 0;
    int toldColumn = -1, toldRow = -1, toldAcross = 0, toldDown = 0;
};

MapReading ReadingOf(const MapModel& model, const std::vector<uint8_t>& rom, const ViewModel& behind)
{
    return MapReading{rom, model.mapAt, size_t(behind.offset), BUILTIN_BITS[behind.slot], model.wide, model.tall,
                      model.tile16};
}

std::vector<uint8_t> ExpectedMapFrame(const MapModel& model, const ViewModel& behind, const std::vector<uint8_t>& rom,
                                      const PngFile& shot)
{
    FramePainter painter(PaletteOfShot(shot));
    painter.View(behind, rom);
    const MapReading map = ReadingOf(model, rom, behind);
    const int cell = map.Cell();
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 128; ++x)
            painter.Put(x, y, map.Pixel(model.left * cell + x, model.top * cell + y));
    // The tile view's status lines give way to the map's (down to the menu bar).
    painter.Fill(0, 160, 140, 32, 0);
    char line[64];
    std::snprintf(line, sizeof line, "MAP %.6zX %dx%d", model.mapAt, map.Columns(), map.Rows());
    painter.Text(FixedFont, line, 0, 160, painter.White());
    const std::string tiles = std::string(FORMAT_NAMES[behind.slot]) + (model.tile16 ? " 16x16" : "");
    if (model.toldColumn < 0) {
        painter.Text(FixedFont, tiles, 0, 180, painter.White());
    } else {
        const unsigned entry = map.Entry(model.toldColumn, model.toldRow);
        const MapReading::Shown shown = map.At(model.toldColumn * cell + model.toldAcross * 8,
                                               model.toldRow * cell + model.toldDown * 8);
        std::snprintf(line, sizeof line, "T:%03X P:%u %c%c O:%u", unsigned(shown.tile), entry >> 10 & 7,
                      entry & 0x4000 ? 'H' : '-', entry & 0x8000 ? 'V' : '-', entry >> 13 & 1);
        painter.Text(FixedFont, line, 0, 170, painter.White());
        std::snprintf(line, sizeof line, "%d,%d %s", model.toldColumn, model.toldRow, tiles.c_str());
        painter.Text(FixedFont, line, 0, 180, painter.White());
    }
    if (model.pickColumn >= model.left && model.pickRow >= model.top)
        painter.Outline((model.pickColumn - model.left) * cell + model.pickAcross * 8 - 1,
                        (model.pickRow - model.top) * cell + model.pickDown * 8 - 1, 10, 10, painter.White());
    painter.Pointer(behind.mouseX, behind.mouseY);
    return painter.Pixels();
}

// The picked cell's 8 x 8 tile as the edit grid shows it: flipped, in its row.
std::array<uint8_t, 256> ShownTile(const MapReading& map, int column, int row, int across = 0, int down = 0)
{
    std::array<uint8_t, 256> tile{};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            tile[size_t(y * 16 + x)] = uint8_t(map.Pixel(column * map.Cell() + across * 8 + x,
                                                         row * map.Cell() + down * 8 + y));
    return tile;
}

class MapViewTest : public ::testing::Test {
protected:
    void Use(const std::string& scene)
    {
        romPath = folder / "game.sfc";
        fs::copy_file(SceneFixture("roms/" + scene + ".sfc"), romPath);
        rom = ReadBytes(romPath);
    }

    ScriptedRun Run(const std::vector<std::string>& script)
    {
        ScriptOptions options;
        options.directory = folder.Path();
        return RunScriptOn(romPath, script, options);
    }

    // The tile view the map's tiles are read from: `slot` from `offset`.
    ViewModel TilesAt(int slot, int offset) const
    {
        ViewModel view;
        view.slot = slot;
        view.offset = offset;
        view.mapped = true;  // the scenes' ROMs are LoROM images
        char address[16];
        std::snprintf(address, sizeof address, "$80:%04X", 0x8000 + offset);
        view.address = address;
        PointAt(view, AWAY);
        return view;
    }

    ::testing::AssertionResult MapShotIs(const ScriptedRun& run, const std::string& name, const MapModel& model,
                                         const ViewModel& behind, const std::vector<uint8_t>& romNow)
    {
        const PngFile& shot = run.Shot(name);
        return SameFrame(shot, ExpectedMapFrame(model, behind, romNow, shot), name);
    }

    ScratchFolder folder;
    std::string romPath;
    std::vector<uint8_t> rom;
};

// BG1 of the scene with flips and every palette row: its 64 x 32 map at
// 800, its tiles at 2800. The map shows arranged and scrolls; a click picks
// a flipped cell's tile as shown; a stroke in colour 5 of its row and EDIT
// store into that tile alone, un-flipped, and every cell with it shows it;
// Ctrl+Z takes it back; M returns to the tiles at 2800 with the tile
// picked, its grid as the ROM keeps it.
TEST_F(MapViewTest, ShowsTheMapAndEditStoresTheCellsTileUnflipped)
{
    Use("m1_bg1");
    const MapReading original{rom, 0x800, 0x2800, 4, true, false, false};
    // The cell picked: (4, 3) of the map, the area's (1, 1) once scrolled
    // by (3, 2). Its entry must be flipped for the test to show un-flipping.
    const unsigned entry = original.Entry(4, 3);
    ASSERT_NE(entry & 0xC000, 0u) << "cell (4, 3) is not flipped";
    const int row = int(entry >> 10 & 7), base = 16 * row;

    std::vector<std::string> script = {"key 3"};
    Append(script, GoTo("2800"));
    Append(script, OpenMap("800", "64x32"));
    Append(script, {"shot map", "key Right", "key Right", "key Right", "key Down", "key Down", "wait 2",
                    "shot scrolled", Click({12, 12}), "wait 2", Move(AWAY), "wait 2", "shot picked",
                    Click(PaletteCell(base + 5)), Click(GridCell(0, 0)), Click(GridCell(1, 0)), Click(EDIT_BUTTON),
                    Move(AWAY), "wait 2", "shot edited", Click(MenuCell(1)), "wait 2", Click(YES_BUTTON), "wait 3",
                    Move(AWAY), "press LCtrl", "key Z", "release LCtrl", "wait 2", "shot undone", "key M", "wait 3",
                    "shot back", "key Esc", "wait 3", Click(QUIT_YES_BUTTON)});
    const ScriptedRun run = Run(script);
    ASSERT_EQ(run.run.status, 0) << run.run.err;

    ViewModel behind = TilesAt(3, 0x2800);
    MapModel model{.mapAt = 0x800, .wide = true};
    EXPECT_TRUE(MapShotIs(run, "map", model, behind, rom));
    model.left = 3;
    model.top = 2;
    EXPECT_TRUE(MapShotIs(run, "scrolled", model, behind, rom));
    model.pickColumn = model.toldColumn = 4;
    model.pickRow = model.toldRow = 3;
    behind.editTile = ShownTile(original, 4, 3);
    EXPECT_TRUE(MapShotIs(run, "picked", model, behind, rom));

    // The stroke, stored: the tile's pixels at the grid's (0, 0) and (1, 0)
    // flipped back, colour 5 of the tile; nothing else of the ROM changed.
    const int tile = original.At(4 * 8, 3 * 8).tile;
    std::vector<uint8_t> edited = rom;
    for (int x : {0, 1}) {
        const MapReading::Shown shown = original.At(4 * 8 + x, 3 * 8);
        StoreReferencePixel(3, &edited.at(original.TileAt(tile)), 8, shown.tx, shown.ty, 5);
    }
    EXPECT_EQ(ReadBytes(romPath), edited) << "Save wrote the edit into tile " << tile << " alone";
    behind.editTile[0] = behind.editTile[1] = uint8_t(base + 5);
    behind.leftColor = base + 5;
    behind.editPressed = false;
    EXPECT_TRUE(MapShotIs(run, "edited", model, behind, edited));
    EXPECT_TRUE(MapShotIs(run, "undone", model, behind, rom));

    // Back in the tile view: the tiles at 2800, the tile picked where the
    // page shows it, the grid un-flipped out of its row, colour 5.
    ViewModel back = TilesAt(3, 0x2800);
    back.selectedColumn = tile % 16;
    back.selectedRow = tile / 16;
    back.leftColor = 5;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const MapReading::Shown shown = original.At(4 * 8 + x, 3 * 8 + y);
            back.editTile[size_t(shown.ty * 16 + shown.tx)] = uint8_t(behind.editTile[size_t(y * 16 + x)] & 15);
        }
    EXPECT_TRUE(ShotIs(run, "back", back, rom));
}

// BG2's map of 16 x 16 tiles: the button turns the dialog to them, each
// cell shows four tiles, a click picks the quarter under it. Goto then
// moves the map, not the tiles.
TEST_F(MapViewTest, SixteenBySixteenTilesAndGotoMovesTheMap)
{
    Use("m1_bg2");
    const MapReading original{rom, 0x1800, 0x2A00, 4, false, false, true};
    std::vector<std::string> script = {"key 3"};
    Append(script, GoTo("2A00"));
    Append(script, OpenMap("1800", "32x32", true));
    Append(script, {"shot map", Click({16 + 12, 16 + 3}), "wait 2", Move({20, 20}), "wait 2", "shot picked"});
    Append(script, GoTo("1000"));
    Append(script, {Move(AWAY), "wait 2", "shot moved", "key Esc", "wait 3", "key Esc", "wait 2"});
    const ScriptedRun run = Run(script);
    ASSERT_EQ(run.run.status, 0) << run.run.err;

    ViewModel behind = TilesAt(3, 0x2A00);
    MapModel model{.mapAt = 0x1800, .tile16 = true};
    EXPECT_TRUE(MapShotIs(run, "map", model, behind, rom));
    // Cell (1, 1), its right-hand upper quarter; the pointer on cell (1, 1)'s
    // left-hand upper quarter.
    model.pickColumn = 1;
    model.pickRow = 1;
    model.pickAcross = 1;
    model.toldColumn = model.toldRow = 1;
    behind.editTile = ShownTile(original, 1, 1, 1, 0);
    PointAt(behind, {20, 20});
    EXPECT_TRUE(MapShotIs(run, "picked", model, behind, rom));
    // The map at 1000 now, its cells read from the same tiles; the pick
    // frames no cell of it.
    model.mapAt = 0x1000;
    model.pickColumn = model.pickRow = model.toldColumn = model.toldRow = -1;
    PointAt(behind, AWAY);
    EXPECT_TRUE(MapShotIs(run, "moved", model, behind, rom));
}

// What M refuses, each said in a message box, the tile view going on as it
// was: tiles of another format, an offset past the ROM's end, a size no
// map has.
TEST_F(MapViewTest, RefusalsAreSaidAndTheTileViewStays)
{
    Use("m1_bg1");
    const std::string format = "Maps name 2BPP, 4BPP or 8BPP tiles.";
    const std::string past = "009000 is past the ROM's end (008000).";
    const std::string size = "Size: 32x32, 64x32, 32x64 or 64x64.";
    std::vector<std::string> script = {"key M", "wait 3", "shot format", Click(MessageOk(format)), "wait 2",
                                       "key 3"};
    Append(script, OpenMap("9000", "32x32"));
    Append(script, {"shot past", Click(MessageOk(past)), "wait 2"});
    Append(script, OpenMap("800", "48x32"));
    Append(script, {"shot size", Click(MessageOk(size)), "wait 2", Move(AWAY), "wait 2", "shot stays", "key Esc",
                    "wait 2"});
    const ScriptedRun run = Run(script);
    ASSERT_EQ(run.run.status, 0) << run.run.err;
    EXPECT_TRUE(ShowsMessageBox(run.Shot("format"), format));
    EXPECT_TRUE(ShowsMessageBox(run.Shot("past"), past));
    EXPECT_TRUE(ShowsMessageBox(run.Shot("size"), size));
    ViewModel view = TilesAt(3, 0);
    EXPECT_TRUE(ShotIs(run, "stays", view, rom));
}

}  // namespace
