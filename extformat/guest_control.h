// The control page of an extension's own memory, through which kelp starts
// and calls its guest host (guest/), and the kinds of fault that end a call.
//
// Start: kelp fills `setup` and starts the host; the host maps the memory,
// sets itself up and its sandbox, then sets `state` and wakes kelp.
//
// A call: kelp writes the function, its arguments, `color`, `palette` and
// the guest's ROM offset word, sets `reply` to the host's thread id and adds
// one to `request`, waking the host when it sleeps (`hostWaiting`). The host
// runs the call, writes `result`, clears `reply` and wakes kelp when kelp
// sleeps (the FUTEX_WAITERS bit of `reply`). `reply` is a robust futex of
// the host: when the host dies owing a reply, the kernel marks it
// FUTEX_OWNER_DIED and wakes kelp. A fault ends the host: its handler
// writes `fault` first.
//
// The host may write anything here at any time: kelp reads each field once
// and checks it before use.
#pragma once
#include <cstddef>
#include <cstdint>

#include "extformat/guest_layout.h"

constexpr int GUEST_CALL_LIMIT_SECONDS = 2;
constexpr uint32_t GUEST_CALL_ARGUMENTS = 16;
constexpr uint32_t GUEST_SETUP_MAGIC = 0x4B475531;  // "1UGK", this layout's version
constexpr uint32_t GUEST_PALETTE_BYTES = 1024;

enum GuestEngine : uint32_t {
    GUEST_ENGINE_NATIVE = 1,    // the guest's code runs on the processor, in 32-bit mode
    GUEST_ENGINE_EMULATED = 2,  // in the CPU emulator
};

// How a call ended.
enum GuestFault : uint32_t {
    GUEST_OK,
    GUEST_FAULT_MEMORY,         // an access outside its memory
    GUEST_FAULT_INSTRUCTION,    // an invalid instruction
    GUEST_FAULT_EXCEPTION,      // another processor exception (division by zero, int n, a privileged one)
    GUEST_FAULT_TIMEOUT,        // ran longer than the limit
    GUEST_FAULT_STOPPED,        // stopped without returning to its caller (hlt, its host ended)
    GUEST_FAULT_SERVICE,        // gave a service memory that is not its own
    GUEST_FAULT_ENGINE,         // code that the emulator fails on
    GUEST_FAULT_OUT_OF_MEMORY,  // asked the heap for more than it holds
    GUEST_FAULT_KINDS,
};

// The host's start, in `state`.
enum GuestHostState : uint32_t {
    GUEST_STATE_STARTING,
    GUEST_STATE_READY,      // calls may come
    GUEST_STATE_NO_NATIVE,  // the native engine's start-up probe failed: start an emulated host instead
    GUEST_STATE_FAILED,     // the memory or the engine could not be set up
};

// What the host could make of its sandbox, in `sandbox`.
constexpr uint32_t GUEST_SANDBOX_NAMESPACES = 1;  // an empty, read-only root in new namespaces

// What kelp tells the host before it starts.
struct GuestSetup {
    uint32_t magic;      // GUEST_SETUP_MAGIC
    uint32_t engine;     // GuestEngine
    uint32_t rom;        // 1 when there is a ROM (of romSize bytes, maybe 0)
    uint32_t romSize;
    uint32_t imageSize;  // bytes of the image
    uint32_t screen;     // 1 when the screen's pixels are shared
    uint32_t scratch;    // 1 when the scratch buffer is shared
};

// Block `name` as a host of this setup has it: of size 0 where kelp shares
// no screen or no scratch buffer.
constexpr GuestRegion GuestSetupBlock(GuestBlockName name, const GuestSetup& setup)
{
    GuestRegion block = GuestBlock(name, setup.romSize, setup.imageSize);
    if ((name == GUEST_BLOCK_SCREEN && !setup.screen) || (name == GUEST_BLOCK_SCRATCH && !setup.scratch))
        block.size = 0;
    return block;
}

struct GuestControl {
    GuestSetup setup;
    // Start-up, from the host.
    alignas(64) uint32_t state;
    uint32_t sandbox;
    // A call, from kelp (kept apart from what the host writes: no shared cache line).
    alignas(64) uint32_t request;
    uint32_t kelpCpu;  // where kelp last waited: the host does not spin for a peer on its own processor
    uint32_t function;
    uint32_t count;
    uint32_t arguments[GUEST_CALL_ARGUMENTS];
    int32_t color;  // ExtensionColor, in and out
    // From the host.
    alignas(64) uint32_t reply;
    uint32_t hostWaiting;
    uint32_t hostCpu;
    uint32_t result;
    uint32_t fault;
    alignas(64) uint8_t palette[GUEST_PALETTE_BYTES];  // EditorPalette, for setColor
};
static_assert(sizeof(GuestControl) <= GUEST_PAGE_SIZE);

// A word of the page, read or written whole and in order with the other
// side's accesses.
inline uint32_t LoadControlWord(const uint32_t& word)
{
    return __atomic_load_n(&word, __ATOMIC_SEQ_CST);
}

inline void StoreControlWord(uint32_t& word, uint32_t value)
{
    __atomic_store_n(&word, value, __ATOMIC_SEQ_CST);
}
