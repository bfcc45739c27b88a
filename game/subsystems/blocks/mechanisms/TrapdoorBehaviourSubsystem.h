#pragma once

#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"

namespace Game
{
    class CircuitSubsystem;

    // The handler of the hatches (contents 83 and 84): a hand opens and closes them, and so does
    // their circuit element through SetOpen. The iron hatch (84) refuses the hand while its element
    // is wired to something; the wooden one never does. A hatch that has lost every block that could
    // hold it breaks. Keeps no state.
    class TrapdoorBehaviourSubsystem : public BlockBehaviourSubsystem
    {
    public:
        static constexpr const char* OpenSound = "Audio/HatchOpen";
        static constexpr const char* CloseSound = "Audio/HatchClose";

        // Finds the circuit subsystem (required).
        void Load(Entities::ValueTree& values) override;
        std::span<const int> HandledBlocks() const override;

        // Whether the cell holds a hatch whose circuit element exists and has a connection.
        bool IsCircuitConnected(int x, int y, int z) const;
        // Writes the open bit of the hatch in the cell and plays its opening or closing sound (also
        // when the bit already had that value); false, doing nothing, when the cell holds no hatch.
        bool SetOpen(int x, int y, int z, bool open);

        // Toggles the hatch, unless it is an iron one wired into a circuit: then the interaction is
        // taken and nothing changes.
        bool OnInteract(const TerrainRaycastHit& hit, MinerComponent& miner) override;
        // Breaks the hatch when no block holds it any more: the wall on its hinge side, or the block
        // below it (above it when upside down), or the block below (above) that wall.
        void OnNeighborBlockChanged(int x, int y, int z, int neighborX, int neighborY, int neighborZ) override;

        CircuitSubsystem* Circuits() const { return circuits; }

    private:
        bool Supports(int x, int y, int z) const;

        CircuitSubsystem* circuits = nullptr;
    };
} // namespace Game
