// Bit fields in both bit orders, through memory streams and a real file.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "gfx/io/stream.h"
#include "scratch_files.h"
#include "support/fresh_machine.h"

namespace {

class StreamBitsTest : public FreshMachine {
protected:
    // A memory stream over `bytes`, which the test keeps.
    STREAM* Over(Bytes& bytes, const char* mode)
    {
        // The stream is as long as the vector, so a test that writes has to size its vector
        // beforehand.
        return stream_from_memory(bytes.data(), mode, static_cast<uint32_t>(bytes.size()));
    }
};

// The same field, 101 in binary, fills the byte from the top in one order, 10100000 = 0xA0, and
// from the bottom in the other, 00000101 = 0x05. A flush pads with zeros, writes one byte and
// leaves the bit buffer empty, so the orders can follow each other on one stream.
TEST_F(StreamBitsTest, FlushedBitsLeadOrTrailByOrder)
{
    Bytes out(2, 0x55);
    STREAM* stream = Over(out, "wb");
    stream_putbits(stream, 5, 3);
    stream_flushbits(stream);
    stream_putbits_lsb(stream, 5, 3);
    stream_flushbits_lsb(stream);
    EXPECT_EQ(stream_tell(stream), 2);
    EXPECT_EQ(stream->bitcount, 0);
    EXPECT_EQ(stream->bitbuf, 0u);
    stream_close(stream);
    EXPECT_EQ(out, (Bytes{0xA0, 0x05}));
}

// The middle field crosses a byte border. Most significant first, it joins the 5 of 0xA5 and the 3
// of 0x3C into 0x53. Least significant first, the A left over becomes the low half and the C of
// 0x3C the high half, 0xCA.
TEST_F(StreamBitsTest, FieldsAreTakenInEitherOrder)
{
    Bytes in = {0xA5, 0x3C, 0xFF};
    STREAM* stream = Over(in, "rb");
    EXPECT_EQ(stream_getbits(stream, 4), 0xAu);
    EXPECT_EQ(stream_getbits(stream, 8), 0x53u);
    EXPECT_EQ(stream_getbits(stream, 4), 0xCu);
    stream_close(stream);

    stream = Over(in, "rb");
    EXPECT_EQ(stream_getbits_lsb(stream, 4), 0x5u);
    EXPECT_EQ(stream_getbits_lsb(stream, 8), 0xCAu);
    EXPECT_EQ(stream_getbits_lsb(stream, 4), 0x3u);
    stream_close(stream);
}

TEST_F(StreamBitsTest, FieldsPastTheEndReadAsOnes)
{
    Bytes in = {0x00};
    STREAM* stream = Over(in, "rb");
    // Eight zeros come from the only byte, and the four missing bits read as ones.
    EXPECT_EQ(stream_getbits(stream, 12), 0x00Fu);
    EXPECT_EQ(stream_eof(stream), 1);
    stream_close(stream);
}

TEST_F(StreamBitsTest, ClearBitsDropsTheRestOfAByte)
{
    Bytes in = {0xF0, 0x81};
    STREAM* stream = Over(in, "rb");
    EXPECT_EQ(stream_getbits(stream, 3), 0x7u);
    // Three of the eight bits of 11110000 are gone, so 10000 = 0x10 remains and is returned. The
    // next field then begins with the top bit of 0x81.
    EXPECT_EQ(stream_clearbits(stream), 0x10u) << "the five bits still held";
    EXPECT_EQ(stream_getbits(stream, 1), 1u) << "the next field starts a new byte";
    stream_close(stream);
}

TEST_F(StreamBitsTest, AddedBitsWaitForAFlush)
{
    Bytes out(4, 0);
    STREAM* stream = Over(out, "wb");
    stream_addbits(stream, 0x3, 2);
    // A field of no bits adds nothing, whatever its value: the count goes from 2 to 3 over these
    // calls, not 4.
    stream_addbits(stream, 0x1, 0);
    stream_addbits(stream, 0x1, 1);
    EXPECT_EQ(stream_tell(stream), 0) << "nothing written yet";
    EXPECT_EQ(stream->bitcount, 3);
    EXPECT_EQ(stream->bitbuf, 0x7u);
    stream_flushbits(stream);
    // In this order each new bit goes above the earlier ones, so 1, 0, 1 builds 101 = 5.
    stream_addbits_lsb(stream, 0x1, 1);
    stream_addbits_lsb(stream, 0x0, 1);
    stream_addbits_lsb(stream, 0x1, 1);
    EXPECT_EQ(stream->bitbuf, 0x5u);
    stream_flushbits_lsb(stream);
    stream_close(stream);
    EXPECT_EQ(out, (Bytes{0xE0, 0x05, 0, 0}));
}

// Seeded random field widths: what goes out in one order comes back in it.
class BitRoundTrip : public StreamBitsTest, public ::testing::WithParamInterface<bool> {};

INSTANTIATE_TEST_SUITE_P(BothOrders, BitRoundTrip, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "LeastFirst" : "MostFirst"; });

TEST_P(BitRoundTrip, FieldsOfOneToTwentyFourBitsThroughAFile)
{
    const bool lsb = GetParam();
    // The fixed seed gives the same fields in every run, so a failure can be repeated.
    std::mt19937 random(1234);
    std::vector<std::pair<uint32_t, int>> fields;
    for (int i = 0; i < 500; ++i) {
        // Widths of 1 to 24 also keep the shifts by n below within 32 bits.
        int n = 1 + static_cast<int>(random() % 24);
        fields.emplace_back(random() & ((1u << n) - 1), n);
    }
    ScratchFolder scratch;
    std::string path = (scratch / "bits.bin");
    STREAM* out = stream_open(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    long bits = 0;
    for (auto [value, n] : fields) {
        // Bits above the field are ignored.
        uint32_t noisy = value | (0xFFFFFFFFu << n);
        lsb ? stream_putbits_lsb(out, noisy, n) : stream_putbits(out, noisy, n);
        bits += n;
    }
    // Writes out the last, partly filled byte. The size check therefore rounds up: 9 bits need (9
    // + 7) / 8 = 2 bytes.
    lsb ? stream_flushbits_lsb(out) : stream_flushbits(out);
    ASSERT_EQ(stream_close(out), 0);
    EXPECT_EQ(static_cast<long>(ReadBytes(path).size()), (bits + 7) / 8);

    STREAM* in = stream_open(path.c_str(), "rb");
    // The file holds no widths, so the fields must be read back with the same widths and in the
    // same sequence.
    for (size_t i = 0; i < fields.size(); ++i) {
        auto [value, n] = fields[i];
        ASSERT_EQ(lsb ? stream_getbits_lsb(in, n) : stream_getbits(in, n), value) << "field " << i;
    }
    stream_close(in);
}

}  // namespace
