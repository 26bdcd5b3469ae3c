// The readers of the key queue. The handler writes the slots and the write
// index; only these advance the read index, with interrupts disabled.
#include "gfx/input/keyboard.h"

#include "platform/host/host.h"
#include "platform/idle.h"
#include "platform/interrupts.h"

namespace {

// Waits with interrupts enabled until a code is queued. False when the host
// asked the program to end first: the caller then answers Esc, which every
// key loop of the program takes as "leave".
bool WaitForKey()
{
    while (KeysWaiting() == 0) {
        if (HostCloseRequested())
            return false;
        IdleWait();
    }
    return true;
}

int TakeKeyCode()
{
    KeyboardData& k = KeyboardBlock;
    DisableInterrupts();
    int code = k.keyQueue[k.readIndex];
    k.readIndex = (k.readIndex + 1) & 0xFF;
    EnableInterrupts();
    return code;
}

}  // namespace

void FlushKeys()
{
    KeyboardBlock.readIndex = KeyboardBlock.writeIndex;
}

int KeysWaiting()
{
    return static_cast<int>((KeyboardBlock.writeIndex - KeyboardBlock.readIndex) & 0xFF);
}

int ReadKeyCode()
{
    if (!WaitForKey())
        return KEY_ESC;
    return TakeKeyCode();
}

int ReadKey()
{
    for (;;) {
        int code = ReadKeyCode();
        if (code == KEY_LEFT_SHIFT || code == KEY_RIGHT_SHIFT)
            continue;
        bool shifted = KeyState[KEY_LEFT_SHIFT] || KeyState[KEY_RIGHT_SHIFT];
        return shifted ? KeyToAsciiShifted[code] : KeyToAscii[code];
    }
}

void PushKeyCode(int code)
{
    KeyboardData& k = KeyboardBlock;
    DisableInterrupts();
    k.keyQueue[k.writeIndex] = static_cast<uint8_t>(code);
    k.writeIndex = (k.writeIndex + 1) & 0xFF;
    if (k.writeIndex == k.readIndex)
        k.writeIndex = (k.writeIndex - 1) & 0xFF;
    EnableInterrupts();
}
