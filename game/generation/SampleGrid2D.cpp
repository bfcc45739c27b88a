/*
 * Allocates a zeroed float grid and reads it at fractional positions by blending the elements
 * around the point.
 */
#include "game/generation/SampleGrid2D.h"

#include "engine/math/MathHelpers.h"

namespace Game
{
    SampleGrid2D::SampleGrid2D(int sizeX, int sizeY)
        : Data(static_cast<std::size_t>(sizeX) * static_cast<std::size_t>(sizeY), 0.0f), sizeX(sizeX), sizeY(sizeY)
    {
    }

    float SampleGrid2D::Sample(float x, float y) const
    {
        using Engine::MathHelpers;
        // On an integral coordinate floor and ceiling coincide, so no further neighbour is read:
        // with SizeX 5, x = 4 is fine, while x = 4.5 would need column 5.
        int x0 = static_cast<int>(MathHelpers::Floor(x));
        int x1 = static_cast<int>(MathHelpers::Ceiling(x));
        int y0 = static_cast<int>(MathHelpers::Floor(y));
        int y1 = static_cast<int>(MathHelpers::Ceiling(y));
        float fx = x - static_cast<float>(x0);
        float fy = y - static_cast<float>(y0);
        float a = MathHelpers::Lerp(Get(x0, y0), Get(x1, y0), fx);
        float b = MathHelpers::Lerp(Get(x0, y1), Get(x1, y1), fx);
        return MathHelpers::Lerp(a, b, fy);
    }
} // namespace Game
