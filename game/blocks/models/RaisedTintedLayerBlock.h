#pragma once

#include <array>

#include "game/blocks/BlockMesh.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/Contents.h"

namespace Game
{
    class BlockTintMap;

    // A thin mat of leaves and twigs spread high in its cell, in the colour of the climate where it
    // lies: each cell takes the layer tint of its own temperature and humidity, so the mat is fresh
    // green in warm humid lands and dull in cold ones. As an item it shows one fixed tint. No data
    // bits are read; all pass through as they are.
    class RaisedTintedLayerBlock final : public BlockType
    {
    public:
        static constexpr int Index = Contents::LeafCanopy;
        static constexpr const char* ModelName = "Models/RaisedLayer";
        static constexpr const char* MeshName = "Layer";
        // The height of the layer's underside in the cell.
        static constexpr float Height = 0.75f;

        static const BlockTintMap& TintMap();

        void Initialize() override;
        void EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                 int z) const override;
        void DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                        const Engine::Matrix& matrix, const BlockDrawContext* context) const override;
        // In the colour of the cell that holds the position.
        std::unique_ptr<ParticleSystemBase> CreateDebrisParticles(TerrainSubsystem* terrain,
                                                                  const Engine::Vector3& position, int value,
                                                                  float strength) const override;
        std::span<const Engine::BoundingBox> GetCollisionBoxes(TerrainSubsystem* terrain, int value) const override;

        BlockMesh TerrainMesh;
        BlockMesh ItemMesh;
        std::array<Engine::BoundingBox, 1> LayerBoxes{};
    };
} // namespace Game
