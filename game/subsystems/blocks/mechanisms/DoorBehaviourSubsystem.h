#pragma once

#include <vector>

#include "game/blocks/Contents.h"
#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"

namespace Game
{
    class AudioSubsystem;
    class CircuitSubsystem;

    // Opens and closes the two-cell doors and keeps their halves together: placing a lower half adds
    // the upper one, removing one half removes the other, a change of one half's data is copied to the
    // other, and a half without support or without its partner breaks. The player toggles a door by
    // interacting with it unless the door is wired into a circuit (the plank door always opens by
    // hand); circuits switch doors through SetOpen.
    class DoorBehaviourSubsystem : public BlockBehaviourSubsystem
    {
    public:
        // The door that opens by hand even when wired.
        static constexpr int HandOperableContent = Contents::PlankDoor;
        static constexpr const char* OpenSoundName = "Audio/Impacts/Wood";
        static constexpr const char* CloseSoundName = "Audio/BlockPlaced";

        // Finds the circuit subsystem (required) and the audio subsystem.
        void Load(Entities::ValueTree& values) override;
        // Every content whose block type is a door.
        std::span<const int> HandledBlocks() const override;

        // Sets or clears the open bit of the door cell, with a sound; false when the cell holds no door.
        // The other half follows when the terrain tells the cells of the change.
        bool SetOpen(int x, int y, int z, bool open);
        // Whether the circuit element on either half of the door has a connection.
        bool IsCircuitConnected(int x, int y, int z) const;

        bool OnInteract(const TerrainRaycastHit& hit, MinerComponent& miner) override;
        void OnBlockAdded(int value, int oldValue, int x, int y, int z) override;
        void OnBlockRemoved(int value, int newValue, int x, int y, int z) override;
        void OnNeighborBlockChanged(int x, int y, int z, int neighborX, int neighborY, int neighborZ) override;

    private:
        CircuitSubsystem* circuits = nullptr;
        AudioSubsystem* audio = nullptr;
        mutable std::vector<int> handledBlocks;
        mutable bool handledBlocksKnown = false;
    };
} // namespace Game
