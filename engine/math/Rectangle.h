/*
 * Holds an integer rectangle as a corner and a size and derives the far edges on demand. Because
 * Right() and Bottom() are computed at each call, moving the corner or changing the size cannot
 * leave them stale. Containment, overlap and union all build on these edges.
 */
#pragma once

#include "engine/math/Point2.h"

#include <any>
#include <string>
#include <tuple>

namespace Engine
{
    // An axis-aligned integer rectangle, half-open: Left and Top are inside, Right and Bottom are the
    // first positions outside. Nothing keeps the size non-negative; arithmetic wraps.
    struct Rectangle
    {
        int Left = 0;
        int Top = 0;
        int Width = 0;
        int Height = 0;

        static const Rectangle Empty;

        constexpr Rectangle() = default;
        constexpr Rectangle(int left, int top, int width, int height)
            : Left(left), Top(top), Width(width), Height(height)
        {
        }
        // Implicit, so a tuple converts directly; its order is left, top, width, height.
        constexpr Rectangle(const std::tuple<int, int, int, int>& t)
            : Left(std::get<0>(t)), Top(std::get<1>(t)), Width(std::get<2>(t)), Height(std::get<3>(t))
        {
        }

        Point2 Location() const { return Point2(Left, Top); }
        // Moves the rectangle with its size kept, so the far edges move along.
        void Location(const Point2& value)
        {
            Left = value.X;
            Top = value.Y;
        }
        Point2 Size() const { return Point2(Width, Height); }
        void Size(const Point2& value)
        {
            Width = value.X;
            Height = value.Y;
        }
        int Right() const { return IntArithmetic::WrapAdd(Left, Width); }
        int Bottom() const { return IntArithmetic::WrapAdd(Top, Height); }

        // With Left 2 and Width 3, X values 2, 3 and 4 are inside and 5 is not. A zero Width or
        // Height contains no point.
        bool Contains(const Point2& p) const { return p.X >= Left && p.X < Right() && p.Y >= Top && p.Y < Bottom(); }
        bool Intersects(const Rectangle& r) const;

        static Rectangle Intersection(const Rectangle& a, const Rectangle& b);
        static Rectangle Union(const Rectangle& a, const Rectangle& b);

        constexpr bool Equals(const Rectangle& r) const
        {
            return Left == r.Left && Top == r.Top && Width == r.Width && Height == r.Height;
        }
        bool Equals(const std::any& other) const;
        int GetHashCode() const;
        std::string ToString() const;

        friend constexpr bool operator==(const Rectangle& a, const Rectangle& b) { return a.Equals(b); }
        friend constexpr bool operator!=(const Rectangle& a, const Rectangle& b) { return !a.Equals(b); }
    };

    // Defined after the class because a constexpr object needs the complete type.
    inline constexpr Rectangle Rectangle::Empty{};
} // namespace Engine
