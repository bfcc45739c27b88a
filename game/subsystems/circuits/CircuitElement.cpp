#include "game/subsystems/circuits/CircuitElement.h"

#include <cmath>

namespace Game
{
    std::unique_ptr<CircuitElement> CircuitBlockInterface::CreateCircuitElement(CircuitSubsystem&, int, int, int,
                                                                                int) const
    {
        return nullptr;
    }

    float CircuitConnection::NeighborVoltage() const
    {
        return NeighborElement->GetOutputVoltage(NeighborConnectorFace);
    }

    CircuitElement::CircuitElement(CircuitSubsystem& subsystem, std::vector<Game::CellFace> faces)
        : ownerSubsystem(&subsystem), cellFaces(std::move(faces))
    {
    }

    CircuitElement::CircuitElement(CircuitSubsystem& subsystem, const Game::CellFace& cellFace)
        : ownerSubsystem(&subsystem), cellFaces{cellFace}
    {
    }

    void CircuitElement::OnHitByProjectile(const Game::CellFace&, WorldItem&) {}
    void CircuitElement::OnCollide(const Game::CellFace&, float, BodyComponent&) {}
    bool CircuitElement::OnInteract(const TerrainRaycastHit&, MinerComponent&) { return false; }
    void CircuitElement::OnNeighborBlockChanged(const Game::CellFace&, int, int, int) {}
    void CircuitElement::OnRemoved() {}
    void CircuitElement::OnAdded() {}
    bool CircuitElement::Simulate() { return false; }
    float CircuitElement::GetOutputVoltage(int) const { return 0.0f; }

    int CircuitElement::VoltageToLevel(float voltage)
    {
        return static_cast<int>(std::lround(voltage * 15.0f));
    }

    int CircuitElement::CountHighInputs() const
    {
        int count = 0;
        for (const CircuitConnection& c : connections)
            if (c.IsInput() && IsHigh(c.NeighborVoltage()))
                ++count;
        return count;
    }
}
