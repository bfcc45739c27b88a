// The doors and gates in a world of every subsystem with the game's block table: placement against
// their neighbours, the two halves of a door kept together, opening by hand, wired blocks refusing
// the hand, and a switch opening them through the real circuit subsystem with its rate limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/Contents.h"
#include "game/blocks/models/HingedDoorBlockBase.h"
#include "game/blocks/models/HingedPanelBlockBase.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/models/CreatureModelComponent.h"
#include "game/components/player/MinerComponent.h"
#include "game/subsystems/blocks/BlockBehaviourRegistry.h"
#include "game/subsystems/blocks/mechanisms/DoorBehaviourSubsystem.h"
#include "game/subsystems/blocks/mechanisms/GateBehaviourSubsystem.h"
#include "game/subsystems/circuits/OpenCloseElements.h"
#include "game/subsystems/world/DroppedItemSubsystem.h"
#include "game/terrain/CellValue.h"
#include "tests/game/subsystems/circuits/gl/CircuitWorldTest.h"

namespace DoorsAndGatesGlTests
{
    using namespace Game;

    namespace
    {
        constexpr int Y = 5;
        constexpr int Granite = GameTests::Granite;
        constexpr int SwitchContent = Game::Contents::Switch;
        constexpr float Pi = 3.14159265f;

        // A lever on face 3 (its support across +X), off or on at full level.
        int Switch(bool on)
        {
            return CellValue::Make(SwitchContent, 0, (on ? 1 : 0) | (3 << 1));
        }

        struct Placer
        {
            explicit Placer(float yaw)
            {
                model.EyeRotation(Engine::Quaternion::CreateFromYawPitchRoll(yaw, -0.6f, 0.0f));
                hub.CreatureModel(&model);
                miner.Creature(&hub);
            }
            CreatureModelComponent model;
            CreatureHub hub;
            MinerComponent miner;
        };

        TerrainRaycastHit Hit(int x, int y, int z, int face)
        {
            TerrainRaycastHit hit;
            hit.CellFace = CellFace{x, y, z, face};
            hit.Value = 0;
            return hit;
        }

        class DoorsAndGatesGlTest : public CircuitTests::CircuitWorldTest
        {
        protected:
            std::vector<std::string> Subsystems() const override
            {
                auto names = CircuitWorldTest::Subsystems();
                names.insert(names.end(),
                             {"CircuitBlocksBehaviourSubsystem", "DoorBehaviourSubsystem", "GateBehaviourSubsystem"});
                return names;
            }

            void SetUp() override
            {
                CircuitWorldTest::SetUp();
                doors = world->FindSubsystem<DoorBehaviourSubsystem>(true);
                gates = world->FindSubsystem<GateBehaviourSubsystem>(true);
            }

            // Changes a cell as the game does, telling the handlers.
            void Change(int x, int y, int z, int value) { terrainSubsystem->ChangeCell(x, y, z, value); }
            // The terrain's once-a-frame round of neighbour notices, until nothing more changes.
            void Settle()
            {
                for (int i = 0; i < 4; ++i)
                    terrainSubsystem->ProcessModifiedCells();
            }
            // Circuit steps, each followed by the terrain's notices, as the frames interleave them.
            void CircuitSteps(int count)
            {
                for (int i = 0; i < count; ++i)
                {
                    Steps(1);
                    Settle();
                }
            }

            static int Door(int content, int data) { return CellValue::Make(content, 0, data); }
            bool IsOpen(int x, int y, int z) const { return (CellValue::Data(Cell(x, y, z)) & 4) != 0; }

            // A switch in the cell at +Z of (x, Y, z) that feeds the element on face 3 of (x, Y, z).
            void WireSwitch(int x, int z, bool on)
            {
                SetCell(x + 1, Y, z + 1, CellValue::Make(Granite, 0, 0));
                Change(x, Y, z + 1, Switch(on));
            }

            DoorBehaviourSubsystem* doors = nullptr;
            GateBehaviourSubsystem* gates = nullptr;
            MinerComponent hand;
        };
    } // namespace

    TEST_F(DoorsAndGatesGlTest, PlacingALowerHalfAddsTheUpperAndTheHalvesStayTogether)
    {
        const int door = Door(HingedDoorBBlock::Index, 1);
        Change(0, Y, 0, door);
        EXPECT_EQ(Cell(0, Y + 1, 0), door) << "the upper half is added at once";
        Settle();
        EXPECT_EQ(Cell(0, Y, 0), door);
        EXPECT_EQ(Cell(0, Y + 1, 0), door);
        EXPECT_EQ(Cell(0, Y + 2, 0), 0);

        // Opening either half opens the other when the terrain passes the change on.
        ASSERT_TRUE(doors->SetOpen(0, Y + 1, 0, true));
        EXPECT_FALSE(IsOpen(0, Y, 0));
        Settle();
        EXPECT_TRUE(IsOpen(0, Y, 0));
        EXPECT_TRUE(IsOpen(0, Y + 1, 0));
        EXPECT_FALSE(doors->SetOpen(0, Y - 1, 0, true)) << "granite is no door";
        EXPECT_FALSE(gates->SetOpen(0, Y, 0, true)) << "a door is no gate";

        // Removing one half removes the other, without a second item.
        Change(0, Y + 1, 0, 0);
        EXPECT_EQ(Cell(0, Y, 0), 0);
        Settle();
        EXPECT_EQ(Cell(0, Y, 0), 0);
    }

    TEST_F(DoorsAndGatesGlTest, ADoorWithoutSupportOrWithoutRoomBreaksIntoOneItem)
    {
        auto* items = world->FindSubsystem<DroppedItemSubsystem>(true);
        const std::size_t before = items->DroppedItems().size();
        const int door = Door(HingedDoorABlock::Index, 0);
        Change(2, Y, 0, door);
        Settle();
        ASSERT_EQ(Cell(2, Y + 1, 0), door);
        // The ground goes: the lower half falls and takes the upper with it.
        Change(2, Y - 1, 0, 0);
        Settle();
        EXPECT_EQ(Cell(2, Y, 0), 0);
        EXPECT_EQ(Cell(2, Y + 1, 0), 0);
        EXPECT_EQ(items->DroppedItems().size(), before + 1);

        // Under an obstruction there is no room for the upper half: the lone half breaks.
        SetCell(4, Y + 1, 0, CellValue::Make(Granite, 0, 0));
        Change(4, Y, 0, door);
        EXPECT_EQ(Cell(4, Y, 0), door);
        Settle();
        EXPECT_EQ(Cell(4, Y, 0), 0);
        EXPECT_EQ(Cell(4, Y + 1, 0), CellValue::Make(Granite, 0, 0));
        EXPECT_EQ(items->DroppedItems().size(), before + 2);
    }

    TEST_F(DoorsAndGatesGlTest, PlacementHingesDoorsAndGatesBesideTheirNeighbours)
    {
        auto& door = dynamic_cast<HingedDoorBlockBase&>(*BlockRegistry::GetBlocks()[HingedDoorABlock::Index]);
        auto& gate = dynamic_cast<HingedPanelBlockBase&>(*BlockRegistry::GetBlocks()[HingedPanelABlock::Index]);
        Placer alongMinusZ(0.0f); // rotation 0: side A is -X of the target cell, side B +X
        const int gateAt0 = CellValue::Make(gate.BlockIndex, 0, 0);
        const int gateAt1 = CellValue::Make(gate.BlockIndex, 0, 1);
        const int granite = CellValue::Make(Granite, 0, 0);
        const struct
        {
            int sideA, sideB;
            bool doorMirrored, gateMirrored;
            const char* what;
        } cases[] = {
            {0, 0, false, false, "air on both sides"},
            {granite, 0, true, true, "solid on side A"},
            {0, granite, false, false, "solid on side B only"},
            {gateAt0, granite, false, false, "a gate of the same facing on side A pairs with it"},
            {granite, gateAt0, true, true, "a gate of the same facing on side B pairs with it"},
            {gateAt1, 0, false, true, "a gate facing elsewhere is an ordinary (solid) neighbour"},
        };
        int z = 0;
        for (const auto& c : cases)
        {
            // The target cell is (10, Y, z), above the hit granite.
            SetCell(9, Y, z, c.sideA);
            SetCell(11, Y, z, c.sideB);
            BlockPlacement placed = door.GetPlacement(terrainSubsystem, &alongMinusZ.miner, 0, Hit(10, Y - 1, z, 4));
            EXPECT_EQ(placed.Value, CellValue::Make(door.BlockIndex, 0, c.doorMirrored ? 8 : 0)) << c.what;
            placed = gate.GetPlacement(terrainSubsystem, &alongMinusZ.miner, CellValue::Make(gate.BlockIndex, 0, 4),
                                       Hit(10, Y - 1, z, 4));
            EXPECT_EQ(placed.Value, CellValue::Make(gate.BlockIndex, 0, c.gateMirrored ? 8 : 0)) << c.what;
            z += 2;
        }
        // Looking along +X: rotation 3, side A across face 2 (-Z).
        Placer alongX(-Pi / 2.0f);
        SetCell(10, Y, 19, granite);
        EXPECT_EQ(door.GetPlacement(terrainSubsystem, &alongX.miner, 0, Hit(10, Y - 1, 20, 4)).Value,
                  CellValue::Make(door.BlockIndex, 0, 3 | 8));
        EXPECT_EQ(door.GetPlacement(terrainSubsystem, &alongX.miner, 0, Hit(10, Y - 1, 22, 4)).Value,
                  CellValue::Make(door.BlockIndex, 0, 3));
    }

    TEST_F(DoorsAndGatesGlTest, ADoorIsNotPlacedOnTopOfAnotherDoor)
    {
        // Placed, a door on a door would count as the upper half of the door below it: the doors' lower
        // halves both stand on a door and fall, and two doors would give one item.
        const int door = Door(HingedDoorABlock::Index, 0);
        Change(0, Y, 0, door);
        Settle();
        ASSERT_EQ(Cell(0, Y + 1, 0), door);
        auto& block = dynamic_cast<HingedDoorBlockBase&>(*BlockRegistry::GetBlocks()[HingedDoorABlock::Index]);
        Placer placer(0.0f);
        EXPECT_EQ(block.GetPlacement(terrainSubsystem, &placer.miner, door, Hit(0, Y + 1, 0, 4)).Value, 0)
            << "on the upper half's top";
        // Beside it, or on the ground, it is placed as ever.
        EXPECT_NE(block.GetPlacement(terrainSubsystem, &placer.miner, door, Hit(2, Y - 1, 0, 4)).Value, 0);
        EXPECT_NE(block.GetPlacement(terrainSubsystem, &placer.miner, door, Hit(0, Y + 1, 0, 1)).Value, 0);
    }

    TEST_F(DoorsAndGatesGlTest, InteractionTogglesUnwiredDoorsAndGates)
    {
        Change(0, Y, 0, Door(HingedDoorBBlock::Index, 2));
        Change(2, Y, 0, CellValue::Make(HingedPanelBBlock::Index, 0, 2));
        Settle();
        CircuitSteps(2);
        for (bool expected : {true, false, true})
        {
            EXPECT_TRUE(doors->OnInteract(Hit(0, Y + 1, 0, 2), hand));
            EXPECT_TRUE(gates->OnInteract(Hit(2, Y, 0, 2), hand));
            Settle();
            EXPECT_EQ(IsOpen(0, Y, 0), expected);
            EXPECT_EQ(IsOpen(0, Y + 1, 0), expected);
            EXPECT_EQ(IsOpen(2, Y, 0), expected);
        }
        EXPECT_FALSE(doors->IsCircuitConnected(0, Y, 0));
        EXPECT_FALSE(gates->IsCircuitConnected(2, Y, 0));

        // The miner reaches them through the registry: each door and gate content has its handler.
        auto* registry = world->FindSubsystem<BlockBehaviourRegistry>(true);
        auto has = [&](int content, BlockBehaviourSubsystem* handler)
        {
            const auto& list = registry->HandlersOf(content);
            return std::find(list.begin(), list.end(), handler) != list.end();
        };
        for (int content : {HingedDoorABlock::Index, HingedDoorBBlock::Index, HingedDoorCBlock::Index})
        {
            EXPECT_TRUE(has(content, doors)) << content;
            EXPECT_FALSE(has(content, gates)) << content;
        }
        for (int content : {HingedPanelABlock::Index, HingedPanelBBlock::Index})
        {
            EXPECT_TRUE(has(content, gates)) << content;
            EXPECT_FALSE(has(content, doors)) << content;
        }
        EXPECT_FALSE(has(Granite, doors));
    }

    TEST_F(DoorsAndGatesGlTest, WiredDoorsAndGatesRefuseTheHandButTheHandOperableOnes)
    {
        // A door or gate of data 0 has its element on face 3; a lever at +Z of it feeds that face.
        const struct
        {
            int value;
            bool byHand;
        } cases[] = {
            {Door(HingedDoorABlock::Index, 0), true},
            {Door(HingedDoorBBlock::Index, 0), false},
            {Door(HingedDoorCBlock::Index, 0), false},
            {CellValue::Make(HingedPanelABlock::Index, 0, 0), true},
            {CellValue::Make(HingedPanelBBlock::Index, 0, 0), false},
        };
        int x = 0;
        for (const auto& c : cases)
        {
            Change(x, Y, 0, c.value);
            WireSwitch(x, 0, false);
            x += 3;
        }
        Settle();
        CircuitSteps(3);
        x = 0;
        for (const auto& c : cases)
        {
            const bool isDoor = CellValue::Content(c.value) != HingedPanelABlock::Index &&
                                CellValue::Content(c.value) != HingedPanelBBlock::Index;
            const std::string what = "content " + std::to_string(CellValue::Content(c.value));
            if (isDoor)
            {
                EXPECT_TRUE(doors->IsCircuitConnected(x, Y, 0)) << what;
                EXPECT_TRUE(doors->IsCircuitConnected(x, Y + 1, 0)) << what << " from the upper half";
                EXPECT_TRUE(doors->OnInteract(Hit(x, Y + 1, 0, 2), hand)) << what;
            }
            else
            {
                EXPECT_TRUE(gates->IsCircuitConnected(x, Y, 0)) << what;
                EXPECT_TRUE(gates->OnInteract(Hit(x, Y, 0, 2), hand)) << what;
            }
            Settle();
            EXPECT_EQ(IsOpen(x, Y, 0), c.byHand) << what;
            x += 3;
        }
    }

    TEST_F(DoorsAndGatesGlTest, ASwitchOpensAndClosesADoorAndAGateAtMostOnceInTenSteps)
    {
        const int door = Door(HingedDoorBBlock::Index, 0);
        const int gate = CellValue::Make(HingedPanelBBlock::Index, 0, 0);
        Change(0, Y, 0, door);
        WireSwitch(0, 0, false);
        Change(3, Y, 0, gate);
        WireSwitch(3, 0, false);
        Settle();
        CircuitSteps(20);
        ASSERT_NE(dynamic_cast<OpenToggleElementA*>(circuits->GetElement(0, Y, 0, 3)), nullptr);
        ASSERT_NE(dynamic_cast<OpenToggleElementB*>(circuits->GetElement(3, Y, 0, 3)), nullptr);
        EXPECT_FALSE(IsOpen(0, Y, 0));

        // On: both open within the few steps the change takes to reach them, the door's upper half too.
        Change(0, Y, 1, Switch(true));
        Change(3, Y, 1, Switch(true));
        CircuitSteps(4);
        EXPECT_TRUE(IsOpen(0, Y, 0));
        EXPECT_TRUE(IsOpen(0, Y + 1, 0));
        EXPECT_TRUE(IsOpen(3, Y, 0));
        // Staying on changes nothing more.
        CircuitSteps(30);
        EXPECT_TRUE(IsOpen(0, Y, 0));
        EXPECT_TRUE(IsOpen(3, Y, 0));

        // Off and on again at once: the rise comes a few steps after the fall, so it acts only when ten
        // steps have passed since the last edge, and then closes the door and the gate once.
        Change(0, Y, 1, Switch(false));
        Change(3, Y, 1, Switch(false));
        CircuitSteps(2);
        Change(0, Y, 1, Switch(true));
        Change(3, Y, 1, Switch(true));
        const auto* element = dynamic_cast<OpenToggleElementA*>(circuits->GetElement(0, Y, 0, 3));
        ASSERT_NE(element, nullptr);
        std::vector<bool> seen;
        for (int i = 0; i < 20; ++i)
        {
            CircuitSteps(1);
            seen.push_back(IsOpen(0, Y, 0));
            EXPECT_EQ(IsOpen(3, Y, 0), IsOpen(0, Y, 0)) << "step " << i;
        }
        int closedAt = -1, changes = 0;
        for (std::size_t i = 1; i < seen.size(); ++i)
            if (seen[i] != seen[i - 1])
            {
                ++changes;
                closedAt = static_cast<int>(i);
            }
        EXPECT_TRUE(seen.front()) << "the quick rise does not act at once";
        EXPECT_FALSE(seen.back());
        EXPECT_EQ(changes, 1);
        EXPECT_GE(closedAt, 10) << "not before ten steps have passed since the rise";
        EXPECT_FALSE(IsOpen(0, Y + 1, 0));
    }
} // namespace DoorsAndGatesGlTests
