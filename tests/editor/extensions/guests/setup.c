/* A format that needs no set-up: the SNES 1BPP layout (8 bytes a tile, a
   bit a pixel, the leftmost pixel in the top bit), decoded without tables,
   so that its init may be left null, as an author who needs none writes
   `{ 0, { ... } }`. Built with -DINIT_FAULTS or -DINIT_LOOPS its init
   faults or never returns instead, which must end this extension alone. */
#include "kelpext.h"

ExtensionImports import;

static int Eight(void) { return 8; }
static int Sixteen(void) { return 16; }
static int Twenty(void) { return 20; }
static int LineBytes(void) { return 8 * 16; }
static int PageBytes(void) { return 8 * 16 * 20; }

static void Draw(void)
{
    const unsigned char* rom = import.romData + *import.romOffset;
    for (int t = 0; t < 16 * 20; t++)
        for (int r = 0; r < 8; r++)
            for (int j = 0; j < 8; j++)
                import.screenPixels[(t / 16 * 8 + r) * 320 + t % 16 * 8 + j] = rom[8 * t + r] >> (7 - j) & 1;
}

#if defined(INIT_FAULTS)
static void Init(void) { *(volatile int*)0 = 1; }
#elif defined(INIT_LOOPS)
static void Init(void)
{
    for (;;)
        __asm__ volatile("");
}
#else
#define Init 0
#endif

ExtensionExport export = {
    Init,
    {
        .draw = Draw,
        .getWidth = Eight,
        .getHeight = Eight,
        .getColumns = Sixteen,
        .getRows = Twenty,
        .tileBytes = Eight,
        .lineBytes = LineBytes,
        .pageBytes = PageBytes,
        .maxColor = 1,
        .name = "SETUP 1BPP",
        .getEditWidth = Eight,
        .getEditHeight = Eight,
    },
};
