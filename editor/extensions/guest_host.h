// kelp's side of one extension's guest host: the extension's own memory,
// the host program started on it (guest/, beside kelp), and the calls into
// it through the control page (extformat/guest_control.h).
//
// A call's reply may take up to GUEST_CALL_LIMIT_SECONDS; a host that
// overruns is ended. A host that dies (a fault, a kill from outside) ends
// the call at once; its fault's kind comes from the control page, or from
// how it ended.
//
// Everything the host writes is hostile: kelp reads each word of the
// control page once, checks the fault's kind, and reaches guest memory only
// through GuestHostBytes, bounded by the block the address lies in.
//
// Implemented in editor/extensions/guest_host.cpp.
#pragma once
#include <sys/types.h>

#include <cstdint>

#include "extformat/guest_control.h"

struct GuestHost {
    pid_t process = 0;        // the running host, 0 when none
    int memoryFile = -1;      // the extension's own memory
    uint8_t* memory = nullptr;  // kelp's mapping of it
    GuestControl* control = nullptr;
    GuestEngine engine = GUEST_ENGINE_NATIVE;
    uint32_t imageSize = 0;
    uint32_t requests = 0;    // calls made, as the request word counts them
    bool exited = false;      // the host's end was seen, with this status
    int exitStatus = 0;
};

// How kelp reaches a host: the process of editor/extensions/guest_process.h,
// unless a program puts another in its place (the fuzz target plays a
// hostile host in-process through one).
enum GuestReply { GUEST_REPLIED, GUEST_DIED, GUEST_LATE };
struct GuestTransport {
    // Starts a host on `host`'s memory, whose setup is written; the state it
    // reached (a host not GUEST_STATE_READY is gone again).
    GuestHostState (*start)(GuestHost* host);
    // Waits for the reply to the call just made, at most the call's limit.
    GuestReply (*awaitReply)(GuestHost* host);
    // A host that died in a call and wrote no fault: what its end tells.
    GuestFault (*deathFault)(GuestHost* host);
    // Ends the host.
    void (*end)(GuestHost* host);
};
extern const GuestTransport* GuestHostTransport;

// Makes the extension's own memory for an image of `imageSize` bytes;
// kelp's bytes of the image, zeroed, or null when the memory cannot be had.
uint8_t* CreateGuestMemory(GuestHost* host, uint32_t imageSize);
// Starts the host on that memory and the common memory (its engine as
// KELP_GUEST_ENGINE or this system allows) and waits until it is set up.
// False when no host could be started; nothing then runs.
bool StartGuestHost(GuestHost* host);
// Calls the guest function at `address` with `count` arguments; GUEST_OK
// and its EAX in `result`, or how the call ended (the host is then gone).
// RomOffset, ExtensionColor and EditorPalette go to the guest for the call,
// and RomOffset and ExtensionColor come back.
GuestFault CallGuestHost(GuestHost* host, uint32_t address, const uint32_t* arguments, int count, uint32_t* result);
// Ends the host, if one runs, and frees the extension's memory.
void CloseGuestHost(GuestHost* host);

// kelp's bytes of guest address `address` to the end of the block it lies
// in, with `room` their count (at least one); null outside every block.
// The heap counts as one block: kelp does not know its allocations.
uint8_t* GuestHostBytes(const GuestHost& host, uint32_t address, uint32_t* room);
