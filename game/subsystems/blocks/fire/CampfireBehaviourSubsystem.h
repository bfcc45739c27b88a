#pragma once

#include <map>
#include <vector>

#include "engine/math/Point3.h"
#include "engine/math/RandomGenerator.h"
#include "game/shell/Updatable.h"
#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"
#include "game/subsystems/blocks/designs/VoxelDesignSubsystem.h"

namespace Game
{
    class AmbientSoundMixer;
    class AudioSubsystem;
    class ExplosionSubsystem;
    class FlameParticleSystem;
    class SmokeColumnParticleSystem;
    class WispParticleSystem;
    class GameClockSubsystem;
    class ParticleSubsystem;
    class WeatherSubsystem;

    // The handler of campfires (content 209). A campfire's data is its fire level:
    // 0 is out, 1..15 burn, and while it burns it shows a flame sized by the level and feeds the fire
    // ambience; once burnt out, a thin wisp of smoke goes on rising from its ashes for as long as it
    // lies there. Fuel thrown in or used on it raises the level by its burning time, water, snow and
    // pails of water lower it by one, explosive items go off in it; it burns down one level every
    // 30 s of game time, and one more every 5 s while rain falls on it.
    class CampfireBehaviourSubsystem : public BlockBehaviourSubsystem, public Updatable
    {
    public:
        static constexpr int MaxLevel = 15;
        // Game seconds between the checks for rain; every sixth check burns a level down.
        static constexpr double TickPeriod = 5.0;
        static constexpr int BurnDownTicks = 6;
        static constexpr const char* FuelSound = "Audio/Fire/Burn1";
        static constexpr const char* ExtinguishSoundsDirectory = "Audio/FluidsMeet";

        CampfireBehaviourSubsystem();

        std::span<const int> HandledBlocks() const override;
        int UpdateOrder() const override { return 0; }
        void Update(float dt) override;
        // Finds the clock, the particles, the weather, the ambient mixer, the audio and the explosions
        // (all required).
        void Load(Entities::ValueTree& values) override;

        void OnBlockAdded(int value, int oldValue, int x, int y, int z) override;
        void OnBlockRemoved(int value, int newValue, int x, int y, int z) override;
        void OnBlockModified(int value, int oldValue, int x, int y, int z) override;
        void OnBlockGenerated(int value, int x, int y, int z, bool isLoaded) override;
        // A campfire whose chunk goes away is put out, silently.
        void OnChunkDiscarding(TerrainChunk& chunk) override;
        // The campfire falls apart when the block below it no longer holds it (a see-through block).
        void OnNeighborBlockChanged(int x, int y, int z, int neighborX, int neighborY, int neighborZ) override;
        // A thrown item feeds the fire; it is used up when the fire took it.
        void OnHitByProjectile(const CellFace& cellFace, WorldItem& worldItem) override;
        // The held item feeds the fire, one at a time; always answered.
        bool OnInteract(const TerrainRaycastHit& hit, MinerComponent& miner) override;

        // Adds (or takes away) fire levels; false when the fire is out or the level stays as it was.
        bool ChangeFireLevel(int x, int y, int z, int delta, bool playSound);
        // Feeds count items of the value into the fire; true when the items are used up.
        bool AddFuel(int x, int y, int z, int itemValue, int count);
        // True for the items that put a fire out: water, snow and a pail of water.
        static bool IsExtinguishing(int itemValue);

        // The flame and smoke of a burning campfire, or the wisp of one that is out.
        void AddFlame(int value, int x, int y, int z);
        // Stops the cell's flame and smoke, which die away, and takes its wisp away at once.
        void RemoveFlame(int x, int y, int z);
        const std::map<Engine::Point3, FlameParticleSystem*, CellOrder>& Flames() const { return flames; }
        const std::map<Engine::Point3, SmokeColumnParticleSystem*, CellOrder>& Smokes() const { return smokes; }
        const std::map<Engine::Point3, WispParticleSystem*, CellOrder>& Wisps() const { return wisps; }
        int TickCount() const { return tickCount; }
        float SoundVolume() const { return soundVolume; }
        Engine::RandomGenerator& Random() { return random; }

    private:
        void RunTick();

        GameClockSubsystem* gameClock = nullptr;
        ParticleSubsystem* particles = nullptr;
        WeatherSubsystem* weather = nullptr;
        AmbientSoundMixer* ambientSounds = nullptr;
        AudioSubsystem* audio = nullptr;
        ExplosionSubsystem* explosions = nullptr;
        std::map<Engine::Point3, FlameParticleSystem*, CellOrder> flames;
        // The smoke above each burning campfire.
        std::map<Engine::Point3, SmokeColumnParticleSystem*, CellOrder> smokes;
        // The wisp rising from each burnt-out campfire.
        std::map<Engine::Point3, WispParticleSystem*, CellOrder> wisps;
        Engine::RandomGenerator random;
        std::vector<Engine::Point3> expiringFires;
        float soundVolume = 0.0f;
        int tickCount = 0;
    };
} // namespace Game
