#include "game/blocks/models/PaintFilledShellBlock.h"

#include <algorithm>
#include <cmath>

namespace Game
{
    Engine::Vector4 PaintFilledShellBlock::ColourToVector(int colour)
    {
        return Engine::Vector4(static_cast<float>(colour & 1), static_cast<float>((colour >> 1) & 1),
                               static_cast<float>((colour >> 2) & 1), static_cast<float>((colour >> 3) & 1));
    }

    int PaintFilledShellBlock::VectorToColour(const Engine::Vector4& v)
    {
        if (v.W > 1.0f)
            return 15;
        auto bit = [](float c) { return static_cast<int>(std::nearbyint(std::clamp(c, 0.0f, 1.0f))); };
        return bit(v.X) | (bit(v.Y) << 1) | (bit(v.Z) << 2) | (bit(v.W) << 3);
    }

    int PaintFilledShellBlock::MixColours(int a, int b)
    {
        return VectorToColour(ColourToVector(a) + ColourToVector(b));
    }
} // namespace Game
