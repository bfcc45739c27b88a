// What the end-to-end tests in a creative world share: a flat creative world made through the world
// creation screen, items taken from the creative panel onto the quick-access bar by clicking its
// category and page buttons and dragging, the view turned with the captured mouse until the
// crosshair finds the wanted cell face, and clicks of the right button. Everything goes through
// SDL's event queue; the checks read the game's state.
#pragma once

#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/math/Ray3.h"
#include "engine/math/Rectangle.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/media/data/Image.h"
#include "engine/platform/Keyboard.h"
#include "entity/EntityContainer.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/inventories/CreativeInventory.h"
#include "game/components/inventories/InventorySlots.h"
#include "game/components/player/MinerComponent.h"
#include "game/components/player/PlayerComponent.h"
#include "game/components/player/PlayerGuiComponent.h"
#include "game/dialogs/DialogManager.h"
#include "game/dialogs/GameModeDialog.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/worlds/WorldCreationScreen.h"
#include "game/screens/worlds/WorldListScreen.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainRaycastHit.h"
#include "game/ui/ContainerWidget.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/controls/TextBoxWidget.h"
#include "game/ui/inventory/BlockIconWidget.h"
#include "game/ui/inventory/CreativeInventoryWidget.h"
#include "game/ui/inventory/CreativeItemsPanelWidget.h"
#include "game/ui/inventory/HotBarWidget.h"
#include "game/ui/inventory/ItemSlotWidget.h"
#include "game/ui/panels/GridPanelWidget.h"
#include "game/ui/panels/ListPanelWidget.h"
#include "game/view/Camera.h"
#include "game/worlds/WorldSettings.h"
#include "tests/app/game/GameDriver.h"
#include "tests/app/game/WorldOpening.h"

#include <GLES2/gl2.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace GameTests::Creative
{
    using namespace Game;
    using Engine::Vector2;
    using Engine::Vector3;

    // The first widget of the class in the tree under root, depth first.
    template <typename T> inline T* FindByClass(WidgetBase& root)
    {
        if (auto* found = dynamic_cast<T*>(&root))
            return found;
        if (ContainerWidget* container = root.AsContainer())
            for (WidgetBase* child : container->Children())
                if (T* found = FindByClass<T>(*child))
                    return found;
        return nullptr;
    }

    inline PlayerGuiComponent* Gui()
    {
        return FirstPlayer() ? FirstPlayer()->PlayerGui() : nullptr;
    }

    inline InventorySlots& Inventory()
    {
        return *FirstPlayer()->Miner()->Inventory();
    }

    // The creative panel while it is open.
    inline CreativeInventoryWidget* CreativePanel()
    {
        return Gui() ? dynamic_cast<CreativeInventoryWidget*>(Gui()->ModalPanelWidget()) : nullptr;
    }

    inline ItemSlotWidget& BarTile(int index)
    {
        return *dynamic_cast<ItemSlotWidget*>(Gui()->ShortcutInventoryWidget()->InventoryGrid().Children()[index]);
    }

    inline int Cell(int x, int y, int z)
    {
        return LoadedTerrain()->Terrain()->ReadCell(x, y, z);
    }

    // The cell's value without its light: what a block keeps of itself.
    inline int WithoutLight(int value)
    {
        return CellValue::WithLight(value, 0);
    }

    // The catalogue value that the creative inventory lists first for the block.
    inline int CatalogValue(const char* blockName)
    {
        return BlockRegistry::FindByName(blockName, true)->EnumerateCatalogValues().at(0);
    }

    inline float WrapAngle(float a)
    {
        while (a > std::numbers::pi_v<float>)
            a -= 2.0f * std::numbers::pi_v<float>;
        while (a < -std::numbers::pi_v<float>)
            a += 2.0f * std::numbers::pi_v<float>;
        return a;
    }

    inline Engine::Ray3 CrosshairRay()
    {
        Camera& camera = *FirstView()->ActiveCamera();
        return Engine::Ray3(camera.ViewPosition(), camera.ViewDirection());
    }

    // What the crosshair points at, as the player's right button would find it.
    inline std::optional<TerrainRaycastHit> CrosshairHit()
    {
        return FirstPlayer()->Miner()->RaycastTerrain(CrosshairRay(), 1);
    }

    inline BodyComponent& Body()
    {
        return *FirstPlayer()->Body();
    }

    // The body stands on a block and has come to rest.
    inline bool Resting()
    {
        BodyComponent& body = Body();
        return body.StandingOnValue().has_value() && body.Velocity().LengthSquared() < 1e-6f;
    }

    // The step that waits for the player to rest on flat ground and keeps where: S the height of the
    // cell the feet are in, x0 and z0 its column. Grass with nothing on it must span x0 .. x0 + 5 and
    // z0 + zFrom .. z0 + zTo, where the test puts its blocks.
    inline void AddStandOnGrass(std::vector<Step>& script, int& S, int& x0, int& z0, int zFrom, int zTo)
    {
        static constexpr int Grass = 8;
        script.push_back({"on the ground", 600,
                          [&S, &x0, &z0, zFrom, zTo]
                          {
                              if (!Resting())
                                  return false;
                              Vector3 p = Body().Position();
                              S = static_cast<int>(p.Y);
                              x0 = static_cast<int>(std::floor(p.X));
                              z0 = static_cast<int>(std::floor(p.Z));
                              for (int x = x0; x <= x0 + 5; ++x)
                                  for (int z = z0 + zFrom; z <= z0 + zTo; ++z)
                                  {
                                      EXPECT_EQ(CellValue::Content(Cell(x, S - 1, z)), Grass) << x << ", " << z;
                                      EXPECT_EQ(CellValue::Content(Cell(x, S, z)), 0) << x << ", " << z;
                                  }
                              return true;
                          }});
    }

    // The step that waits for the player to come to rest and keeps where: S the height of the cell
    // its feet are in, x0 and z0 its column.
    inline void AddComeToRest(std::vector<Step>& script, int& S, int& x0, int& z0)
    {
        script.push_back({"on the ground", 600,
                          [&S, &x0, &z0]
                          {
                              if (!Resting())
                                  return false;
                              Vector3 p = Body().Position();
                              S = static_cast<int>(std::floor(p.Y));
                              x0 = static_cast<int>(std::floor(p.X));
                              z0 = static_cast<int>(std::floor(p.Z));
                              return true;
                          }});
    }

    // The step that waits until every chunk within chunks columns of the player's and radius cells
    // of it is generated, lit and meshed and its blocks' handlers have been told of it.
    inline void AddLandAboutReady(std::vector<Step>& script, int chunks, float radius)
    {
        script.push_back({"the land about is ready", 3000,
                          [chunks, radius]
                          {
                              const Terrain& cells = *LoadedTerrain()->Terrain();
                              Vector3 p = Body().Position();
                              int cx = static_cast<int>(std::floor(p.X)) >> 4;
                              int cz = static_cast<int>(std::floor(p.Z)) >> 4;
                              for (int x = cx - chunks; x <= cx + chunks; ++x)
                                  for (int z = cz - chunks; z <= cz + chunks; ++z)
                                  {
                                      Engine::Vector2 centre(x * 16.0f + 8.0f, z * 16.0f + 8.0f);
                                      if ((centre - Engine::Vector2(p.X, p.Z)).Length() > radius)
                                          continue;
                                      const TerrainChunk* chunk = cells.ChunkAtCoords(x, z);
                                      if (chunk == nullptr || chunk->State < 7 || !chunk->AreBehavioursNotified)
                                          return false;
                                  }
                              return true;
                          }});
    }

    // The step that presses the key every 30 frames until done answers true.
    inline void AddPressUntil(std::vector<Step>& script, const std::string& name, SDL_Scancode key,
                              std::function<bool()> done, int maxFrames = 240)
    {
        script.push_back({name, maxFrames,
                          [key, done, frame = std::make_shared<int>(0)]
                          {
                              if (done())
                                  return true;
                              if ((*frame)++ % 30 == 0)
                                  PushKey(key);
                              return false;
                          }});
    }

    // A drag with the button (the left one by default) from one widget to another in small moves, made
    // again every cycle of frames until done answers true.
    inline void AddDragUntil(std::vector<Step>& script, const std::string& name, std::function<WidgetBase*()> from,
                             std::function<WidgetBase*()> to, std::function<bool()> done,
                             Uint8 button = SDL_BUTTON_LEFT, int moves = 12, int cycle = 30, int maxFrames = 300)
    {
        auto frame = std::make_shared<int>(0);
        auto a = std::make_shared<Vector2>();
        auto b = std::make_shared<Vector2>();
        script.push_back({name, maxFrames,
                          [=]
                          {
                              if (done())
                                  return true;
                              int k = (*frame)++ % cycle;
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
                                  PushMouse(SDL_MOUSEBUTTONDOWN, *a, button);
                              else if (k >= 2 && k < 2 + moves)
                                  PushMouse(SDL_MOUSEMOTION,
                                            *a + (*b - *a) * (static_cast<float>(k - 1) / static_cast<float>(moves)));
                              else if (k == 3 + moves)
                                  PushMouse(SDL_MOUSEBUTTONUP, *b, button);
                              return false;
                          }});
    }

    // The steps that take the item value from the open creative panel onto the quick-access tile: the
    // category buttons step to the item's category, the page button turns to its page, and its tile
    // is dragged onto the bar.
    inline void AddTakeFromCatalogue(std::vector<Step>& script, const std::string& what, std::function<int()> value,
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
            categoryShown, 1200, [] { return CreativePanel()->Component().CategoryIndex(); }, wantedCategory);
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
            pageShown, 1200, [] { return CreativePanel()->Component().PageIndex(); },
            [position, perPage] { return position() / perPage(); });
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
    inline Vector2 ViewAngles()
    {
        Vector3 d = FirstView()->ActiveCamera()->ViewDirection();
        return Vector2(std::atan2(d.Z, d.X), std::asin(std::clamp(d.Y, -1.0f, 1.0f)));
    }

    // How far the view must still turn, left or right (yaw) and up or down (pitch), to look at the point.
    inline Vector2 TurnNeeded(const Vector3& point)
    {
        Vector3 w = Vector3::Normalize(point - FirstView()->ActiveCamera()->ViewPosition());
        Vector2 angles = ViewAngles();
        return Vector2(WrapAngle(std::atan2(w.Z, w.X) - angles.X), std::asin(std::clamp(w.Y, -1.0f, 1.0f)) - angles.Y);
    }

    // A move of the captured mouse that turns the view by the angles (as the turn measured it), at
    // most 100 pixels each way; false when the angles come to less than half a pixel each way.
    inline bool PushTurn(const MouseTurn& turn, Vector2 angles)
    {
        auto pixels = [](float angle, float perPixel)
        { return static_cast<int>(std::clamp(std::round(angle / perPixel), -100.0f, 100.0f)); };
        int dx = pixels(angles.X, turn.YawPerPixel), dy = pixels(angles.Y, turn.PitchPerPixel);
        if (dx == 0 && dy == 0)
            return false;
        PushMouseMotion(dx, dy);
        return true;
    }

    // Turns the view with the captured mouse until the crosshair points at the target point and the
    // ray from the eye finds the wanted cell face, within the frames given (a creature that wanders
    // into the ray may take a while to leave it). A move shows in the view a frame or two later; the
    // next one comes after it.
    // The probe is the ray query whose hit must be wanted (by default the right button's).
    inline void AddAim(
        std::vector<Step>& script, const std::string& name, std::shared_ptr<MouseTurn> turn,
        std::function<Vector3()> target, std::function<bool(const TerrainRaycastHit&)> wanted, int frames = 600,
        std::function<std::optional<TerrainRaycastHit>()> probe = [] { return CrosshairHit(); })
    {
        auto frame = std::make_shared<int>(0);
        auto before = std::make_shared<Vector2>();
        auto lastError = std::make_shared<float>(1e9f);
        auto worse = std::make_shared<int>(0);
        constexpr int CalibrationPixels = 20;
        script.push_back({name, frames,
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
                              Vector2 left = TurnNeeded(target());
                              float yawError = left.X, pitchError = left.Y;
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
                              bool close = std::abs(yawError) < 0.003f && std::abs(pitchError) < 0.003f;
                              if (close)
                              {
                                  std::optional<TerrainRaycastHit> hit = probe();
                                  if (hit && wanted(*hit))
                                      return true;
                              }
                              // Off the target by less than the measured half pixel: the measure took
                              // in some other motion of the view, and is taken again.
                              if (!PushTurn(*turn, left) && !close)
                              {
                                  *turn = MouseTurn();
                                  *lastError = 1e9f;
                              }
                              return false;
                          }});
    }

    // A click of the right button of the captured mouse, made again every 20 frames until done.
    inline void AddRightClickUntil(std::vector<Step>& script, const std::string& name, std::function<bool()> done)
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
    inline void AddSelectSlot(std::vector<Step>& script, int slot)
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

    // The steps that set the item of the bar slot on the ground at (x0 + dx, S - 1, z0 + dz), aiming
    // at the ground's top there and clicking until the cell above holds content.
    inline void AddPlaceOnGround(std::vector<Step>& script, std::shared_ptr<MouseTurn> turn, const std::string& what,
                                 int slot, const int& S, const int& x0, const int& z0, int dx, int dz, int content)
    {
        AddSelectSlot(script, slot);
        AddAim(
            script, "aim at the ground for the " + what, turn,
            [&S, &x0, &z0, dx, dz]
            { return Vector3(static_cast<float>(x0 + dx) + 0.5f, static_cast<float>(S), static_cast<float>(z0 + dz) + 0.5f); },
            [&S, &x0, &z0, dx, dz](const TerrainRaycastHit& hit)
            {
                return hit.CellFace.X == x0 + dx && hit.CellFace.Y == S - 1 && hit.CellFace.Z == z0 + dz &&
                       hit.CellFace.Face == 4;
            });
        AddRightClickUntil(script, "set the " + what + " down", [&S, &x0, &z0, dx, dz, content]
                           { return CellValue::Content(Cell(x0 + dx, S, z0 + dz)) == content; });
    }

    inline void AddWait(std::vector<Step>& script, const std::string& name, int frames)
    {
        auto frame = std::make_shared<int>(0);
        script.push_back({name, frames + 1, [frame, frames] { return ++*frame > frames; }});
    }
    // The steps that make a world of flat terrain with the seed through the world creation screen, in
    // the game mode picked from the game mode dialog, and wait for the player in it with the chunks
    // around drawn. The screen has no choice of terrain yet: flat terrain is written into the settings
    // record that it edits, before its create button is clicked.
    // beforePlaying adds steps that run while the world opens, before the player is in it.
    inline void AddMakeFlatWorld(std::vector<Step>& script, const std::string& seed, GameMode mode,
                                 const std::function<void(std::vector<Step>&)>& beforePlaying = nullptr)
    {
        auto creation = [] { return Shown<WorldCreationScreen>(); };
        AddToWorldList(script);
        AddTapUntil(
            script, "the new world button",
            []() -> WidgetBase* {
                return IdleWorldList() ? FindChild<ButtonWidget>(IdleWorldList()->Children(), "NewWorldButton")
                                       : nullptr;
            },
            [creation] { return creation() != nullptr && creation()->Settings() != nullptr; });
        auto modeDialog = []
        {
            return DialogManager::Dialogs().Count() == 1
                       ? dynamic_cast<GameModeDialog*>(DialogManager::Dialogs()[0].get())
                       : nullptr;
        };
        // A seed of its own makes the same land every time.
        AddTypeInto(
            script, "seed", [creation]() -> TextBoxWidget* { return creation() ? &creation()->SeedBox() : nullptr; },
            seed);
        AddTapUntil(
            script, "the game mode button",
            [creation]() -> WidgetBase*
            {
                return creation() && DialogManager::Dialogs().Count() == 0
                           ? FindChild<ButtonWidget>(creation()->Children(), "GameMode")
                           : nullptr;
            },
            [modeDialog] { return modeDialog() != nullptr && modeDialog()->List().Children().Count() > 0; });
        AddTapUntil(
            script, "the game mode in the dialog",
            [modeDialog, mode]() -> WidgetBase*
            {
                GameModeDialog* dialog = modeDialog();
                if (!dialog || !DialogManager::AnimationFactor(*dialog).has_value() ||
                    *DialogManager::AnimationFactor(*dialog) < 1.0f)
                    return nullptr;
                // The modes are listed creative first.
                EXPECT_EQ(*dialog->List().Items()[0].As<GameMode>(), GameMode::Creative);
                // The list makes widgets for the rows it shows: one out of sight is scrolled to first.
                ListPanelWidget& list = dialog->List();
                for (int i = 0; i < list.Items().Count(); ++i)
                    if (*list.Items()[i].As<GameMode>() == mode)
                    {
                        float scrolled = list.ScrollPosition();
                        list.ScrollToItem(list.Items()[i]);
                        if (list.ScrollPosition() == scrolled && i >= list.FirstVisibleIndex() &&
                            i <= list.LastVisibleIndex() && i - list.FirstVisibleIndex() < list.Children().Count())
                            return list.Children()[i - list.FirstVisibleIndex()];
                    }
                return nullptr;
            },
            [creation, mode] {
                return DialogManager::Dialogs().Count() == 0 && creation()->Settings()->GameMode == mode;
            });
        script.push_back({"flat terrain", 1,
                          [creation]
                          {
                              creation()->Settings()->TerrainGenerationMode = TerrainGenerationMode::FlatContinent;
                              return true;
                          }});
        AddTapUntil(
            script, "the create button",
            [creation]() -> WidgetBase*
            { return creation() ? FindChild<ButtonWidget>(creation()->Children(), "Create") : nullptr; },
            [] { return Shown<WorldCreationScreen>() == nullptr && !ScreenManager::IsTransitioning(); });
        if (beforePlaying)
            beforePlaying(script);
        AddUntilPlaying(script, "the player is in the world", 6000);
        script.push_back({"the chunks around are drawn", 20000, ChunksSettled});
    }

    // The same in the creative mode.
    inline void AddMakeFlatCreativeWorld(std::vector<Step>& script, const std::string& seed)
    {
        AddMakeFlatWorld(script, seed, GameMode::Creative);
    }

    // The step that presses E until the creative panel is open and stands.
    inline void AddOpenCreativePanel(std::vector<Step>& script, const std::string& name)
    {
        script.push_back({name, 120,
                          [frame = std::make_shared<int>(0)]
                          {
                              if (CreativePanel() && !ScreenManager::IsTransitioning())
                                  return true;
                              if ((*frame)++ % 30 == 0)
                                  PushKey(SDL_SCANCODE_E);
                              return false;
                          }});
    }

    // The step that presses E until the creative panel is closed.
    inline void AddCloseCreativePanel(std::vector<Step>& script)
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
    }

    // The steps that open the creative panel with E and take each block (by class name) onto the
    // quick-access tile of its index; values receives the catalogue value of each (known once the
    // game has started), and the panel is closed again with E.
    inline void AddTakeBlocks(std::vector<Step>& script, const std::vector<std::string>& blocks,
                              std::shared_ptr<std::vector<int>> values)
    {
        values->assign(blocks.size(), 0);
        script.push_back({"the catalogue values of the blocks", 1,
                          [blocks, values]
                          {
                              for (size_t i = 0; i < blocks.size(); ++i)
                                  (*values)[i] = CatalogValue(blocks[i].c_str());
                              return true;
                          }});
        AddOpenCreativePanel(script, "open the creative panel");
        AddWait(script, "the panel settles", 30);
        for (size_t i = 0; i < blocks.size(); ++i)
            AddTakeFromCatalogue(
                script, blocks[i], [values, i] { return (*values)[i]; }, static_cast<int>(i));
        AddCloseCreativePanel(script);
    }
} // namespace GameTests::Creative

namespace GameTests::Creative
{
    // The pixels of one item icon drawn by itself, as the tile's icon is placed, into a target of
    // the window's size, its box cleared to the colour (the engine draws with no stencil, and only
    // the box is read back: what lies outside it from earlier icons is never looked at): the box is
    // read back top row first, each pixel's red, green and blue in the low bytes of a word (its top
    // byte as read, which blending leaves: compare the low three bytes), into the buffer given (kept from page to page:
    // a new one costs its pages again).
    inline void DrawIconAlone(const BlockIconWidget& shown, const std::shared_ptr<Engine::RenderTarget>& target,
                              Engine::Color background, const Engine::Rectangle& box,
                              std::vector<std::uint32_t>& pixels)
    {
        BlockIconWidget alone;
        alone.DrawContext() = const_cast<BlockIconWidget&>(shown).DrawContext();
        alone.Value(shown.Value());
        alone.IconScale(shown.IconScale());
        alone.DepthOffset(shown.DepthOffset());
        alone.Size(shown.ActualSize());
        alone.LayoutTransform(shown.GlobalTransform());
        Engine::GraphicsDevice::RenderTarget(target);
        Engine::GraphicsDevice::ClearArea(box, background, 1.0f);
        WidgetBase::LayoutWidgetsHierarchy(alone, shown.ActualSize());
        EXPECT_EQ(alone.GlobalTransform(), shown.GlobalTransform()) << "the icon drawn alone lies where the tile's does";
        WidgetBase::DrawWidgetsHierarchy(alone);
        // Every word is written by the read back: a buffer of the box's size is kept as it is.
        pixels.resize(static_cast<size_t>(box.Width) * static_cast<size_t>(box.Height));
        // A render target's rows come top row first.
        glReadPixels(box.Left, box.Top, box.Width, box.Height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        Engine::GraphicsDevice::RenderTarget(nullptr);
    }

    // The buffers of the catalogue's check, kept from page to page: the icons' pictures (two a tile),
    // how many icons reach each pixel of the box, the box of the window's picture and a row of the
    // box as cleared over black and over white.
    struct CatalogueBuffers
    {
        std::vector<std::vector<std::uint32_t>> Icons;
        std::vector<int> Reaching;
        std::vector<std::uint32_t> Shown;
        std::vector<std::uint32_t> BlackRow;
        std::vector<std::uint32_t> WhiteRow;
    };

    // The grid's box in pixels, with a tile's room around it for items that reach past their tile,
    // inside the window's picture of the size given.
    inline Engine::Rectangle CatalogueBox(GridPanelWidget& grid, int width, int height)
    {
        Vector2 from = grid.WidgetToScreen(Vector2(0.0f, 0.0f)), to = grid.WidgetToScreen(grid.ActualSize());
        int left = std::max(static_cast<int>(from.X) - 8, 0), top = std::max(static_cast<int>(from.Y) - 8, 0);
        int right = std::min(static_cast<int>(to.X) + 8, width), bottom = std::min(static_cast<int>(to.Y) + 8, height);
        return Engine::Rectangle(left, top, right - left, bottom - top);
    }

    // The box of the window's picture as drawn so far, top row first, each pixel's red, green and
    // blue in the low bytes of a word (its top byte as read), into the buffer given.
    inline void ReadPictureBox(const Engine::Rectangle& box, std::vector<std::uint32_t>& pixels)
    {
        int width, height;
        SDL_GL_GetDrawableSize(App::ApplicationDelegate::Window(), &width, &height);
        std::vector<std::uint32_t> rows(static_cast<size_t>(box.Width) * static_cast<size_t>(box.Height));
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // The window's rows come bottom row first.
        glReadPixels(box.Left, height - box.Top - box.Height, box.Width, box.Height, GL_RGBA, GL_UNSIGNED_BYTE,
                     rows.data());
        pixels.resize(rows.size());
        const auto rowWords = static_cast<size_t>(box.Width);
        for (int y = 0; y < box.Height; ++y)
            std::copy_n(&rows[static_cast<size_t>(box.Height - 1 - y) * rowWords], rowWords,
                        &pixels[static_cast<size_t>(y) * rowWords]);
    }

    // The cells of the tiles shown in the grid that differ from their items drawn alone, the window's
    // picture (of the size given) as drawn: a pixel counts where the item alone covers it whole (the
    // same over black and over white) and no other item of the grid reaches it, and it differs when
    // its colour is not near the item's. The messages name the items and how many pixels differ.
    inline std::vector<std::string> CellsUnlikeTheirItems(GridPanelWidget& grid, int width, int height,
                                                          const std::shared_ptr<Engine::RenderTarget>& target,
                                                          CatalogueBuffers& buffers)
    {
        std::vector<ItemSlotWidget*> tiles;
        for (WidgetBase* child : grid.Children())
            if (auto* tile = dynamic_cast<ItemSlotWidget*>(child);
                tile && tile->Inventory() && tile->Inventory()->GetSlotCount(tile->SlotIndex()) > 0 &&
                tile->Icon().IsVisible())
                tiles.push_back(tile);
        const Engine::Rectangle box = CatalogueBox(grid, width, height);
        const int left = box.Left, top = box.Top, right = box.Left + box.Width, bottom = box.Top + box.Height;
        ReadPictureBox(box, buffers.Shown);
        const std::uint32_t black = 0u, white = 0xffffffu;
        if (buffers.Icons.size() < 2 * tiles.size())
            buffers.Icons.resize(2 * tiles.size());
        auto onBlack = [&buffers](size_t tile) -> std::vector<std::uint32_t>& { return buffers.Icons[2 * tile]; };
        auto onWhite = [&buffers](size_t tile) -> std::vector<std::uint32_t>& { return buffers.Icons[2 * tile + 1]; };
        // How many of the items drawn alone reach each pixel of the box (over black or over white).
        std::vector<int>& reaching = buffers.Reaching;
        reaching.assign(static_cast<size_t>(box.Width) * static_cast<size_t>(box.Height), 0);
        // A row of the box as cleared over black and over white, as read back.
        const auto rowWords = static_cast<size_t>(box.Width);
        buffers.BlackRow.assign(rowWords, 0xff000000u);
        buffers.WhiteRow.assign(rowWords, 0xffffffffu);
        for (size_t i = 0; i < tiles.size(); ++i)
        {
            DrawIconAlone(tiles[i]->Icon(), target, Engine::Color(0, 0, 0, 255), box, onBlack(i));
            DrawIconAlone(tiles[i]->Icon(), target, Engine::Color(255, 255, 255, 255), box, onWhite(i));
            // A row the icon left as cleared over both (its alpha too) is passed over whole; the
            // others in plain pointer loops: the test's own code is not optimized.
            for (int y = 0; y < box.Height; ++y)
            {
                const auto row = static_cast<size_t>(y) * rowWords;
                const std::uint32_t* overBlack = onBlack(i).data() + row;
                const std::uint32_t* overWhite = onWhite(i).data() + row;
                if (std::memcmp(overBlack, buffers.BlackRow.data(), rowWords * 4) == 0 &&
                    std::memcmp(overWhite, buffers.WhiteRow.data(), rowWords * 4) == 0)
                    continue;
                int* reach = reaching.data() + row;
                for (int* end = reach + rowWords; reach != end; ++reach, ++overBlack, ++overWhite)
                    if ((*overBlack & 0xffffffu) != black || (*overWhite & 0xffffffu) != white)
                        ++*reach;
            }
        }
        auto channel = [](std::uint32_t k, int shift) { return static_cast<int>((k >> shift) & 0xffu); };
        auto rgb = [&](std::uint32_t k) {
            return std::to_string(channel(k, 0)) + "," + std::to_string(channel(k, 8)) + "," +
                   std::to_string(channel(k, 16));
        };
        std::vector<std::string> unlike;
        for (size_t i = 0; i < tiles.size(); ++i)
        {
            Vector2 a = tiles[i]->WidgetToScreen(Vector2(0.0f, 0.0f)), b = tiles[i]->WidgetToScreen(tiles[i]->ActualSize());
            int covered = 0, differing = 0;
            std::string first;
            const int x0 = std::max(static_cast<int>(a.X), left), x1 = std::min(static_cast<int>(b.X), right);
            const int y0 = std::max(static_cast<int>(a.Y), top), y1 = std::min(static_cast<int>(b.Y), bottom);
            for (int y = y0; y < y1; ++y)
            {
                const auto row = static_cast<size_t>((y - top) * box.Width + (x0 - left));
                const std::uint32_t* overBlack = onBlack(i).data() + row;
                const std::uint32_t* overWhite = onWhite(i).data() + row;
                const std::uint32_t* shownRow = buffers.Shown.data() + row;
                const int* reach = reaching.data() + row;
                for (int x = x0; x < x1; ++x, ++overBlack, ++overWhite, ++shownRow, ++reach)
                {
                    const std::uint32_t c = *overBlack & 0xffffffu;
                    if (c != (*overWhite & 0xffffffu))
                        continue;
                    // The item covers the pixel whole, so it reaches it itself: another reaches it too
                    // where more than one does.
                    if (*reach > 1)
                        continue;
                    ++covered;
                    // The same icon drawn twice may sample the texel beside at a texel's edge: a
                    // pixel differs when it is not the item's colour nor near it (a cut shows the
                    // tile or the world where the item should be).
                    const std::uint32_t shown = *shownRow & 0xffffffu;
                    const int dr = static_cast<int>(shown & 0xffu) - static_cast<int>(c & 0xffu);
                    const int dg = static_cast<int>((shown >> 8) & 0xffu) - static_cast<int>((c >> 8) & 0xffu);
                    const int db = static_cast<int>(shown >> 16) - static_cast<int>(c >> 16);
                    const bool near = dr <= 24 && dr >= -24 && dg <= 24 && dg >= -24 && db <= 24 && db >= -24;
                    if (!near && differing++ == 0)
                        first = "at " + std::to_string(x) + ", " + std::to_string(y) + ": " + rgb(shown) +
                                " instead of " + rgb(c);
                }
            }
            int value = tiles[i]->Inventory()->GetSlotValue(tiles[i]->SlotIndex());
            if (covered == 0 || differing > 0)
                unlike.push_back(BlockRegistry::Block(value)->GetDisplayName(nullptr, value) + ": " +
                                 std::to_string(differing) + " of " + std::to_string(covered) + " pixels differ, the first " + first);
        }
        return unlike;
    }

    // Every page of every category of the creative panel, turned to with its buttons: each cell shows
    // the picture of its item drawn alone. The panel is open.
    inline void AddCheckEveryCataloguePage(std::vector<Step>& script)
    {
        struct State
        {
            int Category = 0;
            int Page = 0;
            int Settled = 0;
            int Frame = 0;
            int Pages = 0;
            int Cells = 0;
            Vector2 Tap;
            std::shared_ptr<Engine::RenderTarget> Target;
            CatalogueBuffers Buffers;
        };
        auto state = std::make_shared<State>();
        script.push_back({"every cell of every page of the catalogue", 20000,
                          [state]
                          {
                              CreativeInventoryWidget* panel = CreativePanel();
                              if (!panel)
                                  return false;
                              State& s = *state;
                              const int categories = static_cast<int>(panel->Categories().size());
                              if (s.Category >= categories)
                              {
                                  if (s.Target)
                                      s.Target->Dispose();
                                  s.Target.reset();
                                  s.Buffers = CatalogueBuffers();
                                  EXPECT_GT(s.Pages, categories);
                                  EXPECT_GT(s.Cells, 500) << "cells checked";
                                  return true;
                              }
                              // The pointer rests on the page label, where it names no item.
                              if (s.Pages == 0 && s.Frame == 0 && s.Settled == 0)
                                  PushMouse(SDL_MOUSEMOTION, Centre(panel->PageLabel()));
                              CreativeInventory& creative = panel->Component();
                              auto* items = FindByClass<CreativeItemsPanelWidget>(*panel);
                              bool listed = items && items->IsVisibleGlobal() && creative.CategoryIndex() == s.Category;
                              // A category without the grid of items (the designs) is passed over.
                              if (creative.CategoryIndex() == s.Category && !(items && items->IsVisibleGlobal()))
                              {
                                  ++s.Category;
                                  s.Page = 0;
                                  return false;
                              }
                              WidgetBase* button = nullptr;
                              if (creative.CategoryIndex() != s.Category)
                                  button = creative.CategoryIndex() < s.Category ? static_cast<WidgetBase*>(&panel->NextCategoryButton())
                                                                                 : &panel->PreviousCategoryButton();
                              else if (creative.PageIndex() != s.Page)
                                  button = creative.PageIndex() < s.Page ? static_cast<WidgetBase*>(&panel->PageDownButton())
                                                                         : &panel->PageUpButton();
                              if (button)
                              {
                                  s.Settled = 0;
                                  int k = s.Frame++ % 6;
                                  if (k == 0)
                                  {
                                      s.Tap = Centre(*button);
                                      PushMouse(SDL_MOUSEMOTION, s.Tap);
                                      PushMouse(SDL_MOUSEBUTTONDOWN, s.Tap);
                                  }
                                  else if (k == 1)
                                      PushMouse(SDL_MOUSEBUTTONUP, s.Tap);
                                  return false;
                              }
                              s.Frame = 0;
                              // The page is drawn whole once its tiles are bound and a few frames went by.
                              if (!listed || ++s.Settled < 4)
                                  return false;
                              int width, height;
                              SDL_GL_GetDrawableSize(App::ApplicationDelegate::Window(), &width, &height);
                              if (!s.Target)
                              {
                                  // The icons drawn alone get a depth buffer as deep as the window's,
                                  // so that their faces meet at the same pixels.
                                  GLint depthBits = 0;
                                  glGetIntegerv(GL_DEPTH_BITS, &depthBits);
                                  s.Target = std::make_shared<Engine::RenderTarget>(
                                      width, height, 1, Engine::TextureFormat::Rgba8888,
                                      depthBits > 16 ? Engine::DepthFormat::Depth24Stencil8 : Engine::DepthFormat::Depth16);
                              }
                              std::vector<std::string> unlike =
                                  CellsUnlikeTheirItems(items->Grid(), width, height, s.Target, s.Buffers);
                              ++s.Pages;
                              for (WidgetBase* child : items->Grid().Children())
                                  if (auto* tile = dynamic_cast<ItemSlotWidget*>(child); tile && tile->Inventory())
                                      ++s.Cells;
                              if (!unlike.empty())
                              {
                                  std::string name = "e2e_catalogue_" + std::to_string(s.Category) + "_" + std::to_string(s.Page) + ".png";
                                  // The grid's box of the page as read before its icons were drawn alone.
                                  const Engine::Rectangle box = CatalogueBox(items->Grid(), width, height);
                                  Engine::Image picture(box.Width, box.Height);
                                  for (size_t p = 0; p < picture.Pixels.size(); ++p)
                                      picture.Pixels[p].PackedValue = s.Buffers.Shown[p] | 0xff000000u;
                                  SavePicture(picture, name.c_str());
                                  for (const std::string& u : unlike)
                                      ADD_FAILURE() << "category " << panel->GetCategoryName(s.Category) << ", page "
                                                    << s.Page + 1 << ": " << u << " (" << name << ")";
                              }
                              const int perPage = items->Grid().ColumnsCount() * items->Grid().RowsCount();
                              const int pages = (static_cast<int>(items->SlotIndices().size()) + perPage - 1) / perPage;
                              if (s.Page + 1 < pages)
                                  ++s.Page;
                              else
                              {
                                  ++s.Category;
                                  s.Page = 0;
                              }
                              s.Settled = 0;
                              return false;
                          }});
    }
} // namespace GameTests::Creative
