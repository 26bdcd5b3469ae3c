#include "kelptiles/tiles_messages.h"

#include <cstdarg>
#include <cstdio>

#include "kelptiles/progress_line.h"

namespace {

constexpr const char* USAGE_LINE =
    "Usage: kelptiles export|import ROM PNG [options]  (kelptiles --help tells more)\n";

// The 0 says that the arguments come as a va_list, so the compiler checks the format string alone.
[[gnu::format(printf, 1, 0)]] void SayLine(const char* format, std::va_list arguments)
{
    EndProgress();
    std::fputs("kelptiles: ", stderr);
    std::vfprintf(stderr, format, arguments);
    std::fputc('\n', stderr);
}

}  // namespace

int TilesMisuse(const char* format, ...)
{
    std::va_list arguments;
    va_start(arguments, format);
    SayLine(format, arguments);
    va_end(arguments);
    std::fputs(USAGE_LINE, stderr);
    return TILES_MISUSE;
}

int TilesMisuseOf(const char* usage, const char* format, ...)
{
    std::va_list arguments;
    va_start(arguments, format);
    SayLine(format, arguments);
    va_end(arguments);
    std::fprintf(stderr, "Usage: %s  (kelptiles --help tells more)\n", usage);
    return TILES_MISUSE;
}

int TilesFailure(const char* format, ...)
{
    std::va_list arguments;
    va_start(arguments, format);
    SayLine(format, arguments);
    va_end(arguments);
    return TILES_FAILED;
}
