#pragma once

#include <array>

#include "engine/math/RandomGenerator.h"
#include "game/blocks/Contents.h"
#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"

namespace Game
{
    class AudioSubsystem;
    class ParticleSubsystem;

    // The pails: an empty pail scoops up a still source of water or magma or milks a creature that has
    // milk, a full one pours it out where the player points, and the paint pail and the paint cleaner
    // paint and unpaint blocks. The other filled pails do nothing when used (they are eaten or crafted
    // with).
    class BucketBehaviourSubsystem : public BlockBehaviourSubsystem
    {
    public:
        static constexpr int EmptyContent = Contents::EmptyPail;
        static constexpr int WaterContent = Contents::PailOfWater;
        static constexpr int MagmaContent = Contents::PailOfMagma;
        static constexpr int MilkContent = Contents::PailOfMilk;
        static constexpr int PaintRemoverContent = Contents::PaintCleaner;
        static constexpr int PaintContent = Contents::PaintPail;
        static constexpr int WaterFluid = Contents::Water;
        static constexpr int MagmaFluid = Contents::Magma;
        static constexpr const char* PaintSoundDirectory = "Audio/Paint";
        static constexpr const char* MilkingSound = "Audio/Milking";

        std::span<const int> HandledBlocks() const override { return handled; }
        void Load(Entities::ValueTree& values) override;
        bool OnUse(const Engine::Ray3& ray, MinerComponent& miner) override;

    private:
        // Scoops the source cell into the pail in the active slot; false when the cell is no still
        // source of that fluid.
        bool Scoop(MinerComponent& miner, const TerrainRaycastHit& hit, int fullContent);
        // Fills the pails in the active slot with the milk of the body's creature; false when it has none.
        bool Milk(MinerComponent& miner, BodyComponent& body, const Engine::Ray3& ray);
        bool Pour(MinerComponent& miner, const Engine::Ray3& ray, int fluidContent);
        bool Paint(MinerComponent& miner, const Engine::Ray3& ray, int itemValue);

        static constexpr std::array<int, 9> handled{EmptyContent,
                                                    WaterContent,
                                                    MagmaContent,
                                                    MilkContent,
                                                    Contents::PailOfSourMilk,
                                                    Contents::PailOfGourdSoup,
                                                    Contents::PailOfSpoiltSoup,
                                                    PaintRemoverContent,
                                                    PaintContent};
        AudioSubsystem* audio = nullptr;
        ParticleSubsystem* particles = nullptr;
        Engine::RandomGenerator random;
    };
} // namespace Game
