// What the plinker tests share: a scratch folder with the object and the
// output, a run of the built tool on an object, and the written file taken
// apart by the extension layout.
#pragma once
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "builder/coff_fixture.h"
#include "builder/program_run.h"
#include "extformat/extension_file.h"

// An extension file taken apart.
struct ExtensionFile {
    ExtensionHeader header;
    std::vector<uint8_t> image;
    std::vector<uint32_t> relocations;
};

// Splits a written file, failing the test when its length does not match its header.
inline ExtensionFile SplitExtensionFile(const std::vector<uint8_t>& bytes)
{
    ExtensionFile file{};
    EXPECT_GE(bytes.size(), EXTENSION_HEADER_SIZE);
    if (bytes.size() < EXTENSION_HEADER_SIZE)
        return file;
    ReadExtensionHeader(bytes.data(), &file.header);
    size_t imageEnd = EXTENSION_HEADER_SIZE + file.header.imageSize;
    EXPECT_EQ(bytes.size(), imageEnd + 4 * size_t{file.header.relocCount});
    if (bytes.size() < imageEnd + 4 * size_t{file.header.relocCount})
        return file;
    file.image.assign(bytes.begin() + EXTENSION_HEADER_SIZE, bytes.begin() + static_cast<long>(imageEnd));
    for (uint32_t i = 0; i < file.header.relocCount; i++)
        file.relocations.push_back(ReadLittle32(bytes.data() + imageEnd + 4 * i));
    return file;
}

// The image's word at `offset`, or a marker value when it lies outside.
inline uint32_t WordAt(const std::vector<uint8_t>& image, size_t offset)
{
    return offset + 4 <= image.size() ? ReadLittle32(image.data() + offset) : 0xDEADBEEF;
}

inline std::vector<uint8_t> Concatenate(std::initializer_list<std::vector<uint8_t>> parts)
{
    std::vector<uint8_t> all;
    for (const std::vector<uint8_t>& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The minimal extension with, after it, one 4-byte section for each count,
// every one naming the table of 65535 relocations of .data (each to the
// start of its section) for its first `count` entries: the object holds the
// table once, 655 KB, but the reader would keep 12 bytes for every entry of
// every section.
inline std::vector<uint8_t> SharedRelocationsObject(const std::vector<uint16_t>& counts)
{
    CoffFixture fixture = MinimalExtension();
    fixture.sections[1].relocations.assign(65535, FixtureRelocation{.vaddr = 0, .symbol = 0});
    for (size_t i = 0; i < counts.size(); ++i)
        fixture.sections.push_back({.name = ".shared", .contents = std::vector<uint8_t>(4, 0)});
    BuiltCoff built = BuildCoff(fixture);
    for (size_t i = 0; i < counts.size(); ++i) {
        uint8_t* header = built.bytes.data() + built.sectionHeadersAt + 40 * (3 + i);
        WriteLittle32(header + 24, static_cast<uint32_t>(built.relocationsAt[1]));
        WriteLittle16(header + 32, counts[i]);
    }
    return built.bytes;
}

// Counts of SharedRelocationsObject for `total` relocations in all, .data's
// own 65535 among them.
inline std::vector<uint16_t> SharedCountsFor(uint64_t total)
{
    std::vector<uint16_t> counts;
    for (uint64_t left = total - 65535; left > 0; left -= counts.back())
        counts.push_back(static_cast<uint16_t>(left < 65535 ? left : 65535));
    return counts;
}

// An address-space ceiling far below what the objects past an extension's
// limits would take, well above what plinker needs for an ordinary link. The
// address sanitizer reserves far more than any such ceiling, so there the
// runs go without one.
#if defined(__SANITIZE_ADDRESS__)
constexpr rlim_t MEMORY_CEILING = 0;
#else
constexpr rlim_t MEMORY_CEILING = rlim_t{32} << 20;
#endif

// Each test links in a scratch folder of its own: `input` is the object, `output` the file.
class PlinkerTest : public ::testing::Test {
protected:
    ScratchFolder folder;
    std::string input = folder / "in.o";
    std::string output = folder / "out.ext";

    ProgramRun Link(const std::vector<uint8_t>& object)
    {
        WriteBytes(input, object);
        return RunPlinker({output, input});
    }
    ProgramRun Link(const CoffFixture& fixture) { return Link(BuildCoff(fixture).bytes); }

    std::string Message(const std::string& text) const { return input + ": " + text + "\n"; }
    bool OutputExists() const { return std::filesystem::exists(output); }
    long FilesInFolder() const
    {
        return std::distance(std::filesystem::directory_iterator(folder.Path()), std::filesystem::directory_iterator());
    }
    ExtensionFile Written() const { return SplitExtensionFile(ReadBytes(output)); }
};
