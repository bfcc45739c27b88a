/*
 * Turns the settings given to a constructor into one mesh and reuses that mesh at draw time. The
 * constructor only stores the settings; Initialize reads them and must run before DrawAsItem,
 * which looks at ItemMesh alone.
 */
#include "game/blocks/items/ConfiguredModelItemBlocks.h"

#include <utility>

#include "game/blocks/BlockRegistry.h"
#include "game/blocks/cubes/LowTopCubeBlock.h"
#include "game/blocks/models/ModelBlockRecipe.h"
#include "game/terrain/CellValue.h"

namespace Game
{
    // Several derived constructors copy this number, so unless these calls are constant
    // expressions, a block built during another source file's static initialisation could still
    // find 0 here.
    const int ConfiguredModelItemBlockBase::SharedWornOutValue =
        CellValue::Make(LowTopCubeBlock::Index, 0, LowTopCubeBlock::SetMoist(LowTopCubeBlock::SetLevel(0, 1), false));

    ConfiguredModelItemBlockBase::ConfiguredModelItemBlockBase(std::string modelName,
                                                               const Engine::Matrix& textureTransform,
                                                               Engine::Color tint, int wornOutValue)
        : ModelName(std::move(modelName)), TextureTransform(textureTransform), Tint(tint), WornOutValue(wornOutValue)
    {
    }

    void ConfiguredModelItemBlockBase::Initialize()
    {
        // The first mesh as the model places it, in the tint, then its texture moved as configured.
        ModelBlockRecipe::AddPart(ItemMesh, ModelBlockRecipe::FirstMesh(ModelName), Engine::Matrix::Identity, false,
                                  Tint);
        // Must follow AddPart, since it moves coordinates already in the mesh. The milk flask's
        // (0.5625, -0.875) means 9 columns right and 14 rows up on a 16 x 16 atlas.
        ItemMesh.TransformTextureCoordinates(TextureTransform, -1);
        ModelBlockRecipe::DrawnWhole(ItemMesh);
        BlockType::Initialize();
    }

    void ConfiguredModelItemBlockBase::EmitTerrainGeometry(TerrainMesher&, TerrainGeometry&, int, int, int, int) const
    {
    }

    void ConfiguredModelItemBlockBase::DrawAsItem(Engine::BatchRenderer3D& renderer, int, Engine::Color color,
                                                  float size, const Engine::Matrix& matrix,
                                                  const BlockDrawContext* context) const
    {
        BlockRegistry::DrawMeshAsItem(renderer, ItemMesh, color, 2.0f * size, matrix, context);
    }

    int ConfiguredModelItemBlockBase::GetDamageDestructionValue(int) const
    {
        // A milk flask gives Contents::EmptyFlask, and that block in turn gives 0, which ends the
        // chain.
        return WornOutValue;
    }
} // namespace Game
