/*
 * Pins the exact text forms of numbers, strings, enums, Guid and DateTime, along with the names
 * under which types are found. TextForms is tested first because it reports failures directly, as
 * format or overflow errors. ValueTextConverter is then tested for the same kinds of values, where
 * a failure arrives as InvalidOperationException with the original error nested inside. Tests that
 * touch the test enums or shapes call RegisterTestTypes before using them, since names and base
 * links come from registration.
 */
#include "TestTypes.h"

#include "engine/core/Exceptions.h"
#include "engine/serialization/DateTime.h"
#include "engine/serialization/Guid.h"
#include "engine/serialization/TextForms.h"
#include "engine/serialization/TypeNames.h"
#include "engine/serialization/ValueTextConverter.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>

namespace TextFormsTests
{
    using namespace Engine;

    namespace
    {
        // The error nested inside an invalid-operation error of the converter, rethrown.
        template <typename Cause, typename F> void ExpectWrapped(F&& f)
        {
            // An error of another type is not caught here and fails the test by escaping from it.
            // FAIL returns from the function it stands in, so this helper has to return void.
            try
            {
                f();
                FAIL() << "no error";
            }
            catch (const InvalidOperationException& e)
            {
                try
                {
                    // Does nothing when there is no nested error, in which case control reaches
                    // the FAIL below. Otherwise the nested error is thrown and sorted by the inner
                    // handlers.
                    std::rethrow_if_nested(e);
                    FAIL() << "no cause";
                }
                catch (const Cause&)
                {
                }
                catch (...)
                {
                    FAIL() << "wrong cause";
                }
            }
        }

        // Compares floats by representation, because == treats 0 and -0 as equal and would hide a
        // lost sign. The copy is four bytes long, so F has to be a four-byte type.
        template <typename F> std::uint32_t Bits(F f)
        {
            std::uint32_t b;
            std::memcpy(&b, &f, 4);
            return b;
        }
    } // namespace

    TEST(TextForms, FloatTexts)
    {
        struct Case
        {
            float value;
            const char* text;
        };
        // The text has just enough digits to read back as the same float: 0.1f gives "0.1", not
        // its longer exact decimal value. Very large and very small values switch to an exponent
        // with a sign and at least two digits, as 0.00001 does with "1E-05", while 123456.7 stays
        // plain.
        const Case cases[] = {
            {0.1f, "0.1"},
            {-2.0f, "-2"},
            {1e20f, "1E+20"},
            {1e-7f, "1E-07"},
            {123456.7f, "123456.7"},
            {0.0f, "0"},
            {-0.0f, "-0"},
            {1.5e15f, "1.5E+15"},
            {0.00001f, "1E-05"},
            {3.4028235e38f, "3.4028235E+38"},
            {std::numeric_limits<float>::infinity(), "Infinity"},
            {-std::numeric_limits<float>::infinity(), "-Infinity"},
        };
        for (const auto& c : cases)
        {
            EXPECT_EQ(TextForms::FormatFloat(c.value), c.text);
            EXPECT_EQ(Bits(TextForms::ParseFloat(c.text)), Bits(c.value)) << c.text;
        }
        // Tested apart from the table because NaN is unequal to itself and its text does not say
        // which NaN bit pattern it came from.
        EXPECT_EQ(TextForms::FormatFloat(std::nanf("")), "NaN");
        EXPECT_TRUE(std::isnan(TextForms::ParseFloat("NaN")));
        EXPECT_EQ(TextForms::FormatDouble(0.1), "0.1");
        EXPECT_EQ(TextForms::FormatDouble(1e300), "1E+300");
        // This is the smallest positive double, which has very little precision, so one digit is
        // enough to identify it.
        EXPECT_EQ(TextForms::FormatDouble(5e-324), "5E-324");
        EXPECT_EQ(TextForms::ParseDouble("5E-324"), 5e-324);
    }

    TEST(TextForms, FloatRoundTripsBitExact)
    {
        std::uint32_t seed = 12345;
        for (int i = 0; i < 20000; ++i)
        {
            // Unsigned arithmetic wraps at 32 bits, which gives a repeatable run of bit patterns.
            // Using each pattern directly as a float reaches both signs and a wide spread of
            // exponents, which evenly spaced values would not.
            seed = seed * 1664525u + 1013904223u;
            float f;
            std::memcpy(&f, &seed, 4);
            // NaN has many bit patterns but one text, so its bits cannot be expected to survive.
            if (std::isnan(f))
                continue;
            ASSERT_EQ(Bits(TextForms::ParseFloat(TextForms::FormatFloat(f))), seed) << TextForms::FormatFloat(f);
            // The factor gives the double digits that a float cannot hold, so the longer form is
            // exercised too. An infinite f stays infinite and still compares equal to itself.
            double d = static_cast<double>(f) * 1.0000001;
            ASSERT_EQ(TextForms::ParseDouble(TextForms::FormatDouble(d)), d);
        }
    }

    TEST(TextForms, FloatParsing)
    {
        // The comma is a group separator and is dropped, not read as a decimal point, so "1,5" is
        // fifteen. It needs a digit before it, which is why ",5" is refused below.
        EXPECT_EQ(TextForms::ParseFloat("1,5"), 15.0f);
        EXPECT_EQ(TextForms::ParseFloat(" +2.5e1 "), 25.0f);
        EXPECT_EQ(TextForms::ParseFloat("-.5"), -0.5f);
        EXPECT_EQ(TextForms::ParseFloat("5."), 5.0f);
        // A value too small to represent becomes zero without an error, whereas one too large
        // throws OverflowException.
        EXPECT_EQ(TextForms::ParseFloat("1e-50"), 0.0f);
        for (const char* bad : {"", " ", "abc", "1.2.3", "1e", ",5", "1 2", "--1", "0x10", "."})
            EXPECT_THROW(TextForms::ParseFloat(bad), FormatException) << bad;
        EXPECT_THROW(TextForms::ParseFloat("1e39"), OverflowException);
        EXPECT_THROW(TextForms::ParseDouble("1e309"), OverflowException);
    }

    TEST(TextForms, IntegerParsing)
    {
        EXPECT_EQ(TextForms::ParseInteger<std::int32_t>(" -12 "), -12);
        EXPECT_EQ(TextForms::ParseInteger<std::int32_t>("+7"), 7);
        // The magnitude is one more than INT32_MAX, so a parser that read the digits as a positive
        // int and then negated them would fail here.
        EXPECT_EQ(TextForms::ParseInteger<std::int32_t>("-2147483648"), INT32_MIN);
        EXPECT_EQ(TextForms::ParseInteger<std::int64_t>("-9223372036854775808"), INT64_MIN);
        EXPECT_EQ(TextForms::ParseInteger<std::uint64_t>("18446744073709551615"), UINT64_MAX);
        // A minus sign is acceptable for an unsigned type as long as the value is zero. For -1 the
        // text is well formed but out of range, so the error is an overflow and not a format
        // error.
        EXPECT_EQ(TextForms::ParseInteger<std::uint32_t>("-0"), 0u);
        EXPECT_THROW(TextForms::ParseInteger<std::uint8_t>("256"), OverflowException);
        EXPECT_THROW(TextForms::ParseInteger<std::int32_t>("2147483648"), OverflowException);
        EXPECT_THROW(TextForms::ParseInteger<std::uint32_t>("-1"), OverflowException);
        EXPECT_THROW(TextForms::ParseInteger<std::uint64_t>("99999999999999999999999"), OverflowException);
        // Integers are stricter than floats: group commas and a decimal point are refused, as is a
        // space between sign and digits.
        for (const char* bad : {"", "+", "1,000", "1.0", "12a", "- 1"})
            EXPECT_THROW(TextForms::ParseInteger<std::int32_t>(bad), FormatException) << bad;
    }

    TEST(TextForms, ReplaceAllReplacesLeftToRightAndLeavesAnEmptySearchAlone)
    {
        struct Case
        {
            std::string Text, What, With, Expected;
        };
        // In "aaa" the match at the start becomes b and the search goes on after it, leaving one
        // a, hence "ba". Replacing x by xx ends after one step because inserted text is not
        // searched again; otherwise it would never finish. An empty search text would match
        // everywhere, so it changes nothing.
        for (const Case& c : std::vector<Case>{{"a\\nb\\n", "\\n", "\n", "a\nb\n"},
                                               {"aaa", "aa", "b", "ba"},
                                               {"x", "x", "xx", "xx"},
                                               {"abc", "", "z", "abc"},
                                               {"abc", "d", "z", "abc"},
                                               {"", "a", "b", ""}})
        {
            std::string text = c.Text;
            Engine::TextForms::ReplaceAll(text, c.What, c.With);
            EXPECT_EQ(text, c.Expected) << c.Text << " / " << c.What;
        }
    }

    TEST(ValueTextConverter, PrimitiveRoundTrips)
    {
        // The parameter is taken by value, so decltype gives a plain type without const or a
        // reference, usable as the argument of FromText.
        auto check = [](auto value, const char* text)
        {
            using T = decltype(value);
            EXPECT_EQ(ValueTextConverter::ToText(value), text);
            EXPECT_EQ(ValueTextConverter::FromText<T>(text), value) << text;
        };
        check(true, "true");
        check(false, "false");
        check(std::uint8_t{255}, "255");
        check(std::int16_t{-32768}, "-32768");
        check(std::uint16_t{65535}, "65535");
        check(std::int32_t{-12}, "-12");
        check(std::uint32_t{4294967295u}, "4294967295");
        check(std::int64_t{INT64_MIN}, "-9223372036854775808");
        check(std::uint64_t{UINT64_MAX}, "18446744073709551615");
        check(0.1f, "0.1");
        check(0.1, "0.1");
        check(char16_t{u'x'}, "x");
        // One UTF-16 unit in memory, two UTF-8 bytes in the text.
        check(char16_t{u'\u00e9'}, "\xc3\xa9");
        check(std::string("a b,c"), "a b,c");
        check(std::string(), "");
        check(Guid::Parse("00112233-4455-6677-8899-aabbccddeeff"), "00112233-4455-6677-8899-aabbccddeeff");
    }

    TEST(ValueTextConverter, ErrorsAreWrapped)
    {
        ExpectWrapped<OverflowException>([] { ValueTextConverter::FromText<std::uint8_t>("256"); });
        ExpectWrapped<FormatException>([] { ValueTextConverter::FromText<std::int32_t>("x"); });
        // An empty text has no first character to take, so the cause is an index error and not a
        // format error.
        ExpectWrapped<IndexOutOfRangeException>([] { ValueTextConverter::FromText<char16_t>(""); });
        // The first character is taken and the rest is ignored without an error.
        EXPECT_EQ(ValueTextConverter::FromText<char16_t>("xyz"), u'x');
        bool value = false;
        EXPECT_TRUE(ValueTextConverter::TryFromText<bool>("TRUE", value));
        EXPECT_TRUE(value);
        // Letter case is ignored for bool but surrounding space is not, unlike for integers. The
        // failure also resets the output: value was true before this call and is false after it.
        EXPECT_FALSE(ValueTextConverter::TryFromText<bool>(" true", value));
        EXPECT_FALSE(value);
        // The signed byte has no text form.
        EXPECT_FALSE(ValueTextConverter::IsSupported(TypeOf<std::int8_t>()));
        EXPECT_THROW(ValueTextConverter::IsSupported(nullptr), ArgumentNullException);
        // The inner and outer errors have the same type here: the missing support for the type is
        // itself wrapped like a parse failure.
        ExpectWrapped<InvalidOperationException>([] { ValueTextConverter::ToText(std::int8_t{1}); });
    }

    TEST(ValueTextConverter, JoinAndSplit)
    {
        EXPECT_EQ(ValueTextConverter::JoinToText(',', std::vector<std::int32_t>{1, -2, 3}), "1,-2,3");
        EXPECT_EQ(ValueTextConverter::JoinToText(',', std::vector<std::int32_t>{}), "");
        // Empty text means no elements, matching what joining an empty list gives. An empty piece
        // between or after separators is an error instead, as the checks below show.
        EXPECT_TRUE(ValueTextConverter::SplitFromText<std::int32_t>(',', "").empty());
        EXPECT_EQ(ValueTextConverter::SplitFromText<std::int32_t>(',', " 1, 2 ,3"),
                  (std::vector<std::int32_t>{1, 2, 3}));
        EXPECT_THROW(ValueTextConverter::SplitFromText<std::int32_t>(',', "1,,2"), InvalidOperationException);
        EXPECT_THROW(ValueTextConverter::SplitFromText<std::int32_t>(',', "1,2,"), InvalidOperationException);
    }

    TEST(ValueTextConverter, Enumerations)
    {
        Tests::RegisterTestTypes();
        EXPECT_TRUE(ValueTextConverter::IsSupported(TypeOf<Tests::Mood>()));
        EXPECT_EQ(ValueTextConverter::ToText(Tests::Mood::Happy), "Happy");
        // No member has the value 7, so the number is written in place of a name.
        EXPECT_EQ(ValueTextConverter::ToText(static_cast<Tests::Mood>(7)), "7");
        EXPECT_EQ(ValueTextConverter::FromText<Tests::Mood>("Angry"), Tests::Mood::Angry);
        // A number is accepted in place of a name, which lets unnamed values be read back. Names
        // must match in letter case.
        EXPECT_EQ(ValueTextConverter::FromText<Tests::Mood>("2"), Tests::Mood::Angry);
        EXPECT_THROW(ValueTextConverter::FromText<Tests::Mood>("angry"), InvalidOperationException);
        // 3 is Read | Write, 1 plus 2. Reading combines the listed names the same way, so Read and
        // Execute give 1 | 4 = 5, with or without a space after the comma.
        auto rw = static_cast<Tests::Access>(3);
        EXPECT_EQ(ValueTextConverter::ToText(rw), "Read, Write");
        EXPECT_EQ(ValueTextConverter::FromText<Tests::Access>("Read, Write"), rw);
        EXPECT_EQ(ValueTextConverter::FromText<Tests::Access>("Read,Execute"), static_cast<Tests::Access>(5));
        EXPECT_EQ(ValueTextConverter::ToText(Tests::Access::None), "None");
        EXPECT_EQ(ValueTextConverter::ToText(Tests::Access::All), "4294967295");
    }

    TEST(TextForms, GuidForms)
    {
        Guid g = Guid::Parse("00112233-4455-6677-8899-AABBCCDDEEFF");
        EXPECT_EQ(g.A, 0x00112233u);
        EXPECT_EQ(g.B, 0x4455);
        EXPECT_EQ(g.D[7], 0xFF);
        EXPECT_EQ(Guid::Parse("00112233445566778899aabbccddeeff"), g);
        EXPECT_EQ(Guid::Parse("{00112233-4455-6677-8899-aabbccddeeff}"), g);
        EXPECT_EQ(Guid::Parse("(00112233-4455-6677-8899-aabbccddeeff)"), g);
        auto bytes = g.ToBytes();
        // The text shows the first group as 00112233, but the byte form stores that number low
        // byte first, so it begins with 0x33. The second group, 0x4455, likewise begins with 0x55
        // at offset 4.
        EXPECT_EQ(bytes[0], 0x33);
        EXPECT_EQ(bytes[4], 0x55);
        EXPECT_EQ(Guid::FromBytes(bytes.data()), g);
        // Covers a brace closed by a parenthesis, a digit outside the hex range and a plus sign
        // where a dash belongs, besides texts of the wrong length.
        for (const char* bad : {"", "0011223344556677", "{00112233-4455-6677-8899-aabbccddeeff)",
                                "00112233-4455-6677-8899-aabbccddeefg", "00112233+4455-6677-8899-aabbccddeeff"})
            EXPECT_THROW(Guid::Parse(bad), FormatException) << bad;
    }

    TEST(TypeCache, NamesAndAliases)
    {
        EXPECT_EQ(TypeCache::FindType("string"), TypeOf<std::string>());
        EXPECT_EQ(TypeCache::FindType(TypeNames::String), TypeOf<std::string>());
        EXPECT_EQ(TypeCache::FindType("int"), TypeOf<std::int32_t>());
        EXPECT_EQ(TypeCache::FindType("float"), TypeOf<float>());
        // Pins the position in the table as well as its content, so inserting an alias before this
        // one breaks the test.
        EXPECT_EQ(TypeNames::BuiltinAliases[9].ShortName, "float");
        // Every built-in alias names a registered type, and the type writes its alias.
        for (const auto& alias : TypeNames::BuiltinAliases)
        {
            // With false an unknown name gives null instead of an exception, which lets the
            // assertion report the alias concerned.
            Type type = TypeCache::FindType(alias.ShortName, false);
            ASSERT_NE(type, nullptr) << alias.ShortName;
            EXPECT_EQ(type->FullName, alias.FullName);
            EXPECT_EQ(TypeCache::ShortNameOf(type), alias.ShortName);
        }
        EXPECT_EQ(TypeCache::ToShortName("Engine::Vector3"), "Vector3");
        // A name that is not known comes back unchanged in either direction, so these conversions
        // do not reveal whether a type exists.
        EXPECT_EQ(TypeCache::ToShortName("Some::Unknown"), "Some::Unknown");
        EXPECT_EQ(TypeCache::ToFullName("Unknown"), "Unknown");
        EXPECT_EQ(TypeCache::FindType("Nothing::Here", false), nullptr);
        EXPECT_THROW(TypeCache::FindType("Nothing::Here", true), InvalidOperationException);
        EXPECT_NE(TypeOf<std::vector<std::int32_t>>(), nullptr);
        // The element inside the brackets may be given by its alias, so int here stands for
        // std::int32_t.
        EXPECT_EQ(TypeCache::FindType("List<int>", false), TypeOf<std::vector<std::int32_t>>());
        EXPECT_THROW(TypeCache::RegisterAlias("int", "Other::Type"), InvalidOperationException);
        Tests::RegisterTestTypes();
        EXPECT_TRUE(TypeOf<Tests::Circle>()->IsSubclassOf(TypeOf<Tests::Shape>()));
        EXPECT_FALSE(TypeOf<Tests::Shape>()->IsSubclassOf(TypeOf<Tests::Circle>()));
        // The new name is unused, but the type already has a registration, and that alone is
        // refused.
        EXPECT_THROW(TypeRegistration<Tests::Circle>("Tests::CircleAgain"), InvalidOperationException);
    }

    TEST(ValueTextConverter, DateTimeAsTicks)
    {
        DateTime local(637000000000000000, DateTimeKind::Local);
        EXPECT_EQ(ValueTextConverter::ToText(local), "637000000000000000");
        DateTime back = ValueTextConverter::FromText<DateTime>("637000000000000000");
        // The text holds just the tick count, so the kind is lost and comes back as Unspecified.
        // The values are still equal, which means that equality does not consider the kind.
        EXPECT_EQ(back, local);
        EXPECT_EQ(back.Kind(), DateTimeKind::Unspecified);
        EXPECT_EQ(ValueTextConverter::FromText<DateTime>("0"), DateTime::MinValue());
        // The digits parse correctly as an integer. It is the DateTime range that rejects them,
        // below zero here and above the maximum in the next check.
        ExpectWrapped<ArgumentOutOfRangeException>([] { ValueTextConverter::FromText<DateTime>("-1"); });
        ExpectWrapped<ArgumentOutOfRangeException>([]
                                                   { ValueTextConverter::FromText<DateTime>("3155378976000000000"); });
        EXPECT_THROW(DateTime::MaxValue().AddTicks(1), ArgumentOutOfRangeException);
        EXPECT_EQ(DateTime::MinValue().AddHours(8).Ticks(), 8 * 3600 * DateTime::TicksPerSecond);
        // A plausibility check: the clock must be more than 50 years of 365 days past the Unix
        // epoch, so a machine with its clock set far back fails here.
        EXPECT_GT(DateTime::UtcNow(),
                  DateTime(DateTime::UnixEpochTicks + 50LL * 365 * 86400 * DateTime::TicksPerSecond));
    }
} // namespace TextFormsTests
