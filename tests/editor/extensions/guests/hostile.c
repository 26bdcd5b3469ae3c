/* A format whose draw misuses a service when told to: the ROM's first byte
   says which misuse. Each must end the extension as a fault while kelp goes
   on; without a misuse it draws nothing. ALLOC_TOO_MUCH asks for more than
   the guest's heap holds, which ends the extension as "out of memory". */
#include "kelpext.h"

ExtensionImports import;

enum {
    NOTHING,
    COPY_PAST_BLOCK,
    COPY_FROM_NOWHERE,
    COPY_INTO_HELP,
    STRING_WITHOUT_END,
    FORMAT_PAST_STACK,
    PRINT_WITHOUT_END,
    RELEASE_NO_BLOCK,
    RELEASE_TWICE,
    DRAW_WITHOUT_END,
    COMPARE_WITHOUT_END,
    FORMAT_PAST_BUFFER,
    ALLOC_TOO_MUCH,
};

/* A heap block of `size` bytes, all of them `fill`: no terminator in it. */
static char* Unterminated(int size, char fill)
{
    char* block = import.alloc(size);
    import.memset(block, fill, size);
    return block;
}

static void Draw(void)
{
    char* block;
    switch (import.romData[0]) {
    case COPY_PAST_BLOCK:
        block = import.alloc(100);
        import.memcpy(block, import.romData, 101);
        break;
    case COPY_FROM_NOWHERE:
        block = import.alloc(16);
        import.memcpy(block, (void*)0x5000, 16);
        break;
    case COPY_INTO_HELP:
        import.memcpy((void*)import.helpText, "overwritten", 12);
        break;
    case STRING_WITHOUT_END:
        block = import.alloc(8192);
        import.strcpy(block, Unterminated(4096, 'A'));
        break;
    case FORMAT_PAST_STACK:
        block = import.alloc(8192);
        import.sprintf(block, "%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d"
                              "%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d", 1);
        break;
    case PRINT_WITHOUT_END:
        import.printText(Unterminated(4096, '%'), 0, 0);
        break;
    case RELEASE_NO_BLOCK:
        block = import.alloc(64);
        import.release(block + 4);
        break;
    case RELEASE_TWICE:
        block = import.alloc(64);
        import.release(block);
        import.release(block);
        break;
    case DRAW_WITHOUT_END:
        import.drawText(Unterminated(4096, 'B'), 0, 0);
        break;
    case COMPARE_WITHOUT_END:
        import.strcmp(Unterminated(4096, 'C'), Unterminated(4096, 'C'));
        break;
    case FORMAT_PAST_BUFFER:
        block = import.alloc(4);
        import.sprintf(block, "%d", 123456);
        break;
    case ALLOC_TOO_MUCH:
        import.alloc(0x7FFFFFFF);
        break;
    }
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
        .name = "HOSTILE",
        .getEditWidth = Eight,
        .getEditHeight = Eight,
    },
};
