/*
 * Adds the sphere's type-erased equality and its text form; a std::any matches only when it holds
 * exactly a BoundingSphere, so an empty one compares unequal.
 */
#include "engine/math/BoundingSphere.h"

#include "engine/math/ValueText.h"

namespace Engine
{
    bool BoundingSphere::Equals(const std::any& other) const
    {
        const BoundingSphere* s = std::any_cast<BoundingSphere>(&other);
        return s != nullptr && Equals(*s);
    }

    std::string BoundingSphere::ToString() const
    {
        return ValueText::Format(ValueText::Two, {Center.ToString(), ValueText::Of(Radius)});
    }
} // namespace Engine
