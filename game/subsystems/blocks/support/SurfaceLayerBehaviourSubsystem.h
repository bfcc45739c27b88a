#pragma once

#include <array>

#include "game/blocks/Contents.h"
#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"

namespace Game
{
    // The handler of the thin surface layer (content 61, snow): the layer goes when the cell below
    // can no longer carry it. Its support rule is shared with the terrain generators, which test it
    // before they lay snow.
    class SurfaceLayerBehaviourSubsystem : public BlockBehaviourSubsystem
    {
    public:
        static constexpr int Index = Contents::Snow;

        // Whether a cell of this value carries the layer on top: any block that is not see-through,
        // and among the see-through ones only leaves.
        static bool CanCarrySurfaceLayer(int value);

        std::span<const int> HandledBlocks() const override { return handled; }
        void OnNeighborBlockChanged(int x, int y, int z, int neighborX, int neighborY, int neighborZ) override;

    private:
        static constexpr std::array<int, 1> handled{Index};
    };
} // namespace Game
