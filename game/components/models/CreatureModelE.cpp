/*
 * Animates a two-legged figure with hands and draws what goes with it: the item it holds and a
 * player's name. Update advances the phases for walking, punching and lying down, plays steps and
 * oar strokes, and copies the orders into members before clearing them. AnimateCreature builds
 * limb targets from those members, eases the stored angles toward them and poses the bones, or
 * tips the figure over when it sleeps or dies. The eye methods follow the same bob and lie-down
 * state, so the view moves with the figure. DrawHeldItem depends on the hand's bone transform, so
 * the pose has to be made first.
 */
#include "game/components/models/CreatureModelE.h"

#include "entity/TemplateObject.h"
#include "game/components/creatures/MountComponent.h"
#include "game/components/creatures/RiderComponent.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/graphics/BatchRenderer3D.h"
#include "engine/graphics/Model.h"
#include "engine/graphics/RenderState.h"
#include "engine/graphics/SamplerState.h"
#include "engine/math/Color.h"
#include "engine/math/MathHelpers.h"
#include "engine/math/Matrix.h"
#include "engine/media/ContentCache.h"
#include "engine/media/data/GlyphFont.h"
#include "engine/serialization/TextForms.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "entity/ValueTree.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/common/SimplexNoise.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/body/BodyMotionComponent.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/creatures/CreatureSoundsComponent.h"
#include "game/components/creatures/HealthComponent.h"
#include "game/components/player/MinerComponent.h"
#include "game/components/player/PlayerComponent.h"
#include "game/components/player/VitalStatsComponent.h"
#include "game/components/player/SleepComponent.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/sky/WeatherSubsystem.h"
#include "game/subsystems/world/NoiseSubsystem.h"
#include "game/subsystems/world/PlayerData.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/ui/views/GameViewWidget.h"
#include "game/view/Camera.h"
#include "game/view/ModelDrawSubsystem.h"
#include "game/worlds/WorldLimits.h"

namespace Game
{
    using Engine::MathHelpers;
    using Engine::Matrix;
    using Engine::Vector2;
    using Engine::Vector3;

    namespace
    {

        // The weight is not clamped, so callers keep it within 0..1 where an overshoot would
        // matter.
        float Lerp(float a, float b, float u)
        {
            return a + (b - a) * u;
        }

        // The game's 1-D noise, 0..1.
        float N(float x)
        {
            return SimplexNoise::Noise1(x);
        }

        // Moves the value by the share f of the remaining gap; f = 1 lands on the target.
        Vector2 Smooth(const Vector2& value, const Vector2& target, float f)
        {
            return value + (target - value) * f;
        }

        // A plain cast cuts toward zero and would put -0.5 in cell 0; the floor puts it in cell
        // -1.
        int FloorToInt(float value)
        {
            return static_cast<int>(std::floor(value));
        }
    } // namespace

    CreatureModelE::CreatureModelE() : drawContext(std::make_unique<BlockDrawContext>()) {}
    // Defaulted here, where BlockDrawContext is a complete type, as the unique_ptr needs that to
    // delete it.
    CreatureModelE::~CreatureModelE() = default;

    void CreatureModelE::Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities)
    {
        CreatureModelComponent::Load(values, entities);
        terrain = Container()->FindSubsystem<TerrainSubsystem>(true);
        modelDrawing = Container()->FindSubsystem<ModelDrawSubsystem>(true);
        noise = Container()->FindSubsystem<NoiseSubsystem>(true);
        audio = Container()->FindSubsystem<AudioSubsystem>(true);
        // The world's elapsed game time drives the idle motion.
        worldInfo = Container()->FindSubsystem<WorldInfoSubsystem>(true);
        // These four are optional, since not every figure mines, sleeps, rides or is a player.
        // Each may stay null and is tested before use.
        miner = Entity()->FindComponent<MinerComponent>(false);
        sleep = Entity()->FindComponent<SleepComponent>(false);
        rider = Entity()->FindComponent<RiderComponent>(false);
        player = Entity()->FindComponent<PlayerComponent>(false);
        WalkAnimationSpeed = values.GetBoundedValue("WalkAnimationSpeed", -WorldLimits::MaxFactor, WorldLimits::MaxFactor);
        WalkBobHeight = values.GetBoundedValue("WalkBobHeight", -WorldLimits::MaxFactor, WorldLimits::MaxFactor);
        WalkLegsAngle = values.GetBoundedValue("WalkLegsAngle", -WorldLimits::MaxFactor, WorldLimits::MaxFactor);
    }

    void CreatureModelE::SetModel(const std::shared_ptr<Engine::Model>& value)
    {
        CreatureModelComponent::SetModel(value);
        if (value)
        {
            // All six bones are required, so a non-null bodyBone tells AnimateCreature that the
            // others are there as well.
            bodyBone = value->FindBone("Body", true);
            headBone = value->FindBone("Head", true);
            leg1Bone = value->FindBone("Leg1", true);
            leg2Bone = value->FindBone("Leg2", true);
            hand1Bone = value->FindBone("Hand1", true);
            hand2Bone = value->FindBone("Hand2", true);
        }
        else
            bodyBone = headBone = leg1Bone = leg2Bone = hand1Bone = hand2Bone = nullptr;
    }

    // Derives a per-object number from the address, dropping the low bits that alignment tends to
    // make equal. AnimateCreature uses it to shift the idle motion, so that figures side by side
    // do not sway in unison. It differs between runs and is no use as a lasting identity.
    std::uint32_t CreatureModelE::Hash() const
    {
        return static_cast<std::uint32_t>((reinterpret_cast<std::uintptr_t>(this) >> 4) & 0x7FFFFFFF);
    }

    void CreatureModelE::Update(float dt)
    {
        const BodyComponent& body = *Hub()->Body();
        const BodyMotionComponent& motion = *Hub()->BodyMotion();
        const HealthComponent* health = Hub()->Health();
        const float clockDt = Clock()->FrameDelta();

        // Lying down: asleep or dead.
        bool lying = (sleep != nullptr && sleep->IsSleeping()) || (health != nullptr && health->Health() <= 0.0f);
        // Two ramps run side by side: lieDownPoseFactor tips the body within a third of a second,
        // while lieDownFactor takes a full second to lower and roll the eyes. The clamps matter,
        // as AnimateCreature returns to the upright pose when the pose factor is exactly zero.
        if (lying)
        {
            lieDownFactor = std::min(lieDownFactor + dt, 1.0f);
            lieDownPoseFactor = std::min(lieDownPoseFactor + 3.0f * dt, 1.0f);
        }
        else
        {
            lieDownFactor = std::max(lieDownFactor - dt, 0.0f);
            lieDownPoseFactor = std::max(lieDownPoseFactor - 3.0f * dt, 0.0f);
        }

        // Gait. A standing figure settles on the nearest half cycle, the legs together.
        const float s0 = stepDistance;
        float phase = MovementAnimationPhase();
        bool settle = false;
        if (motion.LadderValue())
        {
            // On a ladder the whole velocity counts, climbing included. The steps go on sounding
            // while the walking phase settles, so the legs do not stride.
            stepDistance += 1.5f * WalkAnimationSpeed * body.Velocity().Length() * dt;
            settle = true;
        }
        else if (motion.IsCreativeFlying())
        {
            settle = true;
            stepDistance = 0.0f;
        }
        else
        {
            // Speed is measured against the ground underfoot and without the vertical part. A
            // figure standing on something that moves therefore does not walk, and falling gives
            // no strides.
            Vector3 v = body.Velocity();
            Vector3 g = body.StandingOnVelocity();
            float speed = Vector2(v.X - g.X, v.Z - g.Z).Length();
            if (speed > 0.5f)
            {
                phase += speed * dt * WalkAnimationSpeed;
                stepDistance += WalkAnimationSpeed * speed * dt;
            }
            else
            {
                settle = true;
                stepDistance = 0.0f;
            }
        }
        if (settle)
        {
            // At a multiple of one half the sine is zero and the legs are together. A phase of 1.3
            // has the target 1.0, is more than 0.25 past it and so runs on to 1.5; 1.2 runs back
            // to 1.0. At two units a second this takes at most an eighth of a second.
            float target = 0.5f * std::floor(2.0f * phase);
            if (phase != target)
                phase = phase - target > 0.25f ? std::min(phase + 2.0f * dt, target + 0.5f)
                                               : std::max(phase - 2.0f * dt, target);
        }
        MovementAnimationPhase(phase);

        // Bob and the turn of the body toward the walking direction.
        float bobTarget = WalkBobHeight * MathHelpers::Sqr(MathHelpers::Sin(2.0f * MathHelpers::Pi * phase));
        // With no walk order, or a zero one that has no direction, the body turns back to face
        // straight ahead.
        float yawTarget = 0.0f;
        if (std::optional<Vector2> walk = motion.LastWalkOrder(); walk && *walk != Vector2(0.0f, 0.0f))
            yawTarget = Vector2::Angle(Vector2(0.0f, 1.0f), *walk);
        MountComponent* mount = rider != nullptr ? rider->Mount() : nullptr;
        if (mount != nullptr)
        {
            // A rider bobs with what it rides and sits square on it.
            auto* carrier = mount->Entity()->FindComponent<CreatureModelComponent>(false);
            // The bob is set as well as targeted, so the easing below has no gap to close and the
            // rider does not lag behind its mount. A mount without a creature model just lets the
            // bob fade to zero.
            bobTarget = carrier != nullptr ? carrier->Bob() : 0.0f;
            if (carrier != nullptr)
                Bob(carrier->Bob());
            bodyYawOffset = 0.0f;
        }
        else
        {
            // The difference is normalized before it is scaled, so a turn across the seam of the
            // circle does not go the long way round. The saturated factor keeps a slow frame from
            // turning past the target.
            bodyYawOffset +=
                MathHelpers::Saturate(8.0f * clockDt) * MathHelpers::NormalizeAngle(yawTarget - bodyYawOffset);
            bodyYawOffset = MathHelpers::NormalizeAngle(bodyYawOffset);
        }
        Bob(Bob() + std::min(12.0f * clockDt, 1.0f) * (bobTarget - Bob()));

        // Punch: holding the order repeats it every half second, with the hit at the middle.
        IsAttackHitMoment(false);
        if (AttackOrder())
        {
            // The phase grows by 2 a second and wraps at 1. Going from 0.48 to 0.52 crosses the
            // middle and counts as the hit; the next update starts above 0.5 and does not.
            float old = punchPhase;
            punchPhase = MathHelpers::Remainder(punchPhase + 2.0f * dt, 1.0f);
            if (old < 0.5f && punchPhase >= 0.5f)
            {
                IsAttackHitMoment(true);
                ++punchCount;
            }
        }
        else if (punchPhase != 0.0f)
        {
            // A swing past its hit runs to its end; one stopped before sinks back slowly.
            if (punchPhase > 0.5f)
                punchPhase = MathHelpers::Remainder(std::min(punchPhase + 2.0f * dt, 1.0f), 1.0f);
            else if (punchPhase > 0.0f)
                punchPhase = std::max(punchPhase - dt * punchPhase, 0.0f);
        }

        // Rowing is posed from the orders; the stroke sound needs a mount to float.
        rowLeft = RowLeftOrder();
        rowRight = RowRightOrder();
        if ((rowLeft || rowRight) && mount != nullptr && mount->Body()->ImmersionFactor() > 0.0f)
        {
            // About 1.1 strokes a second.
            double now = Clock()->GameTime();
            // A stroke falls when 1.1 times the game time passes a whole number during this frame:
            // from 9.99 to 10.01, for example. The rate matches the 2.2 pi in AnimateCreature, one
            // swing of the arm to a stroke, so the two must change together.
            if (std::floor(1.1 * now) != std::floor(1.1 * (now - clockDt)))
            {
                float volume = random.Float(0.4f, 0.6f);
                float pitch = random.Float(-0.3f, 0.2f);
                audio->PlayPositionedSound(RowingSoundName, volume, pitch, body.Position(), 3.0f, true);
            }
        }

        // Footsteps where the accumulator passes a whole number.
        float n = std::floor(stepDistance);
        // Works on the accumulator before and after this update: 1.97 to 2.02 gives a step, and so
        // does leaving 0, so the first stride sounds at once. Standing still holds it at 0, which
        // gives none.
        if (stepDistance > n && s0 <= n)
        {
            // A fully crouched figure makes no noise for others to notice, but its footstep sound
            // is still tried.
            if (body.CrouchFactor() < 1.0f)
                noise->MakeNoise(Hub()->Body(), 0.25f, 8.0f);
            // When no sound was played the distance goes back to zero, so the next update that
            // moves the figure counts as a new step.
            CreatureSoundsComponent* sounds = Hub()->Sounds();
            if (sounds == nullptr || !sounds->PlayFootstepSound(1.0f))
                stepDistance = 0.0f;
        }

        // The remaining orders are taken over before they are cleared. The item's offset and
        // rotation are eased, so they glide back to rest once nobody orders them, while the aim
        // angle takes effect at once.
        aimAngle = AimHandAngleOrder();
        itemOffset = Vector3::Lerp(itemOffset, InHandItemOffsetOrder(), 10.0f * dt);
        itemRotation = Vector3::Lerp(itemRotation, InHandItemRotationOrder(), 10.0f * dt);

        // Orders last for one update; whoever wants a punch, a stroke or an aim to go on must give
        // it again each time.
        AttackOrder(false);
        RowLeftOrder(false);
        RowRightOrder(false);
        AimHandAngleOrder(0.0f);
        InHandItemOffsetOrder(Vector3(0.0f));
        InHandItemRotationOrder(Vector3(0.0f));
        CreatureModelComponent::Update(dt);
    }

    void CreatureModelE::AnimateCreature()
    {
        if (bodyBone == nullptr)
            return;
        const BodyComponent& body = *Hub()->Body();
        const BodyMotionComponent& motion = *Hub()->BodyMotion();
        Vector3 p = body.Position();
        Vector3 angles = body.Rotation().ToYawPitchRoll();
        float yaw = angles.X;

        // The upright pose returns only when the figure has fully got up; until then the branch at
        // the end fades it back.
        if (lieDownPoseFactor == 0.0f)
        {
            const float s = MathHelpers::Sin(2.0f * MathHelpers::Pi * MovementAnimationPhase());
            p.Y += Bob();
            yaw += bodyYawOffset;
            // The time is wrapped in double before the cast, so that the float keeps enough
            // precision for smooth noise however old the world is.
            auto t = static_cast<float>(
                MathHelpers::Remainder(0.75 * worldInfo->TotalGameTime() + static_cast<double>(Hash() & 0xFFFF), 10000.0));

            Vector2 look = motion.LookAngles();
            // The head wanders by up to 0.3 either way around the look. The body's turn is added
            // because the head hangs on the body and is rotated the other way, which keeps the
            // face on the look direction while the body follows the walk.
            Vector2 head(std::clamp(Lerp(-0.3f, 0.3f, N(1.02f * t - 100.0f)) + look.X + motion.LastTurnOrder().X +
                                        bodyYawOffset,
                                    -MathHelpers::ToRadians(80.0f), MathHelpers::ToRadians(80.0f)),
                         std::clamp(Lerp(-0.3f, 0.3f, N(0.96f * t - 200.0f)) + look.Y, -MathHelpers::ToRadians(45.0f),
                                    MathHelpers::ToRadians(45.0f)));

            // For the limbs X swings forward and back and Y spreads sideways, whereas the head
            // holds its turn in X and its tilt in Y. Limbs that no case below sets aim for zero,
            // the resting pose.
            Vector2 hand1, hand2, leg1, leg2;
            const bool flying = motion.IsCreativeFlying();
            MountComponent* mount = rider != nullptr ? rider->Mount() : nullptr;
            const Entities::TemplateObject* mountTemplate =
                mount != nullptr ? mount->Entity()->Values().Template() : nullptr;
            // The order of the cases is their priority: a seat comes before flying, and flying
            // before walking.
            if (mountTemplate != nullptr && mountTemplate->Name() == BackwardSeatMountName)
            {
                // Seated low, facing the stern, knees up, hands on the oars.
                p.Y -= 0.2f;
                yaw += MathHelpers::Pi;
                hand1 = Vector2(0.4f, 0.2f);
                hand2 = Vector2(0.4f, -0.2f);
                leg1 = Vector2(1.1f, 0.2f);
                leg2 = Vector2(1.1f, -0.2f);
            }
            else if (mount != nullptr)
            {
                // Astride, the legs apart.
                hand1 = Vector2(0.5f, 0.15f);
                hand2 = Vector2(0.5f, -0.15f);
                leg1 = Vector2(0.0f, 0.55f);
                leg2 = Vector2(0.0f, -0.55f);
            }
            else if (flying)
            {
                float k = 0.0f;
                if (motion.LastWalkOrder())
                {
                    Vector3 v = body.Velocity();
                    // The legs trail further back with speed: 0.27 more at 3 units a second, with
                    // the limit of 0.5 reached a little above 4.
                    k = std::min(0.03f * Vector2(v.X, v.Z).LengthSquared(), 0.5f);
                }
                leg1.X = leg2.X = -0.1f - k;
                leg1.Y = Lerp(0.0f, 0.25f, N(1.07f * t + 400.0f));
                leg2.Y = -Lerp(0.0f, 0.25f, N(0.93f * t + 500.0f));
            }
            else if (MovementAnimationPhase() != 0.0f)
            {
                // Hands and legs of the same number swing against each other, so each hand goes
                // with the opposite leg. In a settled phase the sine is zero and this gives the
                // resting pose.
                hand1.X = -0.5f * s;
                hand2.X = 0.5f * s;
                leg1.X = WalkLegsAngle * s;
                leg2.X = -WalkLegsAngle * s;
            }

            float dig = 0.0f;
            if (miner != nullptr)
            {
                // The root makes the strike quick and the return slow: the arm is at its peak when
                // a quarter of the swing has passed. A held block keeps the arm raised by 0.3 even
                // between swings.
                dig = MathHelpers::Sin(MathHelpers::Pi * std::sqrt(miner->SwingPhase()));
                if (miner->ActiveBlockValue() != 0)
                    dig += 0.3f;
            }
            // The fourth power delays the blow: nothing much happens at first, the arm reaches -90
            // degrees near phase 0.71, passes zero near 0.84 and swings to the other side near
            // 0.93.
            float q = punchPhase != 0.0f
                          ? -(MathHelpers::Pi / 2.0f) *
                                MathHelpers::Sin(2.0f * MathHelpers::Pi * MathHelpers::Pow(punchPhase, 4.0f))
                          : 0.0f;
            // Odd and even counts use different hands. The count goes up at the hit, in the middle
            // of the phase, so the change of hand comes there and the easing below smooths it
            // over.
            float punch1 = punchCount % 2 == 0 ? q : 0.0f;
            float punch2 = punchCount % 2 == 0 ? 0.0f : q;
            Vector2 row1, row2;
            if (rowLeft || rowRight)
            {
                double gameTime = Clock()->GameTime();
                // The spread is a quarter swing out of step in shape from the stroke and stays
                // within 0..0.4, so the hands move in loops. The right hand mirrors the spread but
                // shares the swing; both pull together.
                auto a = static_cast<float>(0.6 * std::sin(2.2 * MathHelpers::PiDouble * gameTime));
                auto b = static_cast<float>(0.2 + 0.2 * std::cos(2.2 * MathHelpers::PiDouble * (gameTime + 0.5)));
                if (rowLeft)
                    row1 = Vector2(a, b);
                if (rowRight)
                    row2 = Vector2(a, -b);
            }
            Vector2 aim1, aim2;
            // An aim angle of zero means no aim. Otherwise the first hand is brought across to a
            // fixed place, and the second, which holds the item, rises by the angle ordered.
            if (aimAngle != 0.0f)
            {
                aim1 = Vector2(1.5f, -0.7f);
                aim2 = Vector2(aimAngle, 0.0f);
            }
            // In flight the arms drift outward up to 0.6 instead of 0.15.
            const float j = flying ? 4.0f : 1.0f;
            // Each noise has its own rate and offset, so the limbs do not sway together. Punch,
            // dig, oar and aim are added to the posture, which lets a seated or walking figure do
            // them too.
            hand1.X += Lerp(-0.1f, 0.1f, N(t)) + punch1 + row1.X + aim1.X;
            hand1.Y += Lerp(0.0f, 0.15f * j, N(1.1f * t + 100.0f)) + row1.Y + aim1.Y;
            hand2.X += Lerp(-0.1f, 0.1f, N(0.9f * t + 200.0f)) + dig + punch2 + row2.X + aim2.X;
            hand2.Y += -Lerp(0.0f, 0.15f * j, N(1.05f * t + 300.0f)) + row2.Y + aim2.Y;

            // The cap at 1 makes a frame longer than a twelfth of a second land on the targets and
            // not beyond them.
            const float f = std::min(12.0f * Clock()->FrameDelta(), 1.0f);
            headAngles = Smooth(headAngles, head, f);
            hand1Angles = Smooth(hand1Angles, hand1, f);
            hand2Angles = Smooth(hand2Angles, hand2, f);
            leg1Angles = Smooth(leg1Angles, leg1, f);
            leg2Angles = Smooth(leg2Angles, leg2, f);

            SetBonePose(bodyBone->Index, Matrix::CreateRotationY(yaw) * Matrix::CreateTranslation(p));
            SetBonePose(headBone->Index, Matrix::CreateRotationX(headAngles.Y) * Matrix::CreateRotationZ(-headAngles.X));
            SetBonePose(hand1Bone->Index, Matrix::CreateRotationY(hand1Angles.Y) * Matrix::CreateRotationX(hand1Angles.X));
            SetBonePose(hand2Bone->Index, Matrix::CreateRotationY(hand2Angles.Y) * Matrix::CreateRotationX(hand2Angles.X));
            SetBonePose(leg1Bone->Index, Matrix::CreateRotationY(leg1Angles.Y) * Matrix::CreateRotationX(leg1Angles.X));
            SetBonePose(leg2Bone->Index, Matrix::CreateRotationY(leg2Angles.Y) * Matrix::CreateRotationX(leg2Angles.X));
        }
        else
        {
            // Tipping over backwards about the feet: the origin moves half the height forward so that
            // the figure ends up lying where it stood.
            const float f = std::max(DeathPhase(), lieDownPoseFactor);
            const float m = 1.0f - f;
            Vector3 forward = body.Matrix().Forward();
            // The forward direction is flattened before use, so a tilted body is not pushed up or
            // into the ground.
            Vector3 d = Vector3::Normalize(Vector3(forward.X, 0.0f, forward.Z));
            Vector3 size = body.BoxSize();
            // At f = 1 a figure 1.8 tall has moved 0.9 forward, and a tenth of its depth lifts its
            // back off the ground.
            Vector3 lying = p + d * (0.5f * f * size.Y) + Vector3(0.0f, 0.1f * f * size.Z, 0.0f);
            SetBonePose(bodyBone->Index, Matrix::CreateFromYawPitchRoll(yaw, MathHelpers::Pi / 2.0f * f, 0.0f) *
                                             Matrix::CreateTranslation(lying));
            SetBonePose(headBone->Index, Matrix::Identity);
            // The stored angles are not changed while lying. They fade with m, at f = 0.4 to 60
            // percent, and so are still there to start from when the figure gets up.
            auto limb = [m](const Vector2& a) { return Matrix::CreateRotationY(a.Y * m) * Matrix::CreateRotationX(a.X * m); };
            SetBonePose(hand1Bone->Index, limb(hand1Angles));
            SetBonePose(hand2Bone->Index, limb(hand2Angles));
            SetBonePose(leg1Bone->Index, limb(leg1Angles));
            SetBonePose(leg2Bone->Index, limb(leg2Angles));
        }
    }

    Vector3 CreatureModelE::CalculateEyePosition() const
    {
        const BodyComponent& body = *Hub()->Body();
        const float a = lieDownFactor;
        // The fourth power holds back the drop: half a crouch gives 0.06 of it, and most comes
        // near the end.
        const float c = MathHelpers::Pow(body.CrouchFactor(), 4.0f);
        // A box 1.8 high puts the eyes at 1.575. A full crouch takes them to 0.45 of that, about
        // 0.71, and lying flat to 0.2, about 0.32, whether crouched or not.
        const float h = 0.875f * body.BoxSize().Y;
        const float h1 = Lerp(h, 0.45f * h, c);
        const float h2 = Lerp(h1, 0.2f * h, a);
        Matrix m = body.Matrix();
        // The view bobs by twice the body's bob, and a crouch draws the eyes back a little.
        return body.Position() + m.Up() * (h2 + 2.0f * Bob()) + m.Forward() * (-0.09f * c);
    }

    Engine::Quaternion CreatureModelE::CalculateEyeRotation() const
    {
        float roll = 0.0f;
        // The head starts to roll after the first fifth of lying down: at 0.6 the roll is 5
        // degrees, at 1 it is 80. Without the max, the even power would turn the negative values
        // of the first fifth into a roll as well.
        if (lieDownFactor != 0.0f)
            roll = MathHelpers::ToRadians(80.0f) * MathHelpers::Pow(std::max(lieDownFactor - 0.2f, 0.0f) / 0.8f, 4.0f);
        Vector2 look = Hub()->BodyMotion()->LookAngles();
        // The turn is negated as it is for the head bone, so the view and the drawn head go the
        // same way.
        return Hub()->Body()->Rotation() * Engine::Quaternion::CreateFromYawPitchRoll(-look.X, look.Y, roll);
    }

    void CreatureModelE::DrawOverlay(Camera& camera)
    {
        DrawHeldItem(camera);
        DrawNameLabel(camera);
    }

    void CreatureModelE::DrawHeldItem(Camera& camera)
    {
        const HealthComponent* health = Hub()->Health();
        // Without a health component nothing is drawn here, although Update takes such a figure to
        // be alive.
        if (health == nullptr || health->Health() <= 0.0f || miner == nullptr || hand2Bone == nullptr)
            return;
        const int value = miner->ActiveBlockValue();
        if (value == 0)
            return;
        const BlockType& type = *BlockRegistry::Block(value);

        // The hand's world matrix without the scale of its bone.
        Matrix hand = BoneViewTransforms()[static_cast<std::size_t>(hand2Bone->Index)] * camera.InvertedViewMatrix();
        // Normalizing the axes leaves the item's size to InHandScale alone.
        hand.SetRight(Vector3::Normalize(hand.Right()));
        hand.SetUp(Vector3::Normalize(hand.Up()));
        hand.SetForward(Vector3::Normalize(hand.Forward()));
        // The block type gives its rotation in degrees, while the ordered rotation is added as
        // radians.
        Vector3 r = type.InHandRotation * (MathHelpers::Pi / 180.0f) + itemRotation;
        Vector3 o = type.InHandOffset + itemOffset;
        // The fist sits this far down the arm of a figure of the common height.
        const float k = Hub()->Body()->BoxSize().Y / 1.77f;
        // Read from left to right: the item turns about its own origin, is shifted, is moved out
        // to the fist and then follows the hand. Another order would swing the offset round with
        // the rotation.
        Matrix world = Matrix::CreateRotationY(r.Y) * Matrix::CreateRotationZ(r.Z) * Matrix::CreateRotationX(r.X) *
                       Matrix::CreateTranslation(o) * Matrix::CreateTranslation(Vector3(0.05f, 0.05f, -0.56f) * k) *
                       hand;

        Vector3 at = world.Translation();
        int x = FloorToInt(at.X), y = FloorToInt(at.Y), z = FloorToInt(at.Z);
        const Terrain& cells = *terrain->Terrain();
        BlockDrawContext& context = *drawContext;
        context.Owner = terrain;
        context.Mode = 2;
        context.ViewMatrix = camera.ViewMatrix();
        // The cells are read only where a chunk exists. Above or below the 256 layers the item
        // gets light 15 and no cell is read.
        if (cells.ChunkAtCell(x, z) != nullptr)
        {
            context.Humidity = cells.Humidity(x, z);
            context.Temperature = cells.Temperature(x, z) + WeatherSubsystem::HeightTemperatureOffset(y);
            context.Light = y >= 0 && y < 256 ? cells.ReadCellLight(x, y, z) : 15;
        }
        // A gauge in a player's hand reads the warmth the player feels.
        VitalStatsComponent* vitals = player != nullptr ? player->VitalStats() : nullptr;
        // Written in both cases because the context is kept from draw to draw; without the reset
        // an old reading would remain.
        context.Reading = vitals != nullptr ? std::optional<float>(vitals->EnvironmentTemperature()) : std::nullopt;
        type.DrawAsItem(modelDrawing->PrimitivesRenderer(), value, Engine::Color::White, type.InHandScale,
                        world * camera.ViewMatrix(), &context);
    }

    void CreatureModelE::DrawNameLabel(Camera& camera)
    {
        if (player == nullptr || player->PlayerData() == nullptr)
            return;
        GameViewWidget* view = camera.GameWidget();
        // A player's own view does not show that player's name.
        if (view == nullptr || view->PlayerData() == player->PlayerData())
            return;
        const BodyComponent& body = *Hub()->Body();
        // The label stands just above the box, by 2 percent of its height.
        Vector3 p = body.Position() + Vector3(0.0f, 1.02f * body.BoxSize().Y, 0.0f);
        Matrix viewMatrix = camera.ViewMatrix();
        Vector3 e = Vector3::Transform(p, viewMatrix);
        // Eye space looks along negative Z, so zero or more is beside or behind the camera.
        if (e.Z >= 0.0f)
            return;
        // Opaque up to 4 units away, gone at 7.
        Engine::Color color = Engine::Color::Lerp(Engine::Color::White, Engine::Color(),
                                                  MathHelpers::Saturate((e.Length() - 4.0f) / 3.0f));
        // From about 6.9 units away so little alpha is left that the text is not queued.
        if (color.A() <= 8)
            return;
        // One unit of the font measures 0.005 in the world. The text runs along the camera's
        // horizontal right and hangs straight down, so it stays upright when the camera tilts.
        Vector3 right = Vector3::Normalize(Vector3::Cross(camera.ViewDirection(), Vector3(0.0f, 1.0f, 0.0f))) * 0.005f;
        Vector3 down = Vector3(0.0f, -0.005f, 0.0f);
        // The anchor point is already in view space, so both directions are brought there too, as
        // normals, to leave out the translation.
        right = Vector3::TransformNormal(right, viewMatrix);
        down = Vector3::TransformNormal(down, viewMatrix);
        auto font = Engine::ContentCache::Get<std::shared_ptr<Engine::GlyphFont>>(NameLabelFontName);
        Engine::TextBatch3D* batch = modelDrawing->PrimitivesRenderer().GetTextBatch(
            font, 1, Engine::DepthStencilState::ReadOnly(), Engine::RasterizerState::CullNoneScissor(),
            Engine::BlendState::PremultipliedAlpha(), Engine::SamplerState::LinearClamp());
        batch->QueueText(Engine::TextForms::Utf8ToUtf16(player->PlayerData()->Name()), e, right, down, color,
                         Engine::TextAnchor::HorizontalCenter | Engine::TextAnchor::Bottom, Vector2(0.0f, 0.0f));
    }
} // namespace Game
