// Extensions written in C, compiled by the platform's i686 compiler and linked
// by the built plinker. The compiler's own binutils describe each object
// (sections, symbols, relocations); the file plinker writes is checked
// against that description and then "loaded" at an address, as kelp does.
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

#include "builder/plinker_fixture.h"

namespace {

const std::string EXTENSIONS_DIR = KELP_SOURCE_DIR "/tests/builder/extensions/";
const std::string SDK_DIR = KELP_SOURCE_DIR "/sdk";
constexpr uint32_t LOAD_ADDRESS = 0x10000000;

struct ListedSection {
    std::string name;
    uint32_t size;
    uint32_t fileOffset;
    uint32_t imageOffset;  // where the extension image must hold it: back to back
};

struct ListedRelocation {
    uint32_t offset;
    std::string type;
    std::string symbol;
};

struct ListedSymbol {
    int section;  // 1-based
    uint32_t value;
};

// An object as i686-w64-mingw32-objdump describes it.
struct ObjectListing {
    std::vector<ListedSection> sections;
    std::vector<std::vector<ListedRelocation>> relocations;  // per section
    std::map<std::string, ListedSymbol> symbols;

    // Image offset of what the symbol names.
    uint32_t SymbolOffset(const std::string& name) const
    {
        const ListedSymbol& symbol = symbols.at(name);
        return sections.at(static_cast<size_t>(symbol.section - 1)).imageOffset + symbol.value;
    }
};

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

std::string Objdump(const std::string& option, const std::string& object)
{
    ProgramRun run = RunProgram({"i686-w64-mingw32-objdump", option, object});
    EXPECT_EQ(run.status, 0) << run.err;
    return run.out;
}

ObjectListing ListObject(const std::string& object)
{
    ObjectListing listing;
    uint32_t imageSize = 0;
    for (const std::string& line : Lines(Objdump("-h", object))) {
        int index;
        char name[64];
        unsigned size, vma, lma, fileOffset;
        if (std::sscanf(line.c_str(), " %d %63s %x %x %x %x", &index, name, &size, &vma, &lma, &fileOffset) == 6) {
            listing.sections.push_back({name, size, fileOffset, imageSize});
            imageSize += size;
        }
    }
    listing.relocations.resize(listing.sections.size());
    std::vector<ListedRelocation>* current = nullptr;
    for (const std::string& line : Lines(Objdump("-r", object))) {
        char name[64], type[32], symbol[128];
        unsigned offset;
        if (std::sscanf(line.c_str(), "RELOCATION RECORDS FOR [%63[^]]]", name) == 1) {
            for (size_t i = 0; i < listing.sections.size(); i++) {
                if (listing.sections[i].name == name)
                    current = &listing.relocations[i];
            }
        } else if (current && std::sscanf(line.c_str(), "%x %31s %127s", &offset, type, symbol) == 3) {
            current->push_back({offset, type, symbol});
        }
    }
    for (const std::string& line : Lines(Objdump("-t", object))) {
        int entry, section, storageClass, aux;
        unsigned flags, type, value;
        char name[128];
        if (std::sscanf(line.c_str(), "[%d](sec %d)(fl 0x%x)(ty %x)(scl %d) (nx %d) 0x%x %127s", &entry, &section,
                        &flags, &type, &storageClass, &aux, &value, name) == 8 &&
            section >= 1)
            listing.symbols[name] = {section, value};
    }
    return listing;
}

// An image as kelp holds it after loading at LOAD_ADDRESS, with reads that
// follow its absolute addresses.
struct LoadedImage {
    std::vector<uint8_t> bytes;

    uint32_t Word(uint32_t offset) const { return WordAt(bytes, offset); }
    // Offset of the address `address` in the image (the test fails when it lies outside).
    uint32_t Offset(uint32_t address) const
    {
        EXPECT_GE(address, LOAD_ADDRESS);
        EXPECT_LT(address - LOAD_ADDRESS, bytes.size());
        return address - LOAD_ADDRESS;
    }
    uint32_t Follow(uint32_t offset) const { return Offset(Word(offset)); }
    std::string Text(uint32_t address) const
    {
        uint32_t at = Offset(address);
        std::string text;
        while (at < bytes.size() && bytes[at])
            text += static_cast<char>(bytes[at++]);
        return text;
    }
};

// Compiles tests/builder/extensions/`name`.c as extensions are built, with
// the SDK's header.
ProgramRun CompileExtension(const std::string& name, const std::string& object)
{
    return RunProgram({"i686-w64-mingw32-gcc", "-O2", "-ffreestanding", "-fno-asynchronous-unwind-tables",
                       "-I" + SDK_DIR, "-c", EXTENSIONS_DIR + name + ".c", "-o", object});
}

LoadedImage Load(const ExtensionFile& file)
{
    LoadedImage image{file.image};
    for (uint32_t offset : file.relocations) {
        if (offset + 4 <= image.bytes.size())
            WriteLittle32(image.bytes.data() + offset, ReadLittle32(image.bytes.data() + offset) + LOAD_ADDRESS);
    }
    return image;
}

class RealExtensionTest : public ::testing::TestWithParam<const char*> {
protected:
    ScratchFolder folder;
    std::string object = folder / "extension.o";
    std::string output = folder / "extension.ext";
    std::vector<uint8_t> objectBytes;
    ObjectListing listing;
    ExtensionFile file;
    LoadedImage loaded;

    void SetUp() override
    {
        ProgramRun compile = CompileExtension(GetParam(), object);
        ASSERT_EQ(compile.status, 0) << compile.err;
        ProgramRun link = RunPlinker({output, object});
        ASSERT_EQ(link.status, 0) << link.err;
        ASSERT_EQ(link.err, "");
        objectBytes = ReadBytes(object);
        listing = ListObject(object);
        ASSERT_FALSE(listing.sections.empty());
        file = SplitExtensionFile(ReadBytes(output));
        loaded = Load(file);
    }

    // The word at `offset` of a section as the object holds it (the addend).
    uint32_t ObjectWord(const ListedSection& section, uint32_t offset) const
    {
        return WordAt(objectBytes, size_t{section.fileOffset} + offset);
    }

    // Image offset of the TileFormat slot `slot` of the export block.
    uint32_t FormatSlot(int slot) const { return file.header.exportOffset + 4 + 4 * static_cast<uint32_t>(slot); }
};

TEST_P(RealExtensionTest, TheHeaderDescribesTheImage)
{
    std::vector<uint8_t> bytes = ReadBytes(output);
    EXPECT_EQ(CheckExtensionFile(bytes.data(), bytes.size()), EXTENSION_FILE_OK);
    EXPECT_EQ(std::string(file.header.magic, 16), std::string("KELP-Extension!\0", 16));
    uint32_t imageSize = 0, relocCount = 0;
    for (size_t i = 0; i < listing.sections.size(); i++) {
        imageSize += listing.sections[i].size;
        relocCount += static_cast<uint32_t>(listing.relocations[i].size());
    }
    EXPECT_EQ(file.header.imageSize, imageSize);
    EXPECT_EQ(file.header.relocCount, relocCount);
    EXPECT_EQ(file.header.exportOffset, listing.SymbolOffset("_export"));
    EXPECT_EQ(file.header.importOffset, listing.SymbolOffset("_import"));
}

// The list names exactly the words that held addresses, each now the image
// offset of what it pointed to: the target symbol's place plus the addend
// that the compiler left in the word. Every other byte is the object's own.
TEST_P(RealExtensionTest, ExactlyTheAddressWordsAreRelocated)
{
    std::vector<uint32_t> expectedList;
    std::set<uint32_t> relocatedBytes;
    for (size_t s = 0; s < listing.sections.size(); s++) {
        const ListedSection& section = listing.sections[s];
        for (const ListedRelocation& relocation : listing.relocations[s]) {
            ASSERT_EQ(relocation.type, "dir32") << "the test extensions use absolute addresses only";
            uint32_t at = section.imageOffset + relocation.offset;
            expectedList.push_back(at);
            uint32_t target = listing.SymbolOffset(relocation.symbol) + ObjectWord(section, relocation.offset);
            EXPECT_EQ(loaded.Word(at), LOAD_ADDRESS + target)
                << section.name << "+" << relocation.offset << " against " << relocation.symbol;
            for (uint32_t b = 0; b < 4; b++)
                relocatedBytes.insert(at + b);
        }
    }
    EXPECT_EQ(file.relocations, expectedList);

    for (const ListedSection& section : listing.sections) {
        for (uint32_t i = 0; i < section.size; i++) {
            if (relocatedBytes.count(section.imageOffset + i))
                continue;
            uint8_t original = section.fileOffset ? objectBytes.at(section.fileOffset + i) : 0;
            ASSERT_EQ(file.image.at(section.imageOffset + i), original) << section.name << "+" << i;
        }
    }
}

// `init` and every pointer field of the format that is not null are listed
// (a handler at image offset 0 holds 0 in the file but is no null pointer);
// null fields, which stay 0 after loading, and the value fields are not.
TEST_P(RealExtensionTest, TheExportBlockPointersAreListed)
{
    std::set<uint32_t> listed(file.relocations.begin(), file.relocations.end());
    EXPECT_TRUE(listed.count(file.header.exportOffset)) << "init";
    EXPECT_EQ(loaded.Offset(loaded.Word(file.header.exportOffset)), listing.SymbolOffset("_Init"));
    for (int slot = 0; slot < TILE_FORMAT_SLOTS; slot++) {
        uint32_t at = FormatSlot(slot);
        bool pointer = TileFormatSlotHoldsPointer(slot) && loaded.Word(at) != 0;
        EXPECT_EQ(listed.count(at) == 1, pointer) << "slot " << slot;
    }
}

INSTANTIATE_TEST_SUITE_P(Extensions, RealExtensionTest, ::testing::Values("planar3", "pointers"));

// What the three-bitplane format's record says once loaded.
TEST_F(PlinkerTest, TheThreeBitplaneFormatLoads)
{
    std::string object = folder / "planar3.o";
    ASSERT_EQ(CompileExtension("planar3", object).status, 0);
    ASSERT_EQ(RunPlinker({output, object}).status, 0);
    ObjectListing listing = ListObject(object);
    LoadedImage image = Load(Written());
    ExtensionExport block;
    ReadExtensionExport(image.bytes.data() + Written().header.exportOffset, &block);
    const ExtensionTileFormat& format = block.format;
    EXPECT_EQ(image.Text(format.name), "3BPP");
    EXPECT_EQ(format.bitsPerPixel, 3);
    EXPECT_EQ(format.maxColor, 7);
    EXPECT_EQ(format.keyCodes[0], 0x22);
    EXPECT_EQ(image.Offset(format.draw), listing.SymbolOffset("_Draw"));
    EXPECT_EQ(image.Offset(format.keyHandlers[0]), listing.SymbolOffset("_ToggleGrid"));
    EXPECT_EQ(format.getEditHeight, format.getHeight);
    EXPECT_EQ(format.store, 0u);
    EXPECT_EQ(format.setRows, 0u);
    EXPECT_EQ(format.keyHandlers[1], 0u);
    // Its help list is the import block's slot 4, ended by slot 5.
    EXPECT_EQ(image.Offset(format.helpPages), Written().header.importOffset + 4 * IMPORT_HELP_TEXT);
}

// Addresses into the middle of arrays and records, across sections, survive.
TEST_F(PlinkerTest, PointerTablesPointWhereTheSourceSays)
{
    std::string object = folder / "pointers.o";
    ASSERT_EQ(CompileExtension("pointers", object).status, 0);
    ASSERT_EQ(RunPlinker({output, object}).status, 0);
    ObjectListing listing = ListObject(object);
    LoadedImage image = Load(Written());
    ExtensionExport block;
    ReadExtensionExport(image.bytes.data() + Written().header.exportOffset, &block);
    EXPECT_EQ(image.Text(block.format.name), "POINTERS");
    EXPECT_EQ(image.Text(image.Word(image.Offset(block.format.helpPages))), "Pointer help");
    EXPECT_EQ(image.Word(image.Offset(block.format.helpPages) + 4), 0u);
    EXPECT_EQ(image.Text(image.Word(listing.SymbolOffset("_middle"))), "IJKLMNOP");
    EXPECT_EQ(image.Follow(listing.SymbolOffset("_counterTen")), listing.SymbolOffset("_counters") + 40);
    EXPECT_EQ(image.Follow(listing.SymbolOffset("_cursor")), listing.SymbolOffset("_counters") + 12);
    // pages[1] = {"Two", 2, secondPage + 1}: 12-byte records.
    uint32_t second = listing.SymbolOffset("_pages") + 12;
    EXPECT_EQ(image.Text(image.Word(second)), "Two");
    EXPECT_EQ(image.Word(second + 4), 2u);
    EXPECT_EQ(image.Text(image.Word(image.Follow(second + 8))), "pointers test format");
    EXPECT_EQ(image.Offset(block.format.keyHandlers[0]), listing.SymbolOffset("_Step"));
    EXPECT_EQ(block.format.keyHandlers[1], 0u);
}

}  // namespace
