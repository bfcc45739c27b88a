/*
 * Measures points against a 3-D segment through the shared templates, supplying the distance to
 * the infinite line that they ask for when the point lies between the ends.
 */
#include "game/common/Segment3.h"

#include "game/common/SegmentDetail.h"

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
            // Dividing the squares first needs a single square root. d must not be zero; the
            // templates return before calling this for a zero-length segment.
            return Engine::MathHelpers::Sqrt(c.LengthSquared() / d.LengthSquared());
        }
    } // namespace

    float Segment3::Distance(const Vector3& p) const
    {
        return Detail::SegmentDistance(Start, End, p,
                                       [this](const Vector3& q, const Vector3& d) { return LineDistance(*this, q, d); });
    }

    Vector3 Segment3::NearestPoint(const Vector3& p) const
    {
        return Detail::SegmentNearestPoint(Start, End, p,
                                           [this](const Vector3& q, const Vector3& d) { return LineDistance(*this, q, d); });
    }

    std::string Segment3::ToString() const
    {
        return Engine::ValueText::Join(Start.X, Start.Y, Start.Z, End.X, End.Y, End.Z);
    }
} // namespace Game
