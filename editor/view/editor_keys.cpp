#include "editor/view/editor_keys.h"

#include <cstdint>
#include <limits>

#include "editor/bookmarks/bookmark_keys.h"
#include "editor/editing/edit_history.h"
#include "editor/editing/editing_keys.h"
#include "editor/editing/tile_pick.h"
#include "editor/editor_state.h"
#include "editor/formats/tile_format.h"
#include "editor/packed/packed_block.h"
#include "editor/packed/packed_view.h"
#include "editor/scenes/map_view.h"
#include "editor/scenes/scene_view.h"
#include "editor/view/palette_rotation.h"
#include "editor/view/quit_question.h"
#include "gfx/input/keyboard.h"
#include "gfx/input/mouse.h"
#include "platform/host/host.h"
#include "platform/idle.h"

namespace {

// The Alt keys, which like Shift and Ctrl do nothing alone.
constexpr uint8_t KEY_LEFT_ALT = 0x38, KEY_RIGHT_ALT = 0xB8;

// Waits, doing nothing else, until the key is let go. False when the host
// asked the program to end meanwhile.
bool WaitForRelease(uint8_t code)
{
    while (KeyHeld(code)) {
        if (HostCloseRequested())
            return false;
        IdleWait();
    }
    return true;
}

// Moves the offset by `delta`, kept within what RomOffset can hold; the
// clamp at the end of the step brings it into the ROM.
void MoveOffset(int64_t delta)
{
    const int64_t moved = int64_t{RomOffset} + delta;
    constexpr int64_t lowest = std::numeric_limits<int32_t>::min();
    constexpr int64_t highest = std::numeric_limits<int32_t>::max();
    RomOffset = static_cast<int32_t>(moved < lowest ? lowest : moved > highest ? highest : moved);
}

void LineDown() { MoveOffset(CurrentTileFormat().lineBytes()); }
void LineUp() { MoveOffset(-int64_t{CurrentTileFormat().lineBytes()}); }
void PageDown() { MoveOffset(CurrentTileFormat().pageBytes()); }
void PageUp() { MoveOffset(-int64_t{CurrentTileFormat().pageBytes()}); }
void TileRight() { MoveOffset(CurrentTileFormat().tileBytes()); }
void TileLeft() { MoveOffset(-int64_t{CurrentTileFormat().tileBytes()}); }
void ByteForward() { MoveOffset(1); }
void ByteBack() { MoveOffset(-1); }

// A digit key: its slot becomes current if a format is there.
template <int SLOT>
void ChooseFormat()
{
    if (FormatTable[SLOT].draw)
        CurrentFormat = SLOT;
}

// The setters get one step from what the getters say, kept to 1-16 first:
// an extension's getter may answer anything.
void FewerColumns() { CurrentTileFormat().setColumns(ShownColumns(CurrentTileFormat()) - 1); }
void MoreColumns() { CurrentTileFormat().setColumns(ShownColumns(CurrentTileFormat()) + 1); }
void ShorterTiles() { CurrentTileFormat().setHeight(ShownTileHeight(CurrentTileFormat()) - 1); }
void TallerTiles() { CurrentTileFormat().setHeight(ShownTileHeight(CurrentTileFormat()) + 1); }

struct HeldKey {
    uint8_t code;
    bool afterRelease;  // acts once the key is let go
    void (*act)();
};

// The keys of the view in the order they are tested; the first held one
// acts. The format's own keys and Esc follow them.
constexpr HeldKey VIEW_KEYS[] = {
    {0xD0, false, LineDown},      // Down
    {0xC8, false, LineUp},        // Up
    {0xD1, false, PageDown},      // Page Down
    {0xC9, false, PageUp},        // Page Up
    {0xCD, false, TileRight},     // Right
    {0xCB, false, TileLeft},      // Left
    {0x0D, true, ByteForward},    // = and +
    {0x0C, true, ByteBack},       // -
    {0x02, false, ChooseFormat<1>},  // 1 to 5: the built-in formats
    {0x03, false, ChooseFormat<2>},
    {0x04, false, ChooseFormat<3>},
    {0x05, false, ChooseFormat<4>},
    {0x06, false, ChooseFormat<5>},
    {0x07, false, ChooseFormat<6>},  // 6 to 9 and 0: the extensions
    {0x08, false, ChooseFormat<7>},
    {0x09, false, ChooseFormat<8>},
    {0x0A, false, ChooseFormat<9>},
    {0x0B, false, ChooseFormat<0>},
    {0x33, true, FewerColumns},   // ,
    {0x34, true, MoreColumns},    // .
    {0x1A, true, ShorterTiles},   // [
    {0x1B, true, TallerTiles},    // ]
    {0x28, true, RotatePaletteLeft},  // '
    {0x27, true, RotatePaletteRight}, // ;
    {0x1F, true, SceneCommand},       // S: the scene of a save state
    {0x16, true, PackedBlockKey},     // U: a packed block opened, or put back
    {0x32, true, MapCommand},         // M: the tiles as a map arranges them
};

enum class KeyResult { NONE, ACTED, QUIT };

// Whether `code` is one of the view's keys or the current format's own.
bool ActsInTheView(uint8_t code)
{
    for (const HeldKey& key : VIEW_KEYS)
        if (key.code == code)
            return true;
    for (uint8_t own : CurrentTileFormat().keyCodes)
        if (own != 0 && own == code)
            return true;
    return false;
}

bool IsModifier(uint8_t code)
{
    return code == KEY_LEFT_SHIFT || code == KEY_RIGHT_SHIFT || code == KEY_LEFT_CTRL || code == KEY_RIGHT_CTRL ||
           code == KEY_LEFT_ALT || code == KEY_RIGHT_ALT;
}

// Whether a typed key leaves the picked tile picked. The pick is a tile of
// the ROM (editor/editing/tile_pick.h), so the view's keys keep it: a move,
// the columns, the palette's rotation, and the format and height keys and
// the format's own keys too, for a change of format or height ends the pick
// by itself when the view follows it. So do the keys of editing (the grid's
// tools, the pick's size, the clipboard, the menu's commands:
// editor/editing/editing_keys.h) and Shift, Ctrl and Alt, which alone do
// nothing (Shift with a click fills the grid). Once the history holds a
// change to undo or redo, so do the keys of undo and redo (Z or Y while
// Ctrl is held), which leave the view alone, and Esc, which ends the
// program or asks first, and after No the editor is as it was. Every other
// key ends the pick, as every key did: Esc too while there is nothing to
// undo or redo (held with a key of the view, it reaches the view only as a
// typed key).
bool KeepsPick(uint8_t code)
{
    if (ActsInTheView(code) || IsModifier(code) || IsEditingKey(code, CtrlHeld()))
        return true;
    if (UndoableChanges() == 0 && RedoableChanges() == 0)
        return false;
    if (code == KEY_ESC)
        return true;
    return (code == KEY_Z || code == KEY_Y) && CtrlHeld();
}

// Empties the queue; true when a key in it ends the pick.
bool TypedKeysEndPick()
{
    bool ends = false;
    while (KeysWaiting() != 0)
        ends |= !KeepsPick(static_cast<uint8_t>(ReadKeyCode()));
    return ends;
}

KeyResult RunViewKeys()
{
    for (const HeldKey& key : VIEW_KEYS) {
        if (!KeyHeld(key.code))
            continue;
        if (key.afterRelease && !WaitForRelease(key.code))
            return KeyResult::QUIT;
        key.act();
        return KeyResult::ACTED;
    }
    return KeyResult::NONE;
}

// The format's own keys. A key code of 0 is an unused slot: no key sends it.
KeyResult RunFormatKeys()
{
    const TileFormat& format = CurrentTileFormat();
    for (int i = 0; i < FORMAT_KEYS; ++i) {
        const uint8_t code = format.keyCodes[i];
        if (code == 0 || !KeyHeld(code))
            continue;
        if (!WaitForRelease(code))
            return KeyResult::QUIT;
        if (format.keyHandlers[i]) {
            format.keyHandlers[i]();
            // A format's key may write the ROM, as its store does.
            RecordChanges();
        }
        return KeyResult::ACTED;
    }
    return KeyResult::NONE;
}

// Ctrl+Z undoes the last change to the ROM; Ctrl+Y and Ctrl+Shift+Z redo
// it. Each acts once, when Z or Y is let go; the next frame shows the tiles.
KeyResult RunHistoryKeys()
{
    if (!CtrlHeld())
        return KeyResult::NONE;
    const uint8_t code = KeyHeld(KEY_Z) ? KEY_Z : KeyHeld(KEY_Y) ? KEY_Y : 0;
    if (code == 0)
        return KeyResult::NONE;
    const bool redo = code == KEY_Y || ShiftHeld();
    if (!WaitForRelease(code))
        return KeyResult::QUIT;
    if (redo)
        RedoChange();
    else
        UndoChange();
    return KeyResult::ACTED;
}

// Ctrl+D and K, after the format's keys, which may claim the same.
KeyResult RunBookmarkKeyStep()
{
    const BookmarkKeyResult result = RunBookmarkKeys();
    if (result == BOOKMARK_KEY_QUIT)
        return KeyResult::QUIT;
    return result == BOOKMARK_KEY_ACTED ? KeyResult::ACTED : KeyResult::NONE;
}

KeyResult FromEditingKeys(EditingKeyResult result)
{
    if (result == EDITING_KEY_QUIT)
        return KeyResult::QUIT;
    return result == EDITING_KEY_ACTED ? KeyResult::ACTED : KeyResult::NONE;
}

// The wheel's notches since the last frame, a line of tiles each.
void ScrollByWheel()
{
    if (const int32_t notches = TakeMouseWheel(); notches != 0)
        MoveOffset(int64_t{notches} * CurrentTileFormat().lineBytes());
}

void ClampColors()
{
    const int32_t maxColor = CurrentTileFormat().maxColor;
    if (LeftColor > maxColor)
        LeftColor = 0;
    if (RightColor > maxColor)
        RightColor = 0;
}

}  // namespace

bool WaitForKeyRelease(uint8_t code)
{
    return WaitForRelease(code);
}

void ClampRomOffset()
{
    if (RomOffset < 0)
        RomOffset = 0;
    const int64_t last = int64_t{RomSize} - CurrentTileFormat().pageBytes();
    if (RomOffset > last)
        RomOffset = last < 0 ? 0 : static_cast<int32_t>(last);
}

int EditorKeys()
{
    if (TypedKeysEndPick())
        EndTilePick();
    // A closed window ends the program as Esc does; with unsaved changes
    // both ask first, and after No the frames go on.
    if (HostCloseRequested())
        return QuitConfirmed() ? 0 : 1;
    ScrollByWheel();
    KeyResult result = FromEditingKeys(RunCtrlViewKeys());
    if (result == KeyResult::NONE)
        result = RunViewKeys();
    if (result == KeyResult::NONE)
        result = RunHistoryKeys();
    if (result == KeyResult::NONE)
        result = RunFormatKeys();
    if (result == KeyResult::NONE)
        result = RunBookmarkKeyStep();
    if (result == KeyResult::NONE)
        result = FromEditingKeys(RunEditingKeys());
    if (result == KeyResult::NONE && KeyHeld(KEY_ESC)) {
        WaitForRelease(KEY_ESC);
        // In a packed block Esc leaves it as U does.
        if (!PackedBlockOpen())
            return QuitConfirmed() ? 0 : 1;
        PackedBlockKey();
    }
    if (result == KeyResult::QUIT)
        return QuitConfirmed() ? 0 : 1;
    ClampRomOffset();
    ClampColors();
    return 1;
}
