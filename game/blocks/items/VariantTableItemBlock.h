#pragma once

#include <array>
#include <string>
#include <vector>

#include "game/blocks/Contents.h"
#include "game/blocks/cubes/CubeBlock.h"

namespace Game
{
    // Content 214: the hand cannon's shot, three kinds in one content, each a flat picture of its
    // own tile. Data bits 0-3 hold the kind; bits 4-17 are left as they are. Everything that depends
    // on the kind comes from one table per property; a kind outside the tables (only stored data
    // from elsewhere holds one) shows the neutral unknown tile at the size asked for, has no name
    // and neither hurts nor feeds anyone.
    class VariantTableItemBlock final : public FlatSpriteItemBlock
    {
    public:
        static constexpr int Index = Contents::Shot;
        static constexpr int VariantCount = 3;
        // The tile of a kind outside the tables.
        static constexpr int UnknownSlot = 229;

        // The kinds: 0 a round ball, fired alone; 1 a load of buckshot, which the cannon fires as
        // eight pellets; 2 a pellet.
        static constexpr int MusketBall = 0;
        static constexpr int Buckshot = 1;
        static constexpr int Pellet = 2;
        // A pellet is a ball drawn small.
        static constexpr std::array<float, VariantCount> DrawScales{0.8f, 0.95f, 0.65f};
        // How hard a shot of the kind strikes when it flies (the load itself never flies).
        static constexpr std::array<float, VariantCount> ProjectilePowers{80.0f, 0.0f, 3.6f};
        // None of them is food.
        static constexpr std::array<float, VariantCount> NutritionalValues{0.0f, 0.0f, 0.0f};
        static constexpr std::array<int, VariantCount> AtlasSlots{236, 237, 236};
        static const std::array<std::string, VariantCount> DisplayNames;

        static int GetVariant(int data) { return data & 0xF; }
        static int SetVariant(int data, int variant) { return (data & ~0xF) | (variant & 0xF); }

        void DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                        const Engine::Matrix& matrix, const BlockDrawContext* context) const override;
        int GetAtlasSlotOfFace(int face, int value) const override;
        std::string GetDisplayName(TerrainSubsystem* terrain, int value) const override;
        float GetProjectilePower(int value) const override;
        float GetNutritionalValue(int value) const override;
        std::vector<int> EnumerateCatalogValues() const override;
    };
} // namespace Game
