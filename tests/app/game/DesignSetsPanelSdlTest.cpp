// The page of the player's own designs in the creative inventory window, driven by SDL mouse, wheel
// and key events through the player's view: the sets list with its entry for designs in no set, the
// pages of the chosen set's design items, the two menus and their dialogs, and a design item dragged
// onto a set's entry. Frames are saved as pictures.
#include "engine/core/Exceptions.h"
#include "engine/platform/FileStorage.h"
#include "engine/platform/Keyboard.h"
#include "engine/platform/TextEntry.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/VoxelDesign.h"
#include "game/components/inventories/CreativeInventory.h"
#include "game/components/inventories/DesignSetInventory.h"
#include "game/dialogs/DialogManager.h"
#include "game/dialogs/ListSelectionDialog.h"
#include "game/dialogs/MessageDialog.h"
#include "game/shell/content/DesignPackManager.h"
#include "game/subsystems/blocks/designs/VoxelDesignSubsystem.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/inventory/CreativeInventoryWidget.h"
#include "game/ui/inventory/DesignSetItemWidget.h"
#include "game/ui/inventory/DesignSetsPanelWidget.h"
#include "game/ui/inventory/HotBarWidget.h"
#include "game/ui/panels/ListPanelWidget.h"
#include "tests/app/SdlEvents.h"
#include "tests/app/game/InventoryViewTest.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace DesignSetsPanelSdlTests
{
    using namespace Game;
    using Engine::Vector2;

    namespace
    {
        // The two cell values AddDesign picks between; they must differ, or every k would give the
        // same design. Granite also serves as the plain block item that is dragged onto a set and
        // must be ignored there.
        constexpr int Granite = 3;
        constexpr int Sandstone = 4;

        // A creative player with the catalogue and the design set inventory, in a creative world.
        class DesignSetsPanelSdlTest : public GameTests::InventoryViewTest
        {
        protected:
            // OpenView has to run before the lookups at the end, because they go through the world
            // and the player's entity. Both inventories are taken from the same entity, the one
            // built from the two components in the template.
            void SetUp() override
            {
                PrepareView();
                OpenView(PlayerTemplates(
                             Component("CreativeInventory", 0x620, "Game::CreativeInventory",
                                       "<Parameter Name=\"ActiveSlotIndex\" Value=\"0\" Type=\"int\"/>"
                                       "<Parameter Name=\"OpenSlotsCount\" Value=\"26\" Type=\"int\"/>"
                                       "<Parameter Name=\"CategoryIndex\" Value=\"0\" Type=\"int\"/>"
                                       "<Parameter Name=\"PageIndex\" Value=\"0\" Type=\"int\"/>"
                                       "<ParameterSet Name=\"Slots\" Guid=\"00000000-0000-0000-0000-000000000621\"/>") +
                             Component("DesignSetInventory", 0x622, "Game::DesignSetInventory",
                                       "<Parameter Name=\"DesignSetName\" Value=\"\" Type=\"string\"/>")),
                         GameMode::Creative);
                DesignPackManager::Initialize();
                designs = world->FindSubsystem<VoxelDesignSubsystem>(true);
                designInventory = playerComponent->Entity()->FindComponent<DesignSetInventory>(true);
                creative = playerComponent->Entity()->FindComponent<CreativeInventory>(true);
            }

            // A design of its own: granite and sandstone in the eight cells of a 2-cube as the bits of k
            // say, registered in the first free slot and put into the set.
            std::shared_ptr<VoxelDesign> AddDesign(int k, DesignSet* set)
            {
                // Bit i of k decides cell i: k = 5 is binary 101, so cells 0 and 2 are granite and
                // the other six sandstone. Only the low eight bits count, so a caller has 256
                // different designs to choose from, k from 0 to 255.
                auto design = std::make_shared<VoxelDesign>(world->FindSubsystem<TerrainSubsystem>(true));
                std::vector<int> values(8);
                for (int i = 0; i < 8; ++i)
                    values[static_cast<size_t>(i)] = (k >> i) & 1 ? Granite : Sandstone;
                design->SetValues(2, values);
                std::shared_ptr<VoxelDesign> added = designs->AddDesign(design);
                // The pointer handed back must be the very one passed in. A k used twice while its
                // first design is still registered would offer the same cells again, so tests use
                // distinct values, or collect the old designs first.
                EXPECT_EQ(added, design) << "design " << k << " is new";
                // A null set leaves the design in no set, which is how tests fill the list's first
                // entry.
                designs->SetChainDesignSet(*added, set);
                return added;
            }

            // A design in no set stays while something uses it: here its item in an extra slot of the
            // creative inventory.
            void KeepAsItem(const VoxelDesign& design, int extraSlot)
            {
                // The extra slots are counted from the end of the quick-access bar, so extraSlot 0
                // is the slot numbered BarSlotsCount. Designs kept at the same time are given
                // different extra slots.
                creative->AddSlotItems(CreativeInventory::BarSlotsCount + extraSlot,
                                       DesignSetInventory::DesignItemValue(design), 1);
            }

            // E opens the creative window; its category steps to the designs page.
            DesignSetsPanelWidget& OpenDesigns()
            {
                // The same key also closes the window, so this is called only while no window is
                // open. The transition must finish before the modal panel is read.
                Key(SDL_SCANCODE_E);
                FinishTransition();
                // The member is set anew at each opening. After the window is closed it still
                // holds the old pointer, so it is used again only after another call of this
                // method.
                window = dynamic_cast<CreativeInventoryWidget*>(gui->ModalPanelWidget());
                // A throw is used because the method returns a reference, and GoogleTest's fatal
                // assertions can only return from void functions.
                if (window == nullptr)
                    throw std::runtime_error("E opened no creative window");
                DesignSetsPanelWidget* panel = nullptr;
                for (size_t i = 0; i < window->Categories().size(); ++i)
                    if (window->Categories()[i].Name == CreativeInventoryWidget::DesignsCategoryName)
                    {
                        panel = dynamic_cast<DesignSetsPanelWidget*>(window->Categories()[i].Panel);
                        // The page's index plus two equals the count, so it is the last but one:
                        // with ten categories it would have index 8 and the extra slots index 9.
                        EXPECT_EQ(i + 2, window->Categories().size()) << "the designs come before the extra slots";
                        // The categories on the way play undrawn.
                        for (int tries = 0; tries < 60 && creative->CategoryIndex() < static_cast<int>(i); ++tries)
                            Click(window->NextCategoryButton(), SDL_BUTTON_LEFT, false);
                        // The loop above only steps forward and gives up after 60 clicks, so a
                        // button that does not step, or a category already past the page, shows up
                        // here. When the window is opened a second time with this category still
                        // current, no click is made.
                        EXPECT_EQ(creative->CategoryIndex(), static_cast<int>(i));
                    }
                EXPECT_NE(panel, nullptr);
                Frames(2);
                EXPECT_TRUE(panel->IsVisibleGlobal());
                return *panel;
            }

            // The entry of the set (null: of the designs in no set) among the list's widgets.
            DesignSetItemWidget* Entry(DesignSetsPanelWidget& panel, DesignSet* set)
            {
                // The comparison also works for null, since the entry for designs in no set has a
                // null Set(). Children of other types are skipped, and null comes back when no
                // entry matches.
                for (WidgetBase* child : panel.SetsList().Children())
                    if (auto* entry = dynamic_cast<DesignSetItemWidget*>(child); entry && entry->Set() == set)
                        return entry;
                return nullptr;
            }

            // Clicks the set's entry as the player would, so the choice goes through the list and
            // not straight to the inventory. The assertion ends only this helper; the calling test
            // goes on after it.
            void Choose(DesignSetsPanelWidget& panel, DesignSet* set)
            {
                DesignSetItemWidget* entry = Entry(panel, set);
                ASSERT_NE(entry, nullptr);
                Click(*entry);
                Frames(2);
            }

            // The tiles come in the order of the grid's children, so index 0 is the page's first
            // tile. Empty tiles are included, which keeps the count at 12 whatever the page holds.
            std::vector<ItemSlotWidget*> Tiles(DesignSetsPanelWidget& panel)
            {
                std::vector<ItemSlotWidget*> tiles;
                for (WidgetBase* child : panel.SlotsGrid().Children())
                    if (auto* tile = dynamic_cast<ItemSlotWidget*>(child))
                        tiles.push_back(tile);
                return tiles;
            }

            // A tile shows a design only while it is bound to an inventory, so this is the number
            // of designs on the current page.
            int BoundTiles(DesignSetsPanelWidget& panel)
            {
                int bound = 0;
                for (ItemSlotWidget* tile : Tiles(panel))
                    bound += tile->Inventory() != nullptr ? 1 : 0;
                return bound;
            }

            // A wheel movement of some notches with the pointer over the widget.
            void Wheel(const WidgetBase& over, int notches)
            {
                // The pointer is moved and a frame run first, so that the widget is under the
                // pointer when the wheel event is handled. A positive number of notches is a turn
                // up, towards earlier pages.
                PushMotion(Centre(over), false);
                Frame();
                SDL_Event wheel = Tests::SdlEvents::Wheel(notches);
                // SDL copies the event into its queue, so the local variable may go out of scope
                // before the frames run.
                SDL_PushEvent(&wheel);
                Frames(2);
            }

            // Frames until the condition holds, at most a few seconds of them, undrawn: what follows
            // draws the frames it looks at.
            bool FramesUntil(const std::function<bool()>& condition, int limit = 240)
            {
                // The condition is tested before each frame, so one that holds already costs no
                // frame. With the default limit it is tested up to 241 times, the last time after
                // the final frame.
                for (int i = 0; i < limit; ++i)
                {
                    if (condition())
                        return true;
                    Frame(false);
                }
                return condition();
            }

            // The dialog shown last, of the type, once it stands fully shown; else null.
            template <typename T> T* StandingDialog()
            {
                // Only the topmost dialog counts: one of the wanted type with another dialog above
                // it gives null.
                auto dialogs = DialogManager::Dialogs();
                if (dialogs.Count() == 0)
                    return nullptr;
                auto* dialog = dynamic_cast<T*>(dialogs[dialogs.Count() - 1].get());
                // A dialog without an animation factor is taken as not shown yet. Waiting for the
                // full factor keeps callers from clicking on a dialog that is still opening or
                // already closing.
                return dialog && DialogManager::AnimationFactor(*dialog).value_or(0.0f) >= 1.0f ? dialog : nullptr;
            }

            // Opens the menu of the button and picks its entry.
            void PickFromMenu(ButtonWidget& button, int entry)
            {
                // The entry is a position in the menu. For the set menu 0 exports, 1 deletes, 2
                // moves up, 3 moves down and 4 renames; for the page's own menu 0 makes a new set
                // and 1 imports a pack. A change in the order of either menu must be followed in
                // the tests.
                Click(button);
                ASSERT_TRUE(FramesUntil([this] { return StandingDialog<ListSelectionDialog>() != nullptr; }));
                // After the pick, only the address of this dialog is compared, so the reference is
                // not read through once the menu may be gone.
                ListSelectionDialog& menu = *StandingDialog<ListSelectionDialog>();
                ASSERT_GT(menu.List().Children().Count(), entry);
                Click(*menu.List().Children()[entry]);
                // The menu closes a moment after the pick, and then its choice runs.
                ASSERT_TRUE(FramesUntil([this, &menu] { return StandingDialog<ListSelectionDialog>() != &menu; }));
                // The wait above already ends when the menu is no longer fully shown, which is
                // before its choice has run. These frames let the choice run, and the one after
                // them is drawn so that callers see its result.
                Frames(14, false);
                Frame();
            }

            // Backspaces over the text entry's starting text.
            static void ClearEntry()
            {
                // Twelve presses clear a starting text of up to twelve characters. The events are
                // only queued here; they take effect in the caller's next frame, ahead of any text
                // pushed after them.
                for (int i = 0; i < 12; ++i)
                {
                    PushKey(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE);
                    PushKey(SDL_KEYUP, SDL_SCANCODE_BACKSPACE);
                }
            }

            // Answers the message dialog standing now with its first button.
            void Confirm()
            {
                // Waits for the dialog itself, so it can be called right after the step that
                // brings the question up. Where no dialog comes, the wait runs out and the
                // assertion fails.
                ASSERT_TRUE(FramesUntil([this] { return StandingDialog<MessageDialog>() != nullptr; }));
                Click(StandingDialog<MessageDialog>()->Button1());
                Frames(14, false);
                Frame();
            }

            // This and the two inventories below are borrowed from the world and the player's
            // entity; SetUp fills them and the fixture deletes none of them.
            VoxelDesignSubsystem* designs = nullptr;
            DesignSetInventory* designInventory = nullptr;
            CreativeInventory* creative = nullptr;
            // Null until OpenDesigns has run, since SetUp opens no window.
            CreativeInventoryWidget* window = nullptr;
        };
    } // namespace

    TEST_F(DesignSetsPanelSdlTest, TwentyFiveDesignsOnTwelveTilesMakeThreePagesTurnedByTheButtonsAndTheWheel)
    {
        // The order of adding is the order in the list: row 0 is the entry of no set, Stone is row
        // 1 and Empty row 2.
        DesignSet* stone = designs->AddDesignSet("Stone", nullptr);
        DesignSet* empty = designs->AddDesignSet("Empty", nullptr);
        for (int k = 1; k <= 25; ++k)
            AddDesign(k, stone);
        // The values 100 and 101 lie outside 1 to 25, so these designs differ from the ones in
        // Stone. The designs of Stone need no such item, as their set keeps them.
        KeepAsItem(*AddDesign(100, nullptr), 0);
        KeepAsItem(*AddDesign(101, nullptr), 1);
        DesignSetsPanelWidget& panel = OpenDesigns();

        ASSERT_EQ(panel.SetsList().Items().Count(), 3) << "the entry of no set, then the sets in order";
        EXPECT_TRUE(panel.SetsList().Items()[0].IsNull());
        EXPECT_EQ(panel.SetsList().SelectedIndex(), 0) << "no set is chosen at first";
        EXPECT_EQ(Entry(panel, stone)->NameLabel().Text(), "Stone");
        EXPECT_EQ(Entry(panel, stone)->CountLabel().Text(), "Designs: 25");
        EXPECT_EQ(Entry(panel, nullptr)->CountLabel().Text(), "Designs: 2");
        EXPECT_FALSE(panel.SetMenuButton().IsEnabled()) << "the entry of no set has no set menu";

        Choose(panel, stone);
        EXPECT_EQ(designInventory->DesignSet(), stone);
        ASSERT_EQ(Tiles(panel).size(), 12u);
        EXPECT_EQ(panel.PagesCount(), 3);
        EXPECT_EQ(BoundTiles(panel), 12);
        EXPECT_FALSE(Tiles(panel)[0]->CountLabel().IsVisible()) << "an endless supply shows no count";
        EXPECT_EQ(window->PageLabel().Text(), "1 / 3");
        EXPECT_FALSE(window->PageUpButton().IsEnabled());
        EXPECT_TRUE(window->PageDownButton().IsEnabled());
        EXPECT_TRUE(panel.SetMenuButton().IsEnabled());
        Picture("design_sets_panel.png");

        // The page index starts at 0 and the label at 1, so two clicks lead from index 0, shown as
        // 1 / 3, to index 2, shown as 3 / 3.
        Click(window->PageDownButton());
        Click(window->PageDownButton());
        Frames(1);
        EXPECT_EQ(designInventory->PageIndex(), 2);
        // Two full pages take 24 of the 25 designs, which leaves one for the third.
        EXPECT_EQ(BoundTiles(panel), 1) << "the last page shows one design and eleven empty tiles";
        EXPECT_EQ(Tiles(panel)[0]->Inventory(), designInventory);
        EXPECT_EQ(window->PageLabel().Text(), "3 / 3");
        EXPECT_TRUE(window->PageUpButton().IsEnabled());
        EXPECT_FALSE(window->PageDownButton().IsEnabled());

        // A notch up over the tiles turns one page back; down past the last page stays on it.
        Wheel(*Tiles(panel)[5], 1);
        EXPECT_EQ(designInventory->PageIndex(), 1);
        // The first notch down goes from index 1 to 2. The second would give 3, which is past the
        // last of three pages, so the index stays at 2.
        Wheel(*Tiles(panel)[5], -1);
        Wheel(*Tiles(panel)[5], -1);
        EXPECT_EQ(designInventory->PageIndex(), 2) << "kept to the last page";
        // The notch goes up on purpose: from the last page an upward turn would be possible, so an
        // unchanged index shows that the list's wheel does not reach the pages.
        Wheel(*Entry(panel, empty), 1);
        EXPECT_EQ(designInventory->PageIndex(), 2) << "the wheel over the list turns no page";

        // The chosen set and page outlast the window.
        Key(SDL_SCANCODE_E);
        FinishTransition();
        ASSERT_EQ(gui->ModalPanelWidget(), nullptr);
        EXPECT_EQ(designInventory->SlotsCount(), 0) << "the closed page keeps no list of designs";
        // The panel is taken from the window just opened, and the checks from here on use this
        // reference and no longer the first one.
        DesignSetsPanelWidget& again = OpenDesigns();
        EXPECT_EQ(again.SetsList().SelectedIndex(), 1);
        EXPECT_EQ(designInventory->PageIndex(), 2);
        EXPECT_EQ(BoundTiles(again), 1);

        // A set with no designs has no pages.
        Choose(again, empty);
        // Zero pages is a case of its own: the label is blank and does not read 0 / 0, and both
        // buttons are off.
        EXPECT_EQ(again.PagesCount(), 0);
        EXPECT_EQ(BoundTiles(again), 0);
        EXPECT_EQ(window->PageLabel().Text(), "");
        EXPECT_FALSE(window->PageUpButton().IsEnabled());
        EXPECT_FALSE(window->PageDownButton().IsEnabled());

        Choose(again, nullptr);
        EXPECT_EQ(designInventory->DesignSet(), nullptr);
        EXPECT_EQ(again.SetsList().SelectedIndex(), 0);
        // The two designs kept by their items fit on one page of twelve tiles.
        EXPECT_EQ(again.PagesCount(), 1);
        EXPECT_EQ(BoundTiles(again), 2);
        EXPECT_FALSE(again.SetMenuButton().IsEnabled());
    }

    TEST_F(DesignSetsPanelSdlTest, DeletingTheFirstSetChoosesNoSetAndAnyOtherTheSetAboveIt)
    {
        // Three sets are made for each case. Deleting position 0 has no set above it, so no set is
        // chosen; deleting position 2 chooses position 1, and deleting position 1 chooses position
        // 0.
        struct Case
        {
            int Deleted;
            int Designs;
            int ChosenAfter;
        };
        // The set's position, how many designs it holds (those ask first), the position chosen after
        // (-1: the entry of no set).
        for (Case c : {Case{0, 0, -1}, Case{2, 1, 1}, Case{1, 2, 0}})
        {
            SCOPED_TRACE("deleting set " + std::to_string(c.Deleted));
            std::vector<DesignSet*> sets;
            // The vector keeps the original positions, so a case can still name a set by its
            // number after the world's own list has become shorter.
            for (const char* name : {"First", "Second", "Third"})
                sets.push_back(designs->AddDesignSet(name, nullptr));
            // The shared pointers keep the design objects alive after the world has dropped them,
            // so that their Index can still be read at the end of the case.
            std::vector<std::shared_ptr<VoxelDesign>> held;
            for (int k = 0; k < c.Designs; ++k)
                held.push_back(AddDesign(10 + k, sets[static_cast<size_t>(c.Deleted)]));
            DesignSetsPanelWidget& panel = OpenDesigns();
            Choose(panel, sets[static_cast<size_t>(c.Deleted)]);
            PickFromMenu(panel.SetMenuButton(), 1);
            // An empty set is deleted without a question. Confirm would wait in vain for a dialog
            // there and fail.
            if (c.Designs > 0)
                Confirm();
            Frames(2);
            ASSERT_EQ(designs->DesignSets().size(), 2u);
            for (const auto& set : designs->DesignSets())
                EXPECT_NE(set.get(), sets[static_cast<size_t>(c.Deleted)]);
            // The chosen set lies above the deleted one, so its position is the same before and
            // after the deletion. The pointer to the deleted set is only compared, never followed.
            DesignSet* expected = c.ChosenAfter < 0 ? nullptr : sets[static_cast<size_t>(c.ChosenAfter)];
            EXPECT_EQ(designInventory->DesignSet(), expected);
            // Row 0 is the entry of no set, so rows run one ahead of set positions: -1 is row 0
            // and position 1 is row 2.
            EXPECT_EQ(panel.SetsList().SelectedIndex(), c.ChosenAfter + 1);
            EXPECT_EQ(panel.SetsList().Items().Count(), 3);
            for (const auto& design : held)
                EXPECT_EQ(design->Index, -1) << "a design that nothing else keeps goes with its set";
            // Closed, and the sets cleared for the next case.
            Key(SDL_SCANCODE_E);
            FinishTransition();
            // Each removal shortens the list, so the front is taken again until nothing is left;
            // an iterator kept across the removals would not do.
            while (!designs->DesignSets().empty())
                designs->RemoveDesignSet(designs->DesignSets().front().get());
            // The sets go first, since a set keeps its designs. The cases share one world and
            // reuse k = 10, so a design left over would no longer be new in the next case.
            designs->CollectUnusedDesigns();
        }
    }

    TEST_F(DesignSetsPanelSdlTest, ADesignDraggedOntoASetMovesIntoItAndAnythingElseIsIgnored)
    {
        DesignSet* lamps = designs->AddDesignSet("Lamps", nullptr);
        std::shared_ptr<VoxelDesign> design = AddDesign(7, nullptr);
        KeepAsItem(*design, 0);
        // Slot 1 belongs to the quick-access bar, while the design's item sits in an extra slot
        // behind it. The design is thus the only one on the page, and the granite can be dragged
        // from the bar.
        creative->AddSlotItems(1, Granite, 1);
        DesignSetsPanelWidget& panel = OpenDesigns();
        ASSERT_EQ(BoundTiles(panel), 1);
        EXPECT_EQ(Entry(panel, lamps)->CountLabel().Text(), "Designs: 0");

        // Granite from the quick-access bar dropped on the set changes nothing.
        HotBarWidget& bar = *gui->ShortcutInventoryWidget();
        Drag(Tile(bar.InventoryGrid(), 1), *Entry(panel, lamps));
        EXPECT_EQ(creative->GetSlotValue(1), Granite);
        EXPECT_EQ(design->DesignSet, nullptr);

        // Unlike the granite, this tile carries a design of the design set inventory, which the
        // entry accepts.
        Drag(*Tiles(panel)[0], *Entry(panel, lamps));
        EXPECT_EQ(design->DesignSet, lamps) << "the design moved into the set";
        Frames(2);
        // The design's item still lies in the extra slot, but the page goes by the design's set,
        // so the tile is empty now.
        EXPECT_EQ(BoundTiles(panel), 0) << "and left the page of no set";
        EXPECT_EQ(Entry(panel, lamps)->CountLabel().Text(), "Designs: 1");
        Choose(panel, lamps);
        EXPECT_EQ(BoundTiles(panel), 1);

        // A drop on the entry of a set that is gone by then leaves the design where it is.
        DesignSet* gone = designs->AddDesignSet("Gone", nullptr);
        Frames(1);
        // The set was added straight to the subsystem and not through the menu, so the panel is
        // told to refresh and given two frames before the new entry is looked up.
        panel.Invalidate();
        Frames(2);
        DesignSetItemWidget* entry = Entry(panel, gone);
        ASSERT_NE(entry, nullptr);
        // No frame runs between this removal and the drop, so the list still has the entry
        // although its set is gone.
        designs->RemoveDesignSet(gone);
        // The drop is called directly because a drag by events runs frames, in which the list
        // could lose the entry. The data names the first tile, which shows the design now in
        // Lamps.
        entry->DragDrop(nullptr, InventoryDragData{designInventory, Tiles(panel)[0]->SlotIndex(), 0});
        EXPECT_EQ(design->DesignSet, lamps);
    }

    TEST_F(DesignSetsPanelSdlTest, ANewSetIsNamedThroughTheTextEntryUpToTheLimitOfSets)
    {
        DesignSetsPanelWidget& panel = OpenDesigns();
        // The new set's name is asked for in the text entry, which opens some frames after the
        // pick, so the test waits for it before typing.
        PickFromMenu(panel.MenuButton(), 0);
        ASSERT_TRUE(FramesUntil([] { return Engine::Keyboard::OpenEntry() != nullptr; }));
        ClearEntry();
        PushText("Garden walls");
        // This frame takes in the backspaces and the text before Return ends the entry.
        Frame();
        Key(SDL_SCANCODE_RETURN);
        ASSERT_TRUE(FramesUntil([this] { return !designs->DesignSets().empty(); }));
        Frames(2);
        EXPECT_EQ(designs->DesignSets()[0]->Name, "Garden walls");
        EXPECT_EQ(designInventory->DesignSet(), designs->DesignSets()[0].get()) << "the new set is chosen";
        EXPECT_EQ(panel.SetsList().SelectedIndex(), 1);

        // A blank name makes no set.
        PickFromMenu(panel.MenuButton(), 0);
        ASSERT_TRUE(FramesUntil([] { return Engine::Keyboard::OpenEntry() != nullptr; }));
        ClearEntry();
        PushText("   ");
        Frame();
        Key(SDL_SCANCODE_RETURN);
        // Nothing is expected to happen, so there is no condition to wait for; the ten frames give
        // an unwanted set the time to appear.
        Frames(10);
        EXPECT_EQ(designs->DesignSets().size(), 1u);

        // At the limit the menu tells so and asks for no name.
        while (static_cast<int>(designs->DesignSets().size()) < DesignSetsPanelWidget::MaxSetsCount)
            designs->AddDesignSet("More", nullptr);
        // The loop has added sets until the limit of 32 was reached: 31 named More beside Garden
        // walls. Equal names are no hindrance, or the count would not grow.
        PickFromMenu(panel.MenuButton(), 0);
        ASSERT_TRUE(FramesUntil([this] { return StandingDialog<MessageDialog>() != nullptr; }));
        EXPECT_EQ(Engine::Keyboard::OpenEntry(), nullptr);
        EXPECT_NE(StandingDialog<MessageDialog>()->TextLabel().Text().find("32"), std::string::npos);
        Confirm();
        EXPECT_EQ(designs->DesignSets().size(), 32u);
    }

    TEST_F(DesignSetsPanelSdlTest, AnImportAddsOnlyNewDesignsInASetOfThePacksNameAndABrokenPackIsReported)
    {
        DesignSet* towers = designs->AddDesignSet("Towers", nullptr);
        AddDesign(3, towers);
        AddDesign(5, towers);
        DesignSetsPanelWidget& panel = OpenDesigns();
        Choose(panel, towers);
        // The export reports its result in a message that names the set, and writes a pack file
        // under the set's name.
        PickFromMenu(panel.SetMenuButton(), 0);
        ASSERT_TRUE(FramesUntil([this] { return StandingDialog<MessageDialog>() != nullptr; }));
        EXPECT_NE(StandingDialog<MessageDialog>()->TextLabel().Text().find("Towers"), std::string::npos);
        Confirm();
        ASSERT_TRUE(Engine::FileStorage::FileExists(DesignPackManager::GetFileName("Towers.cwdesigns")));

        // A file that is no pack beside it.
        Engine::FileStorage::WriteAllBytes(DesignPackManager::GetFileName("Broken.cwdesigns"),
                                           std::vector<std::uint8_t>{'n', 'o', ' ', 'p', 'a', 'c', 'k'});
        PickFromMenu(panel.MenuButton(), 1);
        ASSERT_TRUE(FramesUntil([this] { return StandingDialog<ListSelectionDialog>() != nullptr; }));
        ListSelectionDialog& list = *StandingDialog<ListSelectionDialog>();
        // Exactly two packs are expected, the exported one and the broken one, so any other pack
        // in the folder would fail the test.
        ASSERT_EQ(list.List().Items().Count(), 2);
        // The order of the packs in the list is not relied on. The broken one is at 0 or 1, and 1
        // - broken is then the position of the good one.
        int broken = list.List().Items()[0].ToString().find("Broken") != std::string::npos ? 0 : 1;
        Click(*list.List().Children()[broken]);
        ASSERT_TRUE(FramesUntil([this] { return StandingDialog<MessageDialog>() != nullptr; }));
        const std::string report = StandingDialog<MessageDialog>()->TextLabel().Text();
        EXPECT_NE(report.find("could not be read"), std::string::npos) << report;
        Confirm();
        EXPECT_EQ(designs->DesignSets().size(), 1u) << "nothing added";
        EXPECT_EQ(designs->DesignsOfSet(towers).size(), 2u) << "nothing lost";

        // The exported set's designs are all in the world already: nothing is added, no set made, and
        // the designs stay in their own set.
        auto importGood = [&]
        {
            // The lambda leaves the result message standing, so its caller reads the text first
            // and then calls Confirm. A failed assertion in it returns from the lambda only.
            PickFromMenu(panel.MenuButton(), 1);
            ASSERT_TRUE(FramesUntil([this] { return StandingDialog<ListSelectionDialog>() != nullptr; }));
            Click(*StandingDialog<ListSelectionDialog>()->List().Children()[1 - broken]);
            ASSERT_TRUE(FramesUntil([this] { return StandingDialog<MessageDialog>() != nullptr; }));
        };
        importGood();
        // Both designs of the pack, k = 3 and k = 5, are still in Towers, so none is added and two
        // are counted as there.
        EXPECT_EQ(StandingDialog<MessageDialog>()->TextLabel().Text(), "Designs added: 0. Already there: 2.");
        Confirm();
        EXPECT_EQ(designs->DesignSets().size(), 1u);
        EXPECT_EQ(designs->DesignsOfSet(towers).size(), 2u);
        EXPECT_EQ(designInventory->DesignSet(), towers) << "the chosen set stays";

        // Once the set and its designs are gone from the world, the pack brings them back in a set named
        // after it, which is chosen.
        designInventory->DesignSet(nullptr);
        // The choice was cleared just before, so the inventory no longer refers to the set that is
        // removed here.
        designs->RemoveDesignSet(towers);
        // No set and no item keeps the two designs now, so they are dropped. Without this step the
        // import could still find them in the world and count them as there.
        designs->CollectUnusedDesigns();
        importGood();
        EXPECT_EQ(StandingDialog<MessageDialog>()->TextLabel().Text(), "Designs added: 2.");
        Confirm();
        ASSERT_EQ(designs->DesignSets().size(), 1u);
        // The import makes a new set object, so it is fetched from the list; the pointer towers
        // refers to the removed one and is not used again.
        DesignSet* imported = designs->DesignSets()[0].get();
        EXPECT_EQ(imported->Name, "Towers");
        EXPECT_EQ(designs->DesignsOfSet(imported).size(), 2u);
        EXPECT_EQ(designInventory->DesignSet(), imported) << "the imported set is chosen";
        Frames(2);
        EXPECT_EQ(panel.SetsList().SelectedIndex(), 1);
        EXPECT_EQ(BoundTiles(panel), 2);
    }

    TEST_F(DesignSetsPanelSdlTest, TheCategoryListShowsEachCategoryInItsColourAndTheOnePickedIsShown)
    {
        // Only the window member is needed here, so the returned panel is left aside.
        OpenDesigns();
        Click(window->CategoryButton());
        ASSERT_TRUE(FramesUntil([this] { return StandingDialog<ListSelectionDialog>() != nullptr; }));
        // The list is given further frames to settle before it is saved as a picture.
        Frames(20, false);
        ListSelectionDialog& list = *StandingDialog<ListSelectionDialog>();
        EXPECT_EQ(list.List().Items().Count(), static_cast<int>(window->Categories().size()));
        Picture("creative_category_list.png");
        // Each row is the category's name, centred, in its colour: white unless it is one of the four.
        std::optional<int> plants;
        for (int i = 0; i < list.List().Items().Count(); ++i)
        {
            // The row is built afresh from the list item, so that rows outside the visible part
            // can be checked too. The label is borrowed from this shared pointer and lives as long
            // as it does, one turn of the loop.
            std::shared_ptr<WidgetBase> row = CreativeInventoryWidget::CreateCategoryItem(list.List().Items()[i]);
            auto* label = dynamic_cast<LabelWidget*>(row.get());
            ASSERT_NE(label, nullptr);
            // Items and categories stand in the same order, so one index serves both, and the
            // index kept for Plants is later compared with the category index.
            const auto& category = window->Categories()[static_cast<size_t>(i)];
            EXPECT_EQ(label->Text(), category.Name);
            EXPECT_EQ(label->HorizontalAlignment(), WidgetAlignment::Center);
            Engine::Color expected = category.Name == CreativeInventoryWidget::ExtraSlotsCategoryName
                                         ? Engine::Color(128, 128, 128)
                                     : category.Name == "Plants"    ? Engine::Color(64, 160, 64)
                                     : category.Name == "Electrics" ? Engine::Color(128, 140, 255)
                                     : category.Name == "Food"      ? Engine::Color(255, 128, 112)
                                                                    : Engine::Color::White;
            EXPECT_EQ(label->Color(), expected) << category.Name;
            // No category of blocks is drawn in the grey of a row that cannot be picked.
            if (auto names = BlockRegistry::GetCategories();
                std::find(names.begin(), names.end(), category.Name) != names.end())
                EXPECT_NE(label->Color(), Engine::Color(128, 128, 128)) << category.Name;
            if (category.Name == "Plants")
                plants = i;
        }
        // The item here holds a plain number and not a category, and the row builder must refuse
        // it.
        EXPECT_THROW(CreativeInventoryWidget::CreateCategoryItem(ListItem(3)), Engine::InvalidCastException);
        ASSERT_TRUE(plants.has_value());
        list.List().ScrollToItem(list.List().Items()[*plants]);
        Frames(19, false);
        Frame();
        // The children are counted from the first visible row, so its index is subtracted: row 7
        // with row 3 at the top is child 4. The scroll before it makes sure that the row has a
        // widget at all.
        Click(*list.List().Children()[*plants - list.List().FirstVisibleIndex()]);
        ASSERT_TRUE(FramesUntil([] { return DialogManager::Dialogs().Count() == 0; }));
        Frames(2);
        EXPECT_EQ(creative->CategoryIndex(), *plants);
        EXPECT_EQ(window->CategoryButton().Text(), "Plants");
    }

    TEST_F(DesignSetsPanelSdlTest, SetsMoveUpAndDownAndARenameKeepsTheSetChosen)
    {
        DesignSet* a = designs->AddDesignSet("Alpha", nullptr);
        DesignSet* b = designs->AddDesignSet("Beta", nullptr);
        DesignSetsPanelWidget& panel = OpenDesigns();
        Choose(panel, b);
        // Beta goes from position 1 to 0, so its row changes from 2 to 1. The selection has to
        // follow the set and not stay on the row.
        PickFromMenu(panel.SetMenuButton(), 2);
        Frames(2);
        ASSERT_EQ(designs->DesignSets()[0].get(), b) << "moved up";
        EXPECT_EQ(panel.SetsList().SelectedIndex(), 1) << "still chosen, now first";
        PickFromMenu(panel.SetMenuButton(), 3);
        Frames(2);
        EXPECT_EQ(designs->DesignSets()[1].get(), b) << "moved down again";
        EXPECT_EQ(designs->DesignSets()[0].get(), a);

        PickFromMenu(panel.SetMenuButton(), 4);
        ASSERT_TRUE(FramesUntil([] { return Engine::Keyboard::OpenEntry() != nullptr; }));
        EXPECT_EQ(Engine::Keyboard::OpenEntry()->Text(), "Beta");
        // The entry opens with the old name and is not cleared, so the typed text is added behind
        // Beta. The whole would be longer than twenty characters, and the twentieth is the v of
        // very.
        PushText(" towers with a very long name");
        Frame();
        Key(SDL_SCANCODE_RETURN);
        Frames(4);
        EXPECT_EQ(b->Name, "Beta towers with a v") << "cut to twenty characters";
        EXPECT_EQ(Entry(panel, b)->NameLabel().Text(), b->Name);
        EXPECT_EQ(designInventory->DesignSet(), b);

        // A name typed for a set that is gone by then names nothing.
        PickFromMenu(panel.SetMenuButton(), 4);
        ASSERT_TRUE(FramesUntil([] { return Engine::Keyboard::OpenEntry() != nullptr; }));
        // The set is removed while its rename is still open, so Return comes for a set that no
        // longer exists. From here on b is not used again.
        designs->RemoveDesignSet(b);
        PushText("x");
        Frame();
        Key(SDL_SCANCODE_RETURN);
        Frames(4);
        ASSERT_EQ(designs->DesignSets().size(), 1u);
        EXPECT_EQ(designs->DesignSets()[0]->Name, "Alpha");
    }

    TEST_F(DesignSetsPanelSdlTest, ADesignMadeWhileThePageWasClosedIsCountedWhenItOpensAgain)
    {
        {
            // The inner block ends the use of this panel before its window is closed; the later
            // checks take the panel of the newly opened window.
            DesignSetsPanelWidget& panel = OpenDesigns();
            ASSERT_NE(Entry(panel, nullptr), nullptr);
            EXPECT_EQ(Entry(panel, nullptr)->CountLabel().Text(), "Designs: 0");
        }
        Key(SDL_SCANCODE_E);
        FinishTransition();
        ASSERT_EQ(gui->ModalPanelWidget(), nullptr);
        // No frame runs between adding the design and storing its item, so it is never left
        // without a keeper while the world runs. The page is closed meanwhile, so the count of 1
        // must come from the next opening.
        KeepAsItem(*AddDesign(3, nullptr), 0);
        Frames(2);
        DesignSetsPanelWidget& again = OpenDesigns();
        ASSERT_NE(Entry(again, nullptr), nullptr);
        EXPECT_EQ(Entry(again, nullptr)->CountLabel().Text(), "Designs: 1");
        EXPECT_EQ(BoundTiles(again), 1);
    }
} // namespace DesignSetsPanelSdlTests
