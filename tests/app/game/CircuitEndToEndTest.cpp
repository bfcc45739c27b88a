// Circuits in a whole game, offscreen, driven only through SDL's event queue as a player with a mouse
// and a keyboard would drive it: a creative world with flat terrain is made through the world
// creation screen; the creative panel's circuit blocks are dragged onto the quick-access bar; they
// are placed by turning the view with the mouse until the crosshair points at the wanted cell face
// and clicking the right button. A switch, a run of wire and a lamp: the right button on the switch
// lights the lamp, whose bulb then shows brighter on the screen, and dims it again. A clock whose
// pulses reach a counter through a wire, and a wire from the counter up a column of planks to a
// seven-segment display hung on it: after a known number of the circuits' steps the counter holds
// the number of the clock's pulses and the display lights that digit's segments. The world is left
// through the game menu and opened again from the world list, and every placed cell and circuit
// element is found as it was left: the switch on, the lamp lit, the counter with its count.
//
// The world creation screen has no choice of terrain yet: the test writes flat terrain into the
// settings record that the screen edits, before its create button is clicked. Everything else goes
// through the platform layer's input. Every frame lasts 1/60 s for the game and the game clock runs
// at that fixed step, so the circuits' steps (a hundredth of a second of game time each) and the
// mouse's turns come out the same however slowly the frames come.
#include "engine/math/Ray3.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/media/data/Image.h"
#include "engine/platform/Keyboard.h"
#include "entity/EntityContainer.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/circuits/GateBlock.h"
#include "game/blocks/circuits/LampBlock.h"
#include "game/blocks/circuits/SwitchBlocks.h"
#include "game/blocks/shapes/FaceConductorBlock.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/inventories/CreativeInventory.h"
#include "game/components/inventories/InventorySlots.h"
#include "game/components/player/MinerComponent.h"
#include "game/components/player/PlayerComponent.h"
#include "game/components/player/PlayerGuiComponent.h"
#include "game/dialogs/DialogManager.h"
#include "game/dialogs/GameModeDialog.h"
#include "game/screens/GameScreen.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/WorldCreationScreen.h"
#include "game/screens/WorldListScreen.h"
#include "game/subsystems/circuits/CircuitElement.h"
#include "game/subsystems/circuits/CircuitSubsystem.h"
#include "game/subsystems/circuits/GlowDisplayElements.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunk.h"
#include "game/terrain/TerrainChunkGeometry.h"
#include "game/terrain/TerrainRaycastHit.h"
#include "game/ui/ContainerWidget.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/TextBoxWidget.h"
#include "game/ui/inventory/CreativeInventoryWidget.h"
#include "game/ui/inventory/CreativeItemsPanelWidget.h"
#include "game/ui/inventory/HotBarWidget.h"
#include "game/ui/inventory/ItemSlotWidget.h"
#include "game/ui/panels/GridPanelWidget.h"
#include "game/ui/panels/ListPanelWidget.h"
#include "game/view/Camera.h"
#include "game/view/GlowSubsystem.h"
#include "game/worlds/WorldSettings.h"
#include "tests/app/game/GameDriver.h"
#include "tests/support/TempFolder.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

using namespace Game;
using namespace GameTests;
using Engine::Vector2;
using Engine::Vector3;

namespace
{
    constexpr int Grass = 8;

    // The first widget of the class in the tree under root, depth first.
    template <typename T> T* FindByClass(WidgetBase& root)
    {
        if (auto* found = dynamic_cast<T*>(&root))
            return found;
        if (ContainerWidget* container = root.AsContainer())
            for (WidgetBase* child : container->Children())
                if (T* found = FindByClass<T>(*child))
                    return found;
        return nullptr;
    }

    PlayerGuiComponent* Gui()
    {
        return FirstPlayer() ? FirstPlayer()->PlayerGui() : nullptr;
    }

    InventorySlots& Inventory()
    {
        return *FirstPlayer()->Miner()->Inventory();
    }

    // The creative panel while it is open.
    CreativeInventoryWidget* CreativePanel()
    {
        return Gui() ? dynamic_cast<CreativeInventoryWidget*>(Gui()->ModalPanelWidget()) : nullptr;
    }

    ItemSlotWidget& BarTile(int index)
    {
        return *dynamic_cast<ItemSlotWidget*>(Gui()->ShortcutInventoryWidget()->InventoryGrid().Children()[index]);
    }

    int Cell(int x, int y, int z)
    {
        return LoadedTerrain()->Terrain()->ReadCell(x, y, z);
    }

    // The cell's value without its light: what a block keeps of itself.
    int WithoutLight(int value)
    {
        return CellValue::WithLight(value, 0);
    }

    CircuitSubsystem& Circuits()
    {
        return *GameSession::Container()->FindSubsystem<CircuitSubsystem>(true);
    }

    // The catalogue value that the creative inventory lists first for the block.
    int CatalogValue(const char* blockName)
    {
        return BlockRegistry::FindByName(blockName, true)->EnumerateCatalogValues().at(0);
    }

    float WrapAngle(float a)
    {
        while (a > std::numbers::pi_v<float>)
            a -= 2.0f * std::numbers::pi_v<float>;
        while (a < -std::numbers::pi_v<float>)
            a += 2.0f * std::numbers::pi_v<float>;
        return a;
    }

    Engine::Ray3 CrosshairRay()
    {
        Camera& camera = *FirstView()->ActiveCamera();
        return Engine::Ray3(camera.ViewPosition(), camera.ViewDirection());
    }

    // What the crosshair points at, as the player's right button would find it.
    std::optional<TerrainRaycastHit> CrosshairHit()
    {
        return FirstPlayer()->Miner()->RaycastTerrain(CrosshairRay(), 1);
    }

    // The steps of one tap (a press, a release the next frame, then frames to see its effect) on the
    // widget that find answers, made again every ten frames until done answers true.
    void AddTapUntil(std::vector<Step>& script, const std::string& name, std::function<WidgetBase*()> find,
                     std::function<bool()> done, int maxFrames = 300)
    {
        auto frame = std::make_shared<int>(0);
        auto target = std::make_shared<Vector2>();
        script.push_back({name, maxFrames,
                          [frame, target, find, done]
                          {
                              if (done())
                                  return true;
                              int k = (*frame)++ % 10;
                              if (k == 0)
                              {
                                  WidgetBase* widget = find();
                                  if (!widget || !widget->IsVisibleGlobal() || !widget->IsEnabledGlobal())
                                  {
                                      *frame = 0;
                                      return false;
                                  }
                                  *target = Centre(*widget);
                                  PushMouse(SDL_MOUSEMOTION, *target);
                                  PushMouse(SDL_MOUSEBUTTONDOWN, *target);
                              }
                              else if (k == 1)
                                  PushMouse(SDL_MOUSEBUTTONUP, *target);
                              return false;
                          }});
    }

    // A drag with the left button from one widget to another in small moves, made again until done
    // answers true.
    void AddDragUntil(std::vector<Step>& script, const std::string& name, std::function<WidgetBase*()> from,
                      std::function<WidgetBase*()> to, std::function<bool()> done)
    {
        auto frame = std::make_shared<int>(0);
        auto a = std::make_shared<Vector2>();
        auto b = std::make_shared<Vector2>();
        script.push_back({name, 300,
                          [=]
                          {
                              if (done())
                                  return true;
                              constexpr int moves = 12;
                              int k = (*frame)++ % 30;
                              if (k == 0)
                              {
                                  WidgetBase* source = from();
                                  WidgetBase* target = to();
                                  if (!source || !target)
                                  {
                                      *frame = 0;
                                      return false;
                                  }
                                  *a = Centre(*source);
                                  *b = Centre(*target);
                                  PushMouse(SDL_MOUSEMOTION, *a);
                              }
                              else if (k == 1)
                                  PushMouse(SDL_MOUSEBUTTONDOWN, *a);
                              else if (k >= 2 && k < 2 + moves)
                                  PushMouse(SDL_MOUSEMOTION,
                                            *a + (*b - *a) * (static_cast<float>(k - 1) / static_cast<float>(moves)));
                              else if (k == 3 + moves)
                                  PushMouse(SDL_MOUSEBUTTONUP, *b);
                              return false;
                          }});
    }

    // The steps that take the item value from the open creative panel onto the quick-access tile: the
    // category buttons step to the item's category, the page button turns to its page, and its tile
    // is dragged onto the bar.
    void AddTakeFromCatalogue(std::vector<Step>& script, const std::string& what, std::function<int()> value,
                              int barSlot)
    {
        auto wantedCategory = [value]() -> int
        {
            int v = value();
            const std::string category = BlockRegistry::Block(v)->GetCategory(v);
            const auto& categories = CreativePanel()->Categories();
            for (size_t i = 0; i < categories.size(); ++i)
                if (categories[i].Name == category)
                    return static_cast<int>(i);
            ADD_FAILURE() << "no category " << category << " in the creative panel";
            return 0;
        };
        auto items = [] { return FindByClass<CreativeItemsPanelWidget>(*CreativePanel()); };
        // The place of the item in its category's list of slots, and that slot.
        auto position = [value, items]() -> int
        {
            CreativeItemsPanelWidget* panel = items();
            CreativeInventory& creative = CreativePanel()->Component();
            const std::vector<int>& slots = panel->SlotIndices();
            for (size_t i = 0; i < slots.size(); ++i)
                if (creative.GetSlotValue(slots[i]) == value())
                    return static_cast<int>(i);
            return -1;
        };
        auto perPage = [items] { return items()->Grid().ColumnsCount() * items()->Grid().RowsCount(); };
        auto categoryShown = [wantedCategory, position]
        { return CreativePanel()->Component().CategoryIndex() == wantedCategory() && position() >= 0; };
        AddTapUntil(
            script, "step to the category of the " + what,
            [wantedCategory]() -> WidgetBase*
            {
                CreativeInventoryWidget* panel = CreativePanel();
                if (panel->Component().CategoryIndex() < wantedCategory())
                    return &panel->NextCategoryButton();
                return &panel->PreviousCategoryButton();
            },
            categoryShown, 1200);
        auto tile = [items, position, perPage]() -> ItemSlotWidget*
        {
            int k = position() % perPage();
            return dynamic_cast<ItemSlotWidget*>(items()->Grid().Children()[k]);
        };
        auto pageShown = [items, position, perPage, tile]
        {
            CreativeItemsPanelWidget* panel = items();
            int p = position();
            return CreativePanel()->Component().PageIndex() == p / perPage() && tile()->Inventory() != nullptr &&
                   tile()->SlotIndex() == panel->SlotIndices()[static_cast<size_t>(p)];
        };
        AddTapUntil(
            script, "turn to the page of the " + what,
            [position, perPage]() -> WidgetBase*
            {
                CreativeInventoryWidget* panel = CreativePanel();
                if (panel->Component().PageIndex() < position() / perPage())
                    return &panel->PageDownButton();
                return &panel->PageUpButton();
            },
            pageShown, 1200);
        AddDragUntil(
            script, "drag the " + what + " onto the bar", [tile]() -> WidgetBase* { return tile(); },
            [barSlot]() -> WidgetBase* { return &BarTile(barSlot); },
            [value, barSlot] { return Inventory().GetSlotValue(barSlot) == value(); });
    }

    // How far the view turns for a pixel of the captured mouse's motion, left and right (yaw) and up
    // and down (pitch): measured once, from a move of its own.
    struct MouseTurn
    {
        float YawPerPixel = 0.0f;
        float PitchPerPixel = 0.0f;
    };

    // The view's heading and pitch, in radians.
    Vector2 ViewAngles()
    {
        Vector3 d = FirstView()->ActiveCamera()->ViewDirection();
        return Vector2(std::atan2(d.Z, d.X), std::asin(std::clamp(d.Y, -1.0f, 1.0f)));
    }

    // Turns the view with the captured mouse until the crosshair points at the target point and the
    // ray from the eye finds the wanted cell face. A move shows in the view a frame or two later; the
    // next one comes after it.
    void AddAim(std::vector<Step>& script, const std::string& name, std::shared_ptr<MouseTurn> turn,
                std::function<Vector3()> target, std::function<bool(const TerrainRaycastHit&)> wanted)
    {
        auto frame = std::make_shared<int>(0);
        auto before = std::make_shared<Vector2>();
        auto lastError = std::make_shared<float>(1e9f);
        auto worse = std::make_shared<int>(0);
        constexpr int CalibrationPixels = 20;
        script.push_back({name, 600,
                          [=]
                          {
                              int k = (*frame)++ % 4;
                              if (k != 0)
                                  return false;
                              Vector2 angles = ViewAngles();
                              if (turn->YawPerPixel == 0.0f || turn->PitchPerPixel == 0.0f)
                              {
                                  // A move of its own, towards the horizon; measured when it shows.
                                  if (*frame > 1)
                                  {
                                      float yaw = WrapAngle(angles.X - before->X), pitch = angles.Y - before->Y;
                                      if (std::abs(yaw) > 1e-4f && std::abs(pitch) > 1e-4f)
                                      {
                                          turn->YawPerPixel = yaw / CalibrationPixels;
                                          turn->PitchPerPixel = pitch / CalibrationPixels;
                                          return false;
                                      }
                                  }
                                  *before = angles;
                                  PushMouseMotion(CalibrationPixels, CalibrationPixels);
                                  return false;
                              }
                              Vector3 w = Vector3::Normalize(target() - FirstView()->ActiveCamera()->ViewPosition());
                              float yawError = WrapAngle(std::atan2(w.Z, w.X) - angles.X);
                              float pitchError = std::asin(std::clamp(w.Y, -1.0f, 1.0f)) - angles.Y;
                              // Moves that lead away mean a measure spoilt by some other motion: measured again.
                              float error = std::abs(yawError) + std::abs(pitchError);
                              *worse = error > *lastError ? *worse + 1 : 0;
                              *lastError = error;
                              if (*worse >= 3)
                              {
                                  *turn = MouseTurn();
                                  *worse = 0;
                                  *lastError = 1e9f;
                                  return false;
                              }
                              if (std::abs(yawError) < 0.003f && std::abs(pitchError) < 0.003f)
                              {
                                  std::optional<TerrainRaycastHit> hit = CrosshairHit();
                                  if (hit && wanted(*hit))
                                      return true;
                              }
                              auto pixels = [](float error, float perPixel)
                              { return static_cast<int>(std::clamp(std::round(error / perPixel), -100.0f, 100.0f)); };
                              int dx = pixels(yawError, turn->YawPerPixel),
                                  dy = pixels(pitchError, turn->PitchPerPixel);
                              if (dx != 0 || dy != 0)
                                  PushMouseMotion(dx, dy);
                              return false;
                          }});
    }

    // A click of the right button of the captured mouse, made again every 20 frames until done.
    void AddRightClickUntil(std::vector<Step>& script, const std::string& name, std::function<bool()> done)
    {
        auto frame = std::make_shared<int>(0);
        script.push_back({name, 200,
                          [frame, done]
                          {
                              if (done())
                                  return true;
                              int k = (*frame)++ % 20;
                              if (k == 0)
                                  PushMouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT);
                              else if (k == 1)
                                  PushMouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT);
                              return false;
                          }});
    }

    // The key of a quick-access slot picks it.
    void AddSelectSlot(std::vector<Step>& script, int slot)
    {
        auto frame = std::make_shared<int>(0);
        script.push_back({"pick quick-access slot " + std::to_string(slot + 1), 60,
                          [frame, slot]
                          {
                              if (Inventory().ActiveSlotIndex() == slot)
                                  return true;
                              if ((*frame)++ % 10 == 0)
                                  PushKey(static_cast<SDL_Scancode>(SDL_SCANCODE_1 + slot));
                              return false;
                          }});
    }

    void AddWait(std::vector<Step>& script, const std::string& name, int frames)
    {
        auto frame = std::make_shared<int>(0);
        script.push_back({name, frames + 1, [frame, frames] { return ++*frame > frames; }});
    }
} // namespace

static void PlayCircuitScript();

// The game ends as a player ends it: the window is closed with the world open.
TEST(CircuitEndToEndTest, BuildsCircuitsWithTheMouseInACreativeWorldAndFindsThemAgainAfterReopening)
{
    ExpectPlayEndsCleanly(&PlayCircuitScript);
}

static void PlayCircuitScript()
{
    Tests::TempFolder data;
    ASSERT_EQ(setenv("XDG_DATA_HOME", data.Path().c_str(), 1), 0);
    WriteSettings(data.Path(), 48);

    std::vector<Step> script;
    std::string failure;
    auto worldList = [] { return Shown<WorldListScreen>(); };
    auto creation = [] { return Shown<WorldCreationScreen>(); };
    auto picture = [&script](const char* name) { AddPicture(script, name); };

    // The world: made through the world creation screen, in the creative mode picked from the game
    // mode dialog.
    script.push_back({"the world list is shown", 3000, [] { return IdleWorldList() != nullptr; }});
    AddTapUntil(
        script, "the new world button",
        [&]() -> WidgetBase*
        { return IdleWorldList() ? FindChild<ButtonWidget>(worldList()->Children(), "NewWorldButton") : nullptr; },
        [&] { return creation() != nullptr && creation()->Settings() != nullptr; });
    auto modeDialog = []
    {
        return DialogManager::Dialogs().Count() == 1 ? dynamic_cast<GameModeDialog*>(DialogManager::Dialogs()[0].get())
                                                     : nullptr;
    };
    // A seed of its own makes the same land every time.
    AddTapUntil(
        script, "the seed box", [&]() -> WidgetBase* { return creation() ? &creation()->SeedBox() : nullptr; },
        [] { return Engine::Keyboard::OpenEntry() != nullptr; });
    script.push_back({"type the seed", 30,
                      []
                      {
                          for (int i = 0; i < 20; ++i)
                              PushKey(SDL_SCANCODE_BACKSPACE);
                          PushText("circuits");
                          PushKey(SDL_SCANCODE_RETURN);
                          return true;
                      }});
    script.push_back({"the seed is entered", 30,
                      [&] { return !Engine::Keyboard::OpenEntry() && creation()->Settings()->Seed == "circuits"; }});
    AddTapUntil(
        script, "the game mode button",
        [&]() -> WidgetBase*
        {
            return creation() && DialogManager::Dialogs().Count() == 0
                       ? FindChild<ButtonWidget>(creation()->Children(), "GameMode")
                       : nullptr;
        },
        [&] { return modeDialog() != nullptr && modeDialog()->List().Children().Count() > 0; });
    AddTapUntil(
        script, "the creative mode in the dialog",
        [&]() -> WidgetBase*
        {
            GameModeDialog* dialog = modeDialog();
            if (!dialog || !DialogManager::AnimationFactor(*dialog).has_value() ||
                *DialogManager::AnimationFactor(*dialog) < 1.0f)
                return nullptr;
            // The modes are listed creative first.
            EXPECT_EQ(*dialog->List().Items()[0].As<GameMode>(), GameMode::Creative);
            return dialog->List().Children()[0];
        },
        [&]
        { return DialogManager::Dialogs().Count() == 0 && creation()->Settings()->GameMode == GameMode::Creative; });
    script.push_back({"flat terrain", 1,
                      [&]
                      {
                          // No screen chooses the terrain yet.
                          creation()->Settings()->TerrainGenerationMode = TerrainGenerationMode::FlatContinent;
                          return true;
                      }});
    AddTapUntil(
        script, "the create button",
        [&]() -> WidgetBase*
        { return creation() ? FindChild<ButtonWidget>(creation()->Children(), "Create") : nullptr; },
        [&] { return Shown<WorldCreationScreen>() == nullptr && !ScreenManager::IsTransitioning(); });
    script.push_back({"the player is in the world", 6000, Playing});
    script.push_back({"the chunks around are drawn", 20000, ChunksSettled});

    // Standing on the flat ground.
    int S = 0, x0 = 0, z0 = 0;
    script.push_back({"on the ground", 600,
                      [&]
                      {
                          BodyComponent& body = *FirstPlayer()->Body();
                          if (!body.StandingOnValue() || body.Velocity().LengthSquared() > 1e-6f)
                              return false;
                          Vector3 p = body.Position();
                          S = static_cast<int>(p.Y);
                          x0 = static_cast<int>(std::floor(p.X));
                          z0 = static_cast<int>(std::floor(p.Z));
                          // Grass ahead, with nothing on it, where the circuits go.
                          for (int x = x0; x <= x0 + 8; ++x)
                              for (int z = z0 - 3; z <= z0 + 3; ++z)
                              {
                                  EXPECT_EQ(CellValue::Content(Cell(x, S - 1, z)), Grass) << x << ", " << z;
                                  EXPECT_EQ(CellValue::Content(Cell(x, S, z)), 0) << x << ", " << z;
                              }
                          return true;
                      }});
    picture("e2e_circuit_world.png");

    // The items from the creative panel, E opens it: the switch, the wire and the lamp of the first
    // circuit, the clock, the counter and the display of the second; planks for the display's wall.
    // (The blocks are known once the game has started.)
    const std::vector<std::pair<const char*, const char*>> items = {
        {"switch", "SwitchBlock"},       {"wire", "FaceConductorBlock"}, {"lamp", "LampBlock"},
        {"clock", "RealTimeClockBlock"}, {"counter", "CounterBlock"},    {"display", "SevenSegmentDisplayBlock"},
        {"planks", "PlanksBlock"}};
    std::vector<int> values(items.size());
    enum Slot
    {
        SwitchSlot,
        WireSlot,
        LampSlot,
        ClockSlot,
        CounterSlot,
        DisplaySlot,
        PlanksSlot
    };
    auto contentOf = [&values](Slot slot) { return CellValue::Content(values[static_cast<size_t>(slot)]); };
    auto openPanel = [&]
    {
        script.push_back({"open the creative panel", 120,
                          [&items, &values, frame = std::make_shared<int>(0)]
                          {
                              for (size_t i = 0; i < items.size(); ++i)
                                  values[i] = CatalogValue(items[i].second);
                              if (CreativePanel() && !ScreenManager::IsTransitioning())
                                  return true;
                              if ((*frame)++ % 30 == 0)
                                  PushKey(SDL_SCANCODE_E);
                              return false;
                          }});
        AddWait(script, "the panel settles", 30);
    };
    auto closePanel = [&]
    {
        script.push_back({"close the creative panel", 120,
                          [frame = std::make_shared<int>(0)]
                          {
                              if (!CreativePanel())
                                  return true;
                              if ((*frame)++ % 30 == 0)
                                  PushKey(SDL_SCANCODE_E);
                              return false;
                          }});
    };
    openPanel();
    for (size_t i = 0; i < items.size(); ++i)
    {
        AddTakeFromCatalogue(
            script, items[i].first, [&values, i] { return values[i]; }, static_cast<int>(i));
    }
    picture("e2e_circuit_inventory.png");
    closePanel();

    auto turn = std::make_shared<MouseTurn>();
    // Places the item of the slot on the ground's top at (x0 + dx, S, z0 + dz).
    auto placeOnGround = [&](const std::string& what, Slot slot, int dx, int dz)
    {
        AddSelectSlot(script, slot);
        AddAim(
            script, "aim at the ground for the " + what, turn,
            [&, dx, dz] {
                return Vector3(static_cast<float>(x0 + dx) + 0.5f, static_cast<float>(S),
                               static_cast<float>(z0 + dz) + 0.5f);
            },
            [&, dx, dz](const TerrainRaycastHit& hit)
            {
                return hit.CellFace.X == x0 + dx && hit.CellFace.Y == S - 1 && hit.CellFace.Z == z0 + dz &&
                       hit.CellFace.Face == 4;
            });
        AddRightClickUntil(script, "place the " + what,
                           [&, dx, dz, slot]
                           { return CellValue::Content(Cell(x0 + dx, S, z0 + dz)) == contentOf(slot); });
    };
    // Places the item of the slot against the face of the cell (x0 + dx, y, z0 + dz), aiming at the
    // point; done once placed answers true.
    auto placeAgainst = [&](const std::string& what, Slot slot, int dx, std::function<int()> y, int dz, int face,
                            std::function<Vector3()> point, std::function<bool()> placed)
    {
        AddSelectSlot(script, slot);
        AddAim(script, "aim for the " + what, turn, point,
               [&, dx, y, dz, face](const TerrainRaycastHit& hit)
               {
                   return hit.CellFace.X == x0 + dx && hit.CellFace.Y == y() && hit.CellFace.Z == z0 + dz &&
                          hit.CellFace.Face == face;
               });
        AddRightClickUntil(script, "place the " + what, placed);
    };
    // The chunk of the cell is drawn from its cells as they are now.
    auto meshed = [](int x, int y, int z)
    {
        TerrainChunk* chunk = LoadedTerrain()->Terrain()->ChunkAtCell(x, z);
        std::lock_guard lock(chunk->Geometry->Lock);
        TerrainGeometry& slice = *chunk->Geometry->Slices[static_cast<std::size_t>(y / 16)];
        return chunk->State == 9 && !chunk->NewGeometryData.load() && slice.GeneratedHash == slice.ContentsHash;
    };

    // The first circuit, across the view two cells ahead: a switch, three cells of wire and a lamp.
    // (The second comes further ahead, within the reach of the player's arm.)
    const int firstX = 2;
    placeOnGround("switch", SwitchSlot, firstX, -2);
    for (int dz = -1; dz <= 1; ++dz)
        placeOnGround("wire at " + std::to_string(dz), WireSlot, firstX, dz);
    placeOnGround("lamp", LampSlot, firstX, 2);

    auto lampLevel = [&] { return LampBlock::GetLightLevel(CellValue::Data(Cell(x0 + firstX, S, z0 + 2))); };
    auto switchOn = [&] { return SwitchBlock::IsOn(Cell(x0 + firstX, S, z0 - 2)); };
    // The middle of the lamp's bulb.
    auto bulb = [&]
    {
        return Vector3(static_cast<float>(x0 + firstX) + 0.5f, static_cast<float>(S) + 0.55f,
                       static_cast<float>(z0 + 2) + 0.5f);
    };
    // The mean brightness of the pixels around the middle of the bulb on the screen.
    auto lampBrightness = [&](const Engine::Image& image)
    {
        Vector3 p = FirstView()->ActiveCamera()->WorldToScreen(bulb(), Engine::Matrix::Identity);
        int cx = static_cast<int>(p.X), cy = static_cast<int>(p.Y);
        float sum = 0.0f;
        int n = 0;
        for (int y = cy - 8; y <= cy + 8; ++y)
            for (int x = cx - 8; x <= cx + 8; ++x)
                if (x >= 0 && y >= 0 && x < image.Width && y < image.Height)
                {
                    Engine::Color c = image.GetPixel(x, y);
                    sum += (static_cast<float>(c.R()) + static_cast<float>(c.G()) + static_cast<float>(c.B())) / 3.0f;
                    ++n;
                }
        EXPECT_EQ(n, 17 * 17) << "the lamp is on the screen";
        return n > 0 ? sum / static_cast<float>(n) : 0.0f;
    };
    // Each picture of the lamp is taken looking at its bulb, once its chunk is drawn as its cells are.
    std::vector<float> brightness;
    auto pictureOfLamp = [&](const char* name, std::function<bool()> ready)
    {
        // The crosshair a little beside the bulb, which it would cover.
        AddAim(
            script, std::string("look at the lamp for ") + name, turn,
            [&] { return bulb() + Vector3(0.0f, 0.3f, -1.0f); }, [](const TerrainRaycastHit&) { return true; });
        script.push_back({std::string("the lamp is drawn for ") + name, 600,
                          [&, ready] { return ready() && meshed(x0 + firstX, S, z0 + 2); }});
        // Changed chunks fade in.
        AddWait(script, std::string("a few frames for ") + name, 30);
        script.push_back({std::string("picture ") + name, 1,
                          [&, name]
                          {
                              Engine::Image image = ReadPicture();
                              SavePicture(image, name);
                              brightness.push_back(lampBrightness(image));
                              return true;
                          }});
    };
    pictureOfLamp("e2e_circuit_lamp_off.png",
                  [&]
                  {
                      EXPECT_FALSE(switchOn()) << "a switch is placed off";
                      return lampLevel() == 0;
                  });

    // The right button on the switch turns it on: the lamp lights; again, it goes dark.
    auto switchTarget = [&]
    {
        int value = Cell(x0 + firstX, S, z0 - 2);
        auto boxes = BlockRegistry::Block(value)->GetInteractionBoxes(LoadedTerrain(), value);
        Vector3 middle = boxes.empty() ? Vector3(0.5f, 0.1f, 0.5f) : (boxes[0].Min + boxes[0].Max) * 0.5f;
        return Vector3(static_cast<float>(x0 + firstX), static_cast<float>(S), static_cast<float>(z0 - 2)) + middle;
    };
    // The switch in the hand: a click on a placed switch works it and places nothing.
    AddSelectSlot(script, SwitchSlot);
    auto toggle = [&](const std::string& name, std::function<bool()> done)
    {
        AddAim(script, "aim at the switch to " + name, turn, switchTarget,
               [&](const TerrainRaycastHit& hit)
               { return hit.CellFace.X == x0 + firstX && hit.CellFace.Y == S && hit.CellFace.Z == z0 - 2; });
        AddRightClickUntil(script, name, done);
    };
    toggle("turn the switch on", switchOn);
    pictureOfLamp("e2e_circuit_lamp_on.png", [&] { return lampLevel() == 15; });
    toggle("turn the switch off", [&] { return !switchOn(); });
    pictureOfLamp("e2e_circuit_lamp_off_again.png", [&] { return lampLevel() == 0; });
    script.push_back({"the lit lamp is brighter on the screen", 1,
                      [&]
                      {
                          EXPECT_GT(brightness.at(1), brightness.at(0) + 50.0f) << "lit against dark";
                          EXPECT_GT(brightness.at(1), brightness.at(2) + 50.0f) << "lit against dark again";
                          EXPECT_NEAR(brightness.at(2), brightness.at(0), 5.0f) << "dark as before";
                          return true;
                      }});
    // On again, as the world is left.
    toggle("turn the switch on again", switchOn);
    script.push_back({"the lamp lights again", 60, [&] { return lampLevel() == 15; }});

    // The second circuit, further ahead: the clock's top connector (looking along +x as it is
    // placed, its top points along +x) feeds a wire that leads to the counter's up input (its left,
    // along +z), and the counter's count (its top, along +x) goes along a wire on the ground and up
    // the side of a column of two planks, on whose upper block hangs the display, facing the player.
    // The far cells come first, so that nothing stands in the way of the aim.
    const int clockX = 4, clockZ = 1, counterX = 5, counterZ = 0, wallX = 7;
    placeOnGround("planks", PlanksSlot, wallX, counterZ);
    placeAgainst(
        "planks above", PlanksSlot, wallX, [&] { return S; }, counterZ, 4,
        [&]
        {
            return Vector3(static_cast<float>(x0 + wallX) + 0.5f, static_cast<float>(S + 1),
                           static_cast<float>(z0 + counterZ) + 0.5f);
        },
        [&] { return CellValue::Content(Cell(x0 + wallX, S + 1, z0 + counterZ)) == contentOf(PlanksSlot); });
    placeOnGround("wire to the display", WireSlot, wallX - 1, counterZ);
    placeAgainst(
        "wire up the planks", WireSlot, wallX, [&] { return S; }, counterZ, 3,
        [&]
        {
            return Vector3(static_cast<float>(x0 + wallX), static_cast<float>(S) + 0.5f,
                           static_cast<float>(z0 + counterZ) + 0.5f);
        },
        [&] { return FaceConductorBlock::HasFace(Cell(x0 + wallX - 1, S, z0 + counterZ), 3); });
    placeAgainst(
        "display", DisplaySlot, wallX, [&] { return S + 1; }, counterZ, 3,
        [&]
        {
            return Vector3(static_cast<float>(x0 + wallX), static_cast<float>(S) + 1.5f,
                           static_cast<float>(z0 + counterZ) + 0.5f);
        },
        [&] { return CellValue::Content(Cell(x0 + wallX - 1, S + 1, z0 + counterZ)) == contentOf(DisplaySlot); });
    auto displayElement = [&] { return Circuits().GetElement(x0 + wallX - 1, S + 1, z0 + counterZ, 3); };
    // The segments that the display lights, as a mask of the segments' bits.
    auto litSegments = [&]
    {
        auto* display = dynamic_cast<SevenSegmentDisplayElement*>(displayElement());
        int mask = 0;
        if (display)
            for (size_t i = 0; i < display->Points().size(); ++i)
                if (display->Points()[i]->Color.A() > 0)
                    mask |= 1 << i;
        return display ? std::optional<int>(mask) : std::nullopt;
    };
    placeOnGround("clock", ClockSlot, clockX, clockZ);
    placeOnGround("wire to the counter", WireSlot, clockX + 1, clockZ);
    placeOnGround("counter", CounterSlot, counterX, counterZ);
    auto clockElement = [&] { return Circuits().GetElement(x0 + clockX, S, z0 + clockZ, 4); };
    auto counterElement = [&] { return Circuits().GetElement(x0 + counterX, S, z0 + counterZ, 4); };
    // The counter's count, as it keeps it for its cell.
    auto count = [&]() -> std::optional<int>
    {
        std::optional<float> stored =
            Circuits().TryGetStoredElementValue(Engine::Point3(x0 + counterX, S, z0 + counterZ));
        if (!stored)
            return std::nullopt;
        return static_cast<int>(std::lround(std::abs(*stored) * 15.0f));
    };
    // The clock's output towards the wire, watched every frame from the moment the counter is there:
    // the up input is counted on its rising edges, the first one if it is high from the start.
    struct Watch
    {
        bool On = false;
        bool High = false;
        int Edges = 0;
        int StableFrames = 0;
        int FirstStep = 0;
        int Frames = 0;
    } watch;
    script.push_back({"the clock and the counter are linked", 60,
                      [&]
                      {
                          if (!clockElement() || !counterElement())
                              return false;
                          EXPECT_EQ(GateBlock::GetRotation(CellValue::Data(Cell(x0 + clockX, S, z0 + clockZ))), 1)
                              << "placed looking along +x";
                          EXPECT_EQ(GateBlock::GetRotation(CellValue::Data(Cell(x0 + counterX, S, z0 + counterZ))), 1);
                          watch.On = true;
                          watch.High = CircuitElement::IsHigh(clockElement()->GetOutputVoltage(1));
                          watch.Edges = watch.High ? 1 : 0;
                          watch.FirstStep = Circuits().CurrentStep();
                          return true;
                      }});
    auto observe = [&]
    {
        if (!watch.On || !GameSession::Container() || !Playing() || !clockElement())
            return;
        ++watch.Frames;
        bool high = CircuitElement::IsHigh(clockElement()->GetOutputVoltage(1));
        watch.StableFrames = high == watch.High ? watch.StableFrames + 1 : 0;
        if (high && !watch.High)
            ++watch.Edges;
        watch.High = high;
    };
    // 2500 steps of the circuits: 25 s of game time, 1500 frames.
    constexpr int Steps = 2500;
    int stepsFrames = 0;
    script.push_back({"2500 circuit steps", 1600,
                      [&]
                      {
                          stepsFrames = watch.Frames;
                          return Circuits().CurrentStep() - watch.FirstStep >= Steps;
                      }});
    script.push_back({"the counter has counted the clock's pulses", 60,
                      [&]
                      {
                          // The counter hears of a change the step after the clock makes it.
                          if (watch.StableFrames < 2)
                              return false;
                          EXPECT_NEAR(stepsFrames, Steps * 60 / 100, 2) << "a frame is 1/60 s of game time";
                          EXPECT_GE(watch.Edges, 4)
                              << "the clock's lowest bits turn over every 16 ticks of 1200/4096 s";
                          EXPECT_EQ(count(), watch.Edges % 16);
                          EXPECT_EQ(litSegments(), SevenSegmentDisplayElement::SegmentMasks[watch.Edges % 16])
                              << "the display shows the count";
                          return true;
                      }});
    // A look at the display, which shows the count as a digit; the crosshair a little below it.
    AddAim(
        script, "look at the display", turn,
        [&]
        {
            return Vector3(static_cast<float>(x0 + wallX), static_cast<float>(S) + 1.1f,
                           static_cast<float>(z0 + counterZ) + 0.5f);
        },
        [](const TerrainRaycastHit&) { return true; });
    picture("e2e_circuit_counter.png");

    // What the world holds as it is left; the clock's output has just fallen, so that it stays low
    // until the world is open again and the counter does not count on.
    struct Kept
    {
        int X, Y, Z, Value;
    };
    std::vector<Kept> left;
    std::optional<int> leftCount;
    script.push_back({"the clock's output falls", 600,
                      [&]
                      {
                          if (watch.High || watch.StableFrames != 0)
                              return false;
                          for (int dz = -2; dz <= 2; ++dz)
                              left.push_back({x0 + firstX, S, z0 + dz, WithoutLight(Cell(x0 + firstX, S, z0 + dz))});
                          for (auto [dx, dz] :
                               {std::pair{clockX, clockZ}, std::pair{clockX + 1, clockZ}, std::pair{counterX, counterZ},
                                std::pair{wallX - 1, counterZ}, std::pair{wallX, counterZ}})
                              for (int y = S; y <= S + 1; ++y)
                                  left.push_back({x0 + dx, y, z0 + dz, WithoutLight(Cell(x0 + dx, y, z0 + dz))});
                          leftCount = count();
                          EXPECT_TRUE(switchOn());
                          EXPECT_EQ(lampLevel(), 15);
                          watch.On = false;
                          PushKey(SDL_SCANCODE_ESCAPE);
                          return true;
                      }});
    AddQuitThroughGameMenu(script);
    script.push_back({"the world list again", 600,
                      [&] { return IdleWorldList() && worldList()->WorldsList().Items().Count() == 1; }});
    AddOpenOnlyWorld(script);
    script.push_back({"the player is in the world again", 6000, Playing});
    script.push_back({"the circuits are built again", 600, [&] { return clockElement() && counterElement(); }});
    // The game clock goes on while the world opens, so the clock may have risen once (a period is
    // about 4.7 s) by the time its circuit is built again: the counter then counts that edge.
    bool clockWasHigh = false;
    int steadyFrames = 0;
    script.push_back(
        {"every cell and element as it was left", 60,
         [&]
         {
             // The counter hears of a change the step after the clock makes it.
             const bool clockHigh = CircuitElement::IsHigh(clockElement()->GetOutputVoltage(1));
             steadyFrames = clockHigh == clockWasHigh ? steadyFrames + 1 : 0;
             clockWasHigh = clockHigh;
             if (steadyFrames < 2)
                 return false;
             for (const Kept& cell : left)
                 EXPECT_EQ(WithoutLight(Cell(cell.X, cell.Y, cell.Z)), cell.Value)
                     << cell.X << ", " << cell.Y << ", " << cell.Z;
             EXPECT_TRUE(switchOn()) << "the switch stays on";
             EXPECT_EQ(lampLevel(), 15) << "the lamp stays lit";
             EXPECT_EQ(count(), leftCount ? std::optional<int>((*leftCount + (clockHigh ? 1 : 0)) % 16) : std::nullopt)
                 << "the counter keeps its count (and counts a clock that rose as the world opened)";
             // The run of wire is one domain, which the switch drives high.
             CircuitElement* run = Circuits().GetElement(x0 + firstX, S, z0 - 1, 4);
             EXPECT_NE(run, nullptr);
             if (run)
                 EXPECT_TRUE(CircuitElement::IsHigh(run->GetOutputVoltage(0)));
             for (int dz = 0; dz <= 1; ++dz)
                 EXPECT_EQ(Circuits().GetElement(x0 + firstX, S, z0 + dz, 4), run) << "the wire at " << dz;
             EXPECT_NE(Circuits().GetElement(x0 + clockX + 1, S, z0 + clockZ, 4), nullptr);
             EXPECT_NE(Circuits().GetElement(x0 + firstX, S, z0 - 2, 4), nullptr) << "the switch";
             EXPECT_NE(Circuits().GetElement(x0 + firstX, S, z0 + 2, 4), nullptr) << "the lamp";
             EXPECT_NE(displayElement(), nullptr) << "the display";
             return true;
         }});
    script.push_back({"the chunks around are drawn again", 20000, ChunksSettled});
    AddWait(script, "the chunks fade in", 30);
    picture("e2e_circuit_reopened.png");

    size_t current = 0;
    // The clock keeps a fixed step for one update only: it is set again before every frame.
    int frames = RunScript(script, failure, current,
                           [&]
                           {
                               observe();
                               if (GameSession::Container())
                                   GameSession::Container()->FindSubsystem<GameClockSubsystem>(true)->FixedTimeStep(
                                       1.0f / 60.0f);
                           });
    EXPECT_EQ(failure, "") << "after " << frames << " frames";
    EXPECT_EQ(current, script.size());
}
