/* kelpext.h: what an extension shares with kelp.

   An extension is one C file compiled for the i686 target and linked by
   plinker into an extension file. It defines two objects by these names:

     ExtensionImports import;   filled by kelp when it loads the file
     ExtensionExport export;    read by kelp: the start function and the format

   Every pointer and every int is 32 bits wide; every function is called with
   the C calling convention of 32-bit x86 code (cdecl). The layouts below are
   the extension file's own: 24 slots of imports, the 4-byte start function
   followed by the 25-word tile format record. */
#ifndef KELPEXT_H
#define KELPEXT_H

/* The 25-word tile format record, laid out exactly as kelp's built-in
   formats. `draw` must not be null: it is what marks a format as present.
   Every handler that kelp may call should be set (see README.md); `getRows`,
   `setWidth` and `setRows` are part of the record but kelp never calls them. */
typedef struct TileFormat {
    void (*draw)(void);                               /* one page from *romOffset into screenPixels */
    void (*pick)(int x, int y, unsigned char* tile);  /* select the tile under (x, y), decode it */
    void (*store)(unsigned char* tile);               /* encode the tile into the selected one */
    int (*getWidth)(void);
    int (*getHeight)(void);
    int (*getColumns)(void);
    int (*getRows)(void);
    int (*tileBytes)(void);
    int (*lineBytes)(void);  /* one row of tiles on screen */
    int (*pageBytes)(void);  /* one screen of tiles */
    void (*setWidth)(int width);
    void (*setHeight)(int height);
    void (*setColumns)(int columns);
    void (*setRows)(int rows);
    int bitsPerPixel;
    int maxColor;                /* highest colour index the format holds */
    const char* name;            /* shown on the status line */
    const char* const* helpPages; /* null-terminated list of pages, or null */
    int (*getEditWidth)(void);   /* edit grid size in cells, at most 16 */
    int (*getEditHeight)(void);
    unsigned char keyCodes[4];   /* the format's own keys: key code k runs keyHandlers[k] */
    void (*keyHandlers[4])(void); /* on the key's release; null: none */
} TileFormat;

/* What kelp reads: `init` runs once after loading, before anything else of
   the extension. kelp takes a copy of `format` before `init` runs, so
   changes that init makes to the record itself are not seen; what the
   record's pointers lead to (texts, tables) stays shared. */
typedef struct ExtensionExport {
    void (*init)(void);
    TileFormat format;
} ExtensionExport;

/* What kelp gives. The tile argument of pick and store points to 256 bytes,
   16 rows of 16 colour indices, 16 bytes a row. */
typedef struct ExtensionImports {
    unsigned char* romData;       /* 0: the ROM image, edited in place */
    unsigned char* screenPixels;  /* 1: 320 x 200 pixels, one colour index a byte, 320 a row */
    unsigned char* scratchBuffer; /* 2: 64000 bytes of scratch */
    int* romOffset;               /* 3: the first byte shown; kelp keeps it inside the ROM */
    const char* helpText;         /* 4: kelp's quick-help text */
    const char* helpEnd;          /* 5-8: kelp leaves them as the file has them, so */
    void* reserved[3];            /*      `helpPages = &import.helpText` lists the quick help */
    void* (*alloc)(int size);                 /* 9: never null: kelp ends when memory runs out */
    void* (*resize)(void* block, int size);   /* 10 */
    void (*release)(void* block);             /* 11: null is ignored */
    void* (*memcpy)(void* destination, const void* source, int count);  /* 12 */
    void* (*memset)(void* destination, int byte, int count);            /* 13 */
    char* (*strcpy)(char* destination, const char* source);             /* 14 */
    int (*strcmp)(const char* a, const char* b);                        /* 15 */
    int (*sprintf)(char* buffer, const char* format, ...);              /* 16 */
    void (*drawText)(const char* text, int x, int y);                   /* 17 */
    void (*printText)(const char* format, int x, int y, ...);           /* 18: at most 255 characters */
    void (*putPixel)(int x, int y);                                     /* 19 */
    void (*drawLine)(int x1, int y1, int x2, int y2);                   /* 20 */
    void (*drawRect)(int x, int y, int width, int height);              /* 21 */
    void (*fillRect)(int x, int y, int width, int height);              /* 22 */
    int (*setColor)(int red, int green, int blue);                      /* 23: the drawing colour */
} ExtensionImports;

/* The layouts are the file's: any padding would break them. */
_Static_assert(sizeof(void*) == 4, "extensions are 32-bit x86 code: compile with i686-w64-mingw32-gcc");
_Static_assert(sizeof(TileFormat) == 100, "TileFormat is 25 words");
_Static_assert(sizeof(ExtensionExport) == 104, "ExtensionExport is init and the format");
_Static_assert(sizeof(ExtensionImports) == 96, "ExtensionImports is 24 slots");
_Static_assert(__builtin_offsetof(TileFormat, name) == 64, "name is word 16");
_Static_assert(__builtin_offsetof(TileFormat, keyCodes) == 80, "keyCodes are word 20");
_Static_assert(__builtin_offsetof(ExtensionImports, alloc) == 36, "alloc is slot 9");
_Static_assert(__builtin_offsetof(ExtensionImports, setColor) == 92, "setColor is slot 23");

extern ExtensionImports import;
extern ExtensionExport export;

#endif
