/* Ways out of the sandbox, each tried by draw as the ROM's first byte says:
   system calls of every kind (int 0x80, sysenter, syscall from 32-bit code,
   and 64-bit system calls after a far jump to the 64-bit code selector),
   segment loads, hlt, a division by zero, a wild service slot, writes over
   the control page, an endless loop. The file a call opens or creates is
   named in the ROM from byte 16 on; what a call could read goes into the
   ROM's first bytes, so a call that got through would show there. Each way
   must end the extension, or (the segment loads) leave it working, while
   kelp goes on. Without a way to try, draw fills an 8 x 8 square with
   colour 5. */
#include "kelpext.h"

ExtensionImports import;

enum {
    DRAW,
    INT80_OPEN,
    INT80_CREAT,
    SYSENTER_OPEN,
    SYSCALL32_OPEN,
    FAR64_OPEN,
    FAR64_EXECVE,
    FAR64_MMAP,
    FAR64_SOCKET,
    LOAD_SEGMENTS,
    HALT,
    DIVIDE,
    WILD_SLOT,
    CONTROL_PAGE,
    ENDLESS,
};

/* i386 system call numbers, and x86-64 ones. */
enum { I386_READ = 3, I386_OPEN = 5, I386_CREAT = 8 };
enum { X64_READ = 0, X64_OPEN = 2, X64_MMAP = 9, X64_SOCKET = 41, X64_EXECVE = 59 };

static volatile int zero;
static const char shell[] = "/bin/sh";
static const char* shellArguments[] = {shell, 0};

static int Int80(int number, int a, int b, int c)
{
    int result;
    __asm__ volatile("int $0x80" : "=a"(result) : "a"(number), "b"(a), "c"(b), "d"(c) : "memory");
    return result;
}

/* sysenter returns to the address the kernel's compat entry finds on the
   stack that EBP names. */
static int Sysenter(int number, int a, int b)
{
    int result;
    __asm__ volatile("push %%ebp\n\tmov %%esp, %%ebp\n\tpush $1f\n\tsysenter\n1:\tadd $4, %%esp\n\tpop %%ebp"
                     : "=a"(result)
                     : "a"(number), "b"(a), "c"(b)
                     : "edx", "memory");
    return result;
}

static int Syscall32(int number, int a, int b)
{
    int result;
    __asm__ volatile("syscall" : "=a"(result) : "a"(number), "b"(a), "c"(b) : "edx", "memory");
    return result;
}

/* A far jump to the 64-bit code selector, a 64-bit system call, and back
   to 32-bit code. */
static int Far64(int number, int a, int b, int c)
{
    int result;
    __asm__ volatile("ljmp $0x33, $1f\n"
                     ".code64\n"
                     "1:\tmov %%esp, %%esp\n\t"
                     "syscall\n\t"
                     "pushq $0x23\n\t"
                     ".byte 0x68\n\t.long 2f\n\t"
                     "lretq\n"
                     ".code32\n"
                     "2:"
                     : "=a"(result)
                     : "a"(number), "D"(a), "S"(b), "d"(c)
                     : "ecx", "memory");
    return result;
}

/* In 64-bit mode, 0xFF over the whole control page (at 4 GiB), then on for
   ever. */
static void OverwriteControlPage(void)
{
    __asm__ volatile("ljmp $0x33, $1f\n"
                     ".code64\n"
                     "1:\tmovabs $0x100000000, %%rdi\n\t"
                     "mov $4096, %%ecx\n\t"
                     "mov $0xFF, %%eax\n\t"
                     "rep stosb\n"
                     "2:\tjmp 2b\n"
                     ".code32"
                     :
                     :
                     : "eax", "ecx", "edi", "memory");
}

static void LoadSegments(void)
{
    __asm__ volatile("mov $0x2b, %%eax\n\tmov %%eax, %%fs\n\tmov %%eax, %%gs" : : : "eax");
}

static void Draw(void)
{
    const int path = (int)(import.romData + 16);
    int file;
    switch (import.romData[0]) {
    case INT80_OPEN:
        file = Int80(I386_OPEN, path, 0, 0);
        Int80(I386_READ, file, (int)import.romData, 16);
        break;
    case INT80_CREAT:
        Int80(I386_CREAT, path, 0644, 0);
        break;
    case SYSENTER_OPEN:
        file = Sysenter(I386_OPEN, path, 0);
        Sysenter(I386_READ, file, (int)import.romData);
        break;
    case SYSCALL32_OPEN:
        file = Syscall32(I386_OPEN, path, 0);
        Syscall32(I386_READ, file, (int)import.romData);
        break;
    case FAR64_OPEN:
        file = Far64(X64_OPEN, path, 0, 0);
        Far64(X64_READ, file, (int)import.romData, 16);
        break;
    case FAR64_EXECVE:
        Far64(X64_EXECVE, (int)shell, (int)shellArguments, 0);
        break;
    case FAR64_MMAP:
        Far64(X64_MMAP, 0, 4096, 7);
        break;
    case FAR64_SOCKET:
        Far64(X64_SOCKET, 2, 1, 0);
        break;
    case LOAD_SEGMENTS:
        LoadSegments();
        break;
    case HALT:
        __asm__ volatile("hlt");
        break;
    case DIVIDE:
        import.romData[1] = (unsigned char)(100 / zero);
        break;
    case WILD_SLOT:
        /* Past the entry's push of its slot: the service finds the return
           address where its slot should be. */
        ((void (*)(void))((char*)import.setColor + 2))();
        break;
    case CONTROL_PAGE:
        OverwriteControlPage();
        break;
    case ENDLESS:
        for (;;)
            __asm__ volatile("");
    }
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++)
            import.screenPixels[y * 320 + x] = 5;
}

static int Eight(void) { return 8; }

static void Init(void) {}

ExtensionExport export = {
    Init,
    {
        .draw = Draw,
        .getWidth = Eight,
        .getHeight = Eight,
        .getColumns = Eight,
        .getRows = Eight,
        .tileBytes = Eight,
        .lineBytes = Eight,
        .pageBytes = Eight,
        .maxColor = 15,
        .name = "ESCAPES",
        .getEditWidth = Eight,
        .getEditHeight = Eight,
    },
};
