/*
 * Moves a rider between standing free and sitting on a mount by parenting its body to the mount's
 * body and blending the parent offset. StartMounting links the bodies at once and StartDismounting
 * keeps the link; both only set a target, which Update then approaches and finishes. Outside a
 * transition, Update holds the rider in the seat and starts a dismount when the rider is pushed
 * out of place or either creature has no health left. Mount is derived from the parent link each
 * time, so that link is the one record of who rides what.
 */
#include "game/components/creatures/RiderComponent.h"

#include <cmath>
#include <numbers>

#include "engine/math/Matrix.h"
#include "engine/math/Vector2.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "entity/ValueTree.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/body/BodyMotionComponent.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/creatures/HealthComponent.h"
#include "game/components/creatures/MountComponent.h"
#include "game/components/models/CreatureModelComponent.h"
#include "game/subsystems/world/BodyTrackingSubsystem.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/worlds/WorldLimits.h"

namespace Game
{
    using Engine::Quaternion;
    using Engine::Vector3;

    void RiderComponent::Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities)
    {
        Component::Load(values, entities);
        bodyTracking = Container()->FindSubsystem<BodyTrackingSubsystem>(true);
        terrain = Container()->FindSubsystem<TerrainSubsystem>(true);
        hub = Entity()->FindComponent<CreatureHub>(true);
        riderOffset = values.GetBoundedVector3("RiderOffset", -WorldLimits::MaxBoxSize, WorldLimits::MaxBoxSize);
    }

    MountComponent* RiderComponent::Mount() const
    {
        // A parent body whose entity has no MountComponent counts as no mount.
        BodyComponent* parent = hub->Body()->ParentBody();
        return parent != nullptr ? parent->Entity()->FindComponent<MountComponent>(false) : nullptr;
    }

    MountComponent* RiderComponent::FindNearestMount()
    {
        nearbyBodies.clear();
        Vector3 own = hub->Body()->Position();
        bodyTracking->FindBodiesAroundPoint(Engine::Vector2(own.X, own.Z), SearchRadius, nearbyBodies);
        MountComponent* best = nullptr;
        // Starting at zero with a strict comparison means a mount that scores 0 is never picked,
        // and the first of equal ones stays.
        float bestScore = 0.0f;
        for (BodyComponent* body : nearbyBodies)
        {
            Vector3 p = body->Position();
            // This test is horizontal only; the height difference comes in with the distance from
            // eye to seat in ScoreMount.
            if (Engine::Vector2::Distance(Engine::Vector2(p.X, p.Z), Engine::Vector2(own.X, own.Z)) > SearchRadius)
                continue;
            auto* mount = body->Entity()->FindComponent<MountComponent>(false);
            if (mount == nullptr || mount->Entity() == Entity())
                continue;
            float score = ScoreMount(*mount, SearchRadius);
            if (score > bestScore)
            {
                best = mount;
                bestScore = score;
            }
        }
        // The list is a member so that its storage is reused; emptying it leaves no body pointers
        // behind between calls.
        nearbyBodies.clear();
        return best;
    }

    float RiderComponent::ScoreMount(const MountComponent& mount, float maxDistance) const
    {
        const BodyComponent* body = mount.Body();
        if (body->Velocity().LengthSquared() >= 1.0f)
            return 0.0f;
        // The seat is given in the mount's frame, so it is turned by the mount's rotation before
        // the position is added.
        Vector3 seat = body->Position() + Vector3::Transform(mount.RiderPosition(), body->Rotation());
        CreatureModelComponent* model = hub->CreatureModel();
        Vector3 d = seat - model->EyePosition();
        float distance = d.Length();
        if (distance >= maxDistance)
            return 0.0f;
        Vector3 look = Engine::Matrix::CreateFromQuaternion(model->EyeRotation()).Forward();
        // A cosine of 0.33 admits seats up to about 70 degrees off the line of sight. The negated
        // form also turns away a NaN, which a plain "<=" would let through.
        if (!(Vector3::Dot(Vector3::Normalize(d), look) > 0.33f))
            return 0.0f;
        // A seat 1 away with a maximum of 2.5 scores 1.5, so nearer seats win.
        return maxDistance - distance;
    }

    void RiderComponent::StartMounting(MountComponent& mount)
    {
        if (inTransition || Mount() != nullptr)
            return;
        inTransition = true;
        transitionTime = 0.0f;
        isDismounting = false;
        BodyComponent* body = hub->Body();
        BodyComponent* parent = mount.Body();
        // Linked before the transition starts, so Mount already returns this mount while the rider
        // is still getting on.
        body->ParentBody(parent);
        // Where the rider stands now, in the mount's frame, so that getting on starts without a jump.
        Quaternion inverse = Quaternion::Conjugate(parent->Rotation());
        body->ParentOffset(Vector3::Transform(body->Position() - parent->Position(), inverse));
        body->ParentOffsetRotation(body->Rotation() * inverse);
        targetOffset = mount.RiderPosition() + riderOffset;
        // Identity in the mount's frame: the rider ends up facing the way the mount does.
        targetRotation = Quaternion::Identity;
        if (BodyMotionComponent* motion = hub->BodyMotion())
            motion->IsCreativeFlying(false);
    }

    void RiderComponent::StartDismounting()
    {
        MountComponent* mount = Mount();
        if (inTransition || mount == nullptr)
            return;
        BodyComponent* body = hub->Body();
        float side = 0.0f;
        // A width of zero or less skips the side search, and the rider then gets off with no
        // sideways shift and no turn.
        float w = mount->DismountOffset().X;
        if (w > 0.0f)
        {
            // The rays reach half a unit past the landing place. With w 0.75, a left hit at 0.4
            // and a right hit at 0.9, right is farther and side becomes min(0.9, 0.75) = 0.75. A
            // left ray that hits nothing wins outright, and equal hits go right.
            float reach = w + 0.5f;
            Engine::BoundingBox box = body->BoundingBox();
            Vector3 centre = 0.5f * (box.Min + box.Max);
            Vector3 right = body->Matrix().Right();
            auto left = terrain->Raycast(centre, centre - reach * right, false, true, nullptr);
            auto rightHit = terrain->Raycast(centre, centre + reach * right, false, true, nullptr);
            if (!left)
                side = -w;
            else if (!rightHit)
                side = w;
            else if (left->Distance > rightHit->Distance)
                side = -std::min(left->Distance, w);
            else
                side = std::min(rightHit->Distance, w);
        }
        inTransition = true;
        transitionTime = 0.0f;
        isDismounting = true;
        targetOffset =
            mount->RiderPosition() + riderOffset + Vector3(side, mount->DismountOffset().Y, mount->DismountOffset().Z);
        // The rider turns 60 degrees, with the sign of the chosen side.
        float turn = side > 0.0f ? 1.0f : side < 0.0f ? -1.0f : 0.0f;
        targetRotation =
            Quaternion::CreateFromAxisAngle(Vector3(0.0f, 1.0f, 0.0f), turn * std::numbers::pi_v<float> / 3.0f);
    }

    void RiderComponent::Update(float dt)
    {
        BodyComponent* body = hub->Body();
        if (inTransition)
        {
            // Each step covers a share of what is left: at dt 0.02 the factor is 0.16, so 84
            // percent of the gap remains. Such a blend only nears its target, hence the distance
            // threshold and the time limit below.
            body->ParentOffset(Vector3::Lerp(body->ParentOffset(), targetOffset, TransitionSpeed * dt));
            body->ParentOffsetRotation(
                Quaternion::Slerp(body->ParentOffsetRotation(), targetRotation, TransitionSpeed * dt));
            transitionTime += dt;
            if (Vector3::Distance(body->ParentOffset(), targetOffset) < 0.01f || transitionTime > TransitionTimeLimit)
            {
                inTransition = false;
                if (isDismounting)
                {
                    if (BodyComponent* parent = body->ParentBody())
                    {
                        // The mount's velocity is taken over before the link is cut, so the rider
                        // leaves moving along with it.
                        body->Velocity(parent->Velocity());
                        body->ParentBody(nullptr);
                    }
                }
                else
                {
                    // The time limit can end the blend short of the seat, so the last bit is set
                    // exactly.
                    body->ParentOffset(targetOffset);
                    body->ParentOffsetRotation(targetRotation);
                    // Clears what an earlier ride may have left, which would otherwise count
                    // towards throwing the rider off.
                    disconnectTime = 0.0f;
                }
            }
        }
        // Asked again after the transition code, because a dismount that has just finished has
        // removed the parent.
        MountComponent* mount = Mount();
        if (mount == nullptr || inTransition)
            return;
        BodyComponent* parent = body->ParentBody();
        Vector3 expected = parent->Position() + Vector3::Transform(body->ParentOffset(), parent->Rotation());
        // Only unbroken time out of place counts. At dt 0.04 the third such update in a row
        // reaches 0.12 and passes the 0.1 limit, while one update within tolerance starts the
        // count afresh.
        if (Vector3::Distance(body->Position(), expected) > SeatTolerance)
            disconnectTime += dt;
        else
            disconnectTime = 0.0f;
        HealthComponent* mountHealth = mount->Entity()->FindComponent<HealthComponent>(false);
        HealthComponent* ownHealth = hub->Health();
        if (disconnectTime > DisconnectTimeLimit || (mountHealth != nullptr && mountHealth->Health() <= 0.0f) ||
            (ownHealth != nullptr && ownHealth->Health() <= 0.0f))
            StartDismounting();
        // Still done when a dismount has just begun: that call changed only the targets, so the
        // blend starts from the seat on the next update.
        body->ParentOffset(mount->RiderPosition() + riderOffset);
        body->ParentOffsetRotation(Quaternion::Identity);
    }
} // namespace Game
