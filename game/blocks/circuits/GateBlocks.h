#pragma once

#include "game/blocks/circuits/GateBlock.h"

namespace Game
{
    // The gates: each passes its mesh of the gate model, its body size and its connector table
    // (directions relative to the gate's face and rotation; the rest comes from GateBlock).
    class NotGateBlock final : public GateBlock
    {
    public:
        static constexpr int Index = 270;
        NotGateBlock() : GateBlock(GateModelName, "NotGate", 0.375f, Bottom, Top | In) {}
    };

    class AndGateBlock final : public GateBlock
    {
    public:
        static constexpr int Index = 271;
        AndGateBlock() : GateBlock(GateModelName, "AndGate", 0.5f, Right | Left, Top | In) {}
    };

    class OrGateBlock final : public GateBlock
    {
    public:
        static constexpr int Index = 272;
        OrGateBlock() : GateBlock(GateModelName, "OrGate", 0.375f, Right | Left, Top | In) {}
    };

    class XorGateBlock final : public GateBlock
    {
    public:
        static constexpr int Index = 273;
        XorGateBlock() : GateBlock(GateModelName, "XorGate", 0.375f, Right | Left, Top | In) {}
    };

    class NandGateBlock final : public GateBlock
    {
    public:
        static constexpr int Index = 274;
        NandGateBlock() : GateBlock(GateModelName, "NandGate", 0.5f, Right | Left, Top | In) {}
    };

    class NorGateBlock final : public GateBlock
    {
    public:
        static constexpr int Index = 275;
        NorGateBlock() : GateBlock(GateModelName, "NorGate", 0.375f, Right | Left, Top | In) {}
    };

    class ChainDelayBlock final : public GateBlock
    {
    public:
        static constexpr int Index = 276;
        ChainDelayBlock() : GateBlock(GateModelName, "ChainDelay", 0.375f, Bottom, Top | In) {}
    };

    // Passes its input on after a delay of 0..255 steps kept in data bits 5-12, which travel with the
    // item when the block is broken.
    class AdjustableDelayBlock final : public GateBlock
    {
    public:
        static constexpr int Index = 224;
        AdjustableDelayBlock() : GateBlock(GateModelName, "AdjustableDelay", 0.375f, Bottom, Top | In) {}

        static int GetDelay(int data) { return (data >> 5) & 0xFF; }
        static int SetDelay(int data, int delay) { return (data & ~0x1FE0) | ((delay & 0xFF) << 5); }

        // With a good enough tool: one item keeping the delay, its face and rotation cleared.
        void CollectDrops(TerrainSubsystem* terrain, int oldValue, int newValue, int toolLevel,
                          Engine::GrowableList<BlockDropEntry>& drops, bool& showDebris) override;
    };

    class LatchBlock final : public GateBlock
    {
    public:
        static constexpr int Index = 277;
        LatchBlock() : GateBlock(GateModelName, "Latch", 0.375f, Right | Bottom | Left, Top | In) {}
    };

    class MemoryBankBlock final : public GateBlock
    {
    public:
        static constexpr int Index = 278;
        MemoryBankBlock() : GateBlock(GateModelName, "MemoryBank", 0.875f, Right | Bottom | Left | In, Top) {}
    };

    class TruthTableBlock final : public GateBlock
    {
    public:
        static constexpr int Index = 279;
        TruthTableBlock() : GateBlock(GateModelName, "TruthTable", 0.5f, Top | Right | Bottom | Left, In) {}
    };

    class RealTimeClockBlock final : public GateBlock
    {
    public:
        static constexpr int Index = 280;
        RealTimeClockBlock() : GateBlock(GateModelName, "RealTimeClock", 0.5f, 0, Top | Right | Bottom | Left | In) {}
    };

    class RandomGeneratorBlock final : public GateBlock
    {
    public:
        static constexpr int Index = 281;
        RandomGeneratorBlock() : GateBlock(GateModelName, "RandomGenerator", 0.375f, Bottom, Top | In) {}
    };

    class DigitalToAnalogBlock final : public GateBlock
    {
    public:
        static constexpr int Index = 282;
        DigitalToAnalogBlock() : GateBlock(GateModelName, "DigitalToAnalog", 0.375f, Top | Right | Bottom | Left, In) {}
    };

    class AnalogToDigitalBlock final : public GateBlock
    {
    public:
        static constexpr int Index = 283;
        AnalogToDigitalBlock() : GateBlock(GateModelName, "AnalogToDigital", 0.375f, In, Top | Right | Bottom | Left) {}
    };

    class ToneGeneratorBlock final : public GateBlock
    {
    public:
        static constexpr int Index = 284;
        ToneGeneratorBlock() : GateBlock(GateModelName, "ToneGenerator", 0.5f, Top | Right | Bottom | Left | In, 0) {}
    };

    class CounterBlock final : public GateBlock
    {
    public:
        static constexpr int Index = 285;
        CounterBlock() : GateBlock(GateModelName, "Counter", 0.5f, Right | Left | In, Top | Bottom) {}
    };
} // namespace Game
