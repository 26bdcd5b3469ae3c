// The scene view's own loop, run inside the main view's key step as the
// help pager is: the picture, the status line and the pointer each frame,
// the keys from the queue, Up and Down from the held-key table. While it
// runs the display shows the state's colours; leaving puts EditorPalette
// back (Esc), or the found tile's palette (Enter).
#include "editor/scenes/scene_view.h"

#include <cstdio>
#include <cstring>

#include "editor/dialogs/message_box.h"
#include "editor/editor_state.h"
#include "editor/gui_colors.h"
#include "editor/palettes/palette_commands.h"
#include "editor/palettes/snes_color.h"
#include "editor/scenes/found_tile.h"
#include "editor/scenes/scene_readers.h"
#include "editor/scenes/tile_search.h"
#include "editor/view/pointer.h"
#include "gfx/display/draw.h"
#include "gfx/display/font.h"
#include "gfx/display/graphics_mode.h"
#include "gfx/gui/file_list.h"
#include "gfx/gui/gui_colors.h"
#include "gfx/input/keyboard.h"
#include "gfx/input/mouse.h"
#include "platform/host/host.h"
#include "platform/idle.h"
#include "platform/memory.h"

namespace {

// The picture at the top left, as many rows as leave room for the status
// line below; the right-hand column tells the mode and what is not drawn.
constexpr int32_t PICTURE_ROWS = 192;
constexpr int32_t STATUS_Y = 192;
constexpr int32_t SIDE_X = SCENE_WIDTH + 4;
constexpr int32_t SIDE_LINE = 10;
constexpr int32_t LAST_SCROLL = SCENE_HEIGHT - PICTURE_ROWS;

constexpr uint8_t KEY_1 = 0x02;  // 1 to 5 follow it
constexpr uint8_t KEY_PAGE_UP = 0xC9, KEY_PAGE_DOWN = 0xD1;

struct SceneView {
    SceneState* scene = nullptr;
    ScenePicture* picture = nullptr;
    Palette colors;            // the state's colour memory, as Load Pal loads colour words
    unsigned layers = 0;       // those drawn
    int32_t scroll = 0;        // the picture's row at the top of the screen
    bool selected = false;
    SceneTile selection{};
};

void Render(SceneView& view)
{
    RenderScene(*view.scene, view.layers, view.picture);
}

void ShowColors(const Palette colors)
{
    SetPalette(colors);
    UpdateMouseCursor();
    SetGuiColors();
}

// "12-45": the layers on by their keys.
void LayerKeys(unsigned layers, char text[SCENE_LAYERS + 1])
{
    for (int layer = 0; layer < SCENE_LAYERS; ++layer)
        text[layer] = layers & SceneLayerBit(layer) ? char('1' + layer) : '-';
    text[SCENE_LAYERS] = '\0';
}

// The layers shown, then the tile under the pointer, when it is on the picture.
void DrawStatusLine(const SceneView& view)
{
    char keys[SCENE_LAYERS + 1];
    LayerKeys(view.layers & SceneModeLayers(*view.scene), keys);
    const int32_t x = MouseX, y = MouseY + view.scroll;
    SceneTile tile;
    const bool onPicture = MouseX >= 0 && MouseX < SCENE_WIDTH && MouseY >= 0 && MouseY < PICTURE_ROWS;
    const int layer = onPicture ? SceneLayerAt(*view.picture, x, y) : int(SCENE_BACKDROP);
    if (layer == SCENE_BACKDROP || !DescribeScenePixel(*view.scene, layer, x, y, &tile)) {
        PrintText(Screen, FieldFont, "%s %s", 0, STATUS_Y, GuiWhite, keys, onPicture ? "backdrop" : "");
        return;
    }
    PrintText(Screen, FieldFont, "%s %s T:%03X P:%d %c%c %d,%d", 0, STATUS_Y, GuiWhite, keys, SceneLayerName(layer),
              tile.tile, tile.paletteRow, tile.hflip ? 'H' : '-', tile.vflip ? 'V' : '-', x, y);
}

// The mode, the scroll, and each thing the state asks for that is not drawn.
void DrawSideColumn(const SceneView& view)
{
    const SceneState& scene = *view.scene;
    int32_t y = 0;
    const auto line = [&](const char* text) {
        PrintText(Screen, FieldFont, "%s", SIDE_X, y, GuiWhite, text);
        y += SIDE_LINE;
    };
    char text[16];
    std::snprintf(text, sizeof text, "MODE %d", SceneMode(scene));
    line(text);
    std::snprintf(text, sizeof text, "ROW %d", view.scroll);
    line(text);
    if (view.picture->blanked)
        line("BLANK");
    if ((scene.inidisp & 0x0F) != 0x0F)
        line("BRIGHT!");
    if (scene.setini & 0x08)
        line("HIRES!");
    if (scene.setini & 0x01)
        line("INTERL!");
}

void DrawView(const SceneView& view)
{
    ClearScreen();
    if (view.picture->blanked)
        FillRect(Screen, 0, 0, SCENE_WIDTH, PICTURE_ROWS, GuiBlack);
    else
        PutImage(Screen, &view.picture->colors[view.scroll][0], 0, 0, SCENE_WIDTH, PICTURE_ROWS);
    if (view.selected)
        DrawRect(Screen, view.selection.left - 1, view.selection.top - 1 - view.scroll, 10, 10, GuiWhite);
    DrawSideColumn(view);
    DrawStatusLine(view);
    DrawPointer();
    UpdateScreen();
}

// A click on the picture selects the tile of the front layer there (none
// on the backdrop).
void SelectAtPress(SceneView& view)
{
    if (!MousePressedIn(0, 0, SCENE_WIDTH, PICTURE_ROWS, MOUSE_EVENT_LEFT_DOWN))
        return;
    int32_t x = 0, y = 0;
    GetMousePressPosition(&x, &y);
    y += view.scroll;
    const int layer = SceneLayerAt(*view.picture, x, y);
    view.selected = layer != SCENE_BACKDROP && DescribeScenePixel(*view.scene, layer, x, y, &view.selection);
}

// The rotation that shows the tile's colours at indexes 0 up, where the
// ' key can reach them (a whole row of 16) and the format has rows.
uint8_t RotationFor(const SceneTile& tile)
{
    if (tile.mode7 || tile.bitsPerPixel == 8 || tile.colorBase % 16 != 0)
        return 0;
    return static_cast<uint8_t>(tile.colorBase);
}

enum class Outcome { STAY, LEFT, FOUND };

// Enter: the selected tile in the ROM, or the message box over the scene.
Outcome FindSelection(SceneView& view)
{
    if (!view.selected)
        return Outcome::STAY;
    auto* search = static_cast<TileSearch*>(AllocateMemory(sizeof(TileSearch)));
    if (!search) {
        ShowError("Error", "Out of memory.");
        return Outcome::STAY;
    }
    FindSceneTile(*view.scene, view.selection, RomData, size_t(RomSize), search);
    const bool found = search->found > 0;
    const TilePlace best = found ? search->places[0] : TilePlace{};
    const int slot = search->formatSlot;
    FreeMemory(search);
    if (!found) {
        ShowError("Find", TILE_NOT_FOUND_TEXT);
        return Outcome::STAY;
    }
    ShowFoundTile(static_cast<int32_t>(best.offset), slot, view.colors, RotationFor(view.selection));
    return Outcome::FOUND;
}

// One key from the queue.
Outcome TakeKey(SceneView& view, int code)
{
    if (code == KEY_ESC)
        return Outcome::LEFT;
    if (code == KEY_ENTER)
        return FindSelection(view);
    if (code >= KEY_1 && code < KEY_1 + SCENE_LAYERS) {
        view.layers ^= SceneLayerBit(code - KEY_1);
        Render(view);
    } else if (code == KEY_PAGE_UP) {
        view.scroll = 0;
    } else if (code == KEY_PAGE_DOWN) {
        view.scroll = LAST_SCROLL;
    }
    return Outcome::STAY;
}

void ScrollHeld(SceneView& view)
{
    if (KeyHeld(KEY_UP) && view.scroll > 0)
        --view.scroll;
    else if (KeyHeld(KEY_DOWN) && view.scroll < LAST_SCROLL)
        ++view.scroll;
}

// Frames until Esc or a find; the keys that ended it are let go first, so
// the main view takes none of them.
void RunSceneView(SceneView& view)
{
    Render(view);
    ShowColors(view.colors);
    FlushKeys();
    Outcome outcome = Outcome::STAY;
    while (outcome == Outcome::STAY && !HostCloseRequested()) {
        DrawView(view);
        SelectAtPress(view);
        while (outcome == Outcome::STAY && KeysWaiting())
            outcome = TakeKey(view, ReadKeyCode());
        if (outcome == Outcome::STAY)
            ScrollHeld(view);
    }
    if (outcome != Outcome::FOUND)
        ShowColors(EditorPalette);
    while ((KeyHeld(KEY_ESC) || KeyHeld(KEY_ENTER)) && !HostCloseRequested())
        IdleWait();
    FlushKeys();
}

// The chosen state into `scene`; false after a message box saying why.
bool ReadChosenState(const char* path, SceneState* scene)
{
    const SceneReadResult read = ReadSceneFile(path, scene);
    if (read != SCENE_READ_OK) {
        ShowError("Error", SceneReadText(read));
        return false;
    }
    if (!SceneModeShown(*scene)) {
        ShowError("Error", SceneModeRefusal(*scene).text);
        return false;
    }
    return true;
}

}  // namespace

void SceneCommand()
{
    char path[CHOSEN_PATH_SIZE] = "";
    if (!ChoosePaletteFile(LOAD_STATE_TITLE, SAVE_STATE_FILTER, path, sizeof path))
        return;
    SceneView view;
    view.scene = static_cast<SceneState*>(AllocateMemory(sizeof(SceneState)));
    view.picture = static_cast<ScenePicture*>(AllocateMemory(sizeof(ScenePicture)));
    if (!view.scene || !view.picture) {
        ShowError("Error", "Out of memory.");
    } else if (ReadChosenState(path, view.scene)) {
        LoadSnesColors(view.scene->cgram, PALETTE_ENTRIES, false, view.colors);
        view.layers = view.scene->tm & SCENE_ALL_LAYERS;
        RunSceneView(view);
    }
    FreeMemory(view.picture);
    FreeMemory(view.scene);
}
