// 16-byte vectors for decoding bitplanes a block at a time (the page draw's
// fast path, editor/formats/tile_pairs.h). Plain GCC/Clang vector types: they become
// SSE2 on x86-64 and the matching instructions elsewhere.
//
// How the decoders see a block. Every bit of a set of vectors has an index:
// the vector's number, the byte's place in the vector (its bit 3 picks the
// 8-byte half) and the bit's place in the byte. Decoding moves index bits:
// the plane number goes from the vector and byte numbers into the bit
// number, the pixel number from the bit number into the byte number. Two
// kinds of steps do it:
//   ExchangeBits<P>(lo, hi)   swaps the vector-number bit that tells lo from
//                             hi with bit P of the position in a 64-bit half
//                             (P 0-2: bit in byte, 3-5: byte in half)
//   Interleave...(a, b)       rotates that vector-number bit into the byte
//                             number (bytes, words, dwords or halves)
// Giving either its operands the other way round also inverts the bit it
// moves: that turns "pixel 0 in bit 7" into pixel order for free.
//
// The steps read the lanes' bits numerically, so they hold for a host that
// stores the low byte of a word first; the draw uses them only there.
#pragma once
#include <cstdint>
#include <cstring>

using Vector = uint64_t __attribute__((vector_size(16)));
using VectorBytes = uint8_t __attribute__((vector_size(16)));
using VectorWords = uint16_t __attribute__((vector_size(16)));
using VectorDwords = uint32_t __attribute__((vector_size(16)));

[[gnu::always_inline]] inline Vector Splat(uint64_t value)
{
    return Vector{value, value};
}

[[gnu::always_inline]] inline Vector LoadVector(const uint8_t* bytes)
{
    Vector v;
    std::memcpy(&v, bytes, sizeof v);
    return v;
}

// Eight bytes from `low` into the first half, eight from `high` into the
// second.
[[gnu::always_inline]] inline Vector LoadHalves(const uint8_t* low, const uint8_t* high)
{
    uint64_t first, second;
    std::memcpy(&first, low, sizeof first);
    std::memcpy(&second, high, sizeof second);
    return Vector{first, second};
}

[[gnu::always_inline]] inline void StoreVector(uint8_t* bytes, Vector v)
{
    std::memcpy(bytes, &v, sizeof v);
}

// The even-numbered bytes of a then b, and the odd-numbered ones.
[[gnu::always_inline]] inline Vector EvenBytes(Vector a, Vector b)
{
    return reinterpret_cast<Vector>(__builtin_shufflevector(
        reinterpret_cast<VectorBytes>(a), reinterpret_cast<VectorBytes>(b), 0, 2, 4, 6, 8, 10,
        12, 14, 16, 18, 20, 22, 24, 26, 28, 30));
}

[[gnu::always_inline]] inline Vector OddBytes(Vector a, Vector b)
{
    return reinterpret_cast<Vector>(__builtin_shufflevector(
        reinterpret_cast<VectorBytes>(a), reinterpret_cast<VectorBytes>(b), 1, 3, 5, 7, 9, 11,
        13, 15, 17, 19, 21, 23, 25, 27, 29, 31));
}

// a0 b0 a1 b1 ... from the first halves (Low) or the second (High), in units
// of 1, 2, 4 and 8 bytes.
[[gnu::always_inline]] inline Vector InterleaveLow8(Vector a, Vector b)
{
    return reinterpret_cast<Vector>(__builtin_shufflevector(
        reinterpret_cast<VectorBytes>(a), reinterpret_cast<VectorBytes>(b), 0, 16, 1, 17, 2, 18,
        3, 19, 4, 20, 5, 21, 6, 22, 7, 23));
}

[[gnu::always_inline]] inline Vector InterleaveHigh8(Vector a, Vector b)
{
    return reinterpret_cast<Vector>(__builtin_shufflevector(
        reinterpret_cast<VectorBytes>(a), reinterpret_cast<VectorBytes>(b), 8, 24, 9, 25, 10, 26,
        11, 27, 12, 28, 13, 29, 14, 30, 15, 31));
}

[[gnu::always_inline]] inline Vector InterleaveLow16(Vector a, Vector b)
{
    return reinterpret_cast<Vector>(__builtin_shufflevector(
        reinterpret_cast<VectorWords>(a), reinterpret_cast<VectorWords>(b), 0, 8, 1, 9, 2, 10, 3, 11));
}

[[gnu::always_inline]] inline Vector InterleaveHigh16(Vector a, Vector b)
{
    return reinterpret_cast<Vector>(__builtin_shufflevector(
        reinterpret_cast<VectorWords>(a), reinterpret_cast<VectorWords>(b), 4, 12, 5, 13, 6, 14, 7, 15));
}

[[gnu::always_inline]] inline Vector InterleaveLow32(Vector a, Vector b)
{
    return reinterpret_cast<Vector>(__builtin_shufflevector(
        reinterpret_cast<VectorDwords>(a), reinterpret_cast<VectorDwords>(b), 0, 4, 1, 5));
}

[[gnu::always_inline]] inline Vector InterleaveHigh32(Vector a, Vector b)
{
    return reinterpret_cast<Vector>(__builtin_shufflevector(
        reinterpret_cast<VectorDwords>(a), reinterpret_cast<VectorDwords>(b), 2, 6, 3, 7));
}

[[gnu::always_inline]] inline Vector InterleaveLow64(Vector a, Vector b)
{
    return __builtin_shufflevector(a, b, 0, 2);
}

[[gnu::always_inline]] inline Vector InterleaveHigh64(Vector a, Vector b)
{
    return __builtin_shufflevector(a, b, 1, 3);
}

// The positions in a 64-bit half whose bit P is 0.
constexpr uint64_t POSITION_BIT_CLEAR[6] = {
    0x5555555555555555ull, 0x3333333333333333ull, 0x0F0F0F0F0F0F0F0Full,
    0x00FF00FF00FF00FFull, 0x0000FFFF0000FFFFull, 0x00000000FFFFFFFFull,
};

// Swaps the index bit that tells lo from hi with position bit P: the bits
// of lo whose position has bit P set trade places with the bits of hi whose
// position has it clear.
template <int P>
[[gnu::always_inline]] inline void ExchangeBits(Vector& lo, Vector& hi)
{
    constexpr int DISTANCE = 1 << P;
    const Vector t = ((lo >> DISTANCE) ^ hi) & Splat(POSITION_BIT_CLEAR[P]);
    hi ^= t;
    lo ^= t << DISTANCE;
}

// The same with both bits inverted as they move: bits of lo whose position
// has bit P clear trade places with bits of hi whose position has it set.
template <int P>
[[gnu::always_inline]] inline void ExchangeBitsInverted(Vector& lo, Vector& hi)
{
    constexpr int DISTANCE = 1 << P;
    const Vector t = ((hi >> DISTANCE) ^ lo) & Splat(POSITION_BIT_CLEAR[P]);
    lo ^= t;
    hi ^= t << DISTANCE;
}

// Each byte holds two fields of `BITS` bits (low and high) with nothing
// above them: gives them a byte each, the high field's byte first, so the
// byte order inverts the field bit (pixel 0 in the high field first).
template <int BITS>
[[gnu::always_inline]] inline void SplitFieldsHighFirst(Vector v, Vector& first, Vector& second)
{
    constexpr uint64_t FIELD = 0x0101010101010101ull * ((1u << BITS) - 1);
    const Vector low = v & Splat(FIELD);
    const Vector high = (v >> BITS) & Splat(FIELD);
    first = InterleaveLow8(high, low);
    second = InterleaveHigh8(high, low);
}

// The same with the low field's byte first.
template <int BITS>
[[gnu::always_inline]] inline void SplitFieldsLowFirst(Vector v, Vector& first, Vector& second)
{
    constexpr uint64_t FIELD = 0x0101010101010101ull * ((1u << BITS) - 1);
    const Vector low = v & Splat(FIELD);
    const Vector high = (v >> BITS) & Splat(FIELD);
    first = InterleaveLow8(low, high);
    second = InterleaveHigh8(low, high);
}

// The canvas bytes of one 16-pixel row after shifting `BITS` new low bits
// into each of them, unmasked, as the 2- and 4-plane decoders do.
template <int BITS>
[[gnu::always_inline]] inline void ShiftIntoCanvas(uint8_t* canvas, Vector index)
{
    constexpr uint64_t KEPT = 0x0101010101010101ull * (0xFFu << BITS & 0xFFu);
    StoreVector(canvas, ((LoadVector(canvas) << BITS) & Splat(KEPT)) | index);
}
