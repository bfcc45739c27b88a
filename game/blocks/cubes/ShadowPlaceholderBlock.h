#pragma once

#include "game/blocks/Contents.h"
#include "game/blocks/cubes/CubeBlock.h"

namespace Game
{
    // Content 257: an empty cell that remembers how much shade the block it stands for casts. The
    // moving block sets fill the cells around their blocks with it while they mesh them away from the
    // terrain, so that a set passing a wall darkens on that side as the same blocks would in place.
    // It lives only in that scratch terrain: it is drawn nowhere, lets light through, stops nothing,
    // drops nothing and is never placed.
    class ShadowPlaceholderBlock final : public InvisibleBlock
    {
    public:
        static constexpr int Index = Contents::ShadowPlaceholder;

        ShadowPlaceholderBlock();

        // The shadow strength sits in the low 16 data bits as a signed number (lit lamps cast a
        // negative one), clamped to that range.
        static int SetShadowStrength(int data, int shadowStrength);
        static int GetShadowStrengthOfData(int data);

        bool GetIsCollidable(int value) const override;
        std::span<const Engine::BoundingBox> GetCollisionBoxes(TerrainSubsystem* terrain, int value) const override;
        std::span<const Engine::BoundingBox> GetInteractionBoxes(TerrainSubsystem* terrain, int value) const override;
        void CollectDrops(TerrainSubsystem* terrain, int oldValue, int newValue, int toolLevel,
                          Engine::GrowableList<BlockDropEntry>& drops, bool& showDebris) override;
        int GetShadowStrength(int value) const override;
        bool SeeThroughFace(TerrainMesher* context, int face, int value) const override;
    };
} // namespace Game
