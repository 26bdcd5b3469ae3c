#include "kelptiles/maps/map_options.h"

#include <strings.h>

#include "editor/snes_address_text.h"
#include "kelptiles/scenes/scene_options.h"
#include "kelptiles/tiles_numbers.h"

namespace {

struct MapFormat {
    const char* name;
    const char* key;
    int bitsPerPixel;
};
constexpr MapFormat MAP_FORMATS[] = {{"2BPP", "2", 2}, {"4BPP", "3", 4}, {"8BPP", "4", 8}};

}  // namespace

bool ReadMapFormat(const char* text, int* bitsPerPixel, const char** name)
{
    for (const MapFormat& format : MAP_FORMATS)
        if (strcasecmp(text, format.name) == 0 || strcasecmp(text, format.key) == 0) {
            *bitsPerPixel = format.bitsPerPixel;
            *name = format.name;
            return true;
        }
    return false;
}

bool ReadColorText(const char* text, uint32_t* rgb)
{
    if (*text == '#')
        ++text;
    uint32_t color = 0;
    int digits = 0;
    for (; text[digits]; ++digits) {
        const int value = HexDigitValue(text[digits]);
        if (value < 0 || digits == 6)
            return false;
        color = color << 4 | uint32_t(value);
    }
    if (digits != 6)
        return false;
    *rgb = color;
    return true;
}

int ReadOffsetOption(const SceneCommandLine& line, const char* name, const char* text, int32_t* offset)
{
    if (ReadOffset(text, offset))
        return 0;
    return SceneMisuse(line, "%s %s: give a hexadecimal offset such as 1F000, or a SNES address", name, text);
}
