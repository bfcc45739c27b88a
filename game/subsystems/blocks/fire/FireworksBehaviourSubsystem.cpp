/*
 * Gives launched fireworks a timed burst and runs a new year's show that launches them around the
 * first player. A launch queues BurnDown on the game clock; when it comes due, BurnDown checks
 * that the projectile is still flying, marks it for removal and hands its data to Explode. Update
 * is either waiting for the show's start or counting it down, with showTimeLeft telling the two
 * apart. The data bits chosen at launch decide the fuse time and the look of the burst.
 */
#include "game/subsystems/blocks/fire/FireworksBehaviourSubsystem.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <memory>

#include "entity/EntityContainer.h"
#include "game/blocks/items/CompositeModelItemBlock.h"
#include "engine/platform/Time.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/player/PlayerComponent.h"
#include "game/components/player/PlayerGuiComponent.h"
#include "game/components/player/SleepComponent.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/subsystems/particles/TrailParticleSystem.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/sky/SkySubsystem.h"
#include "game/subsystems/world/PlayerRegistrySubsystem.h"
#include "game/subsystems/world/ProjectileSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/subsystems/particles/FireworkParticleSystem.h"
#include "game/subsystems/particles/ParticleSubsystem.h"
#include "game/subsystems/world/NoiseSubsystem.h"
#include "game/terrain/TerrainSubsystem.h"

namespace Game
{
    void FireworksBehaviourSubsystem::Load(Entities::ValueTree& values)
    {
        BlockBehaviourSubsystem::Load(values);
        particles = Container()->FindSubsystem<ParticleSubsystem>(true);
        audio = Container()->FindSubsystem<AudioSubsystem>(true);
        noise = Container()->FindSubsystem<NoiseSubsystem>(true);
        projectiles = Container()->FindSubsystem<ProjectileSubsystem>(true);
        gameClock = Container()->FindSubsystem<GameClockSubsystem>(true);
        sky = Container()->FindSubsystem<SkySubsystem>(true);
        playerRegistry = Container()->FindSubsystem<PlayerRegistrySubsystem>(true);
    }

    void FireworksBehaviourSubsystem::OnFiredAsProjectile(Projectile& projectile)
    {
        int data = CellValue::Data(projectile.Value);
        projectiles->AddTrailParticleSystem(projectile, Engine::Vector3(0.0f),
                                            std::make_unique<TrailParticleSystem>());
        audio->PlayRandomPositionedSound(LaunchSoundDirectory, 1.0f, random.Float(-0.2f, 0.2f), projectile.Position,
                                         8.0f, true);
        noise->MakeNoise(projectile.Position, 1.0f, 10.0f);
        // The address and the creation time together identify this projectile when the fuse comes
        // due, since the projectile may be gone by then. The data is copied now, so BurnDown need
        // not read it from the projectile.
        Projectile* fired = &projectile;
        double creationTime = projectile.CreationTime;
        gameClock->QueueGameTimeDelayedExecution(gameClock->GameTime() + FuseTime(data),
                                                 [this, fired, creationTime, data]
                                                 { BurnDown(fired, creationTime, data); });
    }

    void FireworksBehaviourSubsystem::BurnDown(Projectile* projectile, double creationTime, int data)
    {
        // The projectile may have left the world since (it hit something): only one still flying,
        // the same one, bursts.
        const auto& flying = projectiles->Projectiles();
        // Compares addresses only; the pointer is not followed until it is known to belong to a
        // projectile in the list. The creation time then rules out a different projectile that has
        // come to occupy the same address.
        auto found = std::find_if(flying.begin(), flying.end(), [&](const auto& p) { return p.get() == projectile; });
        if (found == flying.end() || projectile->CreationTime != creationTime || projectile->ToRemove)
            return;
        // Marked before Explode, whose result is ignored: a firework too close to the ground
        // disappears without a burst.
        projectile->ToRemove = true;
        Explode(data, projectile->Position);
    }

    bool FireworksBehaviourSubsystem::IsShowTime(int year, int month, int day, int hour, int minute, int lastShowYear)
    {
        return year > lastShowYear && month == 1 && day == 1 && hour == 0 && minute < 59;
    }

    // Outside the last ten seconds the rate follows a sine wave with a period of about 25 s. With
    // 180 s left, sin(45) is about 0.85, the bracket about 0.93 and the rate about 6.6 a second.
    float FireworksBehaviourSubsystem::ShowRate(float timeLeft)
    {
        if (timeLeft <= 10.0f)
            return 20.0f;
        return 1.0f + (7.0f - 1.0f) * (0.5f * std::sin(0.25f * timeLeft) + 0.5f);
    }

    void FireworksBehaviourSubsystem::Update(float dt)
    {
        // With no players the method returns at once, so a running show pauses instead of counting
        // down.
        const auto& players = playerRegistry->PlayerComponents();
        if (players.empty())
            return;
        PlayerComponent* first = players.front();
        if (showTimeLeft <= 0.0f)
        {
            bool asleep = first->SleepControl() != nullptr && first->SleepControl()->SleepStartTime().has_value();
            // The start is tested only on the five-second beat, in complete darkness and while the
            // first player is awake; a failed test is simply repeated on a later beat.
            if (!Engine::Time::PeriodicEvent(5.0, 0.0) || sky->SkyLightIntensity() != 0.0f || asleep)
                return;
            std::time_t now = std::time(nullptr);
            std::tm local{};
            localtime_r(&now, &local);
            // The tm structure counts years from 1900 and months from 0, hence the two
            // corrections.
            if (!IsShowTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                            lastShowYear))
                return;
            // Static, so the year is shared by all instances in the process: loading another world
            // does not bring the same year's show back.
            lastShowYear = local.tm_year + 1900;
            showTimeLeft = ShowDuration;
            if (first->PlayerGui() != nullptr)
                first->PlayerGui()->DisplayLargeMessage(ShowTitle, ShowText, 15.0f, 3.0f);
            return;
        }
        showTimeLeft -= dt;
        // Rate times dt is the chance of a launch in this frame: 20 a second at dt = 0.01 gives
        // 0.2. At most one firework goes up per call, so the average falls below the rate once the
        // product exceeds 1. The countdown runs on even when the player has no body.
        if (random.Float(0.0f, 1.0f) < ShowRate(showTimeLeft) * dt && first->Body() != nullptr)
            LaunchShowFirework(first->Body()->Position());
    }

    void FireworksBehaviourSubsystem::LaunchShowFirework(const Engine::Vector3& around)
    {
        Engine::Vector2 offset = random.ScaledVector2(35.0f, 50.0f);
        Engine::Vector3 q = around + Engine::Vector3(offset.X, 0.0f, offset.Y);
        // Looks straight down from height 120 to 40 for something to launch from; if the ray meets
        // nothing, this launch is dropped.
        auto hit = TerrainSubsystem()->Raycast(Engine::Vector3(q.X, 120.0f, q.Z), Engine::Vector3(q.X, 40.0f, q.Z), false,
                                               true, nullptr);
        if (!hit)
            return;
        // Packs shape, colour and the high bit as the class comment lays them out: shape 5, colour
        // 3 and a high firework give 5 | 96 | 8 = 109. The flicker bit is added below in a quarter
        // of the launches.
        int data = random.Int(0, 7) | (random.Int(0, 7) << 5) | (random.Int(0, 1) << 3);
        if (random.Float(0.0f, 1.0f) < 0.25f)
            data |= 16;
        const Game::CellFace& cell = hit->CellFace;
        projectiles->FireProjectile(CellValue::Make(Index, 0, data),
                                    Engine::Vector3(static_cast<float>(cell.X), static_cast<float>(cell.Y + 1),
                                                    static_cast<float>(cell.Z)),
                                    Engine::Vector3(random.Float(-3.0f, 3.0f), 45.0f, random.Float(-3.0f, 3.0f)),
                                    Engine::Vector3(0.0f), nullptr);
    }

    Engine::Color FireworksBehaviourSubsystem::BurstColor(int data)
    {
        // The mask keeps the index within 0 to 7, so the colour table needs at least eight
        // entries; data 109 gives 3.
        return CompositeModelItemBlock::Colours[static_cast<std::size_t>((data >> 5) & 7)];
    }

    bool FireworksBehaviourSubsystem::OnHitAsProjectile(const std::optional<CellFace>&, BodyComponent*, WorldItem&)
    {
        // Every hit gets the same answer, whatever was struck. The queued fuse is not cancelled;
        // BurnDown finds the projectile gone or marked and does nothing.
        return true;
    }

    bool FireworksBehaviourSubsystem::Explode(int data, const Engine::Vector3& position)
    {
        // All three rays must be clear before any effect is made, so a refused burst leaves no
        // sparks, sound or noise.
        for (int i = 0; i < 3; ++i)
        {
            Engine::Vector3 end = position + Engine::Vector3(random.Float(-3.0f, 3.0f), -ClearanceBelow,
                                                             random.Float(-3.0f, 3.0f));
            if (TerrainSubsystem()->Raycast(position, end, false, true, nullptr))
                return false;
        }
        particles->AddParticleSystem(std::make_unique<FireworkParticleSystem>(
            position, BurstColor(data), data & 7, (data & 16) != 0 ? 0.66f : 0.0f, (data & 8) != 0 ? 1.1f : 1.0f));
        audio->PlayRandomPositionedSound(BurstSoundDirectory, 1.0f, random.Float(-0.4f, 0.0f), position, 80.0f, true);
        noise->MakeNoise(position, 1.0f, 60.0f);
        return true;
    }
} // namespace Game
