#pragma once

#include <array>
#include <unordered_map>

#include "engine/math/Point3.h"
#include "engine/math/RandomGenerator.h"
#include "game/blocks/Contents.h"
#include "game/common/GameRandom.h"
#include "game/shell/Updatable.h"
#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"

namespace Game
{
    class GameClockSubsystem;
    class WorldInfoSubsystem;

    // The grass cover of the ground (content 8). Polled in good light it spreads at random into the
    // dirt (content 2) around it and lets small plants sprout on the dirt it reaches; the changes are
    // gathered and written together once a minute of game time. A fluid or a solid cover on it turns
    // it back into dirt, and so does a strong enough blast. Data bit 0 records that snow (content 61)
    // lies on it; grass with any data bit set does not spread.
    class GrassBehaviourSubsystem : public PollableBlockBehaviourSubsystem, public Updatable
    {
    public:
        static constexpr int Index = Contents::Grass;
        static constexpr int DirtContent = Contents::Dirt;
        static constexpr int SnowContent = Contents::Snow;
        // The light above a grass cell and above the dirt it spreads to must reach this.
        static constexpr int MinSpreadLight = 13;
        static constexpr float SpreadChance = 0.1f;
        static constexpr double ApplyPeriod = 60.0;

        std::span<const int> HandledBlocks() const override { return handled; }
        int UpdateOrder() const override { return 0; }

        // Finds the world information and the game clock (required).
        void Load(Entities::ValueTree& values) override;

        void OnPoll(int value, int x, int y, int z, int pollPass) override;
        void OnNeighborBlockChanged(int x, int y, int z, int neighborX, int neighborY, int neighborZ) override;
        void OnExplosion(int value, int x, int y, int z, float pressure) override;
        // Writes the gathered changes every minute of game time.
        void Update(float dt) override;

        // Whether a cell of this value lying on grass turns it into dirt: a fluid, or a collidable
        // block that hides the grass with its bottom face, but never snow.
        static bool KillsGrass(int value);

        struct PointHash
        {
            std::size_t operator()(const Engine::Point3& p) const { return static_cast<std::size_t>(p.GetHashCode()); }
        };
        const std::unordered_map<Engine::Point3, int, PointHash>& PendingValues() const { return pendingValues; }
        Engine::RandomGenerator Random;

    private:
        static constexpr std::array<int, 1> handled{Index};
        WorldInfoSubsystem* worldInfo = nullptr;
        GameClockSubsystem* gameClock = nullptr;
        std::unordered_map<Engine::Point3, int, PointHash> pendingValues;
        // The plant chooser of the terrain generation draws from the generators' own kind of source.
        GameRandom plantRandom;
    };
} // namespace Game
