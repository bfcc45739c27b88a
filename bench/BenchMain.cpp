// The main of the benchmark programs: the benchmarks the options name, and a failure when one of them
// reported an error.
#include "bench/ErrorCountingReporter.h"

int main(int argc, char** argv)
{
    return Bench::RunBenchmarks(argc, argv);
}
