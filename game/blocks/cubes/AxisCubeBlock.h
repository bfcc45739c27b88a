#pragma once

#include "game/blocks/cubes/CubeBlock.h"

namespace Game
{
    // A cube with an end tile on the two faces across which it runs and a side tile on the other
    // four. The axis is in data bits 0-1 (0 vertical, 1 along faces 0 and 2, 2 or 3 along faces 1
    // and 3, as WoodBlockData writes it); it is chosen on placing from where the placer looks, and
    // the block always drops with a vertical axis.
    class AxisCubeBlock : public CubeBlock
    {
    public:
        AxisCubeBlock(int endAtlasSlot, int sideAtlasSlot);

        const int EndAtlasSlot;
        const int SideAtlasSlot;

        // 4 for a vertical axis, 0 along faces 0 and 2, 1 along faces 1 and 3.
        static int GetAxisFace(int data);
        // The data with the axis of the face (bits 0-1) and its other bits kept.
        static int SetAxisFace(int data, int face);

        void CollectDrops(TerrainSubsystem* terrain, int oldValue, int newValue, int toolLevel,
                          Engine::GrowableList<BlockDropEntry>& drops, bool& showDebris) override;
        BlockPlacement GetPlacement(TerrainSubsystem* terrain, MinerComponent* miner, int value,
                                    const TerrainRaycastHit& hit) const override;
        void EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                 int z) const override;
        int GetAtlasSlotOfFace(int face, int value) const override;
    };

    // The wood of a tree kind: its bark on the sides, its cut rings (the slot below) on the ends.
    template <int ContentIndex, int BarkSlot> class WoodContentBlock final : public AxisCubeBlock
    {
    public:
        static constexpr int Index = ContentIndex;
        // A log burns as fuel for 20 seconds, and in the world it catches fire from flames and magma
        // beside it as planks do, burning longer.
        WoodContentBlock() : AxisCubeBlock(BarkSlot + 16, BarkSlot)
        {
            FuelHeatLevel = 1.0f;
            FuelFireDuration = 20.0f;
            Flammability = 30.0f;
        }
    };
} // namespace Game
