// What the main view must show, worked out apart from the editor: a model of
// the state a test has driven kelp to, and a painter that lays out the
// 320 x 200 frame from it pixel by pixel after the screen layout table
// (tiles decoded from the ROM bytes through tile_reference.h, status lines,
// EDIT button, edit grid, palette, swatches, menu bar, hover, selection,
// pointer). The GUI colours and the pointer's colours are the palette
// entries nearest to their RGB values in the palette the shot shows.
#pragma once
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "gfx/display/font.h"
#include "platform/host/png_file.h"
#include "editor/formats/tile_reference.h"

constexpr int FRAME_WIDTH = 320;
constexpr int FRAME_HEIGHT = 200;

// A format that is not built in (an extension's), for a view that shows
// one: its name, the bytes of a tile of the view's height, its highest
// colour and an independent reading of pixel (j, r) of a tile.
struct FormatModel {
    const char* name;
    int tileBytes;
    int maxColor;
    int (*pixel)(const uint8_t* tile, int j, int r);
};

// The state of the view as the test expects it.
struct ViewModel {
    int slot = 1;  // built-in format 1-5
    const FormatModel* format = nullptr;  // instead of the built-in `slot`
    int offset = 0;
    int height = 8;
    int columns = 16;
    int rotation = 0;
    int leftColor = 0;
    int rightColor = 0;
    std::array<uint8_t, 256> editTile{};
    // A pick of blocks (B): 2 or 4 tiles each way, the grid's cells in
    // `block` (64 a row) at 8 / blockTiles pixels a cell, and the frame
    // around the whole block.
    int blockTiles = 1;
    std::array<uint8_t, 64 * 64> block{};
    int selectedColumn = -1;
    int selectedRow = -1;
    int mouseX = 160;  // where the mouse driver puts the pointer
    int mouseY = 100;
    bool editPressed = false;  // the frame that took a press on EDIT
    // A ROM whose header gave its mapping: the status lines show the
    // offset's SNES address (`address`, empty where it has none) beside it.
    bool mapped = false;
    std::string address = "";
    // A packed block open in the view: its compression and its ROM offset;
    // `offset` is then the offset within it.
    const char* packedName = nullptr;
    int packedAt = 0;

    int Rows() const { return 160 / height; }
    int TileBytes() const { return format ? format->tileBytes : height * BUILTIN_BITS[slot]; }
    int MaxColor() const { return format ? format->maxColor : BUILTIN_MAX_COLOR[slot]; }
    const char* Name() const;
    int Pixel(const uint8_t* tile, int j, int r) const
    {
        return format ? format->pixel(tile, j, r) : ReferencePixel(slot, tile, height, j, r);
    }
    int PageBytes() const { return TileBytes() * columns * Rows(); }
};

// The inverse of ReferencePixel: sets pixel (j, r) of the tile at `tile` to
// `value`, keeping the bits the format holds.
inline void StoreReferencePixel(int slot, uint8_t* tile, int height, int j, int r, int value)
{
    if (slot == MODE7_SLOT) {
        tile[8 * r + j] = static_cast<uint8_t>(value);
        return;
    }
    for (int k = 0; k < BUILTIN_BITS[slot]; ++k) {
        const int byte = slot == 1 ? r : (k / 2) * 2 * height + 2 * r + k % 2;
        const uint8_t bit = static_cast<uint8_t>(0x80 >> j);
        tile[byte] = static_cast<uint8_t>((value >> k & 1) ? tile[byte] | bit : tile[byte] & ~bit);
    }
}

// The tile at screen column `column` and row `row` of the model's page,
// decoded into an edit tile (16 bytes a row).
inline std::array<uint8_t, 256> DecodeShownTile(const ViewModel& view, const std::vector<uint8_t>& rom, int column,
                                                int row)
{
    std::array<uint8_t, 256> tile{};
    const size_t start = size_t(view.offset) + size_t(row * view.columns + column) * size_t(view.TileBytes());
    for (int r = 0; r < view.height; ++r)
        for (int j = 0; j < 8; ++j)
            tile[size_t(r * 16 + j)] = static_cast<uint8_t>(view.Pixel(&rom.at(start), j, r));
    return tile;
}

// The block of `tiles` x `tiles` tiles whose top-left tile is shown at
// (column, row): tile (i, j) is the one i + j x columns tiles on from it, as
// the view lays them out, 8 cells a tile across and the height down.
inline std::array<uint8_t, 64 * 64> DecodeShownBlock(const ViewModel& view, const std::vector<uint8_t>& rom,
                                                     int column, int row, int tiles)
{
    std::array<uint8_t, 64 * 64> block{};
    const int first = row * view.columns + column;
    for (int j = 0; j < tiles; ++j)
        for (int i = 0; i < tiles; ++i) {
            const int index = first + j * view.columns + i;
            const auto tile = DecodeShownTile(view, rom, index % view.columns, index / view.columns);
            for (int r = 0; r < view.height; ++r)
                for (int c = 0; c < 8; ++c)
                    block[size_t((j * view.height + r) * 64 + i * 8 + c)] = tile[size_t(r * 16 + c)];
        }
    return block;
}

// Writes an edit tile into the ROM copy at the shown tile (column, row).
inline void StoreShownTile(const ViewModel& view, std::vector<uint8_t>& rom, int column, int row,
                           const std::array<uint8_t, 256>& tile)
{
    const size_t start = size_t(view.offset) + size_t(row * view.columns + column) * size_t(view.TileBytes());
    for (int r = 0; r < view.height; ++r)
        for (int j = 0; j < 8; ++j)
            StoreReferencePixel(view.slot, &rom.at(start), view.height, j, r, tile[size_t(r * 16 + j)]);
}

constexpr const char* FORMAT_NAMES[6] = {"", "1BPP", "2BPP", "4BPP", "8BPP", "MODE7"};

inline const char* ViewModel::Name() const
{
    return format ? format->name : FORMAT_NAMES[slot];
}
constexpr const char* MENU_LABELS[8] = {"Goto", "Save", "Load Pal", "Mod Pal",
                                        "Save Pal", "Copy", "Paste", "Help"};

// The menu icons as the design gives them: . transparent, a hex digit an index.
constexpr const char* MENU_ICON_ROWS[8] = {
    "........ ........ ........ .......0 ........ ........ ........ ........",
    "....00.. .000000. ...0000. ...c..0. .000000. .0000... ..4444.. ..0000..",
    "0000880. .087780. .007e70. ..ccc0.. .0ecce0. .0f111.. .44ff44. .0....0.",
    "08888880 .087780. .07e7e0. .27c00.. .0ecce0. .001ff1. .441144. ...000..",
    "08888770 .088880. .0e7e70. 222e0... .0eeee0. .0.11.1. .441f14. ...0....",
    "00007f0. .080080. .07e7e0. .2e1e... .0e99e0. .001ff1. .441ff1. ........",
    "....00.. ..00000. .000000. ..111... ..00000. ...1111. ...1111. ...0....",
    "........ ........ ........ ...1.... ........ ........ ........ ........",
};

// The pointer: D dark, L light, . transparent.
constexpr const char* POINTER_ROWS[16] = {
    "D.........", "DD........", "DLD.......", "DLLD......", "DLLLD.....", "DLLLLD....",
    "DLLLLLD...", "DLLLLLLD..", "DLLLLLLLD.", "DLLLLLDDDD", "DLLDLLD...", "DLD.DLLD..",
    "DD..DLLD..", ".....DLLD.", ".....DLLD.", "......DDD.",
};

// An 8-bit RGB palette as the program reads the DAC back: each component the
// six bits the DAC keeps, shifted left by two. The PNG widens them as
// (c << 2) | (c >> 4), so the top six bits are the DAC's.
inline std::array<std::array<int, 3>, 256> PaletteOfShot(const PngFile& shot)
{
    std::array<std::array<int, 3>, 256> palette{};
    for (size_t i = 0; i < shot.palette.size() && i < 256; ++i)
        palette[i] = {shot.palette[i].red >> 2 << 2, shot.palette[i].green >> 2 << 2,
                      shot.palette[i].blue >> 2 << 2};
    return palette;
}

// The entry nearest to (r, g, b): least sum of component differences, ties
// to the highest index.
inline int NearestEntry(const std::array<std::array<int, 3>, 256>& palette, int r, int g, int b)
{
    int best = 1 << 30, found = 0;
    for (int i = 255; i >= 0; --i) {
        int d = std::abs(palette[i][0] - r) + std::abs(palette[i][1] - g) + std::abs(palette[i][2] - b);
        if (d < best) {
            best = d;
            found = i;
        }
    }
    return found;
}

class FramePainter {
public:
    explicit FramePainter(const std::array<std::array<int, 3>, 256>& palette) : pixels_(FRAME_WIDTH * FRAME_HEIGHT, 0)
    {
        white_ = NearestEntry(palette, 255, 255, 255);
        grey_ = NearestEntry(palette, 168, 168, 168);
        darkGrey_ = NearestEntry(palette, 84, 84, 84);
        pointerLight_ = white_;
        pointerDark_ = NearestEntry(palette, 0, 0, 0);
        if (pointerDark_ == 0)
            pointerDark_ = NearestEntry(palette, 32, 32, 32);
        if (pointerDark_ == 0)
            pointerDark_ = 1;
    }

    int White() const { return white_; }
    std::vector<uint8_t>& Pixels() { return pixels_; }

    void Put(int x, int y, int colour)
    {
        if (x >= 0 && y >= 0 && x < FRAME_WIDTH && y < FRAME_HEIGHT)
            pixels_[size_t(y) * FRAME_WIDTH + x] = static_cast<uint8_t>(colour);
    }
    void Fill(int x, int y, int w, int h, int colour)
    {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i)
                Put(i, j, colour);
    }
    void Outline(int x, int y, int w, int h, int colour)
    {
        Fill(x, y, w, 1, colour);
        Fill(x, y + h - 1, w, 1, colour);
        Fill(x, y, 1, h, colour);
        Fill(x + w - 1, y, 1, h, colour);
    }
    // Text in one of the built-in fonts: each set glyph bit one pixel.
    void Text(const Font& font, const std::string& text, int x, int y, int colour)
    {
        for (unsigned char c : text) {
            for (int r = 0; r < font.glyphRows; ++r) {
                const uint8_t* row = font.glyphs + (size_t(c) * font.glyphRows + r) * 2;
                const int bits = row[0] << 8 | row[1];
                for (int i = 0; i < 16; ++i)
                    if (bits & (0x8000 >> i))
                        Put(x + i, y + r, colour);
            }
            x += (font.flags & FONT_FIXED) ? 8 : font.widths[c];
        }
    }

    // The tile area: the ROM decoded from the model's offset, bytes past the
    // ROM's end as 0.
    void Tiles(const ViewModel& view, const std::vector<uint8_t>& rom)
    {
        const int tileBytes = view.TileBytes();
        std::vector<uint8_t> tile(static_cast<size_t>(tileBytes));
        for (int row = 0; row < view.Rows(); ++row) {
            for (int column = 0; column < view.columns; ++column) {
                const long start = view.offset + long(row * view.columns + column) * tileBytes;
                for (int b = 0; b < tileBytes; ++b)
                    tile[size_t(b)] = start + b < long(rom.size()) ? rom[size_t(start + b)] : 0;
                for (int r = 0; r < view.height; ++r)
                    for (int j = 0; j < 8; ++j)
                        Put(column * 8 + j, row * view.height + r, view.Pixel(tile.data(), j, r));
            }
        }
    }

    // Offset, sizes, columns, rotation and format name; with a mapping the
    // address joins the offset and the rest move down a line.
    void StatusLines(const ViewModel& view)
    {
        char line[64];
        if (view.packedName) {
            std::snprintf(line, sizeof line, "%.6X:%.4X H:%d", view.packedAt, view.offset, view.height);
            Text(FixedFont, line, 0, 160, white_);
            std::snprintf(line, sizeof line, "COL:%d PAL:%d", view.columns, view.rotation);
            Text(FixedFont, line, 0, 170, white_);
            Text(FixedFont, std::string(view.Name()) + " " + view.packedName, 0, 180, white_);
            return;
        }
        if (view.mapped) {
            std::snprintf(line, sizeof line, "%.6X %s", view.offset, view.address.c_str());
            Text(FixedFont, line, 0, 160, white_);
            std::snprintf(line, sizeof line, "W:8 H:%d COL:%d", view.height, view.columns);
            Text(FixedFont, line, 0, 170, white_);
            std::snprintf(line, sizeof line, "PAL:%d %s", view.rotation, view.Name());
            Text(FixedFont, line, 0, 180, white_);
            return;
        }
        std::snprintf(line, sizeof line, "%.6X W:%d H:%d", view.offset, 8, view.height);
        Text(FixedFont, line, 0, 160, white_);
        std::snprintf(line, sizeof line, "COL:%d PAL:%d", view.columns, view.rotation);
        Text(FixedFont, line, 0, 170, white_);
        Text(FixedFont, view.Name(), 0, 180, white_);
    }

    void Frame(const ViewModel& view, const std::vector<uint8_t>& rom)
    {
        View(view, rom);
        Pointer(view.mouseX, view.mouseY);
    }

    // The frame without the pointer: what the view has drawn by the time it
    // handles the mouse, which a dialog keeps as its background.
    void View(const ViewModel& view, const std::vector<uint8_t>& rom)
    {
        Tiles(view, rom);
        StatusLines(view);
        // EDIT, raised.
        Fill(165, 0, 40, 14, grey_);
        Fill(165, 0, 40, 1, white_);
        Fill(165, 0, 1, 14, white_);
        Fill(165, 13, 40, 1, darkGrey_);
        Fill(204, 0, 1, 14, darkGrey_);
        Text(PropFont, "EDIT", 170, 0, white_);
        // The edit grid of the tile's size, or of the block's at a smaller
        // cell.
        if (view.blockTiles > 1) {
            const int n = view.blockTiles, cell = 8 / n;
            Outline(165, 15, 8 * n * cell + 2, view.height * n * cell + 2, white_);
            for (int r = 0; r < view.height * n; ++r)
                for (int c = 0; c < 8 * n; ++c)
                    Fill(166 + cell * c, 16 + cell * r, cell, cell, view.block[size_t(r * 64 + c)]);
        } else {
            Outline(165, 15, 8 * 8 + 2, view.height * 8 + 2, white_);
            for (int r = 0; r < view.height; ++r)
                for (int c = 0; c < 8; ++c)
                    Fill(166 + 8 * c, 16 + 8 * r, 8, 8, view.editTile[size_t(r * 16 + c)]);
        }
        for (int i = 0; i < 256; ++i)
            Fill(160 + 10 * (i % 16), 152 + 3 * (i / 16), 10, 3, i);
        Outline(140, 152, 16, 24, white_);
        Fill(141, 153, 14, 22, view.leftColor);
        Outline(140, 175, 16, 24, white_);
        Fill(141, 176, 14, 22, view.rightColor);
        Fill(0, 192, 64, 8, grey_);
        if (Inside(view.mouseX, view.mouseY, 0, 192, 64, 8)) {
            Fill(view.mouseX & ~7, 192, 8, 8, darkGrey_);
            Text(FixedFont, MENU_LABELS[view.mouseX / 8], 66, 190, white_);
        }
        MenuIcons();
        if (view.selectedColumn >= 0 && view.selectedRow >= 0)
            Outline(view.selectedColumn * 8 - 1, view.selectedRow * view.height - 1, 8 * view.blockTiles + 2,
                    view.height * view.blockTiles + 2, white_);
        if (Inside(view.mouseX, view.mouseY, 160, 152, 160, 48)) {
            const int cx = (view.mouseX - 160) / 10, cy = (view.mouseY - 152) / 3;
            if (16 * cy + cx <= view.MaxColor())
                Outline(10 * cx + 159, 3 * cy + 151, 12, 5, white_);
        }
        if (view.editPressed) {
            Fill(165, 0, 40, 1, darkGrey_);
            Fill(165, 0, 1, 14, darkGrey_);
            Fill(165, 13, 40, 1, white_);
            Fill(204, 0, 1, 14, white_);
        }
    }

    void Pointer(int x, int y)
    {
        for (int r = 0; r < 16; ++r)
            for (int c = 0; c < 10; ++c) {
                const char cell = POINTER_ROWS[r][c];
                if (cell != '.')
                    Put(x + c, y + r, cell == 'L' ? pointerLight_ : pointerDark_);
            }
    }

private:
    static bool Inside(int px, int py, int x, int y, int w, int h)
    {
        return px >= x && py >= y && px < x + w && py < y + h;
    }

    void MenuIcons()
    {
        for (int y = 0; y < 8; ++y) {
            int x = 0;
            for (const char* c = MENU_ICON_ROWS[y]; *c; ++c) {
                if (*c == ' ')
                    continue;
                if (*c != '.')
                    Put(x, 192 + y, *c <= '9' ? *c - '0' : *c - 'a' + 10);
                ++x;
            }
        }
    }

    std::vector<uint8_t> pixels_;
    int white_ = 0, grey_ = 0, darkGrey_ = 0, pointerLight_ = 0, pointerDark_ = 0;
};

// The whole frame the model expects, in the palette the shot shows.
inline std::vector<uint8_t> ExpectedFrame(const ViewModel& view, const std::vector<uint8_t>& rom, const PngFile& shot)
{
    FramePainter painter(PaletteOfShot(shot));
    painter.Frame(view, rom);
    return painter.Pixels();
}
