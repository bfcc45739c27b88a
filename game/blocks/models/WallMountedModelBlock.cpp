/*
 * Hangs a flat panel model on a wall, in four rotations that are built once and picked by the
 * cell's data word. Initialize turns one source mesh through Placement into four variants with
 * their boxes; GetPlacement stores the hit side face as the rotation, and the terrain drawing and
 * collision methods use that number as the array index. The painting and the shield share all of
 * this and supply only their model name, inset and content index.
 */
#include "game/blocks/models/WallMountedModelBlock.h"

#include <utility>

#include "game/blocks/BlockRegistry.h"
#include "game/blocks/models/ModelBlockRecipe.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/TerrainChunkGeometry.h"
#include "game/terrain/TerrainMesher.h"

namespace Game
{
    namespace
    {
        // Every model of the family names its one mesh like this.
        constexpr const char* MeshName = "Panel";
    } // namespace

    WallMountedModelBlockBase::WallMountedModelBlockBase(std::string modelName, float panelInset)
        : ModelName(std::move(modelName)), PanelInset(panelInset)
    {
    }

    Engine::Matrix WallMountedModelBlockBase::Placement(int rotation) const
    {
        // An inset of 0.0625 shifts the model by -0.4375 along Z, and one of 0.09375 by -0.40625.
        // The shift comes before the turn, so it is carried round with the model and each rotation
        // ends up at a different side of the cell.
        return Engine::Matrix::CreateTranslation(0.0f, 0.0f, -(0.5f - PanelInset)) * ModelBlockRecipe::Upright(rotation);
    }

    void WallMountedModelBlockBase::Initialize()
    {
        const ModelMeshSource source = ModelBlockRecipe::GetMesh(ModelName, MeshName);
        for (std::size_t r = 0; r < VariantMeshes.size(); ++r)
        {
            BlockMesh& mesh = VariantMeshes[r];
            ModelBlockRecipe::AddPart(mesh, source, Placement(static_cast<int>(r)));
            mesh.GenerateSides();
            mesh.Trim();
            VariantCollisionBoxes[r][0] = mesh.CalculateBoundingBox();
        }
        ModelBlockRecipe::AddPart(ItemMesh, source, ModelBlockRecipe::Item());
        ItemMesh.Sides.reset();
        ItemMesh.Trim();
        BlockType::Initialize();
    }

    void WallMountedModelBlockBase::EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value,
                                                        int x, int y, int z) const
    {
        const int data = CellValue::Data(value);
        // The whole data word is tested, not just its two low bits: 4 draws nothing instead of
        // passing for rotation 0.
        if (data >= 4)
            return;
        generator.GenerateMeshVertices(x, y, z, VariantMeshes[static_cast<std::size_t>(data)], Engine::Color::White,
                                       std::nullopt, *geometry.SubsetOpaque);
    }

    void WallMountedModelBlockBase::DrawAsItem(Engine::BatchRenderer3D& renderer, int, Engine::Color color, float size,
                                               const Engine::Matrix& matrix, const BlockDrawContext* context) const
    {
        BlockRegistry::DrawMeshAsItem(renderer, ItemMesh, color, size, matrix, context);
    }

    BlockPlacement WallMountedModelBlockBase::GetPlacement(TerrainSubsystem*, MinerComponent*, int,
                                                           const TerrainRaycastHit& hit) const
    {
        BlockPlacement placement;
        placement.CellFace = hit.CellFace;
        const int face = hit.CellFace.Face;
        // Hitting side face 2 stores rotation 2, which hangs on face (2 + 2) mod 4 = 0 of the new
        // cell, the side that touches the block that was hit. Faces from 4 up leave the value 0.
        // The data of the held item plays no part.
        placement.Value = face < 4 ? CellValue::Make(BlockIndex, 0, SetRotation(0, face)) : 0;
        return placement;
    }

    std::span<const Engine::BoundingBox> WallMountedModelBlockBase::GetCollisionBoxes(TerrainSubsystem* terrain,
                                                                                      int value) const
    {
        const int data = CellValue::Data(value);
        if (data >= 4)
            return BlockType::GetCollisionBoxes(terrain, value);
        return VariantCollisionBoxes[static_cast<std::size_t>(data)];
    }
} // namespace Game
