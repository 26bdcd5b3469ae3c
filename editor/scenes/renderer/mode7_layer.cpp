// Mode 7: one 1024 x 1024 plane, turned and scaled by the matrix. VRAM's
// low bytes are the map (128 x 128 tile numbers), its high bytes the 256
// tiles, 64 words each, a byte a pixel (colour 0 shows nothing).
//
// For scanline L (flipped to 255 - L by M7SEL bit 1) and screen x (255 - x
// by bit 0), with the centre (X, Y) and the offsets taken to 10 bits with
// their sign, hc = HOFS - X and vc = VOFS - Y:
//   px = ((A hc) & ~63) + ((B vc) & ~63) + ((B L) & ~63) + (X << 8) + A x
//   py = ((C hc) & ~63) + ((D vc) & ~63) + ((D L) & ~63) + (Y << 8) + C x
// then >> 8. Outside the plane M7SEL bits 6-7 choose: 0 or 1 the plane
// again (wrapped), 2 nothing, 3 tile 0.
#include "editor/scenes/renderer/scene_layers.h"

namespace {

constexpr int32_t PLANE_MASK = 1023;

enum Outside { OUTSIDE_WRAPS = 0, OUTSIDE_EMPTY = 2, OUTSIDE_TILE0 = 3 };

// A 14-bit difference cut to 10 bits, its sign kept.
constexpr int32_t Clip10(int32_t value)
{
    return value & 0x2000 ? value | ~0x3FF : value & 0x3FF;
}

// Where screen x = 0 of a row falls on the plane, in 8.8 fixed point, and
// the step a pixel.
struct PlaneRow {
    int32_t x, y;
    int32_t dx, dy;
};

PlaneRow RowOnPlane(const SceneState& scene, int row)
{
    int32_t line = row + 1;
    if (scene.m7sel & 2)
        line = 255 - line;
    const int32_t a = scene.m7a, b = scene.m7b, c = scene.m7c, d = scene.m7d;
    const int32_t hc = Clip10(scene.m7hofs - scene.m7x), vc = Clip10(scene.m7vofs - scene.m7y);
    PlaneRow plane = {
        .x = ((a * hc) & ~63) + ((b * vc) & ~63) + ((b * line) & ~63) + scene.m7x * 256,
        .y = ((c * hc) & ~63) + ((d * vc) & ~63) + ((d * line) & ~63) + scene.m7y * 256,
        .dx = a,
        .dy = c,
    };
    if (scene.m7sel & 1) {
        plane.x += a * 255;
        plane.y += c * 255;
        plane.dx = -a;
        plane.dy = -c;
    }
    return plane;
}

// The colour at plane point (px, py) and the tile it is in.
bool PlanePixel(const SceneState& scene, int32_t px, int32_t py, int* tile, uint8_t* color)
{
    const int outside = scene.m7sel >> 6;
    const bool off = ((px | py) & ~PLANE_MASK) != 0;
    if (off && outside == OUTSIDE_EMPTY)
        return false;
    if (off && outside == OUTSIDE_TILE0) {
        *tile = 0;
    } else {
        px &= PLANE_MASK;
        py &= PLANE_MASK;
        *tile = scene.vram[2 * ((py >> 3) * 128 + (px >> 3))];
    }
    *color = scene.vram[2 * (*tile * 64 + (py & 7) * 8 + (px & 7)) + 1];
    return true;
}

}  // namespace

bool Mode7PixelAt(const SceneState& scene, int x, int row, int* tile, uint8_t* color)
{
    const PlaneRow plane = RowOnPlane(scene, row);
    return PlanePixel(scene, (plane.x + plane.dx * x) >> 8, (plane.y + plane.dy * x) >> 8, tile, color);
}

void DrawMode7Row(const SceneState& scene, int row, uint8_t depth, uint16_t* keys)
{
    const PlaneRow plane = RowOnPlane(scene, row);
    const uint16_t shown = static_cast<uint16_t>(depth << 8);
    int32_t px = plane.x, py = plane.y;
    for (int x = 0; x < SCENE_WIDTH; ++x, px += plane.dx, py += plane.dy) {
        int tile = 0;
        uint8_t color = 0;
        keys[x] = PlanePixel(scene, px >> 8, py >> 8, &tile, &color) && color ? static_cast<uint16_t>(shown | color)
                                                                              : SCENE_CLEAR;
    }
}
