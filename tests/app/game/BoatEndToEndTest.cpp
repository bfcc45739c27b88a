// Boats at a shore in a whole game, offscreen, driven only through SDL's event queue as a player with a
// mouse and a keyboard drives it: a new world in the normal mode, its shore found near where the
// player lands. The player stands at the water's edge and sets a boat the ways a newcomer does: looking
// at the water a cell out (where the water is only a cell deep), and looking at the sand of the edge
// itself, where the boat still goes onto the water beyond; each time the player looks at the boat,
// gets in with R, rows out with W while looking about with the mouse, and gets out with R. The first
// boat is backed with S onto the shore and rowed off it again. A boat set on dry ground well away
// from the water rests there: the player gets in, and rowing says why it does not move.
//
// The test does the setting up through the game's own objects: the boat items, the last steps to the
// shore, the shallow strip of water, the boats taken away between the scenes; it keeps every
// creature out of the world. Every frame lasts 1/60 s for the game.
#include "engine/math/Vector3.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "entity/TemplateObject.h"
#include "entity/ValueTree.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/Contents.h"
#include "game/blocks/items/ItemModelBlock.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/creatures/BoatComponent.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/creatures/MountComponent.h"
#include "game/components/creatures/RiderComponent.h"
#include "game/subsystems/blocks/items/BoatItemBehaviourSubsystem.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/world/CreatureSpawnSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunk.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/ui/controls/MessageStackWidget.h"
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

namespace BoatEndToEndTests
{
    using namespace Game;
    using namespace GameTests;
    using namespace GameTests::Creative;
    using Engine::Vector3;

    namespace
    {
        struct Shore
        {
            int X = 0, Z = 0, Dx = 0, Dz = 0, Top = 0;
        };
        // The last land cell (X, Z, its top cell Top) with open water beyond it along (Dx, Dz).
        Shore shore;

        BodyComponent* LastBoat()
        {
            std::vector<BodyComponent*> boats = Boats();
            return boats.empty() ? nullptr : boats.back();
        }

        void SendCreaturesAway()
        {
            Entities::EntityContainer& world = *GameSession::Container();
            world.FindSubsystem<CreatureSpawnSubsystem>(true)->Rules().clear();
            std::vector<Entities::Entity*> creatures;
            for (const auto& entity : world.Entities())
                if (auto* hub = entity->FindComponent<CreatureHub>(); hub != nullptr && !hub->IsPlayer())
                    creatures.push_back(entity.get());
            for (Entities::Entity* creature : creatures)
                (void)world.RemoveEntity(*creature, true);
        }

        bool FindShore(Shore& shore)
        {
            Vector3 p = Body().Position();
            int bx = static_cast<int>(std::floor(p.X)), bz = static_cast<int>(std::floor(p.Z));
            const Terrain& cells = *LoadedTerrain()->Terrain();
            auto isWater = [&](int x, int z)
            { return BlockRegistry::Fluid(cells.ReadCell(x, cells.TopHeight(x, z), z)) != nullptr; };
            const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            float best = 1e9f;
            for (int x = bx - 40; x <= bx + 40; ++x)
                for (int z = bz - 40; z <= bz + 40; ++z)
                    for (const auto& d : steps)
                    {
                        bool open = !isWater(x, z);
                        for (int k = 1; k <= 10 && open; ++k)
                            for (int side = -1; side <= 1 && open; ++side)
                                open = isWater(x + k * d[0] + side * d[1], z + k * d[1] + side * d[0]);
                        if (float dist = Engine::Vector2(x - bx, z - bz).Length(); open && dist < best)
                        {
                            best = dist;
                            shore = {x, z, d[0], d[1], cells.TopHeight(x, z)};
                        }
                    }
            return best < 1e9f;
        }

        // How far the point lies out from the shore's edge (the water side of the last land cell).
        float OutFromEdge(const Vector3& p)
        {
            return (p.X - (shore.X + 0.5f)) * shore.Dx + (p.Z - (shore.Z + 0.5f)) * shore.Dz - 0.5f;
        }

        bool ShownMessage(const std::string& text)
        {
            for (const std::string& shown : FirstPlayer()->PlayerGui()->MessageWidget()->Texts())
                if (shown == text)
                    return true;
            return false;
        }

        // Under the whole hull of the newest boat lies water, and it floats freely.
        void ExpectAfloatOverWater(const char* where)
        {
            BodyComponent& boat = *LastBoat();
            EXPECT_TRUE(boat.Entity()->FindComponent<BoatComponent>(true)->IsAfloat())
                << where << ": immersed " << boat.ImmersionFactor() << ", on a cell "
                << boat.StandingOnValue().has_value();
            Vector3 along = Vector3::Transform(Vector3(0.0f, 0.0f, -1.0f), boat.Rotation());
            Vector3 across(along.Z, 0.0f, -along.X);
            for (float a : {-1.0f, 0.0f, 1.0f})
                for (float b : {-0.5f, 0.5f})
                {
                    Vector3 p = boat.Position() + a * along + b * across - Vector3(0.0f, 0.2f, 0.0f);
                    EXPECT_NE(
                        BlockRegistry::Fluid(Cell(Terrain::ToCell(p.X), Terrain::ToCell(p.Y), Terrain::ToCell(p.Z))),
                        nullptr)
                        << where << ": under the hull at " << a << ", " << b;
                }
        }

        void AddShot(std::vector<Step>& script, const std::string& name)
        {
            auto kept = std::make_shared<std::string>(name);
            script.push_back({"picture " + name, 1,
                              [kept]
                              {
                                  SavePicture(ReadPicture(), kept->c_str());
                                  return true;
                              }});
        }

        // Holds the key down until done answers true (or the step runs out), then lets it go; every
        // few frames the captured mouse turns the view a little left and right again.
        void AddRowUntil(std::vector<Step>& script, const std::string& name, SDL_Scancode key,
                         std::function<bool()> done, int maxFrames, bool lookAbout)
        {
            auto frame = std::make_shared<int>(0);
            script.push_back({name, maxFrames,
                              [=]
                              {
                                  int f = (*frame)++;
                                  if (f == 0)
                                  {
                                      PushKeyState(SDL_KEYDOWN, key);
                                      return false;
                                  }
                                  if (lookAbout && f % 8 == 0)
                                      PushMouseMotion((f / 64) % 2 == 0 ? 6 : -6, (f / 64) % 2 == 0 ? 1 : -1);
                                  if (!done())
                                      return false;
                                  PushKeyState(SDL_KEYUP, key);
                                  return true;
                              }});
        }

        void AddGoToEdge(std::vector<Step>& script, float at = 0.2f)
        {
            script.push_back({"at the water's edge", 1,
                              [at]
                              {
                                  Body().Position(Vector3(shore.X + 0.5f + at * shore.Dx, shore.Top + 1.01f,
                                                          shore.Z + 0.5f + at * shore.Dz));
                                  Body().Velocity(Vector3());
                                  return true;
                              }});
            AddWait(script, "standing", 30);
        }

        // The point at the height of the shore's top, out from its edge by the distance (negative: inland).
        Vector3 AtShore(float out, float height)
        {
            return Vector3(shore.X + 0.5f + (0.5f + out) * shore.Dx, shore.Top + height,
                           shore.Z + 0.5f + (0.5f + out) * shore.Dz);
        }

        // Sets a boat the way a player does: a boat in the second slot, the point looked at until the
        // right button's ray finds the wanted face, the right button. The boats set before are taken away.
        void AddSetBoat(std::vector<Step>& script, const std::string& name, std::shared_ptr<MouseTurn> turn,
                        std::function<Vector3()> target, std::function<bool(const TerrainRaycastHit&)> wanted)
        {
            script.push_back({"a boat in the hand, no other boat about", 1,
                              []
                              {
                                  for (BodyComponent* boat : Boats())
                                      (void)GameSession::Container()->RemoveEntity(*boat->Entity(), true);
                                  Inventory().AddSlotItems(1, CellValue::Make(BoatItemBlock::Index, 0, 0), 1);
                                  return true;
                              }});
            AddSelectSlot(script, 1);
            AddAim(script, "look at " + name, turn, target, wanted, 600,
                   [] {
                       return FirstPlayer()->Miner()->RaycastTerrain(CrosshairRay(), MinerComponent::GatherRaycastMode);
                   });
            AddRightClickUntil(script, "set the boat on " + name, [] { return LastBoat() != nullptr; });
            AddWait(script, "the boat settles", 60);
            script.push_back({"the boat item was used", 1,
                              []
                              {
                                  EXPECT_EQ(Inventory().GetSlotCount(1), 0);
                                  return true;
                              }});
        }

        void AddLookAtBoat(std::vector<Step>& script, std::shared_ptr<MouseTurn> turn)
        {
            AddAim(
                script, "look at the boat", turn, [] { return LastBoat()->Position() + Vector3(0.0f, 0.3f, 0.0f); },
                [](const TerrainRaycastHit&) { return true; }, 600,
                []() -> std::optional<TerrainRaycastHit> { return TerrainRaycastHit(); });
        }
    } // namespace

    static void AddBoatScenes(std::vector<Step>& script)
    {
        script.push_back({"the shore", 1,
                          []
                          {
                              bool found = FindShore(shore);
                              EXPECT_TRUE(found) << "a shore with open water near the landing";
                              return found;
                          }});
        // The water beyond the edge is made a cell deep for five cells out, and the land behind the edge
        // level and bare for six cells back.
        script.push_back({"a shallow strip and a level shore", 1,
                          []
                          {
                              TerrainSubsystem& terrain = *LoadedTerrain();
                              for (int k = -6; k <= 5; ++k)
                                  for (int side = -2; side <= 2; ++side)
                                  {
                                      int x = shore.X + k * shore.Dx + side * shore.Dz;
                                      int z = shore.Z + k * shore.Dz + side * shore.Dx;
                                      for (int y = shore.Top - 6; y < shore.Top; ++y)
                                          terrain.ChangeCell(x, y, z, CellValue::Make(Contents::Sand, 0, 0));
                                      if (k > 0)
                                          continue;
                                      terrain.ChangeCell(x, shore.Top, z, CellValue::Make(Contents::Sand, 0, 0));
                                      for (int y = shore.Top + 1; y <= shore.Top + 4; ++y)
                                          terrain.ChangeCell(x, y, z, 0);
                                  }
                              return true;
                          }});
        AddWait(script, "the shore is drawn", 30);
        auto turn = std::make_shared<MouseTurn>();
        auto moored = std::make_shared<Vector3>();
        auto fluid = [](const TerrainRaycastHit& hit) { return BlockRegistry::Fluid(hit.Value) != nullptr; };
        auto ground = [](const TerrainRaycastHit& hit)
        { return hit.CellFace.Face == 4 && BlockRegistry::Fluid(hit.Value) == nullptr; };
        auto getIn = [&script, turn, moored](const char* picture)
        {
            AddLookAtBoat(script, turn);
            // Looking at it, the player walks up until it is within reach.
            AddRowUntil(
                script, "walk up to the boat", SDL_SCANCODE_W,
                []
                {
                    MountComponent* mount = FirstPlayer()->Rider()->FindNearestMount();
                    return mount != nullptr && mount->Body() == LastBoat();
                },
                240, false);
            AddPressUntil(script, "get in with R", SDL_SCANCODE_R, [] { return Settled(true); });
            script.push_back({"in the boat", 1,
                              [moored]
                              {
                                  EXPECT_NE(Riding()->Entity()->FindComponent<BoatComponent>(), nullptr);
                                  *moored = LastBoat()->Position();
                                  return true;
                              }});
            AddShot(script, picture);
        };
        auto getOut = [&script]
        {
            AddPressUntil(script, "get out with R", SDL_SCANCODE_R, [] { return Settled(false); });
            AddWait(script, "out of the boat", 30);
        };

        // The water a cell out looked at from the edge: the boat floats on the shallow water.
        AddGoToEdge(script);
        AddSetBoat(
            script, "the water a cell out", turn, [] { return AtShore(0.5f, 0.9f); }, fluid);
        script.push_back({"afloat on water a cell deep", 1,
                          []
                          {
                              ExpectAfloatOverWater("set on the water");
                              Vector3 p = LastBoat()->Position();
                              EXPECT_EQ(
                                  CellValue::Content(Cell(Terrain::ToCell(p.X), shore.Top - 1, Terrain::ToCell(p.Z))),
                                  Contents::Sand)
                                  << "the water under the boat is a cell deep";
                              return true;
                          }});
        AddShot(script, "e2e_boat_set_on_the_water.png");
        getIn("e2e_boat_in.png");
        // Rowed out, looking about with the mouse on the way.
        AddRowUntil(
            script, "row out with W looking about", SDL_SCANCODE_W,
            [moored] { return Across(LastBoat()->Position(), *moored) > 5.0f; }, 900, true);
        AddShot(script, "e2e_boat_rowed_out.png");
        script.push_back({"out on the water, the player in the boat", 1,
                          []
                          {
                              EXPECT_GT(OutFromEdge(LastBoat()->Position()), 4.0f);
                              EXPECT_EQ(Body().ParentBody(), LastBoat());
                              return true;
                          }});
        // Backed onto the shore, it rows off again.
        AddRowUntil(
            script, "back onto the shore with S", SDL_SCANCODE_S,
            [] { return OutFromEdge(LastBoat()->Position()) < 0.75f; }, 900, false);
        AddWait(script, "against the shore", 30);
        AddShot(script, "e2e_boat_against_the_shore.png");
        auto atShore = std::make_shared<float>();
        script.push_back({"touching the shore", 1,
                          [atShore]
                          {
                              *atShore = OutFromEdge(LastBoat()->Position());
                              EXPECT_LT(*atShore, 0.75f);
                              EXPECT_EQ(Body().ParentBody(), LastBoat()) << "still in the boat";
                              return true;
                          }});
        AddRowUntil(
            script, "row off the shore with W", SDL_SCANCODE_W,
            [atShore] { return OutFromEdge(LastBoat()->Position()) > *atShore + 2.0f; }, 600, false);
        getOut();

        // The sand of the edge looked at from a cell back: the boat goes onto the water beyond.
        AddGoToEdge(script, -1.0f);
        AddSetBoat(
            script, "the sand at the edge", turn, [] { return AtShore(-0.2f, 1.0f); }, ground);
        script.push_back({"afloat beyond the sand", 1,
                          []
                          {
                              ExpectAfloatOverWater("set from the sand");
                              return true;
                          }});
        AddShot(script, "e2e_boat_set_from_the_sand.png");
        getIn("e2e_boat_in_from_the_sand.png");
        AddRowUntil(
            script, "row out from the sand with W", SDL_SCANCODE_W,
            [moored] { return Across(LastBoat()->Position(), *moored) > 4.0f; }, 900, true);
        AddShot(script, "e2e_boat_rowed_out_from_the_sand.png");
        getOut();

        // Dry ground three cells from the water looked at: the boat rests there, and rowing it says why
        // it does not move.
        AddGoToEdge(script, -5.5f);
        AddSetBoat(
            script, "dry ground", turn, [] { return AtShore(-3.0f, 1.0f); }, ground);
        script.push_back({"resting on the ground", 1,
                          []
                          {
                              EXPECT_FALSE(LastBoat()->Entity()->FindComponent<BoatComponent>(true)->IsAfloat());
                              EXPECT_TRUE(LastBoat()->StandingOnValue().has_value());
                              return true;
                          }});
        getIn("e2e_boat_in_on_dry_ground.png");
        AddRowUntil(
            script, "row on dry ground with W", SDL_SCANCODE_W,
            [frame = std::make_shared<int>(0)] { return ++*frame > 120; }, 130, false);
        AddShot(script, "e2e_boat_aground.png");
        script.push_back({"aground, and told so", 1,
                          [moored]
                          {
                              EXPECT_LT(Across(LastBoat()->Position(), *moored), 0.05f);
                              EXPECT_TRUE(ShownMessage(PlayerComponent::BoatAgroundText));
                              return true;
                          }});
        getOut();
    }

    static void PlayBoats()
    {
        Tests::TempFolder data;
        ASSERT_EQ(setenv("XDG_DATA_HOME", data.Path().c_str(), 1), 0);
        WriteSettings(data.Path(), 48);
        std::vector<Step> script;
        std::string failure;
        AddMakeFlatWorld(script, "doors", GameMode::Normal);
        script.push_back({"on the ground", 600, Resting});
        AddLandAboutReady(script, 3, 44.0f);
        AddBoatScenes(script);
        script.push_back({"the game menu with Escape to end", 1,
                          []
                          {
                              PushKey(SDL_SCANCODE_ESCAPE);
                              return true;
                          }});
        AddQuitThroughGameMenu(script);
        script.push_back({"the title menu after quitting", 3000, [] { return IdleTitleMenu() != nullptr; }});
        size_t current = 0;
        int frames = RunScript(script, failure, current,
                               []
                               {
                                   if (!GameSession::Container())
                                       return;
                                   SendCreaturesAway();
                                   GameSession::Container()->FindSubsystem<GameClockSubsystem>(true)->FixedTimeStep(
                                       1.0f / 60.0f);
                               });
        EXPECT_EQ(failure, "") << "after " << frames << " frames";
        EXPECT_EQ(current, script.size());
    }

    // A suite of its own, so that the game runs in a process of its own.
    TEST(BoatEndToEndTest, BoatsSetFromTheShoreEdgeFloatAndRow)
    {
        ExpectPlayEndsCleanly(&PlayBoats);
    }
} // namespace BoatEndToEndTests
