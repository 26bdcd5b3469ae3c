// What kelp does with an extension file, on bytes held in memory: they are
// written to a file, loaded into format slot 6 with LoadExtension and, when
// they load, every handler of the format is called once, as the view would;
// then everything is freed again. Shared by the fuzz target and the test
// that replays its inputs.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "editor/editor_state.h"
#include "editor/extensions/extension_loader.h"
#include "editor/formats/tile_format.h"
#include "gfx/display/image.h"
#include "platform/memory.h"

constexpr int FUZZED_SLOT = 6;

// The editor's state an extension sees: a ROM, the screen, the scratch
// buffer. Set up once for the life of the program.
inline void SetUpExtensionWorld()
{
    static std::vector<uint8_t> pixels(SCRATCH_BUFFER_SIZE);
    static Image screen{};
    if (Screen == &screen)
        return;
    screen.width = CANVAS_STRIDE;
    screen.height = CANVAS_HEIGHT;
    screen.depth = 8;
    screen.pixels = pixels.data();
    screen.flags = IMAGE_FOREIGN_PIXELS;
    Screen = &screen;
    static std::vector<uint8_t> rom(0x8000);
    for (size_t i = 0; i < rom.size(); ++i)
        rom[i] = static_cast<uint8_t>(i * 7);
    RomData = rom.data();
    RomSize = static_cast<int32_t>(rom.size());
    static std::vector<uint8_t> scratch(SCRATCH_BUFFER_SIZE);
    ScratchBuffer = scratch.data();
}

// Calls each handler of the loaded format once. A handler that faults ends
// the extension, and the later ones then do nothing.
inline void CallEveryHandler(const TileFormat& format)
{
    format.draw();
    format.pick(12, 20, EditTile);
    format.store(EditTile);
    for (auto getter : {format.getWidth, format.getHeight, format.getColumns, format.getRows, format.tileBytes,
                        format.lineBytes, format.pageBytes, format.getEditWidth, format.getEditHeight})
        getter();
    for (auto setter : {format.setWidth, format.setHeight, format.setColumns, format.setRows})
        setter(3);
    for (auto handler : format.keyHandlers)
        if (handler)
            handler();
    // The texts the view reads.
    volatile size_t read = format.name ? std::strlen(format.name) : 0;
    for (const char* const* page = format.helpPages; page && *page; ++page)
        read = read + std::strlen(*page);
}

// Loads the bytes as an extension file at `path`; false when nothing loaded.
inline bool LoadExtensionBytes(const uint8_t* data, size_t size, const char* path)
{
    SetUpExtensionWorld();
    std::FILE* file = std::fopen(path, "wb");
    if (!file)
        return false;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    ExtensionImages[0] = LoadExtension(path, FUZZED_SLOT);
    const bool loaded = ExtensionImages[0] != nullptr;
    if (loaded && FormatTable[FUZZED_SLOT].draw)
        CallEveryHandler(FormatTable[FUZZED_SLOT]);
    FreeExtensions();
    FormatTable[FUZZED_SLOT] = TileFormat{};
    CurrentFormat = 1;
    for (ExtensionFault fault; TakeExtensionFault(&fault);) {
    }
    return loaded;
}
