// The rules of the ground's cover on terrain written cell by cell over a granite floor up to y 4
// (the terrain needs a GL context): grass spreading into lit dirt and dying under cover, blocks that
// break when their support goes or when heavy bodies land on them, snow and stacked plants that need
// the cell below, hanging vines that hold, grow and fall off, and ground cover through the seasons.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/blocks/BlockRegistry.h"
#include "game/blocks/shapes/SixteenthLayerBlock.h"
#include "game/blocks/shapes/WallPlaneBlock.h"
#include "game/blocks/Contents.h"
#include "game/subsystems/blocks/BlockBehaviourRegistry.h"
#include "game/subsystems/blocks/plants/GrassBehaviourSubsystem.h"
#include "game/subsystems/blocks/plants/HangingPlantBehaviourSubsystem.h"
#include "game/subsystems/blocks/support/PrecipitationSensitiveBehaviourSubsystem.h"
#include "game/subsystems/blocks/plants/SeasonalLeavesBehaviourSubsystem.h"
#include "game/subsystems/blocks/support/SupportRuleBehaviours.h"
#include "game/subsystems/blocks/support/SurfaceLayerBehaviourSubsystem.h"
#include "game/subsystems/sky/WeatherSubsystem.h"
#include "game/subsystems/world/DroppedItemSubsystem.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/terrain/TerrainChunk.h"
#include "game/worlds/WorldSettings.h"
#include "tests/game/subsystems/blocks/gl/CellRulesWorldTest.h"

namespace GroundCoverRulesGlTests
{
    using Game::CellValue;
    using Game::GrassBehaviourSubsystem;
    using GameTests::Granite;
    using GameTests::Water;

    namespace
    {
        constexpr int Floor = 4;
        constexpr int Dirt = 2;
        constexpr int Grass = 8;
        constexpr int OakLeaves = 12;
        constexpr int Vine = 197;
        constexpr int GroundCover = 261;

        class GroundCoverRulesGlTest : public GameTests::CellRulesWorldTest
        {
        protected:
            std::vector<std::string> Subsystems() const override
            {
                auto names = GameTests::AllWorldSubsystems();
                for (const char* name :
                     {"CellChangeQueueSubsystem", "GrassBehaviourSubsystem", "FragileBlockBehaviourSubsystem",
                      "FloorSupportBehaviourSubsystem", "WallSupportBehaviourSubsystem",
                      "SurfaceLayerBehaviourSubsystem", "HangingPlantGrowthBehaviourSubsystem",
                      "GroundCoverBehaviourSubsystem", "PrecipitationSensitiveBehaviourSubsystem"})
                    names.push_back(name);
                return names;
            }

            std::string MoreTemplates() const override
            {
                return GameTests::BodyTemplate("Light", 4, "0.6, 1.8, 0.6", false, 0.5f, 20.0f) +
                       GameTests::BodyTemplate("Heavy", 5, "0.6, 1.8, 0.6", false, 0.5f, 21.0f);
            }

            void SetUp() override
            {
                CellRulesWorldTest::SetUp();
                grass = world->FindSubsystem<GrassBehaviourSubsystem>(true);
                halfBlock = Game::BlockRegistry::FindByName("HalfBlock24Slot3Content", true)->BlockIndex;
            }

            std::size_t DroppedCount() const
            {
                return world->FindSubsystem<Game::DroppedItemSubsystem>(true)->DroppedItems().size();
            }

            GrassBehaviourSubsystem* grass = nullptr;
            int halfBlock = 0;
        };
    } // namespace

    TEST_F(GroundCoverRulesGlTest, GrassSpreadsOnlyIntoDirtWhoseCellAboveIsLitTo13AndUncovered)
    {
        // Grass at the centre, lit from above; dirt cells around it with different things on them.
        struct Case
        {
            int x, z;
            int coverContent;
            int coverLight;
            bool spreads;
        };
        const std::vector<Case> cases{
            {1, 0, 0, 13, true},          // open to the sky
            {-1, 0, 0, 12, false},        // a cave ceiling's torch light only
            {0, 1, Granite, 15, false},   // a solid opaque block on it
            {0, -1, OakLeaves, 15, true}, // leaves let the light and the grass through
            {1, 1, Water, 15, false},     // a fluid
        };
        Put(0, Floor, 0, Grass);
        Put(0, Floor + 1, 0, 0, 0, 15);
        for (const Case& c : cases)
        {
            Put(c.x, Floor, c.z, Dirt);
            Put(c.x, Floor + 1, c.z, c.coverContent, 0, c.coverLight);
        }
        grass->Random = Engine::RandomGenerator(7);
        for (int poll = 0; poll < 200; ++poll)
            grass->OnPoll(CellValue::Make(Grass, 0, 0), 0, Floor, 0, poll);
        // Nothing is written before the minute tick of game time.
        for (const Case& c : cases)
            EXPECT_EQ(Content(c.x, Floor, c.z), Dirt);
        Seconds(61.0, grass);
        for (const Case& c : cases)
            EXPECT_EQ(Content(c.x, Floor, c.z), c.spreads ? Grass : Dirt) << c.x << ", " << c.z;
        EXPECT_TRUE(grass->PendingValues().empty());
    }

    TEST_F(GroundCoverRulesGlTest, GrassUnderSnowOrInTheDarkDoesNotSpreadAndNothingSpreadsInAStaticWorld)
    {
        Put(0, Floor, 0, Grass);
        Put(0, Floor + 1, 0, 0, 0, 12);
        Put(1, Floor, 0, Dirt);
        Put(1, Floor + 1, 0, 0, 0, 15);
        grass->Random = Engine::RandomGenerator(3);
        for (int poll = 0; poll < 200; ++poll)
            grass->OnPoll(CellValue::Make(Grass, 0, 0), 0, Floor, 0, poll);
        EXPECT_TRUE(grass->PendingValues().empty()) << "light 12 above the grass";

        Put(0, Floor + 1, 0, 0, 0, 15);
        for (int poll = 0; poll < 200; ++poll)
            grass->OnPoll(CellValue::Make(Grass, 0, 1), 0, Floor, 0, poll);
        EXPECT_TRUE(grass->PendingValues().empty()) << "snow lies on it";

        world->FindSubsystem<Game::WorldInfoSubsystem>(true)->WorldSettings->ModeSetting1 =
            Game::EnvironmentBehaviour::Static;
        for (int poll = 0; poll < 200; ++poll)
            grass->OnPoll(CellValue::Make(Grass, 0, 0), 0, Floor, 0, poll);
        EXPECT_TRUE(grass->PendingValues().empty()) << "a static world";
    }

    TEST_F(GroundCoverRulesGlTest, GrassRemembersSnowOnItAndDiesUnderAFluidOrASolidBlock)
    {
        Put(2, Floor, 2, Grass);
        Change(2, Floor + 1, 2, CellValue::Make(GameTests::Snow, 0, 0));
        EXPECT_EQ(terrain->ReadCell(2, Floor, 2), CellValue::Make(Grass, 0, 1));
        Change(2, Floor + 1, 2, 0);
        EXPECT_EQ(terrain->ReadCell(2, Floor, 2), CellValue::Make(Grass, 0, 0));
        Change(2, Floor + 1, 2, CellValue::Make(Water, 0, 0));
        EXPECT_EQ(Content(2, Floor, 2), Dirt) << "a fluid kills it at once";

        Put(3, Floor, 3, Grass);
        Change(3, Floor + 1, 3, CellValue::Make(OakLeaves, 0, 0));
        EXPECT_EQ(Content(3, Floor, 3), Grass) << "leaves let it live";
        Change(3, Floor + 1, 3, CellValue::Make(Granite, 0, 0));
        EXPECT_EQ(Content(3, Floor, 3), Dirt);
    }

    TEST_F(GroundCoverRulesGlTest, GatheredGrassIsNotWrittenOverACellFilledBeforeTheTickAndABlastBaresIt)
    {
        Put(0, Floor, 0, Grass);
        Put(0, Floor + 1, 0, 0, 0, 15);
        Put(1, Floor, 0, Dirt);
        Put(1, Floor + 1, 0, 0, 0, 15);
        grass->Random = Engine::RandomGenerator(11);
        for (int poll = 0; poll < 200 && grass->PendingValues().empty(); ++poll)
            grass->OnPoll(CellValue::Make(Grass, 0, 0), 0, Floor, 0, poll);
        ASSERT_FALSE(grass->PendingValues().empty());
        Put(1, Floor, 0, Granite);
        Seconds(61.0, grass);
        EXPECT_EQ(Content(1, Floor, 0), Granite);

        // A blast far stronger than the grass's resilience bares it to dirt; none at all leaves it.
        grass->OnExplosion(CellValue::Make(Grass, 0, 0), 0, Floor, 0, 0.0f);
        EXPECT_EQ(Content(0, Floor, 0), Grass);
        grass->OnExplosion(CellValue::Make(Grass, 0, 0), 0, Floor, 0, 1.0e6f);
        EXPECT_EQ(Content(0, Floor, 0), Dirt);
    }

    TEST_F(GroundCoverRulesGlTest, APitCoverBreaksUnderHeavyLandingsWithItsNeighboursInTheLayer)
    {
        auto* fragile = world->FindSubsystem<Game::FragileBlockBehaviourSubsystem>(true);
        constexpr int Cover = Game::FragileBlockBehaviourSubsystem::Index;
        auto lay = [&]
        {
            for (int x = 0; x <= 2; ++x)
                for (int z = 0; z <= 2; ++z)
                    Put(x, Floor, z, Cover);
        };
        lay();
        Game::BodyComponent& light = AddBody("Light", Engine::Vector3(1.5f, 10.0f, 1.5f));
        Game::BodyComponent& heavy = AddBody("Heavy", Engine::Vector3(1.5f, 12.0f, 1.5f));
        const Game::CellFace top(1, Floor, 1, 4);

        fragile->OnCollide(top, -5.0f, light);
        fragile->OnCollide(Game::CellFace(1, Floor, 1, 2), -5.0f, heavy);
        fragile->Update(1.0f / 60.0f);
        EXPECT_EQ(Content(1, Floor, 1), Cover) << "a body of mass 20, or a side hit, does not count";

        fragile->OnCollide(top, -1.5f, heavy);
        fragile->Update(1.0f / 60.0f);
        // The cover and its four neighbours go; the diagonal ones stay.
        for (int x = 0; x <= 2; ++x)
            for (int z = 0; z <= 2; ++z)
                EXPECT_EQ(Content(x, Floor, z), std::abs(x - 1) + std::abs(z - 1) <= 1 ? 0 : Cover) << x << ", " << z;
        EXPECT_EQ(fragile->StrainAt(Engine::Point3(1, Floor, 1)), 0.0f);

        // Two landings of 0.6 close together break it; 1.2 seconds apart they do not.
        struct Case
        {
            float pause;
            bool breaks;
        };
        for (const Case& c : {Case{0.1f, true}, Case{1.2f, false}})
        {
            lay();
            fragile->OnCollide(top, -0.6f, heavy);
            for (float t = 0.0f; t < c.pause - 1e-4f; t += 0.1f)
                fragile->Update(0.1f);
            fragile->OnCollide(top, -0.6f, heavy);
            fragile->Update(1.0f / 60.0f);
            EXPECT_EQ(Content(1, Floor, 1) == 0, c.breaks) << "pause " << c.pause;
            for (int i = 0; i < 60; ++i)
                fragile->Update(0.1f);
        }
    }

    TEST_F(GroundCoverRulesGlTest, StandingAndWallFixedBlocksGoWithDropsWhenTheirSupportTurnsSeeThrough)
    {
        constexpr int Marker = Game::FloorSupportBehaviourSubsystem::Index;
        // The marker stone on granite stays at a change beside it; on a half block it goes, with its drop.
        Put(0, Floor + 1, 0, Marker);
        Change(1, Floor + 1, 0, CellValue::Make(Granite, 0, 0));
        EXPECT_EQ(Content(0, Floor + 1, 0), Marker);
        std::size_t dropped = DroppedCount();
        Change(0, Floor, 0, CellValue::Make(halfBlock, 0, 0));
        EXPECT_EQ(Content(0, Floor + 1, 0), 0);
        EXPECT_GT(DroppedCount(), dropped);

        // Blocks fixed to a wall (their contents are not in this game's table: made here) facing +X
        // (face 1): the granite wall holds them; leaves, whose faces let light through, do not.
        for (int content : Game::WallSupportBehaviourSubsystem::Contents)
        {
            Put(3, Floor + 2, 3, content, 1);
            Put(4, Floor + 2, 3, Granite);
            Change(3, Floor + 3, 3, CellValue::Make(Granite, 0, 0));
            EXPECT_EQ(Content(3, Floor + 2, 3), content);
            Change(4, Floor + 2, 3, CellValue::Make(OakLeaves, 0, 0));
            EXPECT_EQ(Content(3, Floor + 2, 3), 0) << content;
            Change(3, Floor + 3, 3, 0);
        }
    }

    TEST_F(GroundCoverRulesGlTest, SnowNeedsACarrierAndStackedPlantsNeedTheirGround)
    {
        EXPECT_TRUE(Game::SurfaceLayerBehaviourSubsystem::CanCarrySurfaceLayer(CellValue::Make(Granite, 0, 0)));
        EXPECT_TRUE(Game::SurfaceLayerBehaviourSubsystem::CanCarrySurfaceLayer(CellValue::Make(OakLeaves, 0, 0)));
        EXPECT_FALSE(Game::SurfaceLayerBehaviourSubsystem::CanCarrySurfaceLayer(CellValue::Make(halfBlock, 0, 0)));
        EXPECT_FALSE(Game::SurfaceLayerBehaviourSubsystem::CanCarrySurfaceLayer(0));
        // Snow on leaves stays when the leaves' neighbour changes; on a half block it goes.
        Put(0, Floor + 1, 0, OakLeaves);
        Put(0, Floor + 2, 0, GameTests::Snow);
        Change(1, Floor + 1, 0, CellValue::Make(Granite, 0, 0));
        EXPECT_EQ(Content(0, Floor + 2, 0), GameTests::Snow);
        Change(0, Floor + 1, 0, CellValue::Make(halfBlock, 0, 0));
        EXPECT_EQ(Content(0, Floor + 2, 0), 0);

        // A stack of two plants of one content on dirt: the upper one stands while the lower one does;
        // when the lower one goes, the upper one goes at its own neighbour change, with its drop.
        auto* plants = world->FindSubsystem<Game::PlantSupportBehaviourSubsystem>(true);
        const int reed = Game::BlockRegistry::FindByName("TallGrassBlock", true)->BlockIndex;
        Put(2, Floor, 2, Dirt);
        Put(2, Floor + 1, 2, reed);
        Put(2, Floor + 2, 2, reed);
        plants->OnNeighborBlockChanged(2, Floor + 2, 2, 2, Floor + 1, 2);
        plants->OnNeighborBlockChanged(2, Floor + 1, 2, 2, Floor, 2);
        EXPECT_EQ(Content(2, Floor + 1, 2), reed);
        EXPECT_EQ(Content(2, Floor + 2, 2), reed);
        Put(2, Floor, 2, Granite);
        plants->OnNeighborBlockChanged(2, Floor + 1, 2, 2, Floor, 2);
        EXPECT_EQ(Content(2, Floor + 1, 2), 0);
        plants->OnNeighborBlockChanged(2, Floor + 2, 2, 2, Floor + 1, 2);
        EXPECT_EQ(Content(2, Floor + 2, 2), 0);

        // The thorn bush names the handler in the block table: a heap of two on sand stands, and goes
        // when the sand is taken, the lower bush at once and the upper one at the next round of changes.
        const int thorns = Game::Contents::ThornBush;
        const auto& handlers = world->FindSubsystem<Game::BlockBehaviourRegistry>(true)->HandlersOf(thorns);
        EXPECT_NE(std::find(handlers.begin(), handlers.end(), plants), handlers.end());
        Put(4, Floor, 4, Game::Contents::Sand);
        Change(4, Floor + 1, 4, CellValue::Make(thorns, 0, 0));
        Change(4, Floor + 2, 4, CellValue::Make(thorns, 0, 0));
        Change(5, Floor + 1, 4, CellValue::Make(Granite, 0, 0));
        EXPECT_EQ(Content(4, Floor + 1, 4), thorns);
        EXPECT_EQ(Content(4, Floor + 2, 4), thorns);
        std::size_t dropped = DroppedCount();
        Change(4, Floor, 4, CellValue::Make(Granite, 0, 0));
        EXPECT_EQ(Content(4, Floor + 1, 4), 0);
        EXPECT_EQ(Content(4, Floor + 2, 4), thorns);
        terrainSubsystem->ProcessModifiedCells();
        EXPECT_EQ(Content(4, Floor + 2, 4), 0);
        EXPECT_GT(DroppedCount(), dropped);
    }

    TEST_F(GroundCoverRulesGlTest, AVineHoldsByItsWallOrByTheVineAboveWithTheSameFacing)
    {
        // Vines at (1, y, 0) facing -X (face 3): the wall is the granite at x 0.
        const int vine3 = CellValue::Make(Vine, 0, 3);
        Put(0, 8, 0, Granite);
        Put(0, 7, 0, Granite);
        Put(1, 8, 0, Vine, 3);
        Put(1, 7, 0, Vine, 3);
        std::size_t dropped = DroppedCount();
        // The lower vine's wall goes: the vine above holds it.
        Change(0, 7, 0, 0);
        EXPECT_EQ(terrain->ReadCell(1, 7, 0), vine3);
        // Another vine above with another facing does not: it falls off, without drops.
        Put(1, 8, 0, Vine, 2);
        Change(0, 7, 0, CellValue::Make(halfBlock, 0, 0));
        Change(0, 7, 0, 0);
        EXPECT_EQ(Content(1, 7, 0), 0);
        EXPECT_EQ(DroppedCount(), dropped);
    }

    TEST_F(GroundCoverRulesGlTest, AVineGrowsDownOnceAMinuteIntoCellsStillEmptyAndLeavesWaterOnlyWhereItStoodInIt)
    {
        auto* vines = world->FindSubsystem<Game::HangingPlantGrowthBehaviourSubsystem>(true);
        const int vine = CellValue::Make(Vine, 0, 3);
        // Two vines on cells where the generators' fixed stop test lets strands go on, and one where it
        // ends them.
        std::vector<int> open, stop;
        for (int z = 0; z < 30 && (open.size() < 2 || stop.empty()); ++z)
            (Game::WallPlaneBlock::IsSelectedCell(1, 12, z) ? stop : open).push_back(z);
        ASSERT_EQ(open.size(), 2u);
        ASSERT_FALSE(stop.empty());
        for (int z : {open[0], open[1], stop[0]})
        {
            Put(0, 12, z, Granite);
            Put(1, 12, z, Vine, 3);
        }
        vines->Random = Engine::RandomGenerator(5);
        for (int poll = 0; poll < 20; ++poll)
            for (int z : {open[0], open[1], stop[0]})
                vines->OnPoll(vine, 1, 12, z, poll);
        ASSERT_EQ(vines->PendingValues().size(), 2u);
        Put(1, 11, open[1], Granite);
        Seconds(61.0, vines);
        EXPECT_EQ(terrain->ReadCell(1, 11, open[0]), vine);
        EXPECT_EQ(Content(1, 11, open[1]), Granite) << "filled before the tick";
        EXPECT_EQ(Content(1, 11, stop[0]), 0);
        EXPECT_TRUE(vines->PendingValues().empty());

        // Dug out in the air the vine leaves air; beside water it leaves water of the level in its
        // data bits 0-3, and drops one vine either way.
        for (int beside : {0, Water})
        {
            Put(1, 11, 0, Vine, 5);
            Put(2, 11, 0, beside);
            Put(1, 12, 0, 0);
            Game::BlockDropEntry drop{CellValue::Make(Vine, 0, 5), 3};
            int newValue = 0;
            vines->OnItemHarvested(1, 11, 0, CellValue::Make(Vine, 0, 5), drop, newValue);
            EXPECT_EQ(drop.Value, CellValue::Make(Vine, 0, 0));
            EXPECT_EQ(drop.Count, 1);
            EXPECT_EQ(newValue, beside == 0 ? 0 : CellValue::Make(Water, 0, 5));
        }
    }

    TEST_F(GroundCoverRulesGlTest, GroundCoverNeedsAnOpaqueBlockAndIsGoneInSummerAndSpring)
    {
        auto* cover = world->FindSubsystem<Game::GroundCoverBehaviourSubsystem>(true);
        auto* settings = world->FindSubsystem<Game::WorldInfoSubsystem>(true)->WorldSettings.get();
        // The ground cover is not in this game's table: made here.
        struct Case
        {
            float timeOfYear;
            bool stays;
        };
        for (const Case& c : {Case{0.1f, false}, Case{0.3f, true}, Case{0.6f, true}, Case{0.8f, false}})
        {
            settings->TimeOfYear = c.timeOfYear;
            Put(0, Floor + 1, 0, GroundCover);
            std::size_t dropped = DroppedCount();
            cover->OnBlockGenerated(CellValue::Make(GroundCover, 0, 0), 0, Floor + 1, 0, false);
            EXPECT_EQ(Content(0, Floor + 1, 0) == GroundCover, c.stays) << c.timeOfYear;
            EXPECT_EQ(DroppedCount(), dropped);
        }
        // A poll checks the season at every other visit on average.
        settings->TimeOfYear = 0.1f;
        cover->Random = Engine::RandomGenerator(1);
        int polls = 0;
        Put(0, Floor + 1, 0, GroundCover);
        while (Content(0, Floor + 1, 0) == GroundCover && polls < 100)
            cover->OnPoll(CellValue::Make(GroundCover, 0, 0), 0, Floor + 1, 0, polls++);
        EXPECT_EQ(Content(0, Floor + 1, 0), 0);

        settings->TimeOfYear = 0.6f;
        Put(0, Floor + 1, 0, GroundCover);
        Change(0, Floor, 0, CellValue::Make(halfBlock, 0, 0));
        EXPECT_EQ(Content(0, Floor + 1, 0), 0) << "a see-through block below";
    }

    TEST_F(GroundCoverRulesGlTest, LeavesDropGroundCoverOnTheFirstOpaqueBlockBelowThroughAirAndLeavesOnly)
    {
        using Leaves = Game::SeasonalLeavesBehaviourSubsystem;
        // Leaves over a stack of leaves and air: onto the granite floor.
        Put(0, 10, 0, OakLeaves);
        Put(0, 9, 0, OakLeaves);
        Put(0, 8, 0, 0);
        Put(0, 7, 0, OakLeaves);
        auto cell = Leaves::FindGroundCoverCell(*terrain, Engine::Point3(0, 10, 0));
        ASSERT_TRUE(cell.has_value());
        EXPECT_EQ(*cell, Engine::Point3(0, Floor + 1, 0));
        // Above water, or above a see-through half block, none.
        Put(1, 10, 1, OakLeaves);
        Put(1, Floor + 1, 1, Water);
        EXPECT_FALSE(Leaves::FindGroundCoverCell(*terrain, Engine::Point3(1, 10, 1)).has_value());
        Put(2, 10, 2, OakLeaves);
        Put(2, Floor + 1, 2, halfBlock);
        EXPECT_FALSE(Leaves::FindGroundCoverCell(*terrain, Engine::Point3(2, 10, 2)).has_value());
        // Leaves lying right on the ground: the cell above the ground is the leaves', not empty.
        Put(3, Floor + 1, 3, OakLeaves);
        EXPECT_FALSE(Leaves::FindGroundCoverCell(*terrain, Engine::Point3(3, Floor + 1, 3)).has_value());
    }

    TEST_F(GroundCoverRulesGlTest, PrecipitationWashesAwayASensitiveBlockUnderTheOpenSkyAtAQuarterOfThePolls)
    {
        auto* sensitive = world->FindSubsystem<Game::PrecipitationSensitiveBehaviourSubsystem>(true);
        auto* weather = world->FindSubsystem<Game::WeatherSubsystem>(true);
        // The handler serves the sawdust, as the registry tells the polling.
        const auto& sawdustHandlers = world->FindSubsystem<Game::BlockBehaviourRegistry>(true)->GetBlockBehaviors(
            Game::SixteenthLayerBlock::Index);
        EXPECT_NE(std::find(sawdustHandlers.begin(), sawdustHandlers.end(), sensitive), sawdustHandlers.end());
        // A plant content stands in for it here, so that it shows that nothing drops.
        const int plant = Game::BlockRegistry::FindByName("TallGrassBlock", true)->BlockIndex;
        const int value = CellValue::Make(plant, 0, 0);
        sensitive->Random = Engine::RandomGenerator(17);
        auto washed = [&](int x, int z, int polls)
        {
            int n = 0;
            for (int i = 0; i < polls; ++i)
            {
                Put(x, Floor + 1, z, plant);
                // The column's stored top height, as the light pass keeps it.
                terrain->SetTopHeight(x, z, terrain->ScanTopHeight(x, z));
                sensitive->OnPoll(value, x, Floor + 1, z, i);
                n += Content(x, Floor + 1, z) == 0 ? 1 : 0;
            }
            return n;
        };
        EXPECT_EQ(washed(5, 5, 100), 0) << "no precipitation";
        weather->PrecipitationIntensity(0.5f);
        terrain->SetTopHeight(5, 5, terrain->ScanTopHeight(5, 5));
        Game::PrecipitationShaftInfo open = weather->GetPrecipitationShaftInfo(5, 5);
        EXPECT_EQ(open.YLimit, Floor + 2);
        std::size_t dropped = DroppedCount();
        int n = washed(5, 5, 400);
        EXPECT_GT(n, 60);
        EXPECT_LT(n, 140);
        EXPECT_EQ(DroppedCount(), dropped) << "washed away without drops";
        // Under a roof it stays.
        Put(6, Floor + 4, 6, Granite);
        EXPECT_EQ(washed(6, 6, 100), 0);
        // Ground that lets light through breaks it, with its drops.
        Put(7, Floor + 1, 7, plant);
        Put(7, Floor, 7, halfBlock);
        sensitive->OnNeighborBlockChanged(7, Floor + 1, 7, 7, Floor, 7);
        EXPECT_EQ(Content(7, Floor + 1, 7), 0);
        Put(8, Floor + 1, 8, plant);
        sensitive->OnNeighborBlockChanged(8, Floor + 1, 8, 8, Floor, 8);
        EXPECT_EQ(Content(8, Floor + 1, 8), plant);
    }
} // namespace GroundCoverRulesGlTests
