#pragma once

// The benchmarks' report as the options ask for it, counting the runs that ended with an error, so
// that a program whose benchmark could not give its figure ends with a failure.
#include <benchmark/benchmark.h>

#include <vector>

namespace Bench
{
    class ErrorCountingReporter : public benchmark::BenchmarkReporter
    {
    public:
        int Errors = 0;

        bool ReportContext(const Context& context) override
        {
            return display->ReportContext(context);
        }

        void ReportRuns(const std::vector<Run>& runs) override
        {
            for (const Run& run : runs)
                if (run.error_occurred)
                    ++Errors;
            display->ReportRuns(runs);
        }

        void Finalize() override
        {
            display->Finalize();
        }

    private:
        // Made from the options (--benchmark_format and the colour): call after benchmark::Initialize.
        benchmark::BenchmarkReporter* display = benchmark::CreateDefaultDisplayReporter();
    };

    // Runs the benchmarks the options name and answers the program's exit code: 1 when an option is
    // unknown or a benchmark reported an error.
    inline int RunBenchmarks(int argc, char** argv)
    {
        benchmark::Initialize(&argc, argv);
        if (benchmark::ReportUnrecognizedArguments(argc, argv))
            return 1;
        ErrorCountingReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        benchmark::Shutdown();
        return reporter.Errors > 0 ? 1 : 0;
    }
} // namespace Bench
