#pragma once

#include <optional>
#include <vector>

#include "engine/math/Point3.h"
#include "game/subsystems/circuits/CircuitElement.h"

namespace Game
{
    class VoxelDesign;
    class VoxelDesignSubsystem;

    // A design cell in a circuit. It connects on the faces whose side of the design carries wire,
    // turned by the cell's rotation (data bits 0-1); the design is the one of data bits 2-11.
    class FurnitureElement : public CircuitElement
    {
    public:
        FurnitureElement(CircuitSubsystem& subsystem, const Engine::Point3& point);
        // The faces of the design cell at the point; none without a registered design.
        static std::vector<Game::CellFace> GetFaces(CircuitSubsystem& subsystem, const Engine::Point3& point);
        // The faces of a cell at that rotation whose design sides (mask bit per side 0..5) carry
        // connectors: side j of the design turned by the rotation faces side i of the cell, and the
        // element sits on the opposite face.
        static std::vector<Game::CellFace> MaskFaces(const Engine::Point3& point, int mask, int rotation);
        // Bit f set when the design's outer layer on side f holds a wire.
        static int GetConnectorFaceMask(const VoxelDesign& design);

    protected:
        VoxelDesignSubsystem& Designs() const;
        // The design cell; the element may have no faces at all.
        const Engine::Point3& Cell() const { return cell; }
        void Click();

    private:
        Engine::Point3 cell;
    };

    // Turns the cell to its linked design on a rising input, at most once per 0.1 s of game time; a
    // new element (the switched cell) waits for its input to fall first.
    class FurnitureSwitchElement : public FurnitureElement
    {
    public:
        FurnitureSwitchElement(CircuitSubsystem& subsystem, const Engine::Point3& point);
        bool Simulate() override;
        bool Armed() const { return armed; }

    private:
        bool armed = false;
        std::optional<double> lastSwitch;
    };

    // Pressed or struck, it puts out 1 for ten steps; presses during the pulse are ignored.
    class FurnitureButtonElement : public FurnitureElement
    {
    public:
        FurnitureButtonElement(CircuitSubsystem& subsystem, const Engine::Point3& point);
        float GetOutputVoltage(int connectorFace) const override;
        bool Simulate() override;
        bool OnInteract(const TerrainRaycastHit& hit, MinerComponent& miner) override;
        void OnHitByProjectile(const Game::CellFace& cellFace, WorldItem& worldItem) override;
        void Press();

    private:
        float outputVoltage = 0.0f;
        bool pressed = false;
    };

    // Puts out 1 while the cell shows the later of its two linked designs, else 0; interacting
    // switches the design, which rebuilds the element.
    class FurnitureStateElement : public FurnitureElement
    {
    public:
        FurnitureStateElement(CircuitSubsystem& subsystem, const Engine::Point3& point, int value);
        float GetOutputVoltage(int connectorFace) const override;
        bool OnInteract(const TerrainRaycastHit& hit, MinerComponent& miner) override;

    private:
        float outputVoltage = 0.0f;
    };
}
