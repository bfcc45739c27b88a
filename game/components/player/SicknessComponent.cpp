/*
 * Runs the player's food sickness frame by frame: a countdown, bouts of vomiting that start at
 * intervals, and a nausea level that feeds the green overlay. StartSickness sets the countdown,
 * Update runs it down and decides when a bout begins, and Vomit queues the injury and the message
 * and sets the nausea time that later Updates consume. The vomit jet is handed to the particle
 * subsystem, so the component keeps just a plain pointer and asks the subsystem whether the jet
 * still exists before using it. Load must have found the subsystems and the player before the
 * other methods run.
 */
#include "game/components/player/SicknessComponent.h"

#include <algorithm>
#include <cmath>

#include "engine/math/MathHelpers.h"
#include "engine/platform/Time.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "entity/ValueTree.h"
#include "game/common/SimplexNoise.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/body/BodyMotionComponent.h"
#include "game/components/creatures/CreatureSoundsComponent.h"
#include "game/components/creatures/HealthComponent.h"
#include "game/components/models/CreatureModelComponent.h"
#include "game/components/models/ViewOverlaysComponent.h"
#include "game/components/player/PlayerComponent.h"
#include "game/components/player/PlayerGuiComponent.h"
#include "game/components/player/SleepComponent.h"
#include "game/subsystems/particles/EmitterParticleSystems.h"
#include "game/subsystems/particles/ParticleSubsystem.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/world/NoiseSubsystem.h"
#include "game/subsystems/world/PlayerStatisticsStore.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/worlds/WorldLimits.h"
#include "game/worlds/WorldSettings.h"

namespace Game
{
    using Engine::MathHelpers;
    using Engine::Vector3;

    SicknessComponent::SicknessComponent() = default;

    SicknessComponent::~SicknessComponent() = default;

    bool SicknessComponent::IsVomiting() const
    {
        // A set pointer alone is not proof of a running jet, because Update clears it only on its
        // next pass, so the particle subsystem is asked as well.
        return vomitParticles != nullptr && particles->HoldsParticleSystem(vomitParticles);
    }

    void SicknessComponent::Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities)
    {
        Component::Load(values, entities);
        Entities::EntityContainer& container = *Container();
        worldInfo = container.FindSubsystem<WorldInfoSubsystem>(true);
        terrain = container.FindSubsystem<TerrainSubsystem>(true);
        gameClock = container.FindSubsystem<GameClockSubsystem>(true);
        particles = container.FindSubsystem<ParticleSubsystem>(true);
        player = Entity()->FindComponent<PlayerComponent>(true);
        sicknessTime = values.GetBoundedValue("SicknessTime", -WorldLimits::MaxFactor, WorldLimits::MaxFactor);
    }

    void SicknessComponent::Save(Entities::ValueTree& values, Entities::EntityIdIndex& ids)
    {
        Component::Save(values, ids);
        // Only the countdown is saved. The nausea and the times of the last bout, jet and message
        // start afresh after a load, so the first bout then need not wait for the 15 second gap.
        values.SetValue("SicknessTime", sicknessTime);
    }

    void SicknessComponent::StartSickness()
    {
        // Exactly zero means healthy, so falling sick again with 300 s left goes back to the full
        // duration without adding to the statistics.
        if (sicknessTime == 0.0f)
            if (PlayerStatistics* statistics = player->GetPlayerStatistics())
                ++statistics->Sicknesses;
        sicknessTime = SicknessDuration;
    }

    void SicknessComponent::Update(float dt)
    {
        const WorldSettings* settings = worldInfo->WorldSettings.get();
        // Turning hardships off cures the player at once. The return also skips the jet and nausea
        // steps below.
        if (settings == nullptr || !settings->AreHardshipsOn())
        {
            sicknessTime = 0.0f;
            return;
        }
        HealthComponent* health = player->Health();
        if (IsSick())
        {
            sicknessTime = std::max(sicknessTime - dt, 0.0f);
            SleepComponent* sleep = player->SleepControl();
            // A bout needs a living, waking player, the clock's periodic event and more than 15 s
            // of game time since the last bout. An empty lastVomitTime lets the first bout
            // through.
            if ((health == nullptr || health->Health() > 0.0f) && (sleep == nullptr || !sleep->IsSleeping()) &&
                gameClock->PeriodicGameTimeEvent(3.0, -0.01) &&
                (!lastVomitTime || gameClock->GameTime() - *lastVomitTime > 15.0))
                Vomit();
        }
        // The subsystem owns the jet and may have dropped it since the last frame, so the pointer
        // is cleared before the code below writes through it.
        if (vomitParticles != nullptr && !particles->HoldsParticleSystem(vomitParticles))
            vomitParticles = nullptr;
        if (vomitParticles != nullptr)
        {
            // Wrapping the time at 10000 keeps the noise argument below 20000, where a float still
            // has fine enough steps for smooth motion.
            float n = SimplexNoise::Noise1(static_cast<float>(2.0 * std::fmod(gameClock->GameTime(), 10000.0)));
            // The head aims between 35 and 60 degrees downwards: noise 0 gives -35, 0.5 gives
            // -47.5 and 1 gives -60.
            float target = MathHelpers::ToRadians(-35.0f + (-60.0f + 35.0f) * n);
            // The sideways order is kept, and the vertical one is the remaining angle to the
            // target, limited to 2 either way.
            if (BodyMotionComponent* motion = player->BodyMotion())
                motion->LookOrder(
                    Engine::Vector2(motion->LookOrder().X, std::clamp(target - motion->LookAngles().Y, -2.0f, 2.0f)));
            if (CreatureModelComponent* model = player->CreatureModel())
            {
                Engine::Quaternion rotation = model->EyeRotation();
                Vector3 forward = rotation.Forward();
                Vector3 up = rotation.Up();
                // The jet follows the head on each update, starting a little below and in front of
                // the eyes.
                vomitParticles->Position = model->EyePosition() - 0.08f * up + 0.3f * forward;
                vomitParticles->Direction = Vector3::Normalize(forward + 0.5f * up);
            }
        }
        if (nauseaTime > 0.0f)
        {
            // The level climbs by 0.5 a second to at most 0.95, which takes 1.9 s from zero, and
            // sinks at the same rate once the nausea time has run out.
            nauseaTime = std::max(nauseaTime - dt, 0.0f);
            nauseaLevel = std::min(nauseaLevel + 0.5f * dt, 0.95f);
        }
        else if (nauseaLevel > 0.0f)
            nauseaLevel = std::max(nauseaLevel - 0.5f * dt, 0.0f);
        if (ViewOverlaysComponent* overlays = player->Overlays())
            overlays->RaiseGreenVignette(nauseaLevel);
    }

    void SicknessComponent::Vomit()
    {
        double now = gameClock->GameTime();
        lastVomitTime = now;
        CreatureSoundsComponent* sounds = player->Sounds();
        if (sounds != nullptr)
            sounds->PlaySound4();
        HealthComponent* health = player->Health();
        float healthValue = health != nullptr ? health->Health() : 1.0f;
        // The loss is at most 0.1 and is cut so that sickness does not take health below 0.075:
        // health 0.5 loses 0.1, health 0.1 loses 0.025, and at 0.075 or less no injury is queued.
        float damage = std::min(healthValue - 0.075f, 0.1f);
        if (damage > 0.0f && health != nullptr)
            player->QueueInjury(now + 0.75, damage, SickCause);
        // The jet, its sound, the noise and the statistic come at most once in 50 s, while the
        // injury and nausea belong to every bout. Bouts may be little more than 15 s apart, so
        // some have no jet.
        if (!IsVomiting() && (!lastVomitEffectTime || now - *lastVomitEffectTime > 50.0))
        {
            lastVomitEffectTime = now;
            auto system = std::make_unique<JetParticleSystem>(terrain);
            if (CreatureModelComponent* model = player->CreatureModel())
            {
                system->Position = model->EyePosition();
                system->Direction = Vector3::Normalize(model->EyeRotation().Forward() + 0.5f * model->EyeRotation().Up());
            }
            // The pointer has to be taken before the move below, which leaves system empty.
            vomitParticles = system.get();
            particles->AddParticleSystem(std::move(system));
            if (sounds != nullptr)
                sounds->PlaySound5();
            player->MakeNoise(0.25f, 10.0f);
            if (PlayerStatistics* statistics = player->GetPlayerStatistics())
                ++statistics->Vomitings;
        }
        // Weaker players feel sick for longer: 2 s at full health, 3 s at half and 4 s near zero.
        nauseaTime = 4.0f - 2.0f * healthValue;
        // The message is limited by the frame clock, not by game time, so a fast game clock does
        // not make it come more often.
        double realTime = Engine::Time::FrameStartTime;
        if (!lastMessageTime || realTime - *lastMessageTime > 60.0)
        {
            lastMessageTime = realTime;
            player->QueueMessage(
                now + 1.5, [] { return std::string(SickText); }, true, true);
        }
    }
} // namespace Game
