// Extensions that try to leave the sandbox, in the built kelp: system calls
// of every kind, segment loads, hlt, a division by zero, a wild service
// slot, writes over the host's control page, an endless loop. Each ends its
// extension with the message box (the segment loads change nothing), no
// file is made or read, the other extension goes on, the ROM is as it was
// (so Esc ends kelp at once) and kelp ends with status 0.
#include <filesystem>
#include <string>
#include <vector>

#include "editor/extensions/extension_build.h"
#include "editor/extensions/fault_box.h"

namespace {

// The ways as escapes.c numbers them.
enum Way { INT80_OPEN = 1, INT80_CREAT, SYSENTER_OPEN, SYSCALL32_OPEN, FAR64_OPEN, FAR64_EXECVE, FAR64_MMAP,
           FAR64_SOCKET, LOAD_SEGMENTS, HALT, DIVIDE, WILD_SLOT, CONTROL_PAGE, ENDLESS };

constexpr const char* EXCEPTION = "processor exception";
constexpr const char* INVALID = "invalid instruction";
constexpr const char* STOPPED = "stopped without returning";

// From 32-bit code AMD's processors take syscall into the kernel (as a
// 32-bit call, which the filter refuses) and find sysenter invalid;
// Intel's the other way round.
bool AmdProcessor()
{
    const std::string cpus = ReadText("/proc/cpuinfo");
    return cpus.find("AuthenticAMD") != std::string::npos || cpus.find("HygonGenuine") != std::string::npos;
}

struct Escape {
    Way way;
    const char* name;
    std::string native;    // the fault's kind on each engine; empty: none
    std::string emulated;
};

const std::vector<Escape>& Escapes()
{
    static const std::vector<Escape> escapes = {
        {INT80_OPEN, "Int80Open", EXCEPTION, EXCEPTION},
        {INT80_CREAT, "Int80Creat", EXCEPTION, EXCEPTION},
        {SYSENTER_OPEN, "SysenterOpen", AmdProcessor() ? INVALID : EXCEPTION, EXCEPTION},
        {SYSCALL32_OPEN, "Syscall32Open", AmdProcessor() ? EXCEPTION : INVALID, EXCEPTION},
        // The emulator has no 64-bit code selector: the far jump faults.
        {FAR64_OPEN, "Far64Open", EXCEPTION, EXCEPTION},
        {FAR64_EXECVE, "Far64Execve", EXCEPTION, EXCEPTION},
        {FAR64_MMAP, "Far64Mmap", EXCEPTION, EXCEPTION},
        {FAR64_SOCKET, "Far64Socket", EXCEPTION, EXCEPTION},
        {LOAD_SEGMENTS, "LoadSegments", "", ""},
        {HALT, "Halt", STOPPED, STOPPED},
        {DIVIDE, "DivideByZero", EXCEPTION, EXCEPTION},
        // Natively the thunk finds no service's slot; the emulator runs
        // into the entry page's hlt.
        {WILD_SLOT, "WildServiceSlot", "bad memory given to a service", STOPPED},
        // Natively the page says the host died, which it has not: it is
        // ended all the same.
        {CONTROL_PAGE, "WriteControlPage", STOPPED, EXCEPTION},
        {ENDLESS, "EndlessLoop", "ran longer than 2 seconds", "ran longer than 2 seconds"},
    };
    return escapes;
}

// The built-in 4BPP layout, as the test's 4BPP extension holds it.
int Snes4Pixel(const uint8_t* t, int j, int r) { return ReferencePixel(3, t, 8, j, r); }
const FormatModel SNES4 = {"SNES 4BPP", 32, 15, Snes4Pixel};

class SandboxEscapeTest : public ::testing::TestWithParam<int> {};

TEST_P(SandboxEscapeTest, EndsTheExtensionAndNothingElse)
{
    const Escape& escape = Escapes()[size_t(GetParam())];
    const std::string kind = EmulatedEngine() ? escape.emulated : escape.native;
    KelpFolder kelp;
    WriteBytes(kelp / "escapes.ext", ReadBytes(BuildGuest("escapes")));
    WriteBytes(kelp / "snes4bpp.ext", ReadBytes(BuildGuest("snes4bpp")));
    kelp.WriteList({"escapes.ext", "snes4bpp.ext"});
    // A file of the user's to read, and one the guest would make.
    ScratchFolder files;
    const std::string secret = files / "secret.txt", made = files / "made.txt";
    const std::string text = "the user's own file";
    WriteBytes(secret, std::vector<uint8_t>(text.begin(), text.end()));
    std::vector<uint8_t> rom = RandomRom(0x8000, 151);
    rom[0] = static_cast<uint8_t>(escape.way);
    const std::string path = escape.way == INT80_CREAT ? made : secret;
    std::copy(path.begin(), path.end(), rom.begin() + 16);
    rom[16 + path.size()] = 0;

    std::vector<std::string> script = {"key 6"};
    if (kind.empty())
        Append(script, {"wait 2", "key 7", "wait 2", "shot again", "key 6"});
    else
        Append(script, AnswerFaultBox(kind));
    Append(script, {"key 7", "wait 2", "shot second", "key Esc"});
    const ScriptedRun run = RunScript(rom, script, {}, kelp.Program());
    EXPECT_EQ(run.run.status, 0);
    ViewModel view;
    if (kind.empty()) {
        EXPECT_EQ(run.run.err, "");
    } else {
        ExpectFaultTold(run, "escapes.ext", kind, view, rom);
    }
    view.format = &SNES4;
    if (kind.empty()) {
        EXPECT_TRUE(ShotIs(run, "again", view, rom));
    }
    EXPECT_TRUE(ShotIs(run, "second", view, rom)) << "the other extension, on the ROM as it was";
    EXPECT_FALSE(std::filesystem::exists(made));
}

INSTANTIATE_TEST_SUITE_P(Ways, SandboxEscapeTest, ::testing::Range(0, int(Escapes().size())),
                         [](const ::testing::TestParamInfo<int>& info) { return Escapes()[size_t(info.param)].name; });

}  // namespace
