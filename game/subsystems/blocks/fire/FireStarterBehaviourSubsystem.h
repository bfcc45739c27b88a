#pragma once

#include "engine/math/RandomGenerator.h"
#include "game/blocks/Contents.h"
#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"

namespace Game
{
    class AudioSubsystem;
    class FireBehaviourSubsystem;
    class FuseBehaviourSubsystem;
    class WorldInfoSubsystem;

    // The fire starter (content 108): used on a fused block it lights the fuse, on a block that burns
    // it sets fire around it, on a creature it sets the creature alight (in the harder game modes
    // only a third of the time). Every strike that does something costs one item.
    class FireStarterBehaviourSubsystem : public BlockBehaviourSubsystem
    {
    public:
        static constexpr int FireStarterContent = Contents::FireStarter;
        static constexpr const char* StrikeSoundName = "Audio/FireStarted";

        std::span<const int> HandledBlocks() const override;
        // Finds the audio, the world information, fire and fuses (each required).
        void Load(Entities::ValueTree& values) override;
        bool OnUse(const Engine::Ray3& ray, MinerComponent& miner) override;

        Engine::RandomGenerator Random;

    private:
        void Struck(const Engine::Ray3& ray, MinerComponent& miner);

        AudioSubsystem* audio = nullptr;
        WorldInfoSubsystem* worldInfo = nullptr;
        FireBehaviourSubsystem* fire = nullptr;
        FuseBehaviourSubsystem* fuses = nullptr;
    };
} // namespace Game
