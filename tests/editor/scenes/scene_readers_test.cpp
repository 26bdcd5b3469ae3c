// The scene readers on genuine states of both emulators and on the kinds
// made from them: the two emulators' states of a scene read alike, the
// registers are those the ROM wrote, and every other layout they know
// (snes_faust's variables, cartridge RAM in the default module's blob, big
// -endian variables, snapshots of versions 6-10) reads as well; damaged and
// hostile states are refused.
#include <algorithm>
#include <functional>

#include "editor/palettes/palette_files.h"
#include "editor/scenes/scene_readers.h"
#include "editor/scenes/renderer/scene_render.h"
#include "scene_states.h"

namespace {

// Whether two scenes hold the same memories and registers.
::testing::AssertionResult SameScene(const SceneState& a, const SceneState& b)
{
    struct Field {
        const char* name;
        size_t at, size;
    };
#define FIELD(f) Field{#f, offsetof(SceneState, f), sizeof(SceneState::f)}
    const Field fields[] = {FIELD(vram),  FIELD(oam),    FIELD(cgram),  FIELD(inidisp), FIELD(obsel), FIELD(bgmode),
                            FIELD(bgsc),  FIELD(bgnba),  FIELD(bghofs), FIELD(bgvofs),  FIELD(m7sel), FIELD(m7a),
                            FIELD(m7b),   FIELD(m7c),    FIELD(m7d),    FIELD(m7x),     FIELD(m7y),   FIELD(m7hofs),
                            FIELD(m7vofs), FIELD(tm),    FIELD(ts),     FIELD(setini)};
#undef FIELD
    const auto* left = reinterpret_cast<const uint8_t*>(&a);
    const auto* right = reinterpret_cast<const uint8_t*>(&b);
    for (const Field& field : fields)
        if (std::memcmp(left + field.at, right + field.at, field.size) != 0)
            return ::testing::AssertionFailure() << field.name << " differs";
    return ::testing::AssertionSuccess();
}

class SceneReadersTest : public ::testing::Test {
protected:
    SceneReadResult Read(const Bytes& bytes, SceneState* scene, const char* name = "state.000")
    {
        const std::string path = folder / name;
        WriteBytes(path, bytes);
        return ReadSceneFile(path.c_str(), scene);
    }

    SceneState Genuine(const std::string& file)
    {
        SceneState scene{};
        EXPECT_EQ(ReadSceneFile(SceneFixture(file).c_str(), &scene), SCENE_READ_OK) << file;
        return scene;
    }

    ScratchFolder folder;
};

TEST_F(SceneReadersTest, BothEmulatorsStatesOfEachSceneReadAlike)
{
    for (const std::string& name : SCENE_NAMES) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(SameScene(Genuine("snes9x/" + name + ".000"), Genuine("mednafen_snes/" + name + ".mc0")));
    }
}

// The register bytes the scene ROMs wrote (the fixtures' record of them).
TEST_F(SceneReadersTest, RegistersAreWhatTheProgramWrote)
{
    for (const char* file : {"snes9x/m1_all_obj.000", "mednafen_snes/m1_all_obj.mc0"}) {
        SCOPED_TRACE(file);
        const SceneState s = Genuine(file);
        EXPECT_EQ(s.obsel, 0x6A);
        EXPECT_EQ(s.bgmode, 0x29);
        EXPECT_EQ(std::vector<int>(s.bgsc, s.bgsc + 4), (std::vector<int>{0x01, 0x08, 0x0C, 0x00}));
        EXPECT_EQ(s.bgnba[0], 0x21);
        EXPECT_EQ(s.bgnba[1], 0x03);
        EXPECT_EQ(std::vector<int>(s.bghofs, s.bghofs + 3), (std::vector<int>{0x12C, 0x00C, 0x3FC}));
        EXPECT_EQ(std::vector<int>(s.bgvofs, s.bgvofs + 3), (std::vector<int>{0x025, 0x0FA, 0x005}));
        EXPECT_EQ(s.tm, 0x17);
        EXPECT_EQ(s.inidisp & 0x8F, 0x0F);
    }
    for (const char* file : {"snes9x/m7_scale2.000", "mednafen_snes/m7_scale2.mc0"}) {
        SCOPED_TRACE(file);
        const SceneState s = Genuine(file);
        EXPECT_EQ(SceneMode(s), 7);
        EXPECT_EQ(s.m7a, 0x200);
        EXPECT_EQ(s.m7b, 0);
        EXPECT_EQ(s.m7c, 0);
        EXPECT_EQ(s.m7d, 0x200);
        EXPECT_EQ(s.m7x, 0xA0);
        EXPECT_EQ(s.m7y, 0x78);
        EXPECT_EQ(s.m7hofs, 0x64);
        EXPECT_EQ(s.m7vofs, 0x32);
    }
}

// The snes_faust module's layout: the genuine faust state's variables
// given a scene's memories and registers as the module keeps them.
Bytes FaustStateOf(const SceneState& scene, bool bigEndian)
{
    Bytes state = Gunzip(ReadBytes(PaletteFixture("mednafen_snesfaust_autosave.mca")));
    const auto put = [&](const std::string& name, const void* data, size_t size, int unit) {
        const BlockPlace place = MednafenVariable(state, name);
        ASSERT_EQ(place.length, size) << name;
        std::memcpy(&state[place.at], data, size);
        if (bigEndian && unit == 2)
            for (size_t i = 0; i < size; i += 2)
                std::swap(state[place.at + i], state[place.at + i + 1]);
    };
    const auto words = [](std::initializer_list<int> values) {
        Bytes bytes;
        for (int v : values) {
            bytes.push_back(uint8_t(v));
            bytes.push_back(uint8_t(v >> 8));
        }
        return bytes;
    };
    put("VRAM", scene.vram, sizeof scene.vram, 2);
    put("OAM", scene.oam, 512, 1);
    put("OAMHI", scene.oam + 512, 32, 1);
    put("CGRAM", scene.cgram, sizeof scene.cgram, 2);
    for (const auto& [name, byte] : {std::pair<std::string, uint8_t>{"INIDisp", scene.inidisp}, {"OBSEL", scene.obsel},
                                     {"BGMode", scene.bgmode}, {"M7SEL", scene.m7sel}, {"ScreenMode", scene.setini},
                                     {"MSEnable", scene.tm}, {"SSEnable", scene.ts}})
        put(name, &byte, 1, 1);
    put("BGSC", scene.bgsc, 4, 1);
    put("BGNBA", scene.bgnba, 2, 1);
    const Bytes hofs = words({scene.bghofs[0], scene.bghofs[1], scene.bghofs[2], scene.bghofs[3]});
    const Bytes vofs = words({scene.bgvofs[0], scene.bgvofs[1], scene.bgvofs[2], scene.bgvofs[3]});
    const Bytes matrix = words({scene.m7a, scene.m7b, scene.m7c, scene.m7d});
    const Bytes centre = words({scene.m7x, scene.m7y});
    put("BGHOFS", hofs.data(), 8, 2);
    put("BGVOFS", vofs.data(), 8, 2);
    put("M7Matrix", matrix.data(), 8, 2);
    put("M7Center", centre.data(), 4, 2);
    put("M7HOFS", words({scene.m7hofs}).data(), 2, 2);
    put("M7VOFS", words({scene.m7vofs}).data(), 2, 2);
    if (bigEndian)
        SetLittle32At(state, 20, Little32At(state, 20) | 0x80000000);
    return state;
}

TEST_F(SceneReadersTest, SnesFaustVariablesReadAsTheDefaultModulesBlob)
{
    for (const char* name : {"m1_all_obj", "m7_scale2"}) {
        const SceneState wanted = Genuine(std::string("mednafen_snes/") + name + ".mc0");
        for (bool bigEndian : {false, true}) {
            SCOPED_TRACE(std::string(name) + (bigEndian ? " big-endian" : ""));
            SceneState scene{};
            ASSERT_EQ(Read(Gzip(FaustStateOf(wanted, bigEndian)), &scene, "faust.mca"), SCENE_READ_OK);
            EXPECT_TRUE(SameScene(scene, wanted));
        }
    }
}

// The genuine snes_faust state reads too, its colours the known ones.
TEST_F(SceneReadersTest, GenuineSnesFaustStateReadsWithItsColours)
{
    SceneState scene{};
    ASSERT_EQ(ReadSceneFile(PaletteFixture("mednafen_snesfaust_autosave.mca").c_str(), &scene), SCENE_READ_OK);
    const std::vector<PaletteEntry> known = KnownColors();
    for (int i = 0; i < 256; ++i) {
        const uint16_t word = SceneColorWord(scene, i);
        ASSERT_EQ((word & 31) * 8, known[size_t(i)].red) << i;
        ASSERT_EQ((word >> 10 & 31) * 8, known[size_t(i)].blue) << i;
    }
}

// Cartridge RAM sits in the blob before the PPU block, which moves with its
// size: 8 KiB of it, as a ROM whose header asks for SRAM gets.
TEST_F(SceneReadersTest, CartridgeRamMovesThePpuBlockAndTheSceneReadsAlike)
{
    const SceneState wanted = Genuine("mednafen_snes/m1_bg1.mc0");
    Bytes state = PlainMednafen("m1_bg1");
    const BlockPlace blob = MednafenVariable(state, "OmniCat");
    const size_t sramAt = blob.at + 263724, sram = 8192;
    state.insert(state.begin() + std::ptrdiff_t(sramAt), sram, 0x5A);
    SetLittle32At(state, blob.at - 4, uint32_t(blob.length + sram));
    const size_t section = Find(state, Literal("DATA\0\0\0\0"));
    SetLittle32At(state, section + 32, Little32At(state, section + 32) + uint32_t(sram));
    SetLittle32At(state, 20, Little32At(state, 20) + uint32_t(sram));
    SceneState scene{};
    ASSERT_EQ(Read(state, &scene, "sram.mc0"), SCENE_READ_OK);
    EXPECT_TRUE(SameScene(scene, wanted));
}

TEST_F(SceneReadersTest, OlderSnapshotVersionsReadAlike)
{
    const SceneState wanted = Genuine("snes9x/m1_all_obj.000");
    const Bytes version10 = Snes9xVersion10(PlainSnes9x("m1_all_obj"));
    for (const char* version : {"0006", "0010"}) {
        SCOPED_TRACE(version);
        Bytes older = version10;
        Overwrite(older, 9, version);
        SceneState scene{};
        ASSERT_EQ(Read(older, &scene), SCENE_READ_OK);
        EXPECT_TRUE(SameScene(scene, wanted));
    }
}

// Any state the readers do not know the layout of is refused, whatever part
// is missing or wrong; a state they refuse may still be read by Load Pal for
// its colours.
TEST_F(SceneReadersTest, DamagedStatesAreRefused)
{
    struct Case {
        const char* what;
        Bytes state;
    };
    const Bytes snes9x = PlainSnes9x("m1_all_obj");
    const Bytes mednafen = PlainMednafen("m1_all_obj");
    const auto changed = [](Bytes bytes, const std::function<void(Bytes&)>& change) {
        change(bytes);
        return bytes;
    };
    std::vector<Case> cases = {
        {"empty", {}},
        {"neither emulator's", Text("RIFF0000 no state here")},
        {"snapshot version 13", changed(snes9x, [](Bytes& b) { Overwrite(b, 9, "0013"); })},
        {"snapshot version 5", changed(snes9x, [](Bytes& b) { Overwrite(b, 9, "0005"); })},
        {"VRA block one byte short",
         changed(snes9x, [](Bytes& b) { Overwrite(b, Snes9xBlock(b, "VRA").at - 7, "065535"); })},
        {"PPU block of another length",
         changed(snes9x, [](Bytes& b) { Overwrite(b, Snes9xBlock(b, "PPU").at - 7, "002651"); })},
        {"FIL block without the PPU's page",
         changed(snes9x, [](Bytes& b) { Overwrite(b, Snes9xBlock(b, "FIL").at - 11, "FIL:008000:"); })},
        {"no VRA block", changed(snes9x, [](Bytes& b) { Overwrite(b, Snes9xBlock(b, "VRA").at - 11, "VRX"); })},
        {"blob of another version",
         changed(mednafen, [](Bytes& b) { b[MednafenVariable(b, "OmniCat").at + 4] = 3; })},
        {"blob's PPU block not where its length says",
         changed(mednafen, [](Bytes& b) {
             const BlockPlace blob = MednafenVariable(b, "OmniCat");
             b[blob.at + blob.length - 20568 + 10284] = 2;  // display_disabled, a bool
         })},
        {"section length past the total",
         changed(mednafen, [](Bytes& b) {
             const size_t section = Find(b, Literal("DATA\0\0\0\0"));
             SetLittle32At(b, section + 32, Little32At(b, section + 32) + 100000);
         })},
    };
    // A cut at each of many points before the last byte the reader needs:
    // every section and block. (What follows that byte is not read, as
    // Load Pal reads no further than the colours.)
    const BlockPlace blob = MednafenVariable(mednafen, "OmniCat");
    const BlockPlace fill = Snes9xBlock(snes9x, "FIL");
    const BlockPlace vram = Snes9xBlock(snes9x, "VRA");
    const std::pair<const Bytes*, size_t> needed[] = {
        {&snes9x, std::max(fill.at + 0x2134, vram.at + vram.length)},
        {&mednafen, blob.at + blob.length - 20568 + 10453},
    };
    for (const auto& [whole, end] : needed)
        for (size_t keep = 0; keep < end; keep += end / 37 + 1)
            cases.push_back({"cut", Bytes(whole->begin(), whole->begin() + std::ptrdiff_t(keep))});
    // snes_faust's variables but one.
    Bytes faust = Gunzip(ReadBytes(PaletteFixture("mednafen_snesfaust_autosave.mca")));
    Overwrite(faust, MednafenVariable(faust, "BGNBA").at - 9, "BGNBX");
    cases.push_back({"snes_faust without BGNBA", faust});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what + std::string(" (") + std::to_string(c.state.size()) + " bytes)");
        SceneState scene{};
        EXPECT_EQ(Read(c.state, &scene), SCENE_READ_INVALID);
        EXPECT_EQ(Read(Gzip(c.state), &scene), SCENE_READ_INVALID);
    }
    // That faust state keeps its colours for Load Pal.
    const std::string path = folder / "colours.mca";
    WriteBytes(path, faust);
    Palette palette;
    char message[128];
    EXPECT_EQ(ReadChosenPalette(path.c_str(), palette, message, sizeof message), CHOSEN_PALETTE_READ);
}

TEST_F(SceneReadersTest, StateThatCannotBeOpenedIsNotFound)
{
    SceneState scene{};
    EXPECT_EQ(ReadSceneFile((folder / "missing.000").c_str(), &scene), SCENE_READ_NOT_FOUND);
    EXPECT_EQ(ReadSceneFile(folder.Path().c_str(), &scene), SCENE_READ_NOT_FOUND);
    EXPECT_STREQ(SceneReadText(SCENE_READ_NOT_FOUND), "File not found.");
    EXPECT_STREQ(SceneReadText(SCENE_READ_INVALID), "Invalid state file.");
}

// 2 GiB of blocks in about 2 MiB: refused once the reader has gone 64 MiB
// into the state, never holding more than a block of it.
TEST_F(SceneReadersTest, GzipBombIsRefused)
{
    SceneState scene{};
    EXPECT_EQ(Read(Snes9xBomb(), &scene), SCENE_READ_INVALID);
}

}  // namespace
