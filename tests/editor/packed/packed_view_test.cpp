// Packed blocks in the built kelp, headless: U and the list of compressions
// open the block at the offset, the view shows its unpacked bytes as a ROM
// (the status lines name the block), edits, undo and the extension formats
// work on them, U or Esc packs it back and shows the ROM at its offset, Save
// packs it first; what reaches the file is exactly the new packed block.
// A block that no longer fits stays open, noise is no block, and closing
// the window with a block open asks first.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "codecs/codec.h"
#include "editor/dialogs/dialog_model.h"
#include "editor/kelp_script.h"
#include "editor/editing/edit_script.h"
#include "editor/view/view_script.h"
#include "tests/codecs/vector_cases.h"

namespace {

constexpr int SLOT_4BPP = 3;

// The list of compressions, at (0, 14): its rows 14 pixels apart from y 34
// ("None", then the formats in their table's order), Ok and Cancel.
Point CompressionRow(const char* name)
{
    int row = 0;
    for (int i = 0; i < CODEC_COUNT; ++i)
        if (std::string(CODECS[i].name) == name)
            row = i + 1;
    return {100, 34 + 14 * row + 7};
}
constexpr Point COMPRESSION_OK = {302, 174};
// The unpacked size's dialog, at (75, 75) as Goto's.
const Point SIZE_FIELD = GotoField();
const Point SIZE_OK = GotoOk();

std::vector<std::string> GotoOffset(const std::string& hex)
{
    return {Click(MenuCell(0)), Click(GotoField()), "type " + hex, Click(GotoOk()), "wait 2"};
}

std::vector<std::string> OpenBlock(const char* codec)
{
    return {"key U", "wait 2", Click(CompressionRow(codec)), Click(COMPRESSION_OK), "wait 2"};
}

void Put(Bytes& rom, size_t at, const Bytes& bytes)
{
    std::copy(bytes.begin(), bytes.end(), rom.begin() + long(at));
}

const Bytes& Tiles()
{
    static const Bytes tiles = ReadVector("inputs/tiles_snes4bpp.bin");
    return tiles;
}

constexpr size_t ROOMY_AT = 0x8000;   // the tiles as literals: our stream fits easily
constexpr size_t TIGHT_AT = 0x10000;  // the tiles as we pack them: no byte to spare

Bytes GameRom()
{
    Bytes rom = RandomRom(0x20000, 77);
    Put(rom, ROOMY_AT, LiteralLz2(Tiles()));
    Put(rom, TIGHT_AT, PackBytes(*FindCodec("lz2"), Tiles()));
    return rom;
}

// The view of a block just opened in 4BPP, the pointer on the list's Ok.
ViewModel BlockView(const char* codec, size_t at)
{
    ViewModel view;
    view.slot = SLOT_4BPP;
    view.packedName = codec;
    view.packedAt = int(at);
    PointAt(view, COMPRESSION_OK);
    return view;
}

// The script that shows the lz2 block at `at` in 4BPP and makes `edit` in
// it, and the model's view of the block and its bytes after the edit (and,
// in `opened`, before it).
struct EditedBlock {
    ViewModel block;
    ViewModel opened;
    Bytes unpacked = Tiles();
    std::vector<std::string> script = {"key 3"};

    EditedBlock(size_t at, const TileEdit& edit) : block(BlockView("lz2", at)), opened(block)
    {
        char hex[16];
        std::snprintf(hex, sizeof hex, "%zX", at);
        Append(script, GotoOffset(hex));
        Append(script, OpenBlock("lz2"));
        Append(script, {"shot opened"});
        Append(script, edit.Script(block, unpacked));
        edit.Apply(block, unpacked);
    }
};

// The ROM back in view at a block's offset `at` once the block is put back
// (the key that did it ended the selection), the edit grid and the colour as
// the block's view left them.
ViewModel RomViewAfter(const ViewModel& block, size_t at, Point pointer)
{
    ViewModel rom;
    rom.slot = SLOT_4BPP;
    rom.offset = int(at);
    rom.editTile = block.editTile;
    rom.leftColor = block.leftColor;
    PointAt(rom, pointer);
    return rom;
}

// The game's ROM in a file of its own.
struct GameFile {
    ScratchFolder folder;
    const Bytes original = GameRom();
    const std::string path = folder / "game.smc";

    GameFile() { WriteBytes(path, original); }
};

// The ROM with the lz2 block at `at` packed anew from `unpacked`, and how
// long the new stream is.
Bytes WithBlock(const Bytes& rom, size_t at, const Bytes& unpacked, size_t* length = nullptr)
{
    const Bytes stream = PackBytes(*FindCodec("lz2"), unpacked);
    if (length)
        *length = stream.size();
    Bytes changed = rom;
    Put(changed, at, stream);
    return changed;
}

TEST(PackedViewTest, UOpensTheBlockAnEditGoesBackPackedAndSaveWritesExactlyIt)
{
    const GameFile game;
    const Bytes& original = game.original;
    const std::string& path = game.path;

    EditedBlock edited(ROOMY_AT, TileEdit{5, 3, 2, 6});
    ViewModel& block = edited.block;
    const Bytes& unpacked = edited.unpacked;
    std::vector<std::string>& script = edited.script;
    Append(script, {"wait 2", "shot edited", "key U", "wait 2", "shot back"});
    Append(script, {Click(MenuCell(1)), Click(YES_BUTTON), "wait 3", "key Esc"});

    size_t length = 0;
    const Bytes saved = WithBlock(original, ROOMY_AT, unpacked, &length);
    const ViewModel rom = RomViewAfter(block, ROOMY_AT, EDIT_BUTTON);

    ScriptedRun run = RunScriptOn(path, script);
    ASSERT_EQ(run.run.status, 0) << run.run.err;
    EXPECT_TRUE(ShotIs(run, "opened", edited.opened, Tiles()));
    EXPECT_TRUE(ShotIs(run, "edited", block, unpacked));
    EXPECT_TRUE(ShotIs(run, "back", rom, saved));
    const Bytes file = ReadBytes(path);
    EXPECT_TRUE(file == saved) << "Save wrote another ROM than the view showed";
    // Only the packed block changed, no byte past its new end.
    for (size_t i = 0; i < file.size(); ++i)
        if (file[i] != original[i]) {
            ASSERT_GE(i, ROOMY_AT);
            ASSERT_LT(i, ROOMY_AT + length);
        }
    const Bytes back(file.begin() + long(ROOMY_AT), file.end());
    EXPECT_EQ(UnpackBytes(*FindCodec("lz2"), back).bytes, unpacked);
}

TEST(PackedViewTest, UndoInTheBlockTakesBackItsEditsAndInTheRomTheWholeBlock)
{
    const GameFile game;
    const Bytes& original = game.original;
    const std::string& path = game.path;

    EditedBlock edited(ROOMY_AT, TileEdit{1, 1, 0, 0});
    ViewModel& block = edited.block;
    const Bytes& unpacked = edited.unpacked;
    std::vector<std::string>& script = edited.script;
    Append(script, UndoKeys());
    Append(script, {"wait 2", "shot block undone"});
    Append(script, RedoKeys());
    Append(script, {"key U", "wait 2"});
    Append(script, UndoKeys());
    Append(script, {"wait 2", "shot rom undone"});
    Append(script, RedoKeys());
    Append(script, {"wait 2", "shot rom redone", "key Esc", Click(QUIT_YES_BUTTON)});

    const ViewModel rom = RomViewAfter(block, ROOMY_AT, EDIT_BUTTON);
    // Undo and redo leave the tile picked.
    const ViewModel undoneBlock = block;

    ScriptedRun run = RunScriptOn(path, script);
    ASSERT_EQ(run.run.status, 0) << run.run.err;
    EXPECT_TRUE(ShotIs(run, "block undone", undoneBlock, Tiles()));
    EXPECT_TRUE(ShotIs(run, "rom undone", rom, original)) << "one undo takes the whole block back";
    EXPECT_TRUE(ShotIs(run, "rom redone", rom, WithBlock(original, ROOMY_AT, unpacked)));
    EXPECT_TRUE(ReadBytes(path) == original) << "quitting without saving wrote the ROM";
}

TEST(PackedViewTest, ABlockThatNoLongerFitsStaysOpenAndGoesBackUnchanged)
{
    const Bytes original = GameRom();
    const Codec& lz2 = *FindCodec("lz2");
    const size_t room = PackBytes(lz2, Tiles()).size();
    // A cell of noise in a run of zeros costs bytes the old block lacks.
    EditedBlock edited(TIGHT_AT, TileEdit{0, 0, 3, 3});
    ViewModel& block = edited.block;
    const Bytes& unpacked = edited.unpacked;
    std::vector<std::string>& script = edited.script;
    const size_t needs = PackBytes(lz2, unpacked).size();
    ASSERT_GT(needs, room) << "the edit must make the block larger";
    const std::string message = "Needs " + std::to_string(needs) + " bytes; room for " + std::to_string(room) + ".";
    // The block stays open, and its picked tile stays picked.
    ViewModel still = block;
    Append(script, {"key U", "wait 2", "shot too large", Click(MessageOk(message)), "wait 2", "shot still open"});
    Append(script, UndoKeys());
    Append(script, {"key Esc", "wait 2", "shot closed", "key Esc"});

    ScriptedRun run = RunScript(original, script);
    ASSERT_EQ(run.run.status, 0) << run.run.err << "nothing was left unsaved";
    const PngFile& tooLarge = run.Shot("too large");
    EXPECT_TRUE(SameFrame(tooLarge,
                          ExpectedDialogFrame(still, unpacked, tooLarge, EDIT_BUTTON.x, EDIT_BUTTON.y,
                                              [&](DialogPainter& d) { d.MessageBox("Packed block too large", message); }),
                          "too large"));
    still.mouseX = MessageOk(message).x;
    still.mouseY = MessageOk(message).y;
    EXPECT_TRUE(ShotIs(run, "still open", still, unpacked));
    const ViewModel rom = RomViewAfter(block, TIGHT_AT, MessageOk(message));
    EXPECT_TRUE(ShotIs(run, "closed", rom, original)) << "an unchanged block goes back as it was";
}

TEST(PackedViewTest, NoiseIsNoBlockAndTheMessageSaysWhyAndWhere)
{
    const Bytes original = GameRom();
    const Codec& lz2 = *FindCodec("lz2");
    const Unpacked noise = UnpackBytes(lz2, Bytes(original.begin() + 0x100, original.end()));
    ASSERT_NE(noise.result.error, CODEC_OK);
    char message[64];
    std::snprintf(message, sizeof message, "%s at +%zX", CodecErrorText(noise.result.error), noise.result.at);

    std::vector<std::string> script = {"key 3"};
    Append(script, GotoOffset("100"));
    Append(script, OpenBlock("lz2"));
    Append(script, {"shot refused", Click(MessageOk(message)), "wait 2", "shot view", "key Esc"});
    ScriptedRun run = RunScript(original, script);
    ASSERT_EQ(run.run.status, 0) << run.run.err;
    ViewModel view;
    view.slot = SLOT_4BPP;
    view.offset = 0x100;
    const PngFile& refused = run.Shot("refused");
    EXPECT_TRUE(SameFrame(refused,
                          ExpectedDialogFrame(view, original, refused, COMPRESSION_OK.x, COMPRESSION_OK.y,
                                              [&](DialogPainter& d) { d.MessageBox("No lz2 block here", message); }),
                          "refused"));
    PointAt(view, MessageOk(message));
    EXPECT_TRUE(ShotIs(run, "view", view, original));
}

TEST(PackedViewTest, SaveWithTheBlockOpenPacksItFirstAndTheBlockStaysOpen)
{
    const GameFile game;
    const Bytes& original = game.original;
    const std::string& path = game.path;
    EditedBlock edited(ROOMY_AT, TileEdit{7, 2, 1, 1});
    ViewModel& block = edited.block;
    const Bytes& unpacked = edited.unpacked;
    std::vector<std::string>& script = edited.script;
    Append(script, {Click(MenuCell(1)), Click(YES_BUTTON), "wait 3", "shot saved", "key Esc", "wait 2", "key Esc"});
    ScriptedRun run = RunScriptOn(path, script);
    // Both Escs end without a question: everything is saved.
    ASSERT_EQ(run.run.status, 0) << run.run.err;
    block.mouseX = YES_BUTTON.x;
    block.mouseY = YES_BUTTON.y;
    EXPECT_TRUE(ShotIs(run, "saved", block, unpacked));
    EXPECT_TRUE(ReadBytes(path) == WithBlock(original, ROOMY_AT, unpacked));
}

TEST(PackedViewTest, ClosingTheWindowWithAnEditedBlockAsksFirst)
{
    const GameFile game;
    const Bytes& original = game.original;
    const std::string& path = game.path;
    EditedBlock edited(ROOMY_AT, TileEdit{2, 2, 2, 2});
    ViewModel& block = edited.block;
    const Bytes& unpacked = edited.unpacked;
    std::vector<std::string>& script = edited.script;
    Append(script, {"close", "wait 3", "shot asked", Click(QUIT_YES_BUTTON)});
    ScriptedRun run = RunScriptOn(path, script);
    ASSERT_EQ(run.run.status, 0) << run.run.err;
    const PngFile& asked = run.Shot("asked");
    EXPECT_TRUE(SameFrame(asked,
                          ExpectedDialogFrame(block, unpacked, asked, EDIT_BUTTON.x, EDIT_BUTTON.y,
                                              [](DialogPainter& d) { d.QuestionBox("Quit without saving?"); }),
                          "asked"));
    EXPECT_TRUE(ReadBytes(path) == original);
}

TEST(PackedViewTest, LzssAsksForTheUnpackedSize)
{
    const Bytes tiles(Tiles().begin(), Tiles().begin() + 0x2800);
    Bytes original = RandomRom(0x10000, 5);
    Put(original, 0x4000, PackBytes(*FindCodec("lzss"), tiles));
    std::vector<std::string> script = {"key 3"};
    Append(script, GotoOffset("4000"));
    Append(script, {"key U", "wait 2", Click(CompressionRow("lzss")), Click(COMPRESSION_OK), "wait 2",
                    Click(SIZE_FIELD), "type 2800", Click(SIZE_OK), "wait 2", "shot opened", "key Esc", "key Esc"});
    ScriptedRun run = RunScript(original, script);
    ASSERT_EQ(run.run.status, 0) << run.run.err;
    ViewModel view = BlockView("lzss", 0x4000);
    PointAt(view, SIZE_OK);
    EXPECT_TRUE(ShotIs(run, "opened", view, tiles));
}

// The extension formats draw from what the view shows: a GBA 4BPP block
// opened and shown in GBA 4BPP (key 8) looks as a ROM of its unpacked
// bytes does.
TEST(PackedViewTest, ExtensionFormatsShowTheUnpackedBytes)
{
    const Bytes tiles = ReadVector("inputs/tiles_gba4bpp.bin");
    Bytes packedRom = RandomRom(0x10000, 9);
    Put(packedRom, 0x4000, PackBytes(*FindCodec("gba-lz10"), tiles));
    std::vector<std::string> open = {"key 8"};
    Append(open, GotoOffset("4000"));
    Append(open, OpenBlock("gba-lz10"));
    Append(open, {"key 8", "wait 2", "shot tiles", "key Esc", "key Esc"});
    ScriptedRun inBlock = RunScript(packedRom, open);
    ScriptedRun plain = RunScript(tiles, {"key 8", "wait 2", "shot tiles", "key Esc"});
    ASSERT_EQ(inBlock.run.status, 0) << inBlock.run.err;
    ASSERT_EQ(plain.run.status, 0) << plain.run.err;
    const PngFile& a = inBlock.Shot("tiles");
    const PngFile& b = plain.Shot("tiles");
    ASSERT_EQ(a.width, b.width);
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 128; ++x)
            ASSERT_EQ(a.Rgb(uint32_t(x), uint32_t(y)), b.Rgb(uint32_t(x), uint32_t(y))) << x << ", " << y;
}

}  // namespace
