#pragma once

#include <array>

#include "engine/math/Color.h"
#include "engine/math/RandomGenerator.h"
#include "engine/math/Vector3.h"
#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"

namespace Game
{
    class AudioSubsystem;
    class NoiseSubsystem;
    class ParticleSubsystem;

    // The handler of the firework (content 215), which only ever flies as a projectile: one that hits
    // a cell or a body is removed without bursting; one whose fuse burns down high enough above the
    // ground bursts into coloured sparks with a bang that creatures hear.
    //
    // Data bits: 0-2 the burst's shape, 3 a high firework (longer fuse, larger burst), 4 a
    // flickering burst, 5-7 the colour index into the firework colours.
    class FireworksBehaviourSubsystem : public BlockBehaviourSubsystem
    {
    public:
        static constexpr int Index = 215;
        static constexpr const char* LaunchSoundDirectory = "Audio/Fireworks/Launch";
        static constexpr const char* BurstSoundDirectory = "Audio/Fireworks/Burst";
        // A burst needs this much free air below it (along three slightly slanted rays).
        static constexpr float ClearanceBelow = 15.0f;

        std::span<const int> HandledBlocks() const override { return handled; }
        void Load(Entities::ValueTree& values) override;

        // Seconds from launch to burst: longer for a high firework.
        static float FuseTime(int data) { return (data & 8) != 0 ? 1.3f : 0.8f; }
        static Engine::Color BurstColor(int data);

        // A firework that meets a roof or a creature before its fuse burns down never bursts.
        bool OnHitAsProjectile(const std::optional<CellFace>& cellFace, BodyComponent* body,
                               WorldItem& worldItem) override;

        // The burst of a firework of that data at the position; nothing when any of three rays
        // downwards meets the ground within ClearanceBelow. True when it burst.
        bool Explode(int data, const Engine::Vector3& position);

    private:
        static constexpr std::array<int, 1> handled{Index};
        AudioSubsystem* audio = nullptr;
        ParticleSubsystem* particles = nullptr;
        NoiseSubsystem* noise = nullptr;
        Engine::RandomGenerator random;
    };
} // namespace Game
