/*
 * Checks that numbers turn into the same short text on every run, using the shortest digits that
 * read back to the same value, and that the Join and Format helpers place such texts correctly or
 * throw FormatException.
 */
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "engine/math/ValueText.h"

namespace ValueTextTests
{
    using namespace Engine;

    TEST(ValueTextTest, NumbersAreCultureFreeAndRoundTrip)
    {
        const struct
        {
            float value;
            const char* text;
        } floats[] = {{1.0f, "1"},
                      {-2.5f, "-2.5"},
                      {0.1f, "0.1"},
                      {1.0f / 3.0f, "0.33333334"},
                      {1e-30f, "1e-30"},
                      {3.4028235e38f, "3.4028235e+38"},
                      {-0.0f, "-0"},
                      {std::numeric_limits<float>::quiet_NaN(), "NaN"},
                      {std::numeric_limits<float>::infinity(), "Infinity"},
                      {-std::numeric_limits<float>::infinity(), "-Infinity"}};
        // Comparing text lets the NaN row match, which a float comparison could not.
        for (auto c : floats)
            EXPECT_EQ(ValueText::Of(c.value), c.text);
        // A double keeps its own precision; 0.1f widened to double would need many more digits
        // than "0.1".
        EXPECT_EQ(ValueText::Of(0.1), "0.1");
        EXPECT_EQ(ValueText::Of(std::numeric_limits<int32_t>::min()), "-2147483648");
        EXPECT_EQ(ValueText::Of(4294967295u), "4294967295");
    }

    TEST(ValueTextTest, SharedFormatTextsPerCount)
    {
        EXPECT_EQ(ValueText::Join(1, 2.5f), "1, 2.5");
        EXPECT_EQ(ValueText::Join(1, 2, 3), "1, 2, 3");
        EXPECT_EQ(ValueText::Join(1, 2, 3, 4), "1, 2, 3, 4");
        EXPECT_EQ(ValueText::Join(1, 2, 3, 4, 5, 6), "1, 2, 3, 4, 5, 6");
        // Indices pick arguments in any order, and doubled braces stand for one literal brace.
        EXPECT_EQ(ValueText::Format("{1}-{0} {{x}}", {"a", "b"}), "b-a {x}");
        // Index 2 is past the two arguments. The lines below cover an unclosed brace, a lone
        // closing brace and a missing index.
        EXPECT_THROW(ValueText::Format("{2}", {"a", "b"}), FormatException);
        EXPECT_THROW(ValueText::Format("{0", {"a"}), FormatException);
        EXPECT_THROW(ValueText::Format("}", {"a"}), FormatException);
        EXPECT_THROW(ValueText::Format("{}", {"a"}), FormatException);
    }
} // namespace ValueTextTests
