/*
 * Animates a two-legged body from a few running phases. Update advances the walking, flapping and
 * pecking phases from the body's speed and the current orders, then hands over to the base class;
 * AnimateCreature turns those phases into bone poses without changing them. SetModel has to supply
 * the bones first, and until then no pose is set. A phase counts whole cycles, so each sine or
 * cosine below multiplies it by pi or two pi.
 */
#include "game/components/models/CreatureModelA.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/Model.h"
#include "engine/math/MathHelpers.h"
#include "engine/math/Matrix.h"
#include "engine/math/Vector2.h"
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
    using Engine::Vector2;
    using Engine::Vector3;

    void CreatureModelA::Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities)
    {
        CreatureModelComponent::Load(values, entities);
        FlapFrequency = values.GetBoundedValue("FlapFrequency", -WorldLimits::MaxFactor, WorldLimits::MaxFactor);
        WalkAnimationSpeed = values.GetBoundedValue("WalkAnimationSpeed", -WorldLimits::MaxFactor, WorldLimits::MaxFactor);
        FeedSpeed = values.GetBoundedValue("FeedSpeed", -WorldLimits::MaxFactor, WorldLimits::MaxFactor);
        WalkBobHeight = values.GetBoundedValue("WalkBobHeight", -WorldLimits::MaxFactor, WorldLimits::MaxFactor);
    }

    void CreatureModelA::SetModel(const std::shared_ptr<Engine::Model>& value)
    {
        CreatureModelComponent::SetModel(value);
        // The bones belong to the model, so a null model clears every pointer; AnimateCreature
        // then stops at its test of bodyBone.
        if (value)
        {
            bodyBone = value->FindBone("Body", true);
            neckBone = value->FindBone("Neck", true);
            headBone = value->FindBone("Head", true);
            legBones[0] = value->FindBone("Leg1", true);
            legBones[1] = value->FindBone("Leg2", true);
            wingBones[0] = value->FindBone("Wing1", false);
            wingBones[1] = value->FindBone("Wing2", false);
            // One wing alone is no pair: it stays still.
            if (!wingBones[0] || !wingBones[1])
                wingBones[0] = wingBones[1] = nullptr;
        }
        else
            bodyBone = neckBone = headBone = legBones[0] = legBones[1] = wingBones[0] = wingBones[1] = nullptr;
    }

    void CreatureModelA::Update(float dt)
    {
        const BodyComponent& body = *Hub()->Body();
        // Speed along the body's forward axis, with its sign: walking backwards runs the stride
        // backwards, and a purely sideways drift does not move it.
        const float s = Vector3::Dot(body.Velocity(), body.Matrix().Forward());
        float phase = MovementAnimationPhase();
        if (std::fabs(s) > 0.1f)
            phase += s * dt * WalkAnimationSpeed;
        else
        {
            // Standing, the stride settles on the nearer whole step.
            float whole = std::floor(phase);
            // The phase moves at 2 per second, and min and max stop it on the whole number: 3.7
            // climbs to 4, 3.3 falls to 3. A whole phase gives a sine of 0, which brings the legs
            // level.
            if (phase != whole)
                phase = phase - whole > 0.5f ? std::min(phase + 2.0f * dt, whole + 1.0f)
                                             : std::max(phase - 2.0f * dt, whole);
        }
        MovementAnimationPhase(phase);
        float sine = MathHelpers::Sin(2.0f * MathHelpers::Pi * phase);
        // The squared sine peaks twice per cycle, once for each leg's step, and keeps the target
        // between 0 and -WalkBobHeight. The bob closes only a part of the gap to it, given by
        // SmoothingFactor, so it does not jump.
        Bob(Bob() + SmoothingFactor() * (-WalkBobHeight * sine * sine - Bob()));

        // While a fly order stands the phase goes round. Without one it runs on to 1 and rests
        // there, where AnimateCreature gets the sine of 1.75 turns, -1, and so a wing angle of
        // -1.2.
        if (HasWings())
        {
            std::optional<Vector3> fly = Hub()->BodyMotion()->LastFlyOrder();
            if (fly)
            {
                // A fly order of about full length beats the wings half as fast again.
                float factor = fly->LengthSquared() > 0.99f ? 1.5f : 1.0f;
                flapPhase = MathHelpers::Remainder(flapPhase + FlapFrequency * factor * dt, 1.0f);
                // Diving fast, the wings are held still.
                if (fly->Y < -0.1f && body.Velocity().Length() > 4.0f)
                    flapPhase = 0.72f;
            }
            else if (flapPhase != 1.0f)
                flapPhase = std::min(flapPhase + FlapFrequency * dt, 1.0f);
        }

        if (FeedOrder())
        {
            // Feeding swings the phase between a quarter and three quarters: 0.76 goes back to
            // 0.26. The cosine used for the neck is 0 at both ends, so the jump does not show.
            // When the order ends, the phase runs on to 1 and wraps to 0, raising the neck.
            feedPhase += FeedSpeed * dt;
            if (feedPhase > 0.75f)
                feedPhase -= 0.5f;
        }
        else if (feedPhase != 0.0f)
            feedPhase = MathHelpers::Remainder(std::min(feedPhase + FeedSpeed * dt, 1.0f), 1.0f);
        // An order lasts for one update; feeding goes on only while it is given again each time.
        FeedOrder(false);
        CreatureModelComponent::Update(dt);
    }

    void CreatureModelA::AnimateCreature()
    {
        if (!bodyBone)
            return;
        const BodyComponent& body = *Hub()->Body();
        const BodyMotionComponent& motion = *Hub()->BodyMotion();
        const float phase = MovementAnimationPhase();
        const bool standing = body.StandingOnValue().has_value();
        float flap = 0.0f;
        if (HasWings())
        {
            flap = 1.2f * MathHelpers::Sin(2.0f * MathHelpers::Pi * (flapPhase + 0.75f));
            if (standing)
                flap += 0.3f * MathHelpers::Sin(2.0f * MathHelpers::Pi * phase);
        }
        float legA, legB;
        // On the ground, in water, or for a creature with no fly speed, the legs swing in
        // opposition. Otherwise it is in flight, and both legs are held at the same angle.
        if (standing || body.ImmersionFactor() > 0.0f || motion.FlySpeed() == 0.0f)
        {
            legA = 0.6f * MathHelpers::Sin(2.0f * MathHelpers::Pi * phase);
            legB = -legA;
        }
        else
            legA = legB = MathHelpers::ToRadians(-60.0f);
        const Vector3 angles = body.Rotation().ToYawPitchRoll();
        const float yaw = angles.X, pitch = angles.Y, roll = angles.Z;
        const HealthComponent* health = Hub()->Health();
        // A creature without a health component counts as alive.
        if (health == nullptr || health->Health() > 0.0f)
        {
            Vector2 look = motion.LookAngles();
            float neckPitch = 0.0f, headPitch = 0.0f;
            if (standing || body.ImmersionFactor() > 0.0f)
            {
                // Nodding while walking.
                float z = 0.5f * MathHelpers::Sin(MathHelpers::Pi * phase);
                // Half the frequency of the legs. The head turns back by what the neck adds, so
                // the nod moves the head without tilting it.
                neckPitch = z;
                headPitch = -z;
            }
            // Pecking: the neck dips at a quarter and three quarters of the stroke and rises halfway
            // between.
            float c = MathHelpers::Cos(2.0f * MathHelpers::Pi * feedPhase);
            // At phase 0 the cosine is 1 and the dip 0; at 0.25 it is 0 and the dip 1.25; at 0.5
            // it is -1 and the dip 0.625. Both branches give 1.25 at cosine 0, so the motion has
            // no break there.
            neckPitch -= c >= 0.0f ? 1.25f * (1.0f - c) : 1.25f * (1.0f + 0.5f * c);
            neckPitch += look.Y;
            // The body takes only the yaw and stays upright; the body's pitch, limited to 45
            // degrees either way, and its roll go to the head below.
            SetBonePose(bodyBone->Index, Matrix::CreateFromYawPitchRoll(yaw, 0.0f, 0.0f) *
                                             Matrix::CreateTranslation(body.Position() + Vector3(0.0f, Bob(), 0.0f)));
            // The sideways look is shared evenly: a turn of 40 degrees gives 20 to the neck and 20
            // to the head.
            SetBonePose(neckBone->Index, Matrix::CreateFromYawPitchRoll(look.X / 2.0f, neckPitch, 0.0f));
            SetBonePose(headBone->Index,
                        Matrix::CreateFromYawPitchRoll(
                            look.X / 2.0f,
                            headPitch + std::clamp(pitch, -MathHelpers::Pi / 4.0f, MathHelpers::Pi / 4.0f), roll));
            if (HasWings())
            {
                SetBonePose(wingBones[0]->Index, Matrix::CreateRotationY(flap));
                // The opposite sign mirrors the first wing.
                SetBonePose(wingBones[1]->Index, Matrix::CreateRotationY(-flap));
            }
            SetBonePose(legBones[0]->Index, Matrix::CreateRotationX(legA));
            SetBonePose(legBones[1]->Index, Matrix::CreateRotationX(legB));
        }
        else
        {
            // Dead: it tips forward onto its breast, half its height ahead, and its wings and legs fold.
            float f = 1.0f - DeathPhase();
            float h = body.BoundingBox().Max.Y - body.BoundingBox().Min.Y;
            Vector3 forward = body.Matrix().Forward();
            // The height is taken out before normalizing, so the shift is level and of the same
            // length however the body is tilted.
            Vector3 d = Vector3::Normalize(Vector3(forward.X, 0.0f, forward.Z));
            SetBonePose(bodyBone->Index,
                        Matrix::CreateFromYawPitchRoll(yaw, MathHelpers::Pi / 2.0f * DeathPhase(), 0.0f) *
                            Matrix::CreateTranslation(body.Position() + d * (0.5f * h)));
            SetBonePose(neckBone->Index, Matrix::Identity);
            SetBonePose(headBone->Index, Matrix::Identity);
            if (HasWings())
            {
                // f falls from 1 to 0 as DeathPhase goes from 0 to 1, so wings and legs ease from
                // their last angles to rest.
                SetBonePose(wingBones[0]->Index, Matrix::CreateRotationY(flap * f));
                SetBonePose(wingBones[1]->Index, Matrix::CreateRotationY(-flap * f));
            }
            SetBonePose(legBones[0]->Index, Matrix::CreateRotationX(legA * f));
            SetBonePose(legBones[1]->Index, Matrix::CreateRotationX(legB * f));
        }
    }
} // namespace Game
