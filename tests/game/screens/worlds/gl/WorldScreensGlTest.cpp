// A world's options and properties with their shipped layouts, between the world list and world
// creation in a user data folder of the test's own: options set on a new world reach the stored
// world, a stored world keeps its terrain options and is renamed, saved, left with or without its
// changes and deleted.
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/items/BodyTextureItemBlock.h"
#include "engine/platform/TextFormat.h"
#include "engine/serialization/TextForms.h"
#include "engine/platform/FileStorage.h"
#include "engine/platform/GamePadInput.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/CraftingRecipe.h"
#include "game/blocks/CraftingRecipeBook.h"
#include "game/dialogs/BusyDialog.h"
#include "game/dialogs/GameModeDialog.h"
#include "game/dialogs/ListSelectionDialog.h"
#include "game/dialogs/MessageDialog.h"
#include "game/dialogs/world/PaletteDialog.h"
#include "game/screens/help/BlockCatalogScreen.h"
#include "game/screens/help/BlockDescriptionScreen.h"
#include "game/screens/help/BlockRecipesScreen.h"
#include "game/screens/GameScreen.h"
#include "game/screens/worlds/PlayerEditScreen.h"
#include "game/screens/worlds/PlayerListScreen.h"
#include "game/shell/Subtexture.h"
#include "game/ui/controls/ImageWidget.h"
#include "game/screens/worlds/WorldCreationScreen.h"
#include "game/screens/worlds/WorldListScreen.h"
#include "game/screens/worlds/WorldLoadingScreen.h"
#include "game/screens/worlds/WorldOptionsScreen.h"
#include "game/screens/worlds/WorldPropertiesScreen.h"
#include "game/shell/content/ContentTableManager.h"
#include "game/shell/GameSession.h"
#include "game/shell/GameTypes.h"
#include "game/shell/SettingsManager.h"
#include "game/shell/content/SkinPackManager.h"
#include "game/shell/content/TexturePackManager.h"
#include "game/subsystems/sky/SkySubsystem.h"
#include "game/subsystems/sky/WeatherSubsystem.h"
#include "game/subsystems/world/PlayerData.h"
#include "game/subsystems/world/PlayerRegistrySubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/terrain/TerrainUpdater.h"
#include "game/ui/controls/BevelledButtonWidget.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/CheckBoxWidget.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/controls/SliderWidget.h"
#include "game/ui/controls/TextBoxWidget.h"
#include "game/ui/inventory/BlockIconWidget.h"
#include "game/ui/inventory/CraftingRecipeWidget.h"
#include "game/ui/panels/ListPanelWidget.h"
#include "game/ui/panels/ScrollPanelWidget.h"
#include "game/ui/views/GameViewWidget.h"
#include "game/ui/views/PlayerItemWidget.h"
#include "game/view/GameViewsSubsystem.h"
#include "game/worlds/WorldInfo.h"
#include "game/worlds/WorldSettings.h"
#include "game/worlds/WorldStore.h"
#include "tests/game/screens/gl/InterfaceGlTest.h"
#include "tests/game/support/TestWorld.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/fsuid.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

namespace WorldScreensGlTests
{
    using namespace Game;
    using Engine::Key;
    using InterfaceTests::InterfaceGlTest;

    namespace
    {
        class WorldScreensGlTest : public InterfaceGlTest
        {
        protected:
            void SetUp() override
            {
                InterfaceGlTest::SetUp();
                dataHome.Set(data.Path());
                static bool once = []
                {
                    // Blocks name their icons; worlds are made from the template database.
                    GameTests::InitializeBlocks();
                    RegisterGameTypes();
                    if (!ContentTableManager::IsLoaded())
                        ContentTableManager::Initialize();
                    return true;
                }();
                (void)once;
                WorldStore::Initialize();
                TexturePackManager::Initialize();
                worldList = std::make_shared<WorldListScreen>();
                creation = std::make_shared<WorldCreationScreen>();
                options = std::make_shared<WorldOptionsScreen>();
                properties = std::make_shared<WorldPropertiesScreen>();
                ScreenManager::AddScreen(ScreenManager::TitleScreenName, std::make_shared<Screen>());
                ScreenManager::AddScreen(ScreenManager::WorldListScreenName, worldList);
                ScreenManager::AddScreen(ScreenManager::WorldCreationScreenName, creation);
                ScreenManager::AddScreen(ScreenManager::WorldOptionsScreenName, options);
                ScreenManager::AddScreen(ScreenManager::WorldPropertiesScreenName, properties);
            }

            void TearDown() override
            {
                InterfaceGlTest::TearDown();
                dataHome.Restore();
            }

            // Whether a busy dialog is in the tree, one fading out included.
            static bool BusyShown(WidgetBase& widget)
            {
                if (dynamic_cast<BusyDialog*>(&widget))
                    return true;
                if (auto* container = widget.AsContainer())
                {
                    WidgetList& children = container->Children();
                    for (std::int32_t i = 0; i < children.Count(); ++i)
                        if (BusyShown(*children[i]))
                            return true;
                }
                return false;
            }

            // Until the switch and a world list's refresh are over (its busy dialog gone), and two frames
            // more. Only the last of them is drawn, unless a world is open: its terrain follows the views
            // as they are drawn, and its frames step the game clock's longest step (the fade takes game
            // time).
            void Settle()
            {
                auto settled = [&]
                {
                    return !ScreenManager::IsTransitioning() && !worldList->IsRefreshing() &&
                           !BusyShown(*ScreenManager::RootWidget());
                };
                if (GameSession::Container())
                {
                    LongFrames longFrames;
                    ASSERT_TRUE(FramesUntil(settled));
                    Frames(2);
                    return;
                }
                ASSERT_TRUE(StepsUntil(settled));
                Step();
                Frame();
            }

            // Frames of a wait (a dialog coming in or going out): only the last is drawn, unless a world
            // is open, whose terrain follows the views as they are drawn.
            void Wait(int count)
            {
                if (GameSession::Container())
                    Frames(count);
                else
                    FramesDrawingLast(count);
            }

            // Frames until the condition holds (for at most ten seconds of real time: a pick closes
            // its list 0.05 s of real time later, which a run of quick undrawn frames can outpace),
            // drawn only while a world is open (as Wait); whether it holds.
            bool WaitUntil(const std::function<bool()>& condition)
            {
                return GameSession::Container() ? FramesWithin(condition) : StepsWithin(condition);
            }

            void ShowScreen(const std::string& name, const ScreenParameters& parameters = {})
            {
                ScreenManager::SwitchScreen(name, parameters);
                Settle();
            }

            template <typename T = ButtonWidget> T& Child(Screen& screen, const std::string& name)
            {
                return *FindChild<T>(screen.Children(), name);
            }

            // A drag of the slider to the value, as its owner sees one frame of it.
            void Slide(SliderWidget& slider, float value)
            {
                slider.Value(value);
                slider.IsSliding(true);
                options->Update();
                slider.IsSliding(false);
            }

            // Scrolls the options to the widget first, as a player would.
            void ClickOption(WidgetBase& widget)
            {
                KeyboardFocus::ScrollIntoView(Child<ScrollPanelWidget>(*options, "OptionsScroll"), widget);
                Frames(2);
                Click(widget);
            }

            // Clicks the row of the open list dialog that holds the item.
            void Pick(const ListItem& item)
            {
                auto* dialog = Top<ListSelectionDialog>();
                ASSERT_NE(dialog, nullptr);
                ListPanelWidget& list = dialog->List();
                std::optional<int> index;
                for (int i = 0; i < list.Items().Count(); ++i)
                    if (list.Items()[i] == item)
                        index = i;
                ASSERT_TRUE(index.has_value());
                list.ScrollToItem(item);
                // Past the dialog's fade-in, with the list laid out.
                Wait(20);
                WidgetBase* row = list.Children()[*index - list.FirstVisibleIndex()];
                Click(*row);
                ASSERT_TRUE(WaitUntil([] { return DialogManager::Dialogs().Count() == 0; }));
                Frames(1);
            }

            static std::shared_ptr<WorldInfo> MakeWorld(const std::string& name, GameMode mode = GameMode::Normal)
            {
                WorldSettings settings;
                settings.Name = name;
                settings.GameMode = mode;
                return WorldStore::CreateWorld(settings);
            }

            // Opens the properties of the only stored world from the world list.
            void OpenProperties()
            {
                ShowScreen(ScreenManager::WorldListScreenName);
                worldList->WorldsList().SelectedIndex(0);
                Click(Child(*worldList, "PropertiesButton"));
                Settle();
                ASSERT_EQ(ScreenManager::CurrentScreen(), properties.get());
            }

            Tests::TempFolder data;
            Tests::DataHomeSetting dataHome;
            std::shared_ptr<WorldListScreen> worldList;
            std::shared_ptr<WorldCreationScreen> creation;
            std::shared_ptr<WorldOptionsScreen> options;
            std::shared_ptr<WorldPropertiesScreen> properties;
        };

        std::string NameOf(const BlockType& block)
        {
            return block.GetDisplayName(nullptr, block.BlockIndex);
        }

        int BlockNamed(const std::string& name)
        {
            for (BlockType* block : BlockRegistry::GetBlocks())
                if (block && NameOf(*block) == name)
                    return block->BlockIndex;
            return -1;
        }

        // A block whose name has that many characters (all of the table's names are ASCII); -1 if none.
        int BlockWithNameLength(size_t length)
        {
            for (BlockType* block : BlockRegistry::GetBlocks())
                if (block && NameOf(*block).size() == length)
                    return block->BlockIndex;
            return -1;
        }
    } // namespace

    TEST_F(WorldScreensGlTest, SignedValuesNearestIndexesAndListLengths)
    {
        struct SignedCase
        {
            float Value;
            const char* Text;
        };
        for (const SignedCase& c : {SignedCase{0.0f, "0"}, SignedCase{3.0f, "+3"}, SignedCase{-2.5f, "-2.5"}})
            EXPECT_EQ(WorldOptionsScreen::FormatSignedValue(c.Value), c.Text) << c.Value;
        const float list[] = {10.0f, 20.0f, 40.0f};
        struct NearestCase
        {
            float Value;
            int Index;
        };
        // Halfway between two entries the lower wins; beyond the ends the end entries.
        for (const NearestCase& c : {NearestCase{15.0f, 0}, NearestCase{30.0f, 1}, NearestCase{31.0f, 2},
                                     NearestCase{-100.0f, 0}, NearestCase{1e9f, 2}, NearestCase{20.0f, 1}})
            EXPECT_EQ(WorldOptionsScreen::FindNearestIndex(list, 3, c.Value), c.Index) << c.Value;
        EXPECT_EQ(WorldOptionsScreen::FindNearestIndex(list, 0, 5.0f), 0);
        EXPECT_EQ(WorldOptionsScreen::IslandSizes.size(), 20u);
        EXPECT_EQ(WorldOptionsScreen::BiomeSizes.size(), 9u);
        EXPECT_EQ(WorldOptionsScreen::YearLengths.size(), 9u);
        EXPECT_EQ(WorldOptionsScreen::TerrainBlockChoices.size(), 19u);
    }

    TEST_F(WorldScreensGlTest, ANewWorldsOptionsAreSetOnTheirScreenAndReachTheStoredWorld)
    {
        // Where the new world is opened: the test stops there.
        ScreenManager::AddScreen(ScreenManager::WorldLoadingScreenName, std::make_shared<Screen>());
        ShowScreen(ScreenManager::WorldCreationScreenName);
        std::shared_ptr<WorldSettings> record = creation->Settings();
        ASSERT_NE(record, nullptr);
        record->GameMode = GameMode::Creative;
        Click(Child(*creation, "WorldOptions"));
        Settle();
        ASSERT_EQ(ScreenManager::CurrentScreen(), options.get());
        EXPECT_EQ(options->Settings(), record);
        EXPECT_FALSE(options->IsExistingWorld());
        EXPECT_EQ(options->DescriptionLabel().Text(), TextTable::Get("WorldOptions.Environment.Living.Description"));
        Save(*Picture(), "screen_world_options.png");
        // Every row is an option the game acts on: the two rule flags without a row of their own have
        // none; the fourth is the players' fight, with its own row apart from the seasons.
        for (const char* name : {"RuleFlag4Button", "RuleFlag5Button"})
            EXPECT_EQ(FindChild<ButtonWidget>(options->Children(), name, false), nullptr) << name;
        EXPECT_TRUE(record->PlayerVersusPlayer());
        ClickOption(Child(*options, "PlayerVersusPlayerButton"));
        Frames(2);
        Save(*Picture(), "screen_world_options_players.png");
        EXPECT_FALSE(record->PlayerVersusPlayer());
        EXPECT_TRUE(record->AdjustableFlag) << "the seasons stay";
        EXPECT_EQ(options->DescriptionLabel().Text(), TextTable::Get("WorldOptions.PlayerVersusPlayer.No"));
        ClickOption(Child(*options, "PlayerVersusPlayerButton"));
        EXPECT_TRUE(record->PlayerVersusPlayer());
        for (WidgetBase* widget : WidgetList::Descendants(*options))
            if (auto* label = dynamic_cast<LabelWidget*>(widget))
            {
                EXPECT_EQ(label->Text().find("Rule "), std::string::npos) << label->Text();
                EXPECT_EQ(label->Text().find("rule is"), std::string::npos) << label->Text();
            }
        auto& terrain = Child(*options, "TerrainGenerationButton");
        EXPECT_TRUE(terrain.IsEnabledGlobal());
        EXPECT_TRUE(Child<CheckBoxWidget>(*options, "SeaFluidCheckBox").IsEnabledGlobal());

        // A flat island of sandstone, through the two pickers.
        Click(Child(*options, "TerrainGenerationButton"));
        Pick(ListItem(static_cast<int32_t>(TerrainGenerationMode::FlatIsland)));
        EXPECT_EQ(record->TerrainGenerationMode, TerrainGenerationMode::FlatIsland);
        Frames(1);
        EXPECT_TRUE(Child<WidgetBase>(*options, "IslandGroup").IsVisible());
        EXPECT_TRUE(Child<WidgetBase>(*options, "FlatGroup").IsVisible());
        EXPECT_FALSE(Child<WidgetBase>(*options, "NonIslandGroup").IsVisible());
        int sand = BlockNamed("Sandstone");
        ASSERT_GE(sand, 0);
        ClickOption(Child(*options, "TerrainBlockButton"));
        Save(*Picture(), "screen_world_options_blocks.png");
        Pick(ListItem(sand));
        EXPECT_EQ(record->TerrainBlockIndex, sand);
        Frames(1);
        EXPECT_EQ(Child<LabelWidget>(*options, "TerrainBlockLabel").Text(), "Sandstone");
        Save(*Picture(), "screen_world_options_flat.png");

        // Sliders: ground level kept within 2..252 on its granularity, index sliders pick their list's
        // entries, the time of year stops short of a whole year.
        auto& level = Child<SliderWidget>(*options, "TerrainLevelSlider");
        level.MinValue(-50.0f);
        level.MaxValue(400.0f);
        Slide(level, -50.0f);
        EXPECT_EQ(record->TerrainLevel, 2);
        Slide(level, 400.0f);
        EXPECT_EQ(record->TerrainLevel, 252);
        Slide(level, 100.0f);
        EXPECT_EQ(record->TerrainLevel, 100);
        Slide(Child<SliderWidget>(*options, "IslandSizeXSlider"), 3.0f);
        EXPECT_EQ(record->IslandSize.X, WorldOptionsScreen::IslandSizes[3]);
        Slide(Child<SliderWidget>(*options, "YearDaysSlider"), 8.0f);
        EXPECT_EQ(record->AdjustableValue, WorldOptionsScreen::YearLengths[8]);
        Slide(Child<SliderWidget>(*options, "TimeOfYearSlider"), 1.0f);
        EXPECT_FLOAT_EQ(record->TimeOfYear, 0.999f);
        Slide(Child<SliderWidget>(*options, "SeaLevelOffsetSlider"), -7.0f);
        EXPECT_EQ(record->SeaLevelOffset, -7);
        Frames(1);
        EXPECT_EQ(Child<SliderWidget>(*options, "SeaLevelOffsetSlider").Text(), "-7");

        // The sea fluid box turns water into magma and anything else into water.
        auto& sea = Child<CheckBoxWidget>(*options, "SeaFluidCheckBox");
        options->Focus().Reset();
        ClickOption(sea);
        EXPECT_EQ(record->TerrainOceanBlockIndex, 92);
        EXPECT_TRUE(sea.IsChecked());
        ClickOption(sea);
        EXPECT_EQ(record->TerrainOceanBlockIndex, 18);
        record->TerrainOceanBlockIndex = 5;
        ClickOption(sea);
        EXPECT_EQ(record->TerrainOceanBlockIndex, 18);

        // The environment cycles and wraps; the seasons box hides the seasons' rows.
        ClickOption(Child(*options, "EnvironmentBehaviourButton"));
        EXPECT_EQ(record->ModeSetting1, EnvironmentBehaviour::Static);
        EXPECT_EQ(options->DescriptionLabel().Text(), TextTable::Get("WorldOptions.Environment.Static.Description"));
        ClickOption(Child(*options, "EnvironmentBehaviourButton"));
        EXPECT_EQ(record->ModeSetting1, EnvironmentBehaviour::Living);
        ClickOption(Child<CheckBoxWidget>(*options, "SeasonsCheckBox"));
        Frames(1);
        EXPECT_FALSE(record->AdjustableFlag);
        EXPECT_FALSE(Child<WidgetBase>(*options, "SeasonsGroup").IsVisible());
        ClickOption(Child(*options, "RuleFlag3Button"));
        EXPECT_FALSE(record->AdjustableFlags[2]);

        // Escape goes back to the creation screen, which keeps the record; the world made from it
        // has the options.
        Key(Key::Escape);
        Settle();
        ASSERT_EQ(ScreenManager::CurrentScreen(), creation.get());
        EXPECT_EQ(creation->Settings(), record);
        Click(Child(*creation, "Create"));
        Settle();
        WorldStore::RefreshWorldList();
        ASSERT_EQ(WorldStore::WorldInfos().size(), 1u);
        std::unique_ptr<WorldInfo> stored = WorldStore::GetWorldInfo(WorldStore::WorldInfos()[0]->DirectoryName);
        ASSERT_NE(stored, nullptr);
        const WorldSettings& s = stored->WorldSettings;
        EXPECT_EQ(s.TerrainGenerationMode, TerrainGenerationMode::FlatIsland);
        EXPECT_EQ(s.TerrainBlockIndex, sand);
        EXPECT_EQ(s.TerrainLevel, 100);
        EXPECT_EQ(s.IslandSize.X, WorldOptionsScreen::IslandSizes[3]);
        EXPECT_EQ(s.SeaLevelOffset, -7);
        EXPECT_FALSE(s.AdjustableFlag);
        EXPECT_FALSE(s.AdjustableFlags[2]);
    }

    TEST_F(WorldScreensGlTest, FlatTerrainIsOnlyForCreativeWorldsAndLongBlockNamesAreCut)
    {
        auto record = std::make_shared<WorldSettings>();
        record->GameMode = GameMode::Normal;
        ShowScreen(ScreenManager::WorldOptionsScreenName, {record, false});
        options->OnTerrainGenerationModePicked(static_cast<int>(TerrainGenerationMode::FlatContinent));
        EXPECT_EQ(record->TerrainGenerationMode, TerrainGenerationMode::Continent);
        auto* refusal = Top<MessageDialog>();
        ASSERT_NE(refusal, nullptr);
        EXPECT_EQ(refusal->TitleLabel().Text(), TextTable::Get("WorldOptions.FlatRefusedTitle"));
        options->OnTerrainGenerationModePicked(static_cast<int>(TerrainGenerationMode::Island));
        EXPECT_EQ(record->TerrainGenerationMode, TerrainGenerationMode::Island);

        int ten = BlockWithNameLength(10);
        int eleven = BlockWithNameLength(11);
        ASSERT_GE(ten, 0);
        ASSERT_GE(eleven, 0);
        EXPECT_EQ(WorldOptionsScreen::ShortBlockName(ten), NameOf(*BlockRegistry::Block(ten)));
        EXPECT_EQ(WorldOptionsScreen::ShortBlockName(eleven),
                  NameOf(*BlockRegistry::Block(eleven)).substr(0, 10) + TextTable::Get("WorldOptions.Ellipsis"));
    }

    TEST_F(WorldScreensGlTest, AStoredWorldKeepsItsTerrainOptionsWhileTheOthersChange)
    {
        auto record = std::make_shared<WorldSettings>();
        record->GameMode = GameMode::Creative;
        record->TerrainGenerationMode = TerrainGenerationMode::FlatContinent;
        ShowScreen(ScreenManager::WorldOptionsScreenName, {record, true});
        EXPECT_FALSE(Child<WidgetBase>(*options, "NewWorldGroup").IsVisible());
        EXPECT_TRUE(Child<WidgetBase>(*options, "GameModeZeroGroup").IsVisible());
        Save(*Picture(), "screen_world_options_existing.png");
        int level = record->TerrainLevel;
        Slide(Child<SliderWidget>(*options, "TerrainLevelSlider"), 200.0f);
        Slide(Child<SliderWidget>(*options, "TemperatureOffsetSlider"), 4.0f);
        Slide(Child<SliderWidget>(*options, "BiomeSizeSlider"), 0.0f);
        options->Update();
        EXPECT_EQ(record->TerrainLevel, level);
        EXPECT_EQ(record->TemperatureOffset, 0.0f);
        EXPECT_EQ(record->CreationValue, 1.0f);
        // The terrain it was made with is shown, and so is its sea; neither changes (the sea fluid is not
        // kept with a stored world's changes, and shapes only chunks not made yet).
        auto& terrainButton = Child(*options, "TerrainGenerationButton");
        EXPECT_TRUE(terrainButton.IsVisibleGlobal());
        EXPECT_FALSE(terrainButton.IsEnabledGlobal());
        EXPECT_EQ(terrainButton.Text(), TextTable::Get("WorldOptions.TerrainMode.FlatContinent.Name"));
        dynamic_cast<BevelledButtonWidget&>(terrainButton).Click();
        Frames(2);
        EXPECT_EQ(DialogManager::Dialogs().Count(), 0);
        auto& sea = Child<CheckBoxWidget>(*options, "SeaFluidCheckBox");
        EXPECT_TRUE(sea.IsVisibleGlobal());
        EXPECT_FALSE(sea.IsEnabledGlobal());
        EXPECT_FALSE(sea.IsChecked());
        Click(sea);
        Frames(1);
        EXPECT_EQ(record->TerrainOceanBlockIndex, 18);
        EXPECT_FALSE(sea.IsChecked());
        // Not locked: the year, the rules.
        Slide(Child<SliderWidget>(*options, "YearDaysSlider"), 0.0f);
        EXPECT_EQ(record->AdjustableValue, WorldOptionsScreen::YearLengths[0]);
        ClickOption(Child(*options, "RuleFlag1Button"));
        EXPECT_FALSE(record->AdjustableFlags[0]);
        // The hidden rows are out of the keyboard's way too: Tab never lands on them.
        for (int i = 0; i < 30; ++i)
        {
            Key(Key::Tab);
            ASSERT_NE(options->Focus().Focused(), nullptr);
            EXPECT_FALSE(options->Focus().Focused()->IsChildOf(&Child<WidgetBase>(*options, "NewWorldGroup")));
        }
        // A survival world shows neither the seasons nor the environment rows.
        record->GameMode = GameMode::Normal;
        Frames(1);
        EXPECT_FALSE(Child<WidgetBase>(*options, "GameModeZeroOrNewGroup").IsVisible());
        EXPECT_FALSE(Child<WidgetBase>(*options, "GameModeZeroGroup").IsVisible());
    }

    TEST_F(WorldScreensGlTest, AWorldIsRenamedAndSavedFromItsProperties)
    {
        auto world = MakeWorld("Old Name");
        OpenProperties();
        EXPECT_EQ(properties->Directory(), world->DirectoryName);
        EXPECT_EQ(properties->NameBox().Text(), "Old Name");
        EXPECT_FALSE(properties->SaveButton().IsEnabled());
        EXPECT_TRUE(properties->UploadButton().IsEnabled());
        Save(*Picture(), "screen_world_properties.png");
        // Made with no seed text: the number chosen at random is its seed, and is shown.
        std::unique_ptr<WorldInfo> stored = WorldStore::GetWorldInfo(world->DirectoryName);
        ASSERT_TRUE(stored->SeedNumber.has_value());
        EXPECT_EQ(Child<LabelWidget>(*properties, "SeedLabel").Text(),
                  Engine::TextFormat::Format(TextTable::Get("WorldProperties.RandomSeed"), *stored->SeedNumber));
        EXPECT_NE(Child<LabelWidget>(*properties, "SeedLabel").Text().find(std::to_string(*stored->SeedNumber)),
                  std::string::npos);

        // A name changed and changed back: save only in between, upload only when unchanged.
        Click(properties->NameBox());
        ASSERT_NE(entry, nullptr);
        entry->Finish("New Name");
        Frames(2);
        EXPECT_TRUE(properties->SaveButton().IsEnabled());
        EXPECT_FALSE(properties->UploadButton().IsEnabled());
        Click(properties->NameBox());
        entry->Finish("Old Name");
        Frames(2);
        EXPECT_FALSE(properties->SaveButton().IsEnabled());
        EXPECT_TRUE(properties->UploadButton().IsEnabled());
        // An invalid name allows neither.
        Click(properties->NameBox());
        entry->Finish("");
        Frames(2);
        EXPECT_FALSE(properties->SaveButton().IsEnabled());
        EXPECT_FALSE(properties->UploadButton().IsEnabled());
        EXPECT_TRUE(Child<LabelWidget>(*properties, "InvalidNameLabel").IsVisible());
        EXPECT_FALSE(Child<LabelWidget>(*properties, "Description").IsVisible());

        Click(properties->NameBox());
        entry->Finish("New Name");
        Frames(2);
        Click(properties->SaveButton());
        Settle();
        ASSERT_EQ(ScreenManager::CurrentScreen(), worldList.get());
        ASSERT_EQ(WorldStore::WorldInfos().size(), 1u);
        EXPECT_EQ(WorldStore::WorldInfos()[0]->WorldSettings.Name, "New Name");
        EXPECT_EQ(WorldStore::GetWorldInfo(world->DirectoryName)->WorldSettings.Name, "New Name");
    }

    TEST_F(WorldScreensGlTest, LeavingWithChangesAsksAndAnOptionChangedCountsAsAChange)
    {
        auto world = MakeWorld("Asked", GameMode::Creative);
        OpenProperties();
        // A visit to the options that changes one counts here, against the snapshot of the first entry.
        Click(properties->WorldOptionsButton());
        Settle();
        ASSERT_EQ(ScreenManager::CurrentScreen(), options.get());
        EXPECT_TRUE(options->IsExistingWorld());
        ClickOption(Child(*options, "RuleFlag3Button"));
        Key(Key::Escape);
        Settle();
        ASSERT_EQ(ScreenManager::CurrentScreen(), properties.get());
        EXPECT_TRUE(properties->SaveButton().IsEnabled());

        // Back: the question; no keeps the screen and its changes, yes leaves without saving.
        Key(Key::Escape);
        auto* question = Top<MessageDialog>();
        ASSERT_NE(question, nullptr);
        Click(question->Button2());
        Settle();
        EXPECT_EQ(ScreenManager::CurrentScreen(), properties.get());
        EXPECT_TRUE(properties->SaveButton().IsEnabled());
        Key(Key::Escape);
        question = Top<MessageDialog>();
        ASSERT_NE(question, nullptr);
        Click(question->Button1());
        Settle();
        EXPECT_EQ(ScreenManager::CurrentScreen(), worldList.get());
        EXPECT_TRUE(WorldStore::GetWorldInfo(world->DirectoryName)->WorldSettings.AdjustableFlags[2]);

        // Without changes back goes straight to the list.
        OpenProperties();
        Key(Key::Escape);
        Settle();
        EXPECT_EQ(ScreenManager::CurrentScreen(), worldList.get());
        EXPECT_EQ(DialogManager::Dialogs().Count(), 0);
    }

    TEST_F(WorldScreensGlTest, AStoredWorldsColoursAreEditedFromItsOptionsAndSavedWithIt)
    {
        auto world = MakeWorld("Painted");
        OpenProperties();
        Click(properties->WorldOptionsButton());
        Settle();
        ASSERT_EQ(ScreenManager::CurrentScreen(), options.get());
        ButtonWidget& paletteButton = Child(*options, "PaletteButton");
        EXPECT_TRUE(paletteButton.IsEnabled()) << "an existing world's colours may still change";
        ClickOption(paletteButton);
        Frames(12);
        auto* dialog = Top<PaletteDialog>();
        ASSERT_NE(dialog, nullptr);
        Save(*Picture(), "screen_world_options_palette.png");
        dialog->TakeName(2, std::string("Moss"));
        dialog->TakeColor(2, Engine::Color(40, 90, 30));
        Frames(2);
        Click(dialog->OkButton());
        ASSERT_TRUE(FramesUntil([] { return DialogManager::Dialogs().Count() == 0; }));
        Key(Key::Escape);
        Settle();
        ASSERT_EQ(ScreenManager::CurrentScreen(), properties.get());
        EXPECT_TRUE(properties->SaveButton().IsEnabled()) << "new colours count as a change";
        Click(properties->SaveButton());
        Settle();
        auto info = WorldStore::GetWorldInfo(world->DirectoryName);
        ASSERT_NE(info, nullptr);
        const WorldPalette& saved = info->WorldSettings.Palette;
        EXPECT_EQ(saved.Names[2], "Moss");
        EXPECT_EQ(saved.Colors[2], Engine::Color(40, 90, 30));
        EXPECT_EQ(saved.Names[3], WorldPalette::DefaultNames[3]);
    }

    TEST_F(WorldScreensGlTest, AWorldIsDeletedOnlyAfterYesAndAHarshWorldKeepsItsMode)
    {
        auto world = MakeWorld("Harsh One", GameMode::Harsh);
        OpenProperties();
        EXPECT_FALSE(properties->GameModeButton().IsEnabled());
        dynamic_cast<BevelledButtonWidget&>(properties->GameModeButton()).Click();
        Frames(2);
        EXPECT_EQ(DialogManager::Dialogs().Count(), 0);

        Click(properties->DeleteButton());
        auto* question = Top<MessageDialog>();
        ASSERT_NE(question, nullptr);
        EXPECT_FALSE(question->AutoHide());
        Click(question->Button2());
        ASSERT_TRUE(FramesUntil([] { return DialogManager::Dialogs().Count() == 0; }));
        EXPECT_EQ(ScreenManager::CurrentScreen(), properties.get());
        EXPECT_NE(WorldStore::GetWorldInfo(world->DirectoryName), nullptr);
        Click(properties->DeleteButton());
        question = Top<MessageDialog>();
        ASSERT_NE(question, nullptr);
        Click(question->Button1());
        Settle();
        ASSERT_TRUE(FramesUntil([] { return DialogManager::Dialogs().Count() == 0; }));
        EXPECT_EQ(ScreenManager::CurrentScreen(), worldList.get());
        EXPECT_TRUE(WorldStore::WorldInfos().empty());
    }

    TEST_F(WorldScreensGlTest, ACopyThatCameInTakesTheSelectionAndTheDeleteQuestionNamesTheWorld)
    {
        auto original = MakeWorld("Foggy Lake");
        std::stringstream archive;
        WorldStore::ExportWorld(original->DirectoryName, archive);
        // The original picked from the list and its properties opened...
        ShowScreen(ScreenManager::WorldListScreenName);
        ASSERT_EQ(worldList->WorldsList().Children().Count(), 1);
        Click(*worldList->WorldsList().Children()[0]);
        Click(Child(*worldList, "PropertiesButton"));
        Settle();
        ASSERT_EQ(properties->Directory(), original->DirectoryName);
        // ...while a copy comes in (a download ending in the background), and back to the list.
        std::string copy = WorldStore::ImportWorld(archive);
        Key(Key::Escape);
        Settle();
        ASSERT_EQ(ScreenManager::CurrentScreen(), worldList.get());
        ASSERT_EQ(worldList->WorldsList().Items().Count(), 2);
        // The copy, new at the top of the list, is the world selected, not the original beside it.
        ListItem selected = worldList->WorldsList().SelectedItem();
        ASSERT_FALSE(selected.IsNull());
        EXPECT_EQ((*selected.As<std::shared_ptr<WorldInfo>>())->DirectoryName, copy);
        Save(*Picture(), "screen_world_list_copy.png");

        // Its properties, and the question names the world it deletes.
        Click(Child(*worldList, "PropertiesButton"));
        Settle();
        ASSERT_EQ(properties->Directory(), copy);
        Click(properties->DeleteButton());
        auto* question = Top<MessageDialog>();
        ASSERT_NE(question, nullptr);
        Frames(12);
        Save(*Picture(), "screen_world_delete_question.png");
        EXPECT_EQ(question->TextLabel().Text(),
                  Engine::TextFormat::Format(TextTable::Get("WorldProperties.DeleteText"), "Foggy Lake 2"));
        Click(question->Button1());
        Settle();
        ASSERT_TRUE(FramesUntil([] { return DialogManager::Dialogs().Count() == 0; }));
        EXPECT_FALSE(Engine::FileStorage::DirectoryExists(copy));
        EXPECT_TRUE(Engine::FileStorage::DirectoryExists(original->DirectoryName)) << "the original was deleted";
    }

    TEST_F(WorldScreensGlTest, AGamePadsBackUnderTheDeleteQuestionReachesNothingBeneathIt)
    {
        // The question reads only Cancel and Ok; the pad's pause button gives Back, which the screen
        // below would take as leaving for the world list.
        auto first = MakeWorld("First");
        auto second = MakeWorld("Second");
        ShowScreen(ScreenManager::WorldPropertiesScreenName,
                   {first->DirectoryName, std::make_shared<WorldSettings>(first->WorldSettings)});
        ASSERT_EQ(ScreenManager::CurrentScreen(), properties.get());
        Click(properties->DeleteButton());
        auto* question = Top<MessageDialog>();
        ASSERT_NE(question, nullptr);
        Frames(12);
        Engine::GamePadState& pad = Engine::GamePadInput::States()[0];
        pad.IsConnected = true;
        Frame([&] { pad.Buttons[static_cast<size_t>(Engine::GamePadButton::Pause)] = true; });
        Frame([&] { pad.Buttons[static_cast<size_t>(Engine::GamePadButton::Pause)] = false; });
        Frames(20);
        EXPECT_EQ(ScreenManager::CurrentScreen(), properties.get()) << "the screen under the question went back";
        ASSERT_EQ(DialogManager::Dialogs().Count(), 1);
        EXPECT_EQ(DialogManager::Dialogs()[0].get(), question);

        // Yes deletes the world whose properties it stood over, and only that one.
        Click(question->Button1());
        Settle();
        ASSERT_TRUE(FramesUntil([] { return DialogManager::Dialogs().Count() == 0; }));
        EXPECT_FALSE(Engine::FileStorage::DirectoryExists(first->DirectoryName));
        EXPECT_TRUE(Engine::FileStorage::DirectoryExists(second->DirectoryName));
        pad.IsConnected = false;
    }

    TEST_F(WorldScreensGlTest, AClickOnAGameModeRowPressesNothingBeneathTheChooser)
    {
        // At the size the fault was seen at, the chooser's rows lie over the forms' buttons.
        UseTargetSize(1280, 720);
        auto world = MakeWorld("Stored");
        struct Case
        {
            const char* Name;
            // Opens the form and returns the button under the chooser that must not act.
            std::function<ButtonWidget&()> Open;
            std::function<void()> CheckNothingElseHappened;
        };
        StartingConditions startingConditions{};
        const Case cases[] = {
            {"new world: the starting conditions button",
             [&]() -> ButtonWidget&
             {
                 ShowScreen(ScreenManager::WorldCreationScreenName);
                 startingConditions = creation->Settings()->CreationModeSetting;
                 Click(Child(*creation, "GameMode"));
                 return Child(*creation, "CreationChoice");
             },
             [&]
             {
                 EXPECT_EQ(ScreenManager::CurrentScreen(), creation.get());
                 EXPECT_EQ(creation->Settings()->CreationModeSetting, startingConditions);
             }},
            {"new world: the game mode button, which would open the chooser again",
             [&]() -> ButtonWidget&
             {
                 ShowScreen(ScreenManager::WorldCreationScreenName);
                 Click(Child(*creation, "GameMode"));
                 return Child(*creation, "GameMode");
             },
             [&] { EXPECT_EQ(ScreenManager::CurrentScreen(), creation.get()); }},
            {"world properties: the world options button",
             [&]() -> ButtonWidget&
             {
                 ShowScreen(ScreenManager::WorldPropertiesScreenName,
                            {world->DirectoryName, std::make_shared<WorldSettings>(world->WorldSettings)});
                 Click(properties->GameModeButton());
                 return properties->WorldOptionsButton();
             },
             [&] { EXPECT_EQ(ScreenManager::CurrentScreen(), properties.get()); }},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.Name);
            ButtonWidget& beneath = c.Open();
            auto* chooser = Top<GameModeDialog>();
            ASSERT_NE(chooser, nullptr);
            // Past its coming in.
            Wait(20);
            // A row of the chooser over the button, and the point where both are.
            std::optional<Engine::Vector2> point;
            for (WidgetBase* row : chooser->List().Children())
                if (!point)
                    point = Overlap(*row, beneath);
            ASSERT_TRUE(point.has_value()) << "no row of the chooser lies over the button";
            ClickAt(*point);
            // Its going out, and a third of a second more.
            ASSERT_TRUE(WaitUntil([] { return DialogManager::Dialogs().Count() == 0; })) << "the chooser stays";
            Wait(20);
            EXPECT_EQ(DialogManager::Dialogs().Count(), 0) << "the chooser was opened again";
            c.CheckNothingElseHappened();
        }
    }

    TEST_F(WorldScreensGlTest, TheScreensRefuseMissingOrMistypedParameters)
    {
        EXPECT_THROW(options->Enter({}), Engine::IndexOutOfRangeException);
        EXPECT_THROW(options->Enter({std::make_shared<WorldSettings>()}), Engine::IndexOutOfRangeException);
        EXPECT_THROW(options->Enter({std::string("x"), false}), Engine::InvalidCastException);
        EXPECT_THROW(properties->Enter({std::string("dir")}), Engine::IndexOutOfRangeException);
        EXPECT_THROW(properties->Enter({std::string("dir"), 3}), Engine::InvalidCastException);
        EXPECT_EQ(properties->Settings(), nullptr);
    }

    namespace
    {
        // A new world opened through the world loading screen, which hands it to the player screen for
        // its first player.
        class PlayerEditGlTest : public WorldScreensGlTest
        {
        protected:
            void SetUp() override
            {
                WorldScreensGlTest::SetUp();
                SkinPackManager::Initialize();
                savedRange = SettingsManager::VisibilityRange();
                SettingsManager::VisibilityRange(32);
                loading = std::make_shared<WorldLoadingScreen>();
                game = std::make_shared<GameScreen>();
                edit = std::make_shared<PlayerEditScreen>();
                list = std::make_shared<PlayerListScreen>();
                ScreenManager::AddScreen(ScreenManager::PlayerListScreenName, list);
                ScreenManager::AddScreen(ScreenManager::WorldLoadingScreenName, loading);
                ScreenManager::AddScreen(ScreenManager::GameScreenName, game);
                ScreenManager::AddScreen(ScreenManager::PlayerEditScreenName, edit);
            }

            void TearDown() override
            {
                GameSession::CloseWorld();
                WorldScreensGlTest::TearDown();
                SettingsManager::VisibilityRange(savedRange);
            }

            // Opens a new world; the player screen is then shown for its first player.
            void OpenNewWorld(GameMode mode = GameMode::Normal)
            {
                auto world = MakeWorld("Players", mode);
                ScreenManager::SwitchScreen(ScreenManager::WorldLoadingScreenName,
                                            {std::shared_ptr<WorldInfo>(world), std::string()});
                ASSERT_TRUE(FramesWithin(
                    [&] { return ScreenManager::CurrentScreen() == edit.get() && !ScreenManager::IsTransitioning(); },
                    60.0));
                Frames(2);
            }

            // Frames until the game screen is shown and its switch is over; the fade takes game time, in
            // the clock's longest steps.
            bool FramesUntilInGame()
            {
                LongFrames longFrames;
                return FramesUntil(
                    [&] { return ScreenManager::CurrentScreen() == game.get() && !ScreenManager::IsTransitioning(); });
            }

            // The edit screen's delete button, then yes to its question.
            void DeleteWithYes()
            {
                Click(Child(*edit, "DeleteButton"));
                auto* question = Top<MessageDialog>();
                ASSERT_NE(question, nullptr);
                Click(question->Button1());
                Settle();
            }

            PlayerRegistrySubsystem& Registry()
            {
                return *GameSession::Container()->FindSubsystem<PlayerRegistrySubsystem>(true);
            }

            int savedRange = 0;
            std::shared_ptr<WorldLoadingScreen> loading;
            std::shared_ptr<GameScreen> game;
            std::shared_ptr<PlayerEditScreen> edit;
            std::shared_ptr<PlayerListScreen> list;
        };
    } // namespace

    TEST_F(PlayerEditGlTest, DeviceNamesTellWhatIsNotConnected)
    {
        const std::string& suffix = TextTable::Get("PlayerEdit.NotConnected");
        struct Case
        {
            std::int32_t Device;
            const char* Key;
            bool Suffixed;
        };
        // No game pad or extra keyboard is connected in the test; the VR entry is never connected.
        for (const Case& c :
             {Case{33, "PlayerEdit.Device.KeyboardMouse", false}, Case{66, "PlayerEdit.Device.KeyboardSet0", true},
              Case{528, "PlayerEdit.Device.KeyboardSet3", true}, Case{2048, "PlayerEdit.Device.GamePad0", true},
              Case{16384, "PlayerEdit.Device.GamePad3", true}, Case{32768, "PlayerEdit.Device.Vr", true},
              Case{0, "PlayerEdit.Device.None", false}, Case{5, "PlayerEdit.Device.None", false}})
            EXPECT_EQ(PlayerEditScreen::GetInputDeviceName(c.Device),
                      TextTable::Get(c.Key) + (c.Suffixed ? suffix : std::string()))
                << c.Device;
    }

    TEST_F(PlayerEditGlTest, TheFirstPlayerOfANewWorldIsNamedDressedAndPlays)
    {
        OpenNewWorld();
        ASSERT_NE(edit->Player(), nullptr);
        EXPECT_EQ(edit->Mode(), PlayerEditMode::FirstPlayers);
        EXPECT_TRUE(Registry().Players().empty());
        EXPECT_TRUE(Child(*edit, "PlayButton").IsVisible());
        EXPECT_TRUE(Child(*edit, "AddAnotherButton").IsVisible());
        EXPECT_FALSE(Child(*edit, "AddButton").IsVisible());
        EXPECT_FALSE(Child(*edit, "DeleteButton").IsVisible());
        PlayerData& player = *edit->Player();
        EXPECT_EQ(edit->NameTextBox().Text(), player.Name());
        // The first player chose no device: it plays with the keyboard and the mouse, as the player list
        // will say.
        EXPECT_EQ(player.InputDevices(), 0);
        EXPECT_EQ(Child<LabelWidget>(*edit, "DeviceLabel").Text(), TextTable::Get("PlayerEdit.Device.KeyboardMouse"));
        Save(*Picture(), "screen_player_edit.png");

        // The class with a default name: a skin of the other class and its name.
        std::string firstSkin = player.AppearanceName();
        Click(Child(*edit, "PlayerClassButton"));
        EXPECT_EQ(player.PlayerClass(), 1);
        EXPECT_NE(player.AppearanceName(), firstSkin);
        EXPECT_EQ(player.Name(), SkinPackManager::GetDisplayName(player.AppearanceName()));

        // A typed name stays through a class change; a name of spaces is refused once, and the box
        // shows the kept name again.
        Click(edit->NameTextBox());
        ASSERT_NE(entry, nullptr);
        entry->Finish("  Robin  ");
        Frames(2);
        EXPECT_EQ(player.Name(), "Robin");
        Click(Child(*edit, "PlayerClassButton"));
        EXPECT_EQ(player.PlayerClass(), 0);
        EXPECT_EQ(player.Name(), "Robin");
        Click(edit->NameTextBox());
        entry->Finish("   ");
        Frames(2);
        ASSERT_EQ(DialogManager::Dialogs().Count(), 1);
        Save(*Picture(), "screen_player_edit_invalid.png");
        Key(Key::Escape);
        ASSERT_TRUE(FramesUntil([] { return DialogManager::Dialogs().Count() == 0; }));
        EXPECT_EQ(player.Name(), "Robin");
        EXPECT_EQ(edit->NameTextBox().Text(), "Robin");

        // A skin from the chooser.
        Click(Child(*edit, "SkinButton"));
        auto* skins = Top<ListSelectionDialog>();
        ASSERT_NE(skins, nullptr);
        Frames(20);
        Save(*Picture(), "screen_player_edit_skins.png");
        std::string chosen;
        for (int i = 0; i < skins->List().Items().Count(); ++i)
            if (const std::string* skin = skins->List().Items()[i].As<std::string>();
                skin && *skin != player.AppearanceName())
                chosen = *skin;
        ASSERT_FALSE(chosen.empty());
        Pick(ListItem(chosen));
        EXPECT_EQ(player.AppearanceName(), chosen);
        EXPECT_EQ(player.Name(), "Robin");

        // Play adds the player and enters the game.
        Click(Child(*edit, "PlayButton"));
        ASSERT_TRUE(FramesUntilInGame());
        ASSERT_EQ(Registry().Players().size(), 1u);
        EXPECT_EQ(Registry().Players()[0]->Name(), "Robin");
        EXPECT_EQ(Registry().Players()[0]->AppearanceName(), chosen);
    }

    TEST_F(PlayerEditGlTest, ADeviceChosenMovesFromThePlayerWhoHadItAndBackClosesTheWorld)
    {
        OpenNewWorld();
        // Add another: the first is registered and a fresh screen asks for the second.
        std::shared_ptr<PlayerData> first = edit->Player();
        edit->OnDeviceChosen(0x800 | 0x21);
        Click(Child(*edit, "AddAnotherButton"));
        ASSERT_TRUE(FramesUntil(
            [&] { return !ScreenManager::IsTransitioning() && edit->Player() && edit->Player() != first; }));
        Frames(2);
        ASSERT_EQ(Registry().Players().size(), 1u);
        EXPECT_EQ(edit->Mode(), PlayerEditMode::FirstPlayers);
        edit->OnDeviceChosen(0x800);
        EXPECT_EQ(edit->Player()->InputDevices(), 0x800);
        EXPECT_EQ(first->InputDevices(), 0x21);
        Frames(1);
        EXPECT_EQ(Child<LabelWidget>(*edit, "DeviceLabel").Text(), PlayerEditScreen::GetInputDeviceName(0x800));

        // Back leaves the new player out, saves and closes the world, and goes to the title menu.
        Key(Key::Escape);
        ASSERT_TRUE(
            FramesUntil([] { return !ScreenManager::IsTransitioning() && GameSession::Container() == nullptr; }));
        EXPECT_EQ(ScreenManager::GetScreenName(ScreenManager::CurrentScreen()), ScreenManager::TitleScreenName);
        EXPECT_THROW(edit->Enter({PlayerEditMode::EditPlayer}), Engine::IndexOutOfRangeException);
        EXPECT_THROW(edit->Enter({3, nullptr}), Engine::InvalidCastException);
    }

    TEST_F(PlayerEditGlTest, ThePlayerListAddsEditsAndRemovesPlayersAndKeepsALayoutPerCount)
    {
        OpenNewWorld();
        Click(Child(*edit, "PlayButton"));
        ASSERT_TRUE(FramesUntilInGame());
        ScreenManager::SwitchScreen(ScreenManager::PlayerListScreenName, {&Registry()});
        Settle();
        ASSERT_EQ(ScreenManager::CurrentScreen(), list.get());
        ASSERT_NE(GameSession::Container(), nullptr) << "the world stays open behind the player list";
        ASSERT_EQ(list->PlayersPanel().Children().Count(), 1);
        auto* item = dynamic_cast<PlayerItemWidget*>(list->PlayersPanel().Children()[0]);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->NameLabel().Text(), Registry().Players()[0]->Name());

        // One player: one layout; the choice is kept for one player only.
        EXPECT_EQ(PlayerListScreen::LayoutChoices(1), std::vector<std::int32_t>{0});
        EXPECT_EQ(PlayerListScreen::LayoutChoices(4), (std::vector<std::int32_t>{8, 9}));
        EXPECT_TRUE(PlayerListScreen::LayoutChoices(5).empty());
        Click(list->ScreenLayoutButton());
        auto* layouts = Top<ListSelectionDialog>();
        ASSERT_NE(layouts, nullptr);
        EXPECT_EQ(layouts->List().Items().Count(), 1);
        Key(Key::Escape);
        // (The spawn dialog over the game's view may still stand: only the list's counts.)
        ASSERT_TRUE(FramesUntil([] { return !DialogManager::HasDialogs(nullptr); }));
        int b = SettingsManager::LayoutOptionB();

        // Add a player: the edit screen in its adding mode, then back here with two items.
        Click(list->AddPlayerButton());
        Settle();
        ASSERT_EQ(ScreenManager::CurrentScreen(), edit.get());
        EXPECT_EQ(edit->Mode(), PlayerEditMode::AddPlayer);
        EXPECT_TRUE(Child(*edit, "AddButton").IsVisible());
        EXPECT_FALSE(Child(*edit, "PlayButton").IsVisible());
        Click(Child(*edit, "AddButton"));
        Settle();
        ASSERT_EQ(ScreenManager::CurrentScreen(), list.get());
        ASSERT_EQ(Registry().Players().size(), 2u);
        EXPECT_EQ(list->PlayersPanel().Children().Count(), 2);
        Save(*Picture(), "screen_player_list.png");
        // Two players: three splits, each pictured beside its name; a tap on one keeps it for two.
        Click(list->ScreenLayoutButton());
        auto* splits = Top<ListSelectionDialog>();
        ASSERT_NE(splits, nullptr);
        ASSERT_EQ(splits->List().Items().Count(), 3);
        Frames(12);
        Save(*Picture(), "screen_player_list_layouts.png");
        ASSERT_EQ(splits->List().Children().Count(), 3);
        int marked = 0;
        for (WidgetBase* row : splits->List().Children())
        {
            ContainerWidget* container = row->AsContainer();
            ASSERT_NE(container, nullptr);
            auto* picture = dynamic_cast<ImageWidget*>(container->Children()[0]);
            ASSERT_NE(picture, nullptr);
            ASSERT_TRUE(picture->Subtexture() && picture->Subtexture()->Texture);
            EXPECT_EQ(picture->ActualSize(), Engine::Vector2(98, 56));
            // The split in use for two says so after its name, and only it.
            std::int32_t layout = *std::any_cast<ListItem>(row->Tag()).As<std::int32_t>();
            auto* texts = container->Children()[1]->AsContainer();
            ASSERT_NE(texts, nullptr);
            const std::string& title = dynamic_cast<LabelWidget&>(*texts->Children()[0]).Text();
            EXPECT_EQ(title.find(" (in use)") != std::string::npos, layout == b) << title;
            marked += layout == b ? 1 : 0;
        }
        EXPECT_EQ(marked, 1) << "the split in use is among those offered";
        int a = SettingsManager::LayoutOptionA();
        std::int32_t picked = *splits->List().Items()[1].As<std::int32_t>();
        Click(*splits->List().Children()[1]);
        ASSERT_TRUE(FramesUntil([] { return !DialogManager::HasDialogs(nullptr); }));
        EXPECT_EQ(SettingsManager::LayoutOptionB(), picked);
        EXPECT_EQ(SettingsManager::LayoutOptionA(), a) << "only the split for two players";
        SettingsManager::LayoutOptionB(b);

        // Edit the second: its class is fixed, and delete removes it after yes.
        auto* second = dynamic_cast<PlayerItemWidget*>(list->PlayersPanel().Children()[1]);
        ASSERT_NE(second, nullptr);
        Click(second->EditButton());
        Settle();
        ASSERT_EQ(ScreenManager::CurrentScreen(), edit.get());
        EXPECT_EQ(edit->Mode(), PlayerEditMode::EditPlayer);
        EXPECT_FALSE(Child(*edit, "PlayerClassButton").IsEnabled());
        EXPECT_TRUE(Child(*edit, "DeleteButton").IsVisible());
        DeleteWithYes();
        EXPECT_EQ(ScreenManager::CurrentScreen(), list.get());
        EXPECT_EQ(Registry().Players().size(), 1u);
        EXPECT_EQ(list->PlayersPanel().Children().Count(), 1);

        // Back to the game; the list lets go of the registry.
        Key(Key::Escape);
        Settle();
        EXPECT_EQ(ScreenManager::CurrentScreen(), game.get());
        EXPECT_EQ(list->PlayerRegistry(), nullptr);
        EXPECT_EQ(list->PlayersPanel().Children().Count(), 0);
    }

    TEST_F(PlayerEditGlTest, ADeletedSecondPlayerTakesWhatItsViewKeptAlongAndStaysDeleted)
    {
        OpenNewWorld();
        Click(Child(*edit, "PlayButton"));
        ASSERT_TRUE(FramesUntilInGame());
        auto* views = GameSession::Container()->FindSubsystem<GameViewsSubsystem>(true);
        auto* weather = GameSession::Container()->FindSubsystem<WeatherSubsystem>(true);
        auto* sky = GameSession::Container()->FindSubsystem<SkySubsystem>(true);
        std::string directory = GameSession::WorldInfo()->DirectoryName;

        // A second player: back in the game the screen splits, and each view has its rain and sky.
        ScreenManager::SwitchScreen(ScreenManager::PlayerListScreenName, {&Registry()});
        Settle();
        Click(list->AddPlayerButton());
        Settle();
        ASSERT_EQ(ScreenManager::CurrentScreen(), edit.get());
        Click(Child(*edit, "AddButton"));
        Settle();
        ASSERT_EQ(Registry().Players().size(), 2u);
        Key(Key::Escape);
        Settle();
        ASSERT_EQ(ScreenManager::CurrentScreen(), game.get());
        weather->StartPrecipitation();
        // The players arrive once the land around them is there; then the world is drawn in both views.
        auto ready = [&]
        {
            for (const auto& player : Registry().Players())
                if (!player->IsReady())
                    return false;
            return true;
        };
        // The spawns wait out game time (their terrain, then two seconds at least), in long frames.
        {
            LongFrames longFrames;
            ASSERT_TRUE(FramesWithin([&] { return ready() && weather->ShaftViewCount() == 2; }, 60.0));
        }
        Frames(10);
        ASSERT_EQ(views->GameViews().size(), 2u);
        const GameViewWidget* second = views->GameViews()[1].get();
        EXPECT_EQ(weather->ShaftViewCount(), 2);
        EXPECT_NE(sky->FindSkyDome(second), nullptr);
        // The terrain keeps the land around the second view's camera (under its view index).
        TerrainUpdater& updater = *GameSession::Container()->FindSubsystem<TerrainSubsystem>(true)->Updater();
        ASSERT_EQ(second->ViewIndex(), 1);
        EXPECT_GT(updater.GetUpdateProgress(1, 0.0f, 0.0f), 0.0f);

        // Delete it from its edit screen, then play on: the rain and sky of its view went with it.
        ScreenManager::SwitchScreen(ScreenManager::PlayerListScreenName, {&Registry()});
        Settle();
        ASSERT_EQ(list->PlayersPanel().Children().Count(), 2);
        Click(dynamic_cast<PlayerItemWidget*>(list->PlayersPanel().Children()[1])->EditButton());
        Settle();
        ASSERT_EQ(ScreenManager::CurrentScreen(), edit.get());
        DeleteWithYes();
        ASSERT_EQ(ScreenManager::CurrentScreen(), list.get());
        Key(Key::Escape);
        Settle();
        ASSERT_EQ(ScreenManager::CurrentScreen(), game.get());
        Frames(30);
        EXPECT_EQ(views->GameViews().size(), 1u);
        EXPECT_EQ(weather->ShaftViewCount(), 1);
        EXPECT_EQ(sky->FindSkyDome(second), nullptr);
        EXPECT_EQ(updater.GetUpdateProgress(1, 0.0f, 0.0f), 0.0f) << "the land is still kept for the view that left";

        // Saved as the game ends, the world opens again with its one player.
        GameSession::SaveAndCloseWorld();
        GameSession::LoadWorld(*WorldStore::GetWorldInfo(directory), nullptr);
        EXPECT_EQ(Registry().Players().size(), 1u);
    }

    namespace
    {
        // Every file under the folder by its path: its bytes and when it was last written.
        std::map<std::string, std::pair<std::string, std::filesystem::file_time_type>>
        FilesUnder(const std::filesystem::path& folder)
        {
            std::map<std::string, std::pair<std::string, std::filesystem::file_time_type>> files;
            for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
            {
                std::string key = std::filesystem::relative(entry.path(), folder).string();
                if (!entry.is_regular_file())
                {
                    files[key + "/"] = {};
                    continue;
                }
                std::ifstream in(entry.path(), std::ios::binary);
                std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                files[key] = {bytes, entry.last_write_time()};
            }
            return files;
        }

        // While it lives, this thread (and the threads it starts) reach the files as a player who owns
        // none of them: the tests run as root, whom no permission stops, so the thread's file-system user
        // becomes an ordinary one. The kernel then refuses every change in the folders the test made
        // (they belong to root), as it refuses changes on read-only storage; the folders are opened to
        // others for reading first.
        class AsAnotherPlayer
        {
        public:
            explicit AsAnotherPlayer(const std::filesystem::path& top)
            {
                using std::filesystem::perms;
                const perms open = perms::group_read | perms::group_exec | perms::others_read | perms::others_exec;
                std::filesystem::permissions(top, open, std::filesystem::perm_options::add);
                for (const auto& entry : std::filesystem::recursive_directory_iterator(top))
                    std::filesystem::permissions(entry.path(), entry.is_directory() ? open : perms::others_read,
                                                 std::filesystem::perm_options::add);
                previous = setfsuid(Nobody);
            }
            ~AsAnotherPlayer() { setfsuid(previous); }
            AsAnotherPlayer(const AsAnotherPlayer&) = delete;
            AsAnotherPlayer& operator=(const AsAnotherPlayer&) = delete;

            static constexpr uid_t Nobody = 65534;

        private:
            uid_t previous = 0;
        };
    } // namespace

    TEST_F(PlayerEditGlTest, AWorldTheGameCannotWriteIsPlayedWithoutSavingAndLeftAsItWas)
    {
        // A world played and saved, with the temporary file that a stopped rewrite leaves among its
        // regions: opening a world clears it away where it can.
        OpenNewWorld();
        Click(Child(*edit, "PlayButton"));
        ASSERT_TRUE(FramesUntilInGame());
        std::string directory = GameSession::WorldInfo()->DirectoryName;
        // Half a second of play, in the clock's longest steps.
        {
            LongFrames longFrames;
            Frames(5);
        }
        GameSession::SaveAndCloseWorld();
        std::filesystem::path folder = Engine::FileStorage::MapPath(directory, false);
        std::ofstream(folder / "Regions" / "Region.tmp") << "left over";
        auto before = FilesUnder(folder);
        ASSERT_TRUE(before.count("World.xml"));

        std::shared_ptr<Engine::Image> picture;
        {
            AsAnotherPlayer player(data.Path());
            ASSERT_FALSE(WorldStore::IsWorldWritable(directory));
            std::shared_ptr<WorldInfo> world = WorldStore::GetWorldInfo(directory);
            ScreenManager::SwitchScreen(ScreenManager::WorldLoadingScreenName, {world, std::string()});
            ASSERT_TRUE(FramesWithin(
                [&] { return ScreenManager::CurrentScreen() == game.get() && !ScreenManager::IsTransitioning(); },
                60.0))
                << "the world did not open";
            EXPECT_TRUE(GameSession::IsWorldReadOnly());
            // The player is told once, over the game.
            auto* message = Top<MessageDialog>();
            ASSERT_NE(message, nullptr);
            EXPECT_EQ(message->TitleLabel().Text(), TextTable::Get("WorldLoading.ReadOnlyTitle"));
            EXPECT_EQ(message->TextLabel().Text(), TextTable::Get("WorldLoading.ReadOnlyText"));
            EXPECT_EQ(DialogManager::Dialogs().Count(), 1);
            Frames(12);
            // Kept, and written once the test may write again.
            picture = Picture();

            // Played: a cell changed, the world saved as a save would be asked for, then the game ends.
            GameSession::Container()->FindSubsystem<TerrainSubsystem>(true)->ChangeCell(0, 250, 0, 1);
            {
                LongFrames longFrames;
                Frames(10);
            }
            GameSession::SaveWorld(true, true);
            GameSession::SaveAndCloseWorld();
            EXPECT_EQ(GameSession::Container(), nullptr);
        }
        EXPECT_TRUE(FilesUnder(folder) == before) << "the world's folder was changed";
        Save(*picture, "screen_world_read_only.png");
    }

    TEST_F(PlayerEditGlTest, AHarshWorldTakesNoSecondPlayer)
    {
        OpenNewWorld(GameMode::Harsh);
        Click(Child(*edit, "PlayButton"));
        ASSERT_TRUE(FramesUntilInGame());
        ScreenManager::SwitchScreen(ScreenManager::PlayerListScreenName, {&Registry()});
        Settle();
        Click(list->AddPlayerButton());
        auto* refusal = Top<MessageDialog>();
        ASSERT_NE(refusal, nullptr);
        EXPECT_EQ(refusal->TextLabel().Text(), TextTable::Get("PlayerList.HarshRefusal"));
        EXPECT_EQ(ScreenManager::CurrentScreen(), list.get());
    }

    TEST_F(WorldScreensGlTest, TheBlockCatalogueStepsThroughItsCategoriesAndCountsTheRecipes)
    {
        static bool recipes = []
        {
            CraftingRecipeBook::Initialize();
            return true;
        }();
        (void)recipes;
        auto from = std::make_shared<Screen>();
        ScreenManager::AddScreen("From", from);
        auto catalog = std::make_shared<BlockCatalogScreen>();
        ScreenManager::AddScreen(ScreenManager::BlockCatalogScreenName, catalog);
        auto recipesScreen = std::make_shared<BlockRecipesScreen>();
        ScreenManager::AddScreen(BlockCatalogScreen::BlockRecipesScreenName, recipesScreen);
        auto description = std::make_shared<BlockDescriptionScreen>();
        ScreenManager::AddScreen(BlockCatalogScreen::BlockDescriptionScreenName, description);
        ShowScreen("From");
        ShowScreen(ScreenManager::BlockCatalogScreenName);
        EXPECT_EQ(catalog->ReturnScreen(), from.get());

        // All categories first: every catalogue value of every block.
        size_t all = 0;
        for (BlockType* block : BlockRegistry::GetBlocks())
            if (block)
                all += block->EnumerateCatalogValues().size();
        ASSERT_GT(all, 0u);
        EXPECT_EQ(catalog->BlocksList().Items().Count(), static_cast<int>(all));
        EXPECT_NE(catalog->CategoryLabel().Text().find(TextTable::Get("BlockCatalog.All")), std::string::npos);
        Save(*Picture(), "screen_block_catalog.png");
        // The left key does nothing at the first category; the right key goes to the next, whose
        // values are all of that category, listed from the top.
        Key(Key::LeftArrow);
        EXPECT_EQ(catalog->CategoryIndex(), 0);
        catalog->BlocksList().ScrollPosition(200.0f);
        Key(Key::RightArrow);
        Frames(1);
        ASSERT_EQ(catalog->CategoryIndex(), 1);
        const std::string& category = *catalog->Categories()[1];
        ASSERT_GT(catalog->BlocksList().Items().Count(), 0);
        for (int i = 0; i < catalog->BlocksList().Items().Count(); ++i)
        {
            int value = *catalog->BlocksList().Items()[i].As<int>();
            EXPECT_EQ(BlockRegistry::Block(value)->GetCategory(value), category);
        }
        EXPECT_LT(catalog->BlocksList().ScrollPosition(), 1.0f);
        EXPECT_NE(catalog->CategoryLabel().Text().find(category), std::string::npos);
        // At the last category the right key stays.
        const int last = static_cast<int>(catalog->Categories().size()) - 1;
        catalog->CategoryIndex(last);
        Frames(1);
        Key(Key::RightArrow);
        EXPECT_EQ(catalog->CategoryIndex(), last);

        // The arrows clicked with the mouse step one category a click, named on the label, down to
        // all blocks and up to the last again; neither end wraps, and each end's arrow rests.
        auto shows = [&](int index)
        {
            const std::optional<std::string>& name = catalog->Categories()[static_cast<size_t>(index)];
            return catalog->CategoryLabel().Text().find(name ? *name : TextTable::Get("BlockCatalog.All")) !=
                   std::string::npos;
        };
        // Clicks the arrow from one end to the other, then once more at the end, where it rests.
        auto walk = [&](const std::string& arrowName, int from, int to)
        {
            auto& arrow = Child(*catalog, arrowName);
            const int step = to > from ? 1 : -1;
            for (int index = from + step; index != to + step; index += step)
            {
                Click(arrow);
                Frames(1);
                ASSERT_EQ(catalog->CategoryIndex(), index);
                EXPECT_TRUE(shows(index)) << catalog->CategoryLabel().Text();
            }
            EXPECT_FALSE(arrow.IsEnabled());
            Click(arrow);
            EXPECT_EQ(catalog->CategoryIndex(), to);
        };
        walk("PreviousCategoryButton", last, 0);
        walk("NextCategoryButton", 0, last);

        // Nothing selected, or a value no recipe makes: the recipes button says so and rests.
        catalog->CategoryIndex(0);
        Frames(2);
        EXPECT_FALSE(catalog->RecipesButton().IsEnabled());
        std::optional<int> none, one;
        for (int i = 0; i < catalog->BlocksList().Items().Count() && (!none || !one); ++i)
        {
            int value = *catalog->BlocksList().Items()[i].As<int>();
            int count = BlockCatalogScreen::RecipeCount(value);
            if (count == 0 && !none)
                none = i;
            if (count == 1 && !one)
                one = i;
        }
        ASSERT_TRUE(none && one);
        catalog->BlocksList().SelectedIndex(*none);
        Frames(1);
        EXPECT_EQ(catalog->RecipesButton().Text(), TextTable::Get("BlockCatalog.NoRecipes"));
        EXPECT_TRUE(catalog->DetailsButton().IsEnabled());
        catalog->BlocksList().SelectedIndex(*one);
        Frames(1);
        EXPECT_TRUE(catalog->RecipesButton().IsEnabled());
        EXPECT_NE(catalog->RecipesButton().Text().find(TextTable::Get("BlockCatalog.Recipe")), std::string::npos);
        EXPECT_EQ(catalog->RecipesButton().Text().find(TextTable::Get("BlockCatalog.Recipes")), std::string::npos);

        // Its recipe on a page of its own; back to the catalogue, which still goes back where it came from.
        Click(catalog->RecipesButton());
        Settle();
        ASSERT_EQ(ScreenManager::CurrentScreen(), recipesScreen.get());
        ASSERT_EQ(recipesScreen->Recipes().size(), 1u);
        bool heated = recipesScreen->Recipes()[0]->RequiredHeatLevel != 0.0f;
        CraftingRecipeWidget& view = heated ? recipesScreen->SmeltingRecipeView() : recipesScreen->CraftingRecipeView();
        EXPECT_TRUE(view.IsVisible());
        int made = *catalog->BlocksList().SelectedItem().As<int>();
        EXPECT_EQ(view.NameSuffix(), ", recipe 1");
        EXPECT_EQ(view.NameLabel().Text(), BlockRegistry::Block(made)->GetDisplayName(nullptr, made) + ", recipe 1");
        EXPECT_EQ(view.Result().Icon().Contents(), CellValue::Content(made));
        EXPECT_EQ(view.Result().Icon().Data(), CellValue::Data(made));
        EXPECT_FALSE(recipesScreen->PreviousButton().IsEnabled());
        EXPECT_FALSE(recipesScreen->NextButton().IsEnabled());
        Save(*Picture(), "screen_block_recipes.png");
        Key(Key::Escape);
        Settle();
        ASSERT_EQ(ScreenManager::CurrentScreen(), catalog.get());

        // The details of the same value, stepping along the catalogue's list with the arrow keys.
        Click(catalog->DetailsButton());
        Settle();
        ASSERT_EQ(ScreenManager::CurrentScreen(), description.get());
        EXPECT_EQ(description->Index(), *one);
        EXPECT_EQ(description->Values().size(), static_cast<size_t>(catalog->BlocksList().Items().Count()));
        int shown = description->Values()[static_cast<size_t>(*one)];
        EXPECT_EQ(description->NameLabel().Text(), BlockRegistry::Block(shown)->GetDisplayName(nullptr, shown));
        Save(*Picture(), "screen_block_description.png");
        Key(Key::RightArrow);
        EXPECT_EQ(description->Index(), *one + 1);
        Key(Key::LeftArrow);
        Key(Key::LeftArrow);
        EXPECT_EQ(description->Index(), std::max(*one - 1, 0));
        Key(Key::Escape);
        Settle();
        ASSERT_EQ(ScreenManager::CurrentScreen(), catalog.get());

        // End goes to the last entry, scrolled into view, and Home back to the first.
        const int count = catalog->BlocksList().Items().Count();
        Key(Key::End);
        Frames(2);
        EXPECT_EQ(catalog->BlocksList().SelectedIndex(), count - 1);
        EXPECT_GT(catalog->BlocksList().ScrollPosition(), 100.0f);
        EXPECT_GE(catalog->BlocksList().LastVisibleIndex(), count - 1);
        Key(Key::Home);
        Frames(2);
        EXPECT_EQ(catalog->BlocksList().SelectedIndex(), 0);
        EXPECT_LT(catalog->BlocksList().ScrollPosition(), 1.0f);

        Key(Key::Escape);
        Settle();
        EXPECT_EQ(ScreenManager::CurrentScreen(), from.get());
    }

    TEST_F(WorldScreensGlTest, RecipesArePagedAndShownInThePictureOfTheirKind)
    {
        CraftingRecipeBook::Initialize();
        auto recipesScreen = std::make_shared<BlockRecipesScreen>();
        ScreenManager::AddScreen(BlockCatalogScreen::BlockRecipesScreenName, recipesScreen);
        // A value made both over heat and without, else the one with the most recipes.
        std::map<int, std::pair<int, int>> kinds;
        for (const auto& recipe : CraftingRecipeBook::Recipes())
            if (recipe->ResultValue != 0)
                (recipe->RequiredHeatLevel != 0.0f ? kinds[recipe->ResultValue].first
                                                   : kinds[recipe->ResultValue].second)++;
        int chosen = 0, best = 0;
        for (const auto& [value, counts] : kinds)
        {
            int score = (counts.first > 0 && counts.second > 0 ? 1000 : 0) + counts.first + counts.second;
            if (score > best)
                best = score, chosen = value;
        }
        ASSERT_GT(kinds[chosen].first + kinds[chosen].second, 1);
        ShowScreen(BlockCatalogScreen::BlockRecipesScreenName, {chosen});
        int count = static_cast<int>(recipesScreen->Recipes().size());
        EXPECT_EQ(count, kinds[chosen].first + kinds[chosen].second);
        for (int i = 0; i < count; ++i)
        {
            Frames(1);
            bool heated = recipesScreen->Recipes()[static_cast<size_t>(i)]->RequiredHeatLevel != 0.0f;
            EXPECT_EQ(recipesScreen->SmeltingRecipeView().IsVisible(), heated) << i;
            EXPECT_EQ(recipesScreen->CraftingRecipeView().IsVisible(), !heated) << i;
            CraftingRecipeWidget& view =
                heated ? recipesScreen->SmeltingRecipeView() : recipesScreen->CraftingRecipeView();
            EXPECT_EQ(view.NameSuffix(), ", recipe " + std::to_string(i + 1));
            EXPECT_EQ(recipesScreen->PreviousButton().IsEnabled(), i > 0);
            EXPECT_EQ(recipesScreen->NextButton().IsEnabled(), i < count - 1);
            if (i < count - 1)
                Click(recipesScreen->NextButton());
        }
        EXPECT_THROW(recipesScreen->Enter({}), Engine::IndexOutOfRangeException);
        EXPECT_THROW(recipesScreen->Enter({std::string("x")}), Engine::InvalidCastException);
    }

    TEST_F(WorldScreensGlTest, TheSheetAlwaysHasStackingAndPlacingAndSplitsItsRowsLeftFirst)
    {
        // Every block's sheet has the two rows that are always there, and tool rows bring the uses.
        std::string uses = TextTable::Get("BlockProperty.Durability");
        std::string strike = TextTable::Get("BlockProperty.MeleePower");
        for (BlockType* block : BlockRegistry::GetBlocks())
        {
            if (!block)
                continue;
            auto rows = BlockDescriptionScreen::GetBlockProperties(block->BlockIndex);
            int always = 0;
            bool tool = false, durability = false;
            for (const auto& [label, text] : rows)
            {
                always += label == TextTable::Get("BlockProperty.Stacking") ||
                          label == TextTable::Get("BlockProperty.Placeable");
                tool = tool || label == strike || label == TextTable::Get("BlockProperty.PickPower") ||
                       label == TextTable::Get("BlockProperty.ShovelPower") ||
                       label == TextTable::Get("BlockProperty.AxePower") ||
                       label == TextTable::Get("BlockProperty.ProjectilePower");
                durability = durability || label == uses;
            }
            EXPECT_EQ(always, 2) << block->BlockIndex;
            if (durability)
            {
                EXPECT_TRUE(tool) << block->BlockIndex;
            }
        }
        // A sheet of n rows puts n - n / 2 of them on the left.
        auto description = std::make_shared<BlockDescriptionScreen>();
        ScreenManager::AddScreen(BlockCatalogScreen::BlockDescriptionScreenName, description);
        for (BlockType* block : BlockRegistry::GetBlocks())
        {
            if (!block)
                continue;
            auto rows = BlockDescriptionScreen::GetBlockProperties(block->BlockIndex);
            if (rows.size() % 2 == 0)
                continue;
            ShowScreen(BlockCatalogScreen::BlockDescriptionScreenName,
                       {block->BlockIndex, std::vector<ListItem>{ListItem(block->BlockIndex)}});
            auto lines = [](const std::string& text) { return std::count(text.begin(), text.end(), '\n'); };
            EXPECT_EQ(lines(description->LeftNamesLabel().Text()), static_cast<long>(rows.size() - rows.size() / 2));
            EXPECT_EQ(lines(description->RightNamesLabel().Text()), static_cast<long>(rows.size() / 2));
            EXPECT_FALSE(description->PreviousButton().IsEnabled());
            EXPECT_FALSE(description->NextButton().IsEnabled());
            break;
        }
        // A value not in the list shows nothing new and steps nowhere back.
        EXPECT_NO_THROW(description->Enter({5, std::vector<ListItem>{ListItem(3)}}));
        EXPECT_EQ(description->Index(), -1);
        EXPECT_THROW(description->Enter({5}), Engine::IndexOutOfRangeException);
    }

    TEST_F(WorldScreensGlTest, ClothesShowTheirTableEntryAndHotBlocksTheirHeatAtTheEndOfTheSheet)
    {
        const auto& records = BodyTextureItemBlock::Records();
        ASSERT_FALSE(records.empty());
        const BodyTextureRecord& record = records.back();
        int value = BodyTextureItemBlock::Index | (record.Index << 14);
        auto rows = BlockDescriptionScreen::GetBlockProperties(value);
        ASSERT_GE(rows.size(), 7u);
        auto row = [&rows](std::size_t fromEnd) { return rows[rows.size() - fromEnd]; };
        EXPECT_EQ(row(5).first, TextTable::Get("BlockProperty.Dyeable"));
        EXPECT_EQ(row(5).second, TextTable::Get(record.Dyeable ? "Common.Yes" : "Common.No"));
        EXPECT_EQ(row(4).second, std::to_string(static_cast<int>(record.ArmorProtection() * 100.0f)) + "%");
        EXPECT_EQ(row(3).second, Engine::TextForms::FormatFloat(record.Sturdiness()));
        EXPECT_EQ(row(2).first, TextTable::Get("BlockProperty.Insulation"));
        EXPECT_EQ(row(1).first, TextTable::Get("BlockProperty.Speed"));
        EXPECT_THROW(BlockDescriptionScreen::GetBlockProperties(BodyTextureItemBlock::Index | (255 << 14)),
                     Engine::IndexOutOfRangeException)
            << "a value of an entry the table does not have";

        // The heat row only for blocks that give off heat, and the clothes' rows only for clothes.
        std::string heat = TextTable::Get("BlockProperty.Heat"), dyeable = TextTable::Get("BlockProperty.Dyeable");
        int hot = 0;
        for (BlockType* block : BlockRegistry::GetBlocks())
        {
            if (!block || block->BlockIndex == BodyTextureItemBlock::Index)
                continue;
            bool heatRow = false, clothesRow = false;
            for (const auto& [label, text] : BlockDescriptionScreen::GetBlockProperties(block->BlockIndex))
            {
                heatRow = heatRow || label == heat;
                clothesRow = clothesRow || label == dyeable;
            }
            EXPECT_EQ(heatRow, block->HeatLevel > 0.0f) << block->BlockIndex;
            EXPECT_FALSE(clothesRow) << block->BlockIndex;
            hot += heatRow ? 1 : 0;
        }
        EXPECT_GT(hot, 0);

        auto description = std::make_shared<BlockDescriptionScreen>();
        ScreenManager::AddScreen(BlockCatalogScreen::BlockDescriptionScreenName, description);
        ShowScreen(BlockCatalogScreen::BlockDescriptionScreenName, {value, std::vector<ListItem>{ListItem(value)}});
        Save(*Picture(), "screen_block_description_clothes.png");
        std::string shown = description->LeftValuesLabel().Text() + description->RightValuesLabel().Text();
        EXPECT_NE(shown.find(row(4).second + "\n"), std::string::npos);
    }
} // namespace WorldScreensGlTests
