#pragma once

#include <span>

#include "engine/math/RandomGenerator.h"
#include "game/blocks/Contents.h"
#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"

namespace Game
{
    class AudioSubsystem;
    class BodyTrackingSubsystem;
    class NoiseSubsystem;

    // The whistle (content 160). Blowing it sounds a whistle that creatures hear and calls the
    // summonable creatures around the user (the bodies of the tracking grid cells within 64 of it) to
    // follow the user: every one within 4 or already following someone comes at once; of the others
    // only the nearest come (those less than 4 farther than the nearest). Each blow wears the whistle.
    class WhistleBehaviourSubsystem : public BlockBehaviourSubsystem
    {
    public:
        static constexpr int WhistleContent = Contents::Whistle;
        static constexpr const char* SoundDirectory = "Audio/Whistles";
        static constexpr float SearchRadius = 64.0f;
        // Creatures this close always come; of those farther away, the ones within this of the nearest.
        static constexpr float NearDistance = 4.0f;

        std::span<const int> HandledBlocks() const override { return handled; }
        void Load(Entities::ValueTree& values) override;
        bool OnUse(const Engine::Ray3& ray, MinerComponent& miner) override;

        Engine::RandomGenerator Random;

    private:
        static constexpr int handled[] = {WhistleContent};
        BodyTrackingSubsystem* bodyTracking = nullptr;
        AudioSubsystem* audio = nullptr;
        NoiseSubsystem* noise = nullptr;
    };
} // namespace Game
