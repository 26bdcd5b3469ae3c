#include "kelptiles/packing/packing_options.h"

#include <cstdio>
#include <cstring>

#include "kelptiles/tiles_messages.h"
#include "kelptiles/tiles_options.h"
#include "kelptiles/tiles_numbers.h"

namespace {

struct Reading {
    const PackingCommandLine* line;
    PackingOptions* options;
    const char* command;
    int files = 0;
    bool offsetGiven = false;
};

int TakeValue(Reading* reading, const char* name, const char* value)
{
    PackingOptions* options = reading->options;
    const PackingCommandLine& line = *reading->line;
    if (std::strcmp(name, "--compression") == 0) {
        options->codec = FindCodec(value);
        if (!options->codec)
            return TilesMisuseOf(line.usage, "--compression %s: the compressions are %s", value, CodecNames());
    } else if (std::strcmp(name, "--offset") == 0 && line.takesOffset) {
        if (!ReadOffset(value, &options->offset))
            return TilesMisuseOf(line.usage, "--offset %s: give a hexadecimal offset such as 1F000 or 0x1F000",
                                 value);
        reading->offsetGiven = true;
    } else if (std::strcmp(name, "--size") == 0 && line.takesSize) {
        if (!ReadByteCount(value, &options->size))
            return TilesMisuseOf(line.usage, "--size %s: give a count of bytes such as 16384 or 0x4000", value);
        options->sizeGiven = true;
    } else if (std::strcmp(name, "--min-size") == 0 && line.takesLeastSize) {
        if (!ReadByteCount(value, &options->leastSize))
            return TilesMisuseOf(line.usage, "--min-size %s: give a count of bytes such as 256 or 0x100", value);
    } else {
        return TilesMisuseOf(line.usage, "%s: %s takes no such option", name, reading->command);
    }
    return 0;
}

// One option at argv[*index], "--name value" or "--name=value".
int TakeOption(Reading* reading, int argc, char** argv, int* index)
{
    const char* argument = argv[*index];
    char name[OPTION_NAME_SIZE];
    const char* value = nullptr;
    SplitOption(argument, name, &value);
    if (!value) {
        if (*index + 1 >= argc)
            return TilesMisuseOf(reading->line->usage, "%s: the option needs a value", argument);
        value = argv[++*index];
    }
    return TakeValue(reading, name, value);
}

// What must be there once every word is read.
int CheckComplete(const Reading& reading)
{
    const PackingOptions& options = *reading.options;
    const char* usage = reading.line->usage;
    if (reading.files < reading.line->files)
        return TilesMisuseOf(usage, "%s", reading.files == 0 ? "no file given" : "no file to write given");
    for (int i = 0; i < reading.line->files; ++i)
        if (!*options.files[i])
            return TilesMisuseOf(usage, "an empty name is no file");
    if (!options.codec)
        return TilesMisuseOf(usage, "give the compression: --compression %s", CodecNames());
    if (reading.line->takesOffset && !reading.offsetGiven)
        return TilesMisuseOf(usage, "give the block's --offset in the ROM");
    if (reading.line->takesSize && options.codec->needsSize && !options.sizeGiven)
        return TilesMisuseOf(usage, "%s blocks have no end of their own: give their unpacked --size",
                             options.codec->name);
    if (options.sizeGiven && !options.codec->needsSize)
        return TilesMisuseOf(usage, "--size: %s blocks tell their own size; only lzss needs it", options.codec->name);
    return 0;
}

}  // namespace

int ReadPackingOptions(int argc, char** argv, const PackingCommandLine& line, PackingOptions* options)
{
    *options = PackingOptions{};
    Reading reading = {&line, options, argv[1]};
    bool optionsEnded = false;
    for (int i = 2; i < argc; ++i) {
        const char* argument = argv[i];
        int status = 0;
        if (!optionsEnded && std::strcmp(argument, "--") == 0) {
            optionsEnded = true;
        } else if (!optionsEnded && argument[0] == '-' && argument[1] != '\0') {
            status = TakeOption(&reading, argc, argv, &i);
        } else if (reading.files < line.files) {
            options->files[reading.files++] = argument;
        } else {
            status = TilesMisuseOf(line.usage, "%s: %s takes %d file%s", argument, reading.command, line.files,
                                   line.files == 1 ? "" : "s");
        }
        if (status != 0)
            return status;
    }
    return CheckComplete(reading);
}
