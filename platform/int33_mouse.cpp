#include "platform/int33_mouse.h"

#include <array>
#include <cstdlib>
#include <cstring>

#include "platform/dpmi.h"
#include "platform/interrupts.h"
#include "platform/machine.h"

namespace {

constexpr int32_t DEFAULT_MAX_X = 639;
constexpr int32_t DEFAULT_MAX_Y = 199;
constexpr uint16_t DEFAULT_MICKEYS_X = 8;
constexpr uint16_t DEFAULT_MICKEYS_Y = 16;

struct Packet {
    int32_t x, y;
    uint16_t buttons;
    int8_t wheel;  // notches turned in this packet
};

constexpr uint16_t EVENT_WHEEL = 0x80;
// What function 0011h answers for a driver with a wheel.
constexpr uint16_t WHEEL_SIGNATURE = 0x574D;

MouseDriverState Driver{};
// What the host last reported, whether or not the driver has taken it yet.
Packet Host{};
std::array<Packet, MOUSE_PACKET_QUEUE> Packets{};
int PacketCount = 0;

int32_t Clamp(int32_t value, int32_t low, int32_t high)
{
    return value < low ? low : value > high ? high : value;
}

void KeepPointerInRange()
{
    Driver.x = Clamp(Driver.x, Driver.minX, Driver.maxX);
    Driver.y = Clamp(Driver.y, Driver.minY, Driver.maxY);
}

// Centres the pointer at (320, 100). The host's last report and the queued packets are left alone.
void ResetDriverState()
{
    Driver.minX = 0;
    Driver.maxX = DEFAULT_MAX_X;
    Driver.minY = 0;
    Driver.maxY = DEFAULT_MAX_Y;
    Driver.x = (DEFAULT_MAX_X + 1) / 2;
    Driver.y = (DEFAULT_MAX_Y + 1) / 2;
    Driver.buttons = 0;
    Driver.mickeysX = DEFAULT_MICKEYS_X;
    Driver.mickeysY = DEFAULT_MICKEYS_Y;
    Driver.eventMask = 0;
    Driver.handlerSegment = 0;
    Driver.handlerOffset = 0;
    ++Driver.resets;
}

// Sorts a range's two ends, as drivers do when they come the wrong way round.
void SetRange(int32_t* min, int32_t* max, uint16_t a, uint16_t b)
{
    // The ends are signed: FFFFh is -1, not 65535.
    int32_t low = static_cast<int16_t>(a);
    int32_t high = static_cast<int16_t>(b);
    *min = low < high ? low : high;
    *max = low < high ? high : low;
    // A pointer outside the new range moves at once, without an event for the handler.
    KeepPointerInRange();
}

void MouseDriverService(Registers& regs)
{
    switch (regs.ax) {
    case 0x0000:
        ResetDriverState();
        regs.ax = 0xFFFF;
        regs.bx = 3;
        break;
    case 0x0004:
        Driver.x = static_cast<int16_t>(regs.cx);
        Driver.y = static_cast<int16_t>(regs.dx);
        KeepPointerInRange();
        break;
    case 0x0007:
        SetRange(&Driver.minX, &Driver.maxX, regs.cx, regs.dx);
        break;
    case 0x0008:
        SetRange(&Driver.minY, &Driver.maxY, regs.cx, regs.dx);
        break;
    case 0x000C:
        Driver.eventMask = regs.cx;
        Driver.handlerSegment = regs.es;
        Driver.handlerOffset = regs.dx;
        break;
    case 0x000F:
        Driver.mickeysX = regs.cx;
        Driver.mickeysY = regs.dx;
        break;
    case 0x0011:
        regs.ax = WHEEL_SIGNATURE;
        regs.cx = 1;
        break;
    }
}

// The event bits of one packet against the driver's state, which it then
// takes on.
uint16_t TakePacket(const Packet& packet, int32_t* movedX, int32_t* movedY)
{
    int32_t x = Clamp(packet.x, Driver.minX, Driver.maxX);
    int32_t y = Clamp(packet.y, Driver.minY, Driver.maxY);
    uint16_t events = 0;
    if (x != Driver.x || y != Driver.y)
        events |= 0x01;
    for (int button = 0; button < 3; ++button) {
        uint16_t bit = static_cast<uint16_t>(1 << button);
        bool was = Driver.buttons & bit;
        bool is = packet.buttons & bit;
        if (is != was)
            events |= static_cast<uint16_t>((is ? 0x02 : 0x04) << (2 * button));
    }
    if (packet.wheel != 0)
        events |= EVENT_WHEEL;
    *movedX = x - Driver.x;
    *movedY = y - Driver.y;
    Driver.x = x;
    Driver.y = y;
    Driver.buttons = packet.buttons;
    return events;
}

// The driver's interrupt service: every packet the device holds, in order.
void MouseDeviceService()
{
    int taken = 0;
    while (taken < PacketCount) {
        Packet packet = Packets[taken++];
        int32_t movedX = 0, movedY = 0;
        uint16_t events = TakePacket(packet, &movedX, &movedY);
        uint16_t wanted = events & Driver.eventMask;
        if (!wanted)
            continue;
        Registers regs{};
        regs.ax = wanted;
        regs.bx = static_cast<uint16_t>(Driver.buttons | static_cast<uint8_t>(packet.wheel) << 8);
        regs.cx = static_cast<uint16_t>(Driver.x);
        regs.dx = static_cast<uint16_t>(Driver.y);
        regs.si = static_cast<uint16_t>(movedX);
        regs.di = static_cast<uint16_t>(movedY);
        CallRealModeCallback(Driver.handlerSegment, Driver.handlerOffset, regs);
    }
    // Packets that came while the handler ran are kept for the next round.
    std::memmove(Packets.data(), Packets.data() + taken, (PacketCount - taken) * sizeof(Packet));
    PacketCount -= taken;
}

void SendPacket(int8_t wheel = 0)
{
    if (!Driver.present || PacketCount == MOUSE_PACKET_QUEUE)
        return;
    Packets[PacketCount] = Host;
    Packets[PacketCount++].wheel = wheel;
    RaiseInterrupt(MOUSE_DEVICE_INTERRUPT);
}

}  // namespace

void SendMouseMotion(int32_t x, int32_t y)
{
    if (x == Host.x && y == Host.y)
        return;
    Host.x = x;
    Host.y = y;
    SendPacket();
}

void SendMouseButton(MouseDeviceButton button, bool down)
{
    uint16_t bit = static_cast<uint16_t>(1 << button);
    uint16_t buttons = down ? (Host.buttons | bit) : (Host.buttons & ~bit);
    if (buttons == Host.buttons)
        return;
    Host.buttons = buttons;
    SendPacket();
}

void SendMouseWheel(int32_t notches)
{
    if (notches == 0)
        return;
    SendPacket(static_cast<int8_t>(Clamp(notches, -128, 127)));
}

const MouseDriverState& MouseDriverStatus()
{
    return Driver;
}

void ResetMouseDriver()
{
    const char* mouse = std::getenv("KELP_MOUSE");
    Driver = {};
    Driver.present = !(mouse && std::strcmp(mouse, "none") == 0);
    ResetDriverState();
    Driver.resets = 0;
    Host = {Driver.x, Driver.y, 0, 0};
    PacketCount = 0;
    if (!Driver.present)
        return;
    ClaimRealModeInterrupt(MOUSE_DRIVER_INTERRUPT, MouseDriverService);
    SetProtectedModeVector(MOUSE_DEVICE_INTERRUPT, MouseDeviceService);
}
