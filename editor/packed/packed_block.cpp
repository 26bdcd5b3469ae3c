#include "editor/packed/packed_block.h"

#include <cstring>

#include "editor/editor_state.h"
#include "editor/extensions/extension_guest.h"
#include "platform/memory.h"

PackedBlock OpenBlock;

namespace {

// RomData and RomSize show `data`, to the extensions' formats too.
void Show(uint8_t* data, int32_t size)
{
    RomData = data;
    RomSize = size;
    ShowRomToGuest();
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
    if (result->error != CODEC_OK || !block.bytes || !block.inRom) {
        FreeMemory(block.bytes);
        FreeMemory(block.inRom);
        if (result->error == CODEC_OK)
            result->error = CODEC_NO_MEMORY;
        return result->error;
    }
    block.codec = &codec;
    block.romData = RomData;
    block.romSize = RomSize;
    block.offset = offset;
    block.packedSize = result->read;
    block.room = PackedRoom(codec, result->read, available);
    block.size = result->size;
    OpenBlock = block;
    Show(block.bytes, int32_t(block.size));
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
        Show(OpenBlock.romData, OpenBlock.romSize);
}

void ShowPackedBlock()
{
    if (PackedBlockOpen())
        Show(OpenBlock.bytes, int32_t(OpenBlock.size));
}

void ClosePackedBlock()
{
    if (!PackedBlockOpen())
        return;
    Show(OpenBlock.romData, OpenBlock.romSize);
    RomOffset = OpenBlock.offset;
    FreeMemory(OpenBlock.bytes);
    FreeMemory(OpenBlock.inRom);
    OpenBlock = PackedBlock{};
}
