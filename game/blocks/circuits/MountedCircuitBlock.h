#pragma once

#include <array>
#include <optional>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Matrix.h"
#include "game/blocks/BlockType.h"
#include "game/subsystems/circuits/CircuitBlockInterface.h"

namespace Game
{
    // The base of the circuit blocks that lie against one face of the cell they are placed on: their
    // element sits on that face of their own cell. Every such block joins every other circuit block
    // (all mask bits but the sign bit); each subclass tells where its element is.
    class MountedCircuitBlock : public BlockType, public CircuitBlockInterface
    {
    public:
        static constexpr int EveryChannel = 0x7FFFFFFF;

        // The face of the block's own cell on which its element lies: the face of the supporting cell
        // that was clicked when it was placed, which is also the way from that cell to this one.
        virtual int GetMountingFace(int value) const = 0;
        int GetConnectionMask(int value) const override;

        // Places a model authored upright (base at y = 0, top along +Y, centred on x = z = 0) into a
        // cell so that its base lies on the side that touches the supporting cell across face f (0..5)
        // and its top points along f. Any other f is an index-out-of-range error.
        static Engine::Matrix FaceMatrix(int face);
        // The turn that shows such a model lying on its back when it is drawn as an item.
        static Engine::Matrix ItemMatrix();

        // The connector of a block whose element is on mountingFace and has connectors of one type on
        // every connector face around it (the four edges and the way into the support): that type
        // when face is the mounting face and the connector face is not, none otherwise.
        static std::optional<CircuitConnectorType> MountedConnector(int mountingFace, int face, int connectorFace,
                                                                    CircuitConnectorType type);

    protected:
        // For a block whose item mesh is turned by ItemMatrix: its top then faces -X, so the icon looks
        // at it from that side (a little from above and aside, the model's +X to the right, so that
        // labels read as on a placed block) and the hand turns it toward the eye.
        void ViewItemFromItsTop();
    };

    // The eight colours of the LEDs and displays, and their names, in palette order.
    class LedPalette
    {
    public:
        static constexpr int Count = 8;
        static const std::array<Engine::Color, Count>& Colors();
        static const std::array<std::string, Count>& Names();
        // Index taken modulo the palette (only the low three bits count).
        static Engine::Color Color(int index) { return Colors()[static_cast<std::size_t>(index & 7)]; }
        static const std::string& Name(int index) { return Names()[static_cast<std::size_t>(index & 7)]; }
    };
} // namespace Game
