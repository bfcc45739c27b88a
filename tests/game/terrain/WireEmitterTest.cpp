#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>

#include "game/blocks/shapes/FaceConductorBlock.h"
#include "game/subsystems/circuits/CircuitBlockInterface.h"
#include "game/subsystems/circuits/CircuitSubsystem.h"
#include "game/worlds/WorldPalette.h"
#include "tests/game/terrain/support/MesherTest.h"

namespace WireEmitterTests
{
    using namespace Game;
    using Game::Testing::MesherTest;
    using Game::Testing::TestBlock;

    namespace
    {
        constexpr int Stone = 1;
        constexpr int Sand = 2; // one of the supports that scatter wires
        constexpr int Gate = 140;

        // Slabs on the faces of data bits 0..5, joining every neighbour whatever its direction; painted
        // wires join only their colour and unpainted ones.
        class TestConductor : public TestBlock, public CircuitBlockInterface
        {
        public:
            std::optional<CircuitConnectorType> GetConnectorType(TerrainSubsystem*, int value, int face, int, int, int,
                                                                 int) const override
            {
                if ((CellValue::Data(value) & (1 << face)) == 0)
                    return std::nullopt;
                return CircuitConnectorType::InputOutput;
            }
            int GetConnectionMask(int value) const override
            {
                auto colour = FaceConductorBlock::GetColour(CellValue::Data(value));
                return colour ? 1 << *colour : 0x7FFFFFFF;
            }
        };

        Engine::Vector3 Position(const TerrainVertex& v)
        {
            return Engine::Vector3(v.X, v.Y, v.Z);
        }

        void ExpectNear(const Engine::Vector3& a, const Engine::Vector3& b)
        {
            EXPECT_NEAR(a.X, b.X, 1e-5f);
            EXPECT_NEAR(a.Y, b.Y, 1e-5f);
            EXPECT_NEAR(a.Z, b.Z, 1e-5f);
        }

        class WireEmitterTest : public MesherTest
        {
        protected:
            WireEmitterTest()
            {
                blocks.Add(Stone);
                blocks.Add(Sand);
                blocks.Add<TestConductor>(FaceConductorBlock::Index);
                blocks.Add<TestConductor>(Gate);
                circuits.WorldCells = &terrain;
                Set(5, 9, 5, Stone);
            }

            // A wire cell with slabs on the given faces, paint optional.
            void Wire(int x, int y, int z, int mask, std::optional<int> paint = std::nullopt, int light = 15)
            {
                Set(x, y, z, FaceConductorBlock::Index, light, FaceConductorBlock::SetColour(mask, paint));
            }
            void Emit(int x, int y, int z, int face, float size = 0.0f,
                      Engine::Vector2 offset = Engine::Vector2(0.0f, 0.0f))
            {
                wires.GenerateWireVertices(Cell(x, y, z), x, y, z, face, size, offset, Face(0));
            }
            const TerrainVertex& V(int i) { return (*Face(0).Vertices)[i]; }
            std::uint8_t Red(int i) { return Engine::Color(V(i).Color).R(); }

            CircuitSubsystem circuits;
            TerrainMesher wires{&terrain, nullptr, &circuits, nullptr, nullptr, nullptr};
        };
    } // namespace

    TEST_F(WireEmitterTest, StraightWireHasTwoPiecesAndTwoCaps)
    {
        Wire(4, 10, 5, 1 << 4);
        Wire(5, 10, 5, 1 << 4);
        Wire(6, 10, 5, 1 << 4);
        Emit(5, 10, 5, 4);
        ASSERT_EQ(VertexCount(0), 6 + 6 + 3 + 3);
        ASSERT_EQ(Face(0).Indices->Count(), 12 + 12 + 3 + 3);

        // Pieces in path order: towards -X (connector index 1 of the floor), then +X (index 3).
        const float e = 1.0f / 32.0f;
        const Engine::Vector3 p(5.5f, 10.0f, 5.5f);
        const Engine::Vector3 plusX[6] = {p + Engine::Vector3(e, 0, e),     p + Engine::Vector3(0.5f, 0, e),
                                          p + Engine::Vector3(0.5f, 0, -e), p + Engine::Vector3(e, 0, -e),
                                          p + Engine::Vector3(0, e, 0),     p + Engine::Vector3(0.5f, e, 0)};
        for (int i = 0; i < 6; ++i)
        {
            ExpectNear(Position(V(6 + i)), plusX[i]);
            ExpectNear(Position(V(i)), Engine::Vector3(11.0f - plusX[i].X, plusX[i].Y, 11.0f - plusX[i].Z));
        }
        const std::uint16_t pieceIndices[12] = {0, 5, 1, 5, 0, 4, 4, 2, 5, 2, 4, 3};
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ((*Face(0).Indices)[12 + i], 6 + pieceIndices[i]);

        // Texture: the wire strip of the atlas, 1/16 wide at the centre and 1 at the cell edge.
        EXPECT_EQ(V(6).Tx, static_cast<std::int16_t>((0.9376f + 0.03125f * (1.0f / 16.0f)) * 32767.0f));
        EXPECT_EQ(V(7).Tx, static_cast<std::int16_t>((0.9376f + 0.03125f * 1.0f) * 32767.0f));
        EXPECT_EQ(V(8).Ty, static_cast<std::int16_t>((0.0001f + 0.0055078124f) * 32767.0f));

        // Unpainted colour, shaded by the sides' directions (here the z sides) and the top.
        EXPECT_EQ(Red(6),
                  static_cast<std::uint8_t>(79.0f * LightingTables::CalculateLighting(Engine::Vector3(0, 0, 1))));
        EXPECT_EQ(Red(10), 79);
        EXPECT_EQ(Engine::Color(V(6).Color).A(), 255);

        // The caps close the ridge towards +Z and -Z (faces 0 and 2, in that order).
        ExpectNear(Position(V(12)), p + Engine::Vector3(-e, 0, e));
        ExpectNear(Position(V(13)), p + Engine::Vector3(e, 0, e));
        ExpectNear(Position(V(14)), p + Engine::Vector3(0, e, 0));
        ExpectNear(Position(V(15)), p + Engine::Vector3(e, 0, -e));
        EXPECT_EQ((*Face(0).Indices)[24], 12);
        EXPECT_EQ((*Face(0).Indices)[25], 14);
        EXPECT_EQ((*Face(0).Indices)[26], 13);
    }

    TEST_F(WireEmitterTest, LoneWiresAndCircuitBlocks)
    {
        // A wire without connections: four caps.
        Wire(5, 10, 5, 1 << 4);
        Emit(5, 10, 5, 4);
        EXPECT_EQ(VertexCount(0), 12);
        EXPECT_EQ(Face(0).Indices->Count(), 12);

        // Another circuit block without connections: nothing, with or without a centre size.
        Face(0).Clear();
        Set(5, 10, 5, Gate, 15, 1 << 4);
        Emit(5, 10, 5, 4);
        Emit(5, 10, 5, 4, 0.375f);
        EXPECT_EQ(VertexCount(0), 0);

        // Connected with a centre size: the piece starts at half the size, and no caps.
        Wire(6, 10, 5, 1 << 4);
        Emit(5, 10, 5, 4, 0.375f);
        ASSERT_EQ(VertexCount(0), 6);
        ExpectNear(Position(V(0)), Engine::Vector3(5.5f + 0.1875f, 10.0f, 5.5f + 1.0f / 32.0f));
        ExpectNear(Position(V(4)), Engine::Vector3(5.5f + 0.1875f, 10.0f + 1.0f / 32.0f, 5.5f));

        // Without a circuit subsystem nothing is drawn at all.
        Face(0).Clear();
        Wire(5, 10, 5, 1 << 4);
        mesher.GenerateWireVertices(Cell(5, 10, 5), 5, 10, 5, 4, 0.0f, Engine::Vector2(0.0f, 0.0f), Face(0));
        EXPECT_EQ(VertexCount(0), 0);
    }

    TEST_F(WireEmitterTest, OneConnectorFaceDrawsOnePiece)
    {
        // A wire around the edge of the support and one straight on: both leave through +X.
        Wire(5, 10, 5, 1 << 4);
        Wire(6, 10, 5, 1 << 4);
        Wire(6, 9, 5, 1 << 1);
        std::vector<CircuitPath> paths;
        circuits.FindPaths(5, 10, 5, 4, paths);
        ASSERT_EQ(paths.size(), 2u);
        EXPECT_EQ(paths[0].NeighborFace, 1);
        EXPECT_EQ(paths[1].NeighborFace, 4);

        Emit(5, 10, 5, 4);
        // One piece and three caps; the piece's ridge reaches past the edge to meet the wall wire.
        ASSERT_EQ(VertexCount(0), 6 + 9);
        ExpectNear(Position(V(5)), Engine::Vector3(5.5f + 0.5f + 1.0f / 32.0f, 10.0f + 1.0f / 32.0f, 5.5f));

        // A painted wall wire of another colour does not join; the straight one still does.
        Face(0).Clear();
        Wire(6, 9, 5, 1 << 1, 3);
        Wire(5, 10, 5, 1 << 4, 5);
        paths.clear();
        circuits.FindPaths(5, 10, 5, 4, paths);
        ASSERT_EQ(paths.size(), 1u);
        EXPECT_EQ(paths[0].NeighborFace, 4);
    }

    TEST_F(WireEmitterTest, ColoursFollowPaintAndLight)
    {
        Wire(5, 10, 5, 1 << 4, 3);
        Wire(6, 10, 5, 1 << 4, std::nullopt, 0);
        Emit(5, 10, 5, 4);
        ASSERT_EQ(VertexCount(0), 6 + 9);
        const Engine::Color paint = WorldPalette::DefaultColors[3];
        const float ownI = LightingTables::LightIntensity(15);
        const float darkI = LightingTables::LightIntensity(0);
        const float top = LightingTables::CalculateLighting(Engine::Vector3(0, 1, 0));
        // Centre at the wire's own light; the outer end at the mean of its own and the dark neighbour's.
        EXPECT_EQ(Engine::Color(V(4).Color).B(), static_cast<std::uint8_t>(paint.B() * (top * ownI)));
        EXPECT_EQ(Engine::Color(V(5).Color).B(),
                  static_cast<std::uint8_t>(paint.B() * (top * (0.5f * (ownI + darkI)))));
        EXPECT_EQ(Engine::Color(V(5).Color).R(),
                  static_cast<std::uint8_t>(paint.R() * (top * (0.5f * (ownI + darkI)))));

        // A circuit block's piece takes the colour of the painted wire it runs into.
        Face(0).Clear();
        Set(5, 10, 5, Gate, 15, 1 << 4);
        Wire(6, 10, 5, 1 << 4, 3);
        Emit(5, 10, 5, 4, 0.25f);
        ASSERT_EQ(VertexCount(0), 6);
        EXPECT_EQ(Engine::Color(V(4).Color).G(), static_cast<std::uint8_t>(paint.G() * top));
    }

    TEST_F(WireEmitterTest, WiresOnSandAreScatteredTheSameWayEveryTime)
    {
        Wire(4, 10, 5, 1 << 4);
        Wire(5, 10, 5, 1 << 4);
        Wire(6, 10, 5, 1 << 4);
        Emit(5, 10, 5, 4);
        std::vector<TerrainVertex> straight(Face(0).Vertices->begin(), Face(0).Vertices->end());

        Set(5, 9, 5, Sand);
        Face(0).Clear();
        Emit(5, 10, 5, 4);
        std::vector<TerrainVertex> scattered(Face(0).Vertices->begin(), Face(0).Vertices->end());
        Face(0).Clear();
        Emit(5, 10, 5, 4);
        ASSERT_EQ(Face(0).Vertices->Count(), static_cast<int>(scattered.size()));
        for (std::size_t i = 0; i < scattered.size(); ++i)
            EXPECT_EQ(Position((*Face(0).Vertices)[static_cast<int>(i)]), Position(scattered[i]));

        // In each piece the inner points (0, 3, 4) move together within the face plane; the outer ones stay.
        for (int piece = 0; piece < 2; ++piece)
        {
            const int b = 6 * piece;
            const Engine::Vector3 shift = Position(scattered[b]) - Position(straight[b]);
            EXPECT_EQ(shift.Y, 0.0f);
            EXPECT_LT(std::abs(shift.X), 0.125f + 1e-6f);
            EXPECT_LT(std::abs(shift.Z), 0.125f + 1e-6f);
            ExpectNear(Position(scattered[b + 3]) - Position(straight[b + 3]), shift);
            ExpectNear(Position(scattered[b + 4]) - Position(straight[b + 4]), shift);
            for (int k : {1, 2, 5})
                EXPECT_EQ(Position(scattered[b + k]), Position(straight[b + k]));
        }
        EXPECT_NE(Position(scattered[0]), Position(straight[0]));
    }

    TEST_F(WireEmitterTest, ConnectionThroughTheSupportNeedsAnOffset)
    {
        // A gate on the floor over a wire on the top of its support cell: they join through the plane.
        Set(5, 10, 5, Gate, 15, 1 << 4);
        Wire(5, 9, 5, 1 << 5);
        std::vector<CircuitPath> paths;
        circuits.FindPaths(5, 10, 5, 4, paths);
        ASSERT_EQ(paths.size(), 1u);
        EXPECT_EQ(paths[0].ConnectorFace, 5);
        EXPECT_EQ(CircuitSubsystem::GetConnectorDirection(4, 0, 5), ConnectorDirection::In);

        Emit(5, 10, 5, 4, 0.5f);
        EXPECT_EQ(VertexCount(0), 0);
        // With an offset the piece runs from the offset centre back towards the middle.
        Emit(5, 10, 5, 4, 0.5f, Engine::Vector2(0.25f, 0.0f));
        ASSERT_EQ(VertexCount(0), 6);
        EXPECT_EQ(Face(0).Indices->Count(), 15);
        // Connector index 1 of the floor is -X: the offset lies towards -X and the piece points back +X.
        ExpectNear(Position(V(1)), Engine::Vector3(5.5f + 1.0f / 32.0f, 10.0f, 5.5f + 1.0f / 32.0f));
        ExpectNear(Position(V(5)), Engine::Vector3(5.5f, 10.0f + 1.0f / 32.0f, 5.5f));
    }

    TEST(CircuitTablesTest, ConnectorDirections)
    {
        EXPECT_EQ(CircuitSubsystem::GetConnectorDirection(0, 1, 4), ConnectorDirection::Right);
        EXPECT_EQ(CircuitSubsystem::GetConnectorDirection(0, 3, 2), ConnectorDirection::In);
        EXPECT_FALSE(CircuitSubsystem::GetConnectorDirection(4, 0, 4).has_value());
        EXPECT_EQ(CircuitSubsystem::GetConnectorDirection(4, 0, 1), ConnectorDirection::Left);
        EXPECT_EQ(CircuitSubsystem::GetConnectorDirection(5, 2, 0), ConnectorDirection::Bottom);
        // Every mounting face: its four connector faces are the four faces across it, the last its own
        // opposite.
        for (int f = 0; f < 6; ++f)
        {
            std::set<int> faces;
            for (int i = 0; i < 4; ++i)
            {
                int k = CircuitSubsystem::ConnectorFaceTable[static_cast<std::size_t>(5 * f + i)];
                EXPECT_NE(k, f);
                EXPECT_NE(k, CellFace::OppositeFace(f));
                faces.insert(k);
            }
            EXPECT_EQ(faces.size(), 4u);
            EXPECT_EQ(CircuitSubsystem::ConnectorFaceTable[static_cast<std::size_t>(5 * f + 4)],
                      CellFace::OppositeFace(f));
        }
    }

    namespace
    {
        // The game's wire block in place of the test conductor.
        class RealWire : public BlockRegistry
        {
        public:
            RealWire()
            {
                wire.BlockIndex = FaceConductorBlock::Index;
                blockLookup[FaceConductorBlock::Index] = &wire;
            }
            FaceConductorBlock wire;
        };
    } // namespace

    TEST_F(WireEmitterTest, TheWireBlockDrawsEachOfItsSlabsAndTheirRidgesMeetInTheInnerCorner)
    {
        RealWire real;
        // Slabs on the floor and against the -X side of one cell (faces 4 and 1), beside a lone cell.
        Wire(5, 10, 5, (1 << 4) | (1 << 1));
        auto geometry = std::make_unique<TerrainGeometry>();
        real.wire.EmitTerrainGeometry(wires, *geometry, Cell(5, 10, 5), 5, 10, 5);
        TerrainGeometrySubset& opaque = *geometry->SubsetOpaque;
        // Per slab one piece towards the other and three caps.
        ASSERT_EQ(opaque.Vertices->Count(), 2 * (6 + 9));
        const Engine::Vector3 corner(5.0f + 1.0f / 32.0f, 10.0f + 1.0f / 32.0f, 5.5f);
        ExpectNear(Position((*opaque.Vertices)[5]), corner);
        ExpectNear(Position((*opaque.Vertices)[15 + 5]), corner);

        // Another content draws nothing; neither does a wire cell whose slabs are all gone.
        geometry = std::make_unique<TerrainGeometry>();
        real.wire.EmitTerrainGeometry(wires, *geometry, CellValue::Make(Stone, 15, 0x12), 5, 10, 5);
        real.wire.EmitTerrainGeometry(wires, *geometry, CellValue::Make(FaceConductorBlock::Index, 15, 0), 5, 10, 5);
        EXPECT_EQ(geometry->SubsetOpaque->Vertices->Count(), 0);
    }
} // namespace WireEmitterTests
