/*
 * Writes values through XmlWriteArchive, compares the markup as exact text, and reads it back
 * through XmlReadArchive. A writer starts on a new root element or on a node of an existing tree,
 * and its Node() is usually handed straight to a reader, so both work on the same pugixml tree.
 * Exact text pins attribute order, number format and the placing of ObjectId and ObjectRef. Body
 * and Named add cases the common test types may not show, and tests that need registered types
 * call RegisterXmlTestTypes first. The error tests check the kind of exception as well as the
 * refusal.
 */
#include "ArchiveTestSupport.h"
#include "TestTypes.h"

#include "engine/core/Exceptions.h"
#include "engine/serialization/XmlNames.h"
#include "engine/serialization/TypeRegistration.h"

#include <gtest/gtest.h>
#include <map>

namespace XmlArchiveTests
{
    using namespace Engine;
    using namespace Tests;

    namespace
    {
        // The returned node is only a handle into the caller's document, so the document must
        // outlive every use of it. Loading the same document again discards its former tree, which
        // leaves older nodes and archives on it unusable. A parse error is recorded as a test
        // failure but does not stop the caller.
        pugi::xml_node Load(pugi::xml_document& document, const char* text)
        {
            EXPECT_TRUE(document.load_string(text));
            return document.first_child();
        }

        // A plain value whose members all end up as attributes: a vector as comma-separated text,
        // a signed byte as a number and a string that may be empty. Both Serialize overloads use
        // the same names, which is what lets the reader find what the writer stored.
        struct Body
        {
            Vector3 Position;
            std::int8_t Small = 0;
            std::string Label;

            void Serialize(ReadArchive& a)
            {
                a.Serialize("Position", Position);
                a.Serialize("Small", Small);
                a.Serialize("Label", Label);
            }
            void Serialize(WriteArchive& a) const
            {
                a.Serialize("Position", Position);
                a.Serialize("Small", Small);
                a.Serialize("Label", Label);
            }
        };

        // Shows a member that becomes the tag of its own element. The value stored under
        // "ElementName" is not written as an attribute: a Name of Foo gives <Foo .../>, and
        // reading <Bar .../> sets Name to Bar.
        struct Named
        {
            std::string Name;
            bool Flag = false;
            char16_t Letter = u'a';
            std::vector<std::uint8_t> Data;

            void Serialize(ReadArchive& a)
            {
                a.Serialize("ElementName", Name);
                a.Serialize("Flag", Flag);
                a.Serialize("Letter", Letter);
                // Bytes travel as Base64 text in one attribute, so 1, 2, 255 is stored as AQL/ and
                // decoded from it here.
                a.SerializeBytes("Data", Data);
            }
            void Serialize(WriteArchive& a) const
            {
                a.Serialize("ElementName", Name);
                a.Serialize("Flag", Flag);
                a.Serialize("Letter", Letter);
                a.SerializeBytes("Data", Data);
            }
        };

    } // namespace

    // Registered at start-up, the way other modules register their types.
    CW_REGISTER_TYPE(Engine::TypeRegistration<Named>("Tests::Named"))

    namespace
    {
        // Called at the start of each test that needs the types, since tests can run alone or in
        // any order within one process. The static flag keeps Body from being registered a second
        // time; RegisterTestTypes sits outside the guard and runs on every call.
        void RegisterXmlTestTypes()
        {
            RegisterTestTypes();
            static bool done = false;
            if (done)
                return;
            // Set before the registration, so if that throws, a later call will not try again.
            done = true;
            TypeRegistration<Body>("Tests::Body");
        }
    } // namespace

    TEST(XmlArchive, PlayerExample)
    {
        // Registration has to come before the archives look up Player.
        RegisterXmlTestTypes();
        auto hero = std::make_shared<Player>();
        hero->Name = "Ann";
        hero->Position = Vector3(0.1f, -2, 1e20f);
        hero->Scores = {1, 2, 3};
        XmlWriteArchive writer("Game");
        writer.Serialize("Hero", hero);
        // Ids are handed out in writing order: the player gets 1 and its score list 2. The null
        // Rival is written as ObjectRef 0, a number no object receives. The float 0.1f appears as
        // 0.1 rather than with its binary rounding digits.
        EXPECT_EQ(XmlText(writer.Node()), "<Game><Hero ObjectId=\"1\" Name=\"Ann\" Position=\"0.1,-2,1E+20\"><Scores "
                                          "ObjectId=\"2\"><Item>1</Item><Item>2</Item>"
                                          "<Item>3</Item></Scores><Rival ObjectRef=\"0\"/></Hero></Game>");
        // No ObjectRef names 1 or 2, so both ids go. The Rival's ObjectRef stays, as it is the
        // only sign of the null pointer.
        XmlWriteArchive::RemoveUnusedIds(writer.Node());
        EXPECT_EQ(XmlText(writer.Node()),
                  "<Game><Hero Name=\"Ann\" "
                  "Position=\"0.1,-2,1E+20\"><Scores><Item>1</Item><Item>2</Item><Item>3</Item></Scores>"
                  "<Rival ObjectRef=\"0\"/></Hero></Game>");
        // Reading must work without the ids, because an object that nobody refers to again needs
        // none.
        XmlReadArchive reader(writer.Node());
        auto back = reader.Serialize<std::shared_ptr<Player>>("Hero");
        ASSERT_TRUE(back);
        EXPECT_EQ(back->Name, "Ann");
        EXPECT_EQ(back->Position, hero->Position);
        EXPECT_EQ(back->Scores, hero->Scores);
        EXPECT_EQ(back->Rival, nullptr);
        // Each element the reader entered was left again, so it stands on the root where it began.
        EXPECT_EQ(reader.Node(), writer.Node());
    }

    TEST(XmlArchive, SharedObjectsKeepTheirIds)
    {
        RegisterXmlTestTypes();
        auto p = std::make_shared<Player>();
        XmlWriteArchive writer("Root");
        // The first write of the pointer holds the object itself; the second finds it known and
        // writes only a reference.
        writer.Serialize("A", p);
        writer.Serialize("B", p);
        XmlWriteArchive::RemoveUnusedIds(writer.Node());
        // This id survives the clean-up because B still refers to it.
        EXPECT_STREQ(writer.Node().child("A").attribute("ObjectId").value(), "1");
        EXPECT_STREQ(writer.Node().child("B").attribute("ObjectRef").value(), "1");
        XmlReadArchive reader(writer.Node());
        // A must be read before B: reading A makes object 1 known, and B's reference is then
        // looked up by that number.
        auto a = reader.Serialize<std::shared_ptr<Player>>("A");
        auto b = reader.Serialize<std::shared_ptr<Player>>("B");
        // Compares pointers, so two equal but separate players would fail.
        EXPECT_EQ(a, b);
    }

    TEST(XmlArchive, MembersAttributesAndElements)
    {
        RegisterXmlTestTypes();
        Body body;
        body.Position = Vector3(1, 2, 3);
        body.Small = -5;
        XmlWriteArchive writer("Root");
        writer.Serialize("Body", body);
        // An empty string still gets its attribute, so the reader finds Label instead of a missing
        // member.
        EXPECT_EQ(XmlText(writer.Node()), "<Root><Body Position=\"1,2,3\" Small=\"-5\" Label=\"\"/></Root>");
        XmlReadArchive reader(writer.Node());
        Body back;
        reader.Serialize("Body", back);
        EXPECT_EQ(back.Position, body.Position);
        EXPECT_EQ(back.Small, -5);
        // The signed byte has no text form: through its serializer it is an element named after the member.
        XmlWriteArchive generic("Root");
        // Goes through the serializer looked up by type at run time, not the typed overload that
        // wrote the attribute above, which is why the same byte takes another shape.
        generic.SerializeValue("Small", SerializerCache::GetInfo(TypeOf<std::int8_t>()), &body.Small);
        EXPECT_EQ(XmlText(generic.Node()), "<Root><Small>-5</Small></Root>");

        Named named{"Foo", true, u'z', {1, 2, 255}};
        XmlWriteArchive named1("Root");
        // A null name means the current node itself, so no child is made and the root given as
        // Root ends up renamed to Foo.
        named1.Serialize(nullptr, named);
        EXPECT_EQ(XmlText(named1.Node()), "<Foo Flag=\"true\" Letter=\"z\" Data=\"AQL/\"/>");
        pugi::xml_document document;
        Named readBack;
        // The writer produces lower-case true, but the reader accepts other letter case, as TRUE
        // shows.
        XmlReadArchive namedReader(Load(document, "<Bar Flag=\"TRUE\" Letter=\"q\" Data=\"AQL/\"/>"));
        namedReader.Serialize(nullptr, readBack);
        EXPECT_EQ(readBack.Name, "Bar");
        EXPECT_TRUE(readBack.Flag);
        EXPECT_EQ(readBack.Letter, u'q');
        EXPECT_EQ(readBack.Data, (std::vector<std::uint8_t>{1, 2, 255}));
    }

    TEST(XmlArchive, Errors)
    {
        RegisterXmlTestTypes();
        pugi::xml_document document;
        // Every call parses into the one shared document and so drops the tree of the call before.
        // The reader lives only for the call, which keeps it from outlasting its tree.
        auto read = [&](const char* text, auto&& f)
        {
            XmlReadArchive reader(Load(document, text));
            f(reader);
        };
        // Shared by the failing reads below. A read that throws midway may leave some members
        // changed, so only the exceptions are checked, not the contents.
        Named named;
        // Flag is absent altogether: a missing member is an error and does not fall back to the
        // default.
        EXPECT_THROW(read("<A Letter=\"x\" Data=\"\"/>", [&](ReadArchive& r) { r.Serialize(nullptr, named); }),
                     InvalidOperationException);
        EXPECT_THROW(
            read("<A Flag=\"yes\" Letter=\"x\" Data=\"\"/>", [&](ReadArchive& r) { r.Serialize(nullptr, named); }),
            InvalidOperationException);
        // A character member takes exactly one character, so "xy" is refused instead of being cut
        // to x.
        EXPECT_THROW(
            read("<A Flag=\"true\" Letter=\"xy\" Data=\"\"/>", [&](ReadArchive& r) { r.Serialize(nullptr, named); }),
            InvalidOperationException);
        EXPECT_THROW(
            read("<A Flag=\"true\" Letter=\"x\" Data=\"!!\"/>", [&](ReadArchive& r) { r.Serialize(nullptr, named); }),
            FormatException);
        // The same text fails differently on two paths. This general read ends in
        // InvalidOperationException, while SerializePrimitive below parses the number and reports
        // that 300 is above 255, the largest value of the type.
        EXPECT_THROW(read("<A V=\"300\"/>", [&](ReadArchive& r) { r.Serialize<std::uint8_t>("V"); }),
                     InvalidOperationException);
        EXPECT_THROW(read("<A V=\"300\"/>",
                          [&](ReadArchive& r)
                          {
                              std::uint8_t v;
                              r.SerializePrimitive("V", v);
                          }),
                     OverflowException);
        EXPECT_THROW(read("<A />", [&](ReadArchive& r) { r.Serialize<Body>("Body"); }), InvalidOperationException);
        // ObjectType names the class to create, so it must be known and must also fit the declared
        // pointer. This name fails the first condition; Tests::Player below does not fit a Shape
        // pointer.
        EXPECT_THROW(read("<A><S ObjectType=\"Evil::Type\"/></A>",
                          [&](ReadArchive& r) { r.Serialize<std::shared_ptr<Shape>>("S"); }),
                     InvalidOperationException);
        EXPECT_THROW(read("<A><S ObjectType=\"Tests::Player\"/></A>",
                          [&](ReadArchive& r) { r.Serialize<std::shared_ptr<Shape>>("S"); }),
                     InvalidOperationException);
        EXPECT_THROW(
            read("<A><S ObjectRef=\"x\"/></A>", [&](ReadArchive& r) { r.Serialize<std::shared_ptr<Shape>>("S"); }),
            FormatException);
        // The reference is a proper number, unlike x above, but no object with id 4 has been read.
        EXPECT_THROW(
            read("<A><S ObjectRef=\"4\"/></A>", [&](ReadArchive& r) { r.Serialize<std::shared_ptr<Shape>>("S"); }),
            KeyNotFoundException);
        EXPECT_THROW((void)XmlReadArchive(pugi::xml_node{}), ArgumentNullException);
        EXPECT_THROW((void)XmlWriteArchive(pugi::xml_node{}), ArgumentNullException);
        std::vector<std::uint8_t> four;
        // AQI= decodes to the two bytes 1 and 2, while the caller asks for exactly four. The
        // writer below applies the same rule to its vector before storing it.
        EXPECT_THROW(read("<A D=\"AQI=\"/>", [&](ReadArchive& r) { r.SerializeBytes("D", 4, four); }),
                     InvalidOperationException);
        XmlWriteArchive writer("R");
        EXPECT_THROW(writer.SerializeBytes("D", 4, std::vector<std::uint8_t>{1}), InvalidOperationException);
    }

    TEST(XmlArchive, NamesThatAreNotXmlNamesAreRefusedBeforeTheTreeChanges)
    {
        // The literal around b is split because a hex escape takes every hex digit that follows
        // it, and b is one.
        for (std::string_view name : {"Item", "a-b.c", "x:y", "_x0020_", "\xC3\xA9t\xC3\xA9",
                                      "a\xC2\xB7"
                                      "b",
                                      "\xE6\x97\xA5"})
            EXPECT_TRUE(XmlNames::IsValidName(name)) << name;
        using namespace std::string_view_literals;
        // The sv suffix keeps each literal's full length. Passed as a plain C string, "a\0b" would
        // end after a and count as a valid name. The entries with high bytes cover a character
        // that may not come first and sequences that are not well-formed UTF-8.
        for (std::string_view name :
             {""sv, "two words"sv, "1st"sv, "-a"sv, ".a"sv, "a<b"sv, "a\"b"sv, "a=b"sv, "a\tb"sv,
              "\xC2\xB7"
              "a"sv,
              "\xFF"sv, "a\xC0\x80"sv, "\xED\xA0\x80"sv, "\xC3"sv, "a\0b"sv})
            EXPECT_FALSE(XmlNames::IsValidName(name)) << name;

        RegisterXmlTestTypes();
        EXPECT_THROW(XmlWriteArchive("two words"), ArgumentException);
        XmlWriteArchive writer("R");
        writer.Serialize("Kept", std::string("x"));
        // Snapshot taken after one accepted write; the tree is compared with it once all refusals
        // are done.
        const std::string before = XmlText(writer.Node());

        EXPECT_THROW(writer.Serialize("two words", std::string("x")), ArgumentException);
        EXPECT_THROW(writer.Serialize("two words", Body{}), ArgumentException);
        EXPECT_THROW(writer.EnterElement("1st", true), ArgumentException);
        EXPECT_THROW(writer.SerializeCollection<std::int32_t>(
                         "L", {1}, [](const std::int32_t&) { return std::string("an item"); }),
                     ArgumentException);
        // The bad item name comes up inside the list L, so the writer is put back on the root
        // before the next case, and L is removed before the comparison.
        writer.Reset(writer.Document().first_child());
        // A null name acts on the root itself, so this would rename R. The refusal has to leave
        // the old tag in place.
        EXPECT_THROW(writer.Serialize(nullptr, Named{"two words", false, u'a', {}}), ArgumentException);
        EXPECT_EQ(writer.Document().first_child().name(), std::string("R"));

        // Whatever was refused, the document still reads back.
        writer.Document().first_child().remove_child("L");
        EXPECT_EQ(XmlText(writer.Document().first_child()), before);
        pugi::xml_document reread;
        EXPECT_TRUE(reread.load_string(XmlText(writer.Document().first_child()).c_str()));
    }

    TEST(XmlArchive, CollectionsAndDictionaries)
    {
        pugi::xml_document document;
        // Items are taken by position: their tags may differ, and the comment between them is not
        // counted as an item.
        XmlReadArchive anyNames(Load(document, "<R><L><a>1</a><b>2</b><!-- c --><c>3</c></L></R>"));
        EXPECT_EQ(anyNames.Serialize<std::vector<std::int32_t>>("L"), (std::vector<std::int32_t>{1, 2, 3}));

        // Writing two items into a list element with three rewrites the first two and keeps the third.
        pugi::xml_document existing;
        XmlWriteArchive writer(Load(existing, "<R><L><X>7</X><Y>8</Y><Z>9</Z></L></R>"));
        writer.SerializeCollection("L", std::vector<std::int32_t>{1, 2});
        EXPECT_EQ(XmlText(existing.first_child()), "<R><L><X>1</X><Y>2</Y><Z>9</Z></L></R>");
        // The naming function is used only for elements that must be created. The first three keep
        // their tags X, Y and Z, and the fourth value gets N8.
        writer.SerializeCollection<std::int32_t>("L", {5, 6, 7, 8},
                                                 [](const std::int32_t& v) { return "N" + std::to_string(v); });
        EXPECT_EQ(XmlText(existing.first_child()), "<R><L><X>5</X><Y>6</Y><Z>7</Z><N8>8</N8></L></R>");

        // Reading three elements into a collection of two updates both and adds the third.
        std::vector<std::int32_t> two{0, 0};
        XmlReadArchive reader(existing.first_child());
        reader.EnterElement("L");
        VectorCollectionReader<std::int32_t> items(two);
        // L holds four elements by now, so 5 and 6 replace the two zeros and 7 and 8 are appended.
        reader.SerializeCollectionItems(nullptr, items);
        EXPECT_EQ(two, (std::vector<std::int32_t>{5, 6, 7, 8}));

        std::map<std::string, std::int32_t> map{{"a", 1}, {"two words", 2}};
        XmlWriteArchive dictionary("R");
        dictionary.Serialize("D", map);
        EXPECT_EQ(XmlText(dictionary.Node()),
                  "<R><D ObjectId=\"1\"><a>1</a><two_x0020_words>2</two_x0020_words></D></R>");
        // Writing a second map into the same element merges by key: b is added and the earlier
        // entries stay. The id changes to 2 because this is another object for the writer.
        dictionary.Serialize("D", std::map<std::string, std::int32_t>{{"b", 3}});
        EXPECT_EQ(XmlText(dictionary.Node().child("D")),
                  "<D ObjectId=\"2\"><a>1</a><two_x0020_words>2</two_x0020_words><b>3</b></D>");

        // Keys without a text form go into Entry elements.
        std::map<std::int32_t, std::vector<std::int32_t>> lists{{1, {2}}};
        XmlWriteArchive entries("R");
        // Without references the writer gives no ObjectId, so D appears bare. The reader below is
        // set the same way.
        entries.SetUseReferences(false);
        entries.Serialize("D", std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t>{{{1, 2}, 3}});
        EXPECT_EQ(XmlText(entries.Node()),
                  "<R><D><Entry EntryValue=\"3\"><EntryKey Key=\"1\" Value=\"2\"/></Entry></D></R>");
        XmlReadArchive entriesReader(entries.Node());
        entriesReader.SetUseReferences(false);
        auto back = entriesReader.Serialize<std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t>>("D");
        EXPECT_EQ(back.at({1, 2}), 3);
    }

    TEST(XmlArchive, UnnamedStringReplacesContent)
    {
        pugi::xml_document document;
        XmlWriteArchive writer(Load(document, "<R><Child/>old</R>"));
        // With no name, the text takes the place of everything inside the node, child elements as
        // well as old text.
        writer.Serialize(nullptr, std::string("new"));
        EXPECT_EQ(XmlText(document.first_child()), "<R>new</R>");
        // Reuses the document, which ends the tree the writer stood on; the writer is not used
        // after this.
        XmlReadArchive reader(Load(document, "<R>a<B>b<C>c</C></B>d</R>"));
        // Text is gathered in document order through nested elements: a, then b and c from inside
        // B, then d.
        EXPECT_EQ(reader.Serialize<std::string>(nullptr), "abcd");
    }

    TEST(XmlArchive, EmbeddedXmlElements)
    {
        RegisterXmlTestTypes();
        auto layout = std::make_shared<pugi::xml_document>();
        ASSERT_TRUE(layout->load_string("<Panel Size=\"2\"><Label/></Panel>"));
        // In an XML archive the element is the child of the member's element, shared objects as ever.
        XmlWriteArchive writer("Root");
        writer.Serialize("Layout", layout);
        writer.Serialize("Again", layout);
        EXPECT_EQ(
            XmlText(writer.Node()),
            "<Root><Layout ObjectId=\"1\"><Panel Size=\"2\"><Label/></Panel></Layout><Again ObjectRef=\"1\"/></Root>");
        XmlReadArchive reader(writer.Node());
        auto back = reader.Serialize<std::shared_ptr<pugi::xml_document>>("Layout");
        ASSERT_TRUE(back);
        EXPECT_EQ(XmlText(*back), "<Panel Size=\"2\"><Label/></Panel>");
        // The second read gives the same document object, not a parsed copy.
        EXPECT_EQ(reader.Serialize<std::shared_ptr<pugi::xml_document>>("Again"), back);

        // Elsewhere it is its XML text.
        std::string bytes = WriteBinary([&](WriteArchive& a) { a.Serialize(nullptr, layout); });
        // The third byte is the length of the text that follows: 0x20 is 32, the number of
        // characters in the Panel markup.
        EXPECT_EQ(bytes, FromBytes({0x13, 0x01, 0x20}) + "<Panel Size=\"2\"><Label/></Panel>");
        std::shared_ptr<pugi::xml_document> fromBinary;
        ReadBinary(bytes, [&](ReadArchive& a) { a.Serialize(nullptr, fromBinary); });
        ASSERT_TRUE(fromBinary);
        EXPECT_EQ(XmlText(*fromBinary), "<Panel Size=\"2\"><Label/></Panel>");
        // The length 6 matches the six characters of "<Panel", so the data is complete and the
        // failure comes from parsing the markup.
        EXPECT_THROW(ReadBinary(FromBytes({0x13, 0x01, 0x06}) + "<Panel",
                                [&](ReadArchive& a) { a.Serialize<std::shared_ptr<pugi::xml_document>>(nullptr); }),
                     FormatException);
    }
} // namespace XmlArchiveTests
