// A fixture for the editor's own parts: a machine at power-on, the editor's
// globals at their initial values, a scratch buffer, a 320 x 200 screen, and
// a ROM block of exactly the size a test asks for (so that the address
// sanitizer catches any access past its end).
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "editor/editing/edit_grid.h"
#include "editor/editor_state.h"
#include "editor/formats/tile_format.h"
#include "support/fresh_machine.h"
#include "gfx/display/image.h"
#include "platform/memory.h"

using Bytes = std::vector<uint8_t>;

// Every editor global back to the value it has before main runs; frees what
// a test left allocated.
inline void ResetEditorGlobals()
{
    FreeMemory(RomData);
    FreeMemory(ScratchBuffer);
    RomData = nullptr;
    RomSize = 0;
    RomPath[0] = '\0';
    RomOffset = 0;
    CurrentFormat = 1;
    TileWidth = 8;
    TileHeight = 8;
    TileColumns = 16;
    TileRows = 20;
    PaletteRotation = 0;
    LeftColor = 0;
    RightColor = 0;
    std::memset(EditTile, 0, sizeof EditTile);
    std::memset(ClipTile, 0, sizeof ClipTile);
    SelectedColumn = -1;
    SelectedRow = -1;
    ScratchBuffer = nullptr;
    std::memset(EditorPalette, 0, sizeof EditorPalette);
    ProgramDir[0] = '\0';
    MainDesktop = nullptr;
    ResetEditGrid();
}

// `count` bytes from a generator with a fixed seed.
inline Bytes RandomBytes(size_t count, uint32_t seed)
{
    std::mt19937 generator(seed);
    Bytes bytes(count);
    for (uint8_t& byte : bytes)
        byte = static_cast<uint8_t>(generator());
    return bytes;
}

// A 320 x 200 8-bit image over `pixels` (64000 bytes the caller keeps), as
// Screen is in the editor.
inline Image CanvasImage(uint8_t* pixels)
{
    Image image{};
    image.width = CANVAS_STRIDE;
    image.height = CANVAS_HEIGHT;
    image.depth = 8;
    image.pixels = pixels;
    image.flags = IMAGE_FOREIGN_PIXELS;
    return image;
}

class EditorTest : public FreshMachine {
protected:
    void SetUp() override
    {
        FreshMachine::SetUp();
        ResetEditorGlobals();
        ScratchBuffer = static_cast<uint8_t*>(AllocateMemory(SCRATCH_BUFFER_SIZE));
        screenPixels_.assign(SCRATCH_BUFFER_SIZE, 0);
        screen_ = CanvasImage(screenPixels_.data());
        savedScreen_ = Screen;
        Screen = &screen_;
    }

    void TearDown() override
    {
        Screen = savedScreen_;
        ResetEditorGlobals();
        FreshMachine::TearDown();
    }

    // RomData becomes a block of exactly these bytes.
    void SetRom(const Bytes& bytes)
    {
        FreeMemory(RomData);
        RomData = static_cast<uint8_t*>(AllocateMemory(bytes.size()));
        ASSERT_NE(RomData, nullptr);
        if (!bytes.empty())
            std::memcpy(RomData, bytes.data(), bytes.size());
        RomSize = static_cast<int32_t>(bytes.size());
    }

    Bytes Rom() const { return Bytes(RomData, RomData + RomSize); }

    uint8_t ScreenPixel(int x, int y) const { return screenPixels_[y * CANVAS_STRIDE + x]; }
    std::vector<uint8_t>& ScreenPixels() { return screenPixels_; }

    const TileFormat& Use(int slot)
    {
        CurrentFormat = slot;
        return FormatTable[slot];
    }

private:
    std::vector<uint8_t> screenPixels_;
    Image screen_{};
    Image* savedScreen_ = nullptr;
};
