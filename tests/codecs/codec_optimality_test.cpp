// The encoders' streams are the smallest their formats allow: on many small
// inputs (few byte values, so copies of every kind abound), each stream is
// exactly as long as the cheapest parse that a plain model finds by trying
// every command at every length from every source.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>

#include "codecs/snes_lz_chunks.h"
#include "tests/codecs/vector_cases.h"

namespace {

// The longest run from i that `action` can write, by trying every source.
size_t LongestRun(const Bytes& x, size_t i, SnesLzAction action)
{
    const size_t n = x.size();
    auto run = [&](auto same) {
        size_t k = 0;
        while (i + k < n && same(k))
            ++k;
        return k;
    };
    size_t best = 0;
    switch (action) {
    case LZ_LITERAL:
        return n - i;
    case LZ_BYTE_FILL:
        return run([&](size_t k) { return x[i + k] == x[i]; });
    case LZ_WORD_FILL:
        return run([&](size_t k) { return k < 2 || x[i + k] == x[i + k - 2]; });
    case LZ_INCREASING_FILL:
        return run([&](size_t k) { return x[i + k] == uint8_t(x[i] + k); });
    case LZ_COPY:
    case LZ_XOR_COPY:
    case LZ_BITREV_COPY:
        for (size_t s = 0; s < i; ++s)
            best = std::max(best, run([&](size_t k) {
                const uint8_t from = x[s + k];
                return x[i + k] == (action == LZ_COPY       ? from
                                    : action == LZ_XOR_COPY ? uint8_t(from ^ 0xFF)
                                                            : Reversed(from));
            }));
        return best;
    case LZ_RELATIVE_COPY:
    case LZ_XOR_RELATIVE_COPY:
        for (size_t d = 1; d <= 255 && d <= i; ++d)
            best = std::max(best, run([&](size_t k) {
                return x[i + k] == (action == LZ_RELATIVE_COPY ? x[i + k - d] : uint8_t(x[i + k - d] ^ 0xFF));
            }));
        return best;
    case LZ_BACKWARD_COPY:
        for (size_t o = 0; o < i; ++o)
            best = std::max(best, run([&](size_t k) { return k <= o && x[i + k] == x[o - k]; }));
        return best;
    default:
        return 0;
    }
}

size_t OperandBytes(SnesLzAction action)
{
    switch (action) {
    case LZ_LITERAL:
        return 0;
    case LZ_BYTE_FILL:
    case LZ_INCREASING_FILL:
    case LZ_RELATIVE_COPY:
    case LZ_XOR_RELATIVE_COPY:
        return 1;
    default:
        return 2;
    }
}

// The cheapest LC_LZ2-family stream: every command, every length.
size_t CheapestSnesLz(const SnesLzDialect& dialect, const Bytes& x)
{
    const size_t n = x.size();
    std::vector<size_t> best(n + 1, SIZE_MAX);
    best[n] = 1;  // the end marker
    for (size_t i = n; i-- > 0;) {
        for (int command = 0; command < 8; ++command) {
            const SnesLzAction action = dialect.actions[command];
            if (action == LZ_UNDEFINED)
                continue;
            const size_t reach = LongestRun(x, i, action);
            const size_t step = action == LZ_WORD_FILL && dialect.wordFillCountsWords ? 2 : 1;
            const size_t longest = command == 7 ? SNES_LZ_COMMAND7_MAX : SNES_LZ_LONG_MAX;
            for (size_t field = 1; field <= longest && field * step <= reach; ++field) {
                const size_t length = field * step;
                const size_t header = field <= SNES_LZ_SHORT_MAX && command != 7 ? 1 : 2;
                const size_t cost = header + OperandBytes(action) + (action == LZ_LITERAL ? length : 0);
                best[i] = std::min(best[i], cost + best[i + length]);
            }
        }
    }
    return best[0];
}

// The cheapest stream of a format with flag bytes: literals of 1 byte,
// copies of `longest` bytes at most from `nearest` to `farthest` back (or
// from the zeros of a prefill before the data), costing `copyBytes(length)`,
// a flag byte for every eight commands, and `header` bytes.
struct FlagFormat {
    const char* codec;
    size_t header;
    size_t nearest, farthest, longest;
    bool prefill;
    size_t (*copyBytes)(size_t length);
};

size_t TwoBytes(size_t) { return 2; }
size_t Lz11Bytes(size_t length) { return length <= 16 ? 2 : length <= 0x110 ? 3 : 4; }

constexpr FlagFormat FLAG_FORMATS[] = {
    {"lzss", 0, 1, 4096, 18, true, TwoBytes},
    {"gba-lz10", 4, 2, 4096, 18, false, TwoBytes},
    {"gba-lz11", 4, 2, 4096, 0x10110, false, Lz11Bytes},
};

size_t CheapestWithFlags(const FlagFormat& format, const Bytes& x)
{
    const size_t n = x.size();
    const int64_t before = format.prefill ? 4096 : 0;
    auto at = [&](int64_t p) -> uint8_t { return p < 0 ? 0 : x[size_t(p)]; };
    std::vector<size_t> best((n + 1) * 8, SIZE_MAX);
    for (int g = 0; g < 8; ++g)
        best[n * 8 + size_t(g)] = 0;
    for (size_t i = n; i-- > 0;) {
        size_t reach = 0;
        for (size_t d = format.nearest; d <= format.farthest && int64_t(i) - int64_t(d) >= -before; ++d) {
            size_t k = 0;
            while (i + k < n && k < format.longest && x[i + k] == at(int64_t(i + k) - int64_t(d)))
                ++k;
            reach = std::max(reach, k);
        }
        for (int g = 0; g < 8; ++g) {
            const size_t flag = g == 0 ? 1 : 0;
            const size_t next = size_t((g + 1) % 8);
            size_t cheapest = 1 + best[(i + 1) * 8 + next];
            for (size_t length = 3; length <= reach; ++length)
                cheapest = std::min(cheapest, format.copyBytes(length) + best[(i + length) * 8 + next]);
            best[i * 8 + size_t(g)] = flag + cheapest;
        }
    }
    return format.header + best[0];
}

// Small inputs of few values: runs, pairs and copies of every kind turn up.
std::vector<Bytes> SmallInputs()
{
    std::vector<Bytes> inputs;
    std::mt19937 random(11);
    for (int i = 0; i < 24; ++i) {
        const size_t size = 20 + random() % 80;
        const uint32_t values = 2 + random() % 3;
        Bytes bytes(size);
        for (uint8_t& b : bytes)
            b = uint8_t(random() % values * (i % 3 == 0 ? 0xFF : 1));
        if (i % 4 == 1)
            for (size_t k = 0; k + 1 < size; k += 7)
                bytes[k + 1] = uint8_t(bytes[k] + 1);
        inputs.push_back(bytes);
    }
    // Runs that cross the short form's end.
    inputs.push_back(Bytes(70, 3));
    return inputs;
}

TEST(CodecOptimalityTest, Lz2FamilyStreamsAreTheCheapestParse)
{
    const struct {
        const char* codec;
        const SnesLzDialect* dialect;
    } families[] = {{"lz1", &LZ1_DIALECT}, {"lz2", &LZ2_DIALECT}, {"lz5", &LZ5_DIALECT}, {"hal", &HAL_DIALECT}};
    const std::vector<Bytes> inputs = SmallInputs();
    for (const auto& family : families)
        for (size_t i = 0; i < inputs.size(); ++i) {
            SCOPED_TRACE(std::string(family.codec) + " input " + std::to_string(i));
            EXPECT_EQ(PackBytes(*FindCodec(family.codec), inputs[i]).size(),
                      CheapestSnesLz(*family.dialect, inputs[i]));
        }
}

TEST(CodecOptimalityTest, FlagFormatStreamsAreTheCheapestParse)
{
    const std::vector<Bytes> inputs = SmallInputs();
    for (const FlagFormat& format : FLAG_FORMATS)
        for (size_t i = 0; i < inputs.size(); ++i) {
            SCOPED_TRACE(std::string(format.codec) + " input " + std::to_string(i));
            EXPECT_EQ(PackBytes(*FindCodec(format.codec), inputs[i]).size(), CheapestWithFlags(format, inputs[i]));
        }
}

}  // namespace
