// Doors, fences and trapdoors in a whole game, offscreen, driven only through SDL's event queue as a
// player with a mouse and a keyboard would drive it, in one creative world of flat terrain made
// through the world creation screen. A plank door is placed ahead; a click of the right button opens
// it, the player walks through its cell and back, a second click closes it and the player walking
// into it is stopped by it. A row of wooden fences is placed beside the path: each post joins its
// neighbours in the row. Two granite blocks stacked beside the path are struck with the chisel: the
// design dialog opens on them, its buttons grow and turn the design and OK makes it; the design's
// items are picked up, the design is found on the designs page of the creative window and dragged
// from there onto the quick-access bar, and its block is placed from both tiles. A one-cell hole is
// dug, a wooden trapdoor hung under the top of the hole against its far side; the player walks onto
// it and stands on it, a click opens it and the player falls into the hole. The world is left
// through the game menu and opened again from the world list, and every placed cell is found as it
// was left, the design blocks with their design.
//
// Every frame lasts 1/60 s for the game and the game clock runs at that fixed step, so the walks, the
// falls and the mouse's turns come out the same however slowly the frames come.
#include "engine/math/Vector3.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/circuits/HingedHatchBlocks.h"
#include "game/blocks/items/ItemModelBlock.h"
#include "game/blocks/VoxelDesign.h"
#include "game/blocks/models/DesignBlock.h"
#include "game/blocks/models/ConnectingPostBlocks.h"
#include "game/blocks/models/HingedDoorBlockBase.h"
#include "game/components/body/BodyComponent.h"
#include "game/dialogs/world/DesignDialog.h"
#include "game/subsystems/blocks/plants/GrassBehaviourSubsystem.h"
#include "game/subsystems/blocks/designs/VoxelDesignSubsystem.h"
#include "game/ui/inventory/DesignSetItemWidget.h"
#include "game/ui/inventory/DesignSetsPanelWidget.h"
#include "game/ui/panels/ListPanelWidget.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/terrain/CellFace.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunk.h"
#include "game/terrain/TerrainChunkGeometry.h"
#include "tests/app/game/CreativeDriver.h"
#include "tests/app/game/GameDriver.h"
#include "tests/app/game/WorldOpening.h"
#include "tests/support/TempFolder.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace ModelBlocksEndToEndTests
{
    using namespace Game;
    using namespace GameTests;
    using namespace GameTests::Creative;
    using Engine::Vector3;

    namespace
    {
        constexpr int Grass = 8;
        constexpr int Dirt = 2;
        constexpr int PlankDoor = HingedDoorABlock::Index;
        constexpr int WoodenFence = ConnectingPostABlock::Index;
        constexpr int WoodenTrapdoor = HingedHatchABlock::Index;
        constexpr int Granite = 3;

        int Content(int x, int y, int z)
        {
            return CellValue::Content(Cell(x, y, z));
        }

        int Data(int x, int y, int z)
        {
            return CellValue::Data(Cell(x, y, z));
        }

        Vector3 CellPoint(int x, int y, int z, Vector3 offset)
        {
            return Vector3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)) + offset;
        }

        // The middle of the first box that the right button finds in the cell, in the world.
        Vector3 InteractionMiddle(int x, int y, int z)
        {
            const int value = Cell(x, y, z);
            auto boxes = BlockRegistry::Block(value)->GetInteractionBoxes(LoadedTerrain(), value);
            Vector3 middle = boxes.empty() ? Vector3(0.5f) : (boxes[0].Min + boxes[0].Max) * 0.5f;
            return CellPoint(x, y, z, middle);
        }

        // The chunk of the cell is drawn from its cells as they are now.
        bool Meshed(int x, int y, int z)
        {
            TerrainChunk* chunk = LoadedTerrain()->Terrain()->ChunkAtCell(x, z);
            std::lock_guard lock(chunk->Geometry->Lock);
            TerrainGeometry& slice = *chunk->Geometry->Slices[static_cast<std::size_t>(y / 16)];
            return chunk->State == 9 && !chunk->NewGeometryData.load() && slice.GeneratedHash == slice.ContentsHash;
        }

        // The movement keys held down now; a change is pushed as a key event.
        struct HeldKeys
        {
            bool Forward = false, Back = false, Left = false, Right = false;

            void Set(bool forward, bool back, bool left, bool right)
            {
                auto change = [](bool& held, bool wanted, SDL_Scancode key)
                {
                    if (held != wanted)
                        PushKeyState(wanted ? SDL_KEYDOWN : SDL_KEYUP, key);
                    held = wanted;
                };
                change(Forward, forward, SDL_SCANCODE_W);
                change(Back, back, SDL_SCANCODE_S);
                change(Left, left, SDL_SCANCODE_A);
                change(Right, right, SDL_SCANCODE_D);
            }
            void Release() { Set(false, false, false, false); }
        };

        // The step that walks the player with W, S, A and D until it rests with its middle within the
        // tolerance of the target on the ground (x and z), whichever way it looks. Far from the target a
        // key is held while the body would not come near it by sliding out its speed; near it, each key
        // is tapped for one frame at a time, and the body comes to rest between taps.
        void AddWalkTo(std::vector<Step>& script, const std::string& name, std::shared_ptr<HeldKeys> keys,
                       std::function<Engine::Vector2()> target, float tolerance = 0.06f)
        {
            script.push_back({name, 900,
                              [keys, target, tolerance]
                              {
                                  const Vector3 p = Body().Position(), v = Body().Velocity();
                                  Vector3 forward = Body().Matrix().Forward();
                                  forward.Y = 0.0f;
                                  forward = Vector3::Normalize(forward);
                                  const Vector3 right = Vector3::Cross(forward, Vector3(0.0f, 1.0f, 0.0f));
                                  const Engine::Vector2 t = target();
                                  const Vector3 error(t.X - p.X, 0.0f, t.Y - p.Z);
                                  const float ahead = Vector3::Dot(error, forward), aside = Vector3::Dot(error, right);
                                  // A body let go on the ground slides about 1/40 s of its speed.
                                  constexpr float SlideSeconds = 0.025f, Near = 0.2f;
                                  const float slideAhead = ahead - SlideSeconds * Vector3::Dot(v, forward);
                                  const float slideAside = aside - SlideSeconds * Vector3::Dot(v, right);
                                  if (std::abs(slideAhead) > Near || std::abs(slideAside) > Near)
                                  {
                                      keys->Set(slideAhead > Near, slideAhead < -Near,
                                                slideAside<-Near, slideAside> Near);
                                      return false;
                                  }
                                  if (keys->Forward || keys->Back || keys->Left || keys->Right)
                                  {
                                      keys->Release();
                                      return false;
                                  }
                                  if (!Resting())
                                      return false;
                                  if (std::abs(ahead) < tolerance && std::abs(aside) < tolerance)
                                      return true;
                                  keys->Set(ahead > tolerance, ahead < -tolerance, aside<-tolerance, aside> tolerance);
                                  return false;
                              }});
        }
    } // namespace

    static void PlayModelBlocksScript();

    // The game ends as a player ends it: the window is closed with the world open.
    TEST(ModelBlocksEndToEndTest,
         OpensWalksThroughAndClosesADoorJoinsFencesFallsThroughATrapdoorAndFindsThemAfterReopening)
    {
        ExpectPlayEndsCleanly(&PlayModelBlocksScript);
    }

    static void PlayModelBlocksScript()
    {
        Tests::TempFolder data;
        ASSERT_EQ(setenv("XDG_DATA_HOME", data.Path().c_str(), 1), 0);
        WriteSettings(data.Path(), 48);

        std::vector<Step> script;
        std::string failure;
        auto picture = [&script](const char* name) { AddPicture(script, name); };
        AddMakeFlatCreativeWorld(script, "doors");

        // Standing on the flat ground, looking along +x.
        int S = 0, x0 = 0, z0 = 0;
        AddStandOnGrass(script, S, x0, z0, -3, 3);

        // The door, the fences and the trapdoor from the creative panel.
        enum Slot
        {
            DoorSlot,
            FenceSlot,
            TrapdoorSlot,
            GraniteSlot,
            ChiselSlot,
            // The design items that the chisel drops at the player are picked up into the next slot.
            DesignSlot,
            // The design's tile on the designs page is dragged onto the next one.
            DraggedDesignSlot
        };
        auto values = std::make_shared<std::vector<int>>();
        AddTakeBlocks(
            script,
            {"HingedDoorABlock", "ConnectingPostABlock", "HingedHatchABlock", "GraniteBlock", "ChiselItemBlock"},
            values);
        script.push_back(
            {"the blocks are the plank door, the wooden fence, the wooden trapdoor, granite and the chisel", 1,
             [values]
             {
                 EXPECT_EQ(CellValue::Content(values->at(DoorSlot)), PlankDoor);
                 EXPECT_EQ(CellValue::Content(values->at(FenceSlot)), WoodenFence);
                 EXPECT_EQ(CellValue::Content(values->at(TrapdoorSlot)), WoodenTrapdoor);
                 EXPECT_EQ(CellValue::Content(values->at(GraniteSlot)), Granite);
                 EXPECT_EQ(CellValue::Content(values->at(ChiselSlot)), ChiselItemBlock::Index);
                 return true;
             }});

        auto turn = std::make_shared<MouseTurn>();
        auto keys = std::make_shared<HeldKeys>();
        // Looks along +x at a point ahead at the height, straight along the body's line.
        auto faceAlongX = [&](const std::string& name, float aheadX, float height)
        {
            AddAim(
                script, name, turn,
                [&, aheadX, height] {
                    return Vector3(static_cast<float>(x0) + aheadX, static_cast<float>(S) + height,
                                   Body().Position().Z);
                },
                [](const TerrainRaycastHit&) { return true; });
        };
        // Places the item of the slot on the ground's top at (x0 + dx, S, z0 + dz).
        // The cell's value tells that the item stands there; by default its content is the item's.
        auto placeOnGround =
            [&](const std::string& what, Slot slot, int dx, int dz, std::function<bool(int)> placed = nullptr)
        {
            if (!placed)
                placed = [values, slot](int value)
                { return CellValue::Content(value) == CellValue::Content(values->at(slot)); };
            AddSelectSlot(script, slot);
            AddAim(
                script, "aim at the ground for the " + what, turn,
                [&, dx, dz] { return CellPoint(x0 + dx, S, z0 + dz, Vector3(0.5f, 0.0f, 0.5f)); },
                [&, dx, dz](const TerrainRaycastHit& hit)
                {
                    return hit.CellFace.X == x0 + dx && hit.CellFace.Y == S - 1 && hit.CellFace.Z == z0 + dz &&
                           hit.CellFace.Face == 4;
                });
            AddRightClickUntil(script, "place the " + what,
                               [&, dx, dz, placed] { return placed(Cell(x0 + dx, S, z0 + dz)); });
        };
        // The path runs along the middle of the cells at z0, clear of the open door's panel at their side.
        AddWalkTo(script, "to the middle of the cell", keys,
                  [&] { return Engine::Vector2(static_cast<float>(x0) + 0.5f, static_cast<float>(z0) + 0.5f); });

        // The door, three cells ahead across the path: its two halves stand closed, the panel at the side
        // of the cell towards the player (rotation 3, its front towards -x).
        const int doorX = 3;
        placeOnGround("door", DoorSlot, doorX, 0);
        auto doorOpen = [&] { return HingedDoorBlockBase::GetOpen(Data(x0 + doorX, S, z0)); };
        script.push_back({"the door stands closed, two cells high", 30,
                          [&]
                          {
                              if (Content(x0 + doorX, S + 1, z0) != PlankDoor)
                                  return false;
                              EXPECT_EQ(Cell(x0 + doorX, S + 1, z0), Cell(x0 + doorX, S, z0)) << "both halves alike";
                              EXPECT_EQ(HingedDoorBlockBase::GetRotation(Data(x0 + doorX, S, z0)), 3)
                                  << "facing the player";
                              EXPECT_FALSE(doorOpen());
                              return true;
                          }});
        // A click of the right button on the door opens it, with the door still in the hand.
        auto clickDoor = [&](const std::string& name, std::function<bool()> done)
        {
            AddAim(
                script, "aim at the door to " + name, turn, [&] { return InteractionMiddle(x0 + doorX, S, z0); },
                [&](const TerrainRaycastHit& hit)
                { return hit.CellFace.X == x0 + doorX && hit.CellFace.Y == S && hit.CellFace.Z == z0; });
            AddRightClickUntil(script, name, done);
        };
        clickDoor("open the door", doorOpen);
        script.push_back({"both halves open, nothing else placed", 30,
                          [&]
                          {
                              if (!HingedDoorBlockBase::GetOpen(Data(x0 + doorX, S + 1, z0)))
                                  return false;
                              EXPECT_EQ(Content(x0 + doorX - 1, S, z0), 0);
                              EXPECT_EQ(Content(x0 + doorX, S + 2, z0), 0);
                              return true;
                          }});
        faceAlongX("look through the open door", 4.5f, 0.0f);
        script.push_back({"the open door is drawn", 600, [&] { return Meshed(x0 + doorX, S, z0); }});
        script.push_back(WaitInLongFrames("the door's chunk fades in", 30));
        picture("e2e_models_door_open.png");

        // W walks through the door's cell and beyond, S walks back.
        float furthest = -1e9f;
        int still = 0;
        script.push_back({"walk through the door", 600,
                          [&]
                          {
                              keys->Set(true, false, false, false);
                              Vector3 p = Body().Position();
                              EXPECT_EQ(p.Y, static_cast<float>(S)) << "on the ground, at " << p.X;
                              return p.X > static_cast<float>(x0 + doorX + 1) + 0.5f;
                          }});
        script.push_back({"walk back through the door", 600,
                          [&]
                          {
                              keys->Set(false, true, false, false);
                              return Body().Position().X < static_cast<float>(x0 + doorX) - 1.0f;
                          }});
        AddWalkTo(script, "in front of the door", keys,
                  [&] { return Engine::Vector2(static_cast<float>(x0) + 1.5f, static_cast<float>(z0) + 0.5f); });
        clickDoor("close the door", [&] { return !doorOpen(); });
        script.push_back(
            {"both halves closed", 30, [&] { return !HingedDoorBlockBase::GetOpen(Data(x0 + doorX, S + 1, z0)); }});
        faceAlongX("look at the closed door", 3.5f, 1.0f);
        script.push_back({"the closed door is drawn", 600, [&] { return Meshed(x0 + doorX, S, z0); }});
        script.push_back(WaitInLongFrames("the closed door fades in", 30));
        picture("e2e_models_door_closed.png");
        // W again: the closed panel stops the body half its width (0.3) before the panel's near side.
        script.push_back({"walk into the closed door", 1,
                          [&]
                          {
                              furthest = -1e9f;
                              still = 0;
                              keys->Set(true, false, false, false);
                              return true;
                          }});
        script.push_back({"stopped by the door", 600,
                          [&]
                          {
                              float x = Body().Position().X;
                              still = x > furthest + 1e-4f ? 0 : still + 1;
                              furthest = std::max(furthest, x);
                              if (furthest <= static_cast<float>(x0) + 2.0f || still < 30)
                                  return false;
                              keys->Release();
                              const int value = Cell(x0 + doorX, S, z0);
                              auto boxes = BlockRegistry::Block(value)->GetCollisionBoxes(LoadedTerrain(), value);
                              EXPECT_EQ(boxes.size(), 1u);
                              const float panel =
                                  static_cast<float>(x0 + doorX) + (boxes.empty() ? 0.0f : boxes[0].Min.X);
                              EXPECT_LT(panel, static_cast<float>(x0 + doorX) + 0.5f) << "the panel at the near side";
                              EXPECT_NEAR(x, panel - 0.3f, 0.01f) << "against the panel";
                              EXPECT_LE(x, panel - 0.3f + 1e-4f);
                              EXPECT_EQ(Body().Position().Y, static_cast<float>(S));
                              return true;
                          }});

        // A row of four fences along +x two cells to the left of the path: the end posts join one
        // neighbour, the middle ones two; none joins the grass or the door.
        AddWalkTo(script, "back from the door", keys,
                  [&] { return Engine::Vector2(static_cast<float>(x0) + 1.5f, static_cast<float>(z0) + 0.5f); });
        const int fenceZ = -2;
        for (int dx = 0; dx < 4; ++dx)
            placeOnGround("fence " + std::to_string(dx), FenceSlot, dx, fenceZ);
        script.push_back({"the fences join along the row", 30,
                          [&]
                          {
                              constexpr int PlusX = 1, MinusX = 2;
                              const int wanted[4] = {PlusX, PlusX | MinusX, PlusX | MinusX, MinusX};
                              for (int dx = 0; dx < 4; ++dx)
                                  if (ConnectingPostBlockBase::GetConnections(Data(x0 + dx, S, z0 + fenceZ)) !=
                                      wanted[dx])
                                      return false;
                              for (int dx = 0; dx < 4; ++dx)
                                  EXPECT_EQ(Content(x0 + dx, S, z0 + fenceZ), WoodenFence);
                              return true;
                          }});
        AddAim(
            script, "look at the fences", turn,
            [&] { return CellPoint(x0 + 2, S, z0 + fenceZ, Vector3(0.0f, 0.6f, 0.5f)); },
            [](const TerrainRaycastHit&) { return true; });
        script.push_back({"the fences are drawn", 600,
                          [&] { return Meshed(x0, S, z0 + fenceZ) && Meshed(x0 + 3, S, z0 + fenceZ); }});
        script.push_back(WaitInLongFrames("the fences fade in", 30));
        picture("e2e_models_fences.png");

        // A design. Two granite blocks stacked right of the path are struck with the chisel: the design
        // dialog opens on them. Its + button grows the cube and its turn button turns the design; OK
        // makes it. The player picks up the design's items; the design is found on the designs page of the
        // creative window, and its block is placed on the ground beside the granite.
        const int stackX = 4, stackZ = 2, designX = 3, designZ = 2;
        AddWalkTo(script, "back to the path", keys,
                  [&] { return Engine::Vector2(static_cast<float>(x0) + 1.5f, static_cast<float>(z0) + 0.5f); });
        placeOnGround("granite", GraniteSlot, stackX, stackZ);
        AddAim(
            script, "aim at the top of the granite", turn,
            [&] { return CellPoint(x0 + stackX, S, z0 + stackZ, Vector3(0.5f, 1.0f, 0.5f)); },
            [&](const TerrainRaycastHit& hit)
            {
                return hit.CellFace.X == x0 + stackX && hit.CellFace.Y == S && hit.CellFace.Z == z0 + stackZ &&
                       hit.CellFace.Face == 4;
            });
        AddRightClickUntil(script, "stack the second granite",
                           [&] { return Content(x0 + stackX, S + 1, z0 + stackZ) == Granite; });
        AddSelectSlot(script, ChiselSlot);
        AddAim(
            script, "aim at the upper granite", turn,
            [&] { return CellPoint(x0 + stackX, S + 1, z0 + stackZ, Vector3(0.0f, 0.5f, 0.5f)); },
            [&](const TerrainRaycastHit& hit)
            { return hit.CellFace.X == x0 + stackX && hit.CellFace.Y == S + 1 && hit.CellFace.Z == z0 + stackZ; });
        auto designDialog = []() -> DesignDialog*
        {
            auto dialogs = DialogManager::Dialogs();
            for (std::int32_t i = 0; i < dialogs.Count(); ++i)
                if (auto* dialog = dynamic_cast<DesignDialog*>(dialogs[i].get()))
                    return dialog;
            return nullptr;
        };
        // A button of the design dialog once the dialog stands.
        auto dialogButton = [designDialog](ButtonWidget& (DesignDialog::*button)() const)
        {
            return [designDialog, button]() -> WidgetBase*
            {
                DesignDialog* dialog = designDialog();
                if (!dialog || DialogManager::AnimationFactor(*dialog).value_or(0.0f) < 1.0f)
                    return nullptr;
                return &(dialog->*button)();
            };
        };
        AddRightClickUntil(script, "strike the granite with the chisel",
                           [designDialog] { return designDialog() != nullptr; });
        std::shared_ptr<VoxelDesign> editing;
        std::vector<int> grown;
        script.push_back({"the dialog shows the two granite blocks", 120,
                          [&]
                          {
                              DesignDialog* dialog = designDialog();
                              if (!dialog || DialogManager::AnimationFactor(*dialog).value_or(0.0f) < 1.0f)
                                  return false;
                              editing = dialog->Design();
                              EXPECT_EQ(editing->Resolution(), 2);
                              EXPECT_EQ(std::count(editing->Values().begin(), editing->Values().end(), Granite), 2);
                              return true;
                          }});
        AddTapUntil(script, "grow the design's cube", dialogButton(&DesignDialog::GrowButton),
                    [&] { return editing->Resolution() > 2; });
        script.push_back({"the grown design", 1,
                          [&]
                          {
                              grown.assign(editing->Values().begin(), editing->Values().end());
                              return true;
                          }});
        AddTapUntil(
            script, "turn the design", dialogButton(&DesignDialog::RotateButton),
            [&]
            {
                return editing->Resolution() != static_cast<int>(std::cbrt(static_cast<double>(grown.size())) + 0.5) ||
                       !std::equal(grown.begin(), grown.end(), editing->Values().begin(), editing->Values().end());
            });
        picture("e2e_models_design_dialog.png");
        std::shared_ptr<VoxelDesign> made;
        auto designs = [] { return GameSession::Container()->FindSubsystem<VoxelDesignSubsystem>(true); };
        AddTapUntil(script, "OK makes the design", dialogButton(&DesignDialog::OkButton),
                    [&]
                    {
                        if (designDialog() || editing->Index < 0)
                            return false;
                        made = designs()->GetDesign(editing->Index);
                        return made != nullptr;
                    });
        std::vector<int> madeValues;
        int madeResolution = 0;
        script.push_back({"the design is grown, with the two granite blocks", 1,
                          [&]
                          {
                              madeResolution = made->Resolution();
                              EXPECT_GT(madeResolution, 2);
                              EXPECT_EQ(std::count(made->Values().begin(), made->Values().end(), Granite), 2);
                              madeValues.assign(made->Values().begin(), made->Values().end());
                              EXPECT_EQ(Content(x0 + stackX, S, z0 + stackZ), Granite)
                                  << "the granite stays in the creative mode";
                              return true;
                          }});
        auto isMade = [&](int value)
        {
            return CellValue::Content(value) == DesignBlock::Index &&
                   DesignSetsPanelWidget::DesignIndexOf(value) == made->Index;
        };
        AddOpenCreativePanel(script, "open the creative panel for the design");
        auto designsCategory = []
        {
            const auto& categories = CreativePanel()->Categories();
            for (size_t i = 0; i < categories.size(); ++i)
                if (categories[i].Name == CreativeInventoryWidget::DesignsCategoryName)
                    return static_cast<int>(i);
            ADD_FAILURE() << "no designs page in the creative panel";
            return 0;
        };
        // The arrow keys step through the categories one at a time.
        script.push_back({"step to the designs page", 1200,
                          [designsCategory, frame = std::make_shared<int>(0), shown = std::make_shared<int>(0)]
                          {
                              const int index = CreativePanel()->Component().CategoryIndex();
                              const int wanted = designsCategory();
                              *shown = index == wanted ? *shown + 1 : 0;
                              if (*shown >= 20)
                                  return true;
                              if (index != wanted && (*frame)++ % 15 == 0)
                                  PushKey(index < wanted ? SDL_SCANCODE_RIGHT : SDL_SCANCODE_LEFT);
                              return false;
                          }});
        auto designTile = [&]() -> WidgetBase*
        {
            DesignSetsPanelWidget* page = FindByClass<DesignSetsPanelWidget>(*CreativePanel());
            if (!page || !page->IsVisibleGlobal())
                return nullptr;
            for (WidgetBase* child : page->SlotsGrid().Children())
                if (auto* tile = dynamic_cast<ItemSlotWidget*>(child);
                    tile && tile->Inventory() && isMade(tile->Inventory()->GetSlotValue(tile->SlotIndex())))
                    return tile;
            return nullptr;
        };
        script.push_back({"the design is on the designs page, in no set", 120,
                          [&]
                          {
                              EXPECT_GT(Gui()->ShortcutInventoryWidget()->InventoryGrid().Children().Count(),
                                        DesignSlot);
                              return designTile() != nullptr;
                          }});
        AddWait(script, "the designs page settles", 10);
        script.push_back({"the entry of no set counts the design", 1,
                          []
                          {
                              DesignSetsPanelWidget* page = FindByClass<DesignSetsPanelWidget>(*CreativePanel());
                              DesignSetItemWidget* entry = nullptr;
                              for (WidgetBase* child : page->SetsList().Children())
                                  if (auto* e = dynamic_cast<DesignSetItemWidget*>(child); e && e->Set() == nullptr)
                                      entry = e;
                              EXPECT_NE(entry, nullptr);
                              if (entry)
                              {
                                  EXPECT_EQ(entry->CountLabel().Text(), "Designs: 1");
                              }
                              return true;
                          }});
        picture("e2e_models_design_page.png");
        script.push_back({"the design's items are in the hand's reach", 300,
                          [&] { return isMade(Inventory().GetSlotValue(DesignSlot)); }});
        script.push_back({"the bar's tile for the dragged design is empty", 1,
                          [&]
                          {
                              EXPECT_GT(Gui()->ShortcutInventoryWidget()->InventoryGrid().Children().Count(),
                                        DraggedDesignSlot);
                              EXPECT_EQ(Inventory().GetSlotValue(DraggedDesignSlot), 0);
                              return true;
                          }});
        AddDragUntil(
            script, "drag the design from its page onto the bar", designTile,
            []() -> WidgetBase* { return &BarTile(DraggedDesignSlot); },
            [&] { return isMade(Inventory().GetSlotValue(DraggedDesignSlot)); });
        AddCloseCreativePanel(script);
        placeOnGround("design", DesignSlot, designX, designZ, isMade);
        // The design dragged onto the bar is placed beside it.
        const int draggedX = designX - 1;
        placeOnGround("dragged design", DraggedDesignSlot, draggedX, designZ, isMade);
        AddAim(
            script, "look at the design", turn,
            [&] { return CellPoint(x0 + designX, S, z0 + designZ, Vector3(0.0f, 0.3f, 0.5f)); },
            [](const TerrainRaycastHit&) { return true; });
        script.push_back({"the designs are drawn", 600, [&] {
                              return Meshed(x0 + designX, S, z0 + designZ) && Meshed(x0 + draggedX, S, z0 + designZ);
                          }});
        script.push_back(WaitInLongFrames("the design fades in", 30));
        picture("e2e_models_design.png");

        // A one-cell hole two cells to the right of the path, dug with the left button.
        const int holeX = 1, holeZ = 2;
        AddSelectSlot(script, TrapdoorSlot);
        AddAim(
            script, "aim at the ground for the hole", turn,
            [&] { return CellPoint(x0 + holeX, S, z0 + holeZ, Vector3(0.5f, 0.0f, 0.5f)); },
            [&](const TerrainRaycastHit& hit)
            {
                return hit.CellFace.X == x0 + holeX && hit.CellFace.Y == S - 1 && hit.CellFace.Z == z0 + holeZ &&
                       hit.CellFace.Face == 4;
            });
        script.push_back({"dig the hole", 300,
                          [&, frame = std::make_shared<int>(0)]
                          {
                              if (Content(x0 + holeX, S - 1, z0 + holeZ) == 0)
                              {
                                  PushMouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
                                  return true;
                              }
                              if ((*frame)++ == 0)
                                  PushMouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
                              return false;
                          }});
        AddWait(script, "the button is up", 10);
        script.push_back({"only the one cell is dug", 1,
                          [&]
                          {
                              EXPECT_NE(Content(x0 + holeX, S - 2, z0 + holeZ), 0) << "the hole's floor";
                              // The ground around stays: grass, or dirt where a placed block covers it
                              // (under the dragged design), told of the change beside it by the dig.
                              for (int face = 0; face < 4; ++face)
                              {
                                  Engine::Point3 d = CellFace::FaceToPoint3(face);
                                  int x = x0 + holeX + d.X, z = z0 + holeZ + d.Z;
                                  bool covered = GrassBehaviourSubsystem::KillsGrass(
                                      CellValue::Make(Content(x, S, z), 0, Data(x, S, z)));
                                  EXPECT_EQ(Content(x, S - 1, z), covered ? Dirt : Grass) << face;
                              }
                              return true;
                          }});
        // The trapdoor against the upper half of the hole's far side (+z): it hangs under the top of the
        // hole, its hinge along that side, flush with the ground around.
        AddAim(
            script, "aim at the hole's far side", turn,
            [&] { return CellPoint(x0 + holeX, S - 1, z0 + holeZ + 1, Vector3(0.5f, 0.75f, 0.0f)); },
            [&](const TerrainRaycastHit& hit)
            {
                return hit.CellFace.X == x0 + holeX && hit.CellFace.Y == S - 1 && hit.CellFace.Z == z0 + holeZ + 1 &&
                       hit.CellFace.Face == 2 && hit.HitPoint().Y > static_cast<float>(S) - 0.5f;
            });
        auto hatchData = [&] { return Data(x0 + holeX, S - 1, z0 + holeZ); };
        AddRightClickUntil(script, "hang the trapdoor",
                           [&] { return Content(x0 + holeX, S - 1, z0 + holeZ) == WoodenTrapdoor; });
        script.push_back({"the trapdoor hangs closed under the top of the hole", 1,
                          [&]
                          {
                              EXPECT_TRUE(HingedHatchBlockBase::GetUpsideDown(hatchData()));
                              EXPECT_EQ(HingedHatchBlockBase::GetRotation(hatchData()), 2) << "hinge on the +z side";
                              EXPECT_FALSE(HingedHatchBlockBase::GetOpen(hatchData()));
                              EXPECT_EQ(Content(x0 + holeX, S, z0 + holeZ), 0);
                              return true;
                          }});
        // Onto the trapdoor, all of the body over the hole and a little towards the near side, clear of
        // the hinge side where the opened trapdoor will stand.
        AddWalkTo(
            script, "onto the trapdoor", keys,
            [&]
            { return Engine::Vector2(static_cast<float>(x0 + holeX) + 0.5f, static_cast<float>(z0 + holeZ) + 0.42f); });
        script.push_back({"standing on the trapdoor", 60,
                          [&]
                          {
                              if (!Resting())
                                  return false;
                              EXPECT_EQ(CellValue::Content(*Body().StandingOnValue()), WoodenTrapdoor);
                              EXPECT_NEAR(Body().Position().Y, static_cast<float>(S), 1e-3f) << "flush with the ground";
                              return true;
                          }});
        // The crosshair on the trapdoor just ahead of the feet; a click opens it and the body falls into
        // the hole.
        float before = 0.0f, lowest = 1e9f;
        Vector3 underFoot;
        script.push_back({"a point of the trapdoor just ahead", 1,
                          [&]
                          {
                              Vector3 forward = Body().Matrix().Forward();
                              forward.Y = 0.0f;
                              forward = Vector3::Normalize(forward);
                              underFoot =
                                  CellPoint(x0 + holeX, S, z0 + holeZ, Vector3(0.5f, 0.0f, 0.5f)) + forward * 0.35f;
                              return true;
                          }});
        AddAim(
            script, "look down at the trapdoor", turn, [&] { return underFoot; },
            [&](const TerrainRaycastHit& hit)
            { return hit.CellFace.X == x0 + holeX && hit.CellFace.Y == S - 1 && hit.CellFace.Z == z0 + holeZ; });
        script.push_back({"before the click", 1,
                          [&]
                          {
                              before = Body().Position().Y;
                              return true;
                          }});
        AddRightClickUntil(script, "open the trapdoor", [&] { return HingedHatchBlockBase::GetOpen(hatchData()); });
        script.push_back({"fallen through into the hole", 300,
                          [&]
                          {
                              lowest = std::min(lowest, Body().Position().Y);
                              if (!Resting())
                                  return false;
                              Vector3 p = Body().Position();
                              EXPECT_NEAR(before, static_cast<float>(S), 1e-3f);
                              EXPECT_EQ(p.Y, static_cast<float>(S - 1)) << "on the hole's floor";
                              EXPECT_GE(lowest, static_cast<float>(S - 1) - 1e-3f) << "no deeper";
                              EXPECT_EQ(static_cast<int>(std::floor(p.X)), x0 + holeX);
                              EXPECT_EQ(static_cast<int>(std::floor(p.Z)), z0 + holeZ);
                              EXPECT_NE(CellValue::Content(*Body().StandingOnValue()), WoodenTrapdoor);
                              EXPECT_TRUE(HingedHatchBlockBase::GetOpen(hatchData())) << "the trapdoor stays open";
                              return true;
                          }});

        // What the world holds as it is left: the door's halves, the fences, the open trapdoor, the hole.
        struct Kept
        {
            int X, Y, Z, Value;
        };
        std::vector<Kept> left;
        script.push_back({"leave the world", 1,
                          [&]
                          {
                              auto keep = [&](int x, int y, int z) {
                                  left.push_back({x, y, z, WithoutLight(Cell(x, y, z))});
                              };
                              keep(x0 + doorX, S, z0);
                              keep(x0 + doorX, S + 1, z0);
                              for (int dx = 0; dx < 4; ++dx)
                                  keep(x0 + dx, S, z0 + fenceZ);
                              keep(x0 + holeX, S - 1, z0 + holeZ);
                              keep(x0 + holeX, S, z0 + holeZ);
                              keep(x0 + holeX, S - 2, z0 + holeZ);
                              keep(x0 + stackX, S, z0 + stackZ);
                              keep(x0 + stackX, S + 1, z0 + stackZ);
                              keep(x0 + designX, S, z0 + designZ);
                              keep(x0 + draggedX, S, z0 + designZ);
                              made.reset();
                              PushKey(SDL_SCANCODE_ESCAPE);
                              return true;
                          }});
        AddQuitThroughGameMenu(script);
        AddToWorldList(script);
        script.push_back({"the world list again", 600,
                          [] { return IdleWorldList() && IdleWorldList()->WorldsList().Items().Count() == 1; }});
        AddOpenOnlyWorld(script);
        AddUntilPlaying(script, "the player is in the world again", 6000);
        script.push_back({"every placed cell as it was left", 1,
                          [&]
                          {
                              EXPECT_EQ(left.size(), 13u);
                              for (const Kept& cell : left)
                                  EXPECT_EQ(WithoutLight(Cell(cell.X, cell.Y, cell.Z)), cell.Value)
                                      << cell.X << ", " << cell.Y << ", " << cell.Z;
                              EXPECT_EQ(Content(x0 + doorX, S, z0), PlankDoor);
                              EXPECT_FALSE(doorOpen()) << "the door stays closed";
                              EXPECT_TRUE(HingedHatchBlockBase::GetOpen(hatchData())) << "the trapdoor stays open";
                              EXPECT_EQ(ConnectingPostBlockBase::GetConnections(Data(x0 + 1, S, z0 + fenceZ)), 3);
                              // The design block names its design, as it was made.
                              const int value = Cell(x0 + designX, S, z0 + designZ);
                              EXPECT_EQ(CellValue::Content(value), DesignBlock::Index);
                              std::shared_ptr<VoxelDesign> design =
                                  designs()->GetDesign(DesignSetsPanelWidget::DesignIndexOf(value));
                              EXPECT_NE(design, nullptr);
                              if (design)
                              {
                                  EXPECT_EQ(design->Resolution(), madeResolution);
                                  EXPECT_TRUE(std::equal(madeValues.begin(), madeValues.end(), design->Values().begin(),
                                                         design->Values().end()));
                              }
                              return true;
                          }});
        script.push_back({"the chunks around are drawn again", 20000, ChunksSettled});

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
} // namespace ModelBlocksEndToEndTests
