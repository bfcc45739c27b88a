#include "game/blocks/shapes/SixteenthLayerBlock.h"

#include <cmath>
#include <cstdint>

#include "engine/math/MathHelpers.h"
#include "game/blocks/BlockRegistry.h"
#include "game/subsystems/particles/BlockDebrisParticleSystem.h"
#include "game/terrain/TerrainChunkGeometry.h"
#include "game/terrain/TerrainMesher.h"

namespace Game
{
    Engine::Color SixteenthLayerBlock::GetCellColor(int x, int y, int z)
    {
        const std::uint32_t key =
            static_cast<std::uint32_t>(x) + 59u * static_cast<std::uint32_t>(y) + 2411u * static_cast<std::uint32_t>(z);
        const float h = static_cast<float>(Engine::MathHelpers::Hash(key)) / 4294967296.0f;
        return Engine::Color::Lerp(Engine::Color(128, 110, 110), Engine::Color(255, 255, 220), h);
    }

    std::span<const Engine::BoundingBox> SixteenthLayerBlock::GetCollisionBoxes(TerrainSubsystem*, int) const
    {
        return boxes;
    }

    std::unique_ptr<ParticleSystemBase> SixteenthLayerBlock::CreateDebrisParticles(TerrainSubsystem* terrain,
                                                                                   const Engine::Vector3& position,
                                                                                   int value, float strength) const
    {
        const Engine::Color color =
            GetCellColor(static_cast<int>(std::floor(position.X)), static_cast<int>(std::floor(position.Y)),
                         static_cast<int>(std::floor(position.Z)));
        return std::make_unique<BlockDebrisParticleSystem>(terrain, position, strength, DebrisSize, color,
                                                           GetAtlasSlotOfFace(4, value));
    }

    void SixteenthLayerBlock::CollectDrops(TerrainSubsystem*, int, int, int, Engine::GrowableList<BlockDropEntry>&,
                                           bool& showDebris)
    {
        showDebris = true;
    }

    void SixteenthLayerBlock::DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                                         const Engine::Matrix& matrix, const BlockDrawContext* context) const
    {
        BlockRegistry::DrawCubeBlock(renderer, value, Engine::Vector3(size, size * Height, size), Height, matrix, color,
                                     color, context);
    }

    void SixteenthLayerBlock::EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x,
                                                  int y, int z) const
    {
        generator.GenerateCubeVerticesWithHeights(*this, value, x, y, z, Height, Height, Height, Height, SideColor,
                                                  GetCellColor(x, y, z), GetCellColor(x + 1, y, z),
                                                  GetCellColor(x + 1, y, z + 1), GetCellColor(x, y, z + 1), -1,
                                                  geometry.AlphaTestSubsetsByFace);
    }
} // namespace Game
