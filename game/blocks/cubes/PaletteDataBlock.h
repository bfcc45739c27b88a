#pragma once

#include "game/blocks/cubes/CubeBlock.h"

namespace Game
{
    // The family of cubes that keep one of the 16 palette colours in data bits 0..3 and show it: the
    // terrain, the item, the debris and a design's faces are tinted by it, the name says it, a dug
    // cell drops itself with its whole data, and the catalogue lists every colour. The felt is one of
    // them, the carpet another, a layer that draws itself its own way.
    class PaletteDataBlock : public CubeBlock
    {
    public:
        static int PaletteIndex(int value) { return (value >> 14) & 15; }

        std::unique_ptr<ParticleSystemBase> CreateDebrisParticles(TerrainSubsystem* terrain,
                                                                  const Engine::Vector3& position, int value,
                                                                  float strength) const override;
        // The drop keeps the whole data of the cell.
        void CollectDrops(TerrainSubsystem* terrain, int oldValue, int newValue, int toolLevel,
                          Engine::GrowableList<BlockDropEntry>& drops, bool& showDebris) override;
        void DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                        const Engine::Matrix& matrix, const BlockDrawContext* context) const override;
        void EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                 int z) const override;
        // Colours 0 to 15.
        std::vector<int> EnumerateCatalogValues() const override;
        std::string GetDisplayName(TerrainSubsystem* terrain, int value) const override;
    };

    // Content 71: felt, a full cube of pressed wool in a palette colour.
    class FeltBlock final : public PaletteDataBlock
    {
    public:
        static constexpr int Index = Contents::Felt;
    };
} // namespace Game
