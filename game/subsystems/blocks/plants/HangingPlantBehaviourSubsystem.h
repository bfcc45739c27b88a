#pragma once

#include <array>
#include <unordered_map>

#include "engine/math/Point3.h"
#include "engine/math/RandomGenerator.h"
#include "game/blocks/Contents.h"
#include "game/shell/Updatable.h"
#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"

namespace Game
{
    class GameClockSubsystem;

    // Plants that hang from the side of a block, or from a plant of the vine's content above them
    // with the same facing, and grow downwards. Data bits 0-1 hold the face towards the carrying
    // block. A plant that nothing holds falls off without drops; a polled plant may gather growth
    // into the empty cell below, which only the growing handler below writes.
    class HangingPlantBehaviourSubsystem : public PollableBlockBehaviourSubsystem
    {
    public:
        // The vine: a plant of this content above holds the one below it.
        static constexpr int VineContent = Contents::Vine;
        static constexpr float GrowChance = 0.5f;

        struct PointHash
        {
            std::size_t operator()(const Engine::Point3& p) const { return static_cast<std::size_t>(p.GetHashCode()); }
        };

        std::span<const int> HandledBlocks() const override { return {}; }
        // Finds the game clock (required).
        void Load(Entities::ValueTree& values) override;

        void OnNeighborBlockChanged(int x, int y, int z, int neighborX, int neighborY, int neighborZ) override;
        void OnPoll(int value, int x, int y, int z, int pollPass) override;

        const std::unordered_map<Engine::Point3, int, PointHash>& PendingValues() const { return pendingValues; }
        Engine::RandomGenerator Random;

    protected:
        GameClockSubsystem* gameClock = nullptr;
        std::unordered_map<Engine::Point3, int, PointHash> pendingValues;
    };

    // The hanging plants that grow: the vine (content 197). The gathered growth is written once a
    // minute of game time into the cells still empty then. A plant dug out under water leaves the
    // water of its level (data bits 0-3) behind.
    class HangingPlantGrowthBehaviourSubsystem : public HangingPlantBehaviourSubsystem, public Updatable
    {
    public:
        static constexpr double ApplyPeriod = 60.0;
        static constexpr int WaterContent = Contents::Water;

        std::span<const int> HandledBlocks() const override { return handled; }
        int UpdateOrder() const override { return 0; }
        void Update(float dt) override;

        void OnItemHarvested(int x, int y, int z, int value, BlockDropEntry& drop, int& newValue) override;

    private:
        static constexpr std::array<int, 1> handled{VineContent};
    };
} // namespace Game
