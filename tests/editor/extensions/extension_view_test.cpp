// Extensions in the built kelp, through the headless back end: the five
// shipped formats beside the program, each drawn, picked, painted and
// stored as an independent reading of its layout says; a format's own key;
// its help; and extensions that fault or misuse the services, which end
// while kelp goes on (and, in the sanitizer build, with nothing for the
// sanitizers to say).
#include <string>
#include <vector>

#include "editor/dialogs/dialog_model.h"
#include "editor/extensions/extension_build.h"
#include "editor/extensions/fault_box.h"
#include "editor/extensions/shipped_models.h"
#include "editor/view/help_pages.h"
#include "editor/view/view_script.h"

namespace {

// The built-in 4BPP layout, as the test's 4BPP extension holds it.
int Snes4Pixel(const uint8_t* t, int j, int r) { return ReferencePixel(3, t, 8, j, r); }
const FormatModel SNES4 = {"SNES 4BPP", 32, 15, Snes4Pixel};

class ShippedFormatTest : public ::testing::TestWithParam<int> {
protected:
    const ShippedModel& Format() const { return SHIPPED_MODELS[GetParam()]; }
};

// Each shipped format on its key decodes the ROM as its layout says; its
// own column count goes from 16 down with , (and no higher with .), and a
// line down moves by its columns times its tile size.
TEST_P(ShippedFormatTest, DrawsTheRomAsItsLayoutSays)
{
    const std::vector<uint8_t> rom = RandomRom(0x20000, 71 + GetParam());
    ScriptedRun run = RunScript(rom, {std::string("key ") + Format().key, "wait 2", "shot page", "key .", "key ,",
                                      "key ,", "key Down", "wait 2", "shot moved", "key Esc"});
    ASSERT_EQ(run.run.status, 0) << run.run.err;
    EXPECT_EQ(run.run.err, "");
    ViewModel view;
    view.format = &Format().model;
    EXPECT_TRUE(ShotIs(run, "page", view, rom));
    view.columns = 14;
    view.offset = 14 * view.TileBytes();
    EXPECT_TRUE(ShotIs(run, "moved", view, rom));
}

// A click picks a tile (the format frames it itself), the left button paints
// the highest colour into three cells, and EDIT stores the grid: the tile
// area shows the tile re-read from the bytes it wrote, and Save writes them.
TEST_P(ShippedFormatTest, PickPaintAndEditStoreTheRightBytes)
{
    const std::vector<uint8_t> original = RandomRom(0x20000, 83 + GetParam());
    const int colour = Format().model.maxColor;
    ScratchFolder folder;
    const std::string path = folder / "game.smc";
    WriteBytes(path, original);
    ScriptedRun run = RunScriptOn(path, {std::string("key ") + Format().key, Click(TileCell(5, 3)), "wait 2",
                                         "shot picked", Click(PaletteCell(colour)), Move(GridCell(0, 0)),
                                         "down left", "up left", Move(GridCell(7, 7)), "down left", "up left",
                                         Move(GridCell(3, 5)), "down left", "up left",
                                         Click(EDIT_BUTTON), "wait 2", "shot stored", Click(MenuCell(1)),
                                         Click(YES_BUTTON), "wait 3", "key Esc"});
    ASSERT_EQ(run.run.status, 0) << run.run.err;
    std::vector<uint8_t> rom = original;
    ViewModel view;
    view.format = &Format().model;
    Pick(view, rom, 5, 3);
    EXPECT_TRUE(ShotIs(run, "picked", view, rom));
    view.leftColor = colour;
    for (auto [c, r] : {std::pair{0, 0}, {7, 7}, {3, 5}})
        view.editTile[size_t(r * 16 + c)] = static_cast<uint8_t>(colour);
    uint8_t* tile = &rom[size_t(3 * 16 + 5) * size_t(view.TileBytes())];
    for (int r = 0; r < 8; ++r)
        for (int j = 0; j < 8; ++j)
            Format().setPixel(tile, j, r, view.editTile[size_t(r * 16 + j)]);
    PointAt(view, EDIT_BUTTON);
    EXPECT_TRUE(ShotIs(run, "stored", view, rom));
    EXPECT_NE(rom, original);
    EXPECT_TRUE(ReadBytes(path) == rom) << "Save wrote other bytes than the stored tile's";
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedFormatTest, ::testing::Range(0, 5),
                         [](const ::testing::TestParamInfo<int>& info) {
                             std::string name = SHIPPED_MODELS[info.param].model.name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

// In a ROM smaller than one page a shipped format reads zeros past the
// ROM's end, and a tile stored across the end writes only what lies inside.
TEST(ExtensionViewTest, PastTheEndOfASmallRomTilesReadAsZeroAndTakeNoWrites)
{
    const std::vector<uint8_t> original = RandomRom(1000, 113);
    const ShippedModel& gba = SHIPPED_MODELS[2];
    // Tile 31 (column 15, row 1) holds bytes 992-1023: its first two rows are in the ROM.
    ScriptedRun run = RunScript(original, {"key 8", Click(TileCell(15, 1)), Click(PaletteCell(15)),
                                           Move(GridCell(1, 1)), "down left", "up left", Move(GridCell(7, 7)),
                                           "down left", "up left",
                                           Click(EDIT_BUTTON), "wait 2", "shot stored", "key Esc",
                                           Click(QUIT_YES_BUTTON)});
    ASSERT_EQ(run.run.status, 0) << run.run.err;
    std::vector<uint8_t> padded = original;
    padded.resize(1024 + 16 * 20 * 32, 0);
    ViewModel view;
    view.format = &gba.model;
    Pick(view, padded, 15, 1);
    view.leftColor = 15;
    view.editTile[1 * 16 + 1] = view.editTile[7 * 16 + 7] = 15;
    for (int r = 0; r < 8; ++r)
        for (int j = 0; j < 8; ++j)
            gba.setPixel(&padded[992], j, r, view.editTile[size_t(r * 16 + j)]);
    std::vector<uint8_t> rom(padded.begin(), padded.begin() + 1000);
    EXPECT_NE(rom, original) << "the rows inside the ROM take the store";
    PointAt(view, EDIT_BUTTON);
    EXPECT_TRUE(ShotIs(run, "stored", view, rom));
}

// The picture the help pager shows of `page`, in the palette of `shot`.
std::vector<uint8_t> HelpPage(const PngFile& shot, const std::string& page, const std::string& number)
{
    FramePainter painter(PaletteOfShot(shot));
    int y = 0;
    size_t start = 0;
    for (size_t end; (end = page.find('\n', start)) != std::string::npos; start = end + 1, y += FixedFont.lineHeight)
        painter.Text(FixedFont, page.substr(start, end - start), 0, y, painter.White());
    painter.Text(FixedFont, page.substr(start), 0, y, painter.White());
    painter.Text(FixedFont, number, 250, 0, painter.White());
    return painter.Pixels();
}

// A shipped format's help is its own page, then the editor's quick help,
// then the editor's page of its own keys.
TEST(ExtensionViewTest, AShippedFormatShowsItsHelpAndTheQuickHelp)
{
    ScriptedRun run = RunScript(RandomRom(0x8000, 89),
                                {"key 6", Click(MenuCell(7)), "wait 2", "shot own", "key Right", "wait 2", "shot quick",
                                 "key Right", "wait 2", "shot keys", "key Esc", "key Esc"});
    ASSERT_EQ(run.run.status, 0) << run.run.err;
    const std::string own = "NES 2BPP\n\n16 bytes a tile. Bytes 0-7 hold\nplane 0 of rows 0-7, bytes 8-15\n"
                            "plane 1: colours 0-3.\n\n, . - Fewer/more columns (1-16)\nRight - Quick help";
    const std::string of = "/" + std::to_string(2 + KelpHelpPages.size());
    EXPECT_TRUE(SameFrame(run.Shot("own"), HelpPage(run.Shot("own"), own, "P 1" + of), "own"));
    EXPECT_TRUE(SameFrame(run.Shot("quick"), HelpPage(run.Shot("quick"), BuiltinHelpPages[0], "P 2" + of), "quick"));
    EXPECT_TRUE(SameFrame(run.Shot("keys"), HelpPage(run.Shot("keys"), KelpHelpPages[0], "P 3" + of), "keys"));
}

// The status line's third row as it stands in `shot`, against `name` (the
// second row, "COL:16 PAL:0" here, reaches into it).
::testing::AssertionResult NameShown(const PngFile& shot, const std::string& name)
{
    FramePainter painter(PaletteOfShot(shot));
    painter.Text(FixedFont, "COL:16 PAL:0", 0, 170, painter.White());
    painter.Text(FixedFont, name, 0, 180, painter.White());
    for (int y = 180; y < 190; ++y)
        for (int x = 0; x < 128; ++x)
            if (shot.bytes[size_t(y * 320 + x)] != painter.Pixels()[size_t(y * 320 + x)])
                return ::testing::AssertionFailure() << "the name is not " << name << " at (" << x << ", " << y << ")";
    return ::testing::AssertionSuccess();
}

// The format's own key runs its handler once the key is let go; the name it
// changes shows from the next frame on, and so does its new help page.
TEST(ExtensionViewTest, AFormatsKeyRunsItsHandlerWhenLetGo)
{
    KelpFolder kelp;
    WriteBytes(kelp / "lifecycle.ext", ReadBytes(BuildGuest("lifecycle")));
    kelp.WriteList({"lifecycle.ext"});
    ScriptedRun run = RunScript(RandomRom(0x8000, 97),
                                {"key 6", "wait 2", "press R", "wait 3", "shot held", "release R", "wait 3",
                                 "shot released", Click(MenuCell(7)), "wait 2", "shot help", "key Esc", "key Esc",
                                 Click(QUIT_YES_BUTTON)},
                                {}, kelp.Program());
    ASSERT_EQ(run.run.status, 0) << run.run.err;
    EXPECT_TRUE(NameShown(run.Shot("held"), "LIFECYCLE"));
    EXPECT_TRUE(NameShown(run.Shot("released"), "RENAMED"));
    EXPECT_TRUE(SameFrame(run.Shot("help"), HelpPage(run.Shot("help"), "Second help page", "P 1/" + std::to_string(1 + KelpHelpPages.size())), "help"));
}

// Extensions that fault in draw: kelp goes back to 1BPP at once, says which
// extension ended and why (in a box on the next frame, and on standard
// error), keeps its other extension and ends with status 0.
TEST(ExtensionViewTest, KelpSurvivesExtensionsThatFault)
{
    struct Case {
        int fault;  // the faults extension's case, as faults.c numbers them
        std::string kind;
    };
    const Case cases[] = {
        {1, "access outside its memory"},
        {2, "access outside its memory"},
        {3, "ran longer than 2 seconds"},
        {4, "invalid instruction"},
        {8, FarCallThroughRegisterFault()},
    };
    KelpFolder kelp;
    WriteBytes(kelp / "faults.ext", ReadBytes(BuildGuest("faults")));
    WriteBytes(kelp / "snes4bpp.ext", ReadBytes(BuildGuest("snes4bpp")));
    kelp.WriteList({"faults.ext", "snes4bpp.ext"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        std::vector<uint8_t> rom = RandomRom(0x8000, 101);
        rom[0] = static_cast<uint8_t>(c.fault);
        std::vector<std::string> script = {"key 6"};
        Append(script, AnswerFaultBox(c.kind));
        Append(script, {"shot fault", "key 7", "wait 2", "shot second", "key 6", "wait 2", "shot still", "key Esc"});
        ScriptedRun run = RunScript(rom, script, {}, kelp.Program());
        EXPECT_EQ(run.run.status, 0);
        ViewModel view;
        // The emulator's own words, if it says any as it fails, end with its host.
        ExpectFaultTold(run, "faults.ext", c.kind, view, rom);
        EXPECT_TRUE(ShotIs(run, "fault", view, rom));
        view.format = &SNES4;
        EXPECT_TRUE(ShotIs(run, "second", view, rom));
        EXPECT_TRUE(ShotIs(run, "still", view, rom));
    }
}

// A key the current format claims goes to the format, before kelp's own:
// the test format takes G, so Ctrl+G opens no Goto while it is current
// (its handler does nothing); with a built-in format Ctrl+G opens Goto.
TEST(ExtensionViewTest, AKeyTheFormatClaimsGoesToTheFormat)
{
    KelpFolder kelp;
    WriteBytes(kelp / "snes4bpp.ext", ReadBytes(BuildGuest("snes4bpp")));
    kelp.WriteList({"snes4bpp.ext"});
    const std::vector<uint8_t> rom = RandomRom(0x8000, 107);
    ScriptedRun run = RunScript(rom, {"key 6", "press LCtrl", "key G", "release LCtrl", "wait 3", "shot claimed",
                                      "key 1", "press LCtrl", "key G", "release LCtrl", "wait 3", "shot goto",
                                      "close"},
                                {}, kelp.Program());
    ViewModel view;
    view.format = &SNES4;
    EXPECT_TRUE(ShotIs(run, "claimed", view, rom)) << "Ctrl+G went past the format that claims G";
    view.format = nullptr;
    const PngFile& shot = run.Shot("goto");
    EXPECT_TRUE(SameFrame(shot, ExpectedDialogFrame(view, rom, shot, view.mouseX, view.mouseY,
                                                    [](DialogPainter& d) { d.GotoDialog(75, 75, "", true, true); }),
                          "goto"));
}

// An extension whose init faults is not loaded; kelp starts all the same and
// shows why on its first frame.
TEST(ExtensionViewTest, KelpStartsDespiteAFaultInInit)
{
    KelpFolder kelp;
    WriteBytes(kelp / "faults.ext", ReadBytes(BuildGuest("faults", {"-DFAULT_IN_INIT"})));
    kelp.WriteList({"faults.ext"});
    const std::vector<uint8_t> rom = RandomRom(0x8000, 103);
    const std::string kind = "access outside its memory";
    std::vector<std::string> script = AnswerFaultBox(kind);
    Append(script, {"key 6", "wait 2", "shot after", "key Esc"});
    ScriptedRun run = RunScript(rom, script, {}, kelp.Program());
    EXPECT_EQ(run.run.status, 0);
    ViewModel view;
    ExpectFaultTold(run, "faults.ext", kind, view, rom);
    EXPECT_TRUE(ShotIs(run, "after", view, rom));
}

// The setup extension's layout: SNES 1BPP.
int OneBitPixel(const uint8_t* t, int j, int r) { return ReferencePixel(1, t, 8, j, r); }
const FormatModel SETUP_1BPP = {"SETUP 1BPP", 8, 1, OneBitPixel};

// An extension whose init faults, or runs past the limit, ends alone: the
// next one in the list loads and works, at once (its key freezes nothing).
TEST(ExtensionViewTest, AFailedInitEndsOnlyItsOwnExtension)
{
    struct Case {
        const char* flag;
        const char* kind;
    };
    const Case cases[] = {{"-DINIT_FAULTS", "access outside its memory"}, {"-DINIT_LOOPS", "ran longer than 2 seconds"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        KelpFolder kelp;
        WriteBytes(kelp / "initfault.ext", ReadBytes(BuildGuest("setup", {c.flag})));
        WriteBytes(kelp / "nes2bpp.ext", ReadBytes(KELP_BINARY_DIR "/nes2bpp.ext"));
        kelp.WriteList({"initfault.ext", "nes2bpp.ext"});
        const std::vector<uint8_t> rom = RandomRom(0x8000, 131);
        std::vector<std::string> script = AnswerFaultBox(c.kind);
        Append(script, {"key 7", "wait 2", "shot second", "key Esc"});
        ScriptedRun run = RunScript(rom, script, {}, kelp.Program());
        EXPECT_EQ(run.run.status, 0);
        ViewModel view;
        ExpectFaultTold(run, "initfault.ext", c.kind, view, rom);
        view.format = &SHIPPED_MODELS[0].model;
        EXPECT_TRUE(ShotIs(run, "second", view, rom));
    }
}

// An extension whose init is null needs no set-up: it loads and draws.
TEST(ExtensionViewTest, ANullInitIsNoSetUp)
{
    KelpFolder kelp;
    WriteBytes(kelp / "setup.ext", ReadBytes(BuildGuest("setup")));
    kelp.WriteList({"setup.ext"});
    const std::vector<uint8_t> rom = RandomRom(0x8000, 137);
    ScriptedRun run = RunScript(rom, {"key 6", "wait 2", "shot page", "key Esc"}, {}, kelp.Program());
    EXPECT_EQ(run.run.status, 0);
    EXPECT_EQ(run.run.err, "");
    ViewModel view;
    view.format = &SETUP_1BPP;
    EXPECT_TRUE(ShotIs(run, "page", view, rom));
}

// An extension that hands the services memory outside its own, or asks its
// heap for more than it holds, is stopped like any fault; kelp goes on (where
// a heap that ran out ended kelp, losing what was unsaved). In the sanitizer
// build the sanitizers would add their report to standard error.
TEST(ExtensionViewTest, KelpStopsExtensionsThatMisuseTheServices)
{
    KelpFolder kelp;
    WriteBytes(kelp / "hostile.ext", ReadBytes(BuildGuest("hostile")));
    kelp.WriteList({"hostile.ext"});
    // The misuses as hostile.c numbers them: 1 to 11, then ALLOC_TOO_MUCH.
    constexpr int ALLOC_TOO_MUCH = 12;
    for (int misuse = 1; misuse <= ALLOC_TOO_MUCH; ++misuse) {
        SCOPED_TRACE("misuse " + std::to_string(misuse));
        const std::string kind = misuse == ALLOC_TOO_MUCH ? "out of memory" : "bad memory given to a service";
        std::vector<uint8_t> rom = RandomRom(0x8000, 107);
        rom[0] = static_cast<uint8_t>(misuse);
        std::vector<std::string> script = {"key 6"};
        Append(script, AnswerFaultBox(kind));
        Append(script, {"shot after", "key Esc"});
        ScriptedRun run = RunScript(rom, script, {}, kelp.Program());
        EXPECT_EQ(run.run.status, 0);
        ViewModel view;
        ExpectFaultTold(run, "hostile.ext", kind, view, rom);
        EXPECT_TRUE(ShotIs(run, "after", view, rom));
    }
}

// Where kelp may not map the memory it shares with the guest hosts, it
// starts without its extensions rather than not at all.
TEST(ExtensionViewTest, WithoutRoomForTheGuestKelpStartsWithoutExtensions)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves far more than the limit";
#endif
    ScratchFolder folder;
    const std::vector<uint8_t> rom = RandomRom(0x8000, 127);
    WriteBytes(folder / "rom.smc", rom);
    const std::string script = "wait 1\nkey 6\nwait 2\nshot " + folder / "after.png" + "\nkey Esc\n";
    WriteBytes(folder / "input.txt", std::vector<uint8_t>(script.begin(), script.end()));
    KelpRun run = RunKelp({folder / "rom.smc"}, rlim_t{300} << 20,
                          {{"KELP_VIDEO", "headless"}, {"KELP_INPUT", folder / "input.txt"}});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    PngFile shot;
    ASSERT_TRUE(ReadPngFile((folder / "after.png").c_str(), &shot));
    EXPECT_TRUE(SameFrame(shot, ExpectedFrame(ViewModel{}, rom, shot), "after"));
}

}  // namespace
