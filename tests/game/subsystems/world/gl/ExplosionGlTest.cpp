// Explosions in a whole world of real cells: the pressure front and the cells it breaks, what holds
// against it, bodies and items pushed and hurt by how near they are, explosives setting each other off
// in later frames, the batching of nearby blasts, big heaps of explosives, and blasts at the edges of
// the world (chunk seams, the top and the bottom, beside chunks that are not loaded).

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/audio/SoundBuffer.h"
#include "engine/math/Point3.h"
#include "engine/media/ContentCache.h"
#include "engine/math/RandomGenerator.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/cubes/CubeBlock.h"
#include "game/blocks/cubes/FusedCubeBlocks.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/creatures/HealthComponent.h"
#include "game/subsystems/particles/EmitterParticleSystems.h"
#include "game/subsystems/particles/ExplosionParticleSystem.h"
#include "game/subsystems/world/DroppedItemSubsystem.h"
#include "game/subsystems/world/ExplosionSubsystem.h"
#include "game/subsystems/world/ProjectileSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunk.h"
#include "tests/game/components/BodyTestWorld.h"
#include "tests/game/support/CreatureTemplate.h"

namespace ExplosionGlTests
{
    using namespace Game;
    using Engine::Point3;
    using Engine::Vector3;

    namespace
    {
        constexpr int Bedrock = BedrockBlock::Index;
        constexpr int Dirt = 2;
        constexpr int Keg = PowderKegBlock::Index;

        class ExplosionGlTest : public GameTests::BodyWorldTest
        {
        protected:
            std::string MoreTemplates() const override { return GameTests::CreatureTemplate("Beast", 0x500); }

            void SetUp() override
            {
                BodyWorldTest::SetUp();
                explosions = world->FindSubsystem<ExplosionSubsystem>(true);
                items = world->FindSubsystem<DroppedItemSubsystem>(true);
                explosions->Random = Engine::RandomGenerator(7);
                // Clear air above the granite floor (y 0..4).
                Fill(-32, 5, -32, 31, 40, 31, 0);
            }

            int Cell(int x, int y, int z) const { return CellValue::Content(terrain->ReadCell(x, y, z)); }

            // Frames of the explosions until no request waits; the number of frames that had one.
            int RunExplosions(int maxFrames = 1000)
            {
                int frames = 0;
                while (!explosions->Requests().empty() && frames < maxFrames)
                {
                    explosions->Update(1.0f / 60.0f);
                    ++frames;
                }
                return frames;
            }

            // The cells of a box that changed from what they held before.
            std::map<std::tuple<int, int, int>, int> Snapshot(int x0, int y0, int z0, int x1, int y1, int z1) const
            {
                std::map<std::tuple<int, int, int>, int> cells;
                for (int x = x0; x <= x1; ++x)
                    for (int y = y0; y <= y1; ++y)
                        for (int z = z0; z <= z1; ++z)
                            cells[{x, y, z}] = terrain->ReadCell(x, y, z);
                return cells;
            }

            CreatureHub& AddCreature(const Vector3& position)
            {
                auto entity = GameTests::CreateEntity(*world, "Beast");
                auto* hub = entity->FindComponent<CreatureHub>(true);
                hub->Body()->Position(position);
                world->AddEntity(entity);
                entities.push_back(entity);
                return *hub;
            }

            ExplosionSubsystem* explosions = nullptr;
            DroppedItemSubsystem* items = nullptr;
        };
    } // namespace

    TEST_F(ExplosionGlTest, EveryBlastSoundIsShipped)
    {
        for (const char* name : ExplosionSubsystem::SoundNames)
            EXPECT_NO_THROW(Engine::ContentCache::Get<std::shared_ptr<Engine::SoundBuffer>>(name)) << name;
    }

    TEST_F(ExplosionGlTest, APressureBelowOneClearsOnlyItsCentre)
    {
        Fill(-3, 5, -3, 3, 11, 3, Dirt);
        explosions->AddExplosion(0, 8, 0, 0.5f, false, false);
        explosions->AddExplosion(0, 8, 0, 0.0f, false, false);
        explosions->AddExplosion(0, 8, 0, std::numeric_limits<float>::quiet_NaN(), false, false);
        explosions->AddExplosion(0, 8, 0, std::numeric_limits<float>::infinity(), false, false);
        ASSERT_EQ(explosions->Requests().size(), 1u);
        explosions->Update(1.0f / 60.0f);
        EXPECT_EQ(Cell(0, 8, 0), 0);
        int dirt = 0;
        for (int x = -3; x <= 3; ++x)
            for (int y = 5; y <= 11; ++y)
                for (int z = -3; z <= 3; ++z)
                    dirt += Cell(x, y, z) == Dirt ? 1 : 0;
        EXPECT_EQ(dirt, 7 * 7 * 7 - 1);
        EXPECT_EQ(explosions->LastBatch().CellsDestroyed, 0);
        EXPECT_EQ(explosions->LastBatch().Sound, -1);
        EXPECT_FALSE(explosions->LastBatch().SoundPlayed);
        EXPECT_EQ(explosions->ExplosionParticles()->ActiveCount(), 0);
    }

    TEST_F(ExplosionGlTest, AStrongerBlastBreaksMoreAndResilientCellsHold)
    {
        // Rows: the material around the blast and its pressure; the crater grows with the pressure and
        // shrinks with the material's resilience, and bedrock never breaks.
        struct Row
        {
            int Material;
            float Pressure;
        };
        const Row rows[] = {{Dirt, 20.0f}, {Dirt, 80.0f}, {GameTests::Granite, 80.0f}, {Bedrock, 80.0f}};
        std::vector<int> broken;
        for (const Row& row : rows)
        {
            Fill(-10, 5, -10, 10, 25, 10, row.Material);
            explosions->AddExplosion(0, 15, 0, row.Pressure, false, false);
            explosions->Update(1.0f / 60.0f);
            int count = 0;
            int farthest = 0;
            for (int x = -10; x <= 10; ++x)
                for (int y = 5; y <= 25; ++y)
                    for (int z = -10; z <= 10; ++z)
                        if (Cell(x, y, z) == 0 && !(x == 0 && y == 15 && z == 0))
                        {
                            ++count;
                            farthest = std::max({farthest, std::abs(x), std::abs(y - 15), std::abs(z)});
                        }
            EXPECT_EQ(count, explosions->LastBatch().CellsDestroyed) << row.Material << " " << row.Pressure;
            // Nothing breaks at the box's sides: the blast died inside.
            EXPECT_LT(farthest, 10);
            broken.push_back(count);
        }
        EXPECT_GT(broken[0], 0);
        EXPECT_GT(broken[1], broken[0]);
        EXPECT_GT(broken[1], broken[2]);
        EXPECT_EQ(broken[3], 0);
        // The six neighbours of a dirt blast of 80 are always gone.
        Fill(-10, 5, -10, 10, 25, 10, Dirt);
        explosions->AddExplosion(0, 15, 0, 80.0f, false, false);
        explosions->Update(1.0f / 60.0f);
        for (Point3 d :
             {Point3(1, 0, 0), Point3(-1, 0, 0), Point3(0, 1, 0), Point3(0, -1, 0), Point3(0, 0, 1), Point3(0, 0, -1)})
            EXPECT_EQ(Cell(d.X, 15 + d.Y, d.Z), 0);
    }

    TEST_F(ExplosionGlTest, BodiesAreHurtShakenAndPushedAwayByHowNearTheyAre)
    {
        // Creatures standing east of a blast at growing distances; one beyond its reach.
        const float distances[] = {1.5f, 2.5f, 3.5f, 14.0f};
        std::vector<CreatureHub*> creatures;
        for (float d : distances)
            creatures.push_back(&AddCreature(Vector3(0.5f + d, 5.0f, 0.5f)));
        explosions->AddExplosion(0, 5, 0, 10.0f, false, false);
        // The shaking comes at once, before the blast spreads.
        for (std::size_t i = 1; i < creatures.size(); ++i)
            EXPECT_GT(creatures[i - 1]->Body()->Shake(), creatures[i]->Body()->Shake());
        explosions->Update(1.0f / 60.0f);
        std::vector<float> lost;
        for (CreatureHub* creature : creatures)
            lost.push_back(1.0f - creature->Health()->Health());
        EXPECT_GT(lost[0], 0.0f);
        EXPECT_GE(lost[0], lost[1]);
        EXPECT_GT(lost[1], lost[2]);
        EXPECT_EQ(lost[3], 0.0f);
        // The pushes wait for the bodies' next step: away from the blast (east), stronger when nearer.
        Step();
        std::vector<float> pushed;
        for (CreatureHub* creature : creatures)
            pushed.push_back(creature->Body()->Velocity().X);
        EXPECT_GT(pushed[1], 0.0f);
        EXPECT_GT(pushed[1], pushed[2]);
        // Beyond its reach a body only settles on the ground.
        EXPECT_LT(std::abs(pushed[3]), 0.1f * pushed[1]);
    }

    TEST_F(ExplosionGlTest, LooseItemsAreBlownAwayOrDestroyedByHowHardTheyAreHit)
    {
        // West of a blast: a dirt item breaks, a bedrock item (nothing breaks it) is blown west; an item
        // far away lies still.
        auto* projectiles = world->FindSubsystem<ProjectileSubsystem>(true);
        DroppedItem& fragile = items->AddDroppedItem(Dirt, 1, Vector3(-2.5f, 5.2f, 0.5f), Vector3::Zero, std::nullopt);
        DroppedItem& tough = items->AddDroppedItem(Bedrock, 1, Vector3(-2.5f, 5.2f, 1.5f), Vector3::Zero, std::nullopt);
        DroppedItem& far = items->AddDroppedItem(Dirt, 1, Vector3(-20.5f, 5.2f, 0.5f), Vector3::Zero, std::nullopt);
        // Something already flying near the blast is pushed away too.
        Projectile& flying =
            projectiles->AddProjectile(Bedrock, Vector3(2.5f, 6.5f, 0.5f), Vector3::Zero, Vector3::Zero, nullptr);
        explosions->AddExplosion(0, 5, 0, 80.0f, false, false);
        explosions->Update(1.0f / 60.0f);
        EXPECT_TRUE(fragile.ToRemove);
        EXPECT_FALSE(tough.ToRemove);
        EXPECT_LT(tough.Velocity.X, -1.0f);
        EXPECT_LE(tough.Velocity.Length(), 10.0f);
        EXPECT_GT(flying.Velocity.X, 1.0f);
        EXPECT_FALSE(far.ToRemove);
        EXPECT_EQ(far.Velocity, Vector3::Zero);
        // A much stronger blast hurls the bedrock item: it flies off as one projectile of it, westwards.
        const std::size_t before = projectiles->Projectiles().size();
        explosions->AddExplosion(0, 5, 1, 600.0f, false, false);
        explosions->Update(1.0f / 60.0f);
        EXPECT_TRUE(tough.ToRemove);
        int hurled = 0;
        for (std::size_t i = before; i < projectiles->Projectiles().size(); ++i)
        {
            const Projectile& projectile = *projectiles->Projectiles()[i];
            if (projectile.Value != Bedrock)
                continue;
            ++hurled;
            EXPECT_GT(projectile.Velocity.Length(), 10.0f);
            EXPECT_LT(projectile.Velocity.X, 0.0f);
        }
        EXPECT_EQ(hurled, 1);
    }

    TEST_F(ExplosionGlTest, BrokenCellsFlyOffAsDebrisSomeTrailingSmokeAndTheDropsLandAsItems)
    {
        auto* projectiles = world->FindSubsystem<ProjectileSubsystem>(true);
        struct Case
        {
            bool Incendiary;
            Engine::Color Smoke;
        };
        for (const Case& c : {Case{false, Engine::Color::White}, Case{true, ExplosionSubsystem::IncendiarySmoke}})
        {
            Fill(-6, 5, -6, 6, 12, 6, Dirt);
            const std::size_t before = items->DroppedItems().size();
            const std::size_t flyingBefore = projectiles->Projectiles().size();
            explosions->AddExplosion(0, 8, 0, 80.0f, c.Incendiary, false);
            explosions->Update(1.0f / 60.0f);
            const auto& batch = explosions->LastBatch();
            EXPECT_GT(batch.CellsDestroyed, 10);
            EXPECT_GT(batch.Debris, 0);
            EXPECT_LE(batch.Debris, batch.CellsDestroyed);
            // Every piece of debris flies; about half of them trail smoke, red after an incendiary blast,
            // and only those set what they strike on fire.
            ASSERT_EQ(projectiles->Projectiles().size() - flyingBefore, static_cast<std::size_t>(batch.Debris));
            int trailed = 0;
            for (std::size_t i = flyingBefore; i < projectiles->Projectiles().size(); ++i)
            {
                const Projectile& debris = *projectiles->Projectiles()[i];
                EXPECT_GT(debris.Velocity.Length(), 0.0f);
                EXPECT_EQ(CellValue::Content(debris.Value), Dirt);
                if (debris.Trail != nullptr)
                {
                    ++trailed;
                    auto* smoke = dynamic_cast<Game::PuffEmitterParticleSystem*>(&debris.Trail->TrailSystem());
                    ASSERT_NE(smoke, nullptr);
                    EXPECT_EQ(smoke->BaseColor(), c.Smoke);
                    EXPECT_EQ(smoke->Particles().size(), 15u);
                }
                EXPECT_EQ(debris.IsIncendiary, c.Incendiary && debris.Trail != nullptr);
            }
            EXPECT_GT(trailed, 0);
            EXPECT_LT(trailed, batch.Debris);
            // The debris comes down; the dirt it carried lands as items, some of it vanishes.
            for (int i = 0; i < 600 && projectiles->Projectiles().size() > flyingBefore; ++i)
            {
                Step();
                projectiles->Update(1.0f / 60.0f);
            }
            EXPECT_EQ(projectiles->Projectiles().size(), flyingBefore);
            const std::size_t landed = items->DroppedItems().size() - before;
            EXPECT_GT(landed, 0u);
            EXPECT_LE(landed, static_cast<std::size_t>(batch.Debris));
            // Smoke in the cells, and one sound for the batch.
            EXPECT_GT(explosions->ExplosionParticles()->ActiveCount(), 0);
            EXPECT_TRUE(batch.SoundPlayed);
            Fill(-32, 5, -32, 31, 40, 31, 0);
        }
    }

    TEST_F(ExplosionGlTest, TheSoundComesFromTheBlastsCells)
    {
        explosions->AddExplosion(20, 10, 20, 30.0f, false, false);
        explosions->Update(1.0f / 60.0f);
        const Vector3 point = explosions->LastBatch().SoundPoint;
        EXPECT_LE(Vector3::Distance(point, Vector3(20.0f, 10.0f, 20.0f)), 8.0f)
            << point.X << " " << point.Y << " " << point.Z;
    }

    TEST_F(ExplosionGlTest, NearbyRequestsGoOffTogetherAndFartherOnesInTheirOwnFrame)
    {
        explosions->AddExplosion(0, 10, 0, 10.0f, false, false);
        explosions->AddExplosion(4, 14, -4, 10.0f, false, true);
        explosions->AddExplosion(5, 10, 0, 10.0f, false, true);
        explosions->Update(1.0f / 60.0f);
        EXPECT_EQ(explosions->LastBatch().Requests, 2);
        EXPECT_TRUE(explosions->LastBatch().SoundPlayed);
        ASSERT_EQ(explosions->Requests().size(), 1u);
        EXPECT_EQ(explosions->Requests()[0].X, 5);
        explosions->Update(1.0f / 60.0f);
        EXPECT_EQ(explosions->LastBatch().Requests, 1);
        // That one asked for no sound: it still makes its noise, but plays nothing.
        EXPECT_GE(explosions->LastBatch().Sound, 0);
        EXPECT_FALSE(explosions->LastBatch().SoundPlayed);
        EXPECT_TRUE(explosions->Requests().empty());
    }

    TEST_F(ExplosionGlTest, AnExplosiveBrokenByABlastGoesOffInALaterFrame)
    {
        // A keg beside the blast: the blast breaks it, and its own explosion waits for the next frame.
        int chained = 0;
        for (int trial = 0; trial < 8; ++trial)
        {
            Fill(-8, 5, -8, 8, 20, 8, 0);
            terrain->WriteCellUnchecked(2, 10, 0, CellValue::Make(Keg, 0, 0));
            explosions->AddExplosion(0, 10, 0, 80.0f, false, false);
            explosions->Update(1.0f / 60.0f);
            EXPECT_EQ(Cell(2, 10, 0), 0);
            EXPECT_EQ(explosions->LastBatch().Requests, 1);
            if (explosions->Requests().empty())
                continue;
            ++chained;
            ASSERT_EQ(explosions->Requests().size(), 1u);
            EXPECT_EQ(explosions->Requests()[0].X, 2);
            EXPECT_FLOAT_EQ(explosions->Requests()[0].Pressure, 80.0f);
            explosions->Update(1.0f / 60.0f);
            EXPECT_EQ(explosions->LastBatch().Requests, 1);
            EXPECT_TRUE(explosions->Requests().empty());
        }
        // It goes off three times in four at least (0.75, or 0.95 under a strong blast).
        EXPECT_GE(chained, 5);
    }

    TEST_F(ExplosionGlTest, AHeapOfTwoHundredKegsEndsInBoundedTimeAndMemory)
    {
        // A 6 x 6 x 6 heap of 216 kegs on the floor, one set off at its corner.
        Fill(-3, 5, -3, 2, 10, 2, CellValue::Make(Keg, 0, 0));
        auto start = std::chrono::steady_clock::now();
        explosions->TryExplodeBlock(-3, 5, -3, CellValue::Make(Keg, 0, 0));
        std::size_t largestQueue = 0;
        std::size_t largestMaps = 0;
        int frames = 0;
        while (!explosions->Requests().empty() && frames < 400)
        {
            largestQueue = std::max(largestQueue, explosions->Requests().size());
            explosions->Update(1.0f / 60.0f);
            largestMaps = std::max(largestMaps, explosions->LastBatch().MapBlocks);
            ++frames;
        }
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_TRUE(explosions->Requests().empty());
        EXPECT_LE(frames, 216);
        EXPECT_LE(largestQueue, 216u);
        // Each batch's maps stay within the cube a blast can reach, and the whole heap within a minute
        // even in the checked build.
        EXPECT_LE(largestMaps, 2u * 4096u);
        EXPECT_LT(seconds, 60.0);
        int kegsLeft = 0;
        for (int x = -3; x <= 2; ++x)
            for (int y = 5; y <= 10; ++y)
                for (int z = -3; z <= 2; ++z)
                    kegsLeft += Cell(x, y, z) == Keg ? 1 : 0;
        EXPECT_LT(kegsLeft, 216 / 4);
    }

    TEST_F(ExplosionGlTest, BlastsAtTheWorldsEdgesKeepEveryCellBeyondTheirReach)
    {
        // A chunk seam, the bottom and the top of the world, and the last loaded column beside chunks
        // that are not there. Every cell more than 8 away stays as it was, and no chunk appears.
        struct Row
        {
            const char* Name;
            Point3 Centre;
        };
        const Row rows[] = {{"seam", Point3(0, 10, 0)},
                            {"bottom", Point3(5, 0, 5)},
                            {"top", Point3(5, 255, 5)},
                            {"beside unloaded chunks", Point3(31, 10, 31)},
                            {"in an unloaded chunk", Point3(40, 10, 40)}};
        for (const Row& row : rows)
        {
            Fill(-32, 0, -32, 31, 255, 31, Dirt);
            auto before = Snapshot(row.Centre.X - 12, std::max(row.Centre.Y - 12, 0), row.Centre.Z - 12,
                                   row.Centre.X + 12, std::min(row.Centre.Y + 12, 255), row.Centre.Z + 12);
            explosions->AddExplosion(row.Centre.X, row.Centre.Y, row.Centre.Z, 80.0f, false, false);
            explosions->Update(1.0f / 60.0f);
            EXPECT_TRUE(explosions->Requests().empty()) << row.Name;
            int changedNear = 0;
            for (const auto& [key, value] : before)
            {
                auto [x, y, z] = key;
                int d = std::max({std::abs(x - row.Centre.X), std::abs(y - row.Centre.Y), std::abs(z - row.Centre.Z)});
                int now = terrain->ReadCell(x, y, z);
                if (d > 8)
                    EXPECT_EQ(now, value) << row.Name << " at " << x << ", " << y << ", " << z;
                else if (now != value)
                    ++changedNear;
            }
            if (terrain->ChunkAtCell(row.Centre.X, row.Centre.Z) != nullptr)
            {
                EXPECT_GT(changedNear, 0) << row.Name;
            }
            EXPECT_EQ(terrain->ChunkAtCell(40, 40), nullptr) << row.Name;
            EXPECT_EQ(terrain->ChunkAtCell(32, 0), nullptr) << row.Name;
        }
    }
} // namespace ExplosionGlTests
