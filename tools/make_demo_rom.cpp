// Makes the demo ROM and its palette: a 256 KiB image with no game data that
// shows something recognisable in each built-in tile format at its own offset,
// laid out for the default view (16 columns of 8 x 8 tiles, 20 rows: a
// 128 x 160 picture a page), and a matching SNES 15-bit palette file.
//
//   make_demo_rom OUT.smc OUT.cg
//
//   offset    format  picture
//   0x00000   1BPP    a title and a font, then line patterns
//   0x01000   2BPP    rings in four shades
//   0x04000   4BPP    a kelp forest in sixteen colours
//   0x10000   8BPP    a 256-colour plasma
//   0x20000   MODE7   a 256-colour wheel
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace {

constexpr int ROM_SIZE = 0x40000;
constexpr int PICTURE_WIDTH = 128;
constexpr int PICTURE_HEIGHT = 160;
constexpr int COLUMNS = PICTURE_WIDTH / 8;

using Picture = std::function<int(int x, int y)>;

// 5 x 7 capitals, digits and a few signs, one byte a row, bit 4 leftmost.
struct Glyph {
    char code;
    uint8_t rows[7];
};
constexpr Glyph Glyphs[] = {
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}}, {'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}}, {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}}, {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}}, {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}}, {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}}, {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}}, {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04}}, {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}}, {',', {0x00, 0x00, 0x00, 0x00, 0x0C, 0x04, 0x08}},
    {':', {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00}}, {'!', {0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x04}},
    {'?', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x00, 0x04}}, {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}},
    {'+', {0x00, 0x04, 0x04, 0x1F, 0x04, 0x04, 0x00}}, {'/', {0x00, 0x01, 0x02, 0x04, 0x08, 0x10, 0x00}},
    {'*', {0x00, 0x04, 0x15, 0x0E, 0x15, 0x04, 0x00}}, {'(', {0x02, 0x04, 0x08, 0x08, 0x08, 0x04, 0x02}},
    {')', {0x08, 0x04, 0x02, 0x02, 0x02, 0x04, 0x08}}, {'=', {0x00, 0x00, 0x1F, 0x00, 0x1F, 0x00, 0x00}},
};

const char* const TitleLines[] = {
    "KELP DEMO ROM   ", "                ", "1BPP AT 000000  ", "2BPP AT 001000  ",
    "4BPP AT 004000  ", "8BPP AT 010000  ", "MODE7 AT 020000 ", "                ",
    "ABCDEFGHIJKLMNOP", "QRSTUVWXYZ012345", "6789.,:!?-+/*()=",
};

// Pixel (x, y) of the 1BPP page: text in tiles, patterns below it.
int TitlePicture(int x, int y)
{
    int line = y / 8;
    int row = y % 8;
    int column = x / 8;
    if (line < static_cast<int>(std::size(TitleLines))) {
        // Glyph columns 0-4 sit at cell columns 1-5.
        char code = TitleLines[line][column];
        int cell = x % 8;
        if (row >= 7 || cell < 1 || cell > 5)
            return 0;
        for (const Glyph& glyph : Glyphs)
            if (glyph.code == code)
                return (glyph.rows[row] >> (5 - cell)) & 1;
        return 0;
    }
    switch ((line - 12) / 2) {
    case 0: return ((x / 4) + (y / 4)) & 1;        // checkerboard
    case 1: return (x + y) % 6 < 2;                // diagonals
    case 2: return (x % 8 == 0) || (y % 8 == 0);   // grid
    default: {
        double dx = x - 64.0, dy = y - 148.0;      // rings
        return static_cast<int>(std::sqrt(dx * dx + dy * dy)) / 3 % 2;
    }
    }
}

int RingPicture(int x, int y)
{
    double dx = x - 63.5, dy = y - 79.5;
    double distance = std::sqrt(dx * dx + dy * dy);
    return static_cast<int>(distance / 6) % 4;
}

// Sixteen colours, each index used for what the VGA's own sixteen colours
// (the palette kelp starts with) make of it, and the demo palette gives it a
// truer shade: water 9 (top), 1 and 0 (deep) with light rays in 3, kelp 2
// and 10, sand 14 with 6, rocks 8 and 7, a fish 12 and 4, coral 13 and 5,
// bubbles 15 and 11.
int KelpPicture(int x, int y)
{
    const int ground = 140 + static_cast<int>(4 * std::sin(x / 9.0));
    for (int bubble = 0; bubble < 6; ++bubble) {
        double bx = 20 + bubble * 19, by = 14 + (bubble * 37) % 100;
        double d = (x - bx) * (x - bx) + (y - by) * (y - by);
        if (d < 9)
            return d < 3 ? 15 : 11;
    }
    // A fish swimming left: an oval body, a tail fin, an eye.
    {
        double dx = (x - 84) / 11.0, dy = (y - 46) / 5.0;
        if (dx * dx + dy * dy < 1)
            return (x == 77 && y == 45) ? 0 : 12;
        if (x > 94 && x < 101 && std::abs(y - 46) < (x - 93))
            return 4;
    }
    for (int stalk = 0; stalk < 5; ++stalk) {
        double base = 12 + stalk * 26;
        double sway = 6 * std::sin(y / (14.0 + stalk * 3) + stalk);
        double offset = x - (base + sway);
        double width = 2.5 + (y % 20 < 10 ? 1.5 : 0);
        if (y < ground + 2 && std::fabs(offset) < width)
            return offset > 0 ? 2 : 10;
    }
    // Rocks and coral on the sand.
    {
        double rx = (x - 40) / 12.0, ry = (y - 143) / 7.0;
        if (rx * rx + ry * ry < 1)
            return (rx + ry < -0.5) ? 7 : 8;
        double cx = x - 104, cy = y - 140;
        if (cy < 4 && cy > -14 && std::fabs(cx + 3 * std::sin(cy / 3.0)) < 1.6)
            return 13;
        if (cy < 4 && cy > -8 && std::fabs(cx - 6 - 2 * std::sin(cy / 2.0)) < 1.3)
            return 5;
    }
    if (y > ground)
        return (x * 7 + y * 3) % 5 == 0 ? 6 : 14;
    // Light comes down in slanted rays through the upper water.
    if (y < 110 && (x + y / 2) % 29 < 3)
        return 3;
    return y < 50 ? 9 : y < 105 ? 1 : 0;
}

int PlasmaPicture(int x, int y)
{
    double value = std::sin(x / 11.0) + std::sin(y / 7.0) + std::sin((x + y) / 15.0) +
                   std::sin(std::sqrt(double(x * x + y * y)) / 9.0);
    return static_cast<int>((value + 4) * 31.99) & 255;
}

int WheelPicture(int x, int y)
{
    double dx = x - 63.5, dy = y - 79.5;
    double angle = std::atan2(dy, dx) + M_PI;
    double distance = std::sqrt(dx * dx + dy * dy);
    if (distance > 62)
        return 0;
    return 32 + static_cast<int>(angle / (2 * M_PI) * 72) % 72 + (distance < 20 ? 72 : 0);
}

// Writes the picture at `offset` as tiles of `planes` bitplanes (1, 2, 4 or 8)
// or, with planes 0, one byte a pixel.
void WriteTiles(std::vector<uint8_t>& rom, int offset, int planes, const Picture& picture)
{
    int tileBytes = planes ? 8 * planes : 64;
    for (int y = 0; y < PICTURE_HEIGHT; ++y) {
        for (int x = 0; x < PICTURE_WIDTH; ++x) {
            int tile = (y / 8) * COLUMNS + x / 8;
            int row = y % 8;
            int bit = 7 - x % 8;
            int value = picture(x, y);
            uint8_t* t = &rom[offset + tile * tileBytes];
            if (planes == 0) {
                t[row * 8 + x % 8] = static_cast<uint8_t>(value);
                continue;
            }
            for (int plane = 0; plane < planes; ++plane) {
                if (!((value >> plane) & 1))
                    continue;
                int pairBase = planes == 1 ? row : (plane / 2) * 16 + row * 2 + (plane & 1);
                t[pairBase] |= static_cast<uint8_t>(1 << bit);
            }
        }
    }
}

void FillBackground(std::vector<uint8_t>& rom)
{
    uint32_t state = 0x1234567;
    for (uint8_t& byte : rom) {
        state = state * 1103515245 + 12345;
        byte = static_cast<uint8_t>((state >> 16) & 0x11);
    }
}

// The palette: the sixteen colours of the kelp picture (index 1, the text
// colour of the 1BPP page, a clear blue), then a spectrum.
std::vector<uint16_t> MakePalette()
{
    static const uint8_t Kelp[16][3] = {
        {1, 2, 8},    {6, 12, 26},  {3, 14, 4},   {12, 22, 28}, {28, 8, 2},   {20, 4, 14},
        {16, 10, 4},  {20, 20, 18}, {10, 10, 10}, {12, 20, 31}, {10, 24, 6},  {20, 28, 31},
        {31, 18, 4},  {30, 12, 22}, {28, 24, 12}, {31, 31, 31},
    };
    std::vector<uint16_t> words(256);
    for (int i = 0; i < 256; ++i) {
        int r, g, b;
        if (i < 16) {
            r = Kelp[i][0], g = Kelp[i][1], b = Kelp[i][2];
        } else {
            double hue = (i - 16) / 240.0 * 6.0;
            auto channel = [&](double shift) {
                double v = std::fabs(std::fmod(hue + shift, 6.0) - 3.0) - 1.0;
                return static_cast<int>(std::clamp(v, 0.0, 1.0) * 31);
            };
            r = channel(0), g = channel(4), b = channel(2);
        }
        words[i] = static_cast<uint16_t>(r | (g << 5) | (b << 10));
    }
    return words;
}

bool WriteFile(const char* path, const void* data, size_t size)
{
    FILE* file = std::fopen(path, "wb");
    if (!file)
        return false;
    bool ok = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_demo_rom OUT.smc OUT.cg\n");
        return 1;
    }
    std::vector<uint8_t> rom(ROM_SIZE);
    FillBackground(rom);
    struct Region {
        int offset;
        int planes;
        Picture picture;
    };
    const Region regions[] = {
        {0x00000, 1, TitlePicture}, {0x01000, 2, RingPicture},  {0x04000, 4, KelpPicture},
        {0x10000, 8, PlasmaPicture}, {0x20000, 0, WheelPicture},
    };
    for (const Region& region : regions) {
        int bytes = PICTURE_WIDTH * PICTURE_HEIGHT * (region.planes ? region.planes : 8) / 8;
        std::memset(&rom[region.offset], 0, bytes);
        WriteTiles(rom, region.offset, region.planes, region.picture);
    }
    std::vector<uint16_t> palette = MakePalette();
    uint8_t cg[512];
    for (int i = 0; i < 256; ++i) {
        cg[i * 2] = static_cast<uint8_t>(palette[i] & 0xFF);
        cg[i * 2 + 1] = static_cast<uint8_t>(palette[i] >> 8);
    }
    if (!WriteFile(argv[1], rom.data(), rom.size()) || !WriteFile(argv[2], cg, sizeof cg)) {
        std::perror("make_demo_rom");
        return 1;
    }
    return 0;
}
