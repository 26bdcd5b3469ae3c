// Small hand-made i386 COFF objects for the plinker tests, built byte by byte
// from a description, so each test shows exactly the object it feeds in.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "extformat/little_endian.h"

constexpr uint16_t FIXTURE_RELOC_ABSOLUTE = 6;   // i386 32-bit absolute address
constexpr uint16_t FIXTURE_RELOC_RELATIVE = 20;  // i386 32-bit PC-relative
constexpr uint8_t FIXTURE_CLASS_EXTERNAL = 2;
constexpr uint8_t FIXTURE_CLASS_STATIC = 3;

struct FixtureRelocation {
    uint32_t vaddr = 0;   // r_vaddr
    uint32_t symbol = 0;  // r_symndx: an index into the table, auxiliary entries counted
    uint16_t type = FIXTURE_RELOC_ABSOLUTE;
};

struct FixtureSection {
    std::string name = ".text";
    uint32_t vaddr = 0;
    uint32_t paddr = 0;
    std::vector<uint8_t> contents{};  // written to the file
    uint32_t uninitialisedSize = 0;  // when not 0: no contents in the file, s_scnptr 0
    std::vector<FixtureRelocation> relocations{};
};

struct FixtureSymbol {
    std::string name{};  // more than 8 characters go to the string table
    uint32_t value = 0;
    int16_t section = 0;  // n_scnum
    uint8_t storageClass = FIXTURE_CLASS_EXTERNAL;
    uint8_t auxEntries = 0;  // zero-filled auxiliary entries that follow
};

struct CoffFixture {
    uint16_t magic = 0x14C;
    uint16_t optionalHeaderSize = 0;
    std::vector<FixtureSection> sections{};
    std::vector<FixtureSymbol> symbols{};
    bool stringTable = true;  // false: the file ends after the symbols
};

// The bytes of a built object and where its parts lie, for tests that damage them.
struct BuiltCoff {
    std::vector<uint8_t> bytes;
    size_t sectionHeadersAt = 0;
    std::vector<size_t> contentsAt;     // per section; 0 for uninitialised data
    std::vector<size_t> relocationsAt;  // per section
    size_t symbolsAt = 0;
    size_t stringsAt = 0;
};

inline void AppendLittle(std::vector<uint8_t>& bytes, uint32_t value, int size)
{
    for (int i = 0; i < size; i++)
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Layout: file header, optional header (zeros), section headers, contents,
// relocations, symbols, string table.
inline BuiltCoff BuildCoff(const CoffFixture& fixture)
{
    BuiltCoff built;
    size_t count = fixture.sections.size();
    built.sectionHeadersAt = 20 + fixture.optionalHeaderSize;
    size_t at = built.sectionHeadersAt + 40 * count;
    for (const FixtureSection& section : fixture.sections) {
        built.contentsAt.push_back(section.uninitialisedSize ? 0 : at);
        at += section.uninitialisedSize ? 0 : section.contents.size();
    }
    for (const FixtureSection& section : fixture.sections) {
        built.relocationsAt.push_back(at);
        at += 10 * section.relocations.size();
    }
    built.symbolsAt = at;
    size_t tableEntries = 0;
    for (const FixtureSymbol& symbol : fixture.symbols)
        tableEntries += 1 + symbol.auxEntries;
    built.stringsAt = at + 18 * tableEntries;

    std::vector<uint8_t>& b = built.bytes;
    AppendLittle(b, fixture.magic, 2);
    AppendLittle(b, static_cast<uint32_t>(count), 2);
    AppendLittle(b, 0x5EEDu, 4);
    AppendLittle(b, static_cast<uint32_t>(built.symbolsAt), 4);
    AppendLittle(b, static_cast<uint32_t>(tableEntries), 4);
    AppendLittle(b, fixture.optionalHeaderSize, 2);
    AppendLittle(b, 0, 2);
    b.resize(b.size() + fixture.optionalHeaderSize, 0);
    for (size_t i = 0; i < count; i++) {
        const FixtureSection& section = fixture.sections[i];
        std::string name = section.name;
        name.resize(8, '\0');
        b.insert(b.end(), name.begin(), name.end());
        uint32_t size = section.uninitialisedSize ? section.uninitialisedSize
                                                  : static_cast<uint32_t>(section.contents.size());
        AppendLittle(b, section.paddr, 4);
        AppendLittle(b, section.vaddr, 4);
        AppendLittle(b, size, 4);
        AppendLittle(b, static_cast<uint32_t>(built.contentsAt[i]), 4);
        AppendLittle(b, static_cast<uint32_t>(built.relocationsAt[i]), 4);
        AppendLittle(b, 0, 4);
        AppendLittle(b, static_cast<uint32_t>(section.relocations.size()), 2);
        AppendLittle(b, 0, 2);
        AppendLittle(b, section.uninitialisedSize ? 0x80u : 0x20u, 4);
    }
    for (const FixtureSection& section : fixture.sections) {
        if (!section.uninitialisedSize)
            b.insert(b.end(), section.contents.begin(), section.contents.end());
    }
    for (const FixtureSection& section : fixture.sections) {
        for (const FixtureRelocation& relocation : section.relocations) {
            AppendLittle(b, relocation.vaddr, 4);
            AppendLittle(b, relocation.symbol, 4);
            AppendLittle(b, relocation.type, 2);
        }
    }
    std::vector<uint8_t> strings(4, 0);
    for (const FixtureSymbol& symbol : fixture.symbols) {
        if (symbol.name.size() > 8) {
            AppendLittle(b, 0, 4);
            AppendLittle(b, static_cast<uint32_t>(strings.size()), 4);
            strings.insert(strings.end(), symbol.name.begin(), symbol.name.end());
            strings.push_back(0);
        } else {
            std::string name = symbol.name;
            name.resize(8, '\0');
            b.insert(b.end(), name.begin(), name.end());
        }
        AppendLittle(b, symbol.value, 4);
        AppendLittle(b, static_cast<uint16_t>(symbol.section), 2);
        AppendLittle(b, 0, 2);
        b.push_back(symbol.storageClass);
        b.push_back(symbol.auxEntries);
        b.resize(b.size() + 18 * symbol.auxEntries, 0);
    }
    if (fixture.stringTable) {
        WriteLittle32(strings.data(), static_cast<uint32_t>(strings.size()));
        b.insert(b.end(), strings.begin(), strings.end());
    }
    return built;
}

// `count` bytes counting up from `first`, so moved or damaged bytes show.
inline std::vector<uint8_t> CountingBytes(size_t count, uint8_t first = 1)
{
    std::vector<uint8_t> bytes(count);
    for (size_t i = 0; i < count; i++)
        bytes[i] = static_cast<uint8_t>(first + i);
    return bytes;
}

// Puts a 32-bit little-endian value into a section's contents.
inline void PutWord(FixtureSection& section, size_t offset, uint32_t value)
{
    WriteLittle32(section.contents.data() + offset, value);
}

// The smallest extension, laid out as the platform's compiler writes objects
// (PE style: every section address 0): .text with 16 bytes of code, .data
// with the 104-byte export block whose `init` points at the code, .bss with
// the 96-byte import block. Symbols: 0 `.text` (a section symbol), 1
// `_export`, 2 `_import`.
inline CoffFixture MinimalExtension()
{
    CoffFixture fixture;
    FixtureSection text{.name = ".text", .contents = CountingBytes(16, 0x90)};
    FixtureSection data{.name = ".data", .contents = std::vector<uint8_t>(104, 0)};
    PutWord(data, 0, 4);  // init: .text + 4
    data.relocations.push_back({.vaddr = 0, .symbol = 0});
    FixtureSection bss{.name = ".bss", .uninitialisedSize = 96};
    fixture.sections = {text, data, bss};
    fixture.symbols = {
        {.name = ".text", .section = 1, .storageClass = FIXTURE_CLASS_STATIC},
        {.name = "_export", .section = 2},
        {.name = "_import", .section = 3},
    };
    return fixture;
}
