// The short messages of a player's display: which of them a newer message pushes out, how long each
// stays, how it fades in, blinks and fades out, and the stack drawn in its own column.
#include "engine/platform/Time.h"
#include "entity/XmlHelpers.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/controls/MessageStackWidget.h"
#include "tests/game/screens/gl/InterfaceGlTest.h"

#include <gtest/gtest.h>

#include <limits>

#include <memory>
#include <string>
#include <vector>

namespace MessageStackWidgetGlTests
{
    using namespace Game;
    using Engine::Color;
    using InterfaceTests::InterfaceGlTest;

    namespace
    {
        const char* Layout = R"(<Layout xmlns="widgets:Game" Size="Infinity,Infinity">
  <MessageStackWidget Name="Messages" HorizontalAlignment="Center" VerticalAlignment="Near" Margin="0,40" />
</Layout>)";

        // Each test gets a fresh screen holding one message stack, and drives it by showing
        // messages and running frames.
        class MessageStackWidgetGlTest : public InterfaceGlTest
        {
        protected:
            // The base class is set up first, then the layout is loaded, and the screen is shown
            // last, with the stack already in it.
            void SetUp() override
            {
                InterfaceGlTest::SetUp();
                auto document = Entities::XmlHelpers::LoadXmlFromString(Layout, false);
                WidgetBase::LoadContents(*screen, document.Root());
                messages = FindChild<MessageStackWidget>(screen->Children(), "Messages");
                ShowScreen(screen);
            }

            // Frames for the seconds of frame time.
            void Seconds(double seconds)
            {
                // Runs whole frames until the start time reaches the end, so it may overshoot by
                // part of a frame. The small tolerance keeps rounding in the summed times from
                // adding one frame more. It ends only because Frame moves FrameStartTime on.
                double end = Engine::Time::FrameStartTime + seconds;
                while (Engine::Time::FrameStartTime < end - 1e-9)
                    Frame();
            }

            // The last argument of ShowMessage makes a message sticky; these two helpers differ in
            // nothing else.
            void Plain(const std::string& text) { messages->ShowMessage(text, Color::White, false); }
            void Sticky(const std::string& text) { messages->ShowMessage(text, Color::White, true); }

            std::shared_ptr<Screen> screen = std::make_shared<Screen>();
            // Points into the tree held by screen, so it is valid only as long as the screen keeps
            // that child.
            MessageStackWidget* messages = nullptr;
        };
    } // namespace

    TEST_F(MessageStackWidgetGlTest, PlainMessagesGiveWayToNewerOnesAndStickyOnesKeepTheThreeNewest)
    {
        using Texts = std::vector<std::string>;
        messages->ShowMessage("", Color::White, true);
        EXPECT_TRUE(messages->Texts().empty()) << "an empty text is ignored";

        Plain("one");
        Plain("two");
        Plain("three");
        EXPECT_EQ(messages->Texts(), (Texts{"three"}));
        EXPECT_EQ(messages->Children().Count(), 1) << "the labels are the children, in the same order";

        // The plain "three" gives way to "first", so only the two sticky ones stand before "plain"
        // arrives.
        Sticky("first");
        Sticky("second");
        Plain("plain");
        EXPECT_EQ(messages->Texts(), (Texts{"first", "second", "plain"}));
        Plain("newer");
        EXPECT_EQ(messages->Texts(), (Texts{"first", "second", "newer"})) << "the older plain one gives way";
        Frame();

        Sticky("third");
        EXPECT_EQ(messages->Texts(), (Texts{"first", "second", "third"})) << "the plain one gives way again";
        // "first" now has three newer messages after it, "second", "third" and "fourth", and is
        // dropped.
        Sticky("fourth");
        EXPECT_EQ(messages->Texts(), (Texts{"second", "third", "fourth"})) << "three newer ones push the oldest out";
        ASSERT_EQ(messages->Children().Count(), 3);
        EXPECT_EQ(dynamic_cast<LabelWidget*>(messages->Children()[0])->Text(), "second");
    }

    // The time is 4 s plus 1 s for each line feed, at most 8 s: "a\nb\nc" has two feeds and gets 6
    // s, while seven lines have six feeds and would get 10 s, so they are held to 8 s. Sticky
    // messages follow the same rule.
    TEST_F(MessageStackWidgetGlTest, AMessageStaysFourSecondsAndOneMoreForEachLineFeedUpToEight)
    {
        struct Case
        {
            std::string text;
            bool sticky;
            float duration;
        };
        // Long frames: the stack counts frame time, not frames.
        Engine::Time::FrameDuration = 0.25f;
        for (const Case& c : {Case{"one line", false, 4.0f}, Case{"a\nb\nc", false, 6.0f},
                              Case{"1\n2\n3\n4\n5\n6\n7", false, 8.0f}, Case{"a\nb\nc", true, 6.0f}})
        {
            messages->ShowMessage(c.text, Color::White, c.sticky);
            // The cases share one stack, so this also needs the message of the case before to be
            // gone.
            ASSERT_EQ(messages->Messages().size(), 1u);
            EXPECT_EQ(messages->Messages()[0].Duration, c.duration) << c.text;
            // Stops half a second before the end; the 0.75 s below then passes it by a quarter.
            // For 4 s the checks fall at 3.5 s and 4.25 s.
            Seconds(c.duration - 0.5);
            EXPECT_EQ(messages->Texts().size(), 1u) << c.text << " is still there";
            Seconds(0.75);
            EXPECT_TRUE(messages->Texts().empty()) << c.text << " has gone";
        }
    }

    TEST_F(MessageStackWidgetGlTest, APlainMessageFadesInAndOutAndAStickyOneBlinksAtFullStrength)
    {
        // Strength depends only on the message and the time passed in, so messages built by hand
        // with no label will do. Both start at 10 s; the plain one ends at 14 s, the sticky one at
        // 16 s.
        MessageStackWidget::Message plain{nullptr, 10.0, 4.0f, Color::White, false};
        MessageStackWidget::Message sticky{nullptr, 10.0, 6.0f, Color::White, true};
        EXPECT_FLOAT_EQ(MessageStackWidget::Strength(plain, 10.0), 0.0f);
        EXPECT_NEAR(MessageStackWidget::Strength(plain, 10.1), 0.3f, 1e-4f);
        EXPECT_FLOAT_EQ(MessageStackWidget::Strength(plain, 11.0), 1.0f);
        // Half a second before the end the strength is one half; past the end it stays at zero and
        // does not go negative.
        EXPECT_NEAR(MessageStackWidget::Strength(plain, 13.5), 0.5f, 1e-4f);
        EXPECT_FLOAT_EQ(MessageStackWidget::Strength(plain, 14.5), 0.0f);
        // Sticky: no fade-in; the blink runs between a quarter and full strength for 0.417 s.
        EXPECT_FLOAT_EQ(MessageStackWidget::Strength(sticky, 10.0), 0.625f);
        // Each starts at the opposite extreme, so that the samples replace it. Steps of 4 ms can
        // miss the exact peaks, hence the tolerance of 0.01 below.
        float least = 1.0f, most = 0.0f;
        for (double t = 0.0; t < 0.417; t += 0.004)
        {
            least = std::min(least, MessageStackWidget::Strength(sticky, 10.0 + t));
            most = std::max(most, MessageStackWidget::Strength(sticky, 10.0 + t));
        }
        EXPECT_NEAR(least, 0.25f, 0.01f);
        EXPECT_NEAR(most, 1.0f, 0.01f);
        EXPECT_FLOAT_EQ(MessageStackWidget::Strength(sticky, 10.5), 1.0f);
        // A sticky message fades out like a plain one: 0.5 s before its end at 16 s it is at half
        // strength.
        EXPECT_NEAR(MessageStackWidget::Strength(sticky, 15.5), 0.5f, 1e-4f);

        // The label takes the colour times the strength, in all four channels.
        messages->ShowMessage("Gold", Color(255, 200, 0, 255), false);
        // Long enough for the fade-in to have begun and too short for it to finish, so alpha must
        // lie strictly between 0 and 255. Blue is zero at any strength.
        Seconds(0.1);
        auto* label = dynamic_cast<LabelWidget*>(messages->Children()[0]);
        ASSERT_NE(label, nullptr);
        EXPECT_GT(label->Color().A(), 0);
        EXPECT_LT(label->Color().A(), 255);
        EXPECT_EQ(label->Color().B(), 0);
    }

    TEST_F(MessageStackWidgetGlTest, TheMessagesStandInAColumnOldestOnTop)
    {
        Sticky("You can only carry so much.");
        Sticky("Night is falling.");
        // The plain message comes last, since any newer message would push it out and leave only
        // two.
        Plain("Standing up");
        // After a second the fade-in and the blink are over and no fade-out has begun, so the
        // labels are drawn at full strength and pass the brightness test.
        Seconds(1.0);
        Frame();
        std::shared_ptr<Engine::Image> picture = Picture();
        Save(*picture, "message_stack.png");
        ASSERT_EQ(messages->Children().Count(), 3);
        // Starts above the top of the screen, so that the first label passes the comparison too.
        float previous = -1.0f;
        for (WidgetBase* label : messages->Children())
        {
            Engine::Vector2 top = label->WidgetToScreen(Engine::Vector2(0.0f, 0.0f));
            EXPECT_GT(top.Y, previous) << "each message below the one before";
            previous = top.Y;
            // Drawn: some bright pixel across the label's middle row.
            Engine::Vector2 middle = label->WidgetToScreen(label->ActualSize() / 2.0f);
            // Counts across the whole width; red alone is enough, as the text is white.
            int bright = 0;
            for (int x = 0; x < Width; ++x)
                bright += picture->GetPixel(x, static_cast<int>(middle.Y)).R() > 200 ? 1 : 0;
            EXPECT_GT(bright, 5);
        }
        // In the middle of the screen, as the layout places it.
        EXPECT_NEAR(messages->WidgetToScreen(messages->ActualSize() / 2.0f).X, Width / 2.0f, 2.0f);
    }

    TEST_F(MessageStackWidgetGlTest, AMessageShownAgainTakesThePlaceOfTheOneStillShown)
    {
        using Texts = std::vector<std::string>;
        Sticky("You are soaked");
        // Lets time pass, so that the first start time differs from the current one and the
        // StartTime check below can tell a restarted message from an old one.
        Seconds(1.0);
        Sticky("Night is falling.");
        Sticky("You are soaked");
        Sticky("You are soaked");
        EXPECT_EQ(messages->Texts(), (Texts{"Night is falling.", "You are soaked"})) << "shown once, as the newest";
        ASSERT_EQ(messages->Children().Count(), 2);
        EXPECT_EQ(messages->Messages().back().StartTime, Engine::Time::FrameStartTime) << "its time starts again";
        // A plain one again is one too, and still gives way to a newer message.
        Plain("Standing up");
        Plain("Standing up");
        EXPECT_EQ(messages->Texts(), (Texts{"Night is falling.", "You are soaked", "Standing up"}));
    }

    TEST_F(MessageStackWidgetGlTest, AHeightShowsOnlyTheNewestMessagesThatFitIt)
    {
        // Sticky messages, because plain ones would replace each other and never stand three
        // together.
        Sticky("first");
        Sticky("second");
        Sticky("third");
        // A frame lays the labels out; the line height read next comes from that measurement.
        Frame();
        float line = messages->Messages().back().Label->ParentDesiredSize().Y;
        ASSERT_GT(line, 4.0f);
        // Messages() also lists the hidden ones, so what is shown is told by each label's
        // visibility.
        auto shown = [&]
        {
            std::vector<std::string> texts;
            for (const MessageStackWidget::Message& m : messages->Messages())
                if (m.Label->IsVisible())
                    texts.push_back(m.Label->Text());
            return texts;
        };
        // Room for two and a half lines holds two whole messages, and the oldest is the one
        // hidden.
        messages->FitHeight(2.5f * line);
        EXPECT_EQ(shown(), (std::vector<std::string>{"second", "third"}));
        messages->FitHeight(0.0f);
        EXPECT_EQ(shown(), (std::vector<std::string>{"third"})) << "the newest always";
        // With no limit all three return, so the smaller heights only hid messages and did not
        // remove them.
        messages->FitHeight(std::numeric_limits<float>::infinity());
        EXPECT_EQ(shown(), (std::vector<std::string>{"first", "second", "third"}));
    }
} // namespace MessageStackWidgetGlTests
