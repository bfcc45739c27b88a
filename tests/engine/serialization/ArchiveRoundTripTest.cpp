/*
 * Writes values through the binary and XML archives, reads them back and compares the results with
 * what went in. ExpectRoundTrip passes plain values through both formats, while the tests on
 * object graphs, lists and depth drive the archives by hand, since they check pointer identity,
 * exact bytes or exceptions. The binary form stores no field names, so its reads must follow the
 * order of the writes. Type registration and serializer options outlive a single test, so the
 * local types are registered once and a changed option is put back.
 */
#include "ArchiveTestSupport.h"
#include "TestTypes.h"

#include "engine/math/BoundingBox.h"
#include "engine/math/BoundingCircle.h"
#include "engine/math/BoundingRectangle.h"
#include "engine/math/BoundingSphere.h"
#include "engine/math/Interval.h"
#include "engine/core/Exceptions.h"
#include "engine/platform/GrowableList.h"
#include "engine/serialization/Guid.h"

#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace ArchiveRoundTripTests
{
    using namespace Engine;
    using namespace Tests;

    namespace
    {
        // Needs a T that can be value-initialized and compared with ==; a NaN would fail even if
        // kept exactly, since it never equals itself. Both targets start as T{}, so a sample that
        // differs from the default shows that the reader really filled it in.
        template <typename T> void ExpectRoundTrip(const T& value)
        {
            SCOPED_TRACE(TypeOf<T>()->FullName);
            std::string bytes = WriteBinary([&](WriteArchive& a) { a.Serialize("Value", value); });
            T binary{};
            ReadBinary(bytes, [&](ReadArchive& a) { a.Serialize("Value", binary); });
            EXPECT_TRUE(binary == value) << "binary";

            XmlWriteArchive writer("Root");
            writer.Serialize("Value", value);
            // The tree is turned into text and parsed again, so escaping and number formatting are
            // tested too, not just the nodes in memory.
            std::string text = XmlText(writer.Node());
            pugi::xml_document document;
            ASSERT_TRUE(document.load_string(text.c_str()));
            // The first child of the document is the Root element, the counterpart of
            // writer.Node(). The document owns the nodes the reader works on, so it has to stay
            // alive until the read is done.
            XmlReadArchive reader(document.first_child());
            T xml{};
            reader.Serialize("Value", xml);
            EXPECT_TRUE(xml == value) << text;
        }
    } // namespace

    TEST(ArchiveRoundTrip, Primitives)
    {
        ExpectRoundTrip(true);
        // The integers sit at the ends of their ranges, where a wrong width or sign shows: 255
        // taken as a signed byte would come back as -1.
        ExpectRoundTrip(std::int8_t{-128});
        ExpectRoundTrip(std::uint8_t{255});
        ExpectRoundTrip(std::int16_t{-32768});
        ExpectRoundTrip(std::uint16_t{65535});
        ExpectRoundTrip(std::int32_t{INT32_MIN});
        ExpectRoundTrip(std::uint32_t{UINT32_MAX});
        ExpectRoundTrip(std::int64_t{INT64_MIN});
        ExpectRoundTrip(std::uint64_t{UINT64_MAX});
        // The largest finite float, then the smallest positive one: both must survive the trip
        // through text.
        ExpectRoundTrip(3.4028235e38f);
        ExpectRoundTrip(1e-45f);
        ExpectRoundTrip(-0.1);
        ExpectRoundTrip(std::numeric_limits<double>::infinity());
        ExpectRoundTrip(char16_t{u'\u4e2d'});
        // Brackets, quotes and the ampersand have a meaning in XML and must come back unchanged;
        // the last two bytes are one character in UTF-8.
        ExpectRoundTrip(std::string("text with <xml> & \"quotes\" and \xc3\xa9"));
        ExpectRoundTrip(std::string());
        ExpectRoundTrip(Guid::Parse("00112233-4455-6677-8899-aabbccddeeff"));
    }

    TEST(ArchiveRoundTrip, EngineValueTypes)
    {
        ExpectRoundTrip(Color(std::uint8_t{255}, std::uint8_t{128}, std::uint8_t{0}, std::uint8_t{64}));
        ExpectRoundTrip(Color::White);
        ExpectRoundTrip(Point2(-1, 2));
        ExpectRoundTrip(Point3(1, -2, INT32_MAX));
        ExpectRoundTrip(Vector2(0.1f, -3));
        ExpectRoundTrip(Vector3(0.1f, -2, 1e20f));
        ExpectRoundTrip(Vector4(1, 2, 3, 4.5f));
        ExpectRoundTrip(Quaternion(0.5f, 0.5f, 0.5f, 0.5f));
        // Sixteen different values, so a swapped or shifted element cannot compare equal.
        ExpectRoundTrip(Matrix(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16));
        ExpectRoundTrip(Plane(0, 1, 0, -2.5f));
        ExpectRoundTrip(Rectangle(1, 2, 3, 4));
        ExpectRoundTrip(Box(1, 2, 3, 4, 5, 6));
        // The arguments run from high to low here and in the rectangle and box at the end;
        // whatever the constructors make of them has to come back equal.
        ExpectRoundTrip(Interval(2, 1));
        ExpectRoundTrip(BoundingCircle(1, 2, 3));
        ExpectRoundTrip(BoundingSphere(1, 2, 3, 4));
        ExpectRoundTrip(BoundingRectangle(4, 3, 2, 1));
        ExpectRoundTrip(BoundingBox(5, 5, 5, 1, 1, 1));
    }

    TEST(ArchiveRoundTrip, Containers)
    {
        RegisterTestTypes();
        ExpectRoundTrip(std::vector<std::int32_t>{1, -2, 3});
        ExpectRoundTrip(std::vector<std::string>{"a", "", "a"});
        ExpectRoundTrip(std::vector<Vector3>{Vector3(1, 2, 3), Vector3(4, 5, 6)});
        // The empty inner list stands between two filled ones, so a reader that skipped it or took
        // items from its neighbour would give a different result.
        ExpectRoundTrip(std::vector<std::vector<std::int32_t>>{{1}, {}, {2, 3}});
        // A key with a space cannot serve as an XML element name as it stands, so the XML form has
        // to cope with free text in keys.
        ExpectRoundTrip(std::map<std::string, std::int32_t>{{"a", 1}, {"two words", 2}, {"_x", 3}});
        ExpectRoundTrip(std::unordered_map<std::int32_t, std::string>{{1, "one"}, {-5, "minus five"}});
        ExpectRoundTrip(std::map<Mood, std::string>{{Mood::Happy, "h"}, {Mood::Calm, "c"}});
        ExpectRoundTrip(std::set<std::int32_t>{3, 1, 2});
        ExpectRoundTrip(std::unordered_set<std::string>{"x", "y"});
        ExpectRoundTrip(std::optional<std::int32_t>(5));
        ExpectRoundTrip(std::optional<Vector2>());
        ExpectRoundTrip(std::pair<std::string, float>("k", 2.5f));
        ExpectRoundTrip(Mood::Angry);
        ExpectRoundTrip(Access::All);
        ExpectRoundTrip(std::vector<Mood>{Mood::Calm, Mood::Happy});
    }

    TEST(ArchiveRoundTrip, SharedObjectsAndPolymorphism)
    {
        RegisterTestTypes();
        auto circle = std::make_shared<Circle>();
        circle->Layer = 2;
        circle->Radius = 1.5f;
        auto square = std::make_shared<Square>();
        square->Layer = 3;
        square->Side = 9;
        Drawing drawing;
        // The circle is held in three places, counting the favourite, and one slot is null, so a
        // single drawing covers sharing, two derived types and an empty entry.
        drawing.Shapes = {circle, square, circle, nullptr};
        drawing.Favourite = circle;

        // Used for both formats. The size and cast checks are fatal because the lines after them
        // index the list and follow the pointers; a failure leaves only this lambda.
        auto check = [&](const Drawing& back)
        {
            ASSERT_EQ(back.Shapes.size(), 4u);
            auto c = std::dynamic_pointer_cast<Circle>(back.Shapes[0]);
            ASSERT_TRUE(c);
            EXPECT_EQ(c->Radius, 1.5f);
            EXPECT_EQ(c->Layer, 2);
            auto s = std::dynamic_pointer_cast<Square>(back.Shapes[1]);
            ASSERT_TRUE(s);
            // The square is served by its base's serializer: only the layer travels.
            EXPECT_EQ(s->Layer, 3);
            // The 9 set above is not stored, so the new square keeps its initial 0.
            EXPECT_EQ(s->Side, 0);
            // Compares pointers, not contents: two equal circles at different addresses would
            // fail, so the reader has to hand out one object for the repeated entry.
            EXPECT_EQ(back.Shapes[2], back.Shapes[0]);
            EXPECT_EQ(back.Shapes[3], nullptr);
            EXPECT_EQ(back.Favourite, back.Shapes[0]);
        };

        std::string bytes = WriteBinary([&](WriteArchive& a) { a.Serialize("Drawing", drawing); });
        Drawing binary;
        ReadBinary(bytes, [&](ReadArchive& a) { a.Serialize("Drawing", binary); });
        check(binary);

        XmlWriteArchive writer("Root");
        writer.Serialize("Drawing", drawing);
        // Reads straight from the writer's nodes, without the detour through text, so the writer
        // has to outlive the reader.
        XmlReadArchive reader(writer.Node());
        Drawing xml;
        reader.Serialize("Drawing", xml);
        check(xml);
        EXPECT_STREQ(writer.Node().child("Drawing").child("Shapes").first_child().attribute("ObjectType").value(),
                     "Tests::Circle");
    }

    namespace
    {
        struct Part;

        struct Machine
        {
            std::string Name;
            std::vector<std::shared_ptr<Part>> Parts;
            void Serialize(ReadArchive& a);
            void Serialize(WriteArchive& a) const;
        };

        // Finds the machine it belongs to while it is being read.
        struct Part
        {
            std::int32_t Size = 0;
            // Non-owning and not stored: it is set during a read and is valid only as long as that
            // machine lives. In a part that was never read it stays null.
            Machine* ReadInto = nullptr;
            void Serialize(ReadArchive& a)
            {
                a.Serialize("Size", Size);
                // Searches the objects now being read for a Machine. With true, a missing one is
                // an InvalidOperationException, as the test below shows with a part read on its
                // own.
                ReadInto = a.FindEnclosingObject<Machine>(true);
            }
            void Serialize(WriteArchive& a) const { a.Serialize("Size", Size); }
        };

        // Defined after Part, because serializing the list needs the complete type. Both overloads
        // must keep the same order, Name and then Parts.
        void Machine::Serialize(ReadArchive& a)
        {
            a.Serialize("Name", Name);
            a.Serialize("Parts", Parts);
        }

        void Machine::Serialize(WriteArchive& a) const
        {
            a.Serialize("Name", Name);
            a.Serialize("Parts", Parts);
        }
    } // namespace

    TEST(ArchiveRoundTrip, EnclosingObjectsListsAndOptions)
    {
        // A static local is initialized once per process, so a repeated run of the test does not
        // register the types again.
        static bool registered = []
        {
            TypeRegistration<Machine>("Tests::Machine");
            TypeRegistration<Part>("Tests::Part");
            return true;
        }();
        (void)registered;
        auto machine = std::make_shared<Machine>();
        machine->Name = "m";
        machine->Parts = {std::make_shared<Part>(), std::make_shared<Part>()};
        machine->Parts[1]->Size = 4;
        std::string bytes = WriteBinary([&](WriteArchive& a) { a.Serialize(nullptr, machine); });
        std::shared_ptr<Machine> back;
        ReadBinary(bytes, [&](ReadArchive& a) { a.Serialize(nullptr, back); });
        ASSERT_TRUE(back);
        EXPECT_EQ(back->Parts[1]->Size, 4);
        // The part recorded this address while its machine was still being filled, so the machine
        // must be read in place, not into a temporary that is copied later.
        EXPECT_EQ(back->Parts[1]->ReadInto, back.get());
        // 0x13 is a header with id 1 and contents, and 0x08 is the size. No machine surrounds this
        // part, so the lookup in Part::Serialize throws.
        ReadBinary(FromBytes({0x13, 0x08}), [&](ReadArchive& a)
                   { EXPECT_THROW(a.Serialize<std::shared_ptr<Part>>(nullptr), InvalidOperationException); });

        GrowableList<Vector2> points{Vector2(1, 2), Vector2(3, 4)};
        std::string listBytes = WriteBinary([&](WriteArchive& a) { a.Serialize(nullptr, points); });
        // Starts longer than the stored list and with other values, so the count of 2 below shows
        // that reading replaces the old items instead of appending or overwriting just the front.
        GrowableList<Vector2> pointsBack{Vector2(9, 9), Vector2(9, 9), Vector2(9, 9)};
        ReadBinary(listBytes, [&](ReadArchive& a) { a.Serialize(nullptr, pointsBack); });
        ASSERT_EQ(pointsBack.Count(), 2);
        EXPECT_EQ(pointsBack[1], Vector2(3, 4));

        std::unordered_map<std::string, float> map{{"a", 1.5f}};
        std::string mapBytes = WriteBinary([&](WriteArchive& a) { a.SerializeDictionary(nullptr, map); });
        // One entry, the key as string number 1 with length 1, then 1.5f (0x3FC00000) with its low
        // byte first. A dictionary written this way has no object header.
        EXPECT_EQ(mapBytes, FromBytes({0x01, 0x01, 0x01, 'a', 0, 0, 0xC0, 0x3F}));
        ReadBinary(mapBytes,
                   [&](ReadArchive& a) { EXPECT_EQ((a.SerializeDictionary<std::string, float>(nullptr)), map); });

        // A type told not to track references is written in full each time, without header ids.
        SerializerCache::SetOptions(TypeOf<Part>(), false);
        auto part = std::make_shared<Part>();
        std::string untracked = WriteBinary(
            [&](WriteArchive& a) {
                a.Serialize(nullptr, std::vector<std::shared_ptr<Part>>{part, part});
            });
        // The options are shared by the whole process, so tracking is turned back on before the
        // check; otherwise later writes of parts would lose their ids.
        SerializerCache::SetOptions(TypeOf<Part>(), true);
        // 0x13 is the header of the vector itself, 0x02 the count, and each zero the Size of the
        // same part, written twice.
        EXPECT_EQ(untracked, FromBytes({0x13, 0x02, 0x00, 0x00}));
    }

    TEST(ArchiveRoundTrip, SettersAndAdders)
    {
        std::string bytes = WriteBinary(
            [](WriteArchive& a)
            {
                a.Serialize("Speed", 2.5f);
                a.SerializeCollection("Items", std::vector<std::string>{"x", "y"});
            });
        float speed = 0;
        std::vector<std::string> items;
        ReadBinary(bytes,
                   [&](ReadArchive& a)
                   {
                       a.Serialize<float>("Speed", [&](float v) { speed = v; });
                       // The added mark proves that each item passed through the callback on its
                       // way into the list.
                       a.SerializeCollection<std::string>("Items", [&](std::string s) { items.push_back(s + "!"); });
                   });
        EXPECT_EQ(speed, 2.5f);
        EXPECT_EQ(items, (std::vector<std::string>{"x!", "y!"}));
    }

    namespace
    {
        // Each link is serialized from within the one before it, so a chain of n links nests n
        // objects deep.
        struct Link
        {
            std::shared_ptr<Link> Next;
            void Serialize(ReadArchive& a) { a.Serialize("Next", Next); }
            void Serialize(WriteArchive& a) const { a.Serialize("Next", Next); }
        };

        // Builds from the tail: each new link points at the chain so far and becomes the head. A
        // length of 0 gives null.
        std::shared_ptr<Link> MakeChain(int length)
        {
            std::shared_ptr<Link> head;
            for (int i = 0; i < length; ++i)
            {
                auto link = std::make_shared<Link>();
                link->Next = head;
                head = link;
            }
            return head;
        }

        int ChainLength(std::shared_ptr<Link> link)
        {
            int length = 0;
            for (; link; link = link->Next)
                ++length;
            return length;
        }
    } // namespace

    TEST(ArchiveRoundTrip, NestingDepthIsLimitedAndUnwindsAfterRefusal)
    {
        static bool registered = []
        {
            TypeRegistration<Link>("Tests::Link");
            return true;
        }();
        (void)registered;
        // One link above the limit and one below it. Dropping two links from the long chain leaves
        // MaxDepth - 1, which fits again.
        auto tooDeep = MakeChain(SerializationArchive::MaxDepth + 1);
        auto shallow = MakeChain(SerializationArchive::MaxDepth - 1);
        std::ostringstream refused;
        // One archive is used throughout instead of WriteBinary, since the point is the state it
        // is left in after throwing.
        BinaryWriteArchive writer(refused);
        EXPECT_THROW(writer.Serialize(nullptr, tooDeep), InvalidOperationException);
        // The refusal leaves no nesting behind: the same archive still takes a chain just under the limit.
        writer.Serialize(nullptr, shallow);
        // Nor half-written objects: the refused chain's own tail is not taken for a cycle.
        writer.Serialize(nullptr, tooDeep->Next->Next);

        // Reading back uses a fresh archive, because the stream above may also hold what was
        // written before the refusal.
        std::string bytes = WriteBinary([&](WriteArchive& a) { a.Serialize(nullptr, shallow); });
        std::shared_ptr<Link> back;
        ReadBinary(bytes, [&](ReadArchive& a) { a.Serialize(nullptr, back); });
        EXPECT_EQ(ChainLength(back), SerializationArchive::MaxDepth - 1);
    }
} // namespace ArchiveRoundTripTests
