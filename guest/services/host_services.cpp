#include "guest/services/host_services.h"

#include <algorithm>
#include <cstring>

#include "guest/engines/guest_faults.h"
#include "guest/guest_memory.h"
#include "guest/services/guest_format_text.h"
#include "guest/services/guest_heap.h"
#include "guest/services/guest_map.h"
#include "gfx/display/draw.h"
#include "gfx/display/font.h"
#include "gfx/io/palette.h"

namespace {

constexpr int MAX_SERVICE_ARGUMENTS = 4;
// A glyph is at most 16 pixels wide.
constexpr int64_t GLYPH_WIDTH_LIMIT = 16;

// kelp's TextFont, which kelp never changes.
const Font* const SERVICE_FONT = &FixedFont;

// The shared screen as the drawing routines take it; null when kelp shares
// none.
Image* SharedScreen()
{
    static Image screen = [] {
        Image image{};
        image.width = 320;
        image.height = 200;
        image.depth = 8;
        image.pixels = reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(GUEST_SCREEN));
        image.flags = IMAGE_FOREIGN_PIXELS;
        return image;
    }();
    return GuestMapBlock(GUEST_BLOCK_SCREEN).size ? &screen : nullptr;
}

uint32_t Colour()
{
    return static_cast<uint32_t>(TheControl()->color);
}

// The service's first `count` arguments, from the guest stack; a stack
// that does not hold them ends the call.
void TakeArguments(uint32_t arguments, uint32_t* values, int count)
{
    for (int i = 0; i < count; ++i)
        if (!ReadGuestWord(arguments + 4 * static_cast<uint32_t>(i), &values[i]))
            EndGuestCall(GUEST_FAULT_SERVICE);
}

int32_t Signed(uint32_t value)
{
    return static_cast<int32_t>(value);
}

// The host bytes of a guest range; a range that is not the extension's
// ends the call.
uint8_t* Checked(uint32_t address, uint32_t length, uint32_t access)
{
    uint8_t* bytes = GuestBytes(address, length, access);
    if (!bytes)
        EndGuestCall(GUEST_FAULT_SERVICE);
    return bytes;
}

const char* CheckedText(uint32_t address, uint32_t* length)
{
    const char* text = GuestText(address, length);
    if (!text)
        EndGuestCall(GUEST_FAULT_SERVICE);
    return text;
}

// A heap block of `size` bytes; the extension ends when the heap has none.
uint32_t NewBlock(uint32_t size)
{
    const uint32_t block = AllocateGuestBlock(size);
    if (!block)
        EndGuestCall(GUEST_FAULT_OUT_OF_MEMORY);
    return block;
}

uint32_t Alloc(uint32_t arguments)
{
    uint32_t size = 0;
    TakeArguments(arguments, &size, 1);
    return NewBlock(size);
}

uint32_t Resize(uint32_t arguments)
{
    uint32_t a[2];
    TakeArguments(arguments, a, 2);
    const uint32_t old = a[0], size = a[1];
    uint32_t oldSize = 0, oldBase = 0;
    if (old && !IsGuestHeapBlock(old))
        EndGuestCall(GUEST_FAULT_SERVICE);
    if (old && !FindGuestHeapBlock(old, &oldBase, &oldSize))
        oldSize = 0;  // a block of 0 bytes
    const uint32_t block = NewBlock(size);
    if (old) {
        std::memcpy(reinterpret_cast<uint8_t*>(uintptr_t{block}), reinterpret_cast<const uint8_t*>(uintptr_t{old}),
                    std::min(oldSize, size));
        ReleaseGuestBlock(old);
    }
    return block;
}

uint32_t Release(uint32_t arguments)
{
    uint32_t block = 0;
    TakeArguments(arguments, &block, 1);
    if (block == 0)
        return 0;
    if (!IsGuestHeapBlock(block))
        EndGuestCall(GUEST_FAULT_SERVICE);
    ReleaseGuestBlock(block);
    return 0;
}

uint32_t MemCopy(uint32_t arguments)
{
    uint32_t a[3];
    TakeArguments(arguments, a, 3);
    const uint32_t destination = a[0], source = a[1], count = a[2];
    if (count) {
        const uint8_t* from = Checked(source, count, GUEST_READ);
        uint8_t* to = Checked(destination, count, GUEST_WRITE);
        std::memmove(to, from, count);
        GuestBytesChanged(destination, count);
    }
    return destination;
}

uint32_t MemSet(uint32_t arguments)
{
    uint32_t a[3];
    TakeArguments(arguments, a, 3);
    const uint32_t destination = a[0], count = a[2];
    if (count) {
        std::memset(Checked(destination, count, GUEST_WRITE), static_cast<uint8_t>(a[1]), count);
        GuestBytesChanged(destination, count);
    }
    return destination;
}

uint32_t StrCopy(uint32_t arguments)
{
    uint32_t a[2];
    TakeArguments(arguments, a, 2);
    uint32_t length = 0;
    const char* text = CheckedText(a[1], &length);
    std::memmove(Checked(a[0], length + 1, GUEST_WRITE), text, length + 1);
    GuestBytesChanged(a[0], length + 1);
    return a[0];
}

uint32_t StrCompare(uint32_t arguments)
{
    uint32_t a[2];
    TakeArguments(arguments, a, 2);
    uint32_t leftRoom = 0, rightRoom = 0;
    const uint8_t* left = GuestBytesToBlockEnd(a[0], GUEST_READ, &leftRoom);
    const uint8_t* right = GuestBytesToBlockEnd(a[1], GUEST_READ, &rightRoom);
    const uint32_t room = left && right ? std::min(leftRoom, rightRoom) : 0;
    for (uint32_t i = 0; i < room; ++i)
        if (left[i] != right[i] || left[i] == 0)
            return static_cast<uint32_t>(int32_t{left[i]} - int32_t{right[i]});
    // One of them ran off its block before the texts were told apart.
    EndGuestCall(GUEST_FAULT_SERVICE);
}

uint32_t StringPrint(uint32_t arguments)
{
    uint32_t a[2];
    TakeArguments(arguments, a, 2);
    // The text and its terminator must fit in the rest of the buffer's block.
    uint32_t room = 0;
    char* out = reinterpret_cast<char*>(GuestBytesToBlockEnd(a[0], GUEST_WRITE, &room));
    if (!out)
        EndGuestCall(GUEST_FAULT_SERVICE);
    TextSink sink{out, room - 1};
    if (!FormatGuestText(a[1], arguments + 8, &sink) || sink.full)
        EndGuestCall(GUEST_FAULT_SERVICE);
    out[sink.length] = '\0';
    GuestBytesChanged(a[0], sink.length + 1);
    return sink.length;
}

// The text as DrawText draws it, glyph by glyph, but only the glyphs that
// can reach the screen: a line stops at the right edge and the text at the
// bottom, and what lies left of or above the screen is stepped over.
void DrawVisibleText(const char* text, uint32_t length, int32_t x, int32_t y)
{
    Image* screen = SharedScreen();
    if (!screen || y >= screen->height)
        return;
    const Font* font = SERVICE_FONT;
    int64_t line = y;
    int64_t column = x;
    bool lineVisible = line + font->glyphRows > 0;
    for (uint32_t i = 0; i < length; ++i) {
        const uint8_t code = static_cast<uint8_t>(text[i]);
        if (code == '\n') {
            column = x;
            line += font->lineHeight;
            if (line >= screen->height)
                return;
            lineVisible = line + font->glyphRows > 0;
            continue;
        }
        if (lineVisible && column < screen->width && column + GLYPH_WIDTH_LIMIT > 0)
            DrawChar(screen, font, code, static_cast<int32_t>(column), static_cast<int32_t>(line), Colour());
        if (column < screen->width)
            column += CharAdvance(font, code);
    }
}

uint32_t DrawTextService(uint32_t arguments)
{
    uint32_t a[3];
    TakeArguments(arguments, a, 3);
    uint32_t length = 0;
    const char* text = CheckedText(a[0], &length);
    DrawVisibleText(text, length, Signed(a[1]), Signed(a[2]));
    return 0;
}

uint32_t PrintTextService(uint32_t arguments)
{
    uint32_t a[3];
    TakeArguments(arguments, a, 3);
    // As the library's PrintText: 255 characters at most, the rest cut.
    char buffer[PRINT_TEXT_BUFFER_SIZE];
    TextSink sink{buffer, PRINT_TEXT_BUFFER_SIZE - 1};
    if (!FormatGuestText(a[0], arguments + 12, &sink))
        EndGuestCall(GUEST_FAULT_SERVICE);
    buffer[sink.length] = '\0';
    DrawVisibleText(buffer, static_cast<uint32_t>(std::strlen(buffer)), Signed(a[1]), Signed(a[2]));
    return 0;
}

// The drawing services: the arguments are pixel coordinates of the screen.
template <int COUNT>
Image* TakeDrawing(uint32_t arguments, int32_t* values)
{
    uint32_t a[MAX_SERVICE_ARGUMENTS];
    TakeArguments(arguments, a, COUNT);
    for (int i = 0; i < COUNT; ++i)
        values[i] = Signed(a[i]);
    return SharedScreen();
}

uint32_t PutPixelService(uint32_t arguments)
{
    int32_t v[2];
    if (Image* screen = TakeDrawing<2>(arguments, v))
        PutPixel(screen, v[0], v[1], Colour());
    return 0;
}

uint32_t DrawLineService(uint32_t arguments)
{
    int32_t v[4];
    if (Image* screen = TakeDrawing<4>(arguments, v))
        DrawLine(screen, v[0], v[1], v[2], v[3], Colour());
    return 0;
}

uint32_t DrawRectService(uint32_t arguments)
{
    int32_t v[4];
    if (Image* screen = TakeDrawing<4>(arguments, v))
        DrawRect(screen, v[0], v[1], v[2], v[3], Colour());
    return 0;
}

uint32_t FillRectService(uint32_t arguments)
{
    int32_t v[4];
    if (Image* screen = TakeDrawing<4>(arguments, v))
        FillRect(screen, v[0], v[1], v[2], v[3], Colour());
    return 0;
}

// 8-bit components, the nearest entry of the editor's palette (which kelp
// copies into the control page for each call).
uint32_t SetColorService(uint32_t arguments)
{
    uint32_t a[3];
    TakeArguments(arguments, a, 3);
    const auto* palette = reinterpret_cast<const PaletteEntry*>(TheControl()->palette);
    const int colour = FindColor(palette, static_cast<int>(a[0] & 0xFF), static_cast<int>(a[1] & 0xFF),
                                 static_cast<int>(a[2] & 0xFF));
    TheControl()->color = colour;
    return static_cast<uint32_t>(colour);
}

using Service = uint32_t (*)(uint32_t arguments);

// The services in import slot order, from slot 9.
constexpr Service SERVICES[LAST_SERVICE_SLOT - FIRST_SERVICE_SLOT + 1] = {
    Alloc,             // 9
    Resize,            // 10
    Release,           // 11
    MemCopy,           // 12
    MemSet,            // 13
    StrCopy,           // 14
    StrCompare,        // 15
    StringPrint,       // 16
    DrawTextService,   // 17
    PrintTextService,  // 18
    PutPixelService,   // 19
    DrawLineService,   // 20
    DrawRectService,   // 21
    FillRectService,   // 22
    SetColorService,   // 23
};

}  // namespace

uint32_t RunHostService(uint32_t slot, uint32_t arguments)
{
    if (slot < FIRST_SERVICE_SLOT || slot > LAST_SERVICE_SLOT)
        EndGuestCall(GUEST_FAULT_SERVICE);
    return SERVICES[slot - FIRST_SERVICE_SLOT](arguments);
}
