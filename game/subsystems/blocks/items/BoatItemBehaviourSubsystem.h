#pragma once

#include <array>

#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"

namespace Game
{
    class AudioSubsystem;

    // The handler of the boat item: used on the top of water or of the ground, it sets a boat there,
    // turned the way the player looks, and the item is used up.
    class BoatItemBehaviourSubsystem : public BlockBehaviourSubsystem
    {
    public:
        static constexpr int Index = 520;
        static constexpr const char* TemplateName = "Boat";
        static constexpr const char* PlaceSound = "Audio/Splashes/BodySplash";

        std::span<const int> HandledBlocks() const override { return handled; }
        void Load(Entities::ValueTree& values) override;
        // False when the ray meets no top face of water or ground, so that another handler may act.
        bool OnUse(const Engine::Ray3& ray, MinerComponent& miner) override;

    private:
        static constexpr std::array<int, 1> handled{Index};
        AudioSubsystem* audio = nullptr;
    };
} // namespace Game
