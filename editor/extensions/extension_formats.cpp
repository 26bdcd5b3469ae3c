// The table records of extension formats. Each slot has its own set of
// thunks (one template over the slot and the record's word), so a record
// needs no context beyond its routine pointers: a thunk looks up the
// guest address in the slot's record and calls it in the slot's host.
#include <array>
#include <cstring>
#include <utility>

#include "editor/extensions/extension_slots.h"
#include "extformat/little_endian.h"

ExtensionSlot ExtensionSlots[FORMAT_SLOTS];

namespace {

constexpr uint32_t TILE_ARGUMENT_SIZE = EDIT_TILE_SIZE;
static_assert(TILE_ARGUMENT_SIZE == GUEST_CALL_AREA_SIZE);

uint32_t RecordWord(int slot, int word)
{
    return ReadLittle32(ExtensionSlots[slot].record + 4 * word);
}

uint32_t CallHandler(int slot, int word, const uint32_t* arguments, int count)
{
    if (!ExtensionSlots[slot].live)
        return 0;
    return CallExtension(slot, RecordWord(slot, word), arguments, count);
}

// The texts shown are those of the last draw: the status line and the help
// pager read them after the frame's draw, so they show what the extension
// holds at that moment.
template <int SLOT>
void DrawThunk()
{
    CallHandler(SLOT, TILE_FORMAT_DRAW, nullptr, 0);
    if (ExtensionSlots[SLOT].live)
        RefreshExtensionTexts(SLOT);
}

// kelp's bytes of the slot's call area, or null when it has none.
uint8_t* CallArea(int slot)
{
    uint32_t room = 0;
    return ExtensionSlots[slot].live ? GuestHostBytes(ExtensionSlots[slot].host, GUEST_CALL_AREA, &room) : nullptr;
}

// The tile goes to the guest in the call area and comes back only from a
// pick that returned.
template <int SLOT>
void PickThunk(int32_t x, int32_t y, uint8_t* tile)
{
    uint8_t* area = CallArea(SLOT);
    if (!area)
        return;
    std::memcpy(area, tile, TILE_ARGUMENT_SIZE);
    const uint32_t arguments[3] = {static_cast<uint32_t>(x), static_cast<uint32_t>(y), GUEST_CALL_AREA};
    CallHandler(SLOT, TILE_FORMAT_PICK, arguments, 3);
    if (ExtensionSlots[SLOT].live)
        std::memcpy(tile, area, TILE_ARGUMENT_SIZE);
}

template <int SLOT>
void StoreThunk(const uint8_t* tile)
{
    uint8_t* area = CallArea(SLOT);
    if (!area)
        return;
    std::memcpy(area, tile, TILE_ARGUMENT_SIZE);
    const uint32_t argument = GUEST_CALL_AREA;
    CallHandler(SLOT, TILE_FORMAT_STORE, &argument, 1);
}

template <int SLOT, int WORD>
int32_t GetThunk()
{
    return static_cast<int32_t>(CallHandler(SLOT, WORD, nullptr, 0));
}

template <int SLOT, int WORD>
void SetThunk(int32_t value)
{
    const uint32_t argument = static_cast<uint32_t>(value);
    CallHandler(SLOT, WORD, &argument, 1);
}

template <int SLOT, int KEY>
void KeyThunk()
{
    CallHandler(SLOT, TILE_FORMAT_KEY_HANDLERS + KEY, nullptr, 0);
}

template <int SLOT>
constexpr TileFormat ThunkRecord()
{
    return TileFormat{
        .draw = DrawThunk<SLOT>,
        .pick = PickThunk<SLOT>,
        .store = StoreThunk<SLOT>,
        .getWidth = GetThunk<SLOT, TILE_FORMAT_GET_WIDTH>,
        .getHeight = GetThunk<SLOT, TILE_FORMAT_GET_HEIGHT>,
        .getColumns = GetThunk<SLOT, TILE_FORMAT_GET_COLUMNS>,
        .getRows = GetThunk<SLOT, TILE_FORMAT_GET_ROWS>,
        .tileBytes = GetThunk<SLOT, TILE_FORMAT_TILE_BYTES>,
        .lineBytes = GetThunk<SLOT, TILE_FORMAT_LINE_BYTES>,
        .pageBytes = GetThunk<SLOT, TILE_FORMAT_PAGE_BYTES>,
        .setWidth = SetThunk<SLOT, TILE_FORMAT_SET_WIDTH>,
        .setHeight = SetThunk<SLOT, TILE_FORMAT_SET_HEIGHT>,
        .setColumns = SetThunk<SLOT, TILE_FORMAT_SET_COLUMNS>,
        .setRows = SetThunk<SLOT, TILE_FORMAT_SET_ROWS>,
        .bitsPerPixel = 0,
        .maxColor = 0,
        .name = nullptr,
        .helpPages = nullptr,
        .getEditWidth = GetThunk<SLOT, TILE_FORMAT_GET_EDIT_WIDTH>,
        .getEditHeight = GetThunk<SLOT, TILE_FORMAT_GET_EDIT_HEIGHT>,
        .keyCodes = {},
        .keyHandlers = {KeyThunk<SLOT, 0>, KeyThunk<SLOT, 1>, KeyThunk<SLOT, 2>, KeyThunk<SLOT, 3>},
    };
}

template <size_t... SLOTS>
constexpr auto ThunkRecords(std::index_sequence<SLOTS...>)
{
    return std::array<TileFormat, FORMAT_SLOTS>{ThunkRecord<static_cast<int>(SLOTS)>()...};
}

constexpr std::array<TileFormat, FORMAT_SLOTS> THUNK_RECORDS = ThunkRecords(std::make_index_sequence<FORMAT_SLOTS>{});

// Whether the record is one of an extension's, made here.
bool IsExtensionRecord(const TileFormat& format, int slot)
{
    return format.getWidth == THUNK_RECORDS[slot].getWidth;
}

// Up to `capacity` - 1 characters of the guest text at `address`, as far as
// its block lets them be read; false when `address` is not readable. The
// host may be changing the text as it is read: each byte is read once.
bool CopyGuestText(const GuestHost& host, uint32_t address, char* out, uint32_t capacity)
{
    uint32_t room = 0;
    const volatile uint8_t* text = GuestHostBytes(host, address, &room);
    if (!text || capacity == 0)
        return false;
    const uint32_t limit = room < capacity - 1 ? room : capacity - 1;
    uint32_t length = 0;
    for (; length < limit; ++length) {
        const char c = static_cast<char>(text[length]);
        if (!c)
            break;
        out[length] = c;
    }
    out[length] = '\0';
    return true;
}

bool ReadGuestWord(const GuestHost& host, uint32_t address, uint32_t* value)
{
    uint32_t room = 0;
    const uint8_t* bytes = GuestHostBytes(host, address, &room);
    if (!bytes || room < 4)
        return false;
    *value = ReadLittle32(bytes);
    return true;
}

void RefreshHelpPages(ExtensionSlot& state, uint32_t list, TileFormat& format)
{
    uint32_t first = 0;
    if (!list || !ReadGuestWord(state.host, list, &first)) {
        format.helpPages = nullptr;
        return;
    }
    uint32_t used = 0;
    int count = 0;
    for (; count < EXTENSION_HELP_PAGES && used < EXTENSION_HELP_BYTES; ++count) {
        uint32_t page = 0;
        if (!ReadGuestWord(state.host, list + 4 * static_cast<uint32_t>(count), &page) || page == 0)
            break;
        char* text = state.helpText + used;
        if (!CopyGuestText(state.host, page, text, EXTENSION_HELP_BYTES - used))
            break;
        state.helpPages[count] = text;
        used += static_cast<uint32_t>(std::strlen(text)) + 1;
    }
    state.helpPages[count] = nullptr;
    format.helpPages = state.helpPages;
}

}  // namespace

void BindExtensionFormat(int slot)
{
    ExtensionSlot& state = ExtensionSlots[slot];
    const TileFormat& held = FormatTable[slot];
    state.previous = IsExtensionRecord(held, slot) ? TileFormat{} : held;

    ExtensionTileFormat guest;
    ReadTileFormatRecord(state.record, &guest);
    TileFormat format = THUNK_RECORDS[slot];
    // A zero draw leaves the slot empty, a zero key handler no handler;
    // every other handler goes through its thunk, so a missing one is the
    // extension's fault when it is called, not the editor's.
    if (!guest.draw)
        format.draw = nullptr;
    for (int key = 0; key < FORMAT_KEYS; ++key) {
        format.keyCodes[key] = guest.keyCodes[key];
        if (!guest.keyHandlers[key])
            format.keyHandlers[key] = nullptr;
    }
    format.bitsPerPixel = guest.bitsPerPixel;
    format.maxColor = guest.maxColor;
    state.name[0] = '\0';
    format.name = state.name;
    state.helpPages[0] = nullptr;
    format.helpPages = guest.helpPages ? state.helpPages : nullptr;
    FormatTable[slot] = format;
}

void RefreshExtensionTexts(int slot)
{
    ExtensionSlot& state = ExtensionSlots[slot];
    TileFormat& format = FormatTable[slot];
    if (!state.live || !IsExtensionRecord(format, slot))
        return;
    if (!CopyGuestText(state.host, RecordWord(slot, TILE_FORMAT_NAME), state.name, EXTENSION_NAME_SIZE))
        state.name[0] = '\0';
    RefreshHelpPages(state, RecordWord(slot, TILE_FORMAT_HELP_PAGES), format);
}

TileFormat EndedExtensionFormat(int slot)
{
    TileFormat format = THUNK_RECORDS[slot];
    format.draw = nullptr;
    for (auto& handler : format.keyHandlers)
        handler = nullptr;
    return format;
}
