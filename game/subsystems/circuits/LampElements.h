#pragma once

#include <array>
#include <optional>

#include "engine/math/Color.h"
#include "engine/math/Point3.h"
#include "game/subsystems/circuits/CircuitElement.h"

namespace Game
{
    class BlockEntitiesSubsystem;
    class GlowPoint;
    class GlowSubsystem;

    // The eight colours of the LEDs and displays, white first, magenta last.
    extern const std::array<Engine::Color, 8> CircuitLightColors;

    // Writes its light level (data bits 3-6 of its cell) from its strongest input: half voltage and
    // below is dark, full voltage level 15. The cell is written at most once every ten steps.
    class LampElement : public MountedElement
    {
    public:
        LampElement(CircuitSubsystem& subsystem, const Game::CellFace& cellFace, int value);
        bool Simulate() override;
        int Level() const { return level; }
        int LastChangeStep() const { return lastChangeStep; }

    private:
        int level;
        int lastChangeStep;
    };

    // One glow point in its cell's colour (data bits 3-5), lit while any input is high.
    class LedElement : public MountedElement
    {
    public:
        LedElement(CircuitSubsystem& subsystem, const Game::CellFace& cellFace);
        void OnAdded() override;
        void OnRemoved() override;
        bool Simulate() override;
        GlowPoint* Point() const { return point; }
        Engine::Color LitColor() const { return litColor; }

    private:
        GlowSubsystem* glow;
        GlowPoint* point = nullptr;
        float voltage = 0.0f;
        Engine::Color litColor;
    };

    // Fires the trigger of the block entity kept for its cell when an input rises, at most once per
    // 0.1 s of game time; a rise during that time fires when the element is next simulated with the
    // input still high. It covers the six faces of its cell.
    class BlockEntityTriggerElement : public CircuitElement
    {
    public:
        BlockEntityTriggerElement(CircuitSubsystem& subsystem, const Engine::Point3& point);
        bool Simulate() override;
        bool Armed() const { return armed; }

    private:
        BlockEntitiesSubsystem* blockEntities;
        bool armed = true;
        std::optional<double> lastTriggerTime;
    };
}
