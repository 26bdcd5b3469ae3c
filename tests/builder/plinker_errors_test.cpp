// plinker on objects it must refuse: damaged objects and objects past an
// extension's limits (nothing written), symbol errors (all reported, no
// file) and relocation errors (no file either, an older one kept).
#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <thread>

#include "builder/plinker_fixture.h"

namespace {

void Put16(std::vector<uint8_t>& bytes, size_t at, uint16_t value)
{
    ASSERT_LE(at + 2, bytes.size());
    WriteLittle16(bytes.data() + at, value);
}

void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    ASSERT_LE(at + 4, bytes.size());
    WriteLittle32(bytes.data() + at, value);
}

size_t SectionHeader(const BuiltCoff& built, size_t section)
{
    return built.sectionHeadersAt + 40 * section;
}

size_t Symbol(const BuiltCoff& built, size_t index)
{
    return built.symbolsAt + 18 * index;
}

struct DamagedObject {
    const char* name;
    std::function<void(CoffFixture&)> change;  // before building
    std::function<void(BuiltCoff&)> damage;    // after building
};

// The minimal extension: .text (0), .data (1, one relocation), .bss (2);
// symbols .text (0), _export (1), _import (2).
const DamagedObject DAMAGED_OBJECTS[] = {
    {"wrong magic", nullptr, [](BuiltCoff& b) { Put16(b.bytes, 0, 0x8664); }},
    {"empty file", nullptr, [](BuiltCoff& b) { b.bytes.clear(); }},
    {"shorter than its file header", nullptr, [](BuiltCoff& b) { b.bytes.resize(19); }},
    {"more section headers than the file holds", nullptr, [](BuiltCoff& b) { Put16(b.bytes, 2, 400); }},
    {"optional header past the end", nullptr, [](BuiltCoff& b) { Put16(b.bytes, 16, 0xFFFF); }},
    {"contents run past the end", nullptr,
     [](BuiltCoff& b) { Put32(b.bytes, SectionHeader(b, 0) + 20, static_cast<uint32_t>(b.bytes.size() - 8)); }},
    {"contents far past the end", nullptr,
     [](BuiltCoff& b) { Put32(b.bytes, SectionHeader(b, 0) + 20, 0xFFFFFFF8); }},
    {"relocations run past the end", nullptr,
     [](BuiltCoff& b) { Put32(b.bytes, SectionHeader(b, 1) + 24, static_cast<uint32_t>(b.bytes.size() - 5)); }},
    {"symbol table runs past the end", nullptr, [](BuiltCoff& b) { Put32(b.bytes, 12, 1003); }},
    {"symbol table far past the end", nullptr, [](BuiltCoff& b) { Put32(b.bytes, 8, 0xFFFFFFF0); }},
    {"string table runs past the end", nullptr,
     [](BuiltCoff& b) { Put32(b.bytes, b.stringsAt, 0x10000); }},
    {"string table length cut short", nullptr, [](BuiltCoff& b) { b.bytes.resize(b.stringsAt + 2); }},
    {"name offset past the string table",
     [](CoffFixture& f) { f.symbols.push_back({.name = "_a_rather_long_name", .section = 1}); },
     [](BuiltCoff& b) { Put32(b.bytes, Symbol(b, 3) + 4, 0x1000); }},
    {"symbol in a section that does not exist", nullptr,
     [](BuiltCoff& b) { Put16(b.bytes, Symbol(b, 2) + 12, 4); }},
    {"relocation symbol past the table", nullptr,
     [](BuiltCoff& b) { Put32(b.bytes, b.relocationsAt[1] + 4, 3); }},
    // An auxiliary entry is not checked as a symbol, but a relocation that
    // points at one takes its section number all the same.
    {"relocation against an entry naming no section",
     [](CoffFixture& f) {
         f.symbols[0].auxEntries = 1;
         f.sections[1].relocations[0].symbol = 1;
     },
     [](BuiltCoff& b) { Put16(b.bytes, Symbol(b, 1) + 12, 9); }},
    {"relocated word runs past its section", nullptr, [](BuiltCoff& b) { Put32(b.bytes, b.relocationsAt[1], 101); }},
    {"relocated word before its section", nullptr,
     [](BuiltCoff& b) { Put32(b.bytes, b.relocationsAt[1], 0xFFFFFFFE); }},
    {"sections of more than 4 GiB", [](CoffFixture& f) { f.sections[2].uninitialisedSize = 0xFFFFFF90; }, nullptr},
    {"an image one byte over 16 MiB",
     [](CoffFixture& f) { f.sections[2].uninitialisedSize = (16u << 20) - 120 + 1; }, nullptr},
};

TEST_F(PlinkerTest, DamagedObjectsAreRejectedBeforeAnythingIsWritten)
{
    const std::vector<uint8_t> older(64, 0xEE);
    for (const DamagedObject& c : DAMAGED_OBJECTS) {
        CoffFixture fixture = MinimalExtension();
        if (c.change)
            c.change(fixture);
        BuiltCoff built = BuildCoff(fixture);
        if (c.damage)
            c.damage(built);
        WriteBytes(output, older);
        ProgramRun run = Link(built.bytes);
        EXPECT_EQ(run.status, 1) << c.name;
        EXPECT_EQ(run.out, "") << c.name;
        EXPECT_EQ(run.err, Message("Invalid COFF object.")) << c.name;
        EXPECT_EQ(ReadBytes(output), older) << c.name;
    }
}

struct SymbolError {
    const char* name;
    std::function<void(CoffFixture&)> change;
    std::vector<std::string> messages;
};

const SymbolError SYMBOL_ERRORS[] = {
    {"_export undefined", [](CoffFixture& f) { f.symbols[1].section = 0; },
     {"Export entry symbol `_export' not defined."}},
    {"_import absolute", [](CoffFixture& f) { f.symbols[2].section = -1; },
     {"Import entry symbol `_import' not defined."}},
    {"two undefined symbols",
     [](CoffFixture& f) {
         f.symbols.push_back({.name = "_memcpy"});
         f.symbols.push_back({.name = "_an_undefined_long_name"});
     },
     {"Undefined reference to `_memcpy'.", "Undefined reference to `_an_undefined_long_name'."}},
    {"a common symbol", [](CoffFixture& f) { f.symbols.push_back({.name = "_buffer", .value = 256}); },
     {"Undefined reference to `_buffer'."}},
    {"neither block", [](CoffFixture& f) { f.symbols.resize(1); },
     {"Export entry symbol `_export' not defined.", "Import entry symbol `_import' not defined."}},
    // A name that only begins like an entry symbol is an ordinary symbol,
    // whether it fills all eight bytes of the entry or lives in the string table.
    {"names that only begin like _export",
     [](CoffFixture& f) {
         f.symbols.push_back({.name = "_exportX"});
         f.symbols.push_back({.name = "_export_table", .section = 2});
         f.symbols.push_back({.name = "_import_slots"});
     },
     {"Undefined reference to `_exportX'.", "Undefined reference to `_import_slots'."}},
    {"every error of the pass",
     [](CoffFixture& f) {
         f.symbols[1].section = 0;
         f.symbols.insert(f.symbols.begin() + 1, {.name = "_memset"});
         f.symbols.pop_back();
     },
     {"Undefined reference to `_memset'.", "Export entry symbol `_export' not defined.",
      "Import entry symbol `_import' not defined."}},
    // An object with section addresses, whose export block lies below its section.
    {"_export behind its section",
     [](CoffFixture& f) {
         f.sections[1].vaddr = 0x100;
         f.sections[1].relocations[0].vaddr = 0x100;
         f.symbols[1].value = 0x80;
     },
     {"Reference behind section.", "Export entry symbol `_export' not defined."}},
};

TEST_F(PlinkerTest, SymbolErrorsAreAllReportedAndNoFileIsMade)
{
    for (const SymbolError& c : SYMBOL_ERRORS) {
        CoffFixture fixture = MinimalExtension();
        c.change(fixture);
        ProgramRun run = Link(fixture);
        std::string expected;
        for (const std::string& message : c.messages)
            expected += Message(message);
        EXPECT_EQ(run.status, 1) << c.name;
        EXPECT_EQ(run.out, "") << c.name;
        EXPECT_EQ(run.err, expected) << c.name;
        EXPECT_FALSE(OutputExists()) << c.name;
    }
}

// An object that leaves thousands of symbols undefined gets the first
// hundred named and the rest counted, not a line each.
TEST_F(PlinkerTest, OnlyTheFirstHundredUndefinedReferencesAreNamed)
{
    CoffFixture fixture = MinimalExtension();
    for (int i = 0; i < 2500; ++i)
        fixture.symbols.push_back({.name = "_missing" + std::to_string(i)});
    ProgramRun run = Link(fixture);
    std::string expected;
    for (int i = 0; i < 100; ++i)
        expected += Message("Undefined reference to `_missing" + std::to_string(i) + "'.");
    expected += "... and 2400 more undefined references.\n";
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, expected);
    EXPECT_FALSE(OutputExists());
}

TEST_F(PlinkerTest, ALongNameThatOnlyBeginsWithExportIsAnOrdinarySymbol)
{
    CoffFixture fixture = MinimalExtension();
    fixture.symbols.push_back({.name = "_export_table", .value = 8, .section = 2});
    ProgramRun run = Link(fixture);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Written().header.exportOffset, 16u);
}

// .text, .data with the export block, then .rdata with the import block and
// a word that points below .text, all at their own section addresses.
CoffFixture WordBelowItsTargetSection()
{
    CoffFixture fixture;
    FixtureSection text{.name = ".text", .vaddr = 0x100, .contents = CountingBytes(16, 0x90)};
    FixtureSection data{.name = ".data", .vaddr = 0x200, .contents = std::vector<uint8_t>(104, 0)};
    PutWord(data, 0, 0x104);
    data.relocations = {{.vaddr = 0x200, .symbol = 0}};
    FixtureSection rdata{.name = ".rdata", .vaddr = 0x300, .contents = std::vector<uint8_t>(100, 0)};
    PutWord(rdata, 0, 0xFC);
    rdata.relocations = {{.vaddr = 0x300, .symbol = 0}};
    fixture.sections = {text, data, rdata};
    fixture.symbols = {
        {.name = ".text", .value = 0x100, .section = 1, .storageClass = FIXTURE_CLASS_STATIC},
        {.name = "_export", .value = 0x200, .section = 2},
        {.name = "_import", .value = 0x304, .section = 3},
    };
    return fixture;
}

// The minimal extension with a word of .data pointing 4 bytes before .text.
CoffFixture NegativeAddend()
{
    CoffFixture fixture = MinimalExtension();
    fixture.sections[1].contents.resize(108);
    PutWord(fixture.sections[1], 104, 0xFFFFFFFC);
    fixture.sections[1].relocations.push_back({.vaddr = 104, .symbol = 0});
    return fixture;
}

// A relocation error shows only once the object is being linked: a
// PC-relative relocation in the second section, a word pointing below its
// target section. Nothing is written then: an older file of the output's
// name stays byte for byte as it was, and no partial file is left beside it.
TEST_F(PlinkerTest, ARelocationErrorKeepsTheOlderFileAndLeavesNoPartialOne)
{
    CoffFixture relative = MinimalExtension();
    relative.sections[1].relocations.push_back({.vaddr = 8, .symbol = 0, .type = FIXTURE_RELOC_RELATIVE});
    struct Case {
        const char* name;
        CoffFixture fixture;
        const char* message;
    };
    const Case cases[] = {
        {"PC-relative", relative, "Relative reloc..."},
        {"section addresses", WordBelowItsTargetSection(), "Refrence behind section."},
        {"PE style", NegativeAddend(), "Refrence behind section."},
    };
    const std::vector<uint8_t> older(64, 0xEE);
    for (const Case& c : cases) {
        for (bool olderFile : {true, false}) {
            std::filesystem::remove(output);
            if (olderFile)
                WriteBytes(output, older);
            ProgramRun run = Link(c.fixture);
            EXPECT_EQ(run.status, 1) << c.name;
            EXPECT_EQ(run.err, Message(c.message)) << c.name;
            if (olderFile)
                EXPECT_EQ(ReadBytes(output), older) << c.name;
            else
                EXPECT_FALSE(OutputExists()) << c.name;
            EXPECT_EQ(FilesInFolder(), olderFile ? 2 : 1) << c.name;
        }
    }
}

// Objects an extension cannot be: each is refused as invalid, at once and
// within a memory ceiling far below what reading it whole would take, and
// the output is not touched.
TEST_F(PlinkerTest, OversizedObjectsAreRefusedWithinASmallMemoryCeiling)
{
    CoffFixture huge = MinimalExtension();
    huge.sections[2].uninitialisedSize = 0xFFFFFF00;  // almost 4 GiB of zeros
    const std::string sparse = folder / "sparse.o";
    WriteBytes(sparse, BuildCoff(MinimalExtension()).bytes);
    std::filesystem::resize_file(sparse, (64u << 20) + 1);
    struct Case {
        const char* name;
        std::string path;
        std::vector<uint8_t> bytes;  // written to `path` unless empty
    };
    const Case cases[] = {
        {"one section of almost 4 GiB", input, BuildCoff(huge).bytes},
        {"more than 4 Mi relocations through shared tables", input,
         SharedRelocationsObject(SharedCountsFor((4u << 20) + 1))},
        {"a file over 64 MiB", sparse, {}},
        {"an endless device", "/dev/zero", {}},
    };
    const std::vector<uint8_t> older(64, 0xEE);
    for (const Case& c : cases) {
        if (!c.bytes.empty())
            WriteBytes(c.path, c.bytes);
        WriteBytes(output, older);
        ProgramRun run = RunPlinker({output, c.path}, MEMORY_CEILING);
        EXPECT_EQ(run.status, 1) << c.name;
        EXPECT_EQ(run.err, c.path + ": Invalid COFF object.\n") << c.name;
        EXPECT_EQ(ReadBytes(output), older) << c.name;
    }
}

// A stream is read only until it has given more than an object may hold.
TEST_F(PlinkerTest, AStreamLongerThanAnObjectMayBeIsRefused)
{
    const std::string fifo = folder / "stream.o";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The reader stops early: the writer's end then breaks, which must not
    // end this process.
    signal(SIGPIPE, SIG_IGN);
    std::thread writer([&fifo] {
        FILE* stream = std::fopen(fifo.c_str(), "wb");
        if (!stream)
            return;
        std::vector<uint8_t> chunk = BuildCoff(MinimalExtension()).bytes;
        chunk.resize(1 << 20, 0);
        for (int written = 0; written < 80; ++written) {
            if (std::fwrite(chunk.data(), 1, chunk.size(), stream) != chunk.size())
                break;
            std::fill(chunk.begin(), chunk.end(), 0);
        }
        std::fclose(stream);
    });
    ProgramRun run = RunPlinker({output, fifo});
    writer.join();
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, fifo + ": Invalid COFF object.\n");
    EXPECT_FALSE(OutputExists());
}

}  // namespace
