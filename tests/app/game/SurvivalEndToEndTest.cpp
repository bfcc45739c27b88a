// A survival world in a whole game, offscreen, driven only through SDL's event queue as a player
// with a mouse and a keyboard would drive it: a world of flat terrain in the normal mode made
// through the world creation screen. The player opens the clothing panel with C and drags a gourd
// from the backpack onto the clothes, eats it and the food bar rises; stands in the cold unclothed
// and grows cold (frost creeps over the view), drags a shirt, trousers, a hat and boots onto the
// four parts of the body, looks at the condition page and how the speed is made up, and warms; lies
// down under a roof at dusk with the panel's sleep button, sleeps through the night and wakes in the
// morning where the spawn point now is; leaves through the game menu and opens the world again,
// still dressed and fed.
//
// The test does the setting up through the game's own objects: the items in the backpack, the cold
// of the columns around the player, the roof and the hour. Every frame lasts 1/60 s for the game;
// while the player waits in the cold the game clock runs at a fixed step of 0.1 s (six times as fast),
// and while the player sleeps at the clock's own sleeping pace, so the same events make the same
// game on any machine.
#include "engine/math/Vector3.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/items/BodyTextureItemBlock.h"
#include "game/components/body/FrameComponent.h"
#include "game/components/inventories/LayeredSlotsInventory.h"
#include "game/components/models/DriftingModelComponent.h"
#include "game/components/models/ViewOverlaysComponent.h"
#include "game/components/player/IntroSequenceComponent.h"
#include "game/components/player/SleepComponent.h"
#include "game/components/player/VitalStatsComponent.h"
#include "game/dialogs/DialogManager.h"
#include "game/dialogs/ValueBreakdownDialog.h"
#include "game/generation/ContentGenerator.h"
#include "game/shell/TextTable.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/sky/TimeOfDaySubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/controls/LinkLabelWidget.h"
#include "game/ui/controls/ValueBarWidget.h"
#include "game/ui/inventory/ClothingPanelWidget.h"
#include "game/ui/inventory/PlayerVitalsWidget.h"
#include "game/view/FirstPersonCamera.h"
#include "game/view/ScriptedCamera.h"
#include "tests/app/game/CreativeDriver.h"
#include "tests/app/game/GameDriver.h"
#include "tests/support/TempFolder.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Game;
using namespace GameTests;
using namespace GameTests::Creative;
using Engine::Vector3;

namespace
{
    // The game clock's step while the player waits: six times the frame.
    bool fastClock = false;

    template <typename T> T& Subsystem()
    {
        return *GameSession::Container()->FindSubsystem<T>(true);
    }

    VitalStatsComponent& Vitals()
    {
        return *FirstPlayer()->VitalStats();
    }

    LayeredSlotsInventory& Clothing()
    {
        return *FirstPlayer()->Clothing();
    }

    SleepComponent& Sleep()
    {
        return *FirstPlayer()->SleepControl();
    }

    ClothingPanelWidget* Panel()
    {
        return Gui() ? dynamic_cast<ClothingPanelWidget*>(Gui()->ModalPanelWidget()) : nullptr;
    }

    // The open panel, once its fade-in has ended.
    ClothingPanelWidget* StandingPanel()
    {
        return Panel() != nullptr && !Gui()->Transition().has_value() ? Panel() : nullptr;
    }

    WidgetBase* BackpackTile(int index)
    {
        ClothingPanelWidget* panel = StandingPanel();
        return panel != nullptr && panel->BackpackGrid().Children().Count() > index
                   ? panel->BackpackGrid().Children()[index]
                   : nullptr;
    }

    int Clothes(int index)
    {
        return CellValue::Make(BodyTextureItemBlock::Index, 0, index);
    }

    // The step that presses C until the clothing panel is open (open) or closed, and stands.
    void AddToggleClothing(std::vector<Step>& script, const std::string& name, bool open)
    {
        AddPressUntil(script, name, SDL_SCANCODE_C,
                      [open] {
                          return (open ? StandingPanel() != nullptr : Panel() == nullptr) &&
                                 !Gui()->Transition().has_value();
                      });
    }
} // namespace

static void PlaySurvivalScript();

TEST(SurvivalEndToEndTest, EatsGrowsColdDressesAndWarmsSleepsThroughTheNightAndKeepsItAll)
{
    ExpectPlayEndsCleanly(&PlaySurvivalScript);
}

static void PlaySurvivalScript()
{
    Tests::TempFolder data;
    ASSERT_EQ(setenv("XDG_DATA_HOME", data.Path().c_str(), 1), 0);
    WriteSettings(data.Path(), 48);

    std::vector<Step> script;
    std::string failure;
    // The newcomer arrives from the sea: the view flies in from out at sea past a drifting raft, with
    // the arrival's messages, before the player stands in the world.
    auto raft = std::make_shared<Vector3>();
    AddMakeFlatWorld(script, "doors", GameMode::Normal,
                     [raft](std::vector<Step>& steps)
                     {
                         steps.push_back(
                             {"the arrival begins", 1200,
                              [raft]
                              {
                                  PlayerComponent* player = FirstPlayer();
                                  auto* intro =
                                      player ? player->Entity()->FindComponent<IntroSequenceComponent>() : nullptr;
                                  if (!intro || !intro->IsRunning())
                                      return false;
                                  EXPECT_TRUE(dynamic_cast<ScriptedCamera*>(player->ViewWidget()->ActiveCamera()));
                                  for (const auto& entity : GameSession::Container()->Entities())
                                      if (entity->FindComponent<DriftingModelComponent>())
                                          *raft = entity->FindComponent<FrameComponent>(true)->Position();
                                  EXPECT_NE(*raft, Vector3()) << "a raft on the sea";
                                  EXPECT_LT(Vector3::Distance(*raft, player->Body()->Position()), 50.0f);
                                  return true;
                              }});
                         steps.push_back({"the first message of the arrival", 600,
                                          []
                                          {
                                              const auto& message = Gui()->CurrentLargeMessage();
                                              return message && message->SmallText == TextTable::Get("Intro.Arrival1");
                                          }});
                         AddPicture(steps, "e2e_survival_intro.png");
                     });
    script.push_back({"the view is the player's own again, the raft drifted off", 1,
                      [raft]
                      {
                          EXPECT_TRUE(dynamic_cast<FirstPersonCamera*>(FirstPlayer()->ViewWidget()->ActiveCamera()));
                          bool drifted = false;
                          for (const auto& entity : GameSession::Container()->Entities())
                              if (entity->FindComponent<DriftingModelComponent>())
                                  drifted = Vector3::Distance(entity->FindComponent<FrameComponent>(true)->Position(),
                                                              *raft) > 0.5f;
                          EXPECT_TRUE(drifted);
                          return true;
                      }});
    // The player comes down on the snow of an icy shore.
    int S = 0, x0 = 0, z0 = 0;
    script.push_back({"on the ground", 600,
                      [&]
                      {
                          if (!Resting())
                              return false;
                          Vector3 p = Body().Position();
                          S = static_cast<int>(std::floor(p.Y));
                          x0 = static_cast<int>(std::floor(p.X));
                          z0 = static_cast<int>(std::floor(p.Z));
                          return true;
                      }});

    // The backpack (slots 10 on) gets a gourd and four pieces of clothing of the first level; the
    // player is hungry; the columns around are freezing cold.
    // The gourd's content index, known once the game has made its blocks.
    auto gourd = std::make_shared<int>(0);
    const int hat = Clothes(0), shirt = Clothes(1), trousers = Clothes(2), boots = Clothes(3);
    script.push_back({"set up the backpack, the hunger and the cold", 1,
                      [&]
                      {
                          *gourd = BlockRegistry::FindByName("GourdBlock", true)->BlockIndex;
                          InventorySlots& inventory = Inventory();
                          const int items[] = {*gourd, shirt, trousers, hat, boots};
                          for (int i = 0; i < 5; ++i)
                              inventory.AddSlotItems(10 + i, items[i], 1);
                          Vitals().Food(0.3f);
                          Terrain& terrain = *LoadedTerrain()->Terrain();
                          for (int x = x0 - 8; x <= x0 + 8; ++x)
                              for (int z = z0 - 8; z <= z0 + 8; ++z)
                                  terrain.SetTemperature(x, z, 0);
                          return true;
                      }});

    // Eating: the gourd dragged onto the clothes.
    AddToggleClothing(script, "open the clothing panel", true);
    AddPicture(script, "e2e_survival_clothing_panel.png");
    auto foodBefore = std::make_shared<float>(0.0f);
    script.push_back({"the food before eating", 1,
                      [foodBefore]
                      {
                          *foodBefore = Gui()->FoodBar()->Value();
                          EXPECT_LT(*foodBefore, 0.31f);
                          return true;
                      }});
    AddDragUntil(
        script, "drag the gourd onto the clothes", [] { return BackpackTile(0); },
        []() -> WidgetBase* { return StandingPanel() ? &StandingPanel()->WornSlot(1) : nullptr; },
        [] { return Inventory().GetSlotCount(10) == 0; });
    script.push_back({"the food bar rises", 30, [foodBefore] {
                          return Gui()->FoodBar()->Value() > *foodBefore + 0.25f && Vitals().Food() > 0.55f;
                      }});
    AddToggleClothing(script, "close the clothing panel", false);

    // The cold: six times as fast, until the body is below 5 degrees.
    script.push_back({"the clock runs fast", 1,
                      []
                      {
                          fastClock = true;
                          return true;
                      }});
    script.push_back({"the unclothed player grows cold", 4000,
                      [] { return Vitals().Temperature() < 5.0f && FirstPlayer()->Overlays() != nullptr; }});
    auto coldTemperature = std::make_shared<float>(0.0f);
    script.push_back({"cold, the bar low and frost on the view", 1,
                      [coldTemperature]
                      {
                          *coldTemperature = Vitals().Temperature();
                          EXPECT_LT(Vitals().EnvironmentTemperature(), 6.0f);
                          EXPECT_LT(Gui()->TemperatureBar()->Value(), 5.0f / 24.0f);
                          EXPECT_GT(FirstPlayer()->Overlays()->CreepingOverlayFactor(), 0.15f);
                          return true;
                      }});
    AddPicture(script, "e2e_survival_cold.png");

    // Dressing: the four pieces onto their parts.
    script.push_back({"the clock runs at its pace", 1,
                      []
                      {
                          fastClock = false;
                          return true;
                      }});
    AddToggleClothing(script, "open the clothing panel to dress", true);
    const float bareInsulation = 1.0f / 8.5f;
    struct Piece
    {
        const char* Name;
        int Tile;
        int Part;
        int Value;
    };
    for (const Piece& piece : {Piece{"shirt", 1, 1, shirt}, Piece{"trousers", 2, 2, trousers}, Piece{"hat", 3, 0, hat},
                               Piece{"boots", 4, 3, boots}})
        AddDragUntil(
            script, std::string("put on the ") + piece.Name, [piece] { return BackpackTile(piece.Tile); },
            [piece]() -> WidgetBase* { return StandingPanel() ? &StandingPanel()->WornSlot(piece.Part) : nullptr; },
            [piece] { return Clothing().GetSlotValue(piece.Part) == piece.Value; });
    AddPicture(script, "e2e_survival_dressed_panel.png");
    script.push_back({"dressed warmly", 1,
                      [bareInsulation]
                      {
                          EXPECT_GT(Clothing().Insulation(), 4.0f * bareInsulation);
                          for (int slot = 10; slot < 15; ++slot)
                              EXPECT_EQ(Inventory().GetSlotCount(slot), 0) << slot;
                          return true;
                      }});
    // The condition page: the bars and factors, and how the speed is made up.
    auto vitals = [] { return Gui() ? dynamic_cast<PlayerVitalsWidget*>(Gui()->ModalPanelWidget()) : nullptr; };
    auto breakdown = []
    {
        return DialogManager::Dialogs().Count() == 1
                   ? dynamic_cast<ValueBreakdownDialog*>(DialogManager::Dialogs()[0].get())
                   : nullptr;
    };
    AddTapUntil(
        script, "the condition button",
        []() -> WidgetBase* { return StandingPanel() ? &StandingPanel()->VitalsButton() : nullptr; },
        [vitals] { return vitals() != nullptr && !Gui()->Transition().has_value(); });
    AddWait(script, "the condition page settles", 20);
    AddPicture(script, "e2e_survival_condition.png");
    AddTapUntil(
        script, "the speed link", [vitals]() -> WidgetBase* { return vitals() ? &vitals()->FactorLink(2) : nullptr; },
        [breakdown]
        { return breakdown() != nullptr && DialogManager::AnimationFactor(*breakdown()).value_or(0.0f) >= 1.0f; });
    script.push_back({"the breakdown lists the boots", 1,
                      [breakdown]
                      {
                          EXPECT_NE(breakdown()->NamesLabel().Text().find("Leather Boots"), std::string::npos);
                          return true;
                      }});
    AddPicture(script, "e2e_survival_breakdown.png");
    AddPressUntil(script, "close the breakdown with Escape", SDL_SCANCODE_ESCAPE,
                  [] { return DialogManager::Dialogs().Count() == 0; });
    AddTapUntil(
        script, "back to the clothing panel",
        [vitals]() -> WidgetBase* { return vitals() ? &vitals()->BackButton() : nullptr; },
        [] { return StandingPanel() != nullptr; });
    AddToggleClothing(script, "close the clothing panel after dressing", false);
    script.push_back({"the clock runs fast again", 1,
                      []
                      {
                          fastClock = true;
                          return true;
                      }});
    script.push_back({"the dressed player warms", 4000, [coldTemperature] { return Vitals().Temperature() > 6.0f; }});
    script.push_back({"warm, at its pace again", 1,
                      []
                      {
                          fastClock = false;
                          EXPECT_GT(Vitals().EnvironmentTemperature(), 6.0f);
                          return true;
                      }});

    // Sleeping: a hut around the player (walls that keep the world's hunters out, and a roof) and the
    // hour of dusk, then the sleep button.
    script.push_back({"a hut and the evening", 1,
                      [&]
                      {
                          TerrainSubsystem& terrain = *LoadedTerrain();
                          int planks = BlockRegistry::FindByName("PlanksBlock", true)->BlockIndex;
                          Vector3 p = Body().Position();
                          int bx = static_cast<int>(std::floor(p.X)), bz = static_cast<int>(std::floor(p.Z));
                          for (int x = bx - 2; x <= bx + 2; ++x)
                              for (int z = bz - 2; z <= bz + 2; ++z)
                              {
                                  terrain.ChangeCell(x, S + 3, z, planks);
                                  if (std::abs(x - bx) == 2 || std::abs(z - bz) == 2)
                                      for (int y = S; y < S + 3; ++y)
                                          terrain.ChangeCell(x, y, z, planks);
                              }
                          auto& timeOfDay = Subsystem<TimeOfDaySubsystem>();
                          float target = timeOfDay.NightStart() + 0.01f;
                          float now = timeOfDay.TimeOfDay();
                          float shift = target - now;
                          shift -= std::floor(shift);
                          timeOfDay.TimeOfDayOffset(timeOfDay.TimeOfDayOffset() + shift);
                          Vitals().Sleep(0.6f);
                          return true;
                      }});
    AddToggleClothing(script, "open the clothing panel to sleep", true);
    auto spawnBefore = std::make_shared<Vector3>();
    AddTapUntil(
        script, "the sleep button",
        []() -> WidgetBase* { return StandingPanel() ? &StandingPanel()->SleepButton() : nullptr; },
        [spawnBefore]
        {
            if (!Sleep().IsSleeping())
                return false;
            *spawnBefore = FirstPlayer()->PlayerData()->SpawnPosition();
            return true;
        });
    script.push_back({"fallen asleep, the panel closed", 600,
                      [] { return Sleep().SleepFactor() >= 1.0f && Gui()->ModalPanelWidget() == nullptr; }});
    AddPicture(script, "e2e_survival_asleep.png");
    auto nightDay = std::make_shared<double>(0.0);
    script.push_back({"asleep at night", 1,
                      [nightDay]
                      {
                          auto& timeOfDay = Subsystem<TimeOfDaySubsystem>();
                          EXPECT_FALSE(SleepComponent::IsInCyclicInterval(timeOfDay.TimeOfDay(), timeOfDay.DayStart(),
                                                                          timeOfDay.DuskStart()));
                          *nightDay = std::floor(timeOfDay.Day());
                          return true;
                      }});
    script.push_back({"sleeps through the night", 6000, [] { return !Sleep().IsSleeping(); }});
    script.push_back({"awake in the morning", 240,
                      [nightDay, spawnBefore]
                      {
                          if (Sleep().SleepFactor() > 0.0f)
                              return false;
                          auto& timeOfDay = Subsystem<TimeOfDaySubsystem>();
                          EXPECT_TRUE(SleepComponent::IsInCyclicInterval(timeOfDay.TimeOfDay(), timeOfDay.DayStart(),
                                                                         timeOfDay.DuskStart()));
                          EXPECT_GT(timeOfDay.Day(), *nightDay + 1.0) << "the next day";
                          EXPECT_GT(Vitals().Sleep(), 0.99f) << "rested, less what the morning took";
                          Vector3 spawn = FirstPlayer()->PlayerData()->SpawnPosition();
                          EXPECT_NE(spawn, *spawnBefore);
                          EXPECT_LT((spawn - Body().Position()).Length(), 0.5f);
                          return true;
                      }});
    AddPicture(script, "e2e_survival_morning.png");

    // Left through the game menu, which saves the world, and opened again: still dressed and fed.
    auto foodSaved = std::make_shared<float>(0.0f);
    script.push_back({"the game menu with Escape", 1,
                      [foodSaved]
                      {
                          *foodSaved = Vitals().Food();
                          PushKey(SDL_SCANCODE_ESCAPE);
                          return true;
                      }});
    AddQuitThroughGameMenu(script);
    AddToWorldList(script);
    AddOpenOnlyWorld(script);
    script.push_back({"the player is back in the world", 6000, Playing});
    script.push_back({"still dressed and fed", 1,
                      [=]
                      {
                          EXPECT_EQ(Clothing().GetSlotValue(0), hat);
                          EXPECT_EQ(Clothing().GetSlotValue(1), shirt);
                          EXPECT_EQ(Clothing().GetSlotValue(2), trousers);
                          EXPECT_EQ(Clothing().GetSlotValue(3), boots);
                          EXPECT_GT(Clothing().Insulation(), 4.0f * bareInsulation);
                          EXPECT_NEAR(Vitals().Food(), *foodSaved, 0.01f);
                          return true;
                      }});
    // A dip into the sea beside the shore: a sheet of water runs off the view as the eye goes under.
    script.push_back({"into the sea", 1,
                      []
                      {
                          Terrain& terrain = *LoadedTerrain()->Terrain();
                          int sea = LoadedTerrain()->ContentGenerator()->SeaLevel();
                          Vector3 p = Body().Position();
                          for (int r = 1; r < 40; ++r)
                              for (int dx = -r; dx <= r; ++dx)
                                  for (int dz = -r; dz <= r; ++dz)
                                  {
                                      int x = static_cast<int>(std::floor(p.X)) + dx,
                                          z = static_cast<int>(std::floor(p.Z)) + dz;
                                      if (terrain.ReadCellContent(x, sea - 1, z) == 18 &&
                                          terrain.ReadCellContent(x, sea - 3, z) == 18)
                                      {
                                          Body().Position(Vector3(x + 0.5f, sea - 3.0f, z + 0.5f));
                                          return true;
                                      }
                                  }
                          ADD_FAILURE() << "no sea beside the shore";
                          return true;
                      }});
    script.push_back({"the eye goes under", 300, [] { return FirstPlayer()->Overlays()->IsInFluid(); }});
    auto sheetFrames = std::make_shared<int>(0);
    script.push_back({"the sheet of water runs", 20, [sheetFrames] { return ++*sheetFrames >= 8; }});
    AddPicture(script, "e2e_survival_under_water.png");
    script.push_back({"the game menu with Escape to end", 1,
                      []
                      {
                          PushKey(SDL_SCANCODE_ESCAPE);
                          return true;
                      }});
    AddQuitThroughGameMenu(script);
    script.push_back({"the title menu after quitting", 3000, [] { return IdleTitleMenu() != nullptr; }});

    size_t current = 0;
    // The clock keeps a fixed step for one update only: it is set again before every frame, except
    // while the player sleeps, when the clock keeps its own.
    int frames = RunScript(
        script, failure, current,
        []
        {
            if (!GameSession::Container())
                return;
            PlayerComponent* player = FirstPlayer();
            if (player != nullptr && player->SleepControl() != nullptr && player->SleepControl()->SleepFactor() >= 1.0f)
                return;
            GameSession::Container()->FindSubsystem<GameClockSubsystem>(true)->FixedTimeStep(fastClock ? 0.1f
                                                                                                       : 1.0f / 60.0f);
        });
    EXPECT_EQ(failure, "") << "after " << frames << " frames";
    EXPECT_EQ(current, script.size());
}
