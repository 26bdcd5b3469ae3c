// The guest as the extensions find it: the editor's shared blocks mapped at
// their fixed addresses, and the import block that points them there.
#include "editor/extensions/extension_guest.h"

#include <cstring>

#include "editor/editor_state.h"
#include "editor/extensions/guest_cpu.h"
#include "editor/extensions/guest_heap.h"
#include "editor/extensions/guest_map.h"
#include "editor/extensions/host_services.h"
#include "editor/formats/tile_format.h"
#include "extformat/little_endian.h"
#include "gfx/display/image.h"

namespace {

uint8_t* HelpCopy = nullptr;

// Screen as the import block describes it: 320 x 200, one byte a pixel.
bool ScreenIsShared()
{
    return Screen && Screen->pixels && Screen->depth == 8 && Screen->width == CANVAS_STRIDE &&
           Screen->height == CANVAS_HEIGHT;
}

// The quick help never changes: the guest reads a copy.
bool MapHelpText()
{
    const char* text = BuiltinHelpPages[0];
    const uint32_t size = static_cast<uint32_t>(std::strlen(text)) + 1;
    HelpCopy = AllocateGuestMemory(size);
    if (!HelpCopy)
        return false;
    std::memcpy(HelpCopy, text, size);
    return MapGuestBlock(GUEST_HELP_TEXT, HelpCopy, size, GUEST_READ, true);
}

// The ROM and the bytes after it that read as 0, as far as the 32-bit
// address space reaches.
bool MapRom()
{
    const uint64_t room = uint64_t{1} << 32;
    const uint64_t size = RomData ? static_cast<uint32_t>(RomSize) : 0;
    const uint64_t pages = (size + GUEST_PAGE_SIZE - 1) / GUEST_PAGE_SIZE * GUEST_PAGE_SIZE;
    if (GUEST_ROM + pages > room)
        return false;
    const uint64_t apron = GUEST_ROM + pages + GUEST_ROM_APRON <= room ? GUEST_ROM_APRON : room - GUEST_ROM - pages;
    return MapGuestBlock(GUEST_ROM, RomData, static_cast<uint32_t>(size), GUEST_READ | GUEST_WRITE, false,
                         static_cast<uint32_t>(apron));
}

bool MapSharedBlocks()
{
    const uint32_t data = GUEST_READ | GUEST_WRITE;
    return MapHelpText() && MapGuestVariable(GUEST_ROM_OFFSET, &RomOffset) &&
           (!ScreenIsShared() || MapGuestBlock(GUEST_SCREEN, Screen->pixels, SCRATCH_BUFFER_SIZE, data, false)) &&
           (!ScratchBuffer || MapGuestBlock(GUEST_SCRATCH, ScratchBuffer, SCRATCH_BUFFER_SIZE, data, false)) &&
           MapRom();
}

}  // namespace

bool OpenExtensionGuest()
{
    if (GuestIsOpen())
        return true;
    if (!OpenGuest(RunHostService, FIRST_SERVICE_SLOT, LAST_SERVICE_SLOT))
        return false;
    if (!MapSharedBlocks()) {
        CloseExtensionGuest();
        return false;
    }
    return true;
}

void CloseExtensionGuest()
{
    if (GuestCallRunning())
        AbandonGuestHeap();
    else
        ReleaseGuestHeap();
    CloseGuest();
    FreeGuestMemory(HelpCopy);
    HelpCopy = nullptr;
}

bool ShowRomToGuest()
{
    if (!GuestIsOpen())
        return true;
    UnmapGuestBlock(GUEST_ROM);
    return MapRom();
}

void FillImports(uint8_t* imports)
{
    auto slot = [imports](int number, uint32_t value) { WriteLittle32(imports + 4 * number, value); };
    slot(IMPORT_ROM_DATA, RomData ? GUEST_ROM : 0);
    slot(IMPORT_SCREEN_PIXELS, ScreenIsShared() ? GUEST_SCREEN : 0);
    slot(IMPORT_SCRATCH_BUFFER, ScratchBuffer ? GUEST_SCRATCH : 0);
    slot(IMPORT_ROM_OFFSET, GUEST_ROM_OFFSET);
    slot(IMPORT_HELP_TEXT, GUEST_HELP_TEXT);
    for (int number = FIRST_SERVICE_SLOT; number <= LAST_SERVICE_SLOT; ++number)
        slot(number, GuestServiceEntry(number));
}
