// The link label in the running interface: its text properties forwarded to its label, a click
// seen by its owner in the frame of the click, an address opened in the browser only when one is
// set and only for http and https, and a layout without its label or probe refused.
#include "engine/media/ContentCache.h"
#include "engine/platform/UrlLauncher.h"
#include "entity/XmlHelpers.h"
#include "game/ui/controls/ClickableWidget.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/controls/LinkLabelWidget.h"
#include "tests/game/screens/gl/InterfaceGlTest.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <memory>
#include <string>
#include <vector>

namespace LinkLabelWidgetGlTests
{
    using namespace Game;
    using Engine::Color;
    using Engine::Vector2;
    using InterfaceTests::InterfaceGlTest;

    namespace
    {
        const char* Layout = R"(<Layout xmlns="widgets:Game">
  <LinkLabelWidget Name="Link" Text="More results" Color="255,255,0" DropShadow="false" CanvasWidget.Position="100,100" />
</Layout>)";

        // A screen that notes in which of its updates the link reported a click.
        class LinkScreen : public Screen
        {
        public:
            void Update() override
            {
                if (link && link->IsClicked())
                    ++clicks;
            }
            LinkLabelWidget* link = nullptr;
            int clicks = 0;
        };

        class LinkLabelWidgetGlTest : public InterfaceGlTest
        {
        protected:
            void SetUp() override
            {
                InterfaceGlTest::SetUp();
                Engine::UrlLauncher::Launcher = [this](const std::vector<std::string>& arguments)
                {
                    launched.push_back(arguments);
                    return true;
                };
                auto document = Entities::XmlHelpers::LoadXmlFromString(Layout, false);
                WidgetBase::LoadContents(*screen, document.Root());
                screen->link = FindChild<LinkLabelWidget>(screen->Children(), "Link");
                ShowScreen(screen);
            }

            void TearDown() override
            {
                Engine::UrlLauncher::Launcher = nullptr;
                InterfaceGlTest::TearDown();
            }

            std::shared_ptr<LinkScreen> screen = std::make_shared<LinkScreen>();
            std::vector<std::vector<std::string>> launched;
        };
    } // namespace

    TEST_F(LinkLabelWidgetGlTest, TheLayoutsTextPropertiesReachTheLabel)
    {
        LinkLabelWidget& link = *screen->link;
        EXPECT_EQ(link.Label().Text(), "More results");
        EXPECT_EQ(link.Label().Color(), Color(255, 255, 0));
        EXPECT_FALSE(link.Label().DropShadow()) << "the element's attribute over the layout's default";
        link.LabelSize(Vector2(300.0f, -1.0f));
        link.TextAnchor(Engine::TextAnchor::HorizontalCenter);
        EXPECT_EQ(link.Label().Size(), Vector2(300.0f, -1.0f));
        EXPECT_EQ(link.Label().TextAnchor(), Engine::TextAnchor::HorizontalCenter);
        Frame();
        Save(*Picture(), "link_label.png");
        EXPECT_EQ(link.ActualSize().X, 300.0f);

        // A new colour keeps the label's line layout; a new text makes it lay the lines out again.
        ASSERT_TRUE(link.Label().LayoutSize().has_value());
        link.Color(Color(0, 255, 0));
        EXPECT_TRUE(link.Label().LayoutSize().has_value());
        link.Text("Fewer results");
        EXPECT_EQ(link.Text(), "Fewer results");
        EXPECT_FALSE(link.Label().LayoutSize().has_value());
    }

    TEST_F(LinkLabelWidgetGlTest, AClickIsSeenByItsOwnerAndOpensOnlyAWebAddress)
    {
        LinkLabelWidget& link = *screen->link;
        // Without an address a click is only the owner's.
        Click(link);
        EXPECT_EQ(screen->clicks, 1);
        EXPECT_TRUE(launched.empty());

        link.Url("https://example.invalid/help?page=2");
        Click(link);
        EXPECT_EQ(screen->clicks, 2);
        ASSERT_EQ(launched.size(), 1u);
        EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", "https://example.invalid/help?page=2"}));

        // Addresses of other kinds are never handed to the opener.
        for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "https://", "http://a b", "--help"})
        {
            link.Url(url);
            Click(link);
            EXPECT_EQ(launched.size(), 1u) << url;
        }
        EXPECT_EQ(screen->clicks, 7);
    }

    TEST_F(LinkLabelWidgetGlTest, ALayoutWithoutItsLabelOrProbeIsRefused)
    {
        auto original = Engine::ContentCache::Get<std::shared_ptr<pugi::xml_document>>(LinkLabelWidget::LayoutName);
        for (
            const char* broken :
            {R"(<LinkLabelWidget xmlns="widgets:Game"><ClickableWidget Name="LinkLabel.ClickProbe" /></LinkLabelWidget>)",
             R"(<LinkLabelWidget xmlns="widgets:Game"><LabelWidget Name="LinkLabel.Label" /></LinkLabelWidget>)"})
        {
            auto document = std::make_shared<pugi::xml_document>();
            ASSERT_TRUE(document->load_string(broken));
            Engine::ContentCache::Add(LinkLabelWidget::LayoutName, document);
            EXPECT_ANY_THROW(LinkLabelWidget()) << broken;
        }
        Engine::ContentCache::Add(LinkLabelWidget::LayoutName, original);
        EXPECT_NO_THROW(LinkLabelWidget());
    }
} // namespace LinkLabelWidgetGlTests
