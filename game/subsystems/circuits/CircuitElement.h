#pragma once

#include <cstdint>
#include <vector>

#include "game/subsystems/circuits/CircuitBlockInterface.h"
#include "game/terrain/CellFace.h"

namespace Game
{
    class BodyComponent;
    class CircuitElement;
    class CircuitSubsystem;
    class MinerComponent;
    struct TerrainRaycastHit;
    class WorldItem;

    // One direction of a link between two elements; the neighbour keeps the mirrored record.
    class CircuitConnection
    {
    public:
        Game::CellFace CellFace;
        int ConnectorFace = 0;
        CircuitConnectorType ConnectorType = CircuitConnectorType::Input;
        CircuitElement* NeighborElement = nullptr;
        Game::CellFace NeighborCellFace;
        int NeighborConnectorFace = 0;
        CircuitConnectorType NeighborConnectorType = CircuitConnectorType::Input;

        // Signals come in through this link: own side not an output, the neighbour's not an input.
        bool IsInput() const
        {
            return ConnectorType != CircuitConnectorType::Output && NeighborConnectorType != CircuitConnectorType::Input;
        }
        // Signals leave through this link: own side not an input, the neighbour's not an output.
        bool IsOutput() const
        {
            return ConnectorType != CircuitConnectorType::Input && NeighborConnectorType != CircuitConnectorType::Output;
        }
        // The voltage the neighbour puts on this link.
        float NeighborVoltage() const;
    };

    // One piece of circuitry during simulation: it covers one or more cell faces (the first is its
    // home), holds its links, answers the voltage on each of its connectors and says in Simulate
    // whether its output changed. Elements never see their own cell change: the subsystem replaces
    // them, so they may read their configuration once when they are made.
    class CircuitElement
    {
    public:
        CircuitElement(CircuitSubsystem& subsystem, std::vector<CellFace> cellFaces);
        CircuitElement(CircuitSubsystem& subsystem, const CellFace& cellFace);
        CircuitElement(const CircuitElement&) = delete;
        CircuitElement& operator=(const CircuitElement&) = delete;
        virtual ~CircuitElement() = default;

        CircuitSubsystem& OwnerSubsystem() const { return *ownerSubsystem; }
        const std::vector<CellFace>& CellFaces() const { return cellFaces; }
        std::vector<CircuitConnection>& Connections() { return connections; }
        const std::vector<CircuitConnection>& Connections() const { return connections; }

        virtual void OnHitByProjectile(const CellFace& cellFace, WorldItem& worldItem);
        virtual void OnCollide(const CellFace& cellFace, float velocity, BodyComponent& body);
        virtual bool OnInteract(const TerrainRaycastHit& hit, MinerComponent& miner);
        virtual void OnNeighborBlockChanged(const CellFace& cellFace, int neighborX, int neighborY, int neighborZ);
        virtual void OnRemoved();
        virtual void OnAdded();
        // Returns whether the output changed.
        virtual bool Simulate();
        virtual float GetOutputVoltage(int connectorFace) const;

        static bool IsHigh(float voltage) { return voltage >= 0.5f; }
        // Level 0..15 of a voltage (rounded to the nearest) and back.
        static int VoltageToLevel(float voltage);
        static float LevelToVoltage(int level) { return static_cast<float>(level) / 15.0f; }
        // The inputs whose neighbour puts a high voltage on them.
        int CountHighInputs() const;

    private:
        friend class CircuitSubsystem;

        CircuitSubsystem* ownerSubsystem;
        std::vector<CellFace> cellFaces;
        std::vector<CircuitConnection> connections;
        // The serial the subsystem gave the element while it is one of its live elements, else 0.
        std::uint64_t liveSerial = 0;
    };

    // An element fixed to the block behind it: losing that support destroys the element's cell.
    class MountedElement : public CircuitElement
    {
    public:
        MountedElement(CircuitSubsystem& subsystem, const CellFace& cellFace) : CircuitElement(subsystem, cellFace) {}
        void OnNeighborBlockChanged(const CellFace& cellFace, int neighborX, int neighborY, int neighborZ) override;
    };

    // A mounted element whose cell data (bits 0-1) holds a rotation that interacting cycles.
    class RotateableElement : public MountedElement
    {
    public:
        RotateableElement(CircuitSubsystem& subsystem, const CellFace& cellFace) : MountedElement(subsystem, cellFace) {}
        int GetRotation() const;
        // Writes the cell (so the element is replaced at the next step) and clicks.
        void SetRotation(int rotation);
        bool OnInteract(const TerrainRaycastHit& hit, MinerComponent& miner) override;
    };
}
