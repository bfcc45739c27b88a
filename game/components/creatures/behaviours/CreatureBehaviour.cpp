/*
 * Holds the tools that creature behaviours share and the selector that decides which of them acts.
 * On each update the selector compares the importance every behaviour reports and moves the active
 * flag to the winner. The state machine helpers read that flag to leave the idle state or fall
 * back to it, so the flag is the only link between the selector and a behaviour's own machine. The
 * other functions find, score and check creatures through their bodies, hubs and entities.
 */
#include "game/components/creatures/behaviours/CreatureBehaviour.h"

#include "entity/Entity.h"
#include "game/common/StateMachine.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/creatures/HealthComponent.h"
#include "game/components/player/PlayerComponent.h"
#include "game/subsystems/world/BodyTrackingSubsystem.h"

#include <atomic>
#include <cstdint>

namespace Game
{
    int NextInstanceHash()
    {
        // Consecutive numbers spread over the range by a multiplicative hash.
        static std::atomic<std::uint32_t> counter{0};
        std::uint32_t n = counter.fetch_add(1, std::memory_order_relaxed);
        // The multiplier is odd, so different counts give different products modulo 2^32; the
        // shift drops the lowest bit so that the result fits a non-negative int. Counts 0, 1 and 2
        // give 0, 1327217880 and 506952113.
        return static_cast<int>((n * 2654435761u) >> 1);
    }

    // With no component or no owning entity the result is an empty pointer, which counts as
    // expired, so a ComponentRef holding it reads as null.
    std::weak_ptr<Entities::Entity> WatchEntity(const Entities::Component* component)
    {
        if (component == nullptr || component->Entity() == nullptr)
            return {};
        return component->Entity()->weak_from_this();
    }

    CreatureHub* HubOfBody(const BodyComponent* body)
    {
        return body != nullptr ? body->Hub() : nullptr;
    }

    bool IsPlayerCreature(const CreatureHub& hub)
    {
        return hub.IsPlayer();
    }

    // The score must itself turn down unsuitable creatures, the asking one included, by giving 0
    // or less. Scores of 0, 3 and 3 return the second creature and a best score of 3; when none is
    // above 0, the result is null and the best score 0.
    CreatureHub* FindBestCreature(const BodyTrackingSubsystem& bodies, float x, float z, float radius,
                                  std::vector<BodyComponent*>& scratch, const std::function<float(CreatureHub*)>& score,
                                  float* bestScore)
    {
        scratch.clear();
        bodies.FindBodiesAroundPoint(Engine::Vector2(x, z), radius, scratch);
        CreatureHub* best = nullptr;
        float top = 0.0f;
        for (BodyComponent* body : scratch)
            if (CreatureHub* candidate = HubOfBody(body))
            {
                float s = score(candidate);
                if (s > top)
                {
                    best = candidate;
                    top = s;
                }
            }
        if (bestScore != nullptr)
            *bestScore = top;
        return best;
    }

    bool IsLiveCreature(const CreatureHub& hub)
    {
        return hub.Entity() != nullptr && hub.Entity()->IsAddedToContainer() && hub.Health() != nullptr &&
               hub.Health()->Health() > 0.0f;
    }

    void BehaviourSelector::Load(Entities::ValueTree&, Entities::IdEntityIndex&)
    {
        hub = Entity()->FindComponent<CreatureHub>(true);
        // Emptied first so that loading again does not list a behaviour twice.
        behaviours.clear();
        for (CreatureBehaviour* behaviour : Entity()->FindComponents<CreatureBehaviour>())
            behaviours.push_back(behaviour);
    }

    void BehaviourSelector::Update(float)
    {
        CreatureBehaviour* best = nullptr;
        // For a dead or frozen creature best stays null, and the last loop then switches off
        // whichever behaviour was active.
        if (hub->Health()->Health() > 0.0f && !hub->Body()->IsFrozenInIce())
        {
            // Strictly greater: the earlier behaviour keeps a tie, and NaN never wins.
            float bestImportance = 0.0f;
            for (CreatureBehaviour* behaviour : behaviours)
            {
                float importance = behaviour->Importance();
                if (importance > bestImportance)
                {
                    best = behaviour;
                    bestImportance = importance;
                }
            }
        }
        // A setter is called only when the flag changes.
        for (CreatureBehaviour* behaviour : behaviours)
        {
            bool active = behaviour->IsActive();
            if (behaviour == best && !active)
                behaviour->IsActive(true);
            else if (behaviour != best && active)
                behaviour->IsActive(false);
        }
    }

    // The lambda keeps references to the machine and the behaviour and the bare pointer next, so
    // all of them must stay valid as long as the state can run; a string constant suits next.
    void AddIdleState(StateMachine& machine, const CreatureBehaviour& behaviour, const char* next)
    {
        machine.AddState(BehaviourStates::Inactive, nullptr,
                         [&machine, &behaviour, next]
                         {
                             if (behaviour.IsActive())
                                 machine.TransitionTo(next);
                         });
    }

    void AddStuckState(StateMachine& machine, const char* next)
    {
        machine.AddState(BehaviourStates::Stuck, [&machine, next] { machine.TransitionTo(next); });
    }

    void UpdateWhileActive(StateMachine& machine, const CreatureBehaviour& behaviour)
    {
        // An inactive behaviour's machine is not stepped. The idle state's check therefore first
        // runs once the flag is set, and moves on in that same update.
        if (!behaviour.IsActive())
            machine.TransitionTo(BehaviourStates::Inactive);
        else
            machine.Update();
    }
} // namespace Game
