#pragma once

#include <optional>

#include "engine/math/Color.h"

namespace Game
{
    // The thin conducting slabs of content 133 that lie against the sides of a cell. Data bits 0..5
    // hold the faces that carry a slab, bit 6 whether bits 7..10 hold a paint colour index. For now
    // the data packing and the colour the mesher draws unpainted slabs in.
    class FaceConductorBlock
    {
    public:
        static constexpr int Index = 133;
        static const Engine::Color UnpaintedColour;

        // The face mask of a value of this content; 0 for other contents.
        static int GetFaceMask(int value);
        // Content 133 with the mask in data bits 0..5; light and the other data bits kept.
        static int SetFaceMask(int value, int mask);
        static bool HasFace(int value, int face) { return (GetFaceMask(value) & (1 << face)) != 0; }
        // The paint colour index held in data, if any.
        static std::optional<int> GetColour(int data);
        static int SetColour(int data, std::optional<int> colour);
    };
}
