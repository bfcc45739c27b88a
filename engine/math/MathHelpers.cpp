/*
 * Implements the longer MathHelpers members: overflow-checked absolute values, logarithms to a
 * chosen base, a sigmoid ramp and angle wrapping. Both Log overloads share one template, so float
 * and double treat special bases alike.
 */
#include "engine/math/MathHelpers.h"

#include <limits>

#include "engine/core/Exceptions.h"

namespace Engine
{
    int32_t MathHelpers::Abs(int32_t x)
    {
        // The minimum has no positive counterpart in two's complement, so -x would overflow, which
        // is undefined for signed integers.
        if (x == std::numeric_limits<int32_t>::min())
            throw OverflowException("Negating the minimum value of a twos complement number is invalid.");
        return x < 0 ? -x : x;
    }

    int64_t MathHelpers::Abs(int64_t x)
    {
        if (x == std::numeric_limits<int64_t>::min())
            throw OverflowException("Negating the minimum value of a twos complement number is invalid.");
        return x < 0 ? -x : x;
    }

    namespace
    {
        // The logarithm to a base: undefined (NaN) for the bases 1, 0 and +infinity, except that
        // log of 1 is 0 for the last two as for any other base.
        template <class F>
        F LogToBase(F a, F base)
        {
            if (std::isnan(a))
                return a;
            if (std::isnan(base))
                return base;
            if (base == F(1))
                return std::numeric_limits<F>::quiet_NaN();
            if (a != F(1) && (base == F(0) || base == std::numeric_limits<F>::infinity()))
                return std::numeric_limits<F>::quiet_NaN();
            return std::log(a) / std::log(base);
        }
    }

    float MathHelpers::Log(float a, float base) { return LogToBase(a, base); }

    double MathHelpers::Log(double a, double base) { return LogToBase(a, base); }

    float MathHelpers::SigmoidStep(float x, float k)
    {
        // Written as a negated test so that a NaN x also leaves here, with 0.
        if (!(x > 0.0f))
            return 0.0f;
        if (!(x < 1.0f))
            return 1.0f;
        float e1 = Exp(k);
        float e2 = Exp(2.0f * k * x);
        // x = 0 makes e2 = 1 and the result 0; x = 0.5 makes e2 = e1 and the result 0.5. k must
        // not be 0, which gives 0 / 0.
        return (e1 * (e2 - 1.0f)) / ((e1 - 1.0f) * (e2 + e1));
    }

    float MathHelpers::WrapAngle(float angle)
    {
        // fmod keeps the sign and stays within one turn, so a single correction is enough: 5
        // becomes 5 - 6.283 = -1.283.
        float r = std::fmod(angle, TwoPi);
        if (r > Pi)
            r = r - TwoPi;
        else if (r <= -Pi)
            r = r + TwoPi;
        return r;
    }

    double MathHelpers::WrapAngle(double angle)
    {
        double r = std::fmod(angle, TwoPiDouble);
        if (r > PiDouble)
            r = r - TwoPiDouble;
        else if (r <= -PiDouble)
            r = r + TwoPiDouble;
        return r;
    }
}
