#pragma once

#include "game/subsystems/circuits/CircuitElement.h"

namespace Game
{
    // The levels that a player sets on these blocks are kept in four data bits as 15 - level, so
    // that a fresh item (data 0) gives the full level.

    // Always puts out the level of its cell's data bits 0-3, read at every call; it sits on the top
    // face of its cell and never simulates.
    class BatteryElement : public CircuitElement
    {
    public:
        BatteryElement(CircuitSubsystem& subsystem, const Game::CellFace& cellFace);
        float GetOutputVoltage(int connectorFace) const override;
        // Breaks the battery when the block below no longer carries it.
        void OnNeighborBlockChanged(const Game::CellFace& cellFace, int neighborX, int neighborY,
                                    int neighborZ) override;
    };

    // On (data bit 0) it puts out its level (data bits 4-7); off it puts out 0. Interacting flips the
    // bit in the cell, which replaces the element.
    class SwitchElement : public MountedElement
    {
    public:
        SwitchElement(CircuitSubsystem& subsystem, const Game::CellFace& cellFace, int value);
        float GetOutputVoltage(int connectorFace) const override;
        bool OnInteract(const TerrainRaycastHit& hit, MinerComponent& miner) override;
        float Voltage() const { return voltage; }

    private:
        float voltage;
    };

    // A press gives one pulse of its level (data bits 3-6) lasting ten steps; presses during the
    // pulse are ignored.
    class ButtonElement : public MountedElement
    {
    public:
        ButtonElement(CircuitSubsystem& subsystem, const Game::CellFace& cellFace, int value);
        float GetOutputVoltage(int connectorFace) const override;
        bool Simulate() override;
        bool OnInteract(const TerrainRaycastHit& hit, MinerComponent& miner) override;
        void OnHitByProjectile(const Game::CellFace& cellFace, WorldItem& worldItem) override;
        void Press();
        float Voltage() const { return voltage; }
        bool Pressed() const { return pressed; }

    private:
        float voltage;
        float outputVoltage = 0.0f;
        bool pressed = false;
    };
}
