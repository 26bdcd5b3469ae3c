/* A format that faults when told to: its draw reads what to do from the
   ROM's first byte (a bad access, an invalid or privileged instruction, an
   exception, an endless loop; or, faulting not, cpuid), and built with
   -DFAULT_IN_INIT its init faults. What it draws when it does not fault is a square of colour 5 at
   the top left. */
#include "kelpext.h"

ExtensionImports import;

enum { DRAW, NULL_WRITE, WILD_JUMP, ENDLESS_LOOP, INVALID_INSTRUCTION, DIVIDE_BY_ZERO, HALT, WRITE_HELP_TEXT,
       FAR_CALL_THROUGH_REGISTER, CLEAR_INTERRUPTS, PORT_IN, PORT_OUT, READ_MSR, WRITE_MSR, READ_CR0, LOAD_GDT,
       WRITE_PAST_SCREEN, PROCESSOR_VENDOR };

static char descriptorTable[6];

static volatile int zero;

static void Draw(void)
{
    switch (import.romData[0]) {
    case NULL_WRITE:
        *(volatile int*)0 = 1;
        break;
    case WILD_JUMP:
        ((void (*)(void))0x7654321)();
        break;
    case ENDLESS_LOOP:
        for (;;)
            __asm__ volatile("");
    case INVALID_INSTRUCTION:
        __asm__ volatile("ud2");
        break;
    case DIVIDE_BY_ZERO:
        import.romData[1] = (unsigned char)(100 / zero);
        break;
    case HALT:
        __asm__ volatile("hlt");
        break;
    case WRITE_HELP_TEXT:
        *(char*)import.helpText = 'X';
        break;
    case FAR_CALL_THROUGH_REGISTER:
        /* lcall *%eax: a far call needs a memory operand, and the
           emulator's translator fails on this form. */
        __asm__ volatile(".byte 0xff, 0xd8");
        break;
    /* Privileged instructions, which a program outside ring 0 may not run. */
    case CLEAR_INTERRUPTS:
        __asm__ volatile("cli");
        break;
    case PORT_IN:
        __asm__ volatile("inb $0x60, %%al" : : : "eax");
        break;
    case PORT_OUT:
        __asm__ volatile("outb %%al, $0x80" : : "a"(0));
        break;
    case READ_MSR:
        __asm__ volatile("rdmsr" : : "c"(0x10) : "eax", "edx");
        break;
    case WRITE_MSR:
        __asm__ volatile("wrmsr" : : "c"(0x10), "a"(0), "d"(0));
        break;
    case READ_CR0:
        __asm__ volatile("mov %%cr0, %%eax" : : : "eax");
        break;
    case LOAD_GDT:
        __asm__ volatile("lgdt %0" : : "m"(descriptorTable));
        break;
    case WRITE_PAST_SCREEN:
        ((volatile unsigned char*)import.screenPixels)[320 * 200] = 1;
        break;
    /* No fault: cpuid's vendor into ROM bytes 1-12. */
    case PROCESSOR_VENDOR: {
        unsigned int vendor[3];
        __asm__ volatile("cpuid" : "=b"(vendor[0]), "=d"(vendor[1]), "=c"(vendor[2]) : "a"(0));
        import.memcpy(import.romData + 1, vendor, 12);
        break;
    }
    }
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++)
            import.screenPixels[y * 320 + x] = 5;
}

static int Eight(void) { return 8; }

static void Init(void)
{
#ifdef FAULT_IN_INIT
    zero = *(volatile int*)import.reserved[0];
#endif
}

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
        .name = "FAULTS",
        .getEditWidth = Eight,
        .getEditHeight = Eight,
    },
};
