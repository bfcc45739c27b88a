/*
 * Puts two coloured copies of one mesh into a single item mesh, facing opposite ways, and hands it
 * to the one-sided draw. Initialize builds the mesh from the names, offset and colours stored by
 * the constructor, and DrawAsItem later applies only the scale.
 */
#include "game/blocks/items/TwoToneItemBlocks.h"

#include "game/blocks/BlockRegistry.h"
#include "game/blocks/models/ModelBlockRecipe.h"

namespace Game
{
    TwoToneModelItemBlockBase::TwoToneModelItemBlockBase(const char* modelName, const char* meshName, float offset,
                                                         Engine::Color frontColor, Engine::Color backColor,
                                                         float itemScale)
        : ModelName(modelName), MeshName(meshName), Offset(offset), FrontColor(frontColor), BackColor(backColor),
          ItemScale(itemScale)
    {
    }

    void TwoToneModelItemBlockBase::Initialize()
    {
        const ModelMeshSource source = ModelBlockRecipe::GetMesh(ModelName, MeshName);
        const Engine::Matrix placement = Engine::Matrix::CreateTranslation(0.0f, Offset, 0.0f);
        ModelBlockRecipe::AddPart(ItemMesh, source, placement, false, FrontColor);
        // Both copies share one placement and so cover the same surface; a draw that showed both
        // sides would make the two colours compete for the same pixels.
        ModelBlockRecipe::AddPart(ItemMesh, source, placement, true, BackColor);
        ModelBlockRecipe::DrawnWhole(ItemMesh);
        BlockType::Initialize();
    }

    void TwoToneModelItemBlockBase::EmitTerrainGeometry(TerrainMesher&, TerrainGeometry&, int, int, int, int) const {}

    void TwoToneModelItemBlockBase::DrawAsItem(Engine::BatchRenderer3D& renderer, int, Engine::Color color, float size,
                                               const Engine::Matrix& matrix, const BlockDrawContext* context) const
    {
        // For the playing card, a size of 0.5 is drawn at 9 * 0.5 = 4.5.
        BlockRegistry::DrawOneSidedMeshAsItem(renderer, ItemMesh, color, ItemScale * size, matrix, context);
    }
} // namespace Game
