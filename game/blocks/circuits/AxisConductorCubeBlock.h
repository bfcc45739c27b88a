#pragma once

#include "game/blocks/Contents.h"
#include "game/blocks/cubes/CubeBlock.h"
#include "game/subsystems/circuits/CircuitBlockInterface.h"

namespace Game
{
    // A full cube with an axis that carries circuit signals straight through from one end face to the
    // other without an element of its own. Its two end faces show one atlas tile, its four sides
    // another. Data bits 0-1 hold the axis: 0 through faces 0 and 2, 1 through faces 1 and 3, 2 or 3
    // through faces 4 and 5; placement turns it along the way the placer looks.
    class AxisConductorCubeBlock : public CubeBlock, public CircuitBlockInterface, public WireBlockInterface
    {
    public:
        AxisConductorCubeBlock(int endSlot, int sideSlot) : EndSlot(endSlot), SideSlot(sideSlot) {}

        const int EndSlot;
        const int SideSlot;

        static int GetAxisFace(int data);
        static int SetAxis(int data, int face);
        static bool IsEndFace(int data, int face);

        int GetAtlasSlotOfFace(int face, int value) const override;
        BlockPlacement GetPlacement(TerrainSubsystem* terrain, MinerComponent* miner, int value,
                                    const TerrainRaycastHit& hit) const override;

        // Both ways through, from an end face to the opposite end face.
        std::optional<CircuitConnectorType> GetConnectorType(TerrainSubsystem* terrain, int value, int face,
                                                             int connectorFace, int x, int y, int z) const override;
        int GetConnectionMask(int value) const override;
        // The two end faces conduct together; the sides conduct nothing.
        int GetConnectedWireFaces(int value, int face) const override;
    };

    class AxisConductorCube168Block final : public AxisConductorCubeBlock
    {
    public:
        static constexpr int Index = Contents::CopperConductor;
        AxisConductorCube168Block() : AxisConductorCubeBlock(168, 4) {}
    };

    class AxisConductorCube184Block final : public AxisConductorCubeBlock
    {
    public:
        static constexpr int Index = Contents::SilverConductor;
        AxisConductorCube184Block() : AxisConductorCubeBlock(184, 1) {}
    };

    class AxisConductorCube216Block final : public AxisConductorCubeBlock
    {
    public:
        static constexpr int Index = Contents::GoldConductor;
        AxisConductorCube216Block() : AxisConductorCubeBlock(216, 78) {}
    };

    class AxisConductorCube152Block final : public AxisConductorCubeBlock
    {
    public:
        static constexpr int Index = Contents::TinConductor;
        AxisConductorCube152Block() : AxisConductorCubeBlock(152, 70) {}
    };

    class AxisConductorCube136Block final : public AxisConductorCubeBlock
    {
    public:
        static constexpr int Index = Contents::CobbledConductor;
        AxisConductorCube136Block() : AxisConductorCubeBlock(136, 16) {}
    };
} // namespace Game
