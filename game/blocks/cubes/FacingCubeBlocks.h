#pragma once

#include "game/blocks/Contents.h"
#include "game/blocks/cubes/CubeBlock.h"
#include "game/subsystems/circuits/CircuitBlockInterface.h"

namespace Game
{
    // Full cubes with a front face that looks back at the player who placed them; the facing is
    // kept in the data bits and chooses the tile of each face.

    // Turns about the vertical axis only. The whole data value is the facing r, the side face that
    // is the front; the face opposite it is the back. A value above 3 is read as 3. Each member
    // names its tiles and the content its placements have.
    class FourFacingCubeBlockBase : public CubeBlock
    {
    public:
        FourFacingCubeBlockBase(int placedContent, int frontSlot, int backSlot, int sideSlot, int topSlot)
            : FrontSlot(frontSlot), BackSlot(backSlot), SideSlot(sideSlot), TopSlot(topSlot),
              placedContent(placedContent)
        {
        }

        const int FrontSlot;
        const int BackSlot;
        const int SideSlot;
        const int TopSlot;

        int GetAtlasSlotOfFace(int face, int value) const override;
        BlockPlacement GetPlacement(TerrainSubsystem* terrain, MinerComponent* miner, int value,
                                    const TerrainRaycastHit& hit) const override;

    private:
        int placedContent;
    };

    // Content 45: the chest, a box of light boards under a woven lid with a cabinet's doors in front,
    // which keeps things. The player opens it by interacting with it.
    class FourFacingCubeBlock final : public FourFacingCubeBlockBase
    {
    public:
        static constexpr int Index = Contents::Chest;

        FourFacingCubeBlock() : FourFacingCubeBlockBase(Index, 81, 122, 122, 245) {}
        bool IsInteractive(TerrainSubsystem* terrain, int value) const override;
    };

    // A block of pale jade with a face carved into its front and a ring into its back.
    class CarvedJadeBlock final : public FourFacingCubeBlockBase
    {
    public:
        static constexpr int Index = Contents::CarvedJade;

        CarvedJadeBlock() : FourFacingCubeBlockBase(Index, 27, 26, 48, 49) {}
    };

    // Faces any of the six directions. Data bits 0-2: the facing f, the cell face that is the front;
    // bits 3 and 4: two flags kept for the block's handlers (the block reads neither); bits 5-17
    // unused. A facing of 6 or 7 names no face, and every face then shows the plain tile. The block
    // is the dispenser: a circuit input on any of its faces fires its block entity when it rises.
    class SixFacingCubeBlock final : public CubeBlock, public CircuitBlockInterface
    {
    public:
        static constexpr int Index = Contents::Dispenser;
        static constexpr int FrontSlot = 52;
        static constexpr int OtherSlot = 62;

        static int GetFacing(int data) { return data & 7; }
        static int SetFacing(int data, int facing) { return (data & ~7) | (facing & 7); }
        static bool GetFirstFlag(int data) { return (data & 8) != 0; }
        static int SetFirstFlag(int data, bool flag) { return flag ? data | 8 : data & ~8; }
        static bool GetSecondFlag(int data) { return (data & 16) != 0; }
        static int SetSecondFlag(int data, bool flag) { return flag ? data | 16 : data & ~16; }

        // The face the view direction points away from most: the front looks back at the viewer,
        // upwards and downwards too. Ties go to the lower face number.
        static int FacingTowardsViewer(const Engine::Vector3& direction);

        int GetAtlasSlotOfFace(int face, int value) const override;
        BlockPlacement GetPlacement(TerrainSubsystem* terrain, MinerComponent* miner, int value,
                                    const TerrainRaycastHit& hit) const override;

        // One element over the six faces of the cell, which fires the cell's block entity.
        std::unique_ptr<CircuitElement> CreateCircuitElement(CircuitSubsystem& subsystem, int value, int x, int y,
                                                             int z) const override;
        // An input on every face.
        std::optional<CircuitConnectorType> GetConnectorType(TerrainSubsystem* terrain, int value, int face,
                                                             int connectorFace, int x, int y, int z) const override;
        int GetConnectionMask(int value) const override;
    };
} // namespace Game
