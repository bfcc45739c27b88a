#pragma once

#include <array>

#include "engine/math/RandomGenerator.h"
#include "game/blocks/Contents.h"
#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"

namespace Game
{
    class CellChangeQueueSubsystem;
    class GameClockSubsystem;
    class WorldInfoSubsystem;

    // Keeps the small plants alive and makes them grow. A plant breaks when the block under it can no
    // longer carry it. On each poll, while the world's environment is living, a young plant in the
    // light grows up, and a crop moves on by a stage at a pace set by the farmland under it (wet or
    // fertilised soil is faster), the column's temperature and chance; a crop off farmland withers.
    // Every change goes through the cell change queue, so a cell changed meanwhile is left alone.
    class PlantsBehaviourSubsystem : public PollableBlockBehaviourSubsystem
    {
    public:
        static constexpr int TallGrassContent = Contents::TallGrass;
        static constexpr int RyeContent = Contents::WildRye;
        static constexpr int GrainContent = Contents::Wheat;
        static constexpr int GourdContent = Contents::Gourd;
        static constexpr int SpoiltGourdContent = Contents::SpoiltGourd;
        static constexpr int BowlContent = Contents::OfferingBowl;
        static constexpr int DirtContent = Contents::Dirt;
        static constexpr int SandContent = Contents::Sand;
        static constexpr int GrassContent = Contents::Grass;
        static constexpr int FarmlandContent = Contents::Farmland;
        // Growth needs more light than this above the plant.
        static constexpr int MinGrowLight = 9;
        // Crops flag themselves withering in bit 3 of their data.
        static constexpr int WitherFlag = 8;

        // How one crop grows: the poll pass period and the chance of withering, each shortened by a
        // step for every advantage (farmland, fertiliser, moisture) and the period lengthened in the
        // cold.
        struct CropRule
        {
            int LastStage;
            int BasePeriod;
            int PeriodStep;
            int ColdPenalty;
            float BaseChance;
            float ChanceStep;
            // The stage at which a crop may start to wither; -1: at any stage.
            int WitherStage;
            int FertiliserUse;
        };

        static constexpr CropRule RyeRule{7, 4, 1, 4, 0.8f, 0.4f, 3, 1};
        static constexpr CropRule GrainRule{2, 8, 2, 8, 0.8f, 0.4f, 1, 1};
        static constexpr CropRule GourdRule{7, 4, 1, 5, 0.15f, 0.05f, -1, 3};
        // A column this cold or colder slows the crops down.
        static constexpr int ColdTemperature = 4;

        std::span<const int> HandledBlocks() const override { return handled; }
        // Finds the clock, the cell change queue and the world information (required).
        void Load(Entities::ValueTree& values) override;

        // Breaks the plant when the block below can no longer carry it.
        void OnNeighborBlockChanged(int x, int y, int z, int neighborX, int neighborY, int neighborZ) override;
        // Grows the plant while the environment is living.
        void OnPoll(int value, int x, int y, int z, int pollPass) override;
        // One growth step of the plant's kind; nothing at the bottom and top layers of the world.
        void Grow(int value, int x, int y, int z, int pollPass);

        // The stage of a crop's data, and the data with a new stage.
        static int CropStage(int content, int data);
        static int WithCropStage(int content, int data, int stage);
        // Whether the block below lets the plant stand.
        bool IsSupported(int content, int belowValue) const;

        Engine::RandomGenerator& Random() { return random; }

    private:
        void GrowCrop(int value, int x, int y, int z, int pollPass, const CropRule& rule);
        void Queue(int x, int y, int z, int value);

        static constexpr std::array<int, 11> handled{
            Contents::TallGrass, Contents::RedFlower, Contents::YellowFlower, Contents::BlueFlower,
            Contents::DryShrub, Contents::DesertFlower, Contents::Gourd, Contents::OfferingBowl,
            Contents::WildRye, Contents::Wheat, Contents::SpoiltGourd};
        GameClockSubsystem* gameClock = nullptr;
        CellChangeQueueSubsystem* cellChangeQueue = nullptr;
        WorldInfoSubsystem* worldInfo = nullptr;
        Engine::RandomGenerator random;
    };
} // namespace Game
