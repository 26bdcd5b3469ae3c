// The history is a list of changes from the oldest to the newest; the
// changes up to `applied` are in RomData and the palette (undo goes back
// along the list), the ones after it were undone (redo goes forward). Each
// change is a list of spans, each one block: its header (which of the two
// it touched, where), the bytes before, the bytes after.
//
// Finding a change costs one comparison of RomData with the history's copy,
// a memcmp over the ROM in blocks (a fraction of a millisecond for a ROM of
// a few MiB), made only when something may have written, never per frame.
// Only the bytes that differ are then copied. Keeping the copy costs one
// ROM's size of memory; it is what lets a check see a write anywhere, by
// anyone, without knowing what each format's store touches. The palette's
// 1 KiB is compared the same way, as the palette PAL 0 shows.
#include "editor/editing/edit_history.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "editor/editor_state.h"
#include "editor/view/palette_rotation.h"
#include "gfx/display/error.h"
#include "platform/memory.h"

size_t EditHistoryCap = size_t{16} << 20;

namespace {

// Differences at most this many equal bytes apart make one span: a span's
// header costs more than a few equal bytes recorded twice.
constexpr size_t SPAN_GAP = 16;
// The bytes and the copy are compared a block at a time, so equal stretches
// pass at memcmp's speed.
constexpr size_t COMPARE_BLOCK = 256;

// What the history follows.
enum Subject { SUBJECT_ROM, SUBJECT_PALETTE, SUBJECTS };

// One stretch of a subject a change touched, followed in its block by the
// `length` bytes before the change and the `length` bytes after it.
struct ChangeSpan {
    ChangeSpan* next;
    Subject subject;
    size_t offset;
    size_t length;
};

struct EditChange {
    EditChange* older;
    EditChange* newer;
    ChangeSpan* spans;
    uint64_t stateBefore[SUBJECTS];  // the state of each subject before the change
    uint64_t stateAfter[SUBJECTS];   // and after it
    size_t bytes;                    // recorded, before and after
};

// A subject's copy as of the last check, and its states.
struct Followed {
    uint8_t* known = nullptr;
    size_t size = 0;
    uint64_t state = 0;
    uint64_t savedState = 0;
};

struct EditHistory {
    Followed subjects[SUBJECTS];
    EditChange* oldest = nullptr;
    EditChange* newest = nullptr;
    EditChange* applied = nullptr;  // the newest change in the subjects; null: none
    size_t bytes = 0;
    // States are numbered as they are reached and never reused, so a state
    // that was dropped can never be mistaken for the saved one.
    uint64_t lastNumber = 0;
};

EditHistory History;
// The ROM's history while a packed block's is current: the block's follows
// RomData (the block's unpacked bytes) alone, and this one the palette still.
EditHistory Aside;
bool AsideHeld = false;

// The palette as PAL 0 shows it, and the copy of it: filled at each check,
// written back by undo and redo.
Palette PaletteNow;
Palette PaletteKnown;

uint8_t* BytesBefore(ChangeSpan* span) { return reinterpret_cast<uint8_t*>(span + 1); }
uint8_t* BytesAfter(ChangeSpan* span) { return BytesBefore(span) + span->length; }

// Whether the history follows `subject`. It follows the ROM's bytes, not
// its block: it keeps no pointer to RomData, only its size, which must stay.
bool Following(Subject subject)
{
    const Followed& followed = History.subjects[subject];
    if (!followed.known)
        return false;
    return subject != SUBJECT_ROM || (RomData && followed.size == static_cast<size_t>(RomSize));
}

// The subject's bytes as they are now; the palette's are read into PaletteNow.
uint8_t* CurrentBytes(Subject subject)
{
    if (subject == SUBJECT_ROM)
        return RomData;
    ReadUnrotatedPalette(PaletteNow);
    return reinterpret_cast<uint8_t*>(PaletteNow);
}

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

// The oldest change that was undone, where redo goes on from; null when
// there is none.
EditChange* FirstRedoable()
{
    return History.applied ? History.applied->newer : History.oldest;
}

// Frees the changes that could be redone.
void DropRedoable()
{
    EditChange* change = FirstRedoable();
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

// Out of memory for a record: what each subject holds now is taken as it
// is, a state of its own that nothing leads back from.
void ForgetHistory(uint8_t* const current[SUBJECTS])
{
    EmptyHistory();
    for (int s = 0; s < SUBJECTS; ++s) {
        Followed& followed = History.subjects[s];
        if (current[s] && std::memcmp(followed.known, current[s], followed.size) != 0) {
            std::memcpy(followed.known, current[s], followed.size);
            followed.state = ++History.lastNumber;
        }
    }
}

// The first offset from `from` on where `bytes` and the copy `known` (both
// `size` long) differ, or `size`.
size_t NextDifference(const uint8_t* bytes, const uint8_t* known, size_t size, size_t from)
{
    size_t at = from;
    while (at < size) {
        const size_t block = size - at < COMPARE_BLOCK ? size - at : COMPARE_BLOCK;
        if (std::memcmp(bytes + at, known + at, block) != 0) {
            while (bytes[at] == known[at])
                ++at;
            return at;
        }
        at += block;
    }
    return size;
}

// The first offset from `from` on where they agree again.
size_t EndOfDifference(const uint8_t* bytes, const uint8_t* known, size_t size, size_t from)
{
    size_t at = from;
    while (at < size && bytes[at] != known[at])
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

// A span block for `length` bytes at `offset` of `subject`, or null.
ChangeSpan* NewSpan(Subject subject, size_t offset, size_t length)
{
    auto* span = static_cast<ChangeSpan*>(AllocateMakingRoom(sizeof(ChangeSpan) + 2 * length));
    if (span)
        *span = {nullptr, subject, offset, length};
    return span;
}

EditChange* NewChange()
{
    auto* change = static_cast<EditChange*>(AllocateMakingRoom(sizeof(EditChange)));
    if (change)
        *change = {};
    return change;
}

// Records the spans of `subject` from the difference at `at` on into
// `change`, after the spans it has, bringing the copy up to date as it goes.
// False when memory ran out.
bool RecordSpans(EditChange* change, Subject subject, const uint8_t* bytes, size_t at)
{
    Followed& followed = History.subjects[subject];
    ChangeSpan** tail = &change->spans;
    while (*tail)
        tail = &(*tail)->next;
    while (at < followed.size) {
        size_t end = EndOfDifference(bytes, followed.known, followed.size, at);
        size_t next = NextDifference(bytes, followed.known, followed.size, end);
        while (next < followed.size && next - end <= SPAN_GAP) {
            end = EndOfDifference(bytes, followed.known, followed.size, next);
            next = NextDifference(bytes, followed.known, followed.size, end);
        }
        ChangeSpan* span = NewSpan(subject, at, end - at);
        if (!span)
            return false;
        std::memcpy(BytesBefore(span), followed.known + at, span->length);
        std::memcpy(BytesAfter(span), bytes + at, span->length);
        std::memcpy(followed.known + at, bytes + at, span->length);
        *tail = span;
        tail = &span->next;
        change->bytes += 2 * span->length;
        at = next;
    }
    return true;
}

// Appends `change` as the newest, applied, and keeps to the cap.
void AppendChange(EditChange* change)
{
    change->older = History.newest;
    if (History.newest)
        History.newest->newer = change;
    else
        History.oldest = change;
    History.newest = History.applied = change;
    History.bytes += change->bytes;
    while (History.bytes > EditHistoryCap && History.oldest != History.newest)
        DropOldest();
}

// Writes the bytes of `change` as they were before it (or after it) into
// the subjects and their copies; the palette is shown as it now is.
void PutBack(EditChange* change, bool after)
{
    uint8_t* current[SUBJECTS] = {};
    bool touched[SUBJECTS] = {};
    for (ChangeSpan* span = change->spans; span; span = span->next) {
        Followed& followed = History.subjects[span->subject];
        if (!current[span->subject])
            current[span->subject] = CurrentBytes(span->subject);
        const uint8_t* bytes = after ? BytesAfter(span) : BytesBefore(span);
        std::memcpy(current[span->subject] + span->offset, bytes, span->length);
        std::memcpy(followed.known + span->offset, bytes, span->length);
        touched[span->subject] = true;
    }
    if (touched[SUBJECT_PALETTE])
        ShowUnrotatedPalette(PaletteNow);
    for (int s = 0; s < SUBJECTS; ++s)
        History.subjects[s].state = after ? change->stateAfter[s] : change->stateBefore[s];
}

// Takes RomData as the ROM's known bytes in History, its changes empty. 0,
// or -1 after the library error.
int TakeRomData()
{
    Followed& rom = History.subjects[SUBJECT_ROM];
    const size_t size = RomSize > 0 ? static_cast<size_t>(RomSize) : 0;
    rom.known = static_cast<uint8_t*>(AllocateMemory(size));
    if (!rom.known) {
        RaiseError(ERROR_MEMORY, "Not enough memory for undo.");
        return -1;
    }
    if (size > 0)
        std::memcpy(rom.known, RomData, size);
    rom.size = size;
    return 0;
}

// A new, empty History, following nothing, its state numbers going on
// from `lastNumber`.
void NewHistory(uint64_t lastNumber)
{
    History = EditHistory{};
    History.lastNumber = lastNumber;
    for (Followed& followed : History.subjects)
        followed.state = followed.savedState = ++History.lastNumber;
}

// Frees History and leaves it empty, its state numbers going on.
void FreeHistory()
{
    EmptyHistory();
    FreeMemory(History.subjects[SUBJECT_ROM].known);
    NewHistory(History.lastNumber);
}

// Records what changed since the last check in the subjects of History
// that `wanted` allows, as one change.
bool RecordSubjects(const bool wanted[SUBJECTS])
{
    uint8_t* current[SUBJECTS] = {};
    size_t first[SUBJECTS] = {};
    bool changed = false;
    for (int s = 0; s < SUBJECTS; ++s) {
        const Subject subject = static_cast<Subject>(s);
        if (!wanted[s] || !Following(subject))
            continue;
        const Followed& followed = History.subjects[s];
        current[s] = CurrentBytes(subject);
        first[s] = NextDifference(current[s], followed.known, followed.size, 0);
        changed |= first[s] < followed.size;
    }
    if (!changed)
        return false;
    DropRedoable();
    EditChange* change = NewChange();
    bool recorded = change != nullptr;
    for (int s = 0; s < SUBJECTS && recorded; ++s) {
        Followed& followed = History.subjects[s];
        change->stateBefore[s] = change->stateAfter[s] = followed.state;
        if (!current[s] || first[s] == followed.size)
            continue;
        recorded = RecordSpans(change, static_cast<Subject>(s), current[s], first[s]);
        change->stateAfter[s] = followed.state = ++History.lastNumber;
    }
    if (!recorded) {
        if (change)
            FreeChange(change);
        ForgetHistory(current);
        return true;
    }
    AppendChange(change);
    return true;
}

// The history that follows the palette: the ROM's, set aside or not.
EditHistory& PaletteHistory()
{
    return AsideHeld && !History.subjects[SUBJECT_PALETTE].known ? Aside : History;
}

}  // namespace

int StartEditHistory()
{
    StopEditHistory();
    return TakeRomData();
}

void FollowPalette()
{
    Followed& palette = History.subjects[SUBJECT_PALETTE];
    palette.known = reinterpret_cast<uint8_t*>(PaletteKnown);
    palette.size = sizeof PaletteKnown;
    std::memcpy(palette.known, CurrentBytes(SUBJECT_PALETTE), palette.size);
    palette.savedState = palette.state;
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
    NewHistory(Aside.lastNumber);
    AsideHeld = true;
    if (TakeRomData() != 0) {
        History = Aside;
        Aside = EditHistory{};
        AsideHeld = false;
        return -1;
    }
    return 0;
}

void SwapEditHistories()
{
    if (AsideHeld)
        std::swap(History, Aside);
}

void BringEditHistoryBack()
{
    if (!AsideHeld)
        return;
    Aside.lastNumber = std::max(Aside.lastNumber, History.lastNumber);
    FreeHistory();
    History = Aside;
    Aside = EditHistory{};
    AsideHeld = false;
}

bool RecordChanges()
{
    constexpr bool ALL[SUBJECTS] = {true, true};
    constexpr bool PALETTE_ONLY[SUBJECTS] = {false, true};
    bool changed = RecordSubjects(ALL);
    if (AsideHeld) {
        // The set-aside history goes on following the palette, never the
        // ROM: RomData holds the other history's bytes.
        std::swap(History, Aside);
        changed |= RecordSubjects(PALETTE_ONLY);
        std::swap(History, Aside);
    }
    return changed;
}

bool UndoChange()
{
    RecordChanges();
    EditChange* change = History.applied;
    if (!Following(SUBJECT_ROM) || !change)
        return false;
    PutBack(change, false);
    History.applied = change->older;
    return true;
}

bool RedoChange()
{
    RecordChanges();
    EditChange* change = FirstRedoable();
    if (!Following(SUBJECT_ROM) || !change)
        return false;
    PutBack(change, true);
    History.applied = change;
    return true;
}

void MarkRomSaved()
{
    History.subjects[SUBJECT_ROM].savedState = History.subjects[SUBJECT_ROM].state;
}

void MarkPaletteSaved()
{
    Followed& palette = PaletteHistory().subjects[SUBJECT_PALETTE];
    palette.savedState = palette.state;
}

bool RomUnsaved()
{
    const auto unsaved = [](const EditHistory& history) {
        return history.subjects[SUBJECT_ROM].state != history.subjects[SUBJECT_ROM].savedState;
    };
    return unsaved(History) || (AsideHeld && unsaved(Aside));
}

bool PaletteUnsaved()
{
    const Followed& palette = PaletteHistory().subjects[SUBJECT_PALETTE];
    return palette.state != palette.savedState;
}

bool WorkUnsaved()
{
    return RomUnsaved() || PaletteUnsaved();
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
    for (EditChange* change = FirstRedoable(); change; change = change->newer)
        ++count;
    return count;
}

size_t EditHistoryBytes()
{
    return History.bytes;
}
