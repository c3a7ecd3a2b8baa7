#pragma once

// Timing shared by the benchmark programs.

#include <algorithm>
#include <chrono>
#include <functional>

// The shortest of `runs` runs of `work`, in seconds.
inline double bestSeconds(int runs, const std::function<void()>& work) {
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}
