#pragma once

#include <optional>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Point3.h"
#include "game/subsystems/circuits/CircuitElement.h"

namespace Game
{
    class SignData;

    // Writes whether any input is high into data bit 0 of its cell, on every simulation that comes
    // at least ten steps after the last edge of its input; an earlier one waits for that moment.
    class DataBitActuatorElement : public CircuitElement
    {
    public:
        DataBitActuatorElement(CircuitSubsystem& subsystem, const Game::CellFace& cellFace, int value);
        bool Simulate() override;
        int LastEdgeStep() const { return lastEdgeStep; }
        float InputState() const { return inputState; }

    private:
        int lastEdgeStep;
        float inputState;
    };

    // Passes a power level 0..8 to the cell power subsystem for its cell, from its strongest input:
    // 8/15 gives 1, full voltage 8. It covers the six faces of its cell.
    class CellPowerElement : public CircuitElement
    {
    public:
        CellPowerElement(CircuitSubsystem& subsystem, const Engine::Point3& point);
        bool Simulate() override;
        static int PowerLevel(float voltage);
        int LastLevel() const { return lastLevel; }

    private:
        int lastLevel = -1;
    };

    // Shows the text of the sign in its cell to every player when an input rises, at most once per
    // half second of game time.
    class SignMessageElement : public CircuitElement
    {
    public:
        SignMessageElement(CircuitSubsystem& subsystem, const Game::CellFace& cellFace);
        bool Simulate() override;
        // The sign's lines on one line each, without trailing empty lines or carriage returns.
        static std::string MessageText(const SignData& sign);
        // The first line's colour (the message colour for an uncoloured sign), brightened to full.
        static Engine::Color MessageColor(const SignData& sign);
        bool Armed() const { return armed; }
        const std::optional<double>& LastShown() const { return lastShown; }
        // The last message shown, for the tests.
        const std::string& LastText() const { return lastText; }

    private:
        bool armed = true;
        std::optional<double> lastShown;
        std::string lastText;
    };
}
