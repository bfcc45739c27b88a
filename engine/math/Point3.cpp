/*
 * Out-of-line parts of the integer point: conversion from floats, comparison with a std::any,
 * text, hash, products and component minima and maxima. Sums and products go through the wrapping
 * helpers, because plain signed overflow is undefined in C++.
 */
#include "engine/math/Point3.h"

#include "engine/math/IntArithmetic.h"
#include "engine/math/ValueText.h"

namespace Engine
{
    using namespace IntArithmetic;

    Point3::Point3(float x, float y, float z) : X(SaturatingToInt(x)), Y(SaturatingToInt(y)), Z(SaturatingToInt(z)) {}

    bool Point3::Equals(const std::any& other) const
    {
        // The pointer form of any_cast yields null for an empty any or another held type instead
        // of throwing, so a mismatch compares as unequal.
        const Point3* p = std::any_cast<Point3>(&other);
        return p != nullptr && Equals(*p);
    }

    std::string Point3::ToString() const
    {
        return ValueText::Join(X, Y, Z);
    }

    int Point3::GetHashCode() const
    {
        // The sum ignores component order: (1, 2, 3) and (3, 2, 1) both hash to 6. Equal points
        // still get equal hashes.
        return WrapAdd(WrapAdd(X, Y), Z);
    }

    int Point3::Dot(const Point3& a, const Point3& b)
    {
        return WrapAdd(WrapAdd(WrapMul(a.X, b.X), WrapMul(a.Y, b.Y)), WrapMul(a.Z, b.Z));
    }

    Point3 Point3::Cross(const Point3& a, const Point3& b)
    {
        // Right-handed order: UnitX cross UnitY gives UnitZ, and swapping the arguments flips the
        // sign.
        return Point3(WrapSub(WrapMul(a.Y, b.Z), WrapMul(a.Z, b.Y)), WrapSub(WrapMul(a.Z, b.X), WrapMul(a.X, b.Z)),
                      WrapSub(WrapMul(a.X, b.Y), WrapMul(a.Y, b.X)));
    }

    Point3 Point3::Min(const Point3& p, int v)
    {
        return Point3(MinOf(p.X, v), MinOf(p.Y, v), MinOf(p.Z, v));
    }

    Point3 Point3::Min(const Point3& a, const Point3& b)
    {
        return Point3(MinOf(a.X, b.X), MinOf(a.Y, b.Y), MinOf(a.Z, b.Z));
    }

    Point3 Point3::Max(const Point3& p, int v)
    {
        return Point3(MaxOf(p.X, v), MaxOf(p.Y, v), MaxOf(p.Z, v));
    }

    Point3 Point3::Max(const Point3& a, const Point3& b)
    {
        return Point3(MaxOf(a.X, b.X), MaxOf(a.Y, b.Y), MaxOf(a.Z, b.Z));
    }

    int Point3::MinElement(const Point3& p)
    {
        return MinOf(MinOf(p.X, p.Y), p.Z);
    }

    int Point3::MaxElement(const Point3& p)
    {
        return MaxOf(MaxOf(p.X, p.Y), p.Z);
    }
} // namespace Engine
