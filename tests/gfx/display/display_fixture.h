// The display tests' machine: the library freshly started on the headless
// back end, its errors non-fatal, the retrace wait on or off as the test
// wants, and the processor's MMX flag and the graphics mode put back after
// each test.
#pragma once
#include <cstdint>

#include "gfx/display/cpu.h"
#include "gfx/display/error.h"
#include "gfx/display/graphics_mode.h"
#include "platform/host/host.h"
#include "support/fresh_machine.h"

template <uint8_t RETRACE_SYNC>
class DisplayFixture : public FreshLibrary {
protected:
    void SetUp() override
    {
        ChooseHost("headless");
        FreshLibrary::SetUp();
        ErrorMode = 0;
        ErrorFlags = 0;
        RetraceSync = RETRACE_SYNC;
        savedMmx_ = CpuHasMmx;
    }
    void TearDown() override
    {
        CloseGraphicsMode();
        CpuHasMmx = savedMmx_;
        RetraceSync = 1;
        FreshLibrary::TearDown();
    }

private:
    uint8_t savedMmx_ = 0;
};
