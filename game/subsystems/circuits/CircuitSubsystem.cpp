#include "game/subsystems/circuits/CircuitSubsystem.h"

#include "engine/core/Exceptions.h"
#include "game/blocks/BlockRegistry.h"
#include "game/subsystems/circuits/CircuitBlockInterface.h"
#include "game/subsystems/circuits/CircuitElement.h"
#include "game/terrain/CellFace.h"
#include "game/terrain/Terrain.h"

namespace Game
{
    const std::array<int, 30> CircuitSubsystem::ConnectorFaceTable = {
        4, 3, 5, 1, 2, //
        4, 0, 5, 2, 3, //
        4, 1, 5, 3, 0, //
        4, 2, 5, 0, 1, //
        2, 3, 0, 1, 5, //
        2, 1, 0, 3, 4, //
    };

    namespace
    {
        constexpr int Top = 0, Right = 1, Bottom = 2, Left = 3, In = 4, None = -1;

        // Mounting face x 6 + connector face.
        const int directionTable[36] = {
            None,   Left,  In,     Right, Top,  Bottom, //
            Right,  None,  Left,   In,    Top,  Bottom, //
            In,     Right, None,   Left,  Top,  Bottom, //
            Left,   In,    Right,  None,  Top,  Bottom, //
            Bottom, Left,  Top,    Right, None, In,     //
            Top,    Left,  Bottom, Right, In,   None,   //
        };

        struct PathSlot
        {
            bool Filled = false;
            CircuitPath Path;
        };

        // 20 slots per mounting face: slot i x 4 + j for connector i (0..3) and path kind j, and slot 16
        // for the path through the support. Every path follows from the mounting face and the
        // connector face by one rule.
        std::array<PathSlot, 120> BuildPathTable()
        {
            std::array<PathSlot, 120> table{};
            for (int f = 0; f < 6; ++f)
            {
                const Engine::Point3 n = CellFace::FaceToPoint3(f);
                const int opposite = CellFace::OppositeFace(f);
                for (int i = 0; i < 4; ++i)
                {
                    const int k = CircuitSubsystem::ConnectorFaceTable[static_cast<std::size_t>(5 * f + i)];
                    const Engine::Point3 d = CellFace::FaceToPoint3(k);
                    const int oppositeK = CellFace::OppositeFace(k);
                    const CircuitPath paths[4] = {
                        // Around the outer edge of the support.
                        {d.X - n.X, d.Y - n.Y, d.Z - n.Z, k, k, f},
                        // Straight on in the same plane.
                        {d.X, d.Y, d.Z, f, k, oppositeK},
                        // The same plane, on its other side.
                        {d.X - n.X, d.Y - n.Y, d.Z - n.Z, opposite, k, oppositeK},
                        // The inner corner of the same cell.
                        {0, 0, 0, oppositeK, k, opposite},
                    };
                    for (int j = 0; j < 4; ++j)
                        table[static_cast<std::size_t>(20 * f + 4 * i + j)] = PathSlot{true, paths[j]};
                }
                table[static_cast<std::size_t>(20 * f + 16)] =
                    PathSlot{true, {-n.X, -n.Y, -n.Z, opposite, opposite, f}};
            }
            return table;
        }

        const std::array<PathSlot, 120>& PathTable()
        {
            static const std::array<PathSlot, 120> table = BuildPathTable();
            return table;
        }
    }

    std::optional<ConnectorDirection> CircuitSubsystem::GetConnectorDirection(int mountingFace, int rotation,
                                                                              int connectorFace)
    {
        if (mountingFace < 0 || mountingFace > 5 || connectorFace < 0 || connectorFace > 5)
            throw Engine::IndexOutOfRangeException("");
        const int e = directionTable[6 * mountingFace + connectorFace];
        if (e == None)
            return std::nullopt;
        if (e == In)
            return ConnectorDirection::In;
        return static_cast<ConnectorDirection>(
            static_cast<int>((static_cast<unsigned>(e) + static_cast<unsigned>(rotation)) % 4u));
    }

    void CircuitSubsystem::FindPaths(int x, int y, int z, int face, std::vector<CircuitPath>& list) const
    {
        if (!WorldCells)
            return;
        if (face < 0 || face > 5)
            throw Engine::IndexOutOfRangeException("");
        const int value = WorldCells->ReadCell(x, y, z);
        const auto* block = dynamic_cast<const CircuitBlockInterface*>(BlockRegistry::Block(value));
        if (!block)
            return;
        const auto& table = PathTable();
        for (int i = 0; i < 5; ++i)
        {
            for (int j = 0; j < 4; ++j)
            {
                const PathSlot& slot = table[static_cast<std::size_t>(20 * face + 4 * i + j)];
                if (!slot.Filled)
                    break;
                const CircuitPath& p = slot.Path;
                auto t1 = block->GetConnectorType(WorldTerrain, value, face, p.ConnectorFace, x, y, z);
                if (!t1)
                    break;
                const int nx = x + p.DX, ny = y + p.DY, nz = z + p.DZ;
                const int neighbourValue = WorldCells->ReadCell(nx, ny, nz);
                const auto* neighbour =
                    dynamic_cast<const CircuitBlockInterface*>(BlockRegistry::Block(neighbourValue));
                if (!neighbour)
                    continue;
                auto t2 = neighbour->GetConnectorType(WorldTerrain, neighbourValue, p.NeighborFace,
                                                      p.NeighborConnectorFace, nx, ny, nz);
                if (!t2)
                    continue;
                // Signals can pass in at least one direction.
                const bool compatible = (*t1 != CircuitConnectorType::Input && *t2 != CircuitConnectorType::Output) ||
                                        (*t1 != CircuitConnectorType::Output && *t2 != CircuitConnectorType::Input);
                if (compatible && (block->GetConnectionMask(value) & neighbour->GetConnectionMask(neighbourValue)) != 0)
                    list.push_back(p);
            }
        }
    }
}

namespace Game
{
    class CircuitSubsystem::State
    {
    };

    CircuitSubsystem::CircuitSubsystem() : state(std::make_unique<State>()) {}
    CircuitSubsystem::~CircuitSubsystem() = default;

    void CircuitSubsystem::Load(Entities::ValueTree& values)
    {
        Subsystem::Load(values);
    }

    void CircuitSubsystem::Save(Entities::ValueTree& values)
    {
        Subsystem::Save(values);
    }

    void CircuitSubsystem::Update(float) {}
}
