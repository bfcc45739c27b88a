// Every screen and dialog of the interface, built from the shipped layouts and drawn at the window
// sizes players use, with each of its texts inside its box, its dialog and the screen, over no other
// text and under no button it does not belong to (from the laid-out widget tree and the font's
// measured line widths). A picture of each is saved beside the test.
#include "engine/platform/TextFormat.h"
#include "game/blocks/CraftingRecipeBook.h"
#include "game/dialogs/BusyDialog.h"
#include "game/dialogs/ControlsHelpDialog.h"
#include "game/dialogs/GameModeDialog.h"
#include "game/dialogs/ListSelectionDialog.h"
#include "game/dialogs/LogDialog.h"
#include "game/dialogs/MessageDialog.h"
#include "game/dialogs/ProgressDialog.h"
#include "game/dialogs/SettingDialog.h"
#include "game/dialogs/TextEntryDialog.h"
#include "game/dialogs/ValueSliderDialog.h"
#include "game/dialogs/circuits/BlockSettingsDialog.h"
#include "game/dialogs/content/CommunityUserDialog.h"
#include "game/dialogs/content/ContentKindDialog.h"
#include "game/dialogs/content/PublishLinkDialog.h"
#include "game/dialogs/content/RateDialog.h"
#include "game/dialogs/content/ReportDialog.h"
#include "game/dialogs/world/ColorDialog.h"
#include "game/dialogs/world/PaletteDialog.h"
#include "game/screens/TitleMenuScreen.h"
#include "game/screens/content/CloudBrowserScreen.h"
#include "game/screens/content/CommunityContentScreen.h"
#include "game/screens/content/ContentMenuScreen.h"
#include "game/screens/content/InstalledContentScreen.h"
#include "game/screens/help/BlockCatalogScreen.h"
#include "game/screens/help/BlockDescriptionScreen.h"
#include "game/screens/help/BlockRecipesScreen.h"
#include "game/screens/help/CreatureDetailsScreen.h"
#include "game/screens/help/CreatureListScreen.h"
#include "game/screens/help/HelpIndexScreen.h"
#include "game/screens/help/HelpPageScreen.h"
#include "game/screens/settings/ControlsSettingsScreen.h"
#include "game/screens/settings/GraphicsSettingsScreen.h"
#include "game/screens/settings/InterfaceSettingsScreen.h"
#include "game/screens/settings/SettingsMenuScreen.h"
#include "game/screens/settings/SoundSettingsScreen.h"
#include "game/screens/settings/TerrainThreadSettingsScreen.h"
#include "game/screens/settings/ViewSettingsScreen.h"
#include "game/screens/worlds/WorldCreationScreen.h"
#include "game/screens/worlds/WorldListScreen.h"
#include "game/screens/worlds/WorldOptionsScreen.h"
#include "game/screens/worlds/WorldPropertiesScreen.h"
#include "game/shell/GameTypes.h"
#include "game/shell/PerformanceStats.h"
#include "game/shell/SettingsManager.h"
#include "game/shell/TextureAtlas.h"
#include "game/shell/content/ContentTableManager.h"
#include "game/shell/content/DesignPackManager.h"
#include "game/shell/content/SkinPackManager.h"
#include "game/shell/content/TexturePackManager.h"
#include "game/ui/panels/ListPanelWidget.h"
#include "game/worlds/WorldInfo.h"
#include "game/worlds/WorldPalette.h"
#include "game/worlds/WorldSettings.h"
#include "game/worlds/WorldStore.h"
#include "tests/game/screens/gl/InterfaceGlTest.h"
#include "tests/game/screens/gl/TextPlacement.h"
#include "tests/game/support/TestWorld.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace TextPlacementGlTests
{
    using namespace Game;
    using InterfaceTests::InterfaceGlTest;

    namespace
    {
        // Used both as the size of the render target and as the screen rectangle the texts are
        // measured against, so one value must serve for both within a round.
        struct WindowSize
        {
            int Width;
            int Height;
        };
        // The order matters: the test of the help pages, blocks and creatures takes the first
        // entry alone, while the other tests go through the whole array.
        constexpr WindowSize Sizes[] = {{1280, 720}, {800, 600}, {1920, 1080}};
        // The screens that need no parameters.
        const char* const MenuScreens[] = {ScreenManager::TitleScreenName,
                                           ScreenManager::WorldListScreenName,
                                           ScreenManager::WorldCreationScreenName,
                                           ScreenManager::HelpScreenName,
                                           ScreenManager::BlockCatalogScreenName,
                                           ScreenManager::CreatureListScreenName,
                                           ScreenManager::ContentMenuScreenName,
                                           ScreenManager::InstalledContentScreenName,
                                           ScreenManager::CloudBrowserScreenName,
                                           ScreenManager::CommunityContentScreenName,
                                           ScreenManager::SettingsMenuScreenName,
                                           ScreenManager::GraphicsSettingsScreenName,
                                           ScreenManager::ViewSettingsScreenName,
                                           ScreenManager::InterfaceSettingsScreenName,
                                           ScreenManager::TerrainThreadSettingsScreenName,
                                           ScreenManager::SoundSettingsScreenName,
                                           ScreenManager::ControlsSettingsScreenName};

        // Fixture that registers real screens over a temporary data folder. A test picks a size
        // with UseTargetSize, brings up a scene with Switch or ShowDialog, which return once it
        // stands still, and then calls Check, which reads the widget tree as the last frame laid
        // it out.
        class TextPlacementGlTest : public InterfaceGlTest
        {
        protected:
            void SetUp() override
            {
                InterfaceGlTest::SetUp();
                // Set before the stores below are initialised and before the worlds are created,
                // so that they work on this test's own folder and not on a data home left by
                // something else.
                dataHome.Set(data.Path());
                // A function-local static runs its initialiser once for the whole program, so the
                // block types, tables and atlases are loaded by the first test and shared by the
                // later ones. The lambda returns true merely to give the static a value.
                static bool once = []
                {
                    GameTests::InitializeBlocks();
                    RegisterGameTypes();
                    // The table may already be loaded when other tests have run in the same
                    // program, so it is initialised just when it is not.
                    if (!ContentTableManager::IsLoaded())
                        ContentTableManager::Initialize();
                    CraftingRecipeBook::Initialize();
                    TextureAtlas::LoadAtlases();
                    return true;
                }();
                (void)once;
                // Unlike the tables above, these run again for each test: GoogleTest builds a new
                // fixture for every test, and with it comes a new data folder that the managers
                // have to be pointed at.
                WorldStore::Initialize();
                TexturePackManager::Initialize();
                SkinPackManager::Initialize();
                DesignPackManager::Initialize();
                // Gives the world list something to show. "Green Hills" is also the name handed to
                // the world options and properties screens, so a change here must be made there
                // too.
                for (const char* name : {"Green Hills", "Wide Meadows 2"})
                {
                    WorldSettings settings;
                    settings.Name = name;
                    WorldStore::CreateWorld(settings);
                }
                // Takes the base pointer type, so that a shared pointer to any concrete screen
                // converts on the call.
                auto add = [](const char* name, std::shared_ptr<Screen> screen)
                { ScreenManager::AddScreen(name, screen); };
                add(ScreenManager::TitleScreenName, std::make_shared<TitleMenuScreen>());
                add(ScreenManager::WorldListScreenName, std::make_shared<WorldListScreen>());
                add(ScreenManager::WorldCreationScreenName, std::make_shared<WorldCreationScreen>());
                add(ScreenManager::WorldOptionsScreenName, std::make_shared<WorldOptionsScreen>());
                add(ScreenManager::WorldPropertiesScreenName, std::make_shared<WorldPropertiesScreen>());
                // The assignment inside the argument keeps a pointer of the concrete type to the
                // very object being registered. The tests need it to reach the screen's list,
                // which the base type does not offer; the catalog and the creature list are kept
                // the same way.
                add(ScreenManager::HelpScreenName, help = std::make_shared<HelpIndexScreen>());
                add(ScreenManager::HelpPageScreenName, std::make_shared<HelpPageScreen>());
                add(ScreenManager::BlockCatalogScreenName, catalog = std::make_shared<BlockCatalogScreen>());
                add(BlockCatalogScreen::BlockDescriptionScreenName, std::make_shared<BlockDescriptionScreen>());
                add(BlockCatalogScreen::BlockRecipesScreenName, std::make_shared<BlockRecipesScreen>());
                add(ScreenManager::CreatureListScreenName, creatures = std::make_shared<CreatureListScreen>());
                add(CreatureListScreen::CreatureDetailsScreenName, std::make_shared<CreatureDetailsScreen>());
                add(ScreenManager::ContentMenuScreenName, std::make_shared<ContentMenuScreen>());
                add(ScreenManager::InstalledContentScreenName, std::make_shared<InstalledContentScreen>());
                add(ScreenManager::CloudBrowserScreenName, std::make_shared<CloudBrowserScreen>());
                add(ScreenManager::CommunityContentScreenName, std::make_shared<CommunityContentScreen>());
                add(ScreenManager::SettingsMenuScreenName, std::make_shared<SettingsMenuScreen>());
                add(ScreenManager::GraphicsSettingsScreenName, std::make_shared<GraphicsSettingsScreen>());
                add(ScreenManager::ViewSettingsScreenName, std::make_shared<ViewSettingsScreen>());
                add(ScreenManager::InterfaceSettingsScreenName, std::make_shared<InterfaceSettingsScreen>());
                add(ScreenManager::TerrainThreadSettingsScreenName, std::make_shared<TerrainThreadSettingsScreen>());
                add(ScreenManager::SoundSettingsScreenName, std::make_shared<SoundSettingsScreen>());
                add(ScreenManager::ControlsSettingsScreenName, std::make_shared<ControlsSettingsScreen>());
            }

            void TearDown() override
            {
                // The base class is torn down while the data home still points to the test's
                // folder; the former setting comes back after that.
                InterfaceGlTest::TearDown();
                dataHome.Restore();
            }

            // Frames of a tenth of a second, the longest step a screen's switch takes, until the
            // condition holds: a switch's fade then takes three frames instead of fifteen. What is
            // checked is the screen once it stands, after two more frames of the usual length. Only
            // the last of them is drawn, and only when its picture is kept: what is checked is the
            // laid-out tree, which an undrawn frame lays out as a drawn one.
            bool FadeFramesUntil(const std::function<bool()>& condition)
            {
                // The frame length is global state. It is put back before the function returns, so
                // that the frames that follow, in Settle and in the wait of Switch, run at the
                // usual length.
                const float saved = Engine::Time::FrameDuration;
                Engine::Time::FrameDuration = 0.1f;
                int count = 0;
                // The condition is tested before each step, so one that already holds costs no
                // frame. The limit of 600 steps at 0.1 s is a minute of game time; it ends a fade
                // that never finishes instead of hanging the test.
                while (count < 600 && !condition())
                {
                    Step();
                    ++count;
                }
                Engine::Time::FrameDuration = saved;
                // Asked once more because the loop can also end on its count: if the 600th step is
                // the one that makes the condition hold, the loop has not seen it.
                return condition();
            }

            // Two frames pass whichever way the flag is set, so a drawn and an undrawn scene have
            // been laid out equally often. Pass true when a picture will be saved, since the
            // picture shows the last drawn frame.
            void Settle(bool draw)
            {
                Step();
                if (draw)
                    Frame();
                else
                    Step();
            }

            // Whether no dialog in the tree (one fading out included) is a busy or progress one, or
            // is still fading.
            static bool WorkIsOver(WidgetBase& widget)
            {
                // A busy or progress dialog counts as work even when fully faded in. Any other
                // dialog counts until its factor reaches 1: one at 0.4 gives false, one at 1.0
                // lets the walk go on into its children. A dialog with no factor is taken as 0, so
                // it counts as unfinished.
                if (auto* dialog = dynamic_cast<Dialog*>(&widget))
                    if (dynamic_cast<BusyDialog*>(dialog) || dynamic_cast<ProgressDialog*>(dialog) ||
                        DialogManager::AnimationFactor(*dialog).value_or(0.0f) < 1.0f)
                        return false;
                // The walk goes depth first through containers and stops at the first dialog that
                // is not done. A widget that is no container ends its branch and counts as over.
                if (auto* container = widget.AsContainer())
                {
                    WidgetList& children = container->Children();
                    for (std::int32_t i = 0; i < children.Count(); ++i)
                        if (!WorkIsOver(*children[i]))
                            return false;
                }
                return true;
            }

            // A screen that reads or asks for something as it is entered (the world list, the community's
            // list) shows a busy or progress dialog until the work on the other thread is over, and then
            // what it found: the screen is checked once that has come and faded in (within 10 s of real
            // time), whatever the speed of the frames.
            void Switch(const std::string& name, const ScreenParameters& parameters = {}, bool draw = true)
            {
                // Dialogs left by the scene before are dropped first. Otherwise they would still
                // be in the tree, where WorkIsOver would wait for them and Check would measure
                // their texts along with the new screen's.
                DialogManager::Reset();
                ScreenManager::SwitchScreen(name, parameters);
                // A failed ASSERT returns from this function alone, which is why it must return
                // void; the calling test goes on to its next line.
                ASSERT_TRUE(FadeFramesUntil([] { return !ScreenManager::IsTransitioning(); }));
                // Measured on the real clock because the work runs on another thread and does not
                // follow the frame length. When the 10 s run out the loop just ends, and the
                // screen is settled and checked as it then stands.
                double start = Engine::Time::RealTime();
                while (!WorkIsOver(*ScreenManager::RootWidget()) && Engine::Time::RealTime() - start < 10.0)
                {
                    // The short sleep leaves the processor to the working thread, and the step
                    // after it lets the screen take up a result and move its dialogs' fades on.
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    Step();
                }
                Settle(draw);
            }

            void ShowDialog(const std::shared_ptr<Dialog>& dialog)
            {
                DialogManager::ShowDialog(nullptr, dialog);
                // Waits for this one dialog to be fully faded in; while the manager has no factor
                // for it, it counts as 0. WorkIsOver is not used here, because a busy or progress
                // dialog shown on purpose would never satisfy it.
                ASSERT_TRUE(
                    FadeFramesUntil([&] { return DialogManager::AnimationFactor(*dialog).value_or(0.0f) >= 1.0f; }));
                Settle(true);
            }

            // Checks the shown screen and its dialogs; saves the picture under the scene's name.
            void Check(const std::string& scene, WindowSize size, bool save = true)
            {
                // Adds the scene's name to any failure reported until the function returns,
                // including those raised inside the helpers.
                SCOPED_TRACE(scene);
                // The size given here must be the one last passed to UseTargetSize, as it forms
                // the screen rectangle the laid-out texts are compared with.
                auto layers = InterfaceTests::CollectTextLayers(
                    *ScreenManager::RootWidget(),
                    Engine::Vector2(static_cast<float>(size.Width), static_cast<float>(size.Height)));
                // Counted over all layers together. Without this a screen that failed to fill
                // itself would have no texts, hence no faults, and would pass.
                std::size_t texts = 0;
                for (const auto& layer : layers)
                    texts += layer.Texts.size();
                EXPECT_GT(texts, 0u) << scene << " shows no text at all";
                // Faults are reported with EXPECT, not ASSERT, so the picture below is still saved
                // for a scene that fails, which is when it is wanted most.
                auto faults = InterfaceTests::TextFaults(layers);
                EXPECT_TRUE(faults.empty())
                    << scene << " at " << size.Width << "x" << size.Height << ":" << InterfaceTests::JoinFaults(faults);
                // The name joins scene and size, as in text_dialog_busy_800x600.png, so scenes
                // need distinct names to keep their pictures apart. Callers whose last frame was
                // not drawn pass false, since the target would still hold an older picture.
                if (save)
                    Save(*Picture(), ("text_" + scene + "_" + std::to_string(size.Width) + "x" +
                                      std::to_string(size.Height) + ".png")
                                         .c_str());
            }

            // Collects the items in a vector of their own, so that they remain at hand after the
            // test has switched away from the screen that owns the list. The same vector is also
            // passed on as a parameter of the description and details screens.
            static std::vector<ListItem> Items(ListPanelWidget& list)
            {
                std::vector<ListItem> items;
                for (int k = 0; k < list.Items().Count(); ++k)
                    items.push_back(list.Items()[k]);
                return items;
            }

            // Declared before the data home setting, and members are destroyed in reverse order,
            // so the folder outlives the setting that points to it.
            Tests::TempFolder data;
            Tests::DataHomeSetting dataHome;
            // These three point to the same objects the screen manager was given, so their lists
            // are those of the screens being shown.
            std::shared_ptr<HelpIndexScreen> help;
            std::shared_ptr<BlockCatalogScreen> catalog;
            std::shared_ptr<CreatureListScreen> creatures;
            // A member and not a local of the test, so that it lasts as long as the test, whatever
            // the palette dialog keeps of it.
            WorldPalette palette;
        };
    } // namespace

    // Saves 23 pictures for each window size: the 17 screens without parameters, then six that
    // need some, which are world options, world properties, help page, block description, block
    // recipes and creature details.
    TEST_F(TextPlacementGlTest, EveryScreenKeepsItsTextsInTheirBoxesAndApart)
    {
        for (WindowSize size : Sizes)
        {
            // Set before the first switch of the round, so that the screens are laid out at the
            // size Check is told.
            UseTargetSize(size.Width, size.Height);
            for (const char* name : MenuScreens)
            {
                // Each screen is entered from the title screen and not from its neighbour in the
                // array, so its result does not depend on the order of the names. No picture is
                // taken of this step, so it is not drawn.
                Switch(ScreenManager::TitleScreenName, {}, false);
                Switch(name);
                Check(name, size);
            }
            // One settings object serves both world screens, and its name is that of a world
            // created in SetUp.
            auto settings = std::make_shared<WorldSettings>();
            settings->Name = "Green Hills";
            Switch(ScreenManager::WorldOptionsScreenName, {settings, false});
            Check(ScreenManager::WorldOptionsScreenName, size);
            Switch(ScreenManager::WorldPropertiesScreenName, {std::string("Green Hills"), settings});
            Check(ScreenManager::WorldPropertiesScreenName, size);

            // The index is entered before its list is read, so the items are those it holds when
            // shown. The block catalog and the creature list below follow the same pattern.
            Switch(ScreenManager::HelpScreenName, {}, false);
            auto topics = Items(help->TopicsList());
            // Must be an ASSERT: the next line reads the first item, so the test has to stop here
            // when the list is empty.
            ASSERT_FALSE(topics.empty());
            // The result of As is dereferenced at once, so the type named here has to be the one
            // the list stores in its items. Blocks are stored as int, creatures as a shared
            // pointer to a const entry.
            Switch(ScreenManager::HelpPageScreenName, {*topics[0].As<std::shared_ptr<const HelpTopic>>()});
            Check(ScreenManager::HelpPageScreenName, size);

            Switch(ScreenManager::BlockCatalogScreenName, {}, false);
            auto blocks = Items(catalog->BlocksList());
            ASSERT_FALSE(blocks.empty());
            // The description takes the whole list besides the block's value, while the recipes
            // screen below takes the value alone.
            Switch(BlockCatalogScreen::BlockDescriptionScreenName, {*blocks[0].As<int>(), blocks});
            Check(BlockCatalogScreen::BlockDescriptionScreenName, size);
            Switch(BlockCatalogScreen::BlockRecipesScreenName, {*blocks[0].As<int>()});
            Check(BlockCatalogScreen::BlockRecipesScreenName, size);

            Switch(ScreenManager::CreatureListScreenName, {}, false);
            auto entries = Items(creatures->CreaturesList());
            ASSERT_FALSE(entries.empty());
            Switch(CreatureListScreen::CreatureDetailsScreenName,
                   {*entries[0].As<std::shared_ptr<const CreatureEntry>>(), entries});
            Check(CreatureListScreen::CreatureDetailsScreenName, size);
        }
    }

    // Works from a rectangle computed once for each window size and compares it with the shown
    // part of each text and button, so the line itself need not be drawn for the comparison.
    TEST_F(TextPlacementGlTest, TheStatisticsLineOfAMenuScreenStandsInItsCornerClearOfItsTextsAndButtons)
    {
        // As wide as the line gets: memory figures of four digits.
        const std::string widest = "9999MB 9999MB 100% 60fps";
        // The setting is global, so its value is remembered here and put back at the end of each
        // size's round.
        bool saved = SettingsManager::DisplayStatisticsText();
        for (WindowSize size : Sizes)
        {
            UseTargetSize(size.Width, size.Height);
            Engine::BoundingRectangle line = PerformanceStats::TextBounds(size.Width, size.Height, widest, false);
            // The line may start at most one pixel below the top edge and must lie wholly in the
            // right half: in a window 800 wide its left edge has to be beyond 400.
            EXPECT_LE(line.Min.Y, 1.0f) << "in the top corner";
            EXPECT_GT(line.Min.X, size.Width / 2.0f);
            for (const char* name : MenuScreens)
            {
                SCOPED_TRACE(std::string(name) + " at " + std::to_string(size.Width) + "x" +
                             std::to_string(size.Height));
                // Only the last screen is drawn: the line's picture is drawn over it.
                Switch(name, {}, name == MenuScreens[std::size(MenuScreens) - 1]);
                // Collected here directly and not through Check, because the texts are compared
                // with a rectangle that belongs to no widget. Just the first layer is looked at in
                // the two loops below.
                auto layers = InterfaceTests::CollectTextLayers(
                    *ScreenManager::RootWidget(),
                    Engine::Vector2(static_cast<float>(size.Width), static_cast<float>(size.Height)));
                for (const auto& text : layers[0].Texts)
                    EXPECT_TRUE(InterfaceTests::TextPlacementDetail::IsEmpty(
                        InterfaceTests::TextPlacementDetail::Intersect(text.Shown, line)))
                        << "the statistics line is over \"" << text.Label->Text() << "\"";
                for (const auto& button : layers[0].Buttons)
                    EXPECT_TRUE(InterfaceTests::TextPlacementDetail::IsEmpty(
                        InterfaceTests::TextPlacementDetail::Intersect(button.Shown, line)))
                        << "the statistics line is over the button " << button.Where;
            }
            // The line as the game draws it over the last screen.
            SettingsManager::DisplayStatisticsText(true);
            // Nothing is cleared after binding the target, so it still holds the last screen of
            // the loop, and the line is added on top. The target is unbound again before the
            // picture is taken.
            Engine::GraphicsDevice::RenderTarget(target);
            PerformanceStats::Draw();
            Engine::GraphicsDevice::RenderTarget(nullptr);
            Save(
                *Picture(),
                ("text_statistics_" + std::to_string(size.Width) + "x" + std::to_string(size.Height) + ".png").c_str());
            // Put back inside the loop, so the screens of the next size are shown under the same
            // setting as those of the first.
            SettingsManager::DisplayStatisticsText(saved);
        }
    }

    TEST_F(TextPlacementGlTest, EveryHelpPageBlockAndCreatureDescriptionStaysInItsBox)
    {
        // The interface is as wide at every window size: the shortest window shows the least. Each page
        // is entered on the shown screen, and checked when it shows texts not checked before (many
        // values of a block read alike).
        WindowSize size = Sizes[0];
        UseTargetSize(size.Width, size.Height);
        // Holds the joined label texts of each page checked so far. It is shared by topics, blocks
        // and creatures, and its final size tells how many different pages were really looked at.
        std::set<std::string> seen;
        // Enters the current screen again with new parameters, without a switch and its fade. The
        // caller must therefore have switched to the matching screen first, as each of the three
        // loops below does.
        auto enterAndCheck = [&](const std::string& scene, const ScreenParameters& parameters)
        {
            ScreenManager::CurrentScreen()->Enter(parameters);
            std::string texts;
            InterfaceTests::ForEachLabel(*ScreenManager::CurrentScreen(),
                                         [&](const LabelWidget& label) { texts += label.Text() + "\n"; });
            // The insertion fails when the same texts are already in the set. If two block values
            // give the same name and description, the second returns here, before any layout or
            // measuring.
            if (!seen.insert(texts).second)
                return;
            // The labels have their new texts by now but not yet their new boxes; one frame lays
            // them out before Check reads the tree. It is not drawn, hence no picture is saved.
            Step();
            Check(scene, size, false);
        };
        Switch(ScreenManager::HelpScreenName, {}, false);
        auto topics = Items(help->TopicsList());
        ASSERT_FALSE(topics.empty());
        // Entering with the first topic just brings the page up. Nothing is noted as seen yet, so
        // the loop enters that topic again and checks it like the others.
        Switch(ScreenManager::HelpPageScreenName, {*topics[0].As<std::shared_ptr<const HelpTopic>>()}, false);
        for (const ListItem& topic : topics)
        {
            auto shown = *topic.As<std::shared_ptr<const HelpTopic>>();
            enterAndCheck("help page " + shown->Title, {shown});
        }
        Switch(ScreenManager::BlockCatalogScreenName, {}, false);
        auto blocks = Items(catalog->BlocksList());
        ASSERT_FALSE(blocks.empty());
        Switch(BlockCatalogScreen::BlockDescriptionScreenName, {*blocks[0].As<int>(), blocks}, false);
        for (const ListItem& block : blocks)
            enterAndCheck("block description " + std::to_string(*block.As<int>()), {*block.As<int>(), blocks});
        Switch(ScreenManager::CreatureListScreenName, {}, false);
        auto entries = Items(creatures->CreaturesList());
        ASSERT_FALSE(entries.empty());
        Switch(CreatureListScreen::CreatureDetailsScreenName,
               {*entries[0].As<std::shared_ptr<const CreatureEntry>>(), entries}, false);
        for (const ListItem& entry : entries)
        {
            auto shown = *entry.As<std::shared_ptr<const CreatureEntry>>();
            enterAndCheck("creature " + shown->TemplateName, {shown, entries});
        }
        // Guards against a screen that ignores its parameters, whose pages would all read alike
        // and be skipped. With 20 topics and 30 creatures at least 51 different texts are needed,
        // and as those two lists give 50 at most, some must come from the blocks.
        EXPECT_GT(seen.size(), topics.size() + entries.size());
    }

    TEST_F(TextPlacementGlTest, EveryDialogKeepsItsTextsInsideItAndApart)
    {
        // Holds a function that makes the dialog and not the dialog itself, so each window size
        // gets a new one that has never been shown or laid out before.
        struct Scene
        {
            // Goes into the trace and the picture's file name, so it must be unique in the list
            // and fit for a file name.
            const char* Name;
            std::function<std::shared_ptr<Dialog>()> Make;
        };
        // The dialogs are shown and measured but never operated: no scene presses a button or
        // picks an entry.
        const std::vector<Scene> scenes = {
            {"message_bad_colour_name",
             []
             {
                 return std::make_shared<MessageDialog>(TextTable::Get("PaletteDialog.BadName"), "",
                                                        TextTable::Get("Common.Ok"), "", nullptr);
             }},
            {"message_question",
             []
             {
                 // The text is a format, so it is filled in as in use, with a name of several
                 // words and a count of two digits, and measured at a realistic length.
                 return std::make_shared<MessageDialog>(
                     TextTable::Get("Common.Warning"),
                     Engine::TextFormat::Format(TextTable::Get("InstalledContent.DeleteUsedText"), "Stone and marble",
                                                12),
                     TextTable::Get("Common.Yes"), TextTable::Get("Common.No"), nullptr);
             }},
            {"palette", [this] { return std::make_shared<PaletteDialog>(palette); }},
            {"colour", [] { return std::make_shared<ColorDialog>(Engine::Color(200, 40, 40, 255), nullptr); }},
            {"text_entry",
             [] {
                 return std::make_shared<TextEntryDialog>(TextTable::Get("PaletteDialog.NameTitle"), "Red", 16,
                                                          nullptr);
             }},
            {"game_mode",
             [] {
                 return std::make_shared<GameModeDialog>(TextTable::Get("WorldCreation.GameModeTitle"), true, nullptr);
             }},
            {"keyboard_help", [] { return std::make_shared<KeyboardHelpDialog>(); }},
            {"log", [] { return std::make_shared<LogDialog>(); }},
            {"busy", [] { return std::make_shared<BusyDialog>(TextTable::Get("Common.Warning"), "Saving the world"); }},
            {"progress", [] { return std::make_shared<ProgressDialog>(TextTable::Get("Common.Warning"), false); }},
            {"value_slider", [] { return std::make_shared<ValueSliderDialog>(7, nullptr); }},
            {"step_slider", [] { return std::make_shared<StepSliderDialog>(3, nullptr); }},
            {"publish_link",
             [] { return std::make_shared<PublishLinkDialog>("player", "https://example.org/pack.scbtex", "Pack"); }},
            {"rate", [] { return std::make_shared<RateDialog>("https://example.org/pack", "Stone pack", "player"); }},
            {"report",
             [] { return std::make_shared<ReportDialog>("https://example.org/pack", "Stone pack", "player"); }},
            {"gamepad_help", [] { return std::make_shared<GamepadHelpDialog>(); }},
            {"copied_text", [] { return std::make_shared<CopiedTextDialog>("https://example.org/pack.scbtex"); }},
            {"content_kind",
             [] { return std::make_shared<ContentKindDialog>(TextTable::Get("Common.Warning"), nullptr); }},
            {"community_user", [] { return std::make_shared<CommunityUserDialog>(); }},
            {"setting", [] { return std::make_shared<SettingDialog>(5, nullptr); }},
            {"block_settings", [] { return std::make_shared<BlockSettingsDialog>(3, nullptr); }},
            {"long_list",
             []
             {
                 // The items are plain numbers from 0 to 11. What is shown comes from the function
                 // given below, which reads each back as an int, so the last row ends in "number
                 // 11".
                 std::vector<ListItem> items;
                 for (int i = 0; i < 12; ++i)
                     items.emplace_back(i);
                 return ListSelectionDialog::WithText(
                     TextTable::Get("WorldCreation.GameModeTitle"), items, 60.0f,
                     [](const ListItem& item)
                     { return "A rather long entry of the list, number " + std::to_string(*item.As<int>()); },
                     nullptr);
             }},
        };
        for (WindowSize size : Sizes)
        {
            UseTargetSize(size.Width, size.Height);
            for (const Scene& scene : scenes)
            {
                // Switching for each scene also removes the dialog of the scene before. It need
                // not be drawn, because ShowDialog draws a frame of its own once the dialog has
                // faded in.
                Switch(ScreenManager::TitleScreenName, {}, false);
                ShowDialog(scene.Make());
                // The tree still holds the title screen beneath the dialog, so its texts are
                // collected in the same call.
                Check(std::string("dialog_") + scene.Name, size);
            }
        }
    }
} // namespace TextPlacementGlTests
