// Runs the built vesademo as a user does: headless, with an input script
// whose "shot NAME" lines become PNG files read back after the run.
#pragma once
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/host/png_file.h"
#include "support/program_run.h"

inline const std::string VESADEMO = KELP_BINARY_DIR "/vesademo";

struct VesademoRun {
    ProgramRun run;
    std::map<std::string, PngFile> shots;

    const PngFile& Shot(const std::string& name) const
    {
        static const PngFile NONE;
        auto found = shots.find(name);
        EXPECT_NE(found, shots.end()) << "no shot " << name << "; vesademo said: " << run.err;
        return found == shots.end() ? NONE : found->second;
    }
};

// A script that waits until the pattern is up, takes it as "pattern" and
// presses a key.
inline const std::vector<std::string> SHOOT_AND_LEAVE = {"wait 5", "shot pattern", "key Space"};

inline VesademoRun RunVesademo(const std::vector<std::string>& arguments,
                               const std::vector<std::string>& script = SHOOT_AND_LEAVE)
{
    EXPECT_TRUE(std::filesystem::exists(VESADEMO)) << VESADEMO << " is missing: build the vesademo target";
    ScratchFolder folder;
    std::vector<std::string> names;
    std::ofstream file(folder / "input.txt");
    for (const std::string& line : script) {
        if (line.rfind("shot ", 0) == 0) {
            names.push_back(line.substr(5));
            file << "shot " << (folder / (names.back() + ".png")) << "\n";
        } else {
            file << line << "\n";
        }
    }
    file.close();
    std::vector<std::string> all{VESADEMO};
    all.insert(all.end(), arguments.begin(), arguments.end());
    VesademoRun result;
    result.run = RunProgram(all, 0, {{"KELP_VIDEO", "headless"}, {"KELP_INPUT", folder / "input.txt"}});
    for (const std::string& name : names) {
        PngFile png;
        if (ReadPngFile((folder / (name + ".png")).c_str(), &png))
            result.shots[name] = std::move(png);
    }
    return result;
}
