#pragma once

#include "game/blocks/Contents.h"
#include "game/subsystems/circuits/CircuitElement.h"

namespace Game
{
    class TemperatureSubsystem;

    // The temperature of its cell over 15 as a voltage (0 and below is 0, 15 and above 1), polled
    // about every half second, spread per element.
    class ThermometerElement : public CircuitElement
    {
    public:
        ThermometerElement(CircuitSubsystem& subsystem, const Game::CellFace& cellFace);
        float GetOutputVoltage(int connectorFace) const override;
        bool Simulate() override;
        int PollSteps() const;

    private:
        TemperatureSubsystem* temperature;
        float outputVoltage = 0.0f;
    };

    // The humidity of its cell's column (0..15) as a voltage; read when it is simulated.
    class HumiditySensorElement : public CircuitElement
    {
    public:
        HumiditySensorElement(CircuitSubsystem& subsystem, const Game::CellFace& cellFace);
        float GetOutputVoltage(int connectorFace) const override;
        bool Simulate() override;

    private:
        float outputVoltage = 0.0f;
    };

    // A board that a projectile strikes: a 0.5 s pulse whose level is 15 at the centre of the face
    // down to 8 at its rim. Hits during the pulse are ignored.
    class TargetElement : public MountedElement
    {
    public:
        TargetElement(CircuitSubsystem& subsystem, const Game::CellFace& cellFace);
        float GetOutputVoltage(int connectorFace) const override;
        bool Simulate() override;
        void OnHitByProjectile(const Game::CellFace& cellFace, WorldItem& worldItem) override;
        int Hit() const { return hit; }

    private:
        float outputVoltage = 0.0f;
        int hit = 0;
    };

    // An input-only element that asks the fuse handler to light the fuse of its cell's block on
    // every simulation while any input is high.
    class HandlerTriggerElement : public CircuitElement
    {
    public:
        HandlerTriggerElement(CircuitSubsystem& subsystem, const Game::CellFace& cellFace);
        bool Simulate() override;
    };

    // A mounted trigger that asks the explosion subsystem to set off the charge of content 147 at
    // its cell while any input is high and whenever a projectile strikes it.
    class CellValueTriggerElement : public MountedElement
    {
    public:
        static constexpr int TriggerValue = Contents::TriggerCharge;

        CellValueTriggerElement(CircuitSubsystem& subsystem, const Game::CellFace& cellFace);
        bool Simulate() override;
        void OnHitByProjectile(const Game::CellFace& cellFace, WorldItem& worldItem) override;
        // True when an explosion was queued.
        bool Trigger();
    };
}
