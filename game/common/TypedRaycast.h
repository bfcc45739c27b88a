#pragma once

#include "game/components/player/UntypedRaycast.h"

#include <optional>

namespace Game
{
    // Casts the ray once through the owner's untyped ray cast and hands back the hit when it is of
    // type R; no hit, or a hit of another type, gives an empty value.
    template <typename R>
    std::optional<R> TypedRaycast(IUntypedRaycaster& owner, Engine::Ray3 ray, int32_t mode, bool flag1, bool flag2,
                                  bool flag3)
    {
        std::any result = owner.UntypedRaycast(ray, mode, flag1, flag2, flag3);
        if (const R* typed = std::any_cast<R>(&result))
            return *typed;
        return std::nullopt;
    }
} // namespace Game
