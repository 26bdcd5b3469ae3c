// What kelp does with an extension file, on bytes held in memory: they are
// written to a file, loaded into format slot 6 with LoadExtension and, when
// they load, every handler of the format is called once, as the view would;
// then everything is freed again. Shared by the fuzz target and the test
// that replays its inputs.
//
// No host process runs: a hostile host is played in-process, answering
// kelp's start and each call from the bytes after the file's relocation
// list (which the loader ignores) as a host that has broken out of its
// engine might: any result, fault word, colour and ROM offset, a death or
// no answer in time, and bytes written anywhere in the control page or the
// image, where the texts kelp reads lie. What the guest's code does inside
// a real host is the hosts' affair, tested through the real program.
#pragma once
#include <linux/futex.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "editor/editor_state.h"
#include "editor/extensions/extension_loader.h"
#include "editor/extensions/guest_host.h"
#include "editor/formats/tile_format.h"
#include "extformat/extension_file.h"
#include "extformat/little_endian.h"
#include "gfx/display/image.h"
#include "platform/memory.h"

constexpr int FUZZED_SLOT = 6;

// The hostile host's script: the bytes past the file's relocation list,
// then zeros.
struct HostileScript {
    const uint8_t* bytes = nullptr;
    size_t size = 0;
    size_t at = 0;

    uint8_t Byte() { return at < size ? bytes[at++] : 0; }
    uint32_t Word()
    {
        uint32_t word = 0;
        for (int i = 0; i < 4; ++i)
            word |= uint32_t{Byte()} << (8 * i);
        return word;
    }
};

inline HostileScript Hostile;

// Bytes written where the script says: the control page, or the image.
inline void HostileWrites(GuestHost* host)
{
    for (int count = Hostile.Byte() % 8; count > 0; --count) {
        const uint32_t where = Hostile.Word();
        const uint8_t value = Hostile.Byte();
        if (where & 0x80000000)
            host->memory[GUEST_OWN_CONTROL_OFFSET + (where & (GUEST_PAGE_SIZE - 1))] = value;
        else if (host->imageSize)
            host->memory[GUEST_OWN_IMAGE_OFFSET + where % host->imageSize] = value;
    }
}

inline GuestHostState HostileStart(GuestHost* host)
{
    host->process = 4242;
    host->control->sandbox = Hostile.Word();
    HostileWrites(host);
    // As the process transport reads the state word.
    const uint32_t state = Hostile.Byte() % 4 == 3 ? GUEST_STATE_FAILED : GUEST_STATE_READY;
    if (state != GUEST_STATE_READY)
        host->process = 0;
    return static_cast<GuestHostState>(state);
}

inline GuestReply HostileReply(GuestHost* host)
{
    GuestControl* control = host->control;
    const GuestReply reply = static_cast<GuestReply>(Hostile.Byte() % 3);
    control->result = Hostile.Word();
    control->fault = Hostile.Word();
    control->color = static_cast<int32_t>(Hostile.Word());
    WriteLittle32(host->memory + GuestBlock(GUEST_BLOCK_ROM_OFFSET, 0, 0).offset, Hostile.Word());
    HostileWrites(host);
    control->reply = reply == GUEST_REPLIED ? 0 : control->reply | FUTEX_OWNER_DIED;
    return reply;
}

inline GuestFault HostileDeath(GuestHost* host)
{
    host->process = 0;
    const GuestFault ends[] = {GUEST_FAULT_STOPPED, GUEST_FAULT_EXCEPTION, GUEST_FAULT_ENGINE};
    return ends[Hostile.Byte() % 3];
}

inline void HostileEnd(GuestHost* host)
{
    host->process = 0;
}

inline const GuestTransport HOSTILE_TRANSPORT = {HostileStart, HostileReply, HostileDeath, HostileEnd};

// The editor's state an extension sees: a ROM, the screen, the scratch
// buffer, and the hostile host. Set up once for the life of the program.
inline void SetUpExtensionWorld()
{
    static std::vector<uint8_t> pixels(SCRATCH_BUFFER_SIZE);
    static Image screen{};
    GuestHostTransport = &HOSTILE_TRANSPORT;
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

// The script: whatever follows the relocation list the header announces.
inline void TakeHostileScript(const uint8_t* data, size_t size)
{
    Hostile = {};
    if (size < EXTENSION_HEADER_SIZE)
        return;
    const uint64_t end = EXTENSION_HEADER_SIZE + uint64_t{ReadLittle32(data + 28)} +
                         EXTENSION_RELOCATION_SIZE * uint64_t{ReadLittle32(data + 24)};
    if (end < size)
        Hostile = {data + end, size - end, 0};
}

// Loads the bytes as an extension file at `path`; false when nothing loaded.
inline bool LoadExtensionBytes(const uint8_t* data, size_t size, const char* path)
{
    SetUpExtensionWorld();
    TakeHostileScript(data, size);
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
    RomOffset = 0;
    for (ExtensionFault fault; TakeExtensionFault(&fault);) {
    }
    return loaded;
}
