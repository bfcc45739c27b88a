#pragma once

#include <map>
#include <optional>
#include <span>

#include "engine/math/RandomGenerator.h"
#include "engine/math/Vector3.h"
#include "game/blocks/Contents.h"
#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"

namespace Game
{
    class AudioSubsystem;
    class GameClockSubsystem;
    class NoiseSubsystem;
    class ParticleSubsystem;
    class ProjectileSubsystem;

    // The hand cannon (content 212). It is loaded in the inventory in three steps: a measure of powder
    // (content 109), a wad (content 205) and one shot (content 214), whose kind it keeps. Aimed for half
    // a second its hammer is cocked; it sways more the longer it is aimed, and an aim held ten seconds
    // is given up. Let go while cocked it fires: a kind 1 shot spreads eight pellets, a kind 2 shot is
    // one slow ball, any other kind one fast shot; with a flash of smoke, a bang that creatures hear and
    // a kick back on the shooter. A cannon short of its shot only flashes in the pan, and under water
    // the load is spoilt with a dull click.
    //
    // Data bits: 0-1 the loading stage (0 empty, 1 powder, 2 wadded, 3 shot), 2 cocked, 4-7 the
    // loaded shot's kind + 1 (0 for none); see TwoPoseItemBlock212.
    class FirearmBehaviourSubsystem : public BlockBehaviourSubsystem
    {
    public:
        static constexpr int FirearmContent = Contents::HandCannon;
        static constexpr int PowderContent = Contents::Powder;
        static constexpr int WadContent = Contents::Grain;
        static constexpr int ShotContent = Contents::Shot;
        static constexpr const char* CockSound = "Audio/HandCannonCock";
        static constexpr const char* ReleaseSound = "Audio/HandCannonRelease";
        static constexpr const char* MisfireSound = "Audio/HandCannonMisfire";
        static constexpr const char* ShotSound = "Audio/HandCannonShot";
        static constexpr const char* NotLoadedMessage = "Load the hand cannon first";
        static constexpr const char* HalfLoadedMessage = "The hand cannon is not fully loaded";
        static constexpr float CockTime = 0.5f;
        static constexpr float MaxAimTime = 10.0f;
        // A body this deep in a fluid spoils the load.
        static constexpr float WetImmersion = 0.4f;

        // What one shot of a loaded kind throws.
        struct Discharge
        {
            int Value;
            int Count;
            Engine::Vector3 Spread;
            float Speed;
        };

        std::span<const int> HandledBlocks() const override { return handled; }
        void Load(Entities::ValueTree& values) override;

        // Opens the loading view in the player's modal panel, or clears the panel when it shows anything.
        bool OnEditInventoryItem(InventorySlots& inventory, int slotIndex, PlayerComponent& player) override;
        bool OnAim(const Engine::Ray3& aim, MinerComponent& miner, AimState state) override;
        int GetProcessInventoryItemCapacity(InventorySlots& inventory, int slotIndex, int value) override;
        void ProcessInventoryItem(InventorySlots& inventory, int slotIndex, int value, int count, int processCount,
                                  int& processedValue, int& processedCount) override;

        // The loading stage and the cocked bit of a firearm's data.
        static int LoadState(int data) { return data & 3; }
        static bool IsCocked(int data) { return (data & 4) != 0; }
        // The pellets, spread and speed of a shot of that kind (none: no projectile).
        static Discharge DischargeOf(std::optional<int> shotKind);

        Engine::RandomGenerator Random;
        std::map<MinerComponent*, double> AimStartTimes;

    private:
        static constexpr int handled[] = {FirearmContent};
        // Fires (or fails to) a cocked firearm; the new data of the firearm and whether anything went off.
        int Fire(const Engine::Ray3& aim, MinerComponent& miner, int data, bool& fired);
        void PlayAt(const char* sound, const Engine::Vector3& position, float minDistance);

        GameClockSubsystem* gameClock = nullptr;
        ProjectileSubsystem* projectiles = nullptr;
        ParticleSubsystem* particles = nullptr;
        AudioSubsystem* audio = nullptr;
        NoiseSubsystem* noise = nullptr;
    };
} // namespace Game
