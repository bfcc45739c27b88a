/*
 * Allocates a zeroed float volume and reads it at fractional positions by seven nested linear
 * blends over the eight elements around the point.
 */
#include "game/generation/SampleGrid3D.h"

#include "engine/math/MathHelpers.h"

namespace Game
{
    // Data is declared first and so is initialised first; the sizes in its initialiser are the
    // parameters, not the members, which are still unset then. Widening before multiplying keeps
    // the element count out of int range limits.
    SampleGrid3D::SampleGrid3D(int sizeX, int sizeY, int sizeZ)
        : Data(static_cast<std::size_t>(sizeX) * static_cast<std::size_t>(sizeY) * static_cast<std::size_t>(sizeZ),
               0.0f),
          sizeX(sizeX), sizeY(sizeY), sizeZ(sizeZ), strideZ(sizeX * sizeY)
    {
    }

    float SampleGrid3D::Sample(float x, float y, float z) const
    {
        using Engine::MathHelpers;
        int x0 = static_cast<int>(MathHelpers::Floor(x));
        int x1 = static_cast<int>(MathHelpers::Ceiling(x));
        int y0 = static_cast<int>(MathHelpers::Floor(y));
        int y1 = static_cast<int>(MathHelpers::Ceiling(y));
        int z0 = static_cast<int>(MathHelpers::Floor(z));
        int z1 = static_cast<int>(MathHelpers::Ceiling(z));
        float fx = x - static_cast<float>(x0);
        float fy = y - static_cast<float>(y0);
        float fz = z - static_cast<float>(z0);
        // In the names a00 to a11 the first digit is the y side and the second the z side, so a10
        // lies at y1, z0.
        float a00 = MathHelpers::Lerp(Get(x0, y0, z0), Get(x1, y0, z0), fx);
        float a10 = MathHelpers::Lerp(Get(x0, y1, z0), Get(x1, y1, z0), fx);
        float a01 = MathHelpers::Lerp(Get(x0, y0, z1), Get(x1, y0, z1), fx);
        float a11 = MathHelpers::Lerp(Get(x0, y1, z1), Get(x1, y1, z1), fx);
        float b0 = MathHelpers::Lerp(a00, a10, fy);
        float b1 = MathHelpers::Lerp(a01, a11, fy);
        return MathHelpers::Lerp(b0, b1, fz);
    }
} // namespace Game
