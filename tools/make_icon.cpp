// Makes kelp's icon: a 64 x 64 PNG with an alpha channel, drawn from the
// 16 x 16 picture below (three kelp fronds in the sea over sand), each
// picture pixel a block of 4 x 4 with a darker line along its right and
// bottom edges, so the picture reads as the grid of pixels a tile editor
// shows.
//
//   make_icon OUT.png
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int ART_SIZE = 16;
constexpr int BLOCK = 4;
constexpr int ICON_SIZE = ART_SIZE * BLOCK;
// How much of its brightness a pixel keeps on the grid lines, in 256ths.
constexpr int GRID_SHADE = 200;

constexpr const char* ART[ART_SIZE] = {
    ".NNNNNNNNNNNNNN.",
    "NwwoooooowoooooN",
    "NowwoooooooyoooN",
    "NooooogooooGgooN",
    "NoooooGgoooogooN",
    "NooooogGooooGgoN",
    "NooyoooGgooogooN",
    "NooGgoogGooGgooN",
    "NoooGoooGgoogooN",
    "NoogGooGgoooGgoN",
    "NoooGgooGoooGooN",
    "NooogGooGgoogGoN",
    "NoooGoooGoooGooN",
    "NsssGsssGsssGssN",
    "NssSssssssSsssSN",
    ".NNNNNNNNNNNNNN.",
};

struct Color {
    char key;
    uint8_t red, green, blue, alpha;
};
constexpr Color COLORS[] = {
    {'.', 0x00, 0x00, 0x00, 0x00},  // outside the rounded corners
    {'N', 0x0B, 0x1F, 0x3A, 0xFF},  // the frame
    {'o', 0x1C, 0x5D, 0x9C, 0xFF},  // sea
    {'w', 0x4F, 0x93, 0xC8, 0xFF},  // light on the water
    {'g', 0x4C, 0xB0, 0x3E, 0xFF},  // frond
    {'G', 0x23, 0x7A, 0x2B, 0xFF},  // frond in shade
    {'y', 0xC9, 0xD8, 0x4A, 0xFF},  // frond tip in the light
    {'s', 0xD8, 0xC2, 0x7A, 0xFF},  // sand
    {'S', 0xA8, 0x8E, 0x52, 0xFF},  // pebbles
};

Color ColorOf(char key)
{
    for (const Color& color : COLORS)
        if (color.key == key)
            return color;
    return COLORS[0];
}

uint8_t Shade(uint8_t component)
{
    return static_cast<uint8_t>(component * GRID_SHADE / 256);
}

std::vector<uint8_t> DrawIcon()
{
    std::vector<uint8_t> rgba(size_t{ICON_SIZE} * ICON_SIZE * 4);
    for (int y = 0; y < ICON_SIZE; ++y) {
        for (int x = 0; x < ICON_SIZE; ++x) {
            Color color = ColorOf(ART[y / BLOCK][x / BLOCK]);
            const bool gridLine = x % BLOCK == BLOCK - 1 || y % BLOCK == BLOCK - 1;
            uint8_t* at = rgba.data() + (size_t{static_cast<size_t>(y)} * ICON_SIZE + x) * 4;
            at[0] = gridLine ? Shade(color.red) : color.red;
            at[1] = gridLine ? Shade(color.green) : color.green;
            at[2] = gridLine ? Shade(color.blue) : color.blue;
            at[3] = color.alpha;
        }
    }
    return rgba;
}

// Writes the picture; holds nothing with a destructor across libpng's calls,
// which leave through longjmp on an error.
bool WritePng(std::FILE* file, std::vector<png_bytep>& rows)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, ICON_SIZE, ICON_SIZE, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("Usage: make_icon OUT.png\n", stderr);
        return 1;
    }
    std::vector<uint8_t> rgba = DrawIcon();
    std::vector<png_bytep> rows;
    for (int y = 0; y < ICON_SIZE; ++y)
        rows.push_back(rgba.data() + size_t{static_cast<size_t>(y)} * ICON_SIZE * 4);
    std::FILE* file = std::fopen(argv[1], "wb");
    if (!file) {
        std::perror(argv[1]);
        return 1;
    }
    const bool written = WritePng(file, rows);
    if (std::fclose(file) != 0 || !written) {
        std::fprintf(stderr, "%s: the icon could not be written\n", argv[1]);
        std::remove(argv[1]);
        return 1;
    }
    return 0;
}
