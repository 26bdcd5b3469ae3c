// What the VESA tests share: the library freshly started on a machine with
// a model card of the test's choosing, the cards they vary, and readings of
// the video BIOS's log (the VBE calls made, the window positions set).
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gfx/display/display_fixture.h"
#include "platform/video_card.h"

// Without the retrace wait, so frames go as fast as the copies.
class VesaTest : public DisplayFixture<0> {};

// The standard card with another extension version, window granularity or
// memory.
inline VideoCard CardWith(uint16_t version, uint16_t granularity = 64,
                          uint32_t memory = VIDEO_CARD_STANDARD_MEMORY)
{
    VideoCard card = StandardVideoCard();
    card.vbeVersion = version;
    card.windowGranularity = granularity;
    card.memoryBytes = memory;
    return card;
}

// The standard card whose modes have no linear frame buffer.
inline VideoCard CardWithoutLfb()
{
    VideoCard card = StandardVideoCard();
    for (VideoCardMode& mode : card.modes)
        mode.linear = false;
    return card;
}

// The AX of every interrupt 10h call of the extension (AH = 4Fh).
inline std::vector<uint16_t> VbeFunctionsCalled()
{
    std::vector<uint16_t> functions;
    for (const VideoBiosCall& call : VideoBiosCalls())
        if (!call.nearCall && call.ax >> 8 == 0x4F)
            functions.push_back(call.ax);
    return functions;
}

inline int CallsOf(uint16_t ax)
{
    int count = 0;
    for (uint16_t function : VbeFunctionsCalled())
        count += function == ax;
    return count;
}

// The window positions set, in order, and whether through the
// protected-mode routine.
inline std::vector<uint16_t> WindowPositions()
{
    std::vector<uint16_t> positions;
    for (const BankSwitch& bankSwitch : BankSwitches())
        positions.push_back(bankSwitch.position);
    return positions;
}

inline std::string ModeName(int driver, int width, int height, int depth)
{
    return "driver " + std::to_string(driver) + " " + std::to_string(width) + "x" + std::to_string(height) + "x" +
           std::to_string(depth);
}
