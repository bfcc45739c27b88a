/*
 * Animates a swimming body with a two-joint tail and an optional jaw. Update turns the swim, turn,
 * bend, dig, attack and feed orders into phases and a tail bend, clears the one-shot orders and
 * then runs the base update. AnimateCreature reads that state and poses the bones, with separate
 * paths for frozen and dead creatures. Orders have to be repeated before each update to stay in
 * force.
 */
#include "game/components/models/CreatureModelB.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/Model.h"
#include "engine/math/MathHelpers.h"
#include "engine/math/Matrix.h"
#include "entity/ValueTree.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/body/BodyMotionComponent.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/creatures/HealthComponent.h"
#include "game/worlds/WorldLimits.h"

namespace Game
{
    using Engine::MathHelpers;
    using Engine::Matrix;
    using Engine::Vector3;

    namespace
    {

        // One full sine cycle for each whole step of x, so phases can be given in cycles.
        float Wave(float x)
        {
            return MathHelpers::Sin(2.0f * MathHelpers::Pi * x);
        }

        float Clamp1(float v)
        {
            return std::clamp(v, -1.0f, 1.0f);
        }

        // A turn about Z then one about X, leaving out a turn whose angle is exactly 0.
        Matrix Bend(float aboutZ, float aboutX)
        {
            if (aboutZ == 0.0f)
                return aboutX == 0.0f ? Matrix::Identity : Matrix::CreateRotationX(aboutX);
            if (aboutX == 0.0f)
                return Matrix::CreateRotationZ(aboutZ);
            return Matrix::CreateRotationZ(aboutZ) * Matrix::CreateRotationX(aboutX);
        }
    } // namespace

    void CreatureModelB::Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities)
    {
        CreatureModelComponent::Load(values, entities);
        IsTailVertical = values.GetValue<bool>("IsTailVertical");
        SwimAnimationSpeed = values.GetBoundedValue("SwimAnimationSpeed", -WorldLimits::MaxFactor, WorldLimits::MaxFactor);
    }

    void CreatureModelB::SetModel(const std::shared_ptr<Engine::Model>& value)
    {
        CreatureModelComponent::SetModel(value);
        // A null model clears every bone. The jaw is looked up as optional, so each later use of
        // it tests the pointer.
        bodyBone = value ? value->FindBone("Body", true) : nullptr;
        tail1Bone = value ? value->FindBone("Tail1", true) : nullptr;
        tail2Bone = value ? value->FindBone("Tail2", true) : nullptr;
        jawBone = value ? value->FindBone("Jaw", false) : nullptr;
    }

    Engine::Vector3 CreatureModelB::CalculateEyePosition() const
    {
        const BodyComponent& body = *Hub()->Body();
        Matrix m = body.Matrix();
        Vector3 size = body.BoxSize();
        // Measured along the body's own axes, so the eye follows its tilt: a box 1 high and 2 long
        // puts it 1 up and 0.9 ahead of the position.
        return body.Position() + m.Up() * (1.0f * size.Y) + m.Forward() * (0.45f * size.Z);
    }

    void CreatureModelB::Update(float dt)
    {
        const BodyMotionComponent& motion = *Hub()->BodyMotion();
        const float turnSpeed = motion.TurnSpeed();
        std::optional<Vector3> swim = motion.LastSwimOrder();
        float phase = MovementAnimationPhase();
        if (swim && *swim != Vector3(0.0f, 0.0f, 0.0f))
        {
            // A swim order of about full length strokes 1.75 times as fast.
            float factor = swim->LengthSquared() > 0.99f ? 1.75f : 1.0f;
            // The wrap is at a whole number of cycles, so the sine of the phase carries on across
            // it, while the value stays small enough for float steps to count.
            phase = MathHelpers::Remainder(phase + SwimAnimationSpeed * factor * dt, 1000.0f);
        }
        else
            // Hanging in the water, the tail keeps a slow stroke.
            phase = MathHelpers::Remainder(phase + 0.15f * SwimAnimationSpeed * dt, 1000.0f);
        MovementAnimationPhase(phase);

        // A bend order takes effect at once on one axis and zeroes the other. Without one, X eases
        // towards the opposite of the last turn; Saturate limits the step to the remaining gap, so
        // a long frame cannot overshoot.
        if (bendOrder)
            tailBend = IsTailVertical ? Engine::Vector2(0.0f, *bendOrder) : Engine::Vector2(*bendOrder, 0.0f);
        else
            tailBend.X += MathHelpers::Saturate(2.0f * turnSpeed * dt) * (-motion.LastTurnOrder().X - tailBend.X);

        // Sinking closes the gap at a rate of 1.5 per second and rising at 5, each limited to the
        // whole gap.
        if (digInOrder > digInDepth)
        {
            float step = (digInOrder - digInDepth) * std::min(1.5f * dt, 1.0f);
            digInDepth += step;
            // The tail beats with the depth gained rather than with time: sinking by 0.5 adds 10
            // cycles, and the beating fades as the depth is reached.
            digInTailPhase += 20.0f * step;
        }
        else if (digInOrder < digInDepth)
            digInDepth += (digInOrder - digInDepth) * std::min(5.0f * dt, 1.0f);

        // Lowered at each update, so the hit flag stands for a single update per stroke.
        IsAttackHitMoment(false);
        if (AttackOrder() || FeedOrder())
        {
            if (AttackOrder())
                bitePhase = MathHelpers::Remainder(bitePhase + 0.33f * turnSpeed * dt, 1.0f);
            float old = attackPhase;
            attackPhase = MathHelpers::Remainder(attackPhase + turnSpeed * dt, 1.0f);
            // Comparing the phase before and after the step finds the crossing whatever the frame
            // time: 0.48 to 0.52 hits, 0.52 to 0.56 does not. Feeding moves the same phase but
            // raises no hit.
            if (AttackOrder() && old < 0.5f && attackPhase >= 0.5f)
                IsAttackHitMoment(true);
        }
        else
        {
            // Each running phase finishes its stroke and comes to rest at 0.
            if (bitePhase != 0.0f)
                bitePhase = MathHelpers::Remainder(std::min(bitePhase + 0.33f * turnSpeed * dt, 1.0f), 1.0f);
            // Stopping at exactly 1 lets the remainder give 0, the value tested here. Without the
            // limit a step from 0.98 to 1.02 would start another stroke.
            if (attackPhase != 0.0f)
                attackPhase = MathHelpers::Remainder(std::min(attackPhase + turnSpeed * dt, 1.0f), 1.0f);
        }
        AttackOrder(false);
        FeedOrder(false);
        bendOrder.reset();
        // With the order back at 0, the creature starts to rise at the next update unless digging
        // is ordered again.
        digInOrder = 0.0f;
        CreatureModelComponent::Update(dt);
    }

    void CreatureModelB::AnimateCreature()
    {
        if (!bodyBone)
            return;
        const BodyComponent& body = *Hub()->Body();
        const float yaw = body.Rotation().ToYawPitchRoll().X;
        const HealthComponent* health = Hub()->Health();
        const bool alive = health == nullptr || health->Health() != 0.0f;
        if (alive && body.IsFrozenInIce())
        {
            // Frozen: only the body follows; the tail keeps its last pose.
            SetBonePose(bodyBone->Index,
                        Matrix::CreateFromYawPitchRoll(yaw, 0.0f, 0.0f) *
                            Matrix::CreateTranslation(body.Position() - Vector3(0.0f, digInDepth, 0.0f)));
            return;
        }
        if (alive)
        {
            const float p = MovementAnimationPhase();
            // Digging and biting both shake the tail through this sum, on top of the swimming
            // stroke.
            const float x = digInTailPhase + bitePhase;
            const float bx = tailBend.X, by = tailBend.Y;
            const float d25 = MathHelpers::ToRadians(25.0f), d30 = MathHelpers::ToRadians(30.0f);
            float a1, a2, b1, b2;
            if (IsTailVertical)
            {
                // A vertical tail strokes up and down with the swimming phase, in b1 and b2, so
                // the shake gets the sideways angles to itself. The clamp limits the joint to 25
                // degrees: a wave of -0.5 with a bend of 1 gives -1.5, held at -1.
                a1 = d25 * Clamp1(0.5f * Wave(x) - bx);
                // The second joint follows a quarter cycle behind, which makes the stroke travel
                // along the tail. The max keeps it still until the first quarter has passed, so a
                // phase of 0 means no shake in either joint.
                a2 = d30 * Clamp1(0.5f * Wave(std::max(x - 0.25f, 0.0f)) - bx);
                b1 = d25 * Clamp1(0.5f * Wave(p) - by);
                b2 = d30 * Clamp1(0.5f * Wave(std::max(p - 0.25f, 0.0f)) - by);
            }
            else
            {
                // Here both motions are sideways, so the phases are added into one wave; the other
                // axis carries just the bend.
                a1 = d25 * Clamp1(0.5f * Wave(p + x) - bx);
                a2 = d30 * Clamp1(0.5f * Wave(std::max(p + x - 0.25f, 0.0f)) - bx);
                b1 = d25 * Clamp1(-by);
                b2 = d30 * Clamp1(-by);
            }
            // The jaw angle goes from 0 to -30 degrees at phase 0.5, the moment of the hit, and
            // back to 0 at 1.
            float jaw = attackPhase > 0.0f
                            ? -MathHelpers::ToRadians(30.0f) * MathHelpers::Sin(MathHelpers::Pi * attackPhase)
                            : 0.0f;
            SetBonePose(bodyBone->Index,
                        Matrix::CreateFromYawPitchRoll(yaw, 0.0f, 0.0f) *
                            Matrix::CreateTranslation(body.Position() - Vector3(0.0f, digInDepth, 0.0f)));
            SetBonePose(tail1Bone->Index, Bend(a1, b1));
            SetBonePose(tail2Bone->Index, Bend(a2, b2));
            if (jawBone)
                SetBonePose(jawBone->Index, Matrix::CreateRotationX(jaw));
        }
        else
        {
            // Dead: it turns belly up and rises by its height.
            float h = body.BoxSize().Y;
            // The roll and the rise share DeathPhase: halfway through, it lies on its side, lifted
            // by half its height.
            SetBonePose(bodyBone->Index,
                        Matrix::CreateFromYawPitchRoll(yaw, 0.0f, MathHelpers::Pi * DeathPhase()) *
                            Matrix::CreateTranslation(body.Position() + Vector3(0.0f, h * DeathPhase(), 0.0f)));
            // The tail straightens at once, whatever its last stroke.
            SetBonePose(tail1Bone->Index, Matrix::Identity);
            SetBonePose(tail2Bone->Index, Matrix::Identity);
            if (jawBone)
                SetBonePose(jawBone->Index, Matrix::Identity);
        }
    }
} // namespace Game
