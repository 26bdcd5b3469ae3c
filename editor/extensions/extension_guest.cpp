#include "editor/extensions/extension_guest.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "editor/editor_state.h"
#include "editor/extensions/guest_memory_file.h"
#include "editor/formats/tile_format.h"
#include "extformat/extension_file.h"
#include "extformat/little_endian.h"
#include "gfx/display/image.h"

namespace {

// The open common memory, and the blocks it took in.
struct CommonMemory {
    int file = -1;
    uint8_t* bytes = nullptr;
    uint64_t size = 0;
    uint32_t romSize = 0;
    uint8_t* ownRom = nullptr;
    uint8_t* ownScratch = nullptr;
    Image* screen = nullptr;
    uint8_t* ownScreenPixels = nullptr;
};

CommonMemory Common;

// Screen as the import block describes it: 320 x 200, one byte a pixel.
bool ScreenIsShared()
{
    return Screen && Screen->pixels && Screen->depth == 8 && Screen->width == CANVAS_STRIDE &&
           Screen->height == CANVAS_HEIGHT;
}

uint8_t* Block(GuestBlockName name)
{
    return CommonGuestBytes(GuestBlock(name, Common.romSize, 0));
}

// The quick help never changes: the guest reads a copy, cut to its block.
void CopyHelpText()
{
    const char* text = BuiltinHelpPages[0];
    const size_t size = std::min<size_t>(std::strlen(text), GUEST_HELP_TEXT_SPAN - 1);
    std::memcpy(Block(GUEST_BLOCK_HELP_TEXT), text, size);
}

// Moves `*owner` into the block, keeping its own bytes' place in `kept`.
void TakeIn(uint8_t** owner, uint8_t** kept, GuestBlockName name, size_t size)
{
    uint8_t* shared = Block(name);
    std::memcpy(shared, *owner, size);
    *kept = *owner;
    *owner = shared;
}

// Gives `*owner` its own bytes back, when it is still the block.
void GiveBack(uint8_t** owner, uint8_t** kept, GuestBlockName name, size_t size)
{
    uint8_t* shared = Block(name);
    if (*kept && *owner == shared) {
        std::memcpy(*kept, shared, size);
        *owner = *kept;
    }
    *kept = nullptr;
}

}  // namespace

bool OpenExtensionGuest()
{
    if (Common.file >= 0)
        return true;
    const uint32_t romSize = RomData ? static_cast<uint32_t>(RomSize) : 0;
    if (RomData && (RomSize < 0 || static_cast<uint32_t>(RomSize) > GUEST_ROM_LIMIT))
        return false;
    Common.romSize = romSize;
    Common.size = GuestCommonFileSize(romSize);
    Common.file = CreateGuestMemoryFile("kelp-common", Common.size);
    Common.bytes = Common.file < 0 ? nullptr : MapGuestMemoryFile(Common.file, Common.size);
    if (!Common.bytes) {
        CloseExtensionGuest();
        return false;
    }
    CopyHelpText();
    if (RomData)
        TakeIn(&RomData, &Common.ownRom, GUEST_BLOCK_ROM, romSize);
    if (ScratchBuffer)
        TakeIn(&ScratchBuffer, &Common.ownScratch, GUEST_BLOCK_SCRATCH, SCRATCH_BUFFER_SIZE);
    if (ScreenIsShared()) {
        Common.screen = Screen;
        TakeIn(&Screen->pixels, &Common.ownScreenPixels, GUEST_BLOCK_SCREEN, SCRATCH_BUFFER_SIZE);
    }
    return true;
}

void CloseExtensionGuest()
{
    if (Common.bytes) {
        GiveBack(&RomData, &Common.ownRom, GUEST_BLOCK_ROM, Common.romSize);
        GiveBack(&ScratchBuffer, &Common.ownScratch, GUEST_BLOCK_SCRATCH, SCRATCH_BUFFER_SIZE);
        // The graphics mode may have closed (and taken its pixels) first.
        if (Screen && Screen == Common.screen)
            GiveBack(&Screen->pixels, &Common.ownScreenPixels, GUEST_BLOCK_SCREEN, SCRATCH_BUFFER_SIZE);
        munmap(Common.bytes, Common.size);
    }
    if (Common.file >= 0)
        close(Common.file);
    Common = CommonMemory{};
}

int CommonGuestMemoryFile()
{
    return Common.file;
}

void DescribeCommonMemory(GuestSetup* setup)
{
    setup->rom = RomData != nullptr;
    setup->romSize = RomData ? Common.romSize : 0;
    setup->screen = Common.screen && Screen == Common.screen;
    setup->scratch = ScratchBuffer != nullptr;
}

uint8_t* SharedRomBlock(size_t* room)
{
    if (!Common.bytes || !RomData || RomData != Block(GUEST_BLOCK_ROM))
        return nullptr;
    *room = Common.romSize;
    return RomData;
}

uint8_t* CommonGuestBytes(const GuestRegion& block)
{
    return Common.bytes + block.offset;
}

void FillImports(uint8_t* imports)
{
    GuestSetup shared{};
    DescribeCommonMemory(&shared);
    auto slot = [imports](int number, uint32_t value) { WriteLittle32(imports + 4 * number, value); };
    slot(IMPORT_ROM_DATA, shared.rom ? GUEST_ROM : 0);
    slot(IMPORT_SCREEN_PIXELS, shared.screen ? GUEST_SCREEN : 0);
    slot(IMPORT_SCRATCH_BUFFER, shared.scratch ? GUEST_SCRATCH : 0);
    slot(IMPORT_ROM_OFFSET, GUEST_ROM_OFFSET);
    slot(IMPORT_HELP_TEXT, GUEST_HELP_TEXT);
    for (int number = IMPORT_ALLOC; number <= IMPORT_SET_COLOR; ++number)
        slot(number, GuestServiceEntry(number));
}
