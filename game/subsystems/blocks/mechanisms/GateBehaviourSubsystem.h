#pragma once

#include <vector>

#include "game/blocks/Contents.h"
#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"

namespace Game
{
    class AudioSubsystem;
    class CircuitSubsystem;

    // Opens and closes the gates: the player toggles a gate by interacting with it unless the gate is
    // wired into a circuit (the field gate always opens by hand); circuits switch gates through SetOpen.
    class GateBehaviourSubsystem : public BlockBehaviourSubsystem
    {
    public:
        // The gate that opens by hand even when wired.
        static constexpr int HandOperableContent = Contents::FieldGate;
        static constexpr const char* OpenSoundName = "Audio/Impacts/Wood";
        static constexpr const char* CloseSoundName = "Audio/BlockPlaced";

        // Finds the circuit subsystem (required) and the audio subsystem.
        void Load(Entities::ValueTree& values) override;
        // Every content whose block type is a gate.
        std::span<const int> HandledBlocks() const override;

        // Sets or clears the open bit of the gate cell, with a sound; false when the cell holds no gate.
        bool SetOpen(int x, int y, int z, bool open);
        // Whether the circuit element on the gate has a connection.
        bool IsCircuitConnected(int x, int y, int z) const;

        bool OnInteract(const TerrainRaycastHit& hit, MinerComponent& miner) override;

    private:
        CircuitSubsystem* circuits = nullptr;
        AudioSubsystem* audio = nullptr;
        mutable std::vector<int> handledBlocks;
        mutable bool handledBlocksKnown = false;
    };
} // namespace Game
