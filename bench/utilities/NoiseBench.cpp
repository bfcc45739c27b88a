// Octave noise throughput: the game's simplex noise against libnoise's Perlin module, 3 octaves
// each, over the same 1,000,000 sample points. Run: tools/bench bench_utilities
// Compare the "ns_per_sample" counters of the matching rows.
#include "game/common/SimplexNoise.h"

#include <benchmark/benchmark.h>
#include <libnoise/noise.h>

#include <cstdint>
#include <random>
#include <vector>

namespace NoiseBenchTests
{
    namespace
    {
        // Both the number of points and the divisor in Report, so each timed loop must visit
        // exactly this many samples for its counter to hold.
        constexpr size_t SampleCount = 1000000;
        // These three settings go to both libraries, by argument to the simplex calls and through
        // setters to the Perlin module. Changing them here keeps the rows comparable.
        constexpr float Frequency = 0.008f;
        constexpr float Lacunarity = 2.0f;
        constexpr float Gain = 0.75f;

        struct Samples
        {
            std::vector<float> x, y, z;
            Samples() : x(SampleCount), y(SampleCount), z(SampleCount)
            {
                // Points spread over a terrain-sized volume, in a fixed pseudo-random order.
                std::mt19937 rng(12345);
                // The engine's sequence is fixed by the standard but the distribution's mapping is
                // not, so the points repeat between runs with one standard library and may differ
                // with another.
                std::uniform_real_distribution<float> horizontal(-2000.0f, 2000.0f), vertical(0.0f, 256.0f);
                for (size_t i = 0; i < SampleCount; ++i)
                {
                    // All three draws take from the one engine, so reordering them would change
                    // every point.
                    x[i] = horizontal(rng);
                    y[i] = vertical(rng);
                    z[i] = horizontal(rng);
                }
            }
        };

        const Samples& GetSamples()
        {
            // Built on the first call and then shared by all four benchmarks. They call this
            // before their loops, which keeps the filling out of the measured time.
            static const Samples samples;
            return samples;
        }

        void Report(benchmark::State& state)
        {
            state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(SampleCount));
            // The library multiplies the value by the iterations, divides by the seconds and then
            // inverts. For 100 iterations in 2 s: 1e-3 * 100 / 2 = 0.05, inverted 20, which is 2 s
            // over 100,000,000 samples in nanoseconds.
            state.counters["ns_per_sample"] =
                benchmark::Counter(double(SampleCount) * 1e-9,
                                   benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
        }

        noise::module::Perlin MakePerlin()
        {
            noise::module::Perlin perlin;
            // The octave count is written out here and again as the 3 in the simplex calls, so the
            // two must change together. With these settings libnoise's octaves have frequencies
            // 0.008, 0.016 and 0.032 and amplitudes 1, 0.75 and 0.5625.
            perlin.SetOctaveCount(3);
            perlin.SetFrequency(Frequency);
            perlin.SetLacunarity(Lacunarity);
            perlin.SetPersistence(Gain);
            return perlin;
        }
    } // namespace

    static void SimplexOctaves3D(benchmark::State& state)
    {
        const Samples& s = GetSamples();
        for (auto _ : state)
        {
            float sum = 0;
            for (size_t i = 0; i < SampleCount; ++i)
                sum += Game::SimplexNoise::OctavedNoise3(3, s.x[i], s.y[i], s.z[i], Frequency, Lacunarity, Gain);
            // Marks the sum as used; otherwise the compiler could drop the loop that computes it.
            benchmark::DoNotOptimize(sum);
        }
        Report(state);
    }
    BENCHMARK(SimplexOctaves3D)->Unit(benchmark::kMillisecond);

    static void LibnoisePerlin3D(benchmark::State& state)
    {
        const Samples& s = GetSamples();
        // Configured once before the loop, so only GetValue is measured.
        noise::module::Perlin perlin = MakePerlin();
        for (auto _ : state)
        {
            // GetValue takes and returns doubles, so the float coordinates are widened on each
            // call and the sum is kept in double.
            double sum = 0;
            for (size_t i = 0; i < SampleCount; ++i)
                sum += perlin.GetValue(s.x[i], s.y[i], s.z[i]);
            benchmark::DoNotOptimize(sum);
        }
        Report(state);
    }
    BENCHMARK(LibnoisePerlin3D)->Unit(benchmark::kMillisecond);

    static void SimplexOctaves2D(benchmark::State& state)
    {
        // The 2-D rows reuse the horizontal x and z of the same points and leave y out.
        const Samples& s = GetSamples();
        for (auto _ : state)
        {
            float sum = 0;
            for (size_t i = 0; i < SampleCount; ++i)
                sum += Game::SimplexNoise::OctavedNoise2(3, s.x[i], s.z[i], Frequency, Lacunarity, Gain);
            benchmark::DoNotOptimize(sum);
        }
        Report(state);
    }
    BENCHMARK(SimplexOctaves2D)->Unit(benchmark::kMillisecond);

    // libnoise has no 2-D module: its 3-D Perlin on the plane y = 0 is the 2-D reference.
    static void LibnoisePerlin2D(benchmark::State& state)
    {
        const Samples& s = GetSamples();
        // The module still does its full 3-D work on the plane, so this row costs about as many
        // steps per sample as the 3-D one.
        noise::module::Perlin perlin = MakePerlin();
        for (auto _ : state)
        {
            double sum = 0;
            for (size_t i = 0; i < SampleCount; ++i)
                sum += perlin.GetValue(s.x[i], 0.0, s.z[i]);
            benchmark::DoNotOptimize(sum);
        }
        Report(state);
    }
    BENCHMARK(LibnoisePerlin2D)->Unit(benchmark::kMillisecond);
} // namespace NoiseBenchTests
