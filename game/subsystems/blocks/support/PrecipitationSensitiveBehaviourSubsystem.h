#pragma once

#include <array>

#include "engine/math/RandomGenerator.h"
#include "game/blocks/Contents.h"
#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"

namespace Game
{
    class WeatherSubsystem;

    // Blocks that need ground below them that does not let light through, and that rain or snow
    // washes away: a poll finds them under the open sky while it falls there one time in four. It
    // serves the sawdust (content 264), a loose spread that the weather carries off.
    class PrecipitationSensitiveBehaviourSubsystem : public PollableBlockBehaviourSubsystem
    {
    public:
        static constexpr float WashChance = 0.25f;

        static constexpr std::array<int, 1> Contents{Game::Contents::Sawdust};

        std::span<const int> HandledBlocks() const override { return Contents; }
        // Finds the weather (required).
        void Load(Entities::ValueTree& values) override;

        // Breaks with its drops when the block below lets light through.
        void OnNeighborBlockChanged(int x, int y, int z, int neighborX, int neighborY, int neighborZ) override;
        // Washed away, without drops, by precipitation that reaches the cell.
        void OnPoll(int value, int x, int y, int z, int pollPass) override;

        Engine::RandomGenerator Random;

    private:
        WeatherSubsystem* weather = nullptr;
    };
} // namespace Game
