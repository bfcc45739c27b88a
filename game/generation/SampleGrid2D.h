#pragma once

#include <cstddef>
#include <vector>

namespace Game
{
    // A flat grid of float samples, element (x, y) at x + y * SizeX, all 0 at first. Coordinates are
    // not checked: callers keep them inside the extents (for Sample, the upper neighbours too).
    class SampleGrid2D
    {
    public:
        SampleGrid2D(int sizeX, int sizeY);

        int SizeX() const { return sizeX; }
        int SizeY() const { return sizeY; }
        float Get(int x, int y) const { return Data[Index(x, y)]; }
        void Set(int x, int y, float value) { Data[Index(x, y)] = value; }
        // Bilinear interpolation; at integral coordinates the element itself.
        float Sample(float x, float y) const;

        std::vector<float> Data;

    private:
        std::size_t Index(int x, int y) const { return static_cast<std::size_t>(x + y * sizeX); }

        int sizeX;
        int sizeY;
    };
} // namespace Game
