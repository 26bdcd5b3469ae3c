#include "editor/view/palette_rotation.h"

#include <cstring>

#include "editor/editor_state.h"
#include "editor/gui_colors.h"
#include "gfx/input/mouse.h"

void RotatePaletteLeft()
{
    PaletteEntry saved[PALETTE_ROTATION_STEP];
    std::memcpy(saved, EditorPalette, sizeof saved);
    std::memmove(EditorPalette, EditorPalette + PALETTE_ROTATION_STEP,
                 sizeof(PaletteEntry) * (PALETTE_ENTRIES - PALETTE_ROTATION_STEP));
    std::memcpy(EditorPalette + PALETTE_ENTRIES - PALETTE_ROTATION_STEP, saved, sizeof saved);
    PaletteRotation = static_cast<uint8_t>(PaletteRotation + PALETTE_ROTATION_STEP);
    ShowEditorPalette();
}

void RotatePaletteRight()
{
    PaletteEntry saved[PALETTE_ROTATION_STEP];
    std::memcpy(saved, EditorPalette + PALETTE_ENTRIES - PALETTE_ROTATION_STEP, sizeof saved);
    std::memmove(EditorPalette + PALETTE_ROTATION_STEP, EditorPalette,
                 sizeof(PaletteEntry) * (PALETTE_ENTRIES - PALETTE_ROTATION_STEP));
    std::memcpy(EditorPalette, saved, sizeof saved);
    PaletteRotation = static_cast<uint8_t>(PaletteRotation - PALETTE_ROTATION_STEP);
    ShowEditorPalette();
}

void ShowEditorPalette()
{
    SetPalette(EditorPalette);
    UpdateMouseCursor();
    SetGuiColors();
}

void ReadUnrotatedPalette(Palette palette)
{
    for (int i = 0; i < PALETTE_ENTRIES; ++i)
        palette[(i + PaletteRotation) % PALETTE_ENTRIES] = EditorPalette[i];
}

void ShowUnrotatedPalette(const Palette palette)
{
    for (int i = 0; i < PALETTE_ENTRIES; ++i)
        EditorPalette[i] = palette[(i + PaletteRotation) % PALETTE_ENTRIES];
    ShowEditorPalette();
}
