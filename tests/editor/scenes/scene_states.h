// Save states made for the scene tests from the genuine ones: unpacked,
// their blocks and variables found by walking them as the emulators lay
// them out, and changed in place.
#pragma once
#include <cstring>
#include <string>

#include "editor/palettes/palette_fixtures.h"
#include "editor/scenes/scene_fixtures.h"

// A Snes9x snapshot's block `name`: where its data starts and its length.
struct BlockPlace {
    size_t at = 0;
    size_t length = 0;
};

inline BlockPlace Snes9xBlock(const Bytes& plain, const char* name)
{
    for (size_t at = 14; at + 11 <= plain.size();) {
        const std::string header(plain.begin() + std::ptrdiff_t(at), plain.begin() + std::ptrdiff_t(at + 11));
        const size_t length = size_t(std::stoul(header.substr(4, 6)));
        if (header.compare(0, 3, name) == 0)
            return {at + 11, length};
        at += 11 + length;
    }
    ADD_FAILURE() << "no block " << name;
    return {};
}

// A Mednafen variable's data: where it starts and its length (the first
// variable of that name in any section).
inline BlockPlace MednafenVariable(const Bytes& plain, const std::string& name)
{
    const std::string key = std::string(1, char(name.size())) + name;
    const size_t at = Find(plain, key) + key.size();
    const size_t length = plain[at] | plain[at + 1] << 8 | plain[at + 2] << 16 | size_t(plain[at + 3]) << 24;
    return {at + 4, length};
}

inline uint32_t Little32At(const Bytes& bytes, size_t at)
{
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | uint32_t(bytes[at + 3]) << 24;
}

inline void SetLittle32At(Bytes& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + size_t(i)] = uint8_t(value >> 8 * i);
}

// The genuine state of a scene, unpacked.
inline Bytes PlainSnes9x(const std::string& scene)
{
    return Gunzip(ReadBytes(SceneFixture("snes9x/" + scene + ".000")));
}
inline Bytes PlainMednafen(const std::string& scene)
{
    return Gunzip(ReadBytes(SceneFixture("mednafen_snes/" + scene + ".mc0")));
}
