// The command lines of scene, find, map and convert: words in order,
// options that take a value ("--name value" or "--name=value") and options
// that take none ("--dry-run"), "--" ending the options, each option at most
// once. What the words and values mean is each command's own.
//
// Implemented in kelptiles/scenes/scene_options.cpp.
#pragma once

constexpr int SCENE_WORDS_MAX = 2;
constexpr int SCENE_OPTIONS_MAX = 12;
constexpr int SCENE_FLAGS_MAX = 3;

struct SceneCommandLine {
    const char* usage;                                 // the command's usage line, for misuses
    const char* words[SCENE_WORDS_MAX] = {};           // after the command's word
    int wordCount = 0;
    const char* optionNames[SCENE_OPTIONS_MAX] = {};   // "--layers", ...; null past the last
    const char* optionValues[SCENE_OPTIONS_MAX] = {};  // null: not given
    const char* flagNames[SCENE_FLAGS_MAX] = {};       // "--dry-run", ...; null past the last
    bool flags[SCENE_FLAGS_MAX] = {};

    // The value of option `name`, or null.
    const char* Option(const char* name) const;
    // Whether option `name`, one that takes no value, was given.
    bool Flag(const char* name) const;
};

// Reads argv[2] on into `line` (whose usage and option names are set).
// 0; -1 after printing `help` for --help; TILES_MISUSE after saying why.
int ReadSceneCommandLine(int argc, char** argv, const char* help, SceneCommandLine* line);

// "kelptiles: " and the reason, then the command's usage line, on standard
// error; gives TILES_MISUSE.
[[gnu::format(printf, 2, 3)]] int SceneMisuse(const SceneCommandLine& line, const char* format, ...);
