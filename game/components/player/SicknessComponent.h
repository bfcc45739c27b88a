#pragma once

#include "entity/Component.h"

namespace Game
{
    // The player's food sickness. For now the seconds of sickness left (sick while above 0), which
    // it saves and which colour the health bar; catching it, its course and vomiting come with the
    // player's condition.
    class SicknessComponent : public Entities::Component
    {
    public:
        float SicknessTime() const { return sicknessTime; }
        void SicknessTime(float value) { sicknessTime = value; }
        bool IsSick() const { return sicknessTime > 0.0f; }
        bool IsVomiting() const { return isVomiting; }

        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;
        void Save(Entities::ValueTree& values, Entities::EntityIdIndex& ids) override;

    private:
        float sicknessTime = 0.0f;
        bool isVomiting = false;
    };
} // namespace Game
