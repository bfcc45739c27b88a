#pragma once

#include <span>

#include "engine/math/RandomGenerator.h"
#include "game/blocks/Contents.h"
#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"

namespace Game
{
    class AudioSubsystem;
    class ProjectileSubsystem;

    // Throwing the held item: while it is aimed the arm is raised to throw; on release one item leaves
    // the active slot as a spinning projectile at the item's throw speed (more for a strong player),
    // plus the thrower's own speed. It serves the contents whose blocks name it, and the firework
    // (content 215), which is launched from the hand this way.
    class ThrowingBehaviourSubsystem : public BlockBehaviourSubsystem
    {
    public:
        static constexpr const char* ThrowSound = "Audio/Throw";
        static constexpr int FireworkContent = Contents::Firework;

        std::span<const int> HandledBlocks() const override { return handled; }
        void Load(Entities::ValueTree& values) override;
        bool OnAim(const Engine::Ray3& aim, MinerComponent& miner, AimState state) override;

        Engine::RandomGenerator Random;

    private:
        static constexpr int handled[] = {FireworkContent};
        AudioSubsystem* audio = nullptr;
        ProjectileSubsystem* projectiles = nullptr;
    };
} // namespace Game
