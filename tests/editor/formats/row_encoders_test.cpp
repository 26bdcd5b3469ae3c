// The built-in encoders: which bytes each pixel's bits go to, and what they
// make of values that do not fit the format.
#include "editor/formats/row_codecs.h"

#include <gtest/gtest.h>

#include <vector>

#include "editor/editor_state.h"
#include "row_layout_cases.h"

namespace {

// The edit tile holding `index` at pixel (j, r) and 0 elsewhere.
std::vector<uint8_t> TileWithPixel(int j, int r, int index)
{
    std::vector<uint8_t> tile(EDIT_TILE_SIZE, 0);
    tile[static_cast<size_t>(r * EDIT_TILE_STRIDE + j)] = static_cast<uint8_t>(index);
    return tile;
}

// Each case's pixel makes exactly its bit, and every other byte of the tile
// is written too (as 0): the encoders leave no byte of the tile as it was.
TEST(RowEncodersTest, EachPixelMakesItsBitAndEveryTileByteIsWritten)
{
    for (const RowLayoutCase& c : ROW_LAYOUT_CASES) {
        const size_t size = static_cast<size_t>(c.rowBytes * c.rows);
        std::vector<uint8_t> bytes(size + 1, 0xEE);
        c.encode(TileWithPixel(c.j, c.r, c.index).data(), c.rows, bytes.data());
        for (size_t i = 0; i < size; ++i)
            EXPECT_EQ(bytes[i], i == static_cast<size_t>(c.byte) ? c.value : 0) << c.what << " byte " << i;
        EXPECT_EQ(bytes[size], 0xEE) << c.what << ": wrote past the tile";
    }
}

// Values larger than the format holds: the plane encoders keep the low bits;
// the 1-plane encoder ORs each value shifted into place, as it stands, cut to
// 8 bits, so a 2 at pixel 1 lands in bit 7 and a 3 at pixel 0 in bit 7 alone.
TEST(RowEncodersTest, ValuesBeyondTheFormatKeepWhatTheEncodersTake)
{
    struct Case {
        const char* what;
        RowEncoder encode;
        int rowBytes;
        std::vector<uint8_t> row;       // pixels 0-7 of row 0
        std::vector<uint8_t> expected;  // the tile bytes, height 1
    };
    const Case cases[] = {
        {"1BPP 2 at pixel 1", PackRows1, 1, {0, 2, 0, 0, 0, 0, 0, 0}, {0x80}},
        {"1BPP 3 at pixel 0", PackRows1, 1, {3, 0, 0, 0, 0, 0, 0, 0}, {0x80}},
        {"1BPP 6 at pixel 5", PackRows1, 1, {0, 0, 0, 0, 0, 6, 0, 0}, {0x18}},
        {"2BPP 0xFD at pixel 0", PackRows2, 2, {0xFD, 0, 0, 0, 0, 0, 0, 0}, {0x80, 0x00}},
        {"4BPP 0x3E at pixel 7", PackRows4, 4, {0, 0, 0, 0, 0, 0, 0, 0x3E}, {0x00, 0x01, 0x01, 0x01}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> tile(EDIT_TILE_SIZE, 0);
        for (size_t j = 0; j < 8; ++j)
            tile[j] = c.row[j];
        std::vector<uint8_t> bytes(static_cast<size_t>(c.rowBytes), 0xEE);
        c.encode(tile.data(), 1, bytes.data());
        EXPECT_EQ(bytes, c.expected) << c.what;
    }
}

}  // namespace
