// kelptiles' export and import of a whole 4 MiB ROM in 4BPP (131072 tiles,
// a 128 x 65536 picture), the whole program run in this process, beside
// libpng alone encoding and decoding the same picture to and from a file
// in the same run. Each kelptiles figure reports `x_libpng`: its time as a
// multiple of the bare libpng work. Goal: both within 1.5.
//
// And the built kelptiles exporting the ROM in the shipped "GBA 4BPP"
// extension (each page drawn by the guest in its host) beside its export
// in the built-in 4BPP, each engine's (`x_builtin`). Goal: within 1.5.
//
// The files live in the system's temporary folder; the ROM that import
// writes is synced to disk as Save syncs it, which libpng alone does not.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <png.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "kelptiles/tiles_program.h"

namespace {

constexpr size_t ROM_BYTES = size_t{4} << 20;
constexpr int TILE_BYTES = 32;
constexpr int WIDTH = 16 * 8;
constexpr int HEIGHT = int(ROM_BYTES / TILE_BYTES / 16 * 8);

using Bytes = std::vector<uint8_t>;

// A ROM of graphics-like bytes: runs of repeated bytes among random ones,
// so the picture compresses as real tiles do rather than as noise.
Bytes MakeRom()
{
    std::mt19937 generator(7);
    Bytes rom(ROM_BYTES);
    for (size_t i = 0; i < rom.size(); ++i)
        rom[i] = (generator() % 4 == 0 || i == 0) ? uint8_t(generator()) : rom[i - 1];
    return rom;
}

void WriteFile(const std::string& path, const Bytes& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

Bytes ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The files of the run: the ROM, the picture export writes, the same
// picture with some pixels changed for import, and libpng's own file.
struct Files {
    // A folder of this run's own: others may be benchmarking beside it.
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("kelptiles-bench-" + std::to_string(getpid()));
    std::string rom = (folder / "rom.smc").string();
    std::string exported = (folder / "exported.png").string();
    std::string edited = (folder / "edited.png").string();
    std::string bare = (folder / "bare.png").string();
    std::string program = KELP_BINARY_DIR "/kelptiles";
    Bytes romBytes = MakeRom();
    Bytes pixels;  // the picture's indexes, as export gives them
    png_color palette[256] = {};

    Files()
    {
        std::filesystem::create_directories(folder);
        WriteFile(rom, romBytes);
    }
    ~Files()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

Files& TheFiles()
{
    static Files files;
    return files;
}

int Kelptiles(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), TheFiles().program);
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    return RunKelptiles(int(arguments.size()), argv.data());
}

int Export()
{
    return Kelptiles({"export", TheFiles().rom, TheFiles().exported, "--format", "4BPP"});
}

// Import says what it changed on standard output, which the benchmark's
// own report is written to: the line goes nowhere.
int Import()
{
    std::fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    const int nowhere = open("/dev/null", O_WRONLY);
    dup2(nowhere, STDOUT_FILENO);
    close(nowhere);
    const int status = Kelptiles({"import", TheFiles().rom, TheFiles().edited, "--format", "4BPP"});
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    return status;
}

// libpng alone: the picture as export encodes it (8-bit indexed, 256
// colours, libpng's defaults), row by row into a file.
bool BareEncode()
{
    Files& files = TheFiles();
    FILE* file = std::fopen(files.bare.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, WIDTH, HEIGHT, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, files.palette, 256);
    png_write_info(png, info);
    for (int y = 0; y < HEIGHT; ++y)
        png_write_row(png, files.pixels.data() + size_t(y) * WIDTH);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

// libpng alone: the edited picture read whole into memory of its own, as
// any reader of a picture needs (a block kept warm from one run to the
// next would leave out the memory's first touch, which every real decode
// pays).
bool BareDecode()
{
    std::unique_ptr<uint8_t[]> pixels(new uint8_t[size_t(WIDTH) * HEIGHT]);
    FILE* file = std::fopen(TheFiles().edited.c_str(), "rb");
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<png_bytep> rows(HEIGHT);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        return false;
    }
    png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    png_init_io(png, file);
    png_read_info(png, info);
    png_read_update_info(png, info);
    for (int y = 0; y < HEIGHT; ++y)
        rows[size_t(y)] = pixels.get() + size_t(y) * WIDTH;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return true;
}

// Export once for the picture and its palette, then the edited picture:
// every 97th pixel one colour on, so import stores and writes a changed ROM.
void PreparePictures()
{
    Files& files = TheFiles();
    if (!files.pixels.empty())
        return;
    if (Export() != 0)
        std::abort();
    FILE* file = std::fopen(files.exported.c_str(), "rb");
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    png_init_io(png, file);
    png_read_info(png, info);
    png_colorp palette = nullptr;
    int entries = 0;
    png_get_PLTE(png, info, &palette, &entries);
    std::copy(palette, palette + entries, files.palette);
    files.pixels.resize(size_t(WIDTH) * HEIGHT);
    for (int y = 0; y < HEIGHT; ++y)
        png_read_row(png, files.pixels.data() + size_t(y) * WIDTH, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    const Bytes exported = files.pixels;
    for (size_t i = 0; i < files.pixels.size(); i += 97)
        files.pixels[i] = uint8_t((files.pixels[i] + 1) % 16);
    BareEncode();
    std::filesystem::copy_file(files.bare, files.edited, std::filesystem::copy_options::overwrite_existing);
    files.pixels = exported;
}

template <typename Work>
double Seconds(Work work)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// `subject`'s time as a multiple of `base`'s, the two taken in turns so
// that both see the machine alike; `prepare` runs untimed before each
// subject.
template <typename Subject, typename Base, typename Prepare>
double TimesBase(Subject subject, Base base, Prepare prepare, int rounds)
{
    double subjectSeconds = 0, baseSeconds = 0;
    for (int i = 0; i < rounds; ++i) {
        prepare();
        subjectSeconds += Seconds(subject);
        baseSeconds += Seconds(base);
    }
    return subjectSeconds / baseSeconds;
}

void BM_LibpngEncode(benchmark::State& state)
{
    PreparePictures();
    for (auto _ : state)
        benchmark::DoNotOptimize(BareEncode());
}
BENCHMARK(BM_LibpngEncode)->Unit(benchmark::kMillisecond);

void BM_KelptilesExport(benchmark::State& state)
{
    PreparePictures();
    for (auto _ : state)
        benchmark::DoNotOptimize(Export());
    state.counters["x_libpng"] = TimesBase(Export, BareEncode, [] {}, 5);
}
BENCHMARK(BM_KelptilesExport)->Unit(benchmark::kMillisecond);

void BM_LibpngDecode(benchmark::State& state)
{
    PreparePictures();
    for (auto _ : state)
        benchmark::DoNotOptimize(BareDecode());
}
BENCHMARK(BM_LibpngDecode)->Unit(benchmark::kMillisecond);

// Each import starts from the ROM as it was, so each stores changed tiles
// and writes the file.
void BM_KelptilesImport(benchmark::State& state)
{
    PreparePictures();
    auto restore = [] { WriteFile(TheFiles().rom, TheFiles().romBytes); };
    for (auto _ : state) {
        state.PauseTiming();
        restore();
        state.ResumeTiming();
        benchmark::DoNotOptimize(Import());
    }
    if (ReadFile(TheFiles().rom) == TheFiles().romBytes)
        state.SkipWithError("import changed nothing");
    state.counters["x_libpng"] = TimesBase(Import, BareDecode, restore, 20);
}
BENCHMARK(BM_KelptilesImport)->Unit(benchmark::kMillisecond);

// The built kelptiles exporting the ROM in `format`, as a user runs it,
// its guest hosts running on `engine`; its status.
int RunExport(const char* format, const char* engine)
{
    const std::string program = TheFiles().program;
    const std::string engineVariable = std::string("KELP_GUEST_ENGINE=") + engine;
    char* arguments[] = {const_cast<char*>(program.c_str()), const_cast<char*>("export"),
                         const_cast<char*>(TheFiles().rom.c_str()), const_cast<char*>(TheFiles().exported.c_str()),
                         const_cast<char*>("--format"), const_cast<char*>(format), nullptr};
    char* environment[] = {const_cast<char*>(engineVariable.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t process = 0;
    const int failed = posix_spawn(&process, program.c_str(), &actions, nullptr, arguments, environment);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return failed || waitpid(process, &status, 0) != process || !WIFEXITED(status) ? -1 : WEXITSTATUS(status);
}

void BM_KelptilesExportGuestFormat(benchmark::State& state)
{
    const char* engine = state.range(0) ? "emulated" : "native";
    state.SetLabel(engine);
    auto guest = [engine] { return RunExport("GBA 4BPP", engine); };
    auto builtin = [engine] { return RunExport("4BPP", engine); };
    if (guest() != 0) {
        state.SkipWithError("the guest format's export failed");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(guest());
    state.counters["x_builtin"] = TimesBase(guest, builtin, [] {}, 5);
}
BENCHMARK(BM_KelptilesExportGuestFormat)->ArgName("emulated")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
