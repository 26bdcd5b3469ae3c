// The map view's own loop, run inside the main view's key step as the scene
// view's is: each frame the main view as it stands with the map in the tile
// area and the map's status lines, the mouse as the main view takes it (but
// a click on the tile area picks a cell, EDIT stores the cell's way, and
// Goto moves the map), the keys from the held-key table. RomOffset stays
// where the tile view left it: the map's tiles start there.
#include "editor/scenes/map_view.h"

#include <algorithm>
#include <cstdio>

#include "editor/dialogs/goto_dialog.h"
#include "editor/dialogs/message_box.h"
#include "editor/editing/edit_history.h"
#include "editor/editing/tile_editing.h"
#include "editor/editing/tile_pick.h"
#include "editor/editor_state.h"
#include "editor/formats/tile_format.h"
#include "editor/maps/map_pixels.h"
#include "editor/scenes/map_dialog.h"
#include "editor/scenes/map_pick.h"
#include "editor/view/editor_frame.h"
#include "editor/view/editor_keys.h"
#include "editor/view/menu_bar.h"
#include "editor/view/palette_rotation.h"
#include "editor/view/pointer.h"
#include "editor/view/screen_layout.h"
#include "editor/view/window_title.h"
#include "gfx/display/draw.h"
#include "gfx/display/font.h"
#include "gfx/display/graphics_mode.h"
#include "gfx/gui/gui_colors.h"
#include "gfx/input/keyboard.h"
#include "gfx/input/mouse.h"
#include "platform/host/host.h"

namespace {

constexpr uint8_t KEY_M = 0x32;
constexpr uint8_t KEY_PAGE_UP = 0xC9, KEY_PAGE_DOWN = 0xD1;
constexpr uint8_t KEY_APOSTROPHE = 0x28, KEY_SEMICOLON = 0x27;
constexpr int GOTO_MENU_COMMAND = 0;
// The formats whose tiles a map names: 2BPP, 4BPP and 8BPP.
constexpr int FIRST_MAP_SLOT = 2, LAST_MAP_SLOT = 4;
constexpr int MAP_TILE_HEIGHT = 8;

MapChoice LastChoice;

int CellPixels(const MapView& view)
{
    return MapCellPixels(view.map);
}
int32_t ColumnsShown(const MapView& view)
{
    return TILE_AREA_WIDTH / CellPixels(view);
}
int32_t RowsShown(const MapView& view)
{
    return TILE_AREA_HEIGHT / CellPixels(view);
}

void ClampScroll(MapView& view)
{
    view.left = std::clamp(view.left, 0, MapColumns(view.map) - ColumnsShown(view));
    view.top = std::clamp(view.top, 0, MapRows(view.map) - RowsShown(view));
}

// A place on the map: the cell and the quarter of a 16 x 16 cell.
struct MapPlace {
    int column, row, across, down;
};

bool PlaceAt(const MapView& view, int32_t x, int32_t y, MapPlace* place)
{
    if (x < TILE_AREA_X || y < TILE_AREA_Y || x >= TILE_AREA_X + TILE_AREA_WIDTH ||
        y >= TILE_AREA_Y + TILE_AREA_HEIGHT)
        return false;
    const int cell = CellPixels(view);
    *place = {view.left + (x - TILE_AREA_X) / cell, view.top + (y - TILE_AREA_Y) / cell,
              (x - TILE_AREA_X) % cell / MAP_TILE_HEIGHT, (y - TILE_AREA_Y) % cell / MAP_TILE_HEIGHT};
    return true;
}

// Line 1 the map, line 2 the entry, line 3 the cell and the tiles: of the
// cell under the pointer, else of the picked cell.
void DrawMapStatusLines(const MapView& view)
{
    char size[MAP_SIZE_TEXT_SIZE];
    WriteMapSize(view.map, size);
    PrintText(Screen, FieldFont, "MAP %.6X %s", STATUS_X, STATUS_LINE1_Y, GuiWhite, unsigned(view.map.mapAt), size);
    const char* format = FormatTable[view.slot].name ? FormatTable[view.slot].name : "";
    const char* tiles = view.map.bigTiles ? " 16x16" : "";
    MapPlace place{};
    const bool pointed = PlaceAt(view, MouseX, MouseY, &place);
    if (!pointed && !(view.pick.picked && view.pick.column >= 0)) {
        PrintText(Screen, FieldFont, "%s%s", STATUS_X, STATUS_LINE3_Y, GuiWhite, format, tiles);
        return;
    }
    if (!pointed)
        place = {view.pick.column, view.pick.row, view.pick.across, view.pick.down};
    const MapEntry entry = MapEntryAt(view.map, place.column, place.row);
    if (entry.present)
        PrintText(Screen, FieldFont, "T:%03X P:%d %c%c O:%d", STATUS_X, STATUS_LINE2_Y, GuiWhite,
                  MapQuarterTile(view.map, entry, place.across, place.down), entry.palette, entry.hflip ? 'H' : '-',
                  entry.vflip ? 'V' : '-', entry.priority);
    else
        PrintText(Screen, FieldFont, "NO ENTRY", STATUS_X, STATUS_LINE2_Y, GuiWhite);
    PrintText(Screen, FieldFont, "%d,%d %s%s", STATUS_X, STATUS_LINE3_Y, GuiWhite, place.column, place.row, format,
              tiles);
}

// The white frame one pixel outside the picked 8 x 8 tile, where it shows.
void DrawMapPickFrame(const MapView& view)
{
    const MapPick& pick = view.pick;
    if (!pick.picked || pick.column < view.left || pick.row < view.top ||
        pick.column >= view.left + ColumnsShown(view) || pick.row >= view.top + RowsShown(view))
        return;
    const int cell = CellPixels(view);
    const int32_t x = TILE_AREA_X + (pick.column - view.left) * cell + pick.across * MAP_TILE_HEIGHT;
    const int32_t y = TILE_AREA_Y + (pick.row - view.top) * cell + pick.down * MAP_TILE_HEIGHT;
    DrawRect(Screen, x - 1, y - 1, MAP_TILE_HEIGHT + 2, MAP_TILE_HEIGHT + 2, GuiWhite);
}

// The palette index under the pointer by the grid's rule, as the main view
// reads it; -1 below 0.
int32_t PaletteIndexUnderPointer()
{
    const int32_t cx = (MouseX - PALETTE_X) / PALETTE_CELL_WIDTH;
    const int32_t cy = (MouseY - PALETTE_Y) / PALETTE_CELL_HEIGHT;
    const int32_t index = PALETTE_COLUMNS * cy + cx;
    return index >= 0 ? index : -1;
}

// The outline around the hovered palette cell, for the colours that may
// paint the picked tile.
void DrawMapPaletteHighlight(const MapView& view)
{
    if (!MouseIn(PALETTE_X, PALETTE_Y, PALETTE_WIDTH, PALETTE_HEIGHT))
        return;
    const int32_t index = PaletteIndexUnderPointer();
    if (!MapColorAllowed(view.map, view.pick, index))
        return;
    DrawRect(Screen, PALETTE_CELL_WIDTH * (index % PALETTE_COLUMNS) + PALETTE_X - 1,
             PALETTE_CELL_HEIGHT * (index / PALETTE_COLUMNS) + PALETTE_Y - 1, PALETTE_CELL_WIDTH + 2,
             PALETTE_CELL_HEIGHT + 2, GuiWhite);
}

void DrawMapView(const MapView& view)
{
    ClearScreen();
    DrawViewControls();
    const int cell = CellPixels(view);
    DrawMapPixels(view.map, uint32_t(view.left * cell), uint32_t(view.top * cell), TILE_AREA_WIDTH,
                  TILE_AREA_HEIGHT, Screen->pixels + TILE_AREA_Y * Screen->width + TILE_AREA_X,
                  size_t(Screen->width));
    DrawMapStatusLines(view);
    DrawMapPickFrame(view);
    DrawMapPaletteHighlight(view);
}

void ChooseMapColor(const MapView& view, int32_t* color)
{
    if (const int32_t index = PaletteIndexUnderPointer(); MapColorAllowed(view.map, view.pick, index))
        *color = index;
}

// Goto in the map view: the map moves to the offset typed (the tile view's
// offset, where its tiles start, stays). The pick stays, but no cell of the
// new map is framed.
void MoveMap(MapView& view)
{
    const int32_t shown = RomOffset;
    RomOffset = -1;
    GotoCommand();
    const int32_t typed = RomOffset;
    RomOffset = shown;
    if (typed == -1)
        return;
    if (typed < 0 || typed >= RomSize) {
        char why[80];
        std::snprintf(why, sizeof why, "%06X is past the ROM's end (%06X).", unsigned(typed), unsigned(RomSize));
        ShowError("Map", why);
        return;
    }
    view.map.mapAt = typed;
    view.pick.column = view.pick.row = -1;
    LastChoice.mapAt = typed;
}

void PickAtPress(MapView& view)
{
    int32_t x = 0, y = 0;
    GetMousePressPosition(&x, &y);
    if (MapPlace place{}; PlaceAt(view, x, y, &place))
        PickMapCell(view.map, place.column, place.row, place.across, place.down, &view.pick);
}

void HandleMapPresses(MapView& view)
{
    if (MousePressedIn(0, 0, VIEW_WIDTH, VIEW_HEIGHT, MOUSE_EVENT_LEFT_DOWN)) {
        if (MouseHitIn(PALETTE_X, PALETTE_Y, PALETTE_WIDTH, PALETTE_HEIGHT)) {
            ChooseMapColor(view, &LeftColor);
        } else if (MouseHitIn(MENU_X, MENU_Y, MENU_WIDTH, MENU_HEIGHT)) {
            int32_t x = 0, y = 0;
            GetMousePressPosition(&x, &y);
            if (x / MENU_CELL == GOTO_MENU_COMMAND)
                MoveMap(view);
            else
                RunMenuCommand(x / MENU_CELL);
        } else if (MouseHitIn(TILE_AREA_X, TILE_AREA_Y, TILE_AREA_WIDTH, TILE_AREA_HEIGHT)) {
            PickAtPress(view);
        } else if (MouseHitIn(EDIT_BUTTON_X, EDIT_BUTTON_Y, EDIT_BUTTON_WIDTH, EDIT_BUTTON_HEIGHT)) {
            DrawEditButtonSunken();
            StoreMapPick(view.map, view.pick);
        } else {
            FillGridAtPress(MOUSE_BUTTON_LEFT);
        }
    }
    if (MousePressedIn(0, 0, VIEW_WIDTH, VIEW_HEIGHT, MOUSE_EVENT_RIGHT_DOWN)) {
        if (MouseHitIn(PALETTE_X, PALETTE_Y, PALETTE_WIDTH, PALETTE_HEIGHT))
            ChooseMapColor(view, &RightColor);
        else
            FillGridAtPress(MOUSE_BUTTON_RIGHT);
    }
}

enum class MapKeys { STAY, LEAVE };

// A key that acts once let go: false when the program is to end meanwhile.
bool Released(uint8_t code)
{
    return WaitForKeyRelease(code);
}

MapKeys RunMapKeys(MapView& view)
{
    // Typed keys have nothing to end here; the held ones act. The wheel
    // scrolls the map a row a notch.
    FlushKeys();
    view.top += TakeMouseWheel();
    const bool ctrl = CtrlHeld();
    if (KeyHeld(KEY_DOWN)) {
        ++view.top;
    } else if (KeyHeld(KEY_UP)) {
        --view.top;
    } else if (KeyHeld(KEY_PAGE_DOWN)) {
        view.top += RowsShown(view);
    } else if (KeyHeld(KEY_PAGE_UP)) {
        view.top -= RowsShown(view);
    } else if (KeyHeld(KEY_RIGHT)) {
        ++view.left;
    } else if (KeyHeld(KEY_LEFT)) {
        --view.left;
    } else if (ctrl && (KeyHeld(KEY_Z) || KeyHeld(KEY_Y))) {
        const bool redo = KeyHeld(KEY_Y) || ShiftHeld();
        if (!Released(KeyHeld(KEY_Z) ? KEY_Z : KEY_Y))
            return MapKeys::LEAVE;
        if (redo)
            RedoChange();
        else
            UndoChange();
    } else if (KeyHeld(KEY_APOSTROPHE) || KeyHeld(KEY_SEMICOLON)) {
        const bool left = KeyHeld(KEY_APOSTROPHE);
        if (!Released(left ? KEY_APOSTROPHE : KEY_SEMICOLON))
            return MapKeys::LEAVE;
        left ? RotatePaletteLeft() : RotatePaletteRight();
    } else if (KeyHeld(KEY_M) || KeyHeld(KEY_ESC)) {
        Released(KeyHeld(KEY_M) ? KEY_M : KEY_ESC);
        return MapKeys::LEAVE;
    }
    ClampScroll(view);
    return MapKeys::STAY;
}

void RunMapView(MapView& view)
{
    FlushKeys();
    while (!HostCloseRequested() && MapViewFrame(view)) {
    }
    FlushKeys();
}

// Back in the tile view the painting colours are the same colours of row
// 0, as the format holds them.
void ColorsOutOfRow(const RomMap& map)
{
    if (map.bitsPerPixel == 8)
        return;
    const int mask = MapRowColors(map.bitsPerPixel) - 1;
    LeftColor &= mask;
    RightColor &= mask;
}

}  // namespace

bool MapViewFrame(MapView& view)
{
    ShowRomTitle();
    DrawMapView(view);
    HandleMapPresses(view);
    PaintEditGrid();
    DrawPointer();
    UpdateScreen();
    return RunMapKeys(view) == MapKeys::STAY;
}

void MapCommand()
{
    if (CurrentFormat < FIRST_MAP_SLOT || CurrentFormat > LAST_MAP_SLOT) {
        ShowError("Map", "Maps name 2BPP, 4BPP or 8BPP tiles.");
        return;
    }
    MapChoice choice = LastChoice;
    if (!ChooseMap(&choice))
        return;
    LastChoice = choice;
    const TileFormat& format = CurrentTileFormat();
    format.setHeight(MAP_TILE_HEIGHT);
    MapView view;
    view.slot = CurrentFormat;
    view.map = RomMap{
        .rom = RomData,
        .romSize = RomSize,
        .mapAt = choice.mapAt,
        .tilesAt = RomOffset,
        .bitsPerPixel = format.bitsPerPixel,
        .wide = choice.wide,
        .tall = choice.tall,
        .bigTiles = choice.bigTiles,
    };
    // The map view picks its own tile, one at a time.
    EndTilePick();
    ChangeBlockTiles(1);
    RunMapView(view);
    UnshowMapPick(view.map, view.pick);
    ColorsOutOfRow(view.map);
}
