/*
 * Brings an air-breathing swimmer up for air in three states: waiting while the air level sets the
 * importance, swimming to a surface point found by rays, and blowing a spout that follows the
 * body. Update alone handles the loss of activity, for all states at once, so the states
 * themselves only lower the importance. The spout belongs to the particle subsystem, and this
 * class keeps a bare pointer that has to go through Spout before each use.
 */
#include "game/components/creatures/behaviours/BreatheBehaviour.h"

#include <memory>

#include "engine/math/BoundingBox.h"
#include "engine/math/MathHelpers.h"
#include "engine/math/Matrix.h"
#include "engine/math/Vector2.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "game/blocks/Contents.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/body/LocomotionComponent.h"
#include "game/components/creatures/behaviours/RandomSwimBehaviour.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/creatures/HealthComponent.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/subsystems/particles/EmitterParticleSystems.h"
#include "game/subsystems/particles/ParticleSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/TerrainSubsystem.h"

using Engine::MathHelpers;
using Engine::Vector2;
using Engine::Vector3;

namespace Game
{
    namespace
    {
        using BehaviourStates::Inactive;
        constexpr const char* Surface = "Surface";
        constexpr const char* Blow = "Blow";
    } // namespace

    void BreatheBehaviour::Load(Entities::ValueTree&, Entities::IdEntityIndex&)
    {
        particles = Container()->FindSubsystem<ParticleSubsystem>(true);
        audio = Container()->FindSubsystem<AudioSubsystem>(true);
        terrain = Container()->FindSubsystem<TerrainSubsystem>(true);
        hub = Entity()->FindComponent<CreatureHub>(true);
        locomotion = Entity()->FindComponent<LocomotionComponent>(true);

        machine.AddState(Inactive, nullptr,
                         [this]
                         {
                             // The importance starts below an air level of 0.75 and grows evenly
                             // to 400 at none: a level of 0.375 gives 400 * 0.5 = 200.
                             importance = 400.0f * MathHelpers::Saturate((0.75f - Air()) / 0.75f);
                             if (IsActive())
                                 machine.TransitionTo(Surface);
                         });
        machine.AddState(
            Surface, [this] { locomotion->Stop(); },
            [this]
            {
                // While a move is under way no new rays are cast; the next search comes only after
                // the target is reached or dropped. A stuck creature gives up by losing its
                // importance.
                if (locomotion->Target())
                {
                    if (locomotion->IsStuck())
                        importance = 0.0f;
                }
                else if (std::optional<Vector3> surface = FindSurface())
                {
                    // Below a quarter of its air the creature swims at full speed, otherwise at a
                    // leisurely random one.
                    float speed = Air() < 0.25f ? 1.0f : random.Float(0.4f, 0.6f);
                    locomotion->SetMoveTarget(surface, speed, 1.0f, 0, false, false, false, nullptr);
                }
                // The level for leaving is higher than the 0.75 at which the importance starts, so
                // the creature fills up properly instead of turning back after the first breath.
                if (Air() > 0.9f)
                    machine.TransitionTo(Blow);
            });
        machine.AddState(
            Blow,
            [this]
            {
                BodyComponent& body = *hub->Body();
                Engine::Matrix m = body.Matrix();
                // A point 10 ahead and 2 up keeps the creature swimming forward at the surface
                // while it blows.
                locomotion->SetMoveTarget(m.Translation() + m.Forward() * 10.0f + Vector3(0.0f, 2.0f, 0.0f), 0.6f, 1.0f,
                                          0, false, false, false, nullptr);
                auto system =
                    std::make_unique<SprayColumnParticleSystem>(random.Float(0.8f, 1.1f), random.Float(1.0f, 1.3f));
                // The address has to be taken before the move below, which leaves the unique
                // pointer empty.
                spout = system.get();
                system->Position = body.Position() + Vector3(0.0f, 0.8f * body.BoxSize().Y, 0.0f);
                particles->AddParticleSystem(std::move(system));
                audio->PlayPositionedSound(BlowSound, 1.0f, random.Float(-0.2f, 0.2f), body.Position(), 10.0f, true);
            },
            [this]
            {
                SprayColumnParticleSystem* current = Spout();
                if (current == nullptr)
                {
                    // The spout has finished and is gone.
                    importance = 0.0f;
                    return;
                }
                const BodyComponent& body = *hub->Body();
                // The spout is moved along at each update, at the same height of 0.8 of the box
                // above the body's position as at its start.
                current->Position = body.Position() + Vector3(0.0f, 0.8f * body.BoxSize().Y, 0.0f);
            },
            [this]
            {
                // The state can be left while the spout is still running, when another behaviour
                // takes over; it is then told to stop, and the pointer is dropped in either case.
                if (SprayColumnParticleSystem* current = Spout())
                    current->IsStopped = true;
                spout = nullptr;
            });
    }

    void BreatheBehaviour::Update(float)
    {
        // This also enters the first state, since Load leaves the machine without one. It comes
        // before the machine's own update, so the inactive state can compute the importance that
        // makes the behaviour active.
        if (!IsActive())
            machine.TransitionTo(Inactive);
        machine.Update();
    }

    SprayColumnParticleSystem* BreatheBehaviour::Spout() const
    {
        // The pointer is only compared, not followed, until the subsystem confirms that it still
        // holds the system.
        return spout != nullptr && particles->HoldsParticleSystem(spout) ? spout : nullptr;
    }

    float BreatheBehaviour::Air() const
    {
        return hub->Health()->Breath();
    }

    std::optional<Vector3> BreatheBehaviour::FindSurface()
    {
        const BodyComponent& body = *hub->Body();
        Engine::BoundingBox box = body.BoundingBox();
        Vector3 start = (box.Min + box.Max) * 0.5f;
        Vector3 forward = body.Matrix().Forward();
        // Twice the depth leaves room for slanting rays: at a depth of 3 the rays are 6 long, and
        // one leaning 45 degrees still climbs about 4.2.
        float length = 2.0f * body.ImmersionDepth();
        // Not under water: rays of no length find nothing (and have no direction to walk).
        if (!(length > 0.0f))
            return std::nullopt;
        for (int i = 0; i < 16; ++i)
        {
            // The first four rays lean roughly where the body faces, so that it surfaces ahead of
            // itself if it can; the other twelve try random directions. The second component of
            // the pair becomes Z, and the fixed 1 for Y keeps every ray pointing up.
            Vector2 v = i < 4 ? Vector2(forward.X, forward.Z) + random.ScaledVector2(0.0f, 0.25f)
                              : random.ScaledVector2(0.5f, 1.0f);
            Vector3 direction = Vector3::Normalize(Vector3(v.X, 1.0f, v.Y));
            auto hit =
                terrain->Raycast(start, start + direction * length, false, false, WaterPassingPredicate::Instance());
            // The ray passes through water and may stop at something solid, such as a roof over
            // the water; only air counts as a surface.
            if (hit && CellValue::Content(hit->Value) == Contents::Air)
            {
                const auto& cell = hit->CellFace;
                return Vector3(static_cast<float>(cell.X) + 0.5f, static_cast<float>(cell.Y),
                               static_cast<float>(cell.Z) + 0.5f);
            }
        }
        return std::nullopt;
    }
} // namespace Game
