// Small SNES ROM images for the tests of the mapping, made here rather than
// kept as files: random bytes with an internal header where the console
// reads it for the chosen mapping, and a 512-byte copier header in front
// when asked. Each field of the header can be spoiled on its own.
#pragma once
#include <cstdint>
#include <random>
#include <vector>

enum class SnesBoard { LOROM, HIROM, EXHIROM };

struct SnesRomSpec {
    SnesBoard board = SnesBoard::LOROM;
    size_t romBytes = 0x40000;  // after the copier header
    bool copierHeader = false;
    bool fastRom = false;
    // What the header says; -1 leaves each to follow the board and size.
    int mapMode = -1;
    int sizeByte = -1;
    int resetVector = 0x8000;
    bool brokenChecksum = false;  // checksum and complement no longer add up to $FFFF
    uint32_t seed = 1;
};

// Where the board keeps its header, in the ROM's bytes.
inline size_t SnesHeaderPlace(SnesBoard board)
{
    switch (board) {
    case SnesBoard::LOROM:
        return 0x7FC0;
    case SnesBoard::HIROM:
        return 0xFFC0;
    case SnesBoard::EXHIROM:
        break;
    }
    return 0x40FFC0;
}

// Writes a header for `board` into the ROM bytes at `rom`, which must hold it.
inline void WriteSnesHeader(uint8_t* rom, const SnesRomSpec& spec, SnesBoard board)
{
    uint8_t* header = rom + SnesHeaderPlace(board);
    const int modes[] = {0x20, 0x21, 0x25};
    int mapMode = spec.mapMode >= 0 ? spec.mapMode : modes[int(board)] | (spec.fastRom ? 0x10 : 0);
    int sizeByte = spec.sizeByte;
    if (sizeByte < 0)
        for (sizeByte = 0; (size_t{1024} << sizeByte) < spec.romBytes;)
            ++sizeByte;
    for (int i = 0; i < 21; ++i)
        header[i] = static_cast<uint8_t>("KELP TEST ROM        "[i]);
    header[0x15] = static_cast<uint8_t>(mapMode);
    header[0x16] = 0;
    header[0x17] = static_cast<uint8_t>(sizeByte);
    const uint16_t checksum = 0x1234;
    const uint16_t complement = static_cast<uint16_t>(spec.brokenChecksum ? checksum : ~checksum);
    header[0x1C] = complement & 0xFF;
    header[0x1D] = complement >> 8;
    header[0x1E] = checksum & 0xFF;
    header[0x1F] = checksum >> 8;
    header[0x3C] = static_cast<uint8_t>(spec.resetVector & 0xFF);
    header[0x3D] = static_cast<uint8_t>(spec.resetVector >> 8);
}

// The whole file: copier header (zeros) and ROM.
inline std::vector<uint8_t> MakeSnesRom(const SnesRomSpec& spec)
{
    std::mt19937 generator(spec.seed);
    const size_t copier = spec.copierHeader ? 512 : 0;
    std::vector<uint8_t> file(copier + spec.romBytes);
    for (size_t i = copier; i < file.size(); ++i)
        file[i] = static_cast<uint8_t>(generator());
    if (SnesHeaderPlace(spec.board) + 0x40 <= spec.romBytes)
        WriteSnesHeader(file.data() + copier, spec, spec.board);
    return file;
}
