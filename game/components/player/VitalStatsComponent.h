#pragma once

#include "entity/Component.h"

namespace Game
{
    // The player's five vital statistics: Food, Stamina, Sleep and Wetness (0..1) and the body's
    // Temperature (0..24, 12 comfortable). For now it keeps and saves them, and the interface shows
    // Food and Temperature; draining them, their warnings and their effects come with the player's
    // condition.
    class VitalStatsComponent : public Entities::Component
    {
    public:
        float Food() const { return food; }
        void Food(float value);
        float Stamina() const { return stamina; }
        void Stamina(float value);
        float Sleep() const { return sleep; }
        void Sleep(float value);
        float Temperature() const { return temperature; }
        void Temperature(float value);
        float Wetness() const { return wetness; }
        void Wetness(float value);

        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;
        void Save(Entities::ValueTree& values, Entities::EntityIdIndex& ids) override;

    private:
        float food = 1.0f;
        float stamina = 1.0f;
        float sleep = 1.0f;
        float temperature = 12.0f;
        float wetness = 0.0f;
    };
} // namespace Game
