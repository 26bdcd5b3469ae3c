// The main view's keys of editing: the tools of the edit grid (H and V flip
// it, R turns it, Ctrl with an arrow shifts it a cell), the pick's size (B),
// the palette from the ROM (P), the desktop's clipboard (Ctrl+C, Ctrl+V)
// and the keys of the menu's commands (F1 Help, Ctrl+S Save, Ctrl+G Goto,
// Ctrl+O Load Pal). Each acts once, when its key is let go, with Ctrl held
// for the Ctrl keys and not for the others. A key the current format claims
// goes to the format: these are tested after its keys, but for Ctrl with an
// arrow and Ctrl+S, whose keys are the view's own (the arrows move it, S
// opens a scene), which are tested before the view's.
//
// Implemented in editor/editing/editing_keys.cpp.
#pragma once
#include <cstdint>

enum EditingKeyResult {
    EDITING_KEY_NONE,   // none of them is held
    EDITING_KEY_ACTED,  // one was let go and acted
    EDITING_KEY_QUIT,   // the program was asked to end while one was held
};

// Ctrl with an arrow, Ctrl+S: before the view's keys.
EditingKeyResult RunCtrlViewKeys();
// The others: after the format's own keys.
EditingKeyResult RunEditingKeys();

// Whether a key typed with Ctrl held (or not) is one of them: such a key
// leaves the picked tile picked.
bool IsEditingKey(uint8_t code, bool ctrl);
