#pragma once

#include <memory>
#include <optional>

namespace Game
{
    class CircuitElement;
    class CircuitSubsystem;
    class TerrainSubsystem;

    // Which way signals pass through a connector: in, out, or both ways.
    enum class CircuitConnectorType : int
    {
        Input = 0,
        Output = 1,
        InputOutput = 2,
    };

    // What a block type answers about the connectors of its cells. Called from the main thread and
    // from the terrain worker (the mesher draws connection pieces), so implementations answer from
    // their arguments and keep no state.
    class CircuitBlockInterface
    {
    public:
        virtual ~CircuitBlockInterface() = default;

        // The element for a cell of this block; null when the value makes none. The subsystem owns it.
        virtual std::unique_ptr<CircuitElement> CreateCircuitElement(CircuitSubsystem& subsystem, int value, int x,
                                                                     int y, int z) const;

        // The connector that the element on face of this cell has on connectorFace; none when it has
        // no connector there.
        virtual std::optional<CircuitConnectorType> GetConnectorType(TerrainSubsystem* terrain, int value, int face,
                                                                     int connectorFace, int x, int y, int z) const = 0;
        // Connection channels: two connectors join only when their masks share a bit.
        virtual int GetConnectionMask(int value) const = 0;
    };

    // Implemented by wire blocks: which faces of one cell belong to one wire domain.
    class WireBlockInterface
    {
    public:
        virtual ~WireBlockInterface() = default;
        // A mask of faces 0..5 (bit i for face i) joined with face in one domain; 0 when face has no wire.
        virtual int GetConnectedWireFaces(int value, int face) const = 0;
    };
}
