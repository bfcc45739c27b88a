/*
 * Builds a two-layer mesh for each of four facings and one for the item, then serves terrain
 * drawing by using the cell's data as the index. Initialize must fill the meshes before anything
 * is drawn or asked for its box. The facing that GetPlacement writes, the turn given to Upright
 * and the index into VariantMeshes are one and the same number, so a change to one must be made to
 * all.
 */
#include "game/blocks/models/FourFacingTwoLayerModelBlock.h"

#include "game/blocks/BlockRegistry.h"
#include "game/blocks/models/ModelBlockRecipe.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/TerrainChunkGeometry.h"
#include "game/terrain/TerrainMesher.h"

namespace Game
{
    namespace
    {
        // The lit grey layer, then the glowing inside-out one.
        void AddLayers(BlockMesh& target, const ModelMeshSource& source, const Engine::Matrix& placement)
        {
            const Engine::Matrix m = source.BoneTransform * placement;
            target.AppendModelMeshPart(*source.Part, m, false, false, false, false,
                                       FourFacingTwoLayerModelBlock::LitLayerColor);
            // Same part and same matrix as the lit layer, so both lie on the same surfaces. The
            // reversed winding makes this layer show where the lit one is seen from behind, which
            // is the inside of the bowl.
            target.AppendModelMeshPart(*source.Part, m, true, true, false, false, Engine::Color::White);
            ModelBlockRecipe::DrawnWhole(target);
        }
    } // namespace

    void FourFacingTwoLayerModelBlock::Initialize()
    {
        const ModelMeshSource source = ModelBlockRecipe::GetMesh(ModelName, MeshName);
        for (int r = 0; r < 4; ++r)
            AddLayers(VariantMeshes[static_cast<std::size_t>(r)], source, ModelBlockRecipe::Upright(r));
        AddLayers(ItemMesh, source, Engine::Matrix::CreateTranslation(0.0f, -0.23f, 0.0f));
        // Only facing 0 is measured; GetCollisionBoxes returns this one box whatever the value's
        // facing.
        VariantCollisionBoxes[0] = VariantMeshes[0].CalculateBoundingBox();
        BlockType::Initialize();
    }

    void FourFacingTwoLayerModelBlock::EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry,
                                                           int value, int x, int y, int z) const
    {
        const int data = CellValue::Data(value);
        // The whole data value is tested, not just the facing bits, so that it can index the four
        // meshes directly.
        if (data >= 4)
            return;
        generator.GenerateMeshVertices(x, y, z, VariantMeshes[static_cast<std::size_t>(data)], Engine::Color::White,
                                       std::nullopt, *geometry.SubsetAlphaTest);
    }

    void FourFacingTwoLayerModelBlock::DrawAsItem(Engine::BatchRenderer3D& renderer, int, Engine::Color color,
                                                  float size, const Engine::Matrix& matrix,
                                                  const BlockDrawContext* context) const
    {
        BlockRegistry::DrawMeshAsItem(renderer, ItemMesh, color, 2.0f * size, matrix, context);
    }

    std::span<const Engine::BoundingBox> FourFacingTwoLayerModelBlock::GetCollisionBoxes(TerrainSubsystem*, int) const
    {
        return VariantCollisionBoxes;
    }

    BlockPlacement FourFacingTwoLayerModelBlock::GetPlacement(TerrainSubsystem*, MinerComponent* miner, int,
                                                              const TerrainRaycastHit& hit) const
    {
        BlockPlacement placement;
        // The facing from the placer's view becomes the whole data value, leaving the other bits 0
        // as the terrain drawing demands.
        placement.Value = CellValue::Make(Index, 0, ModelBlockRecipe::HorizontalFacing(miner, FacingTable));
        placement.CellFace = hit.CellFace;
        return placement;
    }
} // namespace Game
