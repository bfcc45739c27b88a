#pragma once

#include <array>

#include "engine/math/Color.h"
#include "game/subsystems/circuits/CircuitElement.h"

namespace Game
{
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
}
