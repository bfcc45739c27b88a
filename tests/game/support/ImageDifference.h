#pragma once

// How far apart two pictures of one size are.

#include <algorithm>
#include <cstdlib>

#include "engine/math/Color.h"
#include "engine/media/data/Image.h"

namespace GameTests
{
    // The largest difference of one colour channel (alpha aside) over all pixels.
    inline int MaxChannelDifference(const Engine::Image& a, const Engine::Image& b)
    {
        int most = 0;
        for (int y = 0; y < a.Height; ++y)
            for (int x = 0; x < a.Width; ++x)
            {
                Engine::Color p = a.GetPixel(x, y), q = b.GetPixel(x, y);
                most = std::max({most, std::abs(p.R() - q.R()), std::abs(p.G() - q.G()), std::abs(p.B() - q.B())});
            }
        return most;
    }
} // namespace GameTests
