#include "kelptiles/sheets/picture_colors.h"

#include "kelptiles/tiles_messages.h"

int RowIndexes(const char* path, const PngLayout& layout, const PictureColors& colors, const uint8_t* row,
               int64_t y, uint8_t* indexes)
{
    PictureColorMiss miss;
    if (RowPictureIndexes(layout, colors, row, indexes, &miss))
        return 0;
    const auto line = static_cast<long long>(y);
    if (miss.entry >= 0)
        return TilesFailure("%s: pixel (%d, %lld) is entry %d of a palette of %d colours.", path, miss.x, line,
                            miss.entry, layout.paletteSize);
    return TilesFailure("%s: pixel (%d, %lld) is %s, a colour the palette does not hold.", path, miss.x, line,
                        miss.color.data());
}
