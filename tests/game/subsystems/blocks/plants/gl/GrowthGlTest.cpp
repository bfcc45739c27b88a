// Plants that grow, in a world of every subsystem on terrain written cell by cell: crops ripening
// stage by stage on farmland at a pace set by its moisture, fertiliser and the column's temperature,
// withering off it; young plants growing up in the light; plants breaking when their ground goes;
// farmland that water keeps moist and heavy bodies trample; saplings that grow into the terrain's
// trees or die; and the hoe that tills soil. Growth runs through the real poll, cell change queue
// and game clock, sped up instead of waited for.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/platform/Time.h"
#include "entity/ValueTree.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/cubes/LowTopCubeBlock.h"
#include "game/blocks/items/FlatPictureItemBlocks.h"
#include "game/blocks/items/ItemModelBlock.h"
#include "game/generation/PlantGenerationData.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/subsystems/blocks/BlockBehaviourRegistry.h"
#include "game/subsystems/blocks/BlockPollSubsystem.h"
#include "game/subsystems/blocks/plants/DecayBehaviourSubsystem.h"
#include "game/subsystems/blocks/plants/FarmlandBehaviourSubsystem.h"
#include "game/subsystems/blocks/plants/FertiliserBehaviourSubsystem.h"
#include "game/subsystems/blocks/plants/PlantsBehaviourSubsystem.h"
#include "game/subsystems/blocks/plants/SaplingBehaviourSubsystem.h"
#include "game/subsystems/blocks/plants/TillingBehaviourSubsystem.h"
#include "game/subsystems/particles/ParticleSubsystem.h"
#include "game/subsystems/world/CellChangeQueueSubsystem.h"
#include "game/subsystems/world/DroppedItemSubsystem.h"
#include "game/subsystems/world/ItemScannerSubsystem.h"
#include "game/terrain/TerrainChunk.h"
#include "tests/game/components/player/gl/MinerWorld.h"

namespace GrowthGlTests
{
    using namespace Game;
    using Engine::Ray3;
    using Engine::Vector3;

    namespace
    {
        using GameTests::Granite;
        using GameTests::Water;
        // Contents are written here as bare indices. CellValue::Make(content, light, data) packs
        // one with its light and its data bits into a cell value, so equal contents can still be
        // different cell values, and tests that compare a whole value check light and data as
        // well.
        constexpr int Air = 0;
        constexpr int Dirt = 2;
        constexpr int Sand = 7;
        constexpr int Grass = 8;
        constexpr int Farmland = 168;
        constexpr int Rye = PlantsBehaviourSubsystem::RyeContent;
        constexpr int Grain = PlantsBehaviourSubsystem::GrainContent;
        constexpr int Gourd = PlantsBehaviourSubsystem::GourdContent;
        constexpr int Sapling = SaplingBehaviourSubsystem::Index;
        constexpr int DryShrub = SaplingBehaviourSubsystem::DeadContent;
        // In a rye value the stage fills the low three bits and this flag lies outside them. The
        // tests therefore read the stage with data & 7 and the flag with data & Wither. A crop at
        // stage 2 that is withering holds 2 | Wither.
        constexpr int Wither = PlantsBehaviourSubsystem::WitherFlag;
        // Crops stand at the height where the height temperature offset is 0.
        constexpr int CropY = 64;

        // Builds farmland's data from its two independent parts: moisture is the lowest bit and
        // the fertiliser level is packed beside it by SetLevel. The tests use levels 0 to 3.
        // FarmlandData(true, 0) is 1, the value some tests below write directly for plain moist
        // farmland.
        int FarmlandData(bool wet, int fertiliser)
        {
            return LowTopCubeBlock::SetLevel(wet ? 1 : 0, fertiliser);
        }

        // The shared world for all the growth tests. A test either calls a handler's OnPoll for
        // one cell with a chosen pass number, which makes the result depend on that pass alone, or
        // drives everything through FastFrame. Cells are mostly set with WriteCellUnchecked, which
        // tells no handler about the change; tests that need the handlers told go through
        // terrainSubsystem->ChangeCell.
        class GrowthGlTest : public GameTests::MinerWorldTest
        {
        protected:
            std::vector<std::string> Subsystems() const override
            {
                // The behaviours under test come on top of the base set of world subsystems. A
                // name missing here would leave SetUp's lookups for that type without their
                // subsystem.
                std::vector<std::string> names = GameTests::AllWorldSubsystems();
                for (const char* name :
                     {"PlantsBehaviourSubsystem", "FarmlandBehaviourSubsystem", "SaplingBehaviourSubsystem",
                      "TillingBehaviourSubsystem", "FertiliserBehaviourSubsystem", "DecayBehaviourSubsystem",
                      "BlockPollSubsystem", "CellChangeQueueSubsystem"})
                    names.push_back(name);
                return names;
            }

            // A body heavy enough to trample farmland.
            std::string MoreTemplates() const override
            {
                // Heavy is well over the limit, while Light weighs exactly TrampleMass. Light is
                // expected to leave farmland whole, so this pins the limit as one that must be
                // exceeded and not just reached.
                return MinerWorldTest::MoreTemplates() +
                       GameTests::BodyTemplate("Heavy", 5, "0.6, 1.8, 0.6", true, 0.5f, 70.0f) +
                       GameTests::BodyTemplate("Light", 6, "0.6, 1.8, 0.6", true, 0.5f,
                                               FarmlandBehaviourSubsystem::TrampleMass);
            }

            void SetUp() override
            {
                // The base set-up comes first because it provides the world, terrain and settings
                // that all the lines after it use.
                MinerWorldTest::SetUp();
                for (TerrainChunk* chunk : *terrain->AllChunks())
                    chunk->AreBehavioursNotified = true;
                // Growth depends on these settings: a Static environment stops it, and the
                // creative mode changes how saplings and decay behave. Each test starts from
                // Normal and Living and overrides what it needs.
                settings->GameMode = GameMode::Normal;
                settings->ModeSetting1 = EnvironmentBehaviour::Living;
                terrain->TemperatureOffset = 0;
                terrain->HumidityOffset = 0;
                // Covers columns -32 to 31 on both axes, the whole loaded area. Every column
                // starts at temperature 10 and humidity 10, and with both offsets at 0 these are
                // the figures that the expected periods of the crop tests rest on. A test that
                // wants another climate changes single columns.
                for (int x = -32; x < 32; ++x)
                    for (int z = -32; z < 32; ++z)
                    {
                        terrain->SetTemperature(x, z, 10);
                        terrain->SetHumidity(x, z, 10);
                    }
                plants = world->FindSubsystem<PlantsBehaviourSubsystem>(true);
                farmland = world->FindSubsystem<FarmlandBehaviourSubsystem>(true);
                saplings = world->FindSubsystem<SaplingBehaviourSubsystem>(true);
                queue = world->FindSubsystem<CellChangeQueueSubsystem>(true);
                poll = world->FindSubsystem<BlockPollSubsystem>(true);
                worldInfo = world->FindSubsystem<WorldInfoSubsystem>(true);
                // Withering, detaching and other chances draw from these generators. Fixed seeds
                // make each run repeat the last one; tests that measure a chance reseed plants in
                // every round to get different draws.
                plants->Random().Seed(1);
                farmland->Random().Seed(1);
                saplings->Random().Seed(1);
            }

            // A crop at (x, CropY, z) on the ground value below, in full light.
            void PlantCrop(int x, int z, int cropValue, int groundValue)
            {
                // All three cells of the column are overwritten, soil included, so a loop can call
                // this again on the same column and start afresh, whatever the round before did to
                // the crop, its flag or the fertiliser.
                terrain->WriteCellUnchecked(x, CropY - 1, z, groundValue);
                terrain->WriteCellUnchecked(x, CropY, z, cropValue);
                terrain->WriteCellUnchecked(x, CropY + 1, z, CellValue::Make(Air, 15, 0));
            }

            // One poll of the cell on the pass, and the queued changes written.
            int Poll(int x, int y, int z, int pass)
            {
                // OnPoll only queues a change and leaves the terrain as it is, so the queue has to
                // be applied before the cell is read back. The value is read anew for every poll,
                // since the queue drops a change whose cell no longer holds what was polled.
                plants->OnPoll(terrain->ReadCell(x, y, z), x, y, z, pass);
                queue->ApplyChanges();
                return terrain->ReadCell(x, y, z);
            }

            int CropData(int x, int z) const { return CellValue::Data(terrain->ReadCell(x, CropY, z)); }

            // One frame of a sped-up game: the clock runs many seconds a frame, and the block poll, the
            // cell change queue and the farmland batches follow it.
            void FastFrame(float seconds)
            {
                // The step times the speed gives the frame its length: for 5 seconds the speed is
                // 300, and 300 / 60 = 5. FrameDelta then hands the same figure to every subsystem
                // below.
                clock->FixedTimeStep(1.0f / 60.0f);
                clock->TimeSpeed(seconds * 60.0f);
                clock->Update();
                float dt = clock->FrameDelta();
                // No other subsystem is run here to advance the world's total game time, which
                // saplings compare with their mature time, so it is moved by hand with the same
                // delta.
                worldInfo->TotalGameTime(worldInfo->TotalGameTime() + dt);
                // The poll runs before the queue, so growth queued in this frame is already there
                // when the queue gets its turn. Farmland and saplings follow on the terrain as the
                // queue left it.
                poll->Update(dt);
                queue->Update(dt);
                farmland->Update(dt);
                saplings->Update(dt);
            }

            // Leaves exactly one item in slot 0, whatever was there. Slot 0 is the one miner->Use
            // takes the held item from, which the fertiliser test sees by its count going down.
            void Hold(int value)
            {
                inventory->RemoveSlotItems(0, inventory->GetSlotCount(0));
                inventory->AddSlotItems(0, value, 1);
            }

            // The ray from the eyes to a point of the cell: the middle of its top face by default.
            Ray3 RayTo(int x, int y, int z, const Vector3& within = Vector3(0.5f, 1.0f, 0.5f)) const
            {
                // The offset inside the cell decides which face the ray meets: (0.5, 1, 0.5) aims
                // at the middle of the top, (0.5, 0.5, 0) at the middle of the side towards lower
                // z. The hoe and the fertiliser act on the first and not on the second.
                Vector3 target = Vector3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)) + within;
                return Ray3(eye, Vector3::Normalize(target - eye));
            }

            // Counts what has piled up in the audio queue. Nothing in the tests empties that
            // queue, so a caller takes the count before and after an action and uses the
            // difference.
            int Sounds(const std::string& name) const
            {
                auto* audio = world->FindSubsystem<AudioSubsystem>(true);
                return static_cast<int>(std::count_if(audio->QueuedSounds().begin(), audio->QueuedSounds().end(),
                                                      [&](const auto& s) { return s.Name == name; }));
            }

            // Borrowed from the world, which owns them. They are null until SetUp has looked them
            // up, and they serve for one test, since each test gets a new fixture.
            PlantsBehaviourSubsystem* plants = nullptr;
            FarmlandBehaviourSubsystem* farmland = nullptr;
            SaplingBehaviourSubsystem* saplings = nullptr;
            CellChangeQueueSubsystem* queue = nullptr;
            BlockPollSubsystem* poll = nullptr;
            WorldInfoSubsystem* worldInfo = nullptr;
        };
    } // namespace

    TEST_F(GrowthGlTest, TheGrowingPlantsFarmlandSaplingsAndTheHoeReachTheirHandlersThroughTheRegistry)
    {
        auto* registry = world->FindSubsystem<BlockBehaviourRegistry>(true);
        auto served = [&](int content, BlockBehaviourSubsystem* handler)
        {
            // A content can have several handlers: the gourd and content 244 are served by both
            // the plants and the decay subsystem. The test therefore searches the list instead of
            // expecting a single entry.
            const auto& handlers = registry->GetBlockBehaviors(content);
            return std::find(handlers.begin(), handlers.end(), handler) != handlers.end();
        };
        for (int content : {19, 20, 24, 25, 28, 99, 131, 132, 174, 204, 244})
            EXPECT_TRUE(served(content, plants)) << "content " << content;
        EXPECT_TRUE(served(Farmland, farmland));
        EXPECT_TRUE(served(Sapling, saplings));
        EXPECT_TRUE(served(HoeItemBlock::Index, world->FindSubsystem<TillingBehaviourSubsystem>(true)));
        EXPECT_EQ(BlockRegistry::Block(HoeItemBlock::Index)->CraftingId, "hoe");
        EXPECT_TRUE(served(FertiliserItemBlock::Index, world->FindSubsystem<FertiliserBehaviourSubsystem>(true)));
        EXPECT_EQ(BlockRegistry::Block(FertiliserItemBlock::Index)->CraftingId, "fertiliser");
    }

    TEST_F(GrowthGlTest, RyeOnWetFertilisedFarmlandGrowsEverySecondPassAndNeverWithers)
    {
        // Withering is a matter of chance, so one seed could pass by luck. Twenty seeds show that
        // wet soil with fertiliser rules it out over the whole growth.
        for (int seed = 1; seed <= 20; ++seed)
        {
            plants->Random().Seed(seed);
            PlantCrop(0, 3, CellValue::Make(Rye, 0, 0), CellValue::Make(Farmland, 0, FarmlandData(true, 2)));
            // With a period of 2 the stage equals pass / 2 in whole numbers: still 0 after pass 1,
            // 1 after passes 2 and 3, and 7 after pass 14. Polling the odd passes too shows that
            // nothing happens between the steps.
            for (int pass = 1; pass <= 14; ++pass)
            {
                int data = CellValue::Data(Poll(0, CropY, 3, pass));
                EXPECT_EQ(data & 7, pass / 2) << "pass " << pass << ", seed " << seed;
                EXPECT_EQ(data & Wither, 0) << "pass " << pass << ", seed " << seed;
            }
            // Ripe: it grows no further, and ripening took one level of the fertiliser.
            EXPECT_EQ(CellValue::Data(Poll(0, CropY, 3, 16)), 7);
            int soil = CellValue::Data(terrain->ReadCell(0, CropY - 1, 3));
            EXPECT_EQ(LowTopCubeBlock::GetLevel(soil), 1);
            EXPECT_TRUE(LowTopCubeBlock::IsMoist(soil));
        }
    }

    TEST_F(GrowthGlTest, TheFirstGrowthComesAtThePassPeriodOfTheCropsGroundAndClimate)
    {
        // One row gives a crop, the cell below it, the column's temperature and the pass at which
        // the first growth is due. Rye on dry plain soil has period 4 at temperature 10 but 8 at
        // temperature 4, so there passes 1 to 7 must change nothing and pass 8 must bring stage 1.
        struct Case
        {
            int Content;
            int Ground;
            int Temperature;
            int Period;
        };
        const int dryPlain = CellValue::Make(Farmland, 0, FarmlandData(false, 0));
        const int wetPlain = CellValue::Make(Farmland, 0, FarmlandData(true, 0));
        const int wetRich = CellValue::Make(Farmland, 0, FarmlandData(true, 3));
        const int dryRich = CellValue::Make(Farmland, 0, FarmlandData(false, 1));
        const Case cases[] = {
            {Rye, dryPlain, 10, 4},  {Rye, wetPlain, 10, 3},   {Rye, wetRich, 10, 2},    {Rye, dryPlain, 4, 8},
            {Rye, wetRich, 5, 2},    {Grain, dryPlain, 4, 16}, {Grain, dryPlain, 10, 8}, {Grain, wetRich, 10, 4},
            {Grain, dryRich, 3, 14}, {Gourd, Grass, 10, 4},    {Gourd, Dirt, 4, 9},      {Gourd, dryPlain, 10, 3},
            {Gourd, wetRich, 10, 1},
        };
        for (const Case& c : cases)
        {
            terrain->SetTemperature(0, 3, c.Temperature);
            // Stage 0 of each crop (the gourd keeps its stage inverted).
            int data = c.Content == Gourd ? 7 : 0;
            PlantCrop(0, 3, CellValue::Make(c.Content, 0, data), c.Ground);
            int grewAt = 0;
            // Counting from pass 1 makes the first growth fall on the period itself. The search
            // runs to twice the period and stops at the first growth, so an early step, a late one
            // and a missing one (0) each show up as a wrong number in the failure message.
            for (int pass = 1; pass <= 2 * c.Period && grewAt == 0; ++pass)
                if (PlantsBehaviourSubsystem::CropStage(c.Content, CellValue::Data(Poll(0, CropY, 3, pass))) > 0)
                    grewAt = pass;
            EXPECT_EQ(grewAt, c.Period) << "content " << c.Content << " on " << c.Ground << " at " << c.Temperature;
        }
    }

    TEST_F(GrowthGlTest, ACropOffFarmlandIsFlaggedWitheringAndThenRunsToItsLastStageOnEveryPoll)
    {
        PlantCrop(0, 3, CellValue::Make(Rye, 0, 2), CellValue::Make(Farmland, 0, FarmlandData(true, 0)));
        // The farmland is dug away from under it and dirt put there.
        terrain->WriteCellUnchecked(0, CropY - 1, 3, CellValue::Make(Dirt, 0, 0));
        // The first poll on the wrong ground only sets the flag and leaves the stage at 2. Growth
        // towards the last stage starts with the poll after it.
        EXPECT_EQ(CellValue::Data(Poll(0, CropY, 3, 1)), 2 | Wither);
        // The passes used are 22, 29, 36, 43 and 50. They have no common divisor above 1, so a
        // step on each of them shows that a withering crop no longer waits for a period. At stage
        // 7 it stops, as the poll at pass 100 checks.
        for (int stage = 3; stage <= 7; ++stage)
            EXPECT_EQ(CellValue::Data(Poll(0, CropY, 3, stage * 7 + 1)), stage | Wither);
        EXPECT_EQ(CellValue::Data(Poll(0, CropY, 3, 100)), 7 | Wither);

        // The three-stage grain does the same on sand.
        PlantCrop(2, 3, CellValue::Make(Grain, 0, 0), CellValue::Make(Sand, 0, 0));
        // Grain at stage 0 gets the flag alone, then goes through 1 to 2 on consecutive passes and
        // stays there, because 2 is its last stage where rye's is 7.
        EXPECT_EQ(CellValue::Data(Poll(2, CropY, 3, 5)), Wither);
        EXPECT_EQ(CellValue::Data(Poll(2, CropY, 3, 6)), 1 | Wither);
        EXPECT_EQ(CellValue::Data(Poll(2, CropY, 3, 7)), 2 | Wither);
        EXPECT_EQ(CellValue::Data(Poll(2, CropY, 3, 8)), 2 | Wither);
    }

    TEST_F(GrowthGlTest, RyeOnDryPlainFarmlandMostlyWithersAtItsThirdStageAndNowhereElse)
    {
        // Counts the seeds whose crop withered at the fourth step. Each round replants the crop
        // and reseeds the generator, so the rounds are independent samples.
        int withered = 0;
        for (int seed = 1; seed <= 40; ++seed)
        {
            plants->Random().Seed(seed);
            PlantCrop(0, 3, CellValue::Make(Rye, 0, 0), CellValue::Make(Farmland, 0, FarmlandData(false, 0)));
            // Period 4: the first three steps never wither.
            for (int pass = 4; pass <= 12; pass += 4)
                EXPECT_EQ(CellValue::Data(Poll(0, CropY, 3, pass)), pass / 4) << "seed " << seed;
            // The step from the third stage may.
            int data = CellValue::Data(Poll(0, CropY, 3, 16));
            // The step to stage 4 is taken either way; the chance decides only whether the flag
            // comes with it.
            EXPECT_EQ(data & 7, 4) << "seed " << seed;
            withered += (data & Wither) != 0 ? 1 : 0;
        }
        // A chance of 0.8 over forty seeds.
        EXPECT_GT(withered, 24);
        EXPECT_LT(withered, 40);
    }

    TEST_F(GrowthGlTest, AGourdGrowsOnSoilUsesThreeFertiliserLevelsToRipenAndStopsOnceDetached)
    {
        // On moist, fertilised farmland every advantage counts: it grows on every pass, its chance of
        // detaching is used up, and ripening takes all three levels of fertiliser.
        PlantCrop(0, 3, CellValue::Make(Gourd, 0, 7), CellValue::Make(Farmland, 0, FarmlandData(true, 3)));
        // The gourd's low bits count down, from 7 when new to 0 when ripe, so pass 1 leaves 6 and
        // pass 7 leaves 0. Comparing the full value also shows that it has not detached on the
        // way.
        for (int pass = 1; pass <= 7; ++pass)
            EXPECT_EQ(Poll(0, CropY, 3, pass), CellValue::Make(Gourd, 0, 7 - pass)) << "pass " << pass;
        // Three levels are gone, from 3 to 0, and the moisture bit is still set: feeding the
        // ripening must change the level without touching the moisture.
        EXPECT_EQ(CellValue::Data(terrain->ReadCell(0, CropY - 1, 3)), FarmlandData(true, 0));
        EXPECT_EQ(Poll(0, CropY, 3, 8), CellValue::Make(Gourd, 0, 0));

        // A detached gourd grows no more.
        PlantCrop(2, 3, CellValue::Make(Gourd, 0, 5 | Wither), CellValue::Make(Grass, 0, 0));
        // Eight passes in a row from 0 include two multiples of 4, the gourd's period on grass at
        // this temperature, so a detached gourd is tried on passes when an attached one would
        // grow.
        for (int pass = 0; pass < 8; ++pass)
            EXPECT_EQ(CellValue::Data(Poll(2, CropY, 3, pass)), 5 | Wither);
        // On grass a growing gourd detaches now and then at any stage.
        int detached = 0;
        for (int seed = 1; seed <= 40; ++seed)
        {
            plants->Random().Seed(seed);
            // Data 6 is stage 1 of the inverted count. Pass 4 is due on grass, so the step to 5 is
            // certain, and only the detaching is left to the seed. Between 1 and 19 of the forty
            // may detach, which separates a modest chance from none and from an even one.
            PlantCrop(4, 3, CellValue::Make(Gourd, 0, 6), CellValue::Make(Grass, 0, 0));
            int data = CellValue::Data(Poll(4, CropY, 3, 4));
            EXPECT_EQ(data & 7, 5);
            detached += (data & Wither) != 0 ? 1 : 0;
        }
        EXPECT_GT(detached, 0);
        EXPECT_LT(detached, 20);
    }

    TEST_F(GrowthGlTest, YoungGrassAndSeedlingFlowersGrowUpOnlyInTheLight)
    {
        // The bit that marks the young form differs between contents, and the other data bits have
        // to survive. Content 19 goes from 8 | 2 to 2, and content 24 from 1 | 4 to 4.
        struct Case
        {
            int Content;
            int YoungData;
            int GrownData;
        };
        for (Case c : {Case{19, 8 | 2, 2}, Case{20, 1, 0}, Case{24, 1 | 4, 4}, Case{25, 1, 0}})
            for (int light : {8, 9, 15})
            {
                terrain->WriteCellUnchecked(0, 5, 3, CellValue::Make(Grass, 0, 0));
                terrain->WriteCellUnchecked(0, 6, 3, CellValue::Make(c.Content, 0, c.YoungData));
                terrain->WriteCellUnchecked(0, 7, 3, CellValue::Make(Air, light, 0));
                int value = Poll(0, 6, 3, 1);
                EXPECT_EQ(CellValue::Data(value), light > 8 ? c.GrownData : c.YoungData)
                    << "content " << c.Content << " in light " << light;
                EXPECT_EQ(CellValue::Content(value), c.Content);
            }
    }

    TEST_F(GrowthGlTest, NothingGrowsAtTheBottomOrTopOfTheWorldNorWhileTheEnvironmentIsStatic)
    {
        int young = CellValue::Make(19, 0, 8);
        // Gives the plant at y 0 full light, so darkness can't be the reason why it does not grow.
        // Only its place at the bottom of the world is left to explain it.
        terrain->WriteCellUnchecked(0, 1, 3, CellValue::Make(Air, 15, 0));
        plants->OnPoll(young, 0, 0, 3, 1);
        plants->OnPoll(CellValue::Make(Rye, 0, 0), 1, 255, 3, 4);
        // Looks at the queue instead of the terrain. The polled values were never written to those
        // cells, so an unwanted change would be dropped on applying and the terrain would not show
        // it.
        EXPECT_EQ(queue->PendingCount(), 0u);

        PlantCrop(0, 3, young, CellValue::Make(Grass, 0, 0));
        settings->ModeSetting1 = EnvironmentBehaviour::Static;
        plants->OnPoll(young, 0, CropY, 3, 1);
        EXPECT_EQ(queue->PendingCount(), 0u);
        // The same call with only the mode changed now queues one change. It proves that the zero
        // just before came from the Static setting and not from the plant, its ground or its
        // light.
        settings->ModeSetting1 = EnvironmentBehaviour::Living;
        plants->OnPoll(young, 0, CropY, 3, 1);
        EXPECT_EQ(queue->PendingCount(), 1u);
    }

    TEST_F(GrowthGlTest, AQueuedGrowthIsDroppedWhenTheCellChangedMeanwhile)
    {
        PlantCrop(0, 3, CellValue::Make(Rye, 0, 0), CellValue::Make(Farmland, 0, FarmlandData(true, 3)));
        // Pass 2 is due on moist, fertilised farmland, so a step from stage 0 to 1 is waiting in
        // the queue when the cell is changed to stage 5.
        plants->OnPoll(terrain->ReadCell(0, CropY, 3), 0, CropY, 3, 2);
        terrainSubsystem->ChangeCell(0, CropY, 3, CellValue::Make(Rye, 0, 5));
        queue->ApplyChanges();
        // Stage 1 here would mean that the queue had overwritten the newer cell. A queued change
        // counts only while the cell still holds the value it was worked out from.
        EXPECT_EQ(CropData(0, 3), 5);
    }

    TEST_F(GrowthGlTest, EachPlantStaysOnlyOnTheGroundThatCarriesIt)
    {
        const int grounds[] = {Dirt, Sand, Grass, Farmland, Granite, Air};
        struct Case
        {
            int Content;
            std::vector<int> Carriers;
        };
        // Every content is tried on all six grounds, and a ground missing from its list must break
        // it. Sand carries the grasses and the crops but not the gourd or content 244.
        const std::vector<Case> cases = {
            {19, {Dirt, Sand, Grass, Farmland}},
            {20, {Dirt, Sand, Grass, Farmland}},
            {28, {Dirt, Sand, Grass, Farmland}},
            {99, {Dirt, Sand, Grass, Farmland}},
            {Rye, {Dirt, Sand, Grass, Farmland}},
            {Grain, {Dirt, Sand, Grass, Farmland}},
            {Gourd, {Dirt, Grass, Farmland}},
            {244, {Dirt, Grass, Farmland}},
            // The bowl needs a ground whose top is solid; tilled soil always carries it.
            {132, {Dirt, Sand, Grass, Farmland, Granite}},
        };
        for (const Case& c : cases)
            for (int ground : grounds)
            {
                terrain->WriteCellUnchecked(0, 5, 3, CellValue::Make(ground, 0, 0));
                terrain->WriteCellUnchecked(0, 6, 3, CellValue::Make(c.Content, 0, 0));
                // Called directly with the cell below as the changed neighbour, since the
                // unchecked writes above tell nobody. Both cells are set anew in every round
                // because a plant that was broken has left air behind.
                plants->OnNeighborBlockChanged(0, 6, 3, 0, 5, 3);
                bool carried = std::find(c.Carriers.begin(), c.Carriers.end(), ground) != c.Carriers.end();
                EXPECT_EQ(terrain->ReadCellContent(0, 6, 3), carried ? c.Content : Air)
                    << "content " << c.Content << " on " << ground;
            }
    }

    TEST_F(GrowthGlTest, DiggingAwayTheGroundUnderAFlowerBreaksItThroughTheTerrainsNeighbourEvents)
    {
        terrain->WriteCellUnchecked(0, 5, 3, CellValue::Make(Grass, 0, 0));
        terrain->WriteCellUnchecked(0, 6, 3, CellValue::Make(20, 0, 0));
        terrainSubsystem->ChangeCell(0, 5, 3, CellValue::Make(Granite, 0, 0));
        // ChangeCell by itself does not yet reach the neighbours. Their notifications are handed
        // out by this call, and without it the flower would still stand on the granite.
        terrainSubsystem->ProcessModifiedCells();
        EXPECT_EQ(terrain->ReadCellContent(0, 6, 3), Air);
    }

    TEST_F(GrowthGlTest, AFieldOfRyeOnFarmlandBesideWaterMoistensAndRipensOverSpedUpMinutes)
    {
        // A 4 x 3 field of dry, fertilised soil at z 2..4 with a water channel along z 1, in a granite
        // tray; every crop at stage 0.
        Fill(-1, CropY - 2, 0, 4, CropY - 1, 5, CellValue::Make(Granite, 0, 0));
        for (int x = 0; x < 4; ++x)
        {
            terrain->WriteCellUnchecked(x, CropY - 1, 1, CellValue::Make(Water, 0, 0));
            terrain->WriteCellUnchecked(x, CropY, 1, CellValue::Make(Air, 15, 0));
            terrain->WriteCellUnchecked(x, CropY + 1, 1, CellValue::Make(Air, 15, 0));
            for (int z = 2; z <= 4; ++z)
                PlantCrop(x, z, CellValue::Make(Rye, 0, 0), CellValue::Make(Farmland, 0, FarmlandData(false, 3)));
            // The unchecked writes are matched by hand with the column's top height. CropY + 1 is
            // the highest layer that the test writes.
            for (int z = 0; z <= 5; ++z)
                terrain->SetTopHeight(x, z, CropY + 1);
        }
        auto ripe = [&]
        {
            // Looks at the stage bits only, and a withering crop also runs to stage 7. The loop
            // below would stop for such a field too, which is why the flag is checked separately
            // afterwards.
            for (int x = 0; x < 4; ++x)
                for (int z = 2; z <= 4; ++z)
                    if ((CropData(x, z) & 7) != 7)
                        return false;
            return true;
        };
        // The cap of 2000 frames, or 10000 seconds of game time, turns a field that never ripens
        // into a failure with a message instead of an endless loop.
        int frames = 0;
        for (; frames < 2000 && !ripe(); ++frames)
            FastFrame(5.0f);
        EXPECT_TRUE(ripe()) << "after " << frames << " frames of 5 s, pass " << poll->PollPass();
        for (int x = 0; x < 4; ++x)
            for (int z = 2; z <= 4; ++z)
            {
                // Three steps of moist farmland reach the water; the crops ripened without withering and
                // took a level of the fertiliser each.
                int soil = CellValue::Data(terrain->ReadCell(x, CropY - 1, z));
                EXPECT_TRUE(LowTopCubeBlock::IsMoist(soil)) << x << ", " << z;
                EXPECT_EQ(LowTopCubeBlock::GetLevel(soil), 2) << x << ", " << z;
                EXPECT_EQ(CropData(x, z) & Wither, 0) << x << ", " << z;
            }
        // Moist farmland shortens the period: on dry soil it would take far longer than the passes used.
        EXPECT_LE(poll->PollPass(), 18);
    }

    // Farmland.

    TEST_F(GrowthGlTest, TheWaterSearchFollowsDirtAndMoistFarmlandForThreeStepsAndUpOrDownCostsTwo)
    {
        // The cells are placed around a start at (0, 10, 0). A sideways step costs 1 and a
        // vertical one 2, out of three in all. Water beside the dirt below costs 2 + 1 = 3 and is
        // found; water below that dirt costs 2 + 2 = 4 and is not.
        struct Case
        {
            const char* Name;
            std::vector<std::pair<Engine::Point3, int>> Cells;
            bool Reachable;
        };
        const int dryFarmland = CellValue::Make(Farmland, 0, 0);
        const int wetFarmland = CellValue::Make(Farmland, 0, 1);
        const int water = CellValue::Make(Water, 0, 0);
        const int dirt = CellValue::Make(Dirt, 0, 0);
        using P = Engine::Point3;
        const std::vector<Case> cases = {
            {"water beside", {{P(1, 10, 0), water}}, true},
            {"water two away through dirt", {{P(1, 10, 0), dirt}, {P(2, 10, 0), water}}, true},
            {"water two away through moist farmland", {{P(0, 10, 1), wetFarmland}, {P(0, 10, 2), water}}, true},
            {"water two away through dry farmland", {{P(0, 10, 1), dryFarmland}, {P(0, 10, 2), water}}, false},
            {"water two away through granite",
             {{P(-1, 10, 0), CellValue::Make(Granite, 0, 0)}, {P(-2, 10, 0), water}},
             false},
            {"water three away through dirt", {{P(1, 10, 0), dirt}, {P(2, 10, 0), dirt}, {P(3, 10, 0), water}}, true},
            {"water four away through dirt",
             {{P(1, 10, 0), dirt}, {P(2, 10, 0), dirt}, {P(3, 10, 0), dirt}, {P(4, 10, 0), water}},
             false},
            {"water above", {{P(0, 11, 0), water}}, true},
            {"water below", {{P(0, 9, 0), water}}, true},
            {"water below dirt below", {{P(0, 9, 0), dirt}, {P(0, 8, 0), water}}, false},
            {"water beside dirt below", {{P(0, 9, 0), dirt}, {P(1, 9, 0), water}}, true},
            {"nothing", {}, false},
        };
        for (const Case& c : cases)
        {
            // The box reaches beyond every cell used by the cases, so no water or dirt of an
            // earlier case can offer a path to a later one.
            Fill(-5, 7, -5, 5, 12, 5, 0);
            terrain->WriteCellUnchecked(0, 10, 0, dryFarmland);
            for (const auto& [p, value] : c.Cells)
                terrain->WriteCellUnchecked(p.X, p.Y, p.Z, value);
            EXPECT_EQ(farmland->IsWaterReachable(0, 10, 0, FarmlandBehaviourSubsystem::WaterSearchSteps), c.Reachable)
                << c.Name;
        }
    }

    TEST_F(GrowthGlTest, TheWaterSearchFindsNoWaterAtTheBottomOrTopLayersOfTheWorld)
    {
        // Water lies directly beside the farmland, one step away, so a result of false can come
        // only from the height. Layer 253 with the same layout finds it, which puts the upper
        // limit between 253 and 254.
        for (int y : {0, 254, 255})
        {
            terrain->WriteCellUnchecked(5, y, 5, CellValue::Make(Farmland, 0, 0));
            terrain->WriteCellUnchecked(6, y, 5, CellValue::Make(Water, 0, 0));
            EXPECT_FALSE(farmland->IsWaterReachable(5, y, 5, 3)) << "y " << y;
        }
        terrain->WriteCellUnchecked(5, 253, 5, CellValue::Make(Farmland, 0, 0));
        terrain->WriteCellUnchecked(6, 253, 5, CellValue::Make(Water, 0, 0));
        EXPECT_TRUE(farmland->IsWaterReachable(5, 253, 5, 3));
    }

    TEST_F(GrowthGlTest, TheWaterSearchAtTheEdgeOfTheLoadedWorldReadsNoMissingChunk)
    {
        // Columns x 31 and z 31 are the last of the loaded chunks; the search looks past them.
        terrain->WriteCellUnchecked(31, 10, 31, CellValue::Make(Farmland, 0, 0));
        // The dirt gives the search a way inwards, while its other steps from the corner lead to x
        // 32 and z 32, where no chunk is loaded. Those have to count as no path. Once water is set
        // at x 29 it is two steps away and is found.
        terrain->WriteCellUnchecked(30, 10, 31, CellValue::Make(Dirt, 0, 0));
        EXPECT_FALSE(farmland->IsWaterReachable(31, 10, 31, 3));
        terrain->WriteCellUnchecked(29, 10, 31, CellValue::Make(Water, 0, 0));
        EXPECT_TRUE(farmland->IsWaterReachable(31, 10, 31, 3));
        // The opposite corner, where the steps go below -32. Nothing is asserted: it is enough
        // that the poll returns without reading a chunk that isn't there.
        farmland->OnPoll(terrain->ReadCell(-32, 10, -32), -32, 10, -32, 0);
    }

    TEST_F(GrowthGlTest, PolledFarmlandIsMoistenedOrDriedAtTheNextTenSecondBatch)
    {
        // A dry cell beside water, a moist one beside it too, and a moist one far from water.
        terrain->WriteCellUnchecked(0, 10, 0, CellValue::Make(Water, 0, 0));
        terrain->WriteCellUnchecked(1, 10, 0, CellValue::Make(Farmland, 0, FarmlandData(false, 2)));
        terrain->WriteCellUnchecked(-1, 10, 0, CellValue::Make(Farmland, 0, FarmlandData(true, 0)));
        terrain->WriteCellUnchecked(10, 10, 10, CellValue::Make(Farmland, 0, FarmlandData(true, 1)));
        // OnPoll writes no cell; it notes the wanted moisture in a map keyed by the point. An
        // entry is made only where the cell's moisture differs from what the water search says:
        // true for the dry cell by the water, false for the moist cell far from it.
        for (int i = 0; i < 2; ++i)
        {
            farmland->OnPoll(terrain->ReadCell(1, 10, 0), 1, 10, 0, i);
            farmland->OnPoll(terrain->ReadCell(-1, 10, 0), -1, 10, 0, i);
            farmland->OnPoll(terrain->ReadCell(10, 10, 10), 10, 10, 10, i);
        }
        // Polling twice only overwrote the entries; the moist cell beside water needs none.
        ASSERT_EQ(farmland->WetnessChanges().size(), 2u);
        EXPECT_TRUE(farmland->WetnessChanges().at(Engine::Point3(1, 10, 0)));
        EXPECT_FALSE(farmland->WetnessChanges().at(Engine::Point3(10, 10, 10)));

        int frames = 0;
        double start = clock->GameTime();
        while (!farmland->WetnessChanges().empty() && frames++ < 2000)
        {
            Step();
            farmland->Update(1.0f / 60.0f);
        }
        // The batch comes at most ten seconds of game time after the polls, with a tenth of a
        // second allowed for the frame in which it falls.
        EXPECT_LE(clock->GameTime() - start, 10.1);
        // A change of moisture must leave the fertiliser alone: level 2 is still there after
        // moistening, and level 1 after drying.
        EXPECT_EQ(CellValue::Data(terrain->ReadCell(1, 10, 0)), FarmlandData(true, 2));
        EXPECT_EQ(CellValue::Data(terrain->ReadCell(-1, 10, 0)), FarmlandData(true, 0));
        EXPECT_EQ(CellValue::Data(terrain->ReadCell(10, 10, 10)), FarmlandData(false, 1));
    }

    TEST_F(GrowthGlTest, ASolidBlockSetOnFarmlandTurnsItIntoDirtButAThinOrOpenOneDoesNot)
    {
        struct Case
        {
            int Above;
            bool Covers;
        };
        // Granite covers; a plant is not collidable; farmland's own bottom face is closed, but a slab of
        // farmland is collidable and covers too; air changes nothing.
        for (Case c : {Case{Granite, true}, Case{20, false}, Case{Air, false}, Case{Rye, false}, Case{Farmland, true}})
        {
            // Set again for every case, because a covering block in the case before has turned
            // this cell into dirt.
            terrain->WriteCellUnchecked(0, 5, 3, CellValue::Make(Farmland, 0, FarmlandData(true, 2)));
            terrain->WriteCellUnchecked(0, 6, 3, CellValue::Make(c.Above, 0, 0));
            farmland->OnNeighborBlockChanged(0, 5, 3, 0, 6, 3);
            int value = terrain->ReadCell(0, 5, 3);
            EXPECT_EQ(CellValue::Content(value), c.Covers ? Dirt : Farmland) << "under " << c.Above;
            // The other bits stay.
            EXPECT_EQ(CellValue::Data(value), FarmlandData(true, 2)) << "under " << c.Above;
        }
    }

    TEST_F(GrowthGlTest, AHeavyBodyLandingOnFarmlandTramplesItAtTheNextBatchButALightOneNever)
    {
        for (const char* name : {"Light", "Heavy"})
        {
            // A field of 7 x 7 cells around the landing place, relaid for each body so that the
            // second one does not start on ground the first has changed.
            Fill(6, 5, 6, 12, 5, 12, CellValue::Make(Farmland, 0, 0));
            BodyComponent& body = AddBody(name, Vector3(9.5f, 9.0f, 9.5f));
            int frames = 0;
            // Ends as soon as the cell under the body is no longer farmland. For the light body
            // that moment must not come, so it uses up all 600 frames, which cover both the fall
            // and the time after it.
            while (frames++ < 600 && terrain->ReadCellContent(9, 5, 9) == Farmland)
            {
                Step();
                farmland->Update(1.0f / 60.0f);
            }
            bool heavy = std::string(name) == "Heavy";
            EXPECT_EQ(terrain->ReadCellContent(9, 5, 9), heavy ? Dirt : Farmland) << name;
            // Shows that the body really came down from y 9 onto the field. Without this check the
            // light body would also pass if it had never touched the farmland.
            EXPECT_LT(body.Position().Y, 6.5f);
            (void)world->RemoveEntity(*body.Entity(), true);
        }
    }

    TEST_F(GrowthGlTest, TramplingNeedsAHeavyUncrouchedBodyMovingDownwards)
    {
        BodyComponent& body = AddBody("Heavy", Vector3(0.5f, 20.0f, 2.5f));
        const CellFace face(0, 5, 2, 4);
        // A body's mass, crouch and velocity, and whether one contact should mark the cell. The
        // contact is reported by hand through OnCollide, so the physics plays no part in the
        // values.
        struct Case
        {
            float Mass;
            float Crouch;
            Vector3 Velocity;
            bool Tramples;
        };
        // Walking tramples now and then, with a chance of 1.5 times the frame step: a sped-up step of
        // 2 s makes it certain.
        auto tick = [&]
        {
            clock->FixedTimeStep(0.1f);
            clock->TimeSpeed(20.0f);
            clock->Update();
        };
        tick();
        // The walking cases are certain only at this step, as 1.5 * 2 = 3 is above 1. With an
        // ordinary frame they would depend on the seed, so the test stops here if the clock gives
        // another delta.
        ASSERT_FLOAT_EQ(clock->FrameDelta(), 2.0f);
        // The rows take the conditions one at a time. A fall at 4 tramples at masses 70 and 20.5
        // but not at 20. Crouching, standing still or moving upwards prevents it. Sinking slowly
        // at 0.5 tramples when walking at 3 but not when walking at 0.5.
        for (Case c :
             {Case{70.0f, 0.0f, Vector3(0, -4, 0), true}, Case{20.0f, 0.0f, Vector3(0, -4, 0), false},
              Case{20.5f, 0.0f, Vector3(0, -4, 0), true}, Case{70.0f, 0.5f, Vector3(0, -4, 0), false},
              Case{70.0f, 0.0f, Vector3(0, 0, 0), false}, Case{70.0f, 0.0f, Vector3(3, 0.5f, 0), false},
              Case{70.0f, 0.0f, Vector3(3, -0.5f, 0), true}, Case{70.0f, 0.0f, Vector3(0.5f, -0.5f, 0), false}})
        {
            body.Mass(c.Mass);
            body.CrouchFactor(c.Crouch);
            body.Velocity(c.Velocity);
            farmland->OnCollide(face, 0.0f, body);
            EXPECT_EQ(farmland->CellsToTrample().size(), c.Tramples ? 1u : 0u)
                << "mass " << c.Mass << ", crouch " << c.Crouch << ", velocity " << c.Velocity.Y;
            // Forget the entry.
            terrain->WriteCellUnchecked(0, 5, 2, CellValue::Make(Granite, 0, 0));
            // The set is emptied by the handler's own batch, so time is run on until one comes.
            // The next case must start with an empty set, as it expects a size of exactly 0 or 1.
            while (!farmland->CellsToTrample().empty())
            {
                tick();
                farmland->Update(2.0f);
            }
            tick();
        }
    }

    // Saplings.

    namespace
    {
        // Adds one fixed planting place and ways to watch it. A sapling exists twice: as a cell in
        // the terrain, read by Content, and as a record with its mature time in the subsystem,
        // read by Record. The tests check that the two stay in step while Wait moves the time on.
        class SaplingGlTest : public GrowthGlTest
        {
        protected:
            static constexpr int X = 4, Y = 5, Z = -4;

            // A sapling of the kind set at (X, Y, Z) on the ground, with light above.
            void Plant(int ground, int kind, int light = 15)
            {
                // Ground and light are in place before the sapling is. The sapling itself goes in
                // through ChangeCell, because that is what tells the subsystem to make a record;
                // an unchecked write would leave a cell that nobody follows.
                terrain->WriteCellUnchecked(X, Y - 1, Z, CellValue::Make(ground, 0, 0));
                terrain->WriteCellUnchecked(X, Y + 1, Z, CellValue::Make(Air, light, 0));
                terrainSubsystem->ChangeCell(X, Y, Z, CellValue::Make(Sapling, 0, kind));
            }
            int Content() const { return terrain->ReadCellContent(X, Y, Z); }
            // Clears the space of the trees.
            void Clear() { Fill(X - 12, Y, Z - 12, X + 12, Y + 40, Z + 12, 0); }
            const SaplingData* Record() const
            {
                // Null means that the subsystem has no record for the place. The pointer leads
                // into the subsystem's own map and is good only while the record exists, so it is
                // looked up again after every Wait.
                auto found = saplings->Saplings().find(Engine::Point3(X, Y, Z));
                return found == saplings->Saplings().end() ? nullptr : &found->second;
            }
            // Game time passes; the handler visits its records. Changing cells sets their chunks back
            // for lighting and meshing, which this world does not do: they are made ready again, all but
            // the chunk held back.
            void Wait(double seconds)
            {
                // State 9 is what the sapling's test accepts as ready, and a chunk left at 8 makes
                // the sapling wait. Setting it on each call undoes what the cell changes since the
                // last call did.
                for (TerrainChunk* chunk : *terrain->AllChunks())
                    if (chunk != heldBack)
                        chunk->State = 9;
                // The time moves before the updates, so they see the new time at once. Calls add
                // up: Wait(7.9) followed by Wait(4.2) stands 12.1 seconds after planting.
                worldInfo->TotalGameTime(worldInfo->TotalGameTime() + seconds);
                saplings->Update(0.0f);
                saplings->Update(0.0f);
            }
            TerrainChunk* heldBack = nullptr;
            // Only the content is kept, so trunk cells count as the same wood whatever their light
            // or data.
            int Wood(int kind) const { return CellValue::Content(PlantGenerationData::TrunkValue(kind)); }
            int Leaves(int kind) const { return CellValue::Content(PlantGenerationData::LeafValue(kind)); }
            int CountContent(int content) const
            {
                int n = 0;
                // Covers the box that Clear empties plus the layer of the ground below it, which
                // Clear leaves standing.
                for (int x = X - 12; x <= X + 12; ++x)
                    for (int z = Z - 12; z <= Z + 12; ++z)
                        for (int y = Y - 1; y <= Y + 40; ++y)
                            n += terrain->ReadCellContent(x, y, z) == content ? 1 : 0;
                return n;
            }
        };
    } // namespace

    TEST_F(SaplingGlTest, InTheCreativeModeASaplingOnSoilBecomesATreeOfItsKindEightToTwelveSecondsAfterPlanting)
    {
        settings->GameMode = GameMode::Creative;
        for (int kind = 0; kind < PlantGenerationData::TreeKindCount; ++kind)
        {
            Clear();
            // Puts the clock back to the same second for every kind, so the bounds 108 and 112
            // hold in each round. The round before has ended without a record, so no older sapling
            // is affected.
            worldInfo->TotalGameTime(100.0);
            Plant(kind % 2 == 0 ? Grass : Dirt, kind);
            ASSERT_NE(Record(), nullptr);
            EXPECT_EQ(Record()->Type, kind);
            EXPECT_GE(Record()->MatureTime, 108.0);
            EXPECT_LE(Record()->MatureTime, 112.0);
            // Brings the time to 107.9, just before the earliest maturing at 108. The next wait
            // ends at 112.1, just after the latest at 112, so both ends of the range are tested
            // whatever mature time was drawn.
            Wait(7.9);
            EXPECT_EQ(Content(), Sapling) << "kind " << kind;
            Wait(4.2);
            EXPECT_NE(Content(), Sapling) << "kind " << kind;
            EXPECT_NE(Content(), DryShrub) << "kind " << kind;
            // More than one trunk cell and more than three leaves tell a real tree from a single
            // block put in the sapling's place.
            EXPECT_GT(CountContent(Wood(kind)), 1) << "kind " << kind;
            EXPECT_GT(CountContent(Leaves(kind)), 3) << "kind " << kind;
            EXPECT_EQ(Record(), nullptr);
        }
    }

    TEST_F(SaplingGlTest, ASaplingWithNoRoomForAnyShapeOfItsKindDiesIntoADryShrub)
    {
        settings->GameMode = GameMode::Creative;
        Clear();
        // A granite roof two cells above.
        Fill(X - 8, Y + 2, Z - 8, X + 8, Y + 2, Z + 8, CellValue::Make(Granite, 0, 0));
        // Plant writes light 15 into the cell between sapling and roof, so the roof does not
        // darken it. The lack of room is then the one thing that can kill it. 13 seconds are past
        // the latest maturing at 12.
        Plant(Grass, 0);
        Wait(13.0);
        EXPECT_EQ(Content(), DryShrub);
        EXPECT_EQ(CountContent(Wood(0)), 0);
    }

    TEST_F(SaplingGlTest, LeavesInTheWayDoNotStopATree)
    {
        settings->GameMode = GameMode::Creative;
        Clear();
        // The same roof as in the test before, but made of the leaves of another kind. What
        // differs is the material alone, so the tree growing here shows that leaves count as free
        // room.
        Fill(X - 8, Y + 2, Z - 8, X + 8, Y + 2, Z + 8, CellValue::Make(PlantGenerationData::LeafValue(1), 0, 0));
        Plant(Grass, 0);
        Wait(13.0);
        EXPECT_EQ(Content(), Wood(0));
    }

    TEST_F(SaplingGlTest, ASaplingInTheDarkLivesTwentyMinutesPastMaturingThenDies)
    {
        settings->GameMode = GameMode::Creative;
        worldInfo->TotalGameTime(0.0);
        // Light 8 is just too little for the sapling, as it is for the young plants.
        Plant(Grass, 0, 8);
        double mature = Record()->MatureTime;
        // The clock started at 0, so this lands at 1199 seconds past maturing, one second short of
        // the twenty minutes. The next two seconds pass the limit at 1200. The mature time has to
        // be read beforehand, as the record is gone once the sapling dies.
        Wait(mature + 1199.0);
        EXPECT_EQ(Content(), Sapling);
        Wait(2.0);
        EXPECT_EQ(Content(), DryShrub);
    }

    TEST_F(SaplingGlTest, ASaplingOnSandDiesAtItsFirstTestAfterMaturing)
    {
        settings->GameMode = GameMode::Creative;
        Plant(Sand, 0);
        EXPECT_EQ(Content(), Sapling);
        // Sand lets the sapling be planted and stand, and after 7 seconds it is not yet due. At 13
        // seconds it is, and it dies at once, without the twenty minutes that a dark place allows.
        Wait(7.0);
        EXPECT_EQ(Content(), Sapling);
        Wait(6.0);
        EXPECT_EQ(Content(), DryShrub);
    }

    TEST_F(SaplingGlTest, ASaplingWhoseSurroundingsAreNotReadyWaitsWithoutDying)
    {
        settings->GameMode = GameMode::Creative;
        TerrainChunk* corner = terrain->ChunkAtCell(X - 6, Z - 6);
        // The test means something only if the corner six cells away lies in another chunk than
        // the sapling. Otherwise holding it back would hold back the sapling's own chunk.
        ASSERT_NE(corner, terrain->ChunkAtCell(X, Z));
        heldBack = corner;
        corner->State = 8;
        Plant(Grass, 0);
        Wait(13.0);
        EXPECT_EQ(Content(), Sapling);
        // While the surroundings aren't ready, each visit moves the mature time up to the present.
        // The twenty minutes of grace therefore never begin to run, and the 1500 seconds that
        // follow, more than 1200, do not kill it.
        EXPECT_DOUBLE_EQ(Record()->MatureTime, worldInfo->TotalGameTime());
        Wait(1500.0);
        EXPECT_EQ(Content(), Sapling);
        heldBack = nullptr;
        // No time passes, but Wait now makes the corner ready as well. The mature time has been
        // kept at the present, so the sapling is due and grows at this visit.
        Wait(0.0);
        EXPECT_EQ(Content(), Wood(0));
    }

    TEST_F(SaplingGlTest, OutsideTheCreativeModeTheClimateDecidesAndWaterNearbyHelps)
    {
        // An oak at y 5 of a column of temperature 6 (12 at that height): the humidity sets its chance.
        struct Case
        {
            int Humidity;
            bool Water;
            bool Grows;
        };
        for (Case c : {Case{0, false, false}, Case{15, false, true}, Case{0, true, true}})
        {
            Clear();
            // Clear does not reach the ground layer, so the grass is laid again here for each
            // case. The water then replaces one cell of it, diagonal to the one under the sapling.
            Fill(X - 2, Y - 1, Z - 2, X + 2, Y - 1, Z + 2, CellValue::Make(Grass, 0, 0));
            if (c.Water)
                terrain->WriteCellUnchecked(X + 1, Y - 1, Z + 1, CellValue::Make(Water, 0, 0));
            terrain->SetTemperature(X, Z, 6);
            terrain->SetHumidity(X, Z, c.Humidity);
            Plant(Grass, 0);
            // Long enough for a sapling outside the creative mode to have matured and been
            // decided: each case expects a tree or a shrub, and none a waiting sapling. Humidity 0
            // kills it, but the same humidity with water nearby lets it grow.
            Wait(601.0);
            EXPECT_EQ(Content(), c.Grows ? Wood(0) : DryShrub)
                << "humidity " << c.Humidity << (c.Water ? " with water" : "");
        }
    }

    TEST_F(SaplingGlTest, ASaplingOfAKindBeyondTheTreeKindsDiesInsteadOfReadingPastTheShapes)
    {
        settings->GameMode = GameMode::Creative;
        // The kind is stored in the cell's data as it is, so a number without a tree can reach the
        // handler. It has to be compared with the number of kinds before it is used to look up the
        // shapes.
        Plant(Grass, 9);
        Wait(13.0);
        EXPECT_EQ(Content(), DryShrub);
    }

    TEST_F(SaplingGlTest, ARecordWhoseCellHoldsNoSaplingIsDroppedAndTheCellLeftAlone)
    {
        settings->GameMode = GameMode::Creative;
        Clear();
        // A mature time of 0 makes the record due at the first visit. The granite goes in
        // unchecked, so the subsystem is not told that its record and the cell disagree and must
        // find out when it visits.
        saplings->AddSapling(SaplingData{Engine::Point3(X, Y, Z), 0, 0.0});
        terrain->WriteCellUnchecked(X, Y - 1, Z, CellValue::Make(Grass, 0, 0));
        terrain->WriteCellUnchecked(X, Y, Z, CellValue::Make(Granite, 0, 0));
        terrain->WriteCellUnchecked(X, Y + 1, Z, CellValue::Make(Air, 15, 0));
        Wait(1.0);
        EXPECT_EQ(Content(), Granite);
        EXPECT_EQ(CountContent(Wood(0)), 0);
        EXPECT_TRUE(saplings->Saplings().empty());
    }

    TEST_F(SaplingGlTest, RemovingASaplingForgetsItAndLosingItsGroundBreaksIt)
    {
        Plant(Grass, 0);
        ASSERT_NE(Record(), nullptr);
        // Taking the sapling out drops its record within ChangeCell itself. The loss of the ground
        // further down comes as a neighbour's change instead, and so needs ProcessModifiedCells
        // before the sapling breaks.
        terrainSubsystem->ChangeCell(X, Y, Z, 0);
        EXPECT_EQ(Record(), nullptr);

        Plant(Grass, 0);
        // Leaves let light through: a sapling cannot stand on them.
        terrainSubsystem->ChangeCell(X, Y - 1, Z, CellValue::Make(PlantGenerationData::LeafValue(0), 0, 0));
        terrainSubsystem->ProcessModifiedCells();
        EXPECT_EQ(Content(), Air);
        EXPECT_EQ(Record(), nullptr);
    }

    TEST_F(SaplingGlTest, SavingAndLoadingKeepsEachSaplingsMatureTime)
    {
        // A time with a long fraction, so the exact comparison at the end would fail if saving
        // rounded the mature times.
        worldInfo->TotalGameTime(1234.5678);
        Plant(Grass, 3);
        terrainSubsystem->ChangeCell(X + 3, Y, Z, CellValue::Make(Sapling, 0, 1));
        // Copies the records before any are removed. RemoveSapling changes the map, so it can't be
        // called while walking through that same map, and the copies are also what the loaded
        // records are compared with.
        std::vector<SaplingData> before;
        for (const auto& [point, record] : saplings->Saplings())
            before.push_back(record);
        ASSERT_EQ(before.size(), 2u);
        Entities::ValueTree values;
        saplings->Save(values);
        for (const SaplingData& record : before)
            saplings->RemoveSapling(record.Point);
        ASSERT_TRUE(saplings->Saplings().empty());
        saplings->Load(values);
        ASSERT_EQ(saplings->Saplings().size(), 2u);
        for (const SaplingData& record : before)
        {
            const SaplingData& loaded = saplings->Saplings().at(record.Point);
            EXPECT_EQ(loaded.Type, record.Type);
            EXPECT_EQ(loaded.MatureTime, record.MatureTime);
        }

        // A record of the wrong form is refused.
        Entities::ValueTree bad;
        auto list = std::make_shared<Entities::ValueTree>();
        // The text holds a point and one more number, but a record consists of a point, a kind and
        // a mature time. Loading must throw here instead of making a sapling from half a record.
        list->SetValue("0", std::string("1, 2, 3;4"));
        bad.SetValue(SaplingBehaviourSubsystem::SaplingsKey, list);
        EXPECT_THROW(saplings->Load(bad), Engine::InvalidOperationException);
    }

    // The hoe.

    TEST_F(GrowthGlTest, TheHoeTillsTheTopOfDirtAndStripsGrassButLeavesOtherCellsAndSides)
    {
        // A null sound stands for a use that changes nothing: then no sound is queued and no
        // particles appear. The two sounds separate tilling dirt into farmland from stripping
        // grass down to dirt, so grass needs two strokes to become farmland.
        struct Case
        {
            int Ground;
            Vector3 Within;
            int Expected;
            const char* Sound;
        };
        const Vector3 top(0.5f, 1.0f, 0.5f);
        const Vector3 side(0.5f, 0.5f, 0.0f);
        for (Case c :
             {Case{Dirt, top, Farmland, TillingBehaviourSubsystem::TillSoundName},
              Case{Grass, top, Dirt, TillingBehaviourSubsystem::StripSoundName}, Case{Dirt, side, Dirt, nullptr},
              Case{Granite, top, Granite, nullptr}, Case{Sand, top, Sand, nullptr}})
        {
            // The cell stands on the granite two ahead of the player; its data survives the change.
            terrain->WriteCellUnchecked(0, 5, 2, CellValue::Make(c.Ground, 0, 5));
            Hold(CellValue::Make(HoeItemBlock::Index, 0, 0));
            int tills = Sounds(TillingBehaviourSubsystem::TillSoundName);
            int strips = Sounds(TillingBehaviourSubsystem::StripSoundName);
            std::size_t particleSystems = world->FindSubsystem<ParticleSubsystem>(true)->ParticleSystems().size();
            // Set back to 0 so that a phase above 0 after the use must come from this stroke and
            // not from the one in the round before.
            miner->SwingPhase(0.0f);
            // Use returns true on granite, sand and sides too. The hoe takes the stroke and swings
            // as soon as the ray meets a cell, whether or not anything is tilled; only a ray that
            // meets nothing is left to other handlers.
            EXPECT_TRUE(miner->Use(RayTo(0, 5, 2, c.Within))) << c.Ground;
            int value = terrain->ReadCell(0, 5, 2);
            EXPECT_EQ(CellValue::Content(value), c.Expected) << c.Ground;
            EXPECT_EQ(CellValue::Data(value), 5) << c.Ground;
            EXPECT_GT(miner->SwingPhase(), 0.0f) << c.Ground;
            int sounds = Sounds(TillingBehaviourSubsystem::TillSoundName) - tills +
                         Sounds(TillingBehaviourSubsystem::StripSoundName) - strips;
            EXPECT_EQ(sounds, c.Sound ? 1 : 0) << c.Ground;
            EXPECT_EQ(world->FindSubsystem<ParticleSubsystem>(true)->ParticleSystems().size() > particleSystems,
                      c.Sound != nullptr)
                << c.Ground;
        }
        // Into the open sky the hoe meets nothing, and another handler may act.
        EXPECT_FALSE(miner->Use(Ray3(eye, Vector3(0, 1, 0))));
    }

    // Fertiliser.

    TEST_F(GrowthGlTest, FertiliserOnTopFeedsTheFarmlandOfThePatchAtTheHitsHeightAndIsUsedUp)
    {
        auto* particles = world->FindSubsystem<ParticleSubsystem>(true);
        auto scatters = [&]
        {
            auto* audio = world->FindSubsystem<AudioSubsystem>(true);
            // rfind with position 0 can match only at the very start, so this counts the names
            // that begin with the directory. Which of the sounds in it gets played doesn't matter.
            return std::count_if(audio->QueuedSounds().begin(), audio->QueuedSounds().end(),
                                 [](const auto& s)
                                 { return s.Name.rfind(FertiliserBehaviourSubsystem::SoundsDirectory, 0) == 0; });
        };
        const int wetPlain = CellValue::Make(Farmland, 0, FarmlandData(true, 0));
        const int dryFed = CellValue::Make(Farmland, 0, FarmlandData(false, 1));
        // On the side of a farmland cell two ahead: nothing happens and the item is kept, for another
        // handler.
        terrain->WriteCellUnchecked(0, 5, 2, wetPlain);
        // One item from Hold and one more make two, enough to see the first real use take one and
        // the last use take the other. The refused use on the side must leave both.
        Hold(CellValue::Make(FertiliserItemBlock::Index, 0, 0));
        inventory->AddSlotItems(0, CellValue::Make(FertiliserItemBlock::Index, 0, 0), 1);
        std::size_t systems = particles->ParticleSystems().size();
        EXPECT_FALSE(miner->Use(RayTo(0, 5, 2, Vector3(0.5f, 0.5f, 0.0f))));
        EXPECT_EQ(terrain->ReadCell(0, 5, 2), wetPlain);
        EXPECT_EQ(inventory->GetSlotCount(0), 2);
        EXPECT_EQ(scatters(), 0);

        // The patch around it at the feet's height on the granite: farmland wet and dry, plain or
        // fertilised, with a granite block in one corner; farmland beyond the patch and in the floor below.
        for (int x = -1; x <= 1; ++x)
            for (int z = 1; z <= 3; ++z)
                terrain->WriteCellUnchecked(x, 5, z, (x + z) % 2 == 0 ? wetPlain : dryFed);
        terrain->WriteCellUnchecked(1, 5, 1, CellValue::Make(Granite, 0, 0));
        // These two lie one column outside the patch and one layer below it. They have to keep
        // level 1, which shows that the patch does not spread sideways or downwards.
        terrain->WriteCellUnchecked(2, 5, 2, dryFed);
        terrain->WriteCellUnchecked(1, 4, 3, dryFed);

        // On its top: every farmland cell of the 3 x 3 patch gets the full level, keeping its moisture.
        EXPECT_TRUE(miner->Use(RayTo(0, 5, 2)));
        for (int x = -1; x <= 1; ++x)
            for (int z = 1; z <= 3; ++z)
            {
                int value = terrain->ReadCell(x, 5, z);
                if (x == 1 && z == 1)
                {
                    EXPECT_EQ(value, CellValue::Make(Granite, 0, 0));
                    continue;
                }
                bool wet = (x + z) % 2 == 0;
                // Level 3 is expected whether the cell began at 0 or at 1: the fertiliser fills
                // the soil up and does not add a fixed amount.
                EXPECT_EQ(value, CellValue::Make(Farmland, 0, FarmlandData(wet, 3))) << x << ", " << z;
            }
        EXPECT_EQ(terrain->ReadCell(2, 5, 2), dryFed);
        EXPECT_EQ(terrain->ReadCell(1, 4, 3), dryFed);
        EXPECT_EQ(inventory->GetSlotCount(0), 1);
        EXPECT_EQ(scatters(), 1);
        EXPECT_GT(particles->ParticleSystems().size(), systems);

        // On the top of a block with no farmland around it, it is used up all the same.
        for (int x = -1; x <= 1; ++x)
            for (int z = 1; z <= 3; ++z)
                terrain->WriteCellUnchecked(x, 5, z, CellValue::Make(Air, 15, 0));
        terrain->WriteCellUnchecked(0, 5, 2, CellValue::Make(Granite, 0, 0));
        EXPECT_TRUE(miner->Use(RayTo(0, 5, 2)));
        EXPECT_EQ(terrain->ReadCell(0, 5, 2), CellValue::Make(Granite, 0, 0));
        EXPECT_EQ(inventory->GetSlotCount(0), 0);
        EXPECT_EQ(scatters(), 2);
        // Into the open sky it meets nothing.
        Hold(CellValue::Make(FertiliserItemBlock::Index, 0, 0));
        EXPECT_FALSE(miner->Use(Ray3(eye, Vector3(0, 1, 0))));
        EXPECT_EQ(inventory->GetSlotCount(0), 1);
    }

    // Decay.

    namespace
    {
        // Decay is tested on the gourd with a short period set by each test. That period belongs
        // to the block in the shared registry and would outlast the fixture, so it is saved in
        // SetUp, before a test can change it, and put back in TearDown.
        class DecayGlTest : public GrowthGlTest
        {
        protected:
            void SetUp() override
            {
                GrowthGlTest::SetUp();
                gourdPeriod = BlockRegistry::Block(Gourd)->RotPeriod;
                decay = world->FindSubsystem<DecayBehaviourSubsystem>(true);
                scanner = world->FindSubsystem<ItemScannerSubsystem>(true);
            }
            void TearDown() override
            {
                BlockRegistry::Block(Gourd)->RotPeriod = gourdPeriod;
                GrowthGlTest::TearDown();
            }
            // The fresh gourd's period, in poll passes or game minutes, for the test.
            void GourdPeriod(int period) { BlockRegistry::Block(Gourd)->RotPeriod = period; }

            // picked is the fresh gourd off its vine and spoilt is what it decays into, with the
            // same data. A gourd with data 0 is still on its vine and does not decay.
            const int picked = CellValue::Make(Gourd, 0, 8);
            const int spoilt = CellValue::Make(244, 0, 8);
            int gourdPeriod = 0;
            DecayBehaviourSubsystem* decay = nullptr;
            ItemScannerSubsystem* scanner = nullptr;
        };
    } // namespace

    TEST_F(DecayGlTest, APickedGourdDecaysOnThePollPassesOfItsPeriodAndTheSpoiltOneThenGoes)
    {
        auto* registry = world->FindSubsystem<BlockBehaviourRegistry>(true);
        for (int content : {Gourd, 244})
        {
            const auto& handlers = registry->GetBlockBehaviors(content);
            EXPECT_NE(std::find(handlers.begin(), handlers.end(), decay), handlers.end()) << content;
        }
        GourdPeriod(3);
        terrain->WriteCellUnchecked(2, 5, 2, picked);
        // A gourd still on its vine does not decay.
        terrain->WriteCellUnchecked(3, 5, 2, CellValue::Make(Gourd, 0, 0));
        // With a period of 3 the steps fall on passes 3 and 6. The first raises the gourd's data
        // counter to 1, and the second replaces it with the spoilt one. The terrain is read right
        // after OnPoll because decay writes the cell itself, without the change queue.
        for (int pass : {1, 2, 3, 4, 5, 6})
        {
            decay->OnPoll(terrain->ReadCell(2, 5, 2), 2, 5, 2, pass);
            decay->OnPoll(terrain->ReadCell(3, 5, 2), 3, 5, 2, pass);
            int value = terrain->ReadCell(2, 5, 2);
            if (pass < 3)
                EXPECT_EQ(value, picked);
            else if (pass < 6)
                EXPECT_EQ(BlockRegistry::Block(value)->GetDataCounter(value), 1) << "pass " << pass;
            else
                EXPECT_EQ(value, spoilt);
        }
        EXPECT_EQ(terrain->ReadCell(3, 5, 2), CellValue::Make(Gourd, 0, 0));
        // The spoilt gourd's own period ends it.
        int period = BlockRegistry::Block(244)->GetRotPeriod(spoilt);
        // A period of 0 would make both passes below pass 0, so a positive one is required first.
        // The spoilt gourd also takes two steps, at one and at two periods, and the second leaves
        // air.
        ASSERT_GT(period, 0);
        decay->OnPoll(spoilt, 2, 5, 2, period);
        // Reads the cell again instead of passing spoilt, since the step before may have raised
        // the counter in its data.
        decay->OnPoll(terrain->ReadCell(2, 5, 2), 2, 5, 2, 2 * period);
        EXPECT_EQ(terrain->ReadCellContent(2, 5, 2), Air);
    }

    TEST_F(DecayGlTest, NothingDecaysInTheWorldInTheCreativeOrCheckpointModes)
    {
        GourdPeriod(3);
        for (GameMode mode : {GameMode::Creative, GameMode::Checkpoint})
        {
            settings->GameMode = mode;
            terrain->WriteCellUnchecked(2, 5, 2, picked);
            // Pass 3 is due for a period of 3 and would raise the counter in the Normal mode.
            // Comparing the whole value shows that not even this first step is taken.
            decay->OnPoll(picked, 2, 5, 2, 3);
            EXPECT_EQ(terrain->ReadCell(2, 5, 2), picked);
        }
    }

    TEST_F(DecayGlTest, TenMinutesBetweenScansAdvanceAnItemOfPeriodFiveByTwoStepsIntoItsDecayedValue)
    {
        GourdPeriod(5);
        Hold(picked);
        auto& dropped = world->FindSubsystem<DroppedItemSubsystem>(true)->AddDroppedItem(
            picked, 3, Vector3(3.5f, 6.0f, 3.5f), std::nullopt, std::nullopt);
        double start = decay->LastScanTime();
        int minute = decay->ScanMinute();
        // Steps fall on minutes that divide by the period. The count in the comments below starts
        // from such a minute, so this has to hold for ten minutes to contain exactly two of them.
        ASSERT_EQ(minute % 5, 0);
        // Half a minute: nothing is due, and the scan clock waits for whole minutes.
        worldInfo->TotalGameTime(start + 30.0);
        scanner->ScanAndReport();
        EXPECT_EQ(inventory->GetSlotValue(0), picked);
        // Had the scan clock moved to the half minute, that time would be lost, and frequent scans
        // could keep an item fresh for ever. It stays until a whole minute has passed.
        EXPECT_EQ(decay->LastScanTime(), start);
        // Ten minutes in all: minutes 0 and 5 of the period count, the second one decays it.
        worldInfo->TotalGameTime(start + 630.0);
        // 630 seconds since the last counted scan are ten whole minutes. The clock moves on by
        // 600, and the remaining 30 seconds carry over to the next scan.
        scanner->ScanAndReport();
        EXPECT_EQ(inventory->GetSlotValue(0), spoilt);
        EXPECT_EQ(inventory->GetSlotCount(0), 1);
        // The dropped stack decays in the same scan as the slot, and as a whole: its value changes
        // and its count of 3 stays.
        EXPECT_EQ(dropped.Value, spoilt);
        EXPECT_EQ(dropped.Count, 3);
        EXPECT_EQ(decay->LastScanTime(), start + 600.0);
        EXPECT_EQ(decay->ScanMinute(), minute + 10);
        // One minute more: minute 10 is due, but the spoilt gourd has a period of its own.
        worldInfo->TotalGameTime(start + 660.0);
        scanner->ScanAndReport();
        EXPECT_EQ(inventory->GetSlotValue(0), spoilt);
    }

    TEST_F(DecayGlTest, OneMinuteCountsOnlyWhenItIsAMultipleOfThePeriod)
    {
        GourdPeriod(5);
        Hold(picked);
        double start = decay->LastScanTime();
        // Minutes 0, 1, 2, 3, 4, 5 one scan each: the steps fall on minutes 0 and 5.
        for (int m = 1; m <= 6; ++m)
        {
            worldInfo->TotalGameTime(start + 60.0 * m);
            scanner->ScanAndReport();
            int value = inventory->GetSlotValue(0);
            if (m < 6)
                EXPECT_EQ(BlockRegistry::Block(value)->GetDataCounter(value), 1) << "minute " << m;
            else
                EXPECT_EQ(value, spoilt);
        }
    }

    TEST_F(DecayGlTest, InTheCreativeModeItemsKeepButTheScanClockStillAdvances)
    {
        GourdPeriod(5);
        settings->GameMode = GameMode::Creative;
        Hold(picked);
        double start = decay->LastScanTime();
        worldInfo->TotalGameTime(start + 600.0);
        scanner->ScanAndReport();
        EXPECT_EQ(inventory->GetSlotValue(0), picked);
        // The clock moves although nothing decays. If it stood still, the ten minutes would be
        // charged to the items at the first scan after leaving the creative mode.
        EXPECT_EQ(decay->LastScanTime(), start + 600.0);
    }

    TEST_F(DecayGlTest, TheScannerScansByItselfWhenItsMinuteOfRealTimeIsDue)
    {
        GourdPeriod(1);
        Hold(picked);
        // Two minutes of game time are owed at a period of 1, so any scan would change the item.
        // That it stays the same after the first Update shows that no scan took place.
        worldInfo->TotalGameTime(decay->LastScanTime() + 120.0);
        scanner->Update(1.0f / 60.0f);
        EXPECT_EQ(inventory->GetSlotValue(0), picked) << "the first census is a minute after the world loaded";
        // The scanner's next turn is set in real time, while the decay owed is measured in game
        // time. Moving the turn to the present avoids waiting a minute in the test.
        scanner->NextCensusTime(Engine::Time::RealTime());
        scanner->Update(1.0f / 60.0f);
        EXPECT_NE(inventory->GetSlotValue(0), picked);
    }

    TEST_F(DecayGlTest, TheScanClockIsSavedAndAWorldWithoutOneOwesNothingForItsPastTime)
    {
        GourdPeriod(5);
        worldInfo->TotalGameTime(36000.0);
        Entities::ValueTree saved;
        saved.SetValue(DecayBehaviourSubsystem::LastScanTimeKey, 35940.0);
        saved.SetValue(DecayBehaviourSubsystem::ScanMinuteKey, 7);
        decay->Load(saved);
        EXPECT_EQ(decay->LastScanTime(), 35940.0);
        EXPECT_EQ(decay->ScanMinute(), 7);
        Entities::ValueTree written;
        decay->Save(written);
        EXPECT_EQ(written.GetValue<double>(DecayBehaviourSubsystem::LastScanTimeKey), 35940.0);
        EXPECT_EQ(written.GetValue<int>(DecayBehaviourSubsystem::ScanMinuteKey), 7);

        // Loaded without a scan clock (a world from before), ten hours of play are not charged at the first
        // scan.
        Entities::ValueTree none;
        // Without a saved clock, loading takes the present game time as the last scan. Starting
        // from 0 instead would charge 36000 seconds, or 600 minutes, which at a period of 5 are
        // 120 steps and far more than the two that spoil a gourd.
        decay->Load(none);
        EXPECT_EQ(decay->LastScanTime(), 36000.0);
        Hold(picked);
        worldInfo->TotalGameTime(36030.0);
        scanner->ScanAndReport();
        EXPECT_EQ(inventory->GetSlotValue(0), picked);
    }
} // namespace GrowthGlTests
