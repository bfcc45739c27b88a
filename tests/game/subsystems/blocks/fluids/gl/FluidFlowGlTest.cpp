// The flow of the two fluids on terrain written cell by cell over a granite floor (the terrain needs a
// GL context): levels drop and dry up, sources form between sources, a fluid falls before it spreads
// and spreads towards the nearest place to fall, water and magma turn each other to stone, magma
// scorches what it touches, and the surface and distance queries.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <utility>
#include <string>

#include "entity/ValueTree.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/shapes/FluidLikeBlock.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/subsystems/blocks/BlockBehaviourRegistry.h"
#include "game/subsystems/blocks/fluids/Fluid18BehaviourSubsystem.h"
#include "game/subsystems/particles/ParticleSubsystem.h"
#include "game/subsystems/world/DroppedItemSubsystem.h"
#include "game/terrain/TerrainChunk.h"
#include "tests/game/components/BodyTestWorld.h"

namespace FluidFlowGlTests
{
    using Game::CellValue;
    using Game::FluidLikeBlock;

    namespace
    {
        // The granite floor ends at y 4: the fluids lie at y 5.
        constexpr int Y = 5;
        // Block contents as CellValue::Make takes them and ReadCellContent returns them. The first
        // test checks the two fluid numbers by asking the registry for their handlers.
        constexpr int Water = 18;
        constexpr int Magma = 92;
        // Levels count away from a source: 0 is the source and a higher number is thinner fluid.
        // Water poured on a flat floor therefore reaches 7 cells out. The first test compares both
        // limits with the blocks' own MaxLevel.
        constexpr int WaterMax = 7;
        constexpr int MagmaMax = 4;
        constexpr int RedFlower = 20;
        constexpr int Grass = 8;
        constexpr int Dirt = 2;
        constexpr int Snow = 61;
        constexpr int Ice = 62;
        constexpr int Granite = 3;
        constexpr int Basalt = 67;

        // The level is handed over as the whole data value, so Fluid(Water, 3) is content 18 with
        // light 0 and data 3.
        int Fluid(int content, int level)
        {
            return CellValue::Make(content, 0, level);
        }

        // Most tests write a small scene with WriteCellUnchecked, queue the cell under study with
        // Put, run a single SimulateStep and read the cells back. Tests of the reactions to a
        // change go through terrainSubsystem->ChangeCell instead.
        class FluidFlowGlTest : public GameTests::BodyWorldTest
        {
        protected:
            void SetUp() override
            {
                // The base has to run first: the loop and the lookups below use its terrain and
                // world.
                BodyWorldTest::SetUp();
                // Without this flag the chunks would not tell the block handlers of changes, and
                // the tests that go through ChangeCell would see no reaction.
                for (Game::TerrainChunk* chunk : *terrain->AllChunks())
                    chunk->AreBehavioursNotified = true;
                water = world->FindSubsystem<Game::Fluid18BehaviourSubsystem>(true);
                magma = world->FindSubsystem<Game::Fluid92BehaviourSubsystem>(true);
            }

            // Writes the cell quietly and queues it for the next step of its fluid.
            void Put(int x, int y, int z, int value)
            {
                terrain->WriteCellUnchecked(x, y, z, value);
                // The fluid's handler is told that the cell changed, with the cell itself given as
                // the changed neighbour, which is what queues it. Both handlers are cast to their
                // base because a braced list needs one common type. A value that is neither fluid
                // is written but queued nowhere.
                for (auto* handler : {static_cast<Game::FluidBehaviourSubsystem*>(water),
                                      static_cast<Game::FluidBehaviourSubsystem*>(magma)})
                    if (handler->FluidBlock()->IsSameFluid(CellValue::Content(value)))
                        handler->OnNeighborBlockChanged(x, y, z, x, y, z);
            }
            // A hole in the floor under (x, Y, z).
            void Hole(int x, int z) { terrain->WriteCellUnchecked(x, Y - 1, z, 0); }

            int Content(int x, int y, int z) const { return terrain->ReadCellContent(x, y, z); }
            // The level of a cell of the fluid; -1 when the cell holds something else.
            int Level(int x, int y, int z, int content = Water) const
            {
                // The data also carries the top flag, so the level is taken out with GetLevel
                // rather than compared as raw data. The -1 keeps an empty or foreign cell apart
                // from level 0, which is a source.
                int value = terrain->ReadCell(x, y, z);
                return CellValue::Content(value) == content ? FluidLikeBlock::GetLevel(CellValue::Data(value)) : -1;
            }

            Game::Fluid18BehaviourSubsystem* water = nullptr;
            Game::Fluid92BehaviourSubsystem* magma = nullptr;
        };
    } // namespace

    TEST_F(FluidFlowGlTest, EachFluidServesItsContentWithItsOwnRules)
    {
        auto* registry = world->FindSubsystem<Game::BlockBehaviourRegistry>(true);
        // The fluid's handler must come first in the list for its content, not merely be somewhere
        // in it.
        EXPECT_EQ(registry->GetBlockBehaviors(Water).front(), water);
        EXPECT_EQ(registry->GetBlockBehaviors(Magma).front(), magma);
        EXPECT_TRUE(water->GenerateSources());
        EXPECT_FALSE(magma->GenerateSources());
        EXPECT_EQ(water->FluidBlock()->MaxLevel, WaterMax);
        EXPECT_EQ(magma->FluidBlock()->MaxLevel, MagmaMax);
        // Magma's period is eight times that of water. The tests that call SimulateStep directly
        // do not wait for either.
        EXPECT_EQ(water->FluidRates().FlowPeriod, 0.25);
        EXPECT_EQ(magma->FluidRates().FlowPeriod, 2.0);
    }

    TEST_F(FluidFlowGlTest, AFlowingCellDropsALevelOrDriesUpUnlessANeighbourIsNearerToASource)
    {
        struct Case
        {
            const char* name;
            int neighbourLevel; // -1: no neighbour
            int expected;       // -1: the cell is empty
        };
        // The cell starts at level 3 in each case. Alone, it has nothing to feed it and is empty
        // after one step, without passing through 4. Beside level 1 it has a neighbour nearer to a
        // source and keeps its 3. Beside another 3 it has none nearer and sinks to 4, one past
        // that neighbour.
        const Case cases[] = {{"alone", -1, -1}, {"beside level 1", 1, 3}, {"beside level 3", 3, 4}};
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            // All cases share one world, so the layer is emptied first; water left from the
            // previous case would feed the cell.
            Fill(-3, Y, -3, 3, Y, 3, 0);
            Put(0, Y, 0, Fluid(Water, 3));
            // The same level goes on all four sides, written without being queued here, so that
            // the centre cell is the one put forward for the step.
            if (c.neighbourLevel >= 0)
                for (auto [dx, dz] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}})
                    terrain->WriteCellUnchecked(dx, Y, dz, Fluid(Water, c.neighbourLevel));
            water->SimulateStep();
            EXPECT_EQ(Level(0, Y, 0), c.expected);
        }
    }

    TEST_F(FluidFlowGlTest, AFlowingCellBetweenTwoSourcesBecomesOneOnlyForTheFluidThatMakesSources)
    {
        // The pair type is spelled out with the base class because the two handlers have different
        // types.
        for (auto [handler, content] : {std::pair<Game::FluidBehaviourSubsystem*, int>{water, Water},
                                        std::pair<Game::FluidBehaviourSubsystem*, int>{magma, Magma}})
        {
            SCOPED_TRACE(content);
            Fill(-3, Y, -3, 3, Y, 3, 0);
            terrain->WriteCellUnchecked(-1, Y, 0, Fluid(content, 0));
            terrain->WriteCellUnchecked(1, Y, 0, Fluid(content, 0));
            Put(0, Y, 0, Fluid(content, 1));
            handler->SimulateStep();
            // Water turns the cell from 1 into a source. Magma leaves it at 1, which it can hold
            // because the sources beside it are nearer.
            EXPECT_EQ(Level(0, Y, 0, content), content == Water ? 0 : 1);
        }
    }

    TEST_F(FluidFlowGlTest, ASourceAboveItsOwnFluidFillsTheCellBelowAndDoesNotSpread)
    {
        Put(0, Y + 1, 0, Fluid(Water, 0));
        terrain->WriteCellUnchecked(0, Y, 0, Fluid(Water, 5));
        water->SimulateStep();
        // The 5 gives way to 1, the level a source hands on, so falling fluid replaces thinner
        // fluid of its own kind.
        EXPECT_EQ(Level(0, Y, 0), 1);
        EXPECT_EQ(Level(0, Y + 1, 0), 0);
        for (auto [dx, dz] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}})
            EXPECT_EQ(Content(dx, Y + 1, dz), 0);
    }

    TEST_F(FluidFlowGlTest, ACellOfTheLastLevelOnSolidGroundDoesNotSpread)
    {
        // The neighbour at level 6 feeds the cell at 7. Without it the cell would dry up in this
        // step, and the test would say nothing about spreading.
        terrain->WriteCellUnchecked(0, Y, 0, Fluid(Water, WaterMax - 1));
        Put(1, Y, 0, Fluid(Water, WaterMax));
        water->SimulateStep();
        EXPECT_EQ(Level(1, Y, 0), WaterMax);
        // The next cell would need level 8, which is past the last level, so it stays empty.
        EXPECT_EQ(Content(2, Y, 0), 0);
        EXPECT_EQ(Content(1, Y, 1), 0);
        EXPECT_EQ(Content(1, Y, -1), 0);
    }

    TEST_F(FluidFlowGlTest, ASourceSpreadsTowardsTheNearestHoleAndLaysAThinFilmBesideItsWay)
    {
        // The hole is two cells away along +x, so the cell between it and the source is the one
        // that should get the full flow.
        Hole(2, 0);
        Put(0, Y, 0, Fluid(Water, 0));
        water->SimulateStep();
        EXPECT_EQ(Level(1, Y, 0), 1);
        // The film has the last level, and by the previous test such a cell on solid ground
        // spreads no further.
        EXPECT_EQ(Level(0, Y, -1), WaterMax);
        EXPECT_EQ(Level(0, Y, 1), WaterMax);
        // The side facing away from the hole gets neither flow nor film.
        EXPECT_EQ(Content(-1, Y, 0), 0);
    }

    TEST_F(FluidFlowGlTest, HolesAtTheSameDistanceOnBothSidesAreBothServed)
    {
        // Both holes are two cells from the source. A search that stopped at the first one found
        // would leave one side without its level 1.
        Hole(2, 0);
        Hole(-2, 0);
        Put(0, Y, 0, Fluid(Water, 0));
        water->SimulateStep();
        EXPECT_EQ(Level(1, Y, 0), 1);
        EXPECT_EQ(Level(-1, Y, 0), 1);
        EXPECT_EQ(Level(0, Y, -1), WaterMax);
        EXPECT_EQ(Level(0, Y, 1), WaterMax);
    }

    TEST_F(FluidFlowGlTest, WithNowhereToFallASourceGivesTheFirstDecisionToEachNeighbour)
    {
        Put(0, Y, 0, Fluid(Water, 0));
        // A single step is taken on purpose: with more of them the film sinks to the distance from
        // the source, as the test of the settled floor shows, and the first decision could no
        // longer be seen.
        water->SimulateStep();
        EXPECT_EQ(Level(1, Y, 0), 1);
        EXPECT_EQ(Level(-1, Y, 0), 1);
        // The +x branch laid its film on the z neighbours first, and the first decision stands.
        EXPECT_EQ(Level(0, Y, 1), WaterMax);
        EXPECT_EQ(Level(0, Y, -1), WaterMax);
    }

    TEST_F(FluidFlowGlTest, AFluidFallsBeforeItSpreadsAndWashesAwayPlantsWithTheirDrops)
    {
        auto* drops = world->FindSubsystem<Game::DroppedItemSubsystem>(true);
        terrain->WriteCellUnchecked(0, Y, 0, CellValue::Make(RedFlower, 0, 0));
        Put(0, Y + 1, 0, Fluid(Water, 0));
        // The count is taken before the step and compared for growth alone, so the test does not
        // depend on how many items the flower drops.
        std::size_t before = drops->DroppedItems().size();
        water->SimulateStep();
        EXPECT_EQ(Level(0, Y, 0), 1);
        EXPECT_GT(drops->DroppedItems().size(), before);
        // It fell: nothing went sideways at its own height.
        EXPECT_EQ(Content(1, Y + 1, 0), 0);
    }

    TEST_F(FluidFlowGlTest, PouredOnAFloorTheFluidSpreadsToItsLastLevelAndSettles)
    {
        Put(0, Y, 0, Fluid(Water, 0));
        // Twenty rounds are far more than the seven levels need, so the empty queue afterwards
        // shows that the water came to rest.
        for (int i = 0; i < 20; ++i)
            water->SimulateFlow();
        EXPECT_EQ(water->QueuedCellCount(), 0u);
        // Every cell within reach holds its distance from the source as its level (the film cells
        // were lowered to it by later steps).
        for (int dx = -WaterMax; dx <= WaterMax; ++dx)
            for (int dz = -WaterMax; dz <= WaterMax; ++dz)
            {
                // Water passes through the sides of cells, not the corners, so the distance is the
                // sum of both offsets: (3, 4) holds level 7, while (4, 4) would need 8 and stays
                // empty. The settled shape is a diamond inside the square scanned here.
                int distance = std::abs(dx) + std::abs(dz);
                EXPECT_EQ(Level(dx, Y, dz), distance <= WaterMax ? distance : -1) << dx << ", " << dz;
            }
    }

    TEST_F(FluidFlowGlTest, TheTopFlagFollowsTheCellAbove)
    {
        // ChangeCell is used because the flag is kept up by the handler's reaction to a change.
        // The changed cell has its own flag at once; the cell below learns of a new neighbour when
        // ProcessModifiedCells runs.
        terrainSubsystem->ChangeCell(0, Y, 0, Fluid(Water, 0));
        EXPECT_EQ(FluidLikeBlock::GetIsTop(CellValue::Data(terrain->ReadCell(0, Y, 0))), 1);
        terrainSubsystem->ChangeCell(0, Y + 1, 0, Fluid(Water, 0));
        terrainSubsystem->ProcessModifiedCells();
        EXPECT_EQ(FluidLikeBlock::GetIsTop(CellValue::Data(terrain->ReadCell(0, Y, 0))), 0);
        EXPECT_EQ(FluidLikeBlock::GetIsTop(CellValue::Data(terrain->ReadCell(0, Y + 1, 0))), 1);
        terrainSubsystem->ChangeCell(0, Y + 1, 0, 0);
        terrainSubsystem->ProcessModifiedCells();
        EXPECT_EQ(FluidLikeBlock::GetIsTop(CellValue::Data(terrain->ReadCell(0, Y, 0))), 1);
    }

    TEST_F(FluidFlowGlTest, WaterFallingOnMagmaMakesGraniteAndMagmaFlowingIntoWaterMakesBasalt)
    {
        auto* audio = world->FindSubsystem<Game::AudioSubsystem>(true);
        auto hisses = [&]
        {
            int n = 0;
            // A match at position 0 means that the name begins with the meeting sounds' prefix.
            // The count runs over the whole queue, so the second meeting is expected to bring it
            // from 1 to 2.
            for (const auto& sound : audio->QueuedSounds())
                n += sound.Name.rfind(Game::FluidPairBehaviourSubsystem::MeetingSounds, 0) == 0 ? 1 : 0;
            return n;
        };
        terrain->WriteCellUnchecked(0, Y, 0, Fluid(Magma, 0));
        Put(0, Y + 1, 0, Fluid(Water, 0));
        water->SimulateStep();
        EXPECT_EQ(Content(0, Y, 0), Granite);
        EXPECT_EQ(hisses(), 1);

        // Both layers are emptied, since the first half left granite at Y and a water source above
        // it.
        Fill(-3, Y, -3, 3, Y + 1, 3, 0);
        // Flowing water of level 3 is enough here; the meeting does not need a source on the
        // water's side.
        terrain->WriteCellUnchecked(1, Y, 0, Fluid(Water, 3));
        Put(0, Y, 0, Fluid(Magma, 0));
        magma->SimulateStep();
        EXPECT_EQ(Content(1, Y, 0), Basalt);
        EXPECT_EQ(hisses(), 2);
    }

    TEST_F(FluidFlowGlTest, MagmaScorchesGrassMeltsSnowAndIceAndPuffsAtEachTop)
    {
        auto* particles = world->FindSubsystem<Game::ParticleSubsystem>(true);
        terrain->WriteCellUnchecked(1, Y, 0, CellValue::Make(Grass, 0, 0));
        terrain->WriteCellUnchecked(-1, Y, 0, CellValue::Make(Ice, 0, 0));
        terrain->WriteCellUnchecked(0, Y, 1, CellValue::Make(Snow, 0, 0));
        std::size_t before = particles->ParticleSystems().size();
        // The scorching happens within ChangeCell itself: the neighbours are checked before
        // ProcessModifiedCells is called.
        terrainSubsystem->ChangeCell(0, Y, 0, Fluid(Magma, 0));
        EXPECT_EQ(Content(1, Y, 0), Dirt);
        EXPECT_EQ(Content(-1, Y, 0), 0);
        EXPECT_EQ(Content(0, Y, 1), 0);
        // One puff is expected for each of the three blocks touched, and more are allowed.
        EXPECT_GE(particles->ParticleSystems().size(), before + 3);

        // A change beside magma makes the changed cell react too.
        terrainSubsystem->ProcessModifiedCells();
        terrainSubsystem->ChangeCell(0, Y, -1, CellValue::Make(Grass, 0, 0));
        terrainSubsystem->ProcessModifiedCells();
        EXPECT_EQ(Content(0, Y, -1), Dirt);
        EXPECT_GT(magma->QueuedCellCount(), 0u);
    }

    TEST_F(FluidFlowGlTest, WaterDugHighInTheColdComesOutAsIce)
    {
        // The drop and the new cell value are passed in and rewritten by the call, so both are
        // inspected afterwards.
        Game::BlockDropEntry drop{Water, 1};
        int newValue = 0;
        terrain->SetTemperature(0, 0, 0);
        // With the column at temperature 0, height 81 gives ice and height 80 does not, so the two
        // calls pin the limit from both sides. The 0 in newValue leaves the dug cell empty.
        water->OnItemHarvested(0, 81, 0, Fluid(Water, 0), drop, newValue);
        EXPECT_EQ(CellValue::Content(drop.Value), Ice);
        EXPECT_EQ(drop.Count, 1);
        EXPECT_EQ(newValue, 0);

        drop = Game::BlockDropEntry{Water, 1};
        water->OnItemHarvested(0, 80, 0, Fluid(Water, 0), drop, newValue);
        EXPECT_EQ(drop.Count, 0);
        // Below the limit nothing drops and the water is put back as the cell's new value, so
        // digging does not remove it.
        EXPECT_EQ(newValue, Fluid(Water, 0));
    }

    TEST_F(FluidFlowGlTest, TheSurfaceIsFoundAtTheTopOfAColumnAndTheNearestFlowingCellByDistance)
    {
        for (int y = Y; y < Y + 3; ++y)
            terrain->WriteCellUnchecked(0, y, 0, Fluid(Water, 0));
        // The top of the column is now flowing water of level 2, so its surface lies lower in the
        // cell than that of a source would.
        terrain->WriteCellUnchecked(0, Y + 2, 0, Fluid(Water, 2));
        FluidLikeBlock* block = nullptr;
        auto height = water->GetSurfaceHeight(0, Y, 0, block);
        ASSERT_TRUE(height);
        // The query starts at the bottom cell, y 5, and climbs to the last water cell, y 7; the
        // height of level 2 is added to that.
        EXPECT_FLOAT_EQ(*height, static_cast<float>(Y + 2) + water->FluidBlock()->GetLevelHeight(2));
        EXPECT_EQ(block, water->FluidBlock());
        // A cell without water and a place beyond the terrain's chunks both give an empty result.
        EXPECT_FALSE(water->GetSurfaceHeight(0, 255, 0));
        EXPECT_FALSE(water->GetSurfaceHeight(500, Y, 0));

        // Sources and covered cells do not count as flowing surface.
        Engine::Vector3 listener(0.5f, static_cast<float>(Y + 3), 6.5f);
        // The column stands about six cells from the listener, so either no result or one of at
        // least 5 is accepted.
        EXPECT_FALSE(water->GetNearestFluidDistance(listener, 8, true).has_value() &&
                     *water->GetNearestFluidDistance(listener, 8, true) < 5.0f);
        terrain->WriteCellUnchecked(0, Y, 4, Fluid(Water, 3));
        auto flowing = water->GetNearestFluidDistance(listener, 8, true);
        ASSERT_TRUE(flowing);
        // Distance is measured to the middle of the cell's top, here (0.5, 6, 4.5). From the
        // listener at (0.5, 8, 6.5) that is 2 down and 2 across, hence the root of 4 + 4.
        EXPECT_FLOAT_EQ(*flowing, std::sqrt(4.0f + 4.0f));
        auto any = water->GetNearestFluidDistance(listener, 8, false);
        ASSERT_TRUE(any);
        // Counting sources as well can bring the nearest water closer but not push it away. The
        // small margin allows for rounding.
        EXPECT_LT(*any, *flowing + 0.001f);
        // Columns at negative coordinates are searched like any others.
        terrain->WriteCellUnchecked(-20, Y, -20, Fluid(Water, 3));
        auto negative =
            water->GetNearestFluidDistance(Engine::Vector3(-19.5f, static_cast<float>(Y + 1), -19.5f), 2, true);
        ASSERT_TRUE(negative);
        EXPECT_FLOAT_EQ(*negative, 0.0f);
    }

    TEST_F(FluidFlowGlTest, CellsWaitingToFlowAreSavedAndFlowOnOnceTheirChunkIsReadyAgain)
    {
        Put(0, Y, 0, Fluid(Water, 0));
        Put(-20, Y, -20, Fluid(Water, 0));
        // The two cells lie in different chunks, so discarding one chunk below must leave the
        // other's cell in the queue.
        ASSERT_EQ(water->QueuedCellCount(), 2u);
        Entities::ValueTree saved;
        water->Save(saved);

        // A discarded chunk's waiting cells are set aside, not lost.
        Game::TerrainChunk* chunk = terrain->ChunkAtCell(0, 0);
        water->OnChunkDiscarding(*chunk);
        EXPECT_EQ(water->QueuedCellCount(), 1u);
        EXPECT_EQ(water->SetAsideCellCount(), 1u);
        water->OnChunkInitialized(*chunk);
        EXPECT_EQ(water->QueuedCellCount(), 2u);

        // A world opened from the saved values: the cells wait for their chunks, then flow.
        for (int i = 0; i < 100 && water->QueuedCellCount() > 0; ++i)
            water->SimulateStep();
        // The loop above let both sources spread up to 7 cells, and these boxes clear all of it.
        // The sources are then written again without queueing, because the saved values hold the
        // waiting cells and not the terrain.
        Fill(-10, Y, -10, 10, Y, 10, 0);
        Fill(-30, Y, -30, -10, Y, -10, 0);
        terrain->WriteCellUnchecked(0, Y, 0, Fluid(Water, 0));
        terrain->WriteCellUnchecked(-20, Y, -20, Fluid(Water, 0));
        ASSERT_EQ(water->QueuedCellCount(), 0u);
        water->Load(saved);
        // Loading puts both cells aside even though their chunks are present; they join the queue
        // when OnChunkInitialized is called for their chunk.
        EXPECT_EQ(water->SetAsideCellCount(), 2u);
        water->OnChunkInitialized(*chunk);
        water->OnChunkInitialized(*terrain->ChunkAtCell(-20, -20));
        EXPECT_EQ(water->SetAsideCellCount(), 0u);
        // The counter runs on over the handler's life, so the step is judged by the difference.
        std::uint64_t stepped = water->SteppedCellCount();
        water->SimulateStep();
        // The step looked at the two cells (the count the benchmark reports).
        EXPECT_EQ(water->SteppedCellCount(), stepped + 2);
        EXPECT_EQ(Level(1, Y, 0), 1);
        EXPECT_EQ(Level(-19, Y, -20), 1);

        // A stray saved entry is skipped; the rest still load.
        auto stray = std::make_shared<Entities::ValueTree>();
        stray->SetValue("0", std::string("not a cell"));
        stray->SetValue("1", Engine::Point3(2, Y, 2));
        Entities::ValueTree broken;
        broken.SetValue("QueuedCells", stray);
        water->Load(broken);
        // Nothing was set aside before this load, so the single cell is the valid entry "1".
        EXPECT_EQ(water->SetAsideCellCount(), 1u);
    }

    TEST_F(FluidFlowGlTest, MagmaSetsFireAroundABlockThatBurnsButNeverBelowIt)
    {
        // Dirt made to burn for this test only.
        Game::BlockType* dirt = Game::BlockRegistry::GetBlocks()[Dirt];
        const float flammability = dirt->Flammability;
        // The block type is shared by the whole registry, so the old value is put back right after
        // the change. That is early enough, because the fire is lit within ChangeCell.
        dirt->Flammability = 10.0f;
        terrain->WriteCellUnchecked(1, Y, 0, CellValue::Make(Dirt, 0, 0));
        terrainSubsystem->ChangeCell(0, Y, 0, Fluid(Magma, 0));
        dirt->Flammability = flammability;

        constexpr int Fire = 104;
        // On the dirt's free sides a fire clings to it (the bit of the side it touches), on top one stands.
        EXPECT_EQ(Content(2, Y, 0), Fire);
        EXPECT_EQ(Content(1, Y, 1), Fire);
        EXPECT_EQ(Content(1, Y, -1), Fire);
        EXPECT_EQ(Content(1, Y + 1, 0), Fire);
        // Data 0 marks a fire standing on the block below it, while one clinging to a side has a
        // bit set and so cannot be 0.
        EXPECT_EQ(CellValue::Data(terrain->ReadCell(1, Y + 1, 0)), 0);
        EXPECT_NE(CellValue::Data(terrain->ReadCell(2, Y, 0)), 0);
        // The dirt's fourth side is the magma itself, and fire must not replace it.
        EXPECT_EQ(Content(0, Y, 0), Magma);
        // The granite floor does not burn: nothing was lit around the magma's other neighbours.
        EXPECT_EQ(Content(-1, Y, 0), 0);
    }

    TEST_F(FluidFlowGlTest, MagmaSetsTheLogsAndPlanksBesideItOnFire)
    {
        constexpr int Fire = 104;
        int x = 0;
        for (const char* name : {"OakWoodBlock", "BirchWoodBlock", "SpruceWoodBlock", "PlanksBlock"})
        {
            SCOPED_TRACE(name);
            int wood = Game::BlockRegistry::FindByName(name, true)->BlockIndex;
            terrain->WriteCellUnchecked(x + 1, Y, 4, CellValue::Make(wood, 0, 0));
            terrainSubsystem->ChangeCell(x, Y, 4, Fluid(Magma, 0));
            EXPECT_EQ(Content(x + 1, Y + 1, 4), Fire) << "a fire stands on it";
            EXPECT_EQ(Content(x + 2, Y, 4), Fire) << "and clings to its far side";
            // Each group takes three cells, magma, wood and fire, so a stride of four leaves a
            // free cell before the next magma.
            x += 4;
        }
    }
} // namespace FluidFlowGlTests
