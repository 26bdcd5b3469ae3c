/*
 * Carries out the services that extension code calls on the host: heap blocks, memory and text
 * operations, formatting and drawing on Screen. RunHostService picks a handler by slot; the
 * handler takes its arguments from the guest stack, turns guest addresses into host pointers once
 * range and rights are checked, and hands back a value through SetGuestResult where it has one. A
 * bad argument or address fails the guest call and ends the handler early. Handlers that write
 * into existing guest blocks then report the range with GuestBytesChanged, since it may hold
 * translated code. The drawing handlers share ExtensionColor, which SetColorService sets.
 */
#include "editor/extensions/host_services.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "editor/editor_state.h"
#include "editor/extensions/extension_loader.h"
#include "editor/extensions/guest_cpu.h"
#include "editor/extensions/guest_format_text.h"
#include "editor/extensions/guest_heap.h"
#include "editor/extensions/guest_map.h"
#include "gfx/display/draw.h"
#include "gfx/display/font.h"
#include "gfx/display/graphics_mode.h"
#include "gfx/io/palette.h"
#include "platform/exit.h"

int32_t ExtensionColor = 0;

namespace {

// TakeDrawing sizes its argument array by this, so a drawing service with more arguments needs it
// raised.
constexpr int MAX_SERVICE_ARGUMENTS = 4;
// A glyph is at most 16 pixels wide.
constexpr int64_t GLYPH_WIDTH_LIMIT = 16;

// The service's first `count` arguments; false (the call has failed) when
// the guest stack does not hold them.
bool TakeArguments(uint32_t* arguments, int count)
{
    for (int i = 0; i < count; ++i)
        if (!GuestArgument(i, &arguments[i]))
            return false;
    return true;
}

int32_t Signed(uint32_t value)
{
    return static_cast<int32_t>(value);
}

// The host bytes of a guest range, or null after failing the call.
uint8_t* Checked(uint32_t address, uint32_t length, uint32_t access)
{
    uint8_t* bytes = GuestBytes(address, length, access);
    if (!bytes)
        FailGuestCall(GUEST_FAULT_SERVICE);
    return bytes;
}

// Like Checked, for a text whose terminator must lie inside its block; the length leaves the
// terminator out.
const char* CheckedText(uint32_t address, uint32_t* length)
{
    const char* text = GuestText(address, length);
    if (!text)
        FailGuestCall(GUEST_FAULT_SERVICE);
    return text;
}

// The program cannot go on without the memory an extension was promised.
[[noreturn]] void OutOfMemory()
{
    CloseGraphicsMode();
    std::fputs("Out of memory.\n", stderr);
    ExitProgram(1);
}

void Alloc()
{
    uint32_t size = 0;
    if (!TakeArguments(&size, 1))
        return;
    // A size of 0 still reserves a page and gets a nonzero address, so 0 here means only that the
    // allocation failed.
    const uint32_t block = AllocateGuestBlock(size);
    if (!block)
        OutOfMemory();
    SetGuestResult(block);
}

void Resize()
{
    uint32_t a[2];
    if (!TakeArguments(a, 2))
        return;
    const uint32_t old = a[0], size = a[1];
    // A null old block makes this a plain allocation. Any other address must be the first byte of
    // a heap block, because only that can be released afterwards.
    if (old && !IsGuestHeapBlock(old)) {
        FailGuestCall(GUEST_FAULT_SERVICE);
        return;
    }
    // The new block is made while the old one still exists, so both need room at once and the
    // address changes even when shrinking.
    const uint32_t block = AllocateGuestBlock(size);
    if (!block)
        OutOfMemory();
    if (old) {
        const GuestBlock* from = GuestBlockAt(old);
        const GuestBlock* to = GuestBlockAt(block);
        // The smaller size bounds the copy: growing 100 bytes to 300 copies 100 and leaves the
        // other 200 zero, while shrinking to 40 copies 40.
        std::memcpy(to->host, from->host, std::min(from->size, to->size));
        ReleaseGuestBlock(old);
    }
    SetGuestResult(block);
}

void Release()
{
    uint32_t block = 0;
    // Releasing null does nothing and does not fail the call.
    if (!TakeArguments(&block, 1) || block == 0)
        return;
    if (!IsGuestHeapBlock(block)) {
        FailGuestCall(GUEST_FAULT_SERVICE);
        return;
    }
    ReleaseGuestBlock(block);
}

void MemCopy()
{
    uint32_t a[3];
    if (!TakeArguments(a, 3))
        return;
    const uint32_t destination = a[0], source = a[1], count = a[2];
    // A count of 0 skips the address checks, so even null pointers pass and the destination is
    // still returned.
    if (count) {
        const uint8_t* from = Checked(source, count, GUEST_READ);
        uint8_t* to = from ? Checked(destination, count, GUEST_WRITE) : nullptr;
        if (!to)
            return;
        // Both ranges may lie in the same block and overlap, which memcpy would not allow.
        std::memmove(to, from, count);
        GuestBytesChanged(destination, count);
    }
    SetGuestResult(destination);
}

void MemSet()
{
    uint32_t a[3];
    if (!TakeArguments(a, 3))
        return;
    const uint32_t destination = a[0], count = a[2];
    if (count) {
        uint8_t* to = Checked(destination, count, GUEST_WRITE);
        if (!to)
            return;
        // Only the low byte of the value is used: 0x141 fills with 0x41.
        std::memset(to, static_cast<uint8_t>(a[1]), count);
        GuestBytesChanged(destination, count);
    }
    SetGuestResult(destination);
}

void StrCopy()
{
    uint32_t a[2];
    if (!TakeArguments(a, 2))
        return;
    uint32_t length = 0;
    const char* text = CheckedText(a[1], &length);
    // The terminator is copied too, so "abc" needs 4 writable bytes at the destination.
    uint8_t* to = text ? Checked(a[0], length + 1, GUEST_WRITE) : nullptr;
    if (!to)
        return;
    std::memmove(to, text, length + 1);
    GuestBytesChanged(a[0], length + 1);
    SetGuestResult(a[0]);
}

void StrCompare()
{
    uint32_t a[2];
    if (!TakeArguments(a, 2))
        return;
    uint32_t leftRoom = 0, rightRoom = 0;
    const uint8_t* left = GuestBytesToBlockEnd(a[0], GUEST_READ, &leftRoom);
    const uint8_t* right = GuestBytesToBlockEnd(a[1], GUEST_READ, &rightRoom);
    // An unreadable pointer on either side leaves no room, so the loop is skipped and the call
    // fails below.
    const uint32_t room = left && right ? std::min(leftRoom, rightRoom) : 0;
    for (uint32_t i = 0; i < room; ++i) {
        // Stops at the first difference or at a shared terminator. Bytes compare unsigned: "ab"
        // against "b" gives 97 - 98 = -1, and equal texts give 0.
        if (left[i] != right[i] || left[i] == 0) {
            SetGuestResult(static_cast<uint32_t>(int32_t{left[i]} - int32_t{right[i]}));
            return;
        }
    }
    // One of them ran off its block before the texts were told apart.
    FailGuestCall(GUEST_FAULT_SERVICE);
}

void StringPrint()
{
    uint32_t a[2];
    if (!TakeArguments(a, 2))
        return;
    // The text and its terminator must fit in the rest of the buffer's block.
    uint32_t room = 0;
    char* out = reinterpret_cast<char*>(GuestBytesToBlockEnd(a[0], GUEST_WRITE, &room));
    if (!out) {
        FailGuestCall(GUEST_FAULT_SERVICE);
        return;
    }
    // One byte is held back for the terminator. The room is at least 1 when the pointer is valid,
    // so the subtraction cannot wrap.
    TextSink sink{out, room - 1};
    // The variable arguments start at index 2, after the buffer and the format. A full sink fails
    // the call here, where PrintTextService accepts the cut text.
    if (!FormatGuestText(a[1], GuestArgumentAddress(2), &sink) || sink.full) {
        FailGuestCall(GUEST_FAULT_SERVICE);
        return;
    }
    out[sink.length] = '\0';
    GuestBytesChanged(a[0], sink.length + 1);
    SetGuestResult(sink.length);
}

// The text as DrawText draws it, glyph by glyph, but only the glyphs that
// can reach the screen: a line stops at the right edge and the text at the
// bottom, and what lies left of or above the screen is stepped over.
void DrawVisibleText(const char* text, uint32_t length, int32_t x, int32_t y)
{
    if (!Screen || y >= Screen->height)
        return;
    const Font* font = TextFont;
    // Positions are 64-bit because the guest may pass any 32-bit coordinate, and adding a glyph
    // size near the upper limit would overflow int32_t.
    int64_t line = y;
    int64_t column = x;
    // With 8 glyph rows, a line at -7 still shows its last row, while one at -8 shows nothing.
    bool lineVisible = line + font->glyphRows > 0;
    for (uint32_t i = 0; i < length; ++i) {
        const uint8_t code = static_cast<uint8_t>(text[i]);
        if (code == '\n') {
            // A new line returns to the caller's x, not to the screen's left edge.
            column = x;
            line += font->lineHeight;
            if (line >= Screen->height)
                return;
            lineVisible = line + font->glyphRows > 0;
            continue;
        }
        // The real glyph width is not needed: a column of -15 may still reach pixel 0 and is
        // drawn, one of -16 cannot. The casts are lossless, as both values are within the screen's
        // reach here.
        if (lineVisible && column < Screen->width && column + GLYPH_WIDTH_LIMIT > 0)
            DrawChar(Screen, font, code, static_cast<int32_t>(column), static_cast<int32_t>(line),
                     static_cast<uint32_t>(ExtensionColor));
        // Past the right edge the column stays put, but the scan goes on because a later newline
        // may start a visible line.
        if (column < Screen->width)
            column += CharAdvance(font, code);
    }
}

void DrawTextService()
{
    uint32_t a[3];
    if (!TakeArguments(a, 3))
        return;
    uint32_t length = 0;
    const char* text = CheckedText(a[0], &length);
    if (text)
        DrawVisibleText(text, length, Signed(a[1]), Signed(a[2]));
}

void PrintTextService()
{
    uint32_t a[3];
    if (!TakeArguments(a, 3))
        return;
    // As the library's PrintText: 255 characters at most, the rest cut.
    char buffer[PRINT_TEXT_BUFFER_SIZE];
    TextSink sink{buffer, PRINT_TEXT_BUFFER_SIZE - 1};
    if (!FormatGuestText(a[0], GuestArgumentAddress(3), &sink)) {
        FailGuestCall(GUEST_FAULT_SERVICE);
        return;
    }
    buffer[sink.length] = '\0';
    // Measured anew instead of taking sink.length, so a zero character among the formatted output
    // ends the drawn text there.
    DrawVisibleText(buffer, static_cast<uint32_t>(std::strlen(buffer)), Signed(a[1]), Signed(a[2]));
}

// The drawing services: the arguments are pixel coordinates of Screen.
template <int COUNT>
bool TakeDrawing(int32_t* values)
{
    uint32_t a[MAX_SERVICE_ARGUMENTS];
    if (!TakeArguments(a, COUNT))
        return false;
    for (int i = 0; i < COUNT; ++i)
        values[i] = Signed(a[i]);
    // Without a Screen the drawing is skipped quietly; the guest call does not fail.
    return Screen != nullptr;
}

void PutPixelService()
{
    int32_t v[2];
    if (TakeDrawing<2>(v))
        PutPixel(Screen, v[0], v[1], static_cast<uint32_t>(ExtensionColor));
}

void DrawLineService()
{
    int32_t v[4];
    if (TakeDrawing<4>(v))
        DrawLine(Screen, v[0], v[1], v[2], v[3], static_cast<uint32_t>(ExtensionColor));
}

void DrawRectService()
{
    int32_t v[4];
    if (TakeDrawing<4>(v))
        DrawRect(Screen, v[0], v[1], v[2], v[3], static_cast<uint32_t>(ExtensionColor));
}

void FillRectService()
{
    int32_t v[4];
    if (TakeDrawing<4>(v))
        FillRect(Screen, v[0], v[1], v[2], v[3], static_cast<uint32_t>(ExtensionColor));
}

// 8-bit components, the nearest entry of the editor's palette.
void SetColorService()
{
    uint32_t a[3];
    if (!TakeArguments(a, 3))
        return;
    // Components are masked to 8 bits, so 0x1FF counts as 255. The chosen index stays in force for
    // later drawing calls and is also returned to the guest.
    ExtensionColor = FindColor(EditorPalette, static_cast<int>(a[0] & 0xFF), static_cast<int>(a[1] & 0xFF),
                               static_cast<int>(a[2] & 0xFF));
    SetGuestResult(static_cast<uint32_t>(ExtensionColor));
}

using Service = void (*)();

// The services in import slot order, from slot 9.
constexpr Service SERVICES[LAST_SERVICE_SLOT - FIRST_SERVICE_SLOT + 1] = {
    Alloc,           // 9
    Resize,          // 10
    Release,         // 11
    MemCopy,         // 12
    MemSet,          // 13
    StrCopy,         // 14
    StrCompare,      // 15
    StringPrint,     // 16
    DrawTextService,   // 17
    PrintTextService,  // 18
    PutPixelService,   // 19
    DrawLineService,   // 20
    DrawRectService,   // 21
    FillRectService,   // 22
    SetColorService,   // 23
};

}  // namespace

void RunHostService(int slot)
{
    // The table starts at the first service slot, so slot 12 reads index 3, MemCopy. A slot
    // outside the range does nothing, which also keeps the index inside the table.
    if (slot >= FIRST_SERVICE_SLOT && slot <= LAST_SERVICE_SLOT)
        SERVICES[slot - FIRST_SERVICE_SLOT]();
}
