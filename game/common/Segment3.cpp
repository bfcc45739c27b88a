#include "game/common/Segment3.h"

#include "engine/math/MathHelpers.h"
#include "engine/math/ValueText.h"

namespace Game
{
    using Engine::Vector3;

    namespace
    {
        float LineDistance(const Segment3& s, const Vector3& p, const Vector3& d)
        {
            Vector3 c = Vector3::Cross(p - s.Start, d);
            return Engine::MathHelpers::Sqrt(c.LengthSquared() / d.LengthSquared());
        }
    } // namespace

    float Segment3::Distance(const Vector3& p) const
    {
        Vector3 d = End - Start, a = Start - p, b = End - p;
        float ka = Vector3::Dot(a, d), kb = Vector3::Dot(b, d);
        if (ka * kb > 0.0f)
            return ka > 0.0f ? a.Length() : b.Length();
        if (d.LengthSquared() == 0.0f)
            return Vector3::Distance(p, Start);
        return LineDistance(*this, p, d);
    }

    Vector3 Segment3::NearestPoint(const Vector3& p) const
    {
        Vector3 d = End - Start, a = Start - p, b = End - p;
        float ka = Vector3::Dot(a, d), kb = Vector3::Dot(b, d);
        if (ka * kb > 0.0f)
            return ka > 0.0f ? Start : End;
        float length = d.Length();
        if (length == 0.0f)
            return Start;
        float h = LineDistance(*this, p, d);
        // Rounding can push h above |a| for a point on the perpendicular through Start.
        float along = Engine::MathHelpers::Sqrt(Engine::MathHelpers::Max(a.LengthSquared() - h * h, 0.0f));
        return Vector3::Lerp(Start, End, along / length);
    }

    std::string Segment3::ToString() const
    {
        return Engine::ValueText::Join(Start.X, Start.Y, Start.Z, End.X, End.Y, End.Z);
    }
} // namespace Game
