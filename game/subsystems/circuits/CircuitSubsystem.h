#pragma once

#include <array>
#include <optional>
#include <vector>

#include "entity/Subsystem.h"

namespace Game
{
    class Terrain;
    class TerrainSubsystem;

    // A connector relative to a mounted element seen from the front; In is the connector towards the
    // block it is mounted on.
    enum class ConnectorDirection : int
    {
        Top = 0,
        Right = 1,
        Bottom = 2,
        Left = 3,
        In = 4,
    };

    // One way in which the element on a cell face can join a neighbour's connector: the neighbour
    // cell's offset (each -1..1), the neighbour element's mounting face, this element's connector face
    // and the neighbour's connector face at the other end.
    class CircuitPath
    {
    public:
        int DX = 0;
        int DY = 0;
        int DZ = 0;
        int NeighborFace = 0;
        int ConnectorFace = 0;
        int NeighborConnectorFace = 0;
    };

    // The electric circuits of a loaded world. For now it holds the connection geometry that the
    // terrain mesher draws wires with: the connector faces of each mounting face, the directions of
    // connectors, and the paths by which circuit cells join; the elements and their simulation come
    // with the circuits themselves.
    class CircuitSubsystem : public Entities::Subsystem
    {
    public:
        // Entry 5 x mounting face + i: the connector face of index i (0..3), then (i = 4) the connector
        // towards the support.
        static const std::array<int, 30> ConnectorFaceTable;

        // The cells that FindPaths reads, and the terrain subsystem handed to the block types.
        Game::Terrain* WorldCells = nullptr;
        TerrainSubsystem* WorldTerrain = nullptr;

        // The connector face's direction in the frame of an element on the mounting face turned by
        // rotation (0..3); none where the connector face is the mounting face. In is never turned.
        static std::optional<ConnectorDirection> GetConnectorDirection(int mountingFace, int rotation,
                                                                       int connectorFace);
        // Appends the paths through which the element on face of cell (x, y, z) joins a neighbour's
        // connector, in path-table order. Reads only cells, the tables and the blocks' answers, so the
        // terrain worker may call it while the main thread runs the circuits.
        void FindPaths(int x, int y, int z, int face, std::vector<CircuitPath>& list) const;
    };
}
