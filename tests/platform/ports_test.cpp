/*
 * Checks how port reads and writes are routed to the callbacks that claimed a port, and what a
 * port without a callback does. The recording callbacks log accesses in `Seen`, which outlives a
 * test, so the tests that inspect it clear it first.
 */
#include "platform/ports.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/fresh_machine.h"

namespace {

using PortsTest = FreshMachine;

// An otherwise unused port range, so the device models' claims stay out of
// the way.
constexpr uint16_t TEST_PORT = 0x2F0;

// `value` is an int so that -1 lies outside the range of a written byte.
struct Access {
    uint16_t port;
    int value;  // -1 for a read
};
std::vector<Access> Seen;

uint8_t RecordRead(uint16_t port)
{
    Seen.push_back({port, -1});
    // The answer depends on the port, so a test can tell which one was asked for: 2F1h gives F1h.
    return static_cast<uint8_t>(port & 0xFF);
}

void RecordWrite(uint16_t port, uint8_t value)
{
    Seen.push_back({port, value});
}

TEST_F(PortsTest, UnclaimedPortReadsFFAndIgnoresWrites)
{
    OutPortByte(TEST_PORT, 0x12);
    EXPECT_EQ(InPortByte(TEST_PORT), 0xFF);
    EXPECT_EQ(InPortByte(0xFFFF), 0xFF);
}

TEST_F(PortsTest, ClaimedPortReachesItsDeviceWithThePortNumber)
{
    Seen.clear();
    ClaimPort(TEST_PORT, RecordRead, RecordWrite);
    ClaimPort(TEST_PORT + 1, RecordRead, RecordWrite);
    EXPECT_EQ(InPortByte(TEST_PORT + 1), (TEST_PORT + 1) & 0xFF);
    OutPortByte(TEST_PORT, 0x5A);
    ASSERT_EQ(Seen.size(), 2u);
    EXPECT_EQ(Seen[0].port, TEST_PORT + 1);
    EXPECT_EQ(Seen[0].value, -1);
    EXPECT_EQ(Seen[1].port, TEST_PORT);
    EXPECT_EQ(Seen[1].value, 0x5A);
}

TEST_F(PortsTest, HalfClaimedPortBehavesAsEmptyOnTheOtherSide)
{
    Seen.clear();
    ClaimPort(TEST_PORT, nullptr, RecordWrite);
    EXPECT_EQ(InPortByte(TEST_PORT), 0xFF);
    // The new claim replaces both sides. If it only added the reader, the old writer would still
    // record the write below.
    ClaimPort(TEST_PORT, RecordRead, nullptr);
    OutPortByte(TEST_PORT, 1);
    EXPECT_TRUE(Seen.empty());
}

TEST_F(PortsTest, LaterClaimReplacesTheEarlier)
{
    ClaimPort(TEST_PORT, [](uint16_t) -> uint8_t { return 1; }, nullptr);
    ClaimPort(TEST_PORT, [](uint16_t) -> uint8_t { return 2; }, nullptr);
    EXPECT_EQ(InPortByte(TEST_PORT), 2);
}

// A test's claims do not leak into the next test; the device models claim
// their own ports again at power-on.
TEST_F(PortsTest, MachineResetDropsClaimsAndPowersTheDevicesOnAgain)
{
    ClaimPort(TEST_PORT, RecordRead, RecordWrite);
    ClaimPort(0x61, RecordRead, RecordWrite);
    ResetMachine();
    // Cleared after the reset, so only the two accesses to 61h below could fill it.
    Seen.clear();
    EXPECT_EQ(InPortByte(TEST_PORT), 0xFF);
    OutPortByte(0x61, 0x80);
    InPortByte(0x61);
    EXPECT_TRUE(Seen.empty());
}

}  // namespace
