#pragma once

#include "engine/math/Rectangle.h"

#include <string>

namespace Engine
{
    struct Matrix;
    struct Vector3;

    // The part of the current render target a draw covers (pixels, origin at the top left, y down) and
    // how normalised depth maps into the depth buffer. Nothing is validated.
    struct Viewport
    {
        int X = 0;
        int Y = 0;
        int Width = 0;
        int Height = 0;
        float MinDepth = 0.0f;
        float MaxDepth = 0.0f;

        constexpr Viewport() = default;
        constexpr Viewport(int x, int y, int width, int height, float minDepth, float maxDepth)
            : X(x), Y(y), Width(width), Height(height), MinDepth(minDepth), MaxDepth(maxDepth)
        {
        }

        Rectangle Bounds() const { return Rectangle(X, Y, Width, Height); }
        float AspectRatio() const { return static_cast<float>(Width) / static_cast<float>(Height); }

        bool Equals(const Viewport& other) const
        {
            return X == other.X && Y == other.Y && Width == other.Width && Height == other.Height &&
                MinDepth == other.MinDepth && MaxDepth == other.MaxDepth;
        }
        int GetHashCode() const;
        std::string ToString() const;

        // World (or any) space to pixels: transform by the matrix, divide by w, map to the viewport.
        Vector3 Project(const Vector3& source, const Matrix& matrix) const;
        Vector3 Project(const Vector3& source, const Matrix& projection, const Matrix& view, const Matrix& world) const;
        // The inverse of Project for the same matrix.
        Vector3 Unproject(const Vector3& source, const Matrix& matrix) const;
        Vector3 Unproject(const Vector3& source, const Matrix& projection, const Matrix& view, const Matrix& world) const;

        friend bool operator==(const Viewport& a, const Viewport& b) { return a.Equals(b); }
        friend bool operator!=(const Viewport& a, const Viewport& b) { return !a.Equals(b); }
    };
}
