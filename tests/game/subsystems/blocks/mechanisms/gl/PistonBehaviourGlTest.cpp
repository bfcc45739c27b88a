// Pistons on terrain written cell by cell over a granite floor up to y 4 (the terrain needs a GL
// context): the arm pushes a line of cells as one moving set and writes it back where it stops, up
// to eight cells and never through a collidable cell it cannot move; it pulls back as its pull mode
// says; breaking any part takes the whole piston down; it waits for the chunks around it; the power
// level its circuit gives its cell is the arm length asked for; and an edit of its settings keeps
// what the cell holds now.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/platform/Time.h"
#include "entity/ValueTree.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/Contents.h"
#include "game/blocks/circuits/PanelBlocks.h"
#include "game/blocks/cubes/PistonHeadBlock.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/subsystems/blocks/circuits/CellPowerSubsystem.h"
#include "game/subsystems/blocks/containers/InventoryBlockBehaviourSubsystem.h"
#include "game/subsystems/blocks/mechanisms/PistonBehaviourSubsystem.h"
#include "game/subsystems/circuits/ActuatorElements.h"
#include "game/subsystems/circuits/CircuitSubsystem.h"
#include "game/terrain/CellFace.h"
#include "game/terrain/TerrainChunk.h"
#include "game/view/MovingBlocksSubsystem.h"
#include "tests/game/components/BodyTestWorld.h"

namespace PistonBehaviourGlTests
{
    using Engine::Point3;
    using Game::CellValue;
    using Game::CircuitPanelBlock;
    using Game::PistonBehaviourSubsystem;
    using Game::PistonHeadBlock;

    namespace
    {
        constexpr int Granite = 3;
        constexpr int RedFlower = 20;
        constexpr int Floor = 4;
        constexpr int Arm = PistonBehaviourSubsystem::ArmContent;
        constexpr int Body = PistonBehaviourSubsystem::PistonContent;

        // Piston data: facing +x (face 1), with the pull mode, limit, pull count and speed given.
        int PistonData(int pullMode, int limit, int pullCount = 1, int speed = 0, int facing = 1)
        {
            int data = CircuitPanelBlock::SetFacing(0, facing);
            data = CircuitPanelBlock::SetMaterial(data, pullMode);
            data = CircuitPanelBlock::SetSettingA(data, limit - 1);
            data = CircuitPanelBlock::SetSettingB(data, pullCount - 1);
            return CircuitPanelBlock::SetSettingC(data, speed);
        }

        class PistonBehaviourGlTest : public GameTests::BodyWorldTest
        {
        protected:
            std::vector<std::string> Subsystems() const override
            {
                auto names = GameTests::AllWorldSubsystems();
                names.push_back("PistonBehaviourSubsystem");
                names.push_back("CellPowerSubsystem");
                return names;
            }

            void SetUp() override
            {
                BodyWorldTest::SetUp();
                for (Game::TerrainChunk* chunk : *terrain->AllChunks())
                    chunk->AreBehavioursNotified = true;
                pistons = world->FindSubsystem<PistonBehaviourSubsystem>(true);
                moving = world->FindSubsystem<Game::MovingBlocksSubsystem>(true);
            }

            // One frame of the clock, the moving sets, the pistons and the terrain's notifications.
            void Frame()
            {
                ++Engine::Time::FrameIndex;
                Step();
                moving->Update(1.0f / 60.0f);
                pistons->Update(1.0f / 60.0f);
                terrainSubsystem->ProcessModifiedCells();
            }

            // Frames until the pistons have no work left and nothing moves; the frames it took.
            int Settle(int limit = 900)
            {
                for (int frame = 0; frame < limit; ++frame)
                {
                    if (pistons->Pistons().empty() && moving->MovingBlockSets().empty())
                        return frame;
                    Frame();
                }
                return limit;
            }

            int Content(int x, int y, int z) const { return terrain->ReadCellContent(x, y, z); }
            int Content(const Point3& p) const { return Content(p.X, p.Y, p.Z); }
            int Data(const Point3& p) const { return CellValue::Data(terrain->ReadCell(p.X, p.Y, p.Z)); }
            void Put(const Point3& p, int content, int data = 0)
            {
                terrain->WriteCellUnchecked(p.X, p.Y, p.Z, CellValue::Make(content, 0, data));
            }
            // A piston at the origin of the test's line, facing +x, and a row of granite in front of it.
            void PutLine(int pistonData, int cells, int from = 1)
            {
                Put(origin, Body, pistonData);
                for (int i = 0; i < cells; ++i)
                    Put(origin + Point3(from + i, 0, 0), Granite);
            }
            // The contents along the line from the piston's cell on, n cells.
            std::vector<int> Line(int n) const
            {
                std::vector<int> contents;
                for (int i = 0; i < n; ++i)
                    contents.push_back(Content(origin + Point3(i, 0, 0)));
                return contents;
            }

            PistonBehaviourSubsystem* pistons = nullptr;
            Game::MovingBlocksSubsystem* moving = nullptr;
            const Point3 origin{-6, Floor + 1, 2};
        };
    } // namespace

    TEST_F(PistonBehaviourGlTest, SpeedsAndMovableCellsFollowTheirTables)
    {
        const std::vector<std::tuple<int, float, float, float>> speeds = {{0, 5.0f, 0.0f, 0.5f}, {1, 4.5f, 0.6f, 0.6f},
                                                                          {2, 4.0f, 0.9f, 0.9f}, {3, 3.5f, 1.2f, 1.2f},
                                                                          {4, 5.0f, 0.0f, 0.5f}, {7, 5.0f, 0.0f, 0.5f}};
        for (auto [index, speed, x, y] : speeds)
        {
            float s = 0.0f;
            Engine::Vector2 smoothness;
            PistonBehaviourSubsystem::GetSpeed(index, s, smoothness);
            EXPECT_EQ(s, speed) << index;
            EXPECT_EQ(smoothness.X, x) << index;
            EXPECT_EQ(smoothness.Y, y) << index;
        }

        struct Case
        {
            const char* What;
            int Value;
            int Y;
            bool Movable;
        };
        const Case cases[] = {
            {"granite", CellValue::Make(Granite, 0, 0), 5, true},
            {"bedrock high up", CellValue::Make(1, 0, 0), 2, true},
            {"bedrock in the bottom rows", CellValue::Make(1, 0, 0), 1, false},
            {"a chest", CellValue::Make(Game::ChestBehaviourSubsystem::Content, 0, 0), 5, false},
            {"a furnace", CellValue::Make(Game::FurnaceBehaviourSubsystem::FurnaceContent, 0, 0), 5, false},
            {"the spout block", CellValue::Make(Game::DispenserBehaviourSubsystem::Content, 0, 0), 5, false},
            {"an arm piece", CellValue::Make(Arm, 0, 0), 5, false},
            {"a retracted piston", CellValue::Make(Body, 0, PistonData(1, 2)), 5, true},
            {"an extended piston", CellValue::Make(Body, 0, CircuitPanelBlock::SetOpen(PistonData(1, 2), true)), 5,
             false},
            {"a flower (not collidable)", CellValue::Make(RedFlower, 0, 0), 5, false},
            // Contents whose answer is their own, whatever their class says.
            {"a spoilt gourd", CellValue::Make(Game::Contents::SpoiltGourd, 0, 0), 5, false},
            {"brushwood", CellValue::Make(Game::Contents::Brushwood, 0, 0), 5, true},
            {"a gourd", CellValue::Make(Game::Contents::Gourd, 0, 0), 5, true},
            {"a fire bowl", CellValue::Make(Game::Contents::FireBowl, 0, 0), 5, false},
            {"an offering bowl", CellValue::Make(Game::Contents::OfferingBowl, 0, 0), 5, false},
            {"a lit furnace", CellValue::Make(Game::Contents::LitFurnace, 0, 0), 5, false},
            {"a crafting table", CellValue::Make(Game::Contents::CraftingTable, 0, 0), 5, false},
            {"a design", CellValue::Make(Game::Contents::Design, 0, 0), 5, true},
            {"a cactus", CellValue::Make(Game::Contents::Cactus, 0, 0), 5, true},
            {"a paint pail", CellValue::Make(Game::Contents::PaintPail, 0, 0), 5, false},
            {"a paint cleaner", CellValue::Make(Game::Contents::PaintCleaner, 0, 0), 5, false},
            {"a chest, any data", CellValue::Make(Game::Contents::Chest, 0, 3), 5, false},
            {"the spoilt gourd, any data", CellValue::Make(Game::Contents::SpoiltGourd, 0, 1), 5, false},
            {"air", 0, 5, false},
        };
        for (const Case& c : cases)
        {
            bool isEnd = true;
            EXPECT_EQ(PistonBehaviourSubsystem::IsBlockMovable(c.Value, 1, c.Y, isEnd), c.Movable) << c.What;
            EXPECT_FALSE(isEnd) << c.What;
        }
        EXPECT_TRUE(PistonBehaviourSubsystem::IsBlockBlocking(CellValue::Make(Granite, 0, 0)));
        EXPECT_FALSE(PistonBehaviourSubsystem::IsBlockBlocking(CellValue::Make(RedFlower, 0, 0)));
        EXPECT_FALSE(PistonBehaviourSubsystem::IsBlockBlocking(0));
    }

    TEST_F(PistonBehaviourGlTest, TheArmPushesALineOfCellsAndWritesItBackWhereItStops)
    {
        auto* audio = world->FindSubsystem<Game::AudioSubsystem>(true);
        PutLine(PistonData(0, 3), 2);
        pistons->AdjustPiston(origin, 3);
        Frame();
        // The first pass starts the set: the line leaves the terrain and the body says it is extended.
        for (int frame = 0; frame < 10 && moving->MovingBlockSets().empty(); ++frame)
            Frame();
        ASSERT_EQ(moving->MovingBlockSets().size(), 1u);
        EXPECT_EQ(pistons->FindPistonSet(origin), moving->MovingBlockSets()[0].get());
        EXPECT_EQ(Line(4), (std::vector<int>{Body, 0, 0, 0}));
        EXPECT_TRUE(CircuitPanelBlock::GetOpen(Data(origin)));
        EXPECT_EQ(moving->MovingBlockSets()[0]->Blocks().size(), 3u) << "the head and the two cells";
        ASSERT_FALSE(audio->QueuedSounds().empty());
        EXPECT_EQ(audio->QueuedSounds().back().Name, PistonBehaviourSubsystem::Sound);

        // Three cells at 5 cells a second: well under a second; the arm grew behind the moving cells.
        EXPECT_LT(Settle(), 120);
        EXPECT_EQ(Line(7), (std::vector<int>{Body, Arm, Arm, Arm, Granite, Granite, 0}));
        EXPECT_TRUE(CircuitPanelBlock::GetOpen(Data(origin)));
        EXPECT_FALSE(PistonHeadBlock::GetIsShaft(Data(origin + Point3(3, 0, 0)))) << "the head at the far end";
        EXPECT_TRUE(PistonHeadBlock::GetIsShaft(Data(origin + Point3(1, 0, 0))));
        EXPECT_TRUE(PistonHeadBlock::GetIsShaft(Data(origin + Point3(2, 0, 0))));
        EXPECT_EQ(PistonHeadBlock::GetFacing(Data(origin + Point3(3, 0, 0))), 1);

        // A negative length retracts fully; a piston that does not pull leaves the cells where they are.
        pistons->AdjustPiston(origin, -5);
        EXPECT_LT(Settle(), 120);
        EXPECT_EQ(Line(7), (std::vector<int>{Body, 0, 0, 0, Granite, Granite, 0}));
        EXPECT_FALSE(CircuitPanelBlock::GetOpen(Data(origin)));
    }

    TEST_F(PistonBehaviourGlTest, ASetSavedWhileItMovesIsTheSameArmsSetWhenTheWorldIsLoaded)
    {
        PutLine(PistonData(0, 3), 2);
        pistons->AdjustPiston(origin, 3);
        for (int frame = 0; frame < 10 && moving->MovingBlockSets().empty(); ++frame)
            Frame();
        ASSERT_EQ(moving->MovingBlockSets().size(), 1u);
        Entities::ValueTree saved;
        moving->Save(saved);
        moving->RemoveMovingBlockSet(moving->MovingBlockSets()[0].get());
        moving->Load(saved);
        ASSERT_EQ(moving->MovingBlockSets().size(), 1u);
        // The loaded set still carries its piston's cell.
        EXPECT_EQ(pistons->FindPistonSet(origin), moving->MovingBlockSets()[0].get());
    }

    TEST_F(PistonBehaviourGlTest, APushGoesNoFurtherThanTheLimitAndNeverThroughAnUnmovableCell)
    {
        struct Case
        {
            const char* What;
            int Cells;   // granite cells in front of the piston
            int After;   // the content just after them
            int Request; // the length asked for
            int Limit;
            int ExpectedArm; // arm pieces standing once settled
        };
        const Case cases[] = {
            {"eight cells and air", 8, 0, 1, 8, 1},
            {"eight cells and a flower, which is crushed", 8, RedFlower, 1, 8, 1},
            {"nine cells: the ninth blocks", 9, 0, 1, 8, 0},
            {"a chest right in front", 0, Game::ChestBehaviourSubsystem::Content, 1, 8, 0},
            {"a request above the limit", 1, 0, 8, 2, 2},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.What);
            for (int i = 0; i < 16; ++i)
                Put(origin + Point3(i, 0, 0), 0);
            PutLine(PistonData(0, c.Limit), c.Cells);
            if (c.After != 0)
                Put(origin + Point3(1 + c.Cells, 0, 0), c.After);
            pistons->AdjustPiston(origin, c.Request);
            // A blocked request stays pending: run a second's worth of passes, then look.
            for (int frame = 0; frame < 60; ++frame)
                Frame();
            EXPECT_TRUE(moving->MovingBlockSets().empty());
            int arm = 0;
            while (Content(origin + Point3(1 + arm, 0, 0)) == Arm)
                ++arm;
            EXPECT_EQ(arm, c.ExpectedArm);
            EXPECT_EQ(CircuitPanelBlock::GetOpen(Data(origin)), c.ExpectedArm > 0);
            int granite = 0;
            for (int i = 1; i < 16; ++i)
                granite += Content(origin + Point3(i, 0, 0)) == Granite ? 1 : 0;
            EXPECT_EQ(granite, c.Cells) << "nothing pushed is lost";
            EXPECT_EQ(Content(origin + Point3(1 + c.ExpectedArm, 0, 0)), c.Cells > 0 ? Granite : c.After);
            if (c.After == RedFlower)
            {
                EXPECT_EQ(Content(origin + Point3(2 + c.Cells, 0, 0)), 0) << "the flower is gone";
            }
            EXPECT_EQ(pistons->Pistons().count(origin), c.ExpectedArm == 0 ? 1u : 0u)
                << "a blocked request is tried again";
            pistons->AdjustPiston(origin, 0);
            Settle();
            pistons->OnChunkDiscarding(*terrain->ChunkAtCell(origin.X, origin.Z));
        }
    }

    TEST_F(PistonBehaviourGlTest, RetractingPullsAsThePullModeSays)
    {
        struct Case
        {
            const char* What;
            int PullMode;
            int PullCount;
            std::vector<int> Expected; // the line once the retraction settled
        };
        // The head stood at +1 with one granite cell in front of it at +2, a gap, then granite at +4.
        const Case cases[] = {
            {"no pull", 0, 2, {Body, 0, Granite, 0, Granite, 0}},
            {"pulls up to two: finds one", 1, 2, {Body, Granite, 0, 0, Granite, 0}},
            {"pulls exactly two: finds one and stays out", 2, 2, {Body, Arm, Granite, 0, Granite, 0}},
            {"pulls exactly one", 2, 1, {Body, Granite, 0, 0, Granite, 0}},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.What);
            for (int i = 0; i < 8; ++i)
                Put(origin + Point3(i, 0, 0), 0);
            const int data = PistonData(c.PullMode, 1, c.PullCount);
            Put(origin, Body, CircuitPanelBlock::SetOpen(data, true));
            Put(origin + Point3(1, 0, 0), Arm, PistonHeadBlock::MakeData(c.PullMode, false, 1));
            Put(origin + Point3(2, 0, 0), Granite);
            Put(origin + Point3(4, 0, 0), Granite);
            pistons->AdjustPiston(origin, 0);
            for (int frame = 0; frame < 60; ++frame)
                Frame();
            EXPECT_TRUE(moving->MovingBlockSets().empty());
            EXPECT_EQ(Line(6), c.Expected);
            EXPECT_EQ(CircuitPanelBlock::GetOpen(Data(origin)), c.Expected[1] == Arm);
            pistons->AdjustPiston(origin, 1);
            Settle();
            pistons->AdjustPiston(origin, 0);
            pistons->OnChunkDiscarding(*terrain->ChunkAtCell(origin.X, origin.Z));
            for (int frame = 0; frame < 20; ++frame)
                Frame();
        }
    }

    TEST_F(PistonBehaviourGlTest, BreakingAnyPartTakesTheWholePistonDown)
    {
        // Broken at the body, in the middle of the shaft and at the head.
        for (int broken : {0, 2, 3})
        {
            SCOPED_TRACE(broken);
            const int data = CircuitPanelBlock::SetOpen(PistonData(1, 3), true);
            Put(origin, Body, data);
            for (int i = 1; i <= 3; ++i)
                Put(origin + Point3(i, 0, 0), Arm, PistonHeadBlock::MakeData(1, i < 3, 1));
            Put(origin + Point3(4, 0, 0), Granite);
            // An arm of another piston beside it, facing another way, stays.
            Put(origin + Point3(2, 0, 1), Arm, PistonHeadBlock::MakeData(1, false, 0));
            const Point3 cell = origin + Point3(broken, 0, 0);
            terrainSubsystem->DestroyCell(0, cell.X, cell.Y, cell.Z, 0, true, true);
            terrainSubsystem->ProcessModifiedCells();
            EXPECT_EQ(Line(5), (std::vector<int>{0, 0, 0, 0, Granite}));
            EXPECT_EQ(Content(origin + Point3(2, 0, 1)), Arm);
            Put(origin + Point3(2, 0, 1), 0);
        }
    }

    TEST_F(PistonBehaviourGlTest, APistonWaitsForTheChunksAroundItAndIsNotRestartedInTheFrameItStopped)
    {
        PutLine(PistonData(0, 2), 1);
        Game::TerrainChunk* neighbour = terrain->ChunkAtCell(origin.X + 16, origin.Z);
        ASSERT_NE(neighbour, terrain->ChunkAtCell(origin.X, origin.Z));
        neighbour->State = 4;
        pistons->AdjustPiston(origin, 1);
        for (int frame = 0; frame < 60; ++frame)
            Frame();
        EXPECT_TRUE(moving->MovingBlockSets().empty());
        EXPECT_EQ(Line(3), (std::vector<int>{Body, Granite, 0}));
        ASSERT_EQ(pistons->Pistons().count(origin), 1u);
        EXPECT_EQ(pistons->Pistons().at(origin)->Target, 1);

        neighbour->State = 9;
        EXPECT_LT(Settle(), 120);
        EXPECT_EQ(Line(3), (std::vector<int>{Body, Arm, Granite}));

        // A set written back in a frame is not followed by a new movement in that frame: the next step
        // comes a pass later.
        pistons->AdjustPiston(origin, 2);
        while (moving->MovingBlockSets().empty())
            Frame();
        while (pistons->Pistons().at(origin)->StopFrame != Engine::Time::FrameIndex)
            Frame();
        EXPECT_TRUE(moving->MovingBlockSets().empty()) << "written back, and nothing started in the same frame";
        EXPECT_TRUE(pistons->Pistons().at(origin)->Target.has_value());
        EXPECT_LT(Settle(), 120);
        EXPECT_EQ(Line(4), (std::vector<int>{Body, Arm, Arm, Granite}));
    }

    TEST_F(PistonBehaviourGlTest, TheCellsPowerLevelFromItsCircuitIsTheArmLengthAskedFor)
    {
        const auto& block = dynamic_cast<const Game::CircuitBlockInterface&>(*Game::BlockRegistry::Block(Body));
        auto* circuits = world->FindSubsystem<Game::CircuitSubsystem>(true);
        auto element = block.CreateCircuitElement(*circuits, CellValue::Make(Body, 0, PistonData(1, 2)), origin.X,
                                                  origin.Y, origin.Z);
        EXPECT_NE(dynamic_cast<Game::CellPowerElement*>(element.get()), nullptr);
        auto* power = world->FindSubsystem<Game::CellPowerSubsystem>(true);
        PutLine(PistonData(1, 2), 1);
        // Full power asks for eight cells: the limit of two is reached.
        power->SetPower(origin, 8);
        EXPECT_LT(Settle(), 240);
        EXPECT_EQ(Line(5), (std::vector<int>{Body, Arm, Arm, Granite, 0}));
        power->SetPower(origin, 1);
        EXPECT_LT(Settle(), 240);
        EXPECT_EQ(Line(5), (std::vector<int>{Body, Arm, Granite, 0, 0}));
        power->SetPower(origin, 0);
        EXPECT_LT(Settle(), 240);
        EXPECT_EQ(Line(5), (std::vector<int>{Body, Granite, 0, 0, 0})) << "pulled back with the arm";
        EXPECT_FALSE(CircuitPanelBlock::GetOpen(Data(origin)));
    }

    TEST_F(PistonBehaviourGlTest, AnEditedPlacedPistonTakesTheNewSettingsAndKeepsItsExtendedBit)
    {
        const int opened = CellValue::Make(Body, 0, PistonData(1, 2));
        const int extended = CellValue::Make(Body, 0, CircuitPanelBlock::SetOpen(PistonData(1, 2), true));
        const int newData = PistonData(2, 5, 3, 1);
        struct Case
        {
            const char* What;
            int Current;
            int Data;
            std::optional<int> Expected;
        };
        const Case cases[] = {
            {"confirmed unchanged", opened, CellValue::Data(opened), std::nullopt},
            {"new settings", opened, newData, CellValue::Make(Body, 0, newData)},
            {"new settings on a piston that extended meanwhile", extended, newData,
             CellValue::Make(Body, 0, CircuitPanelBlock::SetOpen(newData, true))},
            {"the piston was dug up", 0, newData, std::nullopt},
            {"the cell holds another block", CellValue::Make(Granite, 0, 0), newData, std::nullopt},
        };
        for (const Case& c : cases)
            EXPECT_EQ(PistonBehaviourSubsystem::EditedCellValue(opened, c.Current, c.Data), c.Expected) << c.What;
        EXPECT_TRUE(Game::BlockRegistry::Block(Body)->IsEditable) << "the edit key and button reach a placed piston";
    }

    // A piston placed looking down faces up; a switch set on its top then lies on its plate. Powered, the
    // arm comes out and lifts the switch with it.
    TEST_F(PistonBehaviourGlTest, APistonFacingUpLiftsTheSwitchOnItsPlate)
    {
        constexpr int Switch = Game::Contents::Switch;
        Put(origin, Body, PistonData(0, 8, 1, 0, 4));
        // On the floor of its cell, that is on the piston's top (mounting face 4), on.
        Put(origin + Point3(0, 1, 0), Switch, (4 << 1) | 1);
        world->FindSubsystem<Game::CellPowerSubsystem>(true)->SetPower(origin, 8);
        EXPECT_LT(Settle(), 900);
        EXPECT_EQ(Content(origin + Point3(0, 1, 0)), Arm);
        int top = 1;
        while (Content(origin + Point3(0, top + 1, 0)) == Arm)
            ++top;
        EXPECT_EQ(top, 8) << "the arm is as long as the power asks";
        EXPECT_EQ(Content(origin + Point3(0, top + 1, 0)), Switch) << "the switch rides on the plate";
    }
} // namespace PistonBehaviourGlTests
