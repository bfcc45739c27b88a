#pragma once

// How long the benchmarks with a length of their own run. The test build runs every benchmark
// program once (CW_BENCH_ONCE set) to show that each benchmark still runs to its figures: a
// benchmark with a fixed number of iterations or a minimum time of its own then runs one iteration,
// as the others do there.
#include <cstdlib>

namespace Bench
{
    inline bool OnceEach()
    {
        static const bool once = std::getenv("CW_BENCH_ONCE") != nullptr;
        return once;
    }

    // The iterations of a benchmark that fixes them.
    inline int Iterations(int iterations)
    {
        return OnceEach() ? 1 : iterations;
    }

    // The minimum time, in seconds, of a benchmark that sets its own.
    inline double MinTime(double seconds)
    {
        return OnceEach() ? 1e-6 : seconds;
    }

    // A count of the benchmark's own within its set-up or an iteration (worlds of several seeds, steps
    // that settle a world before it is measured): in a run once each, the smaller count, which still
    // runs every part of the benchmark to its figures.
    inline int Count(int count, int once)
    {
        return OnceEach() ? once : count;
    }
} // namespace Bench
