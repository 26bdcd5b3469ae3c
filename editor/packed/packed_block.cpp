#include "editor/packed/packed_block.h"

#include <cstring>

#include "editor/editor_state.h"
#include "editor/extensions/extension_guest.h"
#include "platform/memory.h"

PackedBlock OpenBlock;

namespace {

// RomData and RomSize show the block, or the ROM, to every format. While
// the extensions' memory is open, its ROM block is what their formats read:
// whichever shows is copied into it (the rest of the ROM's room reading as
// 0) and the other waits in a buffer of its own. Otherwise RomData simply
// points at the one that shows.
void Show(bool block)
{
    PackedBlock& open = OpenBlock;
    if (open.blockShown == block)
        return;
    open.blockShown = block;
    if (!open.shared) {
        RomData = block ? open.bytes : open.romData;
        RomSize = block ? int32_t(open.size) : open.romSize;
        return;
    }
    const size_t romSize = size_t(open.romSize);
    if (block) {
        std::memcpy(open.romAside, open.shared, romSize);
        std::memcpy(open.shared, open.bytes, open.size);
        std::memset(open.shared + open.size, 0, romSize - open.size);
        open.bytes = open.shared;
        open.romData = open.romAside;
    } else {
        std::memcpy(open.blockAside, open.shared, open.size);
        std::memcpy(open.shared, open.romAside, romSize);
        open.bytes = open.blockAside;
        open.romData = open.shared;
    }
    RomData = open.shared;
    RomSize = block ? int32_t(open.size) : open.romSize;
}

void FreeBlock(PackedBlock* block)
{
    FreeMemory(block->blockAside ? block->blockAside : block->bytes);
    FreeMemory(block->romAside);
    FreeMemory(block->inRom);
    *block = PackedBlock{};
}

uint8_t* CopyOf(const uint8_t* bytes, size_t size)
{
    auto* copy = static_cast<uint8_t*>(AllocateMemory(size ? size : 1));
    if (copy && size)
        std::memcpy(copy, bytes, size);
    return copy;
}

}  // namespace

bool PackedBlockOpen()
{
    return OpenBlock.codec != nullptr;
}

int OpenPackedBlock(const Codec& codec, int32_t offset, size_t size, UnpackResult* result)
{
    *result = UnpackResult{};
    if (PackedBlockOpen())
        return CODEC_OK;
    if (!RomData || offset < 0 || offset >= RomSize) {
        result->error = CODEC_NO_END;
        return result->error;
    }
    auto* out = static_cast<uint8_t*>(AllocateMemory(codec.limit));
    if (!out) {
        result->error = CODEC_NO_MEMORY;
        return result->error;
    }
    UnpackOptions options;
    options.sizeGiven = codec.needsSize;
    options.size = size;
    const size_t available = size_t(RomSize) - size_t(offset);
    codec.unpack(RomData + offset, available, out, codec.limit, options, result);
    PackedBlock block;
    if (result->error == CODEC_OK) {
        block.bytes = CopyOf(out, result->size);
        block.inRom = CopyOf(out, result->size);
    }
    FreeMemory(out);
    size_t room = 0;
    block.shared = result->error == CODEC_OK ? SharedRomBlock(&room) : nullptr;
    if (block.shared && result->size > room)
        result->error = PACKED_NO_ROOM;
    else if (block.shared && block.bytes)
        block.romAside = static_cast<uint8_t*>(AllocateMemory(room ? room : 1));
    if (result->error == CODEC_OK && (!block.bytes || !block.inRom || (block.shared && !block.romAside)))
        result->error = CODEC_NO_MEMORY;
    if (result->error != CODEC_OK) {
        FreeBlock(&block);
        return result->error;
    }
    block.blockAside = block.shared ? block.bytes : nullptr;
    block.codec = &codec;
    block.romData = RomData;
    block.romSize = RomSize;
    block.offset = offset;
    block.packedSize = result->read;
    block.room = PackedRoom(codec, result->read, available);
    block.size = result->size;
    OpenBlock = block;
    Show(true);
    RomOffset = 0;
    return CODEC_OK;
}

bool PackedBlockChanged()
{
    return PackedBlockOpen() && std::memcmp(OpenBlock.bytes, OpenBlock.inRom, OpenBlock.size) != 0;
}

PackedFit PutPackedBlockBack()
{
    PackedBlock& block = OpenBlock;
    PackedFit fit = {CODEC_OK, 0, block.room};
    if (!PackedBlockOpen())
        return fit;
    auto* packed = static_cast<uint8_t*>(AllocateMemory(PackedBound(block.size)));
    if (!packed) {
        fit.error = CODEC_NO_MEMORY;
        return fit;
    }
    fit.error = block.codec->pack(block.bytes, block.size, PackOptions{}, packed, &fit.needs);
    if (fit.error == CODEC_OK && fit.needs > block.room)
        fit.error = CODEC_TOO_LARGE;
    if (fit.error == CODEC_OK) {
        std::memcpy(block.romData + block.offset, packed, fit.needs);
        std::memcpy(block.inRom, block.bytes, block.size);
    }
    FreeMemory(packed);
    return fit;
}

void ShowPackedRom()
{
    if (PackedBlockOpen())
        Show(false);
}

void ShowPackedBlock()
{
    if (PackedBlockOpen())
        Show(true);
}

void ClosePackedBlock()
{
    if (!PackedBlockOpen())
        return;
    Show(false);
    RomOffset = OpenBlock.offset;
    FreeBlock(&OpenBlock);
}
