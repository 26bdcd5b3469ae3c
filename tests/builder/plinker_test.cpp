// plinker as a user runs it: the built program on hand-made objects, its
// messages, exit status and output file.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstring>
#include <functional>

#include "builder/plinker_fixture.h"
#include "support/unprivileged.h"

namespace {

namespace fs = std::filesystem;

TEST_F(PlinkerTest, WrongArgumentCountsPrintTheUsageLine)
{
    const std::vector<std::vector<std::string>> cases = {{}, {output}, {output, input, "extra.o"}};
    for (const std::vector<std::string>& arguments : cases) {
        ProgramRun run = RunPlinker(arguments);
        EXPECT_EQ(run.status, 1) << arguments.size() << " arguments";
        EXPECT_EQ(run.out, "Usage: plinker output.ext input.o\n\n");
        EXPECT_EQ(run.err, "");
    }
    EXPECT_FALSE(OutputExists());
}

TEST_F(PlinkerTest, HelpPrintsTheUsageLineWithStatusZero)
{
    for (const char* asking : {"--help", "-h"}) {
        ProgramRun run = RunPlinker({asking});
        EXPECT_EQ(run.status, 0) << asking;
        EXPECT_EQ(run.out, "Usage: plinker output.ext input.o\n\n") << asking;
        EXPECT_EQ(run.err, "") << asking;
    }
}

TEST_F(PlinkerTest, AMissingInputIsReported)
{
    ProgramRun run = RunPlinker({output, input});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, Message("Can't find file."));
    EXPECT_FALSE(OutputExists());
}

// The smallest object links into header, image and list as the format says,
// replacing an older file of the output's name.
TEST_F(PlinkerTest, AMinimalExtensionLinks)
{
    WriteBytes(output, std::vector<uint8_t>(4096, 0xEE));
    CoffFixture fixture = MinimalExtension();
    ProgramRun run = Link(fixture);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    ExtensionFile file = Written();
    EXPECT_TRUE(ExtensionMagicMatches(file.header));
    EXPECT_EQ(file.header.exportOffset, 16u);
    EXPECT_EQ(file.header.importOffset, 120u);
    EXPECT_EQ(file.header.imageSize, 216u);
    EXPECT_EQ(file.header.relocCount, 1u);
    EXPECT_EQ(file.relocations, std::vector<uint32_t>{16});
    EXPECT_EQ(WordAt(file.image, 16), 4u) << "init points 4 bytes into .text";
    std::vector<uint8_t> data(104, 0);
    WriteLittle32(data.data(), 4);
    EXPECT_EQ(file.image, Concatenate({CountingBytes(16, 0x90), data, std::vector<uint8_t>(96, 0)}));
    EXPECT_EQ(CheckExtensionFile(ReadBytes(output).data(), ReadBytes(output).size()), EXTENSION_FILE_OK);
}

// Parts of the object that plinker must step over give exactly the same file.
TEST_F(PlinkerTest, OptionalHeaderAuxiliaryEntriesAndAMissingStringTableChangeNothing)
{
    ASSERT_EQ(Link(MinimalExtension()).status, 0);
    std::vector<uint8_t> expected = ReadBytes(output);

    struct Case {
        const char* name;
        std::function<void(CoffFixture&)> change;
    };
    const Case cases[] = {
        {"optional header", [](CoffFixture& f) { f.optionalHeaderSize = 28; }},
        // A zero-filled auxiliary entry read as a symbol would be an undefined
        // symbol with an empty name.
        {"auxiliary entries", [](CoffFixture& f) { f.symbols[0].auxEntries = 2; }},
        {"no string table", [](CoffFixture& f) { f.stringTable = false; }},
    };
    for (const Case& c : cases) {
        CoffFixture fixture = MinimalExtension();
        c.change(fixture);
        std::filesystem::remove(output);
        ProgramRun run = Link(fixture);
        EXPECT_EQ(run.status, 0) << c.name << ": " << run.err;
        EXPECT_EQ(ReadBytes(output), expected) << c.name;
    }
}

TEST_F(PlinkerTest, WithoutRelocationsTheSectionsAreCopiedUnchanged)
{
    CoffFixture fixture = MinimalExtension();
    fixture.sections[1].relocations.clear();
    fixture.sections[1].contents = CountingBytes(104, 0x40);
    ASSERT_EQ(Link(fixture).status, 0);
    ExtensionFile file = Written();
    EXPECT_EQ(file.header.relocCount, 0u);
    EXPECT_TRUE(file.relocations.empty());
    EXPECT_EQ(file.image, Concatenate({CountingBytes(16, 0x90), CountingBytes(104, 0x40), std::vector<uint8_t>(96, 0)}));
}

// An uninitialised section between two others takes its size in zero bytes
// and moves what follows; s_paddr plays no part in the placement.
TEST_F(PlinkerTest, SectionsArePlacedBackToBackWhateverTheirPhysicalAddress)
{
    CoffFixture fixture;
    FixtureSection text{.name = ".text", .vaddr = 0x1000, .paddr = 0x1000, .contents = CountingBytes(8, 0x10)};
    FixtureSection bss{.name = ".bss", .vaddr = 0x2000, .paddr = 0x2000, .uninitialisedSize = 96};
    FixtureSection data{.name = ".data", .vaddr = 0x3000, .paddr = 0x3000, .contents = std::vector<uint8_t>(108, 0xAB)};
    PutWord(data, 0, 0x1004);    // init: text + 4
    PutWord(data, 104, 0x2000);  // an address equal to the start of .bss
    data.relocations = {{.vaddr = 0x3000, .symbol = 0}, {.vaddr = 0x3068, .symbol = 1}};
    fixture.sections = {text, bss, data};
    fixture.symbols = {
        {.name = ".text", .section = 1, .storageClass = FIXTURE_CLASS_STATIC},
        {.name = ".bss", .section = 2, .storageClass = FIXTURE_CLASS_STATIC},
        {.name = "_import", .value = 0x2000, .section = 2},
        {.name = "_export", .value = 0x3000, .section = 3},
    };
    ProgramRun run = Link(fixture);
    ASSERT_EQ(run.status, 0) << run.err;
    ExtensionFile file = Written();
    EXPECT_EQ(file.header.imageSize, 8u + 96 + 108);
    EXPECT_EQ(file.header.importOffset, 8u);
    EXPECT_EQ(file.header.exportOffset, 104u);
    EXPECT_EQ(std::vector<uint8_t>(file.image.begin() + 8, file.image.begin() + 104), std::vector<uint8_t>(96, 0));
    EXPECT_EQ(file.relocations, (std::vector<uint32_t>{104, 208}));
    EXPECT_EQ(WordAt(file.image, 104), 4u);
    EXPECT_EQ(WordAt(file.image, 208), 8u) << "the start of .bss becomes its image position";
}

// An object whose s_paddr already says where each section goes gives the
// Part's bytes exactly: header, image with every address turned into an
// image offset, relocation list in section and relocation order.
TEST_F(PlinkerTest, AnObjectInTheOriginalLayoutGivesExactlyTheOriginalBytes)
{
    CoffFixture fixture;
    FixtureSection text{.name = ".text", .vaddr = 0x400, .paddr = 0, .contents = CountingBytes(16, 0x90)};
    PutWord(text, 2, 0x800 + 104);  // mov eax, [name text]
    PutWord(text, 8, 0xC00 + 12);   // call [import slot 3]
    text.relocations = {{.vaddr = 0x402, .symbol = 1}, {.vaddr = 0x408, .symbol = 2}};
    FixtureSection data{.name = ".data", .vaddr = 0x800, .paddr = 16, .contents = std::vector<uint8_t>(112, 0)};
    PutWord(data, 0, 0x400);                   // init
    PutWord(data, 4 + 4 * 0, 0x404);           // format.draw
    PutWord(data, 4 + 4 * 14, 2);              // bitsPerPixel
    PutWord(data, 4 + 4 * 16, 0x800 + 104);    // format.name
    PutWord(data, 4 + 4 * 17, 0xC00 + 16);     // format.helpPages: import slot 4
    std::memcpy(data.contents.data() + 104, "TWOBPP\0", 8);
    data.relocations = {{.vaddr = 0x800, .symbol = 0}, {.vaddr = 0x804, .symbol = 0},
                        {.vaddr = 0x844, .symbol = 1}, {.vaddr = 0x848, .symbol = 2}};
    FixtureSection bss{.name = ".bss", .vaddr = 0xC00, .paddr = 128, .uninitialisedSize = 96};
    fixture.sections = {text, data, bss};
    fixture.symbols = {
        {.name = ".text", .value = 0x400, .section = 1, .storageClass = FIXTURE_CLASS_STATIC},
        {.name = ".data", .value = 0x800, .section = 2, .storageClass = FIXTURE_CLASS_STATIC},
        {.name = ".bss", .value = 0xC00, .section = 3, .storageClass = FIXTURE_CLASS_STATIC},
        {.name = "_export", .value = 0x800, .section = 2},
        {.name = "_import", .value = 0xC00, .section = 3},
    };
    ProgramRun run = Link(fixture);
    ASSERT_EQ(run.status, 0) << run.err;

    std::vector<uint8_t> expected;
    uint8_t header[32];
    WriteExtensionHeader(MakeExtensionHeader(16, 128, 6, 224), header);
    expected.assign(header, header + 32);
    std::vector<uint8_t> image = Concatenate({text.contents, data.contents, std::vector<uint8_t>(96, 0)});
    auto put = [&image](size_t at, uint32_t value) { WriteLittle32(image.data() + at, value); };
    put(2, 16 + 104);
    put(8, 128 + 12);
    put(16, 0);
    put(20, 4);
    put(16 + 68, 16 + 104);
    put(16 + 72, 128 + 16);
    expected.insert(expected.end(), image.begin(), image.end());
    for (uint32_t offset : {2u, 8u, 16u, 20u, 84u, 88u})
        AppendLittle(expected, offset, 4);
    EXPECT_EQ(ReadBytes(output), expected);
}

// PE-style objects keep only the addend in the word; a symbol that is not a
// section symbol brings its value, a section symbol (static, value 0) none.
TEST_F(PlinkerTest, PeStyleRelocationsAddTheSymbolsValue)
{
    CoffFixture fixture = MinimalExtension();
    FixtureSection& data = fixture.sections[1];
    data.contents.resize(104 + 48);
    PutWord(data, 104, 8);       // _table + 8
    PutWord(data, 108, 0x28);    // .data + 0x28
    PutWord(data, 112, 0);       // _counter, a static variable in .bss
    PutWord(data, 116, 0);       // _magic, an absolute symbol
    data.relocations.push_back({.vaddr = 104, .symbol = 3});
    data.relocations.push_back({.vaddr = 108, .symbol = 4});
    data.relocations.push_back({.vaddr = 112, .symbol = 5});
    data.relocations.push_back({.vaddr = 116, .symbol = 6});
    fixture.symbols.push_back({.name = "_table", .value = 0x20, .section = 2});
    fixture.symbols.push_back({.name = ".data", .section = 2, .storageClass = FIXTURE_CLASS_STATIC});
    fixture.symbols.push_back({.name = "_counter", .value = 0x5C, .section = 3, .storageClass = FIXTURE_CLASS_STATIC});
    fixture.symbols.push_back({.name = "_magic", .value = 0x1234, .section = -1});
    ProgramRun run = Link(fixture);
    ASSERT_EQ(run.status, 0) << run.err;
    ExtensionFile file = Written();
    const uint32_t dataAt = 16, bssAt = 16 + 152;
    EXPECT_EQ(WordAt(file.image, dataAt + 104), dataAt + 0x28);
    EXPECT_EQ(WordAt(file.image, dataAt + 108), dataAt + 0x28);
    EXPECT_EQ(WordAt(file.image, dataAt + 112), bssAt + 0x5C);
    EXPECT_EQ(WordAt(file.image, dataAt + 116), 0u) << "a symbol without a section leaves its word alone";
    EXPECT_EQ(file.relocations, (std::vector<uint32_t>{16, 120, 124, 128, 132}));
}

TEST_F(PlinkerTest, OutputThatCannotBeCreatedIsReported)
{
    std::string unreachable = folder / "no-such-folder/out.ext";
    WriteBytes(input, BuildCoff(MinimalExtension()).bytes);
    ProgramRun run = RunPlinker({unreachable, input});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, unreachable + ": Can't open file.\n");
}

TEST_F(PlinkerTest, AFullDiskIsAFailure)
{
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    WriteBytes(input, BuildCoff(MinimalExtension()).bytes);
    ProgramRun run = RunPlinker({"/dev/full", input});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "/dev/full: Can't write file.\n");
}

// The largest extension there may be links: an image of 16 MiB, and 4 Mi
// relocations in all.
TEST_F(PlinkerTest, AnObjectAtTheLimitsLinks)
{
    CoffFixture largest = MinimalExtension();
    largest.sections[2].uninitialisedSize = (16u << 20) - 120;
    ProgramRun run = Link(largest);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Written().header.imageSize, 16u << 20);

    run = Link(SharedRelocationsObject(SharedCountsFor(4u << 20)));
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<uint8_t> written = ReadBytes(output);
    ExtensionHeader header{};
    ReadExtensionHeader(written.data(), &header);
    EXPECT_EQ(header.relocCount, 4u << 20);
    EXPECT_EQ(written.size(), EXTENSION_HEADER_SIZE + header.imageSize + 4 * size_t{header.relocCount});
}

#if !defined(__SANITIZE_ADDRESS__)
// The sanitizers reserve more address space than the limit leaves. An
// object within the limits whose 4 Mi relocations take 48 MiB to hold.
TEST_F(PlinkerTest, RunningOutOfMemoryIsReported)
{
    WriteBytes(input, SharedRelocationsObject(SharedCountsFor(4u << 20)));
    ProgramRun run = RunPlinker({output, input}, MEMORY_CEILING);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "Out of memory.\n");
    EXPECT_FALSE(OutputExists());
}
#endif

// The output is replaced as every user's file is: through a symbolic link
// into the file it names (the link stays), keeping that file's mode; a
// device is written where it stands; nothing is left beside them.
TEST_F(PlinkerTest, TheOutputIsReplacedThroughALinkKeepingItsModeAndADeviceInPlace)
{
    const std::string real = folder / "real.ext";
    WriteBytes(real, std::vector<uint8_t>(4096, 0xEE));
    ASSERT_EQ(chmod(real.c_str(), 0640), 0);
    fs::create_symlink("real.ext", output);
    ASSERT_EQ(Link(MinimalExtension()).status, 0);
    EXPECT_TRUE(fs::is_symlink(output));
    EXPECT_EQ(SplitExtensionFile(ReadBytes(real)).header.imageSize, 216u);
    struct stat status = {};
    ASSERT_EQ(stat(real.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(FilesInFolder(), 3);

    struct stat null = {};
    ASSERT_EQ(stat("/dev/null", &null), 0);
    ProgramRun run = RunPlinker({"/dev/null", input});
    EXPECT_EQ(run.status, 0) << run.err;
    struct stat after = {};
    ASSERT_EQ(stat("/dev/null", &after), 0);
    EXPECT_TRUE(S_ISCHR(after.st_mode));
    EXPECT_EQ(after.st_rdev, null.st_rdev);
}

// Files may grow to `largest` bytes while this lives, as on a disk that
// fills up: a write past it fails (its signal ignored) instead of ending
// the writer.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t largest)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit limit{largest, saved_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
        oldHandler_ = signal(SIGXFSZ, SIG_IGN);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit saved_{};
    sighandler_t oldHandler_;
};

// A write that fails (the disk full) leaves the older file byte for byte as
// it was, and no partial file beside it.
TEST_F(PlinkerTest, AWriteErrorKeepsTheOlderFile)
{
    const std::vector<uint8_t> older(64, 0xEE);
    WriteBytes(output, older);
    WriteBytes(input, BuildCoff(MinimalExtension()).bytes);
    ProgramRun run;
    {
        FileSizeLimit limit(100);  // the file is 252 bytes
        run = RunPlinker({output, input});
    }
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, output + ": Can't write file.\n");
    EXPECT_EQ(ReadBytes(output), older);
    EXPECT_EQ(FilesInFolder(), 2);
}

// A file the user may not write is not replaced, though the folder would
// let a rename past it.
TEST_F(PlinkerTest, AFileTheUserMayNotWriteIsLeftAlone)
{
    const std::vector<uint8_t> older(64, 0xEE);
    WriteBytes(output, older);
    WriteBytes(input, BuildCoff(MinimalExtension()).bytes);
    ASSERT_EQ(chmod(folder.Path().c_str(), 0777), 0);
    ASSERT_EQ(chmod(output.c_str(), 0444), 0);
    ASSERT_EQ(chmod(input.c_str(), 0444), 0);
    int refused = RunUnprivileged([this] {
        ProgramRun run = RunPlinker({output, input});
        return run.status == 1 && run.err == output + ": Can't open file.\n" ? 0 : 1;
    });
    EXPECT_EQ(refused, 0);
    EXPECT_EQ(ReadBytes(output), older);
    EXPECT_EQ(FilesInFolder(), 2);
}

}  // namespace
