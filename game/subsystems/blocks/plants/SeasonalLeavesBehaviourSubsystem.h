#pragma once

#include <array>
#include <optional>
#include <vector>

#include "engine/math/Point3.h"
#include "engine/math/RandomGenerator.h"
#include "game/blocks/Contents.h"
#include "game/shell/Updatable.h"
#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"

namespace Game
{
    class CellChangeQueueSubsystem;
    class GameClockSubsystem;
    class GameViewsSubsystem;
    class ParticleSubsystem;
    class SeasonSubsystem;
    class Terrain;
    class WorldInfoSubsystem;

    // The leaves that change with the seasons (the seasonal leaves family). Whenever a leaves cell is
    // generated or polled, it takes the data its block gives for the time of the year (each cell a
    // little off the others, so that a forest turns over a while), through the cell change queue; a
    // leaf that goes bare drops ground cover onto the first solid ground below it; and now and then
    // falling leaves are scheduled at cells near the players, drawn within 32 cells of a view.
    class SeasonalLeavesBehaviourSubsystem : public PollableBlockBehaviourSubsystem, public Updatable
    {
    public:
        static constexpr int GroundCoverContent = Contents::FallenLeaves;
        // The seasonal state in which a leaf drops ground cover.
        static constexpr int BareState = 2;
        static constexpr float PhaseJitter = 0.03f;
        static constexpr std::size_t ScheduleLimit = 30000;
        static constexpr float ScheduleDistance = 128.0f;
        static constexpr float DrawDistance = 32.0f;
        static constexpr float MaxDelay = 60.0f;

        struct ScheduledParticles
        {
            double Time = 0.0;
            Engine::Point3 Cell;
        };

        // The contents of the seasonal leaves family.
        std::span<const int> HandledBlocks() const override;
        int UpdateOrder() const override { return 0; }
        // Finds the world information, the seasons, the game clock, the views, the particles and the
        // cell change queue (each required).
        void Load(Entities::ValueTree& values) override;

        void OnBlockGenerated(int value, int x, int y, int z, bool isLoaded) override;
        void OnPoll(int value, int x, int y, int z, int pollPass) override;
        // Once a game second: starts the falling leaves that are due.
        void Update(float dt) override;

        // The seasonal phase of a cell at a time of the year: the time plus a fixed jitter of the cell
        // of up to 0.03, wrapped into [0, 1).
        static float CellPhase(float timeOfYear, int x, int y, int z);
        // Gives the cell its data for the time of the year now.
        void UpdateLeaf(int value, int x, int y, int z, bool immediate);
        // Queues ground cover below the leaf, where its walk down finds solid ground.
        void DropGroundCover(const Engine::Point3& leaf, bool immediate);
        // Where ground cover from this leaf lands: the empty cell on the first block below that does
        // not let light through, passing only empty cells and leaves; none when the walk meets any
        // other block first.
        static std::optional<Engine::Point3> FindGroundCoverCell(const Terrain& terrain, const Engine::Point3& leaf);
        void ScheduleParticles(int value, int x, int y, int z);

        const std::vector<ScheduledParticles>& Scheduled() const { return scheduled; }
        Engine::RandomGenerator Random;

    private:
        WorldInfoSubsystem* worldInfo = nullptr;
        GameClockSubsystem* gameClock = nullptr;
        GameViewsSubsystem* views = nullptr;
        ParticleSubsystem* particles = nullptr;
        CellChangeQueueSubsystem* cellChanges = nullptr;
        std::vector<ScheduledParticles> scheduled;
        std::vector<ScheduledParticles> pending;
        mutable std::vector<int> leafContents;
    };

    // Thin ground cover (content 261): it needs a block below that does not let light through, and it
    // vanishes without drops in summer and spring (always when its chunk is generated or loaded, at
    // every other poll on average).
    class GroundCoverBehaviourSubsystem : public PollableBlockBehaviourSubsystem
    {
    public:
        static constexpr int Index = Contents::FallenLeaves;
        static constexpr float SeasonCheckChance = 0.5f;

        std::span<const int> HandledBlocks() const override { return handled; }
        // Finds the seasons (required).
        void Load(Entities::ValueTree& values) override;

        void OnNeighborBlockChanged(int x, int y, int z, int neighborX, int neighborY, int neighborZ) override;
        void OnBlockGenerated(int value, int x, int y, int z, bool isLoaded) override;
        void OnPoll(int value, int x, int y, int z, int pollPass) override;
        void SeasonCheck(int x, int y, int z);

        // A block that carries ground cover: one that does not let light through.
        static bool IsSupport(int value);
        // Whether the walk of falling ground cover stops at the block: any block but air and leaves.
        static bool IsWalkThrough(int value);
        static bool IsEmpty(int value);

        Engine::RandomGenerator Random;

    private:
        static constexpr std::array<int, 1> handled{Index};
        SeasonSubsystem* seasons = nullptr;
    };
} // namespace Game
