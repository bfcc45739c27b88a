// The news panel in the running interface: the online document's items shown in turn on a fixed
// clock, sliding in and out, stepped by the page keys, and five taps that bring the next online
// check forward.
#include "entity/XmlHelpers.h"
#include "game/online/OnlineDocumentService.h"
#include "game/shell/SettingsManager.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/panels/NewsPanelWidget.h"
#include "game/ui/panels/ReversibleStackPanelWidget.h"
#include "tests/game/screens/gl/InterfaceGlTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace NewsPanelWidgetGlTests
{
    using namespace Game;
    using Engine::Vector2;
    using InterfaceTests::InterfaceGlTest;

    namespace
    {
        // The fixed width of 400 is also the distance that the sliding test expects an entry to
        // travel.
        const char* Layout = R"(<Layout xmlns="widgets:Game">
  <NewsPanelWidget Name="News" Size="400,160" CanvasWidget.Position="312,208" />
</Layout>)";

        // The stored document, the panel's clock and the next check time are static and outlive a
        // test, so the fixture sets or resets them around each one.
        class NewsPanelWidgetGlTest : public InterfaceGlTest
        {
        protected:
            void SetUp() override
            {
                InterfaceGlTest::SetUp();
                // A new panel takes its entries from the stored document, so one left over from an
                // earlier test would show up here.
                OnlineDocumentService::Reset();
                // Time moves only when a test changes the clock field. The lambda holds a pointer
                // to the fixture, so it must be removed before the fixture goes away.
                NewsPanelWidget::Clock = [this] { return clock; };
            }

            void TearDown() override
            {
                // The fixture lets go of its screen while the clock and the interface are still in
                // place, and the base class is torn down last.
                screen.reset();
                NewsPanelWidget::Clock = nullptr;
                OnlineDocumentService::Reset();
                // The tap test changes this setting, so it goes back to its lowest value for the
                // tests that follow.
                SettingsManager::NextOnlineCheckTime(Engine::DateTime::MinValue());
                InterfaceGlTest::TearDown();
            }

            // Stores a document of the given items, as the service does after a download.
            static void Publish(const std::string& items)
            {
                // Setting the document raises its change event, so a living panel has its new
                // entries as soon as this returns. The items are wrapped in a root element because
                // callers pass only a run of Item elements.
                OnlineDocumentService::Document(OnlineDocumentService::ParseDocument("<News>" + items + "</News>"));
            }

            // Builds the screen from the layout, shows it and returns the panel, which belongs to
            // the screen's tree. A test may publish before this call, and the panel starts with
            // those entries, or after it, and the change event brings them.
            NewsPanelWidget& Show()
            {
                auto document = Entities::XmlHelpers::LoadXmlFromString(Layout, false);
                WidgetBase::LoadContents(*screen, document.Root());
                ShowScreen(screen);
                return *FindChild<NewsPanelWidget>(screen->Children(), "News");
            }

            // The text of the label at that position in the shown text entry.
            static std::string LabelText(const NewsPanelWidget& panel, int index)
            {
                // A text entry is a stack of labels, one for each line. An entry made from a
                // layout is no such stack and gives an empty string. Some entry must be on show,
                // and the index must be that of an existing label.
                auto* stack = dynamic_cast<ReversibleStackPanelWidget*>(panel.ContentCanvas().Children()[0]);
                return stack ? dynamic_cast<LabelWidget*>(stack->Children()[index])->Text() : std::string();
            }

            // The horizontal place of the moving content within the panel: negative while it comes
            // in, 0 at rest, positive while it leaves. A canvas without a position gives -1, which
            // matches none of the exact offsets expected below.
            float Offset(const NewsPanelWidget& panel) const
            {
                return panel.GetWidgetPosition(panel.ContentCanvas()).value_or(Vector2(-1.0f)).X;
            }

            std::shared_ptr<Screen> screen = std::make_shared<Screen>();
            // Counted in the same unit as an item's Duration.
            double clock = 100.0;
        };
    } // namespace

    TEST_F(NewsPanelWidgetGlTest, EachEntryStaysForItsDuration)
    {
        Publish(R"(<Item Duration="5">First</Item><Item Duration="5">Second</Item><Item Duration="5">Third</Item>)");
        NewsPanelWidget& panel = Show();
        ASSERT_EQ(panel.Entries().size(), 3u);
        EXPECT_EQ(panel.CurrentIndex(), 0);
        EXPECT_EQ(LabelText(panel, 0), "First");
        const char* expected[] = {"Second", "Third", "First"};
        for (int step = 1; step <= 3; ++step)
        {
            // Checks both sides of the limit: 4.9 into an entry it is still shown, and at 5.0 the
            // next one is. For step 3 the index goes from 2 to 3 % 3 = 0, back to the first entry.
            clock += 4.9;
            Frame();
            EXPECT_EQ(panel.CurrentIndex(), (step - 1) % 3) << step;
            clock += 0.1;
            Frame();
            EXPECT_EQ(panel.CurrentIndex(), step % 3) << step;
            EXPECT_EQ(LabelText(panel, 0), expected[step - 1]) << step;
        }
    }

    TEST_F(NewsPanelWidgetGlTest, ThePageKeysStepThroughTheEntries)
    {
        Publish(R"(<Item Duration="5">A</Item><Item Duration="5">B</Item><Item Duration="5">C</Item>)");
        NewsPanelWidget& panel = Show();
        clock += 3.0;
        // At the first entry PageUp does not wrap to the last one, but it does restart the entry's
        // time, here at 103.
        Key(Engine::Key::PageUp);
        EXPECT_EQ(panel.CurrentIndex(), 0);
        EXPECT_EQ(panel.StartTime(), clock);
        Key(Engine::Key::PageDown);
        Key(Engine::Key::PageDown);
        EXPECT_EQ(panel.CurrentIndex(), 2);
        // PageDown does wrap: from 0 two presses lead to 2, and the third leads back to 0.
        Key(Engine::Key::PageDown);
        EXPECT_EQ(panel.CurrentIndex(), 0);
    }

    TEST_F(NewsPanelWidgetGlTest, AnEntryWithoutTimeIsReplacedAtTheNextUpdate)
    {
        Publish(R"(<Item Duration="0">Gone</Item><Item Duration="5">Stays</Item>)");
        NewsPanelWidget& panel = Show();
        // The clock stands still, so only the duration of 0 can cause this change. The second
        // frame shows that the next entry, with time left, stays.
        Frame();
        EXPECT_EQ(panel.CurrentIndex(), 1);
        Frame();
        EXPECT_EQ(panel.CurrentIndex(), 1);
    }

    TEST_F(NewsPanelWidgetGlTest, EntriesSlideInFromTheLeftAndOutToTheRight)
    {
        Publish(R"(<Item Duration="10">Sliding</Item>)");
        NewsPanelWidget& panel = Show();
        // The offsets below are one panel width to either side, so they hold only for this width.
        ASSERT_EQ(panel.ActualSize().X, 400.0f);
        double start = panel.StartTime();
        struct Step
        {
            double At;
            float X;
        };
        // The entry is fully in by 0.7, still at rest at 9.0 and fully out by 9.7. The last step
        // stays just short of 10, where the entry's time ends.
        for (Step step : {Step{0.0, -400.0f}, Step{0.7, 0.0f}, Step{5.0, 0.0f}, Step{9.0, 0.0f}, Step{9.7, 400.0f},
                          Step{9.99, 400.0f}})
        {
            clock = start + step.At;
            Frame();
            EXPECT_NEAR(Offset(panel), step.X, 0.01f) << step.At;
        }
        // Moving the clock back works because the offset depends on the time since the entry's
        // start and not on earlier frames. Only the direction of the movement is checked, not its
        // exact curve.
        clock = start + 0.3;
        Frame();
        EXPECT_GT(Offset(panel), -400.0f);
        EXPECT_LT(Offset(panel), 0.0f);
        clock = start + 9.4;
        Frame();
        EXPECT_GT(Offset(panel), 0.0f);
        EXPECT_LT(Offset(panel), 400.0f);
    }

    TEST_F(NewsPanelWidgetGlTest, TextBecomesACentredColumnOfTrimmedLines)
    {
        // Lines are split both at real line breaks and at a backslash followed by the letter n, as
        // before Fourth. The blank line yields no label, so three remain.
        Publish("<Item Duration=\"5\">First line\n\n   Third line   \\nFourth</Item>");
        NewsPanelWidget& panel = Show();
        auto* stack = dynamic_cast<ReversibleStackPanelWidget*>(panel.ContentCanvas().Children()[0]);
        ASSERT_NE(stack, nullptr);
        EXPECT_EQ(stack->Direction(), 1);
        EXPECT_EQ(stack->HorizontalAlignment(), WidgetAlignment::Center);
        ASSERT_EQ(stack->Children().Count(), 3);
        EXPECT_EQ(LabelText(panel, 0), "First line");
        EXPECT_EQ(LabelText(panel, 1), "Third line");
        EXPECT_EQ(LabelText(panel, 2), "Fourth");
        EXPECT_TRUE(dynamic_cast<LabelWidget*>(stack->Children()[0])->DropShadow());
    }

    TEST_F(NewsPanelWidgetGlTest, FiveTapsWithinOneEntryBringTheCheckForward)
    {
        Publish(R"(<Item Duration="5">A</Item><Item Duration="5">B</Item>)");
        NewsPanelWidget& panel = Show();
        // Any time other than the lowest value would do; it shows whether the taps have touched
        // the setting.
        Engine::DateTime later(639000000000000000);
        SettingsManager::NextOnlineCheckTime(later);
        for (int i = 0; i < 4; ++i)
            Click(panel);
        EXPECT_EQ(panel.TapCount(), 4);
        // The change of entry clears the count, so four taps before it and four after it, eight in
        // all, do not bring the check forward.
        clock += 5.0;
        Frame();
        EXPECT_EQ(panel.TapCount(), 0);
        for (int i = 0; i < 4; ++i)
            Click(panel);
        EXPECT_EQ(SettingsManager::NextOnlineCheckTime(), later);
        // The fifth tap within the same entry sets the lowest time, which makes the check due, and
        // the count starts again from 0.
        Click(panel);
        EXPECT_EQ(SettingsManager::NextOnlineCheckTime(), Engine::DateTime::MinValue());
        EXPECT_EQ(panel.TapCount(), 0);
        // A tap outside the panel does not count.
        Click(*screen);
        EXPECT_EQ(panel.TapCount(), 0);
    }

    // A downloaded document is outside data: an item the panel cannot show is left out, and the news
    // comes from the document's change event, which must not reach a panel that is gone.
    TEST_F(NewsPanelWidgetGlTest, BadItemsAreLeftOutAndAGonePanelHearsNothing)
    {
        NewsPanelWidget& panel = Show();
        EXPECT_TRUE(panel.Entries().empty());
        // Of the four items, the one without text and the one with an unknown widget are dropped
        // one by one; the plain text and the valid layout around them survive.
        EXPECT_NO_THROW(
            Publish(R"(<Item Duration="5">A</Item><Item Duration="5"></Item><Item Duration="5"><NoSuchWidget /></Item>)"
                    R"(<Item Duration="5"><LabelWidget xmlns="widgets:Game" Text="Layout" /></Item>)"));
        ASSERT_EQ(panel.Entries().size(), 2u);
        // The list of entries changes with the event, but the content on show is read only after a
        // frame.
        Frame();
        EXPECT_EQ(LabelText(panel, 0), "A");

        // This panel is never put on a screen. It reads the stored document when it is made and
        // would hear later changes just like the one on show.
        auto gone = std::make_unique<NewsPanelWidget>();
        EXPECT_EQ(gone->Entries().size(), 2u);
        gone.reset();
        EXPECT_NO_THROW(Publish(R"(<Item Duration="5">B</Item>)"));
        EXPECT_EQ(panel.Entries().size(), 1u);

        // Without a document there is nothing to show, and the next frame empties the content.
        OnlineDocumentService::Document(nullptr);
        Frame();
        EXPECT_EQ(panel.ContentCanvas().Children().Count(), 0);
    }

    TEST_F(NewsPanelWidgetGlTest, WhatThePlayerSees)
    {
        Publish(
            "<Item Duration=\"5\">Cellworld news\\nNew blocks and circuits\\n  Tap five times to check again  </Item>"
            "<Item Duration=\"5\"><LabelWidget xmlns=\"widgets:Game\" Text=\"A page from a layout\" "
            "Color=\"255,220,0\" "
            "HorizontalAlignment=\"Center\" VerticalAlignment=\"Center\" /></Item>");
        NewsPanelWidget& panel = Show();
        // At 2.0 of 5 the entry has finished sliding in and has not begun to leave, so the offset
        // is exactly 0.
        clock += 2.0;
        Frame();
        EXPECT_EQ(Offset(panel), 0.0f);
        Save(*Picture(), "news_panel_text.png");
        clock += 3.0;
        Frame();
        // The frame before this starts the second entry, so the picture catches it 0.3 into its
        // slide, with its canvas still reaching past the panel's left edge. The count of lit
        // pixels outside therefore also checks that the content is cut off at the panel.
        clock += 0.3;
        Frame();
        Save(*Picture(), "news_panel_sliding.png");
        // The layout's text lights pixels inside the panel, and nothing outside it is lit.
        auto image = Picture();
        Vector2 from = panel.WidgetToScreen(Vector2(0.0f, 0.0f));
        Vector2 to = panel.WidgetToScreen(panel.ActualSize());
        int lit = 0;
        int litOutside = 0;
        for (int y = 0; y < image->Height; ++y)
            for (int x = 0; x < image->Width; ++x)
            {
                // Red and green are enough, as the layout's text is 255,220,0. The limit outside
                // is lower than the one inside, so even faint text beyond the edge counts.
                bool inside = x >= from.X && x < to.X && y >= from.Y && y < to.Y;
                Engine::Color c = image->GetPixel(x, y);
                if (!inside && (c.R() > 64 || c.G() > 64))
                    ++litOutside;
                if (inside && (c.R() > 128 || c.G() > 128))
                    ++lit;
            }
        EXPECT_GT(lit, 50);
        EXPECT_EQ(litOutside, 0);
    }
} // namespace NewsPanelWidgetGlTests
