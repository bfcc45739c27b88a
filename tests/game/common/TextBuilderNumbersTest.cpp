/*
 * Checks the text that numbers turn into when they are appended to a string, and the ordering of
 * two strings. Integers vary by width, pad character and base, floats by their count of decimals,
 * with the extremes of each type included. Bad bases must throw and leave the target string
 * untouched.
 */
#include "game/common/TextBuilderNumbers.h"

#include "engine/core/Exceptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace TextBuilderNumbersTests
{
    using Game::TextBuilderNumbers;

    TEST(TextBuilderNumbers, Integers)
    {
        auto text = [](auto value, int width, char pad, int base)
        {
            // The leading x is cut off again before comparing, so a call that replaced the string
            // instead of appending to it would lose its first character and fail.
            std::string b = "x";
            TextBuilderNumbers::AppendNumber(b, value, width, pad, base);
            return b.substr(1);
        };
        EXPECT_EQ(text(0u, 0, ' ', 10), "0");
        EXPECT_EQ(text(255u, 4, '0', 16), "00FF");
        EXPECT_EQ(text(int32_t(INT32_MIN), 0, ' ', 10), "-2147483648");
        EXPECT_EQ(text(int64_t(INT64_MIN), 0, ' ', 10), "-9223372036854775808");
        EXPECT_EQ(text(uint64_t(UINT64_MAX), 0, ' ', 16), "FFFFFFFFFFFFFFFF");
        // The width includes the sign, and the padding goes between sign and digits: -42 in width
        // 5 gets two pad characters. A width that is too small, as for 12345 in 2, cuts nothing
        // off.
        EXPECT_EQ(text(int32_t(-42), 5, '0', 10), "-0042");
        EXPECT_EQ(text(int32_t(-42), 5, ' ', 10), "-  42");
        EXPECT_EQ(text(int32_t(12345), 2, ' ', 10), "12345");
        EXPECT_EQ(text(5u, 0, ' ', 2), "101");

        EXPECT_EQ(TextBuilderNumbers::CountDigits(0u, 10), 1);
        // The sign counts as a digit here, so -100 gives 4, and the smallest 64-bit value gives 19
        // digits plus one.
        EXPECT_EQ(TextBuilderNumbers::CountDigits(int32_t(-100), 10), 4);
        EXPECT_EQ(TextBuilderNumbers::CountDigits(int64_t(INT64_MIN), 10), 20);
        std::string b = "keep";
        EXPECT_THROW(TextBuilderNumbers::AppendNumber(b, 5u, 0, ' ', 17), Engine::ArgumentException);
        // The base must be checked before the minus sign is written, or b would read "keep-"
        // afterwards.
        EXPECT_THROW(TextBuilderNumbers::AppendNumber(b, int32_t(-5), 0, ' ', 1), Engine::ArgumentException);
        EXPECT_EQ(b, "keep");
    }

    TEST(TextBuilderNumbers, Floats)
    {
        struct Case
        {
            float value;
            int decimals;
            const char* text;
        };
        float inf = std::numeric_limits<float>::infinity();
        // A negative count of decimals is an upper limit with trailing zeros dropped: 1.999 at -2
        // rounds to 2.00 and prints "2", while 10 keeps the zero of its whole part. -0.001 keeps
        // its minus sign after rounding to zero, but negative zero prints without one. 1e19f is
        // stored as 9999999980506447872 and still prints; the next larger float gives the overflow
        // text.
        for (const Case& c : std::vector<Case>{{1.999f, 2, "2.00"},
                                               {1.999f, -2, "2"},
                                               {-0.001f, 2, "-0.00"},
                                               {10.0f, -3, "10"},
                                               {3.25f, -3, "3.25"},
                                               {3.25f, 3, "3.250"},
                                               {-7.5f, 1, "-7.5"},
                                               {0.0f, 0, "0"},
                                               {-0.0f, 2, "0.00"},
                                               {123.456f, 0, "123"},
                                               {1e19f, 0, "9999999980506447872"},
                                               {std::nextafter(1e19f, inf), 0, TextBuilderNumbers::OverflowText},
                                               {inf, 2, TextBuilderNumbers::PositiveInfinityText},
                                               {-inf, 2, TextBuilderNumbers::NegativeInfinityText},
                                               {std::nanf(""), 2, TextBuilderNumbers::NaNText}})
        {
            std::string b;
            TextBuilderNumbers::AppendFloat(b, c.value, c.decimals);
            EXPECT_EQ(b, c.text) << c.value << " " << c.decimals;
        }
    }

    TEST(TextBuilderNumbers, Compare)
    {
        // The results are exactly -1, 0 and 1, not just a sign, and a string sorts after its own
        // prefix.
        EXPECT_EQ(TextBuilderNumbers::Compare("ab", "abc"), -1);
        EXPECT_EQ(TextBuilderNumbers::Compare("abc", "ab"), 1);
        EXPECT_EQ(TextBuilderNumbers::Compare("abc", "abc"), 0);
        EXPECT_EQ(TextBuilderNumbers::Compare("abd", "abc"), 1);
        EXPECT_EQ(TextBuilderNumbers::Compare("", ""), 0);
    }
} // namespace TextBuilderNumbersTests
