#include "editor/view/editor_frame.h"

#include <string>

#include "editor/dialogs/message_box.h"
#include "editor/editing/edit_grid.h"
#include "editor/editing/tile_editing.h"
#include "editor/editing/tile_pick.h"
#include "editor/editor_state.h"
#include "editor/extensions/extension_loader.h"
#include "editor/formats/tile_format.h"
#include "editor/packed/packed_block.h"
#include "editor/packed/packed_view.h"
#include "editor/rom_mapping.h"
#include "editor/snes_address_text.h"
#include "editor/view/editor_keys.h"
#include "editor/view/menu_bar.h"
#include "editor/view/pointer.h"
#include "editor/view/screen_layout.h"
#include "editor/view/window_title.h"
#include "gfx/display/draw.h"
#include "gfx/display/font.h"
#include "gfx/display/graphics_mode.h"
#include "gfx/gui/gui_colors.h"
#include "gfx/input/mouse.h"

namespace {

// With the ROM's mapping known, the offset's SNES address stands beside it
// (none in a copier header) and the sizes and the rotation move down a line
// to make room, all within the 17 characters left of the swatches.
void DrawMappedStatusLines(const TileFormat& format)
{
    char address[SNES_ADDRESS_TEXT_SIZE] = "";
    if (uint32_t shown = 0; SnesAddressOfOffset(LoadedRomMapping, RomOffset, &shown))
        WriteSnesAddress(shown, address);
    PrintText(Screen, FieldFont, "%.6X %s", STATUS_X, STATUS_LINE1_Y, GuiWhite, RomOffset, address);
    PrintText(Screen, FieldFont, "W:%d H:%d COL:%d", STATUS_X, STATUS_LINE2_Y, GuiWhite, format.getWidth(),
              format.getHeight(), format.getColumns());
    PrintText(Screen, FieldFont, "PAL:%d %s", STATUS_X, STATUS_LINE3_Y, GuiWhite, PaletteRotation,
              format.name ? format.name : "");
}

// A packed block open in the view names itself on the first and third
// lines, in place of the ROM's SNES address, which its offsets do not have.
void DrawStatusLines()
{
    const TileFormat& format = CurrentTileFormat();
    const bool packed = PackedBlockOpen();
    if (!packed && LoadedRomMapping.kind != ROM_MAPPING_UNKNOWN)
        return DrawMappedStatusLines(format);
    if (packed)
        DrawPackedOffsetLine();
    else
        PrintText(Screen, FieldFont, "%.6X W:%d H:%d", STATUS_X, STATUS_LINE1_Y, GuiWhite, RomOffset,
                  format.getWidth(), format.getHeight());
    PrintText(Screen, FieldFont, "COL:%d PAL:%d", STATUS_X, STATUS_LINE2_Y, GuiWhite,
              format.getColumns(), PaletteRotation);
    if (packed)
        DrawPackedFormatLine();
    else
        PrintText(Screen, FieldFont, "%s", STATUS_X, STATUS_LINE3_Y, GuiWhite, format.name ? format.name : "");
}

// Raised: light top and left edges, dark bottom and right ones.
void DrawEditButton()
{
    FillRect(Screen, EDIT_BUTTON_X, EDIT_BUTTON_Y, EDIT_BUTTON_WIDTH, EDIT_BUTTON_HEIGHT, GuiGrey);
    DrawHLine(Screen, EDIT_BUTTON_X, EDIT_BUTTON_Y, EDIT_BUTTON_WIDTH, GuiWhite);
    DrawVLine(Screen, EDIT_BUTTON_X, EDIT_BUTTON_Y, EDIT_BUTTON_HEIGHT, GuiWhite);
    // The dark edges come after the light ones and so take the two corners they share, top right
    // and bottom left.
    DrawHLine(Screen, EDIT_BUTTON_X, EDIT_BUTTON_Y + EDIT_BUTTON_HEIGHT - 1, EDIT_BUTTON_WIDTH, GuiDarkGrey);
    DrawVLine(Screen, EDIT_BUTTON_X + EDIT_BUTTON_WIDTH - 1, EDIT_BUTTON_Y, EDIT_BUTTON_HEIGHT, GuiDarkGrey);
    DrawText(Screen, ButtonFont, "EDIT", EDIT_LABEL_X, EDIT_LABEL_Y, GuiWhite);
}

// A tile at 8 pixels a cell; a block of 2 x 2 at 4, of 4 x 4 at 2.
void DrawEditGrid()
{
    const EditGrid grid = CurrentEditGrid();
    const int32_t cell = grid.cellSize;
    DrawRect(Screen, EDIT_FRAME_X, EDIT_FRAME_Y, grid.width * cell + 2, grid.height * cell + 2, GuiWhite);
    for (int32_t r = 0; r < grid.height; ++r)
        for (int32_t c = 0; c < grid.width; ++c)
            FillRect(Screen, EDIT_GRID_X + cell * c, EDIT_GRID_Y + cell * r, cell, cell, grid.At(c, r));
}

void DrawPaletteGrid()
{
    // The cell's index is itself the fill colour, row by row; DrawPaletteHighlight turns a pointer
    // position back into the same index.
    for (uint32_t i = 0; i < 256; ++i)
        FillRect(Screen, PALETTE_X + PALETTE_CELL_WIDTH * static_cast<int32_t>(i % PALETTE_COLUMNS),
                 PALETTE_Y + PALETTE_CELL_HEIGHT * static_cast<int32_t>(i / PALETTE_COLUMNS),
                 PALETTE_CELL_WIDTH, PALETTE_CELL_HEIGHT, i);
}

void DrawSwatch(int32_t y, int32_t colour)
{
    DrawRect(Screen, SWATCH_X, y, SWATCH_WIDTH, SWATCH_HEIGHT, GuiWhite);
    FillRect(Screen, SWATCH_X + 1, y + 1, SWATCH_WIDTH - 2, SWATCH_HEIGHT - 2, static_cast<uint32_t>(colour));
}

bool HoldsPlace(const TilePlace* places, int count, int32_t column, int32_t row)
{
    for (int i = 0; i < count; ++i)
        if (places[i].column == column && places[i].row == row)
            return true;
    return false;
}

// The white frame one pixel outside the picked tiles, where the page shows
// them: around one tile a rectangle; around a block the outline of all its
// tiles together, each edge drawn where the tile beside it is not the
// block's (a block cut by the page's edge, or laid out again by a change of
// columns, is framed as the page shows it).
void DrawSelectionFrame()
{
    TilePlace places[MOST_BLOCK_TILES * MOST_BLOCK_TILES];
    const int count = PlacesOfPickedTiles(places, MOST_BLOCK_TILES * MOST_BLOCK_TILES);
    const int32_t width = PickedTileWidth(), height = PickedTileHeight();
    for (int i = 0; i < count; ++i) {
        const int32_t column = places[i].column, row = places[i].row;
        const int32_t x = column * width, y = row * height;
        if (!HoldsPlace(places, count, column, row - 1))
            DrawHLine(Screen, x - 1, y - 1, width + 2, GuiWhite);
        if (!HoldsPlace(places, count, column, row + 1))
            DrawHLine(Screen, x - 1, y + height, width + 2, GuiWhite);
        if (!HoldsPlace(places, count, column - 1, row))
            DrawVLine(Screen, x - 1, y - 1, height + 2, GuiWhite);
        if (!HoldsPlace(places, count, column + 1, row))
            DrawVLine(Screen, x + width, y - 1, height + 2, GuiWhite);
    }
}

// The white outline around the hovered palette cell, for the colours the
// format can hold.
void DrawPaletteHighlight()
{
    if (!MouseIn(PALETTE_X, PALETTE_Y, PALETTE_WIDTH, PALETTE_HEIGHT))
        return;
    const int32_t cx = (MouseX - PALETTE_X) / PALETTE_CELL_WIDTH;
    const int32_t cy = (MouseY - PALETTE_Y) / PALETTE_CELL_HEIGHT;
    // The limit is inclusive: with a maxColor of 15, cell 15 gets the outline and cell 16 does
    // not.
    if (PALETTE_COLUMNS * cy + cx <= CurrentTileFormat().maxColor)
        DrawRect(Screen, PALETTE_CELL_WIDTH * cx + PALETTE_X - 1, PALETTE_CELL_HEIGHT * cy + PALETTE_Y - 1,
                 PALETTE_CELL_WIDTH + 2, PALETTE_CELL_HEIGHT + 2, GuiWhite);
}

// A left press anywhere is consumed; the first area that holds it acts.
void HandleLeftPress()
{
    if (!MousePressedIn(0, 0, VIEW_WIDTH, VIEW_HEIGHT, MOUSE_EVENT_LEFT_DOWN))
        return;
    if (MouseHitIn(PALETTE_X, PALETTE_Y, PALETTE_WIDTH, PALETTE_HEIGHT)) {
        ChooseLeftColor();
    } else if (MouseHitIn(MENU_X, MENU_Y, MENU_WIDTH, MENU_HEIGHT)) {
        int32_t x = 0, y = 0;
        GetMousePressPosition(&x, &y);
        RunMenuCommand(x / MENU_CELL);
    } else if (MouseHitIn(TILE_AREA_X, TILE_AREA_Y, TILE_AREA_WIDTH, TILE_AREA_HEIGHT)) {
        PickTileAtPress();
    } else if (MouseHitIn(EDIT_BUTTON_X, EDIT_BUTTON_Y, EDIT_BUTTON_WIDTH, EDIT_BUTTON_HEIGHT)) {
        PressEditButton();
    } else {
        FillGridAtPress(MOUSE_BUTTON_LEFT);
    }
}

void HandleRightPress()
{
    if (!MousePressedIn(0, 0, VIEW_WIDTH, VIEW_HEIGHT, MOUSE_EVENT_RIGHT_DOWN))
        return;
    if (MouseHitIn(PALETTE_X, PALETTE_Y, PALETTE_WIDTH, PALETTE_HEIGHT))
        ChooseRightColor();
    else
        FillGridAtPress(MOUSE_BUTTON_RIGHT);
}

// Each extension that ended since the last frame, in a message box over this
// frame's view: its file in the title, what went wrong below.
void ShowExtensionFaults()
{
    for (ExtensionFault fault; TakeExtensionFault(&fault);) {
        const std::string message = "Stopped: " + fault.kind + ".";
        ShowError(fault.file.c_str(), message.c_str());
    }
}

}  // namespace

void DrawEditorView()
{
    ClearScreen();
    if (CurrentTileFormat().draw)
        CurrentTileFormat().draw();
    DrawStatusLines();
    DrawViewControls();
}

void DrawViewControls()
{
    DrawEditButton();
    DrawEditGrid();
    DrawPaletteGrid();
    DrawSwatch(LEFT_SWATCH_Y, LeftColor);
    DrawSwatch(RIGHT_SWATCH_Y, RightColor);
    DrawMenuBar();
}

void DrawViewUnderPointer()
{
    // The keys of the last step may have moved the view or changed what the
    // picked tile's bytes read as.
    FollowTilePick();
    DrawEditorView();
    DrawSelectionFrame();
    DrawPaletteHighlight();
}

int EditorFrame()
{
    ShowRomTitle();
    // A fault in this frame's own draw leaves a broken picture behind it: its
    // box waits for the next frame's view.
    const bool faultWaiting = ExtensionFaultWaiting();
    DrawViewUnderPointer();
    if (faultWaiting)
        ShowExtensionFaults();
    HandleLeftPress();
    HandleRightPress();
    PaintEditGrid();
    // The pointer is drawn last before the update, so that nothing in the frame covers it.
    DrawPointer();
    UpdateScreen();
    return EditorKeys();
}
