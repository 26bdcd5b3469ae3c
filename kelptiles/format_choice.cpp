#include "kelptiles/format_choice.h"

#include "editor/formats/tile_format.h"

namespace {

constexpr int FIRST_BUILTIN_SLOT = 1;
constexpr int LAST_BUILTIN_SLOT = 5;

// The key `spec` is, or -1 when it is no single digit.
int KeySlot(const char* spec)
{
    return spec[0] >= '0' && spec[0] <= '9' && spec[1] == '\0' ? spec[0] - '0' : -1;
}

bool Present(int slot)
{
    return FormatTable[slot].draw != nullptr;
}

}  // namespace

bool NamesBuiltinFormat(const char* spec)
{
    const int key = KeySlot(spec);
    if (key >= 0)
        return IsBuiltinSlot(key);
    for (int slot = FIRST_BUILTIN_SLOT; slot <= LAST_BUILTIN_SLOT; ++slot)
        if (SameFormatName(spec, FormatTable[slot].name))
            return true;
    return false;
}

int FindTileFormat(const char* spec)
{
    const int key = KeySlot(spec);
    if (key >= 0)
        return Present(key) ? key : -1;
    return FormatSlotNamed(spec);
}

std::string ListTileFormats()
{
    std::string list;
    for (int slot : FORMAT_KEY_ORDER) {
        if (!Present(slot))
            continue;
        if (!list.empty())
            list += ", ";
        list += std::to_string(slot) + " " + (FormatTable[slot].name ? FormatTable[slot].name : "");
    }
    return list;
}
