// Real files for the stream and palette file tests: the scratch folder and
// whole-file reads and writes of the test support, and byte patterns.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "support/program_run.h"

using Bytes = std::vector<uint8_t>;

// 0, 1, 2, ... `count` bytes, offset by `first`.
inline Bytes CountingBytes(size_t count, uint8_t first = 0)
{
    Bytes bytes(count);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<uint8_t>(first + i);
    return bytes;
}
