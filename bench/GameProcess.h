#pragma once

// What the benchmarks that run the whole game share: the game runs in a child process of its own
// (this program started again with --game), so that every run starts the game afresh, and hands its
// figures back on one line of its standard output.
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
#include <time.h>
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

    // Runs the game once in a child process and reads its figures, count of them; false (with the
    // benchmark's error set) when the run failed.
    inline bool RunGameProcess(benchmark::State& state, std::size_t count, std::vector<double>& figures)
    {
        std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
        FILE* pipe = popen(("'" + self + "' --game 2>/dev/null").c_str(), "r");
        if (!pipe)
        {
            state.SkipWithError("could not start the game");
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
        if (pclose(pipe) != 0 || figures.size() != count)
        {
            state.SkipWithError("the game did not finish its run");
            return false;
        }
        return true;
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

    // The program's main: the game with --game, else the benchmarks.
    inline int Main(int argc, char** argv, int (*runGame)())
    {
        if (argc > 1 && std::strcmp(argv[1], "--game") == 0)
            return runGame();
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return 0;
    }
} // namespace Bench
