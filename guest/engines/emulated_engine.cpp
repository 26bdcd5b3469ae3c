// The emulated engine: the guest's code runs in the CPU emulator, which
// shows the host's guest blocks at their addresses (no copy) and runs in
// ring 3, as the native engine's code does, so that a privileged
// instruction faults in both.
//
// A call sets the processor to the state it had once set up (so nothing one
// call leaves in the registers, the flags or the control state reaches the
// next), puts the arguments and a return address on the guest stack as a
// cdecl caller does and runs until the callee returns to that address. The
// service entries each hold a `ret`; a hook on them runs the host's
// service, which reads its arguments above the return address, and leaves
// its result in EAX before the `ret` takes the guest back.
//
// In the service page, past the entries and the return stub, lie the
// descriptor table of ring 0 and ring 3 (read only to the guest) and the
// few instructions that take the processor from ring 0 to ring 3 once.
#include <unicorn/unicorn.h>
#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

#include <cstring>

#include "guest/engines/guest_engine.h"
#include "guest/engines/guest_faults.h"
#include "guest/services/guest_heap.h"
#include "guest/services/guest_map.h"
#include "guest/services/host_services.h"

namespace {

constexpr uint8_t X86_RET = 0xC3;
constexpr uint8_t X86_HLT = 0xF4;
constexpr uint32_t TO_RING3 = GUEST_SERVICE_PAGE + 0xE00;
constexpr uint32_t DESCRIPTORS = GUEST_SERVICE_PAGE + 0xF00;
// The selectors of Linux's table, so that a guest that loads one (FS = 0x2b)
// finds what it finds there; 0x33, Linux's 64-bit code, is null here.
constexpr uint32_t KERNEL_CODE = 0x08, KERNEL_DATA = 0x10, USER_CODE = 0x23, USER_DATA = 0x2B;
constexpr int DESCRIPTOR_COUNT = 7;

uc_engine* Engine = nullptr;
uc_context* Baseline = nullptr;

uint8_t* HostAt(uint32_t address)
{
    return reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(address));
}

// A flat 4 GiB segment descriptor: `type` with its accessed bit set (the
// processor need not write the table), 32-bit, page-granular.
constexpr uint64_t FlatDescriptor(uint32_t type, uint32_t privilege)
{
    const uint64_t access = 0x80 | (privilege << 5) | 0x10 | type;
    return 0xFFFF | access << 40 | uint64_t{0xF} << 48 | uint64_t{0xC} << 52;
}

void RunService(uc_engine*, uint64_t address, uint32_t, void*)
{
    const uint32_t offset = static_cast<uint32_t>(address) - GUEST_SERVICE_PAGE;
    if (offset % GUEST_SERVICE_ENTRY_SPACING != 0)
        return;
    uint32_t esp = 0;
    uc_reg_read(Engine, UC_X86_REG_ESP, &esp);
    uint32_t result = RunHostService(offset / GUEST_SERVICE_ENTRY_SPACING, esp + 4);
    uc_reg_write(Engine, UC_X86_REG_EAX, &result);
}

// System calls and port I/O reach nothing in a sandbox: the call ends.
void Forbidden(uc_engine*, void*)
{
    EndGuestCall(GUEST_FAULT_EXCEPTION);
}

uint32_t ForbiddenIn(uc_engine*, uint32_t, int, void*)
{
    EndGuestCall(GUEST_FAULT_EXCEPTION);
}

void ForbiddenOut(uc_engine*, uint32_t, int, uint32_t, void*)
{
    EndGuestCall(GUEST_FAULT_EXCEPTION);
}

bool ShowMoreHeap(uint32_t from, uint32_t to)
{
    const uint32_t start = GUEST_HEAP + from;
    return uc_mem_map_ptr(Engine, start, to - from, UC_PROT_ALL, HostAt(start)) == UC_ERR_OK;
}

// cpuid, which ring 3 may run, answers as the processor answers the native
// engine's guests (and with zeros where the host is no x86).
int AnswerCpuid(uc_engine*, void*)
{
    uint32_t leaf = 0, subleaf = 0, answer[4] = {};
    uc_reg_read(Engine, UC_X86_REG_EAX, &leaf);
    uc_reg_read(Engine, UC_X86_REG_ECX, &subleaf);
#if defined(__x86_64__) || defined(__i386__)
    __cpuid_count(leaf, subleaf, answer[0], answer[1], answer[2], answer[3]);
#endif
    const int registers[4] = {UC_X86_REG_EAX, UC_X86_REG_EBX, UC_X86_REG_ECX, UC_X86_REG_EDX};
    for (int i = 0; i < 4; ++i)
        uc_reg_write(Engine, registers[i], &answer[i]);
    return 1;  // answered: the emulator skips the instruction
}

void ForgetTranslations(uint32_t address, uint32_t length)
{
    uint32_t room = 0;
    if (GuestBytesToBlockEnd(address, GUEST_EXECUTE, &room))
        uc_ctl_remove_cache(Engine, uint64_t{address}, uint64_t{address} + length);
}

uint32_t EngineRights(uint32_t access)
{
    return ((access & GUEST_READ) ? UC_PROT_READ : 0) | ((access & GUEST_WRITE) ? UC_PROT_WRITE : 0) |
           ((access & GUEST_EXECUTE) ? UC_PROT_EXEC : 0);
}

bool MapBlocks()
{
    for (int name = 0; name < GUEST_BLOCKS; ++name) {
        const GuestRegion& block = GuestMapBlock(static_cast<GuestBlockName>(name));
        // The heap comes as its blocks reach (ShowMoreHeap).
        if (!block.size || name == GUEST_BLOCK_HEAP)
            continue;
        const uint32_t page = block.guest & ~(GUEST_PAGE_SIZE - 1);
        if (uc_mem_map_ptr(Engine, page, block.mapped, EngineRights(block.access), HostAt(page)) != UC_ERR_OK)
            return false;
    }
    // The zeros after the ROM: read and written like the ROM (guest/guest_memory.h).
    const GuestRegion& rom = GuestMapBlock(GUEST_BLOCK_ROM);
    if (!rom.size)
        return true;
    const uint32_t apron = rom.guest + rom.mapped;
    return uc_mem_map_ptr(Engine, apron, GUEST_ROM_APRON, UC_PROT_READ | UC_PROT_WRITE, HostAt(apron)) == UC_ERR_OK;
}

void WriteServicePage()
{
    uint8_t* page = HostAt(GUEST_SERVICE_PAGE);
    std::memset(page, X86_HLT, GUEST_PAGE_SIZE);
    for (int slot = FIRST_SERVICE_SLOT; slot <= LAST_SERVICE_SLOT; ++slot)
        *HostAt(GuestServiceEntry(slot)) = X86_RET;
    const uint64_t descriptors[DESCRIPTOR_COUNT] = {0, FlatDescriptor(0xB, 0), FlatDescriptor(0x3, 0), 0,
                                                    FlatDescriptor(0xB, 3), FlatDescriptor(0x3, 3), 0};
    std::memcpy(HostAt(DESCRIPTORS), descriptors, sizeof descriptors);
    // push ss; push esp; push eflags; push cs; push eip; iret: into ring 3,
    // stopping at GUEST_RETURN.
    const uint8_t toRing3[] = {0x6A, USER_DATA, 0x68, 0, 0, 0, 0, 0x6A, 0x02, 0x6A, USER_CODE, 0x68, 0, 0, 0, 0, 0xCF};
    static_assert(USER_DATA < 0x80 && USER_CODE < 0x80, "pushed as 8-bit immediates");
    std::memcpy(HostAt(TO_RING3), toRing3, sizeof toRing3);
    const uint32_t top = GUEST_STACK_TOP, back = GUEST_RETURN;
    std::memcpy(HostAt(TO_RING3 + 3), &top, 4);
    std::memcpy(HostAt(TO_RING3 + 12), &back, 4);
}

bool AddHooks()
{
    uc_hook hook = 0;
    return uc_hook_add(Engine, &hook, UC_HOOK_CODE, reinterpret_cast<void*>(RunService), nullptr,
                       GuestServiceEntry(FIRST_SERVICE_SLOT), GuestServiceEntry(LAST_SERVICE_SLOT)) == UC_ERR_OK &&
           uc_hook_add(Engine, &hook, UC_HOOK_INSN, reinterpret_cast<void*>(Forbidden), nullptr, 1, 0,
                       UC_X86_INS_SYSCALL) == UC_ERR_OK &&
           uc_hook_add(Engine, &hook, UC_HOOK_INSN, reinterpret_cast<void*>(Forbidden), nullptr, 1, 0,
                       UC_X86_INS_SYSENTER) == UC_ERR_OK &&
           uc_hook_add(Engine, &hook, UC_HOOK_INSN, reinterpret_cast<void*>(ForbiddenIn), nullptr, 1, 0,
                       UC_X86_INS_IN) == UC_ERR_OK &&
           uc_hook_add(Engine, &hook, UC_HOOK_INSN, reinterpret_cast<void*>(ForbiddenOut), nullptr, 1, 0,
                       UC_X86_INS_OUT) == UC_ERR_OK &&
           uc_hook_add(Engine, &hook, UC_HOOK_INSN, reinterpret_cast<void*>(AnswerCpuid), nullptr, 1, 0,
                       UC_X86_INS_CPUID) == UC_ERR_OK;
}

// Ring 0 with the flat descriptors, then an iret into ring 3: the state
// every call starts from.
bool EnterRing3()
{
    const uc_x86_mmr table = {0, DESCRIPTORS, DESCRIPTOR_COUNT * 8 - 1, 0};
    const uint32_t code = KERNEL_CODE, data = KERNEL_DATA, stack = GUEST_STACK_TOP;
    if (uc_reg_write(Engine, UC_X86_REG_GDTR, &table) != UC_ERR_OK ||
        uc_reg_write(Engine, UC_X86_REG_SS, &data) != UC_ERR_OK ||
        uc_reg_write(Engine, UC_X86_REG_CS, &code) != UC_ERR_OK ||
        uc_reg_write(Engine, UC_X86_REG_DS, &data) != UC_ERR_OK ||
        uc_reg_write(Engine, UC_X86_REG_ES, &data) != UC_ERR_OK ||
        uc_reg_write(Engine, UC_X86_REG_ESP, &stack) != UC_ERR_OK ||
        uc_emu_start(Engine, TO_RING3, GUEST_RETURN, 0, 0) != UC_ERR_OK)
        return false;
    const uint32_t user = USER_DATA;
    uint32_t cs = 0;
    uc_reg_read(Engine, UC_X86_REG_CS, &cs);
    return cs == USER_CODE && uc_reg_write(Engine, UC_X86_REG_DS, &user) == UC_ERR_OK &&
           uc_reg_write(Engine, UC_X86_REG_ES, &user) == UC_ERR_OK &&
           uc_context_alloc(Engine, &Baseline) == UC_ERR_OK && uc_context_save(Engine, Baseline) == UC_ERR_OK;
}

GuestHostState OpenEmulated()
{
    if (uc_open(UC_ARCH_X86, UC_MODE_32, &Engine) != UC_ERR_OK)
        return GUEST_STATE_FAILED;
    WriteServicePage();
    if (!MapBlocks() || !AddHooks() || !EnterRing3())
        return GUEST_STATE_FAILED;
    OnGuestBytesChanged = ForgetTranslations;
    OnGuestHeapGrown = ShowMoreHeap;
    return GUEST_STATE_READY;
}

GuestFault FaultOfError(uc_err error)
{
    switch (error) {
    case UC_ERR_READ_UNMAPPED:
    case UC_ERR_WRITE_UNMAPPED:
    case UC_ERR_FETCH_UNMAPPED:
    case UC_ERR_READ_PROT:
    case UC_ERR_WRITE_PROT:
    case UC_ERR_FETCH_PROT:
    case UC_ERR_READ_UNALIGNED:
    case UC_ERR_WRITE_UNALIGNED:
    case UC_ERR_FETCH_UNALIGNED:
        return GUEST_FAULT_MEMORY;
    case UC_ERR_INSN_INVALID:
        return GUEST_FAULT_INSTRUCTION;
    case UC_ERR_EXCEPTION:
        return GUEST_FAULT_EXCEPTION;
    default:
        return GUEST_FAULT_STOPPED;
    }
}

uint32_t CallEmulated(uint32_t function, const uint32_t* arguments, uint32_t count)
{
    uc_context_restore(Engine, Baseline);
    // The arguments start on a 16-byte boundary, as a caller of the i386
    // System V convention leaves them; the return address sits below them.
    const uint32_t first = (GUEST_STACK_TOP - 64 - 4 * count) & ~15u;
    std::memcpy(HostAt(first), arguments, 4 * size_t{count});
    const uint32_t back = GUEST_RETURN;
    std::memcpy(HostAt(first - 4), &back, 4);
    uint32_t esp = first - 4;
    uc_reg_write(Engine, UC_X86_REG_ESP, &esp);
    const uc_err error = uc_emu_start(Engine, function, GUEST_RETURN, 0, 0);
    uint32_t eip = 0;
    uc_reg_read(Engine, UC_X86_REG_EIP, &eip);
    if (error != UC_ERR_OK) {
        // hlt faults in ring 3; it stops the call, as the native engine's does.
        uint32_t room = 0;
        const uint8_t* at = GuestBytesToBlockEnd(eip, GUEST_READ, &room);
        EndGuestCall(error == UC_ERR_EXCEPTION && at && *at == X86_HLT ? GUEST_FAULT_STOPPED : FaultOfError(error));
    }
    if (eip != GUEST_RETURN)
        EndGuestCall(GUEST_FAULT_STOPPED);
    uint32_t result = 0;
    uc_reg_read(Engine, UC_X86_REG_EAX, &result);
    return result;
}

}  // namespace

extern const GuestEngineRoutines EMULATED_ENGINE = {OpenEmulated, CallEmulated};
