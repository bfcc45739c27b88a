/*
 * Maps points between world space and pixels, and gives a viewport its hash and text. Both
 * directions share one row-vector transform that also yields w, and both divide by that w. Project
 * maps to pixels after the divide, while Unproject undoes the pixel mapping first and then goes
 * through the inverted matrix. The overloads taking three matrices multiply them and forward.
 */
#include "engine/graphics/Viewport.h"

#include "engine/math/Matrix.h"
#include "engine/math/ValueHash.h"
#include "engine/math/ValueText.h"
#include "engine/math/Vector3.h"

namespace Engine
{
    namespace
    {
        // The point as a row vector with w = 1, transformed; the fourth component is returned in w.
        Vector3 TransformPoint(const Vector3& s, const Matrix& m, float& w)
        {
            w = s.X * m.M14 + s.Y * m.M24 + s.Z * m.M34 + m.M44;
            return Vector3(s.X * m.M11 + s.Y * m.M21 + s.Z * m.M31 + m.M41, s.X * m.M12 + s.Y * m.M22 + s.Z * m.M32 + m.M42,
                s.X * m.M13 + s.Y * m.M23 + s.Z * m.M33 + m.M43);
        }
    }

    int Viewport::GetHashCode() const { return ValueHash::Combine(X, Y, Width, Height, MinDepth, MaxDepth); }

    std::string Viewport::ToString() const { return ValueText::Join(X, Y, Width, Height, MinDepth, MaxDepth); }

    Vector3 Viewport::Project(const Vector3& source, const Matrix& matrix) const
    {
        float w = 0.0f;
        Vector3 v = TransformPoint(source, matrix, w);
        v = Vector3(v.X / w, v.Y / w, v.Z / w);
        // Y is flipped because pixel rows grow downwards: with Y = 0 and Height = 600, v.Y = 1
        // gives row 0 and v.Y = -1 gives row 600.
        return Vector3((v.X + 1.0f) * 0.5f * static_cast<float>(Width) + static_cast<float>(X),
            (1.0f - v.Y) * 0.5f * static_cast<float>(Height) + static_cast<float>(Y), v.Z * (MaxDepth - MinDepth) + MinDepth);
    }

    Vector3 Viewport::Project(const Vector3& source, const Matrix& projection, const Matrix& view, const Matrix& world) const
    {
        // Points are row vectors, so the leftmost factor applies first: world, then view, then
        // projection.
        return Project(source, world * view * projection);
    }

    Vector3 Viewport::Unproject(const Vector3& source, const Matrix& matrix) const
    {
        Matrix inverse = Matrix::Invert(matrix);
        // Width, Height and the depth range are divisors here, so each must be non-zero.
        Vector3 n((source.X - static_cast<float>(X)) / static_cast<float>(Width) * 2.0f - 1.0f,
            -((source.Y - static_cast<float>(Y)) / static_cast<float>(Height) * 2.0f - 1.0f),
            (source.Z - MinDepth) / (MaxDepth - MinDepth));
        float w = 0.0f;
        Vector3 v = TransformPoint(n, inverse, w);
        return Vector3(v.X / w, v.Y / w, v.Z / w);
    }

    Vector3 Viewport::Unproject(const Vector3& source, const Matrix& projection, const Matrix& view, const Matrix& world) const
    {
        return Unproject(source, world * view * projection);
    }
}
