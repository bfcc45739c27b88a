/*
 * Out-of-line half of the integer point: conversion to and from floats, hashing, text, products
 * and component picks. Sums, products and negations go through the IntArithmetic wrap helpers,
 * since plain signed overflow is undefined in C++. The min and max functions only compare, so they
 * cannot overflow.
 */
#include "engine/math/Point2.h"

#include "engine/math/IntArithmetic.h"
#include "engine/math/ValueText.h"
#include "engine/math/Vector2.h"

namespace Engine
{
    using namespace IntArithmetic;

    Point2::Point2(float x, float y) : X(SaturatingToInt(x)), Y(SaturatingToInt(y)) {}

    Vector2 Point2::ToVector2() const
    {
        // A float holds integers exactly only up to 2^24 in magnitude: 16777217 becomes 16777216.
        return Vector2(static_cast<float>(X), static_cast<float>(Y));
    }

    bool Point2::Equals(const std::any& other) const
    {
        const Point2* p = std::any_cast<Point2>(&other);
        return p != nullptr && Equals(*p);
    }

    std::string Point2::ToString() const
    {
        return ValueText::Join(X, Y);
    }

    int Point2::GetHashCode() const
    {
        // Symmetric in X and Y, so (1, 2) and (2, 1) both hash to 3; equal hashes do not mean
        // equal points.
        return WrapAdd(X, Y);
    }

    int Point2::Dot(const Point2& a, const Point2& b)
    {
        return WrapAdd(WrapMul(a.X, b.X), WrapMul(a.Y, b.Y));
    }

    int Point2::Cross(const Point2& a, const Point2& b)
    {
        return WrapSub(WrapMul(a.X, b.Y), WrapMul(a.Y, b.X));
    }

    Point2 Point2::Perpendicular(const Point2& p)
    {
        // A quarter turn that takes UnitX to UnitY; its Dot with p is 0.
        return Point2(WrapNeg(p.Y), p.X);
    }

    Point2 Point2::Min(const Point2& p, int v)
    {
        return Point2(p.X < v ? p.X : v, p.Y < v ? p.Y : v);
    }

    Point2 Point2::Min(const Point2& a, const Point2& b)
    {
        return Point2(a.X < b.X ? a.X : b.X, a.Y < b.Y ? a.Y : b.Y);
    }

    Point2 Point2::Max(const Point2& p, int v)
    {
        return Point2(p.X > v ? p.X : v, p.Y > v ? p.Y : v);
    }

    Point2 Point2::Max(const Point2& a, const Point2& b)
    {
        return Point2(a.X > b.X ? a.X : b.X, a.Y > b.Y ? a.Y : b.Y);
    }

    int Point2::MinElement(const Point2& p)
    {
        return p.X < p.Y ? p.X : p.Y;
    }

    int Point2::MaxElement(const Point2& p)
    {
        return p.X > p.Y ? p.X : p.Y;
    }
} // namespace Engine
