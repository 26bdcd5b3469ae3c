// The history is a list of changes from the oldest to the newest; the
// changes up to `applied` are in RomData (undo goes back along the list),
// the ones after it were undone (redo goes forward). Each change is a list
// of spans, each one block: its header, the bytes before, the bytes after.
//
// Finding a change costs one comparison of RomData with the history's copy,
// a memcmp over the ROM in blocks (a fraction of a millisecond for a ROM of
// a few MiB), made only when something may have written, never per frame.
// Only the bytes that differ are then copied. Keeping the copy costs one
// ROM's size of memory; it is what lets a check see a write anywhere, by
// anyone, without knowing what each format's store touches.
#include "editor/view/edit_history.h"

#include <cstdint>
#include <cstring>

#include "editor/editor_state.h"
#include "gfx/display/error.h"
#include "platform/memory.h"

size_t EditHistoryCap = size_t{16} << 20;

namespace {

// Differences at most this many equal bytes apart make one span: a span's
// header costs more than a few equal bytes recorded twice.
constexpr size_t SPAN_GAP = 16;
// RomData and the copy are compared a block at a time, so equal stretches
// pass at memcmp's speed.
constexpr size_t COMPARE_BLOCK = 256;

// One stretch of the ROM a change touched, followed in its block by the
// `length` bytes before the change and the `length` bytes after it.
struct ChangeSpan {
    ChangeSpan* next;
    size_t offset;
    size_t length;
};

struct EditChange {
    EditChange* older;
    EditChange* newer;
    ChangeSpan* spans;
    uint64_t stateBefore;  // the state of RomData before the change
    uint64_t stateAfter;   // and after it
    size_t bytes;          // recorded, before and after
};

struct EditHistory {
    uint8_t* known = nullptr;  // RomData's bytes as of the last check
    size_t size = 0;
    EditChange* oldest = nullptr;
    EditChange* newest = nullptr;
    EditChange* applied = nullptr;  // the newest change in RomData; null: none
    size_t bytes = 0;
    // States are numbered as they are reached and never reused, so a state
    // that was dropped can never be mistaken for the saved one.
    uint64_t state = 0;
    uint64_t savedState = 0;
    uint64_t lastNumber = 0;
};

EditHistory History;
// The ROM's history while a packed block's is current.
EditHistory Aside;
bool AsideHeld = false;

uint8_t* BytesBefore(ChangeSpan* span) { return reinterpret_cast<uint8_t*>(span + 1); }
uint8_t* BytesAfter(ChangeSpan* span) { return BytesBefore(span) + span->length; }

void FreeChange(EditChange* change)
{
    for (ChangeSpan* span = change->spans; span;) {
        ChangeSpan* next = span->next;
        FreeMemory(span);
        span = next;
    }
    FreeMemory(change);
}

// Takes the oldest change off the list and frees it.
void DropOldest()
{
    EditChange* change = History.oldest;
    History.oldest = change->newer;
    if (History.oldest)
        History.oldest->older = nullptr;
    else
        History.newest = nullptr;
    if (History.applied == change)
        History.applied = nullptr;
    History.bytes -= change->bytes;
    FreeChange(change);
}

// Frees the changes that could be redone.
void DropRedoable()
{
    EditChange* change = History.applied ? History.applied->newer : History.oldest;
    while (change) {
        EditChange* newer = change->newer;
        History.bytes -= change->bytes;
        FreeChange(change);
        change = newer;
    }
    History.newest = History.applied;
    if (History.applied)
        History.applied->newer = nullptr;
    else
        History.oldest = nullptr;
}

void EmptyHistory()
{
    while (History.oldest)
        DropOldest();
}

// Out of memory for a record: what RomData holds now is taken as it is, a
// state of its own that nothing leads back from.
void ForgetHistory()
{
    EmptyHistory();
    std::memcpy(History.known, RomData, History.size);
    History.state = ++History.lastNumber;
}

// The first offset from `from` on where RomData and the copy differ, or the
// ROM's size.
size_t NextDifference(size_t from)
{
    size_t at = from;
    while (at < History.size) {
        const size_t block = History.size - at < COMPARE_BLOCK ? History.size - at : COMPARE_BLOCK;
        if (std::memcmp(RomData + at, History.known + at, block) != 0) {
            while (RomData[at] == History.known[at])
                ++at;
            return at;
        }
        at += block;
    }
    return History.size;
}

// The first offset from `from` on where they agree again.
size_t EndOfDifference(size_t from)
{
    size_t at = from;
    while (at < History.size && RomData[at] != History.known[at])
        ++at;
    return at;
}

// A block of `size` bytes for the history. When memory runs out the oldest
// changes make room, one at a time; null when none are left.
void* AllocateMakingRoom(size_t size)
{
    for (;;) {
        if (void* block = AllocateMemory(size))
            return block;
        if (!History.oldest)
            return nullptr;
        DropOldest();
    }
}

// A span block for `length` bytes at `offset`, or null.
ChangeSpan* NewSpan(size_t offset, size_t length)
{
    auto* span = static_cast<ChangeSpan*>(AllocateMakingRoom(sizeof(ChangeSpan) + 2 * length));
    if (span)
        *span = {nullptr, offset, length};
    return span;
}

EditChange* NewChange()
{
    auto* change = static_cast<EditChange*>(AllocateMakingRoom(sizeof(EditChange)));
    if (change)
        *change = {};
    return change;
}

// Records the spans from the difference at `at` on into `change`, bringing
// the copy up to date as it goes. False when memory ran out.
bool RecordSpans(EditChange* change, size_t at)
{
    ChangeSpan** tail = &change->spans;
    while (at < History.size) {
        size_t end = EndOfDifference(at);
        size_t next = NextDifference(end);
        while (next < History.size && next - end <= SPAN_GAP) {
            end = EndOfDifference(next);
            next = NextDifference(end);
        }
        ChangeSpan* span = NewSpan(at, end - at);
        if (!span)
            return false;
        std::memcpy(BytesBefore(span), History.known + at, span->length);
        std::memcpy(BytesAfter(span), RomData + at, span->length);
        std::memcpy(History.known + at, RomData + at, span->length);
        *tail = span;
        tail = &span->next;
        change->bytes += 2 * span->length;
        at = next;
    }
    return true;
}

// Whether the history follows the ROM that is loaded. It follows the bytes,
// not the block: it keeps no pointer to RomData, only its size, which must
// stay.
bool Following()
{
    return History.known && RomData && History.size == static_cast<size_t>(RomSize);
}

// Writes the bytes of `change` as they were before it (or after it) into
// RomData and the copy.
void PutBack(EditChange* change, bool after)
{
    for (ChangeSpan* span = change->spans; span; span = span->next) {
        const uint8_t* bytes = after ? BytesAfter(span) : BytesBefore(span);
        std::memcpy(RomData + span->offset, bytes, span->length);
        std::memcpy(History.known + span->offset, bytes, span->length);
    }
}

// Takes RomData as the known bytes of the empty History. 0, or -1 after the
// library error.
int TakeRomData()
{
    const size_t size = RomSize > 0 ? static_cast<size_t>(RomSize) : 0;
    History.known = static_cast<uint8_t*>(AllocateMemory(size));
    if (!History.known) {
        RaiseError(ERROR_MEMORY, "Not enough memory for undo.");
        return -1;
    }
    if (size > 0)
        std::memcpy(History.known, RomData, size);
    History.size = size;
    return 0;
}

// Frees History and leaves it empty, its state numbers going on.
void FreeHistory()
{
    EmptyHistory();
    FreeMemory(History.known);
    const uint64_t lastNumber = History.lastNumber;
    History = EditHistory{};
    History.lastNumber = lastNumber;
    History.state = History.savedState = ++History.lastNumber;
}

}  // namespace

int StartEditHistory()
{
    StopEditHistory();
    return TakeRomData();
}

void StopEditHistory()
{
    BringEditHistoryBack();
    FreeHistory();
}

int SetEditHistoryAside()
{
    if (AsideHeld)
        return 0;
    Aside = History;
    History = EditHistory{};
    History.lastNumber = Aside.lastNumber;
    History.state = History.savedState = ++History.lastNumber;
    AsideHeld = true;
    if (TakeRomData() != 0) {
        History = Aside;
        AsideHeld = false;
        return -1;
    }
    return 0;
}

void SwapEditHistories()
{
    if (!AsideHeld)
        return;
    const EditHistory current = History;
    History = Aside;
    Aside = current;
}

void BringEditHistoryBack()
{
    if (!AsideHeld)
        return;
    FreeHistory();
    History = Aside;
    Aside = EditHistory{};
    AsideHeld = false;
}

bool RecordRomChanges()
{
    if (!Following())
        return false;
    const size_t at = NextDifference(0);
    if (at == History.size)
        return false;
    DropRedoable();
    EditChange* change = NewChange();
    if (!change || !RecordSpans(change, at)) {
        if (change)
            FreeChange(change);
        ForgetHistory();
        return true;
    }
    change->stateBefore = History.state;
    change->stateAfter = History.state = ++History.lastNumber;
    change->older = History.newest;
    if (History.newest)
        History.newest->newer = change;
    else
        History.oldest = change;
    History.newest = History.applied = change;
    History.bytes += change->bytes;
    while (History.bytes > EditHistoryCap && History.oldest != History.newest)
        DropOldest();
    return true;
}

bool UndoRomChange()
{
    RecordRomChanges();
    EditChange* change = History.applied;
    if (!Following() || !change)
        return false;
    PutBack(change, false);
    History.applied = change->older;
    History.state = change->stateBefore;
    return true;
}

bool RedoRomChange()
{
    RecordRomChanges();
    EditChange* change = History.applied ? History.applied->newer : History.oldest;
    if (!Following() || !change)
        return false;
    PutBack(change, true);
    History.applied = change;
    History.state = change->stateAfter;
    return true;
}

void MarkRomSaved()
{
    History.savedState = History.state;
}

bool RomUnsaved()
{
    return History.state != History.savedState || (AsideHeld && Aside.state != Aside.savedState);
}

int UndoableChanges()
{
    int count = 0;
    for (EditChange* change = History.applied; change; change = change->older)
        ++count;
    return count;
}

int RedoableChanges()
{
    int count = 0;
    for (EditChange* change = History.applied ? History.applied->newer : History.oldest; change;
         change = change->newer)
        ++count;
    return count;
}

size_t EditHistoryBytes()
{
    return History.bytes;
}
