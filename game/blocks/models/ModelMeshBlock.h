#pragma once

#include <string>

#include "game/blocks/BlockMesh.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/Contents.h"

namespace Game
{
    // A block that shows one mesh of a named model, standing in the middle of its cell in the
    // alpha-tested pass and lit by the cell's light; as an item the same mesh is centred on the view.
    // It hurts whoever touches it.
    class ModelMeshBlock : public BlockType
    {
    public:
        ModelMeshBlock(std::string modelName, std::string meshName);

        BlockMesh TerrainMesh;
        BlockMesh ItemMesh;

        bool ShouldAvoid(int value) const override;
        void DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                        const Engine::Matrix& matrix, const BlockDrawContext* context) const override;
        void EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                 int z) const override;
        void Initialize() override;

    private:
        std::string modelName;
        std::string meshName;
    };

    // Content 265: a low, thorny bush.
    class ThornBushBlock final : public ModelMeshBlock
    {
    public:
        static constexpr int Index = Contents::ThornBush;
        ThornBushBlock() : ModelMeshBlock("Models/ThornBush", "ThornBush") {}
    };
} // namespace Game
