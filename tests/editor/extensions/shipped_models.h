// Independent models of the five formats kelp ships (sdk/formats/), read
// from their layouts, not from their code: pixel (j, r) of an 8 x 8 tile,
// and the same pixel set to a value, keeping the tile's other bits.
#pragma once
#include <cstdint>

#include "editor/view/view_model.h"

inline int PlaneBit(uint8_t byte, int j) { return byte >> (7 - j) & 1; }
inline void SetPlaneBit(uint8_t& byte, int j, int value)
{
    byte = static_cast<uint8_t>(value ? byte | 0x80 >> j : byte & ~(0x80 >> j));
}

inline int NesPixel(const uint8_t* t, int j, int r) { return PlaneBit(t[r], j) | PlaneBit(t[8 + r], j) << 1; }
inline void SetNesPixel(uint8_t* t, int j, int r, int v)
{
    SetPlaneBit(t[r], j, v & 1);
    SetPlaneBit(t[8 + r], j, v >> 1 & 1);
}

inline int Snes3Pixel(const uint8_t* t, int j, int r)
{
    return PlaneBit(t[2 * r], j) | PlaneBit(t[2 * r + 1], j) << 1 | PlaneBit(t[16 + r], j) << 2;
}
inline void SetSnes3Pixel(uint8_t* t, int j, int r, int v)
{
    SetPlaneBit(t[2 * r], j, v & 1);
    SetPlaneBit(t[2 * r + 1], j, v >> 1 & 1);
    SetPlaneBit(t[16 + r], j, v >> 2 & 1);
}

// Two pixels a byte; `lowFirst`: the left pixel in the low nibble.
template <bool LOW_FIRST>
inline int NibblePixel(const uint8_t* t, int j, int r)
{
    const uint8_t byte = t[4 * r + j / 2];
    return (j % 2 == 0) == LOW_FIRST ? byte & 15 : byte >> 4;
}
template <bool LOW_FIRST>
inline void SetNibblePixel(uint8_t* t, int j, int r, int v)
{
    uint8_t& byte = t[4 * r + j / 2];
    if ((j % 2 == 0) == LOW_FIRST)
        byte = static_cast<uint8_t>((byte & 0xF0) | (v & 15));
    else
        byte = static_cast<uint8_t>((byte & 0x0F) | (v & 15) << 4);
}

inline int SmsPixel(const uint8_t* t, int j, int r)
{
    int value = 0;
    for (int k = 0; k < 4; ++k)
        value |= PlaneBit(t[4 * r + k], j) << k;
    return value;
}
inline void SetSmsPixel(uint8_t* t, int j, int r, int v)
{
    for (int k = 0; k < 4; ++k)
        SetPlaneBit(t[4 * r + k], j, v >> k & 1);
}

// A shipped format: its key in kelp (the build's extlist.txt order), its
// file beside the binary, its model and the model's pixel setter.
struct ShippedModel {
    const char* key;
    const char* file;
    FormatModel model;
    void (*setPixel)(uint8_t* tile, int j, int r, int value);
};

inline const ShippedModel SHIPPED_MODELS[] = {
    {"6", "nes2bpp.ext", {"NES 2BPP", 16, 3, NesPixel}, SetNesPixel},
    {"7", "snes3bpp.ext", {"SNES 3BPP", 24, 7, Snes3Pixel}, SetSnes3Pixel},
    {"8", "gba4bpp.ext", {"GBA 4BPP", 32, 15, NibblePixel<true>}, SetNibblePixel<true>},
    {"9", "gen4bpp.ext", {"GEN 4BPP", 32, 15, NibblePixel<false>}, SetNibblePixel<false>},
    {"0", "sms4bpp.ext", {"SMS 4BPP", 32, 15, SmsPixel}, SetSmsPixel},
};

