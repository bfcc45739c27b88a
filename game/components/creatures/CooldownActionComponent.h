#pragma once

#include "entity/Component.h"

namespace Game
{
    class CreatureHub;
    class WorldInfoSubsystem;

    // One action per cool-down period: asked to act, the creature turns its chase on whoever asked,
    // then either succeeds (the period is over: its first voice sound plays and the time is kept) or
    // fails with its hurt sound. The time of the last success is saved with the creature.
    class CooldownActionComponent : public Entities::Component
    {
    public:
        // Finds the world's time and the creature's hub (required); reads CooldownPeriod and
        // LastActionTime (negative: never).
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;
        void Save(Entities::ValueTree& values, Entities::EntityIdIndex& ids) override;

        bool IsCooldownOver() const;
        // The actor may be null; whether the action happened.
        bool TryAct(CreatureHub* actor);

        float CooldownPeriod() const { return cooldownPeriod; }
        double LastActionTime() const { return lastActionTime; }

    private:
        WorldInfoSubsystem* worldInfo = nullptr;
        CreatureHub* creature = nullptr;
        float cooldownPeriod = 0.0f;
        double lastActionTime = -1.0;
    };
} // namespace Game
