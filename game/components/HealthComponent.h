#pragma once

#include "entity/Component.h"

namespace Game
{
    // A creature's health. For now only the value itself (0..1, exactly 0 counts as dead), which the
    // game clock reads; injuries, healing and death come with the creatures.
    class HealthComponent : public Entities::Component
    {
    public:
        float Health() const { return health; }
        void Health(float value) { health = value; }

    private:
        float health = 1.0f;
    };
} // namespace Game
