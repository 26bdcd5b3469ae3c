// General lines: integer Bresenham, both end points included.
#include <cstdlib>

#include "gfx/display/draw.h"
#include "gfx/display/draw_depth.h"

namespace {

// One axis of a line: where it starts, which way it goes (-1, 0 or 1), how
// far (the absolute difference of the end points) and the image's size along
// it.
struct LineAxis {
    int64_t start;
    int64_t step;
    uint64_t distance;
    int64_t limit;
};

LineAxis MakeAxis(int32_t from, int32_t to, int32_t limit)
{
    int64_t delta = int64_t{to} - from;
    return {
        .start = from,
        .step = (delta > 0) - (delta < 0),
        .distance = static_cast<uint64_t>(std::llabs(delta)),
        .limit = limit,
    };
}

// The first and last of the steps 0 ... distance at which the axis lies
// in [0, limit); false when there is none.
bool VisibleSteps(const LineAxis& axis, int64_t* first, int64_t* last)
{
    int64_t from = axis.step > 0 ? -axis.start : axis.start - (axis.limit - 1);
    int64_t to = axis.step > 0 ? axis.limit - 1 - axis.start : axis.start;
    if (from < 0)
        from = 0;
    if (to > static_cast<int64_t>(axis.distance))
        to = static_cast<int64_t>(axis.distance);
    *first = from;
    *last = to;
    return from <= to;
}

}  // namespace

// The line steps once along its major axis (x when |dx| >= |dy|) for every
// pixel, and along the minor axis whenever the error term e, which starts at
// half the major distance, reaches the major distance. After k steps the
// minor axis has moved (e0 + k * minor) / major times, so the steps whose
// pixels all fall outside the image along the major axis are skipped in one
// sum, and a line of any length costs at most the image's size. Each pixel
// kept is clipped along the minor axis as PutPixel clips it.
void DrawLine(Image* image, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour)
{
    const RunRoutines* run = SelectRoutines(RUN_ROUTINES, image);
    if (!run)
        return;
    LineAxis x = MakeAxis(x1, x2, image->width);
    LineAxis y = MakeAxis(y1, y2, image->height);
    bool xMajor = x.distance >= y.distance;
    const LineAxis& major = xMajor ? x : y;
    const LineAxis& minor = xMajor ? y : x;
    if (major.distance == 0) {
        PutPixel(image, x1, y1, colour);
        return;
    }

    int64_t first = 0;
    int64_t last = 0;
    if (!VisibleSteps(major, &first, &last))
        return;
    // The error term and the minor position after `first` steps; the sum
    // can pass 64 bits for lines across the whole coordinate range.
    unsigned __int128 sum = (major.distance >> 1) +
                            static_cast<unsigned __int128>(first) * minor.distance;
    uint64_t error = static_cast<uint64_t>(sum % major.distance);
    int64_t m = major.start + major.step * first;
    int64_t n = minor.start + minor.step * static_cast<int64_t>(sum / major.distance);

#pragma GCC unroll 4
    for (int64_t k = first; k <= last; ++k) {
        if (n >= 0 && n < minor.limit) {
            uint8_t* at = xMajor ? PixelAddress(image, m, n, run->bytes)
                                 : PixelAddress(image, n, m, run->bytes);
            run->store(at, colour);
        }
        m += major.step;
        error += minor.distance;
        if (error >= major.distance) {
            error -= major.distance;
            n += minor.step;
        }
    }
}
