#pragma once

#include <array>

#include "game/blocks/Contents.h"
#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"

namespace Game
{
    class AudioSubsystem;
    class ParticleSubsystem;

    // The hoe: used on the top of dirt it tills the dirt into farmland, and on the top of grass it
    // strips the grass off to bare dirt, with a sound and a puff of the old block's debris. Any cell it
    // is used on takes the swing, whatever that cell is.
    class TillingBehaviourSubsystem : public BlockBehaviourSubsystem
    {
    public:
        static constexpr int HoeContent = Contents::Hoe;
        static constexpr int DirtContent = Contents::Dirt;
        static constexpr int GrassContent = Contents::Grass;
        static constexpr int FarmlandContent = Contents::Farmland;
        static constexpr const char* TillSoundName = "Audio/Impacts/Dirt";
        static constexpr const char* StripSoundName = "Audio/Impacts/Grass";

        std::span<const int> HandledBlocks() const override { return handled; }
        // Finds the audio and the particles (required).
        void Load(Entities::ValueTree& values) override;

        // False when the ray meets no cell.
        bool OnUse(const Engine::Ray3& ray, MinerComponent& miner) override;

    private:
        void Change(int x, int y, int z, int value, int newContent, const char* sound, float debrisHeight,
                    float debrisStrength);

        static constexpr std::array<int, 1> handled{HoeContent};
        AudioSubsystem* audio = nullptr;
        ParticleSubsystem* particles = nullptr;
    };
} // namespace Game
