// Flag bytes, as LZSS and the GBA's LZ77 gather them: one byte before every
// eight commands, a bit a command saying what it is. LZSS takes the bits
// from the lowest up, the GBA from the highest down.
#pragma once
#include <cstddef>
#include <cstdint>

enum FlagOrder { FLAGS_LOW_FIRST, FLAGS_HIGH_FIRST };

// Reading: the next command's bit, a new flag byte taken when eight are
// used. False when the input has no flag byte left.
struct FlagReader {
    FlagOrder order;
    uint32_t bits = 0;
    int left = 0;

    bool Next(const uint8_t* in, size_t size, size_t* at, bool* bit)
    {
        if (left == 0) {
            if (*at >= size)
                return false;
            bits = in[(*at)++];
            left = 8;
        }
        const int shift = order == FLAGS_LOW_FIRST ? 8 - left : left - 1;
        *bit = (bits >> shift) & 1;
        --left;
        return true;
    }
};

// Writing: a zeroed flag byte at the start of every group of eight, and the
// command's bit set in it when `set`.
struct FlagWriter {
    FlagOrder order;
    size_t flagAt = 0;
    int used = 8;

    void Next(uint8_t* out, size_t* at, bool set)
    {
        if (used == 8) {
            flagAt = (*at)++;
            out[flagAt] = 0;
            used = 0;
        }
        if (set)
            out[flagAt] |= uint8_t(order == FLAGS_LOW_FIRST ? 1 << used : 0x80 >> used);
        ++used;
    }
};
