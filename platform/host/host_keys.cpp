#include "platform/host/host_keys.h"

#include <algorithm>
#include <array>
#include <deque>

#include "platform/keyboard_controller.h"

namespace {

constexpr size_t LONGEST_SEQUENCE = 6;

struct KeyChange {
    uint8_t keyCode;  // 0: a sequence that is not tracked
    bool pressed;
    // A sequence of its own; none (0 bytes): the key's make or break code.
    uint8_t count;
    std::array<uint8_t, LONGEST_SEQUENCE> bytes;
};

std::deque<KeyChange> Waiting;
// Keys down as the controller has had them.
std::array<HeldDown, 256> Keys{};

// Whether the change must wait: a release the program has not yet seen held.
bool MustWait(const KeyChange& change)
{
    return change.keyCode != 0 && !change.pressed && ReleaseMustWait(Keys[change.keyCode]);
}

void Pass(const KeyChange& change)
{
    if (change.keyCode != 0)
        NoteDownOrUp(Keys[change.keyCode], change.pressed);
    if (change.count == 0)
        SendKey(change.keyCode, change.pressed);
    for (uint8_t i = 0; i < change.count; ++i)
        SendScanCode(change.bytes[i]);
}

void Queue(const KeyChange& change)
{
    Waiting.push_back(change);
    PassHeldHostKeys();
}

}  // namespace

void SendHostKey(uint8_t keyCode, bool pressed)
{
    Queue({keyCode, pressed, 0, {}});
}

void SendHostKeyBytes(uint8_t keyCode, bool pressed, const uint8_t* bytes, size_t count)
{
    KeyChange change{keyCode, pressed, static_cast<uint8_t>(std::min(count, LONGEST_SEQUENCE)), {}};
    std::copy(bytes, bytes + change.count, change.bytes.begin());
    Queue(change);
}

void PassHeldHostKeys()
{
    while (!Waiting.empty() && !MustWait(Waiting.front())) {
        KeyChange change = Waiting.front();
        Waiting.pop_front();
        Pass(change);
    }
}

void ForgetHeldHostKeys()
{
    Waiting.clear();
    Keys.fill({});
}
