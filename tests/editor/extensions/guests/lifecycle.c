/* An extension for the loader's promises. Its init rewrites its own format
   record (which kelp must not see), looks a colour up before kelp has read
   the display palette, releases a null pointer and reports what it found
   in ROM bytes 0-4: the colour, then whether import slots 5-8 hold what the
   file held (slot 8 relocated). Its first key handler renames the format
   and changes the help page, which kelp must show from the next draw on;
   its second moves the editor's ROM offset on by 0x20. */
#include "kelpext.h"

static char name[32] = "LIFECYCLE";
static char help[64] = "First help page";
static const char* pages[] = {help, 0};

/* Slots 6 and 7 hold numbers, slot 8 an address that plinker lists. */
ExtensionImports import = {.helpEnd = 0, .reserved = {(void*)0x11, (void*)0x22, (void*)pages}};

static int Eight(void) { return 8; }
static int Sixteen(void) { return 16; }

static void Draw(void)
{
    import.setColor(255, 255, 255);
    import.fillRect(0, 0, 8, 8);
}

static void Rename(void)
{
    import.strcpy(name, "RENAMED");
    import.strcpy(help, "Second help page");
}

static void MoveOn(void)
{
    *import.romOffset += 0x20;
}

static void Init(void)
{
    import.romData[0] = (unsigned char)import.setColor(10, 20, 30);
    import.release(0);
    import.romData[1] = (unsigned char)(import.helpEnd == 0);
    import.romData[2] = (unsigned char)(int)import.reserved[0];
    import.romData[3] = (unsigned char)(int)import.reserved[1];
    import.romData[4] = (unsigned char)(import.reserved[2] == (void*)pages);
    export.format.name = "REWRITTEN";
    export.format.maxColor = 1;
    export.format.draw = 0;
}

ExtensionExport export = {
    Init,
    {
        .draw = Draw,
        .getWidth = Eight,
        .getHeight = Eight,
        .getColumns = Sixteen,
        .getRows = Eight,
        .tileBytes = Eight,
        .lineBytes = Eight,
        .pageBytes = Eight,
        .maxColor = 15,
        .name = name,
        .helpPages = pages,
        .getEditWidth = Eight,
        .getEditHeight = Eight,
        .keyCodes = {0x13, 0x14},
        .keyHandlers = {Rename, MoveOn},
    },
};
