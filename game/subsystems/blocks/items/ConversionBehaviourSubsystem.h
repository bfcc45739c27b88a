#pragma once

#include <array>
#include <string>

#include "engine/math/RandomGenerator.h"
#include "game/blocks/Contents.h"
#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"

namespace Game
{
    class AudioSubsystem;

    // An item (content 158) that, used on a living creature, turns it into another creature: the one
    // whose template is named after the creature's own with a fixed ending. The new creature stands
    // where the old one stood, facing and moving as it did, and is there at once. A creature with no
    // such template is left as it is.
    class ConversionBehaviourSubsystem : public BlockBehaviourSubsystem
    {
    public:
        static constexpr int Index = Contents::ConversionCharm;
        static constexpr const char* ConvertedTemplateSuffix = "Converted";
        static constexpr const char* ConversionSound = "Audio/FireStarted";

        std::span<const int> HandledBlocks() const override { return handled; }
        // Finds the audio (required).
        void Load(Entities::ValueTree& values) override;

        // False when the ray meets no creature; true otherwise, whether or not it changed.
        bool OnUse(const Engine::Ray3& ray, MinerComponent& miner) override;

        static std::string ConvertedTemplateName(const std::string& templateName)
        {
            return templateName + ConvertedTemplateSuffix;
        }

        Engine::RandomGenerator& Random() { return random; }

    private:
        static constexpr std::array<int, 1> handled{Index};
        AudioSubsystem* audio = nullptr;
        Engine::RandomGenerator random;
    };
} // namespace Game
