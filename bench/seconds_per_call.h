// Timing a piece of work beside another in the same run, for the ratios the
// benchmarks report: each is run in batches until the run is long enough
// to time.
#pragma once
#include <chrono>

// Seconds per call of `work`, run `batch` calls at a time for at least
// `least`.
template <typename Work>
double SecondsPerCall(Work work, int batch = 1, std::chrono::milliseconds least = std::chrono::milliseconds(300))
{
    using Clock = std::chrono::steady_clock;
    long calls = 0;
    const Clock::time_point start = Clock::now();
    Clock::time_point now;
    do {
        for (int i = 0; i < batch; ++i)
            work();
        calls += batch;
        now = Clock::now();
    } while (now - start < least);
    return std::chrono::duration<double>(now - start).count() / static_cast<double>(calls);
}
