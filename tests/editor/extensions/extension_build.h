// Test extensions: the C files of tests/editor/extensions/guests/ built as
// the shipped formats are (the i686 compiler with the SDK's header, then the
// built plinker), and extension files made byte by byte for what no
// compiler writes. A fixture for loading them into the editor in-process.
#pragma once
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "builder/program_run.h"
#include "editor/editor_fixture.h"
#include "editor/extensions/extension_loader.h"
#include "extformat/extension_file.h"
#include "extformat/little_endian.h"
#include "support/program_run.h"

inline const std::string GUESTS_DIR = KELP_SOURCE_DIR "/tests/editor/extensions/guests/";
inline const std::string SDK_DIR = KELP_SOURCE_DIR "/sdk";

// Whether this run's guest hosts run the guest's code in the emulator
// (KELP_GUEST_ENGINE=emulated; ctest runs every extension test so too) or
// natively, where a few faults read otherwise.
inline bool EmulatedEngine()
{
    const char* engine = std::getenv("KELP_GUEST_ENGINE");
    return engine && std::string(engine) == "emulated";
}

// How each engine names a far call through a register: the processor has
// no such instruction, and the emulator fails on it.
inline std::string FarCallThroughRegisterFault()
{
    return EmulatedEngine() ? "code the emulator cannot run" : "invalid instruction";
}

// Builds guests/`name`.c (or `name`.c in `dir`) with the extra compiler
// `flags` into an extension file and gives its path; each build is made once
// per test program, in a folder that lasts as long as the program.
inline std::string BuildGuest(const std::string& name, const std::vector<std::string>& flags = {},
                              const std::string& dir = GUESTS_DIR)
{
    static ScratchFolder folder;
    static std::map<std::string, std::string> built;
    std::string key = dir + name;
    for (const std::string& flag : flags)
        key += " " + flag;
    if (auto found = built.find(key); found != built.end())
        return found->second;
    const std::string stem = folder / (name + std::to_string(built.size()));
    std::vector<std::string> compile{"i686-w64-mingw32-gcc", "-O2", "-ffreestanding",
                                     "-fno-asynchronous-unwind-tables", "-Wall", "-Werror", "-I" + SDK_DIR};
    compile.insert(compile.end(), flags.begin(), flags.end());
    compile.insert(compile.end(), {"-c", dir + name + ".c", "-o", stem + ".o"});
    ProgramRun compiled = RunProgram(compile);
    EXPECT_EQ(compiled.status, 0) << compiled.err;
    ProgramRun linked = RunPlinker({stem + ".ext", stem + ".o"});
    EXPECT_EQ(linked.status, 0) << linked.err;
    return built[key] = stem + ".ext";
}

// An extension file put together by hand: the export block at image offset
// 0, the import block at 104, then code and texts. Its init and draw are a
// `ret` at CODE_OFFSET, its name (up to 7 characters) at NAME_OFFSET; all
// three words are listed for relocation.
struct HandMadeExtension {
    static constexpr uint32_t IMPORT_OFFSET = EXTENSION_EXPORT_SIZE;
    static constexpr uint32_t CODE_OFFSET = IMPORT_OFFSET + EXTENSION_IMPORTS_SIZE;
    static constexpr uint32_t NAME_OFFSET = CODE_OFFSET + 8;
    static constexpr uint32_t FORMAT_OFFSET = EXTENSION_EXPORT_FORMAT_OFFSET;

    std::vector<uint8_t> image = std::vector<uint8_t>(NAME_OFFSET + 8, 0);
    ExtensionHeader header = MakeExtensionHeader(0, IMPORT_OFFSET, 0, 0);
    std::vector<uint32_t> relocations;

    explicit HandMadeExtension(const char* name = "HAND")
    {
        image[CODE_OFFSET] = 0xC3;
        std::memcpy(&image[NAME_OFFSET], name, std::min<size_t>(std::strlen(name), 7));
        SetWord(0, CODE_OFFSET);
        SetWord(FORMAT_OFFSET + 4 * TILE_FORMAT_DRAW, CODE_OFFSET);
        SetWord(FORMAT_OFFSET + 4 * TILE_FORMAT_NAME, NAME_OFFSET);
        relocations = {0, FORMAT_OFFSET + 4 * TILE_FORMAT_DRAW, FORMAT_OFFSET + 4 * TILE_FORMAT_NAME};
    }

    uint32_t Word(uint32_t offset) const { return ReadLittle32(&image[offset]); }
    void SetWord(uint32_t offset, uint32_t value) { WriteLittle32(&image[offset], value); }

    // The file: the header (counts from the image and the list unless a
    // test has set them), the image, the list.
    Bytes File(bool keepCounts = false) const
    {
        ExtensionHeader written = header;
        if (!keepCounts) {
            written.imageSize = static_cast<uint32_t>(image.size());
            written.relocCount = static_cast<uint32_t>(relocations.size());
        }
        Bytes bytes(EXTENSION_HEADER_SIZE);
        WriteExtensionHeader(written, bytes.data());
        bytes.insert(bytes.end(), image.begin(), image.end());
        for (uint32_t offset : relocations) {
            uint8_t word[4];
            WriteLittle32(word, offset);
            bytes.insert(bytes.end(), word, word + 4);
        }
        return bytes;
    }
};

// The editor's state for loading extensions in-process: a ROM, the screen,
// the scratch buffer, ProgramDir at a scratch folder of the test's own.
// Every extension is freed at the end, the format table put back, and what
// the loader allocated must be freed with them.
class ExtensionTest : public EditorTest {
protected:
    ScratchFolder folder;

    void SetUp() override
    {
        EditorTest::SetUp();
        std::memcpy(savedTable_, FormatTable, sizeof savedTable_);
        SetRom(Bytes(0x10000, 0));
        const std::string dir = folder / "";
        std::snprintf(ProgramDir, sizeof ProgramDir, "%s", dir.c_str());
        GuestHostProgram = GUEST_HOST;
        liveBefore_ = LiveAllocations();
    }

    void TearDown() override
    {
        FreeExtensions();
        EXPECT_EQ(LiveAllocations(), liveBefore_) << "the loader left memory behind";
        for (ExtensionFault fault; TakeExtensionFault(&fault);) {
        }
        std::memcpy(FormatTable, savedTable_, sizeof savedTable_);
        ExtensionColor = 0;
        GuestHostProgram.clear();
        EditorTest::TearDown();
    }

    // Screen's pixels where they are now: while extensions are loaded, in
    // the memory kelp shares with their hosts.
    std::vector<uint8_t> ScreenPixels() const { return {Screen->pixels, Screen->pixels + SCRATCH_BUFFER_SIZE}; }
    uint8_t ScreenPixel(int x, int y) const { return Screen->pixels[y * CANVAS_STRIDE + x]; }
    void ClearScreenPixels() const { std::memset(Screen->pixels, 0, SCRATCH_BUFFER_SIZE); }

    // Copies an extension file into the program folder as `name`.
    void Install(const std::string& built, const std::string& name) const
    {
        WriteBytes(folder / name, ReadBytes(built));
    }

    // Loads `path` into `slot` as the loader's word `position`, so that
    // FreeExtensions frees it.
    uint8_t* Load(const std::string& path, int slot = 6, int position = 0)
    {
        ExtensionImages[position] = LoadExtension(path.c_str(), slot);
        return ExtensionImages[position];
    }

    // Every fault reported since the last call, in order.
    static std::vector<std::string> Faults()
    {
        std::vector<std::string> faults;
        for (ExtensionFault fault; TakeExtensionFault(&fault);)
            faults.push_back(fault.file + ": " + fault.kind + ".");
        return faults;
    }

private:
    TileFormat savedTable_[FORMAT_SLOTS];
    long liveBefore_ = 0;
};
