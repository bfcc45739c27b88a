#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "entity/Component.h"
#include "game/shell/Updatable.h"

namespace Entities
{
    class Entity;
}

namespace Game
{
    class BodyComponent;
    class BodyTrackingSubsystem;
    class CreatureHub;
    class GameClockSubsystem;
    class StateMachine;

    // A new non-negative number for an object that wants a fixed hash of its own; the same sequence
    // in every run, so that runs of a world repeat.
    int NextInstanceHash();

    // One of the wishes of a creature's mind. Each behaviour says how much it wants to act now (its
    // importance, 0 for not at all); the selector of the creature lets the most important one act and
    // tells it so through IsActive. A behaviour that is not active returns to its idle state.
    class CreatureBehaviour : public Entities::Component, public Updatable
    {
    public:
        // What the behaviour is doing, for debugging; empty unless a behaviour tells more.
        virtual std::string DebugText() const { return std::string(); }
        // Set only by the selector.
        virtual void IsActive(bool value) { isActive = value; }
        bool IsActive() const { return isActive; }
        virtual float Importance() const = 0;

        int UpdateOrder() const override { return 0; }

    protected:
        // A non-negative number fixed for the behaviour's lifetime and different from one behaviour to
        // the next, which spreads the periodic checks of many creatures over their period.
        int InstanceHash() const { return instanceHash; }

    private:
        bool isActive = false;
        int instanceHash = NextInstanceHash();
    };


    // The entity of the component, watched: it expires when the entity is destroyed.
    std::weak_ptr<Entities::Entity> WatchEntity(const Entities::Component* component);

    // A component of another entity that a behaviour keeps across updates: null once that entity has
    // been destroyed, so that no behaviour reads a creature that has gone.
    template <typename T>
    class ComponentRef
    {
    public:
        ComponentRef() = default;
        ComponentRef(T* value) { *this = value; }
        ComponentRef& operator=(T* value)
        {
            component = value;
            entity = WatchEntity(value);
            return *this;
        }
        T* Get() const { return component != nullptr && !entity.expired() ? component : nullptr; }
        operator T*() const { return Get(); }
        T* operator->() const { return Get(); }

    private:
        T* component = nullptr;
        std::weak_ptr<Entities::Entity> entity;
    };

    // The hub of the creature whose body this is, or null (a body of something else, or none).
    CreatureHub* HubOfBody(const BodyComponent* body);
    // Whether the hub is a player's.
    bool IsPlayerCreature(const CreatureHub& hub);
    // Of the creatures whose bodies are within the radius of the point across the ground, the one with
    // the highest score above 0 (the first of equal ones), or null; scratch holds the bodies found.
    CreatureHub* FindBestCreature(const BodyTrackingSubsystem& bodies, float x, float z, float radius,
                                  std::vector<BodyComponent*>& scratch, const std::function<float(CreatureHub*)>& score,
                                  float* bestScore = nullptr);
    // Whether the creature still lives in the world: its entity is in a container and its health is
    // above 0.
    bool IsLiveCreature(const CreatureHub& hub);

    // The game-time schedule of a behaviour whose machine steps a few times a second instead of every
    // update: a step is due once the game time reaches the next step's time; its length is the drawn
    // interval plus its lateness, capped at 0.1 s.
    struct BehaviourSteps
    {
        double NextStepTime = 0.0;
        float StepLength = 0.0f;

        // When a step is due: fixes its length from the drawn interval and the next step's time, and
        // answers true.
        bool Due(double gameTime, float interval)
        {
            if (gameTime < NextStepTime)
                return false;
            float late = static_cast<float>(gameTime - NextStepTime);
            StepLength = interval + (late < 0.1f ? late : 0.1f);
            NextStepTime = gameTime + StepLength;
            return true;
        }
    };

    // The names of the states that the machines of several behaviours share. Inactive is the idle
    // state, to which every behaviour that has one returns when it is no longer active.
    namespace BehaviourStates
    {
        inline constexpr const char* Inactive = "Inactive";
        inline constexpr const char* Move = "Move";
        inline constexpr const char* Stuck = "Stuck";
        inline constexpr const char* LookAround = "LookAround";
        inline constexpr const char* Flee = "Flee";
        inline constexpr const char* Pause = "Pause";
    } // namespace BehaviourStates

    // Adds the plain idle state to the behaviour's machine: nothing happens in it, and the machine
    // moves on to the state `next` as soon as the selector makes the behaviour active.
    void AddIdleState(StateMachine& machine, const CreatureBehaviour& behaviour, const char* next);
    // Adds the stuck state, which goes straight back to `next` (a walk that got stuck sets out anew).
    void AddStuckState(StateMachine& machine, const char* next);
    // One update of a machine that waits in its idle state while the behaviour is not active.
    void UpdateWhileActive(StateMachine& machine, const CreatureBehaviour& behaviour);

    // Lets the single most important behaviour of its creature act, or none while the creature is
    // dead or frozen in place. Keeps no state across saves: the first update after loading picks again.
    class BehaviourSelector : public Entities::Component, public Updatable
    {
    public:
        // Finds the hub (required) and every behaviour of the entity, in the entity's component order.
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;

        int UpdateOrder() const override { return 0; }
        void Update(float dt) override;

        const std::vector<CreatureBehaviour*>& Behaviours() const { return behaviours; }

    private:
        CreatureHub* hub = nullptr;
        std::vector<CreatureBehaviour*> behaviours;
    };
} // namespace Game
