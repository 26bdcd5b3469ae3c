#include "kelptiles/maps/convert_outputs.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "editor/dialogs/save_rom.h"
#include "editor/editor_state.h"
#include "kelptiles/same_file.h"
#include "kelptiles/sheets/tile_sheet.h"
#include "kelptiles/tiles_messages.h"
#include "kelptiles/tiles_numbers.h"
#include "kelptiles/tiles_session.h"
#include "platform/files/file_replace.h"

namespace {

using Bytes = std::vector<uint8_t>;

void AddWords(const uint16_t* words, size_t count, Bytes* bytes)
{
    for (size_t i = 0; i < count; ++i) {
        bytes->push_back(static_cast<uint8_t>(words[i]));
        bytes->push_back(static_cast<uint8_t>(words[i] >> 8));
    }
}

// A palette file holds the whole colour memory, the rows at their places,
// as Load Pal reads a .cg; in a ROM only the rows used go, from the first.
Bytes PaletteBytes(const ConvertSettings& settings, const ConvertedPicture& converted, bool inRom)
{
    Bytes bytes;
    if (!inRom) {
        AddWords(converted.palette, 256, &bytes);
    } else if (settings.bitsPerPixel == 8) {
        AddWords(converted.palette, size_t(converted.colorsUsed) + 1, &bytes);
    } else {
        const int rowColors = 1 << settings.bitsPerPixel;
        AddWords(converted.palette + settings.rowBase * rowColors, size_t(converted.rowsUsed * rowColors), &bytes);
    }
    return bytes;
}

Bytes OutputBytes(const ConvertJob& job, int kind, const ConvertedPicture& converted)
{
    Bytes bytes;
    if (kind == CONVERT_TILES_OUTPUT)
        bytes = converted.tiles;
    else if (kind == CONVERT_MAP_OUTPUT)
        AddWords(converted.map.data(), converted.map.size(), &bytes);
    else
        bytes = PaletteBytes(job.settings, converted, job.outputs[kind].inRom);
    return bytes;
}

// The outputs that go into the ROM: within it, and none over another.
int CheckRomPlaces(const ConvertJob& job, const Bytes (&bytes)[3])
{
    for (int kind = 0; kind < 3; ++kind) {
        const ConvertOutput& output = job.outputs[kind];
        if (!output.inRom)
            continue;
        if (int64_t{output.at} + int64_t(bytes[kind].size()) > RomSize)
            return TilesFailure("%s %s: the %zu bytes of the %s run past the end of %s (it ends at %s); nothing "
                                "was written.",
                                output.romOption, ShowOffset(output.at).text, bytes[kind].size(), output.what,
                                RomPath, ShowOffset(RomSize).text);
        for (int other = 0; other < kind; ++other) {
            const ConvertOutput& before = job.outputs[other];
            if (!before.inRom)
                continue;
            const int64_t start = output.at, end = start + int64_t(bytes[kind].size());
            const int64_t otherStart = before.at, otherEnd = otherStart + int64_t(bytes[other].size());
            if (start < otherEnd && otherStart < end)
                return TilesFailure("%s %s and %s %s: the %s (%zu bytes) and the %s (%zu bytes) would overlap; "
                                    "nothing was written.",
                                    before.romOption, ShowOffset(before.at).text, output.romOption,
                                    ShowOffset(output.at).text, before.what, bytes[other].size(), output.what,
                                    bytes[kind].size());
        }
    }
    return 0;
}

// The outputs that go into the ROM, written as Save writes it.
int WriteIntoRom(ConvertJob* job, const Bytes (&bytes)[3])
{
    if (int status = LoadSessionRom(job->romPath); status != 0)
        return status;
    int status = ResolveSnesOffsets();
    if (status == 0)
        status = CheckRomPlaces(*job, bytes);
    if (status == 0) {
        for (int kind = 0; kind < 3; ++kind)
            if (job->outputs[kind].inRom)
                std::memcpy(RomData + job->outputs[kind].at, bytes[kind].data(), bytes[kind].size());
        if (int error = WriteRomFile(); error != 0)
            status = TilesFailure("%s could not be written (%s); it is as it was, and nothing was written.", RomPath,
                                  std::strerror(error));
    }
    FreeSessionRom();
    return status;
}

// What was written before output `kind` failed, for its message.
std::string WrittenBefore(const ConvertJob& job, int kind)
{
    std::string list = job.romPath ? job.romPath : "";
    for (int before = 0; before < kind; ++before)
        if (!job.outputs[before].inRom)
            list += std::string(list.empty() ? "" : ", ") + job.outputs[before].path;
    return list.empty() ? "; nothing was written" : "; written before it: " + list;
}

void SayOutputs(const ConvertJob& job, const ConvertedPicture& converted, const Bytes (&bytes)[3])
{
    const ConvertSettings& settings = job.settings;
    std::string rows;
    if (settings.bitsPerPixel == 8)
        rows = std::to_string(converted.colorsUsed) + " colours";
    else if (converted.rowsUsed == 1)
        rows = "palette row " + std::to_string(settings.rowBase);
    else
        rows = "palette rows " + std::to_string(settings.rowBase) + "-" +
               std::to_string(settings.rowBase + converted.rowsUsed - 1);
    std::printf("%s: %d %s tiles (numbers %d-%d), a map of %d x %d entries, %s.\n", job.picturePath,
                converted.tileCount, job.formatName, settings.tileBase, settings.tileBase + converted.tileCount - 1,
                converted.columns, converted.rows, rows.c_str());
    for (int kind = 0; kind < 3; ++kind) {
        const ConvertOutput& output = job.outputs[kind];
        if (output.inRom)
            std::printf("%s: the %s at %s, %zu bytes.\n", job.romPath, output.what, ShowOffset(output.at).text,
                        bytes[kind].size());
        else
            std::printf("%s: the %s, %zu bytes.\n", output.path, output.what, bytes[kind].size());
    }
}

}  // namespace

int CheckOutputNames(const ConvertJob& job)
{
    for (int kind = 0; kind < 3; ++kind) {
        const ConvertOutput& output = job.outputs[kind];
        if (output.inRom)
            continue;
        if (SameFile(output.path, job.picturePath))
            return TilesFailure("%s %s is the picture itself; the %s needs a file of its own.", output.fileOption,
                                output.path, output.what);
        if (job.romPath && SameFile(output.path, job.romPath))
            return TilesFailure("%s %s is the ROM itself; the %s goes into it with %s.", output.fileOption,
                                output.path, output.what, output.romOption);
        for (int other = 0; other < kind; ++other)
            if (!job.outputs[other].inRom && SameFile(output.path, job.outputs[other].path))
                return TilesFailure("%s and %s name one file, %s; each needs a file of its own.",
                                    job.outputs[other].fileOption, output.fileOption, output.path);
    }
    if (job.romPath && SameFile(job.romPath, job.picturePath))
        return TilesFailure("--rom %s is the picture itself.", job.romPath);
    return 0;
}

int WriteConvertOutputs(ConvertJob* job, const ConvertedPicture& converted)
{
    Bytes bytes[3];
    for (int kind = 0; kind < 3; ++kind)
        bytes[kind] = OutputBytes(*job, kind, converted);
    if (job->romPath)
        if (int status = WriteIntoRom(job, bytes); status != 0)
            return status;
    for (int kind = 0; kind < 3; ++kind) {
        const ConvertOutput& output = job->outputs[kind];
        if (output.inRom)
            continue;
        if (int error = ReplaceFileContents(output.path, 0, bytes[kind].data(), bytes[kind].size()); error != 0)
            return TilesFailure("%s could not be written (%s)%s.", output.path, std::strerror(error),
                                WrittenBefore(*job, kind).c_str());
    }
    SayOutputs(*job, converted, bytes);
    return 0;
}
