#pragma once

#include "game/blocks/Contents.h"
#include "game/blocks/shapes/CrossSpriteBlock.h"

namespace Game
{
    // Content 204: a grain drawn as crossed quads that grows through three stages (data bits 0-1,
    // 2 ripe) and has a wild variant (data bit 3), tinted by the climate; the cultivated crop is drawn
    // white. Only the ripe stage yields anything. The block never changes a cell's stage itself.
    class ThreeStageCropBlock final : public CrossSpriteBlock
    {
    public:
        static constexpr int Index = Contents::Wheat;
        // What the ripe crop yields: grain, seeds and now and then the common bonus item.
        static constexpr int GrainContent = Contents::Seeds;
        static constexpr int GrainData = 6;
        static constexpr int SeedContent = Contents::Grain;
        static constexpr int BonusContent = Contents::Spark;

        static int GetStage(int data) { return data & 3; }
        static int SetStage(int data, int stage);
        static bool IsWild(int data) { return ((data >> 3) & 1) != 0; }
        static int SetWild(int data, bool wild) { return wild ? (data | 8) : (data & ~8); }

        std::unique_ptr<ParticleSystemBase> CreateDebrisParticles(TerrainSubsystem* terrain,
                                                                  const Engine::Vector3& position, int value,
                                                                  float strength) const override;
        void CollectDrops(TerrainSubsystem* terrain, int oldValue, int newValue, int toolLevel,
                          Engine::GrowableList<BlockDropEntry>& drops, bool& showDebris) override;
        void DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                        const Engine::Matrix& matrix, const BlockDrawContext* context) const override;
        void EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                 int z) const override;
        // The tile of the stage (the stage bits' value 3 shows the ripe tile).
        int GetAtlasSlotOfFace(int face, int value) const override;
        int GetShadowStrength(int value) const override;
        // The ripe wild crop, then the young and the ripe cultivated one.
        std::vector<int> EnumerateCatalogValues() const override;
        std::string GetDisplayName(TerrainSubsystem* terrain, int value) const override;
    };
} // namespace Game
