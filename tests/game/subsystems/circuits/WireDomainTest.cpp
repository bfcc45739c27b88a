// Wire domains on a real terrain in memory: the wire block of the game, test-side sources and sinks
// on the floor, and the circuit subsystem's steps.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "game/blocks/shapes/FaceConductorBlock.h"
#include "game/subsystems/circuits/CircuitBlockInterface.h"
#include "game/subsystems/circuits/CircuitElement.h"
#include "game/subsystems/circuits/CircuitSubsystem.h"
#include "game/subsystems/circuits/WireElement.h"
#include "tests/game/terrain/support/MesherTest.h"

namespace WireDomainTests
{
    using namespace Game;
    using Game::Testing::MesherTest;
    using Game::Testing::TestBlock;

    namespace
    {
        constexpr int Stone = 1;
        constexpr int SourceBlock = 140;
        constexpr int SinkBlock = 141;
        constexpr int ShortBlock = 142;
        constexpr int Y = 10;
        constexpr int Floor = 1 << 4;

        // A source puts its cell's data as a level on every side; a sink reads the highest level that
        // reaches it. Both lie on the floor.
        class SourceElement : public CircuitElement
        {
        public:
            SourceElement(CircuitSubsystem& s, const CellFace& f, int level) : CircuitElement(s, f), level(level) {}
            float GetOutputVoltage(int) const override { return LevelToVoltage(level); }

        private:
            int level;
        };

        class SinkElement : public CircuitElement
        {
        public:
            using CircuitElement::CircuitElement;
            bool Simulate() override
            {
                Level = 0;
                for (const CircuitConnection& c : Connections())
                    if (c.IsInput())
                        Level = std::max(Level, VoltageToLevel(c.NeighborVoltage()));
                return false;
            }
            int Level = -1;
        };

        // Takes its own cell away when it runs, as an element whose simulation changes its block does, and
        // announces a change so that the wire it feeds runs in the next step, the step that removes it.
        class ShortLivedElement : public SourceElement
        {
        public:
            ShortLivedElement(CircuitSubsystem& s, const CellFace& f, Terrain& terrain)
                : SourceElement(s, f, 15), terrain(terrain)
            {
            }
            bool Simulate() override
            {
                const CellFace& home = CellFaces().front();
                terrain.WriteCellUnchecked(home.X, home.Y, home.Z, 0);
                OwnerSubsystem().QueueChangedCell(home.X, home.Y, home.Z);
                return true;
            }

        private:
            Terrain& terrain;
        };

        class FloorBlock : public TestBlock, public CircuitBlockInterface
        {
        public:
            std::unique_ptr<CircuitElement> CreateCircuitElement(CircuitSubsystem& s, int value, int x, int y,
                                                                 int z) const override
            {
                const CellFace face(x, y, z, 4);
                if (BlockIndex == SourceBlock)
                    return std::make_unique<SourceElement>(s, face, CellValue::Data(value));
                if (BlockIndex == ShortBlock)
                    return std::make_unique<ShortLivedElement>(s, face, *s.WorldCells);
                return std::make_unique<SinkElement>(s, face);
            }
            std::optional<CircuitConnectorType> GetConnectorType(TerrainSubsystem*, int, int face, int connectorFace,
                                                                 int, int, int) const override
            {
                if (face != 4 || connectorFace >= 4)
                    return std::nullopt;
                return BlockIndex == SinkBlock ? CircuitConnectorType::Input : CircuitConnectorType::Output;
            }
            int GetConnectionMask(int) const override { return 0x7FFFFFFF; }
        };

        // The game's wire block, put into the test's block table (which empties the table when it goes).
        class WireInTable : public BlockRegistry
        {
        public:
            WireInTable()
            {
                wire.BlockIndex = FaceConductorBlock::Index;
                blockLookup[FaceConductorBlock::Index] = &wire;
            }
            FaceConductorBlock wire;
        };

        class WireDomainTest : public MesherTest
        {
        protected:
            WireDomainTest()
            {
                blocks.Add(Stone);
                blocks.Add<FloorBlock>(SourceBlock);
                blocks.Add<FloorBlock>(SinkBlock);
                blocks.Add<FloorBlock>(ShortBlock);
                circuits.WorldCells = &terrain;
                for (int cx = -1; cx <= 1; ++cx)
                    for (int cz = -1; cz <= 1; ++cz)
                    {
                        terrain.ChunkAtCoords(cx, cz)->AreBehavioursNotified = true;
                        for (int x = 0; x < 16; ++x)
                            for (int z = 0; z < 16; ++z)
                                terrain.WriteCellUnchecked(16 * cx + x, Y - 1, 16 * cz + z,
                                                           CellValue::Make(Stone, 0, 0));
                    }
            }

            void Place(int x, int z, int content, int data = 0)
            {
                Set(x, Y, z, content, 15, data);
                circuits.QueueChangedCell(x, Y, z);
            }
            void Wire(int x0, int x1, int z = 0)
            {
                for (int x = x0; x <= x1; ++x)
                    Place(x, z, FaceConductorBlock::Index, Floor);
            }
            void Steps(int n)
            {
                for (int i = 0; i < n; ++i)
                    circuits.Update(CircuitSubsystem::StepDuration);
            }
            WireElement* WireAt(int x, int z = 0)
            {
                return dynamic_cast<WireElement*>(circuits.GetElement(x, Y, z, 4));
            }
            SinkElement& SinkAt(int x, int z)
            {
                auto* sink = dynamic_cast<SinkElement*>(circuits.GetElement(x, Y, z, 4));
                EXPECT_NE(sink, nullptr);
                return *sink;
            }

            // Every link of every element found on the faces of the cells leads to a live element that
            // keeps the mirrored record, and every face of an element maps back to it.
            void ExpectConsistentLinks(int x0, int x1, int z0, int z1)
            {
                std::set<CircuitElement*> elements;
                for (int x = x0; x <= x1; ++x)
                    for (int z = z0; z <= z1; ++z)
                        for (int face = 0; face < 6; ++face)
                            if (CircuitElement* e = circuits.GetElement(x, Y, z, face))
                                elements.insert(e);
                for (CircuitElement* e : elements)
                {
                    for (const CellFace& f : e->CellFaces())
                        EXPECT_EQ(circuits.GetElement(f.X, f.Y, f.Z, f.Face), e);
                    for (const CircuitConnection& c : e->Connections())
                    {
                        const CellFace& n = c.NeighborCellFace;
                        ASSERT_EQ(circuits.GetElement(n.X, n.Y, n.Z, n.Face), c.NeighborElement);
                        const auto& back = c.NeighborElement->Connections();
                        EXPECT_TRUE(std::any_of(back.begin(), back.end(),
                                                [&](const CircuitConnection& r) { return r.NeighborElement == e; }));
                    }
                }
            }

            WireInTable wireBlock;
            CircuitSubsystem circuits;
        };
    } // namespace

    TEST_F(WireDomainTest, CuttingTheMiddleSplitsTheDomainAndJoiningItAgainMergesIt)
    {
        Place(-6, 0, SourceBlock, 15);
        Wire(-5, 5);
        Place(6, 0, SinkBlock);
        Steps(3);
        WireElement* whole = WireAt(0);
        ASSERT_NE(whole, nullptr);
        EXPECT_EQ(whole->CellFaces().size(), 11u);
        EXPECT_EQ(WireAt(-5), whole);
        EXPECT_EQ(WireAt(5), whole);
        EXPECT_EQ(SinkAt(6, 0).Level, 15);

        Place(0, 0, 0);
        Steps(3);
        EXPECT_EQ(WireAt(0), nullptr);
        WireElement* left = WireAt(-1);
        WireElement* right = WireAt(1);
        ASSERT_NE(left, nullptr);
        ASSERT_NE(right, nullptr);
        EXPECT_NE(left, right);
        EXPECT_EQ(left->CellFaces().size(), 5u);
        EXPECT_EQ(right->CellFaces().size(), 5u);
        EXPECT_EQ(SinkAt(6, 0).Level, 0);
        ExpectConsistentLinks(-7, 7, -1, 1);

        Wire(0, 0);
        Steps(3);
        ASSERT_NE(WireAt(0), nullptr);
        EXPECT_EQ(WireAt(0)->CellFaces().size(), 11u);
        EXPECT_EQ(WireAt(-5), WireAt(5));
        EXPECT_EQ(SinkAt(6, 0).Level, 15);
        ExpectConsistentLinks(-7, 7, -1, 1);
    }

    TEST_F(WireDomainTest, ADomainCarriesTheBitwiseOrOfTheLevelsPutOnIt)
    {
        struct Case
        {
            int A, B, Carried;
        };
        // Neither the sum nor the larger level: the OR of the two as 4-bit numbers.
        for (const Case& c : {Case{5, 6, 7}, Case{9, 10, 11}, Case{0, 4, 4}, Case{15, 1, 15}})
        {
            Place(-1, 0, SourceBlock, c.A);
            Wire(0, 4);
            Place(5, 0, SourceBlock, c.B);
            Place(2, 1, SinkBlock);
            Steps(3);
            ASSERT_NE(WireAt(2), nullptr);
            EXPECT_EQ(CircuitElement::VoltageToLevel(WireAt(2)->Voltage), c.Carried) << c.A << " | " << c.B;
            EXPECT_EQ(SinkAt(2, 1).Level, c.Carried) << c.A << " | " << c.B;
        }
    }

    TEST_F(WireDomainTest, AWireLineEndingAtAMissingChunkGrowsWhenTheChunkArrives)
    {
        // The loaded chunks end at x = 31; the line runs up to their edge.
        Wire(26, 31);
        Steps(1);
        ASSERT_NE(WireAt(31), nullptr);
        EXPECT_EQ(WireAt(31)->CellFaces().size(), 6u);

        // The next chunk arrives with wires of its own; the circuits hear of its cells only once its
        // blocks are told of them, and then the domain grows over it.
        TerrainChunk* chunk = terrain.AllocateChunk(2, 0);
        std::fill(chunk->Cells.begin(), chunk->Cells.end(), CellValue::Make(0, 15, 0));
        for (int x = 32; x <= 35; ++x)
        {
            Set(x, Y - 1, 0, Stone);
            Set(x, Y, 0, FaceConductorBlock::Index, 15, Floor);
        }
        Wire(30, 30); // a rebuild at the edge before the chunk is ready stops there
        Steps(1);
        EXPECT_EQ(WireAt(31)->CellFaces().size(), 6u);
        EXPECT_EQ(WireAt(32), nullptr);

        chunk->AreBehavioursNotified = true;
        for (int x = 32; x <= 35; ++x)
            circuits.QueueCell(x, Y, 0);
        Steps(1);
        ASSERT_NE(WireAt(35), nullptr);
        EXPECT_EQ(WireAt(35), WireAt(26));
        EXPECT_EQ(WireAt(26)->CellFaces().size(), 10u);
    }

    TEST_F(WireDomainTest, RemovingTheJoiningWireOrABlockMidStepLeavesNothingDangling)
    {
        // Two halves joined by one wire, a sink on each half and a source that takes itself away when it
        // runs; the sanitizer build catches any step that reaches a freed element.
        Wire(-4, 4);
        Place(-2, 1, SinkBlock);
        Place(2, 1, SinkBlock);
        Place(-5, 0, ShortBlock);
        Steps(1);
        ASSERT_NE(WireAt(0), nullptr);
        // The short-lived source ran in the step it was added and queued the wire; the next step removes
        // it and runs the wire without it.
        Steps(1);
        EXPECT_EQ(circuits.GetElement(-5, Y, 0, 4), nullptr);
        ExpectConsistentLinks(-6, 6, -1, 1);

        Place(0, 0, 0);
        circuits.QueueElement(*WireAt(-1), circuits.CurrentStep() + 5); // queued, then rebuilt away
        Steps(1);
        ASSERT_NE(WireAt(-1), nullptr);
        ASSERT_NE(WireAt(1), nullptr);
        EXPECT_NE(WireAt(-1), WireAt(1));
        ExpectConsistentLinks(-6, 6, -1, 1);
        for (int x : {-2, 2})
        {
            const auto& links = SinkAt(x, 1).Connections();
            ASSERT_EQ(links.size(), 1u);
            EXPECT_EQ(links[0].NeighborElement, WireAt(x));
        }
        Steps(20);
        EXPECT_EQ(SinkAt(-2, 1).Level, 0);
    }

    TEST_F(WireDomainTest, WiresThatDoNotConductTogetherFormSeparateDomainsWhereTheyTouch)
    {
        // A floor and a ceiling slab in one cell meet at no edge.
        Set(0, Y + 1, 0, Stone);
        Place(0, 0, FaceConductorBlock::Index, Floor | 1 << 5);
        // Wires of two colours side by side; an unpainted one joins either.
        Place(3, 0, FaceConductorBlock::Index, FaceConductorBlock::SetColour(Floor, 2));
        Place(4, 0, FaceConductorBlock::Index, FaceConductorBlock::SetColour(Floor, 5));
        Place(3, 2, FaceConductorBlock::Index, FaceConductorBlock::SetColour(Floor, 2));
        Place(4, 2, FaceConductorBlock::Index, Floor);
        Steps(1);
        ASSERT_NE(circuits.GetElement(0, Y, 0, 4), nullptr);
        ASSERT_NE(circuits.GetElement(0, Y, 0, 5), nullptr);
        EXPECT_NE(circuits.GetElement(0, Y, 0, 4), circuits.GetElement(0, Y, 0, 5));
        ASSERT_NE(WireAt(3), nullptr);
        EXPECT_NE(WireAt(3), WireAt(4));
        EXPECT_TRUE(WireAt(3)->Connections().empty());
        EXPECT_EQ(WireAt(3, 2), WireAt(4, 2));
    }
} // namespace WireDomainTests
