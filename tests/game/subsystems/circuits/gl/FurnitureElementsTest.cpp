/*
 * Checks furniture blocks that act as circuit elements: which faces of a turned design carry
 * connectors, how long a button's pulse lasts, what a two-state design outputs and when a switch
 * flips. The button, state and switch tests build two designs linked in a ring, write one into a
 * cell, put an element on that cell and read the cell back, so a design switch shows up as a
 * changed design index in the terrain. Circuit steps and the game clock are moved by separate
 * helpers, and the switch test depends on both.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "game/blocks/VoxelDesign.h"
#include "game/blocks/models/DesignBlock.h"
#include "game/components/player/MinerComponent.h"
#include "game/subsystems/blocks/designs/VoxelDesignSubsystem.h"
#include "game/subsystems/circuits/FurnitureElements.h"
#include "game/subsystems/world/DroppedItemSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/TerrainRaycastHit.h"
#include "tests/game/subsystems/circuits/gl/CircuitWorldTest.h"

namespace FurnitureElementsTests
{
    using namespace Game;
    using CircuitTests::CircuitWorldTest;
    using CircuitTests::TestSource;

    namespace
    {
        constexpr int Y = 5;
        constexpr int Granite = GameTests::Granite;
        constexpr int Planks = 5;

        class FurnitureElementsTest : public CircuitWorldTest
        {
        protected:
            // The base SetUp has to run first: it makes the world in which the design subsystem is
            // looked up.
            void SetUp() override
            {
                CircuitWorldTest::SetUp();
                designs = world->FindSubsystem<VoxelDesignSubsystem>(true);
            }

            // Two designs that switch into each other, of the interaction mode.
            std::pair<std::shared_ptr<VoxelDesign>, std::shared_ptr<VoxelDesign>> Pair(int mode)
            {
                // Different fill values keep a and b distinct designs. The links go both ways, so
                // switching twice leads back to the first, and the returned pointer must be a
                // itself, not another design standing in for it.
                auto a = Design(Granite, mode), b = Design(Planks, mode);
                a->Next(b);
                b->Next(a);
                EXPECT_EQ(a, designs->AddDesignChain(a, false));
                return {a, b};
            }
            std::shared_ptr<VoxelDesign> Design(int value, int mode)
            {
                auto d = std::make_shared<VoxelDesign>(nullptr);
                // Two cells per side give 2 * 2 * 2 = 8 values, here all the same.
                d->SetValues(2, std::vector<int>(8, value));
                d->InteractionMode(mode);
                return d;
            }
            int Show(int x, int z, const VoxelDesign& d, int rotation = 0)
            {
                // The cell's data carries the rotation, the design's index and its shape flags, so
                // register a design before showing it: d.Index is read here. The value is returned
                // because the state element takes it in its constructor.
                const int value = CellValue::Make(
                    DesignBlock::Index, 0,
                    DesignBlock::SetDesignData(rotation, d.Index, d.GetHeightCoverage(), d.HasEffectBoxes()));
                SetCell(x, Y, z, value);
                return value;
            }
            // Reads the terrain and not the element, so it sees what a switch really wrote.
            int Shown(int x, int z) const { return DesignBlock::GetDesignIndex(CellValue::Data(Cell(x, Y, z))); }
            void Wait(float seconds)
            {
                // The clock takes at most 0.1 s a step.
                for (; seconds > 0.0f; seconds -= 0.1f)
                {
                    clock->FixedTimeStep(std::min(seconds, 0.1f));
                    clock->TimeSpeed(1.0f);
                    clock->Update();
                }
            }

            VoxelDesignSubsystem* designs = nullptr;
            TerrainRaycastHit hit;
            MinerComponent miner;
        };
    } // namespace

    TEST_F(FurnitureElementsTest, ConnectorSidesTurnWithTheCell)
    {
        const struct
        {
            int mask;
            int rotation;
            std::vector<int> faces;
        } cases[] = {
            {0b000001, 0, {2}},    {0b000001, 1, {3}},          {0b000001, 3, {1}}, {0b000010, 1, {0}},
            {0b110000, 2, {5, 4}}, {0b001111, 3, {2, 3, 0, 1}}, {0, 1, {}},
        };
        // The sides turn as (side + rotation) mod 4: mask bit 0 is face 2, which becomes 3 at
        // rotation 1 and (2 + 3) mod 4 = 1 at rotation 3. Faces 5 and 4 stay at the ends under a
        // turn. The vectors are compared in order, and four set sides come out as 2, 3, 0, 1 even
        // at rotation 3.
        for (const auto& c : cases)
        {
            std::vector<int> faces;
            for (const CellFace& f : FurnitureElement::MaskFaces(Engine::Point3(4, Y, 7), c.mask, c.rotation))
            {
                EXPECT_EQ(Engine::Point3(4, Y, 7), Engine::Point3(f.X, f.Y, f.Z));
                faces.push_back(f.Face);
            }
            EXPECT_EQ(c.faces, faces) << "mask " << c.mask << " rotation " << c.rotation;
        }
    }

    TEST_F(FurnitureElementsTest, ACellWithoutARegisteredDesignHasNoFaces)
    {
        // No design is registered under index 1000, so the lookup has to end in an empty list. The
        // granite cell below covers the other way to get there, a block that is no design block.
        SetCell(0, Y, 0, CellValue::Make(DesignBlock::Index, 0, DesignBlock::SetDesignData(1, 1000, 0, false)));
        EXPECT_TRUE(FurnitureElement::GetFaces(*circuits, Engine::Point3(0, Y, 0)).empty());
        SetCell(0, Y, 0, CellValue::Make(Granite, 0, 0));
        EXPECT_TRUE(FurnitureElement::GetFaces(*circuits, Engine::Point3(0, Y, 0)).empty());
        // An element can still be made on such a cell; it just has no connector faces, which is
        // why Link checks for an empty list.
        FurnitureButtonElement& button = Add<FurnitureButtonElement>(Engine::Point3(0, Y, 0));
        EXPECT_TRUE(button.CellFaces().empty());
    }

    TEST_F(FurnitureElementsTest, ButtonGivesOnePulseOfTenStepsPerPress)
    {
        auto [a, b] = Pair(VoxelDesign::InteractionCircuitA);
        Show(0, 0, *a);
        FurnitureButtonElement& button = Add<FurnitureButtonElement>(Engine::Point3(0, Y, 0));
        Steps(2);
        EXPECT_TRUE(button.OnInteract(hit, miner));
        int high = 0;
        // Thirty steps leave room for more than one pulse. The press at 4 and the arrow at 6 come
        // while the first pulse runs; if either extended it or queued another, the count would
        // pass ten.
        for (int i = 0; i < 30; ++i)
        {
            if (i == 4)
                button.Press();
            if (i == 6)
            {
                WorldItem arrow;
                button.OnHitByProjectile(CellFace(0, Y, 0, 0), arrow);
            }
            Steps(1);
            if (button.GetOutputVoltage(0) > 0.0f)
            {
                EXPECT_FLOAT_EQ(1.0f, button.GetOutputVoltage(3));
                ++high;
            }
        }
        EXPECT_EQ(10, high);
        EXPECT_EQ(a->Index, Shown(0, 0)) << "a button does not switch its design";
    }

    TEST_F(FurnitureElementsTest, StateElementTellsWhichOfItsTwoDesignsTheCellShows)
    {
        auto [a, b] = Pair(VoxelDesign::InteractionCircuitB);
        // The output depends on the order of the indices: the lower one of the pair gives 0, the
        // higher one 1. The two expectations below hold only if a was registered before b.
        ASSERT_LT(a->Index, b->Index);
        const int showingA = Show(0, 0, *a);
        const int showingB = Show(1, 0, *b);
        EXPECT_FLOAT_EQ(0.0f, FurnitureStateElement(*circuits, Engine::Point3(0, Y, 0), showingA).GetOutputVoltage(0));
        EXPECT_FLOAT_EQ(1.0f, FurnitureStateElement(*circuits, Engine::Point3(1, Y, 0), showingB).GetOutputVoltage(0));
        // A design without a linked one gives 0.
        auto single = Design(Granite + 1, VoxelDesign::InteractionCircuitB);
        designs->AddDesign(single);
        const int showingSingle = Show(2, 0, *single);
        EXPECT_FLOAT_EQ(0.0f,
                        FurnitureStateElement(*circuits, Engine::Point3(2, Y, 0), showingSingle).GetOutputVoltage(0));

        FurnitureStateElement& state = Add<FurnitureStateElement>(Engine::Point3(0, Y, 0), showingA);
        EXPECT_TRUE(state.OnInteract(hit, miner));
        // No step runs in between, so the interaction itself must have rewritten the cell.
        EXPECT_EQ(b->Index, Shown(0, 0));
    }

    TEST_F(FurnitureElementsTest, SwitchFlipsTheDesignOnceForEachRisingInput)
    {
        auto [a, b] = Pair(VoxelDesign::InteractionSwitch);
        Show(0, 0, *a);
        FurnitureSwitchElement& element = Add<FurnitureSwitchElement>(Engine::Point3(0, Y, 0));
        TestSource& source = Source(CellFace(1, Y, 0, 4), 1.0f);
        Link(source, element);
        // The input is already 1 when the element first looks, which must not count as a rise.
        Steps(2);
        EXPECT_EQ(a->Index, Shown(0, 0)) << "made with its input high, it waits for it to fall";
        SetVoltage(source, 0.0f);
        Steps(1);
        // A low input arms the switch; the next high one flips the design and disarms it, so a
        // steady input cannot flip it again.
        EXPECT_TRUE(element.Armed());
        SetVoltage(source, 1.0f);
        Steps(1);
        EXPECT_EQ(b->Index, Shown(0, 0));
        EXPECT_FALSE(element.Armed());
        Steps(5);
        EXPECT_EQ(b->Index, Shown(0, 0)) << "the input stays high";

        // Another rise 0.05 s of game time later does nothing; one after 0.1 s switches back.
        SetVoltage(source, 0.0f);
        Steps(1);
        Wait(0.05f);
        SetVoltage(source, 1.0f);
        Steps(1);
        EXPECT_EQ(b->Index, Shown(0, 0));
        Wait(0.06f);
        // The input stayed high during the wait, so it must fall before it can rise again. The
        // waits since the last flip add up to 0.05 + 0.06 = 0.11 s; the ignored rise in between
        // did not restart the 0.1 s.
        SetVoltage(source, 0.0f);
        Steps(1);
        SetVoltage(source, 1.0f);
        Steps(1);
        EXPECT_EQ(a->Index, Shown(0, 0));
    }
} // namespace FurnitureElementsTests
