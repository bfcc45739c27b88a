/*
 * Hangs a flat board on one of a cell's four side faces. Placing stores the clicked face as the
 * cell's data, and GetMountingFace reads it back for the connector, the collision box and the
 * terrain mesh. The box table and the corner table are both indexed by that face, so they must
 * keep the same face numbering.
 */
#include "game/blocks/circuits/TargetBlock.h"

#include "game/blocks/BlockRegistry.h"
#include "game/shell/LightingTables.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/TerrainChunkGeometry.h"
#include "game/terrain/TerrainMesher.h"

namespace Game
{
    TargetBlock::TargetBlock()
    {
        using Engine::BoundingBox;
        using Engine::Vector3;
        // Indexed by mounting face: 0 lies at low Z, 1 at low X, 2 at high Z and 3 at high X. Each
        // box is 1/16 thick, so the far sides start at 1 - 0.0625 = 0.9375.
        VariantBoxes[0][0] = BoundingBox{Vector3(0, 0, 0), Vector3(1, 1, 0.0625f)};
        VariantBoxes[1][0] = BoundingBox{Vector3(0, 0, 0), Vector3(0.0625f, 1, 1)};
        VariantBoxes[2][0] = BoundingBox{Vector3(0, 0, 0.9375f), Vector3(1, 1, 1)};
        VariantBoxes[3][0] = BoundingBox{Vector3(0.9375f, 0, 0), Vector3(1, 1, 1)};
    }

    int TargetBlock::GetMountingFace(int value) const
    {
        return GetMountingFaceOfData(CellValue::Data(value));
    }

    std::optional<CircuitConnectorType> TargetBlock::GetConnectorType(TerrainSubsystem*, int value, int face,
                                                                      int connectorFace, int, int, int) const
    {
        return MountedConnector(GetMountingFace(value), face, connectorFace, CircuitConnectorType::Output);
    }

    std::span<const Engine::BoundingBox> TargetBlock::GetCollisionBoxes(TerrainSubsystem*, int value) const
    {
        // The mask in GetMountingFaceOfData keeps the index in 0..3 for whatever data the cell
        // holds. The span views this block's own array and holds only as long as the block lives.
        return VariantBoxes[static_cast<std::size_t>(GetMountingFace(value))];
    }

    BlockPlacement TargetBlock::GetPlacement(TerrainSubsystem*, MinerComponent*, int,
                                             const TerrainRaycastHit& hit) const
    {
        if (hit.CellFace.Face > 3)
            return BlockPlacement{};
        return BlockPlacement{CellValue::Make(Index, 0, hit.CellFace.Face), hit.CellFace};
    }

    void TargetBlock::DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                                 const Engine::Matrix& matrix, const BlockDrawContext* context) const
    {
        BlockRegistry::DrawFlatBlock(renderer, value, size, matrix, nullptr, color, false, context);
    }

    void TargetBlock::EmitTerrainGeometry(TerrainMesher&, TerrainGeometry& geometry, int value, int x, int y,
                                          int z) const
    {
        TerrainGeometrySubset& subset = *geometry.SubsetAlphaTest;
        const int face = GetMountingFace(value);
        const int light = CellValue::Light(value);
        // The table keeps 16 light levels per face: face 2 at light 15 reads entry 2 * 16 + 15 =
        // 47. All four vertices share this one colour.
        const Engine::Color color = Engine::Color::White * LightingTables::FaceLightBrightness(face * 16 + light);
        const float fx = static_cast<float>(x), fy = static_cast<float>(y), fz = static_cast<float>(z);
        // Per face: the four corners (offsets from the cell's corner) and their texture corners.
        struct Corner
        {
            float X, Y, Z;
            int K;
        };
        // In each row the corners at Y 0 take texture corners 0 and 1 and those at Y 1 take 3 and
        // 2, which keeps the tile upright on every face.
        static constexpr Corner corners[4][4] = {{{0, 0, 0, 0}, {1, 0, 0, 1}, {1, 1, 0, 2}, {0, 1, 0, 3}},
                                                 {{0, 0, 0, 0}, {0, 1, 0, 3}, {0, 1, 1, 2}, {0, 0, 1, 1}},
                                                 {{0, 0, 1, 0}, {1, 0, 1, 1}, {1, 1, 1, 2}, {0, 1, 1, 3}},
                                                 {{1, 0, 0, 0}, {1, 1, 0, 3}, {1, 1, 1, 2}, {1, 0, 1, 1}}};
        int n = 0;
        TerrainVertex* vertices = TerrainMesher::AppendVertices(subset, 4, n);
        for (int i = 0; i < 4; ++i)
        {
            const Corner& c = corners[face][i];
            TerrainMesher::SetupCornerVertex(fx + c.X, fy + c.Y, fz + c.Z, color, AtlasSlot, c.K, vertices[i]);
        }
        // Both windings, so the board shows from either side.
        static constexpr int frontA[12] = {0, 2, 1, 1, 2, 0, 2, 0, 3, 3, 0, 2};
        static constexpr int frontB[12] = {0, 1, 2, 2, 1, 0, 2, 3, 0, 0, 3, 2};
        const int* order = face < 2 ? frontA : frontB;
        std::uint16_t* indices = TerrainMesher::AppendIndices(subset, 12);
        // The orders count from the square's own first vertex, so n, its position in the subset,
        // is added to each.
        for (int i = 0; i < 12; ++i)
            indices[i] = static_cast<std::uint16_t>(n + order[i]);
    }
} // namespace Game
