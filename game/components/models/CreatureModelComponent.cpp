#include "game/components/models/CreatureModelComponent.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/math/MathHelpers.h"
#include "engine/math/Matrix.h"
#include "engine/math/Vector2.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/body/BodyMotionComponent.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/creatures/HealthComponent.h"
#include "game/components/creatures/SpawnComponent.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/sky/SkySubsystem.h"

namespace Game
{
    using Engine::MathHelpers;

    CreatureModelComponent::CreatureModelComponent() = default;
    CreatureModelComponent::~CreatureModelComponent() = default;

    void CreatureModelComponent::Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities)
    {
        ModelComponent::Load(values, entities);
        clock = Container()->FindSubsystem<GameClockSubsystem>(true);
        hub = Entity()->FindComponent<CreatureHub>(true);
        spawn = Entity()->FindComponent<SpawnComponent>(false);
        health = Entity()->FindComponent<HealthComponent>(false);
        if (health != nullptr)
            attackedToken = health->AttackedBy.Add([this](CreatureHub* attacker) { OnAttacked(attacker); });
    }

    void CreatureModelComponent::OnEntityAdded()
    {
        BodyComponent* body = hub != nullptr ? hub->Body() : nullptr;
        if (body == nullptr || followedBody != nullptr)
            return;
        followedBody = body;
        movedToken = body->PositionChanged.Add([this](FrameComponent&) { eyePositionCache.reset(); });
        turnedToken = body->RotationChanged.Add([this](FrameComponent&) { eyeRotationCache.reset(); });
    }

    void CreatureModelComponent::OnEntityRemoved()
    {
        if (followedBody != nullptr)
        {
            followedBody->PositionChanged.Remove(movedToken);
            followedBody->RotationChanged.Remove(turnedToken);
            followedBody = nullptr;
        }
    }

    int CreatureModelComponent::UpdateOrder() const
    {
        BodyComponent* body = hub != nullptr ? hub->Body() : nullptr;
        BodyComponent* parent = body != nullptr ? body->ParentBody() : nullptr;
        if (parent != nullptr)
            if (auto* parentModel = parent->Entity()->FindComponent<CreatureModelComponent>(false))
                return parentModel->UpdateOrder() + 1;
        return 10;
    }

    float CreatureModelComponent::SmoothingFactor() const
    {
        return std::min(12.0f * clock->FrameDelta(), 1.0f);
    }

    void CreatureModelComponent::AdvanceAttack(float& factor, float& phase, float rate, float dt)
    {
        IsAttackHitMoment(false);
        if (AttackOrder())
        {
            factor = std::min(factor + rate * dt, 1.0f);
            float old = phase;
            phase = Engine::MathHelpers::Remainder(phase + 2.0f * dt, 1.0f);
            if (old < 0.5f && phase >= 0.5f)
                IsAttackHitMoment(true);
        }
        else
        {
            factor = std::max(factor - rate * dt, 0.0f);
            if (phase != 0.0f)
                phase = phase > 0.5f ? Engine::MathHelpers::Remainder(std::min(phase + 2.0f * dt, 1.0f), 1.0f)
                                     : std::max(phase - 2.0f * dt, 0.0f);
        }
    }

    void CreatureModelComponent::Update(float dt)
    {
        BodyComponent* body = hub->Body();
        BodyMotionComponent* motion = hub->BodyMotion();
        if (body != nullptr && motion != nullptr)
        {
            Engine::Matrix m = body->Matrix();
            if (lookRandomOrder)
            {
                Engine::Vector3 eye = EyePosition();
                Engine::Vector3 d = Engine::Vector3::Normalize(randomLookTarget - eye);
                float r = random.Float(0.0f, 1.0f);
                // A target lasts about four seconds and is replaced at once when it leaves the cone ahead.
                if (0.25f * dt > r || Engine::Vector3::Dot(m.Forward(), d) < 0.2f)
                {
                    float a = random.Float(-5.0f, 5.0f);
                    float b = random.Float(-1.0f, 1.0f);
                    float c = random.Float(3.0f, 8.0f);
                    randomLookTarget = eye + m.Forward() * c + m.Up() * b + m.Right() * a;
                }
                lookAtOrder = randomLookTarget;
            }
            if (lookAtOrder)
            {
                Engine::Vector3 f = m.Forward();
                Engine::Vector3 d = *lookAtOrder - EyePosition();
                float yaw = Engine::Vector2::Angle(Engine::Vector2(f.X, f.Z), Engine::Vector2(d.X, d.Z));
                float pitch = MathHelpers::Asin(0.99f * Engine::Vector3::Normalize(d).Y);
                motion->LookOrder(Engine::Vector2(yaw, pitch) - motion->LookAngles());
            }
            if (headShakeOrder > 0.0f)
            {
                headShakeOrder = std::max(headShakeOrder - dt, 0.0f);
                float amplitude = MathHelpers::Saturate(4.0f * headShakeOrder);
                // Creatures do not shake in step: each has its own phase from its address.
                auto h = static_cast<std::int32_t>((reinterpret_cast<std::uintptr_t>(this) >> 4) & 0x7FFFFFFF);
                float offset = 0.01f * static_cast<float>(h);
                auto s = static_cast<float>(std::sin(16.0 * clock->GameTime() + static_cast<double>(offset)));
                motion->LookOrder(Engine::Vector2(amplitude * s, 0.0f) - motion->LookAngles());
            }
        }
        if (health != nullptr)
        {
            if (health->Health() == 0.0f)
                deathPhase = std::min(deathPhase + 3.0f * dt, 1.0f);
            if (health->HealthChange() < 0.0f)
                injuryColorFactor = 1.0f;
        }
        injuryColorFactor = MathHelpers::Saturate(injuryColorFactor - 3.0f * dt);
        DropEyeCaches();
        lookRandomOrder = false;
        lookAtOrder.reset();
    }

    void CreatureModelComponent::AnimateModel()
    {
        AnimateCreature();
        float a = Opacity();
        Alpha(a);
        float injury = injuryColorFactor;
        TintColor(Engine::Vector3::Lerp(Engine::Vector3(1.0f, 1.0f, 1.0f), Engine::Vector3(1.0f, 0.0f, 0.0f), injury));
        if (a < 1.0f)
        {
            // A translucent creature is drawn before the water when the water lies between it and
            // the eye, after it otherwise.
            BodyComponent* body = hub->Body();
            bool immersed = body != nullptr && body->ImmersionFactor() >= 1.0f;
            bool viewUnderWater = Sky()->ViewUnderWaterDepth() > 0.0f;
            RenderBucket(immersed == viewUnderWater ? 3 : 2);
        }
        else
            RenderBucket(0);
    }

    Engine::Vector3 CreatureModelComponent::EyePosition() const
    {
        if (!eyePositionCache && hub != nullptr && hub->Body() != nullptr)
            eyePositionCache = CalculateEyePosition();
        return eyePositionCache.value_or(Engine::Vector3());
    }

    Engine::Quaternion CreatureModelComponent::EyeRotation() const
    {
        if (!eyeRotationCache && hub != nullptr && hub->Body() != nullptr)
            eyeRotationCache = CalculateEyeRotation();
        return eyeRotationCache.value_or(Engine::Quaternion::Identity);
    }

    Engine::Vector3 CreatureModelComponent::CalculateEyePosition() const
    {
        const BodyComponent& body = *hub->Body();
        Engine::Matrix m = body.Matrix();
        Engine::Vector3 size = body.BoxSize();
        return body.Position() + m.Up() * (0.95f * size.Y) + m.Forward() * (0.45f * size.Z);
    }

    Engine::Quaternion CreatureModelComponent::CalculateEyeRotation() const
    {
        Engine::Quaternion rotation = hub->Body()->Rotation();
        BodyMotionComponent* motion = hub->BodyMotion();
        if (motion == nullptr)
            return rotation;
        Engine::Vector2 look = motion->LookAngles();
        return rotation * Engine::Quaternion::CreateFromYawPitchRoll(-look.X, look.Y, 0.0f);
    }

    float CreatureModelComponent::Opacity() const
    {
        return spawn != nullptr ? spawn->Opacity() : 1.0f;
    }

    void CreatureModelComponent::OnAttacked(CreatureHub* attacker)
    {
        if (deathPhase != 0.0f || health == nullptr || health->Health() != 0.0f || attacker == nullptr)
            return;
        BodyComponent* own = hub->Body();
        BodyComponent* other = attacker->Body();
        if (own == nullptr || other == nullptr)
            return;
        deathCauseOffset = other->BoundingBox().Center() - own->BoundingBox().Center();
    }

    void CreatureModelComponent::DropEyeCaches()
    {
        eyePositionCache.reset();
        eyeRotationCache.reset();
    }
} // namespace Game
