/* A format whose geometry getters answer the extremes of an int: its
   columns start at INT_MIN and its height at INT_MAX, and each setter keeps
   whatever kelp hands it, which the getters then answer. kelp must keep the
   answers to its own ranges before it steps them with , . [ and ]. It draws
   nothing. */
#include "kelpext.h"

ExtensionImports import;

static int columns = -2147483647 - 1;
static int height = 2147483647;

static int Eight(void) { return 8; }
static int Columns(void) { return columns; }
static int Height(void) { return height; }
static int LineBytes(void) { return 8 * 16; }
static int PageBytes(void) { return 8 * 16 * 20; }
static void SetColumns(int count) { columns = count; }
static void SetHeight(int rows) { height = rows; }
static void Ignore(int value) { (void)value; }
static void Init(void) {}
static void Draw(void) {}
static void Pick(int x, int y, unsigned char* tile) { (void)x; (void)y; (void)tile; }
static void Store(unsigned char* tile) { (void)tile; }

ExtensionExport export = {
    Init,
    {
        .draw = Draw,
        .pick = Pick,
        .store = Store,
        .getWidth = Eight,
        .getHeight = Height,
        .getColumns = Columns,
        .getRows = Eight,
        .tileBytes = Eight,
        .lineBytes = LineBytes,
        .pageBytes = PageBytes,
        .setWidth = Ignore,
        .setHeight = SetHeight,
        .setColumns = SetColumns,
        .setRows = Ignore,
        .maxColor = 1,
        .name = "EXTREMES",
        .getEditWidth = Eight,
        .getEditHeight = Eight,
    },
};
