#pragma once

#include <span>

#include "engine/math/RandomGenerator.h"
#include "engine/math/Vector3.h"
#include "game/blocks/Contents.h"
#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"

namespace Game
{
    class AudioSubsystem;
    class ProjectileSubsystem;

    // Throwing the held item: while it is aimed the arm is raised to throw, the item held high in the
    // first-person view and a spear point forward; on release one item leaves the active slot as a
    // spinning projectile at the item's throw speed (more for a strong player), plus the thrower's own
    // speed. It serves the contents whose blocks name it (the eggs, the spears, the smoke charge),
    // and the firework (content 215), which is launched from the hand this way.
    class ThrowingBehaviourSubsystem : public BlockBehaviourSubsystem
    {
    public:
        static constexpr const char* ThrowSound = "Audio/Throw";
        static constexpr int FireworkContent = Contents::Firework;
        // The held item in the first-person view while it is aimed.
        static constexpr Engine::Vector3 FirstPersonItemOffset{0.0f, 0.7f, 0.34f};
        static constexpr Engine::Vector3 FirstPersonSpearRotation{-1.5f, 0.0f, 0.0f};
        // A spear in the creature's hand while it is aimed.
        static constexpr Engine::Vector3 SpearOffset{0.0f, -0.25f, 0.0f};
        static constexpr Engine::Vector3 SpearRotation{3.14159f, 0.0f, 0.0f};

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
