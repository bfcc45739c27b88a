#pragma once

#include <string>

#include "engine/math/Plane.h"
#include "engine/math/Point3.h"
#include "engine/math/Vector3.h"

namespace Game
{
    // A side of a cell: the cell's world coordinates and a face 0..5, numbered by outward direction:
    // 0 +Z, 1 +X, 2 -Z, 3 -X, 4 +Y, 5 -Y. Faces 0..3 are the horizontal ones.
    struct CellFace
    {
        int X = 0;
        int Y = 0;
        int Z = 0;
        int Face = 0;

        CellFace() = default;
        CellFace(int x, int y, int z, int face) : X(x), Y(y), Z(z), Face(face) {}

        Engine::Point3 Point() const { return Engine::Point3(X, Y, Z); }
        void Point(const Engine::Point3& p)
        {
            X = p.X;
            Y = p.Y;
            Z = p.Z;
        }

        // Table reads; a face outside 0..5 raises an index-out-of-range error.
        static int OppositeFace(int face);
        static Engine::Point3 FaceToPoint3(int face);
        static Engine::Vector3 FaceToVector3(int face);

        // The first face 0..highestFace (clamped to 0..5) whose direction equals the point; an
        // invalid-operation error when none does.
        static int Point3ToFace(const Engine::Point3& point, int highestFace = 5);
        // The face 0..highestFace whose direction has the largest dot product with the given one;
        // ties keep the lower face and NaN never wins.
        static int Vector3ToFace(const Engine::Vector3& direction, int highestFace = 5);
        // The face of the axis (0 X, 1 Y, 2 Z) on the side of the sign of direction (0 and NaN are
        // negative); any other axis gives face 0.
        static CellFace FromAxisAndDirection(int x, int y, int z, int axis, float direction);

        // The plane through this face of the unit cell whose minimum corner is (X, Y, Z). The normals
        // of faces 1 and 3 point into the cell, the others out of it.
        Engine::Plane CalculatePlane() const;

        bool Equals(const CellFace& other) const
        {
            return X == other.X && Y == other.Y && Z == other.Z && Face == other.Face;
        }
        friend bool operator==(const CellFace& a, const CellFace& b) { return a.Equals(b); }
        friend bool operator!=(const CellFace& a, const CellFace& b) { return !a.Equals(b); }
        int GetHashCode() const;
        std::string ToString() const;
    };
}
