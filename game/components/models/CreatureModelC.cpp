#include "game/components/models/CreatureModelC.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/Model.h"
#include "engine/math/MathHelpers.h"
#include "engine/math/Matrix.h"
#include "engine/math/Vector2.h"
#include "entity/ValueTree.h"
#include "game/common/SimplexNoise.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/body/BodyMotionComponent.h"
#include "game/components/body/FrameComponent.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/creatures/CreatureSoundsComponent.h"
#include "game/components/creatures/HealthComponent.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/worlds/WorldLimits.h"

namespace Game
{
    using Engine::MathHelpers;
    using Engine::Matrix;
    using Engine::Vector2;
    using Engine::Vector3;

    void CreatureModelC::Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities)
    {
        CreatureModelComponent::Load(values, entities);
        WalkAnimationSpeed = values.GetBoundedValue("WalkAnimationSpeed", -WorldLimits::MaxFactor, WorldLimits::MaxFactor);
        WalkLegsAngle = values.GetBoundedValue("WalkLegsAngle", -WorldLimits::MaxFactor, WorldLimits::MaxFactor);
        WalkBobHeight = values.GetBoundedValue("WalkBobHeight", -WorldLimits::MaxFactor, WorldLimits::MaxFactor);
    }

    void CreatureModelC::SetModel(const std::shared_ptr<Engine::Model>& value)
    {
        CreatureModelComponent::SetModel(value);
        if (value)
        {
            bodyBone = value->FindBone("Body", true);
            neckBone = value->FindBone("Neck", false);
            headBone = value->FindBone("Head", true);
            legBones[0] = value->FindBone("Leg1", true);
            legBones[1] = value->FindBone("Leg2", true);
        }
        else
            bodyBone = neckBone = headBone = legBones[0] = legBones[1] = nullptr;
    }

    void CreatureModelC::Update(float dt)
    {
        const BodyComponent& body = *Hub()->Body();
        const float s = Vector3::Dot(body.Velocity(), body.Matrix().Forward());
        const float previous = footstepPhase;
        float phase = MovementAnimationPhase();
        if (std::fabs(s) > 0.2f)
        {
            phase += s * dt * WalkAnimationSpeed;
            footstepPhase += 1.25f * WalkAnimationSpeed * s * dt;
        }
        else
            phase = footstepPhase = 0.0f;
        MovementAnimationPhase(phase);
        float sine = MathHelpers::Sin(2.0f * MathHelpers::Pi * phase);
        Bob(Bob() + SmoothingFactor() * (-WalkBobHeight * sine * sine - Bob()));

        // A step at every whole number reached walking forward.
        float whole = std::floor(footstepPhase);
        if (footstepPhase != whole && previous <= whole)
            if (CreatureSoundsComponent* sounds = Hub()->Sounds())
                sounds->PlayFootstepSound(1.0f);

        feedFactor = FeedOrder() ? std::min(feedFactor + 2.0f * dt, 1.0f) : std::max(feedFactor - 2.0f * dt, 0.0f);

        AdvanceAttack(attackFactor, attackPhase, 6.0f, dt);
        FeedOrder(false);
        AttackOrder(false);
        CreatureModelComponent::Update(dt);
    }

    void CreatureModelC::AnimateCreature()
    {
        if (!bodyBone)
            return;
        const BodyComponent& body = *Hub()->Body();
        const BodyMotionComponent& motion = *Hub()->BodyMotion();
        const float p = MovementAnimationPhase();
        const float yaw = body.Rotation().ToYawPitchRoll().X;
        const float k = SmoothingFactor();
        const HealthComponent* health = Hub()->Health();
        if (health == nullptr || health->Health() > 0.0f)
        {
            float legA = 0.0f, legB = 0.0f, nod = 0.0f;
            if (p != 0.0f && (body.StandingOnValue() || body.ImmersionFactor() > 0.0f))
            {
                float v = Vector3::Dot(body.Velocity(), body.Matrix().Forward());
                float amp = v > 0.75f * motion.WalkSpeed() ? 1.5f * WalkLegsAngle : WalkLegsAngle;
                legA = amp * MathHelpers::Sin(2.0f * MathHelpers::Pi * p) + attackPhase;
                legB = amp * MathHelpers::Sin(2.0f * MathHelpers::Pi * (p + 0.5f));
                nod = MathHelpers::ToRadians(5.0f) * MathHelpers::Sin(4.0f * MathHelpers::Pi * p);
            }
            if (attackFactor != 0.0f)
            {
                float q = attackPhase * attackPhase;
                float kick = MathHelpers::ToRadians(60.0f) * MathHelpers::Sin(MathHelpers::Pi * q * q * attackPhase);
                legA = legA + (kick - legA) * attackFactor;
            }
            legAngles[0] += k * (legA - legAngles[0]);
            legAngles[1] += k * (legB - legAngles[1]);
            headBobPitch += k * (nod - headBobPitch);

            Vector2 angles = motion.LookAngles();
            Vector2 look(angles.X, angles.Y + headBobPitch);
            if (feedFactor > 0.0f)
            {
                float n =
                    SimplexNoise::OctavedNoise1(2, static_cast<float>(Clock()->GameTime()), 3.0f, 2.0f, 0.75f, false);
                look = Vector2::Lerp(
                    look, Vector2(0.0f, -(MathHelpers::ToRadians(35.0f) + MathHelpers::ToRadians(55.0f) * n)),
                    feedFactor);
            }
            look = Vector2(std::clamp(look.X, -MathHelpers::ToRadians(90.0f), MathHelpers::ToRadians(90.0f)),
                           std::clamp(look.Y, -MathHelpers::ToRadians(90.0f), MathHelpers::ToRadians(50.0f)));
            Vector2 neck(0.0f, 0.0f);
            if (neckBone)
            {
                neck = look * 0.4f;
                look = look * 0.6f;
            }
            SetBonePose(bodyBone->Index, Matrix::CreateRotationY(yaw) *
                                             Matrix::CreateTranslation(body.Position() + Vector3(0.0f, Bob(), 0.0f)));
            SetBonePose(headBone->Index, Matrix::CreateRotationX(look.Y) * Matrix::CreateRotationZ(-look.X));
            if (neckBone)
                SetBonePose(neckBone->Index, Matrix::CreateRotationX(neck.Y) * Matrix::CreateRotationZ(-neck.X));
            SetBonePose(legBones[0]->Index, Matrix::CreateRotationX(legAngles[0]));
            SetBonePose(legBones[1]->Index, Matrix::CreateRotationX(legAngles[1]));
        }
        else
        {
            // Dead: it rolls onto its side, away from the blow.
            float side = Vector3::Dot(Frame()->Matrix().Right(), DeathCauseOffset()) > 0.0f ? 1.0f : -1.0f;
            float h = body.BoxSize().Y;
            float q = DeathPhase();
            SetBonePose(bodyBone->Index,
                        Matrix::CreateTranslation(0.0f, -0.5f * h * q, 0.0f) *
                            Matrix::CreateFromYawPitchRoll(yaw, 0.0f, MathHelpers::Pi / 2.0f * q * side) *
                            Matrix::CreateTranslation(0.0f, 0.2f * h * q, 0.0f) *
                            Matrix::CreateTranslation(body.Position()));
            SetBonePose(headBone->Index, Matrix::Identity);
            if (neckBone)
                SetBonePose(neckBone->Index, Matrix::Identity);
            SetBonePose(legBones[0]->Index, Matrix::CreateRotationX(legAngles[0] * (1.0f - q)));
            SetBonePose(legBones[1]->Index, Matrix::CreateRotationX(legAngles[1] * (1.0f - q)));
        }
    }
} // namespace Game
