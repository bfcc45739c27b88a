/*
 * Turns a mounting face number into the matrices, item view and connector answers that mounted
 * circuit blocks share, and holds the LED palette. Terrain models go through FaceMatrix and item
 * models through ItemMatrix, whose result ViewItemFromItsTop assumes. Matrices multiply left to
 * right, so the leftmost step acts on the model first.
 */
#include "game/blocks/circuits/MountedCircuitBlock.h"

#include "engine/core/Exceptions.h"
#include "engine/math/MathHelpers.h"
#include "game/subsystems/circuits/CircuitSubsystem.h"

namespace Game
{
    int MountedCircuitBlock::GetConnectionMask(int) const
    {
        return EveryChannel;
    }

    Engine::Matrix MountedCircuitBlock::FaceMatrix(int face)
    {
        using Engine::Matrix;
        constexpr float pi = Engine::MathHelpers::Pi;
        // The quarter turn about X sends the model's top from +Y to +Z, and the shift puts its
        // base at z = -0.5. The turn about Y must follow that shift, so that the base swings round
        // the cell's centre: face 1 gives a top along +X and a base at x = 0.
        if (face >= 0 && face <= 3)
            return Matrix::CreateRotationX(pi / 2.0f) * Matrix::CreateTranslation(0.0f, 0.0f, -0.5f) *
                   Matrix::CreateRotationY(static_cast<float>(face) * pi / 2.0f) *
                   Matrix::CreateTranslation(0.5f, 0.5f, 0.5f);
        if (face == 4)
            return Matrix::CreateTranslation(0.5f, 0.0f, 0.5f);
        if (face == 5)
            return Matrix::CreateRotationX(pi) * Matrix::CreateTranslation(0.5f, 1.0f, 0.5f);
        throw Engine::IndexOutOfRangeException("mounting face " + std::to_string(face));
    }

    Engine::Matrix MountedCircuitBlock::ItemMatrix()
    {
        constexpr float pi = Engine::MathHelpers::Pi;
        return Engine::Matrix::CreateRotationY(-pi / 2.0f) * Engine::Matrix::CreateRotationZ(pi / 2.0f);
    }

    void MountedCircuitBlock::ViewItemFromItsTop()
    {
        IconViewDirection = Engine::Vector3(-1.0f, 0.5f, 0.5f);
        // The hand's usual 25 degree turn, after a quarter turn that brings -X round to the eye.
        FirstPersonRotation = Engine::Vector3(0.0f, 65.0f, 0.0f);
    }

    std::optional<CircuitConnectorType>
    MountedCircuitBlock::MountedConnector(int mountingFace, int face, int connectorFace, CircuitConnectorType type)
    {
        // Mounting bits read from cell data can hold 6 or 7, so the ranges are checked before the
        // direction lookup.
        if (face != mountingFace || mountingFace < 0 || mountingFace > 5 || connectorFace < 0 || connectorFace > 5)
            return std::nullopt;
        if (!CircuitSubsystem::GetConnectorDirection(mountingFace, 0, connectorFace))
            return std::nullopt;
        return type;
    }

    const std::array<Engine::Color, LedPalette::Count>& LedPalette::Colors()
    {
        // Built on the first call and kept until the program ends, so the returned reference stays
        // valid. The order must match Names: index 2 is red in both.
        static const std::array<Engine::Color, Count> colors{Engine::Color(255, 255, 255), Engine::Color(0, 255, 255),
                                                             Engine::Color(255, 0, 0),     Engine::Color(0, 0, 255),
                                                             Engine::Color(255, 240, 0),   Engine::Color(0, 255, 0),
                                                             Engine::Color(255, 120, 0),   Engine::Color(255, 0, 255)};
        return colors;
    }

    const std::array<std::string, LedPalette::Count>& LedPalette::Names()
    {
        static const std::array<std::string, Count> names{"White",  "Cyan",  "Red",    "Blue",
                                                          "Yellow", "Green", "Orange", "Magenta"};
        return names;
    }
} // namespace Game
