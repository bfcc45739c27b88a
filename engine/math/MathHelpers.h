/*
 * Gathers stateless scalar math as static overloads for int, long, float and double, so that a
 * call picks its version by argument type. Larger operations are built from smaller ones:
 * SmoothStep, SmootherStep and CircularStep over a range first map x into 0..1 with LinearStep and
 * then apply the one-argument curve. Integer Sqr wraps on overflow, while integer Abs throws.
 */
#pragma once

#include <cmath>
#include <cstdint>

namespace Engine
{
    // Scalar helpers for int, long (int64_t), float and double. Float members compute in single
    // precision throughout, double members in double precision; the order of operations in each body
    // is the order of evaluation and is part of the result.
    struct MathHelpers
    {
        // The nearest float lies slightly above the true pi, so Sin(Pi) is a tiny negative number
        // and not 0.
        static constexpr float Pi = 3.14159265358979f;          // bits 0x40490FDB
        static constexpr float TwoPi = 6.28318530717959f;       // bits 0x40C90FDB
        static constexpr double PiDouble = 3.141592653589793;
        static constexpr double TwoPiDouble = 6.283185307179586;

        // ---- int ----
        static constexpr int32_t Min(int32_t a, int32_t b) { return a < b ? a : b; }
        static constexpr int32_t Min(int32_t a, int32_t b, int32_t c) { return Min(Min(a, b), c); }
        static constexpr int32_t Min(int32_t a, int32_t b, int32_t c, int32_t d) { return Min(Min(Min(a, b), c), d); }
        static constexpr int32_t Max(int32_t a, int32_t b) { return a > b ? a : b; }
        static constexpr int32_t Max(int32_t a, int32_t b, int32_t c) { return Max(Max(a, b), c); }
        static constexpr int32_t Max(int32_t a, int32_t b, int32_t c, int32_t d) { return Max(Max(Max(a, b), c), d); }
        // The lower bound is tested first, which decides the result when min > max: Clamp(5, 10,
        // 0) is 10.
        static constexpr int32_t Clamp(int32_t x, int32_t min, int32_t max) { return x < min ? min : (x > max ? max : x); }
        static constexpr int32_t Sign(int32_t x)
        {
            // The signed shift gives -1 for negatives and 0 otherwise, the unsigned negation adds
            // the 1 for positives: 5 gives 0 | 1 = 1, -5 gives -1 | 0 = -1. Negating as unsigned
            // keeps the minimum value well defined.
            return (x >> 31) | static_cast<int32_t>((0u - static_cast<uint32_t>(x)) >> 31);
        }
        // Throws OverflowException for the most negative value.
        static int32_t Abs(int32_t x);
        static constexpr int32_t Sqr(int32_t x)
        {
            // Unsigned multiplication makes overflow wrap where a signed one would be undefined:
            // 65536 squared gives 0.
            return static_cast<int32_t>(static_cast<uint32_t>(x) * static_cast<uint32_t>(x));
        }
        // x & (x - 1) clears the lowest set bit, so only a single-bit value leaves 0: 8 & 7 = 0,
        // but 6 & 5 = 4. Zero would pass that test and is excluded first.
        static constexpr bool IsPowerOf2(uint32_t x) { return x != 0 && (x & (x - 1)) == 0; }
        // Widening to int64_t keeps the sign, so the minimum int32 is rejected; cast to uint32_t
        // it would be 2^31 and pass.
        static constexpr bool IsPowerOf2(int32_t x) { return IsPowerOf2(static_cast<int64_t>(x)); }
        static constexpr uint32_t NextPowerOf2(uint32_t x)
        {
            // Subtracting first lets an exact power return itself: 8 becomes 7 and then 8 again. 0
            // wraps to all ones and ends as 0, as does a value above 2^31.
            uint32_t v = x - 1;
            // The shifts copy the top set bit into all lower positions: 5 starts as 4 (100b),
            // becomes 111b, and the final + 1 gives 8.
            v |= v >> 1;
            v |= v >> 2;
            v |= v >> 4;
            v |= v >> 8;
            v |= v >> 16;
            return v + 1;
        }
        // Negative input is read as a large unsigned value: the minimum int32 gives 2^31, other
        // negatives give 0.
        static constexpr uint32_t NextPowerOf2(int32_t x) { return NextPowerOf2(static_cast<uint32_t>(x)); }
        // The int form applies the first mixer to the same 32 bits.
        static constexpr int32_t Hash(int32_t x) { return static_cast<int32_t>(Hash(static_cast<uint32_t>(x))); }
        // Each step is reversible, being a right-shift xor or a multiplication by an odd number
        // modulo 2^32, so distinct inputs never collide. 0 maps to 0. A changed constant here
        // needs a matching change in Hash2.
        static constexpr uint32_t Hash(uint32_t x)
        {
            x ^= x >> 16;
            x *= 0x7FEB352Du;
            x ^= x >> 15;
            x *= 0x846CA68Bu;
            x ^= x >> 16;
            return x;
        }
        // Undoes Hash, so Hash2(Hash(x)) is x: the steps run backwards, and each multiplier is the
        // inverse modulo 2^32 of its counterpart there.
        static constexpr uint32_t Hash2(uint32_t x)
        {
            x ^= x >> 16;
            x *= 0x43021123u;
            // Reversing x ^= x >> 15 needs the second term because a shift by 30 still leaves bits
            // in a 32-bit word; x ^= x >> 16 is its own inverse.
            x ^= (x >> 15) ^ (x >> 30);
            x *= 0x1D69E2A5u;
            x ^= x >> 16;
            return x;
        }

        // ---- long ----
        static constexpr int64_t Min(int64_t a, int64_t b) { return a < b ? a : b; }
        static constexpr int64_t Min(int64_t a, int64_t b, int64_t c) { return Min(Min(a, b), c); }
        static constexpr int64_t Min(int64_t a, int64_t b, int64_t c, int64_t d) { return Min(Min(Min(a, b), c), d); }
        static constexpr int64_t Max(int64_t a, int64_t b) { return a > b ? a : b; }
        static constexpr int64_t Max(int64_t a, int64_t b, int64_t c) { return Max(Max(a, b), c); }
        static constexpr int64_t Max(int64_t a, int64_t b, int64_t c, int64_t d) { return Max(Max(Max(a, b), c), d); }
        static constexpr int64_t Clamp(int64_t x, int64_t min, int64_t max) { return x < min ? min : (x > max ? max : x); }
        static constexpr int32_t Sign(int64_t x)
        {
            // The combined value is -1, 0 or 1, so narrowing to int32_t loses nothing.
            return static_cast<int32_t>((x >> 63) | static_cast<int64_t>((0ull - static_cast<uint64_t>(x)) >> 63));
        }
        static int64_t Abs(int64_t x);
        static constexpr int64_t Sqr(int64_t x)
        {
            return static_cast<int64_t>(static_cast<uint64_t>(x) * static_cast<uint64_t>(x));
        }
        // x > 0 is tested first, so x - 1 is not evaluated for the minimum value, where it would
        // overflow.
        static constexpr bool IsPowerOf2(int64_t x) { return x > 0 && (x & (x - 1)) == 0; }
        static constexpr uint64_t NextPowerOf2(uint64_t x)
        {
            uint64_t v = x - 1;
            v |= v >> 1;
            v |= v >> 2;
            v |= v >> 4;
            v |= v >> 8;
            v |= v >> 16;
            // Carries the top bit into the low half; without this step 2^40 + 1 would leave bits 0
            // to 8 clear.
            v |= v >> 32;
            return v + 1;
        }

        // ---- float ----
        static constexpr float Min(float a, float b) { return b > a ? a : b; }
        // The two-argument form returns b when either operand is NaN, so order matters: Min(NaN,
        // 1) is 1, Min(1, NaN) is NaN. Chained from the left, only a NaN in last place survives.
        static constexpr float Min(float a, float b, float c) { return Min(Min(a, b), c); }
        static constexpr float Min(float a, float b, float c, float d) { return Min(Min(Min(a, b), c), d); }
        static constexpr float Min4(float a, float b, float c, float d) { return Min(a, b, c, d); }
        // Follows the NaN rule of Min: b is returned unless a is strictly greater.
        static constexpr float Max(float a, float b) { return a > b ? a : b; }
        static constexpr float Max(float a, float b, float c) { return Max(Max(a, b), c); }
        static constexpr float Max(float a, float b, float c, float d) { return Max(Max(Max(a, b), c), d); }
        static constexpr float Max4(float a, float b, float c, float d) { return Max(a, b, c, d); }
        // A NaN x fails both tests and is returned unchanged; Saturate does the same.
        static constexpr float Clamp(float x, float min, float max) { return min > x ? min : (x > max ? max : x); }
        static constexpr float Saturate(float x) { return 0.0f > x ? 0.0f : (x > 1.0f ? 1.0f : x); }
        // -1, 0 or 1; a NaN gives 0.
        static constexpr float Sign(float x) { return x > 0.0f ? 1.0f : (x < 0.0f ? -1.0f : 0.0f); }
        static float Abs(float x) { return std::fabs(x); }
        static float Floor(float x) { return std::floor(x); }
        static float Ceiling(float x) { return std::ceil(x); }
        // Nearest integer, halves to even.
        static float Round(float x) { return std::nearbyint(x); }
        // Floored remainder, which takes the sign of b: Remainder(-1, 3) is -1 - (-1) * 3 = 2,
        // where fmod gives -1.
        static float Remainder(float a, float b) { return a - Floor(a / b) * b; }
        static constexpr float Sqr(float x) { return x * x; }
        static float Sqrt(float x) { return std::sqrt(x); }
        static float Sin(float x) { return std::sin(x); }
        static float Cos(float x) { return std::cos(x); }
        static float Tan(float x) { return std::tan(x); }
        static float Asin(float x) { return std::asin(x); }
        static float Acos(float x) { return std::acos(x); }
        static float Atan(float x) { return std::atan(x); }
        static float Atan2(float y, float x) { return std::atan2(y, x); }
        static float Exp(float x) { return std::exp(x); }
        static float Log(float x) { return std::log(x); }
        // NaN for a base of 1, and for a base of 0 or +infinity unless a is 1.
        static float Log(float a, float base);
        static float Log10(float x) { return std::log10(x); }
        static float Pow(float x, float y) { return std::pow(x, y); }
        // Raises the magnitude and then restores the sign, so a negative x stays real: PowSign(-4,
        // 0.5) is -2, where Pow gives NaN.
        static float PowSign(float x, float y) { return Sign(x) * Pow(Abs(x), y); }
        static float SignedPow(float x, float y) { return PowSign(x, y); }
        // t is not clamped, so values outside 0..1 extrapolate. Rounding in b - a can make t = 1
        // miss b slightly.
        static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * t; }
        static constexpr float InverseLerp(float from, float to, float x) { return (x - from) / (to - from); }
        // With a == b the division by zero makes a hard step: x above gives infinity and so 1, x
        // below gives 0, and x == a gives NaN, which Saturate passes on.
        static constexpr float LinearStep(float a, float b, float x) { return Saturate((x - a) / (b - a)); }
        // Expects x already in 0..1, where the slope is 0 at both ends: 0.25 gives 0.0625 * 2.5 =
        // 0.15625.
        static constexpr float SmoothStep(float x) { return (x * x) * (3.0f - 2.0f * x); }
        static constexpr float SmoothStep(float a, float b, float x) { return SmoothStep(LinearStep(a, b, x)); }
        // Flatter at the ends than SmoothStep, since the second derivative is 0 there too: 0.25
        // gives 0.015625 * 6.625, about 0.104.
        static constexpr float SmootherStep(float x) { return ((x * x) * x) * (x * (6.0f * x - 15.0f) + 10.0f); }
        static constexpr float SmootherStep(float a, float b, float x) { return SmootherStep(LinearStep(a, b, x)); }
        // 2x - x * x equals 1 - (1 - x)^2, a quarter circle that starts steep and flattens at 1:
        // 0.5 gives about 0.866. Below 0 or above 2 the root is NaN.
        static float CircularStep(float x) { return Sqrt(2.0f * x - x * x); }
        static float CircularStep(float a, float b, float x) { return CircularStep(LinearStep(a, b, x)); }
        static float SigmoidStep(float x, float k);
        // Runs from p2 at t = 0 to p3 at t = 1, with p1 and p4 only shaping the tangents. For 0,
        // 0, 1, 1 and t = 0.5 the terms are 0.5, 0.75 and -0.25, giving 0.5.
        static constexpr float CatmullRom(float p1, float p2, float p3, float p4, float t)
        {
            float t2 = t * t;
            float t3 = t2 * t;
            float a = 2.0f * p2 + (p3 - p1) * t;
            float b = (((2.0f * p1 - 5.0f * p2) + 4.0f * p3) - p4) * t2;
            float c = ((((3.0f * p2) - p1) - 3.0f * p3) + p4) * t3;
            return 0.5f * ((a + b) + c);
        }
        // Into (-pi, pi]; NaN passes through.
        static float WrapAngle(float angle);
        static float NormalizeAngle(float angle) { return WrapAngle(angle); }
        static constexpr float ToRadians(float degrees) { return degrees / 180.0f * Pi; }
        static constexpr float ToDegrees(float radians) { return radians * 180.0f / Pi; }

        // ---- double ----
        static constexpr double Min(double a, double b) { return b > a ? a : b; }
        static constexpr double Min(double a, double b, double c) { return Min(Min(a, b), c); }
        static constexpr double Min(double a, double b, double c, double d) { return Min(Min(Min(a, b), c), d); }
        static constexpr double Max(double a, double b) { return a > b ? a : b; }
        static constexpr double Max(double a, double b, double c) { return Max(Max(a, b), c); }
        static constexpr double Max(double a, double b, double c, double d) { return Max(Max(Max(a, b), c), d); }
        static constexpr double Clamp(double x, double min, double max) { return min > x ? min : (x > max ? max : x); }
        static constexpr double Saturate(double x) { return 0.0 > x ? 0.0 : (x > 1.0 ? 1.0 : x); }
        static constexpr double Sign(double x) { return x > 0.0 ? 1.0 : (x < 0.0 ? -1.0 : 0.0); }
        static double Abs(double x) { return std::fabs(x); }
        static double Floor(double x) { return std::floor(x); }
        static double Ceiling(double x) { return std::ceil(x); }
        // nearbyint follows the current rounding mode, by default halves to even: 2.5 gives 2, 3.5
        // gives 4.
        static double Round(double x) { return std::nearbyint(x); }
        static double Remainder(double a, double b) { return a - Floor(a / b) * b; }
        static constexpr double Sqr(double x) { return x * x; }
        static double Sqrt(double x) { return std::sqrt(x); }
        static double Sin(double x) { return std::sin(x); }
        static double Cos(double x) { return std::cos(x); }
        static double Tan(double x) { return std::tan(x); }
        static double Asin(double x) { return std::asin(x); }
        static double Acos(double x) { return std::acos(x); }
        static double Atan(double x) { return std::atan(x); }
        static double Atan2(double y, double x) { return std::atan2(y, x); }
        static double Exp(double x) { return std::exp(x); }
        static double Log(double x) { return std::log(x); }
        static double Log(double a, double base);
        static double Log10(double x) { return std::log10(x); }
        static double Pow(double x, double y) { return std::pow(x, y); }
        static double PowSign(double x, double y) { return Sign(x) * Pow(Abs(x), y); }
        static double SignedPow(double x, double y) { return PowSign(x, y); }
        static constexpr double Lerp(double a, double b, double t) { return a + (b - a) * t; }
        static constexpr double InverseLerp(double from, double to, double x) { return (x - from) / (to - from); }
        static constexpr double LinearStep(double a, double b, double x) { return Saturate((x - a) / (b - a)); }
        static constexpr double SmoothStep(double x) { return (x * x) * (3.0 - 2.0 * x); }
        static constexpr double SmoothStep(double a, double b, double x) { return SmoothStep(LinearStep(a, b, x)); }
        static constexpr double SmootherStep(double x) { return ((x * x) * x) * (x * (6.0 * x - 15.0) + 10.0); }
        static constexpr double SmootherStep(double a, double b, double x) { return SmootherStep(LinearStep(a, b, x)); }
        static double CircularStep(double x) { return Sqrt(2.0 * x - x * x); }
        static double CircularStep(double a, double b, double x) { return CircularStep(LinearStep(a, b, x)); }
        static constexpr double CatmullRom(double p1, double p2, double p3, double p4, double t)
        {
            double t2 = t * t;
            double t3 = t2 * t;
            double a = 2.0 * p2 + (p3 - p1) * t;
            double b = (((2.0 * p1 - 5.0 * p2) + 4.0 * p3) - p4) * t2;
            double c = ((((3.0 * p2) - p1) - 3.0 * p3) + p4) * t3;
            return 0.5 * ((a + b) + c);
        }
        static double WrapAngle(double angle);
        static double NormalizeAngle(double angle) { return WrapAngle(angle); }
        static constexpr double ToRadians(double degrees) { return degrees / 180.0 * PiDouble; }
        static constexpr double ToDegrees(double radians) { return radians * 180.0 / PiDouble; }
    };
}
