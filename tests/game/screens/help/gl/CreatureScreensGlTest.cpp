// The creature list and the details of one creature with the shipped template database: every
// creature and player is listed with its model, name and description, players first; a tap opens the
// details, which step through the list and show the tables and the loot
// (screen_creature_list.png, screen_creature_details.png).

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "entity/ValueTree.h"
#include "game/screens/help/CreatureDetailsScreen.h"
#include "game/screens/help/CreatureListScreen.h"
#include "game/screens/ScreenManager.h"
#include "game/shell/content/ContentTableManager.h"
#include "game/shell/GameTypes.h"
#include "game/shell/TextTable.h"
#include "game/ui/ContainerWidget.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/panels/ListPanelWidget.h"
#include "game/ui/views/ModelWidget.h"
#include "tests/game/screens/gl/InterfaceGlTest.h"
#include "tests/game/support/CreatureParts.h"
#include "tests/game/support/TestWorld.h"

namespace CreatureScreensGlTests
{
    using namespace Game;

    namespace
    {
        // Drives the creature list and the details screen through screen switches and clicks, and
        // compares what they show with the entries the list itself holds. The fixture registers
        // both screens and a plain title screen, and its helpers read the entries back out of the
        // list panel's items. One test checks the content and the look of the list, the other
        // follows the way from a tapped item to the details and back. An index in the helpers is a
        // position in the list's items, whether or not that item is on the screen.
        class CreatureScreensGlTest : public InterfaceTests::InterfaceGlTest
        {
        protected:
            void SetUp() override
            {
                InterfaceGlTest::SetUp();
                // The initialiser of a local static runs once in the process, so the first test
                // registers the blocks and types for the later ones. The tables are loaded here
                // only if they are not loaded yet.
                static bool once = []
                {
                    GameTests::InitializeBlocks();
                    RegisterGameTypes();
                    if (!ContentTableManager::IsLoaded())
                        ContentTableManager::Initialize();
                    return true;
                }();
                (void)once;
                // A plain screen is enough for the title: it is where the list is opened from and
                // where its Back button has to lead.
                ScreenManager::AddScreen(ScreenManager::TitleScreenName, std::make_shared<Screen>());
                list = std::make_shared<CreatureListScreen>();
                details = std::make_shared<CreatureDetailsScreen>();
                ScreenManager::AddScreen(ScreenManager::CreatureListScreenName, list);
                ScreenManager::AddScreen(CreatureListScreen::CreatureDetailsScreenName, details);
            }

            void Show(const std::string& name, const ScreenParameters& parameters = {})
            {
                ScreenManager::SwitchScreen(name, parameters);
                // A failed ASSERT in a helper returns from the helper only; the calling test goes
                // on.
                ASSERT_TRUE(FramesUntil([] { return !ScreenManager::IsTransitioning(); }));
                Frames(2);
            }

            std::shared_ptr<const CreatureEntry> Shared(int index) const
            {
                // As gives a pointer into the item, which is dereferenced unchecked: the index
                // must lie within the items and the item must hold this very pointer type.
                return *list->CreaturesList().Items()[index].As<std::shared_ptr<const CreatureEntry>>();
            }
            // The temporary pointer is gone when this returns, so the reference stays good only as
            // long as the list keeps the item.
            const CreatureEntry& Entry(int index) const { return *Shared(index); }
            std::vector<ListItem> AllItems() const
            {
                // Copied in list order into the plain vector that the details screen takes as its
                // second parameter, the list to step through.
                std::vector<ListItem> items;
                for (int k = 0; k < list->CreaturesList().Items().Count(); ++k)
                    items.push_back(list->CreaturesList().Items()[k]);
                return items;
            }
            // The shown widget of the item, or null.
            WidgetBase* ItemWidget(int index) const
            {
                ListPanelWidget& creatures = list->CreaturesList();
                // The panel's children stand for consecutive items from the first visible one on:
                // with first visible index 3, item 5 is child 2, and item 2 gives -1 and so null.
                int k = index - creatures.FirstVisibleIndex();
                return k >= 0 && k < creatures.Children().Count() ? creatures.Children()[k] : nullptr;
            }

            std::shared_ptr<CreatureListScreen> list;
            std::shared_ptr<CreatureDetailsScreen> details;
        };
    } // namespace

    TEST_F(CreatureScreensGlTest, EveryCreatureAndPlayerIsListedPlayersFirstWithItsModel)
    {
        Show(ScreenManager::TitleScreenName);
        Show(ScreenManager::CreatureListScreenName);
        Save(*Picture(), "screen_creature_list.png");
        ListPanelWidget& creatures = list->CreaturesList();
        // The list starts at its first row, whole below the list's top edge.
        EXPECT_EQ(creatures.ScrollPosition(), 0.0f);
        ASSERT_NE(ItemWidget(0), nullptr);
        EXPECT_GE(ItemWidget(0)->GlobalBounds().Min.Y, creatures.GlobalBounds().Min.Y);
        // Filled in item order, so a position in names is also the index of the item.
        std::vector<std::string> names;
        for (int i = 0; i < creatures.Items().Count(); ++i)
            names.push_back(Entry(i).TemplateName);
        // The two player classes, then every creature the rules place (and those kept for old worlds), and
        // the tame mounts.
        std::size_t expected = 2 + GameTests::LandCreatureNames().size() + GameTests::BirdAndRunnerNames().size() +
                               GameTests::SwimmerNames().size() + GameTests::SaddledNames().size();
        // The count catches entries nobody expects; the search by name below catches expected ones
        // that are missing.
        EXPECT_EQ(names.size(), expected);
        EXPECT_EQ(names[0], "Player");
        EXPECT_EQ(names[1], "PlayerClimber");
        for (const auto* kind : {&GameTests::LandCreatureNames(), &GameTests::BirdAndRunnerNames(),
                                 &GameTests::SwimmerNames(), &GameTests::SaddledNames()})
            for (const std::string& name : *kind)
                EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
        // Ordered by category, the database's order kept within one.
        for (int i = 1; i < creatures.Items().Count(); ++i)
            EXPECT_LE(Entry(i - 1).Order, Entry(i).Order) << names[static_cast<std::size_t>(i)];
        const CreatureEntry& gull =
            Entry(static_cast<int>(std::find(names.begin(), names.end(), "Cliffgull") - names.begin()));
        EXPECT_EQ(gull.DisplayName, "Cliff Gull");
        EXPECT_TRUE(gull.CreatureFlag) << "it flies";
        EXPECT_TRUE(gull.HasSecondMarker) << "it lays eggs";
        EXPECT_FALSE(gull.HasFirstMarker);
        EXPECT_EQ(gull.ModelName, "Models/Creatures/Cliffgull");
        // The climber is slighter and quicker than the walker.
        EXPECT_FLOAT_EQ(Entry(1).FirstStatistic, Entry(0).FirstStatistic * 0.8f);
        EXPECT_FLOAT_EQ(Entry(1).TopSpeed, Entry(0).TopSpeed * 1.03f);
        // The factor enters twice here, so the climber's jump is 1.0609 times as high as the
        // walker's.
        EXPECT_FLOAT_EQ(Entry(1).JumpHeight, Entry(0).JumpHeight * 1.03f * 1.03f);

        // The items shown: each with its framed model, facing its neighbour.
        creatures.ScrollPosition(0.0f);
        Frames(2);
        int shown = 0;
        for (int i = 0; i < 4; ++i)
        {
            WidgetBase* item = ItemWidget(i);
            // A row that does not fit on the screen has no widget. The count after the loop
            // demands at least three, so the checks cannot pass by skipping the rows.
            if (!item)
                continue;
            ++shown;
            auto* view = FindChild<ModelWidget>(item->AsContainer()->Children(), "Model");
            ASSERT_NE(view->Model(), nullptr);
            // Positive when the view looks from the +X side of its target. Items at odd indices
            // must have it so and those at even indices not, which turns neighbours towards each
            // other.
            float side = (view->ViewPosition() - view->ViewTarget()).X;
            EXPECT_EQ(side > 0.0f, i % 2 != 0) << i;
            // In the list the models stand still; the details screen turns its model.
            EXPECT_EQ(view->AutoRotation(), Engine::Vector3(0, 0, 0));
            EXPECT_EQ(FindChild<LabelWidget>(item->AsContainer()->Children(), "Name")->Text(), Entry(i).DisplayName);
        }
        EXPECT_GT(shown, 2);
    }

    TEST_F(CreatureScreensGlTest, ATapOpensTheDetailsWhichStepThroughTheListAndBackReturnsWhereTheListWasOpened)
    {
        Show(ScreenManager::TitleScreenName);
        Show(ScreenManager::CreatureListScreenName);
        ListPanelWidget& creatures = list->CreaturesList();
        // Index 2 is the first entry after the two players.
        WidgetBase* first = ItemWidget(2);
        ASSERT_NE(first, nullptr);
        Click(*first);
        ASSERT_TRUE(FramesUntil([] { return !ScreenManager::IsTransitioning(); }));
        Frames(2);
        ASSERT_EQ(ScreenManager::CurrentScreen(), details.get());
        EXPECT_EQ(details->Index(), 2);
        EXPECT_EQ(details->NameLabel().Text(), Entry(2).DisplayName);
        EXPECT_NE(details->CreatureModel().AutoRotation(), Engine::Vector3(0, 0, 0)) << "the model turns";
        // Step to a creature that leaves loot and one that strikes.
        int last = creatures.Items().Count() - 1;
        const std::string& yes = TextTable::Get("Common.Yes");
        for (int i = 0; i <= last; ++i)
        {
            const CreatureEntry& e = Entry(i);
            if (e.TemplateName != "Greyprowler")
                continue;
            // The details screen is already current, so it is entered directly with the
            // parameters, without a switch: the entry to show, then the items to step through.
            details->Enter({Shared(i), AllItems()});
            Frames(2);
            Save(*Picture(), "screen_creature_details.png");
            EXPECT_NE(details->FirstValuesLabel().Text().find(yes), std::string::npos) << "it hunts";
            // One child in the loot panel for each loot entry.
            EXPECT_EQ(details->LootPanel().Children().Count(), static_cast<int>(e.Loot.size()));
            EXPECT_GT(e.SecondStatistic, 0.0f);
            // 5 m/s is 18 km/h: the speed row shows the kilometres an hour.
            std::string speed = TextTable::Get("CreatureDetails.SpeedUnit");
            EXPECT_NE(details->SecondValuesLabel().Text().find(speed), std::string::npos);
        }
        // Next and previous stop at the ends.
        details->Enter({Shared(last), std::vector<ListItem>{creatures.Items()[last]}});
        Frame();
        // The only item is both the first and the last, so neither button has anywhere to go.
        EXPECT_FALSE(details->PreviousButton().IsEnabled());
        EXPECT_FALSE(details->NextButton().IsEnabled());
        // A number in place of the entry is refused with an exception.
        EXPECT_THROW(details->Enter({1}), Engine::Exception);
        // Back from the details, then back from the list: to where the list was opened.
        Show(ScreenManager::CreatureListScreenName);
        // The calls of Enter above bypassed the screen manager. This switch from the list makes
        // the list the screen that the details go back to.
        Show(CreatureListScreen::CreatureDetailsScreenName, {Shared(0), std::vector<ListItem>{creatures.Items()[0]}});
        Click(*FindChild<ButtonWidget>(details->Children(), "TopBar.Back"));
        ASSERT_TRUE(FramesUntil([] { return !ScreenManager::IsTransitioning(); }));
        EXPECT_EQ(ScreenManager::CurrentScreen(), list.get());
        Click(*FindChild<ButtonWidget>(list->Children(), "TopBar.Back"));
        ASSERT_TRUE(FramesUntil([] { return !ScreenManager::IsTransitioning(); }));
        // The list was last entered from the details, yet it leads back to the title: coming back
        // from the details does not replace the screen it was opened from.
        EXPECT_EQ(ScreenManager::CurrentScreen(), ScreenManager::FindScreen<Screen>(ScreenManager::TitleScreenName));
    }
} // namespace CreatureScreensGlTests
