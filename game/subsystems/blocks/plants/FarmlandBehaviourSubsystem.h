#pragma once

#include <array>
#include <map>

#include "engine/math/Point3.h"
#include "engine/math/RandomGenerator.h"
#include "game/blocks/Contents.h"
#include "game/shell/Updatable.h"
#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"
// The order of the maps by cell.
#include "game/subsystems/blocks/designs/VoxelDesignSubsystem.h"

namespace Game
{
    class GameClockSubsystem;

    // Tilled soil (content 168). It stays moist while water can be reached from it through a short
    // path of moist farmland or dirt; the block polling checks each cell about once a minute and notes
    // when its moisture must change. Heavy bodies that land or walk on it trample it back into dirt,
    // and a solid block set on top turns it into dirt at once. The noted changes are written in
    // batches: trampling every 2.5 seconds of game time, moisture every 10. Nothing is saved.
    class FarmlandBehaviourSubsystem : public PollableBlockBehaviourSubsystem, public Updatable
    {
    public:
        static constexpr int Index = Contents::Farmland;
        static constexpr int DirtContent = Contents::Dirt;
        static constexpr int WaterContent = Contents::Water;
        // How far the water search reaches: a sideways step costs 1, a step up or down 2.
        static constexpr int WaterSearchSteps = 3;
        // Bodies of this mass or less never trample.
        static constexpr float TrampleMass = 20.0f;
        // A fall faster than this always tramples.
        static constexpr float TrampleFallSpeed = 3.0f;
        static constexpr double TramplePeriod = 2.5;
        static constexpr double WetnessPeriod = 10.0;

        std::span<const int> HandledBlocks() const override { return handled; }
        // Finds the game clock (required).
        void Load(Entities::ValueTree& values) override;

        void OnCollide(const CellFace& cellFace, float velocity, BodyComponent& body) override;
        void OnPoll(int value, int x, int y, int z, int pollPass) override;
        void OnNeighborBlockChanged(int x, int y, int z, int neighborX, int neighborY, int neighborZ) override;

        int UpdateOrder() const override { return 0; }
        void Update(float dt) override;

        // Whether the block of the value hides the top of the cell below it.
        bool IsCoveringBlock(int value) const;
        // Whether water lies within the given steps of (x, y, z) through moist farmland or dirt; never
        // at the bottom or top layers of the world.
        bool IsWaterReachable(int x, int y, int z, int steps) const;
        bool IsWaterPathCell(int x, int y, int z, int steps) const;

        using CellMap = std::map<Engine::Point3, bool, CellOrder>;

        // The cells to turn into dirt at the next trampling batch, and the moisture to give cells at
        // the next moisture batch.
        const CellMap& CellsToTrample() const { return cellsToTrample; }
        const CellMap& WetnessChanges() const { return wetnessChanges; }
        Engine::RandomGenerator& Random() { return random; }

    private:
        static constexpr std::array<int, 1> handled{Index};
        GameClockSubsystem* gameClock = nullptr;
        Engine::RandomGenerator random;
        CellMap cellsToTrample;
        CellMap wetnessChanges;
    };
} // namespace Game
