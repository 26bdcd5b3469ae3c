// The built-in decoders: where each tile byte's bits land on the canvas, and
// what they do to what the canvas held.
#include "editor/formats/row_codecs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "editor/editor_state.h"
#include "editor/editor_fixture.h"
#include "row_layout_cases.h"
#include "editor/formats/tile_reference.h"

namespace {

constexpr RowDecoder DECODERS[6] = {nullptr, UnpackRows1, UnpackRows2, UnpackRows4, UnpackRows8,
                                    CopyRowsMode7};

// A canvas of the screen's shape holding `fill` everywhere.
std::vector<uint8_t> Canvas(uint8_t fill = 0)
{
    return std::vector<uint8_t>(SCRATCH_BUFFER_SIZE, fill);
}

// Each case's bit makes exactly its pixel, at the place given to the
// decoder, and nothing else on the canvas.
TEST(RowDecodersTest, EachBitMakesItsPixelOnly)
{
    constexpr int X = 24, Y = 37;
    for (const RowLayoutCase& c : ROW_LAYOUT_CASES) {
        std::vector<uint8_t> tile(static_cast<size_t>(c.rowBytes * c.rows), 0);
        tile[static_cast<size_t>(c.byte)] = c.value;
        std::vector<uint8_t> canvas = Canvas();
        c.decode(X, Y, c.rows, tile.data(), canvas.data());
        for (int y = 0; y < CANVAS_HEIGHT; ++y)
            for (int x = 0; x < CANVAS_STRIDE; ++x) {
                const int expected = (x == X + c.j && y == Y + c.r) ? c.index : 0;
                ASSERT_EQ(canvas[y * CANVAS_STRIDE + x], expected) << c.what << " at " << x << ", " << y;
            }
    }
}

// Random tiles of every height decode as the layouts say, and the decoders
// read only the tile's own bytes: each tile sits at the very end of a block
// of its exact size.
TEST(RowDecodersTest, RandomTilesOfEveryHeightDecodeAsTheLayoutSays)
{
    for (int slot = 1; slot <= 5; ++slot)
        for (int rows = 1; rows <= 16; ++rows) {
            const Bytes tile = RandomBytes(static_cast<size_t>(BUILTIN_BITS[slot] * rows),
                                           static_cast<uint32_t>(slot * 100 + rows));
            std::vector<uint8_t> exact(tile);
            std::vector<uint8_t> canvas = Canvas();
            DECODERS[slot](312, 200 - rows, rows, exact.data(), canvas.data());
            for (int r = 0; r < rows; ++r)
                for (int j = 0; j < 8; ++j)
                    ASSERT_EQ(canvas[(200 - rows + r) * CANVAS_STRIDE + 312 + j],
                              ReferencePixel(slot, tile.data(), rows, j, r))
                        << "slot " << slot << " rows " << rows << " pixel " << j << ", " << r;
        }
}

// On a canvas that is not clear, the 2- and 4-plane decoders shift the old
// byte up by their plane count and bring the index in below it, unmasked;
// the others leave only the index.
TEST(RowDecodersTest, OldCanvasBytesAreShiftedOrReplaced)
{
    constexpr uint8_t OLD = 0x5B;
    struct Case {
        int slot;
        int index;     // of pixel 0 of row 0
        int expected;  // what the canvas byte becomes
    };
    const Case cases[] = {
        {1, 1, 1},
        {2, 2, (OLD << 2 | 2) & 0xFF},
        {3, 9, (OLD << 4 | 9) & 0xFF},
        {4, 0x81, 0x81},
        {5, 0x42, 0x42},
    };
    for (const Case& c : cases) {
        const int height = 2;
        std::vector<uint8_t> tile(static_cast<size_t>(BUILTIN_BITS[c.slot] * height), 0);
        if (c.slot == MODE7_SLOT) {
            tile[0] = static_cast<uint8_t>(c.index);
        } else {
            for (int k = 0; k < BUILTIN_BITS[c.slot]; ++k)
                if (c.index >> k & 1)
                    tile[static_cast<size_t>((k / 2) * 2 * height + k % 2)] = 0x80;
        }
        std::vector<uint8_t> canvas = Canvas(OLD);
        DECODERS[c.slot](8, 1, height, tile.data(), canvas.data());
        EXPECT_EQ(canvas[1 * CANVAS_STRIDE + 8], c.expected) << "slot " << c.slot;
        // Pixel 1 of row 1 has index 0.
        const int zeroShifted = c.slot == 2 ? (OLD << 2) & 0xFF : c.slot == 3 ? (OLD << 4) & 0xFF : 0;
        EXPECT_EQ(canvas[2 * CANVAS_STRIDE + 9], zeroShifted) << "slot " << c.slot;
        // Outside the tile the canvas keeps its bytes.
        EXPECT_EQ(canvas[1 * CANVAS_STRIDE + 7], OLD) << "slot " << c.slot;
        EXPECT_EQ(canvas[1 * CANVAS_STRIDE + 16], OLD) << "slot " << c.slot;
        EXPECT_EQ(canvas[3 * CANVAS_STRIDE + 8], OLD) << "slot " << c.slot;
    }
}

}  // namespace
