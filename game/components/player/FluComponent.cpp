/*
 * Runs the player's flu on two saved timers: chillTime grows while the player is cold, and fluTime
 * counts an illness down. A long chill leads to sneezes and, by chance, to CatchFlu; during flu,
 * Update starts a Fit at intervals, which can queue damage, dims the view and goes on to Cough or
 * Sneeze. Those set short timers of their own, which Update turns into head movement and pushes.
 * With hardships switched off both main timers are held at zero.
 */
#include "game/components/player/FluComponent.h"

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
#include "game/components/player/VitalStatsComponent.h"
#include "game/subsystems/audio/AudioSubsystem.h"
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

    FluComponent::FluComponent() = default;

    // The game clock may still hold the callback queued by CatchFlu; clearing the flag keeps it
    // from touching a destroyed component.
    FluComponent::~FluComponent()
    {
        *alive = false;
    }

    void FluComponent::Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities)
    {
        Component::Load(values, entities);
        Entities::EntityContainer& container = *Container();
        worldInfo = container.FindSubsystem<WorldInfoSubsystem>(true);
        terrain = container.FindSubsystem<TerrainSubsystem>(true);
        gameClock = container.FindSubsystem<GameClockSubsystem>(true);
        audio = container.FindSubsystem<AudioSubsystem>(true);
        particles = container.FindSubsystem<ParticleSubsystem>(true);
        player = Entity()->FindComponent<PlayerComponent>(true);
        fluTime = values.GetBoundedValue("FluTime", -WorldLimits::MaxFactor, WorldLimits::MaxFactor);
        chillTime = values.GetBoundedValue("ChillTime", -WorldLimits::MaxFactor, WorldLimits::MaxFactor);
    }

    void FluComponent::Save(Entities::ValueTree& values, Entities::EntityIdIndex& ids)
    {
        Component::Save(values, ids);
        values.SetValue("FluTime", fluTime);
        values.SetValue("ChillTime", chillTime);
    }

    // At 17 a remaining 100 s of flu is over in 50 s, at 7 it takes 200 s. Values of exactly 8 and
    // 12 both give 1.
    float FluComponent::RecoveryRate(float temperature)
    {
        if (temperature > 16.0f)
            return 2.0f;
        if (temperature > 12.0f)
            return 1.5f;
        if (temperature < 8.0f)
            return 0.5f;
        return 1.0f;
    }

    // Without vital stats a neutral 12 is returned, which recovers at rate 1 and is too warm for a
    // chill.
    float FluComponent::Temperature() const
    {
        VitalStatsComponent* stats = player->VitalStats();
        return stats != nullptr ? stats->Temperature() : 12.0f;
    }

    bool FluComponent::IsAsleep() const
    {
        SleepComponent* sleep = player->SleepControl();
        return sleep != nullptr && sleep->IsSleeping();
    }

    void FluComponent::CatchFlu()
    {
        // A renewed infection restarts the full duration but is not counted again.
        if (fluTime == 0.0f)
            if (PlayerStatistics* statistics = player->GetPlayerStatistics())
                ++statistics->FlusCaught;
        fluTime = FluDuration;
        std::weak_ptr<bool> token = alive;
        gameClock->QueueGameTimeDelayedExecution(gameClock->GameTime() + 10.0,
                                                 [this, token]()
                                                 {
                                                     // Runs ten seconds of game time later, when this
                                                     // component may no longer exist, so the flag is
                                                     // tested before the player is touched.
                                                     if (token.expired() || !*token.lock())
                                                         return;
                                                     if (VitalStatsComponent* stats = player->VitalStats())
                                                         stats->LimitSleep(0.2f);
                                                 });
    }

    void FluComponent::Sneeze()
    {
        sneezeTime = 1.0f;
        if (CreatureSoundsComponent* sounds = player->Sounds())
            sounds->PlaySound7();
        player->MakeNoise(0.25f, 10.0f);
    }

    void FluComponent::Cough()
    {
        lastCoughTime = gameClock->GameTime();
        coughTime = 4.0f;
        if (CreatureSoundsComponent* sounds = player->Sounds())
            sounds->PlaySound6();
        player->MakeNoise(0.25f, 10.0f);
    }

    void FluComponent::Fit()
    {
        double now = gameClock->GameTime();
        lastFitTime = now;
        HealthComponent* health = player->Health();
        float healthValue = health != nullptr ? health->Health() : 1.0f;
        // Worse health means a longer blackout: 2 s at health 1, 3 s at 0.5.
        blackoutTime = 4.0f - 2.0f * healthValue;
        float damage = FitDamage(healthValue);
        if (damage > 0.0f && health != nullptr)
            player->QueueInjury(now + 0.75, damage, FluCause);
        double realTime = Engine::Time::FrameStartTime;
        if (realTime - lastMessageTime > 60.0)
        {
            lastMessageTime = realTime;
            player->QueueMessage(
                now + 1.5, [this] { return std::string(Temperature() < 8.0f ? ColdFitText : FitText); }, true, true);
        }
        // Coughs if no cough is running and the last lies more than 40 s back, or else on an even
        // chance; otherwise it sneezes, unless a sneeze is running.
        if (coughTime == 0.0f && (now - lastCoughTime > 40.0 || random.Bool(0.5f)))
            Cough();
        else if (sneezeTime == 0.0f)
            Sneeze();
    }

    void FluComponent::Update(float dt)
    {
        const WorldSettings* settings = worldInfo->WorldSettings.get();
        if (settings == nullptr || !settings->AreHardshipsOn())
        {
            fluTime = 0.0f;
            chillTime = 0.0f;
            return;
        }
        HealthComponent* health = player->Health();
        bool living = health == nullptr || health->Health() > 0.0f;
        double now = gameClock->GameTime();
        if (fluTime > 0.0f)
        {
            chillTime = 0.0f;
            fluTime = std::max(fluTime - RecoveryRate(Temperature()) * dt, 0.0f);
            // A fit needs both a tick every 5 s and a gap of over 13 s, so fits come about 15 s
            // apart: after one at 100, the ticks at 105 and 110 are too early and 115 passes.
            if (living && !IsAsleep() && gameClock->PeriodicGameTimeEvent(5.0, -0.01) && now - lastFitTime > 13.0)
                Fit();
        }
        else if (Temperature() >= 6.0f)
            chillTime = 0.0f;
        else
        {
            // Sneezes are tried every 13 s after a minute of chill and every 9 s after two
            // minutes, with a 75 % chance.
            double period = 13.0;
            chillTime += dt;
            if (chillTime > 120.0f)
            {
                period = 9.0;
                // One trial a second at 2.5 % means flu takes about 40 s more on average once the
                // two minutes are over. The next update then follows the flu branch and clears the
                // chill.
                if (gameClock->PeriodicGameTimeEvent(1.0, 0.0) && random.Bool(0.025f))
                    CatchFlu();
                if (now - lastMessageTime > 60.0)
                {
                    lastMessageTime = now;
                    if (PlayerGuiComponent* gui = player->PlayerGui())
                        gui->DisplaySmallMessage(ColdWarningText, Engine::Color::White, true, true);
                }
            }
            if (chillTime > 60.0f && gameClock->PeriodicGameTimeEvent(period, -0.01) && random.Bool(0.75f))
                Sneeze();
        }
        // While the player sleeps or is dead the two timers stand still.
        if ((coughTime > 0.0f || sneezeTime > 0.0f) && living && !IsAsleep())
        {
            coughTime = std::max(coughTime - dt, 0.0f);
            sneezeTime = std::max(sneezeTime - dt, 0.0f);
            // The remainder keeps the number small enough for a float to resolve single frames
            // after a long game time.
            float n = SimplexNoise::Noise1(static_cast<float>(4.0 * std::fmod(now, 10000.0)));
            float target = MathHelpers::Lerp(MathHelpers::ToRadians(-35.0f), MathHelpers::ToRadians(-65.0f), n);
            // The vertical look order is replaced by the clamped distance from the current angle
            // to the target; the horizontal one is passed on unchanged.
            if (BodyMotionComponent* motion = player->BodyMotion())
                motion->LookOrder(
                    Engine::Vector2(motion->LookOrder().X, std::clamp(target - motion->LookAngles().Y, -3.0f, 3.0f)));
            // Scaling the chance by dt gives about two backward pushes a second: 4 % a frame at
            // 0.02 s, 2 % at 0.01 s.
            if (random.Bool(2.0f * dt))
                if (BodyComponent* body = player->Body(); body != nullptr && player->CreatureModel() != nullptr)
                    body->AddImpulse(player->CreatureModel()->EyeRotation().Forward() * -1.2f);
        }
        if (blackoutTime > 0.0f)
        {
            blackoutTime = std::max(blackoutTime - dt, 0.0f);
            // From zero, darkness takes 1.9 s to reach its limit of 0.95, so even the 2 s blackout
            // at health 1 gets there; it fades at the same speed afterwards.
            blackoutLevel = std::min(blackoutLevel + 0.5f * dt, 0.95f);
        }
        else if (blackoutLevel > 0.0f)
            blackoutLevel = std::max(blackoutLevel - 0.5f * dt, 0.0f);
        if (ViewOverlaysComponent* overlays = player->Overlays())
            overlays->RaiseDarkVignette(blackoutLevel);
    }
} // namespace Game
