// Keys by position: each SDL scancode (the key's place on a US keyboard,
// whatever the host's layout) becomes the set-1 code of the key in that
// place. Auto-repeat arrives as more key-down events and sends the make code
// again, as a PC keyboard's typematic repeat does. Keys and the mouse go
// through the host's paths (platform/host/host_keys.h, host_mouse.h), so a
// tap or a click shorter than a frame is still seen.
#include "platform/host/sdl/sdl_input.h"

#include "platform/host/host.h"
#include "platform/host/host_keys.h"
#include "platform/host/host_mouse.h"
#include "platform/host/pc_keys.h"
#include "platform/host/sdl/sdl_video.h"

namespace {

struct HostKey {
    SDL_Scancode scancode;
    PcKey key;
};

constexpr HostKey HOST_KEYS[] = {
    {SDL_SCANCODE_ESCAPE, PC_KEY_ESC},
    {SDL_SCANCODE_1, PC_KEY_1}, {SDL_SCANCODE_2, PC_KEY_2}, {SDL_SCANCODE_3, PC_KEY_3},
    {SDL_SCANCODE_4, PC_KEY_4}, {SDL_SCANCODE_5, PC_KEY_5}, {SDL_SCANCODE_6, PC_KEY_6},
    {SDL_SCANCODE_7, PC_KEY_7}, {SDL_SCANCODE_8, PC_KEY_8}, {SDL_SCANCODE_9, PC_KEY_9},
    {SDL_SCANCODE_0, PC_KEY_0}, {SDL_SCANCODE_MINUS, PC_KEY_MINUS},
    {SDL_SCANCODE_EQUALS, PC_KEY_EQUALS}, {SDL_SCANCODE_BACKSPACE, PC_KEY_BACKSPACE},
    {SDL_SCANCODE_TAB, PC_KEY_TAB},
    {SDL_SCANCODE_Q, PC_KEY_Q}, {SDL_SCANCODE_W, PC_KEY_W}, {SDL_SCANCODE_E, PC_KEY_E},
    {SDL_SCANCODE_R, PC_KEY_R}, {SDL_SCANCODE_T, PC_KEY_T}, {SDL_SCANCODE_Y, PC_KEY_Y},
    {SDL_SCANCODE_U, PC_KEY_U}, {SDL_SCANCODE_I, PC_KEY_I}, {SDL_SCANCODE_O, PC_KEY_O},
    {SDL_SCANCODE_P, PC_KEY_P}, {SDL_SCANCODE_LEFTBRACKET, PC_KEY_LEFT_BRACKET},
    {SDL_SCANCODE_RIGHTBRACKET, PC_KEY_RIGHT_BRACKET}, {SDL_SCANCODE_RETURN, PC_KEY_ENTER},
    {SDL_SCANCODE_LCTRL, PC_KEY_LEFT_CTRL},
    {SDL_SCANCODE_A, PC_KEY_A}, {SDL_SCANCODE_S, PC_KEY_S}, {SDL_SCANCODE_D, PC_KEY_D},
    {SDL_SCANCODE_F, PC_KEY_F}, {SDL_SCANCODE_G, PC_KEY_G}, {SDL_SCANCODE_H, PC_KEY_H},
    {SDL_SCANCODE_J, PC_KEY_J}, {SDL_SCANCODE_K, PC_KEY_K}, {SDL_SCANCODE_L, PC_KEY_L},
    {SDL_SCANCODE_SEMICOLON, PC_KEY_SEMICOLON}, {SDL_SCANCODE_APOSTROPHE, PC_KEY_APOSTROPHE},
    {SDL_SCANCODE_GRAVE, PC_KEY_GRAVE}, {SDL_SCANCODE_LSHIFT, PC_KEY_LEFT_SHIFT},
    {SDL_SCANCODE_BACKSLASH, PC_KEY_BACKSLASH},
    {SDL_SCANCODE_Z, PC_KEY_Z}, {SDL_SCANCODE_X, PC_KEY_X}, {SDL_SCANCODE_C, PC_KEY_C},
    {SDL_SCANCODE_V, PC_KEY_V}, {SDL_SCANCODE_B, PC_KEY_B}, {SDL_SCANCODE_N, PC_KEY_N},
    {SDL_SCANCODE_M, PC_KEY_M}, {SDL_SCANCODE_COMMA, PC_KEY_COMMA},
    {SDL_SCANCODE_PERIOD, PC_KEY_PERIOD}, {SDL_SCANCODE_SLASH, PC_KEY_SLASH},
    {SDL_SCANCODE_RSHIFT, PC_KEY_RIGHT_SHIFT}, {SDL_SCANCODE_KP_MULTIPLY, PC_KEY_KEYPAD_MULTIPLY},
    {SDL_SCANCODE_LALT, PC_KEY_LEFT_ALT}, {SDL_SCANCODE_SPACE, PC_KEY_SPACE},
    {SDL_SCANCODE_CAPSLOCK, PC_KEY_CAPS_LOCK},
    {SDL_SCANCODE_F1, PC_KEY_F1}, {SDL_SCANCODE_F2, PC_KEY_F2}, {SDL_SCANCODE_F3, PC_KEY_F3},
    {SDL_SCANCODE_F4, PC_KEY_F4}, {SDL_SCANCODE_F5, PC_KEY_F5}, {SDL_SCANCODE_F6, PC_KEY_F6},
    {SDL_SCANCODE_F7, PC_KEY_F7}, {SDL_SCANCODE_F8, PC_KEY_F8}, {SDL_SCANCODE_F9, PC_KEY_F9},
    {SDL_SCANCODE_F10, PC_KEY_F10}, {SDL_SCANCODE_F11, PC_KEY_F11}, {SDL_SCANCODE_F12, PC_KEY_F12},
    {SDL_SCANCODE_NUMLOCKCLEAR, PC_KEY_NUM_LOCK}, {SDL_SCANCODE_SCROLLLOCK, PC_KEY_SCROLL_LOCK},
    {SDL_SCANCODE_KP_7, PC_KEY_KEYPAD_7}, {SDL_SCANCODE_KP_8, PC_KEY_KEYPAD_8},
    {SDL_SCANCODE_KP_9, PC_KEY_KEYPAD_9}, {SDL_SCANCODE_KP_MINUS, PC_KEY_KEYPAD_MINUS},
    {SDL_SCANCODE_KP_4, PC_KEY_KEYPAD_4}, {SDL_SCANCODE_KP_5, PC_KEY_KEYPAD_5},
    {SDL_SCANCODE_KP_6, PC_KEY_KEYPAD_6}, {SDL_SCANCODE_KP_PLUS, PC_KEY_KEYPAD_PLUS},
    {SDL_SCANCODE_KP_1, PC_KEY_KEYPAD_1}, {SDL_SCANCODE_KP_2, PC_KEY_KEYPAD_2},
    {SDL_SCANCODE_KP_3, PC_KEY_KEYPAD_3}, {SDL_SCANCODE_KP_0, PC_KEY_KEYPAD_0},
    {SDL_SCANCODE_KP_PERIOD, PC_KEY_KEYPAD_PERIOD},
    {SDL_SCANCODE_NONUSBACKSLASH, PC_KEY_EXTRA_BACKSLASH},
    // The keys sent with the 0xE0 prefix.
    {SDL_SCANCODE_KP_ENTER, PC_KEY_KEYPAD_ENTER}, {SDL_SCANCODE_RCTRL, PC_KEY_RIGHT_CTRL},
    {SDL_SCANCODE_KP_DIVIDE, PC_KEY_KEYPAD_DIVIDE}, {SDL_SCANCODE_RALT, PC_KEY_RIGHT_ALT},
    {SDL_SCANCODE_HOME, PC_KEY_HOME}, {SDL_SCANCODE_UP, PC_KEY_UP},
    {SDL_SCANCODE_PAGEUP, PC_KEY_PAGE_UP}, {SDL_SCANCODE_LEFT, PC_KEY_LEFT},
    {SDL_SCANCODE_RIGHT, PC_KEY_RIGHT}, {SDL_SCANCODE_END, PC_KEY_END},
    {SDL_SCANCODE_DOWN, PC_KEY_DOWN}, {SDL_SCANCODE_PAGEDOWN, PC_KEY_PAGE_DOWN},
    {SDL_SCANCODE_INSERT, PC_KEY_INSERT}, {SDL_SCANCODE_DELETE, PC_KEY_DELETE},
    {SDL_SCANCODE_LGUI, PC_KEY_LEFT_WINDOWS}, {SDL_SCANCODE_RGUI, PC_KEY_RIGHT_WINDOWS},
    {SDL_SCANCODE_APPLICATION, PC_KEY_MENU},
};

// Print Screen's code in the held-key table: the E0 37 of its sequences.
constexpr uint8_t PRINT_SCREEN_KEY = 0xB7;

template <size_t N>
void SendBytes(uint8_t keyCode, bool pressed, const uint8_t (&bytes)[N])
{
    SendHostKeyBytes(keyCode, pressed, bytes, N);
}

void TranslateKey(const SDL_KeyboardEvent& event)
{
    bool pressed = event.type == SDL_KEYDOWN;
    SDL_Scancode scancode = event.keysym.scancode;
    if (scancode == SDL_SCANCODE_PRINTSCREEN) {
        if (pressed)
            SendBytes(PRINT_SCREEN_KEY, true, PRINT_SCREEN_MAKE);
        else
            SendBytes(PRINT_SCREEN_KEY, false, PRINT_SCREEN_BREAK);
        return;
    }
    if (scancode == SDL_SCANCODE_PAUSE) {
        // Pause sends its whole sequence when pressed and nothing more.
        if (pressed && !event.repeat)
            SendBytes(0, true, PAUSE_MAKE);
        return;
    }
    for (const HostKey& key : HOST_KEYS) {
        if (key.scancode == scancode) {
            SendHostKey(key.key, pressed);
            return;
        }
    }
}

// The pointer at window point (wx, wy), in driver units: twice the picture
// column, the picture row. Points on the bars around the picture count as
// its nearest edge; with no picture on show the pointer stays.
void TranslatePointer(int wx, int wy)
{
    int px = -1, py = -1;
    SdlWindowToPicture(wx, wy, &px, &py);
    if (px >= 0 && py >= 0)
        SendHostMouseMotion(2 * px, py);
}

void TranslateButton(const SDL_MouseButtonEvent& event)
{
    MouseDeviceButton button;
    switch (event.button) {
    case SDL_BUTTON_LEFT:
        button = MOUSE_DEVICE_LEFT;
        break;
    case SDL_BUTTON_RIGHT:
        button = MOUSE_DEVICE_RIGHT;
        break;
    case SDL_BUTTON_MIDDLE:
        button = MOUSE_DEVICE_MIDDLE;
        break;
    default:
        return;
    }
    TranslatePointer(event.x, event.y);
    SendHostMouseButton(button, event.type == SDL_MOUSEBUTTONDOWN);
}

// SDL counts a wheel's notches away from the user as positive, unless the
// system has the direction flipped; the mouse's device counts them toward.
void TranslateWheel(const SDL_MouseWheelEvent& event)
{
    const int away = event.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.y : event.y;
    SendHostMouseWheel(-away);
}

}  // namespace

void TranslateSdlInputEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        TranslateKey(event.key);
        break;
    case SDL_MOUSEMOTION:
        TranslatePointer(event.motion.x, event.motion.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        TranslateButton(event.button);
        break;
    case SDL_MOUSEWHEEL:
        TranslateWheel(event.wheel);
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE)
            RequestHostClose();
        break;
    }
}
