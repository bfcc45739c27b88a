/*
 * Copies one named model mesh into a terrain mesh and an item mesh at start-up, then draws from
 * those two stored copies. Initialize has to run before EmitTerrainGeometry or DrawAsItem, which
 * only read what it filled. Neither of them looks at the block value, so data bits do not change
 * the look.
 */
#include "game/blocks/models/ModelMeshBlock.h"

#include <utility>

#include "game/blocks/BlockRegistry.h"
#include "game/blocks/models/ModelBlockRecipe.h"
#include "game/terrain/TerrainChunkGeometry.h"
#include "game/terrain/TerrainMesher.h"

namespace Game
{
    ModelMeshBlock::ModelMeshBlock(std::string modelName, std::string meshName)
        : modelName(std::move(modelName)), meshName(std::move(meshName))
    {
    }

    bool ModelMeshBlock::ShouldAvoid(int) const
    {
        return true;
    }

    void ModelMeshBlock::DrawAsItem(Engine::BatchRenderer3D& renderer, int, Engine::Color color, float size,
                                    const Engine::Matrix& matrix, const BlockDrawContext* context) const
    {
        BlockRegistry::DrawMeshAsItem(renderer, ItemMesh, color, size, matrix, context);
    }

    void ModelMeshBlock::EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int, int x, int y,
                                             int z) const
    {
        generator.GenerateMeshVertices(x, y, z, TerrainMesh, Engine::Color::White, std::nullopt,
                                       *geometry.SubsetAlphaTest);
    }

    void ModelMeshBlock::Initialize()
    {
        const ModelMeshSource source = ModelBlockRecipe::GetMesh(modelName, meshName);
        // Half a cell along x and z moves a model centred on x = z = 0 to the cell's middle: a
        // vertex at (-0.5, 0, 0.25) lands on (0, 0, 0.75).
        ModelBlockRecipe::AddPart(TerrainMesh, source, Engine::Matrix::CreateTranslation(0.5f, 0.0f, 0.5f));
        ModelBlockRecipe::AddPart(ItemMesh, source, Engine::Matrix::CreateTranslation(0.0f, -0.5f, 0.0f));
        TerrainMesh.Trim();
        ItemMesh.Trim();
        BlockType::Initialize();
    }
} // namespace Game
