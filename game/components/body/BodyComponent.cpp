/*
 * Moves an upright box through the world once per update and keeps its parent link, immersion and
 * splash effects up to date. In a full update, shake and impulses enter the velocity first,
 * obstacles are gathered, gravity, drag and the parent then change the velocity, and only after
 * that is it spent in short collision steps. The support found by those steps feeds the ground
 * drag. Immersion is measured after the move, so it drives the buoyancy and fluid drag of a later
 * update. Load has to come before the first update, because the subsystems it finds are used
 * without a null check.
 */
#include "game/components/body/BodyComponent.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/math/MathHelpers.h"
#include "engine/platform/Time.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "entity/ValueTree.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/shapes/FluidBlock.h"
#include "game/common/EntityReference.h"
#include "game/common/SimplexNoise.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/subsystems/blocks/BlockBehaviourRegistry.h"
#include "game/subsystems/blocks/fluids/Fluid18BehaviourSubsystem.h"
#include "game/subsystems/particles/Fluid92SplashParticleSystem.h"
#include "game/subsystems/particles/ParticleSubsystem.h"
#include "game/subsystems/particles/SplashBurstParticleSystem.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/world/BodyTrackingSubsystem.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/view/MovingBlocksSubsystem.h"
#include "game/worlds/WorldLimits.h"

namespace Game
{
    namespace
    {
        // The sounds of a body entering the two fluids.
        constexpr const char* Fluid18SplashSound = "Audio/Splashes/BodySplash";
        constexpr const char* Fluid92SplashSound = "Audio/Splashes/BodySizzle";
        // The most steps a body's move of one frame is cut into.
        constexpr float MaxSubSteps = 256.0f;

        // The sine of a game-time angle, reduced to one turn in double precision first so that the
        // float sine stays exact over long games.
        float PeriodicSin(double angle) { return std::sin(static_cast<float>(std::fmod(angle, 6.2831854820251465))); }

        // A parent reference is stored as a reference value or as its text.
        EntityReference ReadReference(const Entities::ValueTree& values, std::string_view key)
        {
            const Entities::AnyValue& value = values.GetValue(key);
            if (const auto* reference = value.TryGet<EntityReference>())
                return *reference;
            return EntityReference::Parse(values.GetValue<std::string>(key));
        }
    } // namespace

    const std::array<Engine::Vector3, 125>& BodyComponent::FreeingOffsets()
    {
        // Built on the first call and shared by all bodies: five steps from -0.5 to 0.5 on three
        // axes make the 125 entries.
        static const std::array<Engine::Vector3, 125> offsets = [] {
            std::array<Engine::Vector3, 125> result;
            std::size_t n = 0;
            for (int i = -2; i <= 2; ++i)
                for (int j = -2; j <= 2; ++j)
                    for (int k = -2; k <= 2; ++k)
                        result[n++] = Engine::Vector3(0.25f * static_cast<float>(i), 0.25f * static_cast<float>(j),
                                                      0.25f * static_cast<float>(k));
            // A stable sort keeps offsets of equal length in loop order, so the search order is
            // the same on every run. The zero offset comes first, then the six at 0.25, and the
            // corners at about 0.87 come last.
            std::stable_sort(result.begin(), result.end(), [](const Engine::Vector3& a, const Engine::Vector3& b) {
                return a.LengthSquared() < b.LengthSquared();
            });
            return result;
        }();
        return offsets;
    }

    BodyComponent::BodyComponent() = default;
    BodyComponent::~BodyComponent() = default;

    void BodyComponent::Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities)
    {
        FrameComponent::Load(values, entities);
        Entities::EntityContainer& container = *Container();
        gameClock = container.FindSubsystem<GameClockSubsystem>(true);
        terrainSubsystem = container.FindSubsystem<TerrainSubsystem>(true);
        bodyTracking = container.FindSubsystem<BodyTrackingSubsystem>(true);
        movingBlocks = container.FindSubsystem<MovingBlocksSubsystem>(true);
        audio = container.FindSubsystem<AudioSubsystem>(true);
        particles = container.FindSubsystem<ParticleSubsystem>(true);
        blockBehaviours = container.FindSubsystem<BlockBehaviourRegistry>(true);
        fluids = container.FindSubsystem<Fluid18BehaviourSubsystem>(true);
        BoxSize(values.GetBoundedVector3("BoxSize", 0.0f, WorldLimits::MaxBoxSize));
        CanCrouch(values.GetValue<bool>("CanCrouch"));
        Mass(values.GetBoundedValue("Mass", 0.0f, 1.0e6f));
        Density(values.GetBoundedValue("Density", 0.0f, WorldLimits::MaxFactor));
        AirDrag(values.GetBoundedVector2("AirDrag", 0.0f, WorldLimits::MaxFactor));
        FluidDrag(values.GetBoundedVector2("FluidDrag", 0.0f, WorldLimits::MaxFactor));
        FluidSwayAngle(values.GetBoundedValue("FluidSwayAngle", -WorldLimits::MaxFactor, WorldLimits::MaxFactor));
        FluidTurnSpeed(values.GetBoundedValue("FluidTurnSpeed", 0.0f, WorldLimits::MaxFactor));
        CanFreezeInIce(values.GetValue<bool>("CanFreezeInIce"));
        // Whatever the bounds let through, the setter still cuts the length to 25.
        Velocity(values.GetBoundedVector3("Velocity", -WorldLimits::MaxSpeed, WorldLimits::MaxSpeed));
        // A saved count of 2 or more brings the body back already frozen; without an entry it
        // starts unfrozen.
        iceContactCount = values.GetValue<int>("IceContactCount", 0);
        MaxSmoothRiseHeight(values.GetBoundedValue("MaxSmoothRiseHeight", 0.0f, WorldLimits::MaxBoxSize));
        // The setter also enters this body in the parent's child list. A null result leaves it
        // without a parent.
        ParentBody(ReadReference(values, "ParentBody").ResolveComponent<BodyComponent>(Entity(), &entities, false));
        ParentOffset(values.GetBoundedVector3("ParentOffset", -WorldLimits::MaxBoxSize, WorldLimits::MaxBoxSize));
        ParentOffsetRotation(values.GetValue<Engine::Quaternion>("ParentOffsetRotation"));
        // The switches are not saved. They are off from construction until a load turns all four
        // on.
        isGravityEnabled = isFluidDragEnabled = isGroundDragEnabled = isSmoothRiseEnabled = true;
    }

    void BodyComponent::Save(Entities::ValueTree& values, Entities::EntityIdIndex& ids)
    {
        FrameComponent::Save(values, ids);
        if (velocity != Engine::Vector3())
            values.SetValue("Velocity", velocity);
        values.SetValue("IceContactCount", iceContactCount);
        // The offsets only have meaning relative to a parent, so they are written only together
        // with a reference that is not null.
        EntityReference parent = parentBody ? EntityReference::FromId(*parentBody, ids) : EntityReference::Null();
        if (!parent.IsNull())
        {
            values.SetValue("ParentBody", parent);
            values.SetValue("ParentOffset", parentOffset);
            values.SetValue("ParentOffsetRotation", parentOffsetRotation);
        }
    }

    void BodyComponent::OnEntityRemoved()
    {
        // Both directions of the link are cut, so that neither the parent nor a child keeps a
        // pointer to this body.
        ParentBody(nullptr);
        // Each ParentBody(nullptr) below erases the child from childBodies, so the loop has to run
        // over a copy.
        std::vector<BodyComponent*> children = childBodies;
        for (BodyComponent* child : children)
            child->ParentBody(nullptr);
    }

    // A body without a parent gets 2, its child 3, a grandchild 4, so a child can follow where its
    // parent has already moved in the same frame.
    int BodyComponent::UpdateOrder() const { return parentBody ? parentBody->UpdateOrder() + 1 : 2; }

    void BodyComponent::Velocity(const Engine::Vector3& value)
    {
        // Not-a-number counts as no speed on that axis; an infinite speed is the top speed along the
        // infinite axes. The length is taken in double so that no large finite value overflows.
        auto finite = [](float v) { return std::isnan(v) ? 0.0 : static_cast<double>(v); };
        double x = finite(value.X), y = finite(value.Y), z = finite(value.Z);
        if (std::isinf(x) || std::isinf(y) || std::isinf(z))
        {
            // Beyond any top speed: the length is cut to it below.
            auto direction = [](double v) { return std::isinf(v) ? std::copysign(1000.0, v) : 0.0; };
            // For example (infinity, 3, 0) becomes (1000, 0, 0) here and (25, 0, 0) after the cut.
            x = direction(x);
            y = direction(y);
            z = direction(z);
        }
        double lengthSquared = x * x + y * y + z * z;
        // 625 is 25 squared, so the root is taken only when a cut is due: (30, 0, 40) has length
        // 50, k is 0.5 and the result is (15, 0, 20).
        if (lengthSquared > 625.0)
        {
            double k = 25.0 / std::sqrt(lengthSquared);
            x *= k;
            y *= k;
            z *= k;
        }
        velocity = Engine::Vector3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    }

    void BodyComponent::BoxSize(const Engine::Vector3& value)
    {
        auto size = [](float v) { return std::isfinite(v) && v > 0.0f ? v : 0.0f; };
        boxSize = Engine::Vector3(size(value.X), size(value.Y), size(value.Z));
    }

    void BodyComponent::ParentBody(BodyComponent* value)
    {
        // Without this return, setting the same parent again would move this body to the end of
        // the child list for nothing.
        if (value == parentBody)
            return;
        if (parentBody)
            std::erase(parentBody->childBodies, this);
        parentBody = value;
        if (parentBody)
            parentBody->childBodies.push_back(this);
    }

    bool BodyComponent::IsChildOf(const BodyComponent* body) const
    {
        // The walk starts at the parent, so grandparents count too, and null never matches.
        for (const BodyComponent* parent = parentBody; parent; parent = parent->parentBody)
            if (parent == body)
                return true;
        return false;
    }

    void BodyComponent::Update(float dt)
    {
        // Cleared before the early returns below, so that a skipped update reports no impact.
        collisionVelocityChange = Engine::Vector3();
        double t = gameClock->GameTime();
        if (shake > 1.0f)
        {
            Engine::Vector3 a(shake * PeriodicSin(33.0 * t), 0.3f * shake * PeriodicSin(25.3 * t),
                              shake * PeriodicSin(29.6 * t));
            Velocity(velocity + a * dt);
            // With a dt of 0.02 the shake keeps 91 % per update. Once it is 1 or less it is
            // dropped to 0, so an added shake that small has no effect.
            shake *= Engine::MathHelpers::Saturate(1.0f - 4.5f * dt);
        }
        else
            shake = 0.0f;
        // Going through the setter caps the sum at 25, however large the impulses are.
        Velocity(velocity + pendingImpulse);
        pendingImpulse = Engine::Vector3();

        // A body at rest runs the costly rest of its update only four times a second.
        if (parentBody || velocity.LengthSquared() > 9.9999994e-11f || pendingDirectMove != Engine::Vector3() ||
            targetCrouchFactor != crouchFactor || embeddedTime > 0.0f)
            stillTime = 0.0f;
        else
        {
            // At rest means slower than about 0.00001 units a second with nothing pending. The
            // first half second still runs in full, which lets a body that has just stopped
            // settle.
            stillTime += dt;
            if (stillTime > 0.5f && !Engine::Time::PeriodicEvent(0.25, 0.0))
                return;
        }

        // A full crouch takes half a second, and the box height halves after 0.4 s, at factor 0.8.
        // The min and max stop the factor exactly at its target.
        if (targetCrouchFactor > crouchFactor)
            CrouchFactor(std::min(targetCrouchFactor, crouchFactor + 2.0f * dt));
        if (targetCrouchFactor < crouchFactor)
            CrouchFactor(std::max(targetCrouchFactor, crouchFactor - 2.0f * dt));

        Engine::Vector3 p = Position();
        // Bodies wait, frozen, for their terrain to be ready.
        TerrainChunk* chunk = terrainSubsystem->Terrain()->ChunkAtCell(Terrain::ToCell(p.X), Terrain::ToCell(p.Z));
        // A missing chunk counts as not ready. Clearing the velocity keeps impulses from piling up
        // during the wait.
        if (!chunk || chunk->State <= 4)
        {
            Velocity(Engine::Vector3());
            return;
        }

        if (canFreezeInIce)
        {
            // Freezing takes contact in two checks in a row; a single check without contact starts
            // the count again.
            iceContactCount = TouchesIce(BoundingBox()) ? iceContactCount + 1 : 0;
            if (IsFrozenInIce())
            {
                Velocity(Engine::Vector3());
                return;
            }
        }

        // Both lists are rebuilt from the position before the move, ahead of HandleEmbedded and
        // the movement steps.
        bodiesCollisionBoxes.clear();
        GatherBodyBoxes(Position(), bodiesCollisionBoxes);
        movingBlocksCollisionBoxes.clear();
        GatherMovingBlockBoxes(Position(), movingBlocksCollisionBoxes);

        // Has to run before the movement, which is skipped while embeddedTime is above 0.
        HandleEmbedded(dt);

        if (isGravityEnabled)
        {
            // From here on the field is written directly, so the cap of 25 does not apply again
            // until the setter next runs.
            velocity.Y -= 10.0f * dt;
            // Buoyancy balances gravity where the immersion factor equals the density: at density
            // 0.8 the body floats at factor 0.8, about 73 % of its height under the surface. The 3
            // % ripple makes it bob.
            if (immersionFactor > 0.0f)
                velocity.Y += 10.0f * (1.0f / density) * immersionFactor * (1.0f + 0.03f * PeriodicSin(2.0 * t)) * dt;
        }

        // X is the horizontal drag and Y the vertical. Saturating the share means a long frame can
        // stop the body but never reverse it.
        float h = Engine::MathHelpers::Saturate(airDrag.X * dt);
        float v = Engine::MathHelpers::Saturate(airDrag.Y * dt);
        velocity.X *= 1.0f - h;
        velocity.Y *= 1.0f - v;
        velocity.Z *= 1.0f - h;

        if (isFluidDragEnabled && immersionFactor > 0.0f && immersionFluidBlock)
            UpdateFluidDrag(p, dt, t);

        if (parentBody)
        {
            // Replaces the velocity worked out so far by the one that reaches the parent's offset
            // point in exactly this frame: 0.1 units away with a dt of 0.02 gives 5 units a
            // second. The move still goes through the collision steps.
            Engine::Vector3 target =
                Engine::Vector3::Transform(parentOffset, parentBody->Rotation()) + parentBody->Position();
            velocity = dt > 0.0f ? (target - p) / dt : Engine::Vector3();
            Rotation(parentOffsetRotation * parentBody->Rotation());
        }

        // Cleared before the steps, so that a frame in which they find no support leaves the body
        // standing on nothing.
        standingOnValue.reset();
        standingOnBody = nullptr;
        standingOnVelocity = Engine::Vector3();
        Engine::Vector3 velocityBefore = velocity;

        // Steps short enough that no step passes through a thin obstacle.
        float speed = velocity.Length();
        if (speed > 0.0f && embeddedTime == 0.0f)
        {
            // The longest time in which the body travels 45 % of its smallest side. A side of 0.5
            // at speed 10 gives 0.0225 s, so a dt of 0.05 takes steps of 0.0225, 0.0225 and 0.005.
            float limit = 0.45f * Engine::Vector3::MinElement(BoxSizeEffective()) / speed;
            // A flat box (or none) would make the steps empty; at most MaxSubSteps steps a frame.
            if (!(limit >= dt / MaxSubSteps))
                limit = dt / MaxSubSteps;
            for (float remaining = dt; remaining > 0.0f;)
            {
                float step = std::min(remaining, limit);
                // The velocity is read anew in each step because an impact changes it. The direct
                // move goes whole into the first step; a body that has no speed or is embedded
                // keeps it for a later update.
                MoveAndCollide(step, velocity * step + pendingDirectMove);
                pendingDirectMove = Engine::Vector3();
                remaining -= step;
            }
        }

        // Taken before the ground drag, so that only the movement steps count as impact.
        collisionVelocityChange = velocity - velocityBefore;
        // This tests whether a value is present, so 0, for another body or a guard wall, counts as
        // ground. With a dt of 0.02 the body takes on 12 % of the difference to the ground's
        // velocity, which is how moving blocks carry it along.
        if (isGroundDragEnabled && standingOnValue)
            velocity = Engine::Vector3::Lerp(velocity, standingOnVelocity, 6.0f * dt);
        UpdateImmersion();
        UpdateSplash(p);
    }

    void BodyComponent::UpdateFluidDrag(const Engine::Vector3& p, float dt, double gameTime)
    {
        std::optional<Engine::Vector2> flow =
            fluids->GetFlowVector(Terrain::ToCell(p.X), Terrain::ToCell(p.Y), Terrain::ToCell(p.Z));
        Engine::Vector3 f = flow ? Engine::Vector3(flow->X, 0.0f, flow->Y) : Engine::Vector3();
        // Some fluids drag harder in stretches that differ from body to body.
        float m = 1.0f;
        if (immersionFluidBlock->BodyMotionValue != 1.0f)
        {
            // The object's address serves only as a phase from 0 to 999 that sets bodies apart; it
            // means nothing beyond the object's lifetime. The wrap at 1000 keeps the float passed
            // to the noise precise.
            auto identity = static_cast<std::int64_t>((reinterpret_cast<std::uintptr_t>(this) >> 4) & 0x7FFFFFFF);
            double x = std::fmod(6.0 * Engine::Time::FrameStartTime + static_cast<double>(identity % 1000), 1000.0);
            if (SimplexNoise::Noise1(static_cast<float>(x)) > 0.5f)
                m = immersionFluidBlock->BodyMotionValue;
        }
        // Pulls the velocity towards the flow, or towards rest where there is none: at a share of
        // 0.1, a still body in a flow of 2 gains 0.2. Saturating keeps it from overshooting. Only
        // the horizontal share grows with immersion.
        float h = Engine::MathHelpers::Saturate(fluidDrag.X * m * immersionFactor * dt);
        float v = Engine::MathHelpers::Saturate(fluidDrag.Y * m * dt);
        velocity.X += (f.X - velocity.X) * h;
        velocity.Y += (f.Y - velocity.Y) * v;
        velocity.Z += (f.Z - velocity.Z) * h;
        if (parentBody || !flow || standingOnValue)
            return;
        if (fluidTurnSpeed > 0.0f)
        {
            // The turning fades as the body speeds up and ends at 1 unit a second.
            float k = Engine::MathHelpers::Saturate(1.0f - velocity.Length());
            Engine::Vector2 d = Engine::Vector2::Normalize(*flow) * k;
            float angle = fluidTurnSpeed * (-d.X + 0.71f * d.Y) * dt;
            Rotation(Rotation() * Engine::Quaternion::CreateFromAxisAngle(Engine::Vector3(0.0f, 1.0f, 0.0f), angle));
        }
        if (fluidSwayAngle > 0.0f)
        {
            // Heavier bodies sway more slowly: a mass of 50 gives 4 radians a second, a mass of
            // 100 gives 2.
            float angle = fluidSwayAngle * static_cast<float>(std::sin(static_cast<double>(200.0f / mass) * gameTime));
            Rotation(Rotation() * Engine::Quaternion::CreateFromAxisAngle(Engine::Vector3(1.0f, 0.0f, 0.0f), angle));
        }
    }

    void BodyComponent::UpdateImmersion()
    {
        Engine::Vector3 p = Position();
        // The 0.01 lift makes a body resting on a cell boundary read the cell above it, even when
        // rounding puts its position slightly too low.
        int x = Terrain::ToCell(p.X), y = Terrain::ToCell(p.Y + 0.01f), z = Terrain::ToCell(p.Z);
        std::optional<float> surface = fluids->GetSurfaceHeight(x, y, z);
        if (surface)
        {
            immersionDepth = std::max(*surface - p.Y, 0.0f);
            // The power makes shallow immersion count for more: half the height gives about 0.62.
            // The effective height is used, so crouching at the same depth raises the factor.
            immersionFactor = Engine::MathHelpers::Saturate(
                Engine::MathHelpers::Pow(immersionDepth / BoxSizeEffective().Y, 0.7f));
            immersionFluidBlock = BlockRegistry::Fluid(terrainSubsystem->Terrain()->ReadCell(x, y, z));
        }
        else
        {
            immersionDepth = 0.0f;
            immersionFactor = 0.0f;
            immersionFluidBlock = nullptr;
        }
    }

    void BodyComponent::UpdateSplash(const Engine::Vector3& p)
    {
        Engine::BoundingBox box = BoundingBox();
        // Measured along the box's diagonal: a cube with sides of 0.5 is large (0.87), one with
        // sides of 0.4 is not (0.69).
        bool large = (box.Max - box.Min).Length() > 0.8f;
        // Wading up to a depth of 0.3 makes no splash, but going deeper later still does. The flag
        // allows one splash per stay in fluid and is cleared only when the body is in none, so
        // passing straight from one fluid into the other gives no second splash.
        if (immersionFluidBlock && immersionFluidBlock->BlockIndex == 18 && immersionDepth > 0.3f && !fluidEffectsPlayed)
        {
            fluidEffectsPlayed = true;
            float volume = random.Float(0.75f, 1.0f);
            // Here p is the position from before this frame's move, so the sound and the particles
            // start where the body came from.
            audio->PlayPositionedSound(Fluid18SplashSound, volume, random.Float(-0.3f, 0.0f), p, 4.0f, true);
            particles->AddParticleSystem(std::make_unique<SplashBurstParticleSystem>(terrainSubsystem, p, large));
        }
        else if (immersionFluidBlock && immersionFluidBlock->BlockIndex == 92 && immersionDepth > 0.0f &&
                 !fluidEffectsPlayed)
        {
            fluidEffectsPlayed = true;
            audio->PlayPositionedSound(Fluid92SplashSound, 1.0f, 0.0f, p, 4.0f, true);
            particles->AddParticleSystem(std::make_unique<Fluid92SplashParticleSystem>(terrainSubsystem, p, large));
        }
        else if (!immersionFluidBlock)
            fluidEffectsPlayed = false;
    }
} // namespace Game
