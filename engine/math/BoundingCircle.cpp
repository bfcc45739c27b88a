/*
 * Compares a circle with a type-erased value, which is unequal unless it holds a BoundingCircle,
 * and writes the centre and radius as text.
 */
#include "engine/math/BoundingCircle.h"

#include "engine/math/ValueText.h"

namespace Engine
{
    bool BoundingCircle::Equals(const std::any& other) const
    {
        const BoundingCircle* c = std::any_cast<BoundingCircle>(&other);
        return c != nullptr && Equals(*c);
    }

    std::string BoundingCircle::ToString() const
    {
        return ValueText::Format(ValueText::Two, {Center.ToString(), ValueText::Of(Radius)});
    }
} // namespace Engine
