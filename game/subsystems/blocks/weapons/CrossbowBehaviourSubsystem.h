#pragma once

#include <array>
#include <map>
#include <span>

#include "engine/math/RandomGenerator.h"
#include "game/blocks/Contents.h"
#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"

namespace Game
{
    class AudioSubsystem;
    class GameClockSubsystem;
    class ProjectileSubsystem;

    // The hand-held crossbow (content 200). Its string is drawn in its inventory widget; a fully
    // drawn, empty crossbow takes one bolt in the inventory; it sways while aimed and on release shoots
    // the bolt at 38 cells a second, plus the shooter's own speed.
    class CrossbowBehaviourSubsystem : public BlockBehaviourSubsystem
    {
    public:
        static constexpr int CrossbowContent = Contents::Crossbow;
        static constexpr int BoltContent = Contents::Arrow;
        static constexpr int MaxDraw = 15;
        static constexpr float BoltSpeed = 38.0f;
        // Iron, copper and blasting bolts.
        static constexpr std::array<int, 3> LoadableBoltTypes{5, 6, 7};
        static constexpr const char* ShotSound = "Audio/CrossbowShot";
        static constexpr const char* ReleaseSound = "Audio/CrossbowRelease";
        static constexpr const char* NotDrawnMessage = "Draw the crossbow first";
        static constexpr const char* NoBoltMessage = "Load a bolt first";

        std::span<const int> HandledBlocks() const override;
        void Load(Entities::ValueTree& values) override;

        // Opens the crossbow's panel in the player's modal panel, or closes it when it is shown.
        bool OnEditInventoryItem(InventorySlots& inventory, int slotIndex, PlayerComponent& player) override;
        bool OnAim(const Engine::Ray3& aim, MinerComponent& miner, AimState state) override;
        int GetProcessInventoryItemCapacity(InventorySlots& inventory, int slotIndex, int value) override;
        void ProcessInventoryItem(InventorySlots& inventory, int slotIndex, int value, int count, int processCount,
                                  int& processedValue, int& processedCount) override;

        Engine::RandomGenerator Random;
        std::map<MinerComponent*, double> AimStartTimes;

    private:
        void Shoot(const Engine::Ray3& aim, MinerComponent& miner, InventorySlots& inventory, int slot, int value);

        GameClockSubsystem* gameClock = nullptr;
        ProjectileSubsystem* projectiles = nullptr;
        AudioSubsystem* audio = nullptr;
    };
} // namespace Game
