// Runs the built kelp the way a user does: with its standard output and
// error caught apart, or on a pseudo-terminal that catches everything it
// shows. A scratch folder holds the ROM files a test makes.
#pragma once
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/program_run.h"

inline const std::string KELP = KELP_BINARY_DIR "/kelp";

using KelpRun = ProgramRun;

// kelp with `arguments`, standard output and error caught in files.
// `addressSpace`, when not 0, limits the memory the program may map;
// `environment` adds variables for this run only; `program` is the kelp to
// run (a KelpFolder's, for one with extensions of the test's choosing);
// `unprivileged` runs it as an ordinary user.
inline KelpRun RunKelp(const std::vector<std::string>& arguments, rlim_t addressSpace = 0,
                       const Environment& environment = {}, const std::string& program = KELP,
                       bool unprivileged = false)
{
    EXPECT_TRUE(std::filesystem::exists(program)) << program << " is missing: build the kelp target";
    std::vector<std::string> all{program};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return RunProgram(all, addressSpace, environment, unprivileged);
}

// The built kelp in a scratch folder of its own: kelp looks for
// "extlist.txt" and the extension files beside its program file, so there
// it finds only what the test puts in the folder (nothing at first: no
// extensions at all), and the guest host beside it. The programs are hard
// links where the file system allows them, copies otherwise.
class KelpFolder {
public:
    KelpFolder()
    {
        const std::string failed = PlaceProgram(KELP, Program());
        EXPECT_EQ(failed, "");
    }

    std::string Program() const { return folder_ / "kelp"; }
    std::string operator/(const std::string& name) const { return folder_ / name; }

    // Writes "extlist.txt" with these words, one a line.
    void WriteList(const std::vector<std::string>& words) const
    {
        std::string text;
        for (const std::string& word : words)
            text += word + "\n";
        WriteBytes(folder_ / "extlist.txt", std::vector<uint8_t>(text.begin(), text.end()));
    }

private:
    ScratchFolder folder_;
};

// kelp with `arguments` on a pseudo-terminal, as from an interactive shell:
// `out` is everything it sent to the terminal, control sequences included.
inline KelpRun RunKelpOnTerminal(const std::vector<std::string>& arguments)
{
    EXPECT_TRUE(std::filesystem::exists(KELP)) << KELP << " is missing: build the kelp target";
    std::vector<std::string> all{KELP};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return RunProgramOnTerminal(all);
}
