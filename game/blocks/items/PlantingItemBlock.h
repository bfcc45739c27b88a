#pragma once

#include <string>
#include <vector>

#include "game/blocks/Contents.h"
#include "game/blocks/cubes/CubeBlock.h"

namespace Game
{
    // Content 173, seeds: an item whose whole data is the kind of plant 0..7 it grows. Placed on the
    // top face of a block it sets down the young plant of its kind; anywhere else nothing.
    class PlantingItemBlock final : public InvisibleBlock
    {
    public:
        static constexpr int Index = Contents::Seeds;
        static constexpr int KindCount = 8;
        // The tiles of grain seeds (kinds 4 and 5) and of all other seeds.
        static constexpr int GrainSeedsSlot = 74;
        static constexpr int SeedsSlot = 75;

        // The cell value a kind plants; 0 for an unknown kind.
        static int GetPlantedValue(int kind);

        BlockPlacement GetPlacement(TerrainSubsystem* terrain, MinerComponent* miner, int value,
                                    const TerrainRaycastHit& hit) const override;
        void DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                        const Engine::Matrix& matrix, const BlockDrawContext* context) const override;
        int GetAtlasSlotOfFace(int face, int value) const override;
        std::vector<int> EnumerateCatalogValues() const override;
        std::string GetDisplayName(TerrainSubsystem* terrain, int value) const override;
    };
} // namespace Game
