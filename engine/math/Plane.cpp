/*
 * Builds a plane from three points, rescales planes to a unit normal, and compares and prints
 * them.
 */
#include "engine/math/Plane.h"

#include "engine/math/ValueText.h"

namespace Engine
{
    Plane::Plane(const Vector3& a, const Vector3& b, const Vector3& c)
        : Normal(Vector3::Normalize(Vector3::Cross(b - a, c - a)))
    {
        // Needs Normal already set: with Normal (0, 1, 0) and a = (0, 2, 0), D is -2.
        D = -Vector3::Dot(Normal, a);
    }

    bool Plane::Equals(const std::any& other) const
    {
        const Plane* p = std::any_cast<Plane>(&other);
        return p != nullptr && Equals(*p);
    }

    std::string Plane::ToString() const
    {
        return ValueText::Join(Normal.X, Normal.Y, Normal.Z, D);
    }

    Plane Plane::Normalize(const Plane& p)
    {
        float length = p.Normal.Length();
        // Negated so that NaN also lands here; length <= 0 would let it through.
        if (!(length > 0.0f))
            return Plane(Vector3::UnitX, 0.0f);
        float f = 1.0f / length;
        return Plane(p.Normal * f, p.D * f);
    }
} // namespace Engine
