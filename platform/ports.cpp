#include "platform/ports.h"

#include <array>

// A program that drives the bus needs the machine powered on; naming the
// power-on keeps platform/machine.cpp in the link of every such program.
extern const bool MachinePoweredOn;
[[gnu::used]] static const bool* const PowerOnAnchor = &MachinePoweredOn;

namespace {

struct PortClaim {
    PortReader reader = nullptr;
    PortWriter writer = nullptr;
};

std::array<PortClaim, 0x10000> Claims;

}  // namespace

void ClaimPort(uint16_t port, PortReader reader, PortWriter writer)
{
    Claims[port] = {reader, writer};
}

uint8_t InPortByte(uint16_t port)
{
    const PortClaim& claim = Claims[port];
    return claim.reader ? claim.reader(port) : 0xFF;
}

void OutPortByte(uint16_t port, uint8_t value)
{
    const PortClaim& claim = Claims[port];
    if (claim.writer)
        claim.writer(port, value);
}

void ResetPortBus()
{
    Claims.fill({});
}
