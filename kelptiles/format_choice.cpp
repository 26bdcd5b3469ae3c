#include "kelptiles/format_choice.h"

#include <cctype>
#include <cstring>

#include "editor/formats/tile_format.h"

namespace {

// The slots in the order of the digit keys on the keyboard: 1 to 9, then 0.
constexpr int KEY_ORDER[FORMAT_SLOTS] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0};
constexpr int FIRST_BUILTIN_SLOT = 1;
constexpr int LAST_BUILTIN_SLOT = 5;

bool SameName(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
            return false;
    return *a == *b;
}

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
        if (SameName(spec, FormatTable[slot].name))
            return true;
    return false;
}

int FindTileFormat(const char* spec)
{
    const int key = KeySlot(spec);
    if (key >= 0)
        return Present(key) ? key : -1;
    for (int slot : KEY_ORDER)
        if (Present(slot) && FormatTable[slot].name && SameName(spec, FormatTable[slot].name))
            return slot;
    return -1;
}

std::string ListTileFormats()
{
    std::string list;
    for (int slot : KEY_ORDER) {
        if (!Present(slot))
            continue;
        if (!list.empty())
            list += ", ";
        list += std::to_string(slot) + " " + (FormatTable[slot].name ? FormatTable[slot].name : "");
    }
    return list;
}
