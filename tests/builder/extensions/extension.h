/* What a test extension shares with kelp: the import block that kelp fills
   and the export block that kelp reads, laid out as the extension file says.
   Every pointer is 32 bits wide on the i686 target. */
#ifndef TEST_EXTENSION_H
#define TEST_EXTENSION_H

typedef struct Imports {
    unsigned char* romData;
    unsigned char* screenPixels;
    unsigned char* scratchBuffer;
    int* romOffset;
    const char* helpText;
    const char* endOfHelp; /* slot 5: kelp leaves it alone, so it ends a help list at slot 4 */
    void* reserved[3];
    void* (*alloc)(int size);
    void* (*resize)(void* block, int size);
    void (*release)(void* block);
    void* (*memcpy)(void* destination, const void* source, int count);
    void* (*memset)(void* destination, int byte, int count);
    char* (*strcpy)(char* destination, const char* source);
    int (*strcmp)(const char* a, const char* b);
    int (*sprintf)(char* buffer, const char* format, ...);
    void (*drawText)(const char* text, int x, int y);
    void (*printText)(const char* format, int x, int y, ...);
    void (*putPixel)(int x, int y);
    void (*drawLine)(int x1, int y1, int x2, int y2);
    void (*drawRect)(int x, int y, int width, int height);
    void (*fillRect)(int x, int y, int width, int height);
    int (*setColor)(int red, int green, int blue);
} Imports;

typedef struct TileFormat {
    void (*draw)(void);
    void (*pick)(int x, int y, unsigned char* tile);
    void (*store)(unsigned char* tile);
    int (*getWidth)(void);
    int (*getHeight)(void);
    int (*getColumns)(void);
    int (*getRows)(void);
    int (*tileBytes)(void);
    int (*lineBytes)(void);
    int (*pageBytes)(void);
    void (*setWidth)(int width);
    void (*setHeight)(int height);
    void (*setColumns)(int columns);
    void (*setRows)(int rows);
    int bitsPerPixel;
    int maxColor;
    const char* name;
    const char* const* helpPages;
    int (*getEditWidth)(void);
    int (*getEditHeight)(void);
    unsigned char keyCodes[4];
    void (*keyHandlers[4])(void);
} TileFormat;

typedef struct Export {
    void (*init)(void);
    TileFormat format;
} Export;

extern Imports import;
extern Export export;

#endif
