/*
 * Animates a four-legged creature in two stages. Update turns the forward speed into a gait, a
 * movement phase, a bob, footsteps and a feeding blend, and uses up the orders; AnimateCreature
 * reads that state and writes the bone poses. A movement phase of exactly zero is the shared sign
 * for standing still. Leg angles and the head nod are eased from call to call, so a change of gait
 * blends in, and after death the last leg angles fade out. There is nothing to pose until SetModel
 * has found the bones.
 */
#include "game/components/models/CreatureModelD.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/graphics/Model.h"
#include "engine/math/MathHelpers.h"
#include "engine/math/Matrix.h"
#include "engine/math/Vector2.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "entity/ValueTree.h"
#include "game/common/SimplexNoise.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/body/BodyMotionComponent.h"
#include "game/components/body/FrameComponent.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/creatures/CreatureSoundsComponent.h"
#include "game/components/creatures/HealthComponent.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/subsystems/audio/BlockSoundSubsystem.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/worlds/WorldLimits.h"

namespace Game
{
    using Engine::MathHelpers;
    using Engine::Matrix;
    using Engine::Vector2;
    using Engine::Vector3;

    namespace
    {

        // sin(2 pi x): a full swing per unit of phase.
        float Swing(float x)
        {
            return MathHelpers::Sin(2.0f * MathHelpers::Pi * x);
        }

        // Raises the magnitude to e and puts the sign back, since std::pow gives NaN for a
        // negative base with a fractional exponent. With e = 0.33, -0.1 becomes about -0.47, so
        // small values are pushed outward while zero stays zero.
        float PowSign(float x, float e)
        {
            return (x < 0.0f ? -1.0f : (x > 0.0f ? 1.0f : 0.0f)) * std::pow(std::fabs(x), e);
        }
    } // namespace

    CreatureModelD::CreatureModelD() = default;

    void CreatureModelD::Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities)
    {
        CreatureModelComponent::Load(values, entities);
        audio = Container()->FindSubsystem<AudioSubsystem>(true);
        soundMaterials = Container()->FindSubsystem<BlockSoundSubsystem>(true);
        // The bounds of these factors are symmetric, so negative values are within them; a
        // negative leg angle mirrors the swing of that pair.
        WalkAnimationSpeed = values.GetBoundedValue("WalkAnimationSpeed", -WorldLimits::MaxFactor, WorldLimits::MaxFactor);
        FrontLegsAngle = values.GetBoundedValue("FrontLegsAngle", -WorldLimits::MaxFactor, WorldLimits::MaxFactor);
        HindLegsAngle = values.GetBoundedValue("HindLegsAngle", -WorldLimits::MaxFactor, WorldLimits::MaxFactor);
        GallopLegsFactor = values.GetBoundedValue("GallopLegsFactor", -WorldLimits::MaxFactor, WorldLimits::MaxFactor);
        WalkBobHeight = values.GetBoundedValue("WalkBobHeight", -WorldLimits::MaxFactor, WorldLimits::MaxFactor);
        PawWhenFeeding = values.GetValue<bool>("PawWhenFeeding");
        CanGallop = values.GetValue<bool>("CanGallop");
        CanTrot = values.GetValue<bool>("CanTrot");
        GallopSound = values.GetValue<bool>("GallopSound");
    }

    void CreatureModelD::SetModel(const std::shared_ptr<Engine::Model>& value)
    {
        CreatureModelComponent::SetModel(value);
        if (value)
        {
            // The pointers lead into this model, so a new model has to replace them all. Body,
            // Head and the legs are required, which lets AnimateCreature test bodyBone for the
            // whole set; the neck needs a test of its own.
            bodyBone = value->FindBone("Body", true);
            neckBone = value->FindBone("Neck", false);
            headBone = value->FindBone("Head", true);
            for (int i = 0; i < 4; ++i)
                legBones[i] = value->FindBone("Leg" + std::to_string(i + 1), true);
        }
        else
        {
            bodyBone = neckBone = headBone = nullptr;
            for (auto& leg : legBones)
                leg = nullptr;
        }
    }

    float CreatureModelD::ForwardSpeed() const
    {
        // Projecting the velocity on the facing gives a signed speed: 4 units a second at 60
        // degrees to the facing counts as 2, a pure sidestep as 0, and backing up is negative.
        const BodyComponent& body = *Hub()->Body();
        return Vector3::Dot(body.Velocity(), body.Matrix().Forward());
    }

    void CreatureModelD::Update(float dt)
    {
        // The walk speed is the yardstick for the gaits. If it is 4, a gallop needs more than 2.8
        // forward and a trot more than 2; a creature that cannot gallop stays in the trot above
        // 2.8.
        const float w = Hub()->BodyMotion()->WalkSpeed();
        const float a = WalkAnimationSpeed;
        const float s = ForwardSpeed();
        // Kept from before the phase moves, so that the step test below can tell whether this
        // update passed a whole number.
        const float previous = footstepPhase;
        float phase = MovementAnimationPhase();
        // The gallop is tested first; its stride is longer, so both phases advance more slowly.
        if (CanGallop && s > 0.7f * w)
        {
            gait = Gallop;
            phase += s * dt * 0.7f * a;
            footstepPhase += 0.7f * a * s * dt;
        }
        else if (CanTrot && s > 0.5f * w)
        {
            gait = Trot;
            phase += s * dt * a;
            footstepPhase += 1.25f * a * s * dt;
        }
        else if (std::fabs(s) > 0.2f)
        {
            // The absolute value lets backing up count as walking. The speed keeps its sign in the
            // sums, so the leg cycle then plays in reverse.
            gait = Walk;
            phase += s * dt * a;
            footstepPhase += 1.25f * a * s * dt;
        }
        else
        {
            // The phase must be exactly zero here, because AnimateCreature compares it with zero
            // to tell standing from moving.
            gait = Walk;
            phase = 0.0f;
            footstepPhase = 0.0f;
        }
        MovementAnimationPhase(phase);

        // The gallop rises and falls once a stride, the trot lifts the body, the walk lowers it.
        float sine = Swing(phase);
        // With a height of 0.1 the targets at phase 0.25 are -0.15, 0.15 and -0.1; at phase 0.75
        // the gallop changes to 0.15 and the other two stay, as their sine is squared.
        float bobTarget = gait == Gallop ? -1.5f * WalkBobHeight * sine
                          : gait == Trot ? 1.5f * WalkBobHeight * sine * sine
                                         : -WalkBobHeight * sine * sine;
        Bob(Bob() + SmoothingFactor() * (bobTarget - Bob()));

        // A step falls when the phase has moved beyond a whole number that it had not passed
        // before. Going from 0.98 to 1.03 gives one, and so does leaving 0, so the first stride
        // sounds at once. Landing exactly on 2 waits for the next update, which keeps it from
        // counting twice.
        float whole = std::floor(footstepPhase);
        if (footstepPhase != whole && previous <= whole)
            Step();

        // The head takes half a second to go down and as long to come up, and the clamps give
        // AnimateCreature a blend weight of 0..1.
        feedFactor = FeedOrder() ? std::min(feedFactor + 2.0f * dt, 1.0f) : std::max(feedFactor - 2.0f * dt, 0.0f);

        AdvanceAttack(attackFactor, attackPhase, 4.0f, dt);
        // An order lasts for one update. To keep the creature grazing, the feed order has to be
        // given again before the next one, or feedFactor starts to fall.
        FeedOrder(false);
        AttackOrder(false);
        CreatureModelComponent::Update(dt);
    }

    void CreatureModelD::Step()
    {
        // A gallop with its own sound returns in either case, so ground that is silent or has no
        // material name does not fall back to the ordinary footstep.
        if (gait == Gallop && GallopSound)
        {
            std::string material = soundMaterials->GetFootstepSoundMaterial(*Hub());
            if (!material.empty() && material != SilentGallopMaterial)
                audio->PlayPositionedSound(HoofSoundName, 0.75f, random.Float(-0.25f, 0.0f), Hub()->Body()->Position(),
                                           3.0f, true);
            return;
        }
        if (CreatureSoundsComponent* sounds = Hub()->Sounds())
            sounds->PlayFootstepSound(1.0f);
    }

    void CreatureModelD::AnimateCreature()
    {
        if (!bodyBone)
            return;
        const BodyComponent& body = *Hub()->Body();
        const float p = MovementAnimationPhase();
        const float yaw = body.Rotation().ToYawPitchRoll().X;
        const float k = SmoothingFactor();
        const HealthComponent* health = Hub()->Health();
        // A creature without a health component counts as alive.
        if (health == nullptr || health->Health() > 0.0f)
        {
            // The targets start at zero, so a creature that stands still, or is in the air and out
            // of the water, eases its legs back to straight.
            float t[4] = {};
            float nod = 0.0f;
            if (p != 0.0f && (body.StandingOnValue() || body.ImmersionFactor() > 0.0f))
            {
                const float f = FrontLegsAngle;
                const float h = HindLegsAngle;
                const float g = GallopLegsFactor;
                switch (gait)
                {
                case Gallop:
                    // The hind pair follows the front pair by 0.15 of a cycle, and within each
                    // pair the legs are a quarter apart.
                    t[0] = g * f * Swing(p);
                    t[1] = g * f * Swing(p + 0.25f);
                    t[2] = g * h * Swing(p + 0.15f);
                    t[3] = g * h * Swing(p + 0.4f);
                    nod = MathHelpers::ToRadians(8.0f) * MathHelpers::Sin(2.0f * MathHelpers::Pi * p);
                    break;
                case Trot:
                    // Diagonal legs move together: Leg1 with Leg4, and Leg2 with Leg3 half a cycle
                    // later.
                    t[0] = f * Swing(p);
                    t[1] = f * Swing(p + 0.5f);
                    t[2] = h * Swing(p + 0.5f);
                    t[3] = h * Swing(p);
                    nod = MathHelpers::ToRadians(3.0f) * MathHelpers::Sin(4.0f * MathHelpers::Pi * p);
                    break;
                default:
                    // The four legs are spread a quarter of a cycle apart. The nod runs at twice
                    // the phase, so the head dips twice a cycle here and in the trot, but once in
                    // the gallop.
                    t[0] = f * Swing(p);
                    t[1] = f * Swing(p + 0.5f);
                    t[2] = h * Swing(p + 0.25f);
                    t[3] = h * Swing(p + 0.75f);
                    nod = MathHelpers::ToRadians(3.0f) * MathHelpers::Sin(4.0f * MathHelpers::Pi * p);
                    break;
                }
            }
            const double gameTime = Clock()->GameTime();
            if (feedFactor > 0.0f && PawWhenFeeding)
            {
                float n = SimplexNoise::OctavedNoise1(1, static_cast<float>(gameTime), 1.0f, 1.0f, 1.0f, false);
                // The sine is taken in double, since a large game time held in a float would
                // advance in coarse jumps.
                auto wave = static_cast<float>(std::sin(17.0 * gameTime));
                // The foreleg is held 20 degrees off and swings about that by an amount the noise
                // sets. For a noise of 0.75 the root gives 0.63, halving the divisor's scale makes
                // it 1.27, and the swing is about 32 degrees.
                float paw = MathHelpers::ToRadians(20.0f) +
                            PowSign(n - 0.5f, 0.33f) / 0.5f * MathHelpers::ToRadians(25.0f) * wave;
                t[1] = t[1] + (paw - t[1]) * feedFactor;
            }
            // These angles persist between calls: they carry the easing, and the death pose starts
            // from them.
            for (int i = 0; i < 4; ++i)
                legAngles[i] += k * (t[i] - legAngles[i]);
            headBobPitch += k * (nod - headBobPitch);

            Vector2 angles = Hub()->BodyMotion()->LookAngles();
            // The nod is added before the clamp, so looking and nodding together stay within 55
            // degrees.
            Vector2 look(
                std::clamp(angles.X, -MathHelpers::ToRadians(65.0f), MathHelpers::ToRadians(65.0f)),
                std::clamp(angles.Y + headBobPitch, -MathHelpers::ToRadians(55.0f), MathHelpers::ToRadians(55.0f)));
            Vector2 neck(0.0f, 0.0f);
            if (neckBone)
            {
                // The turn is shared between the two bones: 50 degrees becomes 30 at the neck and
                // 20 at the head. Without a neck the head takes it all.
                neck = look * 0.6f;
                look = look * 0.4f;
            }
            if (feedFactor > 0.0f)
            {
                float n = SimplexNoise::OctavedNoise1(2, static_cast<float>(gameTime), 3.0f, 2.0f, 0.75f, false);
                // Feeding replaces the head's share alone, and the neck goes on following the
                // look. A noise of 0.5 puts the head at -47.5 degrees.
                look = Vector2::Lerp(
                    look, Vector2(0.0f, -(MathHelpers::ToRadians(25.0f) + MathHelpers::ToRadians(45.0f) * n)),
                    feedFactor);
            }
            if (attackFactor != 0.0f)
            {
                // The sine runs on the fourth power of the phase, so the butt starts slowly and
                // ends fast: -40 degrees near phase 0.71, through zero near 0.84, and 40 near
                // 0.93. Blended after the feeding, it overrides it at full weight.
                float q = attackPhase * attackPhase;
                look = Vector2::Lerp(
                    look,
                    Vector2(0.0f, -MathHelpers::ToRadians(40.0f) * MathHelpers::Sin(2.0f * MathHelpers::Pi * q * q)),
                    attackFactor);
            }
            // The body pose carries the world position and the heading; the poses of the other
            // bones are rotations alone.
            SetBonePose(bodyBone->Index, Matrix::CreateRotationY(yaw) *
                                             Matrix::CreateTranslation(body.Position() + Vector3(0.0f, Bob(), 0.0f)));
            SetBonePose(headBone->Index, Matrix::CreateRotationX(look.Y) * Matrix::CreateRotationZ(-look.X));
            if (neckBone)
                SetBonePose(neckBone->Index, Matrix::CreateRotationX(neck.Y) * Matrix::CreateRotationZ(-neck.X));
            for (int i = 0; i < 4; ++i)
                SetBonePose(legBones[i]->Index, Matrix::CreateRotationX(legAngles[i]));
        }
        else
        {
            // Dead: it rolls onto its side, away from the blow, and lowers its head.
            float side = Vector3::Dot(Frame()->Matrix().Right(), DeathCauseOffset()) > 0.0f ? 1.0f : -1.0f;
            float h = body.BoxSize().Y;
            float q = DeathPhase();
            // The first translation brings the middle of the body to the origin, so that it rolls
            // about its centre and not its feet. When q reaches 1 the roll is 90 degrees and the
            // centre rests 0.2 of the height above the position.
            SetBonePose(bodyBone->Index,
                        Matrix::CreateTranslation(0.0f, -0.5f * h * q, 0.0f) *
                            Matrix::CreateFromYawPitchRoll(yaw, 0.0f, MathHelpers::Pi / 2.0f * q * side) *
                            Matrix::CreateTranslation(0.0f, 0.2f * h * q, 0.0f) *
                            Matrix::CreateTranslation(body.Position()));
            SetBonePose(headBone->Index, Matrix::CreateRotationX(MathHelpers::ToRadians(50.0f) * q));
            if (neckBone)
                SetBonePose(neckBone->Index, Matrix::Identity);
            // The legs straighten from wherever the last living pose left them: at q = 0.25 three
            // quarters of the angle remain.
            for (int i = 0; i < 4; ++i)
                SetBonePose(legBones[i]->Index, Matrix::CreateRotationX(legAngles[i] * (1.0f - q)));
        }
    }
} // namespace Game
