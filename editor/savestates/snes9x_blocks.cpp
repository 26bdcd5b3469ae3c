#include "editor/savestates/snes9x_blocks.h"

#include <cstring>

namespace {

constexpr char SNAPSHOT_MAGIC[] = "#!s9xsnp:";
constexpr size_t SNAPSHOT_MAGIC_SIZE = sizeof SNAPSHOT_MAGIC - 1;
constexpr size_t SNAPSHOT_HEADER_SIZE = SNAPSHOT_MAGIC_SIZE + 4 + 1;
constexpr size_t BLOCK_HEADER_SIZE = 11;

bool IsDigits(const char* text, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
    }
    return true;
}

uint32_t Decimal(const char* digits, size_t count)
{
    uint32_t value = 0;
    for (size_t i = 0; i < count; ++i)
        value = value * 10 + static_cast<uint32_t>(digits[i] - '0');
    return value;
}

}  // namespace

int ReadSnes9xVersion(StateInput& input)
{
    char header[SNAPSHOT_HEADER_SIZE];
    if (!input.Read(header, sizeof header) || std::memcmp(header, SNAPSHOT_MAGIC, SNAPSHOT_MAGIC_SIZE) != 0 ||
        !IsDigits(header + SNAPSHOT_MAGIC_SIZE, 4) || header[SNAPSHOT_HEADER_SIZE - 1] != '\n')
        return -1;
    return static_cast<int>(Decimal(header + SNAPSHOT_MAGIC_SIZE, 4));
}

bool NextSnes9xBlock(StateInput& input, char name[3], uint64_t* length)
{
    char header[BLOCK_HEADER_SIZE];
    if (!input.Read(header, sizeof header) || header[3] != ':' || header[10] != ':')
        return false;
    std::memcpy(name, header, 3);
    if (header[4] == '-' && header[5] == '-') {
        const auto byte = [&](int at) { return static_cast<uint32_t>(static_cast<uint8_t>(header[at])); };
        *length = byte(6) << 24 | byte(7) << 16 | byte(8) << 8 | byte(9);
        return true;
    }
    if (!IsDigits(header + 4, 6))
        return false;
    *length = Decimal(header + 4, 6);
    return true;
}
