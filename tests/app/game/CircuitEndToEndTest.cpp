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
// element is found as it was left: the switch on, the lamp lit, the counter with its count. Before
// the items are taken, the creative panel is turned through every page of every category, and every
// cell's picture is compared with its item drawn alone (a game of its own, beside the circuits' game
// in another process: it is as long as the rest). Then a
// piston is set down in the row beside the switch, behind two planks, and wired to the switch: its
// signal drives the arm out eight cells, pushing the planks along; turned off, the arm comes back
// and pulls the first plank with it, and the second stays where it was pushed.
//
// The world creation screen has no choice of terrain yet: the test writes flat terrain into the
// settings record that the screen edits, before its create button is clicked. Everything else goes
// through the platform layer's input. Every frame lasts 1/60 s for the game and the game clock runs
// at that fixed step, so the circuits' steps (a hundredth of a second of game time each) and the
// mouse's turns come out the same however slowly the frames come. Where the player only waits for the
// game's time to pass (a panel settling, changed chunks fading in, a piston's arm moving) the frames
// last 0.1 s, the longest step the game clock takes, as on a slow machine.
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
#include "game/blocks/circuits/PanelBlocks.h"
#include "game/blocks/circuits/SwitchBlocks.h"
#include "game/blocks/cubes/PistonHeadBlock.h"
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
#include "game/screens/worlds/WorldCreationScreen.h"
#include "game/screens/worlds/WorldListScreen.h"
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
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace CircuitEndToEndTests
{
    using namespace Game;
    using namespace GameTests;
    using namespace GameTests::Creative;
    using Engine::Vector2;
    using Engine::Vector3;

    namespace
    {
        constexpr int Grass = 8;

        CircuitSubsystem& Circuits()
        {
            return *GameSession::Container()->FindSubsystem<CircuitSubsystem>(true);
        }

    } // namespace

    static void PlayCircuitScript();
    static void PlayCatalogueScript();

    // The game ends as a player ends it: the window is closed with the world open.
    TEST(CircuitEndToEndTest, BuildsCircuitsWithTheMouseInACreativeWorldAndFindsThemAgainAfterReopening)
    {
        ExpectPlayEndsCleanly(&PlayCircuitScript);
    }

    TEST(CircuitEndToEndTest, EveryCellOfTheCreativeCatalogueShowsItsItemAsDrawnAlone)
    {
        ExpectPlayEndsCleanly(&PlayCatalogueScript);
    }

    // The creative world of the circuits' game, its panel opened with E and turned through every page
    // of every category with the panel's buttons: each cell shows its item as the item drawn alone.
    static void PlayCatalogueScript()
    {
        Tests::TempFolder data;
        ASSERT_EQ(setenv("XDG_DATA_HOME", data.Path().c_str(), 1), 0);
        WriteSettings(data.Path(), 48);

        std::vector<Step> script;
        std::string failure;
        AddMakeFlatCreativeWorld(script, "circuits");
        AddOpenCreativePanel(script, "open the creative panel");
        script.push_back(WaitInLongFrames("the panel settles", 30));
        AddCheckEveryCataloguePage(script);
        AddPicture(script, "e2e_circuit_catalogue.png");
        AddCloseCreativePanel(script);

        size_t current = 0;
        WindowSize().reset();
        int frames = RunScript(script, failure, current);
        EXPECT_EQ(failure, "") << "after " << frames << " frames";
        EXPECT_EQ(current, script.size());
    }

    static void PlayCircuitScript()
    {
        Tests::TempFolder data;
        ASSERT_EQ(setenv("XDG_DATA_HOME", data.Path().c_str(), 1), 0);
        WriteSettings(data.Path(), 48);

        std::vector<Step> script;
        std::string failure;
        auto worldList = [] { return Shown<WorldListScreen>(); };
        auto picture = [&script](const char* name) { AddPicture(script, name); };

        // The world: made through the world creation screen, in the creative mode picked from the game
        // mode dialog, on flat terrain.
        AddMakeFlatCreativeWorld(script, "circuits");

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
            script.push_back(WaitInLongFrames("the panel settles", 30));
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
                        sum +=
                            (static_cast<float>(c.R()) + static_cast<float>(c.G()) + static_cast<float>(c.B())) / 3.0f;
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
            script.push_back(WaitInLongFrames(std::string("a few frames for ") + name, 30));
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
                              EXPECT_EQ(GateBlock::GetRotation(CellValue::Data(Cell(x0 + counterX, S, z0 + counterZ))),
                                        1);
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
        script.push_back(
            {"the clock's output falls", 600,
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
        AddToWorldList(script);
        script.push_back({"the world list again", 600,
                          [&] { return IdleWorldList() && worldList()->WorldsList().Items().Count() == 1; }});
        AddOpenOnlyWorld(script);
        AddUntilPlaying(script, "the player is in the world again", 6000);
        script.push_back({"the circuits are built again", 600, [&] { return clockElement() && counterElement(); }});
        // The game clock goes on while the world opens, so the clock may have risen once (a period is
        // about 4.7 s) by the time its circuit is built again: the counter then counts that edge.
        bool clockWasHigh = false;
        int steadyFrames = 0;
        script.push_back({"every cell and element as it was left", 60,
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
                              EXPECT_EQ(count(), leftCount ? std::optional<int>((*leftCount + (clockHigh ? 1 : 0)) % 16)
                                                           : std::nullopt)
                                  << "the counter keeps its count (and counts a clock that rose as the world opened)";
                              // The run of wire is one domain, which the switch drives high.
                              CircuitElement* run = Circuits().GetElement(x0 + firstX, S, z0 - 1, 4);
                              EXPECT_NE(run, nullptr);
                              if (run)
                              {
                                  EXPECT_TRUE(CircuitElement::IsHigh(run->GetOutputVoltage(0)));
                              }
                              for (int dz = 0; dz <= 1; ++dz)
                                  EXPECT_EQ(Circuits().GetElement(x0 + firstX, S, z0 + dz, 4), run)
                                      << "the wire at " << dz;
                              EXPECT_NE(Circuits().GetElement(x0 + clockX + 1, S, z0 + clockZ, 4), nullptr);
                              EXPECT_NE(Circuits().GetElement(x0 + firstX, S, z0 - 2, 4), nullptr) << "the switch";
                              EXPECT_NE(Circuits().GetElement(x0 + firstX, S, z0 + 2, 4), nullptr) << "the lamp";
                              EXPECT_NE(displayElement(), nullptr) << "the display";
                              return true;
                          }});
        script.push_back({"the chunks around are drawn again", 20000, ChunksSettled});
        script.push_back(WaitInLongFrames("the chunks fade in", 30));
        picture("e2e_circuit_reopened.png");

        // A piston that pulls (the stone one), taken onto the clock's quick-access slot and set down in
        // the free row beside the first circuit, its arm towards the player (along -x), with two planks
        // in front of it. A wire from the switch (which is on) reaches it last: its arm comes out as
        // far as it goes, eight cells, and pushes the planks along.
        openPanel();
        auto stonePiston = []
        { return BlockRegistry::FindByName("CircuitPanelBlock", true)->EnumerateCatalogValues().at(1); };
        AddTakeFromCatalogue(script, "piston", stonePiston, ClockSlot);
        closePanel();
        const Slot PistonSlot = ClockSlot;
        script.push_back({"the piston is in the clock's place", 1,
                          [&, stonePiston]
                          {
                              values[PistonSlot] = stonePiston();
                              return Inventory().GetSlotValue(PistonSlot) == values[PistonSlot];
                          }});
        const int pistonX = firstX + 2, rowZ = -3;
        // The row from six cells behind the player to the piston.
        auto row = [&]
        {
            std::vector<int> contents;
            for (int dx = -6; dx <= pistonX; ++dx)
                contents.push_back(CellValue::Content(Cell(x0 + dx, S, z0 + rowZ)));
            return contents;
        };
        // The row with the arm from..to and planks at the cells given (all relative to x0).
        auto expected = [&](int armFrom, int armTo, std::vector<int> planksAt)
        {
            std::vector<int> contents;
            for (int dx = -6; dx <= pistonX; ++dx)
                contents.push_back(dx == pistonX                  ? CircuitPanelBlock::Index
                                   : dx >= armFrom && dx <= armTo ? PistonHeadBlock::Index
                                   : std::find(planksAt.begin(), planksAt.end(), dx) != planksAt.end()
                                       ? contentOf(PlanksSlot)
                                       : 0);
            return contents;
        };
        placeOnGround("piston", PistonSlot, pistonX, rowZ);
        script.push_back({"the piston faces the player", 1,
                          [&]
                          {
                              EXPECT_EQ(CircuitPanelBlock::GetFacing(CellValue::Data(Cell(x0 + pistonX, S, z0 + rowZ))),
                                        3);
                              return true;
                          }});
        placeOnGround("far plank", PlanksSlot, pistonX - 1, rowZ);
        placeOnGround("near plank", PlanksSlot, pistonX - 2, rowZ);
        script.push_back({"the row stands", 60, [&] { return row() == expected(1, 0, {pistonX - 1, pistonX - 2}); }});
        placeOnGround("wire to the piston", WireSlot, pistonX, rowZ + 1);
        placeOnGround("wire from the switch", WireSlot, pistonX - 1, rowZ + 1);
        auto lookAtRow = [&](const std::string& name)
        {
            AddAim(
                script, "look at the row " + name, turn,
                [&]
                {
                    // The top of the cell in front of the piston (the arm, then the pulled plank).
                    return Vector3(static_cast<float>(x0 + pistonX - 1) + 0.5f, static_cast<float>(S) + 1.0f,
                                   static_cast<float>(z0 + rowZ) + 0.5f);
                },
                [&](const TerrainRaycastHit& hit) {
                    return hit.CellFace.X == x0 + pistonX - 1 && hit.CellFace.Z == z0 + rowZ && hit.CellFace.Face == 4;
                });
        };
        // The arm moves out in the game's time, at the longest frames the game clock takes.
        script.push_back({"the switch drives the arm out and the planks along", 100,
                          [&] {
                              return row() == expected(pistonX - 8, pistonX - 1, {pistonX - 9, pistonX - 10});
                          },
                          0.1f});
        script.push_back({"the piston is extended", 1,
                          [&]
                          {
                              EXPECT_TRUE(
                                  CircuitPanelBlock::GetOpen(CellValue::Data(Cell(x0 + pistonX, S, z0 + rowZ))));
                              return true;
                          }});
        lookAtRow("pushed");
        script.push_back({"the pushed row is drawn", 600, [&] { return meshed(x0 + pistonX, S, z0 + rowZ); }});
        script.push_back(WaitInLongFrames("the row fades in", 30));
        picture("e2e_circuit_piston_pushed.png");
        AddSelectSlot(script, SwitchSlot);
        toggle("turn the switch off for the piston", [&] { return !switchOn(); });
        script.push_back({"the arm comes back with the first plank", 100,
                          [&] {
                              return row() == expected(1, 0, {pistonX - 1, pistonX - 10});
                          },
                          0.1f});
        script.push_back({"the piston is retracted", 1,
                          [&]
                          {
                              EXPECT_FALSE(
                                  CircuitPanelBlock::GetOpen(CellValue::Data(Cell(x0 + pistonX, S, z0 + rowZ))));
                              return true;
                          }});
        lookAtRow("pulled");
        script.push_back({"the pulled row is drawn", 600, [&] { return meshed(x0 + pistonX, S, z0 + rowZ); }});
        script.push_back(WaitInLongFrames("the row fades in again", 30));
        picture("e2e_circuit_piston_pulled.png");

        size_t current = 0;
        // The clock keeps a fixed step for one update only: it is set again before every frame.
        int frames = RunScript(script, failure, current,
                               [&]
                               {
                                   observe();
                                   if (GameSession::Container())
                                       GameSession::Container()->FindSubsystem<GameClockSubsystem>(true)->FixedTimeStep(
                                           ScriptFrameSeconds());
                               });
        EXPECT_EQ(failure, "") << "after " << frames << " frames";
        EXPECT_EQ(current, script.size());
    }
} // namespace CircuitEndToEndTests
