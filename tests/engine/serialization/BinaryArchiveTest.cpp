/*
 * Pins down the binary format byte by byte, along with the exceptions it raises. An object starts
 * with a header number: flag 1 means contents follow, flag 2 that an id sits above the lowest four
 * bits, and flag 4 that a type name follows. Thus 0x13 is object 1 with contents, 0x12 a reference
 * back to it, and 0x02, with id 0, a null. The tests compare written bytes with FromBytes or feed
 * handmade bytes to ReadBinary. Ids and string numbers belong to one archive and start again on
 * Reset.
 */
#include "ArchiveTestSupport.h"
#include "TestTypes.h"

#include "engine/core/Exceptions.h"
#include "engine/serialization/SerializerCache.h"

#include <fstream>
#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"

namespace BinaryArchiveTests
{
    using namespace Engine;
    using namespace Tests;

    namespace
    {
        // The exact bytes in ObjectHeaders depend on these values. Rival is left unset, so a test
        // that needs a graph links the players itself.
        std::shared_ptr<Player> MakePlayer(const std::string& name)
        {
            auto p = std::make_shared<Player>();
            p->Name = name;
            p->Position = Vector3(1, 2, 3);
            p->Scores = {7};
            return p;
        }
    } // namespace

    TEST(BinaryArchive, StringTable)
    {
        std::string bytes = WriteBinary(
            [](WriteArchive& a)
            {
                a.Serialize(nullptr, std::string("a"));
                a.Serialize(nullptr, std::string("b"));
                a.Serialize(nullptr, std::string("a"));
            });
        // Each new string gets the next number, followed by its length and text; the third write
        // is only 0x01, the number given to the first.
        EXPECT_EQ(bytes, FromBytes({0x01, 0x01, 'a', 0x02, 0x01, 'b', 0x01}));
        ReadBinary(bytes + FromBytes({0x00}),
                   [](ReadArchive& a)
                   {
                       EXPECT_EQ(a.Serialize<std::string>(nullptr), "a");
                       EXPECT_EQ(a.Serialize<std::string>(nullptr), "b");
                       EXPECT_EQ(a.Serialize<std::string>(nullptr), "a");
                       // A stored null reads as the empty string.
                       EXPECT_EQ(a.Serialize<std::string>(nullptr), "");
                   });
    }

    TEST(BinaryArchive, IntItemsAndCollections)
    {
        // A collection written directly has no header, so an empty one is just its count.
        EXPECT_EQ(WriteBinary([](WriteArchive& a) { a.SerializeCollection(nullptr, std::vector<std::int32_t>{}); }),
                  FromBytes({0x00}));
        std::ostringstream out;
        BinaryWriteArchive archive(out);
        archive.Use7BitIntegers = false;
        archive.Serialize(nullptr, std::int32_t{1});
        archive.Serialize(nullptr, std::string("s"));
        // The option turns the integer item into four bytes, low byte first, but the string's
        // number and length still take one byte each.
        EXPECT_EQ(out.str(), FromBytes({1, 0, 0, 0, 0x01, 0x01, 's'}));

        // An enumeration over an unsigned 32-bit integer travels as the signed int with the same bits.
        RegisterTestTypes();
        std::string bytes = WriteBinary([](WriteArchive& a) { a.Serialize(nullptr, Access::All); });
        // All 32 bits are set, which is -1 as a signed int. Each byte carries seven bits, low ones
        // first: four bytes hold 28 and the last one the remaining 4, hence 0x0F.
        EXPECT_EQ(bytes, FromBytes({0xFF, 0xFF, 0xFF, 0xFF, 0x0F}));

        // Two stored items read into a list of three: two in place, the third untouched.
        std::string two = WriteBinary(
            [](WriteArchive& a) {
                a.SerializeCollection(nullptr, std::vector<std::int32_t>{8, 9});
            });
        std::vector<std::int32_t> three{1, 2, 3};
        ReadBinary(two,
                   [&](ReadArchive& a)
                   {
                       VectorCollectionReader<std::int32_t> reader(three);
                       a.SerializeCollectionItems(nullptr, reader);
                   });
        EXPECT_EQ(three, (std::vector<std::int32_t>{8, 9, 3}));
    }

    TEST(BinaryArchive, ObjectHeaders)
    {
        RegisterTestTypes();
        auto player = MakePlayer("p");
        std::string bytes = WriteBinary(
            [&](WriteArchive& a)
            {
                a.Serialize("First", player);
                a.Serialize("Second", player);
            });
        // Header 0x13 (id 1, contents), name, position, scores (header 0x23: id 2), null rival (2), then 0x12.
        std::string expected = FromBytes({0x13, 0x01, 0x01, 'p'});
        // The floats are copied from memory, so the expected bytes follow the byte order of the
        // machine running the test.
        for (float f : {1.0f, 2.0f, 3.0f})
            expected += std::string(reinterpret_cast<const char*>(&f), 4);
        // The scores vector is an object with an id of its own, while the second player shrinks to
        // a single byte.
        expected += FromBytes({0x23, 0x01, 0x07, 0x02, 0x12});
        EXPECT_EQ(bytes, expected);
        ReadBinary(bytes,
                   [](ReadArchive& a)
                   {
                       auto first = a.Serialize<std::shared_ptr<Player>>("First");
                       auto second = a.Serialize<std::shared_ptr<Player>>("Second");
                       ASSERT_TRUE(first);
                       EXPECT_EQ(first, second);
                       EXPECT_EQ(first->Scores, std::vector<std::int32_t>{7});
                       EXPECT_EQ(first->Rival, nullptr);
                   });

        // Without references: contents twice, no headers, two objects.
        std::string plain = WriteBinary(
            [&](WriteArchive& a)
            {
                a.Serialize("First", player->Scores);
                a.Serialize("Second", player->Scores);
            },
            false);
        // One item with the value 7, each time: without references the vector loses its header as
        // well.
        EXPECT_EQ(plain, FromBytes({0x01, 0x07, 0x01, 0x07}));
    }

    TEST(BinaryArchive, TypedHeadersAndExistingTargets)
    {
        RegisterTestTypes();
        std::shared_ptr<Shape> shape = std::make_shared<Circle>();
        std::string bytes = WriteBinary([&](WriteArchive& a) { a.Serialize(nullptr, shape); });
        std::string name = "Tests::Circle";
        // 0x17 is 0x13 plus flag 4, since a Circle is stored behind a Shape pointer. The type name
        // goes through the string table like other strings: number 1, length 13, then the text.
        EXPECT_EQ(bytes.substr(0, 3), FromBytes({0x17, 0x01, static_cast<int>(name.size())}));
        EXPECT_EQ(bytes.substr(3, name.size()), name);

        // Reading into an existing object of another type than the stored one fails.
        auto square = std::make_shared<Square>();
        ReadBinary(
            bytes, [&](ReadArchive& a)
            { EXPECT_THROW(a.SerializeExisting(nullptr, std::shared_ptr<Shape>(square)), InvalidOperationException); });
        // A back-reference or null cannot replace an existing object.
        std::string twice = WriteBinary(
            [&](WriteArchive& a)
            {
                a.Serialize(nullptr, shape);
                a.Serialize(nullptr, shape);
                a.Serialize(nullptr, std::shared_ptr<Shape>());
            });
        ReadBinary(twice,
                   [&](ReadArchive& a)
                   {
                       // Consumes the full circle, so the next item is the reference back to it.
                       a.Serialize<std::shared_ptr<Shape>>(nullptr);
                       EXPECT_THROW(a.SerializeExisting(nullptr, std::shared_ptr<Shape>(square)),
                                    InvalidOperationException);
                   });
        ReadBinary(twice,
                   [&](ReadArchive& a)
                   {
                       a.Serialize<std::shared_ptr<Shape>>(nullptr);
                       a.Serialize<std::shared_ptr<Shape>>(nullptr);
                       std::shared_ptr<Shape> kept = square;
                       // The two reads above moved past the circle and its reference to the stored
                       // null. Unlike SerializeExisting, a plain read accepts that null and leaves
                       // the target pointing at the square.
                       a.Serialize(nullptr, kept);
                       EXPECT_EQ(kept, square);
                   });
        EXPECT_THROW(ReadBinary(twice, [&](ReadArchive& a) { a.SerializeExisting(nullptr, std::shared_ptr<Shape>()); }),
                     ArgumentNullException);
    }

    TEST(BinaryArchive, SerializerCacheRules)
    {
        RegisterTestTypes();
        // Tiny makes even the yes-or-no query throw, while Ray3 below gets a plain false, so
        // callers of HasSerializer have to expect both outcomes.
        EXPECT_THROW(SerializerCache::GetInfo(TypeOf<Tiny>()), InvalidOperationException);
        EXPECT_THROW(SerializerCache::HasSerializer(TypeOf<Tiny>()), InvalidOperationException);
        EXPECT_TRUE(SerializerCache::HasSerializer(TypeOf<Square>()));
        EXPECT_TRUE(SerializerCache::GetInfo(TypeOf<Shape>()).TracksReferences);
        // Strings carry no object header; the string table handles their repeats instead.
        EXPECT_FALSE(SerializerCache::GetInfo(TypeOf<std::string>()).TracksReferences);
        EXPECT_FALSE(SerializerCache::HasSerializer(TypeOf<Ray3>()));
        EXPECT_THROW(SerializerCache::GetInfo(TypeOf<Ray3>(), false), InvalidOperationException);
        EXPECT_THROW(WriteBinary([](WriteArchive& a) { a.Serialize(nullptr, Ray3()); }), InvalidOperationException);
    }

    TEST(BinaryArchive, CyclesFailClearly)
    {
        RegisterTestTypes();
        auto a = MakePlayer("a");
        auto b = MakePlayer("b");
        a->Rival = b;
        b->Rival = a;
        // With references on, the writer meets the first player again while it is still
        // unfinished, and refuses to refer to a half-written object. With them off, the two
        // players would otherwise be written inside each other without end.
        for (bool references : {true, false})
            EXPECT_THROW(WriteBinary([&](WriteArchive& w) { w.Serialize(nullptr, a); }, references),
                         InvalidOperationException);
        // Breaks the ring of shared pointers, which would otherwise keep both players alive for
        // good.
        a->Rival = nullptr;
        b->Rival = nullptr;
        // A shared but acyclic graph is fine.
        a->Rival = b;
        auto c = MakePlayer("c");
        c->Rival = b;
        // The shared rival is reached twice, but it is finished by the second time, so a reference
        // to it can be written.
        EXPECT_NO_THROW(WriteBinary(
            [&](WriteArchive& w) {
                w.Serialize(nullptr, std::vector<std::shared_ptr<Player>>{a, c});
            }));
    }

    TEST(BinaryArchive, HostileInput)
    {
        RegisterTestTypes();
        auto readPlayer = [](const std::string& bytes)
        { ReadBinary(bytes, [](ReadArchive& a) { a.Serialize<std::shared_ptr<Player>>(nullptr); }); };
        auto readShape = [](const std::string& bytes)
        { ReadBinary(bytes, [](ReadArchive& a) { a.Serialize<std::shared_ptr<Shape>>(nullptr); }); };
        auto readList = [](const std::string& bytes)
        { ReadBinary(bytes, [](ReadArchive& a) { a.Serialize<std::vector<std::string>>(nullptr); }); };
        // A header without contents or id, a back-reference to nothing, a flag that is never set.
        EXPECT_THROW(readPlayer(FromBytes({0x00})), InvalidOperationException);
        // 0x52 refers to object 5, and nothing has been read yet.
        EXPECT_THROW(readPlayer(FromBytes({0x52})), KeyNotFoundException);
        // 0x0B is 0x03 plus 8, and 8 is not a known flag.
        EXPECT_THROW(readPlayer(FromBytes({0x0B})), FormatException);
        // Type names: unknown, registered but not a shape, and truncated.
        std::string unknown = FromBytes({0x05, 0x01, 0x04}) + "Evil";
        // 0x05 announces contents and a type name but no id; the name is string number 1 with
        // length 4.
        EXPECT_THROW(readShape(unknown), InvalidOperationException);
        std::string notAShape = FromBytes({0x05, 0x01, 0x0D}) + "Tests::Player";
        // This name is known and its length of 13 is right, but a Player cannot be put behind a
        // Shape pointer.
        EXPECT_THROW(readShape(notAShape), InvalidOperationException);
        // The length says 32, yet a single character follows.
        EXPECT_THROW(readShape(FromBytes({0x05, 0x01, 0x20, 'x'})), EndOfStreamException);
        // Counts beyond what the stream holds fail before anything is allocated.
        EXPECT_THROW(readList(FromBytes({0x13, 0xFF, 0xFF, 0xFF, 0xFF, 0x07})), EndOfStreamException);
        // Only the last byte differs from the case above: 0x07 gives a count of 2147483647, while
        // 0x0F sets the top bit and gives -1, a format error rather than a stream that is too
        // short.
        EXPECT_THROW(readList(FromBytes({0x13, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F})), FormatException);
        std::string bytesItem = FromBytes({0xFF, 0xFF, 0xFF, 0x7F});
        // Four bytes of seven bits each make a length of 268435455, with no data after it.
        EXPECT_THROW(ReadBinary(bytesItem,
                                [](ReadArchive& a)
                                {
                                    std::vector<std::uint8_t> v;
                                    a.SerializeBytes(nullptr, v);
                                }),
                     InvalidOperationException);
        // Duplicate ids.
        std::string player = FromBytes({0x13, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x02, 0x02});
        // Object 1 with a null name, twelve zero bytes of position, null scores and a null rival
        // is valid when it comes once.
        EXPECT_NO_THROW(readPlayer(player));
        // Both copies claim id 1. Within one archive the second claim is refused, since a later
        // reference to 1 would be ambiguous.
        EXPECT_THROW(ReadBinary(player + player,
                                [](ReadArchive& a)
                                {
                                    a.Serialize<std::shared_ptr<Player>>(nullptr);
                                    a.Serialize<std::shared_ptr<Player>>(nullptr);
                                }),
                     InvalidOperationException);
        // Rivals nested deeper than any real data: refused, not a stack overflow.
        std::string deep;
        // Each round of 15 bytes stops just where the rival belongs, so the next round becomes
        // that rival. None of the objects has an id, so duplicate ids play no part in the failure.
        for (int i = 0; i < 5000; ++i)
            deep += FromBytes({0x01, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x02});
        EXPECT_THROW(readPlayer(deep), InvalidOperationException);
    }

    TEST(BinaryArchive, ResetDisposesTheReader)
    {
        // A real file is used because an ifstream can tell afterwards whether it was closed. The
        // folder is declared first, so it is destroyed after the streams.
        TempFolder folder;
        auto path = folder.Path() / "a.bin";
        {
            std::ofstream out(path, std::ios::binary);
            out << FromBytes({0x05, 0x06});
        }
        std::ifstream first(path, std::ios::binary);
        BinaryReadArchive archive(first, 1, nullptr);
        EXPECT_EQ(archive.Serialize<std::int32_t>(nullptr), 5);
        std::istringstream second(FromBytes({0x07}));
        // The unread 0x06 is dropped with the old stream, which Reset closes even though the test
        // owns the stream object.
        archive.Reset(second, 2, nullptr);
        EXPECT_FALSE(first.is_open());
        EXPECT_EQ(archive.Version(), 2);
        EXPECT_EQ(archive.Serialize<std::int32_t>(nullptr), 7);
        // Turned off here to show that the setting survives the next Reset.
        archive.SetUseReferences(false);
        // This overload takes ownership of the stream, so nothing outside has to keep it alive.
        archive.Reset(std::make_unique<std::istringstream>(FromBytes({0x09})), 3, nullptr);
        EXPECT_FALSE(archive.UseReferences());
        EXPECT_EQ(archive.Serialize<std::int32_t>(nullptr), 9);
        archive.Dispose();
        // A second Dispose must not throw; only using the archive afterwards does.
        archive.Dispose();
        EXPECT_THROW(archive.Serialize<std::int32_t>(nullptr), InvalidOperationException);
    }

    TEST(BinaryArchive, ResetRestartsIdsAndStrings)
    {
        RegisterTestTypes();
        std::ostringstream first, second;
        BinaryWriteArchive archive(first);
        auto player = MakePlayer("x");
        archive.Serialize(nullptr, player);
        archive.Reset(second);
        archive.Serialize(nullptr, player);
        // Equal only if Reset clears both tables: with the old ids kept, the second stream would
        // hold just 0x12, and with the old strings kept, the name would shrink to its number.
        EXPECT_EQ(first.str(), second.str());
    }
} // namespace BinaryArchiveTests
