#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "game/generation/TerrainGeneratorA.h"
#include "game/generation/TerrainGeneratorB.h"
#include "game/generation/TerrainGeneratorC.h"
#include "game/generation/TerrainGeneratorD.h"
#include "game/worlds/WorldSettings.h"
#include "tests/game/generation/GenerationWorld.h"

namespace SpawnSearchTests
{
    using Game::NoiseTerrainGenerator;
    using Game::WorldSettings;
    using GenerationTests::MakeGenerationWorld;

    namespace
    {
        struct Grid
        {
            int IEnd, IStep, JStart, JStep, JEnd;
        };

        // The best of the candidates, the first of equal ones, searched independently of the generator.
        Engine::Vector2 Best(const NoiseTerrainGenerator& g, const Grid& grid, float& bestScore, int& candidates)
        {
            bestScore = -std::numeric_limits<float>::infinity();
            candidates = 0;
            Engine::Vector2 best;
            for (int i = 0; i < grid.IEnd; i += grid.IStep)
                for (int j = grid.JStart; j <= grid.JEnd; j += grid.JStep)
                    for (int k = 0; k < 2; ++k)
                    {
                        float z = k == 0 ? g.Origin.Y + static_cast<float>(i) : 0.0f;
                        float x = k == 0 ? g.ShoreLineX(z) + static_cast<float>(j) : g.Origin.X + static_cast<float>(i);
                        if (k == 1)
                            z = g.ShoreLineZ(x) + static_cast<float>(j);
                        float s = g.SpawnScore(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(z)));
                        ++candidates;
                        if (s > bestScore)
                        {
                            bestScore = s;
                            best = Engine::Vector2(x, z);
                        }
                    }
            return best;
        }
    } // namespace

    TEST(SpawnSearch, EachVersionReturnsTheFirstBestCandidateOnTheUntouchedGround)
    {
        struct Case
        {
            const char* Name;
            std::string Version;
            Grid SearchGrid;
            int Candidates;
        };
        const Case cases[] = {
            {"D", "1.32", {1000, 5, 0, 5, 10}, 1200},
            {"C", "1.31", {1000, 5, 0, 4, 12}, 1600},
            {"B", "1.30", {800, 5, 0, 4, 12}, 1280},
            {"A", "1.29", {800, 2, 4, 2, 8}, 2400},
        };
        for (const Case& c : cases)
        {
            WorldSettings settings;
            settings.CreationFormatVersion = c.Version;
            auto world = MakeGenerationWorld(20261217, settings);
            auto generator = GenerationTests::MakeGenerator(world, Game::ContentGenerator::SelectKind(settings));
            auto* g = dynamic_cast<NoiseTerrainGenerator*>(generator.get());
            ASSERT_NE(g, nullptr);
            float score = 0.0f;
            int candidates = 0;
            Engine::Vector2 best = Best(*g, c.SearchGrid, score, candidates);
            EXPECT_EQ(candidates, c.Candidates) << c.Name;
            Engine::Vector3 spawn = g->FindSpawnPosition();
            EXPECT_EQ(spawn.X, best.X) << c.Name;
            EXPECT_EQ(spawn.Z, best.Y) << c.Name;
            // The height of the unrounded position, not of the scored cell.
            EXPECT_EQ(spawn.Y, g->SurfaceHeight(spawn.X, spawn.Z)) << c.Name;
            EXPECT_LE(score, 0.0f) << c.Name;
        }
    }

    TEST(SpawnSearch, ScoresWeighTheSpawnModeAndPenaliseInSteps)
    {
        WorldSettings settings;
        auto world = MakeGenerationWorld(31, settings);
        Game::TerrainGeneratorD d(*world.Owner);
        Game::TerrainGeneratorC c(*world.Owner);
        Game::TerrainGeneratorA a(*world.Owner);
        // Deep sea far out: the newest score loses for the height (twice its distance from 67..72) and for
        // the distance beyond 400 (a thousandth per cell), whatever else.
        int x = -3000, z = -3000;
        float h = d.SurfaceHeight(static_cast<float>(x), static_cast<float>(z));
        // (The sea floor rises and falls with the shelf term far out: take a deep spot.)
        while (h >= 60.0f)
        {
            x -= 37;
            h = d.SurfaceHeight(static_cast<float>(x), static_cast<float>(z));
        }
        float dScore = d.SpawnScore(x, z);
        EXPECT_LE(dScore, -0.001f * static_cast<float>(-x - 400) - 2.0f * (67.0f - h) + 1e-3f);
        // The older scores lose in fixed steps: for C at most 0.25 + 1.5 + 1.75 + 4.5; they are multiples
        // of a quarter.
        float cScore = c.SpawnScore(x, z);
        float cHeight = c.SurfaceHeight(static_cast<float>(x), static_cast<float>(z));
        EXPECT_LE(cScore, cHeight < 65.0f ? -1.75f : -0.25f) << "far, and maybe below 65";
        EXPECT_EQ(std::fmod(cScore * 4.0f, 1.0f), 0.0f);
        float aScore = a.SpawnScore(x, z);
        EXPECT_LE(aScore, -1.0f) << "at sea";
        EXPECT_EQ(std::fmod(aScore * 2.0f, 1.0f), 0.0f);

        // The spawn mode changes what the newest score asks for.
        WorldSettings cold;
        cold.CreationModeSetting = Game::StartingConditions::Hard;
        auto coldWorld = MakeGenerationWorld(31, cold);
        Game::TerrainGeneratorD colder(*coldWorld.Owner);
        int differences = 0;
        for (int i = 0; i < 40; ++i)
            differences += colder.SpawnScore(100 * i - 2000, 37 * i) != d.SpawnScore(100 * i - 2000, 37 * i) ? 1 : 0;
        EXPECT_GT(differences, 0);
    }
} // namespace SpawnSearchTests
