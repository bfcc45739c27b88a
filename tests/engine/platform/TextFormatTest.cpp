/*
 * Formats a table of values and compares each finished string with the expected text, then checks
 * that malformed format strings throw FormatException. The formatting happens while the table is
 * being initialised, so an exception from one entry ends the test before any comparison is made.
 */
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/platform/TextFormat.h"

namespace TextFormatTests
{
    using Engine::TextFormat;

    TEST(TextFormatTest, CompositeFormatting)
    {
        struct Case
        {
            std::string got;
            std::string expected;
        };
        // 2.25 is exact in binary, so F1 meets a true tie and the expected 2.2 keeps the even
        // digit. D3 pads digits without counting the sign: -5 gives -005.
        const Case cases[] = {
            {TextFormat::Format("{0}|{0,4}|{0,-4}|", 7), "7|   7|7   |"},
            {TextFormat::Format("{1}{0}", "a", "b"), "ba"},
            {TextFormat::Format("{{{0}}}", 1), "{1}"},
            {TextFormat::Format("{0:D3} {1:D3}", 5, -5), "005 -005"},
            {TextFormat::Format("{0:X} {0:x8} {1:X}", 255, -1), "FF 000000ff FFFFFFFF"},
            {TextFormat::Format("{0:F1} {0:F0} {1:N2}", 2.25, 1234567.891), "2.2 2 1,234,567.89"},
            {TextFormat::Format("{0:P1}", 0.125), "12.5 %"},
            {TextFormat::Format("{0} {1} {2}", 0.1f, 0.1, true), "0.1 0.1 True"},
            {TextFormat::Format("{0} {1}", std::numeric_limits<double>::quiet_NaN(),
                                -std::numeric_limits<float>::infinity()),
             "NaN -Infinity"},
            {TextFormat::Format("{0}", std::runtime_error("why")), "why"},
            {TextFormat::Format("{0}", static_cast<const int*>(nullptr)), std::string(TextFormat::NullText)},
        };
        for (const Case& c : cases)
            EXPECT_EQ(c.got, c.expected);

        // One argument is passed, so {1} is out of range.
        for (const char* bad : {"{", "}", "{0", "{x}", "{1}", "{0,}", "{0:Q}", "{0:F1x}"})
            EXPECT_THROW(TextFormat::Format(bad, 1), Engine::FormatException) << bad;
        EXPECT_THROW(TextFormat::Format("{0:D}", 1.5), Engine::FormatException);
    }
} // namespace TextFormatTests
