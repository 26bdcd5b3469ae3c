#include "kelptiles/progress_line.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

// A run this long shows the line; it is rewritten at most this often.
constexpr int64_t SHOW_AFTER_MS = 500;
constexpr int64_t REFRESH_MS = 100;
// ShowProgress comes once a tile or a row, a hundred thousand times in a
// second: it looks at the clock only every so many calls.
constexpr unsigned CALLS_A_LOOK = 64;

struct Progress {
    bool terminal = false;
    int64_t startMs = 0;
    int64_t shownMs = -1;  // when the line was last written; -1: not yet
    int shownLength = 0;   // characters on the line now
    char what[160] = "";
    int percent = -1;      // -1: the step has no count
    unsigned calls = 0;    // ShowProgress calls since the last look
};
Progress Line;

int64_t NowMs()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
}

// Standard error keeps no buffer, but the line must show at once all the
// same, before the work goes on.
void Write(const char* text, int length)
{
    std::fwrite(text, 1, static_cast<size_t>(length), stderr);
    std::fflush(stderr);
}

// Rewrites the line: the new text, then spaces over what the old one held
// beyond it.
void Redraw(int64_t now)
{
    char text[256];
    int length = Line.percent >= 0
                     ? std::snprintf(text, sizeof text, "\rkelptiles: %s %3d%%", Line.what, Line.percent)
                     : std::snprintf(text, sizeof text, "\rkelptiles: %s...", Line.what);
    length = length < int(sizeof text) ? length : int(sizeof text) - 1;
    const int visible = length - 1;
    for (; length < int(sizeof text) - 1 && length - 1 < Line.shownLength; ++length)
        text[length] = ' ';
    Write(text, length);
    Line.shownLength = visible;
    Line.shownMs = now;
}

void MaybeRedraw(bool stepChanged)
{
    if (!Line.terminal)
        return;
    const int64_t now = NowMs();
    if (now - Line.startMs < SHOW_AFTER_MS)
        return;
    if (!stepChanged && Line.shownMs >= 0 && now - Line.shownMs < REFRESH_MS)
        return;
    Redraw(now);
}

}  // namespace

void StartProgress()
{
    Line = Progress{};
    Line.terminal = isatty(STDERR_FILENO) == 1;
    Line.startMs = NowMs();
}

void BeginProgressStep(const char* what)
{
    std::snprintf(Line.what, sizeof Line.what, "%s", what);
    Line.percent = -1;
    MaybeRedraw(true);
}

void ShowProgress(int64_t done, int64_t total)
{
    if (!Line.terminal || (++Line.calls < CALLS_A_LOOK && done < total && Line.percent >= 0))
        return;
    Line.calls = 0;
    const int percent = total > 0 ? static_cast<int>(done * 100 / total) : 100;
    const bool changed = Line.percent < 0;
    Line.percent = percent;
    MaybeRedraw(changed);
}

void EndProgress()
{
    if (Line.shownMs < 0)
        return;
    char blank[256];
    int length = Line.shownLength + 1 < int(sizeof blank) - 1 ? Line.shownLength + 1 : int(sizeof blank) - 2;
    std::memset(blank, ' ', sizeof blank);
    blank[0] = '\r';
    blank[length] = '\r';
    Write(blank, length + 1);
    Line.shownMs = -1;
    Line.shownLength = 0;
}
