/*
 * Appends integers and floats to a string and compares a string with a view. The integer overloads
 * funnel into AppendUnsigned, which counts the digits first and then fills them in from the right;
 * signed values pass through AppendSigned for the minus sign. AppendFloat splits a number into a
 * whole and a scaled fractional integer and writes both with the same routine. Bases run from 2 to
 * 16, and one outside that range throws before the builder is touched.
 */
#include "game/common/TextBuilderNumbers.h"

#include "engine/core/Exceptions.h"
#include "engine/math/MathHelpers.h"

#include <cmath>

namespace Game
{
    const char TextBuilderNumbers::Digits[16] = {'0', '1', '2', '3', '4', '5', '6', '7',
                                                 '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};

    namespace
    {
        void CheckBase(int base)
        {
            if (base < 2 || base > 16)
                throw Engine::ArgumentException("Number base must be between 2 and 16.");
        }

        int CountUnsigned(uint64_t value, int base)
        {
            CheckBase(base);
            int count = 0;
            // Tested at the end, so that 0 still counts as one digit.
            do
            {
                value /= static_cast<uint64_t>(base);
                ++count;
            } while (value != 0);
            return count;
        }

        void AppendUnsigned(std::string& builder, uint64_t value, int minimumWidth, char pad, int base)
        {
            int n = CountUnsigned(value, base);
            size_t width = static_cast<size_t>(n > minimumWidth ? n : minimumWidth);
            // Lays down the full width in pad characters, then overwrites from the last one
            // leftwards: 42 at width 5 with pad '0' becomes 00042. A number wider than the minimum
            // is not cut.
            builder.append(width, pad);
            size_t position = builder.size() - 1;
            do
            {
                builder[position--] = TextBuilderNumbers::Digits[value % static_cast<uint64_t>(base)];
                value /= static_cast<uint64_t>(base);
            } while (value != 0);
        }

        void AppendSigned(std::string& builder, int64_t value, int minimumWidth, char pad, int base)
        {
            if (value < 0)
            {
                // Checked here as well, because AppendUnsigned would check only after the minus
                // sign had been appended.
                CheckBase(base);
                builder.push_back('-');
                // Negated as unsigned, since the smallest int64 has no positive counterpart. The
                // sign takes one place of the width and stands before the padding: -42 at width 5
                // with pad '0' gives -0042.
                AppendUnsigned(builder, 0ull - static_cast<uint64_t>(value), minimumWidth - 1, pad, base);
            }
            else
            {
                AppendUnsigned(builder, static_cast<uint64_t>(value), minimumWidth, pad, base);
            }
        }

        // Float to uint64 by truncation, saturating (a NaN gives 0).
        uint64_t ToUInt64(float x)
        {
            // Written as a negation so that a NaN, which fails every comparison, ends here too.
            if (!(x > 0.0f))
                return 0;
            // This is 2^64, exact as a float; converting a value that large or larger would be
            // undefined.
            if (x >= 18446744073709551616.0f)
                return UINT64_MAX;
            return static_cast<uint64_t>(x);
        }
    } // namespace

    int TextBuilderNumbers::Compare(const std::string& builder, std::string_view s)
    {
        for (size_t i = 0;; ++i)
        {
            bool builderEnded = i >= builder.size(), stringEnded = i >= s.size();
            if (builderEnded && stringEnded)
                return 0;
            if (builderEnded)
                return -1;
            if (stringEnded)
                return 1;
            // Bytes compare as unsigned, so those from 0x80 up sort after ASCII whether or not
            // char is signed. A string that is a prefix of the other sorts first.
            unsigned char a = static_cast<unsigned char>(builder[i]), b = static_cast<unsigned char>(s[i]);
            if (a < b)
                return -1;
            if (a > b)
                return 1;
        }
    }

    int TextBuilderNumbers::CountDigits(uint32_t value, int base)
    {
        return CountUnsigned(value, base);
    }
    int TextBuilderNumbers::CountDigits(uint64_t value, int base)
    {
        return CountUnsigned(value, base);
    }
    int TextBuilderNumbers::CountDigits(int32_t value, int base)
    {
        return CountDigits(static_cast<int64_t>(value), base);
    }

    int TextBuilderNumbers::CountDigits(int64_t value, int base)
    {
        // The minus sign counts as a place: -255 in base 16 gives 3.
        if (value < 0)
            return CountUnsigned(0ull - static_cast<uint64_t>(value), base) + 1;
        return CountUnsigned(static_cast<uint64_t>(value), base);
    }

    void TextBuilderNumbers::AppendNumber(std::string& builder, uint32_t value, int minimumWidth, char pad, int base)
    {
        AppendUnsigned(builder, value, minimumWidth, pad, base);
    }

    void TextBuilderNumbers::AppendNumber(std::string& builder, uint64_t value, int minimumWidth, char pad, int base)
    {
        AppendUnsigned(builder, value, minimumWidth, pad, base);
    }

    void TextBuilderNumbers::AppendNumber(std::string& builder, int32_t value, int minimumWidth, char pad, int base)
    {
        AppendSigned(builder, value, minimumWidth, pad, base);
    }

    void TextBuilderNumbers::AppendNumber(std::string& builder, int64_t value, int minimumWidth, char pad, int base)
    {
        AppendSigned(builder, value, minimumWidth, pad, base);
    }

    void TextBuilderNumbers::AppendFloat(std::string& builder, float x, int decimals)
    {
        // Positive decimals ask for exactly that many places, negative ones for at most that many
        // with trailing zeros dropped, and 0 for a rounded whole number. Clamping first also makes
        // the negation below overflow-free.
        decimals = decimals < -30 ? -30 : (decimals > 30 ? 30 : decimals);
        if (std::isnan(x))
        {
            builder.append(NaNText);
            return;
        }
        if (std::isinf(x))
        {
            builder.append(x < 0.0f ? NegativeInfinityText : PositiveInfinityText);
            return;
        }
        float m = std::fabs(x);
        // Up to this limit the whole part fits in a uint64. Both signs give the same text.
        if (m > 1e19f)
        {
            builder.append(OverflowText);
            return;
        }
        int places = decimals < 0 ? -decimals : decimals;
        float scale = std::pow(10.0f, static_cast<float>(places));
        float floorM = Engine::MathHelpers::Floor(m);
        uint64_t whole = ToUInt64(floorM);
        uint64_t frac = ToUInt64(Engine::MathHelpers::Round((m - floorM) * scale));
        // Rounding can carry into the whole part: 1.999 with 2 decimals gives 100 of 100, so it
        // becomes 2.00. With 0 decimals the scale is 1, and 2.7 becomes 3 the same way.
        if (static_cast<float>(frac) >= scale)
        {
            whole += 1;
            frac = 0;
        }
        if (x < 0.0f)
            builder.push_back('-');
        AppendUnsigned(builder, whole, 0, ' ', 10);
        if (decimals > 0)
        {
            builder.push_back('.');
            // Padding with zeros keeps the place value: 3.05 has the fraction 5, which has to be
            // written as 05.
            AppendUnsigned(builder, frac, decimals, '0', 10);
        }
        else if (decimals < 0)
        {
            builder.push_back('.');
            AppendUnsigned(builder, frac, -decimals, '0', 10);
            // Stops at the point at the latest, so zeros of the whole part survive: 10.00 shrinks
            // to 10. and then to 10.
            while (builder.back() == '0')
                builder.pop_back();
            if (builder.back() == '.')
                builder.pop_back();
        }
    }
} // namespace Game
