// The player's inventory on the screen, driven by real devices: SDL key and mouse events go through
// the platform layer into the player's view. E opens the inventory with the crafting grid, the mouse
// drags items from the backpack into the grid and the crafted result onto the quick-access bar, and
// E closes it again. Frames are saved as pictures (a desktop window and a phone held upright).
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/media/ContentCache.h"
#include "engine/media/data/Image.h"
#include "engine/media/data/ImageFileFormat.h"
#include "engine/platform/Time.h"
#include "entity/EntityContainer.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/Contents.h"
#include "game/blocks/CraftingRecipeBook.h"
#include "game/common/EnumHelpers.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/body/FrameComponent.h"
#include "game/components/inventories/CraftingGridInventory.h"
#include "game/components/inventories/PlayerInventory.h"
#include "game/components/player/FluComponent.h"
#include "game/components/player/PlayerComponent.h"
#include "game/components/player/PlayerGuiComponent.h"
#include "game/components/player/PlayerInputComponent.h"
#include "game/components/player/SicknessComponent.h"
#include "game/dialogs/ControlsHelpDialog.h"
#include "game/dialogs/DialogManager.h"
#include "game/dialogs/MessageDialog.h"
#include "game/dialogs/world/GameMenuDialog.h"
#include "game/dialogs/MessageDialog.h"
#include "game/dialogs/SettingDialog.h"
#include "game/online/ValueConversionHelper.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/help/HelpIndexScreen.h"
#include "game/shell/PerformanceStats.h"
#include "game/shell/SettingsManager.h"
#include "game/shell/TextTable.h"
#include "game/subsystems/blocks/circuits/CircuitSettingEditBehaviour.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/world/DroppedItemSubsystem.h"
#include "game/subsystems/world/PlayerData.h"
#include "game/subsystems/world/PlayerRegistrySubsystem.h"
#include "game/subsystems/world/PlayerStatisticsStore.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/ui/WidgetInputState.h"
#include "game/ui/controls/BevelledRectangleWidget.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/ImageWidget.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/controls/LinkLabelWidget.h"
#include "game/ui/controls/MessageStackWidget.h"
#include "game/ui/controls/ValueBarWidget.h"
#include "game/ui/inventory/BlockIconWidget.h"
#include "game/ui/inventory/CraftingTablePanelWidget.h"
#include "game/ui/inventory/HotBarWidget.h"
#include "game/ui/inventory/ItemSlotWidget.h"
#include "game/ui/inventory/PlayerVitalsWidget.h"
#include "game/ui/panels/GridPanelWidget.h"
#include "game/ui/panels/ScrollPanelWidget.h"
#include "game/ui/views/GameViewWidget.h"
#include "game/view/Camera.h"
#include "game/view/FrozenCamera.h"
#include "game/view/GameViewsSubsystem.h"
#include "game/worlds/WorldSettings.h"
#include "tests/app/game/InventoryViewTest.h"
#include "tests/game/support/CreatureTemplate.h"
#include "tests/game/support/TestView.h"
#include "tests/game/support/TestWorld.h"
#include "tests/support/TempFolder.h"

#include <GLES2/gl2.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace InventorySdlTests
{
    using namespace Game;
    using Engine::Vector2;
    using Engine::Vector3;

    namespace
    {
        // A player entity (a whole creature with the control, interface and input components, a miner, a
        // backpack of 26 slots and the own 2 x 2 crafting grid) whose view fills the window and looks
        // along -Z over a stone floor.
        class InventorySdlTest : public GameTests::InventoryViewTest
        {
        protected:
            // The order matters here: the view is prepared, the template text is built, and
            // OpenView then makes the player from it. The component lookups come last because
            // playerComponent and its entity are only used once the view is open. A derived
            // fixture that adds components has to add them to the template string before OpenView
            // runs.
            void SetUp() override
            {
                PrepareView();
                // The crafting grid has six slots although its panel shows four tiles to fill,
                // because the result is read from this same inventory at the index that
                // ResultSlot() gives. The active slot starts at 0, which several tests rely on
                // when they check that a key or a click moves it elsewhere.
                std::string templates = PlayerTemplates(
                    Component("Inventory", 0x620, "Game::PlayerInventory",
                              "<Parameter Name=\"SlotsCount\" Value=\"26\" Type=\"int\"/>"
                              "<Parameter Name=\"ActiveSlotIndex\" Value=\"0\" Type=\"int\"/>"
                              "<ParameterSet Name=\"Slots\" Guid=\"00000000-0000-0000-0000-000000000621\"/>") +
                    Component("CraftingGrid", 0x622, "Game::CraftingGridInventory",
                              "<Parameter Name=\"SlotsCount\" Value=\"6\" Type=\"int\"/>"
                              "<ParameterSet Name=\"Slots\" Guid=\"00000000-0000-0000-0000-000000000623\"/>"));
                OpenView(templates, GameMode::Normal);
                // Both lookups start from the player's own entity, so the tests read the same
                // inventories that the interface shows. What a test adds here directly therefore
                // appears in the tiles, and what the mouse moves can be read back here.
                inventory = playerComponent->Entity()->FindComponent<PlayerInventory>(true);
                grid = playerComponent->Entity()->FindComponent<CraftingGridInventory>(true);
            }

            // Plain pointers to components that belong to the player's entity; the fixture does
            // not delete them. They are null until the end of SetUp, and gtest builds a new
            // fixture object for each test, so they do not carry over from one test to the next.
            PlayerInventory* inventory = nullptr;
            CraftingGridInventory* grid = nullptr;
        };
    } // namespace

    TEST_F(InventorySdlTest, EOpensTheInventoryTheMouseCraftsAndEClosesIt)
    {
        // The slab's value comes from its catalogue entries, while the dirt's plain block index
        // serves as a whole cell value with no extra data. Both are compared directly with
        // GetSlotValue, which returns the full value and not only the block's index.
        int slab = BlockRegistry::FindByName("UnpaintableHalfBlock", true)->EnumerateCatalogValues().at(0);
        int dirt = BlockRegistry::FindByName("DirtBlock", true)->BlockIndex;
        // Slot 10 is the first one the opened panel shows as a backpack tile. With 26 slots that
        // leaves 26 - 10 = 16 tiles, the count checked below, and backpack tile i stands for slot
        // 10 + i. The lower slots belong to the quick-access bar, of which seven are visible here.
        inventory->AddSlotItems(10, slab, 5);
        Frames(3);
        HotBarWidget& bar = *gui->ShortcutInventoryWidget();
        ASSERT_EQ(bar.InventoryGrid().Children().Count(), 7) << "seven quick-access slots on a desktop window";
        EXPECT_EQ(inventory->VisibleSlotsCount(), 7);

        Key(SDL_SCANCODE_E);
        FinishTransition();
        // The cast gives null both when no panel is open and when a panel of another kind is, so
        // the assertion after it covers the two cases and guards the uses of the pointer that
        // follow.
        auto* panel = dynamic_cast<CraftingTablePanelWidget*>(gui->ModalPanelWidget());
        ASSERT_NE(panel, nullptr) << "E opens the inventory with the crafting grid";
        EXPECT_TRUE(view->Input().IsMouseCursorVisible()) << "the pointer is free while a panel is open";
        EXPECT_EQ(gui->ControlsSlideFactor(), 1.0f) << "the touch controls stay out of sight behind the panel";
        ASSERT_EQ(panel->PlayerGrid().Children().Count(), 16);
        ASSERT_EQ(panel->CraftingGrid().Children().Count(), 4);
        EXPECT_EQ(Tile(panel->PlayerGrid(), 0).SlotIndex(), 10);

        // Two slabs, one above the other, make a block of dirt.
        ItemSlotWidget& backpack = Tile(panel->PlayerGrid(), 0);
        // A drag with the main button takes the whole stack: slot 10 goes from 5 to 0 and grid
        // slot 0 from 0 to 5. The drag back then restores the start, which the numbers of the next
        // steps depend on.
        Drag(backpack, Tile(panel->CraftingGrid(), 0));
        EXPECT_EQ(grid->GetSlotCount(0), 5) << "the whole stack moved";
        EXPECT_EQ(inventory->GetSlotCount(10), 0);
        Drag(Tile(panel->CraftingGrid(), 0), backpack);
        EXPECT_EQ(inventory->GetSlotCount(10), 5) << "and back";
        // This leaves 5 - 3 = 2 slabs in the backpack and puts one straight into grid slot 0. The
        // two are then dragged to grid tile 2, which in a grid two tiles wide lies right below
        // tile 0. The uneven counts of 1 and 2 make it visible later that crafting takes one slab
        // from each tile.
        inventory->RemoveSlotItems(10, 3);
        grid->AddSlotItems(0, slab, 1);
        Drag(backpack, Tile(panel->CraftingGrid(), 2));
        EXPECT_EQ(grid->GetSlotCount(2), 2);
        // The result's index is asked of the panel and not written as a number, so the check does
        // not depend on where the grid inventory keeps its result. The recipe gives a single block
        // of dirt from the two slabs.
        EXPECT_EQ(grid->GetSlotValue(panel->ResultSlot().SlotIndex()), dirt);
        EXPECT_EQ(grid->GetSlotCount(panel->ResultSlot().SlotIndex()), 1);
        Picture("inventory_1280x720.png");

        // The result dragged onto the second quick-access slot crafts it.
        Drag(panel->ResultSlot(), Tile(bar.InventoryGrid(), 1));
        // Bar tile 1 stands for slot 1. Taking the result uses up one slab per grid tile, so slot
        // 0 falls from 1 to 0 and slot 2 from 2 to 1. The single slab left over matches no recipe,
        // and the result slot empties again.
        EXPECT_EQ(inventory->GetSlotValue(1), dirt);
        EXPECT_EQ(inventory->GetSlotCount(1), 1);
        EXPECT_EQ(grid->GetSlotCount(0), 0);
        EXPECT_EQ(grid->GetSlotCount(2), 1);
        EXPECT_EQ(grid->GetSlotCount(panel->ResultSlot().SlotIndex()), 0) << "one slab is no recipe";

        // A click on a quick-access tile makes its slot the held one.
        Click(Tile(bar.InventoryGrid(), 1));
        EXPECT_EQ(inventory->ActiveSlotIndex(), 1);

        Key(SDL_SCANCODE_E);
        FinishTransition();
        EXPECT_EQ(gui->ModalPanelWidget(), nullptr) << "E closes it";
        Key(SDL_SCANCODE_I);
        FinishTransition();
        EXPECT_NE(gui->ModalPanelWidget(), nullptr) << "I opens it too";
        // Escape has two uses, and the open panel comes first. Counting the dialogs as well as
        // looking at the panel tells the two apart, since without a panel the same key brings up
        // the game menu.
        Key(SDL_SCANCODE_ESCAPE);
        FinishTransition();
        EXPECT_EQ(gui->ModalPanelWidget(), nullptr) << "Escape closes an open panel";
        EXPECT_EQ(DialogManager::Dialogs().Count(), 0) << "and opens no menu";

        // The number keys pick the quick-access slot.
        Key(SDL_SCANCODE_3);
        EXPECT_EQ(inventory->ActiveSlotIndex(), 2);
    }

    TEST_F(InventorySdlTest, AnItemIsNamedUnderThePointerAndWhenItsSlotIsPicked)
    {
        // The name is taken from the block itself, so the test holds whatever language or wording
        // the texts have. An empty name would equal the empty string that a tile without a name
        // returns and prove nothing, hence the assertion.
        BlockType& gate = *BlockRegistry::FindByName("NotGateBlock", true);
        int value = gate.EnumerateCatalogValues().at(0);
        std::string name = gate.GetDisplayName(nullptr, value);
        ASSERT_FALSE(name.empty());
        // Slot 10 is backpack tile 0 and serves the part with the pointer; slot 1 is on the bar
        // and serves the part with the keys. Slot 0 is the held one at the start, so picking slot
        // 1 later is a real change.
        inventory->AddSlotItems(10, value, 3);
        inventory->AddSlotItems(1, value, 2);
        Frames(3);
        HotBarWidget& bar = *gui->ShortcutInventoryWidget();

        Key(SDL_SCANCODE_E);
        FinishTransition();
        auto* panel = dynamic_cast<CraftingTablePanelWidget*>(gui->ModalPanelWidget());
        ASSERT_NE(panel, nullptr);
        ItemSlotWidget& tile = Tile(panel->PlayerGrid(), 0);
        ItemSlotWidget& empty = Tile(panel->PlayerGrid(), 1);
        Vector2 at = Centre(tile);
        PushMotion(at, false);
        Frames(2);
        EXPECT_EQ(tile.HoverName(), name) << "the pointer on a tile names its item";
        EXPECT_EQ(empty.HoverName(), "");
        Picture("item_name_under_the_pointer.png");
        // The name is drawn in white on a dark tag below and right of the pointer, over the panel.
        int white = 0, dark = 0;
        for (int y = static_cast<int>(at.Y) + 22; y < static_cast<int>(at.Y) + 46; ++y)
            for (int x = static_cast<int>(at.X) + 14; x < static_cast<int>(at.X) + 90; ++x)
            {
                Engine::Color c = lastPicture->GetPixel(x, y);
                white += c.R() > 230 && c.G() > 230 && c.B() > 230;
                dark += c.R() < 40 && c.G() < 40 && c.B() < 40;
            }
        EXPECT_GT(white, 30);
        EXPECT_GT(dark, 300);
        // Moving to the neighbouring empty tile checks two rules at once: the name of the tile
        // left behind goes away, and the empty tile under the pointer does not take one over.
        PushMotion(Centre(empty), false);
        Frames(2);
        EXPECT_EQ(tile.HoverName(), "") << "and only while it rests there";
        EXPECT_EQ(empty.HoverName(), "") << "an empty tile names nothing";
        Key(SDL_SCANCODE_E);
        FinishTransition();

        // Picking a slot of the bar names what it holds, by key or by click; an empty slot says nothing.
        auto last = [&]
        {
            // Gives the newest message, or an empty string when there is none, so that a missing
            // message shows as a failed comparison and not as a read from an empty list.
            auto texts = gui->MessageWidget()->Texts();
            return texts.empty() ? std::string() : texts.back();
        };
        // The count is taken as a starting point, so messages already on the stack do not matter.
        // Key 2 picks the filled slot 1 and adds one message; key 3 picks the empty slot 2 and
        // leaves the count at before + 1.
        size_t before = gui->MessageWidget()->Texts().size();
        Key(SDL_SCANCODE_2);
        ASSERT_EQ(inventory->ActiveSlotIndex(), 1);
        EXPECT_EQ(last(), name);
        EXPECT_EQ(gui->MessageWidget()->Texts().size(), before + 1);
        Key(SDL_SCANCODE_3);
        EXPECT_EQ(gui->MessageWidget()->Texts().size(), before + 1) << "an empty slot is not named";
        // The inventory is opened again because play captures the pointer, and a captured pointer
        // clicks nothing on the screen. With the panel open the pointer is free and the bar's tile
        // can be clicked. Slot 2 is the held one at this point, so the click on tile 1 changes it.
        Key(SDL_SCANCODE_E);
        FinishTransition();
        // The click names the same item as the 2 key did, so the text alone could come from the
        // earlier message. A start time later than this moment proves that the message was given
        // anew.
        double beforeClick = Engine::Time::FrameStartTime;
        Click(Tile(bar.InventoryGrid(), 1));
        EXPECT_EQ(inventory->ActiveSlotIndex(), 1);
        ASSERT_FALSE(gui->MessageWidget()->Messages().empty());
        EXPECT_GT(gui->MessageWidget()->Messages().back().StartTime, beforeClick);
        EXPECT_EQ(last(), name);
    }

    TEST_F(InventorySdlTest, SlotsShowWearAimEditAndSpoilingAndARightClickSendsTheStackAcross)
    {
        const BlockType& bow = *BlockRegistry::Block(191);
        const BlockType& clothes = *BlockRegistry::FindByName("WornItemBlock", true);
        const BlockType& gourd = *BlockRegistry::FindByName("GourdBlock", true);
        int dirt = BlockRegistry::FindByName("DirtBlock", true)->BlockIndex;
        // The data counter of a thing that wears counts the wear upwards, while the bar shows what
        // is left. A count of 45 on the bow must therefore give a bar at 0.75, as checked further
        // down.
        int bowValue = bow.SetDataCounter(191, 45);
        int clothesValue = clothes.EnumerateCatalogValues().at(0);
        ASSERT_GT(clothes.Durability, 0);
        // A third of the durability is used up, by whole-number division. With a durability of 100
        // the counter would be 33 and the bar (100 - 33) / 100 = 0.67. The expected value below
        // repeats the same division, so the rounding agrees for other durabilities too.
        clothesValue = clothes.SetDataCounter(clothesValue, clothes.Durability / 3);
        int gourdValue = gourd.EnumerateCatalogValues().at(0);
        // The same counter on a gourd means how far it has spoiled, where 0 is fresh and 1 has
        // begun. The two assertions make sure that the pair really differs in this before their
        // marks are compared.
        int spoiling = gourd.SetDataCounter(gourdValue, 1);
        ASSERT_GT(gourd.GetDataCounter(spoiling), 0);
        ASSERT_EQ(gourd.GetDataCounter(gourdValue), 0);
        // Slots 10 to 14 appear as backpack tiles 0 to 4 in this order, and the tile references
        // fetched below rely on that. Moving an item to another slot here means changing its tile
        // number as well.
        inventory->AddSlotItems(10, bowValue, 1);
        inventory->AddSlotItems(11, clothesValue, 1);
        inventory->AddSlotItems(12, spoiling, 1);
        inventory->AddSlotItems(13, gourdValue, 1);
        inventory->AddSlotItems(14, dirt, 5);
        Key(SDL_SCANCODE_E);
        FinishTransition();
        auto* panel = dynamic_cast<CraftingTablePanelWidget*>(gui->ModalPanelWidget());
        ASSERT_NE(panel, nullptr);
        ItemSlotWidget& bowTile = Tile(panel->PlayerGrid(), 0);
        ItemSlotWidget& clothesTile = Tile(panel->PlayerGrid(), 1);
        ItemSlotWidget& spoilingTile = Tile(panel->PlayerGrid(), 2);
        ItemSlotWidget& freshTile = Tile(panel->PlayerGrid(), 3);
        ItemSlotWidget& dirtTile = Tile(panel->PlayerGrid(), 4);

        // A worn weapon and worn clothes show what wear they have left, three cells filling upwards.
        EXPECT_TRUE(bowTile.DurabilityBar().IsVisible());
        EXPECT_FLOAT_EQ(bowTile.DurabilityBar().Value(), 0.75f);
        EXPECT_EQ(bowTile.DurabilityBar().CellCount(), 3);
        EXPECT_TRUE(clothesTile.DurabilityBar().IsVisible());
        EXPECT_NEAR(clothesTile.DurabilityBar().Value(),
                    static_cast<float>(clothes.Durability - clothes.Durability / 3) / clothes.Durability, 1e-6f);
        // The bow aims and opens its panel on an edit; a gourd spoils, and one that has begun to is brown.
        EXPECT_TRUE(bowTile.AimableIcon().IsVisible());
        EXPECT_TRUE(bowTile.EditableIcon().IsVisible());
        EXPECT_FALSE(bowTile.RotIcon().IsVisible());
        // Both gourds show the mark, since it means that the thing can spoil at all. Only its
        // colour tells whether spoiling has begun, so the visibility and the colour have to be
        // checked for each of them.
        EXPECT_TRUE(spoilingTile.RotIcon().IsVisible());
        EXPECT_EQ(spoilingTile.RotIcon().FillColor(), Engine::Color(128, 64, 0, 255));
        EXPECT_TRUE(freshTile.RotIcon().IsVisible());
        EXPECT_EQ(freshTile.RotIcon().FillColor(), Engine::Color(160, 160, 160, 255));
        EXPECT_FALSE(spoilingTile.DurabilityBar().IsVisible()) << "food does not wear";
        // The four marks are widgets of different classes, and a braced list needs one element
        // type, so each address is cast to the common base. The loop then covers all the marks
        // with a single check.
        for (const WidgetBase* mark : {static_cast<const WidgetBase*>(&dirtTile.DurabilityBar()),
                                       static_cast<const WidgetBase*>(&dirtTile.AimableIcon()),
                                       static_cast<const WidgetBase*>(&dirtTile.EditableIcon()),
                                       static_cast<const WidgetBase*>(&dirtTile.RotIcon())})
            EXPECT_FALSE(mark->IsVisible()) << "dirt shows no marks";
        // The icons are drawn where the player stands: facing its way, in its column's climate, and an
        // item that reads the warmth reads what the player feels.
        const BlockDrawContext& context = bowTile.Icon().DrawContext();
        auto* frame = playerComponent->Entity()->FindComponent<FrameComponent>(true);
        // A view matrix takes the world into the eye's space, so the translation of its inverse is
        // the eye's place in the world. That has to be the player's own position, within a
        // millimetre or so in world units.
        Vector3 at = Engine::Matrix::Invert(context.ViewMatrix).Translation();
        EXPECT_LT(Vector3::Distance(at, frame->Position()), 1e-3f);
        // Warmth and humidity are kept per column of the terrain, so only X and Z of the cell are
        // used and the height plays no part.
        Engine::Point3 cell = Terrain::ToCell(frame->Position());
        const Terrain& cells =
            *playerComponent->Entity()->Container()->FindSubsystem<TerrainSubsystem>(true)->Terrain();
        EXPECT_EQ(context.Temperature, cells.Temperature(cell.X, cell.Z));
        EXPECT_EQ(context.Humidity, cells.Humidity(cell.X, cell.Z));
        EXPECT_TRUE(context.Reading.has_value());
        Picture("slot_marks.png");
        // Green wear cells in the bow tile's bottom left corner; a brown mark in the spoiling gourd's top
        // right corner and a grey one in the fresh gourd's.
        auto countPixels = [&](const ItemSlotWidget& tile, Vector2 from, Vector2 to, auto test)
        {
            // Only the tile's corner is converted to the screen; the offsets are then added as
            // plain pixels, so they do not grow with the interface's scale. The ranges leave out
            // their upper ends: from (50, 0) to (72, 20) covers 22 by 20 pixels. The image read is
            // the last one saved by Picture.
            Vector2 origin = tile.WidgetToScreen(Vector2::Zero);
            int n = 0;
            for (int y = static_cast<int>(origin.Y + from.Y); y < static_cast<int>(origin.Y + to.Y); ++y)
                for (int x = static_cast<int>(origin.X + from.X); x < static_cast<int>(origin.X + to.X); ++x)
                    n += test(lastPicture->GetPixel(x, y)) ? 1 : 0;
            return n;
        };
        // The limits compare the channels with each other, so shading does not upset them. The
        // spoiling mark of (128, 64, 0) counts as brown: 128 is over 100, over 64 + 40 and 64 is
        // over 0 + 20. The fresh mark of (160, 160, 160) fails, as its red does not exceed its
        // green by 40.
        auto green = [](Engine::Color c) { return c.G() > 100 && c.G() > c.R() + 50 && c.G() > c.B() + 50; };
        auto brown = [](Engine::Color c) { return c.R() > 100 && c.R() > c.G() + 40 && c.G() > c.B() + 20; };
        EXPECT_GT(countPixels(bowTile, Vector2(0, 36), Vector2(20, 72), green), 60);
        // The clothes tile is the control for the brown test: its whole area must give none, so
        // the brown found in the spoiling gourd's corner comes from the mark and not from the
        // tile's own drawing.
        EXPECT_EQ(countPixels(clothesTile, Vector2(0, 0), Vector2(72, 72), brown), 0);
        EXPECT_GT(countPixels(spoilingTile, Vector2(50, 0), Vector2(72, 20), brown), 20);
        EXPECT_EQ(countPixels(freshTile, Vector2(50, 0), Vector2(72, 20), brown), 0);

        // Each mark can be turned off.
        bowTile.HideDurabilityBar(true);
        bowTile.HideAimableIcon(true);
        bowTile.HideEditableIcon(true);
        spoilingTile.HideRotIcon(true);
        Frames(2);
        EXPECT_FALSE(bowTile.DurabilityBar().IsVisible());
        EXPECT_FALSE(bowTile.AimableIcon().IsVisible());
        EXPECT_FALSE(bowTile.EditableIcon().IsVisible());
        EXPECT_FALSE(spoilingTile.RotIcon().IsVisible());

        // A right click sends the whole stack to the first free slot of the other inventory shown, the
        // crafting grid; from there a right click sends it back to the player's inventory.
        Click(dirtTile, SDL_BUTTON_RIGHT);
        EXPECT_EQ(inventory->GetSlotCount(14), 0);
        EXPECT_EQ(grid->GetSlotValue(0), dirt);
        EXPECT_EQ(grid->GetSlotCount(0), 5);
        Click(Tile(panel->CraftingGrid(), 0), SDL_BUTTON_RIGHT);
        EXPECT_EQ(grid->GetSlotCount(0), 0);
        // The stack may return to a slot other than the one it left, so the dirt is added up over
        // the whole inventory. The sum of 5 shows that nothing was lost or doubled on the way
        // there and back.
        int back = 0;
        for (int i = 0; i < inventory->SlotsCount(); ++i)
            back += inventory->GetSlotValue(i) == dirt ? inventory->GetSlotCount(i) : 0;
        EXPECT_EQ(back, 5) << "the stack came back whole";
        // A right click on an empty tile moves nothing.
        Click(dirtTile, SDL_BUTTON_RIGHT);
        EXPECT_EQ(grid->GetSlotCount(0), 0);
    }

    TEST_F(InventorySdlTest, AnItemDraggedOutOverTheWorldIsThrownIntoIt)
    {
        int dirt = BlockRegistry::FindByName("DirtBlock", true)->BlockIndex;
        int planks = BlockRegistry::FindByName("PlanksBlock", true)->BlockIndex;
        // A reference to the live list of the world's dropped items, not a copy, so it shows what
        // each drag adds. The newest item is read from its end.
        auto& dropped =
            playerComponent->Entity()->Container()->FindSubsystem<DroppedItemSubsystem>(true)->DroppedItems();
        // Three sources for three cases: a backpack stack thrown whole, a backpack stack that
        // gives one piece to a drag with the right button, and the slot in hand on the bar. Slot 0
        // is made the active one explicitly, because the last case depends on it.
        inventory->AddSlotItems(10, dirt, 5);
        inventory->AddSlotItems(11, planks, 4);
        inventory->AddSlotItems(0, planks, 3);
        inventory->ActiveSlotIndex(0);
        Key(SDL_SCANCODE_E);
        FinishTransition();
        auto* panel = dynamic_cast<CraftingTablePanelWidget*>(gui->ModalPanelWidget());
        ASSERT_NE(panel, nullptr);
        HotBarWidget& bar = *gui->ShortcutInventoryWidget();
        // Open sky above the panel, right of the buttons.
        Vector2 sky(size.X * 0.5f, 60.0f);
        // The point has to lie above the panel's upper edge. Otherwise the item would be let go
        // over the panel, and the throws below would be testing something else.
        ASSERT_LT(sky.Y, panel->GlobalBounds().Min.Y);
        Camera& camera = *view->ActiveCamera();
        Vector3 eyeAt = camera.ViewPosition();
        // A screen point at depth 1 lies at the far end of the view. Subtracting the eye's
        // position and normalising gives the direction of the ray through that point, which the
        // thrown item is expected to follow.
        Vector3 towards =
            Vector3::Normalize(camera.ScreenToWorld(Vector3(sky.X, sky.Y, 1.0f), Engine::Matrix::Identity) - eyeAt);

        // The whole stack flies from the eye towards where it was let go, as one item of that count.
        size_t before = dropped.size();
        DragTo(Tile(panel->PlayerGrid(), 0), sky);
        // The stack leaves the slot completely, 5 to 0, and the world gains one entry with a count
        // of 5, not five entries. The size is asserted before back() is used, since an empty list
        // has no last element.
        EXPECT_EQ(inventory->GetSlotCount(10), 0);
        ASSERT_EQ(dropped.size(), before + 1);
        EXPECT_EQ(dropped.back()->Value, dirt);
        EXPECT_EQ(dropped.back()->Count, 5);
        EXPECT_LT(Vector3::Distance(dropped.back()->Position, eyeAt), 1e-4f);
        // Speed and direction are checked separately. The speed is 12 whatever the aim, and a dot
        // product above 0.999 between two unit vectors allows an angle of about two and a half
        // degrees from the line of sight.
        EXPECT_NEAR(dropped.back()->Velocity.Length(), 12.0f, 1e-3f);
        EXPECT_GT(Vector3::Dot(Vector3::Normalize(dropped.back()->Velocity), towards), 0.999f)
            << "towards the point let go over";
        EXPECT_GT(dropped.back()->Velocity.Y, 0.0f) << "thrown up towards the sky";
        // A secondary drag carries one item: one flies.
        DragTo(Tile(panel->PlayerGrid(), 1), sky, SDL_BUTTON_RIGHT);
        // One of the four planks left the slot, so three stay behind and the entry in the world
        // has a count of 1. The three that remain are the stack used by the last drag of this
        // test.
        EXPECT_EQ(inventory->GetSlotCount(11), 3);
        ASSERT_EQ(dropped.size(), before + 2);
        EXPECT_EQ(dropped.back()->Count, 1);
        // The item in hand goes one at a time too.
        DragTo(Tile(bar.InventoryGrid(), 0), sky);
        // A drag with the main button takes a whole stack from the backpack, but from the slot in
        // hand it throws one: slot 0 goes from 3 to 2. This is the one case here where the same
        // button gives a different count.
        EXPECT_EQ(inventory->GetSlotCount(0), 2);
        ASSERT_EQ(dropped.size(), before + 3);
        EXPECT_EQ(dropped.back()->Value, planks);
        EXPECT_EQ(dropped.back()->Count, 1);
        // A stack let go over another slot lands there, not in the world.
        DragTo(Tile(panel->PlayerGrid(), 1), Centre(Tile(panel->PlayerGrid(), 2)));
        // Backpack tile 2 is slot 12, which was empty, so it now holds the three planks that were
        // left. The list of dropped items stays at before + 3, since nothing new went into the
        // world.
        EXPECT_EQ(inventory->GetSlotCount(12), 3);
        EXPECT_EQ(dropped.size(), before + 3);
    }

    TEST_F(InventorySdlTest, EachRowOfTheConditionPanelLinksToItsHelp)
    {
        // The screen is added only when it is not registered yet, because the screen manager is
        // shared by the whole program and another test may have added it before. The help screen
        // is needed here as the source of the topics that the dialogs are compared with.
        if (ScreenManager::FindScreen<HelpIndexScreen>(ScreenManager::HelpScreenName) == nullptr)
            ScreenManager::AddScreen(ScreenManager::HelpScreenName, std::make_shared<HelpIndexScreen>());
        auto* help = ScreenManager::FindScreen<HelpIndexScreen>(ScreenManager::HelpScreenName);
        // The panel is set directly and not through a key, so the test does not depend on how a
        // player reaches it. Handing it over as the modal panel is enough for the view to show it.
        gui->ModalPanelWidget(std::make_shared<PlayerVitalsWidget>(*playerComponent));
        FinishTransition();
        auto* vitals = dynamic_cast<PlayerVitalsWidget*>(gui->ModalPanelWidget());
        ASSERT_NE(vitals, nullptr);
        struct Row
        {
            LinkLabelWidget* Link;
            const char* Topic;
        };
        // Six bars, the level and the clothing make eight rows. BarLink(i) and BarTopics[i] run in
        // parallel, so a bar added or moved in one of them must be changed in the other at the
        // same index, and the 6 in the loop with it.
        std::vector<Row> rows;
        for (int i = 0; i < 6; ++i)
            rows.push_back({&vitals->BarLink(i), PlayerVitalsWidget::BarTopics[i]});
        rows.push_back({&vitals->LevelLink(), PlayerVitalsWidget::LevelTopic});
        rows.push_back({&vitals->ClothingLink(), PlayerVitalsWidget::ClothingTopic});
        bool pictured = false;
        for (const Row& row : rows)
        {
            SCOPED_TRACE(row.Topic);
            std::shared_ptr<const HelpTopic> topic = help->GetTopic(row.Topic);
            // An empty topic would match an empty dialog, so the text is checked first. The title
            // and the text are then expected to be the same in the dialog as in the help's own
            // pages.
            ASSERT_FALSE(topic->Text.empty());
            Click(*row.Link);
            ASSERT_EQ(DialogManager::Dialogs().Count(), 1) << "a click on the row's name opens its help";
            // This pointer does not keep the dialog alive. It stays usable while the dialog is on
            // the list, so the title, the text and the buttons are read before the click that
            // closes it.
            auto* dialog = dynamic_cast<MessageDialog*>(DialogManager::Dialogs()[0].get());
            ASSERT_NE(dialog, nullptr);
            // The dialog's fades in and out play undrawn.
            Frames(12, false);
            EXPECT_EQ(dialog->TitleLabel().Text(), topic->Title);
            EXPECT_EQ(dialog->TextLabel().Text(), topic->Text);
            EXPECT_FALSE(dialog->Button2().IsVisible()) << "one button";
            // Only the first row's dialog is saved as a picture, after extra frames to let it come
            // in fully. The other seven look alike, and drawing them would only cost time.
            if (!pictured)
            {
                Frames(30, false);
                Picture("condition_help.png");
                pictured = true;
            }
            // The dialog must be gone before the next row is clicked, since each round asserts
            // that exactly one is open. A dialog left over would also cover the links of the
            // panel.
            Click(dialog->Button1());
            Frames(12, false);
            EXPECT_EQ(DialogManager::Dialogs().Count(), 0) << "and its button closes it";
        }
    }

    TEST_F(InventorySdlTest, MessagesStandClearOfAnOpenPanelAndItsButtonsStayWhole)
    {
        struct Size
        {
            int Width;
            int Height;
            bool Scaled;
        };
        const char* texts[] = {"You need a roof over your head to sleep", "You are almost full", "You are soaked"};
        // Three window sizes with two panels give six rounds. The small window runs with the
        // interface unscaled, the other two with it scaled, and one of these is upright like a
        // phone.
        for (Size window : {Size{850, 480, false}, Size{1280, 720, true}, Size{720, 1280, true}})
            for (bool vitals : {false, true})
            {
                std::string name = std::to_string(window.Width) + "x" + std::to_string(window.Height) +
                                   (vitals ? "_condition" : "_inventory");
                SCOPED_TRACE(name);
                interfaceScale = window.Scaled;
                SetWindowSize(window.Width, window.Height);
                // The condition panel is set directly and the inventory is opened by its key. From
                // here on the test treats both as a plain widget, as only their place on the
                // screen matters.
                if (vitals)
                    gui->ModalPanelWidget(std::make_shared<PlayerVitalsWidget>(*playerComponent));
                else
                    Key(SDL_SCANCODE_E);
                FinishTransition();
                WidgetBase* panel = gui->ModalPanelWidget();
                ASSERT_NE(panel, nullptr);
                for (const char* text : texts)
                    gui->DisplaySmallMessage(text, Engine::Color::White, true, false);
                // The messages come in over undrawn frames; the picture is drawn.
                Frames(40, false);
                Picture("messages_over_" + name + ".png");
                const WidgetList& children = gui->GuiRoot()->Children();
                // The row of buttons along the top stays whole beside the panel.
                for (const char* button : {"BackButton", "MenuButton", "MoreButton"})
                    ExpectApart(*FindChild<WidgetBase>(children, button), *panel);
                // Every message shown stands apart from the panel and from the buttons and bars; the
                // newest is shown, its letters drawn.
                const auto& messages = gui->MessageWidget()->Messages();
                // The count is three in all six rounds although each round gives the same three
                // messages again, so those of an earlier round do not pile up. The newest is
                // asserted to be visible, which means the loop below compares at least one label.
                ASSERT_EQ(messages.size(), 3u);
                ASSERT_TRUE(messages.back().Label->IsVisible());
                for (const MessageStackWidget::Message& m : messages)
                {
                    // A hidden message has no place on the screen to compare. On small windows the
                    // panel may leave room for fewer than three, and hiding the older ones is
                    // accepted here as long as the newest can be read.
                    if (!m.Label->IsVisible())
                        continue;
                    ExpectApart(*m.Label, *panel);
                    for (const char* part : {"BackButton", "MenuButton", "MoreButton", "HealthBar", "StatLabel"})
                        if (auto* widget = FindChild<WidgetBase>(children, part); widget->IsVisibleGlobal())
                            ExpectApart(*m.Label, *widget);
                }
                LabelWidget& newest = *messages.back().Label;
                Vector2 from = newest.WidgetToScreen(Vector2(0.0f, 0.0f)),
                        to = newest.WidgetToScreen(newest.ActualSize());
                int white = 0;
                // The label's rectangle is cut to the window before pixels are read, because
                // GetPixel is given window coordinates and a label may reach past an edge. For a
                // label that began at x = -5 the loop would start at 0.
                for (int y = std::max(static_cast<int>(from.Y), 0); y < std::min(static_cast<int>(to.Y), window.Height);
                     ++y)
                    for (int x = std::max(static_cast<int>(from.X), 0);
                         x < std::min(static_cast<int>(to.X), window.Width); ++x)
                    {
                        Engine::Color c = lastPicture->GetPixel(x, y);
                        white += c.R() > 240 && c.G() > 240 && c.B() > 240;
                    }
                // A label can report itself as visible and still not be drawn. Finding nearly
                // white pixels inside its rectangle shows that the letters of the newest message
                // really reached the picture.
                EXPECT_GT(white, 15);
                // They take no clicks.
                EXPECT_NE(view->HitTestGlobal(Centre(newest)), &newest);

                // Closed again, the messages go back to the upper middle of the view, all of them.
                gui->ModalPanelWidget(nullptr);
                FinishTransition();
                Frames(2);
                for (const MessageStackWidget::Message& m : gui->MessageWidget()->Messages())
                    EXPECT_TRUE(m.Label->IsVisible());
            }
    }

    // With no panel open, a message long enough to wrap as wide as the view is written below the row of
    // buttons and the bars, not over them.
    TEST_F(InventorySdlTest, LongMessagesWrapBelowTheButtonsAndTheBars)
    {
        struct Size
        {
            int Width;
            int Height;
            bool Scaled;
        };
        const std::string text = TextTable::Get("Miner.NothingByHand");
        // The test needs a message that is too long for one line. If the text were shortened the
        // checks below could pass without any wrapping, so its length is asserted first.
        ASSERT_GT(text.size(), 120u);
        for (Size window : {Size{850, 480, false}, Size{1280, 720, true}, Size{720, 1280, true}})
        {
            std::string name = std::to_string(window.Width) + "x" + std::to_string(window.Height);
            SCOPED_TRACE(name);
            interfaceScale = window.Scaled;
            SetWindowSize(window.Width, window.Height);
            ASSERT_EQ(gui->ModalPanelWidget(), nullptr);
            // The window's name is added to the text, so the message differs from round to round
            // and the newest label belongs to the window being checked.
            gui->DisplaySmallMessage(text + " " + name, Engine::Color::White, true, false);
            Frames(40);
            Picture("long_message_" + name + ".png");
            const WidgetList& children = gui->GuiRoot()->Children();
            const auto& messages = gui->MessageWidget()->Messages();
            ASSERT_FALSE(messages.empty());
            const LabelWidget& newest = *messages.back().Label;
            ASSERT_TRUE(newest.IsVisible());
            // Both widths are in the interface's own units, so the comparison holds with the
            // scaled and the unscaled interface. A label narrower than half the view would mean
            // that the text was squeezed into a column.
            EXPECT_GT(newest.ActualSize().X, 0.5f * gui->GuiRoot()->ActualSize().X) << "it wraps as wide as the view";
            // The parts are looked up by name and those that are not shown are skipped, since not
            // every window shows all of them. The panel's absence was asserted above, so the
            // message has the whole width of the view to itself.
            for (const char* part :
                 {"BackButton", "MenuButton", "MoreButton", "HealthBar", "FoodBar", "TemperatureBar", "StatLabel"})
                if (auto* widget = FindChild<WidgetBase>(children, part); widget->IsVisibleGlobal())
                    ExpectApart(newest, *widget);
        }
    }

    // The buttons on the screen take the mouse: held, Alt frees the pointer that play captures, and a
    // click on the items button opens the inventory and another closes it; with a panel open the help
    // button, clear of it, opens the help.
    TEST_F(InventorySdlTest, TheHelpAndItemsButtonsTakeTheMouse)
    {
        // The screens the help button switches between, dropped again at the end: the other tests
        // play with no screen shown.
        if (ScreenManager::RootWidget() == nullptr)
            ScreenManager::CreateRoot();
        // The clean-up sits in a destructor because a failed ASSERT returns from the test at once.
        // Written at the end of the test it would then be skipped, while the local object is
        // destroyed on every way out of the function.
        struct DropTheScreens
        {
            ~DropTheScreens() { ScreenManager::Reset(); }
        } drop;
        if (ScreenManager::FindScreen<HelpIndexScreen>(ScreenManager::HelpScreenName) == nullptr)
            ScreenManager::AddScreen(ScreenManager::HelpScreenName, std::make_shared<HelpIndexScreen>());
        interfaceScale = true;
        SetWindowSize(1280, 720);
        const WidgetList& children = gui->GuiRoot()->Children();
        auto* items = FindChild<ButtonWidget>(children, "InventoryButton");
        auto* help = FindChild<ButtonWidget>(children, "MenuButton");
        // The keyboard's page tells the player how.
        Key(SDL_SCANCODE_H);
        Frames(2);
        ASSERT_NE(gui->DialogA(), nullptr);
        bool told = false;
        for (WidgetBase* child : gui->DialogA()->Children())
            if (auto* label = dynamic_cast<LabelWidget*>(child))
                told = told || label->Text().find("Alt (hold)") != std::string::npos;
        EXPECT_TRUE(told) << "the keyboard's page names Alt";
        Key(SDL_SCANCODE_H);
        Frames(12);
        // The page must be closed and the pointer captured again before the buttons are tried. An
        // open dialog would stand in the way of the click, and a free pointer would make the next
        // check meaningless.
        ASSERT_EQ(DialogManager::Dialogs().Count(), 0);
        ASSERT_FALSE(view->Input().IsMouseCursorVisible()) << "play captures the pointer";
        // The control case: the same click on the same button as below, but with the pointer
        // captured. Only the Alt key differs between the two, so it must be what makes the second
        // one work.
        Click(*items);
        FinishTransition();
        EXPECT_EQ(gui->ModalPanelWidget(), nullptr) << "a captured pointer clicks nothing on the screen";

        // The key is pressed here and let go only further down, because holding it is what frees
        // the pointer. Key() is not used for this, as the click has to happen while Alt is still
        // down.
        PushKey(SDL_KEYDOWN, SDL_SCANCODE_LALT);
        Frames(2);
        EXPECT_TRUE(view->Input().IsMouseCursorVisible()) << "Alt frees it";
        Click(*items);
        FinishTransition();
        EXPECT_NE(dynamic_cast<CraftingTablePanelWidget*>(gui->ModalPanelWidget()), nullptr)
            << "the items button opens the inventory";
        // The click is the button's alone: it is no touch on the world behind, which would bring in the
        // controls made for touch on a desktop.
        EXPECT_FALSE(playerComponent->InputComponent()->IsControlledByTouch());
        EXPECT_EQ(gui->ControlsSlideFactor(), 1.0f);
        // With Alt let go, the open panel is the only thing left that keeps the pointer free. The
        // next click can therefore close the panel without any key being held, and after that the
        // pointer is captured again.
        PushKey(SDL_KEYUP, SDL_SCANCODE_LALT);
        Frames(2);
        EXPECT_TRUE(view->Input().IsMouseCursorVisible()) << "the open panel keeps it free";
        Click(*items);
        FinishTransition();
        EXPECT_EQ(gui->ModalPanelWidget(), nullptr) << "and closes it";
        Frames(2);
        EXPECT_FALSE(view->Input().IsMouseCursorVisible());

        Key(SDL_SCANCODE_E);
        FinishTransition();
        ASSERT_NE(gui->ModalPanelWidget(), nullptr);
        // The help button is checked to be clear of the panel before it is clicked, so a failure
        // tells whether the layout or the button is at fault.
        ExpectApart(*help, *gui->ModalPanelWidget());
        Picture("help_button_beside_the_panel.png");
        Click(*help);
        Frames(2);
        EXPECT_EQ(ScreenManager::GetScreenName(ScreenManager::CurrentScreen()), ScreenManager::HelpScreenName)
            << "the help button opens the help";
    }

    TEST_F(InventorySdlTest, AnOpenInventoryLeavesTheQuickAccessBarWholeAndTakingDropsAtCommonSizes)
    {
        int planks = BlockRegistry::FindByName("PlanksBlock", true)->BlockIndex;
        struct Size
        {
            int Width;
            int Height;
        };
        // One size after another in the same view, each round starting and ending with the
        // inventory closed. E both opens and closes it, so a round that left it open would turn
        // the order round for the next one.
        for (Size window : {Size{1280, 720}, Size{800, 600}, Size{1920, 1080}})
        {
            std::string name = std::to_string(window.Width) + "x" + std::to_string(window.Height);
            SCOPED_TRACE(name);
            interfaceScale = true;
            SetWindowSize(window.Width, window.Height);
            Key(SDL_SCANCODE_E);
            FinishTransition();
            Frames(2);
            auto* panel = dynamic_cast<CraftingTablePanelWidget*>(gui->ModalPanelWidget());
            ASSERT_NE(panel, nullptr);
            HotBarWidget& bar = *gui->ShortcutInventoryWidget();
            ASSERT_GE(bar.InventoryGrid().Children().Count(), 7);
            // The panel and the bar, each whole on the screen and apart.
            for (const WidgetBase* part : {static_cast<const WidgetBase*>(panel), static_cast<const WidgetBase*>(&bar)})
            {
                Engine::BoundingRectangle b = part->GlobalBounds();
                EXPECT_TRUE(b.Min.X >= 0.0f && b.Min.Y >= 0.0f && b.Max.X <= size.X && b.Max.Y <= size.Y)
                    << part->Name() << " (" << b.Min.X << ", " << b.Min.Y << ") - (" << b.Max.X << ", " << b.Max.Y
                    << ")";
            }
            ExpectApart(*panel, bar);
            // And apart from the bars in the upper corner: where they stand over the panel's width, it
            // goes below them, drawn smaller if it must.
            for (const WidgetBase* part :
                 {static_cast<const WidgetBase*>(gui->HealthBar()), static_cast<const WidgetBase*>(gui->FoodBar()),
                  static_cast<const WidgetBase*>(gui->TemperatureBar())})
            {
                // The bars are expected to show while the inventory is open. Making this an
                // assertion keeps a hidden bar from passing as one that merely does not overlap.
                ASSERT_TRUE(part->IsVisibleGlobal());
                ExpectApart(*panel, *part);
            }
            Picture("inventory_open_" + name + ".png");

            // Every quick-access tile takes an item dropped on it from the backpack.
            for (int i = 0; i < bar.InventoryGrid().Children().Count(); ++i)
            {
                // One plank goes into slot 10, is dragged from backpack tile 0 to bar tile i and
                // is taken out again. Emptying the slot keeps the next window size from finding
                // planks there, where the count would become 2 and not 1. The loop follows the
                // number of tiles that this window shows, which is at least seven.
                inventory->AddSlotItems(10, planks, 1);
                Drag(Tile(panel->PlayerGrid(), 0), Tile(bar.InventoryGrid(), i));
                EXPECT_EQ(inventory->GetSlotValue(i), planks) << "quick-access tile " << i;
                EXPECT_EQ(inventory->GetSlotCount(i), 1) << "quick-access tile " << i;
                EXPECT_EQ(inventory->GetSlotCount(10), 0);
                inventory->RemoveSlotItems(i, inventory->GetSlotCount(i));
            }
            Key(SDL_SCANCODE_E);
            FinishTransition();
            ASSERT_EQ(gui->ModalPanelWidget(), nullptr);
        }
    }

    TEST_F(InventorySdlTest, ACraftingTablesThreeByThreeGridKeepsClearOfTheResultAndTheBackpack)
    {
        interfaceScale = true;
        SetWindowSize(1280, 720);
        Key(SDL_SCANCODE_E);
        FinishTransition();
        auto* panel = dynamic_cast<CraftingTablePanelWidget*>(gui->ModalPanelWidget());
        ASSERT_NE(panel, nullptr);
        // A table's grid is three tiles a side.
        GridPanelWidget& crafting = panel->CraftingGrid();
        crafting.RowsCount(3);
        crafting.ColumnsCount(3);
        while (crafting.Children().Count() < 9)
            crafting.Children().Add(std::make_shared<ItemSlotWidget>());
        // All nine tiles get their cell again, not just the new ones, because the first four were
        // laid out two to a row. Tile 2 moves from the start of the second row to the end of the
        // first: 2 % 3 = 2 and 2 / 3 = 0. Tile 5 goes to column 2, row 1.
        for (int k = 0; k < 9; ++k)
            crafting.SetWidgetCell(*crafting.Children()[k], Engine::Point2(k % 3, k / 3));
        Frames(3);
        // Collects the visible children of the panel, leaving out the bevelled rectangles, which
        // would count as overlapping what is laid out on top of them. The minimum of seven makes
        // sure that the comparison below has something to compare.
        std::vector<const WidgetBase*> parts;
        for (const WidgetBase* child : panel->Children())
            if (child->IsVisible() && dynamic_cast<const BevelledRectangleWidget*>(child) == nullptr)
                parts.push_back(child);
        ASSERT_GE(parts.size(), 7u);
        // Starting the inner loop at i + 1 compares each pair once and no part with itself. Seven
        // parts give 21 pairs.
        for (size_t i = 0; i < parts.size(); ++i)
            for (size_t j = i + 1; j < parts.size(); ++j)
                ExpectApart(*parts[i], *parts[j]);
        ExpectApart(*panel, *gui->ShortcutInventoryWidget());
        Picture("inventory_table_grid.png");
    }

    TEST_F(InventorySdlTest, TheStatisticsLineStaysWholeOnTheScreenAndClearOfTheBarsButtonsAndAnOpenPanel)
    {
        // The setting is shared by the whole program, so its value is kept here and put back after
        // the last window size.
        bool saved = SettingsManager::DisplayStatisticsText();
        interfaceScale = true;
        const WidgetList& children = gui->GuiRoot()->Children();
        // The second row of buttons shows too.
        FindChild<ButtonWidget>(children, "MoreButton")->IsChecked(true);
        struct Size
        {
            int Width;
            int Height;
        };
        for (Size window : {Size{1280, 720}, Size{800, 600}, Size{1920, 1080}, Size{720, 1280}})
        {
            std::string name = std::to_string(window.Width) + "x" + std::to_string(window.Height);
            SCOPED_TRACE(name);
            SetWindowSize(window.Width, window.Height);
            SettingsManager::DisplayStatisticsText(true);
            drawStatistics = true;
            Picture("statistics_" + name + ".png");
            // Both pictures are needed below: lastPicture has the statistics in it,
            // underStatistics is the view without them. They are read through pointers, so their
            // presence is asserted before any pixel is compared.
            ASSERT_TRUE(underStatistics && lastPicture);
            ASSERT_FALSE(PerformanceStats::Text().empty());
            // The bounds are worked out from the window's size and the text as it stands now. They
            // have to be asked for again after the next picture, since the text and the place of
            // the line can both change.
            Engine::BoundingRectangle line =
                PerformanceStats::TextBounds(window.Width, window.Height, PerformanceStats::Text());
            auto describe = [](const Engine::BoundingRectangle& b)
            {
                return "(" + std::to_string(b.Min.X) + ", " + std::to_string(b.Min.Y) + ") - (" +
                       std::to_string(b.Max.X) + ", " + std::to_string(b.Max.Y) + ")";
            };
            EXPECT_TRUE(line.Min.X >= 0.0f && line.Min.Y >= 0.0f && line.Max.X <= size.X && line.Max.Y <= size.Y)
                << describe(line);
            // Empty bounds would lie on the screen and overlap nothing, so they would pass the
            // other checks. A least width shows that there is a real line.
            EXPECT_GT(line.Max.X - line.Min.X, 20.0f);
            // Clear of the bars, the level and the buttons along the top.
            for (const char* part : {"HealthBar", "FoodBar", "TemperatureBar", "StatLabel", "BackButton", "MenuButton",
                                     "MoreButton", "CameraButton", "PhotoButton", "MessageWidget"})
            {
                auto* widget = FindChild<WidgetBase>(children, part);
                ASSERT_NE(widget, nullptr) << part;
                if (!widget->IsVisibleGlobal())
                    continue;
                Engine::BoundingRectangle b = widget->GlobalBounds();
                // Two rectangles are apart when one ends before the other begins, along either
                // axis. Edges that touch count as apart: a bar ending at x = 100 and a line
                // starting at x = 100 do not overlap.
                bool apart =
                    b.Max.X <= line.Min.X || line.Max.X <= b.Min.X || b.Max.Y <= line.Min.Y || line.Max.Y <= b.Min.Y;
                EXPECT_TRUE(apart) << "the statistics " << describe(line) << " are over " << part << " " << describe(b);
            }
            // What the line draws lies within its bounds: nothing is cut off at an edge.
            auto drawn = [&](const Engine::BoundingRectangle& bounds, int& outside)
            {
                // Returns how many pixels the statistics changed and puts into outside how many of
                // them lie beyond the bounds. One pixel of slack on each side allows for bounds
                // that fall between pixels. The pictures are captured by reference, so the second
                // call compares the newer pair, and outside starts from 0 on each call.
                int changed = 0;
                outside = 0;
                for (int y = 0; y < window.Height; ++y)
                    for (int x = 0; x < window.Width; ++x)
                        if (lastPicture->GetPixel(x, y) != underStatistics->GetPixel(x, y))
                        {
                            ++changed;
                            if (x < bounds.Min.X - 1.0f || x > bounds.Max.X + 1.0f || y < bounds.Min.Y - 1.0f ||
                                y > bounds.Max.Y + 1.0f)
                                ++outside;
                        }
                return changed;
            };
            int outside = 0;
            EXPECT_GT(drawn(line, outside), 50);
            EXPECT_EQ(outside, 0);

            // With a panel open, which reaches up to below the bars where the room is short, the line
            // stands clear of it, of the bars and of the buttons.
            drawStatistics = false;
            // The inventory is opened with the statistics switched off; they are switched on again
            // for the next picture alone.
            Key(SDL_SCANCODE_E);
            FinishTransition();
            WidgetBase* panel = gui->ModalPanelWidget();
            ASSERT_NE(panel, nullptr);
            // The second row of buttons steps aside for the panel, which stands right below the first.
            auto* morePanel = FindChild<WidgetBase>(children, "MorePanel");
            EXPECT_FALSE(morePanel->IsVisibleGlobal()) << "the second row would peek out beneath the panel";
            drawStatistics = true;
            Picture("statistics_over_the_panel_" + name + ".png");
            // The statistics must know exactly where the panel begins, because the line is placed
            // by it. The same height is then handed to TextBounds, so the bounds checked are those
            // of a line drawn with a panel open and not those of the first half.
            ASSERT_EQ(PerformanceStats::PanelTop(), panel->GlobalBounds().Min.Y);
            line = PerformanceStats::TextBounds(window.Width, window.Height, PerformanceStats::Text(), true,
                                                PerformanceStats::PanelTop());
            // The panel itself, one bar and one button stand for the groups that the line has to
            // avoid. The rule for being apart is the same as above, with touching edges allowed.
            for (const WidgetBase* part :
                 {panel, FindChild<WidgetBase>(children, "HealthBar"), FindChild<WidgetBase>(children, "MoreButton")})
            {
                Engine::BoundingRectangle b = part->GlobalBounds();
                EXPECT_TRUE(b.Max.X <= line.Min.X || line.Max.X <= b.Min.X || b.Max.Y <= line.Min.Y ||
                            line.Max.Y <= b.Min.Y)
                    << "the statistics " << describe(line) << " are over " << part->Name() << " " << describe(b);
            }
            EXPECT_GT(drawn(line, outside), 50);
            EXPECT_EQ(outside, 0);
            // Switched off before the panel closes, so the next window size starts as this one
            // did. MoreButton is still checked, which is why the second row of buttons can come
            // back by itself once the panel is gone.
            drawStatistics = false;
            Key(SDL_SCANCODE_E);
            FinishTransition();
            ASSERT_EQ(gui->ModalPanelWidget(), nullptr);
            EXPECT_TRUE(morePanel->IsVisibleGlobal()) << "and comes back when it closes";
        }
        SettingsManager::DisplayStatisticsText(saved);
    }

    TEST_F(InventorySdlTest, TheHudKeepsItsPartsApartOnADesktopAndOnAPhone)
    {
        // Two filled slots, one with a count of 12 and one with a single piece, so that the saved
        // pictures show the bar with and without a number worth reading.
        inventory->AddSlotItems(0, BlockRegistry::FindByName("GraniteBlock", true)->BlockIndex, 12);
        inventory->AddSlotItems(1, BlockRegistry::FindByName("PlanksBlock", true)->BlockIndex, 1);
        struct Size
        {
            int Width;
            int Height;
            const char* Picture;
        };
        // The loop variable hides the size with X and Y that the other tests read, so inside this
        // loop size means the entry of the table. Its member Picture is only the file's name; the
        // call Picture(size.Picture) still reaches the function.
        for (Size size : {Size{1280, 720, "hud_1280x720.png"}, Size{720, 1280, "hud_720x1280.png"}})
        {
            SetWindowSize(size.Width, size.Height);
            Frames(2);
            const WidgetList& children = gui->GuiRoot()->Children();
            auto* back = FindChild<ButtonWidget>(children, "BackButton");
            auto* menu = FindChild<ButtonWidget>(children, "MenuButton");
            auto* more = FindChild<ButtonWidget>(children, "MoreButton");
            // The parts are compared in both window shapes, because they can sit side by side in a
            // wide window and have to share a narrow one when it is upright.
            ExpectApart(*gui->HealthBar(), *back);
            ExpectApart(*gui->HealthBar(), *more);
            ExpectApart(*gui->ShortcutInventoryWidget(), *gui->HealthBar());
            // The menu buttons sit side by side, a few units apart.
            EXPECT_LT(menu->GlobalBounds().Min.X - back->GlobalBounds().Max.X, 10.0f);
            EXPECT_LT(more->GlobalBounds().Min.X - menu->GlobalBounds().Max.X, 10.0f);
            EXPECT_GE(menu->GlobalBounds().Min.X, back->GlobalBounds().Max.X);
            // The bar sits at the bottom, within the view.
            EXPECT_LE(gui->ShortcutInventoryWidget()->GlobalBounds().Max.Y, static_cast<float>(size.Height));
            // The bar must begin in the lower half: below 360 in the window 720 high and below 640
            // in the one 1280 high. Together with the check of its lower edge this keeps it at the
            // bottom without fixing its exact place.
            EXPECT_GT(gui->ShortcutInventoryWidget()->GlobalBounds().Min.Y, 0.5f * static_cast<float>(size.Height));
            EXPECT_GE(gui->ShortcutInventoryWidget()->GlobalBounds().Min.X, 0.0f);
            Picture(size.Picture);
            ASSERT_TRUE(lastPicture);
        }
        // Food and temperature show with the vital statistics (hunger takes a little of the food as the
        // frames pass), and sickness greys the health bar.
        EXPECT_TRUE(gui->FoodBar()->IsVisibleGlobal());
        EXPECT_NEAR(gui->FoodBar()->Value(), 0.7f, 0.001f);
        EXPECT_NEAR(gui->TemperatureBar()->Value(), 0.5f, 0.01f);
        EXPECT_EQ(gui->HealthBar()->FilledColor(), PlayerGuiComponent::HealthColor);
        // The flu is not cured before the sickness is set, so both are running at the last check.
        // It therefore also shows that the colour of sickness wins over that of the flu. A single
        // frame is enough for the bar to take the new colour.
        playerComponent->Flu()->FluTime(10.0f);
        Frame();
        EXPECT_EQ(gui->HealthBar()->FilledColor(), PlayerGuiComponent::FluHealthColor);
        playerComponent->Sickness()->SicknessTime(10.0f);
        Frame();
        EXPECT_EQ(gui->HealthBar()->FilledColor(), PlayerGuiComponent::SickHealthColor);
    }

    TEST_F(InventorySdlTest, EscapeOpensTheGameMenuAndHOpensTheKeyboardPage)
    {
        // No panel is open here, so Escape reaches the game menu. With a panel open the same key
        // would close that first, as the first test shows.
        Key(SDL_SCANCODE_ESCAPE);
        Frames(2);
        ASSERT_EQ(DialogManager::Dialogs().Count(), 1);
        auto* menu = dynamic_cast<GameMenuDialog*>(DialogManager::Dialogs()[0].get());
        ASSERT_NE(menu, nullptr) << "Escape without a panel opens the game menu";
        Frames(12);
        Picture("game_menu.png");
        auto* resume = FindChild<ButtonWidget>(menu->Children(), "ResumeButton");
        Click(*resume);
        Frames(12);
        EXPECT_EQ(DialogManager::Dialogs().Count(), 0) << "resume closes it";

        Key(SDL_SCANCODE_H);
        Frames(2);
        ASSERT_EQ(DialogManager::Dialogs().Count(), 1);
        // The page on the screen and the one the interface keeps as DialogA must be the same
        // object. That link is what lets the second press of H close the page and not open another
        // on top of it.
        EXPECT_EQ(DialogManager::Dialogs()[0], gui->DialogA());
        EXPECT_NE(dynamic_cast<KeyboardHelpDialog*>(gui->DialogA().get()), nullptr);
        Frames(12);
        Picture("keyboard_help.png");
        Key(SDL_SCANCODE_H);
        Frames(12);
        EXPECT_EQ(DialogManager::Dialogs().Count(), 0) << "the same key closes it";
    }

    namespace
    {
        // The game menu's report as rows of text: a section's heading alone, a row as its name, value and
        // second value joined by " | ", a note as its text.
        std::vector<std::string> ReportRows(GameMenuDialog& menu)
        {
            std::vector<std::string> rows;
            // A std::function is used because the lambda calls itself, which it can only do
            // through a name it captures. It walks down through the containers and joins the
            // labels in order. An empty label still adds its separator once the line has text, so
            // the labels "Name:", "Ann" and "" give "Name: | Ann | ".
            std::function<void(WidgetBase&, std::string&)> texts = [&texts](WidgetBase& widget, std::string& line)
            {
                if (auto* label = dynamic_cast<LabelWidget*>(&widget))
                    line += (line.empty() ? "" : " | ") + label->Text();
                else if (ContainerWidget* container = widget.AsContainer())
                    for (WidgetBase* child : container->Children())
                        texts(*child, line);
            };
            // The report has two levels. A child that is no container is a note and becomes one
            // row; a child that is one is a section, and each of its own children becomes a row.
            // The order on the screen is kept, so back() gives the last thing written in the
            // report.
            for (WidgetBase* part : menu.ReportPanel().Children())
            {
                ContainerWidget* section = part->AsContainer();
                if (!section)
                {
                    std::string line;
                    texts(*part, line);
                    rows.push_back(line);
                    continue;
                }
                for (WidgetBase* row : section->Children())
                {
                    std::string line;
                    texts(*row, line);
                    rows.push_back(line);
                }
            }
            return rows;
        }

        // The whole row has to match, including its separators, so a right value beside a wrong
        // name is not accepted.
        bool HasRow(const std::vector<std::string>& rows, const std::string& row)
        {
            return std::find(rows.begin(), rows.end(), row) != rows.end();
        }

        // Builds a row the way ReportRows reads it: the translated name with a colon, the value
        // and the second value. Without a second value the text still ends in " | ", because the
        // row's empty third label adds its separator too.
        std::string Row(const char* name, const std::string& value, const std::string& second = "")
        {
            return TextTable::Get(std::string("GameMenu.") + name) + ": | " + value + " | " + second;
        }
    } // namespace

    TEST_F(InventorySdlTest, TheGameMenuReportsTheWorldThePlayerAndTheRecord)
    {
        // A reference to the settings of the running world. The menus made below read them, so
        // each change has to come before the menu that is meant to show it.
        WorldSettings& settings = *world->FindSubsystem<WorldInfoSubsystem>(true)->WorldSettings;
        settings.CreationFormatVersion = "1.32";
        PlayerStatistics& statistics = *playerComponent->GetPlayerStatistics();
        // The numbers are chosen for the texts expected below. One hit in four gives 25%, 1234
        // blocks are written as "1,234", 1500 metres become "1.5 km", and 999 of 1500 is 66.6%,
        // shown as 67%. No throws are set here, and their row has to read 0% and not the result of
        // a division by zero.
        statistics.HitsAttempted = 4;
        statistics.HitsLanded = 1;
        statistics.BlocksDug = 1234;
        statistics.DistanceTravelled = 1500.0;
        statistics.DistanceMovedA = 999.0;
        // The time of death is counted in days from zero. At 2.25 two whole days have passed, so
        // it falls on the third day and is listed as "Day 3".
        statistics.AddDeathRecord(DeathRecord{2.25, Vector3(), "Drowned"});
        for (GameMode mode : {GameMode::Creative, GameMode::Gentle, GameMode::Normal, GameMode::Hard, GameMode::Harsh,
                              GameMode::Checkpoint})
        {
            settings.GameMode = mode;
            // The world list and the world's settings show the mode by this name.
            std::string name = TextTable::Get("GameMode." + EnumHelpers::GetName(mode));
            // A menu is built anew for each mode and read without being shown. The row saying that
            // the position is hidden must be present in all the modes but the creative one, and
            // the comparison also fails if it appears there.
            GameMenuDialog menu(*playerComponent);
            std::vector<std::string> rows = ReportRows(menu);
            EXPECT_TRUE(HasRow(rows, Row("Mode", name + TextTable::Get("GameMenu.ModeJoin") + "Living"))) << name;
            // Only the creative mode tells where the player is.
            EXPECT_EQ(HasRow(rows, Row("Position", "hidden in " + name + " mode")), mode != GameMode::Creative);
        }
        GameMenuDialog menu(*playerComponent);
        std::vector<std::string> rows = ReportRows(menu);
        for (const std::string& row :
             {TextTable::Get("GameMenu.WorldHeading"), Row("Name", settings.Name),
              Row("PlayerName", playerComponent->PlayerData()->Name()), Row("PlayerClass", "Walker"),
              Row("Version", "1.32"), Row("BlocksDug", "1,234"), Row("HitsLanded", "1", "(25%)"),
              Row("ThrowsLanded", "0", "(0%)"), Row("DistanceTravelled", "1.5 km"), Row("Walked", "999 m", "(67%)"),
              Row("Swum", "0 m", "(0%)")})
            EXPECT_TRUE(HasRow(rows, row)) << row;
        EXPECT_TRUE(HasRow(rows, "Day 3: | Drowned | ")) << "a death on the third day";
        // Reading the report a second time must give as many rows as the first, which shows that
        // reading does not change the menu.
        EXPECT_EQ(ReportRows(menu).size(), rows.size());
        Frames(1);
        // This menu is really put on the screen, unlike those before it, because the pictures need
        // it and because the change of name below is picked up while frames run.
        auto shown = std::make_shared<GameMenuDialog>(*playerComponent);
        DialogManager::ShowDialog(view->GuiWidget(), shown);
        Frames(12);
        Picture("game_menu_report.png");
        // A player renamed while the menu stays open (the player screens leave it with the view) is
        // shown by the new name.
        std::string oldName = playerComponent->PlayerData()->Name();
        playerComponent->PlayerData()->Name("Renamed Walker");
        Frames(1);
        EXPECT_TRUE(HasRow(ReportRows(*shown), Row("PlayerName", "Renamed Walker")));
        EXPECT_FALSE(HasRow(ReportRows(*shown), Row("PlayerName", oldName)));
        auto* scroll = FindChild<ScrollPanelWidget>(shown->Children(), "ReportScroll");
        scroll->ScrollPosition(560.0f);
        Frames(2);
        Picture("game_menu_report_record.png");
        DialogManager::HideAllDialogs();
        Frames(12);

        // A world older than the record: the report ends with a note, and no statistics.
        settings.CreationFormatVersion = "1.20";
        // The statistics still hold 1234 dug blocks, so their row is missing only because of the
        // world's version. The note must be the last row, which is why it is compared with back().
        GameMenuDialog old(*playerComponent);
        rows = ReportRows(old);
        EXPECT_EQ(rows.back(), TextTable::Get("GameMenu.NoRecordNote"));
        EXPECT_FALSE(HasRow(rows, Row("BlocksDug", "1,234")));
        settings.CreationFormatVersion = "";
        // ReportRows takes a reference that can be changed, and a temporary dialog cannot be
        // passed to it directly. The object behind the unique_ptr can, and it lives until the
        // whole expression has been evaluated.
        EXPECT_EQ(ReportRows(*std::make_unique<GameMenuDialog>(*playerComponent)).back(),
                  TextTable::Get("GameMenu.NoRecordNote"))
            << "an unknown version counts as the oldest";
    }

    TEST_F(InventorySdlTest, TheGameMenuAdvisesOnceARunFromTheMeasuredFrameTime)
    {
        // The test changes both settings for each case, and they are shared by the whole program,
        // so their values are kept here and put back at the end.
        int range = SettingsManager::VisibilityRange();
        int quality = SettingsManager::ResolutionMode();
        // The advice is given once a run, and an earlier test may have used it up. Without this
        // reset the table below could find no advice at all.
        GameMenuDialog::AdviceGiven(false);
        struct Case
        {
            float Milliseconds;
            int Range;
            int Quality;
            std::optional<std::string> Advice;
        };
        // The rows run in this order with no reset between them. At 24 ms the fast advice comes
        // only with the range at 64 and the quality at 2; at 51 ms the slow advice comes at a
        // range of 64 but not of 32, and 50 ms gives nothing. The slow advice still follows the
        // fast one, and the last row gets none after both.
        for (const Case& c : std::vector<Case>{{24.0f, 128, 2, std::nullopt},
                                               {24.0f, 64, 2, "FastAdvice"},
                                               {24.0f, 64, 0, std::nullopt},
                                               {50.0f, 64, 2, std::nullopt},
                                               {51.0f, 32, 1, std::nullopt},
                                               {51.0f, 64, 1, "SlowAdvice"},
                                               {60.0f, 128, 2, std::nullopt}})
        {
            SettingsManager::VisibilityRange(c.Range);
            SettingsManager::ResolutionMode(c.Quality);
            // The table is in milliseconds and GiveAdvice takes seconds, so 24 becomes 0.024. The
            // settings have to be written before the call, since the row's outcome depends on them
            // as well as on the time.
            EXPECT_EQ(GameMenuDialog::GiveAdvice(c.Milliseconds / 1000.0f, view->GuiWidget()), c.Advice)
                << c.Milliseconds << " ms, range " << c.Range << ", quality " << c.Quality;
            // The advice given is a message over the view.
            ASSERT_EQ(DialogManager::Dialogs().Count(), c.Advice ? 1 : 0);
            if (!c.Advice)
                continue;
            auto* message = dynamic_cast<MessageDialog*>(DialogManager::Dialogs()[0].get());
            ASSERT_NE(message, nullptr);
            Frames(12);
            Picture("game_menu_" + *c.Advice + ".png");
            // The message is taken away before the next row, which asserts an exact number of
            // dialogs. The frames after it let the dialog finish closing.
            DialogManager::HideAllDialogs();
            Frames(12);
        }
        // No measured time yet means no advice. The two calls after it use a very short and a long
        // frame time, and both must stay silent because the advice of this run has been given.
        EXPECT_EQ(GameMenuDialog::GiveAdvice(std::nullopt, view->GuiWidget()), std::nullopt);
        EXPECT_EQ(GameMenuDialog::GiveAdvice(0.010f, view->GuiWidget()), std::nullopt) << "once a run";
        EXPECT_EQ(GameMenuDialog::GiveAdvice(0.070f, view->GuiWidget()), std::nullopt);
        // The menus of the tests after this one stand alone, whatever frame times a game before measured.
        GameMenuDialog::AdviceGiven(true);
        SettingsManager::VisibilityRange(range);
        SettingsManager::ResolutionMode(quality);
    }

    TEST_F(InventorySdlTest, ReturnClosesAMessageOfOneButtonAndNotOneOfTwo)
    {
        // Both boxes report to the same list, so it shows which button was answered and also how
        // often. An answer given twice would make the comparison fail.
        std::vector<MessageDialogButton> answers;
        auto answer = [&answers](MessageDialogButton button) { answers.push_back(button); };
        // The empty text for the second button makes this a box of one button. Return can then
        // stand for that button, and the answer recorded is Button1, just as with a click.
        auto one = std::make_shared<MessageDialog>("Saved", "The world is saved.", "OK", "", answer);
        DialogManager::ShowDialog(view->GuiWidget(), one);
        Frames(12);
        Key(SDL_SCANCODE_RETURN);
        Frames(12);
        EXPECT_EQ(DialogManager::Dialogs().Count(), 0) << "Return closes the box of one button";
        EXPECT_EQ(answers, std::vector<MessageDialogButton>{MessageDialogButton::Button1});

        auto two = std::make_shared<MessageDialog>("Delete", "Delete the world?", "Yes", "No", answer);
        DialogManager::ShowDialog(view->GuiWidget(), two);
        Frames(12);
        Key(SDL_SCANCODE_RETURN);
        Frames(12);
        EXPECT_EQ(DialogManager::Dialogs().Count(), 1) << "a question of two answers waits for one";
        // In a box of two buttons Escape stands for the second one. The list keeps the answer of
        // the first box, so it now holds Button1 and Button2, and nothing in between shows that
        // Return gave no answer here.
        Key(SDL_SCANCODE_ESCAPE);
        Frames(12);
        EXPECT_EQ(DialogManager::Dialogs().Count(), 0);
        EXPECT_EQ(answers,
                  (std::vector<MessageDialogButton>{MessageDialogButton::Button1, MessageDialogButton::Button2}));
    }

    TEST_F(InventorySdlTest, GameMenuDistancesShowInMetresBelowAKilometre)
    {
        // The switch of units lies exactly at 1000: 999 is still written in whole metres, and 1000
        // already in kilometres with one decimal.
        EXPECT_EQ(GameMenuDialog::FormatDistance(0.0), "0 m");
        EXPECT_EQ(GameMenuDialog::FormatDistance(999.0), "999 m");
        EXPECT_EQ(GameMenuDialog::FormatDistance(1000.0), "1.0 km");
        EXPECT_EQ(GameMenuDialog::FormatDistance(1500.0), "1.5 km");
    }

    TEST_F(InventorySdlTest, GEditsTheTargetedGateAndOtherwiseTheHeldOne)
    {
        constexpr int Gate = CircuitSetting::Content;
        // A gate with the setting s lying on the floor a few steps ahead, the camera looking down at it.
        auto gateValue = [](int setting) { return CellValue::Make(Gate, 0, (4 << 2) | (setting << 5)); };
        Terrain& terrain = *world->FindSubsystem<TerrainSubsystem>(true)->Terrain();
        // The setting sits above the lowest five bits of the data. For 37 that gives (4 << 2) |
        // (37 << 5) = 16 + 1184 = 1200, and for the held gate's 9 it gives 16 + 288 = 304. The two
        // settings differ so that the dialog's value tells which gate was opened.
        terrain.WriteCellUnchecked(8, 65, 5, gateValue(37));
        view->FindCamera<FrozenCamera>(true)->SetupView(eye, Vector3(0, -5, -3), Vector3(0, 1, 0));
        // Asking for 100 clears whatever the slot holds. Slot 0 is the held one from the fixture's
        // template, so the gate added here is the one in the player's hand.
        inventory->RemoveSlotItems(0, 100);
        inventory->AddSlotItems(0, gateValue(9), 1);
        Frames(2);
        // The target is found while frames run, so it is read after them. The optional has to hold
        // a value before the cell is read, and the height and the depth are compared with the cell
        // written above.
        std::optional<TerrainRaycastHit> target = gui->TargetedCell();
        ASSERT_TRUE(target.has_value());
        EXPECT_EQ(target->CellFace.Y, 65);
        EXPECT_EQ(target->CellFace.Z, 5);
        EXPECT_TRUE(gui->EditButton()->IsVisible());

        // Gives the setting dialog only when it is the single one open. No dialog, several, or one
        // of another kind give null, so the assertions on the result also catch a dialog left over
        // from the step before.
        auto settingDialog = []() -> SettingDialog*
        {
            return DialogManager::Dialogs().Count() == 1
                       ? dynamic_cast<SettingDialog*>(DialogManager::Dialogs()[0].get())
                       : nullptr;
        };
        Key(SDL_SCANCODE_G);
        Frames(12);
        SettingDialog* dialog = settingDialog();
        ASSERT_NE(dialog, nullptr) << "G opens the placed gate's setting";
        EXPECT_EQ(dialog->Value(), 37) << "the placed gate comes before the held one";
        Picture("edit_placed_gate.png");
        // The dialog is put away before the world changes, since the next step needs the helper to
        // find exactly one dialog again.
        DialogManager::HideAllDialogs();
        Frames(12);

        // Looking at the stone floor, which cannot be edited: the held gate is edited.
        terrain.WriteCellUnchecked(8, 65, 5, 0);
        Frames(2);
        // With the gate's cell cleared the camera looks at the floor, which does not count as a
        // target for editing. The held gate takes over, so the same key now shows the setting 9.
        EXPECT_FALSE(gui->TargetedCell().has_value());
        Key(SDL_SCANCODE_G);
        Frames(2);
        dialog = settingDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->Value(), 9);
        DialogManager::HideAllDialogs();
        Frames(12);

        // Neither: nothing opens, and the crouch button keeps its place.
        inventory->RemoveSlotItems(0, 100);
        // With the slot emptied as well, neither source of an editable thing is left. The button
        // has to be hidden, and the key must open nothing.
        Frames(2);
        EXPECT_FALSE(gui->EditButton()->IsVisible());
        Key(SDL_SCANCODE_G);
        Frames(2);
        EXPECT_EQ(DialogManager::Dialogs().Count(), 0);
    }

    // A pail's opening shows what it holds: the fill's colour in a full one, and in an empty one its dark
    // inside, not the tin of its walls as if full of it.
    TEST_F(InventorySdlTest, AnEmptyPailLooksEmptyAndAFullOneShowsItsFill)
    {
        interfaceScale = true;
        SetWindowSize(1280, 720);
        namespace C = Contents;
        // The order of this list decides everything below: entry i goes to slot 10 + i, is shown
        // as backpack tile i and is measured by opening(i).
        const int pails[] = {C::EmptyPail, C::PailOfWater, C::PailOfMagma, C::PailOfMilk};
        for (int i = 0; i < 4; ++i)
            inventory->AddSlotItems(10 + i, CellValue::Make(pails[i], 0, 0), 1);
        Key(SDL_SCANCODE_E);
        FinishTransition();
        auto* panel = dynamic_cast<CraftingTablePanelWidget*>(gui->ModalPanelWidget());
        ASSERT_NE(panel, nullptr);
        Frames(3);
        Picture("pails.png");
        // The mean colour of the middle of the opening, a little above the tile's centre.
        auto opening = [&](int tile)
        {
            ItemSlotWidget& slot = Tile(panel->PlayerGrid(), tile);
            // The point is given as a share of the tile's size and then converted to the screen,
            // so it stays in the pail's opening at any scale of the interface. It lies in the
            // middle across and at 36% of the height from the top.
            Vector2 at = slot.WidgetToScreen(Vector2(0.5f, 0.36f) * slot.ActualSize());
            int r = 0, g = 0, b = 0, n = 0;
            // The patch is 25 pixels wide and 9 high, 225 in all. The counter n goes up with x in
            // the inner loop, so the mean stays right if the size of the patch is changed.
            for (int y = static_cast<int>(at.Y) - 4; y <= static_cast<int>(at.Y) + 4; ++y)
                for (int x = static_cast<int>(at.X) - 12; x <= static_cast<int>(at.X) + 12; ++x, ++n)
                {
                    Engine::Color c = lastPicture->GetPixel(x, y);
                    r += c.R(), g += c.G(), b += c.B();
                }
            return Vector3(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b)) / static_cast<float>(n);
        };
        // The tiles are measured from the picture saved above, so Picture has to come first.
        Vector3 empty = opening(0), water = opening(1), magma = opening(2), milk = opening(3);
        // Dark, and without the green of the tin that the walls show.
        EXPECT_LT(empty.X + empty.Y + empty.Z, 3.0f * 70.0f) << empty.X << ", " << empty.Y << ", " << empty.Z;
        EXPECT_LT(empty.Y - empty.X, 15.0f) << "the tin's green: " << empty.X << ", " << empty.Y << ", " << empty.Z;
        // The fills are told apart by the difference between two channels and not by fixed
        // colours, so the light on the icons may vary a little. The milk needs a sum above 450,
        // more than twice the 210 that the empty pail has to stay below.
        EXPECT_GT(water.Z, water.X + 40.0f) << "blue water";
        EXPECT_GT(magma.X, magma.Z + 60.0f) << "glowing magma";
        EXPECT_GT(milk.X + milk.Y + milk.Z, 3.0f * 150.0f) << "pale milk";
    }
} // namespace InventorySdlTests
