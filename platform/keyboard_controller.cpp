#include "platform/keyboard_controller.h"

#include <array>

#include "platform/int09_keyboard_bios.h"
#include "platform/interrupts.h"
#include "platform/machine.h"
#include "platform/ports.h"

namespace {

// A ring of bytes from the keyboard; the front one is in the output buffer.
std::array<uint8_t, KEYBOARD_FIFO_SIZE> Fifo{};
int Front = 0;
int Count = 0;
uint8_t LastRead = 0;
// The front byte has raised its interrupt and has not been read yet.
bool OutputFull = false;

void DropFront()
{
    Front = (Front + 1) % KEYBOARD_FIFO_SIZE;
    --Count;
}

// Puts the front byte in the output buffer and asserts the interrupt line.
// Without a handler of the program's the BIOS's own interrupt 9 service
// takes the bytes and types them into the keyboard BIOS's buffer.
void PresentFront()
{
    if (!GetProtectedModeVector(KEYBOARD_INTERRUPT)) {
        while (Count > 0) {
            LastRead = Fifo[Front];
            DropFront();
            BiosKeyboardInterrupt(LastRead);
        }
        OutputFull = false;
        return;
    }
    if (Count == 0 || OutputFull)
        return;
    OutputFull = true;
    RaiseInterrupt(KEYBOARD_INTERRUPT);
}

uint8_t ReadData(uint16_t)
{
    if (!OutputFull)
        return LastRead;
    LastRead = Fifo[Front];
    DropFront();
    OutputFull = false;
    PresentFront();
    return LastRead;
}

}  // namespace

void SendScanCode(uint8_t byte)
{
    if (Count == KEYBOARD_FIFO_SIZE)
        return;
    Fifo[(Front + Count) % KEYBOARD_FIFO_SIZE] = byte;
    ++Count;
    // Back ends send at wait points, never inside a handler: a byte still
    // unread with no request held lost its request (the vector was empty
    // when it came due), so the line is asserted again.
    if (OutputFull && !InterruptPending(KEYBOARD_INTERRUPT))
        OutputFull = false;
    PresentFront();
}

void SendKey(uint8_t keyCode, bool pressed)
{
    if (keyCode & 0x80)
        SendScanCode(SCAN_CODE_EXTENDED);
    uint8_t scanCode = keyCode & 0x7F;
    SendScanCode(pressed ? scanCode : static_cast<uint8_t>(scanCode | SCAN_CODE_BREAK));
}

int ScanCodesWaiting()
{
    return Count;
}

void ResetKeyboardController()
{
    Fifo.fill(0);
    Front = 0;
    Count = 0;
    LastRead = 0;
    OutputFull = false;
    ClaimPort(KEYBOARD_DATA_PORT, ReadData, nullptr);
}
