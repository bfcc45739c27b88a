#pragma once

#include "game/blocks/Contents.h"
#include "game/blocks/cubes/CubeBlock.h"

namespace Game
{
    // A piece of a piston's arm (the piston's body is the circuit panel block): the head at its far
    // end, shaft pieces between the head and the body. Data bits: 0-1 the pull mode of the piston that
    // made it; 2 set for a shaft piece; 3-5 the facing, the body's. It is made and taken away by its
    // piston alone and drops nothing.
    class PistonHeadBlock final : public CubeBlock
    {
    public:
        static constexpr int Index = Contents::PistonArm;
        static constexpr int PlateSlot = 8;
        static constexpr int ShaftSlot = 4;

        static int GetPullMode(int data) { return data & 3; }
        static bool GetIsShaft(int data) { return (data & 4) != 0; }
        static int GetFacing(int data) { return (data >> 3) & 7; }
        static int MakeData(int pullMode, bool shaft, int facing)
        {
            return (pullMode & 3) | (shaft ? 4 : 0) | ((facing & 7) << 3);
        }

        // The head shows an iron plate at its front; a shaft piece and the head's other faces show
        // the boards of the beam.
        int GetAtlasSlotOfFace(int face, int value) const override;
    };
} // namespace Game
