// Creatures in a whole game, offscreen, driven only through SDL's event queue as a player with a
// mouse and a keyboard would drive it, in one world of flat terrain in the normal game mode made
// through the world creation screen. The ground the player looks at is outlined. A prowler put near
// the player finds it, chases it and bites: the player's health falls. The player hits one of a small
// flock of sheep with the mouse and it runs from the player (a hurt animal flees alone). A gull put
// down near the player takes to the air and flies about; it comes down to the seeds scattered under
// it. The player leaves through the game menu and opens the creature list from the title menu's
// help: every creature is listed with its model, and a tap shows one in full.
//
// The test does the setting up through the game's own objects, as a spawn would: the creatures, each
// on level ground at a fixed distance from the player, are put down one kind at a time and taken
// away once they have done their part, and every creature that the world's spawns bring is taken out
// again at once; the seeds for the gull are dropped as an item. The game clock runs at a fixed step of
// 1/60 s (every frame lasts 1/60 s for the game), and of 0.1 s (the longest step it takes) while the
// player keeps still for the prowler to find it. No wait hangs on a creature's chance wishes: a
// prowler that sees the player for 3 s always chases it, a hurt sheep always runs, food near a flying
// gull always draws it down, and the gull's generators are seeded so that its wishes to walk about,
// to look around or to lay an egg (each stronger than its wish to fly) do not come while it plays its
// part.
#include "engine/math/BoundingBox.h"
#include "engine/math/Point2.h"
#include "engine/math/RandomGenerator.h"
#include "engine/math/Vector3.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "entity/TemplateObject.h"
#include "entity/TemplateTypeSet.h"
#include "entity/ValueTree.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/items/PlantingItemBlock.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/creatures/HealthComponent.h"
#include "game/components/creatures/SpawnComponent.h"
#include "game/components/creatures/behaviours/ChaseBehaviour.h"
#include "game/components/creatures/behaviours/EatBehaviour.h"
#include "game/components/creatures/behaviours/FleeBehaviour.h"
#include "game/components/creatures/behaviours/IdleBehaviours.h"
#include "game/components/creatures/behaviours/OutdoorBehaviours.h"
#include "game/components/creatures/behaviours/WanderBehaviour.h"
#include "game/components/player/PlayerComponent.h"
#include "game/components/player/TargetHighlightComponent.h"
#include "game/screens/help/CreatureDetailsScreen.h"
#include "game/screens/help/CreatureListScreen.h"
#include "game/screens/help/HelpIndexScreen.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/TitleMenuScreen.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/world/DroppedItemSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/panels/ListPanelWidget.h"
#include "game/ui/views/ModelWidget.h"
#include "game/worlds/WorldSettings.h"
#include "tests/app/game/CreativeDriver.h"
#include "tests/app/game/GameDriver.h"
#include "tests/support/TempFolder.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace HuntEndToEndTests
{
    using namespace Game;
    using namespace GameTests;
    using namespace GameTests::Creative;
    using Engine::Vector3;

    namespace
    {
        // The creatures the test has put down and not yet taken away (watched, never kept alive).
        using Creatures = std::vector<std::weak_ptr<Entities::Entity>>;

        bool IsOurs(const Creatures& ours, const std::shared_ptr<Entities::Entity>& entity)
        {
            return std::any_of(ours.begin(), ours.end(),
                               [&](const std::weak_ptr<Entities::Entity>& one) { return one.lock() == entity; });
        }

        // A creature of the shipped template put down at the point, there at once (as a spawn charm puts it).
        // Its generators are seeded from the seed given on: its whims (where it strolls off to, when it
        // looks about, which way it runs) come out the same in every run.
        CreatureHub* Put(Creatures& ours, const std::string& name, Vector3 point, uint32_t seed)
        {
            Engine::RandomGenerator::NextCounterSeed(seed);
            Entities::EntityContainer& world = *GameSession::Container();
            const Entities::TemplateTypeSet& types = world.TypeSet();
            auto values = std::make_shared<Entities::ValueTree>();
            values->FillFrom(*types.Database()->FindObjectByName(name, types.EntityTemplateType(), true));
            std::shared_ptr<Entities::Entity> entity = Entities::EntityContainer::CreateEntity(world, values);
            entity->FindComponent<BodyComponent>(true)->Position(point);
            entity->FindComponent<SpawnComponent>(true)->SpawnDuration(0.0f);
            world.AddEntity(entity);
            ours.push_back(entity);
            return entity->FindComponent<CreatureHub>(true);
        }

        // Takes the creature out of the world, if it is still there.
        void TakeAway(Creatures& ours, CreatureHub* hub)
        {
            std::shared_ptr<Entities::Entity> entity = hub->Entity()->shared_from_this();
            std::erase_if(ours, [&](const std::weak_ptr<Entities::Entity>& one) { return one.lock() == entity; });
            if (entity->IsAddedToContainer())
                (void)GameSession::Container()->RemoveEntity(*entity, true);
        }

        // Takes every creature but the players and those the test put down out of the world: where and
        // when the world's spawns bring theirs follows the terrain threads, and one of them in the way (a
        // hunter above all) would make the game differ from run to run.
        void KeepOnlyOurs(const Creatures& ours)
        {
            Entities::EntityContainer& world = *GameSession::Container();
            std::vector<Entities::Entity*> others;
            for (const auto& entity : world.Entities())
                if (auto* hub = entity->FindComponent<CreatureHub>();
                    hub != nullptr && !hub->IsPlayer() && !IsOurs(ours, entity))
                    others.push_back(entity.get());
            for (Entities::Entity* other : others)
                (void)world.RemoveEntity(*other, true);
        }

        // Whether a creature walks the straight line from the column (x0, z0) to (x1, z1) on level ground:
        // every column on the way has its top within a cell of the first one's, and no water there.
        bool LevelWay(int x0, int z0, int x1, int z1)
        {
            const Terrain& terrain = *LoadedTerrain()->Terrain();
            int top = terrain.TopHeight(x0, z0);
            int steps = std::max(std::abs(x1 - x0), std::abs(z1 - z0));
            for (int i = 0; i <= steps; ++i)
            {
                int x = x0 + (x1 - x0) * i / std::max(steps, 1), z = z0 + (z1 - z0) * i / std::max(steps, 1);
                if (std::abs(terrain.TopHeight(x, z) - top) > 1)
                    return false;
                if (BlockRegistry::Fluid(terrain.ReadCell(x, terrain.TopHeight(x, z), z)) != nullptr)
                    return false;
            }
            return true;
        }

        // The first of the eight directions along which the ground is level out to the distance from the
        // column (the one preferred, where it is), as a step of -1, 0 or 1 along each axis; without one a
        // failure that shows the ground.
        std::optional<Engine::Point2> LevelDirection(int x0, int z0, int distance,
                                                     std::optional<Engine::Point2> preferred = std::nullopt)
        {
            if (preferred && LevelWay(x0, z0, x0 + preferred->X * distance, z0 + preferred->Y * distance))
                return preferred;
            for (int dx = -1; dx <= 1; ++dx)
                for (int dz = -1; dz <= 1; ++dz)
                    if ((dx != 0 || dz != 0) && LevelWay(x0, z0, x0 + dx * distance, z0 + dz * distance))
                        return Engine::Point2(dx, dz);
            const Terrain& terrain = *LoadedTerrain()->Terrain();
            std::string tops;
            for (int dz = -distance; dz <= distance; ++dz, tops += "\n")
                for (int dx = -distance; dx <= distance; ++dx)
                    tops += std::to_string(terrain.TopHeight(x0 + dx, z0 + dz)) + ":" +
                            std::to_string(CellValue::Content(
                                terrain.ReadCell(x0 + dx, terrain.TopHeight(x0 + dx, z0 + dz), z0 + dz))) +
                            " ";
            ADD_FAILURE() << "no level ground out to " << distance << " around " << x0 << ", " << z0 << ":\n" << tops;
            return std::nullopt;
        }

        // The column the player stands in.
        Engine::Point2 PlayerColumn()
        {
            Vector3 p = Body().Position();
            return Engine::Point2(static_cast<int>(std::floor(p.X)), static_cast<int>(std::floor(p.Z)));
        }

        // The middle of the ground cell the steps along the direction from the column, moved sideways
        // across it by side: a point on top of the column there.
        Vector3 OnGround(Engine::Point2 column, Engine::Point2 direction, int steps, float side = 0.0f)
        {
            Vector3 across =
                Vector3::Normalize(Vector3(static_cast<float>(-direction.Y), 0.0f, static_cast<float>(direction.X)));
            Vector3 p = Vector3(static_cast<float>(column.X + direction.X * steps) + 0.5f, 0.0f,
                                static_cast<float>(column.Y + direction.Y * steps) + 0.5f) +
                        across * side;
            // On the highest cell a body stands on, at the top of its collision boxes (a thin layer of
            // snow lies a little above the cell below it).
            int x = static_cast<int>(std::floor(p.X)), z = static_cast<int>(std::floor(p.Z));
            int y = LoadedTerrain()->Terrain()->TopHeight(x, z);
            while (y > 0 && !BlockRegistry::Block(CellValue::Content(Cell(x, y, z)))->IsCollidable)
                --y;
            float top = 1.0f;
            if (std::span<const Engine::BoundingBox> boxes = BlockRegistry::Block(CellValue::Content(Cell(x, y, z)))
                                                                 ->GetCollisionBoxes(LoadedTerrain(), Cell(x, y, z));
                !boxes.empty())
            {
                top = 0.0f;
                for (const Engine::BoundingBox& box : boxes)
                    top = std::max(top, box.Max.Y);
            }
            p.Y = static_cast<float>(y) + top;
            return p;
        }

        // The first seed from which a behaviour that draws a number every frame, and takes a wish to act
        // when the draw falls under its chance per second, takes no such wish for the seconds given (in the
        // game's fixed frames); a seed that keeps it quiet at a chance keeps it quiet at any lower one.
        int QuietSeed(float chancePerSecond, float seconds)
        {
            int frames = static_cast<int>(seconds / FrameSeconds);
            for (int seed = 1;; ++seed)
            {
                Engine::RandomGenerator random(seed);
                int frame = 0;
                while (frame < frames && !(random.Float(0.0f, 1.0f) < chancePerSecond * FrameSeconds))
                    ++frame;
                if (frame == frames)
                    return seed;
            }
        }

        // The middle of the creature's box.
        Vector3 Middle(CreatureHub& hub)
        {
            Engine::BoundingBox box = hub.Body()->BoundingBox();
            return (box.Min + box.Max) * 0.5f;
        }
    } // namespace

    static void PlayHuntScript();

    TEST(HuntEndToEndTest, AProwlerBitesASheepFleesAGullFliesAndLandsAndTheCreatureListShowsThemAll)
    {
        ExpectPlayEndsCleanly(&PlayHuntScript);
    }

    static void PlayHuntScript()
    {
        Tests::TempFolder data;
        ASSERT_EQ(setenv("XDG_DATA_HOME", data.Path().c_str(), 1), 0);
        WriteSettings(data.Path(), 48);

        std::vector<Step> script;
        std::string failure;
        Creatures ours;
        bool inWorld = false;
        AddMakeFlatWorld(script, "doors", GameMode::Normal);
        Engine::Point2 start(0, 0), way(0, 0);
        script.push_back({"on the ground", 600,
                          [&]
                          {
                              inWorld = true;
                              start = PlayerColumn();
                              return Resting();
                          }});
        // Level ground ahead, far enough for every creature the test puts down. The player starts near
        // the shore, with a cliff on one side: the creatures go the way of the open ground, where a sheep
        // that runs from the player has room to run.
        script.push_back({"level ground ahead", 1,
                          [&]
                          {
                              std::optional<Engine::Point2> level = LevelDirection(start.X, start.Y, 9);
                              way = level.value_or(way);
                              return level.has_value();
                          }});

        // The player looks at the ground two cells ahead, where nothing stands yet, with the mouse: its
        // face is outlined.
        auto turn = std::make_shared<MouseTurn>();
        AddAim(
            script, "look at the ground ahead", turn, [&] { return OnGround(start, way, 2); },
            [](const TerrainRaycastHit& hit) { return hit.CellFace.Face == 4; });
        script.push_back({"the aimed ground is outlined", 120,
                          []
                          {
                              auto* highlight = FirstPlayer()->Entity()->FindComponent<TargetHighlightComponent>(true);
                              return std::any_cast<TerrainRaycastHit>(&highlight->TargetHit()) != nullptr &&
                                     highlight->LastOutlineLines() >= 4;
                          }});
        AddPicture(script, "e2e_hunt_highlight.png");

        // A prowler six cells ahead: after more than 3 s of seeing the player, the chase, then the bite.
        // Its seed makes its whims the same in every run: with this one it stays where it is put while it
        // watches.
        CreatureHub* prowler = nullptr;
        script.push_back({"a prowler is put down", 1,
                          [&]
                          {
                              prowler = Put(ours, "Greyprowler", OnGround(start, way, 6), 1000);
                              return true;
                          }});
        AddPicture(script, "e2e_hunt_start.png");
        auto chase = [&] { return prowler->Entity()->FindComponent<ChaseBehaviour>(true); };
        // The player keeps still while the prowler watches it, in the longest frames the game clock takes.
        // Should it not come, the last frame tells what the prowler made of the player.
        script.push_back({"the prowler finds the player and chases it", 10 * 20,
                          [chase, &prowler, frame = 0]() mutable
                          {
                              ChaseBehaviour* c = chase();
                              if (c->Target() == FirstPlayer() && c->StateName() == "Chase")
                                  return true;
                              if (++frame == 10 * 20)
                                  ADD_FAILURE() << "the prowler at "
                                                << Vector3::Distance(prowler->Body()->Position(), Body().Position())
                                                << " cells, health " << prowler->Health()->Health() << ", state "
                                                << c->StateName() << ", importance " << c->Importance()
                                                << (c->IsActive() ? " (active)" : "") << ", found for "
                                                << c->FoundTime() << " s, cooldown " << c->Cooldown() << " s, "
                                                << (c->Target() == nullptr ? "no target" : "another target");
                              return false;
                          },
                          0.1f});
        float health = 0.0f;
        script.push_back({"the player's health before the bite", 1,
                          [&health]
                          {
                              health = FirstPlayer()->Health()->Health();
                              EXPECT_GT(health, 0.5f);
                              return true;
                          }});
        script.push_back({"the prowler bites the player", 60 * 20,
                          [&health] { return FirstPlayer()->Health()->Health() < health; }});
        AddPicture(script, "e2e_hunt_bite.png");
        script.push_back({"the prowler is taken away", 1,
                          [&]
                          {
                              EXPECT_LT(Vector3::Distance(prowler->Body()->Position(), Body().Position()), 3.0f)
                                  << "it bit from afar";
                              TakeAway(ours, prowler);
                              prowler = nullptr;
                              return true;
                          }});

        // A flock of three sheep three cells ahead of where the player now stands. The player turns onto
        // the nearest with the mouse and strikes with the left button, again while it is missed, and steps
        // towards it while it is out of reach.
        std::vector<CreatureHub*> sheep;
        script.push_back({"a flock of sheep is put down", 1,
                          [&]
                          {
                              Engine::Point2 column = PlayerColumn();
                              std::optional<Engine::Point2> level = LevelDirection(column.X, column.Y, 9, way);
                              if (!level)
                                  return false;
                              uint32_t seed = 2000;
                              for (float side : {-1.2f, 0.0f, 1.2f})
                                  sheep.push_back(
                                      Put(ours, "Puffsheep", OnGround(column, *level, 3, side), seed += 100));
                              return true;
                          }});
        CreatureHub* struck = nullptr;
        script.push_back({"a sheep of the flock is hit", 60 * 30,
                          [&, frame = 0]() mutable
                          {
                              for (CreatureHub* hub : sheep)
                                  if (hub->Health()->Health() < 1.0f)
                                      struck = hub;
                              if (struck != nullptr)
                                  return true;
                              auto distance = [](CreatureHub* hub)
                              { return Vector3::Distance(hub->Body()->Position(), Body().Position()); };
                              CreatureHub* target = *std::min_element(sheep.begin(), sheep.end(),
                                                                      [&](CreatureHub* a, CreatureHub* b)
                                                                      { return distance(a) < distance(b); });
                              Vector2 left = TurnNeeded(Middle(*target));
                              // Within reach: a hit lands within 2 of the eye.
                              bool near = Vector3::Distance(ViewPosition(), Middle(*target)) < 2.0f;
                              int k = frame++ % 6;
                              if (k == 0 && std::abs(left.X) < 0.08f && std::abs(left.Y) < 0.08f && near)
                                  PushMouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
                              else if (k == 1)
                                  PushMouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
                              else if (k == 3)
                              {
                                  PushTurn(*turn, left);
                                  if (!near)
                                      PushKeyState(SDL_KEYDOWN, SDL_SCANCODE_W);
                              }
                              else if (k == 5)
                                  PushKeyState(SDL_KEYUP, SDL_SCANCODE_W);
                              return false;
                          }});
        // It runs from where it was hit (the player lets go of the button and stops walking first); the
        // rest of the flock stays.
        Vector3 hitPoint;
        script.push_back({"the hurt sheep runs from the player", 60 * 5,
                          [&, first = true]() mutable
                          {
                              if (first)
                              {
                                  PushMouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
                                  PushKeyState(SDL_KEYUP, SDL_SCANCODE_W);
                                  hitPoint = struck->Body()->Position();
                                  first = false;
                              }
                              return struck->Entity()->FindComponent<FleeBehaviour>(true)->IsActive();
                          }});
        script.push_back(
            {"it gets away", 60 * 10, [&] { return Vector3::Distance(struck->Body()->Position(), hitPoint) > 3.0f; }});
        AddPicture(script, "e2e_hunt_flee.png");
        script.push_back({"the flock is taken away", 1,
                          [&]
                          {
                              for (CreatureHub* hub : sheep)
                              {
                                  if (hub != struck)
                                  {
                                      EXPECT_FALSE(hub->Entity()->FindComponent<FleeBehaviour>(true)->IsActive())
                                          << "an unhurt sheep flees";
                                  }
                                  TakeAway(ours, hub);
                              }
                              sheep.clear();
                              return true;
                          }});

        // A gull on level ground nine cells from the player (out of the range in which it walks away from
        // a player) takes to the air and flies about; the player turns to watch it.
        CreatureHub* gull = nullptr;
        float ground = 0.0f;
        script.push_back({"a gull is put down", 1,
                          [&]
                          {
                              Engine::Point2 column = PlayerColumn();
                              std::optional<Engine::Point2> level = LevelDirection(column.X, column.Y, 9, way);
                              if (!level)
                                  return false;
                              Vector3 p = OnGround(column, *level, 9);
                              ground = p.Y;
                              gull = Put(ours, "Cliffgull", p, 3000);
                              // Now and then a gull wishes to walk about, to look around on the ground or
                              // to lay an egg, each more than it wishes to fly: none of them comes while it
                              // plays its part here.
                              int seed = QuietSeed(0.05f, 60.0f);
                              gull->Entity()->FindComponent<WanderBehaviour>(true)->Random().Seed(seed);
                              gull->Entity()->FindComponent<LookAroundBehaviour>(true)->Random().Seed(seed);
                              gull->Entity()->FindComponent<LayEggBehaviour>(true)->Random().Seed(seed);
                              // Its flight starts the same way every time.
                              gull->Entity()->FindComponent<FlyAroundBehaviour>(true)->Random().Seed(1);
                              return true;
                          }});
        auto alive = [&]
        {
            EXPECT_TRUE(gull->Entity()->IsAddedToContainer()) << "the gull is gone, " << gull->Health()->DeathCause();
            return gull->Entity()->IsAddedToContainer();
        };
        auto flying = [&] { return gull->Entity()->FindComponent<FlyAroundBehaviour>(true)->IsActive(); };
        // Every fourth frame a turn of the view towards a point just above the gull (the crosshair would
        // hide it); true while the view points there.
        auto watch = [&, frame = std::make_shared<int>(0)]
        {
            Vector2 left = TurnNeeded(Middle(*gull) + Vector3(0.0f, 0.6f, 0.0f));
            if ((*frame)++ % 4 == 0)
                PushTurn(*turn, left);
            return std::abs(left.X) < 0.1f && std::abs(left.Y) < 0.1f;
        };
        script.push_back({"the gull takes off", 60 * 20,
                          [&] { return alive() && flying() && gull->Body()->Position().Y > ground + 2.0f; }});
        script.push_back({"the gull flies about in view", 60 * 10, [&] { return alive() && watch() && flying(); }});
        AddPicture(script, "e2e_hunt_gull_flies.png");
        // Seeds scattered on the ground under it: it leaves off flying about, comes down and eats.
        script.push_back({"seeds are dropped under the gull", 1,
                          [&]
                          {
                              Vector3 p = gull->Body()->Position();
                              int top = LoadedTerrain()->Terrain()->TopHeight(static_cast<int>(std::floor(p.X)),
                                                                              static_cast<int>(std::floor(p.Z)));
                              GameSession::Container()->FindSubsystem<DroppedItemSubsystem>(true)->AddDroppedItem(
                                  CellValue::Make(PlantingItemBlock::Index, 0, 0), 3,
                                  Vector3(p.X, static_cast<float>(top) + 1.2f, p.Z), Vector3(0.0f), std::nullopt);
                              return true;
                          }});
        script.push_back({"the gull lands", 60 * 20,
                          [&]
                          {
                              watch();
                              return alive() && gull->Body()->StandingOnValue().has_value() && !flying();
                          }});
        script.push_back({"the gull eats in view", 60 * 5, [&] {
                              return alive() && watch() &&
                                     gull->Entity()->FindComponent<EatBehaviour>(true)->IsActive();
                          }});
        AddPicture(script, "e2e_hunt_gull_landed.png");
        script.push_back({"the gull is taken away", 1,
                          [&]
                          {
                              TakeAway(ours, gull);
                              gull = nullptr;
                              return true;
                          }});

        script.push_back({"the game menu with Escape", 1,
                          [&]
                          {
                              PushKey(SDL_SCANCODE_ESCAPE);
                              inWorld = false;
                              return true;
                          }});
        AddQuitThroughGameMenu(script);
        script.push_back({"the title menu after quitting", 3000, [] { return IdleTitleMenu() != nullptr; }});

        // From the help to the creature list: every creature in it with its model, and one tapped shown
        // in full.
        AddTapUntil(
            script, "the help button",
            []() -> WidgetBase*
            { return IdleTitleMenu() ? FindChild<ButtonWidget>(IdleTitleMenu()->Children(), "Help") : nullptr; },
            [] { return Shown<HelpIndexScreen>() != nullptr; });
        AddTapUntil(
            script, "the creatures button",
            []() -> WidgetBase*
            { return Shown<HelpIndexScreen>() ? &Shown<HelpIndexScreen>()->CreaturesButton() : nullptr; },
            [] { return Shown<CreatureListScreen>() != nullptr; });
        script.push_back({"every creature is listed with its model", 60,
                          []
                          {
                              CreatureListScreen* list = Shown<CreatureListScreen>();
                              if (!list)
                                  return false;
                              ListPanelWidget& items = list->CreaturesList();
                              std::vector<std::string> names;
                              for (int i = 0; i < items.Items().Count(); ++i)
                                  names.push_back(
                                      (*items.Items()[i].As<std::shared_ptr<const CreatureEntry>>())->TemplateName);
                              std::vector<std::string> expected;
                              for (const auto& entry : CreatureListScreen::BuildEntries())
                                  expected.push_back(entry->TemplateName);
                              EXPECT_EQ(names, expected);
                              for (const char* name : {"Greyprowler", "Puffsheep", "Cliffgull", "Ridgestrider"})
                                  EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
                              // The items in view, each with a model to show.
                              if (items.Children().Count() == 0)
                                  return false;
                              for (WidgetBase* item : items.Children())
                              {
                                  ModelWidget* model = FindByClass<ModelWidget>(*item);
                                  EXPECT_TRUE(model != nullptr && model->Model() != nullptr);
                              }
                              return true;
                          }});
        AddPicture(script, "e2e_hunt_creature_list.png");
        AddTapUntil(
            script, "a creature of the list",
            []() -> WidgetBase*
            {
                CreatureListScreen* list = Shown<CreatureListScreen>();
                if (!list || list->CreaturesList().Children().Count() < 3)
                    return nullptr;
                return list->CreaturesList().Children()[2];
            },
            [] { return Shown<CreatureDetailsScreen>() != nullptr; });
        script.push_back({"its details", 60,
                          []
                          {
                              CreatureDetailsScreen* details = Shown<CreatureDetailsScreen>();
                              return details && details->Index() == 2 && !details->NameLabel().Text().empty();
                          }});
        AddPicture(script, "e2e_hunt_creature_details.png");
        for (const char* name : {"back to the list", "back to the help"})
            script.push_back({name, 300,
                              [pressed = 0, first = std::string(name) == "back to the list"]() mutable
                              {
                                  if (pressed++ % 60 == 0)
                                      PushKey(SDL_SCANCODE_ESCAPE);
                                  return first ? Shown<CreatureListScreen>() != nullptr
                                               : Shown<HelpIndexScreen>() != nullptr;
                              }});

        size_t current = 0;
        int frames = RunScript(script, failure, current,
                               [&]
                               {
                                   if (!GameSession::Container())
                                       return;
                                   GameSession::Container()->FindSubsystem<GameClockSubsystem>(true)->FixedTimeStep(
                                       ScriptFrameSeconds());
                                   if (inWorld)
                                       KeepOnlyOurs(ours);
                               });
        EXPECT_EQ(failure, "") << "after " << frames << " frames";

        EXPECT_EQ(current, script.size());
    }
} // namespace HuntEndToEndTests
