// An independent model of the text mode's picture: the 80 x 25 cells a test
// expects (characters and attributes), drawn through the character
// generator's glyph table at 8 x 16 pixels a cell in the VGA's 16 text
// colours, and a comparison with a picture that names the first cell that
// differs and leaves both pictures beside the test's output.
#pragma once
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/host/png_file.h"
#include "platform/vga_text_font.h"

namespace text_picture_model {

constexpr int COLUMNS = 80, ROWS = 25;
constexpr int WIDTH = COLUMNS * TEXT_FONT_COLUMNS, HEIGHT = ROWS * TEXT_FONT_ROWS;
constexpr uint8_t NORMAL = 0x07, SELECTED = 0x47;

// The colours of a VGA's text mode, 0x00RRGGBB.
constexpr uint32_t TEXT_COLORS[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

struct TextScreenModel {
    std::vector<uint8_t> characters = std::vector<uint8_t>(COLUMNS * ROWS, ' ');
    std::vector<uint8_t> attributes = std::vector<uint8_t>(COLUMNS * ROWS, NORMAL);
    // The cursor's cell and its pixel rows, when it shows.
    bool cursorShown = false;
    int cursorColumn = 0, cursorRow = 0, cursorFirst = 12, cursorLast = 15;

    // `text` from column `column`, row `row` (both from 0) in `attribute`.
    void Write(int row, int column, const std::string& text, uint8_t attribute = NORMAL)
    {
        for (size_t i = 0; i < text.size() && column + int(i) < COLUMNS; ++i) {
            characters[size_t(row * COLUMNS + column) + i] = static_cast<uint8_t>(text[i]);
            attributes[size_t(row * COLUMNS + column) + i] = attribute;
        }
    }

    // Pixel (x, y) as 0x00RRGGBB.
    uint32_t Pixel(int x, int y) const
    {
        const size_t cell = size_t(y / TEXT_FONT_ROWS * COLUMNS + x / TEXT_FONT_COLUMNS);
        const int glyphRow = y % TEXT_FONT_ROWS;
        bool ink = TEXT_FONT_GLYPHS[characters[cell]][glyphRow] & (0x80 >> x % TEXT_FONT_COLUMNS);
        if (cursorShown && cell == size_t(cursorRow * COLUMNS + cursorColumn) && glyphRow >= cursorFirst &&
            glyphRow <= cursorLast)
            ink = true;
        return TEXT_COLORS[ink ? attributes[cell] & 0x0F : attributes[cell] >> 4];
    }
};

// Writes a picture of `width` x `height` RGB pixels (0x00RRGGBB) as PNG.
inline bool WriteRgbPng(const std::string& path, int width, int height,
                        const std::function<uint32_t(int, int)>& pixel)
{
    TestPicture picture;
    picture.width = width;
    picture.height = height;
    picture.colorType = PNG_COLOR_TYPE_RGB;
    picture.samples.resize(size_t(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t rgb = pixel(x, y);
            uint8_t* at = &picture.samples[(size_t(y) * width + x) * 3];
            at[0] = uint8_t(rgb >> 16), at[1] = uint8_t(rgb >> 8), at[2] = uint8_t(rgb);
        }
    return WriteTestPng(path, picture);
}

// Whether `pixel` (a picture of `width` x `height`) shows the model, cell by
// cell. On a mismatch: the first cell that differs, and NAME-ACTUAL.png and
// NAME-EXPECTED.png beside the test's output.
inline ::testing::AssertionResult ShowsTextScreen(int width, int height, const std::function<uint32_t(int, int)>& pixel,
                                                  const TextScreenModel& model, const std::string& name)
{
    if (width != WIDTH || height != HEIGHT)
        return ::testing::AssertionFailure() << name << ": " << width << " x " << height << ", not 640 x 400";
    for (int row = 0; row < ROWS; ++row)
        for (int column = 0; column < COLUMNS; ++column)
            for (int y = row * TEXT_FONT_ROWS; y < (row + 1) * TEXT_FONT_ROWS; ++y)
                for (int x = column * TEXT_FONT_COLUMNS; x < (column + 1) * TEXT_FONT_COLUMNS; ++x) {
                    if (pixel(x, y) == model.Pixel(x, y))
                        continue;
                    WriteRgbPng(name + "-ACTUAL.png", width, height, pixel);
                    WriteRgbPng(name + "-EXPECTED.png", width, height,
                                [&](int px, int py) { return model.Pixel(px, py); });
                    const size_t cell = size_t(row * COLUMNS + column);
                    char detail[128];
                    std::snprintf(detail, sizeof detail,
                                  "cell (%d, %d), pixel (%d, %d) is %06X, expected %06X (character %02X, attribute %02X)",
                                  column, row, x, y, pixel(x, y), model.Pixel(x, y), model.characters[cell],
                                  model.attributes[cell]);
                    return ::testing::AssertionFailure()
                           << name << ": " << detail << "; pictures in "
                           << std::filesystem::current_path() / (name + "-ACTUAL.png");
                }
    return ::testing::AssertionSuccess();
}

// The screen of the ROM selector over `entries` (names, a folder's with its
// "/"), the file list active with entry `selected` chosen (-1: the drive
// list active, its one drive chosen), as its title, rule, rows and drive
// column lay it out.
inline TextScreenModel SelectorScreen(const std::vector<std::string>& entries, int selected)
{
    TextScreenModel screen;
    screen.Write(0, 0, "Select ROM to load...");
    screen.Write(1, 0, std::string(80, '_'));
    for (int r = 0; r < 20; ++r) {
        if (r < int(entries.size()))
            screen.Write(2 + r, 3, entries[size_t(r)], r == selected ? SELECTED : NORMAL);
        screen.Write(2 + r, 69, "|");
    }
    screen.Write(2, 70, "C:", selected < 0 ? SELECTED : NORMAL);
    return screen;
}

}  // namespace text_picture_model
