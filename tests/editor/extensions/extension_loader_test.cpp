// The loader in-process: the list file and the slots it fills, the checks of
// a file before anything of it is trusted, relocation, the import block, the
// snapshot of the format record and the texts the table shows.
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editor/extensions/extension_build.h"
#include "extformat/guest_layout.h"

namespace {

// The slots the list's word positions fill, in order.
constexpr int POSITION_SLOTS[5] = {6, 7, 8, 9, 0};

class ExtensionLoaderTest : public ExtensionTest {
protected:
    // Hand-made extensions A, B, C, ... in the program folder as a.ext, b.ext, ...
    void InstallLettered(int count)
    {
        for (int i = 0; i < count; ++i) {
            const std::string letter(1, static_cast<char>('A' + i));
            WriteBytes(folder / (std::string(1, static_cast<char>('a' + i)) + ".ext"),
                       HandMadeExtension(letter.c_str()).File());
        }
    }

    // The names the five user slots show, "-" for an empty one.
    static std::vector<std::string> UserSlots()
    {
        std::vector<std::string> names;
        for (int slot : POSITION_SLOTS)
            names.push_back(FormatTable[slot].draw ? FormatTable[slot].name : "-");
        return names;
    }

    std::string WriteFile(const std::string& name, const Bytes& bytes) const
    {
        WriteBytes(folder / name, bytes);
        return folder / name;
    }
};

TEST_F(ExtensionLoaderTest, WithoutAListNothingIsLoaded)
{
    InstallLettered(1);
    LoadExtensions();
    EXPECT_EQ(UserSlots(), (std::vector<std::string>{"-", "-", "-", "-", "-"}));
    for (uint8_t* image : ExtensionImages)
        EXPECT_EQ(image, nullptr);
}

// The first five words fill slots 6, 7, 8, 9 and 0; a name that does not
// load leaves its own slot empty and moves no other; a name whose path
// does not fit the loader's 260-byte buffer is skipped the same way.
TEST_F(ExtensionLoaderTest, TheListFillsTheUserSlotsInOrder)
{
    InstallLettered(7);
    const std::string tooLong(PROGRAM_DIR_SIZE - std::string(ProgramDir).size(), 'x');
    struct Case {
        const char* what;
        std::string list;
        std::vector<std::string> slots;
    };
    const Case cases[] = {
        {"two names", "a.ext b.ext\n", {"A", "B", "-", "-", "-"}},
        {"seven names", "a.ext b.ext c.ext d.ext e.ext f.ext g.ext", {"A", "B", "C", "D", "E"}},
        {"a missing second name", "a.ext missing.ext c.ext", {"A", "-", "C", "-", "-"}},
        {"any whitespace between", "\t a.ext\n\n  b.ext\r\nc.ext\t", {"A", "B", "C", "-", "-"}},
        {"a path too long", "a.ext " + tooLong + " c.ext", {"A", "-", "C", "-", "-"}},
        {"an empty list", "", {"-", "-", "-", "-", "-"}},
    };
    for (const Case& c : cases) {
        WriteBytes(folder / "extlist.txt", Bytes(c.list.begin(), c.list.end()));
        LoadExtensions();
        EXPECT_EQ(UserSlots(), c.slots) << c.what;
        for (int position = 0; position < 5; ++position)
            EXPECT_EQ(ExtensionImages[position] != nullptr, c.slots[size_t(position)] != "-") << c.what;
        FreeExtensions();
        for (int slot : POSITION_SLOTS)
            FormatTable[slot] = TileFormat{};
    }
}

// A wrong byte anywhere in the 16 bytes of the magic, the terminating zero
// included, refuses the file; nothing of it stays in memory.
TEST_F(ExtensionLoaderTest, EveryByteOfTheMagicCounts)
{
    const Bytes good = HandMadeExtension().File();
    for (size_t at = 0; at < EXTENSION_MAGIC_SIZE; ++at) {
        Bytes bad = good;
        bad[at] ^= 0x20;
        const long live = LiveAllocations();
        EXPECT_EQ(Load(WriteFile("bad.ext", bad)), nullptr) << "byte " << at;
        EXPECT_EQ(LiveAllocations(), live) << "byte " << at;
        EXPECT_EQ(FormatTable[6].draw, nullptr) << "byte " << at;
    }
    EXPECT_NE(Load(WriteFile("good.ext", good)), nullptr);
}

// Files that break the layout's invariants are refused like a bad magic:
// nothing of them is read past their end or outside their image.
TEST_F(ExtensionLoaderTest, FilesThatBreakTheLayoutAreRefused)
{
    struct Case {
        const char* what;
        Bytes file;
    };
    auto changed = [](auto change) {
        HandMadeExtension extension;
        change(extension);
        return extension.File(true);
    };
    const HandMadeExtension good;
    const Bytes whole = good.File();
    const uint32_t imageSize = static_cast<uint32_t>(good.image.size());
    auto counted = [&](HandMadeExtension& e) {
        e.header.imageSize = imageSize;
        e.header.relocCount = static_cast<uint32_t>(e.relocations.size());
    };
    const Case cases[] = {
        {"empty", {}},
        {"shorter than a header", Bytes(whole.begin(), whole.begin() + 20)},
        {"image cut short", Bytes(whole.begin(), whole.begin() + 32 + 100)},
        {"list cut short", Bytes(whole.begin(), whole.end() - 2)},
        {"export block past the image", changed([&](HandMadeExtension& e) {
             counted(e);
             e.header.exportOffset = imageSize - EXTENSION_EXPORT_SIZE + 1;
         })},
        {"import block past the image", changed([&](HandMadeExtension& e) {
             counted(e);
             e.header.importOffset = imageSize - EXTENSION_IMPORTS_SIZE + 1;
         })},
        {"offsets that wrap", changed([&](HandMadeExtension& e) {
             counted(e);
             e.header.importOffset = 0xFFFFFFF0;
         })},
        {"a relocated word past the image", changed([&](HandMadeExtension& e) {
             e.relocations.push_back(imageSize - 3);
             counted(e);
         })},
        {"an image larger than plinker writes", changed([&](HandMadeExtension& e) {
             counted(e);
             e.header.imageSize = (16u << 20) + 1;
             e.image.resize(e.header.imageSize);
         })},
    };
    for (const Case& c : cases) {
        const long live = LiveAllocations();
        EXPECT_EQ(Load(WriteFile("broken.ext", c.file)), nullptr) << c.what;
        EXPECT_EQ(LiveAllocations(), live) << c.what;
        EXPECT_EQ(FormatTable[6].draw, nullptr) << c.what;
    }
    // Not a regular file at all: a folder, and a FIFO that no one writes
    // (opening it would wait for ever).
    std::filesystem::create_directory(folder / "folder.ext");
    EXPECT_EQ(Load(folder / "folder.ext"), nullptr);
    ASSERT_EQ(mkfifo((folder / "fifo.ext").c_str(), 0600), 0);
    EXPECT_EQ(Load(folder / "fifo.ext"), nullptr);
    EXPECT_EQ(Load(folder / "missing.ext"), nullptr);
}

// The image's guest address, from the relocated init word (init is at
// CODE_OFFSET in a hand-made extension).
uint32_t ImageAddress(const uint8_t* image)
{
    return ReadLittle32(image) - HandMadeExtension::CODE_OFFSET;
}

// Loading adds the image's address to each listed word, as often as it is
// listed, and leaves every other byte as the file has it, but for the
// import slots the loader fills.
TEST_F(ExtensionLoaderTest, ListedWordsAreRelocatedOnceForEachListing)
{
    HandMadeExtension extension;
    const uint32_t twice = HandMadeExtension::NAME_OFFSET + 4;  // past the name's bytes
    extension.image.resize(twice + 8);
    extension.SetWord(twice, 0x100);
    extension.relocations.push_back(twice);
    extension.relocations.push_back(twice);
    const uint8_t* image = Load(WriteFile("twice.ext", extension.File()));
    ASSERT_NE(image, nullptr);
    const uint32_t address = ImageAddress(image);
    EXPECT_NE(address, 0u);
    EXPECT_EQ(ReadLittle32(image + twice), 0x100 + 2 * address);
    for (size_t i = 0; i < extension.image.size(); ++i) {
        const bool listed = i < 4 || (i >= HandMadeExtension::FORMAT_OFFSET + 4 * TILE_FORMAT_DRAW &&
                                      i < HandMadeExtension::FORMAT_OFFSET + 4 * TILE_FORMAT_DRAW + 4) ||
                            (i >= HandMadeExtension::FORMAT_OFFSET + 4 * TILE_FORMAT_NAME &&
                             i < HandMadeExtension::FORMAT_OFFSET + 4 * TILE_FORMAT_NAME + 4) ||
                            (i >= twice && i < twice + 4);
        const bool imported = i >= HandMadeExtension::IMPORT_OFFSET &&
                              i < HandMadeExtension::IMPORT_OFFSET + EXTENSION_IMPORTS_SIZE;
        if (!listed && !imported) {
            ASSERT_EQ(image[i], extension.image[i]) << "byte " << i;
        }
    }
    EXPECT_STREQ(FormatTable[6].name, "HAND");
}

// With no relocations the image is used as it stands: here init is the
// absolute address of a service entry, which returns at once.
TEST_F(ExtensionLoaderTest, AFileWithoutRelocationsLoadsUnchanged)
{
    HandMadeExtension extension;
    extension.SetWord(0, GuestServiceEntry(IMPORT_SET_COLOR));
    extension.relocations.clear();
    const uint8_t* image = Load(WriteFile("fixed.ext", extension.File()));
    ASSERT_NE(image, nullptr);
    for (size_t i = 0; i < extension.image.size(); ++i) {
        if (i < HandMadeExtension::IMPORT_OFFSET || i >= HandMadeExtension::CODE_OFFSET) {
            ASSERT_EQ(image[i], extension.image[i]) << "byte " << i;
        }
    }
    // The unrelocated name points below the guest's memory: it shows empty.
    EXPECT_STREQ(FormatTable[6].name, "");
}

// Slots 0-4 and 9-23 are filled; 5-8 keep what the file holds, relocated
// when the list names them.
TEST_F(ExtensionLoaderTest, TheImportBlockIsFilledAroundSlotsFiveToEight)
{
    HandMadeExtension extension;
    const uint32_t imports = HandMadeExtension::IMPORT_OFFSET;
    for (int slot = 0; slot < IMPORT_SLOTS; ++slot)
        extension.SetWord(imports + 4 * slot, 0xAAAA0000u + static_cast<uint32_t>(slot));
    extension.SetWord(imports + 4 * 8, HandMadeExtension::NAME_OFFSET);
    extension.relocations.push_back(imports + 4 * 8);
    const uint8_t* image = Load(WriteFile("imports.ext", extension.File()));
    ASSERT_NE(image, nullptr);
    auto slot = [&](int number) { return ReadLittle32(image + imports + 4 * number); };
    EXPECT_EQ(slot(IMPORT_ROM_DATA), GUEST_ROM);
    EXPECT_EQ(slot(IMPORT_SCREEN_PIXELS), GUEST_SCREEN);
    EXPECT_EQ(slot(IMPORT_SCRATCH_BUFFER), GUEST_SCRATCH);
    EXPECT_EQ(slot(IMPORT_ROM_OFFSET), GUEST_ROM_OFFSET);
    EXPECT_EQ(slot(IMPORT_HELP_TEXT), GUEST_HELP_TEXT);
    for (int number = 5; number <= 7; ++number)
        EXPECT_EQ(slot(number), 0xAAAA0000u + static_cast<uint32_t>(number));
    EXPECT_EQ(slot(8), ImageAddress(image) + HandMadeExtension::NAME_OFFSET);
    for (int number = IMPORT_ALLOC; number <= IMPORT_SET_COLOR; ++number)
        EXPECT_EQ(slot(number), GuestServiceEntry(number)) << "slot " << number;
}

// The lifecycle extension reports from its init: the colour found in a
// palette still all black, and slots 5-8 as its file held them. What its
// init wrote into its own format record is not in the table.
TEST_F(ExtensionLoaderTest, InitRunsOnceWithTheServicesAndTheTableKeepsItsCopy)
{
    ASSERT_NE(Load(BuildGuest("lifecycle")), nullptr);
    EXPECT_EQ(RomData[0], 255) << "setColor before the palette is read";
    EXPECT_EQ(RomData[1], 1) << "slot 5";
    EXPECT_EQ(RomData[2], 0x11) << "slot 6";
    EXPECT_EQ(RomData[3], 0x22) << "slot 7";
    EXPECT_EQ(RomData[4], 1) << "slot 8, relocated";
    EXPECT_EQ(ExtensionColor, 255);
    const TileFormat& format = FormatTable[6];
    EXPECT_NE(format.draw, nullptr);
    EXPECT_STREQ(format.name, "LIFECYCLE");
    EXPECT_EQ(format.maxColor, 15);
    EXPECT_EQ(format.keyCodes[0], 0x13);
    EXPECT_EQ(format.keyCodes[1], 0x14);
    EXPECT_NE(format.keyHandlers[1], nullptr);
    EXPECT_EQ(format.keyHandlers[2], nullptr);
    EXPECT_EQ(format.getColumns(), 16);
}

// The name and the help pages are the extension's own texts: what a
// handler changes in them shows from the next draw on.
TEST_F(ExtensionLoaderTest, NameAndHelpPagesFollowTheExtension)
{
    ASSERT_NE(Load(BuildGuest("lifecycle")), nullptr);
    const TileFormat& format = FormatTable[6];
    ASSERT_NE(format.helpPages, nullptr);
    EXPECT_STREQ(format.helpPages[0], "First help page");
    EXPECT_EQ(format.helpPages[1], nullptr);
    format.keyHandlers[0]();
    format.draw();
    EXPECT_STREQ(format.name, "RENAMED");
    EXPECT_STREQ(format.helpPages[0], "Second help page");
}

// The guest's *romOffset is the editor's RomOffset itself.
TEST_F(ExtensionLoaderTest, TheRomOffsetIsTheEditorsOwn)
{
    ASSERT_NE(Load(BuildGuest("lifecycle")), nullptr);
    RomOffset = 0x1234;
    FormatTable[6].keyHandlers[1]();
    EXPECT_EQ(RomOffset, 0x1254);
}

// A slot that holds an extension keeps it: a second load there is refused.
TEST_F(ExtensionLoaderTest, ALoadedSlotIsNotLoadedAgain)
{
    ASSERT_NE(Load(WriteFile("a.ext", HandMadeExtension("A").File()), 6, 0), nullptr);
    EXPECT_EQ(Load(WriteFile("b.ext", HandMadeExtension("B").File()), 6, 1), nullptr);
    EXPECT_STREQ(FormatTable[6].name, "A");
    EXPECT_EQ(LoadExtension(folder.Path().c_str(), 10), nullptr);
    EXPECT_EQ(LoadExtension(folder.Path().c_str(), -1), nullptr);
}

// However far a load gets before memory runs out, it leaves nothing behind
// and the slot as it was; with memory enough it loads.
TEST_F(ExtensionLoaderTest, RunningOutOfMemoryLoadsNothing)
{
    const std::string path = BuildGuest("lifecycle");
    for (long n = 1;; ++n) {
        const long live = LiveAllocations();
        FailAllocationAt(n);
        uint8_t* image = Load(path);
        FailAllocationAt(0);
        if (image) {
            EXPECT_STREQ(FormatTable[6].name, "LIFECYCLE");
            break;
        }
        EXPECT_EQ(FormatTable[6].draw, nullptr) << "failing allocation " << n;
        FreeExtensions();
        EXPECT_EQ(LiveAllocations(), live) << "failing allocation " << n;
        ASSERT_LT(n, 100) << "the load never succeeds";
    }
}

}  // namespace
