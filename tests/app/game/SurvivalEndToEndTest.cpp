// A survival world in a whole game, offscreen, driven only through SDL's event queue as a player
// with a mouse and a keyboard would drive it: a world of flat terrain in the normal mode made
// through the world creation screen. The newcomer arrives from the sea, and in the arrival's first
// second, while the chunks around still come and fade in, every chunk's mesh is whole. Landed in the
// clothes a new player starts in, the player makes a crafting table of four planks in the inventory's
// own grid, sets it down and makes a chest and a furnace on its grid of three by three, sets the
// furnace down and smelts iron ore in it, and digs a snow cover and ripe wheat and holds the
// snowballs, the grain and the seeds they drop. The player opens the clothing panel with C and drags
// a gourd from the backpack onto the clothes, eats it and the food bar rises; takes a blow and sees
// red; stands in the cold unclothed and grows cold (frost creeps over the view and the temperature
// bar shows freezing), drags a shirt, trousers, a hat and
// boots onto the four parts of the body, looks at the condition page and how the speed is made up,
// and warms; lies down under a roof at dusk with the panel's sleep button, sleeps through the night
// and wakes in the morning where the spawn point now is; leaves through the game menu and opens the
// world again, still dressed and fed, and sees the ashes of a burnt-out campfire smoulder on the
// hut's floor until they are taken up. A second, shorter game in the same kind of world rides and
// rows: the player gets on a saddled pony with R, rides it towards the shore steering with A and D,
// gets off, sets a boat on the water (its floor drawn as planks above the water line), gets in, rows
// out, turns, gets out into the water and sets a second boat from there.
//
// The test does the setting up through the game's own objects: the items in the backpack (the
// planks, bricks, cobblestones and ore of the crafts too), the bare ground, snow and wheat of the
// crafting scene, the starting clothes taken off and the cold of the columns around the player, the
// roof and the hour; the pony, the boat item and the last steps to the water's edge, and the pony's
// leaving once the player is off it; it keeps every creature, rain and snow out of the first game and
// every creature but the pony out of the second. Every frame lasts 1/60 s for the game; while the
// player waits in the cold the game clock runs at a fixed step of 0.1 s (six times as fast), and while
// the player sleeps at the clock's own sleeping pace, so the same events make the same game on any
// machine. The waits in which only the game's time passes while the player keeps still (the smelting,
// the red fading, sleep coming and going, the world opening again) take frames of 0.1 s, the longest
// step the game clock takes.
#include "engine/graphics/IndexBuffer.h"
#include "engine/graphics/VertexBuffer.h"
#include "engine/math/Point3.h"
#include "engine/math/Vector3.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "entity/TemplateObject.h"
#include "entity/TemplateTypeSet.h"
#include "entity/ValueTree.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/Contents.h"
#include "game/blocks/items/BodyTextureItemBlock.h"
#include "game/blocks/items/ItemModelBlock.h"
#include "game/blocks/models/ScaledVariantModelBlock.h"
#include "game/components/BlockEntityComponent.h"
#include "game/components/body/FrameComponent.h"
#include "game/components/creatures/BoatComponent.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/creatures/HealthComponent.h"
#include "game/components/creatures/MountComponent.h"
#include "game/components/creatures/RiderComponent.h"
#include "game/components/creatures/SpawnComponent.h"
#include "game/components/creatures/behaviours/EatBehaviour.h"
#include "game/components/inventories/CraftingGridInventory.h"
#include "game/components/inventories/FurnaceInventory.h"
#include "game/components/inventories/LayeredSlotsInventory.h"
#include "game/components/models/DriftingModelComponent.h"
#include "game/components/models/ViewOverlaysComponent.h"
#include "game/components/player/FluComponent.h"
#include "game/components/player/IntroSequenceComponent.h"
#include "game/components/player/MinerComponent.h"
#include "game/components/player/SleepComponent.h"
#include "game/components/player/VitalStatsComponent.h"
#include "game/dialogs/DialogManager.h"
#include "game/dialogs/ValueBreakdownDialog.h"
#include "game/generation/ContentGenerator.h"
#include "game/shell/TextTable.h"
#include "game/shell/TextureAtlas.h"
#include "game/subsystems/blocks/BlockEntitiesSubsystem.h"
#include "game/subsystems/blocks/fire/CampfireBehaviourSubsystem.h"
#include "game/subsystems/blocks/items/BoatItemBehaviourSubsystem.h"
#include "game/subsystems/blocks/temperature/ThermometerBehaviourSubsystem.h"
#include "game/subsystems/particles/ParticleSubsystem.h"
#include "game/subsystems/particles/SmokeParticleSystems.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/sky/TimeOfDaySubsystem.h"
#include "game/subsystems/sky/WeatherSubsystem.h"
#include "game/subsystems/world/CreatureSpawnSubsystem.h"
#include "game/subsystems/world/PlayerData.h"
#include "game/subsystems/world/PlayerStatisticsStore.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunk.h"
#include "game/terrain/TerrainChunkGeometry.h"
#include "game/terrain/TerrainMesher.h"
#include "game/terrain/TerrainRenderer.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/controls/LinkLabelWidget.h"
#include "game/ui/controls/ValueBarWidget.h"
#include "game/ui/inventory/ClothingPanelWidget.h"
#include "game/ui/inventory/CraftingTablePanelWidget.h"
#include "game/ui/inventory/FurnaceWidget.h"
#include "game/ui/inventory/ItemSlotWidget.h"
#include "game/ui/inventory/PlayerVitalsWidget.h"
#include "game/ui/panels/GridPanelWidget.h"
#include "game/view/DrawSubsystem.h"
#include "game/view/FirstPersonCamera.h"
#include "game/view/ScriptedCamera.h"
#include "tests/app/game/CreativeDriver.h"
#include "tests/app/game/GameDriver.h"
#include "tests/app/game/SurvivalDriver.h"
#include "tests/support/TempFolder.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace SurvivalEndToEndTests
{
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

        // What woke a sleeper, when a sleep step gives up: the sleeper's state in the last frame.
        std::string sleeperState;

        void NoteSleeperState()
        {
            HealthComponent* health = FirstPlayer()->Health();
            char text[256];
            std::snprintf(text, sizeof text,
                          "sleeping %d, factor %.2f, panel %d, health %.3f, change %.4f, temperature %.2f (felt %.2f), "
                          "wetness %.2f, sleep %.3f, food %.3f",
                          Sleep().IsSleeping() ? 1 : 0, static_cast<double>(Sleep().SleepFactor()),
                          Gui()->ModalPanelWidget() != nullptr ? 1 : 0,
                          static_cast<double>(health != nullptr ? health->Health() : -1.0f),
                          static_cast<double>(health != nullptr ? health->HealthChange() : 0.0f),
                          static_cast<double>(Vitals().Temperature()),
                          static_cast<double>(Vitals().EnvironmentTemperature()),
                          static_cast<double>(Vitals().Wetness()), static_cast<double>(Vitals().Sleep()),
                          static_cast<double>(Vitals().Food()));
            sleeperState = text;
        }

        // The pixels of a picture's middle band (a quarter to four fifths of its height, clear of the
        // panels and of the sleeper's messages at the top and bottom) outside its centre, where the
        // sleeping message wanders: all of them, or those of the colour.
        int BandPixels(const Engine::Image& picture, std::optional<Engine::Color> colour)
        {
            int count = 0;
            int w = picture.Width, h = picture.Height;
            for (int y = h / 4; y < h * 4 / 5; ++y)
                for (int x = 0; x < w; ++x)
                {
                    if (x >= w * 3 / 10 && x < w * 7 / 10 && y >= h * 3 / 10 && y < h * 7 / 10)
                        continue;
                    Engine::Color c =
                        picture.Pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
                    count += !colour || c == *colour ? 1 : 0;
                }
            return count;
        }

        // The one creature the riding game keeps in the world, or none.
        const Entities::Entity* keptCreature = nullptr;

        void SendCreaturesAway()
        {
            GameTests::Creative::SendCreaturesAway(keptCreature);
        }

        // The first faults of the terrain's meshes as the renderer holds them, or an empty text: every
        // vertex of a chunk's slices lies within the chunk's column (a cell's model may reach one cell
        // beyond it), every triangle spans at most three cells, every index names a vertex of its own
        // piece, and every buffer's runs of indices lie within its index buffer, which holds no more
        // vertices than 16-bit indices reach. A vertex placed far off, or an index into another piece,
        // would draw a long sliver across the view.
        std::string TerrainMeshFaults()
        {
            std::string faults;
            auto note = [&faults](const TerrainChunk& chunk, const char* what)
            {
                if (faults.size() < 400)
                    faults += "chunk (" + std::to_string(chunk.Origin.X) + ", " + std::to_string(chunk.Origin.Y) +
                              ") in state " + std::to_string(chunk.State) + ": " + what + "; ";
            };
            auto chunks = LoadedTerrain()->Terrain()->AllChunks();
            for (TerrainChunk* chunk : *chunks)
            {
                if (!chunk->Geometry)
                    continue;
                TerrainChunkGeometry& geometry = *chunk->Geometry;
                std::lock_guard<std::mutex> lock(geometry.Lock);
                const float x0 = static_cast<float>(chunk->Origin.X) - 1.0f, x1 = x0 + 18.0f;
                const float z0 = static_cast<float>(chunk->Origin.Y) - 1.0f, z1 = z0 + 18.0f;
                for (const auto& slice : geometry.Slices)
                    for (const auto& subset : slice->Subsets)
                    {
                        const int vertices = subset->Vertices ? subset->Vertices->Count() : 0;
                        const int indices = subset->Indices ? subset->Indices->Count() : 0;
                        for (int i = 0; i < vertices; ++i)
                        {
                            const TerrainVertex& v = subset->Vertices->Array()[i];
                            if (!(v.X >= x0 && v.X <= x1 && v.Z >= z0 && v.Z <= z1 && v.Y >= -1.0f && v.Y <= 257.0f))
                            {
                                note(*chunk, "a vertex outside its column");
                                break;
                            }
                        }
                        if (indices % 3 != 0)
                            note(*chunk, "a piece's indices are no whole triangles");
                        for (int i = 0; i + 2 < indices; i += 3)
                        {
                            const std::uint16_t* t = subset->Indices->Array() + i;
                            if (std::max({t[0], t[1], t[2]}) >= vertices)
                            {
                                note(*chunk, "an index past its piece's vertices");
                                break;
                            }
                            const TerrainVertex& a = subset->Vertices->Array()[t[0]];
                            const TerrainVertex& b = subset->Vertices->Array()[t[1]];
                            const TerrainVertex& c = subset->Vertices->Array()[t[2]];
                            const float extent =
                                std::max({std::fabs(a.X - b.X), std::fabs(a.Y - b.Y), std::fabs(a.Z - b.Z),
                                          std::fabs(a.X - c.X), std::fabs(a.Y - c.Y), std::fabs(a.Z - c.Z)});
                            // A merged face runs along at most MaxRunLength cells; a single cell's
                            // shape reaches at most three.
                            if (extent > static_cast<float>(std::max(TerrainMesher::MaxRunLength, 3)))
                            {
                                note(*chunk, "a triangle longer than a merged face");
                                break;
                            }
                        }
                    }
                for (const auto& buffer : geometry.Buffers)
                {
                    if (buffer->VertexBuffer->VertexCount() > TerrainRenderer::MaxBufferVertices)
                        note(*chunk, "a buffer of more vertices than 16-bit indices reach");
                    for (int i = 0; i < TerrainGeometry::SubsetCount; ++i)
                    {
                        const int start = buffer->SubsetIndexBufferStarts[static_cast<std::size_t>(i)];
                        const int end = buffer->SubsetIndexBufferEnds[static_cast<std::size_t>(i)];
                        if (end > 0 && (start < 0 || start > end || end > buffer->IndexBuffer->IndexCount()))
                            note(*chunk, "a run of indices outside its index buffer");
                    }
                }
            }
            return faults;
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
    static void AddCraftAndHarvest(std::vector<Step>& script, const int& S, const int& x0, const int& z0);
    static void AddRideAndRow(std::vector<Step>& script);
    static void PlayRidingScript();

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
        AddMakeFlatWorld(
            script, "doors", GameMode::Normal,
            [raft](std::vector<Step>& steps)
            {
                steps.push_back({"the arrival begins", 1200,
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
                // The first second of the arrival, while the chunks around still come
                // and fade in: every mesh drawn is whole.
                auto frames = std::make_shared<int>(0);
                steps.push_back({"the arrival's first frames draw whole meshes", 11,
                                 [frames]
                                 {
                                     EXPECT_EQ(TerrainMeshFaults(), "") << "frame " << *frames;
                                     return ++*frames > 10;
                                 }});
                steps.push_back({"the first message of the arrival", 600,
                                 []
                                 {
                                     const auto& message = Gui()->CurrentLargeMessage();
                                     return message && message->SmallText == TextTable::Get("Intro.Arrival1");
                                 }});
                AddPicture(steps, "e2e_survival_intro.png");
            });
        script.push_back(
            {"the view is the player's own again, the raft drifted off", 1,
             [raft]
             {
                 EXPECT_TRUE(dynamic_cast<FirstPersonCamera*>(FirstPlayer()->ViewWidget()->ActiveCamera()));
                 bool drifted = false;
                 for (const auto& entity : GameSession::Container()->Entities())
                     if (entity->FindComponent<DriftingModelComponent>())
                         drifted =
                             Vector3::Distance(entity->FindComponent<FrameComponent>(true)->Position(), *raft) > 0.5f;
                 EXPECT_TRUE(drifted);
                 return true;
             }});
        // The player comes down on the snow of an icy shore.
        int S = 0, x0 = 0, z0 = 0;
        AddComeToRest(script, S, x0, z0);

        // The newcomer arrived in the clothes a new player of its kind and look starts in, a piece or
        // two on every part of the body.
        script.push_back({"dressed on arrival", 1,
                          []
                          {
                              const PlayerData& data = *FirstPlayer()->PlayerData();
                              const std::array<std::string, 4> starting =
                                  PlayerData::StartingClothing(0, data.PlayerClass(), data.AppearanceName());
                              int pieces = 0;
                              for (int part = 0; part < 4; ++part)
                              {
                                  std::string worn;
                                  for (int value : Clothing().GetWornItems(part))
                                      worn +=
                                          (worn.empty() ? "" : PlayerData::ClothingSeparator) + std::to_string(value);
                                  EXPECT_EQ(worn, starting[static_cast<std::size_t>(part)]) << "part " << part;
                                  pieces += static_cast<int>(Clothing().GetWornItems(part).size());
                              }
                              EXPECT_GE(pieces, 4);
                              EXPECT_FALSE(Clothing().GetWornItems(1).empty()) << "a top";
                              EXPECT_FALSE(Clothing().GetWornItems(2).empty()) << "something on the legs";
                              EXPECT_GT(Clothing().Insulation(), 2.0f / 8.5f);
                              return true;
                          }});
        AddPicture(script, "e2e_survival_arrived_dressed.png");
        // The clothing panel shows them on the figure.
        AddToggleClothing(script, "open the clothing panel on arrival", true);
        AddPicture(script, "e2e_survival_arrived_clothing_panel.png");
        AddToggleClothing(script, "close the clothing panel on arrival", false);

        AddCraftAndHarvest(script, S, x0, z0);

        // The backpack (slots 10 on) gets a gourd and four pieces of clothing of the first level; the
        // player is hungry; the columns around are freezing cold.
        // The gourd's content index, known once the game has made its blocks.
        auto gourd = std::make_shared<int>(0);
        const int hat = Clothes(29), shirt = Clothes(0), trousers = Clothes(2), boots = Clothes(3);
        script.push_back({"set up the backpack, the hunger and the cold", 1,
                          [&]
                          {
                              *gourd = BlockRegistry::FindByName("GourdBlock", true)->BlockIndex;
                              InventorySlots& inventory = Inventory();
                              const int items[] = {*gourd, shirt, trousers, hat, boots};
                              for (int i = 0; i < 5; ++i)
                                  inventory.AddSlotItems(10 + i, items[i], 1);
                              Vitals().Food(0.3f);
                              // The starting clothes come off for the cold.
                              for (int part = 0; part < 4; ++part)
                                  Clothing().SetWornItems(part, {});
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

        // A blow: the view reddens, and the red fades again.
        auto healthBeforeBlow = std::make_shared<float>(0.0f);
        script.push_back({"a blow", 1,
                          [healthBeforeBlow]
                          {
                              *healthBeforeBlow = FirstPlayer()->Health()->Health();
                              FirstPlayer()->Health()->Injure(0.25f, nullptr, false, "a test blow");
                              return true;
                          }});
        script.push_back({"the hurt player sees red", 1,
                          [healthBeforeBlow]
                          {
                              EXPECT_LT(FirstPlayer()->Health()->Health(), *healthBeforeBlow - 0.2f);
                              EXPECT_GT(FirstPlayer()->Overlays()->RedVignette(), 0.9f);
                              return true;
                          }});
        AddPicture(script, "e2e_survival_hurt.png");
        // The red fades in its game time, at the longest frames the game clock takes.
        script.push_back({"the red fades", 100, [] { return FirstPlayer()->Overlays()->RedVignette() < 0.01f; }, 0.1f});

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
                              // The bar shows the picture of freezing surroundings.
                              EXPECT_GE(Vitals().TemperatureIcon(), 5);
                              EXPECT_EQ(Gui()->TemperatureBar()->Subtexture(),
                                        TextureAtlas::GetSubtexture(
                                            VitalStatsComponent::TemperatureIconNames[Vitals().TemperatureIcon()]));
                              // The frost is a grid of 12 rows, its inner corners jittered, lit by the
                              // light where the eye is.
                              const auto& grid = FirstPlayer()->Overlays()->FrostGrid();
                              EXPECT_EQ(grid.size() % 13, 0u);
                              EXPECT_GT(grid.size(), 13u * 13u);
                              std::size_t cols = grid.size() / 13 - 1;
                              EXPECT_EQ(grid[0], Engine::Vector2(0.0f, 0.0f));
                              EXPECT_EQ(grid.back(), Engine::Vector2(1.0f, 1.0f));
                              Engine::Vector2 inner = grid[1 + (cols + 1)];
                              EXPECT_NE(inner, Engine::Vector2(1.0f / static_cast<float>(cols), 1.0f / 12.0f));
                              EXPECT_GT(FirstPlayer()->Overlays()->FrostLight().value_or(0.0f), 0.0f);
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
        for (const Piece& piece : {Piece{"shirt", 1, 1, shirt}, Piece{"trousers", 2, 2, trousers},
                                   Piece{"hat", 3, 0, hat}, Piece{"boots", 4, 3, boots}})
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
            script, "the speed link",
            [vitals]() -> WidgetBase* { return vitals() ? &vitals()->FactorLink(2) : nullptr; },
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
        // The air turns milder, though still too cold for a bare body: at freezing columns the first
        // level's clothes keep the body at under 5 degrees, and a chilled player who stays below 6
        // degrees for a minute starts to sneeze, each sneeze a push backwards at a moment the flu's own
        // random numbers pick (and after two minutes may catch the flu), which would carry the player
        // off wherever it happens to go.
        script.push_back({"the clock runs fast again, the air milder", 1,
                          [&]
                          {
                              fastClock = true;
                              Terrain& terrain = *LoadedTerrain()->Terrain();
                              for (int x = x0 - 8; x <= x0 + 8; ++x)
                                  for (int z = z0 - 8; z <= z0 + 8; ++z)
                                      terrain.SetTemperature(x, z, 4);
                              return true;
                          }});
        script.push_back({"the dressed player warms", 600,
                          []
                          {
                              NoteSleeperState();
                              return Vitals().Temperature() > 6.0f;
                          }});
        script.push_back({"warm, at its pace again", 1,
                          [&]
                          {
                              fastClock = false;
                              EXPECT_GT(Vitals().EnvironmentTemperature(), 6.0f);
                              // Unclothed (its weight in the normal mode 1.5 x the bare insulation + 1),
                              // the body would feel less than 6 degrees here: the clothes warmed it.
                              Vector3 p = Body().Position();
                              const float bareWeight = 1.5f * bareInsulation + 1.0f;
                              auto& thermometer = Subsystem<ThermometerBehaviourSubsystem>();
                              EXPECT_LT(thermometer
                                            .CalculateTemperature(Terrain::ToCell(p.X), Terrain::ToCell(p.Y + 0.1f),
                                                                  Terrain::ToCell(p.Z), 12.0f, bareWeight)
                                            .Temperature,
                                        6.0f);
                              // Warmed before a sneeze came: still where it landed, and well.
                              EXPECT_EQ(static_cast<int>(std::floor(p.X)), x0);
                              EXPECT_EQ(static_cast<int>(std::floor(p.Z)), z0);
                              EXPECT_FALSE(FirstPlayer()->Flu()->HasFlu());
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
                              // Tired out: a sleeper this tired is not woken by a graze, a damp draught or a
                              // blow while sleep comes over them (a rested one is), and the night is what
                              // these steps are about.
                              Vitals().Sleep(0.2f);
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
        // Sleep comes over the player in its game time, at the longest frames the game clock takes.
        script.push_back({"fallen asleep, the panel closed", 100,
                          []
                          {
                              NoteSleeperState();
                              return Sleep().SleepFactor() >= 1.0f && Gui()->ModalPanelWidget() == nullptr;
                          },
                          0.1f});
        AddPicture(script, "e2e_survival_asleep.png");
        auto nightDay = std::make_shared<double>(0.0);
        script.push_back({"asleep at night", 1,
                          [nightDay]
                          {
                              auto& timeOfDay = Subsystem<TimeOfDaySubsystem>();
                              EXPECT_FALSE(SleepComponent::IsInCyclicInterval(
                                  timeOfDay.TimeOfDay(), timeOfDay.DayStart(), timeOfDay.DuskStart()));
                              *nightDay = std::floor(timeOfDay.Day());
                              return true;
                          }});
        // Under the black of sleep the world is left undrawn, while its chunks stay loaded: the picture
        // is the one drawn with the world beneath, black outside the messages and the panels.
        auto nightPicture = std::make_shared<Engine::Image>(0, 0);
        script.push_back({"the world left undrawn under the black", 1,
                          [nightPicture]
                          {
                              EXPECT_GT(Subsystem<DrawSubsystem>().CoveredCalls(), 0);
                              EXPECT_EQ(TerrainRenderer::ChunksDrawn, 0);
                              EXPECT_TRUE(ChunksSettled());
                              *nightPicture = ReadPicture();
                              DrawSubsystem::LeaveOutCovered = false;
                              return true;
                          }});
        script.push_back({"the world drawn under the black, the same black", 1,
                          [nightPicture]
                          {
                              DrawSubsystem::LeaveOutCovered = true;
                              EXPECT_EQ(Subsystem<DrawSubsystem>().CoveredCalls(), 0);
                              EXPECT_GT(TerrainRenderer::ChunksDrawn, 0);
                              Engine::Image drawn = ReadPicture();
                              EXPECT_EQ(BandPixels(drawn, Engine::Color(0, 0, 0)), BandPixels(drawn, std::nullopt));
                              EXPECT_EQ(BandPixels(*nightPicture, Engine::Color(0, 0, 0)),
                                        BandPixels(drawn, std::nullopt));
                              return true;
                          }});
        script.push_back({"sleeps through the night", 6000,
                          []
                          {
                              NoteSleeperState();
                              return !Sleep().IsSleeping();
                          }});
        // The world is drawn again in the first frame of the black lifting.
        script.push_back({"the world drawn again as the black lifts", 10,
                          []
                          {
                              if (Sleep().SleepFactor() >= 1.0f)
                              {
                                  EXPECT_GT(Subsystem<DrawSubsystem>().CoveredCalls(), 0);
                                  return false;
                              }
                              EXPECT_EQ(Subsystem<DrawSubsystem>().CoveredCalls(), 0);
                              EXPECT_GT(TerrainRenderer::ChunksDrawn, 0);
                              Engine::Image drawn = ReadPicture();
                              EXPECT_LT(BandPixels(drawn, Engine::Color(0, 0, 0)), BandPixels(drawn, std::nullopt))
                                  << "the hut shows through the lifting black";
                              return true;
                          },
                          0.1f});
        // Waking takes its game time too, at the longest frames.
        script.push_back({"awake in the morning", 40,
                          [nightDay, spawnBefore]
                          {
                              if (Sleep().SleepFactor() > 0.0f)
                                  return false;
                              auto& timeOfDay = Subsystem<TimeOfDaySubsystem>();
                              EXPECT_TRUE(SleepComponent::IsInCyclicInterval(
                                  timeOfDay.TimeOfDay(), timeOfDay.DayStart(), timeOfDay.DuskStart()));
                              EXPECT_GT(timeOfDay.Day(), *nightDay + 1.0) << "the next day";
                              EXPECT_GT(Vitals().Sleep(), 0.99f) << "rested, less what the morning took";
                              Vector3 spawn = FirstPlayer()->PlayerData()->SpawnPosition();
                              EXPECT_NE(spawn, *spawnBefore);
                              EXPECT_LT((spawn - Body().Position()).Length(), 0.5f);
                              return true;
                          },
                          0.1f});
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
        // The world opens again and the player waits to be let in (at least two seconds of the game
        // while the land comes back), at the longest frames the game clock takes.
        script.push_back({"the player is back in the world", 1000, Playing, 0.1f});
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
        // The ashes of a burnt-out campfire on the hut's floor, in front of the player, smoulder in a
        // thin wisp of smoke; taken up, the campfire takes the wisp with it.
        auto ashes = std::make_shared<Engine::Point3>();
        script.push_back({"a burnt-out campfire in front of the player", 1,
                          [ashes]
                          {
                              Vector3 p = Body().Position();
                              Vector3 d = FirstView()->ActiveCamera()->ViewDirection();
                              int dx = std::abs(d.X) >= std::abs(d.Z) ? (d.X > 0.0f ? 1 : -1) : 0;
                              int dz = dx == 0 ? (d.Z > 0.0f ? 1 : -1) : 0;
                              *ashes = Engine::Point3(static_cast<int>(std::floor(p.X)) + dx,
                                                      static_cast<int>(std::floor(p.Y)),
                                                      static_cast<int>(std::floor(p.Z)) + dz);
                              LoadedTerrain()->ChangeCell(ashes->X, ashes->Y, ashes->Z,
                                                          CellValue::Make(ScaledVariantModelBlock::Index, 0, 0));
                              return true;
                          }});
        script.push_back({"the ashes smoulder", 120,
                          [ashes]
                          {
                              const auto& wisps = Subsystem<CampfireBehaviourSubsystem>().Wisps();
                              auto found = wisps.find(*ashes);
                              if (found == wisps.end())
                                  return false;
                              int rising = 0;
                              for (const auto& puff : found->second->Particles())
                                  rising += puff.IsActive && puff.Position.Y > ashes->Y + 0.3f ? 1 : 0;
                              return rising >= 3;
                          }});
        AddPicture(script, "e2e_survival_smouldering_campfire.png");
        script.push_back({"the campfire taken up, its wisp gone", 1,
                          [ashes]
                          {
                              auto& campfires = Subsystem<CampfireBehaviourSubsystem>();
                              const void* wisp = campfires.Wisps().at(*ashes);
                              LoadedTerrain()->ChangeCell(ashes->X, ashes->Y, ashes->Z, 0);
                              EXPECT_TRUE(campfires.Wisps().empty());
                              EXPECT_FALSE(Subsystem<ParticleSubsystem>().HoldsParticleSystem(wisp));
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
        keptCreature = nullptr;
        // The clock keeps a fixed step for one update only: it is set again before every frame, except
        // while the player sleeps, when the clock keeps its own.
        int frames = RunScript(script, failure, current,
                               []
                               {
                                   if (!GameSession::Container())
                                       return;
                                   SendCreaturesAway();
                                   KeepTheWeatherDry();
                                   PlayerComponent* player = FirstPlayer();
                                   if (player != nullptr && player->SleepControl() != nullptr &&
                                       player->SleepControl()->SleepFactor() >= 1.0f)
                                       return;
                                   GameSession::Container()->FindSubsystem<GameClockSubsystem>(true)->FixedTimeStep(
                                       fastClock ? 0.1f : ScriptFrameSeconds());
                               });
        EXPECT_EQ(failure, "") << "after " << frames << " frames; the sleeper: " << sleeperState;
        EXPECT_EQ(current, script.size());
    }

    namespace
    {
        // Holds the key down until done answers true (or the step runs out), then lets it go.
        void AddHoldUntil(std::vector<Step>& script, const std::string& name, SDL_Scancode key,
                          std::function<bool()> done, int maxFrames)
        {
            script.push_back({name, maxFrames,
                              [key, done, down = std::make_shared<bool>(false)]
                              {
                                  if (!*down)
                                  {
                                      PushKeyState(SDL_KEYDOWN, key);
                                      *down = true;
                                      return false;
                                  }
                                  if (!done())
                                      return false;
                                  PushKeyState(SDL_KEYUP, key);
                                  return true;
                              }});
        }

        struct RidePlaces
        {
            Vector3 Land;  // the middle of the top of the last land cell
            Vector3 Water; // the middle of the top of the water beyond it
            Vector3 Start; // where the pony was put
            Vector3 Ahead; // where the pony is ridden towards
            std::shared_ptr<Entities::Entity> Pony;
        };
        // The length of the pony's way: the ride ends half way along it.
        constexpr float RideDistance = 12.0f;
        // Open water beyond the shore, for the boat to row out over.
        constexpr int OpenWater = 10;

        // Where the riding game plays, near where the player stands: the pony's place, two cells away,
        // from which a straight way goes on over level ground without water, and the nearest shore with
        // open water beyond it, a boat's width and more. The water the boat goes on is made too warm to
        // freeze over. False when there is no such place.
        bool SetUpRide(RidePlaces& shore)
        {
            Vector3 p = Body().Position();
            int bx = static_cast<int>(std::floor(p.X)), bz = static_cast<int>(std::floor(p.Z));
            const Terrain& cells = *LoadedTerrain()->Terrain();
            auto isWater = [&](int x, int z)
            { return BlockRegistry::Fluid(cells.ReadCell(x, cells.TopHeight(x, z), z)) != nullptr; };
            // Ice counts as ground: a cold shore's still water freezes from the land outwards, and the
            // weather keeps it frozen.
            auto isGround = [&](int x, int z) { return !isWater(x, z); };
            // Dry ground at the height given with room above for a body.
            auto standing = [&](int x, int z, int top)
            {
                return cells.TopHeight(x, z) == top && isGround(x, z) &&
                       CellValue::Content(cells.ReadCell(x, top + 1, z)) == 0 &&
                       CellValue::Content(cells.ReadCell(x, top + 2, z)) == 0;
            };
            // The last land cells with open water beyond them in one of the four directions (D), a
            // boat's width and more.
            struct Edge
            {
                int X, Z, Dx, Dz;
            };
            std::vector<Edge> edges;
            const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            for (int x = bx - 40; x <= bx + 40; ++x)
                for (int z = bz - 40; z <= bz + 40; ++z)
                    for (const auto& d : steps)
                    {
                        bool open = isGround(x, z);
                        for (int k = 1; k <= OpenWater && open; ++k)
                            for (int side = -1; side <= 1 && open; ++side)
                                open = isWater(x + k * d[0] + side * d[1], z + k * d[1] + side * d[0]);
                        if (open)
                        {
                            edges.push_back({x, z, d[0], d[1]});
                            break;
                        }
                    }
            // The boat's shore: the nearest edge.
            float bestShore = 1e9f;
            for (const Edge& e : edges)
                if (float d = Engine::Vector2(e.X - bx, e.Z - bz).Length(); d < bestShore)
                {
                    bestShore = d;
                    shore.Land = Vector3(e.X + 0.5f, cells.TopHeight(e.X, e.Z) + 1.0f, e.Z + 0.5f);
                    shore.Water =
                        Vector3(e.X + e.Dx + 0.5f, cells.TopHeight(e.X + e.Dx, e.Z + e.Dz) + 1.0f, e.Z + e.Dz + 0.5f);
                }
            if (bestShore == 1e9f)
                return false;
            // The pony's place: two cells from the player in one of the eight directions, along which
            // level ground without water goes on for a ride, three cells wide.
            int top = cells.TopHeight(bx, bz);
            bool found = false;
            for (int k = 0; k < 8 && !found; ++k)
            {
                const int directions[8][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
                Vector3 d = Vector3::Normalize(
                    Vector3(static_cast<float>(directions[k][0]), 0.0f, static_cast<float>(directions[k][1])));
                bool open = true;
                for (int t = 1; t <= static_cast<int>(RideDistance) + 4 && open; ++t)
                {
                    int x = bx + static_cast<int>(std::lround(d.X * t)),
                        z = bz + static_cast<int>(std::lround(d.Z * t));
                    for (int ox = -1; ox <= 1 && open; ++ox)
                        for (int oz = -1; oz <= 1 && open; ++oz)
                            open = std::abs(cells.TopHeight(x + ox, z + oz) - top) <= 1 && isGround(x + ox, z + oz);
                }
                // Two cells on, within the rider's reach.
                Vector3 at = p + d * 2.0f;
                int sx = static_cast<int>(std::floor(at.X)), sz = static_cast<int>(std::floor(at.Z));
                if (!open || !standing(sx, sz, cells.TopHeight(sx, sz)))
                    continue;
                found = true;
                shore.Start = Vector3(at.X, cells.TopHeight(sx, sz) + 1.0f, at.Z);
                shore.Ahead = shore.Start + d * RideDistance;
            }
            if (!found)
                return false;
            // The water the boat goes on is too warm to freeze over: still water in the cold
            // freezes from the shore inwards, as the terrain's scans come to it.
            Terrain& terrain = *LoadedTerrain()->Terrain();
            int wx = static_cast<int>(std::floor(shore.Water.X)), wz = static_cast<int>(std::floor(shore.Water.Z));
            int dx = wx - static_cast<int>(std::floor(shore.Land.X)),
                dz = wz - static_cast<int>(std::floor(shore.Land.Z));
            for (int k = 0; k < OpenWater + 4; ++k)
                for (int side = -4; side <= 4; ++side)
                    if (int x = wx + k * dx + side * dz, z = wz + k * dz + side * dx; isWater(x, z))
                        terrain.SetTemperature(x, z, 15);
            return true;
        }

        // The first boat set.
        BodyComponent* FindBoat()
        {
            std::vector<BodyComponent*> boats = Boats();
            return boats.empty() ? nullptr : boats.front();
        }
    } // namespace

    // Riding and rowing, near where the player stands: a spot two cells away from which a level way
    // goes on, and the nearest shore with open water beyond, are found; the player looks at the spot,
    // where a saddled pony then stands facing along the way; a boat lies in the second slot. The game
    // keeps no other creature about (keptCreature names the one it keeps), and once the player is off
    // the pony it goes too.
    // The ride as last seen, for a failure's message.
    static std::string rideState;

    // The player makes a crafting table of four planks in the backpack's own grid of two by two, sets
    // it down and makes a chest and a furnace on its grid of three by three, sets the furnace down and
    // smelts iron ore over a plank; then digs a snow cover and a ripe wheat plant and holds what they
    // drop. The test puts single items into the backpack's tiles before each craft.
    static void AddCraftAndHarvest(std::vector<Step>& script, const int& S, const int& x0, const int& z0)
    {
        auto turn = std::make_shared<MouseTurn>();
        // Singles of the named blocks into the backpack from slot 10 on (grid tile 0 on), one a tile.
        auto fill = [&script](const std::string& name, std::vector<const char*> blocks)
        {
            script.push_back({name, 1,
                              [blocks]
                              {
                                  for (std::size_t i = 0; i < blocks.size(); ++i)
                                      Inventory().AddSlotItems(10 + static_cast<int>(i),
                                                               CellValue::Make(ContentOf(blocks[i]), 0, 0), 1);
                                  return true;
                              }});
        };
        // Drags backpack tile k onto grid tile cells[k] of the open crafting panel, for every k.
        auto layOut = [&script](const std::string& what, std::vector<int> cells)
        {
            for (std::size_t k = 0; k < cells.size(); ++k)
            {
                const int from = static_cast<int>(k), to = cells[k];
                AddDragUntil(
                    script, what + ": tile " + std::to_string(to),
                    [from] { return CraftingPanel() ? GridTile(CraftingPanel()->PlayerGrid(), from) : nullptr; },
                    [to] { return CraftingPanel() ? GridTile(CraftingPanel()->CraftingGrid(), to) : nullptr; },
                    [from] { return Inventory().GetSlotCount(10 + from) == 0; });
            }
        };
        // Drags the panel's result onto the quick-access tile.
        auto takeResult = [&script](const std::string& what, const char* blockName, int barSlot)
        {
            AddDragUntil(
                script, "take the " + what,
                [] { return CraftingPanel() ? static_cast<WidgetBase*>(&CraftingPanel()->ResultSlot()) : nullptr; },
                [barSlot] { return static_cast<WidgetBase*>(&BarTile(barSlot)); },
                [blockName, barSlot]
                { return CellValue::Content(Inventory().GetSlotValue(barSlot)) == ContentOf(blockName); });
        };
        auto closePanel = [&script](const std::string& name)
        {
            AddPressUntil(
                script, name, SDL_SCANCODE_E, [] { return Gui()->ModalPanelWidget() == nullptr; }, 120);
        };
        // Sets the item of the bar slot on the ground at (x0 + dx, S - 1, z0 + dz).
        auto placeOnGround = [&, turn](const std::string& what, int slot, int dx, int dz, int content)
        { AddPlaceOnGround(script, turn, what, slot, S, x0, z0, dx, dz, content); };
        // Aims at the cell (x0 + dx, S, z0 + dz), at the height given within it.
        auto aimAtCell = [&, turn](const std::string& what, int dx, int dz, float height = 0.5f)
        {
            AddAim(
                script, "aim at the " + what, turn,
                [&, dx, dz, height]
                {
                    return Vector3(static_cast<float>(x0 + dx) + 0.5f, static_cast<float>(S) + height,
                                   static_cast<float>(z0 + dz) + 0.5f);
                },
                [&, dx, dz](const TerrainRaycastHit& hit)
                { return hit.CellFace.X == x0 + dx && hit.CellFace.Y == S && hit.CellFace.Z == z0 + dz; });
        };

        // Bare dirt where the scene sets its blocks, within reach, and between them and the player (the
        // shore is snowed over, and a cover of snow in front of a cell hides it from the low eye).
        script.push_back({"bare ground for the table, the furnace, the snow and the wheat", 1,
                          [&]
                          {
                              TerrainSubsystem& terrain = *LoadedTerrain();
                              for (int dx = -3; dx <= 4; ++dx)
                                  for (int dz = -1; dz <= 4; ++dz)
                                  {
                                      terrain.ChangeCell(x0 + dx, S - 1, z0 + dz,
                                                         CellValue::Make(Contents::Dirt, 0, 0));
                                      terrain.ChangeCell(x0 + dx, S, z0 + dz, 0);
                                      terrain.ChangeCell(x0 + dx, S + 1, z0 + dz, 0);
                                  }
                              return true;
                          }});
        AddWait(script, "the bare ground is drawn", 10);

        // The table, of four planks in the backpack's own grid.
        fill("four planks into the backpack", {"PlanksBlock", "PlanksBlock", "PlanksBlock", "PlanksBlock"});
        AddPressUntil(
            script, "open the inventory", SDL_SCANCODE_E, [] { return CraftingPanel() != nullptr; }, 120);
        script.push_back({"the backpack's grid is two by two", 1,
                          []
                          {
                              EXPECT_EQ(CraftingPanel()->CraftingGrid().Children().Count(), 4);
                              return true;
                          }});
        layOut("planks for a table", {0, 1, 2, 3});
        script.push_back(
            {"the grid makes a crafting table", 30, [] { return ResultContent() == Contents::CraftingTable; }});
        AddPicture(script, "e2e_survival_table_recipe.png");
        takeResult("crafting table", "CraftingTableBlock", 1);
        closePanel("close the inventory");
        const int tableX = 2, tableZ = 2;
        placeOnGround("crafting table", 1, tableX, tableZ, Contents::CraftingTable);

        // The chest, of eight planks round an empty middle on the table.
        auto openTable = [&, aimAtCell](const std::string& name)
        {
            aimAtCell("crafting table for " + name, tableX, tableZ);
            AddRightClickUntil(
                script, "open the crafting table for " + name,
                [] { return CraftingPanel() != nullptr && CraftingPanel()->CraftingGrid().Children().Count() == 9; });
        };
        fill("eight planks into the backpack", {"PlanksBlock", "PlanksBlock", "PlanksBlock", "PlanksBlock",
                                                "PlanksBlock", "PlanksBlock", "PlanksBlock", "PlanksBlock"});
        openTable("the chest");
        layOut("planks for a chest", {0, 1, 2, 3, 5, 6, 7, 8});
        script.push_back({"the table makes a chest", 30, [] { return ResultContent() == Contents::Chest; }});
        AddPicture(script, "e2e_survival_chest_recipe.png");
        takeResult("chest", "ChestBlock", 2);
        closePanel("close the table after the chest");

        // The furnace, of three bricks over five cobblestones.
        fill("bricks and cobblestones into the backpack",
             {"BrickBlock", "BrickBlock", "BrickBlock", "CobblestoneBlock", "CobblestoneBlock", "CobblestoneBlock",
              "CobblestoneBlock", "CobblestoneBlock"});
        openTable("the furnace");
        layOut("bricks and cobblestones for a furnace", {0, 1, 2, 3, 5, 6, 7, 8});
        script.push_back({"the table makes a furnace", 30, [] { return ResultContent() == Contents::Furnace; }});
        takeResult("furnace", "FurnaceBlock", 3);
        closePanel("close the table after the furnace");
        script.push_back({"a chest and a furnace are held", 1,
                          []
                          {
                              EXPECT_EQ(Held(Contents::Chest), 1);
                              EXPECT_EQ(Held(Contents::Furnace), 1);
                              return true;
                          }});

        // The furnace set down smelts iron ore over a plank.
        const int furnaceX = -2, furnaceZ = 2;
        placeOnGround("furnace", 3, furnaceX, furnaceZ, Contents::Furnace);
        fill("ore and a plank into the backpack", {"IronOreBlock", "PlanksBlock"});
        aimAtCell("furnace", furnaceX, furnaceZ);
        AddRightClickUntil(script, "open the furnace", [] { return OpenFurnace() != nullptr; });
        auto furnace = [&] { return BlockInventory<FurnaceInventory>(x0 + furnaceX, S, z0 + furnaceZ); };
        AddDragUntil(
            script, "drag the ore into the furnace",
            [] { return OpenFurnace() ? GridTile(OpenFurnace()->InventoryGrid(), 0) : nullptr; },
            [] { return OpenFurnace() ? GridTile(OpenFurnace()->BlockGrid(), 0) : nullptr; },
            [] { return Inventory().GetSlotCount(10) == 0; });
        AddDragUntil(
            script, "drag the plank onto the fuel tile",
            [] { return OpenFurnace() ? GridTile(OpenFurnace()->InventoryGrid(), 1) : nullptr; },
            [] { return OpenFurnace() ? static_cast<WidgetBase*>(&OpenFurnace()->FuelSlot()) : nullptr; },
            [] { return Inventory().GetSlotCount(11) == 0; });
        // The smelting takes its game time, at the longest frames the game clock takes.
        script.push_back({"the ore is smelted into an iron ingot", 200,
                          [furnace]
                          {
                              FurnaceInventory* f = furnace();
                              return f != nullptr && f->GetSlotCount(f->ResultSlotIndex()) > 0 &&
                                     CellValue::Content(f->GetSlotValue(f->ResultSlotIndex())) ==
                                         ContentOf("GreyTintedModelItemBlock");
                          },
                          0.1f});
        AddPicture(script, "e2e_survival_smelted.png");
        AddDragUntil(
            script, "take the ingot",
            [] { return OpenFurnace() ? static_cast<WidgetBase*>(&OpenFurnace()->ResultSlot()) : nullptr; },
            [] { return static_cast<WidgetBase*>(&BarTile(4)); },
            [] { return CellValue::Content(Inventory().GetSlotValue(4)) == ContentOf("GreyTintedModelItemBlock"); });
        closePanel("close the furnace");

        // A snow cover and a ripe wheat plant on farmland beside the player, dug with the left button;
        // what they drop flies to the player.
        const int snowX = 0, snowZ = 1, wheatX = 1, wheatZ = 0;
        script.push_back({"a snow cover and a ripe wheat plant", 1,
                          [&]
                          {
                              TerrainSubsystem& terrain = *LoadedTerrain();
                              terrain.ChangeCell(x0 + wheatX, S - 1, z0 + wheatZ,
                                                 CellValue::Make(ContentOf("LowTopCubeBlock"), 0, 0));
                              terrain.ChangeCell(x0 + snowX, S, z0 + snowZ, CellValue::Make(Contents::Snow, 0, 2));
                              terrain.ChangeCell(x0 + wheatX, S, z0 + wheatZ,
                                                 CellValue::Make(ContentOf("ThreeStageCropBlock"), 0, 2));
                              return true;
                          }});
        AddPicture(script, "e2e_survival_snow_and_wheat.png");
        auto dig = [&](const std::string& what, int dx, int dz, float height)
        {
            aimAtCell(what, dx, dz, height);
            script.push_back({"dig the " + what, 900,
                              [&, dx, dz, started = std::make_shared<bool>(false)]
                              {
                                  if (!*started)
                                  {
                                      *started = true;
                                      PushMouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
                                      return false;
                                  }
                                  if (CellValue::Content(Cell(x0 + dx, S, z0 + dz)) != 0)
                                      return false;
                                  PushMouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
                                  return true;
                              }});
        };
        // The snow cover is low: the eye aims at its top.
        dig("snow", snowX, snowZ, 0.1f);
        script.push_back({"snowballs are held", 600, [] { return Held(Contents::Snowball) > 0; }});
        dig("wheat", wheatX, wheatZ, 0.4f);
        script.push_back({"grain and wheat are held", 600,
                          [] { return Held(Contents::Grain) > 0 && Held(ContentOf("PlantingItemBlock"), 6) > 0; }});
        AddPicture(script, "e2e_survival_harvest.png");
    }

    static void AddRideAndRow(std::vector<Step>& script)
    {
        auto shore = std::make_shared<RidePlaces>();
        // The shore is looked for once the land about is whole: a chunk still on its way would get its
        // frost and its temperatures after the water was kept from freezing.
        AddLandAboutReady(script, 4, 60.0f);
        script.push_back({"a pony, a shore and a boat", 1,
                          [shore]
                          {
                              bool found = SetUpRide(*shore);
                              EXPECT_TRUE(found) << "a shore a ride away";
                              if (!found)
                                  return false;
                              Inventory().AddSlotItems(1, CellValue::Make(BoatItemBlock::Index, 0, 0), 1);
                              return true;
                          }});

        // The player looks where the pony will stand; it comes; R gets the player on it.
        auto turn = std::make_shared<MouseTurn>();
        AddAim(
            script, "look at the pony", turn, [shore] { return shore->Start + Vector3(0.0f, 0.4f, 0.0f); },
            [](const TerrainRaycastHit&) { return true; }, 600,
            []() -> std::optional<TerrainRaycastHit> { return TerrainRaycastHit(); });
        script.push_back({"the pony comes", 1,
                          [shore]
                          {
                              Vector3 at = shore->Start;
                              Vector3 to = shore->Ahead - at;
                              to.Y = 0.0f;
                              to = Vector3::Normalize(to);
                              Entities::EntityContainer& world = *GameSession::Container();
                              const Entities::TemplateTypeSet& types = world.TypeSet();
                              auto values = std::make_shared<Entities::ValueTree>();
                              values->FillFrom(*types.Database()->FindObjectByName("DappleponySaddled",
                                                                                   types.EntityTemplateType(), true));
                              std::shared_ptr<Entities::Entity> pony =
                                  Entities::EntityContainer::CreateEntity(world, values);
                              auto* body = pony->FindComponent<BodyComponent>(true);
                              body->Position(at);
                              body->Rotation(Engine::Quaternion::CreateFromAxisAngle(Vector3(0.0f, 1.0f, 0.0f),
                                                                                     std::atan2(-to.X, -to.Z)));
                              pony->FindComponent<SpawnComponent>(true)->SpawnDuration(0.0f);
                              // Fed: a hungry mount turns unruly under its rider at random moments, and
                              // would then neither trot nor turn for the ride.
                              pony->FindComponent<EatBehaviour>(true)->Satiation(1.0f);
                              keptCreature = pony.get();
                              world.AddEntity(pony);
                              shore->Pony = pony;
                              return true;
                          }});
        AddPicture(script, "e2e_riding_pony.png");
        AddPicture(script, "e2e_riding_pony.png");
        AddPhoto(script, "e2e_photo_riding.png");
        AddPressUntil(script, "get on the pony with R", SDL_SCANCODE_R, [] { return Settled(true); });
        auto from = std::make_shared<Vector3>();
        script.push_back({"in the saddle", 1,
                          [from]
                          {
                              EXPECT_TRUE(Riding()->Entity()->Values().Template()->Name().ends_with("Saddled"));
                              EXPECT_TRUE(Gui()->ModalPanelWidget() == nullptr);
                              *from = Body().Position();
                              return true;
                          }});
        // Forward is a speed step up (a trot); the pony carries the player along the way.
        AddHoldUntil(
            script, "W for a trot", SDL_SCANCODE_W, [frame = std::make_shared<int>(0)] { return ++*frame > 10; }, 20);
        // Steered with A and D along the way, half of it: the way to the water's edge is the test's.
        script.push_back(
            {"ridden half the way", 1800,
             [shore, key = std::make_shared<SDL_Scancode>(SDL_SCANCODE_UNKNOWN)]
             {
                 auto hold = [key](SDL_Scancode wanted)
                 {
                     if (*key == wanted)
                         return;
                     if (*key != SDL_SCANCODE_UNKNOWN)
                         PushKeyState(SDL_KEYUP, *key);
                     if (wanted != SDL_SCANCODE_UNKNOWN)
                         PushKeyState(SDL_KEYDOWN, wanted);
                     *key = wanted;
                 };
                 if (Across(Body().Position(), shore->Start) >= RideDistance / 2.0f)
                 {
                     hold(SDL_SCANCODE_UNKNOWN);
                     return true;
                 }
                 const BodyComponent& pony = *shore->Pony->FindComponent<BodyComponent>(true);
                 Vector3 f = pony.Matrix().Forward(), d = shore->Ahead - pony.Position();
                 auto at = [](const Vector3& v)
                 { return "(" + std::to_string(v.X) + ", " + std::to_string(v.Y) + ", " + std::to_string(v.Z) + ")"; };
                 rideState = "the pony at " + at(pony.Position()) + " (in water " +
                             std::to_string(pony.ImmersionFactor()) + "), set at " + at(shore->Start) + ", towards " +
                             at(shore->Ahead);
                 // Left turns the heading up (anticlockwise seen from above), right down.
                 float angle = std::atan2(f.Z * d.X - f.X * d.Z, f.X * d.X + f.Z * d.Z);
                 hold(angle > 0.1f ? SDL_SCANCODE_A : angle < -0.1f ? SDL_SCANCODE_D : SDL_SCANCODE_UNKNOWN);
                 return false;
             }});
        AddPicture(script, "e2e_riding_mounted.png");
        AddPressUntil(script, "get off with R", SDL_SCANCODE_R, [] { return Settled(false); });
        script.push_back({"off the pony, some cells on", 1,
                          [from]
                          {
                              EXPECT_GT(Across(Body().Position(), *from), 2.5f);
                              EXPECT_GT(FirstPlayer()->GetPlayerStatistics()->DistanceRidden, 2.5);
                              return true;
                          }});
        AddWait(script, "down on the ground", 60);
        // The pony is led away: left there, it would walk up to the player again and stand nearer than
        // the boat.
        script.push_back({"the pony is led away", 10,
                          [shore]
                          {
                              keptCreature = nullptr;
                              if (shore->Pony->IsAddedToContainer())
                                  return false;
                              shore->Pony.reset();
                              return true;
                          }});
        // The last steps to the water's edge are the test's.
        script.push_back({"at the water's edge", 1,
                          [shore]
                          {
                              Body().Position(shore->Land + Vector3(0.0f, 0.01f, 0.0f));
                              Body().Velocity(Vector3());
                              return true;
                          }});
        AddWait(script, "standing at the edge", 30);

        // The boat: the second slot, the water looked at, the right button.
        AddSelectSlot(script, 1);
        AddAim(
            script, "look at the water", turn, [shore] { return shore->Water - Vector3(0.0f, 0.1f, 0.0f); },
            [](const TerrainRaycastHit& hit)
            { return hit.CellFace.Face == 4 && BlockRegistry::Fluid(hit.Value) != nullptr; },
            600,
            [] { return FirstPlayer()->Miner()->RaycastTerrain(CrosshairRay(), MinerComponent::GatherRaycastMode); });
        AddRightClickUntil(script, "set the boat on the water", [] { return FindBoat() != nullptr; });
        AddWait(script, "the boat settles", 60);
        script.push_back(
            {"the boat floats", 1,
             []
             {
                 EXPECT_GT(FindBoat()->ImmersionFactor(), 0.01f);
                 EXPECT_EQ(Inventory().GetSlotCount(1), 0) << "the boat item was used";
                 // Set at the edge, it was moved out: its whole hull lies over the water,
                 // none of it on the shore.
                 BodyComponent& boat = *FindBoat();
                 Vector3 along = Vector3::Transform(Vector3(0.0f, 0.0f, -1.0f), boat.Rotation());
                 Vector3 across(along.Z, 0.0f, -along.X);
                 for (float a : {-1.0f, 0.0f, 1.0f})
                     for (float b : {-0.5f, 0.5f})
                     {
                         Vector3 p = boat.Position() + a * along + b * across - Vector3(0.0f, 0.2f, 0.0f);
                         int value =
                             GameSession::Container()->FindSubsystem<TerrainSubsystem>(true)->Terrain()->ReadCell(
                                 Terrain::ToCell(p.X), Terrain::ToCell(p.Y), Terrain::ToCell(p.Z));
                         EXPECT_NE(BlockRegistry::Fluid(value), nullptr) << "under the hull at " << a << ", " << b;
                     }
                 return true;
             }});
        // Seen from the shore, its floor is drawn as planks (brown), not as the water it floats on
        // showing through it.
        script.push_back({"the boat's floor is planks", 1,
                          []
                          {
                              Engine::Image image = ReadPicture();
                              BodyComponent& boat = *FindBoat();
                              Vector3 along = Vector3::Transform(Vector3(0.0f, 0.0f, -1.0f), boat.Rotation());
                              for (float a : {-0.6f, -0.35f, 0.35f, 0.6f})
                              {
                                  Vector3 floor = boat.Position() + a * along + Vector3(0.0f, 0.27f, 0.0f);
                                  Vector3 p =
                                      FirstView()->ActiveCamera()->WorldToScreen(floor, Engine::Matrix::Identity);
                                  int x = static_cast<int>(p.X), y = static_cast<int>(p.Y);
                                  bool seen = x >= 0 && y >= 0 && x < image.Width && y < image.Height;
                                  EXPECT_TRUE(seen) << "the floor at " << a << " is in the picture";
                                  if (!seen)
                                      continue;
                                  Engine::Color c = image.GetPixel(x, y);
                                  EXPECT_GT(static_cast<int>(c.R()), static_cast<int>(c.B()) + 20)
                                      << "the floor at " << a << " drawn as " << static_cast<int>(c.R()) << ", "
                                      << static_cast<int>(c.G()) << ", " << static_cast<int>(c.B());
                              }
                              return true;
                          }});
        AddPicture(script, "e2e_riding_boat.png");
        // Still looking where the boat was set, the player walks up until it is within reach.
        AddHoldUntil(
            script, "walk up to the boat", SDL_SCANCODE_W,
            []
            {
                MountComponent* mount = FirstPlayer()->Rider()->FindNearestMount();
                return mount != nullptr && mount->Entity()->FindComponent<BoatComponent>() != nullptr;
            },
            240);
        AddPressUntil(script, "get in with R", SDL_SCANCODE_R, [] { return Settled(true); });
        auto moored = std::make_shared<Vector3>();
        script.push_back({"in the boat", 1,
                          [moored]
                          {
                              EXPECT_NE(Riding()->Entity()->FindComponent<BoatComponent>(), nullptr);
                              *moored = FindBoat()->Position();
                              return true;
                          }});
        // Rowing out, then turning.
        AddHoldUntil(
            script, "row out with W", SDL_SCANCODE_W,
            [moored] { return Across(FindBoat()->Position(), *moored) > 5.0f; }, 1200);
        AddPicture(script, "e2e_riding_rowing.png");
        auto heading = std::make_shared<float>(0.0f);
        script.push_back({"the heading before turning", 1,
                          [heading]
                          {
                              *heading = FindBoat()->Rotation().ToYawPitchRoll().X;
                              return true;
                          }});
        AddHoldUntil(
            script, "turn with A", SDL_SCANCODE_A, [frame = std::make_shared<int>(0)] { return ++*frame > 90; }, 100);
        script.push_back({"the boat turned", 1,
                          [heading]
                          {
                              EXPECT_GT(std::abs(WrapAngle(FindBoat()->Rotation().ToYawPitchRoll().X - *heading)),
                                        0.2f);
                              return true;
                          }});
        AddPressUntil(script, "get out with R", SDL_SCANCODE_R, [] { return Settled(false); });
        script.push_back({"out of the boat, which stays afloat", 1,
                          []
                          {
                              EXPECT_EQ(Body().ParentBody(), nullptr);
                              EXPECT_GT(FindBoat()->ImmersionFactor(), 0.01f);
                              return true;
                          }});
        AddWait(script, "out of the boat", 30);
        AddPicture(script, "e2e_riding_out_of_boat.png");

        // In the water beside it, a second boat is set from there, on the water away from the first.
        script.push_back({"a second boat in the hand", 1,
                          []
                          {
                              Inventory().AddSlotItems(1, CellValue::Make(BoatItemBlock::Index, 0, 0), 1);
                              return true;
                          }});
        auto away = std::make_shared<Vector3>();
        script.push_back({"a place on the water away from the first boat", 1,
                          [away]
                          {
                              Vector3 from = FindBoat()->Position(), at = Body().Position();
                              Vector3 d = Vector3::Normalize(Vector3(at.X - from.X, 0.0f, at.Z - from.Z));
                              *away = at + 2.5f * d;
                              away->Y = std::floor(from.Y) + 1.0f;
                              return true;
                          }});
        AddAim(
            script, "look down at the water away from the boat", turn, [away] { return *away; },
            [](const TerrainRaycastHit& hit) { return BlockRegistry::Fluid(hit.Value) != nullptr; }, 600,
            [] { return FirstPlayer()->Miner()->RaycastTerrain(CrosshairRay(), MinerComponent::GatherRaycastMode); });
        AddRightClickUntil(script, "set the second boat from the water", [] { return Boats().size() == 2; });
        AddWait(script, "the second boat settles", 60);
        script.push_back({"the second boat floats", 1,
                          []
                          {
                              EXPECT_EQ(Inventory().GetSlotCount(1), 0) << "the second boat item was used";
                              for (BodyComponent* boat : Boats())
                                  EXPECT_GT(boat->ImmersionFactor(), 0.01f);
                              return true;
                          }});
        AddPicture(script, "e2e_riding_second_boat.png");
    }

    static void PlayRidingScript()
    {
        Tests::TempFolder data;
        ASSERT_EQ(setenv("XDG_DATA_HOME", data.Path().c_str(), 1), 0);
        WriteSettings(data.Path(), 48);
        std::vector<Step> script;
        std::string failure;
        AddMakeFlatWorld(script, "doors", GameMode::Normal);
        script.push_back({"on the ground", 600, Resting});
        AddRideAndRow(script);
        script.push_back({"the game menu with Escape to end", 1,
                          []
                          {
                              PushKey(SDL_SCANCODE_ESCAPE);
                              return true;
                          }});
        AddQuitThroughGameMenu(script);
        script.push_back({"the title menu after quitting", 3000, [] { return IdleTitleMenu() != nullptr; }});
        size_t current = 0;
        keptCreature = nullptr;
        int frames = RunScript(script, failure, current,
                               []
                               {
                                   if (!GameSession::Container())
                                       return;
                                   SendCreaturesAway();
                                   GameSession::Container()->FindSubsystem<GameClockSubsystem>(true)->FixedTimeStep(
                                       1.0f / 60.0f);
                               });
        EXPECT_EQ(failure, "") << "after " << frames << " frames; " << rideState;
        EXPECT_EQ(current, script.size());
    }

    // A suite of its own, so that it runs as a test entry of its own beside the longer survival game.
    TEST(RidingEndToEndTest, RidesAPonyTowardsTheShoreAndRowsABoatOut)
    {
        ExpectPlayEndsCleanly(&PlayRidingScript);
    }
} // namespace SurvivalEndToEndTests
