// A new player's first hour in a whole game, offscreen, driven only through SDL's event queue as a
// player with a mouse and a keyboard would drive it: a world of flat terrain in the normal mode made
// through the world creation screen. The newcomer arrives from the sea with nothing but the ship's
// biscuit and the clothes on its back. Held to the ground, the biscuit is refused with the way to eat
// it; granite punched by hand breaks to nothing, and the player is told where the first stone comes
// from. The player punches two logs of oak, digs gravel, clay and sand by hand, and in the
// inventory's grid makes planks of the logs, pebbles of the gravel, cobblestones of the pebbles,
// bricks of clay and sand, sticks and a crafting table; on the table a stone pick and a furnace. The
// pick brings out the iron ore that a hand could not, and the furnace smelts it over a plank. The
// player eats the biscuit by dropping it on its figure in the clothing panel, is told to come closer
// when it clicks at a grey prowler four cells off, strikes it at the shoulder from two (the player's
// record counts the blow), digs itself a shaft two deep, is told at its bottom to jump and place the
// block at the top of the jump, and climbs out by doing so.
//
// The test does the setting up through the game's own objects: the cells of the scene around where
// the player lands (the ground, the logs, the stone, the gravel, clay and sand, the ore), the hour,
// the player's hunger, and the prowler, which it keeps from walking or turning while it is struck;
// it keeps every other creature and the rain out of the game. Every frame lasts 1/60 s for the game
// and the game clock runs at that step, but six times as fast while a cell is dug and while the
// furnace smelts, so the same events make the same game on any machine. Pictures of each step are
// saved beside the test program (e2e_firststone_*.png).
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "entity/TemplateObject.h"
#include "entity/TemplateTypeSet.h"
#include "entity/ValueTree.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/Contents.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/body/BodyMotionComponent.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/creatures/SpawnComponent.h"
#include "game/components/inventories/FurnaceInventory.h"
#include "game/components/inventories/LayeredSlotsInventory.h"
#include "game/components/player/MinerComponent.h"
#include "game/components/player/VitalStatsComponent.h"
#include "game/shell/TextTable.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/sky/TimeOfDaySubsystem.h"
#include "game/subsystems/world/DroppedItemSubsystem.h"
#include "game/subsystems/world/PlayerStatisticsStore.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/ui/controls/MessageStackWidget.h"
#include "game/ui/controls/ValueBarWidget.h"
#include "game/ui/inventory/ClothingPanelWidget.h"
#include "tests/app/game/CreativeDriver.h"
#include "tests/app/game/GameDriver.h"
#include "tests/app/game/SurvivalDriver.h"
#include "tests/support/TempFolder.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace FirstStoneEndToEndTests
{
    using namespace Game;
    using namespace GameTests;
    using namespace GameTests::Creative;
    using Engine::Vector2;
    using Engine::Vector3;

    namespace
    {
        // The game clock's step while a cell is dug or the furnace smelts: six times the frame.
        bool fastClock = false;
        // The one creature the game keeps, once the test has put it down.
        const Entities::Entity* keptCreature = nullptr;

        // Whether a small message on the screen begins as the named text does before its first "{".
        bool Told(const char* textName)
        {
            const std::string text = TextTable::Get(textName);
            const std::string start = text.substr(0, text.find('{'));
            for (const std::string& shown : Gui()->MessageWidget()->Texts())
                if (shown.rfind(start, 0) == 0)
                    return true;
            return false;
        }

        // The first slot of the player's inventory that holds the content, or -1.
        int SlotOf(int content)
        {
            InventorySlots& inventory = Inventory();
            for (int slot = 0; slot < inventory.SlotsCount(); ++slot)
                if (inventory.GetSlotCount(slot) > 0 && CellValue::Content(inventory.GetSlotValue(slot)) == content)
                    return slot;
            return -1;
        }

        // The tile that shows the inventory slot while a panel is open: the quick-access bar, or the
        // open crafting panel's or furnace's grid of the backpack.
        WidgetBase* SlotTile(int slot)
        {
            if (slot < 0)
                return nullptr;
            if (slot < 10)
                return &BarTile(slot);
            if (CraftingPanel())
                return GridTile(CraftingPanel()->PlayerGrid(), slot - 10);
            return OpenFurnace() ? GridTile(OpenFurnace()->InventoryGrid(), slot - 10) : nullptr;
        }

        // A point on the top of the cell the player stands on, ahead of the feet along the way the
        // player looks: where the eyes look down at it (the view turns down to a little short of
        // straight down).
        Vector3 UnderTheFeet()
        {
            Vector3 d = FirstView()->ActiveCamera()->ViewDirection();
            Vector3 ahead = Vector3::Normalize(Vector3(d.X, 0.0f, d.Z));
            Vector3 p = Body().Position();
            Vector3 middle(std::floor(p.X) + 0.5f, std::floor(p.Y) - 0.02f, std::floor(p.Z) + 0.5f);
            return middle + 0.38f * ahead;
        }

        // A quick drag from one tile to another with the button given (the left one moves the whole
        // stack, the right one a single item), made again every 14 frames until done answers true.
        void AddMove(std::vector<Step>& script, const std::string& name, std::function<WidgetBase*()> from,
                     std::function<WidgetBase*()> to, Uint8 button, std::function<bool()> done)
        {
            AddDragUntil(script, name, std::move(from), std::move(to), std::move(done), button, 6, 14);
        }
    } // namespace

    static void PlayFirstStoneScript();

    TEST(FirstStoneEndToEndTest, FromBareHandsToAFurnaceAPickAMealABlowAndOutOfAShaft)
    {
        ExpectPlayEndsCleanly(&PlayFirstStoneScript);
    }

    static void PlayFirstStoneScript()
    {
        Tests::TempFolder data;
        ASSERT_EQ(setenv("XDG_DATA_HOME", data.Path().c_str(), 1), 0);
        WriteSettings(data.Path(), 32);

        std::vector<Step> script;
        std::string failure;
        auto turn = std::make_shared<MouseTurn>();
        AddMakeFlatWorld(script, "doors", GameMode::Normal,
                         [](std::vector<Step>& steps)
                         {
                             steps.push_back({"the arrival begins", 1200, [] { return ArrivalPlaying(); }});
                             AddPicture(steps, "e2e_firststone_arrival.png");
                         });
        // Where the player comes down: S the height of the cell its feet are in, (x0, z0) its column.
        int S = 0, x0 = 0, z0 = 0;
        AddComeToRest(script, S, x0, z0);
        // Nothing but the biscuit in hand, and clothes on.
        script.push_back({"only the starting items", 1,
                          []
                          {
                              InventorySlots& inventory = Inventory();
                              for (int slot = 0; slot < inventory.SlotsCount(); ++slot)
                                  EXPECT_EQ(inventory.GetSlotCount(slot), slot == 0 ? 1 : 0) << slot;
                              EXPECT_EQ(CellValue::Content(inventory.GetSlotValue(0)), Contents::StartingItem);
                              EXPECT_GT(FirstPlayer()->Clothing()->Insulation(), 0.2f);
                              return true;
                          }});
        AddPicture(script, "e2e_firststone_landed.png");

        // The scene, on bare earth around the player (at S - 3 .. S - 1, the air above), in the cells
        // beside its own: two logs of oak towards +x, granite with iron ore over it towards -x, a column
        // of four gravel towards +z and one towards -z, three clay towards +x +z and three sand towards
        // +x -z. Morning light; a little hungry.
        auto cell = [&](int dx, int y, int dz) { return Cell(x0 + dx, y, z0 + dz); };
        auto content = [&](int dx, int y, int dz) { return CellValue::Content(cell(dx, y, dz)); };
        script.push_back({"the scene", 1,
                          [&]
                          {
                              TerrainSubsystem& terrain = *LoadedTerrain();
                              auto set = [&](int dx, int y, int dz, int value)
                              { terrain.ChangeCell(x0 + dx, y, z0 + dz, CellValue::Make(value, 0, 0)); };
                              for (int dx = -4; dx <= 4; ++dx)
                                  for (int dz = -4; dz <= 4; ++dz)
                                  {
                                      for (int y = S - 3; y < S; ++y)
                                          set(dx, y, dz, Contents::Dirt);
                                      for (int y = S; y <= S + 4; ++y)
                                          set(dx, y, dz, 0);
                                  }
                              set(1, S, 0, Contents::OakWood);
                              set(1, S + 1, 0, Contents::OakWood);
                              set(-1, S, 0, Contents::Granite);
                              set(-1, S + 1, 0, Contents::IronOre);
                              for (int y = S; y < S + 4; ++y)
                              {
                                  set(0, y, 1, Contents::Gravel);
                                  set(0, y, -1, Contents::Gravel);
                              }
                              for (int y = S; y < S + 3; ++y)
                              {
                                  set(1, y, 1, Contents::Clay);
                                  set(1, y, -1, Contents::Sand);
                              }
                              auto& timeOfDay = *GameSession::Container()->FindSubsystem<TimeOfDaySubsystem>(true);
                              float shift = timeOfDay.DayStart() + 0.1f - timeOfDay.TimeOfDay();
                              timeOfDay.TimeOfDayOffset(timeOfDay.TimeOfDayOffset() + shift - std::floor(shift));
                              FirstPlayer()->VitalStats()->Food(0.5f);
                              // What a dug cell drops is tossed a little to the side, by the dropped
                              // items' own random numbers, which the order that the game and its threads
                              // made their generators in seeds: a toss from a cell across the corner can
                              // carry its item out of the player's reach.
                              GameSession::Container()->FindSubsystem<DroppedItemSubsystem>(true)->Random().Seed(65);
                              return true;
                          }});
        AddWait(script, "the scene is drawn", 10);
        AddPicture(script, "e2e_firststone_scene.png");

        // Aims at the middle of the cell's face towards the player (at the height within it given).
        auto aimAt = [&, turn](const std::string& what, int dx, std::function<int()> y, int dz, float height = 0.5f)
        {
            AddAim(
                script, "aim at the " + what, turn,
                [&, dx, dz, y, height]
                {
                    Vector3 middle(static_cast<float>(x0 + dx) + 0.5f, static_cast<float>(y()) + height,
                                   static_cast<float>(z0 + dz) + 0.5f);
                    // On the face on the player's side of the cell beside it.
                    return middle -
                           0.45f * Vector3::Normalize(Vector3(static_cast<float>(dx), 0.0f, static_cast<float>(dz)));
                },
                [&, dx, dz, y](const TerrainRaycastHit& hit)
                { return hit.CellFace.X == x0 + dx && hit.CellFace.Y == y() && hit.CellFace.Z == z0 + dz; });
        };
        auto at = [&](int dy) { return std::function<int()>([&S, dy] { return S + dy; }); };
        // Holds the left button on the aimed cell until it is gone, then lets go.
        auto dig = [&](const std::string& what, int dx, std::function<int()> y, int dz)
        {
            script.push_back({"dig the " + what, 900,
                              [&, dx, dz, y, started = std::make_shared<bool>(false)]
                              {
                                  if (!*started)
                                  {
                                      *started = true;
                                      fastClock = true;
                                      PushMouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
                                      return false;
                                  }
                                  if (content(dx, y(), dz) != Contents::Air)
                                      return false;
                                  fastClock = false;
                                  PushMouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
                                  return true;
                              }});
        };
        auto aimAndDig = [&](const std::string& what, int dx, std::function<int()> y, int dz, float height = 0.5f)
        {
            aimAt(what, dx, y, dz, height);
            dig(what, dx, y, dz);
        };

        // The biscuit held to the ground is no block: the refusal says how it is eaten.
        AddSelectSlot(script, 0);
        AddAim(
            script, "look down at the ground", turn, [] { return UnderTheFeet(); },
            [&](const TerrainRaycastHit& hit) { return hit.CellFace.Y == S - 1 && hit.CellFace.Face == 4; });
        AddRightClickUntil(script, "the biscuit held to the ground", [] { return Told("Miner.FoodNotPlaceable"); });
        AddPicture(script, "e2e_firststone_biscuit_refused.png");
        script.push_back({"the biscuit stays in hand", 1,
                          []
                          {
                              EXPECT_EQ(Held(Contents::StartingItem), 1);
                              return true;
                          }});

        // Granite by hand: it breaks, nothing comes of it, and the player is told so and where the first
        // stone comes from.
        AddSelectSlot(script, 1);
        aimAndDig("granite", -1, at(0), 0);
        script.push_back(
            {"the granite gives nothing, and the player is told why", 120, [] { return Told("Miner.NothingByHand"); }});
        AddPicture(script, "e2e_firststone_granite_by_hand.png");
        script.push_back({"no stone in hand", 60,
                          []
                          {
                              EXPECT_EQ(Held(Contents::Granite), 0);
                              return true;
                          }});

        // Eight gravel, two logs, three clay and three sand, the cells beside the player before those
        // between them (a cell between two others is aimed at across their corner). Gravel and sand fall
        // when the cell under them goes: their columns are dug from the top.
        for (int i = 3; i >= 0; --i)
            aimAndDig("gravel " + std::to_string(4 - i), 0, at(i), 1);
        aimAndDig("lower log", 1, at(0), 0);
        aimAndDig("upper log", 1, at(1), 0);
        for (int i = 0; i < 3; ++i)
            aimAndDig("clay " + std::to_string(i + 1), 1, at(i), 1);
        for (int i = 3; i >= 0; --i)
            aimAndDig("gravel " + std::to_string(8 - i), 0, at(i), -1);
        for (int i = 2; i >= 0; --i)
            aimAndDig("sand " + std::to_string(3 - i), 1, at(i), -1);
        script.push_back({"the logs, gravel, clay and sand are held", 300,
                          []
                          {
                              return Held(Contents::OakWood) == 2 && Held(Contents::Gravel) == 8 &&
                                     Held(Contents::Clay) == 3 && Held(Contents::Sand) == 3;
                          }});
        AddPicture(script, "e2e_firststone_gathered.png");

        // In the inventory's grid of two by two.
        auto grid = [](int index) -> std::function<WidgetBase*()>
        { return [index] { return CraftingPanel() ? GridTile(CraftingPanel()->CraftingGrid(), index) : nullptr; }; };
        auto result = []
        { return CraftingPanel() ? static_cast<WidgetBase*>(&CraftingPanel()->ResultSlot()) : nullptr; };
        auto backpack = [](int index) -> std::function<WidgetBase*()>
        { return [index] { return CraftingPanel() ? GridTile(CraftingPanel()->PlayerGrid(), index) : nullptr; }; };
        auto slotOf = [](int contentIndex) -> std::function<WidgetBase*()>
        { return [contentIndex] { return SlotTile(SlotOf(contentIndex)); }; };
        // Puts the whole stack of the content onto the grid's tile.
        auto stackOnto = [&](const std::string& what, int contentIndex, int index)
        {
            AddMove(script, "the " + what + " onto tile " + std::to_string(index), slotOf(contentIndex), grid(index),
                    SDL_BUTTON_LEFT, [contentIndex] { return SlotOf(contentIndex) < 0; });
        };
        // Puts one item of the content onto the grid's tile.
        auto oneOnto = [&](const std::string& what, int contentIndex, int index)
        {
            auto before = std::make_shared<int>(-1);
            AddMove(script, "one " + what + " onto tile " + std::to_string(index), slotOf(contentIndex), grid(index),
                    SDL_BUTTON_RIGHT,
                    [contentIndex, before]
                    {
                        if (*before < 0)
                            *before = Held(contentIndex);
                        return Held(contentIndex) < *before;
                    });
        };
        // Takes the result onto the tile until the player holds the count of its content.
        auto take = [&](const std::string& what, int contentIndex, int count, std::function<WidgetBase*()> onto)
        {
            AddMove(script, "take the " + what, result, onto, SDL_BUTTON_LEFT,
                    [contentIndex, count] { return Held(contentIndex) >= count; });
        };
        AddPressUntil(
            script, "open the inventory", SDL_SCANCODE_E, [] { return CraftingPanel() != nullptr; }, 120);
        // A take from the result tile takes all the grid makes at once.
        stackOnto("logs", Contents::OakWood, 0);
        take("planks", Contents::Planks, 8, backpack(0));
        // Pebbles two gravel at a time, into four stacks of eight.
        for (int i = 0; i < 4; ++i)
        {
            oneOnto("gravel", Contents::Gravel, 0);
            oneOnto("gravel", Contents::Gravel, 0);
            take("pebbles", Contents::Pebble, 8 * (i + 1), backpack(1 + i));
        }
        AddPicture(script, "e2e_firststone_pebbles.png");
        for (int i = 0; i < 4; ++i)
            AddMove(script, "pebbles onto tile " + std::to_string(i), backpack(1 + i), grid(i), SDL_BUTTON_LEFT,
                    [i] { return Inventory().GetSlotCount(11 + i) == 0; });
        script.push_back(
            {"four pebbles make a cobblestone", 30, [] { return ResultContent() == Contents::Cobblestone; }});
        AddPicture(script, "e2e_firststone_cobblestone_recipe.png");
        take("cobblestones", Contents::Cobblestone, 8, backpack(5));
        stackOnto("clay", Contents::Clay, 0);
        stackOnto("sand", Contents::Sand, 1);
        take("bricks", Contents::Bricks, 3, backpack(6));
        oneOnto("plank", Contents::Planks, 0);
        oneOnto("plank", Contents::Planks, 2);
        take("sticks", Contents::Stick, 4, backpack(7));
        for (int i = 0; i < 4; ++i)
            oneOnto("plank", Contents::Planks, i);
        take("crafting table", Contents::CraftingTable, 1, [] { return &BarTile(1); });
        AddPicture(script, "e2e_firststone_crafted_by_hand.png");
        AddPressUntil(
            script, "close the inventory", SDL_SCANCODE_E, [] { return Gui()->ModalPanelWidget() == nullptr; }, 120);

        // The table on the ground on the left, ahead.
        auto placeOnGround = [&, turn](const std::string& what, int slot, int dx, int dz, int contentIndex)
        { AddPlaceOnGround(script, turn, what, slot, S, x0, z0, dx, dz, contentIndex); };
        placeOnGround("crafting table", 1, -1, 1, Contents::CraftingTable);
        aimAt("crafting table", -1, at(0), 1);
        AddRightClickUntil(
            script, "open the crafting table",
            [] { return CraftingPanel() != nullptr && CraftingPanel()->CraftingGrid().Children().Count() == 9; });
        // A stone pick of three cobblestones over two sticks.
        for (int i : {0, 1, 2})
            oneOnto("cobblestone", Contents::Cobblestone, i);
        for (int i : {4, 7})
            oneOnto("stick", Contents::Stick, i);
        script.push_back({"the table makes a stone pick", 30, [] { return ResultContent() == Contents::StonePick; }});
        AddPicture(script, "e2e_firststone_pick_recipe.png");
        take("stone pick", Contents::StonePick, 1, [] { return &BarTile(2); });
        // A furnace of three bricks over five cobblestones.
        for (int i : {0, 1, 2})
            oneOnto("brick", Contents::Bricks, i);
        for (int i : {3, 5, 6, 7, 8})
            oneOnto("cobblestone", Contents::Cobblestone, i);
        script.push_back({"the table makes a furnace", 30, [] { return ResultContent() == Contents::Furnace; }});
        AddPicture(script, "e2e_firststone_furnace_recipe.png");
        take("furnace", Contents::Furnace, 1, [] { return &BarTile(3); });
        AddPressUntil(
            script, "close the table", SDL_SCANCODE_E, [] { return Gui()->ModalPanelWidget() == nullptr; }, 120);

        // The pick brings out the iron ore over where the granite was.
        AddSelectSlot(script, 2);
        aimAndDig("iron ore", -1, at(1), 0);
        script.push_back({"the pick brings out the ore", 120, [] { return Held(Contents::IronOre) == 1; }});
        AddPicture(script, "e2e_firststone_ore_by_pick.png");

        // The furnace on the ground on the left, behind; the ore in it over a plank.
        placeOnGround("furnace", 3, -1, -1, Contents::Furnace);
        aimAt("furnace", -1, at(0), -1);
        AddRightClickUntil(script, "open the furnace", [] { return OpenFurnace() != nullptr; });
        AddMove(
            script, "the ore into the furnace", slotOf(Contents::IronOre),
            [] { return OpenFurnace() ? GridTile(OpenFurnace()->BlockGrid(), 0) : nullptr; }, SDL_BUTTON_LEFT,
            [] { return Held(Contents::IronOre) == 0; });
        auto planksBefore = std::make_shared<int>(0);
        script.push_back({"the planks before the fire", 1,
                          [planksBefore]
                          {
                              *planksBefore = Held(Contents::Planks);
                              return true;
                          }});
        AddMove(
            script, "a plank onto the fire", slotOf(Contents::Planks),
            [] { return OpenFurnace() ? static_cast<WidgetBase*>(&OpenFurnace()->FuelSlot()) : nullptr; },
            SDL_BUTTON_RIGHT, [planksBefore] { return Held(Contents::Planks) < *planksBefore; });
        script.push_back({"the clock runs fast while it smelts", 1,
                          []
                          {
                              fastClock = true;
                              return true;
                          }});
        auto furnace = [&] { return BlockInventory<FurnaceInventory>(x0 - 1, S, z0 - 1); };
        auto ingot = [] { return ContentOf("GreyTintedModelItemBlock"); };
        script.push_back({"the ore is smelted into an ingot", 1200,
                          [furnace, ingot]
                          {
                              FurnaceInventory* f = furnace();
                              return f != nullptr && f->GetSlotCount(f->ResultSlotIndex()) > 0 &&
                                     CellValue::Content(f->GetSlotValue(f->ResultSlotIndex())) == ingot();
                          }});
        script.push_back({"the clock runs at its pace", 1,
                          []
                          {
                              fastClock = false;
                              return true;
                          }});
        AddPicture(script, "e2e_firststone_smelted.png");
        AddMove(
            script, "take the ingot",
            [] { return OpenFurnace() ? static_cast<WidgetBase*>(&OpenFurnace()->ResultSlot()) : nullptr; },
            [] { return &BarTile(4); }, SDL_BUTTON_LEFT, [ingot] { return Held(ingot()) == 1; });
        AddPressUntil(
            script, "close the furnace", SDL_SCANCODE_E, [] { return Gui()->ModalPanelWidget() == nullptr; }, 120);

        // The biscuit dropped on the figure in the clothing panel is eaten.
        auto clothingPanel = []
        {
            auto* panel = Gui() ? dynamic_cast<ClothingPanelWidget*>(Gui()->ModalPanelWidget()) : nullptr;
            return panel != nullptr && !Gui()->Transition().has_value() ? panel : nullptr;
        };
        auto foodBefore = std::make_shared<float>(0.0f);
        script.push_back({"the food before eating", 1,
                          [foodBefore]
                          {
                              *foodBefore = FirstPlayer()->VitalStats()->Food();
                              return true;
                          }});
        AddPressUntil(script, "open the clothing panel", SDL_SCANCODE_C,
                      [clothingPanel] { return clothingPanel() != nullptr; });
        AddMove(
            script, "the biscuit onto the figure", [] { return &BarTile(0); },
            [clothingPanel]() -> WidgetBase* { return clothingPanel() ? &clothingPanel()->WornSlot(1) : nullptr; },
            SDL_BUTTON_LEFT, [] { return Held(Contents::StartingItem) == 0; });
        script.push_back({"the biscuit is eaten", 60,
                          [foodBefore] { return FirstPlayer()->VitalStats()->Food() > *foodBefore + 0.05f; }});
        AddPicture(script, "e2e_firststone_eaten.png");
        AddPressUntil(script, "close the clothing panel", SDL_SCANCODE_C,
                      [] { return Gui()->ModalPanelWidget() == nullptr; });

        // A grey prowler stands side on two cells ahead; the player strikes it at the shoulder, in
        // front of the middle of its body, and its record counts the blow.
        CreatureHub* prowler = nullptr;
        script.push_back(
            {"a prowler is put down", 1,
             [&]
             {
                 Entities::EntityContainer& world = *GameSession::Container();
                 const Entities::TemplateTypeSet& types = world.TypeSet();
                 auto values = std::make_shared<Entities::ValueTree>();
                 values->FillFrom(*types.Database()->FindObjectByName("Greyprowler", types.EntityTemplateType(), true));
                 std::shared_ptr<Entities::Entity> entity = Entities::EntityContainer::CreateEntity(world, values);
                 auto* body = entity->FindComponent<BodyComponent>(true);
                 // Its forward (-z at no turn) along +x.
                 body->Position(
                     Vector3(static_cast<float>(x0) + 0.5f, static_cast<float>(S), static_cast<float>(z0 + 2) + 0.5f));
                 body->Rotation(Engine::Quaternion::CreateFromAxisAngle(Vector3::UnitY, -1.5707964f));
                 entity->FindComponent<SpawnComponent>(true)->SpawnDuration(0.0f);
                 // It stays where it is put, side on, while the player strikes: where and when
                 // it would walk off follows its own random numbers.
                 auto* motion = entity->FindComponent<BodyMotionComponent>(true);
                 motion->WalkSpeed(0.0f);
                 motion->TurnSpeed(0.0f);
                 motion->JumpSpeed(0.0f);
                 world.AddEntity(entity);
                 keptCreature = entity.get();
                 prowler = entity->FindComponent<CreatureHub>(true);
                 return true;
             }});
        AddWait(script, "the prowler stands", 5);
        // Within the body's box, on its side towards the player, but outside a box no wider than the
        // drawn body is thick: where a blow at the shoulder, in front of the middle of the body, lands.
        auto shoulder = [&]
        {
            Engine::BoundingBox box = prowler->Body()->BoundingBox();
            Vector3 forward = prowler->Body()->Matrix().Forward();
            return Vector3((box.Min.X + box.Max.X) / 2.0f, box.Min.Y + 0.55f, box.Min.Z) +
                   Vector3(forward.X, 0.0f, forward.Z) * 0.38f;
        };
        // Four cells off, a blow does not reach it: the click strikes nothing, and the player is told to
        // come closer. Then it stands two cells ahead again.
        auto prowlerAt = [&](const std::string& name, int dz)
        {
            script.push_back({name, 1,
                              [&, dz]
                              {
                                  prowler->Body()->Position(Vector3(static_cast<float>(x0) + 0.5f,
                                                                    static_cast<float>(S),
                                                                    static_cast<float>(z0 + dz) + 0.5f));
                                  return true;
                              }});
            AddWait(script, name + ", standing", 5);
        };
        prowlerAt("the prowler four cells off", 4);
        AddAim(
            script, "aim at the far prowler's shoulder", turn, shoulder, [](const TerrainRaycastHit&) { return true; },
            600, [] { return std::optional<TerrainRaycastHit>(TerrainRaycastHit{}); });
        script.push_back({"a blow at the far prowler", 300,
                          [frame = std::make_shared<int>(0)]
                          {
                              int k = (*frame)++ % 20;
                              if (Told("Miner.OutOfReach") && k != 1)
                                  return true;
                              if (k == 0)
                                  PushMouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
                              else if (k == 1)
                                  PushMouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
                              return false;
                          }});
        AddPicture(script, "e2e_firststone_out_of_reach.png");
        script.push_back({"no blow struck from afar", 1,
                          []
                          {
                              EXPECT_EQ(FirstPlayer()->GetPlayerStatistics()->HitsAttempted, 0);
                              return true;
                          }});
        prowlerAt("the prowler two cells ahead", 2);
        script.push_back({"side on, within reach", 1,
                          [&, shoulder]
                          {
                              EXPECT_GT(std::abs(prowler->Body()->Matrix().Forward().X), 0.9f) << "side on";
                              EXPECT_LT(Vector3::Distance(shoulder(), ViewPosition()), 2.0f) << "within a blow's reach";
                              return true;
                          }});
        AddAim(
            script, "aim at the prowler's shoulder", turn, shoulder, [](const TerrainRaycastHit&) { return true; }, 600,
            [] { return std::optional<TerrainRaycastHit>(TerrainRaycastHit{}); });
        AddPicture(script, "e2e_firststone_prowler.png");
        script.push_back({"strike the prowler", 300,
                          [frame = std::make_shared<int>(0)]
                          {
                              int k = (*frame)++ % 20;
                              // Done once the button is up again after the blow.
                              if (FirstPlayer()->GetPlayerStatistics()->HitsAttempted >= 1 && k != 1)
                                  return true;
                              if (k == 0)
                                  PushMouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
                              else if (k == 1)
                                  PushMouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
                              return false;
                          }});
        AddPicture(script, "e2e_firststone_struck.png");
        script.push_back({"the prowler is taken away", 1,
                          [&]
                          {
                              EXPECT_EQ(FirstPlayer()->GetPlayerStatistics()->HitsAttempted, 1);
                              (void)GameSession::Container()->RemoveEntity(*prowler->Entity(), true);
                              keptCreature = nullptr;
                              prowler = nullptr;
                              return true;
                          }});

        // A shaft two deep, dug straight down by hand from where the player stands.
        AddSelectSlot(script, 5);
        for (int depth : {1, 2})
        {
            AddAim(
                script, "look down at the floor " + std::to_string(depth), turn, [] { return UnderTheFeet(); },
                [&, depth](const TerrainRaycastHit& hit) {
                    return hit.CellFace.X == x0 && hit.CellFace.Y == S - depth && hit.CellFace.Z == z0 &&
                           hit.CellFace.Face == 4;
                });
            dig("floor " + std::to_string(depth), 0, at(-depth), 0);
            script.push_back({"down in the shaft " + std::to_string(depth), 300,
                              [&, depth] { return Resting() && std::floor(Body().Position().Y) == S - depth; }});
        }
        script.push_back({"the dirt is held", 120, [] { return Held(Contents::Dirt) == 2; }});
        AddPicture(script, "e2e_firststone_in_the_shaft.png");
        auto dirtSlot = std::make_shared<int>(0);
        script.push_back({"pick the dirt", 60,
                          [dirtSlot, frame = std::make_shared<int>(0)]
                          {
                              *dirtSlot = SlotOf(Contents::Dirt);
                              if (Inventory().ActiveSlotIndex() == *dirtSlot)
                                  return true;
                              if ((*frame)++ % 10 == 0)
                                  PushKey(static_cast<SDL_Scancode>(SDL_SCANCODE_1 + *dirtSlot));
                              return false;
                          }});
        // Standing, the player is in the way, and is told to look straight down, jump and place the dirt
        // at the top of the jump. The mouse turns the view down as far as it goes.
        script.push_back({"look straight down", 120,
                          [&, frame = std::make_shared<int>(0)]
                          {
                              if (ViewAngles().Y < -1.42f)
                              {
                                  std::optional<TerrainRaycastHit> hit = CrosshairHit();
                                  EXPECT_TRUE(hit && hit->CellFace.Y == S - 3 && hit->CellFace.Face == 4)
                                      << "the shaft's floor in the crosshair";
                                  return true;
                              }
                              if ((*frame)++ % 4 == 0)
                                  PushMouseMotion(0, 100);
                              return false;
                          }});
        AddRightClickUntil(script, "the dirt placed standing", [] { return Told("Miner.InTheWay"); });
        AddPicture(script, "e2e_firststone_in_the_way.png");
        script.push_back({"nothing placed", 1,
                          [&]
                          {
                              EXPECT_EQ(content(0, S - 2, 0), 0);
                              EXPECT_EQ(Held(Contents::Dirt), 2);
                              return true;
                          }});
        // Jump, and at the top of the jump place the dirt underneath; twice.
        for (int step : {1, 2})
        {
            // The cell the dirt fills: the shaft's lowest free one.
            const int below = step - 3;
            script.push_back({"jump and place the dirt " + std::to_string(step), 240,
                              [&, below, frame = std::make_shared<int>(0), top = std::make_shared<float>(-1.0f)]
                              {
                                  if (content(0, S + below, 0) == Contents::Dirt)
                                      return true;
                                  int k = (*frame)++;
                                  // Down again without the block placed: another jump.
                                  if (*top >= 0.0f && k > 30 && Resting())
                                  {
                                      *frame = 0;
                                      *top = -1.0f;
                                      return false;
                                  }
                                  if (k == 0)
                                      PushKey(SDL_SCANCODE_SPACE);
                                  // At the top of the jump: the body has stopped rising.
                                  float vy = Body().Velocity().Y;
                                  if (k > 2 && vy <= 0.5f && *top < 0.0f)
                                  {
                                      *top = Body().Position().Y;
                                      PushMouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT);
                                  }
                                  else if (*top >= 0.0f)
                                      PushMouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT);
                                  return false;
                              }});
            script.push_back({"standing on the dirt " + std::to_string(step), 300,
                              [&, below] { return Resting() && std::floor(Body().Position().Y) == S + below + 1; }});
        }
        AddPicture(script, "e2e_firststone_out_of_the_shaft.png");
        script.push_back({"out of the shaft, and the record", 1,
                          [&]
                          {
                              EXPECT_EQ(std::floor(Body().Position().Y), S);
                              EXPECT_EQ(Held(Contents::Dirt), 0);
                              const PlayerStatistics& record = *FirstPlayer()->GetPlayerStatistics();
                              EXPECT_EQ(record.HitsAttempted, 1);
                              EXPECT_GE(record.BlocksPlaced, 4);
                              return true;
                          }});

        size_t current = 0;
        int frames = RunScript(script, failure, current,
                               []
                               {
                                   if (!GameSession::Container())
                                       return;
                                   SendCreaturesAway(keptCreature);
                                   KeepTheWeatherDry();
                                   GameSession::Container()->FindSubsystem<GameClockSubsystem>(true)->FixedTimeStep(
                                       fastClock ? 0.1f : 1.0f / 60.0f);
                               });
        EXPECT_EQ(failure, "") << "after " << frames << " frames";
        EXPECT_EQ(current, script.size());
    }
} // namespace FirstStoneEndToEndTests
