// Hunting in a whole game, offscreen, driven only through SDL's event queue as a player
// with a mouse and a keyboard would drive it, in one world of flat terrain in the normal game mode
// made through the world creation screen. A prowler put near the player, with a flock of sheep on the
// other side, finds the player (the nearer prey), chases and bites: the player's health falls. The
// player leaves through the game menu.
//
// The test does the setting up: it puts the creatures there as a spawn would (on level ground), takes
// the prowler away once it has bitten, and runs the game clock at a fixed step of 1/60 s (every frame
// lasts 1/60 s for the game). The creatures' behaviours draw from generators seeded per process and their paths come
// from the path finder's worker, so where each one runs differs from run to run; what is checked
// (a chase begins within a bounded time, a bite lands) holds for every run.
#include "engine/math/Point2.h"
#include "engine/math/Vector3.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "entity/TemplateObject.h"
#include "entity/TemplateTypeSet.h"
#include "entity/ValueTree.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/creatures/HealthComponent.h"
#include "game/components/creatures/SpawnComponent.h"
#include "game/components/creatures/behaviours/ChaseBehaviour.h"
#include "game/components/player/PlayerComponent.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/worlds/WorldSettings.h"
#include "tests/app/game/CreativeDriver.h"
#include "tests/app/game/GameDriver.h"
#include "tests/support/TempFolder.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace Game;
using namespace GameTests;
using namespace GameTests::Creative;
using Engine::Vector3;

namespace
{
    // A creature of the shipped template put down at the point, there at once (as a spawn charm puts it).
    CreatureHub* Put(const std::string& name, Vector3 point)
    {
        Entities::EntityContainer& world = *GameSession::Container();
        const Entities::TemplateTypeSet& types = world.TypeSet();
        auto values = std::make_shared<Entities::ValueTree>();
        values->FillFrom(*types.Database()->FindObjectByName(name, types.EntityTemplateType(), true));
        std::shared_ptr<Entities::Entity> entity = Entities::EntityContainer::CreateEntity(world, values);
        entity->FindComponent<BodyComponent>(true)->Position(point);
        entity->FindComponent<SpawnComponent>(true)->SpawnDuration(0.0f);
        world.AddEntity(entity);
        return entity->FindComponent<CreatureHub>(true);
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

    // The first of the eight directions (skipping the one taken) along which the ground is level out to
    // the distance from the column; its offset.
    std::optional<Engine::Point2> LevelDirection(int x0, int z0, int distance, std::optional<Engine::Point2> taken)
    {
        for (int dx = -1; dx <= 1; ++dx)
            for (int dz = -1; dz <= 1; ++dz)
            {
                Engine::Point2 d(dx * distance, dz * distance);
                if ((dx == 0 && dz == 0) || (taken && taken->X == d.X && taken->Y == d.Y))
                    continue;
                if (LevelWay(x0, z0, x0 + d.X, z0 + d.Y))
                    return d;
            }
        return std::nullopt;
    }
} // namespace

static void PlayHuntScript();

TEST(HuntEndToEndTest, AProwlerFindsChasesAndBitesThePlayer)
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
    AddMakeFlatWorld(script, "doors", GameMode::Normal);
    int S = 0, x0 = 0, z0 = 0;
    script.push_back({"on the ground", 600,
                      [&]
                      {
                          if (!Resting())
                              return false;
                          Vector3 p = Body().Position();
                          S = static_cast<int>(p.Y);
                          x0 = static_cast<int>(std::floor(p.X));
                          z0 = static_cast<int>(std::floor(p.Z));
                          return true;
                      }});

    auto prowler = std::make_shared<CreatureHub*>(nullptr);
    auto flockWay = std::make_shared<Engine::Point2>(0, 0);
    auto sheep = std::make_shared<std::vector<CreatureHub*>>();
    script.push_back(
        {"a prowler and a flock of sheep are put down", 1,
         [&, prowler, sheep, flockWay]
         {
             // On level ground that leads to the player, one way the prowler, another the flock.
             std::optional<Engine::Point2> hunterWay = LevelDirection(x0, z0, 6, std::nullopt);
             std::optional<Engine::Point2> flockDirection =
                 hunterWay ? LevelDirection(x0, z0, 4, Engine::Point2(hunterWay->X * 4 / 6, hunterWay->Y * 4 / 6))
                           : std::nullopt;
             // Without level ground the step gives up, and the script ends there.
             if (!hunterWay || !flockDirection)
             {
                 const Terrain& terrain = *LoadedTerrain()->Terrain();
                 std::string tops;
                 for (int dz = -6; dz <= 6; ++dz, tops += "\n")
                     for (int dx = -6; dx <= 6; ++dx)
                         tops += std::to_string(terrain.TopHeight(x0 + dx, z0 + dz)) + ":" +
                                 std::to_string(CellValue::Content(
                                     terrain.ReadCell(x0 + dx, terrain.TopHeight(x0 + dx, z0 + dz), z0 + dz))) +
                                 " ";
                 ADD_FAILURE() << "no level ground around " << x0 << ", " << S << ", " << z0 << ":\n" << tops;
                 return false;
             }
             auto at = [&](Engine::Point2 d, float side)
             {
                 return Vector3(static_cast<float>(x0 + d.X) + 0.5f + side * static_cast<float>(d.Y != 0),
                                static_cast<float>(S),
                                static_cast<float>(z0 + d.Y) + 0.5f + side * static_cast<float>(d.Y == 0));
             };
             *flockWay = *flockDirection;
             *prowler = Put("Greyprowler", at(*hunterWay, 0.0f));
             for (float side : {-1.2f, 0.0f, 1.2f})
                 sheep->push_back(Put("Puffsheep", at(*flockDirection, side)));
             return true;
         }});
    // The player looks at the level ground halfway to the flock with the mouse.
    auto turn = std::make_shared<MouseTurn>();
    AddAim(
        script, "look at the ground towards the flock", turn,
        [&, flockWay]
        {
            return Vector3(static_cast<float>(x0 + flockWay->X / 2) + 0.5f, static_cast<float>(S),
                           static_cast<float>(z0 + flockWay->Y / 2) + 0.5f);
        },
        [](const TerrainRaycastHit& hit) { return hit.CellFace.Face == 4; }, 1200);
    auto chase = [prowler] { return (*prowler)->Entity()->FindComponent<ChaseBehaviour>(true); };
    AddPicture(script, "e2e_hunt_start.png");
    // More than 3 s of seeing the player, then the chase.
    script.push_back({"the prowler finds the player and chases it", 60 * 60,
                      [chase] { return chase()->Target() == FirstPlayer() && chase()->StateName() == "Chase"; }});
    auto health = std::make_shared<float>(0.0f);
    script.push_back({"the player's health before the bite", 1,
                      [health]
                      {
                          *health = FirstPlayer()->Health()->Health();
                          EXPECT_GT(*health, 0.5f);
                          return true;
                      }});
    script.push_back(
        {"the prowler bites the player", 60 * 30, [health] { return FirstPlayer()->Health()->Health() < *health; }});
    AddPicture(script, "e2e_hunt_bite.png");
    script.push_back({"the prowler is taken away", 1,
                      [prowler]
                      {
                          EXPECT_LT(Vector3::Distance((*prowler)->Body()->Position(), Body().Position()), 3.0f)
                              << "it bit from afar";
                          (void)GameSession::Container()->RemoveEntity(*(*prowler)->Entity(), true);
                          *prowler = nullptr;
                          return true;
                      }});

    script.push_back({"the game menu with Escape", 1,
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
                               if (GameSession::Container())
                                   GameSession::Container()->FindSubsystem<GameClockSubsystem>(true)->FixedTimeStep(
                                       1.0f / 60.0f);
                           });
    EXPECT_EQ(failure, "") << "after " << frames << " frames";
    EXPECT_EQ(current, script.size());
}
