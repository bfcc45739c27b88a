#pragma once

#include "engine/core/Exceptions.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace Engine::IntArithmetic
{
    // Int32 arithmetic that wraps on overflow, done in uint32_t so that it is never undefined.
    inline int WrapAdd(int a, int b)
    {
        return static_cast<int>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
    }
    inline int WrapSub(int a, int b)
    {
        return static_cast<int>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
    }
    inline int WrapMul(int a, int b)
    {
        return static_cast<int>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
    }
    inline int WrapNeg(int a)
    {
        return static_cast<int>(0u - static_cast<uint32_t>(a));
    }

    // The smaller and the larger of two ints.
    inline int MinOf(int a, int b)
    {
        return a < b ? a : b;
    }
    inline int MaxOf(int a, int b)
    {
        return a > b ? a : b;
    }

    // Integer division and remainder that truncate toward zero and fail on a zero divisor and on the
    // smallest int32 divided by -1.
    inline void CheckDivisor(int a, int b)
    {
        if (b == 0)
            throw DivideByZeroException("Attempted to divide by zero.");
        if (b == -1 && a == std::numeric_limits<int>::min())
            throw OverflowException("Arithmetic operation resulted in an overflow.");
    }
    inline int CheckedDiv(int a, int b)
    {
        CheckDivisor(a, b);
        return a / b;
    }
    inline int CheckedRem(int a, int b)
    {
        CheckDivisor(a, b);
        return a % b;
    }

    // Float to int32, truncating toward zero; values beyond the range give the nearest bound and NaN
    // gives 0.
    inline int SaturatingToInt(float x)
    {
        if (!(x == x))
            return 0;
        if (x >= 2147483648.0f)
            return std::numeric_limits<int>::max();
        if (x < -2147483648.0f)
            return std::numeric_limits<int>::min();
        return static_cast<int>(x);
    }

    inline int SaturatingToInt(double x)
    {
        if (!(x == x))
            return 0;
        if (x >= 2147483647.0)
            return std::numeric_limits<int>::max();
        if (x <= -2147483648.0)
            return std::numeric_limits<int>::min();
        return static_cast<int>(x);
    }

    // Float to uint32, truncating toward zero; negative values and NaN give 0, values beyond the range
    // give the largest uint32.
    inline uint32_t SaturatingToUInt(float x)
    {
        if (!(x > 0.0f))
            return 0;
        if (x >= 4294967296.0f)
            return std::numeric_limits<uint32_t>::max();
        return static_cast<uint32_t>(x);
    }
} // namespace Engine::IntArithmetic
