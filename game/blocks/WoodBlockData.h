#pragma once

namespace Game
{
    // The data of wood cells (trunks and branches): bits 0-1 the axis the wood runs along.
    class WoodBlockData
    {
    public:
        // 0: vertical, 1: along faces 0 and 2 (z), 2: along faces 1 and 3 (x).
        static int GetAxis(int data) { return data & 3; }
        // The data with its axis set for wood lying along the axis of the face; other bits kept.
        static int WithAxisFace(int data, int face)
        {
            int axis = (face == 0 || face == 2) ? 1 : ((face == 1 || face == 3) ? 2 : 0);
            return (data & ~3) | axis;
        }
    };
} // namespace Game
