#include "guest/sandbox/call_filter.h"

#include <asm/prctl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/futex.h>
#include <linux/seccomp.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/syscall.h>

#include <cstddef>
#include <initializer_list>

#include "extformat/guest_layout.h"

namespace {

constexpr int PROGRAM_LIMIT = 256;
constexpr uint32_t X32_SYSCALL_BIT = 0x40000000;

// What a rule asks of a 32-bit half of an argument: equal to `value` after
// `mask`, or (`atMost`) no greater than `value`.
struct Check {
    uint32_t offset;  // into seccomp_data
    uint32_t value;
    uint32_t mask = 0xFFFFFFFF;
    bool atMost = false;
};

constexpr uint32_t Low(int argument)
{
    return static_cast<uint32_t>(offsetof(seccomp_data, args) + 8 * argument);
}

constexpr uint32_t High(int argument)
{
    return Low(argument) + 4;
}

struct Program {
    sock_filter code[PROGRAM_LIMIT];
    int length = 0;
    bool overflow = false;

    void Add(sock_filter instruction)
    {
        if (length < PROGRAM_LIMIT)
            code[length++] = instruction;
        else
            overflow = true;
    }
    void Load(uint32_t offset) { Add(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offset)); }
    void Return(uint32_t action) { Add(BPF_STMT(BPF_RET | BPF_K, action)); }

    // Allows system call `number` when every check holds; otherwise goes
    // on with the next rule. Each rule loads what it compares, so rules
    // stand alone.
    void Allow(long number, std::initializer_list<Check> checks = {})
    {
        // The rule's length, to jump past it: the number's load and test,
        // a load, a mask where one is asked and a test per check, the return.
        int size = 2 + 1;
        for (const Check& check : checks)
            size += 2 + (check.mask != 0xFFFFFFFF);
        const int start = length;
        auto skipToEnd = [&] { return static_cast<uint8_t>(start + size - (length + 1)); };
        Load(offsetof(seccomp_data, nr));
        Add(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<uint32_t>(number), 0, skipToEnd()));
        for (const Check& check : checks) {
            Load(check.offset);
            if (check.mask != 0xFFFFFFFF)
                Add(BPF_STMT(BPF_ALU | BPF_AND | BPF_K, check.mask));
            if (check.atMost)
                Add(BPF_JUMP(BPF_JMP | BPF_JGT | BPF_K, check.value, skipToEnd(), 0));
            else
                Add(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, check.value, 0, skipToEnd()));
        }
        Return(SECCOMP_RET_ALLOW);
    }
    // A 64-bit argument equal to `value`.
    static Check LowOf(int argument, uint64_t value) { return {Low(argument), static_cast<uint32_t>(value)}; }
    static Check HighOf(int argument, uint64_t value) { return {High(argument), static_cast<uint32_t>(value >> 32)}; }
};

void AllowFutexOnControlPage(Program& p, uint64_t control)
{
    for (int operation : {FUTEX_WAIT, FUTEX_WAKE})
        p.Allow(SYS_futex, {{Low(0), static_cast<uint32_t>(control), ~uint32_t{0xFFF}},
                            Program::HighOf(0, control),
                            {Low(1), static_cast<uint32_t>(operation)}});
}

void AllowApronProtection(Program& p, uint64_t apron, uint32_t size)
{
    if (!size)
        return;
    for (int protection : {PROT_READ, PROT_READ | PROT_WRITE})
        p.Allow(SYS_mprotect, {Program::LowOf(0, apron), Program::HighOf(0, apron), Program::LowOf(1, size),
                               Program::HighOf(1, size), {Low(2), static_cast<uint32_t>(protection)}});
}

// The heap opens from its start, as far as its blocks reach.
void AllowHeapOpening(Program& p)
{
    p.Allow(SYS_mprotect, {Program::LowOf(0, GUEST_HEAP), Program::HighOf(0, GUEST_HEAP),
                           {Low(1), GUEST_HEAP_SIZE, 0xFFFFFFFF, true}, Program::HighOf(1, 0),
                           {Low(2), PROT_READ | PROT_WRITE | PROT_EXEC}});
}

void AllowSegmentBases(Program& p, const NativeSegmentBases& bases)
{
    if (!bases.throughKernel)
        return;
    p.Allow(SYS_arch_prctl, {{Low(0), ARCH_SET_FS}, Program::LowOf(1, bases.fs), Program::HighOf(1, bases.fs)});
    p.Allow(SYS_arch_prctl, {{Low(0), ARCH_SET_GS}, Program::LowOf(1, bases.gs), Program::HighOf(1, bases.gs)});
}

}  // namespace

bool InstallCallFilter(const CallFilterPlan& plan)
{
    Program p;
    // Nothing but x86-64's own calls: a 32-bit call (int 0x80, sysenter, a
    // syscall from compatibility mode) ends the host at once.
    p.Load(offsetof(seccomp_data, arch));
    p.Add(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0));
    p.Return(SECCOMP_RET_KILL_PROCESS);
    p.Load(offsetof(seccomp_data, nr));
    p.Add(BPF_JUMP(BPF_JMP | BPF_JGE | BPF_K, X32_SYSCALL_BIT, 0, 1));
    p.Return(SECCOMP_RET_KILL_PROCESS);

    p.Allow(SYS_exit_group);
    p.Allow(SYS_rt_sigreturn);
    p.Allow(SYS_clock_gettime);
    p.Allow(SYS_getcpu);
    AllowFutexOnControlPage(p, plan.control);
    AllowApronProtection(p, plan.apron, plan.apronSize);
    AllowHeapOpening(p);
    if (plan.engine == GUEST_ENGINE_NATIVE)
        AllowSegmentBases(p, plan.bases);
    if (plan.engine == GUEST_ENGINE_EMULATED)
        for (long number : {SYS_mmap, SYS_munmap, SYS_mremap, SYS_mprotect, SYS_madvise, SYS_brk})
            p.Allow(number);
    p.Return(SECCOMP_RET_KILL_PROCESS);
    if (p.overflow)
        return false;
    sock_fprog program{static_cast<unsigned short>(p.length), p.code};
    return prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}
