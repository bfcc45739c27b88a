#pragma once

// What the benchmarks that run the whole game share: the game runs in a child process of its own
// (this program started again with --game), so that every run starts the game afresh, and hands its
// figures back on one line of its standard output.
#include "bench/ErrorCountingReporter.h"
#include "game/worlds/WorldInfo.h"
#include "game/worlds/WorldSettings.h"
#include "game/worlds/WorldStore.h"
#include "game/worlds/WorldVersionManager.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace Bench
{
    inline double CpuSeconds(clockid_t clock)
    {
        timespec t{};
        clock_gettime(clock, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    }

    // A new world of a fixed seed, as the world creation screen makes it in the default game mode.
    inline std::shared_ptr<Game::WorldInfo> CreateWorld()
    {
        Game::WorldSettings settings;
        settings.Name = "Bench";
        settings.Seed = "bench";
        settings.CreationFormatVersion = Game::WorldVersionManager::CurrentWorldFormatVersion();
        settings.ResetOptions(nullptr);
        return Game::WorldStore::CreateWorld(settings);
    }

    // In the child: the figures on a line of their own (the game's log goes to the same output).
    inline void PrintFigures(const std::vector<double>& figures)
    {
        std::printf("\nfigures");
        for (double f : figures)
            std::printf(" %f", f);
        std::printf("\n");
        std::fflush(stdout);
    }

    // Whether this run is the short one (--short): one repetition of each game benchmark, a short view
    // and a few frames a phase, to show that the benchmark still runs to its figures.
    inline bool& ShortRun()
    {
        static bool shortRun = false;
        return shortRun;
    }

    // Whether a game benchmark failed: the program then ends with a failure.
    inline bool& GameFailed()
    {
        static bool failed = false;
        return failed;
    }

    // The end of a file, at most the last bytes of it.
    inline std::string FileTail(const std::string& path, std::size_t bytes)
    {
        std::string text;
        if (FILE* file = std::fopen(path.c_str(), "rb"))
        {
            char buffer[4096];
            std::size_t n;
            while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            {
                text.append(buffer, n);
                if (text.size() > 2 * bytes)
                    text.erase(0, text.size() - bytes);
            }
            std::fclose(file);
        }
        if (text.size() > bytes)
            text.erase(0, text.size() - bytes);
        return text;
    }

    // Runs the game once in a child process and reads its figures, count of them; false when the run
    // failed: the child's error output is printed, the benchmark's error set to its last line, and
    // the program will end with a failure.
    inline bool RunGameProcess(benchmark::State& state, std::size_t count, std::vector<double>& figures)
    {
        std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
        char errors[] = "/tmp/cellworld-bench-errors-XXXXXX";
        int errorsFile = mkstemp(errors);
        if (errorsFile < 0)
        {
            state.SkipWithError("could not make a file for the game's errors");
            GameFailed() = true;
            return false;
        }
        close(errorsFile);
        std::string command = "'" + self + "' --game" + (ShortRun() ? " --short" : "") + " 2>'" + errors + "'";
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe)
        {
            std::remove(errors);
            state.SkipWithError("could not start the game");
            GameFailed() = true;
            return false;
        }
        figures.clear();
        char line[1024];
        while (std::fgets(line, sizeof line, pipe))
            if (std::strncmp(line, "figures ", 8) == 0)
            {
                figures.clear();
                for (char* p = line + 8; *p;)
                {
                    char* end = nullptr;
                    double value = std::strtod(p, &end);
                    if (end == p)
                        break;
                    figures.push_back(value);
                    p = end;
                }
            }
            // The child's tables, shown as they come.
            else if (std::strncmp(line, "| ", 2) == 0)
                std::fputs(line, stderr);
        int status = pclose(pipe);
        std::string output = FileTail(errors, 8192);
        std::remove(errors);
        if (status == 0 && figures.size() == count)
            return true;
        std::string reason =
            status == 0            ? "the game gave " + std::to_string(figures.size()) + " figures, not " +
                                         std::to_string(count)
            : WIFSIGNALED(status) ? "the game's run was ended by signal " + std::to_string(WTERMSIG(status))
                                   : "the game's run failed (exit code " + std::to_string(WEXITSTATUS(status)) + ")";
        std::fprintf(stderr, "%s; its error output ends:\n%s\n", reason.c_str(), output.c_str());
        while (!output.empty() && (output.back() == '\n' || output.back() == '\r'))
            output.pop_back();
        std::size_t lastLine = output.rfind('\n');
        std::string message = reason + ": " + (lastLine == std::string::npos ? output : output.substr(lastLine + 1));
        state.SkipWithError(message.c_str());
        GameFailed() = true;
        return false;
    }

    // In the child: reports a failure on its error output, which the benchmark shows, and answers
    // the exit code of a failed run.
    inline int GameRunFailed(const std::string& reason)
    {
        std::fprintf(stderr, "%s\n", reason.c_str());
        return 1;
    }

    // Runs the game once per iteration and sets each counter of the names to the mean of its figure
    // (the figures in the order of the names); an iteration's time, the row's time, is the figure at
    // timeFigure (the first unless told) times the scale, in seconds.
    inline void ReportGameFigures(benchmark::State& state, const std::vector<const char*>& names, double scale = 1.0,
                                  std::size_t timeFigure = 0)
    {
        std::vector<double> sums(names.size(), 0.0), figures;
        int runs = 0;
        for (auto _ : state)
        {
            if (!RunGameProcess(state, names.size(), figures))
                return;
            state.SetIterationTime(figures[timeFigure] * scale);
            for (std::size_t i = 0; i < names.size(); ++i)
                sums[i] += figures[i];
            ++runs;
        }
        for (std::size_t i = 0; i < names.size(); ++i)
            state.counters[names[i]] = sums[i] / runs;
    }

    // The program's main: the game with --game (a short run with --short after it), else the
    // benchmarks, the game benchmark of the name (the function, the iteration count) among them, run
    // once in a short run (--short among the benchmark options). Ends with a failure when a game
    // benchmark failed, or when any benchmark reported an error.
    inline int Main(int argc, char** argv, int (*runGame)(), const char* name, void (*game)(benchmark::State&),
                    int iterations)
    {
        std::vector<char*> arguments;
        for (int i = 0; i < argc; ++i)
            if (i > 0 && std::strcmp(argv[i], "--short") == 0)
                ShortRun() = true;
            else
                arguments.push_back(argv[i]);
        if (arguments.size() > 1 && std::strcmp(arguments[1], "--game") == 0)
            return runGame();
        benchmark::RegisterBenchmark(name, game)
            ->Iterations(ShortRun() ? 1 : iterations)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        int count = static_cast<int>(arguments.size());
        arguments.push_back(nullptr);
        int result = RunBenchmarks(count, arguments.data());
        return GameFailed() ? 1 : result;
    }
} // namespace Bench
