/*
 * Swaps a creature for another entity template according to sky light and moon phase. Update runs
 * a timer and calls ShiftTo, which records the wanted form and starts the despawn of the present
 * entity; the spawn component's Despawned event then leads to OnDespawned, which creates the new
 * entity in its place. While a form is pending, Update also keeps a particle emitter around the
 * body. The pending form is the state that ties these steps together.
 */
#include "game/components/creatures/ShapeShiftComponent.h"

#include "engine/math/RandomGenerator.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "entity/TemplateDatabase.h"
#include "entity/TemplateTypeSet.h"
#include "entity/ValueTree.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/creatures/HealthComponent.h"
#include "game/components/creatures/SpawnComponent.h"
#include "game/shell/content/ContentTableManager.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/subsystems/particles/EmitterParticleSystems.h"
#include "game/subsystems/particles/ParticleSubsystem.h"
#include "game/subsystems/sky/SkySubsystem.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/worlds/WorldLimits.h"
#include "game/worlds/WorldSettings.h"

namespace Game
{
    namespace
    {
        // One generator serves all the components, so they draw successive values from a single
        // sequence.
        Engine::RandomGenerator& ShiftRandom()
        {
            static Engine::RandomGenerator random;
            return random;
        }
    } // namespace

    void ShapeShiftComponent::Load(Entities::ValueTree& values, Entities::IdEntityIndex&)
    {
        container = Container();
        worldInfo = container->FindSubsystem<WorldInfoSubsystem>(true);
        sky = container->FindSubsystem<SkySubsystem>(true);
        particles = container->FindSubsystem<ParticleSubsystem>(true);
        audio = container->FindSubsystem<AudioSubsystem>(true);
        spawn = Entity()->FindComponent<SpawnComponent>(true);
        body = Entity()->FindComponent<BodyComponent>(true);
        health = Entity()->FindComponent<HealthComponent>(true);
        dayForm = values.GetValue<std::string>("DayForm", std::string());
        nightForm = values.GetValue<std::string>("NightForm", std::string());
        float chance = values.GetBoundedValue("ShiftChance", 0.0f, 1.0f);
        // The results are discarded; the lookup is made so that a form name without a template
        // shows up at load and not in the middle of a shift. An empty name means no such form and
        // is skipped.
        for (const std::string* form : {&dayForm, &nightForm})
            if (!form->empty())
                (void)container->TypeSet().Database()->FindObjectByName(
                    *form, container->TypeSet().EntityTemplateType(), true);
        shiftTimer = ShiftRandom().Float(3.0f, 15.0f);
        // Rolled once per load, not per attempt: with a chance of 0.25, about one creature in four
        // can shift, and the others stay as they are until loaded again.
        canShift = ShiftRandom().Float(0.0f, 1.0f) < chance;
        // The handler captures this, so the component has to stay alive for as long as the event
        // can fire.
        spawn->Despawned.Add([this](SpawnComponent&) { OnDespawned(); });
    }

    BoxEmitterParticleSystem* ShapeShiftComponent::ShiftParticles() const
    {
        // The particle subsystem owns the emitter, so the raw pointer may be used only while its
        // life token has not expired.
        return shiftParticlesToken.expired() ? nullptr : shiftParticles;
    }

    void ShapeShiftComponent::Update(float dt)
    {
        if (canShift && !spawn->DespawnTime() && health->Health() > 0.0f)
        {
            const WorldSettings* settings = worldInfo->WorldSettings.get();
            // Light from 0.1 to 0.25 matches neither branch below, so at dusk and dawn the timer
            // stands still and keeps its value.
            float light = sky->SkyLightIntensity();
            int moon = sky->MoonPhase();
            if (settings != nullptr && !settings->ShapeShiftEnabled())
            {
                // With shifting disabled in the world settings, a creature that has a day form
                // turns to it without waiting for the timer.
                if (!dayForm.empty())
                    ShiftTo(dayForm);
            }
            else if (light > 0.25f)
            {
                // Daylight turns a night form back twice as fast.
                if (!dayForm.empty())
                {
                    // A timer at 10 runs out after 5 seconds of daylight, against 10 seconds of a
                    // fitting night.
                    shiftTimer -= 2.0f * dt;
                    if (shiftTimer <= 0.0f)
                        ShiftTo(dayForm);
                }
            }
            else if (light < 0.1f && (moon == 0 || moon == 4) && !nightForm.empty())
            {
                shiftTimer -= dt;
                if (shiftTimer <= 0.0f)
                    ShiftTo(nightForm);
            }
        }
        if (!pendingForm.empty())
        {
            // Made on the first update with a form pending, and again should the emitter have gone
            // meanwhile.
            if (ShiftParticles() == nullptr)
            {
                auto system = std::make_unique<BoxEmitterParticleSystem>();
                shiftParticles = system.get();
                shiftParticlesToken = system->LifeToken();
                particles->AddParticleSystem(std::move(system));
            }
            // Refreshed each update, since the body can still move while it despawns.
            shiftParticles->Box = body->BoundingBox();
            shiftParticles->Position = body->Position();
        }
    }

    void ShapeShiftComponent::ShiftTo(const std::string& form)
    {
        // The first form chosen stands; a later call changes nothing.
        if (!pendingForm.empty())
            return;
        // Stored before Despawn is called, because OnDespawned reads it to tell a shift from an
        // ordinary despawn.
        pendingForm = form;
        spawn->DespawnDuration(DespawnDuration);
        spawn->Despawn();
        audio->PlayPositionedSound(ShiftSoundName, 1.0f, 0.0f, body->Position(), 3.0f, true);
    }

    void ShapeShiftComponent::OnDespawned()
    {
        // An ordinary despawn has no pending form and creates nothing, and neither does a creature
        // that lost its last health while fading.
        if (health->Health() > 0.0f && !pendingForm.empty())
        {
            std::shared_ptr<Entities::Entity> entity =
                ContentTableManager::CreateContainerEntity(*container, pendingForm);
            if (auto* newBody = entity->FindComponent<BodyComponent>())
            {
                // The new body takes over place, facing and speed before its entity joins the
                // container, so it never appears elsewhere first.
                newBody->Position(body->Position());
                newBody->Rotation(body->Rotation());
                newBody->Velocity(body->Velocity());
            }
            if (auto* newSpawn = entity->FindComponent<SpawnComponent>())
                newSpawn->SpawnDuration(NewFormSpawnDuration);
            container->AddEntity(entity);
        }
        // Reached with or without a new entity, so the emitter does not keep running after the old
        // creature has gone.
        if (BoxEmitterParticleSystem* system = ShiftParticles())
            system->IsStopped = true;
    }
} // namespace Game
