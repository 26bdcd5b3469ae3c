// Text output into a 320 x 200 depth-8 image standing in for Screen: a full
// status line (40 characters of FixedFont across the screen), the editor's
// first status line through PrintText, and a 60-word paragraph wrapped into a
// box in each built-in font. Glyphs go through PutPixel one set bit at a time,
// so the figures are set pixels per second as much as characters.
#include <benchmark/benchmark.h>

#include <string>

#include "gfx/display/draw.h"
#include "gfx/display/font.h"
#include "gfx/display/image.h"

namespace {

constexpr int WIDTH = 320;
constexpr int HEIGHT = 200;

struct Target {
    Target() : image(CreateImage(WIDTH, HEIGHT, 8)) {}
    ~Target() { DestroyImage(image); }
    Image* image;
};

const char STATUS_LINE[] = "01A2F3 W:8 H:8 COL:16 PAL:240 4bpp SNES!";
static_assert(sizeof STATUS_LINE - 1 == WIDTH / 8);

std::string Paragraph()
{
    const char* words[] = {"Tiles", "are", "decoded", "from", "the", "ROM", "image", "at",
                           "the", "current", "offset,", "eight", "by", "eight", "pixels",
                           "each,", "in", "one", "of", "ten", "formats."};
    std::string text;
    for (int i = 0; i < 60; ++i)
        text += std::string(words[i % 21]) + " ";
    return text;
}

void BM_DrawTextStatusLine(benchmark::State& state)
{
    Target target;
    for (auto _ : state) {
        DrawText(target.image, &FixedFont, STATUS_LINE, 0, 160, 15);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * (sizeof STATUS_LINE - 1));
}

void BM_PrintTextStatusLine(benchmark::State& state)
{
    Target target;
    int offset = 0x1A2F3;
    for (auto _ : state) {
        PrintText(target.image, &FixedFont, "%.6X W:%d H:%d", 0, 160, 15, offset++, 8, 8);
        benchmark::ClobberMemory();
    }
}

void BM_DrawTextBoxParagraph(benchmark::State& state, const Font* font)
{
    Target target;
    std::string text = Paragraph();
    for (auto _ : state) {
        DrawTextBox(target.image, font, text.c_str(), 4, 4, WIDTH - 4, HEIGHT - 4, TEXT_WRAP_WORDS,
                    15);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

BENCHMARK(BM_DrawTextStatusLine);
BENCHMARK(BM_PrintTextStatusLine);
BENCHMARK_CAPTURE(BM_DrawTextBoxParagraph, FixedFont, &FixedFont);
BENCHMARK_CAPTURE(BM_DrawTextBoxParagraph, PropFont, &PropFont);

}  // namespace
