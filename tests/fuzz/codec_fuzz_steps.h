// What the codecs' two fuzz targets do with an input, shared with the test
// that replays their corpora. The first byte chooses the format (modulo
// their count), the second the options, the rest is the stream or the data.
// Each step gives false when a codec breaks its contract (the fuzz target
// then aborts); any read or write out of place the sanitizers catch.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

#include "codecs/block_scan.h"
#include "codecs/codec.h"

constexpr size_t CODEC_FUZZ_HEADER = 2;

inline const Codec& FuzzedCodec(const uint8_t* data)
{
    return CODECS[data[0] % CODEC_COUNT];
}

// The decoder on arbitrary bytes: lenient or strict (bit 0 of the options),
// the LZSS prefill 0x00, 0x20 or unknown (bits 1-2), its size from bits 3-7
// (a multiple of 2 KiB). Whatever it accepts, it accepts again from exactly
// the bytes it said it read, with the same result; every block the scan
// finds in the bytes, the strict decoder accepts with the same sizes.
inline bool UnpackFuzzInput(const uint8_t* data, size_t size)
{
    if (size < CODEC_FUZZ_HEADER)
        return true;
    const Codec& codec = FuzzedCodec(data);
    const uint8_t settings = data[1];
    UnpackOptions options;
    options.lenient = settings & 1;
    options.prefill = (settings >> 1 & 3) == 0 ? 0x00 : (settings >> 1 & 3) == 1 ? 0x20 : CODEC_PREFILL_UNKNOWN;
    options.sizeGiven = codec.needsSize;
    options.size = size_t(settings >> 3) * 0x800;
    const uint8_t* packed = data + CODEC_FUZZ_HEADER;
    const size_t packedSize = size - CODEC_FUZZ_HEADER;
    static std::vector<uint8_t> out(0x40000), again(0x40000);
    UnpackResult result, second;
    const int error = codec.unpack(packed, packedSize, out.data(), codec.limit, options, &result);
    if (error != result.error || result.read > packedSize || result.size > codec.limit)
        return false;
    if (error == CODEC_OK) {
        // Exactly the bytes it read, in a block of their own, so a read
        // past them is seen.
        const std::vector<uint8_t> block(packed, packed + result.read);
        if (codec.unpack(block.data(), block.size(), again.data(), codec.limit, options, &second) != CODEC_OK ||
            second.read != result.read || second.size != result.size ||
            std::memcmp(out.data(), again.data(), result.size) != 0)
            return false;
    }
    struct ScanCheck {
        const Codec* codec;
        const uint8_t* rom;
        size_t size;
        bool sound;
    } check = {&codec, packed, packedSize, true};
    ScanForBlocks(codec, packed, packedSize, ScanRules{.leastSize = 16, .unit = 1},
                  [](void* context, const FoundBlock& block) {
                      auto* check = static_cast<ScanCheck*>(context);
                      UnpackResult found;
                      check->codec->unpack(check->rom + block.offset, check->size - block.offset, again.data(),
                                           check->codec->limit, UnpackOptions{}, &found);
                      check->sound &= found.error == CODEC_OK && found.read == block.packed &&
                                      found.size == block.unpacked;
                  },
                  &check);
    return check.sound;
}

// The encoder on arbitrary data (safe in VRAM or not: bit 0 of the
// options): its stream unpacks back to the data exactly, reading all of it
// and nothing more, and a stream for VRAM has no copy from distance 1.
inline bool RoundTripFuzzInput(const uint8_t* data, size_t size)
{
    if (size < CODEC_FUZZ_HEADER)
        return true;
    const Codec& codec = FuzzedCodec(data);
    const PackOptions options = {.vramSafe = (data[1] & 1) == 0};
    const uint8_t* bytes = data + CODEC_FUZZ_HEADER;
    const size_t length = size - CODEC_FUZZ_HEADER;
    if (length > codec.limit)
        return true;
    std::vector<uint8_t> packed(PackedBound(length));
    size_t packedSize = 0;
    if (codec.pack(bytes, length, options, packed.data(), &packedSize) != CODEC_OK || packedSize > packed.size())
        return false;
    packed.resize(packedSize);
    static std::vector<uint8_t> out(0x40000);
    UnpackOptions unpack;
    unpack.sizeGiven = codec.needsSize;
    unpack.size = length;
    UnpackResult result;
    if (codec.unpack(packed.data(), packed.size(), out.data(), codec.limit, unpack, &result) != CODEC_OK)
        return false;
    if (options.vramSafe && (result.warnings & CODEC_WARN_DISTANCE_ONE))
        return false;
    return result.read == packedSize && result.size == length && std::memcmp(out.data(), bytes, length) == 0;
}
