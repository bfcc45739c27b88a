#pragma once

#include <array>

#include "engine/math/Color.h"
#include "engine/math/RandomGenerator.h"
#include "engine/math/Vector3.h"
#include "game/blocks/Contents.h"
#include "game/shell/Updatable.h"
#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"

namespace Game
{
    class AudioSubsystem;
    class GameClockSubsystem;
    class NoiseSubsystem;
    class ParticleSubsystem;
    class PlayerRegistrySubsystem;
    class ProjectileSubsystem;
    class SkySubsystem;

    // The handler of the firework (content 215), which only ever flies as a projectile: one that hits
    // a cell or a body is removed without bursting; one whose fuse burns down high enough above the
    // ground bursts into coloured sparks with a bang that creatures hear. In the first hour of the
    // new year, at night, it puts on a show of three minutes around the first player.
    //
    // Data bits: 0-2 the burst's shape, 3 a high firework (longer fuse, larger burst), 4 a
    // flickering burst, 5-7 the colour index into the firework colours.
    class FireworksBehaviourSubsystem : public BlockBehaviourSubsystem, public Updatable
    {
    public:
        static constexpr int Index = Contents::Firework;
        static constexpr const char* LaunchSoundDirectory = "Audio/Fireworks/Launch";
        static constexpr const char* BurstSoundDirectory = "Audio/Fireworks/Burst";
        // A burst needs this much free air below it (along three slightly slanted rays).
        static constexpr float ClearanceBelow = 15.0f;

        std::span<const int> HandledBlocks() const override { return handled; }
        void Load(Entities::ValueTree& values) override;

        // Seconds from launch to burst: longer for a high firework.
        static float FuseTime(int data) { return (data & 8) != 0 ? 1.3f : 0.8f; }
        static Engine::Color BurstColor(int data);

        static constexpr float ShowDuration = 180.0f;
        static constexpr const char* ShowTitle = "Happy New Year!";
        static constexpr const char* ShowText = "Enjoy the fireworks";

        int UpdateOrder() const override { return 0; }
        // Starts and runs the new year's show.
        void Update(float dt) override;
        // Whether a show may start at that local time: the first 59 minutes of 1 January, in a year
        // after that of the last show.
        static bool IsShowTime(int year, int month, int day, int hour, int minute, int lastShowYear);
        float ShowTimeLeft() const { return showTimeLeft; }
        void ShowTimeLeft(float value) { showTimeLeft = value; }
        // Fireworks a second during the show: 20 in its last ten seconds, else between 1 and 7.
        static float ShowRate(float timeLeft);

        // A launched firework gets its smoke trail, its hiss, a noise and its fuse.
        void OnFiredAsProjectile(Projectile& projectile) override;
        // A firework that meets a roof or a creature before its fuse burns down never bursts.
        bool OnHitAsProjectile(const std::optional<CellFace>& cellFace, BodyComponent* body,
                               WorldItem& worldItem) override;

        // The burst of a firework of that data at the position; nothing when any of three rays
        // downwards meets the ground within ClearanceBelow. True when it burst.
        bool Explode(int data, const Engine::Vector3& position);

    private:
        // The fuse of a launched firework: it bursts unless it was removed first.
        void BurnDown(Projectile* projectile, double creationTime, int data);
        void LaunchShowFirework(const Engine::Vector3& around);

        static constexpr std::array<int, 1> handled{Index};
        // The year of the last show of this run of the game.
        static inline int lastShowYear = 0;
        ProjectileSubsystem* projectiles = nullptr;
        GameClockSubsystem* gameClock = nullptr;
        SkySubsystem* sky = nullptr;
        PlayerRegistrySubsystem* playerRegistry = nullptr;
        float showTimeLeft = 0.0f;
        AudioSubsystem* audio = nullptr;
        ParticleSubsystem* particles = nullptr;
        NoiseSubsystem* noise = nullptr;
        Engine::RandomGenerator random;
    };
} // namespace Game
