#pragma once

#include <array>

#include "game/blocks/Contents.h"
#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"

namespace Game
{
    class AudioSubsystem;
    class ParticleSubsystem;

    // Fertiliser (content 102): scattered on the top of a block, it gives every farmland cell of the
    // 3 x 3 patch around the hit, at the hit's height, the highest fertiliser level, with a rustle and
    // a puff of the fertiliser's own debris, and one is used up. Used on a side, or on nothing, it does
    // nothing and is kept.
    class FertiliserBehaviourSubsystem : public BlockBehaviourSubsystem
    {
    public:
        static constexpr int FertiliserContent = Contents::Fertiliser;
        static constexpr int FarmlandContent = Contents::Farmland;
        static constexpr int FullLevel = 3;
        static constexpr const char* SoundsDirectory = "Audio/Fertiliser";

        std::span<const int> HandledBlocks() const override { return handled; }
        // Finds the audio and the particles (required).
        void Load(Entities::ValueTree& values) override;

        bool OnUse(const Engine::Ray3& ray, MinerComponent& miner) override;

    private:
        static constexpr std::array<int, 1> handled{FertiliserContent};
        AudioSubsystem* audio = nullptr;
        ParticleSubsystem* particles = nullptr;
    };
} // namespace Game
