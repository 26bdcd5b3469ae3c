/* An extension made of pointers: tables across every section, addresses
   with offsets into the middle of arrays and records, pointers to pointers,
   so that every kind of address the compiler writes is relocated. */
#include "kelpext.h"

ExtensionImports import;

struct Page {
    const char* title;
    int lines;
    const char* const* text;
};

static const char* const firstPage[] = {"Keys", "  G  toggles the grid", 0};
static const char* const secondPage[] = {"About", "pointers test format", 0};
static const struct Page pages[] = {{"One", 2, firstPage}, {"Two", 2, secondPage + 1}};
static const struct Page* const lastPage = &pages[1];
static const char letters[] = "ABCDEFGHIJKLMNOP";
const char* const middle = &letters[8];
static int counters[32];
int* const counterTen = &counters[10];
static int* cursor = &counters[3];
static void (*const hooks[3])(void);
static const char* helpList[] = {"Pointer help", 0};

static int Eight(void) { return 8; }

static void Step(void)
{
    *cursor += lastPage->lines;
    cursor = cursor == counterTen ? &counters[0] : cursor + 1;
    if (hooks[0])
        hooks[0]();
}

static void Draw(void)
{
    const struct Page* page = &pages[*counterTen & 1];
    import.drawText(page->title, 0, 0);
    import.drawText(page->text[0], 0, 8);
    import.drawText(middle, 0, 16);
}

static void Init(void)
{
    Step();
}

ExtensionExport export = {
    Init,
    {
        .draw = Draw,
        .getWidth = Eight,
        .getHeight = Eight,
        .bitsPerPixel = 1,
        .maxColor = 1,
        .name = "POINTERS",
        .helpPages = helpList,
        .keyCodes = {0x22, 0x23},
        .keyHandlers = {Step, 0},
    },
};
