/*
 * Uses the whole data value as an index into twelve prebuilt meshes and boxes, two looks for each
 * of six faces. Initialize fills the tables with the same bit packing that GetPlacement writes
 * into a cell, so drawing and collision need no further decoding. Data past the table draws
 * nothing and falls back to the base class's boxes.
 */
#include "game/blocks/circuits/MountedTwoStateBlock.h"

#include "engine/math/Vector2.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/models/ModelBlockRecipe.h"
#include "game/terrain/CellFace.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/TerrainChunkGeometry.h"
#include "game/terrain/TerrainMesher.h"

namespace Game
{
    int MountedTwoStateBlock::GetMountingFace(int value) const
    {
        // The decoding ends in a modulo by 6, so even the spare face codes 6 and 7 give a face in
        // 0..5 and callers need no range check.
        return GetMountingFaceOfData(CellValue::Data(value));
    }

    std::optional<CircuitConnectorType> MountedTwoStateBlock::GetConnectorType(TerrainSubsystem*, int value, int face,
                                                                               int connectorFace, int, int, int) const
    {
        return MountedConnector(GetMountingFace(value), face, connectorFace, CircuitConnectorType::Input);
    }

    BlockPlacement MountedTwoStateBlock::GetPlacement(TerrainSubsystem*, MinerComponent*, int value,
                                                      const TerrainRaycastHit& hit) const
    {
        // Clearing bit 0 places the block in its first state whatever the held value says. A click
        // on face 4 stores code (4 + 2) % 6 = 0, and one on face 0 stores code 2, which is data 4.
        // Bits above bit 3 pass through unchanged.
        const int data = SetMountingFaceOfData(CellValue::Data(value) & ~1, hit.CellFace.Face);
        return BlockPlacement{CellValue::WithData(value, data), hit.CellFace};
    }

    std::span<const Engine::BoundingBox> MountedTwoStateBlock::GetCollisionBoxes(TerrainSubsystem* terrain,
                                                                                 int value) const
    {
        const int data = CellValue::Data(value);
        // Face codes 6 and 7 make data 12..15, which has no entry in the table.
        if (data >= VariantCount)
            return BlockType::GetCollisionBoxes(terrain, value);
        return VariantCollisionBoxes[static_cast<std::size_t>(data)];
    }

    bool MountedTwoStateBlock::IsFloodBarrier(int value) const
    {
        // Bit 0 clear is the look built from the Lowered mesh, so the raised one is no barrier.
        return IsFirstState(CellValue::Data(value));
    }

    bool MountedTwoStateBlock::SeeThroughFace(TerrainMesher*, int face, int value) const
    {
        return face != CellFace::OppositeFace(GetMountingFace(value));
    }

    void MountedTwoStateBlock::DrawAsItem(Engine::BatchRenderer3D& renderer, int, Engine::Color color, float size,
                                          const Engine::Matrix& matrix, const BlockDrawContext* context) const
    {
        BlockRegistry::DrawMeshAsItem(renderer, ItemMesh, color, size, matrix, context);
    }

    void MountedTwoStateBlock::EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value,
                                                   int x, int y, int z) const
    {
        const int data = CellValue::Data(value);
        // The mesh table needs this test even though the mounting face of such data would still
        // decode to a valid one.
        if (data >= VariantCount)
            return;
        generator.GenerateMeshVertices(x, y, z, VariantMeshes[static_cast<std::size_t>(data)], Engine::Color::White,
                                       std::nullopt, *geometry.SubsetOpaque);
        generator.GenerateWireVertices(value, x, y, z, GetMountingFace(value), 1.0f, Engine::Vector2(0.0f, 0.0f),
                                       *geometry.SubsetOpaque);
    }

    void MountedTwoStateBlock::Initialize()
    {
        // The model's first mesh is the second look, its second mesh the first look.
        const ModelMeshSource meshes[2] = {ModelBlockRecipe::GetMesh(ModelName, "Raised"),
                                           ModelBlockRecipe::GetMesh(ModelName, "Lowered")};
        for (int k = 0; k < 2; ++k)
        {
            // The meshes are listed in the reverse order of the states: k = 0 is Raised, state 1,
            // and k = 1 is Lowered, state 0.
            const int state = k == 0 ? 1 : 0;
            for (int face = 0; face < 6; ++face)
            {
                // Starting from the state keeps bit 0 while the face code goes into bits 1-3.
                // State 1 on face 5 has code (5 + 2) % 6 = 1 and so index 1 + 2 = 3. The pairs
                // fill 0..11 without overlap.
                const auto i = static_cast<std::size_t>(SetMountingFaceOfData(state, face));
                ModelBlockRecipe::AddPart(VariantMeshes[i], meshes[k], FaceMatrix(face));
                VariantMeshes[i].Trim();
                VariantCollisionBoxes[i][0] = VariantMeshes[i].CalculateBoundingBox();
            }
        }
        // The item keeps the model upright, with no face matrix, and so does not call
        // ViewItemFromItsTop.
        ModelBlockRecipe::AddPart(ItemMesh, meshes[1], Engine::Matrix::Identity);
        ItemMesh.Trim();
    }
} // namespace Game
