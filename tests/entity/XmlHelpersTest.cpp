/*
 * Checks the XML helper layer on top of pugixml: typed attribute access, child lookup, and loading
 * and saving through both strings and streams. Most tests send the same content along two paths,
 * or out and back in, and compare the results. Text and stream forms therefore have to stay in
 * step, both in what they write and in what they refuse.
 */
#include "engine/core/Exceptions.h"
#include "engine/math/Vector3.h"
#include "entity/XmlHelpers.h"

#include <gtest/gtest.h>

#include <iterator>
#include <sstream>
#include <string>

namespace XmlHelpersTests
{
    using namespace Entities;

    TEST(XmlHelpersTest, TypedAttributes)
    {
        auto document =
            XmlHelpers::LoadXmlFromString(R"(<a n="12" v="1,2,3" b="TRUE"><c i="1"/><c i="2"/></a>)", false);
        pugi::xml_node a = document.Root();
        EXPECT_EQ(XmlHelpers::GetAttributeValue<int>(a, "n"), 12);
        EXPECT_EQ(XmlHelpers::GetAttributeValue<Engine::Vector3>(a, "v"), Engine::Vector3(1, 2, 3));
        EXPECT_TRUE(XmlHelpers::GetAttributeValue<bool>(a, "b"));
        EXPECT_EQ(XmlHelpers::GetAttributeValue<int>(a, "missing", 77), 77);
        // The requested type decides how the text is read: the same "12" that gave an int above
        // gives 12.0f here.
        EXPECT_EQ(XmlHelpers::GetAttributeValue(a, "n", Engine::RequireType<float>()).Get<float>(), 12.0f);
        // A fallback is returned as it is, without being made to fit the requested type: a float
        // is asked for and a string comes back.
        EXPECT_EQ(XmlHelpers::GetAttributeValue(a, "zz", Engine::RequireType<float>(), AnyValue::Of(std::string("d")))
                      .Get<std::string>(),
                  "d");
        try
        {
            XmlHelpers::GetAttributeValue<int>(a, "missing");
            // Reached only if nothing was thrown. The try block is used in place of EXPECT_THROW
            // because the text of the exception is checked too.
            FAIL();
        }
        catch (const Engine::Exception& e)
        {
            // The message has to name both the attribute and, in quotes, the element, so that a
            // bad file can be traced.
            EXPECT_NE(std::string(e.what()).find("missing"), std::string::npos);
            EXPECT_NE(std::string(e.what()).find("\"a\""), std::string::npos);
        }
        EXPECT_THROW(XmlHelpers::GetAttributeValue<int>(a, "v"), Engine::Exception);

        // Of the two c elements the first in document order is returned.
        EXPECT_EQ(XmlHelpers::GetChildElement(a, "c", true).attribute("i").as_int(), 1);
        // When the child is not required, a missing one gives an empty node, which converts to
        // false.
        EXPECT_FALSE(XmlHelpers::GetChildElement(a, "d", false));
        EXPECT_THROW(XmlHelpers::GetChildElement(a, "d", true), Engine::Exception);

        XmlHelpers::SetAttributeValue(a, "x", 1.5f);
        // Replacing n leaves it in front, while x, which is new, goes to the end.
        XmlHelpers::SetAttributeValue(a, "n", 13);
        EXPECT_STREQ(a.first_attribute().name(), "n") << "a replaced attribute keeps its place";
        EXPECT_STREQ(a.attribute("n").value(), "13");
        EXPECT_STREQ(a.last_attribute().name(), "x");
        XmlHelpers::AddElement(a, "last");
        EXPECT_STREQ(a.last_child().name(), "last");
    }

    TEST(XmlHelpersTest, DocumentsRoundTripThroughStreams)
    {
        // The blanks around x and between the elements are part of the test: the first comparison
        // is of whole texts, and the stream check expects " x " back.
        auto document = XmlHelpers::LoadXmlFromString("<r a=\"&lt;&amp;\">\n  <s> x </s>\n  <t/>\n</r>", true);
        std::string raw = XmlHelpers::SaveXmlToString(document.Root(), true);
        auto again = XmlHelpers::LoadXmlFromString(raw, true);
        EXPECT_EQ(XmlHelpers::SaveXmlToString(again.Root(), true), raw);
        EXPECT_STREQ(again.Root().attribute("a").value(), "<&");

        std::stringstream stream;
        XmlHelpers::SaveXml(document.Root(), stream, Engine::TextEncoding::Utf8WithBom, false);
        // The three bytes of the UTF-8 mark come first; loading from the same stream then has to
        // skip them.
        EXPECT_EQ(stream.str().substr(0, 3), "\xEF\xBB\xBF");
        auto fromStream = XmlHelpers::LoadXml(stream);
        EXPECT_STREQ(fromStream.Root().child("s").child_value(), " x ");

        // UTF-16 with a byte-order mark is detected.
        std::string utf16("\xFF\xFE", 2);
        for (char c : std::string("<q v=\"1\"/>"))
            utf16 += std::string{c, '\0'};
        std::istringstream wide(utf16);
        EXPECT_STREQ(XmlHelpers::LoadXml(wide).Root().name(), "q");
    }

    TEST(XmlHelpersTest, AStreamIsReadWholeFromWhereItStands)
    {
        // A document many times the size of one read of the stream's buffer, after bytes that were
        // read before: every element and the last byte come in, the stream's state stays good.
        std::string body = "<w>";
        for (int i = 0; i < 5000; ++i)
            body += "<v n=\"" + std::to_string(i) + "\"/>";
        body += "<end>last</end></w>";
        // Guards the premise of the test. The loop gives 63,890 characters, and with the opening
        // and closing parts the text has 63,912.
        ASSERT_GT(body.size(), 60000u);
        std::istringstream stream("skipped" + body);
        // "skipped" has seven characters and no terminator is read, so the stream then stands
        // exactly at the root element.
        char skipped[7];
        ASSERT_TRUE(stream.read(skipped, sizeof skipped));
        auto document = XmlHelpers::LoadXml(stream);
        EXPECT_EQ(std::distance(document.Root().children("v").begin(), document.Root().children("v").end()), 5000);
        EXPECT_STREQ(document.Root().child("v").attribute("n").value(), "0");
        // The element before end is the last v, so 4999 shows that nothing was lost near the end.
        EXPECT_STREQ(document.Root().last_child().previous_sibling().attribute("n").value(), "4999");
        EXPECT_STREQ(document.Root().child("end").child_value(), "last");
        // good() is false after end of file too, so the loader must not leave that flag set
        // although it reads to the end.
        EXPECT_TRUE(stream.good());
    }

    TEST(XmlHelpersTest, RefusesMalformedXmlAndDocumentTypes)
    {
        // Covers empty, unclosed, mismatched and plain text, then document types in several
        // places: at the start, after the declaration, behind a byte-order mark, and after the
        // root element.
        const char* bad[] = {
            "",
            "<a>",
            "<a></b>",
            "text only",
            "<!DOCTYPE a><a/>",
            "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY big \"aaaa\">]><a>&big;</a>",
            "<!DOCTYPE w SYSTEM \"http://example.invalid/w.dtd\"><w/>",
            "\xEF\xBB\xBF<!DOCTYPE w [<!ENTITY x SYSTEM \"file:///etc/hostname\">]><w>&x;</w>",
            "<w/><!DOCTYPE w>",
        };
        for (const char* text : bad)
        {
            SCOPED_TRACE(text);
            EXPECT_THROW(XmlHelpers::LoadXmlFromString(text, false), Engine::FormatException);
            // Worlds and downloaded content come in through streams.
            std::istringstream stream{std::string(text)};
            EXPECT_THROW(XmlHelpers::LoadXml(stream), Engine::FormatException);
        }
        // Entities other than the predefined ones are never expanded.
        auto kept = XmlHelpers::LoadXmlFromString("<a>&undefined;&lt;</a>", false);
        // The unknown entity stays as literal text, while the predefined &lt; is still decoded.
        EXPECT_STREQ(kept.Root().child_value(), "&undefined;<");
    }

    TEST(XmlHelpersTest, TextEqualsTheStreamForm)
    {
        // Escaped characters make the text longer than its names and values.
        auto document = XmlHelpers::LoadXmlFromString(
            R"(<a q="&quot;&amp;&lt;&gt;&quot;&amp;&lt;&gt;"><b>&lt;&lt;&lt;&amp;&amp;&amp;</b><c><d e="1"/></c></a>)",
            false);
        // Both output modes are compared. No encoding is given for the stream, so its default has
        // to match what the string form writes.
        for (bool raw : {false, true})
        {
            std::ostringstream stream;
            XmlHelpers::SaveXml(document.Document(), stream, std::nullopt, raw);
            EXPECT_EQ(XmlHelpers::SaveXmlToString(document.Document(), raw), stream.str());
        }
    }
} // namespace XmlHelpersTests
