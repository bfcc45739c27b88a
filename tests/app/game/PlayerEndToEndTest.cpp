// A player in a flat world, the whole game in this process, offscreen, driven only through SDL's
// event queue: the player lands on the ground, walks into a wall, jumps onto a step and walks off
// it, digs a cell of the wall and collects what drops, places it on the ground elsewhere, leaves
// through the game menu and opens the world again, standing where they stood, looking where they
// looked, with the same inventory. Then the player closes the window, and the game's process ends
// cleanly.
//
// The test itself does the setting up: it makes the world through the world store (the world
// creation screen has no choice of terrain yet), builds the wall and the step through the terrain
// subsystem before the player acts, and runs the game clock at a fixed step of 1/60 s (the driver
// holds every frame at 1/60 s for the game) so that the player's moves and the mouse's turns take the
// same game time however slowly the frames come. The wait for the world opened again, in which only
// the game's time passes, takes frames of 0.1 s, the longest step the game clock takes.
#include "entity/EntityContainer.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/body/BodyMotionComponent.h"
#include "game/components/inventories/InventorySlots.h"
#include "game/components/player/MinerComponent.h"
#include "game/components/player/PlayerComponent.h"
#include "game/dialogs/DialogManager.h"
#include "game/screens/GameScreen.h"
#include "game/screens/worlds/WorldListScreen.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/sky/SkySubsystem.h"
#include "game/subsystems/world/DroppedItemSubsystem.h"
#include "game/subsystems/world/PlayerData.h"
#include "game/subsystems/world/PlayerRegistrySubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunk.h"
#include "game/terrain/TerrainChunkGeometry.h"
#include "game/ui/panels/ListPanelWidget.h"
#include "game/worlds/WorldInfo.h"
#include "game/worlds/WorldSettings.h"
#include "game/worlds/WorldStore.h"
#include "game/worlds/WorldVersionManager.h"
#include "tests/app/game/GameDriver.h"
#include "tests/game/support/ChunksAround.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace PlayerEndToEndTests
{
    using namespace Game;
    using namespace GameTests;
    using Engine::Vector3;

    namespace
    {
        constexpr int Grass = 8;
        constexpr int Dirt = 2;

        BodyComponent& Body()
        {
            return *FirstPlayer()->Body();
        }

        InventorySlots& Inventory()
        {
            return *FirstPlayer()->Miner()->Inventory();
        }

        std::vector<std::pair<int, int>> Slots()
        {
            std::vector<std::pair<int, int>> slots;
            for (int i = 0; i < Inventory().SlotsCount(); ++i)
                slots.emplace_back(Inventory().GetSlotValue(i), Inventory().GetSlotCount(i));
            return slots;
        }

        int CountOf(int content)
        {
            int count = 0;
            for (auto [value, n] : Slots())
                if (CellValue::Content(value) == content)
                    count += n;
            return count;
        }

        int Cell(int x, int y, int z)
        {
            return LoadedTerrain()->Terrain()->ReadCellContent(x, y, z);
        }

        // The body stands on a block and has come to rest.
        bool Resting()
        {
            BodyComponent& body = Body();
            return body.StandingOnValue().has_value() && body.Velocity().LengthSquared() < 1e-6f;
        }
    } // namespace

    static void PlayPlayerScript();

    // The game ends as a player ends it: the window is closed with the world open.
    TEST(PlayerEndToEndTest, LandsWalksJumpsDigsCollectsPlacesAndIsFoundAgainAfterReopening)
    {
        ExpectPlayEndsCleanly(&PlayPlayerScript);
    }

    static void PlayPlayerScript()
    {
        Tests::TempFolder data;
        ASSERT_EQ(setenv("XDG_DATA_HOME", data.Path().c_str(), 1), 0);
        WriteSettings(data.Path(), 48);

        std::vector<Step> script;
        std::string failure;
        auto worldList = [] { return Shown<WorldListScreen>(); };
        auto listIdle = [] { return IdleWorldList() != nullptr; };
        auto picture = [&script](const char* name) { AddPicture(script, name); };
        auto openFromList = [&script] { AddOpenOnlyWorld(script); };

        // The world: flat, normal mode (digging takes time and drops what is dug).
        AddToWorldList(script);
        script.push_back({"a flat world is made", 1,
                          [&]
                          {
                              WorldSettings settings;
                              settings.Name = "Flat World";
                              settings.Seed = "flat";
                              settings.CreationFormatVersion = WorldVersionManager::CurrentWorldFormatVersion();
                              settings.GameMode = GameMode::Normal;
                              settings.TerrainGenerationMode = TerrainGenerationMode::FlatContinent;
                              WorldStore::CreateWorld(settings);
                              // Back leaves for the title menu; the world list read from there again reads
                              // the worlds anew.
                              PushKey(SDL_SCANCODE_ESCAPE);
                              return true;
                          }});
        AddToWorldList(script);
        script.push_back(
            {"the world is listed", 600, [&] { return listIdle() && worldList()->WorldsList().Items().Count() == 1; }});
        openFromList();
        script.push_back({"the player is in the world", 6000, Playing});
        script.push_back({"the chunks around are drawn", 20000, ChunksSettled});

        // Falls from its spawn point (a little above the ground) and lands on the ground.
        int S = 0, x0 = 0, z0 = 0;
        script.push_back(
            {"landed", 600,
             [&]
             {
                 if (!Resting())
                     return false;
                 Vector3 p = Body().Position();
                 Vector3 spawn = FirstPlayer()->PlayerData()->SpawnPosition();
                 EXPECT_NEAR(spawn.Y - p.Y, 0.01f, 1e-4f) << "from 0.01 above the ground";
                 EXPECT_EQ(p.Y, std::floor(p.Y)) << "stands right on the top of a cell";
                 EXPECT_EQ(p.X, spawn.X);
                 EXPECT_EQ(p.Z, spawn.Z);
                 S = static_cast<int>(p.Y);
                 EXPECT_EQ(Cell(static_cast<int>(std::floor(p.X)), S - 1, static_cast<int>(std::floor(p.Z))), Grass);
                 x0 = static_cast<int>(std::floor(p.X));
                 z0 = static_cast<int>(std::floor(p.Z));
                 // A new player in a flat world looks along +x.
                 Vector3 forward = Body().Matrix().Forward();
                 EXPECT_NEAR(forward.X, 1.0f, 1e-4f);
                 EXPECT_NEAR(forward.Z, 0.0f, 1e-4f);
                 return true;
             }});
        picture("e2e_player_landed.png");

        // Ahead (+x) a wall of dirt three cells high, and to its right (+z) a step one cell high and two
        // deep, on a cleared patch of grass.
        script.push_back({"the wall and the step are built", 1,
                          [&]
                          {
                              TerrainSubsystem& terrain = *LoadedTerrain();
                              for (int x = x0 - 2; x <= x0 + 12; ++x)
                                  for (int z = z0 - 4; z <= z0 + 6; ++z)
                                  {
                                      terrain.ChangeCell(x, S - 1, z, Grass);
                                      for (int y = S; y < S + 5; ++y)
                                          terrain.ChangeCell(x, y, z, 0);
                                  }
                              for (int z = z0 - 4; z <= z0 + 1; ++z)
                                  for (int y = S; y < S + 3; ++y)
                                      terrain.ChangeCell(x0 + 4, y, z, Dirt);
                              for (int x = x0 + 4; x <= x0 + 5; ++x)
                                  for (int z = z0 + 2; z <= z0 + 6; ++z)
                                      terrain.ChangeCell(x, S, z, Dirt);
                              return true;
                          }});
        script.push_back({"the course is drawn", 3000, ChunksSettled});

        // W walks along +x until the wall stops the body (half its width, 0.3, before the wall's face).
        float furthest = -1e9f;
        int still = 0;
        script.push_back({"press W", 1,
                          []
                          {
                              PushKeyState(SDL_KEYDOWN, SDL_SCANCODE_W);
                              return true;
                          }});
        script.push_back({"stopped by the wall", 600,
                          [&]
                          {
                              float x = Body().Position().X;
                              still = x > furthest + 1e-4f ? 0 : still + 1;
                              furthest = std::max(furthest, x);
                              return furthest > static_cast<float>(x0) + 3.0f && still >= 30;
                          }});
        script.push_back({"release W", 1,
                          [&]
                          {
                              PushKeyState(SDL_KEYUP, SDL_SCANCODE_W);
                              Vector3 p = Body().Position();
                              EXPECT_NEAR(p.X, static_cast<float>(x0 + 4) - 0.3f, 0.01f) << "against the wall's face";
                              EXPECT_LE(p.X, static_cast<float>(x0 + 4) - 0.3f + 1e-4f);
                              EXPECT_EQ(p.Y, static_cast<float>(S));
                              EXPECT_NEAR(p.Z, static_cast<float>(z0) + 0.5f, 0.01f) << "straight on";
                              return true;
                          }});
        picture("e2e_player_wall.png");

        // The left button digs the wall's cell at eye height; the chunk is meshed anew, the dirt drops and
        // flies into the inventory.
        TerrainChunk* dugChunk = nullptr;
        int meshedHash = 0;
        bool droppedSeen = false;
        // The slice of the chunk that holds the cell, and the hash of the cells it was last meshed from.
        auto slice = [&]() -> TerrainGeometry&
        { return *dugChunk->Geometry->Slices[static_cast<std::size_t>((S + 1) / 16)]; };
        // The dirt items lying in the world. Only these count: the creatures that spawn in the flat world
        // as its time goes on (the later, the slower the machine made the chunks) may lay eggs anywhere.
        auto dirtLying = []
        {
            int count = 0;
            for (const auto& item : GameSession::Container()->FindSubsystem<DroppedItemSubsystem>(true)->DroppedItems())
                count += CellValue::Content(item->Value) == Dirt ? 1 : 0;
            return count;
        };
        script.push_back({"press the left button", 1,
                          [&]
                          {
                              dugChunk = LoadedTerrain()->Terrain()->ChunkAtCell(x0 + 4, z0);
                              {
                                  std::lock_guard lock(dugChunk->Geometry->Lock);
                                  meshedHash = slice().GeneratedHash;
                              }
                              EXPECT_NE(meshedHash, 0);
                              PushMouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
                              return true;
                          }});
        script.push_back({"the cell is dug", 900,
                          [&]
                          {
                              if (Cell(x0 + 4, S + 1, z0) != 0)
                                  return false;
                              PushMouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
                              EXPECT_EQ(Cell(x0 + 4, S, z0), Dirt);
                              EXPECT_EQ(Cell(x0 + 4, S + 2, z0), Dirt);
                              droppedSeen = dirtLying() == 1;
                              EXPECT_TRUE(droppedSeen) << "the dug dirt lies in the world";
                              EXPECT_EQ(CountOf(Dirt), 0);
                              return true;
                          }});
        script.push_back({"the chunk is meshed again from the changed cells", 600,
                          [&]
                          {
                              std::lock_guard lock(dugChunk->Geometry->Lock);
                              return dugChunk->State == 9 && !dugChunk->NewGeometryData.load() &&
                                     slice().GeneratedHash != meshedHash &&
                                     slice().GeneratedHash == slice().ContentsHash;
                          }});
        script.push_back({"the dirt is collected", 600,
                          [&]
                          {
                              if (dirtLying() != 0)
                                  return false;
                              EXPECT_EQ(CountOf(Dirt), 1);
                              return true;
                          }});
        picture("e2e_player_dug.png");
        // A new player's starting item holds the first slot: the dirt's own key puts it in the hand.
        script.push_back({"take the dirt in the hand", 60,
                          [frame = std::make_shared<int>(0)]
                          {
                              for (int i = 0; i < 10 && i < Inventory().SlotsCount(); ++i)
                                  if (CellValue::Content(Inventory().GetSlotValue(i)) == Dirt)
                                  {
                                      if (Inventory().ActiveSlotIndex() == i)
                                          return true;
                                      if ((*frame)++ % 10 == 0)
                                          PushKey(static_cast<SDL_Scancode>(SDL_SCANCODE_1 + i));
                                      return false;
                                  }
                              ADD_FAILURE() << "no dirt in the quick-access slots";
                              return true;
                          }});

        // Back a little and to the right until in front of the step.
        script.push_back({"step back and to the right", 1,
                          []
                          {
                              PushKeyState(SDL_KEYDOWN, SDL_SCANCODE_S);
                              PushKeyState(SDL_KEYDOWN, SDL_SCANCODE_D);
                              return true;
                          }});
        script.push_back({"in front of the step", 600,
                          [&]
                          {
                              Vector3 p = Body().Position();
                              if (p.X < static_cast<float>(x0) + 3.0f)
                                  PushKeyState(SDL_KEYUP, SDL_SCANCODE_S);
                              if (p.Z < static_cast<float>(z0) + 4.3f)
                                  return false;
                              PushKeyState(SDL_KEYUP, SDL_SCANCODE_S);
                              PushKeyState(SDL_KEYUP, SDL_SCANCODE_D);
                              EXPECT_EQ(p.Y, static_cast<float>(S));
                              return true;
                          }});
        // W again: the step's face stops the body as the wall did; a jump with W held lifts it over the
        // step, where W is let go.
        script.push_back({"press W again", 1,
                          [&]
                          {
                              furthest = -1e9f;
                              still = 0;
                              PushKeyState(SDL_KEYDOWN, SDL_SCANCODE_W);
                              return true;
                          }});
        script.push_back({"stopped by the step", 600,
                          [&]
                          {
                              float x = Body().Position().X;
                              still = x > furthest + 1e-4f ? 0 : still + 1;
                              furthest = std::max(furthest, x);
                              if (furthest <= static_cast<float>(x0) + 3.0f || still < 30)
                                  return false;
                              EXPECT_NEAR(x, static_cast<float>(x0 + 4) - 0.3f, 0.01f) << "against the step's face";
                              EXPECT_EQ(Body().Position().Y, static_cast<float>(S));
                              return true;
                          }});
        script.push_back({"jump", 1,
                          []
                          {
                              PushKey(SDL_SCANCODE_SPACE);
                              return true;
                          }});
        bool onStep = false;
        float highest = 0.0f;
        script.push_back({"on the step", 600,
                          [&]
                          {
                              Vector3 p = Body().Position();
                              highest = std::max(highest, p.Y);
                              // Over the step W is let go, so that the body comes down on it.
                              if (p.X > static_cast<float>(x0 + 4) + 0.2f && p.Y > static_cast<float>(S + 1))
                                  PushKeyState(SDL_KEYUP, SDL_SCANCODE_W);
                              onStep = p.Y == static_cast<float>(S + 1) && Body().StandingOnValue() &&
                                       CellValue::Content(*Body().StandingOnValue()) == Dirt;
                              if (!onStep)
                                  return false;
                              EXPECT_GT(p.X, static_cast<float>(x0 + 4) - 0.3f);
                              EXPECT_LT(p.X, static_cast<float>(x0 + 6));
                              return true;
                          }});
        script.push_back({"rest on the step", 300, Resting});
        picture("e2e_player_step.png");
        // On along +x: off the far side of the step it falls one cell and lands on the grass.
        script.push_back({"walk on", 1,
                          []
                          {
                              PushKeyState(SDL_KEYDOWN, SDL_SCANCODE_W);
                              return true;
                          }});
        script.push_back({"off the step", 600,
                          [&]
                          {
                              if (Body().Position().X < static_cast<float>(x0) + 7.5f)
                                  return false;
                              PushKeyState(SDL_KEYUP, SDL_SCANCODE_W);
                              return true;
                          }});
        script.push_back({"landed beyond the step", 600,
                          [&]
                          {
                              if (!Resting())
                                  return false;
                              EXPECT_EQ(Body().Position().Y, static_cast<float>(S));
                              EXPECT_GT(highest, static_cast<float>(S) + 1.0f)
                                  << "the jump lifted the body over the step";
                              return true;
                          }});

        // The mouse looks down at the ground ahead; the right button places the dirt there. Every other
        // frame takes as long as on a loaded machine: each move of 8 pixels turns the look by the same
        // angle, however long its frame took.
        int placedX = 0, placedZ = 0;
        std::vector<float> pitches;
        script.push_back({"look down", 300,
                          [&]
                          {
                              float pitch = FirstPlayer()->BodyMotion()->LookAngles().Y;
                              pitches.push_back(pitch);
                              if (pitch < -0.7f)
                              {
                                  // The turn of each frame once the moves come one a frame.
                                  float least = 1e9f, most = 0.0f;
                                  for (std::size_t i = 3; i < pitches.size(); ++i)
                                  {
                                      least = std::min(least, pitches[i - 1] - pitches[i]);
                                      most = std::max(most, pitches[i - 1] - pitches[i]);
                                  }
                                  EXPECT_GE(pitches.size(), 6u);
                                  EXPECT_GT(least, 0.0f);
                                  EXPECT_LT(most, least * 1.01f) << "quick and slow frames turn the look alike";
                                  return true;
                              }
                              if (pitches.size() % 2 == 0)
                                  std::this_thread::sleep_for(std::chrono::milliseconds(60));
                              PushMouseMotion(0, 8);
                              return false;
                          }});
        script.push_back({"press the right button", 1,
                          [&]
                          {
                              // Where the crosshair points: the top face of a grass cell ahead.
                              Camera& camera = *FirstView()->ActiveCamera();
                              auto hit = FirstPlayer()->Miner()->RaycastTerrain(
                                  Engine::Ray3(camera.ViewPosition(), camera.ViewDirection()), 1);
                              EXPECT_TRUE(hit.has_value());
                              if (hit)
                              {
                                  placedX = hit->CellFace.X;
                                  placedZ = hit->CellFace.Z;
                                  EXPECT_EQ(hit->CellFace.Y, S - 1);
                              }
                              PushMouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT);
                              return true;
                          }});
        script.push_back({"the dirt is placed", 300,
                          [&]
                          {
                              if (Cell(placedX, S, placedZ) != Dirt)
                                  return false;
                              PushMouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT);
                              EXPECT_GT(placedX, x0 + 6) << "ahead of the player, away from the wall";
                              EXPECT_EQ(CountOf(Dirt), 0) << "the placed item left the inventory";
                              return true;
                          }});
        script.push_back({"the placed dirt is drawn", 3000, ChunksSettled});
        picture("e2e_player_placed.png");

        // Escape opens the game menu, whose quit button saves the world and goes back to the world list;
        // the world opens again as left.
        Vector3 leftAt;
        Engine::Vector2 leftLooking;
        Vector3 leftViewDirection;
        std::vector<std::pair<int, int>> leftWith;
        script.push_back({"the game menu with Escape", 1,
                          [&]
                          {
                              leftAt = Body().Position();
                              leftLooking = FirstPlayer()->BodyMotion()->LookAngles();
                              leftViewDirection = FirstView()->ActiveCamera()->ViewDirection();
                              leftWith = Slots();
                              PushKey(SDL_SCANCODE_ESCAPE);
                              return true;
                          }});
        AddQuitThroughGameMenu(script);
        AddToWorldList(script);
        script.push_back({"the world list again", 600,
                          [&] { return listIdle() && worldList()->WorldsList().Items().Count() == 1; }});
        openFromList();
        // The world opens again and the player waits to be let in (at least two seconds of the game
        // while the land comes back), at the longest frames the game clock takes.
        script.push_back({"the player is in the world again", 1000, Playing, 0.1f});
        script.push_back({"the chunks around are drawn again", 20000, ChunksSettled});
        script.push_back({"where they stood, with what they had", 1,
                          [&]
                          {
                              Vector3 p = Body().Position();
                              EXPECT_NEAR(p.X, leftAt.X, 1e-4f);
                              EXPECT_NEAR(p.Y, leftAt.Y, 1e-4f);
                              EXPECT_NEAR(p.Z, leftAt.Z, 1e-4f);
                              EXPECT_EQ(Slots(), leftWith);
                              // Looking where they looked: still down at the placed dirt.
                              Engine::Vector2 looking = FirstPlayer()->BodyMotion()->LookAngles();
                              EXPECT_LT(leftLooking.Y, -0.7f);
                              EXPECT_NEAR(looking.X, leftLooking.X, 1e-5f);
                              EXPECT_NEAR(looking.Y, leftLooking.Y, 1e-5f);
                              Vector3 direction = FirstView()->ActiveCamera()->ViewDirection();
                              EXPECT_NEAR(direction.X, leftViewDirection.X, 1e-3f);
                              EXPECT_NEAR(direction.Y, leftViewDirection.Y, 1e-3f);
                              EXPECT_NEAR(direction.Z, leftViewDirection.Z, 1e-3f);
                              EXPECT_EQ(Cell(x0 + 4, S + 1, z0), 0) << "the dug cell stays dug";
                              EXPECT_EQ(Cell(placedX, S, placedZ), Dirt) << "the placed cell stays";
                              return true;
                          }});
        script.push_back({"still standing", 120,
                          [&]
                          {
                              if (!Resting())
                                  return false;
                              EXPECT_NEAR(Body().Position().Y, leftAt.Y, 1e-4f) << "does not fall through the ground";
                              return true;
                          }});
        picture("e2e_player_reopened.png");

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
} // namespace PlayerEndToEndTests
