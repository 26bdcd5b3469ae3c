// plinker on a large object: 1 MiB of sections and 50000 relocations, read
// from a file and written to one, as the tool does it. Goal: under 50 ms of
// CPU a run.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "builder/coff_object.h"
#include "builder/entry_symbols.h"
#include "builder/extension_writer.h"
#include "tests/builder/coff_fixture.h"

namespace {

// Fills a section with `relocations` absolute addresses, every `stride`
// bytes, pointing at the start of each target section in turn.
void AddAddresses(FixtureSection& section, size_t relocations, uint32_t firstTarget, uint32_t targets)
{
    size_t stride = section.contents.size() / relocations;
    for (size_t i = 0; i < relocations; i++) {
        uint32_t at = static_cast<uint32_t>(i * stride);
        PutWord(section, at, static_cast<uint32_t>(i % 64) * 4);
        section.relocations.push_back({.vaddr = at, .symbol = firstTarget + static_cast<uint32_t>(i) % targets});
    }
}

// A PE-style object as the i686 compiler would write it for a big extension.
std::vector<uint8_t> LargeObject()
{
    CoffFixture fixture;
    FixtureSection text{.name = ".text", .contents = CountingBytes(512 << 10, 0x90)};
    FixtureSection data{.name = ".data", .contents = CountingBytes(256 << 10, 0x10)};
    FixtureSection rdata{.name = ".rdata", .contents = CountingBytes(128 << 10, 0x20)};
    FixtureSection bss{.name = ".bss", .uninitialisedSize = 128 << 10};
    // Symbols 0-3 are the section symbols.
    AddAddresses(text, 25000, 0, 4);
    AddAddresses(data, 15000, 0, 4);
    AddAddresses(rdata, 10000, 0, 4);
    fixture.sections = {text, data, rdata, bss};
    fixture.symbols = {
        {.name = ".text", .section = 1, .storageClass = FIXTURE_CLASS_STATIC},
        {.name = ".data", .section = 2, .storageClass = FIXTURE_CLASS_STATIC},
        {.name = ".rdata", .section = 3, .storageClass = FIXTURE_CLASS_STATIC},
        {.name = ".bss", .section = 4, .storageClass = FIXTURE_CLASS_STATIC},
        {.name = "_export", .section = 2},
        {.name = "_import", .section = 4},
    };
    return BuildCoff(fixture).bytes;
}

struct BenchFiles {
    std::string input, output;

    BenchFiles()
    {
        std::string folder = std::filesystem::temp_directory_path() / ("plinker-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        input = folder + "/large.o";
        output = folder + "/large.ext";
        std::vector<uint8_t> object = LargeObject();
        FILE* file = std::fopen(input.c_str(), "wb");
        std::fwrite(object.data(), 1, object.size(), file);
        std::fclose(file);
    }
    ~BenchFiles() { std::filesystem::remove_all(std::filesystem::path(input).parent_path()); }
};

void BM_LinkLargeObject(benchmark::State& state)
{
    static BenchFiles files;
    for (auto _ : state) {
        CoffObject* object = ReadCoffObject(files.input.c_str());
        ExtensionEntries entries;
        bool found = FindExtensionEntries(object, files.input.c_str(), stderr, &entries);
        FILE* output = std::fopen(files.output.c_str(), "wb");
        ExtensionWriteResult result = found && output ? WriteExtension(object, entries, output) : EXTENSION_WRITE_FAILED;
        if (output)
            std::fclose(output);
        FreeCoffObject(object);
        if (result != EXTENSION_WRITTEN) {
            state.SkipWithError("the large object did not link");
            break;
        }
    }
}
BENCHMARK(BM_LinkLargeObject)->Unit(benchmark::kMillisecond);

}  // namespace
