// kelptiles map export: the shared scene ROMs' maps, drawn from their ROM
// offsets, against the scenes' own layers as the renderer draws them from
// the genuine states; and what it does with a map or tiles the ROM does not
// hold, and with command lines it cannot take.
#include "editor/scenes/scene_readers.h"
#include "scene_maps.h"

namespace {

// The layer alone, drawn from the state, as colour indexes.
std::unique_ptr<ScenePicture> LayerOfState(const SceneMap& map, SceneState* scene)
{
    EXPECT_EQ(ReadSceneFile(StateOf(map).c_str(), scene), SCENE_READ_OK);
    auto picture = std::make_unique<ScenePicture>();
    EXPECT_EQ(RenderScene(*scene, SceneLayerBit(map.layer), picture.get()), SCENE_RENDERED);
    return picture;
}

class SceneMapExportTest : public ::testing::TestWithParam<SceneMap> {};

// Screen pixel (x, y) of the layer shows map pixel (x + HOFS, y + 1 + VOFS)
// of the whole map, wrapped: the exported picture must show the same index
// there, with the state's colours as its palette.
TEST_P(SceneMapExportTest, MapMatchesTheScenesOwnLayer)
{
    const SceneMap& map = GetParam();
    ScratchFolder folder;
    const std::string out = folder / "map.png";
    const ProgramRun run = RunTiles(MapCommand("export", map, SceneRom(map), out));
    ASSERT_EQ(run.status, 0) << run.err;
    PngFile picture;
    ASSERT_TRUE(ReadPngFile(out.c_str(), &picture));
    ASSERT_EQ(picture.colorType, PNG_COLOR_TYPE_PALETTE);
    const int cell = map.tile16 ? 16 : 8;
    const int columns = map.size[0] == '6' ? 64 : 32, rows = map.size[3] == '6' ? 64 : 32;
    ASSERT_EQ(picture.width, uint32_t(columns * cell));
    ASSERT_EQ(picture.height, uint32_t(rows * cell));
    auto scene = std::make_unique<SceneState>();
    const std::unique_ptr<ScenePicture> layer = LayerOfState(map, scene.get());
    const uint32_t hofs = scene->bghofs[map.layer] & 0x3FF, vofs = scene->bgvofs[map.layer] & 0x3FF;
    int differing = 0;
    for (int y = 0; y < SCENE_HEIGHT; ++y)
        for (int x = 0; x < SCENE_WIDTH; ++x) {
            const int mx = int((uint32_t(x) + hofs) % picture.width);
            const int my = int((uint32_t(y) + 1 + vofs) % picture.height);
            if (IndexAt(picture, mx, my) != layer->colors[y][x] && differing++ == 0)
                ADD_FAILURE() << "screen pixel (" << x << ", " << y << ") shows " << int(layer->colors[y][x])
                              << ", the map's (" << mx << ", " << my << ") " << int(IndexAt(picture, mx, my));
        }
    EXPECT_EQ(differing, 0);
    // The palette is the state's colour memory as Load Pal loads it and the
    // display shows it.
    const Bytes rom = ReadBytes(SceneRom(map));
    for (int i : {0, 1, 17, 255}) {
        const unsigned word = SceneColorWord(*scene, i);
        const auto shown = [](unsigned five) { return ShownComponent(uint8_t(five << 3)); };
        EXPECT_EQ(picture.palette.at(size_t(i)).red, shown(word & 31)) << "entry " << i;
        EXPECT_EQ(picture.palette.at(size_t(i)).blue, shown(word >> 10 & 31)) << "entry " << i;
    }
    EXPECT_NE(run.out.find(out + ": the " + map.size + " map at "), std::string::npos) << run.out;
}

INSTANTIATE_TEST_SUITE_P(Scenes, SceneMapExportTest, ::testing::ValuesIn(SCENE_MAPS),
                         [](const auto& info) { return std::string(info.param.scene); });

// A ROM of `size` bytes, every byte `fill`.
Bytes FilledRom(size_t size, uint8_t fill)
{
    return Bytes(size, fill);
}

void SetEntry(Bytes& rom, size_t mapAt, int index, unsigned entry)
{
    rom.at(mapAt + 2 * size_t(index)) = uint8_t(entry);
    rom.at(mapAt + 2 * size_t(index) + 1) = uint8_t(entry >> 8);
}

// A map whose end the ROM cuts off shows what there is and leaves the rest
// blank; an entry naming a tile past the ROM's end shows colour 0. Both are
// said on the way.
TEST(MapExportEdgesTest, WhatTheRomDoesNotHoldShowsBlank)
{
    ScratchFolder folder;
    // 4 KiB: the tiles (2BPP, 16 bytes each, all colour 3) from 0, the map
    // at F80, so its first 64 entries are in the ROM and no more.
    Bytes rom = FilledRom(0x1000, 0xFF);
    for (int i = 0; i < 64; ++i)
        SetEntry(rom, 0xF80, i, i == 5 ? 0x3FF : unsigned(i) | 1u << 10);
    WriteBytes(folder / "small.sfc", rom);
    const std::string out = folder / "map.png";
    const ProgramRun run = RunTiles({"map", "export", folder / "small.sfc", out, "--map", "F80", "--tiles", "0",
                                     "--format", "2bpp"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("the ROM ends after 64 of the map's 1024 entries; the rest show blank"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("1 entry names a tile past the ROM's end, drawn as colour 0"), std::string::npos)
        << run.out;
    PngFile picture;
    ASSERT_TRUE(ReadPngFile(out.c_str(), &picture));
    ASSERT_EQ(picture.width, 256u);
    for (int y = 0; y < 256; y += 7)
        for (int x = 0; x < 256; x += 3) {
            const int entry = y / 8 * 32 + x / 8;
            const int expected = entry >= 64 || entry == 5 ? 0 : 4 + 3;  // row 1, colour 3
            ASSERT_EQ(IndexAt(picture, x, y), expected) << "pixel (" << x << ", " << y << ")";
        }
}

// What export refuses: no picture is written, and the status says so.
TEST(MapExportEdgesTest, RefusalsWriteNoPicture)
{
    ScratchFolder folder;
    WriteBytes(folder / "small.sfc", FilledRom(0x1000, 0));
    const std::string out = folder / "map.png";
    struct Case {
        std::vector<std::string> options;
        int status;
        const char* says;
    };
    const Case cases[] = {
        {{"--map", "1000", "--tiles", "0", "--format", "4BPP"}, 1, "--map 001000 is past the end of"},
        {{"--map", "0", "--tiles", "2000", "--format", "4BPP"}, 1, "--tiles 002000 is past the end of"},
        {{"--map", "0", "--tiles", "0", "--format", "MODE7"}, 2, "--format MODE7: a map's tiles are 2BPP, 4BPP or 8BPP"},
        {{"--map", "0", "--tiles", "0", "--format", "4BPP", "--size", "32x48"}, 2, "--size 32x48: a map is 32x32"},
        {{"--tiles", "0", "--format", "4BPP"}, 2, "--map OFFSET: say where the map is"},
        {{"--map", "0", "--tiles", "0", "--format", "4BPP", "--dry-run"}, 2, "--dry-run: only import"},
        {{"--map", "$80:8000", "--tiles", "0", "--format", "4BPP"}, 1, "gives no SNES mapping"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = {"map", "export", folder / "small.sfc", out};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const ProgramRun run = RunTiles(arguments);
        SCOPED_TRACE(c.says);
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

}  // namespace
