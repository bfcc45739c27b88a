// The adjustable delay gate's setting written back after the setting dialog: into a placed gate's
// cell (with its circuit element queued for the next step) and into an inventory slot, in a world
// of every subsystem with the game's block table.
#include "tests/game/support/ChestTemplate.h"
#include "tests/game/support/WorldGlTest.h"

#include "entity/EntityContainer.h"
#include "game/components/inventories/SlotInventory.h"
#include "game/subsystems/blocks/BlockBehaviourRegistry.h"
#include "game/subsystems/blocks/circuits/CircuitSettingEditBehaviour.h"
#include "game/subsystems/circuits/CircuitElement.h"
#include "game/subsystems/circuits/CircuitSubsystem.h"
#include "game/terrain/CellFace.h"
#include "game/terrain/CellValue.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace CircuitSettingEditGlTests
{
    using namespace Game;

    namespace
    {

        // The content number comes from CircuitSetting itself, so the cells and items built here
        // are the blocks whose setting bits that helper reads and writes.
        constexpr int Gate = CircuitSetting::Content;
        constexpr int Granite = 3;

        // An element that only notes the steps it runs in.
        class StepRecorder : public CircuitElement
        {
        public:
            // The element keeps a pointer to the caller's vector, not a copy, so the vector has to
            // outlive each circuit update in which the element can still run.
            StepRecorder(CircuitSubsystem& subsystem, const CellFace& face, std::vector<int>& steps)
                : CircuitElement(subsystem, face), steps(&steps)
            {
            }
            // Each run appends the current step number, so the vector tells both how often the
            // element ran and in which steps.
            bool Simulate() override
            {
                steps->push_back(OwnerSubsystem().CurrentStep());
                return false;
            }

        private:
            std::vector<int>* steps;
        };

        // Data of a gate on face f, rotation r, with the setting s and the flag bits 13-17.
        constexpr int GateData(int face, int rotation, int setting, int high = 0)
        {
            // Rotation takes bits 0-1, face bits 2-4, setting bits 5-12 and the flags start at bit
            // 13. Nothing is masked, so an argument that is too large spills into its neighbour: a
            // setting of 256 would set bit 13. GateData(1, 2, 10) is 2 + 4 + 320 = 326.
            return rotation | (face << 2) | (setting << 5) | (high << 13);
        }

        class CircuitSettingEditGlTest : public GameTests::WorldGlTest
        {
        protected:
            void SetUp() override
            {
                WorldGlTest::SetUp();
                world = GameTests::BuildWorld(GameTests::AllWorldSubsystems(), "data:Worlds/Settings",
                                              GameTests::ChestTemplate);
                terrainSubsystem = world->FindSubsystem<TerrainSubsystem>(true);
                terrain = terrainSubsystem->Terrain();
                behaviour = world->FindSubsystem<CircuitSettingEditBehaviour>(true);
                circuits = world->FindSubsystem<CircuitSubsystem>(true);
                GameTests::FillFloor(*terrain, 1, 10, Granite);
            }

            // Writes straight into the terrain and returns the whole value, light included, which
            // the tests hand on as the value the dialog was opened with. It adds no circuit
            // element; a test that needs one adds it itself. The default light is not zero, so a
            // comparison that forgets to leave the light out shows up.
            int Place(int data, int light = 9)
            {
                int value = CellValue::Make(Gate, light, data);
                terrain->WriteCellUnchecked(X, Y, Z, value);
                return value;
            }

            static constexpr int X = 3;
            static constexpr int Y = 10;
            static constexpr int Z = 4;
            CircuitSettingEditBehaviour* behaviour = nullptr;
            CircuitSubsystem* circuits = nullptr;
        };
    } // namespace

    TEST_F(CircuitSettingEditGlTest, TheHandlerServesTheGateAndFindsItsWorld)
    {
        auto* registry = world->FindSubsystem<BlockBehaviourRegistry>(true);
        const auto& handlers = registry->GetBlockBehaviors(Gate);
        EXPECT_NE(std::find(handlers.begin(), handlers.end(), behaviour), handlers.end());
        EXPECT_EQ(behaviour->TerrainSubsystem(), terrainSubsystem);
        EXPECT_EQ(behaviour->CircuitSubsystem(), circuits);
    }

    // Set has to clear the old field before it puts in the new one, and must mask the number
    // first. Otherwise old bits would survive, or a large or negative number would reach the flags
    // above bit 12.
    TEST_F(CircuitSettingEditGlTest, SettingArithmeticKeepsEveryOtherBit)
    {
        struct Case
        {
            int data;
            int setting;
            int expected;
        };
        // 300 is 256 + 44, so 44 is stored; -1 has all its bits set, so its low eight give 255.
        // The flag patterns 0x1F and 0x15 sit directly above the field and would show a carry or a
        // clear that goes one bit too far.
        const Case cases[] = {
            {GateData(4, 3, 17, 0x1F), 0, GateData(4, 3, 0, 0x1F)},     // 0 clears bits 5-12 only
            {GateData(5, 1, 0, 0x15), 255, GateData(5, 1, 255, 0x15)},  // the full field
            {GateData(2, 2, 9), 300, GateData(2, 2, 44)},               // only the low 8 bits count
            {GateData(0, 0, 200, 0x1F), -1, GateData(0, 0, 255, 0x1F)}, // a negative one too
        };
        for (const Case& c : cases)
        {
            EXPECT_EQ(CircuitSetting::Set(c.data, c.setting), c.expected) << c.data << " " << c.setting;
            EXPECT_EQ(CircuitSetting::Get(c.expected), c.setting & 0xFF);
        }
    }

    TEST_F(CircuitSettingEditGlTest, APlacedGateIsRewrittenAndItsElementRunsInTheNextStep)
    {
        int value = Place(GateData(1, 2, 10, 0x11));
        std::vector<int> steps;
        // A decoy on another face of the cell must stay asleep.
        std::vector<int> decoySteps;
        // The gate's data says face 1, so this recorder stands where its element belongs. The
        // decoy shares the cell and differs in the face alone, which proves that the face is taken
        // from the data.
        circuits->AddElement(std::make_unique<StepRecorder>(*circuits, CellFace(X, Y, Z, 1), steps));
        circuits->AddElement(std::make_unique<StepRecorder>(*circuits, CellFace(X, Y, Z, 4), decoySteps));
        // Runs that come from adding the elements happen in this update and are cleared below, so
        // whatever is noted afterwards stems from the edit.
        circuits->Update(CircuitSubsystem::StepDuration);
        steps.clear();
        decoySteps.clear();
        const int step = circuits->CurrentStep();
        // Taken before the edit, because the check further down wants the counter to rise by
        // exactly one: a single write to the chunk.
        const int modifications = terrain->ChunkAtCell(X, Z)->ModificationCounter;

        BlockSettingEditHandler handler(*behaviour, value, X, Y, Z);
        EXPECT_EQ(handler.Data(), GateData(1, 2, 10, 0x11));
        handler.Apply(300);
        // Content, the other data bits and the new setting; the light is the terrain's to set.
        EXPECT_EQ(CellValue::WithLight(terrain->ReadCell(X, Y, Z), 0),
                  CellValue::Make(Gate, 0, GateData(1, 2, 44, 0x11)));
        EXPECT_EQ(terrain->ChunkAtCell(X, Z)->ModificationCounter, modifications + 1);
        // Queued, not run at once.
        EXPECT_TRUE(steps.empty());
        // The first update runs the queued step. The second shows that the element was queued
        // once, since the list must still hold a single entry, the step after the one read above.
        circuits->Update(CircuitSubsystem::StepDuration);
        circuits->Update(CircuitSubsystem::StepDuration);
        EXPECT_EQ(steps, (std::vector<int>{step + 1}));
        EXPECT_TRUE(decoySteps.empty());
    }

    TEST_F(CircuitSettingEditGlTest, AnUnchangedSettingWritesAndQueuesNothing)
    {
        int value = Place(GateData(1, 0, 77));
        std::vector<int> steps;
        circuits->AddElement(std::make_unique<StepRecorder>(*circuits, CellFace(X, Y, Z, 1), steps));
        circuits->Update(CircuitSubsystem::StepDuration);
        steps.clear();
        const int modifications = terrain->ChunkAtCell(X, Z)->ModificationCounter;
        // 77 + 256 is 333, whose low eight bits are 77 again. The handler therefore has to compare
        // what would be stored, not the number it is given, to see that nothing changes.
        BlockSettingEditHandler(*behaviour, value, X, Y, Z).Apply(77 + 256);
        circuits->Update(CircuitSubsystem::StepDuration);
        // The whole value is compared here, light included, because without a write not even the
        // light may differ.
        EXPECT_EQ(terrain->ReadCell(X, Y, Z), value);
        EXPECT_EQ(terrain->ChunkAtCell(X, Z)->ModificationCounter, modifications);
        EXPECT_TRUE(steps.empty());
    }

    TEST_F(CircuitSettingEditGlTest, AGateWithoutAnElementOnlyChangesItsCell)
    {
        int value = Place(GateData(3, 1, 5));
        // No element was added on this cell, so Apply must write the setting and cope with having
        // nothing to queue.
        BlockSettingEditHandler(*behaviour, value, X, Y, Z).Apply(6);
        EXPECT_EQ(CellValue::Data(terrain->ReadCell(X, Y, Z)), GateData(3, 1, 6));
    }

    TEST_F(CircuitSettingEditGlTest, AGateTakenAwayWhileTheDialogWasOpenIsNotBroughtBack)
    {
        int value = Place(GateData(4, 0, 5));
        BlockSettingEditHandler handler(*behaviour, value, X, Y, Z);
        // The player digs the gate out, or another gate (another setting) stands there by now.
        terrain->WriteCellUnchecked(X, Y, Z, 0);
        // The handler holds the value from when it was made and compares the cell with it on each
        // Apply. The same handler serves all three calls in this test, and a refused call must
        // leave it usable for the next one.
        handler.Apply(9);
        EXPECT_EQ(terrain->ReadCell(X, Y, Z), 0);
        // Same content, face and rotation, but setting 6 instead of 5: matching the content alone
        // would overwrite this gate with 9.
        int other = Place(GateData(4, 0, 6));
        handler.Apply(9);
        EXPECT_EQ(terrain->ReadCell(X, Y, Z), other);
        // A change of light alone is still the same gate.
        Place(GateData(4, 0, 5), 2);
        // The cell now has light 2 while the handler's value has light 9, so the comparison has to
        // leave the light out for this edit to go through.
        handler.Apply(9);
        EXPECT_EQ(CellValue::Data(terrain->ReadCell(X, Y, Z)), GateData(4, 0, 9));
    }

    // The slot's items are exchanged for items with the new data, so the count must survive the
    // exchange, and the new stack must land in the same slot.
    TEST_F(CircuitSettingEditGlTest, AnItemInASlotIsReplacedWithTheWholeStack)
    {
        auto chest = GameTests::CreateEntity(*world, "Chest");
        auto* inventory = chest->FindComponent<PlainSlotInventory>(true);
        struct Case
        {
            int count;
            int data;
            int setting;
            int expectedData;
        };
        const Case cases[] = {
            {1, GateData(0, 0, 3, 0x1F), 200, GateData(0, 0, 200, 0x1F)},
            {5, GateData(2, 1, 255), 0, GateData(2, 1, 0)},
            {3, GateData(0, 0, 8), 8, GateData(0, 0, 8)}, // unchanged: untouched
        };
        for (const Case& c : cases)
        {
            int value = CellValue::Make(Gate, 0, c.data);
            // Asks for more than the slot holds in order to empty it, so that each case starts
            // without the stack of the case before.
            inventory->RemoveSlotItems(2, 100);
            inventory->AddSlotItems(2, value, c.count);
            InventorySettingEditHandler handler(*inventory, inventory->GetSlotValue(2), 2, inventory->GetSlotCount(2));
            handler.Apply(c.setting);
            EXPECT_EQ(inventory->GetSlotValue(2), CellValue::Make(Gate, 0, c.expectedData)) << c.count;
            EXPECT_EQ(inventory->GetSlotCount(2), c.count);
            // Items put back anywhere but in slot 2 would show up as a count in one of these.
            for (int other : {0, 1, 3})
                EXPECT_EQ(inventory->GetSlotCount(other), 0);
        }
    }

    TEST_F(CircuitSettingEditGlTest, ASlotThatHoldsSomethingElseByThenIsLeftAlone)
    {
        auto chest = GameTests::CreateEntity(*world, "Chest");
        auto* inventory = chest->FindComponent<PlainSlotInventory>(true);
        int value = CellValue::Make(Gate, 0, GateData(0, 0, 1));
        inventory->AddSlotItems(0, value, 4);
        // The handler is told of four gates here and is not told when the slot changes afterwards.
        InventorySettingEditHandler handler(*inventory, value, 0, 4);
        // The player moved the gates away and put granite in the slot.
        inventory->RemoveSlotItems(0, 4);
        inventory->AddSlotItems(0, Granite, 7);
        handler.Apply(50);
        EXPECT_EQ(inventory->GetSlotValue(0), Granite);
        EXPECT_EQ(inventory->GetSlotCount(0), 7);
        // Gates again, but fewer: every one of them takes the setting, none is made.
        inventory->RemoveSlotItems(0, 7);
        inventory->AddSlotItems(0, value, 2);
        // The slot has two gates left while the handler still remembers four. Putting back the
        // remembered count would make two out of nothing, so the number really taken out has to
        // decide.
        handler.Apply(50);
        EXPECT_EQ(inventory->GetSlotValue(0), CellValue::Make(Gate, 0, GateData(0, 0, 50)));
        EXPECT_EQ(inventory->GetSlotCount(0), 2);
    }
} // namespace CircuitSettingEditGlTests
