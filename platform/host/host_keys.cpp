#include "platform/host/host_keys.h"

#include <algorithm>
#include <array>
#include <deque>

#include "platform/idle.h"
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
// Keys down as the controller has had them, and the count of looks and the
// tick at the time each went down.
struct DownKey {
    bool down = false;
    uint64_t polls = 0;
    uint64_t tick = 0;
};
std::array<DownKey, 256> Keys{};

// Whether the change must wait: a release of a key that went down after the
// program last looked at its input, not long ago.
bool MustWait(const KeyChange& change)
{
    if (change.keyCode == 0 || change.pressed)
        return false;
    const DownKey& key = Keys[change.keyCode];
    return key.down && key.polls == InputPolls() && MachineTicks() < key.tick + RELEASE_WAIT_TICKS;
}

void Pass(const KeyChange& change)
{
    if (change.keyCode != 0) {
        DownKey& key = Keys[change.keyCode];
        // A repeat of a key already down keeps the time of its first press.
        if (change.pressed && !key.down)
            key = {true, InputPolls(), MachineTicks()};
        key.down = change.pressed;
    }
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
