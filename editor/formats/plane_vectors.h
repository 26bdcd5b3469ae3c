// Vectors for decoding bitplanes a block at a time (the page draw's vector
// paths, editor/formats/tile_pairs.h), in plain GCC/Clang vector types.
//
// A vector is one or two 16-byte lanes, and every step works within each
// lane: Lanes<16> is one lane (SSE2), Lanes<32> two side by side (AVX2,
// which shuffles only within 16-byte lanes). The decoders are written once
// for a lane; the lane number is one more index bit that no step moves.
//
// How the decoders see a block. Every bit of a set of vectors has an index:
// the vector's number, the byte's place in the lane (its bit 3 picks the
// 8-byte half), the lane, and the bit's place in the byte. Decoding moves
// index bits: the plane number goes from the vector and byte numbers into
// the bit number, the pixel number from the bit number into the byte
// number. Three kinds of steps do it:
//   ExchangeBits<L, P>(lo, hi)  swaps the vector-number bit that tells lo
//                               from hi with bit P of the position in a
//                               64-bit half (P 0-2: bit in byte, 3-5: byte
//                               in half)
//   L::Interleave...(a, b)      rotates that vector-number bit into the byte
//                               number (by bytes, dwords or halves); the bit
//                               it pushes out of the top picks Low or High
//   SplitFields...(v, ...)      the same for the top bit of the bit number
//                               of bytes whose upper bits are spent
// Giving any of them its operands the other way round (or taking the high
// field first) also inverts the bit it moves: that turns "pixel 0 in bit 7"
// into pixel order for free.
//
// The steps read the lanes' bits numerically, so they hold for a host that
// stores the low byte of a word first; the vector paths are built only for
// such hosts (x86-64).
//
// Each width is instantiated in one file only, the one compiled for it
// (editor/formats/page_decoders_sse2.cpp, page_decoders_avx2.cpp, which
// includes this inside its AVX2 region): no function compiled for AVX2 can
// then stand in for one that the 16-byte path calls.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

// The vector types of each width. (A vector size that depends on a template
// argument is not taken by every compiler, hence one specialisation each.)
template <int BYTES>
struct VectorTypes;

template <>
struct VectorTypes<16> {
    typedef uint64_t Vector __attribute__((vector_size(16)));
    typedef uint8_t Bytes __attribute__((vector_size(16)));
    typedef uint32_t Dwords __attribute__((vector_size(16)));
};

template <>
struct VectorTypes<32> {
    typedef uint64_t Vector __attribute__((vector_size(32)));
    typedef uint8_t Bytes __attribute__((vector_size(32)));
    typedef uint32_t Dwords __attribute__((vector_size(32)));
};

template <int BYTES>
struct Lanes {
    static constexpr int LANES = BYTES / 16;
    using Types = VectorTypes<BYTES>;
    using Vector = typename Types::Vector;
    using Lane = typename VectorTypes<16>::Vector;

    [[gnu::always_inline]] static Vector Splat(uint64_t value)
    {
        return Vector{} + value;
    }

    // BYTES bytes, as they lie.
    [[gnu::always_inline]] static Vector Load(const uint8_t* bytes)
    {
        Vector v;
        std::memcpy(&v, bytes, sizeof v);
        return v;
    }

    [[gnu::always_inline]] static void Store(uint8_t* bytes, Vector v)
    {
        std::memcpy(bytes, &v, sizeof v);
    }

    // Lane l: the 16 bytes at `first` + l x `laneStep`.
    [[gnu::always_inline]] static Vector LoadLanes(const uint8_t* first, ptrdiff_t laneStep)
    {
        Lane lane;
        std::memcpy(&lane, first, sizeof lane);
        if constexpr (LANES == 1) {
            return lane;
        } else {
            Lane second;
            std::memcpy(&second, first + laneStep, sizeof second);
            return Join(lane, second);
        }
    }

    // Lane l: eight bytes from `low` + l x `laneStep` into its first half,
    // eight from `high` + l x `laneStep` into its second.
    [[gnu::always_inline]] static Vector LoadHalves(const uint8_t* low, const uint8_t* high, ptrdiff_t laneStep)
    {
        if constexpr (LANES == 1)
            return HalvesOf(low, high);
        else
            return Join(HalvesOf(low, high), HalvesOf(low + laneStep, high + laneStep));
    }

    // Each lane's even-numbered bytes, then its odd-numbered ones: one
    // byte shuffle with AVX2 (SSE2 has none that takes one vector).
    [[gnu::always_inline]] static Vector SortEvenOdd(Vector v)
    {
        return Shuffle<typename Types::Bytes, PickEvenThenOdd>(v, v);
    }

    // a0 b0 a1 b1 ... from the first halves (Low) or the second (High), in
    // units of 1, 4 and 8 bytes.
    [[gnu::always_inline]] static Vector InterleaveLow8(Vector a, Vector b)
    {
        return Shuffle<typename Types::Bytes, PickLow>(a, b);
    }

    [[gnu::always_inline]] static Vector InterleaveHigh8(Vector a, Vector b)
    {
        return Shuffle<typename Types::Bytes, PickHigh>(a, b);
    }

    [[gnu::always_inline]] static Vector InterleaveLow32(Vector a, Vector b)
    {
        return Shuffle<typename Types::Dwords, PickLow>(a, b);
    }

    [[gnu::always_inline]] static Vector InterleaveHigh32(Vector a, Vector b)
    {
        return Shuffle<typename Types::Dwords, PickHigh>(a, b);
    }

    [[gnu::always_inline]] static Vector InterleaveLow64(Vector a, Vector b)
    {
        return Shuffle<Vector, PickLow>(a, b);
    }

    [[gnu::always_inline]] static Vector InterleaveHigh64(Vector a, Vector b)
    {
        return Shuffle<Vector, PickHigh>(a, b);
    }

private:
    [[gnu::always_inline]] static Lane HalvesOf(const uint8_t* low, const uint8_t* high)
    {
        uint64_t first, second;
        std::memcpy(&first, low, sizeof first);
        std::memcpy(&second, high, sizeof second);
        return Lane{first, second};
    }

    [[gnu::always_inline]] static Vector Join(Lane first, Lane second)
    {
        return __builtin_shufflevector(first, second, 0, 1, 2, 3);
    }

    // The shuffles, as what unit i of a lane takes from the same lane of a
    // (0 to n - 1) or of b (n to 2n - 1), n being the units a lane holds.
    static constexpr int PickEvenThenOdd(int i, int n) { return i < n / 2 ? 2 * i : 2 * i - n + 1; }
    static constexpr int PickLow(int i, int n) { return (i % 2 ? n : 0) + i / 2; }
    static constexpr int PickHigh(int i, int n) { return (i % 2 ? n : 0) + n / 2 + i / 2; }

    // The whole vector's index of unit i: the pick, in i's own lane.
    template <int (*PICK)(int, int)>
    static constexpr int UnitIndex(int i, int units)
    {
        const int n = units / LANES;
        const int lane = i / n;
        const int pick = PICK(i % n, n);
        return pick < n ? lane * n + pick : units + lane * n + pick - n;
    }

    template <typename Units, int (*PICK)(int, int), size_t... I>
    [[gnu::always_inline]] static Vector Shuffle(Vector a, Vector b, std::index_sequence<I...>)
    {
        constexpr int UNITS = static_cast<int>(sizeof...(I));
        return reinterpret_cast<Vector>(__builtin_shufflevector(
            reinterpret_cast<Units>(a), reinterpret_cast<Units>(b), UnitIndex<PICK>(static_cast<int>(I), UNITS)...));
    }

    template <typename Units, int (*PICK)(int, int)>
    [[gnu::always_inline]] static Vector Shuffle(Vector a, Vector b)
    {
        constexpr size_t UNITS = sizeof(Units) / sizeof(Units{}[0]);
        return Shuffle<Units, PICK>(a, b, std::make_index_sequence<UNITS>());
    }
};

// The positions in a 64-bit half whose bit P is 0.
constexpr uint64_t POSITION_BIT_CLEAR[6] = {
    0x5555555555555555ull, 0x3333333333333333ull, 0x0F0F0F0F0F0F0F0Full,
    0x00FF00FF00FF00FFull, 0x0000FFFF0000FFFFull, 0x00000000FFFFFFFFull,
};

// Swaps the index bit that tells lo from hi with position bit P: the bits
// of lo whose position has bit P set trade places with the bits of hi whose
// position has it clear.
template <typename L, int P>
[[gnu::always_inline]] inline void ExchangeBits(typename L::Vector& lo, typename L::Vector& hi)
{
    constexpr int DISTANCE = 1 << P;
    const typename L::Vector t = ((lo >> DISTANCE) ^ hi) & L::Splat(POSITION_BIT_CLEAR[P]);
    hi ^= t;
    lo ^= t << DISTANCE;
}

// ExchangeBits<L, 3>: the bytes of lo whose place is odd trade places with
// the bytes of hi whose place is even. With AVX2, sorting each input's even
// bytes before its odd ones and interleaving them does it in four steps
// instead of six. SORTED: with AVX2, the inputs' bytes already sorted so
// (by a byte shuffle of the caller's own, which did it on the way).
template <typename L, bool SORTED = false>
[[gnu::always_inline]] inline void ExchangeByteBit(typename L::Vector& lo, typename L::Vector& hi)
{
    if constexpr (L::LANES == 1) {
        ExchangeBits<L, 3>(lo, hi);
    } else {
        const typename L::Vector a = SORTED ? lo : L::SortEvenOdd(lo), b = SORTED ? hi : L::SortEvenOdd(hi);
        lo = L::InterleaveLow8(a, b);
        hi = L::InterleaveHigh8(a, b);
    }
}

// Each byte holds two fields of `BITS` bits (low and high) with nothing
// above them: gives them a byte each, the high field's first, so the order
// inverts the field bit (pixel 0 in the high field first). The two bytes
// are neighbours (UNIT 8), or whole dwords apart (UNIT 32: the field bit
// goes to bit 2 of the byte number instead of bit 0).
template <typename L, int BITS, int UNIT = 8>
[[gnu::always_inline]] inline void SplitFieldsHighFirst(typename L::Vector v, typename L::Vector& first,
                                                        typename L::Vector& second)
{
    constexpr uint64_t FIELD = 0x0101010101010101ull * ((1u << BITS) - 1);
    const typename L::Vector low = v & L::Splat(FIELD);
    const typename L::Vector high = (v >> BITS) & L::Splat(FIELD);
    if constexpr (UNIT == 8) {
        first = L::InterleaveLow8(high, low);
        second = L::InterleaveHigh8(high, low);
    } else {
        static_assert(UNIT == 32);
        first = L::InterleaveLow32(high, low);
        second = L::InterleaveHigh32(high, low);
    }
}

// The canvas bytes of one vector's row of pixels after shifting `BITS` new
// low bits into each of them, unmasked, as the 2- and 4-plane decoders do.
template <typename L, int BITS>
[[gnu::always_inline]] inline void ShiftIntoCanvas(uint8_t* canvas, typename L::Vector index)
{
    constexpr uint64_t KEPT = 0x0101010101010101ull * (0xFFu << BITS & 0xFFu);
    L::Store(canvas, ((L::Load(canvas) << BITS) & L::Splat(KEPT)) | index);
}
