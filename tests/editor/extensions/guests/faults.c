/* A format that faults when told to: its draw reads what to do from the
   ROM's first byte, and built with -DFAULT_IN_INIT its init faults. What
   it draws when it does not fault is a square of colour 5 at the top left. */
#include "kelpext.h"

ExtensionImports import;

enum { DRAW, NULL_WRITE, WILD_JUMP, ENDLESS_LOOP, INVALID_INSTRUCTION, DIVIDE_BY_ZERO, HALT, WRITE_HELP_TEXT,
       FAR_CALL_THROUGH_REGISTER };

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
