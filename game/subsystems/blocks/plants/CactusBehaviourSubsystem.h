#pragma once

#include <array>

#include "engine/math/RandomGenerator.h"
#include "game/blocks/Contents.h"
#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"

namespace Game
{
    class WorldInfoSubsystem;

    // The cactus (content 127): it stands only on sand (content 7) or on another cactus, grows upwards
    // in the light to three cells high while the world's environment is living, and its spines hurt
    // creatures that run into it.
    class CactusBehaviourSubsystem : public PollableBlockBehaviourSubsystem
    {
    public:
        static constexpr int Index = Contents::Cactus;
        static constexpr int SandContent = Contents::Sand;
        static constexpr int MaxHeight = 3;
        static constexpr int MinGrowLight = 12;
        static constexpr float GrowChance = 0.25f;
        static constexpr const char* ContactCause = "Pricked by a cactus";

        std::span<const int> HandledBlocks() const override { return handled; }
        void Load(Entities::ValueTree& values) override;

        void OnNeighborBlockChanged(int x, int y, int z, int neighborX, int neighborY, int neighborZ) override;
        // A poll may grow the cactus by one cell.
        void OnPoll(int value, int x, int y, int z, int pollPass) override;
        void OnCollide(const CellFace& cellFace, float velocity, BodyComponent& body) override;

    private:
        static constexpr std::array<int, 1> handled{Index};
        WorldInfoSubsystem* worldInfo = nullptr;
        Engine::RandomGenerator random;
    };
} // namespace Game
