// Creatures in a generated world, the whole game in this process, offscreen, driven only through
// SDL's event queue: a player opens a new world of the noise generator from the world list; the
// creatures that the game spawns around the player appear only where a rule that makes them allows,
// walk and turn for twenty seconds without entering solid cells and without leaving the ground, and
// are drawn: the player turns with the mouse to face one, and its model's pixels are where its body
// is on the screen (the same frame drawn without models shows the world behind it there). The player
// leaves through the game menu and opens the world again: every creature is back where it stood, and
// once its terrain is back it stands on the ground or floats again, none sent down into the water.
// Then the player closes the window, and the game's process ends cleanly.
//
// The test does the setting up: it makes the world through the world store (as the world creation
// screen would, with the day held), seeds the creature spawning's generator as the world opens and
// runs the game clock at a fixed step of 1/60 s (the driver holds every frame at 1/60 s for the game),
// so that the creatures' moves and the mouse's turns take the same game time however slowly the frames
// come; while the player waits for the first creatures to spawn, the frames last 0.1 s, the longest
// step the game clock takes, as on a slow machine. (The creatures' own behaviours draw from generators
// seeded per process, so which way each one goes differs from run to run; what is checked holds for
// every run.
// A creature that walks on beyond the loaded terrain waits at its edge, frozen: it is left out of the
// checks of footing while it waits.)
#include "engine/math/BoundingBox.h"
#include "engine/math/Matrix.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "entity/TemplateObject.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/body/BodyMotionComponent.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/creatures/HealthComponent.h"
#include "game/components/models/CreatureModelB.h"
#include "game/components/models/CreatureModelA.h"
#include "game/components/models/CreatureModelC.h"
#include "game/components/models/CreatureModelD.h"
#include "game/components/player/PlayerComponent.h"
#include "game/screens/GameScreen.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/world/CreatureSpawnSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunk.h"
#include "game/view/Camera.h"
#include "game/view/ModelDrawSubsystem.h"
#include "game/worlds/WorldInfo.h"
#include "game/worlds/WorldSettings.h"
#include "game/worlds/WorldStore.h"
#include "game/worlds/WorldVersionManager.h"
#include "tests/app/game/GameDriver.h"
#include "tests/app/game/WorldOpening.h"
#include "tests/game/support/CreatureParts.h"
#include "tests/game/support/CreatureRules.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace CreatureEndToEndTests
{
    using namespace Game;
    using namespace GameTests;
    using Engine::Vector3;

    namespace
    {
        constexpr float Pi = 3.14159265f;

        Entities::EntityContainer& World()
        {
            return *GameSession::Container();
        }

        CreatureSpawnSubsystem& Spawning(Entities::EntityContainer& world = World())
        {
            return *world.FindSubsystem<CreatureSpawnSubsystem>(true);
        }

        double GameTime()
        {
            return World().FindSubsystem<GameClockSubsystem>(true)->GameTime();
        }

        const std::string& TemplateName(const CreatureHub& hub)
        {
            return hub.Entity()->Values().Template()->Name();
        }

        // The creatures of the world (the players apart), in the order of their positions.
        std::vector<CreatureHub*> Creatures(Entities::EntityContainer& world = World())
        {
            std::vector<CreatureHub*> list;
            for (CreatureHub* hub : Spawning(world).Creatures())
                if (!hub->Entity()->FindComponent<PlayerComponent>())
                    list.push_back(hub);
            std::sort(list.begin(), list.end(),
                      [](CreatureHub* a, CreatureHub* b)
                      {
                          Vector3 p = a->Body()->Position(), q = b->Body()->Position();
                          return std::tie(p.X, p.Y, p.Z) < std::tie(q.X, q.Y, q.Z);
                      });
            return list;
        }

        // Swimmers live under water: they flop on land, never walk it.
        bool Swims(const CreatureHub& hub)
        {
            return dynamic_cast<const CreatureModelB*>(hub.CreatureModel()) != nullptr;
        }

        // Flyers take to the air as they please.
        bool Flies(const CreatureHub& hub)
        {
            return hub.BodyMotion() && hub.BodyMotion()->FlySpeed() > 0.0f;
        }

        bool WalksOnLand(const CreatureHub& hub)
        {
            return hub.BodyMotion() && hub.BodyMotion()->WalkSpeed() > 0.0f && !Swims(hub) && !Flies(hub);
        }

        bool IsSolid(int x, int y, int z)
        {
            return BlockRegistry::Block(LoadedTerrain()->Terrain()->ReadCell(x, y, z))->IsCollidable;
        }

        bool IsFluid(int x, int y, int z)
        {
            std::span<FluidBlock* const> fluids = BlockRegistry::GetFluidBlocks();
            auto content = static_cast<std::size_t>(CellValue::Content(LoadedTerrain()->Terrain()->ReadCell(x, y, z)));
            return content < fluids.size() && fluids[content] != nullptr;
        }

        // The terrain under the body is there: a body waits, frozen in place, until its chunk is (a
        // creature that walks on beyond the loaded terrain stops at its edge).
        bool OnLoadedTerrain(const BodyComponent& body)
        {
            Vector3 p = body.Position();
            TerrainChunk* chunk = LoadedTerrain()->Terrain()->ChunkAtCell(Terrain::ToCell(p.X), Terrain::ToCell(p.Z));
            return chunk && chunk->State > 4;
        }

        // The collidable cells in the 3 x 3 x 3 block around a point, with their contents, for failure messages.
        std::string CollidableCellsAround(Vector3 p)
        {
            std::string list;
            Engine::Point3 c(Terrain::ToCell(p.X), Terrain::ToCell(p.Y), Terrain::ToCell(p.Z));
            for (int x = c.X - 1; x <= c.X + 1; ++x)
                for (int y = c.Y - 1; y <= c.Y + 1; ++y)
                    for (int z = c.Z - 1; z <= c.Z + 1; ++z)
                        if (IsSolid(x, y, z))
                            list += " " + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(z) + "=" +
                                    std::to_string(CellValue::Content(LoadedTerrain()->Terrain()->ReadCell(x, y, z)));
            return list;
        }

        // What a failure message says of a body: where it is and how it moves, whether it is stuck in
        // blocks, the nearest other creature and the collidable cells around it.
        std::string Describe(const BodyComponent& body)
        {
            auto text = [](const Vector3& v)
            { return std::to_string(v.X) + ", " + std::to_string(v.Y) + ", " + std::to_string(v.Z); };
            float nearest = std::numeric_limits<float>::max();
            for (CreatureHub* other : Creatures())
                if (other->Body() != &body)
                    nearest = std::min(nearest, Vector3::Distance(other->Body()->Position(), body.Position()));
            return "at " + text(body.Position()) + ", velocity " + text(body.Velocity()) + ", box " +
                   text(body.BoxSize()) + ", stuck for " + std::to_string(body.EmbeddedTime()) +
                   " s, nearest creature " + std::to_string(nearest) +
                   " away, cells:" + CollidableCellsAround(body.Position());
        }

        // The heading of a body about the vertical axis, in radians.
        float Heading(const BodyComponent& body)
        {
            Vector3 forward = body.Matrix().Forward();
            return std::atan2(-forward.X, -forward.Z);
        }

        // The angle from a to b, in -pi..pi.
        float AngleBetween(float a, float b)
        {
            return std::remainder(b - a, 2.0f * Pi);
        }

        Vector3 BodyCentre(const BodyComponent& body)
        {
            Engine::BoundingBox box = body.BoundingBox();
            return (box.Min + box.Max) * 0.5f;
        }

        // Nothing of the terrain (solid cells, plants and leaves alike) lies between the eye and the point.
        // Nothing in between, not even grass; with throughPlants, only what a body collides with
        // (trunks, leaves, ground) hides the point.
        bool InSight(const Vector3& eye, const Vector3& point, bool throughPlants = false)
        {
            return !LoadedTerrain()->Raycast(eye, point, !throughPlants, true, nullptr).has_value();
        }

        // Template name and position of every creature.
        std::vector<std::pair<std::string, Vector3>> Placements(Entities::EntityContainer& world = World())
        {
            std::vector<std::pair<std::string, Vector3>> list;
            for (CreatureHub* hub : Creatures(world))
                list.emplace_back(TemplateName(*hub), hub->Body()->Position());
            return list;
        }

        // A rectangle of screen pixels, both corners included; in front when every corner lies between
        // the near and the far plane.
        struct ScreenRect
        {
            int X0 = 0, Y0 = 0, X1 = -1, Y1 = -1;
            bool InFront = false;
        };

        // The screen rectangle around the upper half of the body's box, from its middle to its top.
        ScreenRect UpperHalfOnScreen(Camera& camera, const BodyComponent& body)
        {
            Engine::BoundingBox box = body.BoundingBox();
            float middle = (box.Min.Y + box.Max.Y) * 0.5f;
            float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
            ScreenRect rect;
            rect.InFront = true;
            for (int i = 0; i < 8; ++i)
            {
                Vector3 corner((i & 1) ? box.Max.X : box.Min.X, (i & 2) ? box.Max.Y : middle,
                               (i & 4) ? box.Max.Z : box.Min.Z);
                Vector3 p = camera.WorldToScreen(corner, Engine::Matrix::Identity);
                rect.InFront = rect.InFront && p.Z > 0.0f && p.Z < 1.0f;
                x0 = std::min(x0, p.X);
                y0 = std::min(y0, p.Y);
                x1 = std::max(x1, p.X);
                y1 = std::max(y1, p.Y);
            }
            rect.X0 = static_cast<int>(std::ceil(x0));
            rect.Y0 = static_cast<int>(std::ceil(y0));
            rect.X1 = static_cast<int>(std::floor(x1));
            rect.Y1 = static_cast<int>(std::floor(y1));
            return rect;
        }

        bool Differs(Engine::Color p, Engine::Color q)
        {
            return std::abs(p.R() - q.R()) + std::abs(p.G() - q.G()) + std::abs(p.B() - q.B()) > 24;
        }

        // The share of the rectangle's pixels whose colour differs between the two pictures by more than
        // a faint shade.
        float DifferingShare(const Engine::Image& a, const Engine::Image& b, const ScreenRect& rect)
        {
            int differing = 0, all = 0;
            for (int y = std::max(rect.Y0, 0); y <= std::min(rect.Y1, a.Height - 1); ++y)
                for (int x = std::max(rect.X0, 0); x <= std::min(rect.X1, a.Width - 1); ++x)
                {
                    differing += Differs(a.GetPixel(x, y), b.GetPixel(x, y)) ? 1 : 0;
                    ++all;
                }
            return all ? static_cast<float>(differing) / static_cast<float>(all) : 0.0f;
        }

        // A picture of where the two pictures differ: the first picture, darkened, with the differing
        // pixels in white.
        Engine::Image Difference(const Engine::Image& a, const Engine::Image& b)
        {
            Engine::Image image(a.Width, a.Height);
            for (int y = 0; y < a.Height; ++y)
                for (int x = 0; x < a.Width; ++x)
                {
                    Engine::Color p = a.GetPixel(x, y), q = b.GetPixel(x, y);
                    image.SetPixel(x, y,
                                   Differs(p, q)
                                       ? Engine::Color::White
                                       : Engine::Color(static_cast<std::uint8_t>(p.R() / 3),
                                                       static_cast<std::uint8_t>(p.G() / 3),
                                                       static_cast<std::uint8_t>(p.B() / 3), std::uint8_t{255}));
                }
            return image;
        }

        // The rectangle with a margin of its own size on each side, eight times magnified, to look at.
        Engine::Image CloseUp(const Engine::Image& image, const ScreenRect& rect)
        {
            constexpr int Scale = 8;
            int w = rect.X1 - rect.X0 + 1, h = rect.Y1 - rect.Y0 + 1;
            int x0 = rect.X0 - w, y0 = rect.Y0 - h;
            Engine::Image closeUp(3 * w * Scale, 3 * h * Scale);
            for (int y = 0; y < closeUp.Height; ++y)
                for (int x = 0; x < closeUp.Width; ++x)
                {
                    int sx = std::clamp(x0 + x / Scale, 0, image.Width - 1),
                        sy = std::clamp(y0 + y / Scale, 0, image.Height - 1);
                    closeUp.SetPixel(x, y, image.GetPixel(sx, sy));
                }
            return closeUp;
        }

        // What the test follows of one creature while it roams.
        struct Roaming
        {
            std::string Name;
            Vector3 Start;
            float LastHeading = 0.0f;
            float Turned = 0.0f;
            float Path = 0.0f;
            Vector3 Last;
            int Airborne = 0;
            int GroundedLastSecond = 0;
            bool EnteredSolid = false;
            std::string Final; // the body as the check ends, for a failure's message
            // Stood still at the edge of the loaded terrain for a while.
            bool Waited = false;
        };
    } // namespace

    static void PlayCreatureScript();

    // The game ends as a player ends it: the window is closed with the world open.
    TEST(CreatureEndToEndTest, CreaturesSpawnByTheRulesRoamAreDrawnAndComeBackWhereTheyStood)
    {
        ExpectPlayEndsCleanly(&PlayCreatureScript);
    }

    static void PlayCreatureScript()
    {
        Tests::TempFolder data;
        ASSERT_EQ(setenv("XDG_DATA_HOME", data.Path().c_str(), 1), 0);
        WriteSettings(data.Path(), 48);

        std::vector<Step> script;
        std::string failure;

        // Once a frame, after the game has drawn: the clock at its fixed step (the clock lets go of a
        // fixed step after each one), the spawning's generator seeded as the world opens, and every new
        // creature looked at where it was placed, before it has moved. Leaving the game screen saves the
        // world and then closes it: what it holds as it closes is what was saved.
        int openings = 0;
        bool open = false;
        std::set<CreatureHub*> seen;
        std::map<CreatureHub*, bool> placedByRulesAtSpawn;
        int placedChecked = 0;
        std::vector<std::pair<std::string, Vector3>> saved, loaded;
        double loadedAt = -1.0;
        auto closing = GameSession::WorldClosing.Add(
            [&](Entities::EntityContainer& world)
            {
                if (open && openings == 1)
                    saved = Placements(world);
                open = false;
            });
        auto eachFrame = [&]
        {
            if (!GameSession::Container())
                return;
            World().FindSubsystem<GameClockSubsystem>(true)->FixedTimeStep(ScriptFrameSeconds());
            if (!open)
            {
                open = true;
                ++openings;
                seen.clear();
                Spawning().Random().Seed(1507);
                // The rules are judged as each creature is added, on the cells its spawn saw: lighting
                // goes on in the terrain's worker, so a cave cell can get light from a neighbouring chunk
                // between the spawn and the end of the frame.
                if (openings == 1)
                    World().EntityAdded().Add(
                        [&](Entities::EntityContainer&, const Entities::EntityEventArgs& added)
                        {
                            if (auto* hub = added.Entity->FindComponent<CreatureHub>())
                                placedByRulesAtSpawn[hub] = PlacedByItsRules(Spawning(), *hub);
                        });
                if (openings == 2)
                {
                    loaded = Placements();
                    loadedAt = GameTime();
                }
            }
            if (openings != 1)
                return;
            for (CreatureHub* hub : Creatures())
            {
                if (!seen.insert(hub).second)
                    continue;
                const std::string& name = TemplateName(*hub);
                BodyComponent& body = *hub->Body();
                Vector3 p = body.Position();
                Engine::Point3 cell = PlacementCell(p);
                EXPECT_TRUE(RulesOf().count(name)) << name << " is not a creature of the rules";
                auto atSpawn = placedByRulesAtSpawn.find(hub);
                EXPECT_TRUE(atSpawn != placedByRulesAtSpawn.end() ? atSpawn->second
                                                                  : PlacedByItsRules(Spawning(), *hub))
                    << name << " placed where no rule of it allows";
                EXPECT_NEAR(p.Y - 1.1f, static_cast<float>(cell.Y), 1e-3f) << name << " set down 1.1 above its cell";
                float fx = p.X - std::floor(p.X), fz = p.Z - std::floor(p.Z);
                EXPECT_TRUE(fx >= 0.4f && fx <= 0.6f && fz >= 0.4f && fz <= 0.6f)
                    << name << " off the middle of its cell";
                if (WalksOnLand(*hub))
                {
                    EXPECT_TRUE(dynamic_cast<CreatureModelD*>(hub->CreatureModel()) != nullptr ||
                                dynamic_cast<CreatureModelA*>(hub->CreatureModel()) != nullptr ||
                                dynamic_cast<CreatureModelC*>(hub->CreatureModel()) != nullptr)
                        << name << " has four legs or two";
                    EXPECT_TRUE(IsSolid(cell.X, cell.Y - 1, cell.Z) || IsFluid(cell.X, cell.Y - 1, cell.Z))
                        << name << " over ground";
                    EXPECT_FALSE(IsSolid(cell.X, cell.Y, cell.Z) || IsSolid(cell.X, cell.Y + 1, cell.Z))
                        << name << " in the open";
                    // Set down 1.1 above its cell, it lands on the cell's floor: a canopy above the
                    // spot it is set down at is no fault of the placement. The rules choose a cell, and
                    // the creature stands near its middle (checked above): the box is tested in the
                    // middle, since a creature as wide as a cell, a little off the middle, reaches a
                    // trunk beside its cell by a few hundredths, which its collision then settles.
                    Vector3 landed(static_cast<float>(cell.X) + 0.5f, static_cast<float>(cell.Y),
                                   static_cast<float>(cell.Z) + 0.5f);
                    EXPECT_FALSE(EntersSolidCells(body, *LoadedTerrain()->Terrain(), landed - Vector3(p.X, p.Y, p.Z)))
                        << name << " placed inside the ground " << Describe(body);
                }
                ++placedChecked;
            }
        };

        // A generated world of the continent generator, the day held, in creative mode.
        AddToWorldList(script);
        script.push_back({"a generated world is made", 1,
                          []
                          {
                              WorldSettings settings;
                              settings.Name = "Creature World";
                              settings.Seed = "herds";
                              settings.CreationFormatVersion = WorldVersionManager::CurrentWorldFormatVersion();
                              settings.GameMode = GameMode::Creative;
                              settings.TimeOfDayMode = TimeOfDayMode::Day;
                              settings.TerrainGenerationMode = TerrainGenerationMode::Continent;
                              WorldStore::CreateWorld(settings);
                              // Back leaves for the title menu; the world list read from there again reads
                              // the worlds anew.
                              PushKey(SDL_SCANCODE_ESCAPE);
                              return true;
                          }});
        AddToWorldList(script);
        script.push_back({"the world is listed", 600,
                          [] { return IdleWorldList() && IdleWorldList()->WorldsList().Items().Count() == 1; }});
        AddOpenOnlyWorld(script);
        AddUntilPlaying(script, "the player is in the world", 6000);
        script.push_back({"the chunks around are drawn", 20000, ChunksSettled});

        // The areas around the player are activated every four seconds of game time; their first spawn
        // brings the creatures. The player keeps still while the game's time passes, at the longest
        // frames the game clock takes (each new creature is still looked at where it was placed).
        std::vector<CreatureHub*> land;
        script.push_back({"creatures have spawned", 500,
                          [&]
                          {
                              land.clear();
                              for (CreatureHub* hub : Creatures())
                                  if (WalksOnLand(*hub))
                                      land.push_back(hub);
                              return land.size() >= 4 && GameTime() > 10.0;
                          },
                          0.1f});
        AddPicture(script, "e2e_creatures_spawned.png");
        AddPhoto(script, "e2e_photo_world.png");

        // Twenty seconds of roaming, checked at every step.
        std::map<CreatureHub*, Roaming> roaming;
        int roamFrames = 0;
        script.push_back({"twenty seconds of roaming", 1300,
                          [&]
                          {
                              if (roaming.empty())
                                  for (CreatureHub* hub : land)
                                  {
                                      Roaming& r = roaming[hub];
                                      r.Name = TemplateName(*hub);
                                      r.Start = r.Last = hub->Body()->Position();
                                      r.LastHeading = Heading(*hub->Body());
                                  }
                              ++roamFrames;
                              for (auto& [hub, r] : roaming)
                              {
                                  if (!Spawning().Creatures().count(hub))
                                      continue;
                                  BodyComponent& body = *hub->Body();
                                  float heading = Heading(body);
                                  r.Turned += std::abs(AngleBetween(r.LastHeading, heading));
                                  r.LastHeading = heading;
                                  Vector3 p = body.Position();
                                  r.Path += Engine::Vector2(p.X - r.Last.X, p.Z - r.Last.Z).Length();
                                  r.Last = p;
                                  if (!r.EnteredSolid && EntersSolidCells(body, *LoadedTerrain()->Terrain()))
                                  {
                                      r.EnteredSolid = true;
                                      ADD_FAILURE() << r.Name << " entered solid cells " << Describe(body);
                                  }
                                  if (!OnLoadedTerrain(body))
                                  {
                                      r.Waited = true;
                                      continue;
                                  }
                                  bool grounded = body.StandingOnValue().has_value() ||
                                                  body.StandingOnBody() != nullptr || body.ImmersionFactor() > 0.0f;
                                  // Placed 1.1 above the ground, a creature falls for its first moments.
                                  if (roamFrames > 60 && !grounded)
                                      ++r.Airborne;
                                  // A creature that walked off a cliff or a treetop (the rules let some
                                  // appear on leaves) falls for longer than a second: falling is not floating.
                                  if (roamFrames > 60 * 19 && (grounded || body.Velocity().Y < -2.0f))
                                      ++r.GroundedLastSecond;
                                  if (roamFrames == 60 * 20 - 1)
                                      r.Final = Describe(body);
                              }
                              return roamFrames >= 60 * 20;
                          }});
        script.push_back({"they walked and turned on the ground", 1,
                          [&]
                          {
                              // Walkers, that is: swimmers keep to the water and may idle there.
                              // A creature may leave the world on the way (it can drown or burn); most stay.
                              int moved = 0, turned = 0, n = 0, walkers = 0, gone = 0;
                              for (auto& [hub, r] : roaming)
                              {
                                  bool present = Spawning().Creatures().count(hub) != 0;
                                  gone += present ? 0 : 1;
                                  if (!present || !WalksOnLand(*hub))
                                      continue;
                                  ++walkers;
                                  if (r.Waited)
                                      continue;
                                  ++n;
                                  EXPECT_LT(r.Airborne, 60 * 5)
                                      << r.Name << " is off the ground for a quarter of the time";
                                  EXPECT_GT(r.GroundedLastSecond, 0) << r.Name << " floats in the air " << r.Final;
                                  moved += Vector3::Distance(r.Start, r.Last) > 1.0f && r.Path > 2.0f ? 1 : 0;
                                  turned += r.Turned > Pi / 4.0f ? 1 : 0;
                              }
                              EXPECT_LE(gone * 4, static_cast<int>(roaming.size())) << gone << " creatures are gone";
                              EXPECT_GT(n, 0);
                              EXPECT_GE(n * 4, walkers * 3) << "most roam on loaded terrain";
                              // Some stand grazing or looking about for the whole time: in runs on a busy
                              // machine as few as 8 of 17 turned and 3 of 11 walked, so a third is asked to
                              // turn and a quarter to walk.
                              EXPECT_GE(moved * 4, n) << moved << " of " << n << " creatures walked";
                              EXPECT_GE(turned * 3, n) << turned << " of " << n << " creatures turned";
                              return true;
                          }});
        AddPicture(script, "e2e_creatures_roamed.png");

        // The mouse turns the player to face the nearest creature in plain sight (nothing of the terrain
        // between the eye and its body), a little to its left so that the crosshair in the middle of the
        // view is beside it: right and left turn the body, up and down tilt the look.
        CreatureHub* target = nullptr;
        int aimed = 0;
        constexpr float Beside = 0.15f;
        float gainX = 300.0f, gainY = 300.0f, lastYaw = 0.0f, lastPitch = 0.0f;
        int targets = 0, framesWithout = 0;
        std::string aiming; // the last frame's aim, for a failure's message
        script.push_back(
            {"face a creature", 3000,
             [&]
             {
                 Vector3 eye = ViewPosition();
                 // After ten seconds without a walker in plain sight (a forest hides them
                 // all), one seen between grass blades will do.
                 const bool throughPlants = framesWithout > 600;
                 if (target && (!Spawning().Creatures().count(target) ||
                                !InSight(eye, BodyCentre(*target->Body()), throughPlants)))
                     target = nullptr;
                 if (!target)
                 {
                     float best = 1e9f;
                     for (CreatureHub* hub : Creatures())
                     {
                         Vector3 c = BodyCentre(*hub->Body());
                         float d = Vector3::Distance(eye, c);
                         if (WalksOnLand(*hub) && d > 4.0f && d < 30.0f && d < best && InSight(eye, c, throughPlants))
                         {
                             best = d;
                             target = hub;
                         }
                     }
                     aimed = 0;
                     if (!target)
                     {
                         ++framesWithout;
                         aiming = "no walker in sight:";
                         for (CreatureHub* hub : Creatures())
                             if (WalksOnLand(*hub))
                             {
                                 Vector3 c = BodyCentre(*hub->Body());
                                 aiming += " " + TemplateName(*hub) + " " + std::to_string(Vector3::Distance(eye, c)) +
                                           " away" +
                                           (InSight(eye, c)         ? ""
                                            : InSight(eye, c, true) ? " behind plants"
                                                                    : " hidden") +
                                           ",";
                             }
                         return false;
                     }
                     ++targets;
                 }
                 Vector3 to = BodyCentre(*target->Body()) - eye;
                 Vector3 look = FirstView()->ActiveCamera()->ViewDirection();
                 // Headings grow to the left; a mouse move to the right turns the view right.
                 float yaw = AngleBetween(std::atan2(-to.X, -to.Z) + Beside, std::atan2(-look.X, -look.Z));
                 float pitch = std::atan2(to.Y, Engine::Vector2(to.X, to.Z).Length()) -
                               std::atan2(look.Y, Engine::Vector2(look.X, look.Z).Length());
                 // An overshoot halves the step.
                 if (yaw * lastYaw < 0.0f)
                     gainX = std::max(gainX * 0.5f, 20.0f);
                 if (pitch * lastPitch < 0.0f)
                     gainY = std::max(gainY * 0.5f, 20.0f);
                 lastYaw = yaw;
                 lastPitch = pitch;
                 aiming = TemplateName(*target) + " " + std::to_string(to.Length()) + " away, yaw off by " +
                          std::to_string(yaw) + ", pitch by " + std::to_string(pitch) + ", gains " +
                          std::to_string(gainX) + " and " + std::to_string(gainY) + ", frame " +
                          std::to_string(Engine::Time::FrameDuration) + " s; " + std::to_string(targets) +
                          " targets picked, " + std::to_string(framesWithout) + " frames without one";
                 // Within 4 degrees for two frames in a row: the creature stays well inside
                 // the picture (the check below finds it where it is drawn), and the aim
                 // still gets there while it walks.
                 constexpr float Tolerance = 4.0f * Pi / 180.0f;
                 if (std::abs(yaw) < Tolerance && std::abs(pitch) < Tolerance)
                     return ++aimed >= 2;
                 aimed = 0;
                 auto pixels = [](float angle, float gain)
                 {
                     if (std::abs(angle) < Tolerance)
                         return 0;
                     float p = std::clamp(angle * gain, -60.0f, 60.0f);
                     return static_cast<int>(p > 0.0f ? std::ceil(p) : std::floor(p));
                 };
                 PushMouseMotion(pixels(yaw, gainX), -pixels(pitch, gainY));
                 return false;
             }});

        // The frame as drawn, then the next one without models: over the upper half of the creature's
        // body box on the screen, where its trunk is, the two differ (the model hides the world behind
        // it). The ground shadows go with the models, but they lie around the feet.
        Engine::Image withModels(0, 0);
        ScreenRect trunk;
        script.push_back({"picture with the creature", 1,
                          [&]
                          {
                              trunk = UpperHalfOnScreen(*FirstView()->ActiveCamera(), *target->Body());
                              withModels = ReadPicture();
                              SavePicture(withModels, "e2e_creature_faced.png");
                              ModelDrawSubsystem::DisableDrawingModels = true;
                              return true;
                          }});
        script.push_back({"its model's pixels are where its body is", 1,
                          [&]
                          {
                              ModelDrawSubsystem::DisableDrawingModels = false;
                              Engine::Image without = ReadPicture();
                              SavePicture(without, "e2e_creature_hidden.png");
                              SavePicture(Difference(withModels, without), "e2e_creature_difference.png");
                              SavePicture(CloseUp(withModels, trunk), "e2e_creature_closeup.png");
                              SavePicture(CloseUp(without, trunk), "e2e_creature_closeup_hidden.png");
                              EXPECT_TRUE(trunk.InFront);
                              float width = static_cast<float>(withModels.Width);
                              float height = static_cast<float>(withModels.Height);
                              EXPECT_TRUE(trunk.X0 >= 0 && trunk.Y0 >= 0 && trunk.X1 < withModels.Width &&
                                          trunk.Y1 < withModels.Height)
                                  << "on the screen";
                              // Turned a little to its left, the view has the creature right of the middle.
                              EXPECT_GT(static_cast<float>(trunk.X0 + trunk.X1) / 2.0f, width / 2.0f);
                              EXPECT_LT(static_cast<float>(trunk.X0 + trunk.X1) / 2.0f, width * 0.75f);
                              EXPECT_NEAR(static_cast<float>(trunk.Y0 + trunk.Y1) / 2.0f, height / 2.0f,
                                          height / 10.0f);
                              EXPECT_GE(DifferingShare(withModels, without, trunk), 0.3f)
                                  << TemplateName(*target) << " in " << trunk.X0 << ", " << trunk.Y0 << " .. "
                                  << trunk.X1 << ", " << trunk.Y1;
                              return true;
                          }});

        // Escape opens the game menu, whose quit button saves the world and goes back to the world list;
        // the world opens again with every creature where it stood.
        script.push_back({"the game menu with Escape", 1,
                          []
                          {
                              PushKey(SDL_SCANCODE_ESCAPE);
                              return true;
                          }});
        AddQuitThroughGameMenu(script);
        AddToWorldList(script);
        script.push_back({"the world list again", 600,
                          [] { return IdleWorldList() && IdleWorldList()->WorldsList().Items().Count() == 1; }});
        AddOpenOnlyWorld(script);
        script.push_back({"the creatures are back where they stood", 3000,
                          [&]
                          {
                              if (openings < 2)
                                  return false;
                              EXPECT_EQ(loadedAt, 0.0) << "looked at before the world's first step";
                              EXPECT_GE(saved.size(), 4u);
                              EXPECT_EQ(loaded.size(), saved.size());
                              std::vector<bool> matched(loaded.size(), false);
                              for (const auto& [name, position] : saved)
                              {
                                  bool found = false;
                                  for (std::size_t i = 0; i < loaded.size() && !found; ++i)
                                      if (!matched[i] && loaded[i].first == name &&
                                          Vector3::Distance(loaded[i].second, position) < 1e-3f)
                                          matched[i] = found = true;
                                  EXPECT_TRUE(found) << name << " at " << position.X << ", " << position.Y << ", "
                                                     << position.Z << " is not back";
                              }
                              return true;
                          }});
        AddUntilPlaying(script, "the player is in the world again", 6000);
        script.push_back({"the chunks around are drawn again", 20000, ChunksSettled});
        // Once their terrain is back, every creature stays about where it stood, stands on the ground or
        // floats with its head out of the water (none has dropped into the ground or gone under), and
        // keeps out of solid cells.
        // Creatures spawned since then are left out: a new one falls for its first moments. Footing is
        // counted over two seconds, so that one that walks off a ledge has landed again.
        double resumedAt = -1.0;
        std::map<CreatureHub*, int> footing;
        std::set<CreatureHub*> present;
        script.push_back(
            {"they stand on the ground again", 600,
             [&]
             {
                 if (resumedAt < 0.0)
                 {
                     resumedAt = GameTime();
                     std::vector<CreatureHub*> all = Creatures();
                     present.insert(all.begin(), all.end());
                 }
                 if (GameTime() < resumedAt + 3.0)
                     return false;
                 for (CreatureHub* hub : Creatures())
                 {
                     if (!present.count(hub))
                         continue;
                     BodyComponent& body = *hub->Body();
                     if (!OnLoadedTerrain(body))
                     {
                         footing[hub] = -1;
                         continue;
                     }
                     bool grounded = body.StandingOnValue().has_value() || body.StandingOnBody() != nullptr ||
                                     body.ImmersionFactor() > 0.0f;
                     if (footing[hub] >= 0)
                         footing[hub] += grounded ? 1 : 0;
                 }
                 if (GameTime() < resumedAt + 5.0)
                     return false;
                 for (CreatureHub* hub : Creatures())
                 {
                     const std::string& name = TemplateName(*hub);
                     BodyComponent& body = *hub->Body();
                     Vector3 p = body.Position();
                     if (!present.count(hub) || footing[hub] < 0 || !OnLoadedTerrain(body) || Flies(*hub))
                         continue;
                     EXPECT_GT(footing[hub], 0)
                         << name << " is in the air at " << p.X << ", " << p.Y << ", " << p.Z << " (velocity "
                         << body.Velocity().X << ", " << body.Velocity().Y << ", " << body.Velocity().Z
                         << "; cell below "
                         << LoadedTerrain()->Terrain()->ReadCell(Terrain::ToCell(p.X), Terrain::ToCell(p.Y) - 1,
                                                                 Terrain::ToCell(p.Z))
                         << ", cell "
                         << LoadedTerrain()->Terrain()->ReadCell(Terrain::ToCell(p.X), Terrain::ToCell(p.Y),
                                                                 Terrain::ToCell(p.Z))
                         << "; chunk state "
                         << LoadedTerrain()->Terrain()->ChunkAtCell(Terrain::ToCell(p.X), Terrain::ToCell(p.Z))->State
                         << "; health " << (hub->Health() ? hub->Health()->Health() : -1.0f) << "; immersion "
                         << body.ImmersionFactor() << ")";
                     // Floating, a body is immersed up to about its height; swimmers dive.
                     if (!Swims(*hub))
                     {
                         EXPECT_LT(body.ImmersionDepth(), body.BoxSize().Y + 0.75f)
                             << name << " has gone under at " << p.X << ", " << p.Y << ", " << p.Z;
                     }
                     if (WalksOnLand(*hub))
                     {
                         EXPECT_FALSE(EntersSolidCells(body, *LoadedTerrain()->Terrain())) << name;
                     }
                 }
                 // Swimmers are left out: they swim on while the terrain comes back, which
                 // takes many game seconds on a loaded machine. A walker may roam on too, fall
                 // from a treetop or drown in that time: most must still be near.
                 int away = 0, walkers = 0;
                 std::string names;
                 for (const auto& [name, position] : saved)
                 {
                     bool close = false, swimmer = false;
                     for (CreatureHub* hub : Creatures())
                     {
                         Vector3 p = hub->Body()->Position();
                         swimmer = swimmer || (TemplateName(*hub) == name && Swims(*hub));
                         close = close || (TemplateName(*hub) == name &&
                                           Engine::Vector2(p.X - position.X, p.Z - position.Z).Length() < 12.0f);
                     }
                     if (swimmer)
                         continue;
                     ++walkers;
                     if (!close)
                     {
                         ++away;
                         names +=
                             " " + name + " from " + std::to_string(position.X) + ", " + std::to_string(position.Z);
                     }
                 }
                 EXPECT_LE(away * 4, walkers)
                     << away << " of " << walkers << " have left the place where they stood:" << names;
                 return true;
             }});
        AddPicture(script, "e2e_creatures_reopened.png");

        size_t current = 0;
        int frames = RunScript(script, failure, current, eachFrame);
        GameSession::WorldClosing.Remove(closing);
        EXPECT_EQ(failure, "") << "after " << frames << " frames; aiming: " << aiming;
        EXPECT_EQ(current, script.size());
        EXPECT_GE(placedChecked, 4);
        EXPECT_EQ(openings, 2);
    }
} // namespace CreatureEndToEndTests
