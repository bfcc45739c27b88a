/*
 * Declares the concrete gates, which differ mainly in their mesh, body size and connector masks.
 * GateBlock::GetConnectorType tests those masks against the direction worked out from face and
 * rotation, so a constructor's last two arguments decide where wires may join and which way
 * signals run. A direction in neither mask has no connector. Three gates also keep editable
 * settings, and these need care over what an item's data means when it is placed or dropped.
 */
#pragma once

#include "game/blocks/Contents.h"
#include <memory>

#include "game/blocks/circuits/GateBlock.h"

namespace Game
{
    // The gates: each passes its mesh of the gate model, its body size and its connector table
    // (directions relative to the gate's face and rotation; the rest comes from GateBlock).
    class NotGateBlock final : public GateBlock
    {
    public:
        static constexpr int Index = Contents::NotGate;
        std::unique_ptr<CircuitElement> CreateCircuitElement(CircuitSubsystem& subsystem, int value, int x, int y,
                                                             int z) const override;
        // The input mask is 4 and the output mask 1 + 16 = 17, so the same gate offers its output
        // at two directions. Right and Left are in neither mask and refuse a connection.
        NotGateBlock() : GateBlock(GateModelName, "NotGate", 0.375f, Bottom, Top | In) {}
    };

    class AndGateBlock final : public GateBlock
    {
    public:
        static constexpr int Index = Contents::AndGate;
        std::unique_ptr<CircuitElement> CreateCircuitElement(CircuitSubsystem& subsystem, int value, int x, int y,
                                                             int z) const override;
        // Inputs are 2 + 8 = 10 and outputs 17, which leaves Bottom unconnected. The two inputs
        // lie opposite each other, so turning the gate by two steps swaps them and moves the Top
        // output to the other end.
        AndGateBlock() : GateBlock(GateModelName, "AndGate", 0.5f, Right | Left, Top | In) {}
    };

    class OrGateBlock final : public GateBlock
    {
    public:
        static constexpr int Index = Contents::OrGate;
        std::unique_ptr<CircuitElement> CreateCircuitElement(CircuitSubsystem& subsystem, int value, int x, int y,
                                                             int z) const override;
        // The same connector table as the AND gate, so one can replace the other without rewiring;
        // only the mesh and the body size, which sets how the wire pieces meet it, differ.
        OrGateBlock() : GateBlock(GateModelName, "OrGate", 0.375f, Right | Left, Top | In) {}
    };

    class XorGateBlock final : public GateBlock
    {
    public:
        static constexpr int Index = Contents::XorGate;
        std::unique_ptr<CircuitElement> CreateCircuitElement(CircuitSubsystem& subsystem, int value, int x, int y,
                                                             int z) const override;
        // Right and Left are the inputs; a wire arriving at Bottom finds no connector.
        XorGateBlock() : GateBlock(GateModelName, "XorGate", 0.375f, Right | Left, Top | In) {}
    };

    class NandGateBlock final : public GateBlock
    {
    public:
        static constexpr int Index = Contents::NandGate;
        std::unique_ptr<CircuitElement> CreateCircuitElement(CircuitSubsystem& subsystem, int value, int x, int y,
                                                             int z) const override;
        // The connector masks match those of the gate without the inversion, with the result at
        // Top and In.
        NandGateBlock() : GateBlock(GateModelName, "NandGate", 0.5f, Right | Left, Top | In) {}
    };

    class NorGateBlock final : public GateBlock
    {
    public:
        static constexpr int Index = Contents::NorGate;
        std::unique_ptr<CircuitElement> CreateCircuitElement(CircuitSubsystem& subsystem, int value, int x, int y,
                                                             int z) const override;
        // Inputs 10 and outputs 17 again; a changed mask here would alter where existing wires
        // connect, as the masks are not stored in the cell.
        NorGateBlock() : GateBlock(GateModelName, "NorGate", 0.375f, Right | Left, Top | In) {}
    };

    class ChainDelayBlock final : public GateBlock
    {
    public:
        static constexpr int Index = Contents::DelayGate;
        std::unique_ptr<CircuitElement> CreateCircuitElement(CircuitSubsystem& subsystem, int value, int x, int y,
                                                             int z) const override;
        // One input at Bottom and the output at Top and In, the table the adjustable delay uses as
        // well, so either fits the same wiring. This one keeps no delay in its data.
        ChainDelayBlock() : GateBlock(GateModelName, "ChainDelay", 0.375f, Bottom, Top | In) {}
    };

    // Passes its input on after a delay of 0..255 steps kept in data bits 5-12, which travel with the
    // item when the block is broken.
    class AdjustableDelayBlock final : public GateBlock
    {
    public:
        static constexpr int Index = Contents::AdjustableDelayGate;
        std::unique_ptr<CircuitElement> CreateCircuitElement(CircuitSubsystem& subsystem, int value, int x, int y,
                                                             int z) const override;
        AdjustableDelayBlock() : GateBlock(GateModelName, "AdjustableDelay", 0.375f, Bottom, Top | In)
        {
            // Its delay is set in the settings dialog.
            IsEditable = true;
        }

        // The shift drops the face and rotation in bits 0-4, and the mask drops whatever lies
        // above bit 12: data 113 gives 113 >> 5 = 3.
        static int GetDelay(int data) { return (data >> 5) & 0xFF; }
        // Clears the old delay first, so that its bits can't mix with the new one, and leaves face
        // and rotation alone: data 17 with delay 3 becomes 17 + 96 = 113. A delay out of range
        // wraps instead of being clamped, so 300 is stored as 44.
        static int SetDelay(int data, int delay) { return (data & ~0x1FE0) | ((delay & 0xFF) << 5); }

        // With a good enough tool: one item keeping the delay, its face and rotation cleared.
        void CollectDrops(TerrainSubsystem* terrain, int oldValue, int newValue, int toolLevel,
                          Engine::GrowableList<BlockDropEntry>& drops, bool& showDebris) override;
    };

    class LatchBlock final : public GateBlock
    {
    public:
        static constexpr int Index = Contents::Latch;
        std::unique_ptr<CircuitElement> CreateCircuitElement(CircuitSubsystem& subsystem, int value, int x, int y,
                                                             int z) const override;
        // Three inputs, 2 + 4 + 8 = 14, and the output at Top and In, so that all five directions
        // are taken.
        LatchBlock() : GateBlock(GateModelName, "Latch", 0.375f, Right | Bottom | Left, Top | In) {}
    };

    class MemoryBankBlock final : public GateBlock
    {
    public:
        static constexpr int Index = Contents::MemoryBank;
        std::unique_ptr<CircuitElement> CreateCircuitElement(CircuitSubsystem& subsystem, int value, int x, int y,
                                                             int z) const override;
        // Here In is an input, unlike on the simple logic gates: the inputs are 2 + 4 + 8 + 16 =
        // 30 and Top alone is the output.
        MemoryBankBlock() : GateBlock(GateModelName, "MemoryBank", 0.875f, Right | Bottom | Left | In, Top)
        {
            // Its values are edited in the sequence dialog.
            IsEditable = true;
        }
        // An item's data is the id of its record, not a setting of the placed gate.
        BlockPlacement GetPlacement(TerrainSubsystem* terrain, MinerComponent* miner, int value,
                                    const TerrainRaycastHit& hit) const override;
    };

    class TruthTableBlock final : public GateBlock
    {
    public:
        static constexpr int Index = Contents::TruthTable;
        std::unique_ptr<CircuitElement> CreateCircuitElement(CircuitSubsystem& subsystem, int value, int x, int y,
                                                             int z) const override;
        // The four directions around the gate are inputs (mask 15) and the result leaves through
        // In (mask 16), so rotating the gate changes which wire feeds which input but not where
        // the output is.
        TruthTableBlock() : GateBlock(GateModelName, "TruthTable", 0.5f, Top | Right | Bottom | Left, In)
        {
            // Its levels are edited in the table dialog.
            IsEditable = true;
        }
        // Drops the item's data before the base places the gate, as the memory bank does, so a new
        // gate's data holds just its face and rotation.
        BlockPlacement GetPlacement(TerrainSubsystem* terrain, MinerComponent* miner, int value,
                                    const TerrainRaycastHit& hit) const override;
    };

    class RealTimeClockBlock final : public GateBlock
    {
    public:
        static constexpr int Index = Contents::RealTimeClock;
        std::unique_ptr<CircuitElement> CreateCircuitElement(CircuitSubsystem& subsystem, int value, int x, int y,
                                                             int z) const override;
        // An input mask of 0 means that no wire can drive it; all five directions, mask 31, are
        // outputs.
        RealTimeClockBlock() : GateBlock(GateModelName, "RealTimeClock", 0.5f, 0, Top | Right | Bottom | Left | In) {}
    };

    class RandomGeneratorBlock final : public GateBlock
    {
    public:
        static constexpr int Index = Contents::RandomGenerator;
        std::unique_ptr<CircuitElement> CreateCircuitElement(CircuitSubsystem& subsystem, int value, int x, int y,
                                                             int z) const override;
        // Bottom is the one input; the output can be taken at Top or In.
        RandomGeneratorBlock() : GateBlock(GateModelName, "RandomGenerator", 0.375f, Bottom, Top | In) {}
    };

    class DigitalToAnalogBlock final : public GateBlock
    {
    public:
        static constexpr int Index = Contents::DigitalToAnalogConverter;
        std::unique_ptr<CircuitElement> CreateCircuitElement(CircuitSubsystem& subsystem, int value, int x, int y,
                                                             int z) const override;
        // Four inputs around the gate and one output at In, the mirror image of the
        // analog-to-digital table.
        DigitalToAnalogBlock() : GateBlock(GateModelName, "DigitalToAnalog", 0.375f, Top | Right | Bottom | Left, In) {}
    };

    class AnalogToDigitalBlock final : public GateBlock
    {
    public:
        static constexpr int Index = Contents::AnalogToDigitalConverter;
        std::unique_ptr<CircuitElement> CreateCircuitElement(CircuitSubsystem& subsystem, int value, int x, int y,
                                                             int z) const override;
        // Takes its one input at In and gives four outputs, mask 15. Placed back to back with the
        // reverse converter, an output at In meets an input at In.
        AnalogToDigitalBlock() : GateBlock(GateModelName, "AnalogToDigital", 0.375f, In, Top | Right | Bottom | Left) {}
    };

    class ToneGeneratorBlock final : public GateBlock
    {
    public:
        static constexpr int Index = Contents::ToneGenerator;
        std::unique_ptr<CircuitElement> CreateCircuitElement(CircuitSubsystem& subsystem, int value, int x, int y,
                                                             int z) const override;
        // All five directions are inputs and the output mask is 0, so it can only end a circuit,
        // never feed one.
        ToneGeneratorBlock() : GateBlock(GateModelName, "ToneGenerator", 0.5f, Top | Right | Bottom | Left | In, 0) {}
    };

    class CounterBlock final : public GateBlock
    {
    public:
        static constexpr int Index = Contents::Counter;
        std::unique_ptr<CircuitElement> CreateCircuitElement(CircuitSubsystem& subsystem, int value, int x, int y,
                                                             int z) const override;
        // Inputs are 2 + 8 + 16 = 26 and outputs 1 + 4 = 5, so the two outputs lie at opposite
        // ends and the masks don't overlap.
        CounterBlock() : GateBlock(GateModelName, "Counter", 0.5f, Right | Left | In, Top | Bottom) {}
    };
} // namespace Game
