// The routines behind each format's record in CODECS (codecs/codec.h), with
// the contracts that record gives them.
//
// Implemented in codecs/snes_lz_decode.cpp, codecs/snes_lz_encode.cpp,
// codecs/lzss.cpp, codecs/gba_lz.cpp and codecs/gba_rle.cpp.
#pragma once
#include <cstddef>
#include <cstdint>

#include "codecs/codec.h"

int UnpackLz1(const uint8_t* packed, size_t packedSize, uint8_t* out, size_t capacity,
              const UnpackOptions& options, UnpackResult* result);
int PackLz1(const uint8_t* data, size_t size, const PackOptions& options, uint8_t* out, size_t* packedSize);

int UnpackLz2(const uint8_t* packed, size_t packedSize, uint8_t* out, size_t capacity,
              const UnpackOptions& options, UnpackResult* result);
int PackLz2(const uint8_t* data, size_t size, const PackOptions& options, uint8_t* out, size_t* packedSize);

int UnpackLz5(const uint8_t* packed, size_t packedSize, uint8_t* out, size_t capacity,
              const UnpackOptions& options, UnpackResult* result);
int PackLz5(const uint8_t* data, size_t size, const PackOptions& options, uint8_t* out, size_t* packedSize);

int UnpackHal(const uint8_t* packed, size_t packedSize, uint8_t* out, size_t capacity,
              const UnpackOptions& options, UnpackResult* result);
int PackHal(const uint8_t* data, size_t size, const PackOptions& options, uint8_t* out, size_t* packedSize);

int UnpackLzss(const uint8_t* packed, size_t packedSize, uint8_t* out, size_t capacity,
               const UnpackOptions& options, UnpackResult* result);
int PackLzss(const uint8_t* data, size_t size, const PackOptions& options, uint8_t* out, size_t* packedSize);

int UnpackGbaLz10(const uint8_t* packed, size_t packedSize, uint8_t* out, size_t capacity,
                  const UnpackOptions& options, UnpackResult* result);
int PackGbaLz10(const uint8_t* data, size_t size, const PackOptions& options, uint8_t* out, size_t* packedSize);

int UnpackGbaLz11(const uint8_t* packed, size_t packedSize, uint8_t* out, size_t capacity,
                  const UnpackOptions& options, UnpackResult* result);
int PackGbaLz11(const uint8_t* data, size_t size, const PackOptions& options, uint8_t* out, size_t* packedSize);

int UnpackGbaRle(const uint8_t* packed, size_t packedSize, uint8_t* out, size_t capacity,
                 const UnpackOptions& options, UnpackResult* result);
int PackGbaRle(const uint8_t* data, size_t size, const PackOptions& options, uint8_t* out, size_t* packedSize);
