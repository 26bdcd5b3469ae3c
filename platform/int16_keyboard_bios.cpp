// Keyboard BIOS model, interrupt 16h: the type-ahead buffer. See
// platform/int16_keyboard_bios.h for the functions it answers.
#include "platform/int16_keyboard_bios.h"

#include <array>

#include "platform/idle.h"
#include "platform/int09_keyboard_bios.h"
#include "platform/interrupts.h"
#include "platform/machine.h"

namespace {

// A ring of one more word than it holds, as the BIOS's: head == tail is empty.
constexpr int RING_WORDS = KEYBOARD_BIOS_BUFFER_KEYS + 1;

constinit std::array<uint16_t, RING_WORDS> Ring{};
constinit int Head = 0;  // the next keystroke to read
constinit int Tail = 0;  // where the next stored keystroke goes

bool Empty()
{
    return Head == Tail;
}

void KeyboardBios(Registers& regs)
{
    switch (regs.ah) {
    case KEYBOARD_BIOS_READ:
        while (Empty())
            IdleWait();
        regs.ax = Ring[Head];
        Head = (Head + 1) % RING_WORDS;
        break;
    case KEYBOARD_BIOS_CHECK:
        if (Empty()) {
            regs.flags |= FLAG_ZERO;
        } else {
            regs.flags &= static_cast<uint16_t>(~FLAG_ZERO);
            regs.ax = Ring[Head];
        }
        break;
    case KEYBOARD_BIOS_STORE:
        regs.al = StoreKeystroke(regs.cx) ? 0 : 1;
        break;
    default:
        break;
    }
}

}  // namespace

bool StoreKeystroke(uint16_t keystroke)
{
    if ((Tail + 1) % RING_WORDS == Head)
        return false;
    Ring[Tail] = keystroke;
    Tail = (Tail + 1) % RING_WORDS;
    return true;
}

void ResetKeyboardBios()
{
    Head = Tail = 0;
    ResetBiosKeyboardState();
    ClaimRealModeInterrupt(KEYBOARD_BIOS_INTERRUPT, KeyboardBios);
}
