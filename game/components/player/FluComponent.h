#pragma once

#include "entity/Component.h"

namespace Game
{
    // The player's flu. For now the time spent cold and the seconds of flu left, which it saves and
    // which colour the health bar; catching it and its fits come with the player's condition.
    class FluComponent : public Entities::Component
    {
    public:
        float ChillTime() const { return chillTime; }
        void ChillTime(float value) { chillTime = value; }
        float FluTime() const { return fluTime; }
        void FluTime(float value) { fluTime = value; }
        bool HasFlu() const { return fluTime > 0.0f; }

        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;
        void Save(Entities::ValueTree& values, Entities::EntityIdIndex& ids) override;

    private:
        float chillTime = 0.0f;
        float fluTime = 0.0f;
    };
} // namespace Game
