#include "editor/extensions/guest_host.h"

#include <linux/futex.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "editor/editor_state.h"
#include "editor/extensions/extension_guest.h"
#include "editor/extensions/extension_loader.h"
#include "editor/extensions/guest_memory_file.h"
#include "editor/extensions/guest_process.h"
#include "platform/host/host.h"

const GuestTransport* GuestHostTransport = &GUEST_PROCESS_TRANSPORT;

namespace {

// Set once a native host's probe failed: this system runs no 32-bit code.
bool NativeUnavailable = false;
bool SaidNoNamespaces = false;

// KELP_GUEST_ENGINE's engine, when it names one.
bool EngineAsked(GuestEngine* engine)
{
    const char* asked = std::getenv("KELP_GUEST_ENGINE");
    if (asked && std::strcmp(asked, "emulated") == 0)
        *engine = GUEST_ENGINE_EMULATED;
    else if (asked && std::strcmp(asked, "native") == 0)
        *engine = GUEST_ENGINE_NATIVE;
    else
        return false;
    return true;
}

// One start of a host with `engine`; its state once set up.
GuestHostState StartWith(GuestHost* host, GuestEngine engine)
{
    GuestControl* control = host->control;
    std::memset(control, 0, sizeof *control);
    control->setup.magic = GUEST_SETUP_MAGIC;
    control->setup.engine = engine;
    control->setup.imageSize = host->imageSize;
    DescribeCommonMemory(&control->setup);
    host->engine = engine;
    host->requests = 0;
    host->exited = false;
    return GuestHostTransport->start(host);
}

void SayHowItIsSandboxed(const GuestHost& host)
{
    if ((LoadControlWord(host.control->sandbox) & GUEST_SANDBOX_NAMESPACES) || SaidNoNamespaces || !HostDebugWanted())
        return;
    std::fputs("kelp-guest: this system refuses new namespaces; extensions run under the system call filter "
               "alone.\n",
               stderr);
    SaidNoNamespaces = true;
}

}  // namespace

uint8_t* CreateGuestMemory(GuestHost* host, uint32_t imageSize)
{
    host->memoryFile = CreateGuestMemoryFile("kelp-extension", GUEST_OWN_FILE_SIZE);
    host->memory = host->memoryFile < 0 ? nullptr : MapGuestMemoryFile(host->memoryFile, GUEST_OWN_FILE_SIZE);
    if (!host->memory) {
        CloseGuestHost(host);
        return nullptr;
    }
    host->control = reinterpret_cast<GuestControl*>(host->memory + GUEST_OWN_CONTROL_OFFSET);
    host->imageSize = imageSize;
    return host->memory + GUEST_OWN_IMAGE_OFFSET;
}

bool StartGuestHost(GuestHost* host)
{
    if (!host->memory || CommonGuestMemoryFile() < 0)
        return false;
    GuestEngine engine = NativeUnavailable ? GUEST_ENGINE_EMULATED : GUEST_ENGINE_NATIVE;
    const bool forced = EngineAsked(&engine);
    GuestHostState state = StartWith(host, engine);
    if (state == GUEST_STATE_NO_NATIVE && !forced) {
        NativeUnavailable = true;
        if (HostDebugWanted())
            std::fputs("kelp-guest: this system runs no 32-bit code natively; extensions run in the emulator.\n",
                       stderr);
        state = StartWith(host, GUEST_ENGINE_EMULATED);
    }
    if (state != GUEST_STATE_READY)
        return false;
    SayHowItIsSandboxed(*host);
    return true;
}

GuestFault CallGuestHost(GuestHost* host, uint32_t address, const uint32_t* arguments, int count, uint32_t* result)
{
    *result = 0;
    if (!host->process || count < 0 || count > static_cast<int>(GUEST_CALL_ARGUMENTS))
        return GUEST_FAULT_STOPPED;
    GuestControl* control = host->control;
    uint8_t* romOffset = host->memory + GuestBlock(GUEST_BLOCK_ROM_OFFSET, 0, 0).offset;
    std::memcpy(romOffset, &RomOffset, sizeof RomOffset);
    control->function = address;
    control->count = static_cast<uint32_t>(count);
    if (count)
        std::memcpy(control->arguments, arguments, sizeof(uint32_t) * static_cast<size_t>(count));
    control->color = ExtensionColor;
    std::memcpy(control->palette, EditorPalette, sizeof control->palette);
    StoreControlWord(control->reply, static_cast<uint32_t>(host->process));
    StoreControlWord(control->kelpCpu, static_cast<uint32_t>(sched_getcpu()));
    StoreControlWord(control->request, ++host->requests);
    if (LoadControlWord(control->hostWaiting))
        syscall(SYS_futex, &control->request, FUTEX_WAKE, 1, nullptr, nullptr, 0);
    switch (GuestHostTransport->awaitReply(host)) {
    case GUEST_REPLIED:
        // Each word once: the host may be writing them still.
        *result = LoadControlWord(control->result);
        std::memcpy(&RomOffset, romOffset, sizeof RomOffset);
        ExtensionColor = __atomic_load_n(&control->color, __ATOMIC_SEQ_CST);
        return GUEST_OK;
    case GUEST_DIED: {
        const uint32_t written = LoadControlWord(control->fault);
        const GuestFault ended = GuestHostTransport->deathFault(host);
        return written > GUEST_OK && written < GUEST_FAULT_KINDS ? static_cast<GuestFault>(written) : ended;
    }
    case GUEST_LATE:
        break;
    }
    GuestHostTransport->end(host);
    return GUEST_FAULT_TIMEOUT;
}

void CloseGuestHost(GuestHost* host)
{
    if (host->process)
        GuestHostTransport->end(host);
    if (host->memory)
        munmap(host->memory, GUEST_OWN_FILE_SIZE);
    if (host->memoryFile >= 0)
        close(host->memoryFile);
    *host = GuestHost{};
}

uint8_t* GuestHostBytes(const GuestHost& host, uint32_t address, uint32_t* room)
{
    if (!host.memory)
        return nullptr;
    GuestSetup shared{};
    DescribeCommonMemory(&shared);
    shared.imageSize = host.imageSize;
    for (int name = 0; name < GUEST_BLOCKS; ++name) {
        const GuestRegion block = GuestSetupBlock(static_cast<GuestBlockName>(name), shared);
        if (!block.size || address < block.guest || address - block.guest >= block.size)
            continue;
        *room = block.size - (address - block.guest);
        uint8_t* base = block.file == GUEST_COMMON_MEMORY ? CommonGuestBytes(block) : host.memory + block.offset;
        return base + (address - block.guest);
    }
    return nullptr;
}
