// The real screens with their shipped layouts, driven with the mouse and the keyboard: the world
// list and its refresh, world creation with its text boxes, the world loading screen's failure path,
// the in-game screen's saves and cursors and a screenshot of it, the loading screen, every shipped
// layout loading, and a player's life in a world opened from the list: among it pails, the cow
// charm and a firework in its hands.
#include "engine/graphics/GraphicsDevice.h"
#include "engine/math/Vector4.h"
#include "engine/media/ContentCache.h"
#include "engine/media/data/ImageFileFormat.h"
#include "engine/platform/FileStorage.h"
#include "engine/platform/Log.h"
#include "engine/platform/TextFormat.h"
#include "engine/platform/Time.h"
#include "engine/platform/TouchInput.h"
#include "engine/platform/Window.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "entity/XmlHelpers.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/body/FrameComponent.h"
#include "game/components/creatures/HealthComponent.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/Contents.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/blocks/items/BodyTextureItemBlock.h"
#include "game/components/inventories/InventorySlots.h"
#include "game/components/inventories/LayeredSlotsInventory.h"
#include "game/components/models/CreatureModelE.h"
#include "game/components/models/DriftingModelComponent.h"
#include "game/components/player/IntroSequenceComponent.h"
#include "game/components/player/MinerComponent.h"
#include "game/components/player/PlayerComponent.h"
#include "game/components/player/PlayerGuiComponent.h"
#include "game/dialogs/ControlsHelpDialog.h"
#include "game/dialogs/world/GameMenuDialog.h"
#include "game/dialogs/ListSelectionDialog.h"
#include "game/dialogs/MessageDialog.h"
#include "game/screens/GameScreen.h"
#include "game/screens/help/HelpIndexScreen.h"
#include "game/screens/help/HelpPageScreen.h"
#include "game/screens/LoadingScreen.h"
#include "game/screens/worlds/WorldCreationScreen.h"
#include "game/screens/worlds/WorldListScreen.h"
#include "game/screens/worlds/WorldLoadingScreen.h"
#include "game/screens/worlds/WorldPropertiesScreen.h"
#include "game/shell/content/ContentTableManager.h"
#include "game/shell/FrameTaskQueue.h"
#include "game/shell/GameSession.h"
#include "game/shell/GameTypes.h"
#include "game/shell/MusicPlayer.h"
#include "game/shell/ScreenCapture.h"
#include "game/online/ValueConversionHelper.h"
#include "game/shell/SettingsManager.h"
#include "game/shell/TextTable.h"
#include "game/shell/content/SkinPackManager.h"
#include "game/subsystems/blocks/fluids/BucketBehaviourSubsystem.h"
#include "game/subsystems/blocks/fire/FireworksBehaviourSubsystem.h"
#include "game/subsystems/blocks/items/SpawnItemBehaviourSubsystem.h"
#include "game/subsystems/particles/FireworkParticleSystem.h"
#include "game/subsystems/particles/ParticleSubsystem.h"
#include "game/subsystems/sky/SkySubsystem.h"
#include "game/subsystems/world/DroppedItemSubsystem.h"
#include "game/subsystems/world/PlayerData.h"
#include "game/subsystems/world/PlayerRegistrySubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/ui/WidgetInputState.h"
#include "game/ui/controls/BevelledButtonWidget.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/controls/MessageStackWidget.h"
#include "game/ui/controls/TextBoxWidget.h"
#include "game/ui/inventory/ClothingPanelWidget.h"
#include "game/ui/panels/GridPanelWidget.h"
#include "game/ui/inventory/ItemSlotWidget.h"
#include "game/ui/panels/CanvasWidget.h"
#include "game/ui/views/PlayerModelWidget.h"
#include "game/ui/controls/ValueBarWidget.h"
#include "game/ui/panels/ListPanelWidget.h"
#include "game/ui/panels/ScrollPanelWidget.h"
#include "game/ui/views/GameViewWidget.h"
#include "game/view/Camera.h"
#include "game/view/FirstPersonCamera.h"
#include "game/view/ModelDrawSubsystem.h"
#include "game/view/ScriptedCamera.h"
#include "game/view/ThirdPersonCamera.h"
#include "game/worlds/WorldInfo.h"
#include "game/worlds/WorldSettings.h"
#include "game/worlds/WorldStore.h"
#include "game/worlds/WorldVersionManager.h"
#include "tests/game/screens/gl/InterfaceGlTest.h"
#include "tests/game/support/TestWorld.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/TempFolder.h"
#include <array>

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <pugixml.hpp>
#include <string>
#include <thread>

namespace ScreensGlTests
{
    using namespace Game;
    using Engine::Key;
    using Engine::Vector2;
    using Engine::Vector3;
    using InterfaceTests::InterfaceGlTest;

    namespace
    {
        // The world screens in a user data folder of the test's own, with the screens of the world road
        // registered.
        class ScreensGlTest : public InterfaceGlTest
        {
        protected:
            void SetUp() override
            {
                InterfaceGlTest::SetUp();
                dataHome.Set(data.Path());
                WorldStore::Initialize();
                static bool templates = []
                {
                    RegisterGameTypes();
                    // Another suite of this program may have loaded it already.
                    if (!ContentTableManager::IsLoaded())
                        ContentTableManager::Initialize();
                    return true;
                }();
                (void)templates;
                worldList = std::make_shared<WorldListScreen>();
                creation = std::make_shared<WorldCreationScreen>();
                properties = std::make_shared<WorldPropertiesScreen>();
                loading = std::make_shared<WorldLoadingScreen>();
                game = std::make_shared<GameScreen>();
                ScreenManager::AddScreen(ScreenManager::TitleScreenName, titleMenu);
                ScreenManager::AddScreen(ScreenManager::WorldListScreenName, worldList);
                ScreenManager::AddScreen(ScreenManager::WorldCreationScreenName, creation);
                ScreenManager::AddScreen(ScreenManager::WorldPropertiesScreenName, properties);
                ScreenManager::AddScreen(ScreenManager::WorldLoadingScreenName, loading);
                ScreenManager::AddScreen(ScreenManager::GameScreenName, game);
                help = std::make_shared<HelpIndexScreen>();
                helpPage = std::make_shared<HelpPageScreen>();
                ScreenManager::AddScreen(ScreenManager::HelpScreenName, help);
                ScreenManager::AddScreen(ScreenManager::HelpPageScreenName, helpPage);
            }

            void TearDown() override
            {
                InterfaceGlTest::TearDown();
                dataHome.Restore();
            }

            // Shows the screen and waits until its switch, and a world list's refresh, are over.
            void ShowScreen(const std::string& name, const ScreenParameters& parameters = {})
            {
                ScreenManager::SwitchScreen(name, parameters);
                ASSERT_TRUE(FramesUntil(
                    [&] {
                        return !ScreenManager::IsTransitioning() && !worldList->IsRefreshing() &&
                               DialogManager::Dialogs().Count() == 0;
                    }));
                Frames(2);
            }

            template <typename T = ButtonWidget> T& Child(Screen& screen, const std::string& name)
            {
                return *FindChild<T>(screen.Children(), name);
            }

            static std::shared_ptr<WorldInfo> MakeWorld(const std::string& name)
            {
                WorldSettings settings;
                settings.Name = name;
                return WorldStore::CreateWorld(settings);
            }

            Tests::TempFolder data;
            Tests::DataHomeSetting dataHome;
            std::shared_ptr<WorldListScreen> worldList;
            std::shared_ptr<WorldCreationScreen> creation;
            std::shared_ptr<WorldPropertiesScreen> properties;
            std::shared_ptr<WorldLoadingScreen> loading;
            // A stand-in for the title menu, where start-up and a quit from the game end.
            std::shared_ptr<Screen> titleMenu = std::make_shared<Screen>();
            std::shared_ptr<GameScreen> game;
            std::shared_ptr<HelpIndexScreen> help;
            std::shared_ptr<HelpPageScreen> helpPage;
        };
    } // namespace

    TEST_F(ScreensGlTest, EveryShippedLayoutLoads)
    {
        pugi::xml_document manifest;
        ASSERT_TRUE(
            manifest.load_file((std::filesystem::path(Tests::SourceDir()) / "content" / "Content.xml").c_str()));
        int layouts = 0;
        for (pugi::xml_node item : manifest.child("Content").children("Item"))
        {
            std::string source = item.attribute("Source").value();
            if (std::string(item.attribute("Type").value()) != "XElement" || source.rfind("Layouts/", 0) != 0)
                continue;
            std::string name = item.attribute("Name").value();
            // Loaded as a plain canvas, every child element names a known class and every attribute a
            // property of it; the root's own attributes belong to the screen or dialog that loads it.
            auto canvas = std::make_shared<CanvasWidget>();
            EXPECT_NO_THROW(WidgetBase::LoadChildren(*canvas, canvas.get(), Engine::ContentCache::GetXml(name)))
                << name;
            ++layouts;
        }
        EXPECT_GE(layouts, 11);
        // And each as its owner loads it: the screens above, these dialogs and the button. The loading
        // screen queues its start-up steps, which needs a queue that has not run to its end (an earlier
        // test of the program may have run it), and leaves none for the next test.
        FrameTaskQueue::Reset();
        EXPECT_NO_THROW(LoadingScreen());
        FrameTaskQueue::Reset();
        EXPECT_NO_THROW(MessageDialog("t", "x", "a", "b", nullptr));
        EXPECT_NO_THROW(BevelledButtonWidget());
    }

    TEST_F(ScreensGlTest, TheWorldListShowsTheStoredWorldsNewestFirstAndPlaysOnASecondTap)
    {
        ShowScreen(ScreenManager::WorldListScreenName);
        auto& totals = Child<LabelWidget>(*worldList, "TotalsLabel");
        EXPECT_EQ(totals.Text(), TextTable::Get("WorldList.NoWorlds"));
        EXPECT_FALSE(Child(*worldList, "PlayButton").IsEnabled());
        EXPECT_FALSE(Child(*worldList, "PropertiesButton").IsEnabled());

        auto older = MakeWorld("Older");
        auto newer = MakeWorld("Newer");
        // The newer world was saved later.
        std::filesystem::last_write_time(Engine::FileStorage::GetSystemPath(older->DirectoryName) + "/World.xml",
                                         std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
        ShowScreen(ScreenManager::WorldListScreenName);
        ListPanelWidget& list = worldList->WorldsList();
        ASSERT_EQ(list.Items().Count(), 2);
        EXPECT_EQ((*list.Items()[0].As<std::shared_ptr<WorldInfo>>())->WorldSettings.Name, "Newer");
        EXPECT_NE(totals.Text().find(TextTable::Get("WorldList.Worlds")), std::string::npos);
        Save(*Picture(), "screen_world_list.png");

        // The first tap selects, the second opens the world loading screen with the world.
        // The refresh hides its busy dialog through dispatched steps; a tap while the dialog is still
        // up, or still fading out over its shade (a sixth of a second), lands on the dialog or the shade,
        // not on the list.
        ASSERT_TRUE(
            FramesUntil([&] { return DialogManager::Dialogs().Count() == 0 && !ScreenManager::IsTransitioning(); }));
        Frames(15);
        Click(*list.Children()[1]);
        EXPECT_EQ(list.SelectedIndex(), 1);
        EXPECT_TRUE(Child(*worldList, "PlayButton").IsEnabled());
        Click(*list.Children()[1]);
        EXPECT_EQ(ScreenManager::CurrentScreen(), loading.get());
        ASSERT_TRUE(FramesUntil([&] { return !ScreenManager::IsTransitioning(); }));
        EXPECT_EQ(loading->World()->DirectoryName, older->DirectoryName);
    }

    TEST_F(ScreensGlTest, TheWorldListKeepsTheSelectionOverARefreshAndMarksOlderFormats)
    {
        auto world = MakeWorld("Kept");
        ShowScreen(ScreenManager::WorldListScreenName);
        worldList->WorldsList().SelectedIndex(0);
        // Back from the properties: the same world selected.
        Click(Child(*worldList, "PropertiesButton"));
        ASSERT_TRUE(FramesUntil([&] { return !ScreenManager::IsTransitioning(); }));
        EXPECT_EQ(ScreenManager::CurrentScreen(), properties.get());
        Frames(2);
        Key(Key::Escape);
        ASSERT_TRUE(FramesUntil(
            [&]
            {
                return ScreenManager::CurrentScreen() == worldList.get() && !ScreenManager::IsTransitioning() &&
                       !worldList->IsRefreshing();
            }));
        EXPECT_EQ(worldList->WorldsList().SelectedIndex(), 0);
        // A world written by an older format says so after its details.
        auto details = [&](const ListItem& item)
        {
            std::shared_ptr<WidgetBase> widget = worldList->WorldsList().CreateItemWidget(item);
            return FindChild<LabelWidget>(widget->AsContainer()->Children(), "Details")->Text();
        };
        EXPECT_EQ(details(worldList->WorldsList().SelectedItem()).find(TextTable::Get("WorldList.NoVersion")),
                  std::string::npos);
        auto old = std::make_shared<WorldInfo>(*world);
        old->FormatVersion.clear();
        EXPECT_NE(details(ListItem(old)).find(TextTable::Get("WorldList.NoVersion")), std::string::npos);
        old->FormatVersion = "1.25";
        EXPECT_NE(details(ListItem(old)).find("1.25"), std::string::npos);
        EXPECT_THROW(worldList->CreateItemWidget(ListItem(std::string("not a world"))), Engine::InvalidCastException);
    }

    TEST_F(ScreensGlTest, ThirtyWorldsAreTheLimitOfANewWorld)
    {
        for (int i = 0; i < WorldStore::MaxWorldCount; ++i)
            MakeWorld("World " + std::to_string(i));
        ShowScreen(ScreenManager::WorldListScreenName);
        Click(Child(*worldList, "NewWorldButton"));
        Frames(2);
        EXPECT_EQ(ScreenManager::CurrentScreen(), worldList.get());
        ASSERT_EQ(DialogManager::Dialogs().Count(), 1);
        EXPECT_NE(dynamic_cast<MessageDialog*>(DialogManager::Dialogs()[0].get()), nullptr);
    }

    TEST_F(ScreensGlTest, WorldCreationStartsFreshWithADefaultNameAndFollowsTheTypedName)
    {
        ShowScreen(ScreenManager::WorldListScreenName);
        Click(Child(*worldList, "NewWorldButton"));
        ASSERT_TRUE(FramesUntil(
            [&] { return ScreenManager::CurrentScreen() == creation.get() && !ScreenManager::IsTransitioning(); }));
        Frames(2);
        ASSERT_NE(creation->Settings(), nullptr);
        const auto& names = WorldStore::DefaultWorldNames();
        EXPECT_NE(std::find(names.begin(), names.end(), creation->Settings()->Name), names.end());
        EXPECT_EQ(creation->NameBox().Text(), creation->Settings()->Name);
        Save(*Picture(), "screen_world_creation.png");

        // Typing into the name box goes through the platform's text entry.
        Click(creation->NameBox());
        ASSERT_NE(entry, nullptr);
        EXPECT_TRUE(creation->NameBox().HasFocus());
        entry->Finish("");
        Frames(2);
        EXPECT_FALSE(Child(*creation, "Create").IsVisible());
        EXPECT_TRUE(Child<LabelWidget>(*creation, "InvalidName").IsVisible());
        Click(creation->NameBox());
        entry->Finish("My World");
        Frames(2);
        EXPECT_EQ(creation->Settings()->Name, "My World");
        EXPECT_TRUE(Child(*creation, "Create").IsVisible());
        EXPECT_FALSE(Child<LabelWidget>(*creation, "InvalidName").IsVisible());

        // The seed hint shows while the seed is empty and its box is not being edited.
        auto& hint = Child<LabelWidget>(*creation, "SeedHint");
        EXPECT_TRUE(hint.IsVisible());
        Click(creation->SeedBox());
        Frames(1);
        EXPECT_FALSE(hint.IsVisible());
        entry->Finish("seed");
        Frames(2);
        EXPECT_EQ(creation->Settings()->Seed, "seed");
        EXPECT_FALSE(hint.IsVisible());

        // The starting conditions cycle and wrap.
        for (int i = 0; i < 3; ++i)
            Click(Child(*creation, "CreationChoice"));
        EXPECT_EQ(creation->Settings()->CreationModeSetting, StartingConditions::Easy);

        // Escape goes back to the world list without making a world.
        Key(Key::Escape);
        ASSERT_TRUE(FramesUntil(
            [&] { return ScreenManager::CurrentScreen() == worldList.get() && !worldList->IsRefreshing(); }));
        EXPECT_EQ(worldList->WorldsList().Items().Count(), 0);
    }

    namespace
    {
        // Whether the first box lies wholly inside the second, give or take a unit of rounding.
        bool Inside(const Engine::BoundingRectangle& inner, const Engine::BoundingRectangle& outer)
        {
            return inner.Min.X >= outer.Min.X - 1.0f && inner.Min.Y >= outer.Min.Y - 1.0f &&
                   inner.Max.X <= outer.Max.X + 1.0f && inner.Max.Y <= outer.Max.Y + 1.0f;
        }

        std::string Describe(const Engine::BoundingRectangle& b)
        {
            return "(" + std::to_string(b.Min.X) + ", " + std::to_string(b.Min.Y) + ") - (" + std::to_string(b.Max.X) +
                   ", " + std::to_string(b.Max.Y) + ")";
        }

        // The visible widgets below the container that draw something of their own: texts, buttons and
        // text boxes (a button's own label is part of the button).
        void CollectParts(ContainerWidget& container, std::vector<WidgetBase*>& parts)
        {
            for (WidgetBase* child : container.Children())
            {
                if (!child->IsVisible())
                    continue;
                if (dynamic_cast<LabelWidget*>(child) || dynamic_cast<ButtonWidget*>(child) ||
                    dynamic_cast<TextBoxWidget*>(child))
                    parts.push_back(child);
                else if (ContainerWidget* inner = child->AsContainer())
                    CollectParts(*inner, parts);
            }
        }

        struct WindowSize
        {
            int Width;
            int Height;
        };
        constexpr WindowSize CommonWindowSizes[] = {{1280, 720}, {800, 600}, {1920, 1080}, {1024, 576}};
    } // namespace

    TEST_F(ScreensGlTest, TheNewWorldFormAndTheGameModeChooserKeepTheirTextsApartAtCommonWindowSizes)
    {
        ShowScreen(ScreenManager::WorldListScreenName);
        Click(Child(*worldList, "NewWorldButton"));
        ASSERT_TRUE(FramesUntil(
            [&] { return ScreenManager::CurrentScreen() == creation.get() && !ScreenManager::IsTransitioning(); }));
        auto* form = FindChild<CanvasWidget>(creation->Children(), "Form");
        auto* topBar = FindChild<CanvasWidget>(creation->Children(), "TopBar");
        ASSERT_NE(form, nullptr);
        ASSERT_NE(topBar, nullptr);
        LabelWidget* header = nullptr;
        for (WidgetBase* child : topBar->Children())
            if (auto* label = dynamic_cast<LabelWidget*>(child))
                header = label;
        ASSERT_NE(header, nullptr);
        auto& invalid = Child<LabelWidget>(*creation, "InvalidName");
        for (WindowSize size : CommonWindowSizes)
        {
            SCOPED_TRACE(std::to_string(size.Width) + "x" + std::to_string(size.Height));
            UseTargetSize(size.Width, size.Height);
            Engine::BoundingRectangle screen(0.0f, 0.0f, static_cast<float>(size.Width),
                                             static_cast<float>(size.Height));

            // A name that is no world name: the message shows under the name box, over nothing else. What
            // is checked is the laid-out tree: of the frames that lead to it only those of the pictures
            // kept are drawn.
            creation->Settings()->Name = "";
            Step();
            Frame();
            ASSERT_TRUE(invalid.IsVisible());
            std::vector<WidgetBase*> parts;
            CollectParts(*form, parts);
            EXPECT_GE(parts.size(), 10u);
            for (WidgetBase* part : parts)
            {
                EXPECT_TRUE(Inside(part->GlobalBounds(), screen)) << Describe(part->GlobalBounds());
                if (part != &invalid)
                {
                    EXPECT_FALSE(WidgetBase::TestOverlap(invalid, *part))
                        << "the invalid-name message " << Describe(invalid.GlobalBounds()) << " is over "
                        << part->Name() << " " << Describe(part->GlobalBounds());
                }
            }
            EXPECT_FALSE(WidgetBase::TestOverlap(*form, *topBar)) << "the form stays below the top bar";
            Save(*Picture(), ("screen_world_creation_invalid_name_" + std::to_string(size.Width) + "x" +
                              std::to_string(size.Height) + ".png")
                                 .c_str());
            creation->Settings()->Name = "My World";
            Step();
            Step();
            ASSERT_TRUE(Child(*creation, "Create").IsVisible());
            EXPECT_FALSE(WidgetBase::TestOverlap(*form, Child(*creation, "Create")));

            // The game-mode chooser: its title and its list in one box on the screen, below the top bar
            // and its header.
            Click(Child(*creation, "GameMode"));
            ASSERT_TRUE(StepsUntil(
                []
                {
                    return DialogManager::Dialogs().Count() == 1 &&
                           DialogManager::AnimationFactor(*DialogManager::Dialogs()[0]).value_or(0) >= 1.0f;
                }));
            auto* chooser = dynamic_cast<ListSelectionDialog*>(DialogManager::Dialogs()[0].get());
            ASSERT_NE(chooser, nullptr);
            Step();
            Frame();
            LabelWidget& title = chooser->TitleLabel();
            ASSERT_TRUE(title.IsVisible());
            EXPECT_FALSE(WidgetBase::TestOverlap(title, *header))
                << "the chooser's title " << Describe(title.GlobalBounds()) << " is over the header "
                << Describe(header->GlobalBounds());
            EXPECT_FALSE(WidgetBase::TestOverlap(chooser->Box(), *topBar))
                << "the chooser " << Describe(chooser->Box().GlobalBounds()) << " covers the top bar";
            EXPECT_TRUE(Inside(chooser->Box().GlobalBounds(), screen)) << Describe(chooser->Box().GlobalBounds());
            EXPECT_TRUE(Inside(title.GlobalBounds(), chooser->Box().GlobalBounds()));
            EXPECT_TRUE(Inside(chooser->List().GlobalBounds(), chooser->Box().GlobalBounds()));
            // Whole items of 140 and half of the next show that the list scrolls.
            EXPECT_EQ(chooser->List().ItemSize(), 140.0f);
            float shown = chooser->List().ActualSize().Y / chooser->List().ItemSize();
            EXPECT_GE(shown, 1.5f);
            EXPECT_EQ(shown - std::floor(shown), 0.5f);
            Save(*Picture(),
                 ("dialog_game_mode_" + std::to_string(size.Width) + "x" + std::to_string(size.Height) + ".png")
                     .c_str());
            Key(Key::Escape);
            ASSERT_TRUE(StepsUntil([] { return DialogManager::Dialogs().Count() == 0; }));
            for (int i = 0; i < 12; ++i)
                Step();
        }
    }

    TEST_F(ScreensGlTest, CreatingAWorldStoresItAndLoadsIt)
    {
        ShowScreen(ScreenManager::WorldCreationScreenName);
        creation->Settings()->Name = "Made";
        creation->Settings()->GameMode = GameMode::Creative;
        Frames(1);
        Click(Child(*creation, "Create"));
        EXPECT_EQ(ScreenManager::CurrentScreen(), loading.get());
        ASSERT_TRUE(FramesUntil([&] { return loading->World() != nullptr; }));
        EXPECT_EQ(loading->World()->WorldSettings.Name, "Made");
        EXPECT_TRUE(Engine::FileStorage::DirectoryExists(loading->World()->DirectoryName));
    }

    TEST_F(ScreensGlTest, AWorldThatCannotBeLoadedReturnsToThePreviousScreenWithTheError)
    {
        auto world = MakeWorld("Broken");
        // A world file that is no XML at all.
        Engine::FileStorage::WriteAllText(world->DirectoryName + "/World.xml", "this is not a world");
        ShowScreen(ScreenManager::WorldListScreenName);
        ScreenManager::SwitchScreen(ScreenManager::WorldLoadingScreenName, {world, std::string()});
        // Nothing is touched before the switch has ended.
        ASSERT_TRUE(FramesUntil([&] { return loading->World() != nullptr; }));
        EXPECT_TRUE(ScreenManager::IsTransitioning());
        Frame();
        EXPECT_EQ(loading->States().CurrentStateName(), WorldLoadingScreen::WaitForSwitchState);
        ASSERT_TRUE(FramesUntil([&] { return ScreenManager::CurrentScreen() == worldList.get(); }));
        ASSERT_TRUE(FramesUntil([&] { return !ScreenManager::IsTransitioning() && !worldList->IsRefreshing(); }));
        ASSERT_EQ(DialogManager::Dialogs().Count(), 1);
        auto* box = dynamic_cast<MessageDialog*>(DialogManager::Dialogs()[0].get());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->TitleLabel().Text(), TextTable::Get("WorldLoading.ErrorTitle"));
        EXPECT_FALSE(box->TextLabel().Text().empty());
    }

    TEST_F(ScreensGlTest, WithoutAWorldTheGameScreenOnlyShowsTheCursorsAndSetsTheMusic)
    {
        ShowScreen(ScreenManager::GameScreenName);
        EXPECT_EQ(MusicPlayer::CurrentMix(), 0);
        game->SetCursorsVisible(false);
        Frames(1);
        EXPECT_TRUE(game->Input().IsMouseCursorVisible());
        double before = game->LastAutosaveTime();
        Frames(1);
        EXPECT_EQ(game->LastAutosaveTime(), before) << "no world, no save";
        ShowScreen(ScreenManager::WorldListScreenName);
        EXPECT_EQ(MusicPlayer::CurrentMix(), 1);
    }

    TEST_F(ScreensGlTest, TheLoadingScreenFirstOnlyShowsItselfThenWorksTheStepsOffAndGoesOn)
    {
        FrameTaskQueue::Reset();
        auto screen = std::make_shared<LoadingScreen>();
        ScreenManager::AddScreen(ScreenManager::LoadingScreenName, screen);
        ScreenManager::SwitchScreen(ScreenManager::LoadingScreenName);
        // Only the start-up steps of the loading screen itself are queued here.
        Frame();
        EXPECT_TRUE(screen->FirstUpdateDone());
        EXPECT_EQ(ScreenManager::CurrentScreen(), screen.get());
        MusicPlayer::CurrentMix(0);
        ASSERT_TRUE(FramesUntil([&] { return ScreenManager::CurrentScreen() != screen.get(); }, 3000));
        EXPECT_EQ(ScreenManager::CurrentScreen(), titleMenu.get()) << "start-up ends on the title menu";
        EXPECT_EQ(MusicPlayer::CurrentMix(), 1);
        FrameTaskQueue::Reset();
    }

    TEST_F(ScreensGlTest, AScreenshotOfTheGameIsAWholePngInTheScreenshotsFolder)
    {
        // What the game's start-up does before a world can load.
        GameTests::InitializeBlocks();
        WorldSettings settings;
        settings.Name = "Snapshot";
        settings.Seed = "cellworld";
        // The newest terrain, the one the game generates.
        settings.CreationFormatVersion = WorldVersionManager::CurrentWorldFormatVersion();
        std::shared_ptr<WorldInfo> world = WorldStore::CreateWorld(settings);
        ScreenManager::SwitchScreen(ScreenManager::WorldLoadingScreenName, {world, std::string()});
        ASSERT_TRUE(FramesUntil(
            [&] { return ScreenManager::CurrentScreen() == game.get() && !ScreenManager::IsTransitioning(); }, 6000));
        ASSERT_NE(GameSession::Container(), nullptr);
        // The world is drawn once its player has spawned and the spawn dialog has gone: the spawn waits
        // out game time (its terrain, then two seconds at least) and the dialog fades out, in long frames.
        auto* registry = GameSession::Container()->FindSubsystem<PlayerRegistrySubsystem>(true);
        {
            LongFrames longFrames;
            ASSERT_TRUE(FramesUntil(
                [&] {
                    return !registry->Players().empty() && registry->Players()[0]->IsReady() &&
                           DialogManager::Dialogs().Count() == 0;
                },
                6000));
        }
        Frames(30);
        bool savedStamp = SettingsManager::ScreenshotStamp();
        int savedResolution = SettingsManager::ResolutionMode();
        SettingsManager::ScreenshotStamp(true);
        SettingsManager::ResolutionMode(1);

        // The stamp comes from the keyed package built into the game, which the game opens as it starts.
        ValueConversionHelper::OpenKeyedResource();
        std::string path = ScreenCapture::Capture(480, 270);
        ASSERT_FALSE(path.empty());
        EXPECT_EQ(SettingsManager::ResolutionMode(), 1) << "the rendering resolution is put back";
        EXPECT_EQ(Engine::GraphicsDevice::RenderTarget(), nullptr) << "and so is the render target";
        // Only the finished file is in the folder, under its final name.
        std::vector<std::string> files = Engine::FileStorage::ListFileNames(ScreenCapture::ScreenshotsFolder);
        ASSERT_EQ(files.size(), 1u);
        EXPECT_EQ(Engine::FileStorage::GetExtension(files[0]), ".png");
        std::string platformPath = Engine::FileStorage::GetSystemPath(path);
        std::filesystem::copy_file(platformPath, "screenshot_game.png",
                                   std::filesystem::copy_options::overwrite_existing);
        auto image = Engine::ImageFile::Load(path, Engine::ImageFileFormat::Png);
        ASSERT_EQ(image->Width, 480);
        ASSERT_EQ(image->Height, 270);
        // The stamp's banner at the top centre: its cubes in block colours over a dark translucent band;
        // below it the picture is the game screen as a frame draws it.
        int stampX = ScreenCapture::StampX(480, 192);
        Engine::Color grass = image->GetPixel(stampX + 24 + 24 + 10, 20);
        EXPECT_GT(grass.G(), grass.R()) << "the second cube is green";
        EXPECT_GT(grass.G(), grass.B());
        Frame();
        auto frame = Picture();
        // Compare the mean colour of the same patch of ground: single texels alias differently at the two sizes.
        auto mean = [](const Engine::Image& picture, int x0, int y0, int x1, int y1)
        {
            double sum[3] = {0, 0, 0};
            int count = 0;
            for (int y = y0; y < y1; y++)
                for (int x = x0; x < x1; x++)
                {
                    Engine::Color c = picture.GetPixel(x, y);
                    sum[0] += c.R();
                    sum[1] += c.G();
                    sum[2] += c.B();
                    count++;
                }
            return std::array<double, 3>{sum[0] / count, sum[1] / count, sum[2] / count};
        };
        auto view = mean(*frame, (240 - 24) * Width / 480, (200 - 16) * Height / 270, (240 + 24) * Width / 480,
                         (200 + 16) * Height / 270);
        auto captured = mean(*image, 240 - 24, 200 - 16, 240 + 24, 200 + 16);
        for (int channel = 0; channel < 3; channel++)
            EXPECT_NEAR(captured[channel], view[channel], 8) << "channel " << channel;
        Engine::Color band = image->GetPixel(stampX + 4, 4);
        Engine::Color under = frame->GetPixel((stampX + 4) * Width / 480, 4 * Height / 270);
        EXPECT_LT(band.R() + band.G() + band.B() + 30, under.R() + under.G() + under.B())
            << "the banner darkens what it covers";

        // A request runs at the next update, once, and a second one while it is pending is dropped.
        int successes = 0, dropped = 0;
        ScreenCapture::RequestCapture([&] { successes++; }, nullptr);
        ScreenCapture::RequestCapture([&] { dropped++; }, nullptr);
        ScreenCapture::Update();
        ScreenCapture::Update();
        EXPECT_EQ(successes, 1);
        EXPECT_EQ(dropped, 0);
        EXPECT_EQ(Engine::FileStorage::ListFileNames(ScreenCapture::ScreenshotsFolder).size(), 2u);

        SettingsManager::ScreenshotStamp(savedStamp);
        SettingsManager::ResolutionMode(savedResolution);
        ShowScreen(ScreenManager::WorldListScreenName);
        // The world's terrain worker stops with the world, before the process ends.
        GameSession::CloseWorld();
        GameSession::WaitForSave();
    }

    TEST_F(ScreensGlTest, TheHelpListsItsTopicsShowsTheirPagesAndReturnsWhereItWasOpened)
    {
        ShowScreen(ScreenManager::WorldListScreenName);
        ShowScreen(ScreenManager::HelpScreenName);
        EXPECT_EQ(help->ReturnScreen(), worldList.get());
        // The shipped topics in their order; the reference screens are not in the game yet.
        ListPanelWidget& topics = help->TopicsList();
        ASSERT_GE(topics.Items().Count(), 4);
        auto topicAt = [&](int index) { return *topics.Items()[index].As<std::shared_ptr<const HelpTopic>>(); };
        EXPECT_EQ(topicAt(0)->Title, "Getting started");
        EXPECT_EQ(topicAt(1)->Name, HelpIndexScreen::KeyboardTopicName);
        EXPECT_EQ(help->GetTopic("Digging")->Title, "Digging and building");
        EXPECT_FALSE(help->CatalogButton().IsVisible());
        EXPECT_FALSE(help->CreaturesButton().IsVisible());
        Save(*Picture(), "help_index.png");

        // A tap on a topic shows its page from the top, however far the last page was scrolled.
        auto itemWidget = [&](int index) -> WidgetBase&
        {
            for (std::int32_t i = 0; i < topics.Children().Count(); ++i)
                if (const auto* item = std::any_cast<ListItem>(&topics.Children()[i]->Tag());
                    item && *item == topics.Items()[index])
                    return *topics.Children()[i];
            throw std::runtime_error("no widget for the item");
        };
        // The first topic's title stands as far below the list's top edge as the second below the first.
        {
            auto title = [&](int index) -> Engine::BoundingRectangle
            {
                ContainerWidget* row = itemWidget(index).AsContainer();
                return FindChild<LabelWidget>(row->Children(), "Title")->GlobalBounds();
            };
            float frameTop = topics.ParentWidget()->GlobalBounds().Min.Y;
            float above = title(0).Min.Y - frameTop;
            float between = title(1).Min.Y - title(0).Max.Y;
            EXPECT_GE(above, 0.8f * between) << "above the first " << above << ", between two " << between;
        }
        for (int visit = 0; visit < 2; ++visit)
        {
            Click(itemWidget(0));
            ASSERT_TRUE(FramesUntil(
                [&] { return ScreenManager::CurrentScreen() == helpPage.get() && !ScreenManager::IsTransitioning(); }));
            EXPECT_EQ(helpPage->TitleLabel().Text(), "Getting started");
            EXPECT_EQ(helpPage->TextLabel().Text(), topicAt(0)->Text);
            EXPECT_EQ(helpPage->TextScroll().ScrollPosition(), 0.0f);
            if (visit == 0)
                Save(*Picture(), "help_page.png");
            helpPage->TextScroll().ScrollPosition(40.0f);
            Key(Engine::Key::Escape);
            ASSERT_TRUE(FramesUntil(
                [&] { return ScreenManager::CurrentScreen() == help.get() && !ScreenManager::IsTransitioning(); }));
            EXPECT_EQ(help->ReturnScreen(), worldList.get()) << "a page does not change the way back";
            EXPECT_EQ(topics.SelectedIndex(), std::nullopt);
        }

        // The keyboard topic opens the keyboard page over the index, without its way to the help.
        Click(itemWidget(1));
        ASSERT_EQ(DialogManager::Dialogs().Count(), 1);
        auto* keyboard = dynamic_cast<KeyboardHelpDialog*>(DialogManager::Dialogs()[0].get());
        ASSERT_NE(keyboard, nullptr);
        Frames(2);
        EXPECT_EQ(ScreenManager::CurrentScreen(), help.get());
        EXPECT_FALSE(FindChild<ButtonWidget>(keyboard->Children(), "HelpButton")->IsVisible());
        DialogManager::HideDialog(keyboard);
        ASSERT_TRUE(FramesUntil([] { return DialogManager::Dialogs().Count() == 0; }));

        // Back leaves the help for where it was opened.
        Click(Child(*help, "TopBar.Back"));
        EXPECT_TRUE(FramesUntil([&] { return ScreenManager::CurrentScreen() == worldList.get(); }, 5));
    }

    namespace
    {
        // A world opened from the world list, played through its player's life: the first spawn, a death
        // and the respawn at the player's own spawn point.
        class PlayerLifeGlTest : public ScreensGlTest
        {
        protected:
            // A short view: the lives do not depend on far terrain, which takes most of a world's opening.
            void SetUp() override
            {
                ScreensGlTest::SetUp();
                savedVisibilityRange = SettingsManager::VisibilityRange();
                SettingsManager::VisibilityRange(64);
            }

            void TearDown() override
            {
                GameSession::CloseWorld();
                SettingsManager::VisibilityRange(savedVisibilityRange);
                ScreensGlTest::TearDown();
            }

            int savedVisibilityRange = 0;

            // Opens a new world from the world list; its first player record.
            PlayerData& OpenWorld(GameMode mode = GameMode::Normal, bool respawnRule = true,
                                  TerrainGenerationMode terrain = TerrainGenerationMode::Continent)
            {
                // What the game's start-up does before any world loads.
                GameTests::InitializeBlocks();
                WorldSettings settings;
                settings.Name = "Lives";
                settings.GameMode = mode;
                settings.TerrainGenerationMode = terrain;
                settings.AdjustableFlags[1] = respawnRule;
                settings.CreationFormatVersion = WorldVersionManager::CurrentWorldFormatVersion();
                world = WorldStore::CreateWorld(settings);
                return OpenAgain();
            }

            // Opens the world made by OpenWorld from the world list; its first player record.
            PlayerData& OpenAgain()
            {
                ShowScreen(ScreenManager::WorldListScreenName);
                ScreenManager::SwitchScreen(ScreenManager::WorldLoadingScreenName, {world, std::string()});
                EXPECT_TRUE(FramesUntil([] { return GameSession::Container() != nullptr; }, 600));
                if (!arrives)
                    GameSession::Container()->EntityAdded().Add(
                        [](Entities::EntityContainer&, const Entities::EntityEventArgs& args)
                        {
                            // Added before its first update: the arrival never starts.
                            if (auto* intro = args.Entity->FindComponent<IntroSequenceComponent>())
                                intro->IntroPending(false);
                        });
                return FirstRecord();
            }

            static PlayerData& FirstRecord()
            {
                auto* registry = GameSession::Container()->FindSubsystem<PlayerRegistrySubsystem>(true);
                EXPECT_EQ(registry->Players().size(), 1u);
                return *registry->Players().front();
            }

            // Kills the player and waits until the dead state takes input and its message has faded in
            // (the picture is saved under the name); then presses a key. Answers the message's text.
            std::string DieAndPressAKey(PlayerData& player, const std::string& picture)
            {
                player.PlayerComponent()->Health()->Injure(1.0f, nullptr, true, "a test");
                EXPECT_TRUE(
                    FramesUntil([&] { return player.StateMachine().CurrentStateName() == PlayerData::DeadState; }, 10));
                std::this_thread::sleep_for(std::chrono::milliseconds(2100));
                Frames(2);
                Save(*Picture(), picture.c_str());
                EXPECT_EQ(player.StateMachine().CurrentStateName(), PlayerData::DeadState) << "no key, no outcome";
                std::string message;
                if (auto large = player.PlayerComponent()->PlayerGui()->CurrentLargeMessage())
                    message = large->SmallText;
                Frame([] { Engine::Keyboard::ProcessKeyDown(Engine::Key::Space); });
                Frame([] { Engine::Keyboard::ProcessKeyUp(Engine::Key::Space); });
                return message;
            }

            std::shared_ptr<WorldInfo> world;
            // Whether the first player of a new world arrives from the sea as in the game. Otherwise each
            // player comes in as one whose arrival is over (as in a world opened again after it): the
            // arrival's flight takes some ten seconds of frames that only one test needs to see.
            bool arrives = false;

            // Frames until the player is in the world and has stood on the ground for half a second. The
            // spawn waits out game time (its terrain, then two seconds at least, checked every tenth of a
            // second): those frames step a tenth of a second each, the game clock's longest step, so that
            // the same wait takes a sixth of the frames at 60 a second.
            BodyComponent& PlayUntilStanding(PlayerData& player)
            {
                const float frameDuration = Engine::Time::FrameDuration;
                Engine::Time::FrameDuration = LongestStep;
                EXPECT_TRUE(FramesUntil(
                    [&] { return player.StateMachine().CurrentStateName() == PlayerData::PlayingState; }, 3000))
                    << "still " << player.StateMachine().CurrentStateName();
                Engine::Time::FrameDuration = frameDuration;
                BodyComponent* body = player.PlayerComponent() ? player.PlayerComponent()->Body() : nullptr;
                EXPECT_NE(body, nullptr);
                EXPECT_TRUE(FramesUntil([&] { return body->StandingOnValue().has_value(); }, 600));
                // A new world's first player arrives from the sea first: the view is its own once that is over.
                auto* intro = player.PlayerComponent()->Entity()->FindComponent<IntroSequenceComponent>();
                EXPECT_TRUE(
                    FramesUntil([&] { return !intro || (!intro->IntroPending() && !intro->IsRunning()); }, 1500));
                Frames(30);
                return *body;
            }

            // The game clock's longest step, in seconds.
            static constexpr float LongestStep = 0.1f;
        };
    } // namespace

    TEST_F(PlayerLifeGlTest, AWorldFromTheListSpawnsItsPlayerOnTheGroundThenRespawnsItAfterDeath)
    {
        arrives = true;
        PlayerData& player = OpenWorld();
        auto* registry = GameSession::Container()->FindSubsystem<PlayerRegistrySubsystem>(true);
        auto* terrain = GameSession::Container()->FindSubsystem<TerrainSubsystem>(true);

        // The record waits for the terrain behind its dialog before the entity exists.
        ASSERT_TRUE(FramesUntil([&] { return player.CurrentSpawnDialog() != nullptr; }, 60));
        EXPECT_FALSE(player.IsReady());
        EXPECT_EQ(player.PlayerComponent(), nullptr);
        EXPECT_EQ(player.SpawnMode(), 0) << "the first player of a new world";
        Vector3 coarse = registry->GlobalSpawnPosition();
        EXPECT_NE(coarse, Vector3(0.0f));

        // The newcomer arrives from the sea: a raft put on the water not far off, the view flying in
        // from out there to the player's eyes. Until then a frame lasts a tenth of a second, the spawn's
        // wait as well.
        IntroSequenceComponent* intro = nullptr;
        Engine::Time::FrameDuration = LongestStep;
        ASSERT_TRUE(FramesUntil(
            [&]
            {
                intro = player.PlayerComponent()
                            ? player.PlayerComponent()->Entity()->FindComponent<IntroSequenceComponent>()
                            : nullptr;
                return intro && intro->IsRunning();
            },
            3000));
        EXPECT_FALSE(intro->IntroPending()) << "it plays once";
        EXPECT_NE(dynamic_cast<ScriptedCamera*>(player.View().ActiveCamera()), nullptr);
        int rafts = 0;
        for (const auto& entity : GameSession::Container()->Entities())
            if (entity->FindComponent<DriftingModelComponent>())
            {
                ++rafts;
                Vector3 at = entity->FindComponent<FrameComponent>(true)->Position();
                Vector3 p = player.PlayerComponent()->Body()->Position();
                EXPECT_LT(Engine::Vector2::Distance(Engine::Vector2(at.X, at.Z), Engine::Vector2(p.X, p.Z)), 50.0f);
            }
        EXPECT_EQ(rafts, 1);

        BodyComponent& body = PlayUntilStanding(player);
        EXPECT_FALSE(intro->IsRunning());
        Engine::Time::FrameDuration = 1.0f / 60.0f;
        EXPECT_TRUE(player.IsReady());
        EXPECT_EQ(player.CurrentSpawnDialog(), nullptr);
        EXPECT_EQ(player.SpawnsCount(), 1);
        EXPECT_GE(player.FirstSpawnTime(), 0.0);
        EXPECT_EQ(registry->GlobalSpawnPosition(), coarse) << "later players start from the coarse point";
        // On a cell centre of the chosen column, standing on its top block.
        Vector3 spawn = player.SpawnPosition();
        EXPECT_FLOAT_EQ(spawn.X - std::floor(spawn.X), 0.5f);
        EXPECT_FLOAT_EQ(spawn.Z - std::floor(spawn.Z), 0.5f);
        int top =
            terrain->Terrain()->TopHeight(static_cast<int>(std::floor(spawn.X)), static_cast<int>(std::floor(spawn.Z)));
        EXPECT_FLOAT_EQ(spawn.Y, static_cast<float>(top + 1) + 0.01f);
        // Put just above the column's top cell; a plant or a thin layer there does not hold the body up.
        EXPECT_LE(body.Position().Y, spawn.Y);
        EXPECT_GT(body.Position().Y, spawn.Y - 1.02f);
        EXPECT_NE(CellValue::Content(*body.StandingOnValue()), 0);

        // The view looks through the player's eyes.
        GameViewWidget& view = player.View();
        EXPECT_EQ(view.Target(), player.PlayerComponent());
        EXPECT_NE(dynamic_cast<FirstPersonCamera*>(view.ActiveCamera()), nullptr);
        // The figure's eyes: seven eighths of its height up.
        EXPECT_NEAR(view.ActiveCamera()->ViewPosition().Y, body.Position().Y + 0.875f * body.BoxSize().Y, 0.01f);
        Frames(60);
        Save(*Picture(), "player_spawned_view.png");

        // Death: the first update that sees no health records the time, the next one enters the dead
        // state, which halves the level.
        player.Level(7.5f);
        Entities::Entity* first = player.PlayerComponent()->Entity();
        player.PlayerComponent()->Health()->Injure(1.0f, nullptr, true, "a test");
        ASSERT_TRUE(FramesUntil([&] { return player.StateMachine().CurrentStateName() == PlayerData::DeadState; }, 10));
        EXPECT_TRUE(player.IsReady());
        EXPECT_TRUE(player.DeathTime().has_value());
        EXPECT_EQ(player.Level(), 3.0f);
        ASSERT_NE(player.PlayerComponent()->PlayerGui()->CurrentLargeMessage(), std::nullopt);
        EXPECT_NE(player.PlayerComponent()->PlayerGui()->CurrentLargeMessage()->SmallText.find("a test"),
                  std::string::npos);
        EXPECT_TRUE(std::isinf(player.PlayerComponent()->PlayerGui()->CurrentLargeMessage()->Duration))
            << "the prompt stays until the player spawns";

        // A key pressed within the first moment after death does nothing; a later one respawns.
        Key(Engine::Key::Space);
        Frames(2);
        EXPECT_EQ(player.StateMachine().CurrentStateName(), PlayerData::DeadState);
        EXPECT_NE(player.PlayerComponent(), nullptr);
        std::this_thread::sleep_for(std::chrono::milliseconds(1600));
        Frames(2);
        EXPECT_EQ(player.StateMachine().CurrentStateName(), PlayerData::DeadState) << "no key, no respawn";
        Frame([] { Engine::Keyboard::ProcessKeyDown(Engine::Key::Space); });
        Frame([] { Engine::Keyboard::ProcessKeyUp(Engine::Key::Space); });
        ASSERT_TRUE(
            FramesUntil([&] { return player.StateMachine().CurrentStateName() == PlayerData::PrepareSpawnState; }, 5));
        EXPECT_EQ(player.SpawnMode(), 2) << "a player with a spawn point respawns there";

        BodyComponent& again = PlayUntilStanding(player);
        EXPECT_NE(player.PlayerComponent()->Entity(), first);
        auto* later = player.PlayerComponent()->Entity()->FindComponent<IntroSequenceComponent>();
        EXPECT_TRUE(later && !later->IntroPending() && !later->IsRunning()) << "no second arrival after a respawn";
        EXPECT_NE(dynamic_cast<FirstPersonCamera*>(player.View().ActiveCamera()), nullptr);
        EXPECT_EQ(player.SpawnsCount(), 2);
        EXPECT_GT(player.PlayerComponent()->Health()->Health(), 0.0f);
        // Over the same column (it may settle lower than where it was put, as above).
        EXPECT_LT(Engine::Vector2::Distance(Engine::Vector2(again.Position().X, again.Position().Z),
                                            Engine::Vector2(spawn.X, spawn.Z)),
                  1.0f);
        EXPECT_LE(again.Position().Y, spawn.Y);
    }

    // What a dead player carried and wore outermost falls where it died and lies there; the player
    // spawns again at its spawn point with nothing on and its starting item, and is told where its things
    // lie, as it faces on arriving.
    TEST_F(PlayerLifeGlTest, WhatTheDeadCarriedLiesWhereTheyFellAndTheRespawnedPlayerIsToldWhere)
    {
        PlayerData& player = OpenWorld(GameMode::Normal, true, TerrainGenerationMode::FlatContinent);
        BodyComponent& body = PlayUntilStanding(player);
        auto* dropped = GameSession::Container()->FindSubsystem<DroppedItemSubsystem>(true);
        // Three planks in hand besides the starting item, and the starting clothes on.
        const int planks = BlockRegistry::FindByName("PlanksBlock", true)->BlockIndex;
        InventorySlots& inventory = *player.PlayerComponent()->Miner()->Inventory();
        inventory.AddSlotItems(1, planks, 3);
        LayeredSlotsInventory& clothing = *player.PlayerComponent()->Clothing();
        std::vector<int> outermost;
        for (int part = 0; part < 4; ++part)
            if (clothing.GetSlotCount(part) > 0)
                outermost.push_back(clothing.GetSlotValue(part));
        ASSERT_FALSE(outermost.empty()) << "the starting clothes";
        // Ten cells along the way it looks, from where it spawns.
        Vector3 spawn = body.Position();
        Vector3 ahead = body.Matrix().Forward();
        ahead.Y = 0.0f;
        ahead = Vector3::Normalize(ahead);
        body.Position(spawn + ahead * 10.0f + Vector3(0.0f, 0.5f, 0.0f));
        body.Velocity(Vector3(0.0f));
        ASSERT_TRUE(FramesUntil([&] { return body.StandingOnValue().has_value(); }, 120));
        Vector3 fell = body.Position();

        DieAndPressAKey(player, "player_died_with_things.png");
        BodyComponent& again = PlayUntilStanding(player);
        // Nothing on, and the starting item.
        LayeredSlotsInventory& respawned = *player.PlayerComponent()->Clothing();
        for (int part = 0; part < 4; ++part)
            EXPECT_EQ(respawned.GetSlotCount(part), 0) << part;
        InventorySlots& hands = *player.PlayerComponent()->Miner()->Inventory();
        EXPECT_EQ(hands.GetSlotValue(0), Contents::StartingItem);
        EXPECT_EQ(hands.GetSlotCount(1), 0);
        // The things lie where the player fell, a few cells around it.
        auto lying = [&](int value)
        {
            int n = 0;
            for (const auto& item : dropped->DroppedItems())
                if (item->Value == value &&
                    Vector2::Distance(Vector2(item->Position.X, item->Position.Z), Vector2(fell.X, fell.Z)) < 8.0f)
                    n += item->Count;
            return n;
        };
        EXPECT_EQ(lying(planks), 3);
        EXPECT_EQ(lying(Contents::StartingItem), 1);
        for (int value : outermost)
            EXPECT_GE(lying(value), 1) << value;
        EXPECT_GT(Vector3::Distance(again.Position(), fell), 8.0f) << "respawned at the spawn point";
        // Told where: ten cells ahead.
        std::string told;
        for (const std::string& text : player.PlayerComponent()->PlayerGui()->MessageWidget()->Texts())
            if (text.find(" m ") != std::string::npos)
                told = text;
        const std::string format = TextTable::Get("Player.ThingsThere");
        EXPECT_EQ(told.rfind(format.substr(0, format.find("{0}")), 0), 0u) << told;
        EXPECT_NE(told.find(" m " + TextTable::Get("Player.WayAhead")), std::string::npos) << told;
        int metres = std::atoi(told.c_str() + format.find("{0}"));
        EXPECT_GE(metres, 8) << told;
        EXPECT_LE(metres, 12) << told;
        Frames(30);
        Save(*Picture(), "player_told_where_things_lie.png");
    }

    TEST_F(PlayerLifeGlTest, BehindThePlayerTheViewShowsItsFigureInTheSkinOfItsRecord)
    {
        // A flat world: no tree or cactus beside the spawn comes between the camera and the figure.
        PlayerData& player = OpenWorld(GameMode::Normal, true, TerrainGenerationMode::FlatContinent);
        PlayUntilStanding(player);
        // The first class's figure, dressed in one of the class's built-in skins, picked by the record.
        auto* model = dynamic_cast<CreatureModelE*>(player.PlayerComponent()->CreatureModel());
        ASSERT_NE(model, nullptr);
        EXPECT_TRUE(SkinPackManager::IsBuiltIn(player.AppearanceName()));
        EXPECT_EQ(SkinPackManager::IsFirstPlayerClass(player.AppearanceName()), true);
        // The figure wears a picture of the skin with the clothes drawn over it (its starting clothes).
        LayeredSlotsInventory* clothing = player.PlayerComponent()->Clothing();
        ASSERT_NE(clothing, nullptr);
        EXPECT_EQ(clothing->SkinTexture(), SkinPackManager::LoadTexture(player.AppearanceName()));
        EXPECT_EQ(model->ReplacementTexture(), clothing->InnerTexture());

        // Through its own eyes the player does not see its figure; from behind it does.
        GameViewWidget& view = player.View();
        Frames(2);
        EXPECT_FALSE(model->InView());
        view.ActiveCamera(view.FindCamera<ThirdPersonCamera>(true));
        Frames(60);
        EXPECT_TRUE(model->InView());
        auto shown = Picture();
        Save(*shown, "player_third_person.png");
        ModelDrawSubsystem::DisableDrawingModels = true;
        Frames(1);
        auto hidden = Picture();
        ModelDrawSubsystem::DisableDrawingModels = false;

        // The view fills the screen: where a point of the figure lands.
        Camera& camera = *view.ActiveCamera();
        auto pixel = [&](const Vector3& p)
        {
            Engine::Vector4 clip = Engine::Vector4::Transform(Engine::Vector4(p, 1.0f), camera.ViewProjectionMatrix());
            return Engine::Vector2((clip.X / clip.W + 1.0f) * 0.5f * Width, (1.0f - clip.Y / clip.W) * 0.5f * Height);
        };
        // The share of the pixels in the figure's upright box (knees to head, a third as wide as high)
        // that the figure changes: a shirt can be near the colour of the ground behind, so that a pixel
        // changes counts, not by how much.
        Vector3 feet = player.PlayerComponent()->Body()->Position();
        Engine::Vector2 knees = pixel(feet + Vector3(0.0f, 0.5f, 0.0f)), head = pixel(feet + Vector3(0.0f, 1.6f, 0.0f));
        ASSERT_TRUE(head.X > 8 && head.X < Width - 8 && head.Y > 8 && knees.Y < Height - 8);
        EXPECT_NEAR(head.X, Width / 2.0f, Width / 8.0f) << "the camera looks at the player";
        int top = static_cast<int>(head.Y), bottom = static_cast<int>(knees.Y);
        int halfWidth = std::max(2, (bottom - top) / 6), middle = static_cast<int>((head.X + knees.X) / 2.0f);
        ASSERT_GT(bottom - top, 20) << "the figure is in sight";
        auto change = [&](const Engine::Image& picture)
        {
            int changed = 0, n = 0;
            for (int y = top; y <= bottom; ++y)
                for (int x = middle - halfWidth; x <= middle + halfWidth; ++x, ++n)
                {
                    Engine::Color a = picture.GetPixel(x, y), b = hidden->GetPixel(x, y);
                    int difference = std::abs(a.R() - b.R()) + std::abs(a.G() - b.G()) + std::abs(a.B() - b.B());
                    changed += difference > 12 ? 1 : 0;
                }
            return static_cast<float>(changed) / static_cast<float>(n);
        };
        EXPECT_GT(change(*shown), 0.6f) << "the figure stands in its box in " << player.AppearanceName() << " at "
                                        << feet.X << " " << feet.Y << " " << feet.Z;

        // Every skin of the class stands out from the same ground.
        for (const std::string& skin : SkinPackManager::PackNames())
        {
            if (!SkinPackManager::IsBuiltIn(skin) || SkinPackManager::IsFirstPlayerClass(skin) != true)
                continue;
            model->ReplacementTexture(SkinPackManager::LoadTexture(skin));
            Frames(1);
            auto dressed = Picture();
            EXPECT_GT(change(*dressed), 0.6f) << "the figure stands in its box in " << skin;
        }
    }

    TEST_F(PlayerLifeGlTest, TheClothingPanelShowsTheDressedFigureUnderItsFourSlotsAndTheirWear)
    {
        PlayerData& player = OpenWorld(GameMode::Normal, true, TerrainGenerationMode::FlatContinent);
        PlayUntilStanding(player);
        // A new player's look is picked at random among the skins of its class: the picture is of one
        // look in every run (the dark trousers of another lie too near the frame's ground for the count
        // of changed pixels below; every look stands out from the world in the third person test).
        player.AppearanceName(player.PlayerClass() == 0 ? "$WalkerMoss" : "$ClimberRowan");
        LayeredSlotsInventory* clothing = player.PlayerComponent()->Clothing();
        ASSERT_NE(clothing, nullptr);
        // A new player starts in the clothes of its look: take them off, so that only the shirt below
        // is worn.
        for (int slot = 0; slot < clothing->SlotsCount(); ++slot)
            clothing->SetWornItems(slot, {});
        ASSERT_EQ(clothing->GetSlotCount(0) + clothing->GetSlotCount(1), 0);
        // A worn shirt, a third worn out.
        const BlockType& worn = *BlockRegistry::FindByName("WornItemBlock", true);
        int shirt = -1;
        for (int value : worn.EnumerateCatalogValues())
            if (const BodyTextureRecord* record = LayeredSlotsInventory::Record(value);
                record != nullptr && record->Slot == 1 && clothing->CanWear(value))
            {
                shirt = value;
                break;
            }
        ASSERT_GE(shirt, 0) << "some piece of the catalogue goes on the body";
        shirt = worn.SetDataCounter(shirt, worn.Durability / 3);
        ASSERT_EQ(clothing->GetSlotProcessCapacity(1, shirt), 1);
        int processedValue = 0, processedCount = 0;
        clothing->ProcessSlotItems(1, shirt, 1, 1, processedValue, processedCount);
        ASSERT_EQ(clothing->GetSlotValue(1), shirt);

        Key(Engine::Key::C);
        ASSERT_TRUE(FramesUntil([&] { return player.PlayerComponent()->PlayerGui()->IsClothingVisible(); }));
        Frames(30);
        auto* panel = dynamic_cast<ClothingPanelWidget*>(player.PlayerComponent()->PlayerGui()->ModalPanelWidget());
        ASSERT_NE(panel, nullptr);
        // The figure is the player's: its class, its body in the skin and inner clothes, the outer
        // clothes over it.
        EXPECT_EQ(panel->InnerPreview().PlayerClass(), player.PlayerClass());
        EXPECT_EQ(panel->InnerPreview().Texture(), clothing->InnerTexture());
        EXPECT_TRUE(panel->OuterPreview().UseOuterModel());
        EXPECT_EQ(panel->OuterPreview().OuterModelTexture(), clothing->OuterTexture());

        // The four slots lie over it from head to feet, as wide as the figure: the head and the feet
        // of fixed heights, the body and the legs sharing the rest.
        Engine::BoundingRectangle figure = panel->InnerPreview().GlobalBounds();
        float scale = panel->InnerPreview().GlobalScale();
        EXPECT_NEAR(panel->WornSlot(0).GlobalBounds().Min.Y, figure.Min.Y, 0.5f);
        EXPECT_NEAR(panel->WornSlot(3).GlobalBounds().Max.Y, figure.Max.Y, 0.5f);
        EXPECT_FLOAT_EQ(panel->WornSlot(0).ActualSize().Y, ClothingPanelWidget::HeadSlotHeight);
        EXPECT_FLOAT_EQ(panel->WornSlot(3).ActualSize().Y, ClothingPanelWidget::FeetSlotHeight);
        EXPECT_FLOAT_EQ(panel->WornSlot(1).ActualSize().Y, panel->WornSlot(2).ActualSize().Y);
        for (int part = 0; part < 4; ++part)
        {
            SCOPED_TRACE(part);
            ItemSlotWidget& slot = panel->WornSlot(part);
            EXPECT_NEAR(slot.ActualSize().X * scale, figure.Max.X - figure.Min.X, 0.5f);
            if (part > 0)
            {
                EXPECT_NEAR(slot.GlobalBounds().Min.Y, panel->WornSlot(part - 1).GlobalBounds().Max.Y, 0.5f);
            }
            // The figure shows what is worn: no icon, mark, highlight or tile of their own.
            EXPECT_TRUE(slot.HideBlockIcon() && slot.HideEditableIcon() && slot.HideAimableIcon() &&
                        slot.HideRotIcon() && slot.HideHighlight());
            EXPECT_FALSE(slot.HideDurabilityBar()) << "outside the creative mode the wear shows";
            EXPECT_EQ(slot.CenterColor().A(), 0);
            EXPECT_EQ(slot.BevelColor().A(), 0);
        }
        EXPECT_TRUE(panel->WornSlot(1).DurabilityBar().IsVisible()) << "the shirt shows the wear it has left";
        EXPECT_NEAR(panel->WornSlot(1).DurabilityBar().Value(),
                    static_cast<float>(worn.Durability - worn.Durability / 3) / static_cast<float>(worn.Durability),
                    1e-5f);
        EXPECT_FALSE(panel->WornSlot(0).DurabilityBar().IsVisible()) << "nothing worn on the head";
        // How warmly the player is dressed is written whole in the middle column, wrapped within it,
        // not under the backpack's tiles.
        const LabelWidget& warmth = panel->InsulationLabel();
        EXPECT_NE(warmth.Text().find(':'), std::string::npos);
        EXPECT_LT(warmth.GlobalBounds().Max.X, panel->BackpackGrid().GlobalBounds().Min.X);
        ASSERT_TRUE(warmth.LayoutSize().has_value());
        EXPECT_LE(warmth.LayoutSize()->X, warmth.ActualSize().X) << "its lines are no wider than the label";
        auto shown = Picture();
        Save(*shown, "clothing_panel.png");
        // The figure stands in its frame: most of a narrow box down the frame's middle is the figure, not
        // the frame's plain ground.
        Engine::Color ground = shown->GetPixel(static_cast<int>(figure.Min.X) + 6, static_cast<int>(figure.Min.Y) + 6);
        int changed = 0, n = 0;
        int middle = static_cast<int>((figure.Min.X + figure.Max.X) / 2.0f);
        for (int y = static_cast<int>(figure.Min.Y + 0.3f * (figure.Max.Y - figure.Min.Y));
             y < static_cast<int>(figure.Min.Y + 0.7f * (figure.Max.Y - figure.Min.Y)); ++y)
            for (int x = middle - 4; x <= middle + 4; ++x, ++n)
            {
                Engine::Color c = shown->GetPixel(x, y);
                changed +=
                    std::abs(c.R() - ground.R()) + std::abs(c.G() - ground.G()) + std::abs(c.B() - ground.B()) > 24;
            }
        EXPECT_GT(changed, n * 3 / 4) << "in " << player.AppearanceName();

        // In the creative mode clothes do not wear, and the slots show no wear.
        WorldSettings& settings = *GameSession::Container()->FindSubsystem<WorldInfoSubsystem>(true)->WorldSettings;
        settings.GameMode = GameMode::Creative;
        ClothingPanelWidget creative(*player.PlayerComponent());
        settings.GameMode = GameMode::Normal;
        for (int part = 0; part < 4; ++part)
            EXPECT_TRUE(creative.WornSlot(part).HideDurabilityBar());
    }

    TEST_F(PlayerLifeGlTest, TheInterfacesHelpButtonAndTheGameMenuLeadToTheHelpAndBackIntoTheGame)
    {
        PlayerData& player = OpenWorld(GameMode::Normal, true, TerrainGenerationMode::FlatContinent);
        PlayUntilStanding(player);
        Entities::EntityContainer* container = GameSession::Container();
        ContainerWidget& gui = *player.PlayerComponent()->PlayerGui()->GuiRoot();
        auto backToTheGame = [&]
        {
            Key(Engine::Key::Escape);
            ASSERT_TRUE(FramesUntil(
                [&] { return ScreenManager::CurrentScreen() == game.get() && !ScreenManager::IsTransitioning(); }));
            EXPECT_EQ(GameSession::Container(), container) << "the world stays open";
            EXPECT_EQ(player.StateMachine().CurrentStateName(), PlayerData::PlayingState);
        };

        // A tap: while the player plays, the mouse looks around and has no pointer.
        ButtonWidget& menuButton = *FindChild<ButtonWidget>(gui.Children(), "MenuButton");
        Engine::Vector2 at = menuButton.WidgetToScreen(menuButton.ActualSize() / 2.0f);
        Frame([at] { Engine::TouchInput::ProcessTouchPressed(1, at); });
        Frame([at] { Engine::TouchInput::ProcessTouchReleased(1, at); });
        ASSERT_TRUE(FramesUntil(
            [&] { return ScreenManager::CurrentScreen() == help.get() && !ScreenManager::IsTransitioning(); }));
        EXPECT_EQ(help->ReturnScreen(), game.get());
        backToTheGame();

        // The game menu's more list has the help too.
        Key(Engine::Key::Escape);
        ASSERT_TRUE(FramesUntil(
            []
            {
                return DialogManager::Dialogs().Count() == 1 &&
                       DialogManager::AnimationFactor(*DialogManager::Dialogs()[0]).value_or(0) >= 1.0f;
            }));
        auto* menu = dynamic_cast<GameMenuDialog*>(DialogManager::Dialogs()[0].get());
        ASSERT_NE(menu, nullptr);
        Click(*FindChild<ButtonWidget>(menu->Children(), "MoreButton"));
        ASSERT_TRUE(FramesUntil(
            []
            {
                return DialogManager::Dialogs().Count() == 2 &&
                       DialogManager::AnimationFactor(*DialogManager::Dialogs()[1]).value_or(0) >= 1.0f;
            }));
        auto* more = dynamic_cast<ListSelectionDialog*>(DialogManager::Dialogs()[1].get());
        ASSERT_NE(more, nullptr);
        Frames(2);
        // Help first, then the controls pages of the devices in use.
        ASSERT_GE(more->List().Children().Count(), 1);
        Click(*more->List().Children()[0]);
        // The pick takes effect a moment of real time after the tap.
        ASSERT_TRUE(FramesUntil(
            [&]
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                return ScreenManager::CurrentScreen() == help.get() && !ScreenManager::IsTransitioning();
            }));
        backToTheGame();
    }

    namespace
    {
        // Counts the saves that the game session reports in the log.
        class SaveCounter : public Engine::ILogSink
        {
        public:
            void Log(Engine::LogType, const std::string& message) override
            {
                if (message.rfind("World saved", 0) == 0)
                    ++saves;
            }
            int Saves() const { return saves; }

        private:
            std::atomic<int> saves{0};
        };

        // Counts the world's closings and whether a GL context was current at each.
        struct ClosingWatch
        {
            ClosingWatch()
            {
                token = GameSession::WorldClosing.Add(
                    [this](Entities::EntityContainer&)
                    {
                        ++Closings;
                        WithContext += SDL_GL_GetCurrentContext() != nullptr ? 1 : 0;
                    });
            }
            ~ClosingWatch() { GameSession::WorldClosing.Remove(token); }

            int Closings = 0;
            int WithContext = 0;
            std::uint64_t token = 0;
        };
    } // namespace

    TEST_F(PlayerLifeGlTest, LeavingTheGameForTheWorldListSavesTheWorldOnceAndReleasesIt)
    {
        PlayerData& player = OpenWorld(GameMode::Normal, true, TerrainGenerationMode::FlatContinent);
        PlayUntilStanding(player);
        int spawns = player.SpawnsCount();
        auto counter = std::make_shared<SaveCounter>();
        Engine::Log::AddLogSink(counter);
        ClosingWatch watch;

        ShowScreen(ScreenManager::WorldListScreenName);
        EXPECT_EQ(GameSession::Container(), nullptr) << "the world is released as the game is left";
        EXPECT_EQ(watch.Closings, 1);
        EXPECT_EQ(watch.WithContext, 1) << "its GPU objects go while the GL context is there";
        GameSession::WaitForSave();
        EXPECT_EQ(counter->Saves(), 1);
        // The window's deactivation (as when the game is closed) finds no world to save again.
        Engine::Window::Deactivated.Raise();
        GameSession::WaitForSave();
        EXPECT_EQ(counter->Saves(), 1);
        Engine::Log::RemoveLogSink(counter);

        // What was saved as the game was left opens again, with the same player.
        EXPECT_EQ(OpenAgain().SpawnsCount(), spawns);
    }

    TEST_F(PlayerLifeGlTest, ALongerViewDistanceSettingBringsMoreTerrainAroundThePlayerAtOnce)
    {
        PlayerData& player = OpenWorld(GameMode::Normal, true, TerrainGenerationMode::FlatContinent);
        PlayUntilStanding(player);
        auto* terrain = GameSession::Container()->FindSubsystem<TerrainSubsystem>(true);
        auto* sky = GameSession::Container()->FindSubsystem<SkySubsystem>(true);
        auto chunks = [&] { return terrain->Terrain()->AllChunks()->size(); };
        EXPECT_EQ(sky->VisibilityRange(), 64.0f);
        std::size_t near = chunks();
        ASSERT_GT(near, 0u);

        // What the graphics settings' slider writes, while the world runs.
        SettingsManager::VisibilityRange(128);
        Frame();
        EXPECT_EQ(sky->VisibilityRange(), 128.0f) << "the fog and the terrain's reach follow in the next frame";
        EXPECT_TRUE(FramesWithin([&] { return chunks() >= 2 * near; }, 20.0))
            << near << " chunks at 64, " << chunks() << " at 128";
    }

    TEST_F(PlayerLifeGlTest, AWorldStillOpenAsTheGameEndsIsSavedOnceAndReleased)
    {
        struct Case
        {
            const char* Name;
            // Frames of the world between the deactivation's save and the end.
            int FramesAfterDeactivation;
            int Saves;
        };
        for (const Case& c : {Case{"nothing ran since the deactivation saved it", 0, 1},
                              Case{"the world ran on after the deactivation", 3, 2}})
        {
            SCOPED_TRACE(c.Name);
            PlayerData& player = OpenWorld(GameMode::Normal, true, TerrainGenerationMode::FlatContinent);
            PlayUntilStanding(player);
            auto counter = std::make_shared<SaveCounter>();
            Engine::Log::AddLogSink(counter);
            {
                ClosingWatch watch;
                // As the window closes: it is deactivated, then its shutdown steps run.
                Engine::Window::Deactivated.Raise();
                Frames(c.FramesAfterDeactivation);
                GameSession::SaveAndCloseWorld();
                EXPECT_EQ(GameSession::Container(), nullptr);
                EXPECT_EQ(watch.Closings, 1);
                EXPECT_EQ(watch.WithContext, 1);
            }
            GameSession::WaitForSave();
            EXPECT_EQ(counter->Saves(), c.Saves);
            Engine::Log::RemoveLogSink(counter);
            // No world: nothing to do.
            GameSession::SaveAndCloseWorld();
            ShowScreen(ScreenManager::WorldListScreenName);
        }
    }

    namespace
    {
        // What a death leads to once a key is pressed.
        enum class Outcome
        {
            Menu,
            Checkpoint,
            Respawn,
        };

        struct DeathCase
        {
            const char* Name;
            GameMode Mode;
            bool RespawnRule;
            // The world is turned into a checkpoint world after its first visit, which keeps a checkpoint.
            bool MakeCheckpoint;
            const char* MessageKey;
            Outcome Expected;
        };
    } // namespace

    TEST_F(PlayerLifeGlTest, ADeathLeadsToTheMenuTheCheckpointOrARespawnByTheWorldsMode)
    {
        const DeathCase cases[] = {
            {"harsh", GameMode::Harsh, true, false, "Player.DeathHarsh", Outcome::Menu},
            {"checkpoint", GameMode::Normal, false, true, "Player.DeathCheckpoint", Outcome::Checkpoint},
            {"checkpoint with respawns", GameMode::Normal, true, true, "Player.DeathRespawn", Outcome::Respawn},
            {"checkpoint mode without a checkpoint", GameMode::Checkpoint, false, false, "Player.DeathRespawn",
             Outcome::Respawn},
        };
        for (const DeathCase& c : cases)
        {
            SCOPED_TRACE(c.Name);
            // Flat worlds: the outcomes do not depend on the terrain, and flat terrain is quick to make.
            PlayerData* player = &OpenWorld(c.Mode, c.RespawnRule, TerrainGenerationMode::FlatContinent);
            PlayUntilStanding(*player);
            Vector3 checkpointAt;
            if (c.MakeCheckpoint)
            {
                // Changing the mode of a closed world makes its checkpoint, as the world's properties do.
                player->Level(6.0f);
                checkpointAt = player->PlayerComponent()->Body()->Position();
                ShowScreen(ScreenManager::WorldListScreenName);
                GameSession::CloseWorld();
                GameSession::WaitForSave();
                WorldSettings settings = world->WorldSettings;
                settings.GameMode = GameMode::Checkpoint;
                WorldStore::ChangeWorld(world->DirectoryName, settings);
                ASSERT_TRUE(WorldStore::BackupExists(world->DirectoryName, WorldStore::CheckpointBackupName));
                player = &OpenAgain();
                PlayUntilStanding(*player);
            }
            player->Level(9.0f);
            Entities::Entity* first = player->PlayerComponent()->Entity();
            GameViewWidget& view = player->View();

            std::string message =
                DieAndPressAKey(*player, std::string("player_death_") + std::to_string(&c - cases) + ".png");
            // The large message says what comes next.
            std::string text = Engine::TextFormat::Format(TextTable::Get("Player.Death"), "a test");
            std::string expected =
                c.Expected == Outcome::Menu
                    ? Engine::TextFormat::Format(TextTable::Get(c.MessageKey), text, TextTable::Get("GameMode.Harsh"))
                    : Engine::TextFormat::Format(TextTable::Get(c.MessageKey), text);
            EXPECT_EQ(message, expected);
            switch (c.Expected)
            {
            case Outcome::Menu:
            {
                // The game menu over the player's interface; the player stays dead, in the world.
                ASSERT_EQ(DialogManager::Dialogs().Count(), 1);
                auto* menu = dynamic_cast<GameMenuDialog*>(DialogManager::Dialogs()[0].get());
                ASSERT_NE(menu, nullptr);
                EXPECT_EQ(menu->ParentWidget(), view.GuiWidget());
                Frames(30);
                Save(*Picture(), "player_death_menu.png");
                ASSERT_TRUE(
                    FramesUntil([&] { return DialogManager::AnimationFactor(*menu).value_or(0.0f) >= 1.0f; }, 60));
                EXPECT_EQ(player->StateMachine().CurrentStateName(), PlayerData::DeadState);
                EXPECT_EQ(player->PlayerComponent()->Entity(), first);
                // Put away, the menu comes back with the next key, and never a new life.
                Click(*FindChild<ButtonWidget>(menu->Children(), "ResumeButton"));
                ASSERT_TRUE(FramesUntil([] { return DialogManager::Dialogs().Count() == 0; }, 60));
                Key(Engine::Key::Space);
                Frames(2);
                ASSERT_EQ(DialogManager::Dialogs().Count(), 1);
                menu = dynamic_cast<GameMenuDialog*>(DialogManager::Dialogs()[0].get());
                ASSERT_NE(menu, nullptr);
                EXPECT_EQ(player->StateMachine().CurrentStateName(), PlayerData::DeadState);
                EXPECT_EQ(player->PlayerComponent()->Entity(), first);
                // The way on is the menu's quit, which leaves the world.
                ASSERT_TRUE(
                    FramesUntil([&] { return DialogManager::AnimationFactor(*menu).value_or(0.0f) >= 1.0f; }, 60));
                Click(*FindChild<ButtonWidget>(menu->Children(), "QuitButton"));
                EXPECT_TRUE(FramesUntil([&] { return ScreenManager::CurrentScreen() == titleMenu.get(); }, 5));
                break;
            }
            case Outcome::Checkpoint:
            {
                // The world is left for the loading screen, which restores the checkpoint and opens it.
                ASSERT_TRUE(FramesUntil([&] { return ScreenManager::CurrentScreen() == loading.get(); }, 5));
                EXPECT_EQ(loading->World()->DirectoryName, world->DirectoryName);
                ASSERT_TRUE(FramesUntil(
                    [&] { return ScreenManager::CurrentScreen() == game.get() && !ScreenManager::IsTransitioning(); },
                    600));
                player = &FirstRecord();
                BodyComponent& body = PlayUntilStanding(*player);
                EXPECT_EQ(player->Level(), 6.0f) << "the checkpoint's record, not the dead player's";
                EXPECT_GT(player->PlayerComponent()->Health()->Health(), 0.0f);
                EXPECT_EQ(player->SpawnsCount(), 1) << "the checkpoint's player, not a new one";
                EXPECT_LT(Engine::Vector2::Distance(Engine::Vector2(body.Position().X, body.Position().Z),
                                                    Engine::Vector2(checkpointAt.X, checkpointAt.Z)),
                          0.5f);
                break;
            }
            case Outcome::Respawn:
            {
                ASSERT_TRUE(FramesUntil(
                    [&] { return player->StateMachine().CurrentStateName() == PlayerData::PrepareSpawnState; }, 5));
                PlayUntilStanding(*player);
                EXPECT_NE(player->PlayerComponent()->Entity(), first);
                EXPECT_EQ(player->Level(), 4.0f);
                EXPECT_EQ(ScreenManager::CurrentScreen(), game.get());
                break;
            }
            }
            ShowScreen(ScreenManager::WorldListScreenName);
            GameSession::CloseWorld();
            GameSession::WaitForSave();
        }
    }

    TEST_F(PlayerLifeGlTest, APlayerScoopsAndPoursWaterCallsUpACowAndWatchesAFireworkBurst)
    {
        PlayerData& player = OpenWorld(GameMode::Normal, true, TerrainGenerationMode::FlatContinent);
        BodyComponent& body = PlayUntilStanding(player);
        auto* terrain = GameSession::Container()->FindSubsystem<TerrainSubsystem>(true);
        MinerComponent* miner = player.PlayerComponent()->Miner();
        ASSERT_NE(miner, nullptr);
        InventorySlots& inventory = *miner->Inventory();
        const int slot = inventory.ActiveSlotIndex();
        auto hold = [&](int value)
        {
            inventory.RemoveSlotItems(slot, inventory.GetSlotCount(slot));
            inventory.AddSlotItems(slot, value, 1);
        };
        // Everything happens in front of the player, along the axis it faces most.
        Camera& camera = *player.View().ActiveCamera();
        Vector3 look = camera.ViewDirection();
        Engine::Point3 ahead = std::abs(look.X) > std::abs(look.Z) ? Engine::Point3(look.X > 0 ? 1 : -1, 0, 0)
                                                                   : Engine::Point3(0, 0, look.Z > 0 ? 1 : -1);
        Engine::Point3 side(-ahead.Z, 0, ahead.X);
        Engine::Point3 feet(static_cast<int>(std::floor(body.Position().X)),
                            static_cast<int>(std::floor(body.Position().Y)),
                            static_cast<int>(std::floor(body.Position().Z)));
        auto cell = [&](int forward, int across, int up)
        {
            return Engine::Point3(feet.X + ahead.X * forward + side.X * across, feet.Y + up,
                                  feet.Z + ahead.Z * forward + side.Z * across);
        };
        // The ray from the eyes to a point of the cell, height above its floor.
        auto rayTo = [&](Engine::Point3 c, float height)
        {
            Vector3 eye = camera.ViewPosition();
            Vector3 target(static_cast<float>(c.X) + 0.5f, static_cast<float>(c.Y) + height,
                           static_cast<float>(c.Z) + 0.5f);
            return Engine::Ray3(eye, Vector3::Normalize(target - eye));
        };

        // Firm ground with air above it where the player acts, wherever in the world it stands.
        for (int forward = 1; forward <= 3; ++forward)
            for (int across = -1; across <= 1; ++across)
            {
                Engine::Point3 c = cell(forward, across, -1);
                terrain->ChangeCell(c.X, c.Y, c.Z, CellValue::Make(3, 0, 0));
                for (int up = 1; up <= 3; ++up)
                    terrain->ChangeCell(c.X, c.Y + up, c.Z, 0);
            }
        // A pool of still water sunk into the ground two cells ahead: the empty pail scoops it up.
        Engine::Point3 pool = cell(2, 0, -1);
        terrain->ChangeCell(pool.X, pool.Y, pool.Z, CellValue::Make(18, 0, 0));
        hold(CellValue::Make(BucketBehaviourSubsystem::EmptyContent, 0, 0));
        EXPECT_TRUE(miner->Use(rayTo(pool, 0.5f)));
        EXPECT_EQ(CellValue::Content(inventory.GetSlotValue(slot)), BucketBehaviourSubsystem::WaterContent);
        EXPECT_EQ(terrain->Terrain()->ReadCellContent(pool.X, pool.Y, pool.Z), 0);
        // Poured onto the ground beside it, one cell further to the side.
        Engine::Point3 ground = cell(2, 1, -1);
        EXPECT_TRUE(miner->Use(rayTo(ground, 1.0f)));
        EXPECT_EQ(CellValue::Content(inventory.GetSlotValue(slot)), BucketBehaviourSubsystem::EmptyContent);
        EXPECT_EQ(terrain->Terrain()->ReadCellContent(ground.X, ground.Y + 1, ground.Z), 18);

        // The cow charm calls up a cow three cells ahead.
        Engine::Point3 meadow = cell(3, -1, -1);
        hold(CellValue::Make(SpawnItemBehaviourSubsystem::Index, 0, 0));
        EXPECT_TRUE(miner->Use(rayTo(meadow, 1.0f)));
        EXPECT_EQ(inventory.GetSlotCount(slot), 0);
        int cows = 0;
        for (const auto& entity : GameSession::Container()->Entities())
            if (const auto* object = entity->Values().Template();
                object != nullptr && object->Name() == SpawnItemBehaviourSubsystem::TemplateName)
                ++cows;
        EXPECT_EQ(cows, 1);

        // A red ball of sparks bursts high up ahead: red shows in the sky of the middle of the view
        // (between the buttons and bars at the top and the horizon).
        auto reddish = [&]
        {
            auto image = Picture();
            int count = 0;
            for (int y = image->Height / 8; y < image->Height / 2; ++y)
                for (int x = image->Width / 4; x < image->Width * 3 / 4; ++x)
                {
                    Engine::Color c = image->GetPixel(x, y);
                    count += c.R() > c.G() + 30 && c.R() > c.B();
                }
            return count;
        };
        Frames(2);
        int before = reddish();
        EXPECT_EQ(before, 0) << "a clear sky";
        Vector3 eye = camera.ViewPosition();
        Vector3 forward = Vector3::Normalize(Vector3(look.X, 0.0f, look.Z));
        auto* fireworks = GameSession::Container()->FindSubsystem<FireworksBehaviourSubsystem>(true);
        const int red = 1 | (2 << 5);
        // Another charm in the hand, to be seen in the picture with the burst.
        hold(CellValue::Make(SpawnItemBehaviourSubsystem::Index, 0, 0));
        ASSERT_TRUE(fireworks->Explode(red, eye + forward * 40.0f + Vector3(0.0f, 16.0f + 40.0f * look.Y, 0.0f)));
        Frames(12);
        Save(*Picture(), "items_session_view.png");
        EXPECT_GT(reddish(), 150);
    }
} // namespace ScreensGlTests
