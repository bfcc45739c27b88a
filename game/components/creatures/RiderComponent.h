#pragma once

#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "entity/Component.h"
#include "game/shell/Updatable.h"

namespace Game
{
    class BodyComponent;
    class BodyTrackingSubsystem;
    class CreatureHub;
    class MountComponent;
    class TerrainSubsystem;

    // Lets a creature (the player above all) get on something to ride and off it again. Riding is
    // the body's parent link to the mount's body: this component moves the parent offset and its
    // rotation from where the rider stood to the seat (getting on) or from the seat to the place
    // beside the mount (getting off) over a short transition, and keeps the rider in the seat while
    // riding. Nothing is saved: the body's saved parent link brings a rider back mounted.
    class RiderComponent : public Entities::Component, public Updatable
    {
    public:
        static constexpr float SearchRadius = 2.5f;
        static constexpr float TransitionSpeed = 8.0f;
        static constexpr float TransitionTimeLimit = 0.75f;
        static constexpr float SeatTolerance = 0.16f;
        static constexpr float DisconnectTimeLimit = 0.1f;

        // Finds the body tracking, the terrain and the hub (all required); reads "RiderOffset".
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;

        int UpdateOrder() const override { return 0; }
        void Update(float dt) override;

        CreatureHub* Hub() const { return hub; }
        void Hub(CreatureHub* value) { hub = value; }
        Engine::Vector3 RiderOffset() const { return riderOffset; }
        void RiderOffset(const Engine::Vector3& value) { riderOffset = value; }
        bool InTransition() const { return inTransition; }
        bool IsDismounting() const { return isDismounting; }
        Engine::Vector3 TargetOffset() const { return targetOffset; }
        Engine::Quaternion TargetRotation() const { return targetRotation; }

        // What the rider sits on (its body is the parent of the rider's), or null.
        MountComponent* Mount() const;
        // Of the mounts within reach, the one that suits best (the first of equal ones), or null.
        MountComponent* FindNearestMount();
        // How well the mount suits: the distance short of maxDistance from the eyes to its seat while
        // the seat lies ahead and the mount stands nearly still, else 0.
        float ScoreMount(const MountComponent& mount, float maxDistance) const;
        // Nothing while a transition runs or the rider sits on something already.
        void StartMounting(MountComponent& mount);
        // Nothing while a transition runs or the rider sits on nothing. Gets off to the free side.
        void StartDismounting();

    private:
        BodyTrackingSubsystem* bodyTracking = nullptr;
        TerrainSubsystem* terrain = nullptr;
        CreatureHub* hub = nullptr;
        std::vector<BodyComponent*> nearbyBodies;
        Engine::Vector3 riderOffset;
        float transitionTime = 0.0f;
        bool inTransition = false;
        bool isDismounting = false;
        Engine::Vector3 targetOffset;
        Engine::Quaternion targetRotation = Engine::Quaternion::Identity;
        float disconnectTime = 0.0f;
    };
} // namespace Game
