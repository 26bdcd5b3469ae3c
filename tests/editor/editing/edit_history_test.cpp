// The edit history on its own, on a ROM block of its exact size: what a
// check records (a write anywhere, as few bytes as it can), undo and redo
// against a model of the ROM's states, the rule that a new change drops
// what could be redone, the cap on recorded bytes (set small here, as the
// variable the program reads), the unsaved state, and running out of
// memory, with every block freed again at the end.
#include "editor/editing/edit_history.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "editor/editor_fixture.h"
#include "editor/view/palette_rotation.h"
#include "gfx/display/error.h"
#include "platform/memory.h"

namespace {

constexpr size_t ROM_SIZE = 0x4000;

class EditHistoryTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        SetRom(RandomBytes(ROM_SIZE, 5));
        liveBefore_ = LiveAllocations();
        savedCap_ = EditHistoryCap;
        ASSERT_EQ(StartEditHistory(), 0);
    }

    void TearDown() override
    {
        StopEditHistory();
        EditHistoryCap = savedCap_;
        FailAllocationAt(0);
        EXPECT_EQ(LiveAllocations(), liveBefore_) << "the history left blocks allocated";
        EditorTest::TearDown();
    }

    // Turns every bit of `length` bytes at `offset`, so each one differs.
    static void Flip(size_t offset, size_t length)
    {
        for (size_t i = 0; i < length; ++i)
            RomData[offset + i] ^= 0xFF;
    }

    // One change of `length` bytes at `offset`, recorded.
    static void Change(size_t offset, size_t length)
    {
        Flip(offset, length);
        ASSERT_TRUE(RecordChanges());
    }

    long liveBefore_ = 0;
    size_t savedCap_ = 0;
};

TEST_F(EditHistoryTest, NothingChangedRecordsNothing)
{
    EXPECT_FALSE(RecordChanges());
    // Bytes written with what they held, or changed and changed back
    // between two checks, are no change either.
    RomData[100] = RomData[100];
    Flip(200, 8);
    Flip(200, 8);
    EXPECT_FALSE(RecordChanges());
    EXPECT_FALSE(RomUnsaved());
    EXPECT_FALSE(UndoChange());
    EXPECT_FALSE(RedoChange());
    EXPECT_EQ(UndoableChanges(), 0);
    EXPECT_EQ(EditHistoryBytes(), 0u);
}

// Whatever changed between two checks, wherever it lies, is one step of
// undo, and only the bytes that differ (with short equal gaps between them)
// are recorded, before and after.
TEST_F(EditHistoryTest, AWriteAnywhereIsOneStepOfUndo)
{
    const struct {
        const char* name;
        std::vector<std::pair<size_t, size_t>> writes;  // offset, length
        size_t recorded;
    } cases[] = {
        {"the first byte", {{0, 1}}, 2},
        {"the last byte", {{ROM_SIZE - 1, 1}}, 2},
        {"a 4BPP tile", {{0x200, 32}}, 64},
        {"both ends of the ROM", {{0, 1}, {ROM_SIZE - 1, 1}}, 4},
        {"bytes 16 apart, as one span", {{10, 1}, {27, 1}}, 36},
        {"bytes 17 apart, as two", {{10, 1}, {28, 1}}, 4},
        {"the whole ROM", {{0, ROM_SIZE}}, 2 * ROM_SIZE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes before = Rom();
        for (auto [offset, length] : c.writes)
            Flip(offset, length);
        const Bytes after = Rom();
        ASSERT_TRUE(RecordChanges());
        EXPECT_EQ(EditHistoryBytes(), c.recorded);
        EXPECT_TRUE(RomUnsaved());
        ASSERT_TRUE(UndoChange());
        EXPECT_TRUE(Rom() == before);
        EXPECT_FALSE(RomUnsaved());
        ASSERT_TRUE(RedoChange());
        EXPECT_TRUE(Rom() == after);
        ASSERT_TRUE(UndoChange());
        EXPECT_FALSE(UndoChange()) << "one write, one step";
        // The next case starts from a clean history on the loaded bytes.
        ASSERT_EQ(StartEditHistory(), 0);
    }
}

// The palette, once followed, is recorded as PAL 0 shows it: a check takes
// a change of it and of the ROM together as one step, a turn of the view is
// none, an undo puts the entries back at the rotation the view has now, and
// each of the two is saved apart.
TEST_F(EditHistoryTest, ThePaletteIsRecordedAsPalZeroShowsItWithTheRomInOneStep)
{
    for (int i = 0; i < PALETTE_ENTRIES; ++i)
        EditorPalette[i] = {.blue = uint8_t(i), .green = uint8_t(2 * i), .red = uint8_t(255 - i), .reserved = 0};
    FollowPalette();
    EXPECT_FALSE(PaletteUnsaved());
    Palette before;
    std::memcpy(before, EditorPalette, sizeof before);
    EditorPalette[3].red ^= 0x40;
    Flip(10, 1);
    ASSERT_TRUE(RecordChanges());
    EXPECT_EQ(UndoableChanges(), 1);
    EXPECT_TRUE(RomUnsaved() && PaletteUnsaved());
    MarkRomSaved();
    EXPECT_FALSE(RomUnsaved());
    EXPECT_TRUE(WorkUnsaved()) << "the palette is not saved by a Save of the ROM";

    RotatePaletteLeft();
    EXPECT_FALSE(RecordChanges()) << "a turn of the view is no change";
    ASSERT_TRUE(UndoChange());
    for (int i = 0; i < PALETTE_ENTRIES; ++i)
        ASSERT_EQ(EditorPalette[i].red, before[(i + 16) % PALETTE_ENTRIES].red) << "entry " << i;
    EXPECT_FALSE(PaletteUnsaved());
    EXPECT_TRUE(RomUnsaved()) << "the undo took the ROM back from what was saved";
    ASSERT_TRUE(RedoChange());
    EXPECT_EQ(EditorPalette[3 - 16 + PALETTE_ENTRIES].red, before[3].red ^ 0x40);
    MarkPaletteSaved();
    EXPECT_FALSE(WorkUnsaved());
}

// Random changes, undos, redos and saves, each checked against a model: the
// list of the ROM's states, the place in it, and the state last saved.
TEST_F(EditHistoryTest, UndoAndRedoWalkTheStatesOfTheRom)
{
    std::mt19937 random(17);
    std::vector<Bytes> states = {Rom()};
    size_t at = 0;
    long saved = 0;  // -1: the saved state can no longer be reached
    for (int step = 0; step < 2000; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        switch (random() % 5) {
        case 0:
        case 1: {
            const size_t length = 1 + random() % 64;
            const size_t offset = random() % (ROM_SIZE - length);
            const uint8_t mask = static_cast<uint8_t>(1 + random() % 255);
            for (size_t i = 0; i < length; ++i)
                RomData[offset + i] ^= mask;
            ASSERT_TRUE(RecordChanges());
            states.resize(at + 1);
            if (saved > static_cast<long>(at))
                saved = -1;
            states.push_back(Rom());
            ++at;
            break;
        }
        case 2:
            ASSERT_EQ(UndoChange(), at > 0);
            at -= at > 0 ? 1 : 0;
            break;
        case 3:
            ASSERT_EQ(RedoChange(), at + 1 < states.size());
            at += at + 1 < states.size() ? 1 : 0;
            break;
        case 4:
            MarkRomSaved();
            saved = static_cast<long>(at);
            break;
        }
        ASSERT_TRUE(Rom() == states[at]);
        ASSERT_EQ(RomUnsaved(), saved != static_cast<long>(at));
        ASSERT_EQ(UndoableChanges(), static_cast<int>(at));
        ASSERT_EQ(RedoableChanges(), static_cast<int>(states.size() - 1 - at));
    }
}

TEST_F(EditHistoryTest, AChangeAfterAnUndoLeavesNothingToRedo)
{
    const Bytes loaded = Rom();
    Change(0, 8);
    const Bytes first = Rom();
    Change(100, 8);
    ASSERT_TRUE(UndoChange());
    Change(200, 8);
    EXPECT_EQ(RedoableChanges(), 0);
    EXPECT_FALSE(RedoChange());
    EXPECT_EQ(EditHistoryBytes(), 32u) << "the dropped change's bytes are no longer counted";
    ASSERT_TRUE(UndoChange());
    EXPECT_TRUE(Rom() == first);
    ASSERT_TRUE(UndoChange());
    EXPECT_TRUE(Rom() == loaded);
}

// A write no check has seen yet is recorded before an undo, which then
// takes back that write first.
TEST_F(EditHistoryTest, UndoFirstRecordsAWriteNotYetSeen)
{
    Change(0, 4);
    const Bytes first = Rom();
    Flip(300, 4);
    ASSERT_TRUE(UndoChange());
    EXPECT_TRUE(Rom() == first);
    EXPECT_EQ(RedoableChanges(), 1);
}

// With the cap at 100 bytes, changes of 20 recorded bytes each: the sixth
// drops the first, and undo goes back five steps, to the state after the
// first change. A change larger than the whole cap is kept alone.
TEST_F(EditHistoryTest, TheCapDropsTheOldestChangesFirstAndNeverTheNewest)
{
    EditHistoryCap = 100;
    std::vector<Bytes> states = {Rom()};
    for (size_t i = 0; i < 6; ++i) {
        Change(1000 + 100 * i, 10);
        states.push_back(Rom());
        EXPECT_LE(EditHistoryBytes(), EditHistoryCap);
    }
    EXPECT_EQ(UndoableChanges(), 5);
    EXPECT_EQ(EditHistoryBytes(), 100u);
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(UndoChange());
    EXPECT_TRUE(Rom() == states[1]) << "the oldest change was not the one dropped";
    EXPECT_FALSE(UndoChange());
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(RedoChange());
    EXPECT_TRUE(Rom() == states[6]);

    Change(0, 80);
    EXPECT_EQ(UndoableChanges(), 1);
    EXPECT_EQ(EditHistoryBytes(), 160u);
    ASSERT_TRUE(UndoChange());
    EXPECT_TRUE(Rom() == states[6]);
}

TEST_F(EditHistoryTest, TheUnsavedStateFollowsTheSavedBytes)
{
    EXPECT_FALSE(RomUnsaved());
    Change(0, 4);
    EXPECT_TRUE(RomUnsaved());
    MarkRomSaved();
    EXPECT_FALSE(RomUnsaved());
    EXPECT_EQ(UndoableChanges(), 1) << "the history survives a save";
    ASSERT_TRUE(UndoChange());
    EXPECT_TRUE(RomUnsaved()) << "the loaded bytes are no longer what the file holds";
    ASSERT_TRUE(RedoChange());
    EXPECT_FALSE(RomUnsaved());
    Change(10, 4);
    ASSERT_TRUE(UndoChange());
    EXPECT_FALSE(RomUnsaved()) << "undone back to the saved bytes";

    // A change that puts the saved bytes back by hand is a change all the
    // same; undoing it, and the one before, comes back to the saved state.
    Change(20, 4);
    Change(20, 4);
    EXPECT_TRUE(RomUnsaved());
    ASSERT_TRUE(UndoChange());
    EXPECT_TRUE(RomUnsaved());
    ASSERT_TRUE(UndoChange());
    EXPECT_FALSE(RomUnsaved());

    // Once the saved state is dropped with what could be redone, no undo or
    // redo leads back to it.
    ASSERT_TRUE(UndoChange());
    Change(30, 4);
    ASSERT_TRUE(UndoChange());
    EXPECT_TRUE(RomUnsaved());
    ASSERT_TRUE(RedoChange());
    EXPECT_TRUE(RomUnsaved());
    EXPECT_FALSE(RedoChange());
}

// Memory running out while recording: first the oldest changes make room;
// with none left the change stays in the ROM, counts as unsaved, and the
// history starts again from it.
TEST_F(EditHistoryTest, WithoutMemoryTheChangeStaysAndTheOldestGo)
{
    const Bytes loaded = Rom();
    Change(0, 4);
    Change(100, 4);
    const Bytes second = Rom();
    FailAllocationAt(2);  // the new change's first span
    Change(200, 4);
    EXPECT_EQ(UndoableChanges(), 2) << "the oldest change made room for the newest";
    ASSERT_TRUE(UndoChange());
    EXPECT_TRUE(Rom() == second);
    ASSERT_TRUE(RedoChange());

    MarkRomSaved();
    const Bytes saved = Rom();
    FailAllocationAt(1, true);
    Flip(300, 4);
    Flip(3000, 4);
    EXPECT_TRUE(RecordChanges());
    FailAllocationAt(0);
    EXPECT_TRUE(RomUnsaved());
    EXPECT_EQ(UndoableChanges(), 0);
    EXPECT_EQ(EditHistoryBytes(), 0u);
    EXPECT_FALSE(RecordChanges()) << "the copy must hold what the ROM holds now";
    const Bytes kept = Rom();
    EXPECT_FALSE(Rom() == saved);
    Change(400, 4);
    ASSERT_TRUE(UndoChange());
    EXPECT_TRUE(Rom() == kept);
    EXPECT_TRUE(RomUnsaved());
    EXPECT_FALSE(UndoChange());
    EXPECT_FALSE(Rom() == loaded);
}

TEST_F(EditHistoryTest, StartingWithoutMemoryIsALibraryError)
{
    StopEditHistory();
    ErrorMode = 0;
    ErrorFlags = 0;
    FailAllocationAt(1);
    EXPECT_EQ(StartEditHistory(), -1);
    EXPECT_NE(ErrorFlags & ERROR_MEMORY, 0u);
    EXPECT_STREQ(ErrorText, "Not enough memory for undo.");
    // Without its copy the history records nothing and undoes nothing.
    Flip(0, 4);
    EXPECT_FALSE(RecordChanges());
    EXPECT_FALSE(UndoChange());
    EXPECT_FALSE(RomUnsaved());
}

}  // namespace
