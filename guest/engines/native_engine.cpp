// The native engine: the guest's 32-bit code runs on the processor in
// compatibility mode, through the user code selector 0x23, with the mode
// switches of native_thunks.S. What the guest can reach is what lies below
// 4 GiB: its blocks, and the service page this engine writes there.
//
// The service page (GUEST_SERVICE_PAGE), read and run only once written:
//   +16 k   entry of service slot k: push k; ljmp 0x33:service trampoline
//   +0x800  GUEST_RETURN: ljmp 0x33:return trampoline
//   +0x810  return trampoline (64-bit): jmp *NativeBack
//   +0x820  service trampoline (64-bit): jmp *NativeServiceEntry
//   +0x830  ret, where a service returns to the guest in 32-bit mode
//   +0x840  the start-up probe: mov eax, 42; ret
// and hlt everywhere else, so that a stray jump into it stops the call.
#include "guest/engines/guest_engine.h"

#include <asm/prctl.h>
#include <sys/auxv.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstring>

#include "guest/engines/guest_faults.h"
#include "guest/services/host_services.h"

extern "C" {
// What the thunks keep, in the host's own memory.
uint64_t NativeHostStack = 0;
uint64_t NativeFsBase = 0;
uint64_t NativeGsBase = 0;
uint8_t NativeFsGsBase = 0;

uint32_t NativeEnter(uint32_t function, const uint32_t* arguments, uint32_t count);
void NativeBack();
void NativeServiceEntry();

uint32_t NativeDispatch(uint32_t slot, uint32_t arguments)
{
    return RunHostService(slot, arguments);
}

[[noreturn]] void NativeWildSlot()
{
    EndGuestCall(GUEST_FAULT_SERVICE);
}
}

namespace {

// Kept equal to native_thunks.S.
constexpr uint32_t RETURN_TRAMPOLINE = GUEST_SERVICE_PAGE + 0x810;
constexpr uint32_t SERVICE_TRAMPOLINE = GUEST_SERVICE_PAGE + 0x820;
constexpr uint32_t SERVICE_RETURN32 = GUEST_SERVICE_PAGE + 0x830;
constexpr uint32_t PROBE = GUEST_SERVICE_PAGE + 0x840;
static_assert(GUEST_RETURN == GUEST_SERVICE_PAGE + 0x800 && GUEST_STACK_TOP == 0x00300000);
static_assert(SERVICE_RETURN32 == 0x00100830 && FIRST_SERVICE_SLOT == 9 && LAST_SERVICE_SLOT == 23);
constexpr uint32_t PROBE_RESULT = 42;
constexpr uint16_t USER64_CS = 0x33;
constexpr unsigned long HWCAP2_FSGSBASE_BIT = 2;

// x86 instructions into the service page.
struct Writer {
    uint8_t* at;

    void Byte(uint8_t value) { *at++ = value; }
    void Word(uint32_t value)
    {
        std::memcpy(at, &value, 4);
        at += 4;
    }
    void Quad(uint64_t value)
    {
        std::memcpy(at, &value, 8);
        at += 8;
    }
    // ljmp USER64_CS:target, from 32-bit code.
    void FarJumpTo64(uint32_t target)
    {
        Byte(0xEA);
        Word(target);
        Byte(USER64_CS & 0xFF);
        Byte(USER64_CS >> 8);
    }
    // jmp *0(%rip), and the address it reads, from 64-bit code.
    void JumpTo(void (*target)())
    {
        Byte(0xFF);
        Byte(0x25);
        Word(0);
        Quad(reinterpret_cast<uint64_t>(target));
    }
};

uint8_t* PageAt(uint32_t address)
{
    return reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(address));
}

bool WriteServicePage()
{
    uint8_t* page = PageAt(GUEST_SERVICE_PAGE);
    std::memset(page, 0xF4, GUEST_PAGE_SIZE);
    for (int slot = FIRST_SERVICE_SLOT; slot <= LAST_SERVICE_SLOT; ++slot) {
        Writer entry{PageAt(GuestServiceEntry(slot))};
        entry.Byte(0x6A);  // push imm8
        entry.Byte(static_cast<uint8_t>(slot));
        entry.FarJumpTo64(SERVICE_TRAMPOLINE);
    }
    Writer{PageAt(GUEST_RETURN)}.FarJumpTo64(RETURN_TRAMPOLINE);
    Writer{PageAt(RETURN_TRAMPOLINE)}.JumpTo(NativeBack);
    Writer{PageAt(SERVICE_TRAMPOLINE)}.JumpTo(NativeServiceEntry);
    *PageAt(SERVICE_RETURN32) = 0xC3;
    Writer probe{PageAt(PROBE)};
    probe.Byte(0xB8);  // mov eax, imm32
    probe.Word(PROBE_RESULT);
    probe.Byte(0xC3);
    return mprotect(page, GUEST_PAGE_SIZE, PROT_READ | PROT_EXEC) == 0;
}

GuestHostState OpenNative()
{
    NativeFsGsBase = (getauxval(AT_HWCAP2) & HWCAP2_FSGSBASE_BIT) != 0;
    if (syscall(SYS_arch_prctl, ARCH_GET_FS, &NativeFsBase) != 0 ||
        syscall(SYS_arch_prctl, ARCH_GET_GS, &NativeGsBase) != 0 || !WriteServicePage())
        return GUEST_STATE_FAILED;
    // A system that runs no 32-bit code faults here (the handler then ends
    // the host as GUEST_STATE_NO_NATIVE).
    SetNativeProbe(true);
    const uint32_t result = NativeEnter(PROBE, nullptr, 0);
    SetNativeProbe(false);
    return result == PROBE_RESULT ? GUEST_STATE_READY : GUEST_STATE_NO_NATIVE;
}

uint32_t CallNative(uint32_t function, const uint32_t* arguments, uint32_t count)
{
    return NativeEnter(function, arguments, count);
}

}  // namespace

extern const GuestEngineRoutines NATIVE_ENGINE = {OpenNative, CallNative};

NativeSegmentBases NativeBases()
{
    return {NativeFsGsBase == 0, NativeFsBase, NativeGsBase};
}
