// What kelptiles convert does to a picture, on PNG bytes held in memory,
// as they come and once more with their checksums made sound (so that what
// a mutation changes in the header, the palette or the pixels reaches the
// conversion, not only libpng's checks): read as colours (within the size
// convert takes), then turned into tiles,
// map and palette in each format, with flips shared and not; and every
// conversion that is made is checked cell by cell: each entry's tile, in
// its flips and palette row, must show the picture's colours again (or the
// transparent colour where its colour is 0). A conversion that does not
// give its picture back stops the run. Shared by the fuzz target and the
// test that replays its inputs.
#pragma once
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "editor/maps/map_tiles.h"
#include "kelptiles/maps/picture_input.h"
#include "kelptiles/maps/picture_tiles.h"

namespace convert_picture_detail {

inline uint32_t Big32(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
}

inline void AddBig32(std::vector<uint8_t>* out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out->push_back(uint8_t(value >> shift));
}

inline void AddChunk(std::vector<uint8_t>* out, const char* type, const uint8_t* data, size_t size)
{
    AddBig32(out, uint32_t(size));
    const size_t start = out->size();
    out->insert(out->end(), type, type + 4);
    out->insert(out->end(), data, data + size);
    AddBig32(out, uint32_t(crc32(0, out->data() + start, uInt(out->size() - start))));
}

// The bytes' chunks again with sound CRCs, their IDAT data inflated as far
// as it goes (its own checksum not asked for) and deflated afresh. Empty
// when the bytes do not start as a PNG.
inline std::vector<uint8_t> WithSoundChecksums(const uint8_t* data, size_t size)
{
    static const uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (size < 8 || std::memcmp(data, SIGNATURE, 8) != 0)
        return {};
    std::vector<uint8_t> out(SIGNATURE, SIGNATURE + 8), packed;
    for (size_t at = 8; at + 12 <= size;) {
        const size_t length = std::min<size_t>(Big32(data + at), size - at - 12);
        const char* type = reinterpret_cast<const char*>(data + at + 4);
        if (std::memcmp(type, "IDAT", 4) == 0)
            packed.insert(packed.end(), data + at + 8, data + at + 8 + length);
        else if (std::memcmp(type, "IEND", 4) != 0)
            AddChunk(&out, type, data + at + 8, length);
        at += 12 + length;
    }
    // Raw inflate after the two-byte zlib header, up to the first fault and
    // no further than a 512 x 512 picture of 16-bit RGBA.
    std::vector<uint8_t> plain(512 * (512 * 8 + 1));
    z_stream stream{};
    size_t plainSize = 0;
    if (packed.size() > 2 && inflateInit2(&stream, -15) == Z_OK) {
        stream.next_in = packed.data() + 2;
        stream.avail_in = uInt(packed.size() - 2);
        stream.next_out = plain.data();
        stream.avail_out = uInt(plain.size());
        inflate(&stream, Z_FINISH);
        plainSize = plain.size() - stream.avail_out;
        inflateEnd(&stream);
    }
    uLongf repackedSize = compressBound(uLong(plainSize));
    std::vector<uint8_t> repacked(repackedSize);
    if (compress2(repacked.data(), &repackedSize, plain.data(), uLong(plainSize), 1) != Z_OK)
        return {};
    AddChunk(&out, "IDAT", repacked.data(), repackedSize);
    AddChunk(&out, "IEND", nullptr, 0);
    return out;
}

inline bool AcceptSize(void*, int32_t width, int32_t height)
{
    char why[160];
    return PictureSizeFits(width, height, why, sizeof why);
}

// Whether the conversion shows the picture again.
inline bool ShowsThePicture(const ColorPicture& picture, const ConvertSettings& settings,
                            const ConvertedPicture& converted)
{
    const RomMap tiles = {.rom = converted.tiles.data(), .romSize = int32_t(converted.tiles.size()), .mapAt = 0,
                          .tilesAt = 0, .bitsPerPixel = settings.bitsPerPixel, .wide = false, .tall = false,
                          .bigTiles = false};
    for (int row = 0; row < converted.rows; ++row)
        for (int column = 0; column < converted.columns; ++column) {
            const unsigned word = converted.map[ConvertedEntryIndex(converted.columns, column, row)];
            const MapEntry entry = {.present = true, .tile = int(word & 0x3FF), .palette = int(word >> 10 & 7),
                                    .priority = int(word >> 13 & 1), .hflip = (word & 0x4000) != 0,
                                    .vflip = (word & 0x8000) != 0};
            uint8_t stored[MAP_TILE_PIXELS], shown[MAP_TILE_PIXELS];
            if (!ReadMapTile(tiles, entry.tile - settings.tileBase, stored))
                return false;
            ShowMapTile(stored, entry, settings.bitsPerPixel, shown);
            for (int y = 0; y < MAP_TILE_SIDE; ++y)
                for (int x = 0; x < MAP_TILE_SIDE; ++x) {
                    const uint8_t index = shown[y * MAP_TILE_SIDE + x];
                    const uint16_t color = index ? converted.palette[index] : settings.transparent;
                    const size_t at = size_t(row * MAP_TILE_SIDE + y) * size_t(picture.width) +
                                      size_t(column * MAP_TILE_SIDE + x);
                    if (color != picture.colors[at])
                        return false;
                }
        }
    return true;
}

}  // namespace convert_picture_detail

// How many of the conversions of the bytes as they come were made (the
// others were refused).
inline int ConvertPngBytes(const uint8_t* data, size_t size)
{
    WholePicture whole;
    const PngReadHooks hooks = {.accept = convert_picture_detail::AcceptSize};
    if (ReadWholePictureOnBytes(data, size, hooks, &whole, nullptr, 0) != PNG_READ_OK)
        return 0;
    std::vector<uint16_t> colors;
    ColorPicture picture;
    size_t bad = 0;
    if (!ColorsOfPixels(whole, &colors, &picture, &bad))
        return 0;
    int made = 0;
    auto converted = std::make_unique<ConvertedPicture>();
    for (int bits : {2, 4, 8})
        for (bool flips : {true, false}) {
            const ConvertSettings settings = {.bitsPerPixel = bits, .tileBase = bits == 2 ? 0 : 16,
                                              .rowBase = bits == 4 ? 1 : 0, .flips = flips,
                                              .transparent = colors[0]};
            if (ConvertPicture(picture, settings, converted.get()) != CONVERT_DONE)
                continue;
            ++made;
            if (!convert_picture_detail::ShowsThePicture(picture, settings, *converted)) {
                std::fprintf(stderr, "a %d-bit conversion does not show its picture\n", bits);
                std::abort();
            }
        }
    return made;
}

// The bytes as they come, then with sound checksums: how many conversions
// of the two were made.
inline int ConvertPictureBytes(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> sound = convert_picture_detail::WithSoundChecksums(data, size);
    return ConvertPngBytes(data, size) + (sound.empty() ? 0 : ConvertPngBytes(sound.data(), sound.size()));
}
