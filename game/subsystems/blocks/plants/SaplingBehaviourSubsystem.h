#pragma once

#include <array>
#include <map>

#include "engine/math/Point3.h"
#include "engine/math/RandomGenerator.h"
#include "game/shell/Updatable.h"
#include "game/blocks/Contents.h"
#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"
// The order of the maps by cell.
#include "game/subsystems/blocks/designs/VoxelDesignSubsystem.h"

namespace Game
{
    class WorldInfoSubsystem;

    // One sapling set in the world: its cell, its tree kind (the sapling's data) and the total game
    // time from which it may grow.
    class SaplingData
    {
    public:
        Engine::Point3 Point;
        int Type = 0;
        double MatureTime = 0.0;
    };

    // Saplings (content 119) that grow into trees. Each placed sapling gets a record with the game time
    // at which it matures; a few records are visited every frame, and a mature sapling on soil, in the
    // light and with the land around it loaded becomes one of the terrain's own tree shapes of its kind
    // with a chance that follows the climate of its place (always in the creative mode), or dies into a
    // dry shrub. A sapling kept in the dark dies twenty minutes after maturing. The records are saved
    // with the world; saplings of the generated terrain have none and stay as they are.
    class SaplingBehaviourSubsystem : public BlockBehaviourSubsystem, public Updatable
    {
    public:
        static constexpr int Index = Contents::Sapling;
        static constexpr int DeadContent = Contents::DryShrub;
        static constexpr int DirtContent = Contents::Dirt;
        static constexpr int GrassContent = Contents::Grass;
        static constexpr int WaterContent = Contents::Water;
        static constexpr int MinGrowLight = 9;
        // Seconds of darkness after maturing that a sapling lives through.
        static constexpr double DarkSurvivalTime = 1200.0;
        // How far the land around a sapling must be loaded, in cells.
        static constexpr int NeighbourhoodRadius = 6;
        static constexpr int VisitsPerFrame = 10;
        static constexpr int ShapeAttempts = 20;
        static constexpr const char* SaplingsKey = "Saplings";

        std::span<const int> HandledBlocks() const override { return handled; }
        // Finds the world information (required) and reads the saved records; a record that is not
        // three parts apart by ';' is an invalid-operation error.
        void Load(Entities::ValueTree& values) override;
        void Save(Entities::ValueTree& values) override;

        void OnBlockAdded(int value, int oldValue, int x, int y, int z) override;
        void OnBlockRemoved(int value, int newValue, int x, int y, int z) override;
        // Breaks the sapling when the block below lets light through.
        void OnNeighborBlockChanged(int x, int y, int z, int neighborX, int neighborY, int neighborZ) override;

        int UpdateOrder() const override { return 0; }
        // Visits up to ten saplings, one pass over the records at a time.
        void Update(float dt) override;

        void AddSapling(const SaplingData& sapling);
        void RemoveSapling(const Engine::Point3& point);
        // Grows the sapling into a tree, or kills it, once it is mature.
        void GrowSapling(SaplingData& sapling);
        // Paints the first of up to twenty randomly chosen shapes of the kind that fits at the cell: every
        // cell of the shape at or above its base, but the base itself, must be empty or leaves.
        bool GrowTree(int x, int y, int z, int type);

        using SaplingMap = std::map<Engine::Point3, SaplingData, CellOrder>;

        const SaplingMap& Saplings() const { return saplings; }
        Engine::RandomGenerator& Random() { return random; }

    private:
        bool IsNeighbourhoodLoaded(int x, int z) const;
        static bool IsLeaves(int value);

        static constexpr std::array<int, 1> handled{Index};
        WorldInfoSubsystem* worldInfo = nullptr;
        SaplingMap saplings;
        // The record visited last; when restart is set, the next visit begins with the first record
        // (set whenever the records change, so that the cursor never points at a removed one).
        SaplingMap::iterator cursor;
        bool restart = true;
        Engine::RandomGenerator random;
    };
} // namespace Game
