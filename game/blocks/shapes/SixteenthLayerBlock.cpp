/*
 * Gives the thin ground layers their shape, look and debris, with all but the top colours shared
 * in one base class. The base asks the virtual CornerColor for the colour of a cell corner, and
 * each block answers from a hash of the corner's coordinates, so no colour is stored per cell.
 * Meshing asks for the four corners of the top, while debris asks only for the minimum corner of
 * the cell it starts in. The sides and the item use the two fixed colours given at construction.
 */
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
    namespace
    {
        // A fraction in [0, 1) of a cell corner, the same for the same corner and salt.
        float CornerFraction(int x, int y, int z, std::uint32_t salt)
        {
            // Unsigned arithmetic lets negative coordinates and large products wrap in a defined
            // way, where signed overflow would be undefined. The salt shifts the key, so one
            // corner can give several different fractions.
            const std::uint32_t key = static_cast<std::uint32_t>(x) + 59u * static_cast<std::uint32_t>(y) +
                                      2411u * static_cast<std::uint32_t>(z) + salt;
            return static_cast<float>(Engine::MathHelpers::Hash(key)) / 4294967296.0f;
        }
    } // namespace

    SixteenthLayerBlockBase::SixteenthLayerBlockBase(Engine::Color sideColor, Engine::Color itemTint)
        : sideColor(sideColor), itemTint(itemTint)
    {
    }

    Engine::Color SixteenthLayerBlock::GetCellColor(int x, int y, int z)
    {
        return Engine::Color::Lerp(Engine::Color(128, 110, 110), Engine::Color(255, 255, 220),
                                   CornerFraction(x, y, z, 0));
    }

    Engine::Color FallenLeavesBlock::GetCellColor(int x, int y, int z)
    {
        const Engine::Color autumn = Engine::Color::Lerp(Engine::Color(170, 78, 30), Engine::Color(214, 164, 60),
                                                         CornerFraction(x, y, z, 0x5EA5u));
        // The second salt lets the brown share vary apart from the rust-to-ochre mix. The factor
        // 0.6 caps that share, so at least two fifths of the autumn colour remains.
        return Engine::Color::Lerp(autumn, Engine::Color(128, 90, 50), 0.6f * CornerFraction(x, y, z, 0xB80Bu));
    }

    std::span<const Engine::BoundingBox> SixteenthLayerBlockBase::GetCollisionBoxes(TerrainSubsystem*, int) const
    {
        return boxes;
    }

    std::unique_ptr<ParticleSystemBase> SixteenthLayerBlockBase::CreateDebrisParticles(TerrainSubsystem* terrain,
                                                                                       const Engine::Vector3& position,
                                                                                       int value, float strength) const
    {
        // Floor comes before the cast because a cast alone rounds towards zero: x = -0.5 lies in
        // cell -1, but would give 0.
        const Engine::Color color =
            CornerColor(static_cast<int>(std::floor(position.X)), static_cast<int>(std::floor(position.Y)),
                        static_cast<int>(std::floor(position.Z)));
        return std::make_unique<BlockDebrisParticleSystem>(terrain, position, strength, DebrisSize, color,
                                                           GetAtlasSlotOfFace(4, value));
    }

    void SixteenthLayerBlockBase::CollectDrops(TerrainSubsystem*, int, int, int, Engine::GrowableList<BlockDropEntry>&,
                                               bool& showDebris)
    {
        showDebris = true;
    }

    void SixteenthLayerBlockBase::DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color,
                                             float size, const Engine::Matrix& matrix,
                                             const BlockDrawContext* context) const
    {
        const Engine::Color tinted = color * itemTint;
        BlockRegistry::DrawCubeBlock(renderer, value, Engine::Vector3(size, size * Height, size), Height, matrix,
                                     tinted, tinted, context);
    }

    void SixteenthLayerBlockBase::EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value,
                                                      int x, int y, int z) const
    {
        // The colours go round the top from (x, z) to (x, z + 1). The second one here is the first
        // one of the cell at x + 1, so neighbouring tops agree along their shared edge and show no
        // seam.
        generator.GenerateCubeVerticesWithHeights(*this, value, x, y, z, Height, Height, Height, Height, sideColor,
                                                  CornerColor(x, y, z), CornerColor(x + 1, y, z),
                                                  CornerColor(x + 1, y, z + 1), CornerColor(x, y, z + 1), -1,
                                                  geometry.AlphaTestSubsetsByFace);
    }
} // namespace Game
