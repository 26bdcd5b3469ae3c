// What kelptiles scene and find refuse: a clear line on standard error,
// status 1 (2 for a command line they cannot take), nothing written.
#include <functional>

#include "editor/scenes/scene_states.h"
#include "tiles_run.h"

namespace {

namespace fs = std::filesystem;

struct Refusal {
    const char* name;
    std::vector<std::string> arguments;  // {state}, {rom}, {out} for the files
    int status;
    std::string message;  // a part of what standard error says
};

class SceneRefusalsTest : public ::testing::Test {
protected:
    SceneRefusalsTest()
    {
        WriteBytes(folder / "scene.000", ReadBytes(SceneFixture("snes9x/m1_all_obj.000")));
        WriteBytes(folder / "rom.sfc", ReadBytes(SceneFixture("roms/m1_all_obj.sfc")));
        WriteBytes(folder / "short.sfc", Bytes(31, 0));
        WriteBytes(folder / "lacks.sfc", Bytes(4096, 0x55));
        WriteBytes(folder / "junk.000", Text("not a state at all"));
        // The scene in mode 5, and with the screen blanked.
        Bytes state = PlainSnes9x("m1_all_obj");
        const BlockPlace fill = Snes9xBlock(state, "FIL");
        state[fill.at + 0x2105] = 0x05;
        WriteBytes(folder / "mode5.000", state);
        state[fill.at + 0x2105] = 0x29;
        state[fill.at + 0x2100] = 0x8F;
        WriteBytes(folder / "blank.000", state);
    }

    std::vector<std::string> Filled(const std::vector<std::string>& arguments) const
    {
        std::vector<std::string> filled;
        for (std::string argument : arguments) {
            for (const char* name : {"scene.000", "rom.sfc", "short.sfc", "lacks.sfc", "junk.000", "mode5.000", "out.png",
                                     "missing.000"})
                if (argument == name)
                    argument = folder / name;
            filled.push_back(argument);
        }
        return filled;
    }

    ScratchFolder folder;
};

TEST_F(SceneRefusalsTest, EachRefusalSaysWhyAndWritesNothing)
{
    const Refusal refusals[] = {
        {"no state", {"scene"}, 2, "no state given"},
        {"no picture", {"scene", "scene.000"}, 2, "no PNG given"},
        {"unknown layer", {"scene", "scene.000", "out.png", "--layers", "bg1,bg5"}, 2, "--layers bg1,bg5"},
        {"layer twice", {"scene", "scene.000", "out.png", "--layers", "obj,OBJ"}, 2, "named twice"},
        {"unknown option", {"scene", "scene.000", "out.png", "--scale", "2"}, 2, "--scale: no such option"},
        {"missing state", {"scene", "missing.000", "out.png"}, 1, "missing.000: File not found."},
        {"junk state", {"scene", "junk.000", "out.png"}, 1, "junk.000: Invalid state file."},
        {"mode 5", {"scene", "mode5.000", "out.png"}, 1, "mode5.000: Mode 5 is not shown."},
        {"picture over the state", {"scene", "scene.000", "scene.000"}, 1, "is the state itself"},
        {"find without a ROM", {"find", "--state", "scene.000", "--at", "1,1"}, 2, "no ROM given"},
        {"find without a state", {"find", "rom.sfc", "--at", "1,1"}, 2, "--state STATE"},
        {"find without a pixel", {"find", "rom.sfc", "--state", "scene.000"}, 2, "--at X,Y"},
        {"a pixel that is no pixel", {"find", "rom.sfc", "--state", "scene.000", "--at", "12"}, 2, "--at 12"},
        {"off the screen across", {"find", "rom.sfc", "--state", "scene.000", "--at", "256,0"}, 1, "off the screen"},
        {"off the screen down", {"find", "rom.sfc", "--state", "scene.000", "--at", "0,224"}, 1, "off the screen"},
        {"unknown layer to find", {"find", "rom.sfc", "--state", "scene.000", "--at", "1,1", "--layer", "bg0"}, 2,
         "--layer bg0"},
        {"a ROM smaller than a tile", {"find", "short.sfc", "--state", "scene.000", "--at", "100,100"}, 1,
         "less than one tile of 32"},
        {"a missing ROM", {"find", "missing.000", "--state", "scene.000", "--at", "100,100"}, 1, "File was not found."},
        {"a tile the ROM lacks", {"find", "lacks.sfc", "--state", "scene.000", "--at", "100,100"}, 1,
         "Tile not found in the ROM."},
        {"mode 5 to find in", {"find", "rom.sfc", "--state", "mode5.000", "--at", "1,1"}, 1, "Mode 5 is not shown."},
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        const ProgramRun run = RunTiles(Filled(refusal.arguments));
        EXPECT_EQ(run.status, refusal.status) << run.err;
        EXPECT_NE(run.err.find(refusal.message), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(folder / "out.png"));
    }
}

// A blanked screen is black: every pixel 0, the palette black, said so.
TEST_F(SceneRefusalsTest, BlankedScreenIsABlackPicture)
{
    const ProgramRun run = RunTiles({"scene", folder / "blank.000", folder / "out.png"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("blanked"), std::string::npos) << run.out;
    PngFile picture;
    ASSERT_TRUE(ReadPngFile((folder / "out.png").c_str(), &picture));
    for (uint32_t y = 0; y < picture.height; ++y)
        for (uint32_t x = 0; x < picture.width; ++x)
            ASSERT_EQ(picture.Rgb(x, y), 0u);
}

TEST_F(SceneRefusalsTest, HelpTellsBothCommands)
{
    const ProgramRun run = RunTiles({"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("kelptiles scene STATE OUT.png"), std::string::npos);
    EXPECT_NE(run.out.find("kelptiles find ROM --state STATE --at X,Y"), std::string::npos);
    const ProgramRun own = RunTiles({"find", "--help"});
    EXPECT_EQ(own.status, 0);
    EXPECT_EQ(own.out.rfind("Usage: kelptiles find", 0), 0u);
}

}  // namespace
