// The JSON values, the writer and the reader.
#include "game/online/JsonLibrary.h"
#include "game/online/MemberMappingStrategy.h"

#include "engine/serialization/TypeRegistration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace JsonLibraryTests
{
    using namespace Game;

    namespace
    {
        // Members go in through Add, which throws on a name that is already present, so a list
        // with a repeated name fails here instead of silently keeping one of the two.
        std::shared_ptr<JsonObject> Object(std::initializer_list<JsonObject::Member> members)
        {
            auto object = std::make_shared<JsonObject>();
            for (const auto& member : members)
                object->Add(member);
            return object;
        }

        std::shared_ptr<JsonArray> Array(std::initializer_list<JsonValue> items)
        {
            return std::make_shared<JsonArray>(items);
        }

        // The EXPECT does not stop the test, so a failed write still returns a string. "<failed>"
        // then reaches the caller's comparison and shows up in its mismatch message.
        std::string Write(const JsonValue& value)
        {
            auto text = JsonLibrary::SerializeObject(value);
            EXPECT_TRUE(text.has_value());
            return text.value_or("<failed>");
        }

        // A strategy that maps nothing.
        class RefusingStrategy : public JsonSerializerStrategy
        {
        public:
            // The output is set to null before refusing, so a caller never sees a leftover value
            // next to the false result.
            bool TrySerializeNonPrimitiveObject(const JsonValue&, JsonValue& output) override
            {
                output = JsonValue();
                return false;
            }
            JsonValue DeserializeObject(const JsonValue&, Engine::Type) override { return JsonValue(); }
        };

        // Field is left out of the registration below, so the default strategy finds no members to
        // map and writes "{}" for an instance.
        struct Unmappable
        {
            int Field = 0;
        };

        // A registered type with no members.
        Engine::Type UnmappableType()
        {
            // The static makes the registration run once, on the first call, however many tests
            // ask for the type. It has to come before RequireType, which looks the type up.
            static const Engine::Type type = []
            {
                Engine::TypeRegistration<Unmappable>("JsonTests::Unmappable");
                return Engine::RequireType<Unmappable>();
            }();
            return type;
        }
    } // namespace

    // ---- writer

    TEST(JsonWriterTest, WritesEachKindInCompactForm)
    {
        struct Case
        {
            JsonValue Value;
            std::string Expected;
        };
        // The less obvious rows: a control character with no short escape, such as \x01, is
        // written raw, and so are UTF-8 bytes and the slash. The 8-bit integers are written as
        // numbers, not characters. A whole float loses its point (1500.0 gives 1500), while
        // 9223372036854775807.0 rounds to 2^63 as a double and is written with an exponent. A
        // float uses its own shortest digits, so 0.1f gives 0.1. JsonDecimal holds an unscaled
        // number and a count of decimals: {-150, 2} gives -1.50 with its last zero kept, and {5,
        // 3} is padded to 0.005.
        const Case cases[] = {
            {JsonValue(Object({})), "{}"},
            {JsonValue(Array({JsonValue(Object({})), JsonValue()})), "[{},null]"},
            {JsonValue("a\"b\t"), "\"a\\\"b\\t\""},
            {JsonValue("\\ \b \f \n \r"), "\"\\\\ \\b \\f \\n \\r\""},
            {JsonValue(std::string("x\x01y")), "\"x\x01y\""},
            {JsonValue("caf\xC3\xA9 / \xE2\x82\xAC"), "\"caf\xC3\xA9 / \xE2\x82\xAC\""},
            {JsonValue(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808"},
            {JsonValue(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615"},
            {JsonValue(std::int32_t{-42}), "-42"},
            {JsonValue(std::uint32_t{4000000000u}), "4000000000"},
            {JsonValue(std::uint8_t{255}), "255"},
            {JsonValue(std::int8_t{-8}), "-8"},
            {JsonValue(std::int16_t{-300}), "-300"},
            {JsonValue(std::uint16_t{65535}), "65535"},
            {JsonValue(0.1), "0.1"},
            {JsonValue(1500.0), "1500"},
            {JsonValue(9223372036854775807.0), "9.223372036854776e+18"},
            {JsonValue(-1e19), "-1e+19"},
            {JsonValue(-2.5e-300), "-2.5e-300"},
            {JsonValue(0.1f), "0.1"},
            {JsonValue(JsonDecimal{-150, 2}), "-1.50"},
            {JsonValue(JsonDecimal{5, 3}), "0.005"},
            {JsonValue(true), "true"},
            {JsonValue(false), "false"},
            {JsonValue(), "null"},
            {JsonValue(Object({{"a", 1}, {"b", Array({"x", 2.5})}, {"c", JsonValue()}})),
             "{\"a\":1,\"b\":[\"x\",2.5],\"c\":null}"},
        };
        for (const auto& c : cases)
            EXPECT_EQ(Write(c.Value), c.Expected);
    }

    TEST(JsonWriterTest, AValueTheStrategyCannotMapFailsTheWholeText)
    {
        RefusingStrategy refusing;
        JsonValue unmappable(JsonObjectRef{std::make_shared<Unmappable>(), UnmappableType()});
        // A reference of a type with no container description goes to the strategy, which refuses it,
        // also deep inside an object.
        auto deep = Object({{"a", Array({1, JsonValue(Object({{"b", unmappable}}))})}});
        // One refused value gives an empty optional for the whole call, even when it sits three
        // containers down; no partial text comes back.
        EXPECT_FALSE(JsonLibrary::SerializeObject(unmappable, refusing).has_value());
        EXPECT_FALSE(JsonLibrary::SerializeObject(JsonValue(deep), refusing).has_value());
        // With the default strategy the same type maps to an object of its (no) members.
        EXPECT_EQ(JsonLibrary::SerializeObject(JsonValue(deep)), std::optional<std::string>(R"({"a":[1,{"b":{}}]})"));
    }

    // Text that no reader takes back is never written.
    TEST(JsonWriterTest, NonFiniteFloatsFailTheText)
    {
        // JSON has no spelling for infinity or NaN, so each of the three must fail at the top
        // level, inside an object and inside an array.
        for (double value :
             {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(), std::nan("")})
        {
            EXPECT_FALSE(JsonLibrary::SerializeObject(JsonValue(value)).has_value());
            // An object's ToString returns an optional and can report the failure itself, whereas
            // an array's returns a plain string and has only the empty text to signal it.
            EXPECT_FALSE(Object({{"a", value}})->ToString().has_value());
            // An array's text form is then the empty text.
            EXPECT_EQ(JsonArray({1, value}).ToString(), "");
        }
        EXPECT_FALSE(JsonLibrary::SerializeObject(JsonValue(std::numeric_limits<float>::infinity())).has_value());
    }

    // An array that holds itself would otherwise be written until the stack runs out.
    TEST(JsonWriterTest, ACycleFailsInsteadOfOverflowingTheStack)
    {
        auto array = std::make_shared<JsonArray>();
        array->Add(1);
        // From here the array owns a reference to itself, so letting go of the local pointer alone
        // would never free it.
        array->Add(JsonValue(array));
        // This is an EXPECT and not an ASSERT because an ASSERT would leave the function on
        // failure and skip the Clear that breaks the cycle.
        EXPECT_FALSE(JsonLibrary::SerializeObject(JsonValue(array)).has_value());
        array->Clear(); // break the cycle so that the array is released
    }

    TEST(JsonWriterTest, NestingUpToTheLimitIsWritten)
    {
        JsonValue value(1);
        // Each pass copies the value so far into a new array one level further out. The loop runs
        // MaxDepth - 1 times, which leaves one level for the number in the middle.
        for (int i = 0; i < JsonLibrary::MaxDepth - 1; ++i)
            value = JsonValue(Array({value}));
        auto text = JsonLibrary::SerializeObject(value);
        // This must be an ASSERT, since the next line dereferences the optional.
        ASSERT_TRUE(text.has_value());
        // Every array adds two brackets and the number adds one character. With a limit of 4 the
        // text would be [[[1]]], which is 2 * 3 + 1 = 7 characters.
        EXPECT_EQ(text->size(), 2u * (JsonLibrary::MaxDepth - 1) + 1);
    }

    // ---- JsonObject

    TEST(JsonObjectTest, MemberByPosition)
    {
        auto object = Object({{"a", 1}, {"b", 2}});
        EXPECT_EQ(object->At(0), JsonValue(1));
        EXPECT_EQ(object->At(1), JsonValue(2));
        EXPECT_THROW(object->At(2), Engine::IndexOutOfRangeException);
        // A negative position gives a null value, while a position equal to the count throws.
        // Callers that compute positions can't rely on an exception for both ends.
        EXPECT_TRUE(object->At(-1).IsNull());
    }

    TEST(JsonObjectTest, DictionaryOperations)
    {
        JsonObject object;
        object.Add("b", 1);
        // A null stored under a key is still a member. The checks below tell it apart from a
        // missing key: ContainsKey is true and Get returns null, while Get on "c" throws.
        object.Add("a", JsonValue());
        EXPECT_THROW(object.Add("a", 3), Engine::ArgumentException);
        EXPECT_THROW(object.Get("c"), Engine::KeyNotFoundException);
        EXPECT_TRUE(object.ContainsKey("a"));
        EXPECT_TRUE(object.Get("a").IsNull());
        // Set replaces "b" where it stands and appends the unknown "c", which is why the order
        // below is b, a, c and not the order of the last writes.
        object.Set("b", 5);
        object.Set("c", 6);
        EXPECT_EQ(object.Keys(), (std::vector<std::string>{"b", "a", "c"}));
        EXPECT_EQ(object.Values(), (std::vector<JsonValue>{5, JsonValue(), 6}));
        JsonValue found;
        EXPECT_TRUE(object.TryGetValue("c", found));
        EXPECT_EQ(found, JsonValue(6));
        EXPECT_FALSE(object.TryGetValue("z", found));
        // Removing by a member compares its key alone.
        EXPECT_TRUE(object.Remove(JsonObject::Member{"b", "other"}));
        // Removing a key that is already gone reports false and does not throw, unlike Get on a
        // missing key.
        EXPECT_FALSE(object.Remove("b"));
        EXPECT_EQ(object.Count(), 2);
        EXPECT_FALSE(object.IsReadOnly());
        object.Clear();
        EXPECT_EQ(object.Count(), 0);
        EXPECT_EQ(*object.ToString(), "{}");
    }

    TEST(JsonObjectTest, ContainsComparesTheValuesIdentity)
    {
        // Contains needs the same key and, for a nested object, the same instance. That is
        // stricter than == on values, which the round trip test further down uses to compare two
        // separate objects by content.
        auto inner = Object({{"x", 1}});
        auto object = Object({{"a", JsonValue(inner)}});
        EXPECT_TRUE(object->Contains({"a", JsonValue(inner)}));
        // An equal object that is another object is not contained.
        EXPECT_FALSE(object->Contains({"a", JsonValue(Object({{"x", 1}}))}));
        EXPECT_FALSE(object->Contains({"b", JsonValue(inner)}));
    }

    TEST(JsonObjectTest, CopyToWritesCountMembersFromTheStart)
    {
        auto object = Object({{"a", 1}, {"b", 2}});
        // The "-" fillers make stray writes visible: two members copied from index 1 must fill
        // slots 1 and 2 and leave slots 0 and 3 as they were.
        std::vector<JsonObject::Member> target(4, {"-", 0});
        object->CopyTo(target.data(), target.size(), 1);
        EXPECT_EQ(target[0].first, "-");
        EXPECT_EQ(target[1].first, "a");
        EXPECT_EQ(target[2].first, "b");
        EXPECT_EQ(target[2].second, JsonValue(2));
        EXPECT_EQ(target[3].first, "-");
        // Starting at 3 leaves one slot for two members, so the copy is refused.
        EXPECT_THROW(object->CopyTo(target.data(), target.size(), 3), Engine::IndexOutOfRangeException);
        // A target of size 0 would be too small as well, but the null pointer is what gets
        // reported.
        EXPECT_THROW(object->CopyTo(nullptr, 0, 0), Engine::ArgumentNullException);
    }

    // Past a few members the object looks keys up through its index; adding, replacing and removing
    // must keep that index right.
    TEST(JsonObjectTest, ManyMembersKeepTheirOrderAndLookUps)
    {
        JsonObject object;
        for (int i = 0; i < 200; ++i)
            object.Add("k" + std::to_string(i), i);
        // Every third value is negated by replacing it, which must change neither its position nor
        // the number of members.
        for (int i = 0; i < 200; i += 3)
            object.Set("k" + std::to_string(i), -i);
        // This removes k1, k8, k15 and so on up to k197, some of which were replaced just before.
        // Each removal shifts the members behind it, so positions remembered for later keys have
        // to follow.
        for (int i = 1; i < 200; i += 7)
            EXPECT_TRUE(object.Remove("k" + std::to_string(i)));
        for (int i = 0; i < 200; ++i)
        {
            JsonValue value;
            // The same rule as the removal loop: 15 % 7 is 1, so k15 is gone although it was
            // replaced, while 9 % 7 is 2, so k9 is still there and holds -9.
            bool removed = i % 7 == 1;
            ASSERT_EQ(object.TryGetValue("k" + std::to_string(i), value), !removed) << i;
            if (!removed)
            {
                EXPECT_EQ(value, JsonValue(i % 3 == 0 ? -i : i)) << i;
            }
        }
        // Neither 0 nor 199 leaves a remainder of 1 when divided by 7, so both ends survive. k0
        // was also replaced and must still come first.
        EXPECT_EQ(object.Members().front().first, "k0");
        EXPECT_EQ(object.Members().back().first, "k199");
    }

    TEST(JsonObjectTest, IgnoreCaseComparison)
    {
        JsonObject object(JsonKeyComparison::OrdinalIgnoreCase);
        for (int i = 0; i < 20; ++i)
            object.Add("Key" + std::to_string(i), i);
        // The comparison chosen at construction governs both directions: "KEY7" finds "Key7", and
        // adding "kEy3" counts as a duplicate of "Key3".
        EXPECT_EQ(object.Get("KEY7"), JsonValue(7));
        EXPECT_THROW(object.Add("kEy3", 0), Engine::ArgumentException);
    }

    TEST(JsonLibraryTest, DecodeEscapes)
    {
        // A backslash pair is decoded only when more text follows it: "a\nb" gets a line break,
        // but "ab\n" ends in the pair and yields "abn". That is why several rows carry a trailing
        // space or "!". For a letter it does not decode, f and x here, only the backslash is
        // dropped. The reader differs on this: it does turn \f into a form feed.
        const std::pair<std::string, std::string> cases[] = {
            {"a\\nb", "a\nb"},  {"ab\\n", "abn"}, {"\\x41", "x41"}, {"\\t\\\"\\\\ ", "\t\"\\ "}, {"\\b\\r!", "\b\r!"},
            {"\\f\\/!", "f/!"}, {"", ""},         {"\\", ""},       {"plain", "plain"},
        };
        for (const auto& [text, expected] : cases)
            EXPECT_EQ(JsonLibrary::DecodeEscapes(text), expected) << text;
    }

    // ---- reader

    namespace
    {
        struct ReadCase
        {
            std::string Text;
            // When this is false, Written is not looked at and stays empty.
            bool Success;
            // The value written back, when the read succeeds.
            std::string Written;
        };
    } // namespace

    TEST(JsonReaderTest, ReadsAndRejectsAsDocumented)
    {
        // Commas are optional and may repeat, but the colon and the closing brackets are required.
        // Reading stops after the first complete value, so "123abc" gives 123. Digits without a
        // point or exponent must fit a signed 64-bit integer and do not fall back to a float; for
        // floats, 1e400 fails while 1e-400 becomes 0. A surrogate pair joins into one character:
        // d83d and de00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, four bytes in UTF-8, and
        // either half alone fails. An unknown escape such as \q disappears along with its letter.
        const ReadCase cases[] = {
            {"", false, ""},
            {" \t\r\n ", false, ""},
            {R"({"a":1,"a":2})", true, R"({"a":2})"},
            {R"({,"a":1,,"b":2,})", true, R"({"a":1,"b":2})"},
            {R"({"a":1 "b":2})", true, R"({"a":1,"b":2})"},
            {"[1 2,,3,]", true, "[1,2,3]"},
            {"[,]", true, "[]"},
            {R"({"a" 1})", false, ""},
            {"[1,2", false, ""},
            {R"({"a":1)", false, ""},
            {R"({"a":)", false, ""},
            {"[}", false, ""},
            {"123abc", true, "123"},
            {"1.5e3", true, "1500"},
            {"-0.25", true, "-0.25"},
            {"1E-2", true, "0.01"},
            {"12", true, "12"},
            {"9223372036854775807", true, "9223372036854775807"},
            {"9223372036854775808", false, ""},
            {"-9223372036854775808", true, "-9223372036854775808"},
            {"-9223372036854775809", false, ""},
            {"-", false, ""},
            {"1-2", false, ""},
            {"--1", false, ""},
            {"5-", true, "-5"},
            {"1e400", false, ""},
            {"1e-400", true, "0"},
            {"+1", false, ""},
            {R"({5":1})", true, R"({"":1})"},
            {R"({x":1})", false, ""},
            {R"("\ud83d\ude00")", true, "\"\xF0\x9F\x98\x80\""},
            {R"("\ud83d")", false, ""},
            {R"("\ud83dx123456")", false, ""},
            {R"("\ud83d\u0041")", false, ""},
            {R"("\ude00")", false, ""},
            {R"("\u00e9\u20AC")", true, "\"\xC3\xA9\xE2\x82\xAC\""},
            {R"("\u 41 ")", true, "\"A\""},
            {R"("\u00g1")", false, ""},
            {R"("\u12")", false, ""},
            {R"("a\qb")", true, R"("ab")"},
            {R"("\/\b\f\n\r\t\"\\")", true, R"("/\b\f\n\r\t\"\\")"},
            {R"("abc)", false, ""},
            {R"("abc\)", false, ""},
            {"truex", true, "true"},
            {"false", true, "false"},
            {"null", true, "null"},
            {"nul", false, ""},
            {"tru", false, ""},
            {"  [ true , false , null ]  trailing", true, "[true,false,null]"},
            {R"({"n":{"m":[{}]}})", true, R"({"n":{"m":[{}]}})"},
        };
        for (const auto& c : cases)
        {
            // The value starts as 7 so that the null check after a failed read proves the reader
            // overwrote it and did not merely leave it alone.
            JsonValue value(7);
            std::string error;
            bool success = JsonLibrary::TryDeserializeObject(c.Text, value, &error);
            EXPECT_EQ(success, c.Success) << c.Text;
            // Both flags are needed: a read that succeeds against expectation has already been
            // reported and has no Written text to compare with.
            if (success && c.Success)
            {
                EXPECT_EQ(Write(value), c.Written) << c.Text;
            }
            if (!success)
            {
                EXPECT_TRUE(value.IsNull()) << c.Text;
                EXPECT_FALSE(error.empty()) << c.Text;
            }
        }
    }

    TEST(JsonReaderTest, NumbersKeepTheirKinds)
    {
        EXPECT_EQ(JsonLibrary::DeserializeObject("12").Kind(), JsonKind::Integer);
        EXPECT_EQ(JsonLibrary::DeserializeObject("12").AsInt64(), 12);
        // The spelling decides the kind, not the value: 1.5e3 equals the whole number 1500 and is
        // still a Float, because it has a point and an exponent.
        EXPECT_EQ(JsonLibrary::DeserializeObject("1.5e3").Kind(), JsonKind::Float);
        EXPECT_EQ(JsonLibrary::DeserializeObject("1.5e3").AsDouble(), 1500.0);
        // A point with no digits after it is accepted.
        EXPECT_EQ(JsonLibrary::DeserializeObject("2.").AsDouble(), 2.0);
    }

    TEST(JsonReaderTest, ANullTextIsANullValue)
    {
        JsonValue value(1);
        // The cast selects the overload that takes a pointer. A null pointer reads successfully as
        // null, whereas an empty string is an error, as the first row of the read cases shows.
        EXPECT_TRUE(JsonLibrary::TryDeserializeObject(static_cast<const std::string*>(nullptr), value));
        EXPECT_TRUE(value.IsNull());
    }

    TEST(JsonReaderTest, TheThrowingFormNamesTheFault)
    {
        // A try block is used instead of EXPECT_THROW because the message itself has to be
        // examined.
        try
        {
            JsonLibrary::DeserializeObject(R"({"a" 1})");
            FAIL() << "no error";
        }
        catch (const JsonSerializationException& error)
        {
            EXPECT_NE(std::string(error.what()).find("colon"), std::string::npos) << error.what();
            // In {"a" 1} the 1 that stands where the colon belongs is the sixth byte, counting the
            // brace as the first.
            EXPECT_NE(std::string(error.what()).find("byte 6"), std::string::npos) << error.what();
        }
    }

    // A hundred thousand levels would overflow the stack of a recursive reader; the reader stops at its
    // depth limit with a clear error instead.
    TEST(JsonReaderTest, DeepNestingFailsWithAClearError)
    {
        // Arrays and objects are tried separately, so the limit has to hold for both kinds of
        // nesting.
        for (std::string open : {"[", "{\"a\":"})
        {
            std::string text;
            for (int i = 0; i < 100000; ++i)
                text += open;
            JsonValue value;
            std::string error;
            EXPECT_FALSE(JsonLibrary::TryDeserializeObject(text, value, &error));
            // The text is never closed, so it would fail to read in any case. Only the message
            // shows that the depth limit stopped it and not the missing brackets.
            EXPECT_NE(error.find("nested too deeply"), std::string::npos) << error;
            EXPECT_THROW(JsonLibrary::DeserializeObject(text), JsonSerializationException);
        }
        // Exactly MaxDepth nested arrays, the innermost one empty, must still be read; one more
        // pair of brackets around them must fail. This pins the limit from both sides.
        std::string limit(JsonLibrary::MaxDepth, '[');
        limit += std::string(JsonLibrary::MaxDepth, ']');
        JsonValue value;
        EXPECT_TRUE(JsonLibrary::TryDeserializeObject(limit, value));
        EXPECT_FALSE(JsonLibrary::TryDeserializeObject("[" + limit + "]", value));
    }

    // Every kind the reader makes comes back from the writer's text unchanged.
    TEST(JsonReaderTest, WriterAndReaderRoundTripEveryKind)
    {
        // The space after \x01 in "text" is needed: a hex escape in C++ takes every hex digit that
        // follows, so it would otherwise swallow the "caf". The floats include the largest double
        // and the smallest one above zero, where losing a single digit in the text would change
        // the value read back.
        auto original = Object({
            {"null", JsonValue()},
            {"true", true},
            {"false", false},
            {"text", "quote \" back \\ tab \t line \n ret \r ff \f bs \b ctl \x01 caf\xC3\xA9 \xF0\x9F\x98\x80 /"},
            {"empty", ""},
            {"max", std::numeric_limits<std::int64_t>::max()},
            {"min", std::numeric_limits<std::int64_t>::min()},
            {"zero", std::int64_t{0}},
            {"tenth", 0.1},
            {"large", 1.7976931348623157e308},
            {"tiny", 4.9406564584124654e-324},
            {"negative", -2.5},
            {"object", JsonValue(Object({{"inner", JsonValue(Array({}))}}))},
            {"array",
             JsonValue(Array({std::int64_t{1}, "two", JsonValue(Object({})), JsonValue(Array({JsonValue()}))}))},
        });
        std::string text = Write(JsonValue(original));
        JsonValue read = JsonLibrary::DeserializeObject(text);
        ASSERT_EQ(read.Kind(), JsonKind::Object);
        EXPECT_EQ(read, JsonValue(original)) << text;
        // Writing the value a second time also catches a change in member order or number spelling
        // that a comparison of values might let through.
        EXPECT_EQ(Write(read), text);
        // A whole float is written without a point and so comes back as an integer of the same value.
        EXPECT_EQ(JsonLibrary::DeserializeObject(Write(JsonValue(3.0))), JsonValue(std::int64_t{3}));
        // One too large for the 64-bit integers keeps its exponent and comes back as the same float.
        for (double whole : {9223372036854775807.0, -9223372036854775808.0, 5.555555555555556e20})
            EXPECT_EQ(JsonLibrary::DeserializeObject(Write(JsonValue(whole))), JsonValue(whole)) << whole;
    }

    // Small objects find repeated names among the members read so far, large ones through their index:
    // both keep the last value at the first position.
    TEST(JsonReaderTest, RepeatedNamesInSmallAndLargeObjects)
    {
        // The counts lie on both sides of the switch from scanning the members to using the index.
        for (int count : {3, 33, 100})
        {
            std::string text = "{";
            for (int i = 0; i < count; ++i)
                text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
            // Every member from the loop ends in a comma, so the repeats can follow directly. For
            // a count of 3 the text is {"k0":0,"k1":1,"k2":2,"k1":"again","k2":[]}, and the object
            // must still have 3 members.
            text += "\"k1\":\"again\",\"k" + std::to_string(count - 1) + "\":[]}";
            JsonValue value = JsonLibrary::DeserializeObject(text);
            // The reference is good only as long as value keeps the object alive, so value must
            // stay in scope for the checks below.
            const JsonObject& object = *value.AsObject();
            ASSERT_EQ(object.Count(), count) << count;
            // Looking up by position and then by name checks that the member list and the key
            // look-up agree on where the replaced value is.
            EXPECT_EQ(object.At(1), JsonValue("again")) << count;
            EXPECT_EQ(object.Get("k1"), JsonValue("again")) << count;
            EXPECT_EQ(object.At(count - 1).Kind(), JsonKind::Array) << count;
            EXPECT_EQ(object.Get("k0"), JsonValue(std::int64_t{0})) << count;
        }
    }

    TEST(JsonWriterTest, TheCurrentStrategyServesCallsWithoutOne)
    {
        JsonValue value(JsonObjectRef{std::make_shared<Unmappable>(), UnmappableType()});
        EXPECT_EQ(JsonLibrary::SerializeObject(value), std::optional<std::string>("{}"));
        RefusingStrategy refusing;
        // The setting outlives this call and refers to a local object, so it has to be reset
        // before the test ends or later tests would use a destroyed strategy. The checks up to the
        // reset are EXPECTs, so a failing one does not skip it.
        JsonLibrary::CurrentStrategy(&refusing);
        EXPECT_EQ(&JsonLibrary::CurrentStrategy(), &refusing);
        EXPECT_FALSE(JsonLibrary::SerializeObject(value).has_value());
        // Passing null brings back the default strategy and does not leave the library without
        // one; the address check below confirms that it is the shared default instance.
        JsonLibrary::CurrentStrategy(nullptr);
        EXPECT_EQ(&JsonLibrary::CurrentStrategy(), &MemberMappingStrategy::Default());
        EXPECT_EQ(JsonLibrary::SerializeObject(value), std::optional<std::string>("{}"));
    }
} // namespace JsonLibraryTests
