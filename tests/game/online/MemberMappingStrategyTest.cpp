// The JSON object mapping: records of registered types to and from JSON.
#include "game/online/MemberMappingStrategy.h"

#include "engine/serialization/DateTime.h"
#include "engine/serialization/Guid.h"
#include "engine/serialization/TypeRegistration.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <optional>
#include <thread>
#include <vector>

namespace MemberMappingStrategyTests
{
    using namespace Game;

    namespace MappingTests
    {
        // The numbers leave a gap, so 3 can only be Blue's own value and not its position among
        // the enumerators, which would be 1.
        enum class Tint : std::int32_t
        {
            Red = 1,
            Blue = 3,
        };

        // A registered type nested in another: Record holds it as Child, so reading or writing a
        // Record has to go one level deeper through the same mapping.
        struct Inner
        {
            std::int32_t Level = 0;
            std::string Label;
        };

        // Holds the kinds of member the tests send through JSON: whole and fractional numbers,
        // text, optionals, an enumeration, containers, a nested type, a Guid and a date. Several
        // defaults differ from zero so that an untouched member can be told from a cleared one: b
        // is still 2 after reading JSON that has no "b".
        struct Record
        {
            // Written through a getter and a setter ("A"), then the plain members.
            std::int32_t hidden = 10;
            std::int32_t b = 2;
            std::string Name = "unnamed";
            std::int64_t Big = 0;
            double Ratio = 0.5;
            std::optional<std::int32_t> Maybe;
            Tint Colour = Tint::Red;
            std::vector<std::int32_t> Numbers;
            std::map<std::string, std::int32_t> Counts;
            Inner Child;
            Engine::Guid Id;
            std::optional<Engine::Guid> MaybeId;
            Engine::DateTime When;
            std::uint8_t Small = 0;
            // Read through a getter only: never written by the reader.
            std::int32_t Fixed = 99;
            // A getter and then a data member under the same name: the later one serves.
            std::int32_t Shared = 5;
        };

        // Adds a single member of its own, enough to show where inherited members stand in
        // relation to it.
        struct Derived : Record
        {
            bool Extra = false;
        };

        void Register()
        {
            // A function-local static is initialised once, so the lambda runs on the first call
            // and later calls pass straight through. SetUp calls this before each test, and
            // without the static the same type names would be registered again.
            static bool done = []
            {
                JsonReflection::EnsureTypes();
                // The names given here are what lets the reader accept "Blue" in JSON. The writer
                // does not use them: it puts out the number 3.
                Engine::TypeRegistration<Tint>("MappingTests::Tint")
                    .Members({{"Red", Tint::Red}, {"Blue", Tint::Blue}});
                Engine::TypeRegistration<Inner>("MappingTests::Inner")
                    .Property("Level", &Inner::Level)
                    .Property("Label", &Inner::Label);
                // The order of these calls is the order of the members in the JSON text, which one
                // test compares as a whole, so moving a line here changes the expected text. "A"
                // is the JSON name of the member hidden. A null setter makes "Fixed" read-only.
                // "Shared" is registered twice, and its first getter returns -1 so that a written
                // 5 proves the second registration is in use.
                Engine::TypeRegistration<Record>("MappingTests::Record")
                    .Property<std::int32_t>(
                        "A", [](const Record& r) { return r.hidden; },
                        [](Record& r, const std::int32_t& v) { r.hidden = v; })
                    .Property("b", &Record::b)
                    .Property("Name", &Record::Name)
                    .Property("Big", &Record::Big)
                    .Property("Ratio", &Record::Ratio)
                    .Property("Maybe", &Record::Maybe)
                    .Property("Colour", &Record::Colour)
                    .Property("Numbers", &Record::Numbers)
                    .Property("Counts", &Record::Counts)
                    .Property("Child", &Record::Child)
                    .Property("Id", &Record::Id)
                    .Property("MaybeId", &Record::MaybeId)
                    .Property("When", &Record::When)
                    .Property("Small", &Record::Small)
                    .Property<std::int32_t>(
                        "Fixed", [](const Record& r) { return r.Fixed; }, nullptr)
                    .Property<std::int32_t>(
                        "Shared", [](const Record&) { return -1; }, nullptr)
                    .Property("Shared", &Record::Shared);
                // Naming Record as the base brings its registered members into Derived; only Extra
                // has to be listed here.
                Engine::TypeRegistration<Derived>("MappingTests::Derived")
                    .Base<Record>()
                    .Property("Extra", &Derived::Extra);
                // Containers are registered one concrete type at a time, so a test that reads into
                // another element or key type needs its own line here. The map with integer keys
                // is listed as well, although reading a JSON object into it is expected to throw.
                JsonReflection::RegisterContainer<std::vector<std::int32_t>>();
                JsonReflection::RegisterContainer<std::vector<std::int64_t>>();
                JsonReflection::RegisterContainer<std::vector<std::vector<std::string>>>();
                JsonReflection::RegisterContainer<std::map<std::string, std::int32_t>>();
                JsonReflection::RegisterContainer<std::map<std::int32_t, std::int32_t>>();
                JsonReflection::RegisterContainer<std::optional<std::int32_t>>();
                JsonReflection::RegisterContainer<std::optional<Engine::Guid>>();
                return true;
            }();
            (void)done;
        }

        // Boxes a record together with its registered type, the form in which SerializeObject
        // takes it.
        JsonValue Ref(const Record& record)
        {
            return JsonReflection::BoxTyped(record);
        }

        // Counts the conversions that reach it.
        class CountingStrategy : public MemberMappingStrategy
        {
        public:
            // Counts first and converts afterwards, so a conversion that throws is counted too.
            // The work itself goes to the base class, which keeps the results the same as those of
            // a plain MemberMappingStrategy.
            JsonValue DeserializeObject(const JsonValue& value, Engine::Type type) override
            {
                ++Calls;
                return MemberMappingStrategy::DeserializeObject(value, type);
            }
            // A plain int without locking, so one instance belongs to one thread.
            int Calls = 0;
        };
    } // namespace MappingTests

    using namespace MappingTests;

    class MemberMappingStrategyTest : public ::testing::Test
    {
    protected:
        // The types must be known before a test body asks for them with RequireType or boxes a
        // value.
        void SetUp() override { Register(); }
    };

    TEST_F(MemberMappingStrategyTest, WritesTheRegisteredMembersInOrder)
    {
        // MaybeId is left unset on purpose: an empty optional must appear as null and not be left
        // out.
        Record record;
        record.hidden = 1;
        record.Numbers = {4, 5};
        record.Counts = {{"x", 1}};
        record.Child = {3, "c"};
        record.Colour = Tint::Blue;
        record.Maybe = 8;
        record.Id = Engine::Guid::Parse("00112233-4455-6677-8899-aabbccddeeff");
        // A tick is a ten-millionth of a second, so 5000000 ticks past the epoch are half a
        // second. The text ends in ".5Z": trailing zeros of the fraction are dropped.
        record.When = Engine::DateTime(Engine::DateTime::UnixEpochTicks + 5000000, Engine::DateTimeKind::Utc);
        // The largest value of the type. It must come out as the number 255, although std::uint8_t
        // is a character type in C++.
        record.Small = 255;
        auto text = JsonLibrary::SerializeObject(Ref(record));
        ASSERT_TRUE(text.has_value());
        // Comparing the whole text fixes the member order, the absence of spaces and the single
        // appearance of "Shared" all at once.
        EXPECT_EQ(*text,
                  R"({"A":1,"b":2,"Name":"unnamed","Big":0,"Ratio":0.5,"Maybe":8,"Colour":3,"Numbers":[4,5],)"
                  R"("Counts":{"x":1},"Child":{"Level":3,"Label":"c"},"Id":"00112233-4455-6677-8899-aabbccddeeff",)"
                  R"("MaybeId":null,"When":"1970-01-01T00:00:00.5Z","Small":255,"Fixed":99,"Shared":5})");
    }

    TEST_F(MemberMappingStrategyTest, AnEnumerationValueIsWrittenAsAFloat)
    {
        JsonValue converted;
        MemberMappingStrategy strategy;
        // The return value tells whether the strategy converted the value; the result itself
        // arrives through the second argument.
        ASSERT_TRUE(strategy.TrySerializeNonPrimitiveObject(JsonReflection::BoxTyped(Tint::Blue), converted));
        // The converted value is a double, yet in the full text of a record it reads 3 and not
        // 3.0.
        EXPECT_EQ(converted, JsonValue(3.0));
    }

    TEST_F(MemberMappingStrategyTest, InheritedMembersComeFirst)
    {
        Derived derived;
        derived.Extra = true;
        auto text = JsonLibrary::SerializeObject(JsonReflection::BoxTyped(derived));
        ASSERT_TRUE(text.has_value());
        // The five characters {"A": open the text, so Record's first member comes before anything
        // of Derived.
        EXPECT_EQ(text->substr(0, 5), R"({"A":)");
        // The last 13 characters are the member Extra and the closing brace, so nothing follows
        // the derived type's own member.
        EXPECT_EQ(text->substr(text->size() - 13), R"("Extra":true})");
    }

    TEST_F(MemberMappingStrategyTest, ReadsMembersAndLeavesTheRest)
    {
        // Besides ordinary members the text holds a name nobody registered, whose array must be
        // skipped without an error, a whole number for the double Ratio, and a value for the
        // read-only Fixed.
        Record record = DeserializeJson<Record>(
            R"({"A":7,"Name":"n","Unknown":[1,2],"Big":12345678901234,"Ratio":2,"Maybe":5,"Numbers":[1,2,3],)"
            R"("Counts":{"p":1,"q":2},"Child":{"Level":4},"Fixed":1,"Shared":6,"Small":200.5,"When":"2026-12-18T08:30:00.25+01:00"})");
        EXPECT_EQ(record.hidden, 7);
        EXPECT_EQ(record.b, 2); // missing in the JSON: keeps its constructed value
        EXPECT_EQ(record.Name, "n");
        // Far beyond the range of 32 bits, so a detour through a 32-bit integer would show here.
        EXPECT_EQ(record.Big, 12345678901234);
        EXPECT_EQ(record.Ratio, 2.0);
        EXPECT_EQ(record.Maybe, std::optional<std::int32_t>(5));
        EXPECT_EQ(record.Numbers, (std::vector<std::int32_t>{1, 2, 3}));
        EXPECT_EQ(record.Counts, (std::map<std::string, std::int32_t>{{"p", 1}, {"q", 2}}));
        EXPECT_EQ(record.Child.Level, 4);
        // The nested object names only Level, so Label stays as an Inner is constructed.
        EXPECT_EQ(record.Child.Label, "");
        EXPECT_EQ(record.Fixed, 99); // read-only
        EXPECT_EQ(record.Shared, 6);
        EXPECT_EQ(record.Small, 200); // halves round to even
        // 08:30 at an offset of +01:00 is 07:30 in universal time. The offset is applied while
        // reading, and the ticks kept are universal.
        EXPECT_EQ(MemberMappingStrategy::FormatDate(record.When.Ticks()), "2026-12-18T07:30:00.25Z");
    }

    // Enumeration values are written as numbers; reading them back must give the value again.
    TEST_F(MemberMappingStrategyTest, EnumerationValuesReadBackFromTheirNumbersAndNames)
    {
        // Red is the default, so finding Blue after the round trip proves that the member was
        // really read.
        Record written;
        written.Colour = Tint::Blue;
        auto text = JsonLibrary::SerializeObject(Ref(written));
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(DeserializeJson<Record>(*text).Colour, Tint::Blue);
        EXPECT_EQ(DeserializeJson<Record>(R"({"Colour":"Blue"})").Colour, Tint::Blue);
    }

    TEST_F(MemberMappingStrategyTest, NumbersConvertToTheTargetType)
    {
        // The strategy is called directly here, without the parser, so that the converted value
        // can be compared together with its number type.
        MemberMappingStrategy strategy;
        JsonValue five(std::int64_t{5});
        EXPECT_EQ(strategy.DeserializeObject(five, Engine::RequireType<std::int32_t>()), JsonValue(std::int32_t{5}));
        // For an optional target the result is the plain contained value, not a boxed optional.
        EXPECT_EQ(strategy.DeserializeObject(five, Engine::RequireType<std::optional<std::int32_t>>()),
                  JsonValue(std::int32_t{5}));
        EXPECT_EQ(strategy.DeserializeObject(five, Engine::RequireType<std::int64_t>()), five);
        EXPECT_EQ(strategy.DeserializeObject(JsonValue(2.5), Engine::RequireType<double>()), JsonValue(2.5));
        EXPECT_EQ(strategy.DeserializeObject(JsonValue(2.5), Engine::RequireType<float>()), JsonValue(2.5f));
        // 3.5 lies midway between 3 and 4 and goes to 4, the even one. The same rule takes 200.5
        // down to 200 in the test that reads a record.
        EXPECT_EQ(strategy.DeserializeObject(JsonValue(3.5), Engine::RequireType<std::int32_t>()),
                  JsonValue(std::int32_t{4}));
        EXPECT_EQ(strategy.DeserializeObject(JsonValue(true), Engine::RequireType<bool>()), JsonValue(true));
        // The range is checked before narrowing: 300 does not fit into 8 bits and must throw
        // instead of wrapping round to 44.
        EXPECT_THROW(strategy.DeserializeObject(JsonValue(std::int64_t{300}), Engine::RequireType<std::uint8_t>()),
                     Engine::OverflowException);
        // A negative number for an unsigned target throws as well; a bare cast would turn -1 into
        // 4294967295.
        EXPECT_THROW(strategy.DeserializeObject(JsonValue(std::int64_t{-1}), Engine::RequireType<std::uint32_t>()),
                     Engine::OverflowException);
        // The largest 64-bit integer is about 9.2e18, so 1e20 is out of range even for the widest
        // target.
        EXPECT_THROW(strategy.DeserializeObject(JsonValue(1e20), Engine::RequireType<std::int64_t>()),
                     Engine::OverflowException);
    }

    TEST_F(MemberMappingStrategyTest, ArraysFillVectorsAndNothingElse)
    {
        MemberMappingStrategy strategy;
        JsonValue array = JsonLibrary::DeserializeObject("[1,2,3]");
        JsonValue ints = strategy.DeserializeObject(array, Engine::RequireType<std::vector<std::int32_t>>());
        // The vector comes back as an object reference. The static_cast checks nothing, so the
        // type named here must be the very one passed to RequireType above.
        EXPECT_EQ(*static_cast<const std::vector<std::int32_t>*>(ints.AsObjectRef().Object.get()),
                  (std::vector<std::int32_t>{1, 2, 3}));
        EXPECT_EQ(DeserializeJson<std::vector<std::int64_t>>("[1,2,3]"), (std::vector<std::int64_t>{1, 2, 3}));
        // Inner arrays are converted by the same rules, and an empty one keeps its place as an
        // empty vector.
        EXPECT_EQ(DeserializeJson<std::vector<std::vector<std::string>>>(R"([["a"],[],["b","c"]])"),
                  (std::vector<std::vector<std::string>>{{"a"}, {}, {"b", "c"}}));
        // An array for a target that is not a container gives a null value and no exception, so a
        // caller has to test for null.
        EXPECT_TRUE(strategy.DeserializeObject(array, Engine::RequireType<Record>()).IsNull());
        EXPECT_TRUE(strategy.DeserializeObject(array, Engine::RequireType<std::int32_t>()).IsNull());
    }

    TEST_F(MemberMappingStrategyTest, GuidsFromEmptyAndNullTexts)
    {
        MemberMappingStrategy strategy;
        // The same text is converted for two targets: a plain Guid becomes the default one, while
        // the optional Guid further down becomes null.
        JsonValue zero = strategy.DeserializeObject(JsonValue(""), Engine::RequireType<Engine::Guid>());
        EXPECT_EQ(*static_cast<const Engine::Guid*>(zero.AsObjectRef().Object.get()), Engine::Guid());
        EXPECT_TRUE(
            strategy.DeserializeObject(JsonValue(""), Engine::RequireType<std::optional<Engine::Guid>>()).IsNull());
        EXPECT_EQ(DeserializeJson<Record>(R"({"Id":null,"MaybeId":""})").MaybeId, std::nullopt);
        // The expected value is parsed from digits without hyphens, so Parse has to accept both
        // notations.
        EXPECT_EQ(DeserializeJson<Record>(R"({"MaybeId":"00112233-4455-6677-8899-aabbccddeeff"})").MaybeId,
                  Engine::Guid::Parse("00112233445566778899aabbccddeeff"));
    }

    TEST_F(MemberMappingStrategyTest, TheParsedValueOfTheTargetsOwnKindSkipsTheStrategy)
    {
        CountingStrategy strategy;
        // The parser already yields an array, which is what the target asks for, so the value is
        // returned without calling the strategy. The inner values are not converted either.
        JsonValue array = JsonLibrary::DeserializeObject("[1,{}]", Engine::RequireType<JsonArray>(), &strategy);
        EXPECT_EQ(array.Kind(), JsonKind::Array);
        EXPECT_EQ(array.AsArray()->Count(), 2);
        // AnyType accepts whatever kind was parsed, here an object.
        JsonValue any = JsonLibrary::DeserializeObject(R"({"a":1})", JsonReflection::AnyType(), &strategy);
        EXPECT_EQ(any.Kind(), JsonKind::Object);
        EXPECT_EQ(JsonLibrary::DeserializeObject("\"t\"", Engine::RequireType<std::string>(), &strategy),
                  JsonValue("t"));
        EXPECT_EQ(strategy.Calls, 0);
        // A number for an int32 target does need converting, which makes this the first call that
        // is counted.
        JsonLibrary::DeserializeObject("7", Engine::RequireType<std::int32_t>(), &strategy);
        EXPECT_EQ(strategy.Calls, 1);
        // With a null type the parsed value is returned as it is. Calling the strategy itself with
        // a null type is an error, as the next test shows.
        EXPECT_TRUE(JsonLibrary::DeserializeObject("[]", nullptr).AsArray());
    }

    TEST_F(MemberMappingStrategyTest, BadValuesRaiseErrors)
    {
        MemberMappingStrategy strategy;
        EXPECT_THROW(strategy.DeserializeObject(JsonValue(1), nullptr), Engine::ArgumentNullException);
        // The kind of exception tells the cause: text that cannot be read as the target's format
        // raises FormatException, a value of an unsuitable kind raises InvalidCastException.
        EXPECT_THROW(DeserializeJson<Record>(R"({"b":"seven"})"), Engine::FormatException);
        EXPECT_THROW(DeserializeJson<Record>(R"({"When":"yesterday"})"), Engine::FormatException);
        // Well formed, but 2026 is not a leap year, so the day does not exist. The same day in
        // 2024 is accepted in the date test below.
        EXPECT_THROW(DeserializeJson<Record>(R"({"When":"2026-02-29T00:00:00Z"})"), Engine::FormatException);
        // A number is not turned into text for a string member.
        EXPECT_THROW(DeserializeJson<Record>(R"({"Name":12})"), Engine::InvalidCastException);
        EXPECT_THROW(DeserializeJson<Record>(R"({"b":""})"), Engine::InvalidCastException);
        using IntMap = std::map<std::int32_t, std::int32_t>;
        // Member names in JSON are text, and they are not converted to integer keys.
        EXPECT_THROW(DeserializeJson<IntMap>(R"({"1":2})"), Engine::InvalidCastException);
        // The text breaks off after the colon, so the parser raises its own exception before any
        // member is mapped.
        EXPECT_THROW(DeserializeJson<Record>(R"({"b":)"), JsonSerializationException);
        // The output parameter needs an object to refer to; the temporary unique_ptr keeps one
        // alive until the end of the full expression.
        EXPECT_THROW(strategy.TrySerializeUnknownTypes(JsonValue(), *std::make_unique<JsonValue>()),
                     Engine::ArgumentNullException);
    }

    TEST_F(MemberMappingStrategyTest, DatesRoundTripInUniversalTime)
    {
        // Each pair holds a text and what is written after parsing it. In the third, 23:59:59.5 at
        // -02:30 is two and a half hours later in universal time, which carries it past the leap
        // day into March. A text without an offset counts as universal. The first and last years
        // test the ends of the range, and seven decimals reach down to a single tick.
        const std::pair<std::string, std::string> cases[] = {
            {"2026-12-18T08:30:00Z", "2026-12-18T08:30:00Z"},
            {"2026-12-18T08:30:00.1234567Z", "2026-12-18T08:30:00.1234567Z"},
            {"2024-02-29T23:59:59.5-02:30", "2024-03-01T02:29:59.5Z"},
            {"0001-01-01T00:00:00", "0001-01-01T00:00:00Z"},
            {"9999-12-31T23:59:59.9999999Z", "9999-12-31T23:59:59.9999999Z"},
        };
        for (const auto& [text, written] : cases)
            EXPECT_EQ(MemberMappingStrategy::FormatDate(MemberMappingStrategy::ParseDate(text)), written) << text;
        // The two clocks are read one after the other, so they name nearly the same moment, once
        // in local and once in universal time. Writing the local one must convert it; left as it
        // was, it would be off by the zone's offset.
        Engine::DateTime local = Engine::DateTime::Now();
        Engine::DateTime universal = Engine::DateTime::UtcNow();
        JsonValue converted;
        MemberMappingStrategy strategy;
        ASSERT_TRUE(strategy.TrySerializeNonPrimitiveObject(JsonReflection::BoxTyped(local), converted));
        auto back = MemberMappingStrategy::ParseDate(converted.AsText());
        // A minute leaves ample room for the delay between the two readings and is still far
        // smaller than a time zone's offset.
        EXPECT_LT(std::abs(back - universal.Ticks()), 60 * Engine::DateTime::TicksPerSecond);
    }

    TEST_F(MemberMappingStrategyTest, CachesServeManyThreads)
    {
        // One strategy is shared by the four threads, so the caches behind it are filled and read
        // at the same time.
        MemberMappingStrategy strategy;
        std::atomic<int> good{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back(
                [&]
                {
                    // The record, the text and the parsed value are local to the round; only the
                    // strategy and the atomic counter are shared.
                    for (int i = 0; i < 50; ++i)
                    {
                        Record record;
                        record.b = i;
                        auto text = JsonLibrary::SerializeObject(Ref(record), strategy);
                        JsonValue parsed =
                            JsonLibrary::DeserializeObject(*text, Engine::RequireType<Record>(), &strategy);
                        // b holds the number of the round, so a result mixed up with that of
                        // another round does not count as good.
                        if (static_cast<const Record*>(parsed.AsObjectRef().Object.get())->b == i)
                            ++good;
                    }
                });
        // The threads hold references to the strategy and the counter, so they must end before
        // either goes out of scope and before the total is read.
        for (auto& thread : threads)
            thread.join();
        // Four threads with 50 rounds each make 200.
        EXPECT_EQ(good.load(), 200);
    }
} // namespace MemberMappingStrategyTests
