// Tools and weapons in a whole game, offscreen, driven only through SDL's event queue as a player with
// a mouse and a keyboard would drive it, in one creative world of flat terrain made through the world
// creation screen. A pail of water is poured on the grass and an empty pail scoops the water up again,
// twice in two places (a creative player's pails neither fill nor empty); a cow charm used on the
// floor of a pit dug beside the player puts a cow there, which the pit holds; a bow loaded with an
// arrow by dragging the arrow onto it is drawn at the cow and let go, and the one arrow hurts it (it
// flashes red); a firework launched from the hand bursts high in the sky; the crossbow's panel,
// opened with G, is where its string is pulled down with the mouse and a bolt dragged onto it, and
// the bolt flies when the crossbow is let go; a powder keg set beside a short brick wall is lit with
// the fire starter, and when its fuse has burnt down it blows a crater through the wall, with smoke,
// debris and its sound; last, a smoke charge thrown from the hand trails pink smoke as it flies and
// lies on the ground, and goes off there five seconds after the throw.
//
// Every frame lasts 1/60 s for the game and the game clock runs at that fixed step, so the fuse, the
// flight of the arrow and the mouse's turns come out the same however slowly the frames come. Where
// the player only waits for the game's time to pass (a cow settling in the pit, most of a fuse, water
// running, a smoke charge lying on the grass) the frames last 0.1 s, the longest step the game clock
// takes, as on a slow machine.
#include "engine/math/Matrix.h"
#include "engine/math/Vector3.h"
#include "entity/Entity.h"
#include "entity/TemplateObject.h"
#include "entity/ValueTree.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/Contents.h"
#include "game/blocks/cubes/FusedCubeBlocks.h"
#include "game/blocks/items/CompositeModelItemBlock.h"
#include "game/blocks/items/LevelMorphItemBlocks.h"
#include "game/blocks/items/LoadedItemBlockBase.h"
#include "game/blocks/items/ShellModelItemBlocks.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/creatures/HealthComponent.h"
#include "game/components/models/CreatureModelComponent.h"
#include "game/subsystems/blocks/weapons/AimedWeapon.h"
#include "game/subsystems/blocks/weapons/CrossbowBehaviourSubsystem.h"
#include "game/subsystems/blocks/weapons/ProjectileItemBehaviours.h"
#include "game/subsystems/blocks/fire/FuseBehaviourSubsystem.h"
#include "game/subsystems/blocks/items/SpawnItemBehaviourSubsystem.h"
#include "game/subsystems/particles/EmitterParticleSystems.h"
#include "game/subsystems/particles/ExplosionParticleSystem.h"
#include "game/subsystems/particles/FireworkParticleSystem.h"
#include "game/subsystems/particles/ParticleSubsystem.h"
#include "game/subsystems/particles/TrailParticleSystem.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/world/CreatureSpawnSubsystem.h"
#include "game/subsystems/world/DroppedItemSubsystem.h"
#include "game/subsystems/world/ExplosionSubsystem.h"
#include "game/subsystems/world/ProjectileSubsystem.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/ui/inventory/AimedWeaponWidget.h"
#include "tests/app/game/CreativeDriver.h"
#include "tests/app/game/GameDriver.h"
#include "tests/support/TempFolder.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ToolsEndToEndTests
{
    using namespace Game;
    using namespace GameTests;
    using namespace GameTests::Creative;
    using Engine::Vector3;

    namespace
    {
        constexpr int Grass = 8;
        constexpr int Water = 18;
        constexpr int Bricks = 21;

        int Content(int x, int y, int z)
        {
            return CellValue::Content(Cell(x, y, z));
        }

        template <typename T> T& Subsystem()
        {
            return *GameSession::Container()->FindSubsystem<T>(true);
        }

        // The cow that the charm put nearest the point, if any.
        CreatureHub* CowNear(Vector3 point)
        {
            CreatureHub* nearest = nullptr;
            float best = 4.0f;
            for (CreatureHub* hub : Subsystem<CreatureSpawnSubsystem>().Creatures())
            {
                if (hub->Entity()->Values().Template()->Name() != SpawnItemBehaviourSubsystem::TemplateName)
                    continue;
                float d = Vector3::Distance(hub->Body()->Position(), point);
                if (d < best)
                {
                    best = d;
                    nearest = hub;
                }
            }
            return nearest;
        }

        // A move of the captured mouse that turns the view towards the direction (with the turn measured
        // by an earlier aim); the angles still to turn (yaw, pitch) before the move.
        Engine::Vector2 TurnTowards(Vector3 direction, const MouseTurn& turn)
        {
            Engine::Vector2 angles = ViewAngles();
            Engine::Vector2 error(WrapAngle(std::atan2(direction.Z, direction.X) - angles.X),
                                  std::asin(std::clamp(direction.Y, -1.0f, 1.0f)) - angles.Y);
            int dx = static_cast<int>(std::round(error.X / turn.YawPerPixel));
            int dy = static_cast<int>(std::round(error.Y / turn.PitchPerPixel));
            if (dx != 0 || dy != 0)
                PushMouseMotion(std::clamp(dx, -40, 40), std::clamp(dy, -40, 40));
            return error;
        }

        // The step that turns the view with the captured mouse until it looks along the direction.
        Step LookTowards(const std::string& name, Vector3 direction, std::shared_ptr<MouseTurn> turn)
        {
            return {name, 300,
                    [turn, direction, frame = std::make_shared<int>(0)]
                    {
                        if ((*frame)++ % 4 != 0)
                            return false;
                        Engine::Vector2 error = TurnTowards(direction, *turn);
                        return std::abs(error.X) < 0.02f && std::abs(error.Y) < 0.02f;
                    }};
        }

        // The step that holds the right button for the frames and lets it go, an aim of the held item;
        // count tells, as the button goes down, how many of what the aim makes there were before.
        Step AimAndLetGo(const std::string& name, int frames, std::function<int()> count, std::shared_ptr<int> before)
        {
            return {name, frames + 10,
                    [frames, count, before, frame = std::make_shared<int>(0)]
                    {
                        int k = (*frame)++;
                        if (k == 0)
                        {
                            *before = count();
                            PushMouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT);
                        }
                        else if (k == frames)
                            PushMouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT);
                        return k > frames;
                    }};
        }

        Vector3 CellPoint(int x, int y, int z, Vector3 offset)
        {
            return Vector3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)) + offset;
        }

    } // namespace

    static void PlayToolsScript();

    TEST(ToolsEndToEndTest, MovesWaterWithPailsShootsACowWithABowAndBlowsUpAWallWithAKeg)
    {
        ExpectPlayEndsCleanly(&PlayToolsScript);
    }

    static void PlayToolsScript()
    {
        Tests::TempFolder data;
        ASSERT_EQ(setenv("XDG_DATA_HOME", data.Path().c_str(), 1), 0);
        WriteSettings(data.Path(), 48);

        std::vector<Step> script;
        std::string failure;
        // The seed of a world with dry land ahead of the player, where everything goes.
        AddMakeFlatCreativeWorld(script, "doors");

        int S = 0, x0 = 0, z0 = 0;
        AddStandOnGrass(script, S, x0, z0, -3, 4);

        enum Slot
        {
            CharmSlot,
            BowSlot,
            ArrowSlot,
            KegSlot,
            StarterSlot,
            EmptyPailSlot,
            WaterPailSlot,
            // Once the bow has hit the cow, its slot and the arrow's take the crossbow and its bolt.
            CrossbowSlot = BowSlot,
            BoltSlot = ArrowSlot
        };
        auto values = std::make_shared<std::vector<int>>();
        AddTakeBlocks(script,
                      {"SpawnCharmItemBlock", "LevelMorphItemBlock191", "VariantTableModelItemBlock", "PowderKegBlock",
                       "FireStarterBlock", "EmptyShellItemBlock", "FilledShell189TintedBlock"},
                      values);
        auto turn = std::make_shared<MouseTurn>();
        auto slotContent = [](int slot) { return CellValue::Content(Inventory().GetSlotValue(slot)); };

        // Uses the item of the slot on the top of the ground at (x0 + dx, S - 1, z0 + dz) until done.
        auto useOnGround = [&](const std::string& what, Slot slot, int dx, int dz, std::function<bool()> done)
        {
            AddSelectSlot(script, slot);
            AddAim(
                script, "aim at the ground for " + what, turn,
                [&, dx, dz] { return CellPoint(x0 + dx, S, z0 + dz, Vector3(0.5f, 0.0f, 0.5f)); },
                [&, dx, dz](const TerrainRaycastHit& hit) {
                    return hit.CellFace.X == x0 + dx && hit.CellFace.Y == S - 1 && hit.CellFace.Z == z0 + dz &&
                           hit.CellFace.Face == 4;
                },
                // The cow may stand in the way for a while.
                1800);
            AddRightClickUntil(script, what, done);
        };
        // A pit two cells deep beside the player, dug with the left button; the charm puts a cow on its
        // floor, where it stays however it wanders (it cannot jump out of a pit that deep).
        const int pitX = 1, pitZ = 0;
        AddSelectSlot(script, KegSlot);
        for (int depth = 1; depth <= 2; ++depth)
        {
            const int y = -depth;
            // The far part of the cell's top, which the view reaches past the pit's near edge.
            AddAim(
                script, "aim at the pit's floor, depth " + std::to_string(depth), turn,
                [&, y] { return CellPoint(x0 + pitX, S + y + 1, z0 + pitZ, Vector3(0.9f, 0.0f, 0.5f)); },
                [&, y](const TerrainRaycastHit& hit)
                {
                    return hit.CellFace.X == x0 + pitX && hit.CellFace.Y == S + y && hit.CellFace.Z == z0 + pitZ &&
                           hit.CellFace.Face == 4;
                });
            script.push_back({"dig the pit, depth " + std::to_string(depth), 300,
                              [&, y, frame = std::make_shared<int>(0)]
                              {
                                  if (Content(x0 + pitX, S + y, z0 + pitZ) == 0)
                                  {
                                      PushMouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
                                      return true;
                                  }
                                  if ((*frame)++ == 0)
                                      PushMouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
                                  return false;
                              }});
            AddWait(script, "the button is up, depth " + std::to_string(depth), 10);
        }
        AddSelectSlot(script, CharmSlot);
        AddAim(
            script, "aim at the pit's floor for the cow charm", turn,
            [&] { return CellPoint(x0 + pitX, S - 2, z0 + pitZ, Vector3(0.95f, 0.0f, 0.5f)); },
            [&](const TerrainRaycastHit& hit)
            {
                return hit.CellFace.X == x0 + pitX && hit.CellFace.Y == S - 3 && hit.CellFace.Z == z0 + pitZ &&
                       hit.CellFace.Face == 4;
            });
        auto cowPoint = [&] { return CellPoint(x0 + pitX, S - 2, z0 + pitZ, Vector3(0.5f, 0.0f, 0.5f)); };
        auto cow = std::make_shared<CreatureHub*>(nullptr);
        AddRightClickUntil(script, "use the cow charm", [&, cow] { return (*cow = CowNear(cowPoint())) != nullptr; });
        script.push_back(WaitInLongFrames("the cow settles", 60));
        script.push_back({"the cow stands on the pit's floor", 1,
                          [&, cow]
                          {
                              Vector3 p = (*cow)->Body()->Position();
                              EXPECT_NEAR(p.X, static_cast<float>(x0 + pitX) + 0.5f, 0.06f);
                              EXPECT_NEAR(p.Z, static_cast<float>(z0 + pitZ) + 0.5f, 0.06f);
                              EXPECT_NEAR(p.Y, static_cast<float>(S - 2), 0.01f);
                              return true;
                          }});
        AddPicture(script, "e2e_tools_cow.png");

        // The bow loaded by dragging the arrow onto it in the open panel, drawn at the cow's back and let go.
        // The arrow leaves from beside the eyes (right of and below them) towards the point ten cells along
        // the aim, and the aim sways with the game's time as the bow is held: the view is turned so that the
        // swayed aim sends the arrow from where it leaves into the cow's back.
        auto healthBefore = std::make_shared<float>(-1.0f);
        // The cow reacts to the hit: it flashes red.
        auto flashed = std::make_shared<bool>(false);
        auto hurt = [cow, healthBefore, flashed]
        {
            bool hit = *healthBefore >= 0.0f && (*cow)->Health()->Health() < *healthBefore;
            if (hit && (*cow)->Health()->RedFlash() > 0.0f)
                *flashed = true;
            return hit;
        };
        AddOpenCreativePanel(script, "open the panel to load the bow");
        AddDragUntil(
            script, "drag the arrow onto the bow", [] { return static_cast<WidgetBase*>(&BarTile(ArrowSlot)); },
            [] { return static_cast<WidgetBase*>(&BarTile(BowSlot)); },
            [] {
                return LoadedItemBlockBase::GetAttachment(CellValue::Data(Inventory().GetSlotValue(BowSlot)))
                    .has_value();
            });
        AddCloseCreativePanel(script);
        AddSelectSlot(script, BowSlot);
        // The view's direction that shoots at the cow's back when the bow is let go at the game time.
        auto aimAtCow = [cow](double releaseTime)
        {
            PlayerComponent& player = *FirstPlayer();
            Vector3 eye = FirstView()->ActiveCamera()->ViewPosition();
            Engine::Matrix body = player.Body()->Matrix();
            // The bow's arrow leaves 0.3 to the right of the eyes and 0.2 below them.
            Vector3 launch = player.CreatureModel()->EyePosition() + 0.3f * body.Right() - 0.2f * body.Up();
            Vector3 back = (*cow)->Body()->Position() + Vector3(0.0f, 1.25f, 0.0f);
            // The point ten cells from the eye on the line from the launch through the cow's back.
            Vector3 u = back - launch, w = launch - eye;
            float b = Vector3::Dot(w, u), a = u.LengthSquared(), c = w.LengthSquared() - 100.0f;
            float s = (-b + std::sqrt(b * b - a * c)) / a;
            Vector3 swayed = Vector3::Normalize(w + s * u);
            // An unsteadied aim held for less than its sway's delay sways by the base amplitude.
            return Vector3::Normalize(swayed - AimedWeapon::Sway(releaseTime, 0.04f));
        };
        auto gameTime = [] { return Subsystem<GameClockSubsystem>().GameTime(); };
        // Turned until the view points there, then drawn fully (in 1.6 s) and let go.
        constexpr int drawFrames = 110;
        script.push_back({"draw the bow at the cow and let go", 400,
                          [cow, healthBefore, turn, aimAtCow, gameTime, frame = std::make_shared<int>(0),
                           pressed = std::make_shared<int>(-1)]
                          {
                              int f = (*frame)++;
                              if (*pressed < 0)
                              {
                                  if (f % 4 != 0)
                                      return false;
                                  Engine::Vector2 error =
                                      TurnTowards(aimAtCow(gameTime() + (drawFrames + 2) * FrameSeconds), *turn);
                                  if (std::abs(error.X) < 0.005f && std::abs(error.Y) < 0.005f)
                                      *pressed = f + 1;
                                  EXPECT_LT(f, 200) << "the view turns to the cow";
                                  return false;
                              }
                              int k = f - *pressed;
                              if (k == 0)
                              {
                                  *healthBefore = (*cow)->Health()->Health();
                                  PushMouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT);
                              }
                              // The sway changes as the bow is held: the last turn comes a few frames
                              // before the bow is let go, for the time it goes.
                              else if (k % 4 == 0 && k <= drawFrames - 6)
                                  TurnTowards(aimAtCow(gameTime() + (drawFrames + 1 - k) * FrameSeconds), *turn);
                              if (k == drawFrames)
                                  PushMouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT);
                              return k > drawFrames;
                          }});
        script.push_back({"the arrow hurts the cow", 240, [hurt] { return hurt(); }});
        script.push_back({"the bow is empty again", 1,
                          [flashed]
                          {
                              EXPECT_TRUE(*flashed) << "the cow flashes red as the arrow hurts it";
                              EXPECT_FALSE(
                                  LoadedItemBlockBase::GetAttachment(CellValue::Data(Inventory().GetSlotValue(BowSlot)))
                                      .has_value());
                              return true;
                          }});
        AddPicture(script, "e2e_tools_arrow_hit.png");

        // A firework in the charm's place.
        AddOpenCreativePanel(script, "open the panel for a firework");
        auto firework = std::make_shared<int>(0);
        script.push_back({"the firework's catalogue value", 1,
                          [firework]
                          {
                              // A large ball of red sparks on a low firework.
                              *firework = CellValue::Make(
                                  CompositeModelItemBlock::Index, 0,
                                  CompositeModelItemBlock::SetColour(CompositeModelItemBlock::SetShape(0, 1), 2));
                              const auto listed = BlockRegistry::Block(*firework)->EnumerateCatalogValues();
                              EXPECT_NE(std::find(listed.begin(), listed.end(), *firework), listed.end());
                              return true;
                          }});
        AddTakeFromCatalogue(
            script, "a firework", [firework] { return *firework; }, CharmSlot);
        // The crossbow and an iron bolt.
        auto crossbow = std::make_shared<int>(0);
        script.push_back({"the crossbow's catalogue value", 1,
                          [crossbow]
                          {
                              *crossbow = CatalogValue("LevelMorphItemBlock200");
                              return true;
                          }});
        AddTakeFromCatalogue(
            script, "the crossbow", [crossbow] { return *crossbow; }, CrossbowSlot);
        constexpr int bolt = CellValue::Make(CrossbowBehaviourSubsystem::BoltContent, 0, 5);
        AddTakeFromCatalogue(
            script, "an iron bolt", [] { return bolt; }, BoltSlot);
        AddCloseCreativePanel(script);

        // A firework launched from the hand up into the sky bursts high above the ground.
        AddSelectSlot(script, CharmSlot);
        script.push_back(LookTowards("look up into the sky", Vector3::Normalize(Vector3(0.3f, 1.0f, 0.3f)), turn));
        auto burstsBefore = std::make_shared<int>(0);
        auto bursts = []
        {
            int n = 0;
            for (const auto& system : Subsystem<ParticleSubsystem>().ParticleSystems())
                n += dynamic_cast<const FireworkParticleSystem*>(system.get()) != nullptr ? 1 : 0;
            return n;
        };
        script.push_back(AimAndLetGo("aim the firework and let it go", 20, bursts, burstsBefore));
        script.push_back(
            {"the firework bursts high in the sky", 180, [bursts, burstsBefore] { return bursts() > *burstsBefore; }});
        AddWait(script, "the sparks spread", 24);
        AddPicture(script, "e2e_tools_firework.png");

        // Still looking at the sky (no cell to edit), G opens the crossbow's panel; its string's handle is
        // pulled down all the way with the mouse, the bolt is dragged onto the drawn crossbow, G closes the panel
        // and the crossbow is aimed and let go: the bolt flies.
        AddSelectSlot(script, CrossbowSlot);
        auto crossbowPanel = []
        { return Gui() ? dynamic_cast<ItemLevelPanelWidget*>(Gui()->ModalPanelWidget()) : nullptr; };
        auto crossbowData = [] { return CellValue::Data(Inventory().GetSlotValue(CrossbowSlot)); };
        script.push_back({"open the crossbow's panel with G", 120,
                          [crossbowPanel, frame = std::make_shared<int>(0)]
                          {
                              if (crossbowPanel() && !Gui()->Transition())
                                  return true;
                              if ((*frame)++ % 30 == 0)
                                  PushKey(SDL_SCANCODE_G);
                              return false;
                          }});
        AddPicture(script, "e2e_tools_crossbow_panel.png");
        script.push_back({"pull the crossbow's string down all the way", 300,
                          [crossbowPanel, crossbowData, frame = std::make_shared<int>(0)]
                          {
                              if ((crossbowData() & 0xF) == CrossbowBehaviourSubsystem::MaxDraw)
                                  return true;
                              ItemLevelPanelWidget* panel = crossbowPanel();
                              if (panel == nullptr)
                                  return false;
                              // From the string's handle at rest to beyond its fully drawn place.
                              Engine::Vector2 top = panel->WeaponSlot().WidgetToScreen(panel->HandlePosition(0));
                              Engine::Vector2 below = panel->WeaponSlot().WidgetToScreen(panel->HandlePosition(15) +
                                                                                         Engine::Vector2(0.0f, 20.0f));
                              constexpr int moves = 12;
                              int k = (*frame)++ % 30;
                              if (k == 0)
                                  PushMouse(SDL_MOUSEMOTION, top);
                              else if (k == 1)
                                  PushMouse(SDL_MOUSEBUTTONDOWN, top);
                              else if (k >= 2 && k < 2 + moves)
                              {
                                  // A motion with the button held, as the platform reports it while a
                                  // finger or the mouse drags.
                                  SDL_Point p = ToPoints(
                                      top + (below - top) * (static_cast<float>(k - 1) / static_cast<float>(moves)));
                                  SDL_Event motion = Tests::SdlEvents::MouseMotion(p.x, p.y, 0, 0);
                                  motion.motion.state = SDL_BUTTON_LMASK;
                                  Push(motion);
                              }
                              else if (k == 3 + moves)
                                  PushMouse(SDL_MOUSEBUTTONUP, below);
                              return false;
                          }});
        AddWait(script, "the string is caught", 10);
        script.push_back({"the drawn string stays caught", 1,
                          [crossbowData]
                          {
                              EXPECT_EQ(crossbowData() & 0xF, CrossbowBehaviourSubsystem::MaxDraw);
                              return true;
                          }});
        AddDragUntil(
            script, "drag the bolt onto the drawn crossbow",
            [] { return static_cast<WidgetBase*>(&BarTile(BoltSlot)); },
            [crossbowPanel]
            { return crossbowPanel() ? static_cast<WidgetBase*>(&crossbowPanel()->WeaponSlot()) : nullptr; },
            [crossbowData] { return LoadedItemBlockBase::GetAttachment(crossbowData()).has_value(); });
        AddPicture(script, "e2e_tools_crossbow_loaded.png");
        script.push_back({"close the crossbow's panel with G", 120,
                          [crossbowPanel, frame = std::make_shared<int>(0)]
                          {
                              if (Gui()->ModalPanelWidget() == nullptr || (!crossbowPanel() && !Gui()->Transition()))
                                  return true;
                              if ((*frame)++ % 30 == 0 && crossbowPanel())
                                  PushKey(SDL_SCANCODE_G);
                              return false;
                          }});
        auto boltsBefore = std::make_shared<int>(0);
        auto boltsFlying = []
        {
            int n = 0;
            for (const auto& p : Subsystem<ProjectileSubsystem>().Projectiles())
                n += p->Value == bolt ? 1 : 0;
            return n;
        };
        script.push_back(AimAndLetGo("aim the crossbow and let it go", 30, boltsFlying, boltsBefore));
        script.push_back({"the bolt flies and the crossbow is slack and empty", 60,
                          [boltsBefore, boltsFlying, crossbowData]
                          {
                              if (boltsFlying() <= *boltsBefore)
                                  return false;
                              EXPECT_EQ(crossbowData() & 0xF, 0);
                              EXPECT_FALSE(LoadedItemBlockBase::GetAttachment(crossbowData()).has_value());
                              return true;
                          }});

        // The bricks of the wall take the charm's place on the bar.
        AddOpenCreativePanel(script, "open the panel for the bricks");
        auto brick = std::make_shared<int>(0);
        script.push_back({"the bricks' catalogue value", 1,
                          [brick]
                          {
                              *brick = CatalogValue("BrickBlock");
                              return true;
                          }});
        AddTakeFromCatalogue(
            script, "bricks", [brick] { return *brick; }, CharmSlot);
        AddCloseCreativePanel(script);

        // A short brick wall with a keg before it, lit with the fire starter.
        const int wallX = 5, kegX = 4, kegZ = 3;
        for (int dz = kegZ - 1; dz <= kegZ + 1; ++dz)
            useOnGround("lay a brick", CharmSlot, wallX, dz,
                        [&, dz] { return Content(x0 + wallX, S, z0 + dz) == Bricks; });
        useOnGround("set the keg down", KegSlot, kegX, kegZ,
                    [&] { return Content(x0 + kegX, S, z0 + kegZ) == PowderKegBlock::Index; });
        AddSelectSlot(script, StarterSlot);
        AddAim(
            script, "aim at the keg", turn,
            [&] { return CellPoint(x0 + kegX, S, z0 + kegZ, Vector3(0.5f, 0.5f, 0.0f)); },
            [&](const TerrainRaycastHit& hit)
            { return hit.CellFace.X == x0 + kegX && hit.CellFace.Y == S && hit.CellFace.Z == z0 + kegZ; },
            1800);
        AddRightClickUntil(script, "light the keg's fuse",
                           [] { return !Subsystem<FuseBehaviourSubsystem>().Fuses().empty(); });
        AddPicture(script, "e2e_tools_fuse.png");
        // The fuse burns for its game time, at the longest frames the game clock takes, until a quarter
        // of a second is left: the blast and the push it gives the player come in frames of 1/60 s.
        // (Ten seconds at most from the light, as both steps together.)
        script.push_back({"the fuse burns all but its last quarter second", 95,
                          []
                          {
                              const auto& fuses = Subsystem<FuseBehaviourSubsystem>().Fuses();
                              return std::none_of(fuses.begin(), fuses.end(),
                                                  [](const auto& fuse) { return fuse.second.TimeLeft > 0.25f; });
                          },
                          0.1f});
        script.push_back({"the fuse burns down and the keg goes off", 30,
                          [&] { return Content(x0 + kegX, S, z0 + kegZ) != PowderKegBlock::Index; }});
        AddWait(script, "the smoke rises", 15);
        AddPicture(script, "e2e_tools_blast.png");
        script.push_back({"a crater through the wall, debris, smoke and the blast's sound", 1,
                          [&]
                          {
                              const auto& batch = Subsystem<ExplosionSubsystem>().LastBatch();
                              EXPECT_GT(batch.CellsDestroyed, 3);
                              EXPECT_TRUE(batch.SoundPlayed);
                              EXPECT_NE(Content(x0 + wallX, S, z0 + kegZ), Bricks)
                                  << "the wall is broken behind the keg";
                              EXPECT_EQ(Content(x0 + kegX, S - 1, z0 + kegZ), 0)
                                  << "the ground under the keg is dug out";
                              EXPECT_GT(Subsystem<ExplosionSubsystem>().ExplosionParticles()->ActiveCount(), 0);
                              EXPECT_GT(batch.Debris, 0) << "the broken cells fly off as debris";
                              return true;
                          }});

        // Water poured from the pail on the grass; the empty pail scoops it up and pours it out elsewhere
        // (a creative player's full pails stay full when they pour). Both places are away from the crater.
        auto isSource = [&](int dx, int dz)
        {
            int value = Cell(x0 + dx, S, z0 + dz);
            return CellValue::Content(value) == Water && (CellValue::Data(value) & 15) == 0;
        };
        script.push_back({"the player, pushed by the blast, stands still again", 900, Resting});
        script.push_back({"the grass there is whole", 1,
                          [&]
                          {
                              for (int dx : {0, 2})
                              {
                                  EXPECT_EQ(Content(x0 + dx, S - 1, z0 - 3), Grass);
                                  EXPECT_EQ(Content(x0 + dx, S, z0 - 3), 0);
                              }
                              return true;
                          }});
        useOnGround("pour the water", WaterPailSlot, 0, -3, [&] { return isSource(0, -3); });
        AddPicture(script, "e2e_tools_poured.png");
        AddSelectSlot(script, EmptyPailSlot);
        // The water's top: the aim's ray passes through water, so only the view's direction is waited for.
        script.push_back({"aim at the poured water", 600,
                          [&, frame = std::make_shared<int>(0)]
                          {
                              if ((*frame)++ % 4 != 0)
                                  return false;
                              Vector3 w = Vector3::Normalize(CellPoint(x0, S, z0 - 3, Vector3(0.5f, 0.8f, 0.5f)) -
                                                             FirstView()->ActiveCamera()->ViewPosition());
                              Engine::Vector2 error = TurnTowards(w, *turn);
                              return std::abs(error.X) < 0.005f && std::abs(error.Y) < 0.005f;
                          }});
        AddRightClickUntil(script, "scoop up the water",
                           [&] { return slotContent(EmptyPailSlot) == FilledShell189TintedBlock::Index; });
        script.push_back({"the source is gone from the grass", 1,
                          [&]
                          {
                              EXPECT_FALSE(isSource(0, -3));
                              return true;
                          }});
        script.push_back({"the spilt water dries up", 1800,
                          [&]
                          {
                              for (int x = x0 - 7; x <= x0 + 7; ++x)
                                  for (int z = z0 - 10; z <= z0 + 4; ++z)
                                      if (Content(x, S, z) == Water)
                                          return false;
                              return true;
                          }});
        useOnGround("pour the scooped water elsewhere", EmptyPailSlot, 2, -3, [&] { return isSource(2, -3); });
        script.push_back(WaitInLongFrames("the water runs", 60));
        AddPicture(script, "e2e_tools_poured_again.png");

        // A smoke charge thrown from the hand a little below level, over the grass towards the brick wall's
        // end: lit as it leaves the hand, it smokes pink in flight and where it lies on the grass, and
        // five seconds after the throw it goes off where it lies.
        AddOpenCreativePanel(script, "open the panel for a smoke charge");
        AddTakeFromCatalogue(
            script, "a smoke charge", [] { return CatalogValue("SmokeChargeBlock"); }, CharmSlot);
        AddCloseCreativePanel(script);
        AddSelectSlot(script, CharmSlot);
        script.push_back(LookTowards("look over the grass towards the wall's end",
                                     Vector3::Normalize(Vector3(1.0f, -0.12f, -0.35f)), turn));
        auto charge = []() -> const Projectile*
        {
            for (const auto& projectile : Subsystem<ProjectileSubsystem>().Projectiles())
                if (CellValue::Content(projectile->Value) == Contents::SmokeCharge && !projectile->ToRemove)
                    return projectile.get();
            return nullptr;
        };
        auto chargesBefore = std::make_shared<int>(0);
        auto chargesHeld = [] { return Inventory().GetSlotCount(CharmSlot); };
        auto thrownAt = std::make_shared<double>(0.0);
        auto lastSeen = std::make_shared<Vector3>();
        script.push_back(AimAndLetGo("aim the smoke charge and let it go", 10, chargesHeld, chargesBefore));
        script.push_back({"the smoke charge flies, smoking pink", 30,
                          [charge, thrownAt, lastSeen]
                          {
                              const Projectile* thrown = charge();
                              if (thrown == nullptr || thrown->Trail == nullptr)
                                  return false;
                              auto* smoke = dynamic_cast<PuffEmitterParticleSystem*>(&thrown->Trail->TrailSystem());
                              EXPECT_NE(smoke, nullptr);
                              if (smoke != nullptr)
                              {
                                  EXPECT_EQ(smoke->BaseColor(), Engine::Color(255, 140, 192));
                              }
                              *thrownAt = thrown->CreationTime;
                              *lastSeen = thrown->Position;
                              return true;
                          }});
        AddWait(script, "the smoke trails behind it", 20);
        AddPicture(script, "e2e_tools_smoke_charge.png");
        auto goneAfter = std::make_shared<double>(0.0);
        // It comes down on the grass, followed at every frame; then it lies there while the game's time
        // alone passes, at the longest frames the game clock takes, until a quarter of a second before
        // it goes off, which comes in frames of 1/60 s again. (Seven seconds at most from the throw, as
        // the three steps together.)
        script.push_back({"the smoke charge comes to rest on the ground", 60 * 2,
                          [charge, lastSeen]
                          {
                              const Projectile* thrown = charge();
                              if (thrown == nullptr)
                                  return true;
                              *lastSeen = thrown->Position;
                              return thrown->Velocity.Length() < 1.0f;
                          }});
        script.push_back({"the smoke charge lies on the ground", 45,
                          [charge, thrownAt, lastSeen]
                          {
                              const Projectile* thrown = charge();
                              if (thrown == nullptr)
                                  return true;
                              *lastSeen = thrown->Position;
                              return Subsystem<WorldInfoSubsystem>().TotalGameTime() - *thrownAt >
                                     TimedExplosiveBehaviourSubsystem::FuseTime - 0.25;
                          },
                          0.1f});
        script.push_back({"the smoke charge lies on the ground and goes off there", 30,
                          [charge, thrownAt, lastSeen, goneAfter]
                          {
                              if (const Projectile* thrown = charge())
                              {
                                  *lastSeen = thrown->Position;
                                  return false;
                              }
                              *goneAfter = Subsystem<WorldInfoSubsystem>().TotalGameTime() - *thrownAt;
                              return true;
                          }});
        script.push_back({"five seconds after the throw, a blast where it lay", 30,
                          [&, lastSeen, goneAfter]
                          {
                              const auto& batch = Subsystem<ExplosionSubsystem>().LastBatch();
                              if (!(Vector3::Distance(batch.SoundPoint, *lastSeen) < 4.0f))
                                  return false;
                              EXPECT_TRUE(batch.SoundPlayed);
                              EXPECT_GT(*goneAfter, TimedExplosiveBehaviourSubsystem::FuseTime);
                              EXPECT_LT(*goneAfter, TimedExplosiveBehaviourSubsystem::FuseTime + 0.2);
                              EXPECT_LT(lastSeen->Y, S + 1.0f) << "it lay on the ground";
                              EXPECT_GT(lastSeen->Y, S - 3.0f) << "it lay on the ground";
                              return true;
                          }});
        AddWait(script, "the blast's smoke rises", 15);
        AddPicture(script, "e2e_tools_smoke_charge_blast.png");

        script.push_back({"the game menu with Escape", 1,
                          []
                          {
                              PushKey(SDL_SCANCODE_ESCAPE);
                              return true;
                          }});
        AddQuitThroughGameMenu(script);
        script.push_back({"the title menu after quitting", 3000, [] { return IdleTitleMenu() != nullptr; }});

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
} // namespace ToolsEndToEndTests
