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
    ExtensionFile Written() const { return SplitExtensionFile(ReadBytes(output)); }
};
