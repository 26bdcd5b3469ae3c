#include "kelptiles/scenes/scene_options.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "kelptiles/tiles_messages.h"

namespace {

// The option's slot in `line`, or -1 for one the command does not take.
int OptionSlot(const SceneCommandLine& line, const char* name, size_t length)
{
    for (int i = 0; i < SCENE_OPTIONS_MAX && line.optionNames[i]; ++i)
        if (std::strlen(line.optionNames[i]) == length && std::strncmp(line.optionNames[i], name, length) == 0)
            return i;
    return -1;
}

// The flag's slot in `line`, or -1.
int FlagSlot(const SceneCommandLine& line, const char* name)
{
    for (int i = 0; i < SCENE_FLAGS_MAX && line.flagNames[i]; ++i)
        if (std::strcmp(line.flagNames[i], name) == 0)
            return i;
    return -1;
}

int TakeOption(int argc, char** argv, int* index, SceneCommandLine* line)
{
    const char* argument = argv[*index];
    if (const int flag = FlagSlot(*line, argument); flag >= 0) {
        if (line->flags[flag])
            return SceneMisuse(*line, "%s: given twice", argument);
        line->flags[flag] = true;
        return 0;
    }
    const char* equals = std::strchr(argument, '=');
    const size_t length = equals ? size_t(equals - argument) : std::strlen(argument);
    const int slot = OptionSlot(*line, argument, length);
    if (slot < 0)
        return SceneMisuse(*line, "%s: no such option", argument);
    const char* value = equals ? equals + 1 : nullptr;
    if (!value) {
        if (*index + 1 >= argc)
            return SceneMisuse(*line, "%s: the option needs a value", argument);
        value = argv[++*index];
    }
    if (line->optionValues[slot])
        return SceneMisuse(*line, "%s: given twice", line->optionNames[slot]);
    line->optionValues[slot] = value;
    return 0;
}

}  // namespace

const char* SceneCommandLine::Option(const char* name) const
{
    const int slot = OptionSlot(*this, name, std::strlen(name));
    return slot < 0 ? nullptr : optionValues[slot];
}

bool SceneCommandLine::Flag(const char* name) const
{
    const int slot = FlagSlot(*this, name);
    return slot >= 0 && flags[slot];
}

int ReadSceneCommandLine(int argc, char** argv, const char* help, SceneCommandLine* line)
{
    bool optionsEnded = false;
    for (int i = 2; i < argc; ++i) {
        const char* argument = argv[i];
        if (!optionsEnded && (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0)) {
            std::fputs(help, stdout);
            return -1;
        }
        if (!optionsEnded && std::strcmp(argument, "--") == 0) {
            optionsEnded = true;
        } else if (!optionsEnded && argument[0] == '-' && argument[1] != '\0') {
            if (int status = TakeOption(argc, argv, &i, line); status != 0)
                return status;
        } else if (line->wordCount == SCENE_WORDS_MAX) {
            return SceneMisuse(*line, "%s: one more word than the command takes", argument);
        } else if (!*argument) {
            return SceneMisuse(*line, "an empty name is no file");
        } else {
            line->words[line->wordCount++] = argument;
        }
    }
    return 0;
}

int SceneMisuse(const SceneCommandLine& line, const char* format, ...)
{
    std::va_list arguments;
    va_start(arguments, format);
    std::fputs("kelptiles: ", stderr);
    std::vfprintf(stderr, format, arguments);
    std::fputc('\n', stderr);
    va_end(arguments);
    std::fprintf(stderr, "%s  (kelptiles --help tells more)\n", line.usage);
    return TILES_MISUSE;
}
