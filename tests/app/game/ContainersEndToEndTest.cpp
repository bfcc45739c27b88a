// Chests and furnaces in a whole game, offscreen, driven only through SDL's event queue as a player
// with a mouse and a keyboard would drive it, in one creative world of flat terrain made through the
// world creation screen. A chest set on the grass is opened with the right button; granite and iron
// ore are dragged from the quick-access bar into it and the ore is dragged out again; the world is
// left through the game menu and opened again from the world list, and the granite is still in the
// chest, whose panel opens again. A furnace set beside it gets iron ore and a plank of fuel dragged
// in, burns with flames rising in its panel, and smelts the ore into an iron ingot, which is dragged
// out onto the bar.
//
// Every frame lasts 1/60 s for the game and the game clock runs at that fixed step, so the smelting
// and the mouse's turns come out the same however slowly the frames come; the waits in which only the
// game's time passes (the smelting, the world opening again) take frames of 0.1 s, the longest step
// the game clock takes.
#include "engine/math/Vector3.h"
#include "entity/Entity.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/Contents.h"
#include "game/components/BlockEntityComponent.h"
#include "game/components/inventories/FurnaceInventory.h"
#include "game/components/inventories/SlotInventory.h"
#include "game/subsystems/blocks/BlockEntitiesSubsystem.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/ui/inventory/ContainerPanelWidget.h"
#include "game/ui/controls/FlameWidget.h"
#include "game/ui/inventory/FireEffect.h"
#include "game/ui/inventory/FurnaceWidget.h"
#include "tests/app/game/CreativeDriver.h"
#include "tests/app/game/GameDriver.h"
#include "tests/support/TempFolder.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ContainersEndToEndTests
{
    using namespace Game;
    using namespace GameTests;
    using namespace GameTests::Creative;
    using Engine::Vector3;

    namespace
    {
        int Content(int x, int y, int z)
        {
            return CellValue::Content(Cell(x, y, z));
        }

        template <typename T> T& Subsystem()
        {
            return *GameSession::Container()->FindSubsystem<T>(true);
        }

        Vector3 CellPoint(int x, int y, int z, Vector3 offset)
        {
            return Vector3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)) + offset;
        }

        // The inventory of type T of the block entity at the cell, if any.
        template <typename T> T* BlockInventory(int x, int y, int z)
        {
            BlockEntityComponent* block = Subsystem<BlockEntitiesSubsystem>().GetBlockEntity(x, y, z);
            return block != nullptr ? block->Entity()->FindComponent<T>() : nullptr;
        }

        ContainerPanelWidget* ChestPanel()
        {
            return Gui() ? dynamic_cast<ContainerPanelWidget*>(Gui()->ModalPanelWidget()) : nullptr;
        }

        FurnaceWidget* FurnacePanel()
        {
            return Gui() ? dynamic_cast<FurnaceWidget*>(Gui()->ModalPanelWidget()) : nullptr;
        }

        WidgetBase* Tile(GridPanelWidget& grid, int index)
        {
            return grid.Children().Count() > index ? grid.Children()[index] : nullptr;
        }

        // The step that presses E until no panel is open.
        void AddClosePanel(std::vector<Step>& script, const std::string& name)
        {
            AddPressUntil(
                script, name, SDL_SCANCODE_E, [] { return Gui()->ModalPanelWidget() == nullptr; }, 120);
        }
    } // namespace

    static void PlayContainersScript();

    TEST(ContainersEndToEndTest, KeepsItemsInAChestThroughSavingAndSmeltsOreInAFurnace)
    {
        ExpectPlayEndsCleanly(&PlayContainersScript);
    }

    static void PlayContainersScript()
    {
        Tests::TempFolder data;
        ASSERT_EQ(setenv("XDG_DATA_HOME", data.Path().c_str(), 1), 0);
        WriteSettings(data.Path(), 48);

        std::vector<Step> script;
        std::string failure;
        // The seed of a world with dry land ahead of the player.
        AddMakeFlatCreativeWorld(script, "doors");

        int S = 0, x0 = 0, z0 = 0;
        AddStandOnGrass(script, S, x0, z0, -3, 4);

        enum Slot
        {
            ChestSlot,
            FurnaceSlot,
            OreSlot,
            PlanksSlot,
            GraniteSlot,
            TakenOreSlot,
            IngotSlot
        };
        auto values = std::make_shared<std::vector<int>>();
        AddTakeBlocks(script, {"ChestBlock", "FurnaceBlock", "IronOreBlock", "PlanksBlock", "GraniteBlock"}, values);
        auto turn = std::make_shared<MouseTurn>();
        auto value = [values](Slot slot) { return (*values)[static_cast<size_t>(slot)]; };

        // Sets the block of the slot on the ground at (x0 + dx, S - 1, z0 + dz).
        auto placeOnGround = [&](const std::string& what, Slot slot, int dx, int dz, int content)
        {
            AddSelectSlot(script, slot);
            AddAim(
                script, "aim at the ground for the " + what, turn,
                [&, dx, dz] { return CellPoint(x0 + dx, S, z0 + dz, Vector3(0.5f, 0.0f, 0.5f)); },
                [&, dx, dz](const TerrainRaycastHit& hit)
                {
                    return hit.CellFace.X == x0 + dx && hit.CellFace.Y == S - 1 && hit.CellFace.Z == z0 + dz &&
                           hit.CellFace.Face == 4;
                });
            AddRightClickUntil(script, "set the " + what + " down",
                               [&, dx, dz, content] { return Content(x0 + dx, S, z0 + dz) == content; });
        };
        // Opens the block at (x0 + dx, S, z0 + dz) with the right button until open answers true.
        auto openBlock = [&](const std::string& what, int dx, int dz, std::function<bool()> open)
        {
            AddAim(
                script, "aim at the " + what, turn,
                [&, dx, dz] { return CellPoint(x0 + dx, S, z0 + dz, Vector3(0.5f, 1.0f, 0.5f)); },
                [&, dx, dz](const TerrainRaycastHit& hit)
                { return hit.CellFace.X == x0 + dx && hit.CellFace.Y == S && hit.CellFace.Z == z0 + dz; });
            AddRightClickUntil(script, "open the " + what, open);
            AddWait(script, "the " + what + "'s panel settles", 30);
        };

        const int chestX = 2, chestZ = 2;
        auto chest = [&] { return BlockInventory<PlainSlotInventory>(x0 + chestX, S, z0 + chestZ); };
        placeOnGround("chest", ChestSlot, chestX, chestZ, Game::Contents::Chest);
        script.push_back({"the chest has its entity", 1,
                          [&]
                          {
                              EXPECT_NE(chest(), nullptr);
                              return true;
                          }});
        openBlock("chest", chestX, chestZ, [] { return ChestPanel() != nullptr; });

        // Granite and ore dragged in; the ore dragged out again onto an empty tile of the bar.
        AddDragUntil(
            script, "drag the granite into the chest", [] { return static_cast<WidgetBase*>(&BarTile(GraniteSlot)); },
            [] { return ChestPanel() ? Tile(ChestPanel()->ContainerGrid(), 0) : nullptr; },
            [&] { return chest()->GetSlotCount(0) > 0 && chest()->GetSlotValue(0) == value(GraniteSlot); });
        AddDragUntil(
            script, "drag the ore into the chest", [] { return static_cast<WidgetBase*>(&BarTile(OreSlot)); },
            [] { return ChestPanel() ? Tile(ChestPanel()->ContainerGrid(), 5) : nullptr; },
            [&] { return chest()->GetSlotCount(5) > 0 && chest()->GetSlotValue(5) == value(OreSlot); });
        AddPicture(script, "e2e_chest_panel.png");
        AddDragUntil(
            script, "drag the ore out of the chest",
            [] { return ChestPanel() ? Tile(ChestPanel()->ContainerGrid(), 5) : nullptr; },
            [] { return static_cast<WidgetBase*>(&BarTile(TakenOreSlot)); },
            [&] { return chest()->GetSlotCount(5) == 0 && Inventory().GetSlotValue(TakenOreSlot) == value(OreSlot); });
        auto granites = std::make_shared<int>(0);
        script.push_back({"the chest holds the granite alone", 1,
                          [&, granites]
                          {
                              *granites = chest()->GetSlotCount(0);
                              EXPECT_GT(*granites, 0);
                              for (int slot = 1; slot < chest()->SlotsCount(); ++slot)
                                  EXPECT_EQ(chest()->GetSlotCount(slot), 0) << slot;
                              return true;
                          }});
        AddClosePanel(script, "close the chest");

        // Left through the game menu, which saves the world, and opened again.
        script.push_back({"the game menu with Escape", 1,
                          []
                          {
                              PushKey(SDL_SCANCODE_ESCAPE);
                              return true;
                          }});
        AddQuitThroughGameMenu(script);
        AddToWorldList(script);
        AddOpenOnlyWorld(script);
        // The world opens again and the player waits to be let in (at least two seconds of the game
        // while the land comes back), at the longest frames the game clock takes.
        script.push_back({"the player is in the world again", 1000, Playing, 0.1f});
        script.push_back({"the chunks around are drawn again", 20000, ChunksSettled});
        script.push_back({"the chest and its granite are still there", 1,
                          [&, granites]
                          {
                              EXPECT_EQ(Content(x0 + chestX, S, z0 + chestZ), Game::Contents::Chest);
                              PlainSlotInventory* reopened = chest();
                              EXPECT_NE(reopened, nullptr);
                              if (reopened != nullptr)
                              {
                                  EXPECT_EQ(reopened->GetSlotValue(0), value(GraniteSlot));
                                  EXPECT_EQ(reopened->GetSlotCount(0), *granites);
                                  EXPECT_EQ(reopened->GetSlotCount(5), 0);
                              }
                              return true;
                          }});
        // The view may come back turned otherwise: the turn of the mouse is measured again.
        script.push_back({"measure the mouse again", 1,
                          [turn]
                          {
                              *turn = MouseTurn();
                              return true;
                          }});
        openBlock("chest again", chestX, chestZ,
                  [] { return ChestPanel() != nullptr && Tile(ChestPanel()->ContainerGrid(), 0) != nullptr; });
        AddPicture(script, "e2e_chest_reopened.png");
        AddClosePanel(script, "close the chest again");

        // A furnace beside it, fed with ore and a plank, smelts the ore into an ingot.
        const int furnaceX = 4, furnaceZ = 2;
        auto furnace = [&] { return BlockInventory<FurnaceInventory>(x0 + furnaceX, S, z0 + furnaceZ); };
        placeOnGround("furnace", FurnaceSlot, furnaceX, furnaceZ, Game::Contents::Furnace);
        openBlock("furnace", furnaceX, furnaceZ, [] { return FurnacePanel() != nullptr; });
        AddDragUntil(
            script, "drag the ore into the furnace", [] { return static_cast<WidgetBase*>(&BarTile(OreSlot)); },
            [] { return FurnacePanel() ? Tile(FurnacePanel()->BlockGrid(), 0) : nullptr; },
            [&] { return furnace()->GetSlotCount(0) > 0 && furnace()->GetSlotValue(0) == value(OreSlot); });
        AddDragUntil(
            script, "drag a plank onto the fuel tile", [] { return static_cast<WidgetBase*>(&BarTile(PlanksSlot)); },
            [] { return FurnacePanel() ? static_cast<WidgetBase*>(&FurnacePanel()->FuelSlot()) : nullptr; },
            [&] { return furnace()->HeatLevel() > 0.0f || furnace()->GetSlotCount(furnace()->FuelSlotIndex()) > 0; });
        script.push_back({"the furnace burns", 60,
                          [&] { return Content(x0 + furnaceX, S, z0 + furnaceZ) == Game::Contents::LitFurnace; }});
        // Three seconds of the game, at the longest frames the game clock takes.
        AddWait(script, "the smelting gets under way", 30);
        script.back().GameFrameSeconds = 0.1f;
        script.push_back({"flames rise in the burning furnace's panel, 24 a second", 60,
                          []
                          {
                              return FurnacePanel() && FurnacePanel()->Flames().FlameIntensity() == 24.0f &&
                                     !FurnacePanel()->Flames().Flames().Particles().empty();
                          }});
        AddPicture(script, "e2e_furnace_burning.png");
        // Known once the game has started.
        auto ingot = [] { return BlockRegistry::FindByName("GreyTintedModelItemBlock", true)->BlockIndex; };
        // The smelting takes its game time, at the longest frames the game clock takes.
        script.push_back({"the ore is smelted into an iron ingot", 150,
                          [&, ingot]
                          {
                              FurnaceInventory* f = furnace();
                              return f->GetSlotCount(f->ResultSlotIndex()) > 0 &&
                                     CellValue::Content(f->GetSlotValue(f->ResultSlotIndex())) == ingot();
                          },
                          0.1f});
        AddPicture(script, "e2e_furnace_smelted.png");
        AddDragUntil(
            script, "drag the ingot onto the bar",
            [] { return FurnacePanel() ? static_cast<WidgetBase*>(&FurnacePanel()->ResultSlot()) : nullptr; },
            [] { return static_cast<WidgetBase*>(&BarTile(IngotSlot)); },
            [ingot] { return CellValue::Content(Inventory().GetSlotValue(IngotSlot)) == ingot(); });
        AddClosePanel(script, "close the furnace");

        script.push_back({"the game menu with Escape to leave", 1,
                          []
                          {
                              PushKey(SDL_SCANCODE_ESCAPE);
                              return true;
                          }});
        AddQuitThroughGameMenu(script);
        script.push_back({"the title menu after quitting", 3000, [] { return IdleTitleMenu() != nullptr; }});

        size_t current = 0;
        // The clock keeps a fixed step for one update only: it is set again before every frame.
        int frames = RunScript(script, failure, current,
                               []
                               {
                                   if (GameSession::Container())
                                       GameSession::Container()->FindSubsystem<GameClockSubsystem>(true)->FixedTimeStep(
                                           ScriptFrameSeconds());
                               });
        EXPECT_EQ(failure, "") << "after " << frames << " frames";
        EXPECT_EQ(current, script.size());
    }
} // namespace ContainersEndToEndTests
