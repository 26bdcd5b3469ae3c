// How the cartridge puts the ROM on the SNES's 24-bit bus, read from the
// ROM's internal header once at load, and the two ways across: a file
// offset to the SNES address a user expects, and any address the bus maps to
// the ROM back to its file offset.
//
// The internal header lies where the console reads its reset vector, at
// bank $00's $FFC0-$FFFF, so at ROM byte 0x7FC0 for LoROM, 0xFFC0 for
// HiROM and 0x40FFC0 for ExHiROM (after a 512-byte copier header, when the
// file's length leaves 512 over a whole number of KiB). A header counts when
// all of these hold:
//   - its checksum ($FFDE) and checksum complement ($FFDC) add up to $FFFF
//     (the sum itself is not checked: every edit, kelp's own, changes it);
//   - its map mode byte ($FFD5) is $20 (LoROM), $21 (HiROM) or $25
//     (ExHiROM), or the same with $10 (FastROM) added, and names the
//     mapping whose place it lies at;
//   - its reset vector ($FFFC) points into ROM ($8000 and up);
//   - both the file's ROM bytes and the size the ROM size byte ($FFD7)
//     gives (1 KiB << n) fit that mapping: LoROM 32 KiB-4 MiB, HiROM
//     64 KiB-4 MiB, ExHiROM more than 4 MiB up to 8 MiB.
// Exactly one place must hold such a header; none or more than one leaves
// the mapping unknown, and an unknown mapping gives no SNES addresses, never
// a guess. Chips with banking of their own (SA-1, S-DD1, SPC7110) are not
// among the mappings.
//
// Addresses are bank << 16 | address within the bank. The address shown
// for an offset is the one in the banks that reach every byte of the ROM
// in one run: LoROM $80-$FF:8000-FFFF (the FastROM mirror of $00-$7D, which
// loses banks $7E-$7F to work RAM), HiROM $C0-$FF, ExHiROM $C0-$FF for the
// first 4 MiB and $40-$7D beyond, with $3E-$3F:8000-FFFF for the 64 KiB
// halves that only those reach. Every mirror the bus decodes to the ROM
// leads back to its offset: LoROM's $00-$7D and $80-$FF at $8000-$FFFF and
// $40-$6F and $C0-$EF below $8000 too; HiROM's $40-$7D and $C0-$FF whole and
// $00-$3F and $80-$BF at $8000-$FFFF; ExHiROM's $00-$3F and $80-$BF at
// $8000-$FFFF. Addresses past the ROM's own length are not taken as
// mirrors of it: what a smaller ROM repeats there depends on the board.
//
// Implemented in editor/rom_mapping.cpp.
#pragma once
#include <cstdint>

enum RomMappingKind {
    ROM_MAPPING_UNKNOWN,
    ROM_MAPPING_LOROM,
    ROM_MAPPING_HIROM,
    ROM_MAPPING_EXHIROM,
};

struct RomMapping {
    RomMappingKind kind = ROM_MAPPING_UNKNOWN;
    int32_t copierBytes = 0;  // the copier header's length (0 or 512): the ROM's first byte in the file
    int32_t romBytes = 0;     // the ROM's length, after the copier header
};

// What an address is to the mapping.
enum SnesAddressPlace {
    SNES_ADDRESS_IN_ROM,      // a byte of the ROM, at the offset given
    SNES_ADDRESS_NO_MAPPING,  // the mapping is unknown
    SNES_ADDRESS_NOT_ROM,     // the bus has something else there (work RAM, registers, SRAM)
    SNES_ADDRESS_PAST_ROM,    // a ROM address, but past this ROM's end
};

// The highest address: 24 bits.
constexpr uint32_t SNES_ADDRESS_LIMIT = 0xFFFFFF;

// The mapping of the ROM whose file holds `size` bytes at `rom`.
RomMapping DetectRomMapping(const uint8_t* rom, int32_t size);

// The mapping LoadRom found for RomData (unknown until a ROM is loaded).
extern RomMapping LoadedRomMapping;

// "LoROM", "HiROM", "ExHiROM"; "unknown".
const char* RomMappingName(RomMappingKind kind);

// The address shown for the file offset; false when the mapping is unknown
// or the offset has none (in the copier header, past the ROM, in the
// ExHiROM halves that no bank reaches).
bool SnesAddressOfOffset(const RomMapping& mapping, int64_t offset, uint32_t* address);

// The file offset of `address` (at most SNES_ADDRESS_LIMIT), set only for
// SNES_ADDRESS_IN_ROM.
SnesAddressPlace RomOffsetOfSnesAddress(const RomMapping& mapping, uint32_t address, int32_t* offset);
