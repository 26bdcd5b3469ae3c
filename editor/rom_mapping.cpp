#include "editor/rom_mapping.h"

namespace {

constexpr int32_t COPIER_HEADER_BYTES = 512;
constexpr int32_t KIB = 1024;
constexpr int32_t MIB = 1024 * KIB;

// The internal header's bytes, from its start at bank $00's $FFC0.
constexpr int32_t HEADER_MAP_MODE = 0x15;
constexpr int32_t HEADER_ROM_SIZE = 0x17;
constexpr int32_t HEADER_COMPLEMENT = 0x1C;
constexpr int32_t HEADER_CHECKSUM = 0x1E;
constexpr int32_t HEADER_RESET_VECTOR = 0x3C;
constexpr int32_t HEADER_BYTES = 0x40;  // to the end of the vectors
// The map mode byte: $20 and the mapping's number, with $10 for FastROM.
constexpr uint8_t MAP_MODE_FASTROM = 0x10;
constexpr uint8_t MAP_MODE_BASE = 0x20;
// The ROM size byte gives 1 KiB << n; more than 8 MiB is no cartridge's.
constexpr uint8_t LARGEST_ROM_SIZE_BYTE = 13;
constexpr uint16_t FIRST_ROM_ADDRESS = 0x8000;

// Where one mapping keeps its header and what sizes it can hold.
struct MappingRule {
    RomMappingKind kind;
    int32_t headerAt;  // in the ROM's bytes, after any copier header
    uint8_t mapMode;   // without the FastROM bit
    int32_t fewestBytes, mostBytes;
};

constexpr MappingRule MAPPING_RULES[] = {
    {.kind = ROM_MAPPING_LOROM, .headerAt = 0x7FC0, .mapMode = MAP_MODE_BASE | 0x0, .fewestBytes = 32 * KIB,
     .mostBytes = 4 * MIB},
    {.kind = ROM_MAPPING_HIROM, .headerAt = 0xFFC0, .mapMode = MAP_MODE_BASE | 0x1, .fewestBytes = 64 * KIB,
     .mostBytes = 4 * MIB},
    {.kind = ROM_MAPPING_EXHIROM, .headerAt = 0x40FFC0, .mapMode = MAP_MODE_BASE | 0x5,
     .fewestBytes = 4 * MIB + 1, .mostBytes = 8 * MIB},
};

uint16_t Word(const uint8_t* bytes)
{
    return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

bool Fits(const MappingRule& rule, int64_t bytes)
{
    return bytes >= rule.fewestBytes && bytes <= rule.mostBytes;
}

// Whether the ROM (after the copier header) holds a sound header of the
// rule's mapping at the rule's place.
bool HoldsHeader(const MappingRule& rule, const uint8_t* rom, int32_t romBytes)
{
    if (!Fits(rule, romBytes) || romBytes - rule.headerAt < HEADER_BYTES)
        return false;
    const uint8_t* header = rom + rule.headerAt;
    if (Word(header + HEADER_CHECKSUM) + Word(header + HEADER_COMPLEMENT) != 0xFFFF)
        return false;
    if ((header[HEADER_MAP_MODE] & ~MAP_MODE_FASTROM) != rule.mapMode)
        return false;
    if (Word(header + HEADER_RESET_VECTOR) < FIRST_ROM_ADDRESS)
        return false;
    const uint8_t sizeByte = header[HEADER_ROM_SIZE];
    return sizeByte <= LARGEST_ROM_SIZE_BYTE && Fits(rule, int64_t{KIB} << sizeByte);
}

bool IsWorkRamBank(uint32_t bank)
{
    return bank == 0x7E || bank == 0x7F;
}

// The ROM byte (after the copier header) that the bus reads at `address`,
// or -1 where it reads something else.
int64_t RomByteOfLoRom(uint32_t bank, uint32_t address)
{
    if (IsWorkRamBank(bank))
        return -1;
    const int64_t bankStart = int64_t{bank & 0x7F} * 0x8000;
    if (address >= FIRST_ROM_ADDRESS)
        return bankStart + (address - FIRST_ROM_ADDRESS);
    // The lower halves of $40-$6F and $C0-$EF repeat the upper ones; $70
    // and up hold the cartridge's SRAM there.
    const uint32_t lowBank = bank & 0x7F;
    if (lowBank >= 0x40 && lowBank <= 0x6F)
        return bankStart + address;
    return -1;
}

int64_t RomByteOfHiRom(uint32_t bank, uint32_t address)
{
    if (IsWorkRamBank(bank))
        return -1;
    if ((bank & 0x40) || address >= FIRST_ROM_ADDRESS)
        return int64_t{bank & 0x3F} << 16 | address;
    return -1;
}

// $C0-$FF and $80-$BF's upper halves hold the first 4 MiB, $40-$7D and
// $00-$3F's upper halves the rest.
int64_t RomByteOfExHiRom(uint32_t bank, uint32_t address)
{
    if (IsWorkRamBank(bank))
        return -1;
    if (!(bank & 0x40) && address < FIRST_ROM_ADDRESS)
        return -1;
    const int64_t half = (bank & 0x80) ? 0 : 4 * MIB;
    return half + (int64_t{bank & 0x3F} << 16 | address);
}

// The address shown for a ROM byte (after the copier header), or false.
bool ShownAddressOfRomByte(RomMappingKind kind, int64_t byte, uint32_t* address)
{
    switch (kind) {
    case ROM_MAPPING_LOROM:
        *address = static_cast<uint32_t>((0x80 + byte / 0x8000) << 16 | (FIRST_ROM_ADDRESS + byte % 0x8000));
        return true;
    case ROM_MAPPING_HIROM:
        *address = static_cast<uint32_t>(0xC00000 + byte);
        return true;
    case ROM_MAPPING_EXHIROM:
        if (byte < 4 * MIB) {
            *address = static_cast<uint32_t>(0xC00000 + byte);
            return true;
        }
        // Banks $7E-$7F are work RAM: the last 128 KiB show through the
        // upper halves of $3E-$3F only.
        if (byte < 4 * MIB + 0x3E0000) {
            *address = static_cast<uint32_t>(0x400000 + (byte - 4 * MIB));
            return true;
        }
        if ((byte & 0xFFFF) >= FIRST_ROM_ADDRESS) {
            *address = static_cast<uint32_t>(byte - 4 * MIB);
            return true;
        }
        return false;
    case ROM_MAPPING_UNKNOWN:
        break;
    }
    return false;
}

}  // namespace

RomMapping LoadedRomMapping;

RomMapping DetectRomMapping(const uint8_t* rom, int32_t size)
{
    RomMapping mapping;
    if (!rom || size <= 0)
        return mapping;
    const int32_t copierBytes = size % KIB == COPIER_HEADER_BYTES ? COPIER_HEADER_BYTES : 0;
    const int32_t romBytes = size - copierBytes;
    int found = 0;
    for (const MappingRule& rule : MAPPING_RULES) {
        if (!HoldsHeader(rule, rom + copierBytes, romBytes))
            continue;
        mapping.kind = rule.kind;
        ++found;
    }
    // Two sound headers in one ROM leave no way to tell which is meant.
    if (found != 1)
        return RomMapping{};
    mapping.copierBytes = copierBytes;
    mapping.romBytes = romBytes;
    return mapping;
}

const char* RomMappingName(RomMappingKind kind)
{
    switch (kind) {
    case ROM_MAPPING_LOROM:
        return "LoROM";
    case ROM_MAPPING_HIROM:
        return "HiROM";
    case ROM_MAPPING_EXHIROM:
        return "ExHiROM";
    case ROM_MAPPING_UNKNOWN:
        break;
    }
    return "unknown";
}

bool SnesAddressOfOffset(const RomMapping& mapping, int64_t offset, uint32_t* address)
{
    const int64_t byte = offset - mapping.copierBytes;
    if (mapping.kind == ROM_MAPPING_UNKNOWN || byte < 0 || byte >= mapping.romBytes)
        return false;
    return ShownAddressOfRomByte(mapping.kind, byte, address);
}

SnesAddressPlace RomOffsetOfSnesAddress(const RomMapping& mapping, uint32_t address, int32_t* offset)
{
    const uint32_t bank = address >> 16 & 0xFF;
    const uint32_t within = address & 0xFFFF;
    int64_t byte = -1;
    switch (mapping.kind) {
    case ROM_MAPPING_UNKNOWN:
        return SNES_ADDRESS_NO_MAPPING;
    case ROM_MAPPING_LOROM:
        byte = RomByteOfLoRom(bank, within);
        break;
    case ROM_MAPPING_HIROM:
        byte = RomByteOfHiRom(bank, within);
        break;
    case ROM_MAPPING_EXHIROM:
        byte = RomByteOfExHiRom(bank, within);
        break;
    }
    if (address > SNES_ADDRESS_LIMIT || byte < 0)
        return SNES_ADDRESS_NOT_ROM;
    if (byte >= mapping.romBytes)
        return SNES_ADDRESS_PAST_ROM;
    *offset = static_cast<int32_t>(byte + mapping.copierBytes);
    return SNES_ADDRESS_IN_ROM;
}
