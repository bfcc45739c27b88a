#pragma once

#include <array>

#include "engine/math/RandomGenerator.h"
#include "game/blocks/Contents.h"
#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"

namespace Game
{
    class AudioSubsystem;
    class BodyTrackingSubsystem;

    // The handler of the cow charm (content 178): using it on a cell puts a cow there, unless more
    // than five cows already stand within 8 cells of that point.
    class SpawnItemBehaviourSubsystem : public BlockBehaviourSubsystem
    {
    public:
        static constexpr int Index = Contents::CowCharm;
        static constexpr const char* TemplateName = "Patchcow";
        static constexpr int MaxNearbyCreatures = 5;
        static constexpr float NearbyDistance = 8.0f;
        static constexpr const char* TooManyMessage = "Too many cows around here";
        static constexpr const char* PlaceSound = "Audio/Creatures/Moo";

        std::span<const int> HandledBlocks() const override { return handled; }
        void Load(Entities::ValueTree& values) override;
        // False when the ray meets no cell, so that another handler of the item may act.
        bool OnUse(const Engine::Ray3& ray, MinerComponent& miner) override;

    private:
        static constexpr std::array<int, 1> handled{Index};
        AudioSubsystem* audio = nullptr;
        BodyTrackingSubsystem* bodyTracking = nullptr;
        Engine::RandomGenerator random;
    };
} // namespace Game
