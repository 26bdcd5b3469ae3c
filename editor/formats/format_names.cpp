// Formats found by the names the status line shows (editor/formats/tile_format.h).
#include <cctype>

#include "editor/formats/tile_format.h"

bool SameFormatName(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
            return false;
    return *a == *b;
}

int FormatSlotNamed(const char* name)
{
    for (int slot : FORMAT_KEY_ORDER)
        if (FormatTable[slot].draw && FormatTable[slot].name && SameFormatName(name, FormatTable[slot].name))
            return slot;
    return -1;
}
