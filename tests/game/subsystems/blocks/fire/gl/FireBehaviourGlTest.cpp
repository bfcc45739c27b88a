// The fire handler in a whole world (the terrain needs a GL context): fire set around a burning
// block, the sparks' reach, fire clinging to and standing on blocks as their neighbours change,
// planks burning away and passing the fire on with a fixed seed, and the handler leaving alone what
// no longer burns or lies in a chunk that is not loaded.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/blocks/BlockRegistry.h"
#include "game/blocks/cubes/PaintableCubeBlock.h"
#include "game/subsystems/audio/AmbientSoundMixer.h"
#include "game/subsystems/blocks/fire/FireBehaviourSubsystem.h"
#include "game/terrain/TerrainChunk.h"
#include "tests/game/components/BodyTestWorld.h"

namespace FireBehaviourGlTests
{
    using Engine::Point3;
    using Game::CellValue;
    using Game::FireBehaviourSubsystem;

    namespace
    {
        constexpr int Fire = FireBehaviourSubsystem::FireContent;
        constexpr int Planks = Game::PlanksBlock::Index;
        constexpr int Y = 5;

        class FireBehaviourGlTest : public GameTests::BodyWorldTest
        {
        protected:
            void SetUp() override
            {
                BodyWorldTest::SetUp();
                for (Game::TerrainChunk* chunk : *terrain->AllChunks())
                    chunk->AreBehavioursNotified = true;
                fire = world->FindSubsystem<FireBehaviourSubsystem>(true);
                mixer = world->FindSubsystem<Game::AmbientSoundMixer>(true);
                fire->Random() = Engine::RandomGenerator(1234);
            }

            int Content(int x, int y, int z) const { return CellValue::Content(terrain->ReadCell(x, y, z)); }
            int Data(int x, int y, int z) const { return CellValue::Data(terrain->ReadCell(x, y, z)); }
            void Change(int x, int y, int z, int value)
            {
                terrainSubsystem->ChangeCell(x, y, z, value);
                terrainSubsystem->ProcessModifiedCells();
            }

            // Game seconds of frames of dt: the clock, the neighbours of changed cells told, the fire.
            void Run(float seconds, float dt = 0.1f)
            {
                for (int i = 0; i < static_cast<int>(std::lround(seconds / dt)); ++i)
                {
                    clock->FixedTimeStep(dt);
                    clock->TimeSpeed(1.0f);
                    clock->Update();
                    terrainSubsystem->ProcessModifiedCells();
                    fire->Update(dt);
                }
            }

            int CountContent(int content, int x0, int y0, int z0, int x1, int y1, int z1) const
            {
                int count = 0;
                for (int x = x0; x <= x1; ++x)
                    for (int y = y0; y <= y1; ++y)
                        for (int z = z0; z <= z1; ++z)
                            count += Content(x, y, z) == content ? 1 : 0;
                return count;
            }

            FireBehaviourSubsystem* fire = nullptr;
            Game::AmbientSoundMixer* mixer = nullptr;
        };
    } // namespace

    TEST_F(FireBehaviourGlTest, SparksReachFartherUpwardThanSidewaysOrDown)
    {
        const auto& chances = fire->SpreadChances();
        EXPECT_EQ(chances.size(), 55u);
        struct Case
        {
            Point3 Offset;
            float Chance;
        };
        for (const Case& c : {Case{{1, 0, 0}, 0.02f}, Case{{2, 0, 0}, 0.01f}, Case{{0, 1, 0}, 0.04f},
                              Case{{0, 2, 0}, 0.02f}, Case{{0, -1, 0}, 0.02f}, Case{{1, -1, 0}, 0.01f}})
        {
            auto found = chances.find(c.Offset);
            ASSERT_NE(found, chances.end()) << c.Offset.X << "," << c.Offset.Y << "," << c.Offset.Z;
            EXPECT_NEAR(found->second, c.Chance, 1e-6f);
        }
        // Nothing two cells down, nor the fire's own cell.
        EXPECT_FALSE(chances.contains(Point3(0, -2, 0)));
        EXPECT_FALSE(chances.contains(Point3(0, 0, 0)));
    }

    TEST_F(FireBehaviourGlTest, SettingABlockOnFireClingsToItsSidesAndStandsOnItsTop)
    {
        Change(0, Y, 0, Planks);
        // A cell of snow beside it is taken with only the new bit; a fire already there keeps its bits.
        Change(0, Y, -1, CellValue::Make(GameTests::Snow, 0, 3));
        Change(-1, Y, -1, Planks);
        Change(-1, Y, 0, CellValue::Make(Fire, 0, 1 << 2));
        EXPECT_FALSE(fire->SetCellOnFire(0, Y - 1, 0, 1.0f)) << "granite does not burn";
        ASSERT_TRUE(fire->SetCellOnFire(0, Y, 0, 0.5f));
        // Face k of the fire cell points back at the planks: +Z side clings across -Z (bit 2), ...
        EXPECT_EQ(terrain->ReadCell(0, Y, 1), CellValue::Make(Fire, 0, 1 << 2));
        EXPECT_EQ(terrain->ReadCell(1, Y, 0), CellValue::Make(Fire, 0, 1 << 3));
        EXPECT_EQ(terrain->ReadCell(0, Y, -1), CellValue::Make(Fire, 0, 1 << 0));
        EXPECT_EQ(terrain->ReadCell(-1, Y, 0), CellValue::Make(Fire, 0, (1 << 2) | (1 << 1)));
        EXPECT_EQ(terrain->ReadCell(0, Y + 1, 0), CellValue::Make(Fire, 0, 0));
        EXPECT_EQ(Content(0, Y - 1, 0), GameTests::Granite);
        EXPECT_TRUE(fire->IsCellBurning(0, Y, 0));
        EXPECT_FALSE(fire->IsCellBurning(5, Y, 5));
        // New fires keep the strength they were set with; the fire that was there keeps its own.
        ASSERT_TRUE(fire->Fires().contains(Point3(0, Y, 1)));
        EXPECT_FLOAT_EQ(fire->Fires().at(Point3(0, Y, 1))->Strength, 0.5f);
        EXPECT_FLOAT_EQ(fire->Fires().at(Point3(-1, Y, 0))->Strength, 1.0f);
        // Timers are about the planks' burning time.
        const Game::FireData& side = *fire->Fires().at(Point3(1, Y, 0));
        EXPECT_GE(side.Timer3, 0.75f * 15.0f);
        EXPECT_LT(side.Timer3, 1.25f * 15.0f);
    }

    TEST_F(FireBehaviourGlTest, AFireGoesOutWhenNothingHoldsItAndKeepsTheBitsThatStillBurn)
    {
        Change(0, Y, 0, Planks);
        Change(0, Y + 1, 1, Planks);
        Change(0, Y + 1, 0, CellValue::Make(Fire, 0, 0));
        // A fire standing on planks goes out when granite takes the planks' place.
        Change(0, Y, 0, GameTests::Granite);
        EXPECT_EQ(Content(0, Y + 1, 0), 0);
        EXPECT_FALSE(fire->Fires().contains(Point3(0, Y + 1, 0)));

        // One clinging to planks at +Z and to granite at -X: the granite's bit goes, the fire stays.
        Change(0, Y + 1, 0, CellValue::Make(Fire, 0, (1 << 0) | (1 << 3)));
        Change(-1, Y + 1, 0, GameTests::Granite);
        EXPECT_EQ(terrain->ReadCell(0, Y + 1, 0), CellValue::Make(Fire, 0, 1 << 0));
        // Planks set beside it later do not catch hold; taking the planks it clings to puts it out.
        Change(1, Y + 1, 0, Planks);
        EXPECT_EQ(terrain->ReadCell(0, Y + 1, 0), CellValue::Make(Fire, 0, 1 << 0));
        Change(0, Y + 1, 1, 0);
        EXPECT_EQ(Content(0, Y + 1, 0), 0);
        EXPECT_TRUE(fire->Fires().empty());
    }

    TEST_F(FireBehaviourGlTest, APlankBurnsAwayAndTheFireDiesOnStone)
    {
        Change(0, Y, 0, Planks);
        ASSERT_TRUE(fire->SetCellOnFire(0, Y, 0, 1.0f));
        EXPECT_EQ(fire->Fires().size(), 5u);
        // Before the shortest timer (0.75 x 15 s) nothing burns away.
        Run(10.0f);
        EXPECT_EQ(Content(0, Y, 0), Planks);
        // Every timer has run out by 1.25 x 15 s, plus a pass and a step.
        Run(15.0f);
        EXPECT_EQ(Content(0, Y, 0), 0);
        EXPECT_EQ(CountContent(Fire, -3, Y, -3, 3, Y + 3, 3), 0) << "granite holds no fire";
        EXPECT_TRUE(fire->Fires().empty());
        EXPECT_TRUE(fire->ToBurnOut().empty());
    }

    TEST_F(FireBehaviourGlTest, FireSpreadsThroughAWoodenHutUntilItIsGone)
    {
        // A hut of planks, 5 x 3 x 5 with a roof, lit at one corner.
        for (int x = 0; x <= 4; ++x)
            for (int z = 0; z <= 4; ++z)
                for (int y = Y; y <= Y + 3; ++y)
                    if (y == Y + 3 || x == 0 || x == 4 || z == 0 || z == 4)
                        terrain->WriteCellUnchecked(x, y, z, Planks);
        const int planks = CountContent(Planks, 0, Y, 0, 4, Y + 3, 4);
        ASSERT_TRUE(fire->SetCellOnFire(0, Y, 0, 1.0f));
        Run(30.0f);
        const int afterHalfMinute = CountContent(Planks, 0, Y, 0, 4, Y + 3, 4);
        EXPECT_LT(afterHalfMinute, planks);
        // Fire has reached the far corner of the roof within a few minutes, and then the hut is gone.
        bool farCornerBurned = false;
        for (int i = 0; i < 40 && !farCornerBurned; ++i)
        {
            Run(5.0f);
            farCornerBurned = Content(4, Y + 3, 4) != Planks;
        }
        EXPECT_TRUE(farCornerBurned);
        Run(120.0f);
        EXPECT_EQ(CountContent(Planks, 0, Y, 0, 4, Y + 3, 4), 0);
        // Every jump weakens the fire: all strengths are powers of 0.85.
        Run(60.0f);
        EXPECT_TRUE(fire->Fires().empty());
        EXPECT_EQ(CountContent(Fire, -3, Y, -3, 7, Y + 6, 7), 0);
    }

    TEST_F(FireBehaviourGlTest, StrengthFallsAtEveryJump)
    {
        // A long row of planks on granite: burning away passes fire on with 0.85 of the strength.
        for (int x = 0; x <= 20; ++x)
            terrain->WriteCellUnchecked(x, Y, 0, Planks);
        ASSERT_TRUE(fire->SetCellOnFire(0, Y, 0, 1.0f));
        std::vector<float> seen;
        for (int i = 0; i < 30; ++i)
        {
            Run(5.0f);
            for (const auto& [cell, data] : fire->Fires())
            {
                float exponent = std::log(data->Strength) / std::log(FireBehaviourSubsystem::JumpFactor);
                EXPECT_NEAR(exponent, std::round(exponent), 1e-3f) << data->Strength;
                EXPECT_LE(data->Strength, 1.0f);
                seen.push_back(data->Strength);
            }
        }
        ASSERT_FALSE(seen.empty());
        EXPECT_LT(*std::min_element(seen.begin(), seen.end()), 0.85f * 0.85f);
    }

    TEST_F(FireBehaviourGlTest, ABlockThatNoLongerBurnsIsNotBurnedAway)
    {
        Change(0, Y, 0, Planks);
        fire->QueueBurnOut(0, Y, 0, 1.0f);
        // Dug out and replaced with stone before the step comes.
        Change(0, Y, 0, GameTests::Granite);
        Run(5.1f);
        EXPECT_TRUE(fire->ToBurnOut().empty());
        EXPECT_EQ(Content(0, Y, 0), GameTests::Granite);
    }

    TEST_F(FireBehaviourGlTest, FireIsNotSetInAChunkThatIsNotLoaded)
    {
        // The loaded chunks end at x 31; the cell beyond reads empty but keeps nothing.
        Change(31, Y, 0, Planks);
        ASSERT_TRUE(fire->SetCellOnFire(31, Y, 0, 1.0f));
        EXPECT_FALSE(fire->Fires().contains(Point3(32, Y, 0)));
        EXPECT_TRUE(fire->Fires().contains(Point3(30, Y, 0)));
        // Nothing across the edge is visited or counted.
        for (const auto& [cell, data] : fire->Fires())
            EXPECT_NE(terrain->ChunkAtCell(cell.X, cell.Z), nullptr);
    }

    TEST_F(FireBehaviourGlTest, ARecordWhoseCellNoLongerHoldsFireBurnsNothing)
    {
        // Planks under planks, and a record left for the upper cell as if it held a standing fire.
        Change(0, Y, 0, Planks);
        Change(0, Y + 1, 0, Planks);
        fire->AddFire(0, Y + 1, 0, 1.0f);
        Run(40.0f);
        EXPECT_EQ(Content(0, Y, 0), Planks);
        EXPECT_EQ(Content(0, Y + 1, 0), Planks);
        EXPECT_TRUE(fire->Fires().empty());
    }

    TEST_F(FireBehaviourGlTest, WithoutFiresTheFireAmbienceIsNotRaised)
    {
        Run(1.0f);
        EXPECT_EQ(fire->FireVolume(), 0.0f);
        EXPECT_EQ(mixer->FireVolume(), 0.0f);
    }

    TEST_F(FireBehaviourGlTest, DiscardingAChunkForgetsExactlyItsFires)
    {
        // Chunk (0, 0) holds x and z 0..15; the other records lie just beyond it.
        for (const Point3& p :
             {Point3(0, Y, 0), Point3(15, Y, 15), Point3(16, Y, 0), Point3(-1, Y, 0), Point3(0, Y, 16)})
            fire->AddFire(p.X, p.Y, p.Z, 1.0f);
        fire->OnChunkDiscarding(*terrain->ChunkAtCell(0, 0));
        EXPECT_EQ(fire->Fires().size(), 3u);
        EXPECT_FALSE(fire->Fires().contains(Point3(0, Y, 0)));
        EXPECT_FALSE(fire->Fires().contains(Point3(15, Y, 15)));
        EXPECT_TRUE(fire->Fires().contains(Point3(16, Y, 0)));
    }
} // namespace FireBehaviourGlTests
