/*
 * Converts between a cell's face numbers and directions, and builds planes, hashes and text from a
 * cell and face. The conversions share two small tables indexed by face, so the face numbering,
 * both tables and the switches in FromAxisAndDirection and CalculatePlane must change together.
 */
#include "game/terrain/CellFace.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/Exceptions.h"

namespace Game
{
    namespace
    {
        // Horizontal faces pair up two apart (0 with 2, 1 with 3), while the vertical pair is 4
        // with 5.
        constexpr int opposites[6] = {2, 3, 0, 1, 5, 4};
        constexpr int directions[6][3] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};

        // Guards the table reads, which would otherwise run past the arrays for a bad face.
        void CheckFace(int face)
        {
            if (face < 0 || face > 5)
                throw Engine::IndexOutOfRangeException("The face must be 0 to 5.");
        }
    }

    int CellFace::OppositeFace(int face)
    {
        CheckFace(face);
        return opposites[face];
    }

    Engine::Point3 CellFace::FaceToPoint3(int face)
    {
        CheckFace(face);
        return Engine::Point3(directions[face][0], directions[face][1], directions[face][2]);
    }

    Engine::Vector3 CellFace::FaceToVector3(int face)
    {
        CheckFace(face);
        return Engine::Vector3(static_cast<float>(directions[face][0]), static_cast<float>(directions[face][1]),
                               static_cast<float>(directions[face][2]));
    }

    int CellFace::Point3ToFace(const Engine::Point3& point, int highestFace)
    {
        // A limit of 3 searches the horizontal faces alone; a negative limit still tests face 0.
        int highest = std::clamp(highestFace, 0, 5);
        for (int face = 0; face <= highest; ++face)
        {
            if (point.X == directions[face][0] && point.Y == directions[face][1] && point.Z == directions[face][2])
                return face;
        }
        throw Engine::InvalidOperationException("The point is not the direction of a cell face.");
    }

    int CellFace::Vector3ToFace(const Engine::Vector3& direction, int highestFace)
    {
        int highest = std::clamp(highestFace, 0, 5);
        float best = -std::numeric_limits<float>::infinity();
        int result = 0;
        for (int face = 0; face <= highest; ++face)
        {
            float dot = Engine::Vector3::Dot(FaceToVector3(face), direction);
            // The strict comparison settles ties: (1, 0, 1) scores 1 for faces 0 and 1 and returns
            // 0. A zero vector also gives 0, as does straight up with a limit of 3.
            if (dot > best)
            {
                best = dot;
                result = face;
            }
        }
        return result;
    }

    CellFace CellFace::FromAxisAndDirection(int x, int y, int z, int axis, float direction)
    {
        bool positive = direction > 0.0f;
        int face = 0;
        switch (axis)
        {
        case 0:
            face = positive ? 1 : 3;
            break;
        case 1:
            face = positive ? 4 : 5;
            break;
        case 2:
            face = positive ? 0 : 2;
            break;
        default:
            face = 0;
            break;
        }
        return CellFace(x, y, z, face);
    }

    Engine::Plane CellFace::CalculatePlane() const
    {
        auto f = [](int v) { return static_cast<float>(v); };
        // Points on the plane satisfy normal · p + D = 0. Face 1 of a cell at X = 2 has normal
        // (-1, 0, 0) and D = 3, so it lies at x = 3. The face is not checked here: anything
        // outside 0 to 4 is treated as face 5.
        switch (Face)
        {
        case 0:
            return Engine::Plane(Engine::Vector3(0.0f, 0.0f, 1.0f), -f(Z + 1));
        case 1:
            return Engine::Plane(Engine::Vector3(-1.0f, 0.0f, 0.0f), f(X + 1));
        case 2:
            return Engine::Plane(Engine::Vector3(0.0f, 0.0f, -1.0f), f(Z));
        case 3:
            return Engine::Plane(Engine::Vector3(1.0f, 0.0f, 0.0f), -f(X));
        case 4:
            return Engine::Plane(Engine::Vector3(0.0f, 1.0f, 0.0f), -f(Y + 1));
        default:
            return Engine::Plane(Engine::Vector3(0.0f, -1.0f, 0.0f), f(Y));
        }
    }

    int CellFace::GetHashCode() const
    {
        // Unsigned arithmetic lets negative or large coordinates wrap without undefined behaviour.
        // Different cells can collide: (0, 16, 0) and (1, 0, 0) with face 0 both give 2048, so
        // equality must still decide.
        std::uint32_t h = static_cast<std::uint32_t>(X) * 2048u + static_cast<std::uint32_t>(Y) * 128u +
                          static_cast<std::uint32_t>(Z) * 8u + static_cast<std::uint32_t>(Face);
        return static_cast<int>(h);
    }

    std::string CellFace::ToString() const
    {
        return std::to_string(X) + ", " + std::to_string(Y) + ", " + std::to_string(Z) + ", face " + std::to_string(Face);
    }
}
