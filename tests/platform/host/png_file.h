// Reads a PNG file back as it is stored (palette indexes with their PLTE, or
// RGB bytes), so the tests check what the display back end wrote, not what a
// viewer would make of it; and writes the pictures the tests make.
#pragma once
#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/vga_default_palette.h"

struct PngFile {
    uint32_t width = 0;
    uint32_t height = 0;
    int colorType = -1;  // PNG_COLOR_TYPE_PALETTE or PNG_COLOR_TYPE_RGB here
    int bitDepth = 0;
    std::vector<uint8_t> bytes;  // rows, 1 byte a pixel (indexed) or 3 (RGB)
    std::vector<png_color> palette;

    // 0x00RRGGBB of pixel (x, y), through the palette when indexed.
    uint32_t Rgb(uint32_t x, uint32_t y) const
    {
        if (colorType == PNG_COLOR_TYPE_PALETTE) {
            const png_color& c = palette.at(bytes.at(size_t{y} * width + x));
            return uint32_t{c.red} << 16 | uint32_t{c.green} << 8 | c.blue;
        }
        const uint8_t* p = &bytes.at((size_t{y} * width + x) * 3);
        return uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
    }
};

namespace png_file_detail {

// Holds no object with a destructor across the setjmp: libpng leaves through
// longjmp on an error.
inline bool Decode(FILE* file, PngFile* out, std::vector<png_bytep>* rows)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, file);
    // Pictures of any height PNG allows, past libpng's own million rows.
    png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    png_read_info(png, info);
    out->width = png_get_image_width(png, info);
    out->height = png_get_image_height(png, info);
    out->colorType = png_get_color_type(png, info);
    out->bitDepth = png_get_bit_depth(png, info);
    size_t rowBytes = png_get_rowbytes(png, info);
    out->bytes.resize(rowBytes * out->height);
    rows->resize(out->height);
    for (uint32_t y = 0; y < out->height; ++y)
        (*rows)[y] = out->bytes.data() + rowBytes * y;
    png_colorp palette = nullptr;
    int entries = 0;
    if (png_get_PLTE(png, info, &palette, &entries))
        out->palette.assign(palette, palette + entries);
    png_read_image(png, rows->data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace png_file_detail

// False when the file is missing or is not a whole PNG.
inline bool ReadPngFile(const char* path, PngFile* out)
{
    FILE* file = std::fopen(path, "rb");
    if (!file)
        return false;
    std::vector<png_bytep> rows;
    bool ok = png_file_detail::Decode(file, out, &rows);
    std::fclose(file);
    return ok;
}

// A picture for a test to write, as a paint program might save it: `samples` holds
// one sample a byte (two, high byte first, for 16-bit samples), rows
// without gaps; an indexed picture of fewer bits is packed on writing.
// The palette a picture written with kelp's start-up palette (the VGA's
// default) gets, as kelptiles' export and kelp's Ctrl+C write it: six bits a
// component widened as (c << 2) | (c >> 4).
inline std::vector<png_color> StartUpPngPalette()
{
    std::vector<png_color> palette;
    for (const DacColor& c : VGA_DEFAULT_PALETTE)
        palette.push_back({uint8_t(c.red << 2 | c.red >> 4), uint8_t(c.green << 2 | c.green >> 4),
                           uint8_t(c.blue << 2 | c.blue >> 4)});
    return palette;
}

struct TestPicture {
    int width = 0;
    int height = 0;
    int colorType = PNG_COLOR_TYPE_PALETTE;
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<uint8_t> samples;
    std::vector<png_color> palette = std::vector<png_color>(256);
};

// Holds no object with a destructor across the setjmp: libpng leaves
// through longjmp on an error.
inline bool WriteTestPng(const std::string& path, const TestPicture& picture)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(picture.width), png_uint_32(picture.height), picture.bitDepth,
                 picture.colorType, picture.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (picture.colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_PLTE(png, info, picture.palette.data(), int(picture.palette.size()));
    png_write_info(png, info);
    if (picture.bitDepth < 8)
        png_set_packing(png);
    const int channels = picture.colorType == PNG_COLOR_TYPE_RGB ? 3 : picture.colorType == PNG_COLOR_TYPE_RGBA ? 4
                         : picture.colorType == PNG_COLOR_TYPE_GRAY_ALPHA                                         ? 2
                                                                                                                  : 1;
    const size_t rowBytes = size_t(picture.width) * size_t(channels) * (picture.bitDepth == 16 ? 2 : 1);
    const int passes = png_set_interlace_handling(png);
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < picture.height; ++y)
            png_write_row(png, picture.samples.data() + rowBytes * size_t(y));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}
