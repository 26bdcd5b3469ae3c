// cost[i * group + g]: the cheapest cover of the bytes from i on when the
// command at i is the g-th of its flag group. Each class of each kind keeps
// one queue per flag place g' of the command after it (and per residue of
// the position, for kinds with a step): the positions its window holds, their
// costs rising from the queue's old end (far positions, which leave first as
// the window's end comes closer) to its new end (near positions, which join
// as the window's start does).
#include "codecs/parse/optimal_parse.h"

#include <algorithm>

#include "codecs/codec.h"

namespace {

constexpr int32_t NO_COVER = INT32_MAX / 2;
constexpr int MAX_KINDS = 16;
constexpr int MAX_CLASSES = 3;

// A queue of positions in a ring of a power of two slots.
struct WindowQueue {
    int32_t* slots;
    uint32_t mask;
    uint32_t head;  // the old end: the farthest position, the cheapest
    uint32_t tail;  // one past the new end

    bool Empty() const { return head == tail; }
    int32_t Oldest() const { return slots[head & mask]; }
    int32_t Newest() const { return slots[(tail - 1) & mask]; }
};

struct ParseState {
    size_t size;
    const ParseKind* kinds;
    int kindCount;
    int group;
    WorkArray<int32_t> cost;
    WorkArray<int32_t> chosenLength;
    WorkArray<uint8_t> chosenKind;
    WorkArray<WindowQueue> queues;
    WorkArray<int32_t> slots;
    size_t firstQueue[MAX_KINDS][MAX_CLASSES] = {};

    int32_t Cost(size_t position, int place) const { return cost[position * size_t(group) + size_t(place)]; }

    // The queue of class c of kind k for positions of `residue` and flag
    // place `place`.
    WindowQueue& Queue(int k, int c, int residue, int place)
    {
        return queues[firstQueue[k][c] + size_t(residue) * size_t(group) + size_t(place)];
    }
};

uint32_t QueueSlots(const ParseClass& parseClass, int32_t step, size_t size)
{
    const size_t width = std::min(size_t(parseClass.longest - parseClass.shortest) / size_t(step), size) + 2;
    uint32_t slots = 1;
    while (slots < width)
        slots <<= 1;
    return slots;
}

bool MakeQueues(ParseState* state)
{
    size_t queueCount = 0, slotCount = 0;
    for (int k = 0; k < state->kindCount; ++k) {
        const ParseKind& kind = state->kinds[k];
        for (int c = 0; c < kind.classCount; ++c) {
            const size_t queues = size_t(kind.step) * size_t(state->group);
            state->firstQueue[k][c] = queueCount;
            queueCount += queues;
            slotCount += queues * QueueSlots(kind.classes[c], kind.step, state->size);
        }
    }
    if (!state->queues.Allocate(queueCount) || !state->slots.Allocate(slotCount))
        return false;
    int32_t* next = state->slots.data();
    for (int k = 0; k < state->kindCount; ++k) {
        const ParseKind& kind = state->kinds[k];
        for (int c = 0; c < kind.classCount; ++c) {
            const uint32_t slots = QueueSlots(kind.classes[c], kind.step, state->size);
            for (int residue = 0; residue < kind.step; ++residue)
                for (int place = 0; place < state->group; ++place) {
                    state->Queue(k, c, residue, place) = {next, slots - 1, 0, 0};
                    next += slots;
                }
        }
    }
    return true;
}

// Brings the window of class c of kind k at position i up to date in each
// of its queues: the position `shortest` on joins, those past the reach
// leave.
void MoveWindow(ParseState* state, int k, int c, size_t i)
{
    const ParseKind& kind = state->kinds[k];
    const ParseClass& parseClass = kind.classes[c];
    const size_t left = state->size - i;
    size_t reach = kind.reach ? size_t(std::max(kind.reach[i], 0)) : left;
    reach = std::min({reach, left, size_t(parseClass.longest)});
    reach -= reach % size_t(kind.step);
    const size_t joining = i + size_t(parseClass.shortest);
    const size_t last = i + reach;
    const int residue = int(i % size_t(kind.step));
    for (int place = 0; place < state->group; ++place) {
        WindowQueue& queue = state->Queue(k, c, residue, place);
        if (joining <= state->size) {
            const int64_t key = int64_t(state->Cost(joining, place)) + int64_t(parseClass.costPerByte) * int64_t(joining);
            while (!queue.Empty()) {
                const int32_t newest = queue.Newest();
                const int64_t newestKey =
                    int64_t(state->Cost(size_t(newest), place)) + int64_t(parseClass.costPerByte) * newest;
                if (newestKey < key)
                    break;
                --queue.tail;
            }
            queue.slots[queue.tail++ & queue.mask] = int32_t(joining);
        }
        while (!queue.Empty() && size_t(queue.Oldest()) > last)
            ++queue.head;
    }
}

// The cheapest command at i in flag place `place`, from the queues.
void ChooseAt(ParseState* state, size_t i, int place)
{
    const int next = (place + 1) % state->group;
    int32_t best = NO_COVER;
    int32_t bestLength = 0;
    int bestKind = 0;
    for (int k = 0; k < state->kindCount; ++k) {
        const ParseKind& kind = state->kinds[k];
        const int residue = int(i % size_t(kind.step));
        for (int c = 0; c < kind.classCount; ++c) {
            const WindowQueue& queue = state->Queue(k, c, residue, next);
            if (queue.Empty())
                continue;
            const int32_t to = queue.Oldest();
            const int32_t length = to - int32_t(i);
            const ParseClass& parseClass = kind.classes[c];
            const int32_t total = state->Cost(size_t(to), next) + parseClass.cost + parseClass.costPerByte * length;
            if (total < best) {
                best = total;
                bestLength = length;
                bestKind = k;
            }
        }
    }
    const size_t at = i * size_t(state->group) + size_t(place);
    // A command that opens a flag group brings the group's flag byte.
    state->cost[at] = best + (state->group > 1 && place == 0 ? 1 : 0);
    state->chosenLength[at] = bestLength;
    state->chosenKind[at] = uint8_t(bestKind);
}

}  // namespace

int FindCheapestParse(size_t size, const ParseKind* kinds, int kindCount, int group, WorkArray<ParseStep>* steps)
{
    if (kindCount > MAX_KINDS)
        return CODEC_NO_MEMORY;
    for (int k = 0; k < kindCount; ++k)
        if (kinds[k].classCount > MAX_CLASSES)
            return CODEC_NO_MEMORY;
    ParseState state;
    state.size = size;
    state.kinds = kinds;
    state.kindCount = kindCount;
    state.group = group;
    const size_t cells = (size + 1) * size_t(group);
    if (!state.cost.Allocate(cells) || !state.chosenLength.Allocate(cells) || !state.chosenKind.Allocate(cells) ||
        !MakeQueues(&state))
        return CODEC_NO_MEMORY;
    for (int place = 0; place < group; ++place)
        state.cost[size * size_t(group) + size_t(place)] = 0;
    for (size_t i = size; i-- > 0;) {
        for (int k = 0; k < kindCount; ++k)
            for (int c = 0; c < kinds[k].classCount; ++c)
                MoveWindow(&state, k, c, i);
        for (int place = 0; place < group; ++place)
            ChooseAt(&state, i, place);
    }
    size_t count = 0;
    for (size_t i = 0, place = 0; i < size; i += size_t(state.chosenLength[i * size_t(group) + place]),
                place = (place + 1) % size_t(group))
        ++count;
    if (!steps->Allocate(count))
        return CODEC_NO_MEMORY;
    size_t i = 0, place = 0;
    for (size_t n = 0; n < count; ++n) {
        const size_t at = i * size_t(group) + place;
        (*steps)[n] = {state.chosenKind[at], state.chosenLength[at]};
        i += size_t(state.chosenLength[at]);
        place = (place + 1) % size_t(group);
    }
    return CODEC_OK;
}
