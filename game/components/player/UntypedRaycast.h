#pragma once

#include "engine/math/Ray3.h"

#include <any>
#include <cstdint>

namespace Game
{
    // What the player's components need of a ray cast through the world: the first hit as a value
    // whose type tells what was hit (a terrain hit, a body hit, ...), or an empty value when the ray
    // met nothing. The callers pass mode 0 or 2 and three true flags; what they select is the
    // implementer's business.
    class IUntypedRaycaster
    {
    public:
        virtual ~IUntypedRaycaster() = default;
        virtual std::any UntypedRaycast(Engine::Ray3 ray, int32_t mode, bool flag1, bool flag2, bool flag3) = 0;
    };
} // namespace Game
