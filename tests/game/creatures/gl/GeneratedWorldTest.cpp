// Creatures in a generated world: they appear by the rules where and when the rules allow, roam
// without entering solid cells and stay on the ground, and a saved world opens with them where they
// were.

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "entity/ContainerData.h"
#include "entity/Entity.h"
#include "entity/XmlHelpers.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/body/BodyMotionComponent.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/creatures/HealthComponent.h"
#include "game/generation/ContentGenerator.h"
#include "game/shell/UpdateSubsystem.h"
#include "game/subsystems/sky/SkySubsystem.h"
#include "game/subsystems/world/CreatureSpawnSubsystem.h"
#include "game/subsystems/world/EntityStorageSubsystem.h"
#include "tests/game/creatures/gl/CreatureWorld.h"
#include "tests/game/support/CreatureRules.h"
#include "tests/game/support/WorldTestSupport.h"

namespace GeneratedWorldTests
{
    using Engine::Point2;
    using Engine::Point3;
    using Engine::Vector3;

    namespace
    {
        constexpr int Magma = 92;

        class GeneratedWorldTest : public GraphicsTests::GraphicsGlTest
        {
        protected:
            void SetUp() override
            {
                GraphicsGlTest::SetUp();
                GameTests::InitializeBlocks();
                Open(R"(<World Name="World"><Entities/></World>)");
            }

            void TearDown() override
            {
                world->Dispose();
                GraphicsGlTest::TearDown();
            }

            // A world of the creature subsystems from the saved state, with its chunks around the origin
            // generated, lit and ready.
            void Open(const std::string& saved)
            {
                world = GameTests::BuildWorld(GameTests::CreatureWorldSubsystems(), "data:Worlds/Creatures",
                                              GameTests::RuleCreatureTemplates(0x1000), nullptr, saved);
                auto* terrainSubsystem = world->FindSubsystem<Game::TerrainSubsystem>(true);
                GameTests::GenerateReadyChunks(*terrainSubsystem, -3, 2);
                spawn = world->FindSubsystem<Game::CreatureSpawnSubsystem>(true);
                storage = world->FindSubsystem<Game::EntityStorageSubsystem>(true);
                sky = world->FindSubsystem<Game::SkySubsystem>(true);
                clock = world->FindSubsystem<Game::GameClockSubsystem>(true);
                update = world->FindSubsystem<Game::UpdateSubsystem>(true);
                terrainCells = terrainSubsystem->Terrain();
                SetDaylight(1.0f);
            }

            void SetDaylight(float intensity)
            {
                sky->SkyLightIntensity(intensity);
                sky->SkyLightValue(intensity < 0.1f ? 5 : 15);
            }

            // The areas whose chunks lie wholly inside the generated ones, activated as a camera at the
            // origin would.
            void ActivateAreas()
            {
                for (int x = -2; x <= 1; ++x)
                    for (int z = -2; z <= 1; ++z)
                    {
                        Game::StorageArea& area = storage->GetOrCreateArea(Point2(x, z));
                        spawn->OnChunkActivated(area);
                        area.Visited = true;
                    }
                spawn->Update(1.0f / 60.0f);
            }

            std::vector<Game::CreatureHub*> Creatures() const
            {
                std::vector<Game::CreatureHub*> list;
                for (const auto& entity : world->Entities())
                    if (auto* hub = entity->FindComponent<Game::CreatureHub>())
                        list.push_back(hub);
                return list;
            }

            // One frame of the world through its update subsystem, the clock at 60 steps a second.
            void Frame()
            {
                clock->FixedTimeStep(1.0f / 60.0f);
                clock->TimeSpeed(1.0f);
                update->Update();
            }

            GameTests::UserDataFolder userData;
            std::unique_ptr<Entities::EntityContainer> world;
            Game::CreatureSpawnSubsystem* spawn = nullptr;
            Game::EntityStorageSubsystem* storage = nullptr;
            Game::SkySubsystem* sky = nullptr;
            Game::GameClockSubsystem* clock = nullptr;
            Game::UpdateSubsystem* update = nullptr;
            Game::Terrain* terrainCells = nullptr;
        };
    } // namespace

    TEST_F(GeneratedWorldTest, CreaturesSpawnByTheRulesRoamOnTheGroundAndAreSavedWhereTheyStand)
    {
        spawn->Random().Seed(11);
        ActivateAreas();
        std::vector<Game::CreatureHub*> day = Creatures();
        ASSERT_GE(day.size(), 3u) << "the first spawns of 16 areas made almost nothing";
        for (Game::CreatureHub* hub : day)
        {
            EXPECT_FALSE(hub->StateFlag());
            EXPECT_TRUE(GameTests::PlacedByItsRules(*spawn, *hub)) << hub->Entity()->Values().Template()->Name();
        }

        // At night the areas' second activation brings the constant creatures only.
        SetDaylight(0.05f);
        ActivateAreas();
        std::vector<Game::CreatureHub*> all = Creatures();
        for (Game::CreatureHub* hub : all)
            if (hub->StateFlag())
            {
                EXPECT_TRUE(GameTests::PlacedByItsRules(*spawn, *hub))
                    << "night " << hub->Entity()->Values().Template()->Name();
            }
        SetDaylight(1.0f);

        // Twenty seconds of roaming: never inside a solid cell; the land creatures stand on the ground.
        // No swimmer was put into the hot fluid of an underground pool, where it would burn.
        std::vector<std::shared_ptr<Entities::Entity>> roaming;
        for (Game::CreatureHub* hub : all)
        {
            Vector3 p = hub->Body()->Position();
            EXPECT_NE(terrainCells->ReadCellContent(Game::Terrain::ToCell(p.X), Game::Terrain::ToCell(p.Y - 1.1f),
                                                    Game::Terrain::ToCell(p.Z)),
                      Magma)
                << hub->Entity()->Values().Template()->Name();
            roaming.push_back(hub->Entity()->shared_from_this());
        }
        std::map<Entities::Entity*, Vector3> starts;
        for (const auto& entity : roaming)
            starts[entity.get()] = entity->FindComponent<Game::BodyComponent>(true)->Position();
        std::map<Entities::Entity*, int> grounded;
        for (int frame = 0; frame < 60 * 20; ++frame)
        {
            Frame();
            for (const auto& entity : roaming)
            {
                if (!entity->IsAddedToContainer())
                    continue;
                auto* body = entity->FindComponent<Game::BodyComponent>(true);
                ASSERT_FALSE(GameTests::EntersSolidCells(*body, *terrainCells)) << entity->Values().Template()->Name();
                if (frame >= 60 * 19 && (body->StandingOnValue() || body->ImmersionFactor() > 0.0f))
                    ++grounded[entity.get()];
            }
        }
        int land = 0, moved = 0, gone = 0;
        for (const auto& entity : roaming)
        {
            if (!entity->IsAddedToContainer())
            {
                // The world's hazards may take one (a cat once walked into a magma pool at the surface);
                // being crushed inside blocks or leaving the world is a fault of the motion.
                ++gone;
                const std::string& cause = entity->FindComponent<Game::HealthComponent>(true)->DeathCause();
                EXPECT_NE(cause, Game::HealthComponent::StuckCause) << entity->Values().Template()->Name();
                EXPECT_NE(cause, Game::HealthComponent::HeightCause) << entity->Values().Template()->Name();
                continue;
            }
            auto* hub = entity->FindComponent<Game::CreatureHub>(true);
            EXPECT_GT(grounded[entity.get()], 0) << entity->Values().Template()->Name() << " is in the air";
            if (hub->BodyMotion()->WalkSpeed() > 0.0f)
            {
                ++land;
                moved += Vector3::Distance(starts[entity.get()], hub->Body()->Position()) > 1.0f ? 1 : 0;
            }
        }
        EXPECT_LE(gone, std::max(1, static_cast<int>(roaming.size()) / 4))
            << gone << " of " << roaming.size() << " died";
        EXPECT_GE(moved * 4, land * 3) << moved << " of " << land << " land creatures moved";

        // Saved and opened again: every creature where it stood.
        std::map<std::string, std::vector<Vector3>> before;
        for (Game::CreatureHub* hub : Creatures())
            before[hub->Entity()->Values().Template()->Name()].push_back(hub->Body()->Position());
        pugi::xml_document document;
        pugi::xml_node root = document.append_child("World");
        world->Save().Save(root);
        std::string saved = Entities::XmlHelpers::SaveXmlToString(root, true);
        world->Dispose();
        Open(saved);
        std::map<std::string, std::vector<Vector3>> after;
        for (Game::CreatureHub* hub : Creatures())
            after[hub->Entity()->Values().Template()->Name()].push_back(hub->Body()->Position());
        ASSERT_EQ(after.size(), before.size());
        for (const auto& [name, positions] : before)
        {
            ASSERT_EQ(after[name].size(), positions.size()) << name;
            for (std::size_t i = 0; i < positions.size(); ++i)
                EXPECT_LT(Vector3::Distance(after[name][i], positions[i]), 1e-3f) << name;
        }
    }
} // namespace GeneratedWorldTests
