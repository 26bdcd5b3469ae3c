// The test vectors of tests/codecs/vectors/ (README.md there): every stream
// the formats' real tools made of the shared inputs, and the hand-made
// corner cases, one line each of cases.tsv. For the tests and the codecs'
// benchmark.
#pragma once
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "codecs/codec.h"

#ifndef KELP_SOURCE_DIR
#error "KELP_SOURCE_DIR names the source tree"
#endif

using Bytes = std::vector<uint8_t>;

inline std::string VectorPath(const std::string& name)
{
    return std::string(KELP_SOURCE_DIR) + "/tests/codecs/vectors/" + name;
}

inline Bytes ReadVector(const std::string& name)
{
    std::ifstream file(VectorPath(name), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// What a strict decoder must make of a stream.
enum class Expect {
    UNPACKS,          // the expected bytes
    REFUSED,          // a refusal
    LENIENT_UNPACKS,  // a refusal, and the expected bytes in lenient mode
};

struct VectorCase {
    std::string codec;     // our name of the format: "gba-lz10"
    std::string name;      // the input's name, or the corner case's
    std::string tool;      // who made the stream ("corner": by hand)
    std::string stream;    // the stream's file
    std::string expected;  // the unpacked bytes' file; "" for none
    Expect expect = Expect::UNPACKS;
    bool lenient = false;  // decoded in lenient mode
    UnpackOptions options;

    bool Corner() const { return tool == "corner"; }
    std::string Label() const { return codec + " " + name + " " + tool; }
};

inline std::vector<std::string> SplitTabs(const std::string& line)
{
    std::vector<std::string> fields;
    std::stringstream stream(line);
    for (std::string field; std::getline(stream, field, '\t');)
        fields.push_back(field);
    return fields;
}

// Every case, in the order of the file.
inline std::vector<VectorCase> ReadVectorCases()
{
    std::vector<VectorCase> cases;
    std::ifstream file(VectorPath("cases.tsv"));
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        const std::vector<std::string> f = SplitTabs(line);
        if (f.size() < 9)
            continue;
        VectorCase c;
        c.codec = f[0];
        c.name = f[1];
        c.tool = f[2];
        c.stream = f[3];
        c.expected = f[4] == "-" ? "" : f[4];
        c.expect = f[5] == "ok" ? Expect::UNPACKS : f[5] == "refused" ? Expect::REFUSED : Expect::LENIENT_UNPACKS;
        c.options.lenient = f[6] == "lenient";
        if (f[7] != "-") {
            c.options.sizeGiven = true;
            c.options.size = std::stoul(f[7]);
        }
        if (f[8] != "-")
            c.options.prefill = f[8] == "unknown" ? CODEC_PREFILL_UNKNOWN : std::stoi(f[8], nullptr, 16);
        cases.push_back(c);
    }
    return cases;
}

struct Unpacked {
    UnpackResult result;
    Bytes bytes;
};

// The stream through the codec's decoder, with room for its whole limit.
inline Unpacked UnpackBytes(const Codec& codec, const Bytes& packed, const UnpackOptions& options = {})
{
    Unpacked unpacked;
    unpacked.bytes.resize(codec.limit);
    codec.unpack(packed.data(), packed.size(), unpacked.bytes.data(), unpacked.bytes.size(), options,
                 &unpacked.result);
    unpacked.bytes.resize(unpacked.result.size);
    return unpacked;
}

// The bytes through the codec's encoder; an empty result and the error in
// *error when it refuses.
inline Bytes PackBytes(const Codec& codec, const Bytes& data, const PackOptions& options = {}, int* error = nullptr)
{
    Bytes packed(PackedBound(data.size()));
    size_t size = 0;
    const int status = codec.pack(data.data(), data.size(), options, packed.data(), &size);
    if (error)
        *error = status;
    packed.resize(status == CODEC_OK ? size : 0);
    return packed;
}

// The options that unpack what `codec` packed from `size` bytes.
inline UnpackOptions OptionsFor(const Codec& codec, size_t size)
{
    UnpackOptions options;
    if (codec.needsSize) {
        options.sizeGiven = true;
        options.size = size;
    }
    return options;
}

// `size` bytes of noise from a generator with a fixed seed, each below
// `values`.
inline Bytes Noise(size_t size, uint32_t seed, int values = 256)
{
    std::mt19937 random(seed);
    Bytes bytes(size);
    for (uint8_t& b : bytes)
        b = uint8_t(random() % uint32_t(values));
    return bytes;
}

// The byte with its bits 0-7 in the other order, worked out a bit at a time.
inline uint8_t Reversed(uint8_t b)
{
    uint8_t r = 0;
    for (int bit = 0; bit < 8; ++bit)
        r = uint8_t(r | ((b >> bit) & 1) << (7 - bit));
    return r;
}

// An LC_LZ2 stream at its least packed: every byte a literal, 1024 a
// command. What an old tool might have left, with room to spare for a
// better stream.
inline Bytes LiteralLz2(const Bytes& data)
{
    Bytes stream;
    for (size_t at = 0; at < data.size(); at += 1024) {
        const size_t n = std::min<size_t>(1024, data.size() - at);
        stream.push_back(uint8_t(0xE0 | (n - 1) >> 8));
        stream.push_back(uint8_t(n - 1));
        stream.insert(stream.end(), data.begin() + long(at), data.begin() + long(at + n));
    }
    stream.push_back(0xFF);
    return stream;
}
