// Reading the help topics: which are kept on a platform, their names and titles, and how their text
// is laid out.
#include "engine/core/Exceptions.h"
#include "game/screens/help/HelpIndexScreen.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <string>

namespace HelpTopicsTests
{
    using namespace Game;

    // Of the five topics A, the one without a name and E stay for Linux: B falls to its LINUX
    // entry, D to linux. Entries are compared whole, so neither Linuxes nor Lin ux, whose inner
    // space is kept, excludes E. For Phone the three left are A, D and E.
    TEST(HelpTopicsTest, TopicsExcludedForThePlatformAreLeftOutWhateverTheCaseAndSpacing)
    {
        pugi::xml_document document;
        ASSERT_TRUE(document.load_string(R"(<Help>
        <Topic Name="A" Title="First">one</Topic>
        <Topic Name="B" Title="Not here" ExcludedPlatforms="Phone,  LINUX ,Tablet" />
        <!-- a comment is no topic -->
        <Topic Title="No name" ExcludedPlatforms="Phone">three</Topic>
        <Topic Name="D" Title="Elsewhere only" ExcludedPlatforms="linux" />
        <Topic Name="E" Title="Almost excluded" ExcludedPlatforms="Linuxes, Lin ux" />
    </Help>)"));
        auto topics = HelpIndexScreen::ReadTopics(document.document_element(), "Linux");
        // Asserted, as the indexing below needs three topics.
        ASSERT_EQ(topics.size(), 3u);
        EXPECT_EQ(topics[0]->Name, "A");
        EXPECT_EQ(topics[0]->Title, "First");
        EXPECT_EQ(topics[1]->Name, "");
        EXPECT_EQ(topics[1]->Title, "No name");
        // The text went through the same layout as NormalizeText, which ends a line with a space.
        EXPECT_EQ(topics[1]->Text, "three ");
        EXPECT_EQ(topics[2]->Name, "E");
        // On another platform the first excluded one is back.
        EXPECT_EQ(HelpIndexScreen::ReadTopics(document.document_element(), "Phone").size(), 3u);
    }

    TEST(HelpTopicsTest, ATopicWithoutATitleIsAnError)
    {
        pugi::xml_document document;
        ASSERT_TRUE(document.load_string("<Help><Topic Name=\"A\">text</Topic></Help>"));
        EXPECT_THROW(HelpIndexScreen::ReadTopics(document.document_element(), "Linux"), Engine::Exception);
    }

    TEST(HelpTopicsTest, LinesAreTrimmedAndRunTogetherAndTheMarkersBreakThem)
    {
        struct Case
        {
            const char* Text;
            const char* Shown;
        };
        // Each line is trimmed and followed by one space, an empty line included, so the third
        // case begins with a space and ends with two. A marker swallows the spaces around it: [br]
        // leaves one line break, [p] two. The carriage return counts as white space.
        const Case cases[] = {
            {"", " "},
            {"one", "one "},
            {"\n    first line\n\t  second line  \n  ", " first line second line  "},
            {"walk.[br]\n   jump.", "walk.\njump. "},
            {"walk. [p] jump. [br] run.", "walk.\n\njump.\nrun. "},
            {"a\r\nb", "a b "},
        };
        for (const Case& c : cases)
            EXPECT_EQ(HelpIndexScreen::NormalizeText(c.Text), c.Shown) << c.Text;
    }
} // namespace HelpTopicsTests
