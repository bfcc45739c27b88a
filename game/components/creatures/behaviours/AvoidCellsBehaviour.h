#pragma once

#include <optional>

#include "engine/math/RandomGenerator.h"
#include "engine/math/Vector3.h"
#include "game/common/StateMachine.h"
#include "game/components/creatures/behaviours/CreatureBehaviour.h"

namespace Game
{
    class LocomotionComponent;
    class MarkedCellsSubsystem;
    class SkySubsystem;

    // Keeps the creature away from the marked cells (fires and campfires): once a second it finds the
    // most threatening one within its day or night range; within half the range it hops 6 to 8 away
    // from it, farther off it now and then walks sideways around it, looking at it.
    class AvoidCellsBehaviour : public CreatureBehaviour
    {
    public:
        // Finds the clock, the sky, the marked cells, the hub and the locomotion (required) and reads
        // DayRange and NightRange.
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;
        void Update(float) override { machine.Update(); }
        float Importance() const override { return importance; }
        // The rest left, while it rests.
        std::string DebugText() const override;

        // 1 at the cell, 0 at the range and beyond (and with a range of 0).
        float ScoreCell(const Engine::Vector3& p) const;
        std::optional<Engine::Vector3> FindBestCell(float& score) const;

        std::optional<Engine::Vector3> Target() const { return target; }
        float CircleSign() const { return circleSign; }
        const std::string& StateName() const { return machine.CurrentStateName(); }

    private:
        void UpdateInactive();
        Engine::Vector3 HopFrom(const Engine::Vector3& direction);

        GameClockSubsystem* clock = nullptr;
        SkySubsystem* sky = nullptr;
        MarkedCellsSubsystem* cells = nullptr;
        CreatureHub* hub = nullptr;
        LocomotionComponent* locomotion = nullptr;
        StateMachine machine;
        Engine::RandomGenerator random;
        float importance = 0.0f;
        float dayRange = 0.0f;
        float nightRange = 0.0f;
        std::optional<Engine::Vector3> target;
        float circleSign = 1.0f;
        float checkOffset = 0.0f;
        double restUntil = 0.0;
    };
} // namespace Game
