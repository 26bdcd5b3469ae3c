// The input script read into steps (shared by the reading and the running
// half of the script, not part of the back end's interface). Every step takes
// one tick but a wait, which takes its count.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/int33_mouse.h"

enum ScriptAction : uint8_t {
    SCRIPT_KEY,     // `code` pressed or released (`down`)
    SCRIPT_MOVE,    // the pointer to screen pixel (x, y)
    SCRIPT_BUTTON,  // `button` down or up
    SCRIPT_WAIT,    // `ticks` ticks without input
    SCRIPT_SHOT,    // the picture on display to `path`
    SCRIPT_CLOSE,
    SCRIPT_WHEEL,   // the wheel turned `notches` (toward the user when positive)
    SCRIPT_CLIPBOARD_PUT,  // the clipboard holds the bytes of `path`, a picture or `text`
    SCRIPT_CLIPBOARD_GET,  // what the clipboard holds, the picture or the `text`, to `path`
};

struct ScriptStep {
    ScriptAction action = SCRIPT_WAIT;
    int line = 0;
    uint8_t code = 0;
    bool down = false;
    MouseDeviceButton button = MOUSE_DEVICE_LEFT;
    int32_t x = 0, y = 0;
    uint64_t ticks = 0;
    std::string path;
    int32_t notches = 0;
    bool text = false;
};

struct ScriptError {
    int line;
    std::string reason;
    std::string text;
};

// The steps of a script's text, in order. False at the first line that
// cannot be read, with its number, what is wrong and the line itself.
bool ParseInputScript(std::string_view text, std::vector<ScriptStep>* steps, ScriptError* error);
