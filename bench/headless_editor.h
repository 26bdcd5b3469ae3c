// The editor as kelp's main leaves it, for the benchmarks that time its
// frames in this process: a fresh machine, the headless back end drawing
// frames as fast as they come, the ROM loaded and the scratch buffer.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

#include "editor/dialogs/desktop.h"
#include "editor/editor_session.h"
#include "editor/editor_state.h"
#include "gfx/display/error.h"
#include "platform/host/headless/headless_pacing.h"
#include "platform/host/host.h"
#include "platform/machine.h"
#include "platform/memory.h"

// The editor before the screen's start-up, on `rom`.
inline void LoadEditor(const std::vector<uint8_t>& rom)
{
    ResetMachine();
    ChooseHost("headless");
    // Frames as fast as they come, not at the display's pace.
    PaceHeadlessClock(false);
    ErrorMode |= ERROR_MODE_FATAL;
    RomData = static_cast<uint8_t*>(AllocateMemory(rom.size()));
    std::memcpy(RomData, rom.data(), rom.size());
    RomSize = static_cast<int32_t>(rom.size());
    ScratchBuffer = static_cast<uint8_t*>(AllocateMemory(SCRATCH_BUFFER_SIZE));
}

// Ends the screen LoadEditor's caller started and frees what it loaded.
inline void StopEditor()
{
    StopEditorScreen();
    DestroyDesktop(MainDesktop);
    MainDesktop = nullptr;
    FreeMemory(RomData);
    FreeMemory(ScratchBuffer);
    RomData = ScratchBuffer = nullptr;
    ChooseHost("");
}
