// The end of an extension that faulted: its slot, the view, the report.
#include <cstdio>
#include <deque>
#include <string>

#include "editor/extensions/extension_loader.h"
#include "editor/extensions/extension_slots.h"

bool EchoExtensionFaults = true;

namespace {

constexpr int FIRST_BUILTIN_FORMAT = 1;  // "1BPP"

// Faults not yet shown in a message box, oldest first.
std::deque<ExtensionFault> PendingFaults;

// The timeout's message names the guest's limit.
static_assert(GUEST_CALL_LIMIT_SECONDS == 2, "say the new limit in FaultKind");

const char* FaultKind(GuestFault fault)
{
    switch (fault) {
    case GUEST_FAULT_MEMORY:
        return "access outside its memory";
    case GUEST_FAULT_INSTRUCTION:
        return "invalid instruction";
    case GUEST_FAULT_EXCEPTION:
        return "processor exception";
    case GUEST_FAULT_TIMEOUT:
        return "ran longer than 2 seconds";
    case GUEST_FAULT_SERVICE:
        return "bad memory given to a service";
    case GUEST_FAULT_ENGINE:
        return "code the emulator cannot run";
    case GUEST_FAULT_OUT_OF_MEMORY:
        return "out of memory";
    case GUEST_FAULT_STOPPED:
    case GUEST_OK:
    case GUEST_FAULT_KINDS:
        break;
    }
    return "stopped without returning";
}

}  // namespace

uint32_t CallExtension(int slot, uint32_t address, const uint32_t* arguments, int count)
{
    uint32_t result = 0;
    const GuestFault fault = CallGuestHost(&ExtensionSlots[slot].host, address, arguments, count, &result);
    if (fault == GUEST_OK)
        return result;
    EndExtension(slot, fault);
    return 0;
}

void EndExtension(int slot, GuestFault fault)
{
    ExtensionSlot& state = ExtensionSlots[slot];
    if (!state.live)
        return;
    state.live = false;
    // A caller further up may still hold the slot's record and call on
    // through it: the ended record's handlers do nothing.
    FormatTable[slot] = state.previous.draw ? state.previous : EndedExtensionFormat(slot);
    if (CurrentFormat == slot)
        CurrentFormat = FIRST_BUILTIN_FORMAT;
    if (EchoExtensionFaults)
        std::fprintf(stderr, "%s: %s: %s.\n", EXTENSION_FAULT_TITLE, state.file, FaultKind(fault));
    PendingFaults.push_back({state.file, FaultKind(fault)});
    // The extension is not loaded again in this run: its host and memory go.
    CloseGuestHost(&state.host);
    state.image = nullptr;
}

bool ExtensionFaultWaiting()
{
    return !PendingFaults.empty();
}

bool TakeExtensionFault(ExtensionFault* fault)
{
    if (PendingFaults.empty())
        return false;
    *fault = std::move(PendingFaults.front());
    PendingFaults.pop_front();
    return true;
}
