#pragma once

#include <cstddef>
#include <vector>

namespace Game
{
    // A flat grid of float samples, element (x, y, z) at x + y * SizeX + z * SizeX * SizeY, all 0 at
    // first. Coordinates are not checked: callers keep them inside the extents (for GetCorners and
    // Sample, the upper corner too).
    class SampleGrid3D
    {
    public:
        SampleGrid3D(int sizeX, int sizeY, int sizeZ);

        int SizeX() const { return sizeX; }
        int SizeY() const { return sizeY; }
        int SizeZ() const { return sizeZ; }
        float Get(int x, int y, int z) const { return Data[Index(x, y, z)]; }
        void Set(int x, int y, int z, float value) { Data[Index(x, y, z)] = value; }
        // The eight elements of the grid cell with lower corner (x, y, z): x varies fastest, then y,
        // then z.
        void GetCorners(int x, int y, int z, float& c0, float& c1, float& c2, float& c3, float& c4, float& c5,
                        float& c6, float& c7) const
        {
            const float* b = Data.data() + Index(x, y, z);
            c0 = b[0];
            c1 = b[1];
            c2 = b[sizeX];
            c3 = b[1 + sizeX];
            c4 = b[strideZ];
            c5 = b[1 + strideZ];
            c6 = b[sizeX + strideZ];
            c7 = b[1 + sizeX + strideZ];
        }
        // Trilinear interpolation: along x, then y, then z; at integral coordinates the element itself.
        float Sample(float x, float y, float z) const;

        std::vector<float> Data;

    private:
        std::size_t Index(int x, int y, int z) const { return static_cast<std::size_t>(x + y * sizeX + z * strideZ); }

        int sizeX;
        int sizeY;
        int sizeZ;
        int strideZ;
    };
} // namespace Game
