/*
 * Computes smooth pseudo-random noise in one, two and three dimensions and sums octaves of it. The
 * one-dimensional form blends hashed integers, while the other two add up gradient contributions
 * from the corners of the simplex around the point. They look the gradients up in constant tables
 * that come from one pair of macro lists. The octave sums for two and three dimensions run up to
 * four octaves at once when SSE2 is present and take a single leftover octave through the scalar
 * functions. The scalar and vector paths must stay in step operation by operation, because a
 * change to only one of them would make results differ between builds. The code writes no shared
 * state, so calls may come in any order.
 */
#include "game/common/SimplexNoise.h"

#include <cmath>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
// Tested with #if further down, so on targets where it stays undefined it counts as 0 and the
// scalar loops handle all octaves.
#define CW_NOISE_SSE2 1
#endif

namespace Game
{
// The lists are macros because each is expanded into a class member and into a constexpr copy, so
// the two cannot drift apart. Each gradient has one zero component and two of size 1.
#define CW_NOISE_GRADIENTS                                                                                             \
    {1, 1, 0}, {-1, 1, 0}, {1, -1, 0}, {-1, -1, 0}, {1, 0, 1}, {-1, 0, 1}, {1, 0, -1}, {-1, 0, -1}, {0, 1, 1},         \
        {0, -1, 1}, {0, 1, -1},                                                                                        \
    {                                                                                                                  \
        0, -1, -1                                                                                                      \
    }

    const std::int32_t SimplexNoise::Gradients[12][3] = {CW_NOISE_GRADIENTS};

#define CW_NOISE_PERMUTATION                                                                                           \
    151, 160, 137, 91, 90, 15, 131, 13, 201, 95, 96, 53, 194, 233, 7, 225, 140, 36, 103, 30, 69, 142, 8, 99, 37, 240,  \
        21, 10, 23, 190, 6, 148, 247, 120, 234, 75, 0, 26, 197, 62, 94, 252, 219, 203, 117, 35, 11, 32, 57, 177, 33,   \
        88, 237, 149, 56, 87, 174, 20, 125, 136, 171, 168, 68, 175, 74, 165, 71, 134, 139, 48, 27, 166, 77, 146, 158,  \
        231, 83, 111, 229, 122, 60, 211, 133, 230, 220, 105, 92, 41, 55, 46, 245, 40, 244, 102, 143, 54, 65, 25, 63,   \
        161, 1, 216, 80, 73, 209, 76, 132, 187, 208, 89, 18, 169, 200, 196, 135, 130, 116, 188, 159, 86, 164, 100,     \
        109, 198, 173, 186, 3, 64, 52, 217, 226, 250, 124, 123, 5, 202, 38, 147, 118, 126, 255, 82, 85, 212, 207, 206, \
        59, 227, 47, 16, 58, 17, 182, 189, 28, 42, 223, 183, 170, 213, 119, 248, 152, 2, 44, 154, 163, 70, 221, 153,   \
        101, 155, 167, 43, 172, 9, 129, 22, 39, 253, 19, 98, 108, 110, 79, 113, 224, 232, 178, 185, 112, 104, 218,     \
        246, 97, 228, 251, 34, 242, 193, 238, 210, 144, 12, 191, 179, 162, 241, 81, 51, 145, 235, 249, 14, 239, 107,   \
        49, 192, 214, 31, 181, 199, 106, 157, 184, 84, 204, 176, 115, 121, 50, 45, 127, 4, 150, 254, 138, 236, 205,    \
        93, 222, 114, 67, 29, 24, 72, 243, 141, 128, 195, 78, 66, 215, 61, 156, 180

    // The 256 entries are stored twice so that the nested lookups need no second masking. The
    // largest index is 255 + 1 + 255 = 511, a masked cell coordinate plus a corner step plus a
    // table value, which is just the last entry.
    const std::int32_t SimplexNoise::Permutation[512] = {CW_NOISE_PERMUTATION, CW_NOISE_PERMUTATION};

    namespace
    {
        // Compile-time copies, read only while DerivedTables is being built.
        constexpr std::int32_t BaseGradients[12][3] = {CW_NOISE_GRADIENTS};
        constexpr std::int32_t BasePermutation[256] = {CW_NOISE_PERMUTATION};
    } // namespace

#undef CW_NOISE_PERMUTATION
#undef CW_NOISE_GRADIENTS

    namespace
    {
        // Floor and ceiling to int, saturating outside the int range (a NaN gives 0).
        inline std::int32_t FloorToInt(float x)
        {
            // Casting a float outside the int range is undefined, so such values are caught first.
            // The test is written as a negated "in range" so that a NaN, which fails both
            // comparisons, also lands here. Exactly -2147483648 takes this path too and still gets
            // its right value, INT32_MIN.
            if (!(x > -2147483648.0f && x < 2147483648.0f))
                return x > 0.0f ? INT32_MAX : (x < 0.0f ? INT32_MIN : 0);
            std::int32_t i = static_cast<std::int32_t>(x);
            // The cast cuts toward zero, which is one too high for negative fractions: -1.5
            // becomes -1, and since -1 > -1.5 the result is -2. The subtraction cannot overflow,
            // because floats near the int limits are whole numbers and need no correction.
            return i - static_cast<std::int32_t>(static_cast<float>(i) > x); // no branch: signs vary at random
        }

        inline std::int32_t CeilingToInt(float x)
        {
            if (!(x > -2147483648.0f && x < 2147483648.0f))
                return x > 0.0f ? INT32_MAX : (x < 0.0f ? INT32_MIN : 0);
            std::int32_t i = static_cast<std::int32_t>(x);
            // The mirror of the floor: 1.2 is cut to 1, and 1 < 1.2 adds one to give 2. A whole
            // number is returned unchanged, so its floor and ceiling are equal.
            return i + static_cast<std::int32_t>(static_cast<float>(i) < x);
        }

        // Adds through unsigned, because cell coordinates may have saturated and a signed overflow
        // would be undefined. The wrapped sum is also what _mm_add_epi32 gives in the vector
        // versions.
        inline std::int32_t WrapAdd(std::int32_t a, std::int32_t b)
        {
            return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
        }

        // A negative falloff term is cut to 0 (so that corner adds exactly 0); a NaN stays NaN.
        inline float Falloff(float t)
        {
            return t < 0.0f ? 0.0f : t;
        }

        // Fourth power by squaring twice. Pow4x4 multiplies in the same order, which keeps the
        // rounding equal.
        inline float Pow4(float t)
        {
            t *= t;
            return t * t;
        }

        // Derived lookup tables: the gradients as floats (exact small integers, so products are the
        // same as converting each component) and the permutation reduced modulo 12.
        struct DerivedTables
        {
            // Four floats per row and 16-byte alignment let Row fetch a gradient with one aligned
            // load. The fourth column stays 0 and only pads the row.
            alignas(16) float Gradients[12][4] = {};
            std::uint8_t PermutationMod12[512] = {};

            constexpr DerivedTables()
            {
                for (int g = 0; g < 12; ++g)
                    for (int c = 0; c < 3; ++c)
                        Gradients[g][c] = static_cast<float>(BaseGradients[g][c]);
                // Repeats the 256 entries as Permutation does, so both tables accept indices up to
                // 511. The first entry is 151, and 151 % 12 = 7 selects the gradient (-1, 0, -1).
                for (int i = 0; i < 512; ++i)
                    PermutationMod12[i] = static_cast<std::uint8_t>(BasePermutation[i & 255] % 12);
            }
        };

        // Evaluated at compile time, so the tables are ready before any static initializer
        // elsewhere could ask for noise.
        constexpr DerivedTables Tables;

        // F2 and F3 skew a point onto a grid of square or cubic cells, and G2 and G3 skew it back.
        // The pairs belong together: changing one alone would put the corner offsets out of line
        // with the cells.
        constexpr float F2 = 0.36602542f;
        constexpr float G2 = 0.21132487f;
        constexpr float G2Twice = 0.42264974f;
        constexpr float F3 = 0.33333334f;
        constexpr float G3 = 0.16666667f;
    } // namespace

    // Maps an integer to a repeatable value from 0 to 1. Unsigned arithmetic makes the overflowing
    // products wrap, and the mask clears the top bit so that the signed cast cannot be negative.
    // For n = 0 the products vanish and 1376312589 / 2147483648 gives about 0.641. The largest
    // values round up to exactly 1 when converted to float.
    float SimplexNoise::Hash(std::int32_t n)
    {
        std::uint32_t u = static_cast<std::uint32_t>(n);
        u ^= u << 13;
        std::uint32_t m = (u * (u * u * 15731u + 789221u) + 1376312589u) & 0x7FFFFFFFu;
        return static_cast<float>(static_cast<std::int32_t>(m)) / 2147483648.0f;
    }

    float SimplexNoise::Noise1(float x)
    {
        std::int32_t a = FloorToInt(x);
        std::int32_t b = CeilingToInt(x);
        float f = x - static_cast<float>(a);
        float va = Hash(a);
        float vb = Hash(b);
        // The weight f * f * (3 - 2f) has zero slope at both ends, so neighbouring intervals join
        // without a kink. At f = 0.25 it is 0.0625 * 2.5 = 0.15625. At a whole x, f is 0 and the
        // result is the hash of x itself.
        return va + f * f * (3.0f - 2.0f * f) * (vb - va);
    }

    // Finds the triangle that holds the point and adds the share of its three corners. For (1,
    // 0.5), s is about 0.549, so the cell is (1, 1) and t is about 0.423. That leaves x0 = 0.423
    // and y0 = -0.077, and since x0 is larger the middle corner is one step along the first axis.
    float SimplexNoise::Noise2(float x, float y)
    {
        const std::int32_t* P = Permutation;
        const std::uint8_t* M = Tables.PermutationMod12;
        const float(*G)[4] = Tables.Gradients;
        float s = (x + y) * F2;
        std::int32_t i = FloorToInt(x + s);
        std::int32_t j = FloorToInt(y + s);
        // The cell origin in unskewed space is (i - t, j - t), so the next two lines give the
        // point's offset from it.
        float t = static_cast<float>(WrapAdd(i, j)) * G2;
        float x0 = x - (static_cast<float>(i) - t);
        float y0 = y - (static_cast<float>(j) - t);
        std::int32_t i1 = x0 > y0; // equality takes (0, 1)
        std::int32_t j1 = 1 - i1;
        // One step along a skewed axis moves by 1 - G2 on that axis and by -G2 on the other, hence
        // the added G2 on both. The far corner is two steps away and therefore adds G2 twice.
        float x1 = x0 - static_cast<float>(i1) + G2;
        float y1 = y0 - static_cast<float>(j1) + G2;
        float x2 = x0 - 1.0f + G2Twice;
        float y2 = y0 - 1.0f + G2Twice;
        // Masking rather than % keeps negative cells in range: -1 & 255 is 255. The pattern of
        // gradients therefore repeats every 256 cells.
        std::int32_t ii = i & 255;
        std::int32_t jj = j & 255;
        std::int32_t g0 = M[ii + P[jj]];
        std::int32_t g1 = M[ii + i1 + P[jj + j1]];
        std::int32_t g2 = M[ii + 1 + P[jj + 1]];

        float n = 0.0f;
        // A corner counts only while the squared distance to it is below 0.5. At a cell origin the
        // offset is zero, which makes the nearest dot product 0, and the other two corners lie at
        // a squared distance of about 0.667, so Noise2(0, 0) is 0.5.
        float t0 = Falloff(0.5f - x0 * x0 - y0 * y0);
        n += Pow4(t0) * (G[g0][0] * x0 + G[g0][1] * y0);
        float t1 = Falloff(0.5f - x1 * x1 - y1 * y1);
        n += Pow4(t1) * (G[g1][0] * x1 + G[g1][1] * y1);
        float t2 = Falloff(0.5f - x2 * x2 - y2 * y2);
        n += Pow4(t2) * (G[g2][0] * x2 + G[g2][1] * y2);
        // The sum is signed and centred on 0. Scaling and shifting bring it to roughly 0 to 1
        // around 0.5, which is the range Finish relies on for ridged noise.
        return 35.0f * n + 0.5f;
    }

    // The same scheme as Noise2 with a tetrahedron: the cube cell splits into six of them, and the
    // order of the three offsets tells which one holds the point.
    float SimplexNoise::Noise3(float x, float y, float z)
    {
        const std::int32_t* P = Permutation;
        const std::uint8_t* M = Tables.PermutationMod12;
        const float(*G)[4] = Tables.Gradients;
        float s = (x + y + z) * F3;
        std::int32_t i = FloorToInt(x + s);
        std::int32_t j = FloorToInt(y + s);
        std::int32_t k = FloorToInt(z + s);
        float t = static_cast<float>(WrapAdd(WrapAdd(i, j), k)) * G3;
        float x0 = x - (static_cast<float>(i) - t);
        float y0 = y - (static_cast<float>(j) - t);
        float z0 = z - (static_cast<float>(k) - t);
        // The two middle corners by the order of x0, y0, z0, without branches; ties fall as in
        // the ordering table (x0 >= y0 and y0 >= z0 first).
        std::int32_t i1 = (x0 >= y0) & (x0 >= z0);
        // The comparisons come in complementary pairs, so one flag is set for the first middle
        // corner and two for the second. With offsets (0.1, 0.3, 0.2) the corners are (0, 1, 0)
        // and (0, 1, 1). Making > and >= alike on both sides of a pair would break this for ties.
        std::int32_t j1 = (y0 > x0) & (y0 >= z0);
        std::int32_t k1 = (z0 > y0) & (z0 > x0);
        std::int32_t i2 = (x0 >= y0) | (x0 >= z0);
        std::int32_t j2 = (y0 > x0) | (y0 >= z0);
        std::int32_t k2 = (z0 > y0) | (z0 > x0);
        float x1 = x0 - static_cast<float>(i1) + G3;
        float y1 = y0 - static_cast<float>(j1) + G3;
        float z1 = z0 - static_cast<float>(k1) + G3;
        // Two steps need twice G3, which equals F3, and the last corner needs three times G3,
        // which is 0.5.
        float x2 = x0 - static_cast<float>(i2) + F3;
        float y2 = y0 - static_cast<float>(j2) + F3;
        float z2 = z0 - static_cast<float>(k2) + F3;
        float x3 = x0 - 1.0f + 0.5f;
        float y3 = y0 - 1.0f + 0.5f;
        float z3 = z0 - 1.0f + 0.5f;
        std::int32_t ii = i & 255;
        std::int32_t jj = j & 255;
        std::int32_t kk = k & 255;
        // The lookups nest from z outward to x, and each inner result shifts the next index. The
        // vector version must nest in the same order to pick the same gradients.
        std::int32_t g0 = M[ii + P[jj + P[kk]]];
        std::int32_t g1 = M[ii + i1 + P[jj + j1 + P[kk + k1]]];
        std::int32_t g2 = M[ii + i2 + P[jj + j2 + P[kk + k2]]];
        std::int32_t g3 = M[ii + 1 + P[jj + 1 + P[kk + 1]]];

        float n = 0.0f;
        float t0 = Falloff(0.6f - x0 * x0 - y0 * y0 - z0 * z0);
        n += Pow4(t0) * (G[g0][0] * x0 + G[g0][1] * y0 + G[g0][2] * z0);
        float t1 = Falloff(0.6f - x1 * x1 - y1 * y1 - z1 * z1);
        n += Pow4(t1) * (G[g1][0] * x1 + G[g1][1] * y1 + G[g1][2] * z1);
        float t2 = Falloff(0.6f - x2 * x2 - y2 * y2 - z2 * z2);
        n += Pow4(t2) * (G[g2][0] * x2 + G[g2][1] * y2 + G[g2][2] * z2);
        float t3 = Falloff(0.6f - x3 * x3 - y3 * y3 - z3 * z3);
        n += Pow4(t3) * (G[g3][0] * x3 + G[g3][1] * y3 + G[g3][2] * z3);
        return 16.0f * n + 0.5f;
    }

    namespace
    {
        // Divides by the summed amplitudes, so the result keeps the range of a single octave
        // whatever the gain. Ridged noise folds that average around its middle: 0.5 becomes 1,
        // 0.75 becomes 0.5, and 0 and 1 both become 0. With no octaves total is 0 and the division
        // gives NaN, so callers need at least one.
        inline float Finish(float sum, float total, bool ridged)
        {
            if (!ridged)
                return sum / total;
            float v = (2.0f * sum) / total - 1.0f;
            return 1.0f - std::fabs(v);
        }
    } // namespace

    float SimplexNoise::OctavedNoise1(int octaves, float x, float frequency, float lacunarity, float gain, bool ridged)
    {
        float sum = 0.0f, total = 0.0f, amplitude = 1.0f;
        for (int o = 0; o < octaves; ++o)
        {
            // Amplitude and frequency change after use, so the first octave has weight 1 and the
            // caller's frequency. A gain of 0.5 over three octaves weighs them 1, 0.5 and 0.25,
            // with a total of 1.75.
            sum += amplitude * Noise1(x * frequency);
            total += amplitude;
            frequency *= lacunarity;
            amplitude *= gain;
        }
        return Finish(sum, total, ridged);
    }

#if CW_NOISE_SSE2
    namespace
    {
        // Four points at a time, one per lane: every lane performs exactly the float operations
        // of the one-point functions above, in the same order, so that results are bit-identical.
        // The octave sums put successive octaves in the lanes.

        inline __m128i Select(__m128i mask, __m128i a, __m128i b)
        {
            // Picks bit by bit, so each mask lane must be all ones or all zeros, as the SSE
            // comparisons produce.
            return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
        }

        // FloorToInt per lane, with the same saturation and NaN handling.
        inline __m128i FloorToInt4(__m128 x)
        {
            const __m128 limit = _mm_set1_ps(2147483648.0f);
            const __m128 negativeLimit = _mm_set1_ps(-2147483648.0f);
            __m128i i = _mm_cvttps_epi32(x);
            // A true comparison is all ones, which reads as -1, so adding the mask subtracts one
            // where truncation went too high. Lanes out of range hold a meaningless value here and
            // are replaced by the final Select.
            __m128i floored = _mm_add_epi32(i, _mm_castps_si128(_mm_cmpgt_ps(_mm_cvtepi32_ps(i), x)));
            __m128 inRange = _mm_and_ps(_mm_cmpgt_ps(x, negativeLimit), _mm_cmplt_ps(x, limit));
            __m128i positive = _mm_castps_si128(_mm_cmpgt_ps(x, _mm_setzero_ps()));
            __m128i negative = _mm_castps_si128(_mm_cmplt_ps(x, _mm_setzero_ps()));
            // For a NaN neither sign mask is set, which leaves 0 as in the scalar version.
            __m128i saturated = _mm_or_si128(_mm_and_si128(positive, _mm_set1_epi32(INT32_MAX)),
                                             _mm_and_si128(negative, _mm_set1_epi32(INT32_MIN)));
            return Select(_mm_castps_si128(inRange), floored, saturated);
        }

        inline __m128 Falloff4(__m128 t)
        {
            // Clears the lanes that compare below 0. A NaN compares false and passes through,
            // which _mm_max_ps would guarantee only for one order of its operands.
            return _mm_andnot_ps(_mm_cmplt_ps(t, _mm_setzero_ps()), t);
        }

        inline __m128 Pow4x4(__m128 t)
        {
            t = _mm_mul_ps(t, t);
            return _mm_mul_ps(t, t);
        }

        inline __m128 Row(std::int32_t g)
        {
            return _mm_load_ps(Tables.Gradients[g]);
        }

        // One corner's share for four lanes, given the gradient rows of the four lanes.
        inline __m128 Corner2(__m128 r0, __m128 r1, __m128 r2, __m128 r3, __m128 x, __m128 y)
        {
            // Turns one gradient per register into one axis per register: afterwards r0 holds the
            // four x components and r1 the four y components. The macro overwrites its arguments,
            // which is why the rows are taken by value.
            _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
            __m128 t = Falloff4(_mm_sub_ps(_mm_sub_ps(_mm_set1_ps(0.5f), _mm_mul_ps(x, x)), _mm_mul_ps(y, y)));
            __m128 dot = _mm_add_ps(_mm_mul_ps(r0, x), _mm_mul_ps(r1, y));
            return _mm_mul_ps(Pow4x4(t), dot);
        }

        inline __m128 Corner3(__m128 r0, __m128 r1, __m128 r2, __m128 r3, __m128 x, __m128 y, __m128 z)
        {
            _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
            __m128 t = Falloff4(_mm_sub_ps(
                _mm_sub_ps(_mm_sub_ps(_mm_set1_ps(0.6f), _mm_mul_ps(x, x)), _mm_mul_ps(y, y)), _mm_mul_ps(z, z)));
            // Adds x and y before z, as Noise3 does, because another grouping could round
            // differently.
            __m128 dot = _mm_add_ps(_mm_add_ps(_mm_mul_ps(r0, x), _mm_mul_ps(r1, y)), _mm_mul_ps(r2, z));
            return _mm_mul_ps(Pow4x4(t), dot);
        }

        // Lanes from Used on have no point: their gradient lookups are skipped.
        template <int Used>
        __m128 Noise2x4(__m128 x, __m128 y)
        {
            const std::int32_t* P = SimplexNoise::Permutation;
            const std::uint8_t* M = Tables.PermutationMod12;
            const __m128 one = _mm_set1_ps(1.0f);
            const __m128 g2 = _mm_set1_ps(G2);
            __m128 s = _mm_mul_ps(_mm_add_ps(x, y), _mm_set1_ps(F2));
            __m128i i = FloorToInt4(_mm_add_ps(x, s));
            __m128i j = FloorToInt4(_mm_add_ps(y, s));
            __m128 t = _mm_mul_ps(_mm_cvtepi32_ps(_mm_add_epi32(i, j)), g2);
            __m128 x0 = _mm_sub_ps(x, _mm_sub_ps(_mm_cvtepi32_ps(i), t));
            __m128 y0 = _mm_sub_ps(y, _mm_sub_ps(_mm_cvtepi32_ps(j), t));
            // The mask stands in for the scalar i1: ANDed with one it gives 1 or 0, and its
            // complement gives j1. Equal offsets leave it clear, so ties go to the second axis
            // here as well.
            __m128 i1 = _mm_cmpgt_ps(x0, y0);
            __m128 x1 = _mm_add_ps(_mm_sub_ps(x0, _mm_and_ps(i1, one)), g2);
            __m128 y1 = _mm_add_ps(_mm_sub_ps(y0, _mm_andnot_ps(i1, one)), g2);
            __m128 x2 = _mm_add_ps(_mm_sub_ps(x0, one), _mm_set1_ps(G2Twice));
            __m128 y2 = _mm_add_ps(_mm_sub_ps(y0, one), _mm_set1_ps(G2Twice));

            // The table indices of every corner, lane and axis, so that each lookup is only loads.
            const __m128i byte = _mm_set1_epi32(255), oneI = _mm_set1_epi32(1);
            __m128i ii = _mm_and_si128(i, byte), jj = _mm_and_si128(j, byte);
            alignas(16) std::int32_t index[3][2][4];
            _mm_store_si128(reinterpret_cast<__m128i*>(index[0][0]), ii);
            _mm_store_si128(reinterpret_cast<__m128i*>(index[0][1]), jj);
            // Subtracting the mask, which is -1 where set, adds the step of 1. The second axis
            // gets its step from the complement, masked down to 1.
            _mm_store_si128(reinterpret_cast<__m128i*>(index[1][0]), _mm_sub_epi32(ii, _mm_castps_si128(i1)));
            _mm_store_si128(reinterpret_cast<__m128i*>(index[1][1]),
                            _mm_add_epi32(jj, _mm_andnot_si128(_mm_castps_si128(i1), oneI)));
            _mm_store_si128(reinterpret_cast<__m128i*>(index[2][0]), _mm_add_epi32(ii, oneI));
            _mm_store_si128(reinterpret_cast<__m128i*>(index[2][1]), _mm_add_epi32(jj, oneI));
            __m128 r[3][4];
            // Zero rows keep the unused registers initialised. Those lanes still go through the
            // arithmetic, but the callers ignore their results.
            for (int l = Used; l < 4; ++l)
                r[0][l] = r[1][l] = r[2][l] = _mm_setzero_ps();
            for (int l = 0; l < Used; ++l)
                for (int c = 0; c < 3; ++c)
                    r[c][l] = Row(M[index[c][0][l] + P[index[c][1][l]]]);

            __m128 n = _mm_setzero_ps();
            n = _mm_add_ps(n, Corner2(r[0][0], r[0][1], r[0][2], r[0][3], x0, y0));
            n = _mm_add_ps(n, Corner2(r[1][0], r[1][1], r[1][2], r[1][3], x1, y1));
            n = _mm_add_ps(n, Corner2(r[2][0], r[2][1], r[2][2], r[2][3], x2, y2));
            return _mm_add_ps(_mm_mul_ps(_mm_set1_ps(35.0f), n), _mm_set1_ps(0.5f));
        }

        template <int Used>
        __m128 Noise3x4(__m128 x, __m128 y, __m128 z)
        {
            const std::int32_t* P = SimplexNoise::Permutation;
            const std::uint8_t* M = Tables.PermutationMod12;
            const __m128 one = _mm_set1_ps(1.0f);
            const __m128 g3 = _mm_set1_ps(G3);
            const __m128 f3 = _mm_set1_ps(F3);
            __m128 s = _mm_mul_ps(_mm_add_ps(_mm_add_ps(x, y), z), f3);
            __m128i i = FloorToInt4(_mm_add_ps(x, s));
            __m128i j = FloorToInt4(_mm_add_ps(y, s));
            __m128i k = FloorToInt4(_mm_add_ps(z, s));
            __m128 t = _mm_mul_ps(_mm_cvtepi32_ps(_mm_add_epi32(_mm_add_epi32(i, j), k)), g3);
            __m128 x0 = _mm_sub_ps(x, _mm_sub_ps(_mm_cvtepi32_ps(i), t));
            __m128 y0 = _mm_sub_ps(y, _mm_sub_ps(_mm_cvtepi32_ps(j), t));
            __m128 z0 = _mm_sub_ps(z, _mm_sub_ps(_mm_cvtepi32_ps(k), t));
            // Uses >= in the same three comparisons as Noise3, so that equal offsets choose the
            // same tetrahedron in both versions.
            __m128 xy = _mm_cmpge_ps(x0, y0), xz = _mm_cmpge_ps(x0, z0);
            __m128 yx = _mm_cmpgt_ps(y0, x0), yz = _mm_cmpge_ps(y0, z0);
            __m128 zy = _mm_cmpgt_ps(z0, y0), zx = _mm_cmpgt_ps(z0, x0);
            __m128 i1 = _mm_and_ps(xy, xz), j1 = _mm_and_ps(yx, yz), k1 = _mm_and_ps(zy, zx);
            __m128 i2 = _mm_or_ps(xy, xz), j2 = _mm_or_ps(yx, yz), k2 = _mm_or_ps(zy, zx);
            __m128 x1 = _mm_add_ps(_mm_sub_ps(x0, _mm_and_ps(i1, one)), g3);
            __m128 y1 = _mm_add_ps(_mm_sub_ps(y0, _mm_and_ps(j1, one)), g3);
            __m128 z1 = _mm_add_ps(_mm_sub_ps(z0, _mm_and_ps(k1, one)), g3);
            __m128 x2 = _mm_add_ps(_mm_sub_ps(x0, _mm_and_ps(i2, one)), f3);
            __m128 y2 = _mm_add_ps(_mm_sub_ps(y0, _mm_and_ps(j2, one)), f3);
            __m128 z2 = _mm_add_ps(_mm_sub_ps(z0, _mm_and_ps(k2, one)), f3);
            const __m128 half = _mm_set1_ps(0.5f);
            __m128 x3 = _mm_add_ps(_mm_sub_ps(x0, one), half);
            __m128 y3 = _mm_add_ps(_mm_sub_ps(y0, one), half);
            __m128 z3 = _mm_add_ps(_mm_sub_ps(z0, one), half);

            // The table indices of every corner, lane and axis, so that each lookup is only loads.
            const __m128i byte = _mm_set1_epi32(255), oneI = _mm_set1_epi32(1);
            __m128i base[3] = {_mm_and_si128(i, byte), _mm_and_si128(j, byte), _mm_and_si128(k, byte)};
            // Axis masks of the two middle corners. Stored after the origin corner, they become
            // corners 1 and 2 of the index table, and the far corner becomes 3.
            __m128 middle[2][3] = {{i1, j1, k1}, {i2, j2, k2}};
            alignas(16) std::int32_t index[4][3][4];
            for (int a = 0; a < 3; ++a)
            {
                _mm_store_si128(reinterpret_cast<__m128i*>(index[0][a]), base[a]);
                for (int c = 0; c < 2; ++c)
                    _mm_store_si128(reinterpret_cast<__m128i*>(index[c + 1][a]),
                                    _mm_sub_epi32(base[a], _mm_castps_si128(middle[c][a])));
                _mm_store_si128(reinterpret_cast<__m128i*>(index[3][a]), _mm_add_epi32(base[a], oneI));
            }
            __m128 r[4][4];
            for (int l = Used; l < 4; ++l)
                r[0][l] = r[1][l] = r[2][l] = r[3][l] = _mm_setzero_ps();
            for (int l = 0; l < Used; ++l)
                for (int c = 0; c < 4; ++c)
                    r[c][l] = Row(M[index[c][0][l] + P[index[c][1][l] + P[index[c][2][l]]]]);

            __m128 n = _mm_setzero_ps();
            n = _mm_add_ps(n, Corner3(r[0][0], r[0][1], r[0][2], r[0][3], x0, y0, z0));
            n = _mm_add_ps(n, Corner3(r[1][0], r[1][1], r[1][2], r[1][3], x1, y1, z1));
            n = _mm_add_ps(n, Corner3(r[2][0], r[2][1], r[2][2], r[2][3], x2, y2, z2));
            n = _mm_add_ps(n, Corner3(r[3][0], r[3][1], r[3][2], r[3][3], x3, y3, z3));
            return _mm_add_ps(_mm_mul_ps(_mm_set1_ps(16.0f), n), half);
        }

        // The frequencies of the next (up to) four octaves, advancing frequency past those used.
        // Built in registers: four narrow stores read back as one vector would stall the load.
        inline __m128 NextFrequencies(float& frequency, float lacunarity, int used)
        {
            // Multiplies step by step like the scalar loop, since computing the powers directly
            // could round differently. With frequency 1, lacunarity 2 and three octaves used, the
            // lanes are 1, 2, 4 and 8, and frequency moves on to 8, the first one not used.
            // Callers pass 2, 3 or 4 as used.
            float f0 = frequency, f1 = f0 * lacunarity, f2 = f1 * lacunarity, f3 = f2 * lacunarity;
            frequency = used == 4 ? f3 * lacunarity : used == 3 ? f3 : f2;
            return _mm_set_ps(f3, f2, f1, f0);
        }
    } // namespace
#endif

    float SimplexNoise::OctavedNoise2(int octaves, float x, float y, float frequency, float lacunarity, float gain,
                                      bool ridged)
    {
        float sum = 0.0f, total = 0.0f, amplitude = 1.0f;
        int o = 0;
#if CW_NOISE_SSE2
        // Takes groups of two to four octaves, and a single remaining one is left to the scalar
        // loop. Five octaves run as four lanes and then one Noise2 call, six as four and then two.
        for (; octaves - o >= 2; o += 4)
        {
            int used = octaves - o < 4 ? octaves - o : 4;
            __m128 f = NextFrequencies(frequency, lacunarity, used);
            __m128 xf = _mm_mul_ps(_mm_set1_ps(x), f), yf = _mm_mul_ps(_mm_set1_ps(y), f);
            alignas(16) float values[4];
            // The lane count is a template argument, so the run-time count has to choose among the
            // three instances.
            _mm_store_ps(values, used == 4 ? Noise2x4<4>(xf, yf) : used == 3 ? Noise2x4<3>(xf, yf) : Noise2x4<2>(xf, yf));
            // Summed one octave at a time in ascending order, not across the register, so that the
            // rounding matches the scalar loop.
            for (int l = 0; l < used; ++l)
            {
                sum += amplitude * values[l];
                total += amplitude;
                amplitude *= gain;
            }
            // Cancels the loop's step of 4 so that o ends exactly at octaves. With three octaves o
            // becomes -1 and then 3, and the scalar loop below has nothing left to do.
            if (used < 4)
                o = octaves - 4;
        }
#endif
        for (; o < octaves; ++o)
        {
            sum += amplitude * Noise2(x * frequency, y * frequency);
            total += amplitude;
            frequency *= lacunarity;
            amplitude *= gain;
        }
        return Finish(sum, total, ridged);
    }

    float SimplexNoise::OctavedNoise3(int octaves, float x, float y, float z, float frequency, float lacunarity,
                                      float gain, bool ridged)
    {
        float sum = 0.0f, total = 0.0f, amplitude = 1.0f;
        int o = 0;
#if CW_NOISE_SSE2
        // The same grouping as in OctavedNoise2, so a change to the loop bounds or to the handling
        // of o belongs in both.
        for (; octaves - o >= 2; o += 4)
        {
            int used = octaves - o < 4 ? octaves - o : 4;
            __m128 f = NextFrequencies(frequency, lacunarity, used);
            __m128 xf = _mm_mul_ps(_mm_set1_ps(x), f), yf = _mm_mul_ps(_mm_set1_ps(y), f),
                   zf = _mm_mul_ps(_mm_set1_ps(z), f);
            alignas(16) float values[4];
            _mm_store_ps(values, used == 4   ? Noise3x4<4>(xf, yf, zf)
                                 : used == 3 ? Noise3x4<3>(xf, yf, zf)
                                             : Noise3x4<2>(xf, yf, zf));
            for (int l = 0; l < used; ++l)
            {
                sum += amplitude * values[l];
                total += amplitude;
                amplitude *= gain;
            }
            if (used < 4)
                o = octaves - 4;
        }
#endif
        // Continues from the o, frequency and amplitude the groups left behind. Without SSE2 it
        // starts at 0 and does all the octaves.
        for (; o < octaves; ++o)
        {
            sum += amplitude * Noise3(x * frequency, y * frequency, z * frequency);
            total += amplitude;
            frequency *= lacunarity;
            amplitude *= gain;
        }
        return Finish(sum, total, ridged);
    }
} // namespace Game
