// The encoders of LC_LZ1, LC_LZ2, LC_LZ5 and HAL: every command the dialect
// has is a kind of the optimal parse (codecs/parse/optimal_parse.h), with its
// reach at every position (the runs the fills can repeat, the longest copy
// of each kind, codecs/parse/match_finder.h), in two classes of length: the short
// form (a header byte, lengths 1-32) and the long form (two, 1-1024).
// Command 7 has only the long form, and no length past 0x300, where its
// header would become the end marker.
#include <algorithm>

#include "codecs/format_routines.h"
#include "codecs/parse/match_finder.h"
#include "codecs/parse/optimal_parse.h"
#include "codecs/snes_lz_chunks.h"

namespace {

// What one command of the dialect costs and reaches.
struct CommandPlan {
    int command;
    SnesLzAction action;
    WorkArray<int32_t> reach;
    WorkArray<int32_t> source;  // copies: where the longest one reads
};

// How far a fill repeats from each position: equal bytes, a pair of bytes
// over and over, or bytes that rise by one.
void FillReach(const uint8_t* data, size_t size, SnesLzAction action, int32_t* reach)
{
    for (size_t i = size; i-- > 0;) {
        const size_t left = size - i;
        switch (action) {
        case LZ_BYTE_FILL:
            reach[i] = left > 1 && data[i + 1] == data[i] ? reach[i + 1] + 1 : 1;
            break;
        case LZ_INCREASING_FILL:
            reach[i] = left > 1 && data[i + 1] == uint8_t(data[i] + 1) ? reach[i + 1] + 1 : 1;
            break;
        default:
            // Word fill: any two bytes start one; it goes on while each byte
            // equals the one two before it.
            reach[i] = left <= 2 ? int32_t(left) : data[i + 2] == data[i] ? reach[i + 1] + 1 : 2;
            break;
        }
    }
}

struct CopyText {
    MatchText text;
    size_t farthest;
};

CopyText CopyTextOf(SnesLzAction action)
{
    switch (action) {
    case LZ_XOR_COPY:
        return {MATCH_INVERTED, 0};
    case LZ_RELATIVE_COPY:
        return {MATCH_PLAIN, 255};
    case LZ_XOR_RELATIVE_COPY:
        return {MATCH_INVERTED, 255};
    case LZ_BITREV_COPY:
        return {MATCH_BIT_REVERSED, 0};
    case LZ_BACKWARD_COPY:
        return {MATCH_BACKWARD, 0};
    default:
        return {MATCH_PLAIN, 0};
    }
}

bool IsCopy(SnesLzAction action)
{
    return action >= LZ_COPY && action <= LZ_BACKWARD_COPY;
}

// The longest copies of every copy command, each kind of text indexed once.
int FindCopyReaches(const uint8_t* data, size_t size, CommandPlan* plans, int planCount)
{
    for (MatchText text : {MATCH_PLAIN, MATCH_INVERTED, MATCH_BIT_REVERSED, MATCH_BACKWARD}) {
        MatchIndex index;
        bool built = false;
        for (int p = 0; p < planCount; ++p) {
            const CopyText wanted = CopyTextOf(plans[p].action);
            if (!IsCopy(plans[p].action) || wanted.text != text)
                continue;
            if (!built) {
                if (int error = BuildMatchIndex(data, size, text, 0, &index); error != CODEC_OK)
                    return error;
                built = true;
            }
            const int32_t longest = plans[p].command == 7 ? int32_t(SNES_LZ_COMMAND7_MAX) : int32_t(SNES_LZ_LONG_MAX);
            const MatchWindow window = {.nearest = 1, .farthest = wanted.farthest, .longest = longest};
            if (!plans[p].source.Allocate(size))
                return CODEC_NO_MEMORY;
            if (int error = FindLongestMatches(index, window, plans[p].reach.data(), plans[p].source.data());
                error != CODEC_OK)
                return error;
        }
    }
    return CODEC_OK;
}

// The parse's view of a command: its classes of length in bytes.
ParseKind KindOf(const CommandPlan& plan, const SnesLzDialect& dialect)
{
    ParseKind kind;
    kind.step = plan.action == LZ_WORD_FILL && dialect.wordFillCountsWords ? 2 : 1;
    kind.reach = plan.action == LZ_LITERAL ? nullptr : plan.reach.data();
    const auto operand = int32_t(SnesLzOperandBytes(plan.action));
    const int32_t perByte = plan.action == LZ_LITERAL ? 1 : 0;
    const int32_t step = kind.step;
    if (plan.command == 7) {
        kind.classes[kind.classCount++] = {step, int32_t(SNES_LZ_COMMAND7_MAX) * step, 2 + operand, perByte};
        return kind;
    }
    kind.classes[kind.classCount++] = {step, int32_t(SNES_LZ_SHORT_MAX) * step, 1 + operand, perByte};
    kind.classes[kind.classCount++] = {int32_t(SNES_LZ_SHORT_MAX + 1) * step, int32_t(SNES_LZ_LONG_MAX) * step,
                                       2 + operand, perByte};
    return kind;
}

void PutOffset(uint8_t* out, size_t* at, uint32_t offset, bool littleEndian)
{
    const auto low = uint8_t(offset), high = uint8_t(offset >> 8);
    out[(*at)++] = littleEndian ? low : high;
    out[(*at)++] = littleEndian ? high : low;
}

// Writes one command covering `length` bytes from data position i.
void PutCommand(const CommandPlan& plan, const SnesLzDialect& dialect, const uint8_t* data, size_t i,
                size_t length, uint8_t* out, size_t* at)
{
    const bool words = plan.action == LZ_WORD_FILL && dialect.wordFillCountsWords;
    const size_t field = (words ? length / 2 : length) - 1;
    if (field < SNES_LZ_SHORT_MAX && plan.command != 7) {
        out[(*at)++] = uint8_t(plan.command << 5 | int(field));
    } else {
        out[(*at)++] = uint8_t(0xE0 | plan.command << 2 | int(field >> 8));
        out[(*at)++] = uint8_t(field);
    }
    const int32_t source = IsCopy(plan.action) ? plan.source[i] : 0;
    switch (plan.action) {
    case LZ_LITERAL:
        std::copy(data + i, data + i + length, out + *at);
        *at += length;
        break;
    case LZ_BYTE_FILL:
    case LZ_INCREASING_FILL:
        out[(*at)++] = data[i];
        break;
    case LZ_WORD_FILL:
        out[(*at)++] = data[i];
        out[(*at)++] = length > 1 ? data[i + 1] : data[i];
        break;
    case LZ_RELATIVE_COPY:
    case LZ_XOR_RELATIVE_COPY:
        out[(*at)++] = uint8_t(int32_t(i) - source);
        break;
    default:
        PutOffset(out, at, uint32_t(source), dialect.littleEndian);
        break;
    }
}

int PackSnesLz(const SnesLzDialect& dialect, const uint8_t* data, size_t size, uint8_t* out, size_t* packedSize)
{
    *packedSize = 0;
    if (size > SNES_LZ_LIMIT)
        return CODEC_TOO_LARGE;
    // One plan a defined action, under the first command that has it (HAL's
    // 7 repeats 4).
    CommandPlan plans[8];
    int planCount = 0;
    for (int command = 0; command < 8; ++command) {
        const SnesLzAction action = dialect.actions[command];
        bool known = action == LZ_UNDEFINED;
        for (int p = 0; p < planCount; ++p)
            known |= plans[p].action == action;
        if (known)
            continue;
        CommandPlan& plan = plans[planCount++];
        plan.command = command;
        plan.action = action;
        if (!plan.reach.Allocate(size + 1))
            return CODEC_NO_MEMORY;
        if (action == LZ_BYTE_FILL || action == LZ_WORD_FILL || action == LZ_INCREASING_FILL)
            FillReach(data, size, action, plan.reach.data());
    }
    if (int error = FindCopyReaches(data, size, plans, planCount); error != CODEC_OK)
        return error;
    ParseKind kinds[8];
    for (int p = 0; p < planCount; ++p)
        kinds[p] = KindOf(plans[p], dialect);
    WorkArray<ParseStep> steps;
    if (int error = FindCheapestParse(size, kinds, planCount, 1, &steps); error != CODEC_OK)
        return error;
    size_t at = 0, i = 0;
    for (size_t s = 0; s < steps.size(); ++s) {
        PutCommand(plans[steps[s].kind], dialect, data, i, size_t(steps[s].length), out, &at);
        i += size_t(steps[s].length);
    }
    out[at++] = SNES_LZ_END;
    *packedSize = at;
    return CODEC_OK;
}

}  // namespace

int PackLz1(const uint8_t* data, size_t size, const PackOptions&, uint8_t* out, size_t* packedSize)
{
    return PackSnesLz(LZ1_DIALECT, data, size, out, packedSize);
}

int PackLz2(const uint8_t* data, size_t size, const PackOptions&, uint8_t* out, size_t* packedSize)
{
    return PackSnesLz(LZ2_DIALECT, data, size, out, packedSize);
}

int PackLz5(const uint8_t* data, size_t size, const PackOptions&, uint8_t* out, size_t* packedSize)
{
    return PackSnesLz(LZ5_DIALECT, data, size, out, packedSize);
}

int PackHal(const uint8_t* data, size_t size, const PackOptions&, uint8_t* out, size_t* packedSize)
{
    return PackSnesLz(HAL_DIALECT, data, size, out, packedSize);
}
