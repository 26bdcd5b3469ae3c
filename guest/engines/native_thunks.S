// The native engine's mode switches, in the host's own code (above 4 GiB).
// The guest's 32-bit code runs in compatibility mode through the user code
// selector 0x23; it comes back in 64-bit mode through 0x33, by a far jump
// in the service page (guest/engines/native_engine.cpp writes it) to a
// trampoline there that jumps on to NativeBack or NativeServiceEntry here.
//
// After compatibility mode the upper halves of the registers are undefined,
// FS and GS may hold a selector the guest loaded (whose base is then not the
// C library's thread pointer), and DF and AC may be set: every way back into
// C code goes through NativeRestore first.

        .set USER32_CS, 0x23
        .set USER64_CS, 0x33
        .set USER_DS, 0x2b
        // Kept equal to extformat/guest_layout.h and native_engine.cpp.
        .set GUEST_STACK_TOP, 0x00300000
        .set GUEST_RETURN, 0x00100800
        .set SERVICE_RETURN32, 0x00100830
        .set FIRST_SERVICE_SLOT, 9
        .set LAST_SERVICE_SLOT, 23
        .set ARCH_SET_FS, 0x1002
        .set ARCH_SET_GS, 0x1001
        .set SYS_ARCH_PRCTL, 158
        .set FLAGS_DF_AC, 0x40400

        .text
        .code64

// uint32_t NativeEnter(uint32_t function, const uint32_t* arguments, uint32_t count)
// Calls the guest function as a cdecl caller does, every register zeroed,
// the arguments 16-aligned at the top of the guest stack and GUEST_RETURN
// as the return address.
        .globl NativeEnter
        .type NativeEnter, @function
NativeEnter:
        push %rbx
        push %rbp
        push %r12
        push %r13
        push %r14
        push %r15
        mov %rsp, NativeHostStack(%rip)
        mov %edi, %r8d
        mov %edx, %ecx
        mov $GUEST_STACK_TOP - 64, %eax
        shl $2, %edx
        sub %rdx, %rax
        and $-16, %rax
        mov %rax, %rdi
        rep movsl
        lea -4(%rax), %rsp
        movl $GUEST_RETURN, (%rsp)
        pushq $USER32_CS
        push %r8
        // DS and ES are null in a 64-bit process; compatibility mode needs them.
        mov $USER_DS, %eax
        mov %eax, %ds
        mov %eax, %es
        xor %eax, %eax
        xor %ebx, %ebx
        xor %ecx, %ecx
        xor %edx, %edx
        xor %esi, %esi
        xor %edi, %edi
        xor %ebp, %ebp
        xor %r8d, %r8d
        xor %r9d, %r9d
        xor %r10d, %r10d
        xor %r11d, %r11d
        xor %r12d, %r12d
        xor %r13d, %r13d
        xor %r14d, %r14d
        xor %r15d, %r15d
        lretq
        .size NativeEnter, . - NativeEnter

// The guest function returned to GUEST_RETURN, which jumped here; its
// result is in EAX.
        .globl NativeBack
        .type NativeBack, @function
NativeBack:
        mov NativeHostStack(%rip), %rsp
        call NativeRestore
        mov %eax, %eax
        pop %r15
        pop %r14
        pop %r13
        pop %r12
        pop %rbp
        pop %rbx
        ret
        .size NativeBack, . - NativeBack

// A service entry pushed its slot and jumped here: [rsp] the slot, then the
// guest's return address, then its arguments. The service runs on the
// host's stack, below NativeEnter's frame, and returns in EAX; the guest's
// ESI, EDI and flags are as it left them (EBX, EBP and the rest C keeps).
// NativeWildSlot never returns.
        .globl NativeServiceEntry
        .type NativeServiceEntry, @function
NativeServiceEntry:
        mov %esp, %esp
        mov %esi, %r12d
        mov %edi, %r13d
        mov %rsp, %r14
        mov NativeHostStack(%rip), %rsp
        and $-16, %rsp
        pushfq
        pop %r15
        call NativeRestore
        // The slot comes from guest memory: a wild one (a jump past an
        // entry's push, a stack of the guest's making) ends the call.
        mov (%r14), %edi
        lea -FIRST_SERVICE_SLOT(%rdi), %eax
        cmp $LAST_SERVICE_SLOT - FIRST_SERVICE_SLOT, %eax
        ja 6f
        lea 8(%r14), %esi
        call NativeDispatch
        push %r15
        popfq
        mov %r14, %rsp
        mov %r12d, %esi
        mov %r13d, %edi
        add $4, %rsp
        pushq $USER32_CS
        pushq $SERVICE_RETURN32
        lretq
6:      call NativeWildSlot
        .size NativeServiceEntry, . - NativeServiceEntry

// FS and GS back to null selectors and the C library's bases, DF and AC
// off. Keeps RAX; uses RCX, RDX, RSI, RDI, R11.
        .type NativeRestore, @function
NativeRestore:
        mov %fs, %ecx
        mov %gs, %edx
        or %ecx, %edx
        jz 1f
        xor %ecx, %ecx
        mov %ecx, %fs
        mov %ecx, %gs
1:      testb $1, NativeFsGsBase(%rip)
        jz 3f
        // The guest may also have loaded a selector and then null again,
        // leaving the base wrong: compare the bases, whatever the selectors.
        rdfsbase %rcx
        cmp NativeFsBase(%rip), %rcx
        je 2f
        mov NativeFsBase(%rip), %rcx
        wrfsbase %rcx
2:      rdgsbase %rcx
        cmp NativeGsBase(%rip), %rcx
        je 5f
        mov NativeGsBase(%rip), %rcx
        wrgsbase %rcx
        jmp 5f
        // Without FSGSBASE the bases can only be set through the kernel.
3:      push %rax
        mov $SYS_ARCH_PRCTL, %eax
        mov $ARCH_SET_FS, %edi
        mov NativeFsBase(%rip), %rsi
        syscall
        mov $SYS_ARCH_PRCTL, %eax
        mov $ARCH_SET_GS, %edi
        mov NativeGsBase(%rip), %rsi
        syscall
        pop %rax
5:      pushfq
        andl $~FLAGS_DF_AC, (%rsp)
        popfq
        ret
        .size NativeRestore, . - NativeRestore

        .section .note.GNU-stack, "", @progbits
