/*
 * An integer box stored as start and size, with its end positions computed on demand. Point tests
 * and the box operations all go through EndX, EndY and EndZ, so the wrapping and the half-open
 * rule are decided there. Both operators and the std::any overload rest on the typed Equals, which
 * compares the six fields.
 */
#pragma once

#include "engine/math/Point3.h"

#include <any>
#include <string>
#include <tuple>

namespace Engine
{
    // An axis-aligned integer box, half-open like Rectangle: the start is inside, start + size is the
    // first position outside. Nothing keeps the size non-negative; arithmetic wraps.
    struct Box
    {
        int X = 0;
        int Y = 0;
        int Z = 0;
        int Width = 0;
        int Height = 0;
        int Depth = 0;

        // Only declared here, because Box is still incomplete inside its own body and cannot yet
        // be a constexpr member; the definition follows the struct.
        static const Box Empty;

        constexpr Box() = default;
        constexpr Box(int x, int y, int z, int width, int height, int depth)
            : X(x), Y(y), Z(z), Width(width), Height(height), Depth(depth)
        {
        }
        // Not explicit, so a six-int tuple converts to a Box by itself; the order is start, then
        // size.
        constexpr Box(const std::tuple<int, int, int, int, int, int>& t)
            : X(std::get<0>(t)), Y(std::get<1>(t)), Z(std::get<2>(t)), Width(std::get<3>(t)), Height(std::get<4>(t)),
              Depth(std::get<5>(t))
        {
        }

        Point3 Location() const { return Point3(X, Y, Z); }
        void Location(const Point3& value)
        {
            X = value.X;
            Y = value.Y;
            Z = value.Z;
        }
        Point3 Size() const { return Point3(Width, Height, Depth); }
        // Changes the size only; the start stays, so the end positions move.
        void Size(const Point3& value)
        {
            Width = value.X;
            Height = value.Y;
            Depth = value.Z;
        }
        int EndX() const { return IntArithmetic::WrapAdd(X, Width); }
        int EndY() const { return IntArithmetic::WrapAdd(Y, Height); }
        int EndZ() const { return IntArithmetic::WrapAdd(Z, Depth); }

        bool Contains(const Point3& p) const
        {
            // With X 2 and Width 3 the inside positions are 2, 3 and 4. A zero size on any axis
            // therefore contains nothing.
            return p.X >= X && p.X < EndX() && p.Y >= Y && p.Y < EndY() && p.Z >= Z && p.Z < EndZ();
        }

        static Box Intersection(const Box& a, const Box& b);
        static Box Union(const Box& a, const Box& b);

        constexpr bool Equals(const Box& b) const
        {
            return X == b.X && Y == b.Y && Z == b.Z && Width == b.Width && Height == b.Height && Depth == b.Depth;
        }
        bool Equals(const std::any& other) const;
        int GetHashCode() const;
        std::string ToString() const;

        friend constexpr bool operator==(const Box& a, const Box& b) { return a.Equals(b); }
        friend constexpr bool operator!=(const Box& a, const Box& b) { return !a.Equals(b); }
    };

    inline constexpr Box Box::Empty{};
} // namespace Engine
