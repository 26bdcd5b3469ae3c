// kelptiles find on the genuine states and their ROMs: the best place it
// names for a tile is where the ROM keeps the block the program copied that
// tile from (the blocks' ROM offsets and VRAM addresses are the fixtures'
// own record), in the format of the layer's depth; and its refusals.
#include <sstream>

#include "editor/scenes/scene_fixtures.h"
#include "tiles_run.h"

namespace {

// A block of tiles the ROM copies into VRAM as it stands.
struct TileBlock {
    uint32_t romOffset;
    uint32_t vramWord;
    uint32_t size;
};

// The scene ROMs' tile blocks (mode 7's: the tiles' pixel bytes, which went
// into the high bytes of words 0 on).
const std::vector<TileBlock> MODE1_BLOCKS = {
    {0x2800, 0x1000, 512}, {0x2A00, 0x2000, 1024}, {0x2E00, 0x3000, 256}, {0x2F00, 0x4000, 4096},
    {0x3F00, 0x6000, 1024},
};
const std::vector<TileBlock> MODE3_BLOCKS = {{0x1800, 0x1000, 1024}, {0x1C00, 0x2000, 1024}};
const std::vector<TileBlock> MODE7_BLOCKS = {{0x4800, 0x0000, 1024}};

const std::vector<TileBlock>& BlocksOf(const std::string& scene)
{
    return scene[1] == '1' ? MODE1_BLOCKS : scene[1] == '3' ? MODE3_BLOCKS : MODE7_BLOCKS;
}

// Where the block that holds the tile at `vramWord` puts it in the ROM.
std::string ExpectedPlace(const std::string& scene, uint32_t vramWord)
{
    const bool mode7 = scene[1] == '7';
    for (const TileBlock& block : BlocksOf(scene)) {
        // Mode 7's tiles are 64 words a tile in VRAM and 64 bytes in the ROM.
        const uint32_t bytes = mode7 ? vramWord - block.vramWord : 2 * (vramWord - block.vramWord);
        if (vramWord >= block.vramWord && bytes < block.size) {
            char place[16];
            std::snprintf(place, sizeof place, "%06X", block.romOffset + bytes);
            return place;
        }
    }
    return "(no block holds VRAM word " + std::to_string(vramWord) + ")";
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class FindCommandTest : public ::testing::TestWithParam<std::string> {};

TEST_P(FindCommandTest, BestPlaceIsTheBlockTheTileWasCopiedFrom)
{
    const std::string& scene = GetParam();
    const std::string rom = SceneFixture("roms/" + scene + ".sfc");
    const char* format = scene[1] == '7' ? "MODE7" : nullptr;
    for (const SceneShot& shot : SceneShots(scene)) {
        for (int x : {8, 130, 250}) {
            for (int y : {5, 111, 220}) {
                SCOPED_TRACE(shot.emulator + " at " + std::to_string(x) + "," + std::to_string(y));
                const std::string at = std::to_string(x) + "," + std::to_string(y);
                const ProgramRun run = RunTiles({"find", rom, "--state", shot.state, "--at", at});
                if (run.status == 1 && run.err.find("backdrop") != std::string::npos)
                    continue;
                ASSERT_EQ(run.status, 0) << run.err;
                const std::vector<std::string> lines = Lines(run.out);
                ASSERT_GE(lines.size(), 2u) << run.out;
                unsigned word = 0;
                const size_t vram = lines[0].find("VRAM word ");
                ASSERT_NE(vram, std::string::npos) << lines[0];
                word = unsigned(std::stoul(lines[0].substr(vram + 10, 4), nullptr, 16));
                const int bits = lines[0].find("2 bits") != std::string::npos   ? 2
                                 : lines[0].find("4 bits") != std::string::npos ? 4
                                                                                 : 8;
                const std::string wanted = format ? format : bits == 2 ? "2BPP" : bits == 4 ? "4BPP" : "8BPP";
                EXPECT_EQ(lines[1], ExpectedPlace(scene, word) + " " + wanted) << lines[0];
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, FindCommandTest, ::testing::ValuesIn(SCENE_NAMES));

// Sprites of both tables, one off the left edge, one flipped both ways and
// one whose tile counters wrap: each one's tile found in its block.
TEST(FindCommandSpritesTest, SpriteTilesAreFoundInTheirBlocks)
{
    const std::string rom = SceneFixture("roms/m1_obj.sfc");
    for (const SceneShot& shot : SceneShots("m1_obj")) {
        for (const char* at : {"26,30", "4,140", "205,135", "95,165", "130,90"}) {
            SCOPED_TRACE(shot.emulator + " at " + at);
            const ProgramRun run = RunTiles({"find", rom, "--state", shot.state, "--at", at, "--layer", "obj"});
            ASSERT_EQ(run.status, 0) << run.err;
            const std::vector<std::string> lines = Lines(run.out);
            ASSERT_GE(lines.size(), 2u) << run.out;
            ASSERT_EQ(lines[0].rfind("OBJ tile ", 0), 0u) << lines[0];
            const unsigned word = unsigned(std::stoul(lines[0].substr(lines[0].find("VRAM word ") + 10, 4), nullptr, 16));
            EXPECT_EQ(lines[1], ExpectedPlace("m1_obj", word) + " 4BPP") << lines[0];
        }
    }
}

// Each layer of the scene with all of them, asked for by name at one pixel.
TEST(FindCommandLayersTest, EachLayerAskedForGivesItsOwnTile)
{
    const std::string rom = SceneFixture("roms/m1_all_obj.sfc");
    const std::string state = SceneFixture("snes9x/m1_all_obj.000");
    for (const char* layer : {"bg1", "BG2", "bg3"}) {
        SCOPED_TRACE(layer);
        const ProgramRun run = RunTiles({"find", rom, "--state", state, "--at", "100,100", "--layer", layer});
        ASSERT_EQ(run.status, 0) << run.err;
        std::string upper = layer;
        for (char& c : upper)
            c = char(std::toupper(c));
        EXPECT_EQ(run.out.rfind(upper + " tile ", 0), 0u) << run.out;
    }
    const ProgramRun none = RunTiles({"find", rom, "--state", state, "--at", "0,0", "--layer", "bg4"});
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.err.find("Mode 1 has no BG4."), std::string::npos) << none.err;
}

}  // namespace
