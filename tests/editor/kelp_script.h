// Runs the built kelp on a ROM in the headless back end with an input script,
// and reads back the pictures the script's `shot` lines took. A shot that
// does not match what a test expects is kept beside the test's output as
// NAME-ACTUAL.png, so a person can look at it.
#pragma once
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "kelp_run.h"
#include "platform/host/png_file.h"

// A ROM of `size` bytes from a generator with a fixed seed.
inline std::vector<uint8_t> RandomRom(size_t size, uint32_t seed)
{
    std::mt19937 generator(seed);
    std::vector<uint8_t> rom(size);
    for (uint8_t& byte : rom)
        byte = static_cast<uint8_t>(generator());
    return rom;
}

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv()
    {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// A run of kelp: its exit status and output, and the shots by name.
struct ScriptedRun {
    KelpRun run;
    std::map<std::string, PngFile> shots;

    // The shot `name`; fails the test when the script did not take it.
    const PngFile& Shot(const std::string& name) const
    {
        static const PngFile NONE;
        auto found = shots.find(name);
        EXPECT_NE(found, shots.end()) << "no shot " << name << "; kelp said: " << run.err;
        return found == shots.end() ? NONE : found->second;
    }
};

// How a scripted run of kelp is set up beyond its ROM and script.
struct ScriptOptions {
    Environment environment;    // variables for this run only
    bool unprivileged = false;  // run kelp as an ordinary user
    // The kelp to run (a KelpFolder's, for one with extensions of the
    // test's choosing).
    std::string program = KELP;
    // When set, the script reaches kelp through a FIFO and this runs once
    // kelp has read its ROM (it does so before it opens its input), before
    // the first line of the script: the place to change the ROM's file
    // behind kelp's back.
    std::function<void()> onceRomIsRead;
    // kelp's working directory, where its file dialogs open; the test's
    // when empty.
    std::string directory;
    // When not 0, the most memory kelp may map, and the largest file it may
    // write (RunProgram).
    rlim_t addressSpace = 0;
    rlim_t fileSize = 0;
};

// Writes `text` into the FIFO `path` once kelp opens it for reading, after
// `meanwhile`; gives up when kelp has ended without opening it.
inline void FeedFifo(const std::string& path, const std::string& text, const std::function<void()>& meanwhile,
                     const std::atomic<bool>& ended)
{
    int fd = -1;
    // Opening a FIFO without blocking fails until there is a reader.
    while ((fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0 && errno == ENXIO && !ended)
        usleep(1000);
    if (fd < 0)
        return;
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    meanwhile();
    for (size_t done = 0; done < text.size();) {
        const ssize_t wrote = write(fd, text.data() + done, text.size() - done);
        if (wrote <= 0)
            break;
        done += static_cast<size_t>(wrote);
    }
    close(fd);
}

// Runs kelp on the ROM file `romPath` with `script`, one command a line.
// "shot NAME" lines name a picture; every shot is read back after the run.
// The script is given as it stands: the headless back end holds its first
// line until kelp first looks at its input or shows a picture, so a first
// `key` or `shot` acts on the main view as a user first sees it. An
// unprivileged kelp may write its shots into the script's folder.
inline ScriptedRun RunScriptOn(const std::string& romPath, const std::vector<std::string>& script,
                               const ScriptOptions& options = {})

{
    ScratchFolder folder;
    if (options.unprivileged)
        std::filesystem::permissions(folder.Path(), std::filesystem::perms::all);
    std::vector<std::string> names;
    std::string text;
    for (const std::string& line : script) {
        if (line.rfind("shot ", 0) == 0) {
            names.push_back(line.substr(5));
            text += "shot " + folder / (names.back() + ".png") + "\n";
        } else {
            text += line + "\n";
        }
    }
    const std::string input = folder / "input.txt";
    Environment variables = {{"KELP_VIDEO", "headless"}, {"KELP_INPUT", input}};
    variables.insert(variables.end(), options.environment.begin(), options.environment.end());
    // The build folder may lie where an ordinary user cannot reach it (a
    // home folder closed to others): such a run starts a copy of kelp kept
    // in the script's folder.
    EXPECT_TRUE(std::filesystem::exists(options.program)) << options.program << " is missing: build the kelp target";
    std::string program = options.program;
    if (options.unprivileged) {
        program = folder / "kelp";
        std::error_code failed;
        std::filesystem::copy_file(options.program, program, failed);
        EXPECT_FALSE(failed) << "cannot copy " << options.program << ": " << failed.message();
    }
    const auto runKelp = [&] {
        return RunProgram({program, romPath}, options.addressSpace, variables, options.unprivileged,
                          options.directory, options.fileSize);
    };
    ScriptedRun result;
    if (options.onceRomIsRead) {
        EXPECT_EQ(mkfifo(input.c_str(), 0666), 0) << input;
        std::atomic<bool> ended = false;
        std::thread kelp([&] {
            result.run = runKelp();
            ended = true;
        });
        FeedFifo(input, text, options.onceRomIsRead, ended);
        kelp.join();
    } else {
        std::ofstream(input) << text;
        result.run = runKelp();
    }

    for (const std::string& name : names) {
        PngFile png;
        if (ReadPngFile((folder / (name + ".png")).c_str(), &png))
            result.shots[name] = std::move(png);
    }
    return result;
}

// A ROM written to game.smc in a scratch folder of its own, for a run whose
// Save the test reads back; the folder takes the test's other files too.
struct RomOnDisk {
    explicit RomOnDisk(const std::vector<uint8_t>& bytes) { WriteBytes(path, bytes); }
    std::string operator/(const std::string& name) const { return folder / name; }

    ScratchFolder folder;
    std::string path = folder / "game.smc";
};

// The same on `rom`, written to a scratch file first; `program` is the kelp
// to run (ScriptOptions).
inline ScriptedRun RunScript(const std::vector<uint8_t>& rom, const std::vector<std::string>& script,
                             const Environment& environment = {}, const std::string& program = KELP)
{
    ScratchFolder folder;
    const std::string romPath = folder / "rom.smc";
    WriteBytes(romPath, rom);
    ScriptOptions options;
    options.environment = environment;
    options.program = program;
    return RunScriptOn(romPath, script, options);
}

// The name of the running test, for the files it leaves behind.
inline std::string CurrentTestName()
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "test";
    for (char& c : name)
        if (c == '/')
            c = '_';
    return name;
}

// Writes an indexed picture as PNG, with the palette of `like`.
inline bool WriteIndexedPng(const std::string& path, const PngFile& like, const std::vector<uint8_t>& pixels)
{
    TestPicture picture;
    picture.width = static_cast<int>(like.width);
    picture.height = static_cast<int>(like.height);
    picture.samples = pixels;
    picture.palette = like.palette;
    return WriteTestPng(path, picture);
}

// Compares an indexed shot with the expected pixels (320 x 200 palette
// indices). On a mismatch it names the first differing pixel and leaves the
// actual picture and the expected one beside the test's output.
inline ::testing::AssertionResult SameFrame(const PngFile& actual, const std::vector<uint8_t>& expected,
                                            const std::string& shotName)
{
    if (actual.colorType != PNG_COLOR_TYPE_PALETTE || actual.width * actual.height != expected.size())
        return ::testing::AssertionFailure() << shotName << ": not a 320 x 200 indexed picture";
    for (size_t i = 0; i < expected.size(); ++i) {
        if (actual.bytes[i] == expected[i])
            continue;
        const std::string base = CurrentTestName() + "-" + shotName;
        WriteIndexedPng(base + "-ACTUAL.png", actual, actual.bytes);
        WriteIndexedPng(base + "-EXPECTED.png", actual, expected);
        return ::testing::AssertionFailure()
               << shotName << ": pixel (" << i % actual.width << ", " << i / actual.width << ") is "
               << int{actual.bytes[i]} << ", expected " << int{expected[i]} << "; pictures in "
               << std::filesystem::current_path() / (base + "-ACTUAL.png");
    }
    return ::testing::AssertionSuccess();
}

// Whether a real window's picture (a screenshot: width, height and At(x, y)
// in 0x00RRGGBB) shows the headless run's shot pixel for pixel. On a
// mismatch it names the first differing pixel and leaves the expected
// picture beside the test's output.
template <class WindowPicture>
::testing::AssertionResult WindowShowsShot(const WindowPicture& shot, const PngFile& expected)
{
    if (shot.width != int(expected.width) || shot.height != int(expected.height))
        return ::testing::AssertionFailure() << "the window is " << shot.width << " x " << shot.height << ", the shot "
                                             << expected.width << " x " << expected.height;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
            if (shot.At(x, y) != expected.Rgb(uint32_t(x), uint32_t(y))) {
                WriteIndexedPng(CurrentTestName() + "-EXPECTED.png", expected, expected.bytes);
                return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << std::hex
                                                     << shot.At(x, y) << ", expected "
                                                     << expected.Rgb(uint32_t(x), uint32_t(y));
            }
    return ::testing::AssertionSuccess();
}
