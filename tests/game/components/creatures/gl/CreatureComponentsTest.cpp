// A creature's hub, health and body motion in a whole test world: injuries and their statistics,
// the harm of the surroundings, death and the removal of the remains, and walking, turning,
// jumping and flying on real terrain.

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Exceptions.h"
#include "entity/EntityIdIndex.h"
#include "entity/EntityTypes.h"
#include "entity/ValueTree.h"
#include "game/components/body/BodyMotionComponent.h"
#include "game/components/creatures/BurningComponent.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/creatures/HealthComponent.h"
#include "game/components/creatures/SpawnComponent.h"
#include "game/components/models/CreatureModelComponent.h"
#include "game/components/player/MinerComponent.h"
#include "game/components/player/PlayerComponent.h"
#include "game/components/player/PlayerInputComponent.h"
#include "game/shell/SettingsManager.h"
#include "game/subsystems/particles/CreatureDeathParticleSystem.h"
#include "game/subsystems/particles/FloatingTextParticleSystem.h"
#include "game/subsystems/particles/ParticleSubsystem.h"
#include "game/subsystems/world/DroppedItemSubsystem.h"
#include "game/subsystems/world/NoiseSubsystem.h"
#include "game/subsystems/world/PlayerData.h"
#include "game/subsystems/world/PlayerStatisticsStore.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/worlds/WorldSettings.h"
#include "tests/game/components/BodyTestWorld.h"
#include "tests/game/support/CreatureTemplate.h"

namespace CreatureComponentsTests
{
    using Engine::Vector2;
    using Engine::Vector3;

    namespace
    {
        constexpr int Magma = 92;

        // Holds the creatures and drives them by hand: AddCreature puts them into the world and
        // Tick runs their components, so a test decides exactly how much time passes and can also
        // call a single component's update.
        class CreatureComponentsTest : public GameTests::BodyWorldTest
        {
        protected:
            // Each template has its own range of ids, 16 apart, and a new one needs a free range.
            // A hero has the player's hub but no miner, interface or input, so tests can give it
            // orders directly; the player template has all three. A remains lifetime of 0 makes
            // the ghost's remains stay.
            std::string MoreTemplates() const override
            {
                return GameTests::CreatureTemplate("Beast", 0x500) +
                       GameTests::CreatureTemplate("Hero", 0x510, "Game::PlayerComponent") +
                       GameTests::CreatureTemplate("Fish", 0x520, "Game::CreatureHub",
                                                   {{"RespirationKind", "1"}, {"SuffersOutOfWater", "true"}}) +
                       GameTests::CreatureTemplate("Ghost", 0x530, "Game::CreatureHub", {{"RemainsLifetime", "0"}}) +
                       GameTests::CreatureTemplate(
                           "Player", 0x540, "Game::PlayerComponent", {},
                           {"Game::MinerComponent", "Game::PlayerGuiComponent", "Game::PlayerInputComponent"});
            }

            void SetUp() override
            {
                BodyWorldTest::SetUp();
                worldInfo = world->FindSubsystem<Game::WorldInfoSubsystem>(true);
            }

            // A creature of the template added to the world at the position, looking along -Z; a player
            // gets a record of its own.
            Game::CreatureHub& AddCreature(const std::string& templateName, const Vector3& position)
            {
                // Position and player record are set before the entity joins the world, so it is
                // complete when its components start there. The returned reference stays good even
                // after the creature leaves the world, because the fixture's list keeps the entity
                // alive.
                auto entity = GameTests::CreateEntity(*world, templateName);
                auto* hub = entity->FindComponent<Game::CreatureHub>(true);
                hub->Body()->Position(position);
                if (auto* player = dynamic_cast<Game::PlayerComponent*>(hub))
                {
                    // The player is given a bare pointer, so the record has to be held by the
                    // fixture. Indices start at 1, in the order in which players are added.
                    records.push_back(std::make_shared<Game::PlayerData>(*world));
                    records.back()->PlayerIndex(static_cast<int>(records.size()));
                    player->PlayerData(records.back().get());
                }
                world->AddEntity(entity);
                entities.push_back(entity);
                return *hub;
            }

            // One game step: the clock, the world's time, then every updatable component of the test's
            // entities in update order. With a record given, the players' input components do not read
            // devices: the record is their input of the step.
            void Tick(float dt = 1.0f / 60.0f, const Game::PlayerInput* record = nullptr)
            {
                // The order matters: the clock first, then the world's time taken from it, then
                // the components that read both. The fixed step makes each frame exactly dt long,
                // whatever the real time.
                clock->FixedTimeStep(dt);
                clock->TimeSpeed(1.0f);
                clock->Update();
                worldInfo->Update(dt);
                // The list is complete before the first update runs, so a creature that leaves the
                // world during the step does not disturb the loop over the entities. Removed
                // creatures are passed over in the next step.
                std::vector<Game::Updatable*> updatables;
                for (auto& entity : entities)
                    if (entity->IsAddedToContainer())
                        for (Game::Updatable* updatable : entity->FindComponents<Game::Updatable>())
                        {
                            // With a record the input component is given its values here, before
                            // any component runs, and its own update is left out, which would
                            // otherwise replace them with what the devices say.
                            if (auto* input = dynamic_cast<Game::PlayerInputComponent*>(updatable); input && record)
                                input->Input(*record);
                            else
                                updatables.push_back(updatable);
                        }
                // Stable, so components with the same update order run in the order of their
                // creatures and give the same result in each run.
                std::stable_sort(updatables.begin(), updatables.end(),
                                 [](auto* a, auto* b) { return a->UpdateOrder() < b->UpdateOrder(); });
                for (Game::Updatable* updatable : updatables)
                    updatable->Update(dt);
            }

            // At the default length 60 steps are one second, which the counts in the tests below
            // build on.
            void Ticks(int n, float dt = 1.0f / 60.0f)
            {
                for (int i = 0; i < n; ++i)
                    Tick(dt);
            }

            // Steps until the clock passes a whole second, so that the once-a-second tests fire once.
            void TickOverSecond()
            {
                // The step comes before the question, so a second call moves on to the next second
                // instead of ending at once. When the loop ends, the components have already run
                // in the step that passed the second.
                do
                    Tick();
                while (!clock->PeriodicGameTimeEvent(1.0, 0.0));
            }

            Game::WorldInfoSubsystem* worldInfo = nullptr;
            // Owns the player records for as long as the fixture lives.
            std::vector<std::shared_ptr<Game::PlayerData>> records;
        };

        int Count(const Game::DroppedItemSubsystem& items, int value)
        {
            int n = 0;
            for (const auto& item : items.DroppedItems())
                n += item->Value == value ? 1 : 0;
            return n;
        }
    } // namespace

    // A category must have exactly one bit set: 3 has two, 0 has none and -4 has many in two's
    // complement. Phrases are split at commas and empty parts do not count, so ",," is as bad as
    // an empty text.
    TEST_F(CreatureComponentsTest, TheHubNeedsOnePhraseAndACategoryOfOneBit)
    {
        struct Case
        {
            const char* category;
            const char* phrases;
            bool loads;
        };
        std::vector<Case> cases{{"1", "a", true},  {"2", "a,b", true}, {"4", "a", true},  {"8", "a", true},
                                {"16", "a", true}, {"0", "a", false},  {"3", "a", false}, {"-4", "a", false},
                                {"1", "", false},  {"1", ",,", false}};
        std::string templates;
        // Each case gets its own name and its own range of 16 ids, so that the templates can live
        // together in one world.
        for (size_t i = 0; i < cases.size(); ++i)
            templates += GameTests::CreatureTemplate("C" + std::to_string(i), 0x600 + 16 * static_cast<int>(i),
                                                     "Game::CreatureHub",
                                                     {{"Category", cases[i].category}, {"Phrases", cases[i].phrases}});
        // The templates are known only now, so the world made by the set-up gives way to a new
        // one. Tick must not be used after this, since worldInfo was looked up in the world just
        // disposed of.
        world->Dispose();
        world = GameTests::BuildWorld(GameTests::AllWorldSubsystems(), "data:Worlds/Test", templates);
        for (size_t i = 0; i < cases.size(); ++i)
        {
            SCOPED_TRACE(i);
            if (cases[i].loads)
            {
                auto entity = GameTests::CreateEntity(*world, "C" + std::to_string(i));
                EXPECT_EQ(entity->FindComponent<Game::CreatureHub>(true)->Category(), std::stoi(cases[i].category));
            }
            else
                EXPECT_THROW(GameTests::CreateEntity(*world, "C" + std::to_string(i)), Engine::Exception);
        }
    }

    TEST_F(CreatureComponentsTest, OnlyAPlayerHasStatisticsAndAlwaysTheSameRecord)
    {
        Game::CreatureHub& beast = AddCreature("Beast", Vector3(0.5f, 5.0f, 0.5f));
        Game::CreatureHub& hero = AddCreature("Hero", Vector3(3.5f, 5.0f, 0.5f));
        EXPECT_EQ(beast.GetPlayerStatistics(), nullptr);
        ASSERT_NE(hero.GetPlayerStatistics(), nullptr);
        // The address is compared, not the content: repeated calls must lead to one record, the
        // one the world's store keeps for player 1.
        EXPECT_EQ(hero.GetPlayerStatistics(), hero.GetPlayerStatistics());
        EXPECT_EQ(hero.GetPlayerStatistics(),
                  &world->FindSubsystem<Game::PlayerStatisticsStore>(true)->GetPlayerStatistics(1));
        EXPECT_EQ(beast.Phrases(), (std::vector<std::string>{"pushed", "tripped"}));
    }

    TEST_F(CreatureComponentsTest, InjuriesThatCountAndInjuriesThatDoNot)
    {
        Game::CreatureHub& hero = AddCreature("Hero", Vector3(0.5f, 5.0f, 0.5f));
        Game::CreatureHub& beast = AddCreature("Beast", Vector3(3.5f, 5.0f, 0.5f));
        Game::HealthComponent& health = *hero.Health();
        int events = 0;
        // Any attacker but the beast adds 100, so the totals below prove both the number of calls
        // and who was named.
        health.AttackedBy.Add([&](Game::CreatureHub* attacker) { events += attacker == &beast ? 1 : 100; });
        // These amounts do nothing even with the immunity overridden. An undefined amount passes
        // neither a test for above zero nor one for below, so it needs care in any change to the
        // condition.
        for (float amount : {0.0f, -0.5f, std::numeric_limits<float>::quiet_NaN()})
            health.Injure(amount, &beast, true, "nothing");
        EXPECT_EQ(health.Health(), 1.0f);
        EXPECT_EQ(events, 0);

        // Setting the health directly is no injury: the half taken here does not show up in the
        // health lost below.
        health.Health(0.5f);
        health.Injure(0.3f, &beast, false, "pushed");
        Game::PlayerStatistics& statistics = *hero.GetPlayerStatistics();
        EXPECT_FLOAT_EQ(health.Health(), 0.2f);
        // The first blow counts as an attack; the injury without an attacker that follows leaves
        // this count and the event untouched.
        EXPECT_EQ(statistics.TimesAttacked, 1);
        EXPECT_EQ(events, 1);
        // Health lost counts only what there was to lose.
        health.Injure(0.7f, nullptr, false, "Fell to death");
        EXPECT_EQ(health.Health(), 0.0f);
        // 0.3 from the first injury plus the 0.2 that was left, not the full 0.7 of the second.
        EXPECT_NEAR(statistics.HealthLost, 0.5, 1e-6);
        EXPECT_EQ(health.DeathCause(), "Fell to death");
        ASSERT_EQ(statistics.DeathRecords().size(), 1u);
        EXPECT_EQ(statistics.DeathRecords()[0].Cause, "Fell to death");
        EXPECT_EQ(statistics.DeathRecords()[0].Location, hero.Body()->Position());
        // The dead only hear about attackers.
        health.Injure(0.5f, &beast, false, "pushed");
        // The event still comes for a dead creature, while the statistics and the death records
        // stay as they were at the death.
        EXPECT_EQ(events, 2);
        EXPECT_EQ(statistics.TimesAttacked, 1);
        EXPECT_EQ(statistics.DeathRecords().size(), 1u);
        // Healing works within 0..1, and on the dead too.
        health.Heal(0.25f);
        // A negative healing is ignored, so it cannot be used to harm; a too large one stops at 1.
        health.Heal(-1.0f);
        EXPECT_EQ(health.Health(), 0.25f);
        health.Heal(5.0f);
        EXPECT_EQ(health.Health(), 1.0f);
    }

    // The immunity follows from the game mode and from being a player: the beast in the same world
    // stays open to harm.
    TEST_F(CreatureComponentsTest, APlayerInTheCreativeModeIsHurtOnlyByWhatOverridesImmunity)
    {
        worldInfo->WorldSettings->GameMode = Game::GameMode::Creative;
        Game::CreatureHub& hero = AddCreature("Hero", Vector3(0.5f, 5.0f, 0.5f));
        Game::CreatureHub& beast = AddCreature("Beast", Vector3(3.5f, 5.0f, 0.5f));
        EXPECT_TRUE(hero.Health()->DamageImmune());
        EXPECT_FALSE(beast.Health()->DamageImmune());
        int events = 0;
        hero.Health()->AttackedBy.Add([&](Game::CreatureHub*) { ++events; });
        hero.Health()->Injure(0.5f, &beast, false, "pushed");
        EXPECT_EQ(hero.Health()->Health(), 1.0f);
        // A blow that the immunity holds off is not announced either, so listeners do not see an
        // attack.
        EXPECT_EQ(events, 0);
        // Stuck deep in the granite: that harm overrides the immunity.
        hero.Body()->Position(Vector3(0.5f, 1.0f, 0.5f));
        // One and a half seconds inside the rock, long enough for the body's time stuck to turn
        // into harm.
        Ticks(90);
        EXPECT_LT(hero.Health()->Health(), 1.0f);
        EXPECT_EQ(hero.Health()->RedFlash() > 0.0f, true);
    }

    TEST_F(CreatureComponentsTest, AKillByAPlayerCountsAndLeavesItemsForTheKiller)
    {
        Game::CreatureHub& hero = AddCreature("Hero", Vector3(0.5f, 5.0f, 0.5f));
        Game::CreatureHub& other = AddCreature("Hero", Vector3(6.5f, 5.0f, 0.5f));
        Game::CreatureHub& beast = AddCreature("Beast", Vector3(3.5f, 5.0f, 0.5f));
        Game::CreatureHub& beast2 = AddCreature("Beast", Vector3(9.5f, 5.0f, 0.5f));
        auto& items = *world->FindSubsystem<Game::DroppedItemSubsystem>(true);
        // A creature killed by another creature or by nothing leaves no reward.
        beast2.Health()->Injure(2.0f, &beast, false, "pushed");
        // Neither the beast that kills another nor a death without an attacker is a player's kill,
        // so no items may lie about before the real case.
        beast.Health()->Injure(2.0f, nullptr, false, "pushed");
        EXPECT_EQ(Count(items, Game::HealthComponent::KillRewardValue), 0);
        // A player killed by a player: the killer counts it; toughness 24 leaves 2 items flying out.
        other.Health()->Injure(2.0f, &hero, false, "pushed");
        EXPECT_EQ(hero.GetPlayerStatistics()->PlayersKilled, 1);
        // A killed player goes into the count for players and not also into the one for creatures.
        EXPECT_EQ(hero.GetPlayerStatistics()->CreaturesKilledClassA, 0);
        EXPECT_EQ(Count(items, Game::HealthComponent::KillRewardValue), 2);
        for (const auto& item : items.DroppedItems())
        {
            // No step has run since the kill, so the items still have the velocity they were
            // thrown with: 6 upwards and a varying 2.5 to 3.5 across, which is measured without Y.
            EXPECT_EQ(item->Velocity.Y, 6.0f);
            float across = Vector2(item->Velocity.X, item->Velocity.Z).Length();
            EXPECT_GE(across, 2.5f);
            EXPECT_LE(across, 3.5f);
        }
    }

    // The size of the change in speed counts, not its sign. A change of 10 does no harm, one of 13
    // costs 0.6 of the health.
    TEST_F(CreatureComponentsTest, LandingHarmsAboveTheSafeSpeedOnly)
    {
        struct Case
        {
            float speedChange;
            float expected;
        };
        for (const Case& c : {Case{10.0f, 1.0f}, Case{-10.0f, 1.0f}, Case{13.0f, 0.4f}, Case{-13.0f, 0.4f}})
        {
            SCOPED_TRACE(c.speedChange);
            Game::CreatureHub& beast = AddCreature("Beast", Vector3(0.5f, 5.0f, 0.5f));
            // The first update after loading counts the body as unsupported before it.
            beast.Body()->CollisionVelocityChange(Vector3(0.0f, c.speedChange, 0.0f));
            // Just the health component is updated, so the change in speed set by hand reaches it
            // with no step of the body in between. Each round removes its beast again, because the
            // next one is put in the same place.
            beast.Health()->Update(1.0f / 60.0f);
            EXPECT_NEAR(beast.Health()->Health(), c.expected, 1e-5f);
            (void)world->RemoveEntity(*beast.Entity(), true);
        }
    }

    TEST_F(CreatureComponentsTest, AFallFromHighHurtsAndAShortOneDoesNot)
    {
        Game::CreatureHub& high = AddCreature("Beast", Vector3(0.5f, 40.0f, 0.5f));
        Game::CreatureHub& low = AddCreature("Beast", Vector3(4.5f, 6.0f, 0.5f));
        // Four seconds, enough for the fall of 35 units; the heights are checked first, so that a
        // creature still in the air does not pass for an unharmed one.
        Ticks(240);
        EXPECT_EQ(high.Body()->Position().Y, 5.0f);
        EXPECT_EQ(low.Body()->Position().Y, 5.0f);
        EXPECT_LT(high.Health()->Health(), 0.9f);
        EXPECT_EQ(low.Health()->Health(), 1.0f);
    }

    TEST_F(CreatureComponentsTest, AnAirBreatherDrownsAndAFishDriesOut)
    {
        Game::CreatureHub& beast = AddCreature("Beast", Vector3(0.5f, 5.0f, 0.5f));
        Game::CreatureHub& fish = AddCreature("Fish", Vector3(6.5f, 5.0f, 0.5f));
        Fill(-2, 5, -2, 2, 8, 2, GameTests::Water);
        // The water surrounds the beast up to y = 9 and the eyes are placed in it by hand. The
        // fish stands outside the pool, which ends at x = 3.
        beast.CreatureModel()->EyePosition(Vector3(0.5f, 6.6f, 0.5f));
        // Breath lasts 10 s.
        Ticks(598);
        // 598 steps are 9.97 s, just short of the ten; three more make 10.02 s. The pair of checks
        // pins the length of a breath to within a few steps.
        EXPECT_GT(beast.Health()->Breath(), 0.0f);
        EXPECT_EQ(beast.Health()->Health(), 1.0f);
        Ticks(3);
        EXPECT_EQ(beast.Health()->Breath(), 0.0f);
        // Read only after the breath has run out, so the difference holds the harm of a single
        // second.
        float before = beast.Health()->Health();
        TickOverSecond();
        // The tolerance leaves room for the slow healing of 1/900, about 0.0011, in the same
        // second.
        EXPECT_NEAR(before - beast.Health()->Health(), 0.12f, 0.002f);
        // The cause is recorded with the death and not with each injury, so a living creature has
        // none.
        EXPECT_EQ(beast.Health()->DeathCause(), "");
        // The fish on dry ground lost 0.05 a second, and is out of breath too.
        EXPECT_LE(fish.Health()->Health(), 1.0f - 0.05f * 9.0f);
        // For the fish being out of water has the effect that being under it has for the beast.
        EXPECT_EQ(fish.Health()->Breath(), 0.0f);
        // Out of the water the breath is back at once.
        beast.CreatureModel()->EyePosition(Vector3(0.5f, 12.6f, 0.5f));
        // The body is still in the pool: what counts for the breath is where the eyes are.
        Tick();
        EXPECT_EQ(beast.Health()->Breath(), 1.0f);
    }

    TEST_F(CreatureComponentsTest, HighAboveTheWorldTheAirRunsOutAndBelowItHealthDoes)
    {
        Game::CreatureHub& high = AddCreature("Beast", Vector3(0.5f, 270.0f, 0.5f));
        Game::CreatureHub& low = AddCreature("Beast", Vector3(8.5f, -20.0f, 8.5f));
        high.CreatureModel()->EyePosition(Vector3(0.5f, 271.6f, 0.5f));
        Tick();
        EXPECT_LT(high.Health()->Breath(), 1.0f);
        // Below the world: 0.1 every 2 s of game time (less the slow healing).
        float start = low.Health()->Health();
        // Harm comes at every second whole second, and any four in a row hold two of them, so the
        // loss is 2 x 0.1 wherever the count starts. Four seconds of healing give back 4 / 900,
        // about 0.0044, which is within the tolerance of 0.005.
        for (int i = 0; i < 4; ++i)
            TickOverSecond();
        EXPECT_NEAR(start - low.Health()->Health(), 0.2f, 0.005f);
        EXPECT_EQ(low.Health()->HealthChange() <= 0.0f, true);
    }

    TEST_F(CreatureComponentsTest, DeathLeavesItsEffectsOnceAndTheRemainsGoLater)
    {
        Game::CreatureHub& beast = AddCreature("Beast", Vector3(0.5f, 5.0f, 0.5f));
        Game::CreatureHub& ghost = AddCreature("Ghost", Vector3(4.5f, 5.0f, 0.5f));
        auto& particles = *world->FindSubsystem<Game::ParticleSubsystem>(true);
        Tick();
        beast.Health()->Injure(2.0f, nullptr, false, "pushed");
        ghost.Health()->Injure(2.0f, nullptr, false, "pushed");
        // Two steps after the deaths: if the effects were made anew in each step a creature is
        // dead, there would be four systems instead of one for each creature.
        Tick();
        Tick();
        int deaths = 0;
        for (const auto& system : particles.ParticleSystems())
            if (auto* death = dynamic_cast<Game::CreatureDeathParticleSystem*>(system.get()))
            {
                ++deaths;
                EXPECT_EQ(death->Size(), 0.6f);
            }
        EXPECT_EQ(deaths, 2);
        // Ends the test if empty, as the value is read further down.
        ASSERT_TRUE(beast.Health()->TimeOfDeath().has_value());
        // Saved with the state of death.
        Entities::ValueTree saved;
        // Saving takes a table of entity ids, though none of the three values checked here refers
        // to another entity.
        Entities::EntityIdIndex ids;
        beast.Health()->Save(saved, ids);
        EXPECT_EQ(saved.GetValue<float>("Health"), 0.0f);
        EXPECT_EQ(saved.GetValue<std::string>("DeathCause"), "pushed");
        EXPECT_EQ(saved.GetValue<double>("TimeOfDeath"), *beast.Health()->TimeOfDeath());
        // Ten seconds of remains, then two of fading out; the ghost's remains stay.
        std::shared_ptr<Entities::Entity> beastEntity = entities[0];
        // Ten and a half seconds: the remains have had their ten and are now fading, but are still
        // in the world.
        Ticks(60 * 10 + 30);
        EXPECT_TRUE(beast.Spawn()->IsDespawning());
        EXPECT_TRUE(beastEntity->IsAddedToContainer());
        // With these two and a half seconds the fade of two is over, and the entity has left the
        // world. The test can still ask it, because it holds a pointer of its own.
        Ticks(60 * 2 + 30);
        EXPECT_FALSE(beastEntity->IsAddedToContainer());
        // A remains lifetime of 0 means without end, not gone at once.
        EXPECT_FALSE(ghost.Spawn()->IsDespawning());
        EXPECT_TRUE(entities[1]->IsAddedToContainer());
    }

    TEST_F(CreatureComponentsTest, RegenerationStaysWithinLife)
    {
        Game::CreatureHub& beast = AddCreature("Beast", Vector3(0.5f, 5.0f, 0.5f));
        Game::CreatureHub& dead = AddCreature("Beast", Vector3(4.5f, 5.0f, 0.5f));
        Tick();
        // Two seconds of healing bring about 0.0022, more than the 0.0001 that is missing, so the
        // health would pass 1 without a limit.
        beast.Health()->Health(0.9999f);
        dead.Health()->Health(0.0f);
        Ticks(120);
        EXPECT_EQ(beast.Health()->Health(), 1.0f);
        // Healing over time leaves the dead alone, although a direct call to heal does not.
        EXPECT_EQ(dead.Health()->Health(), 0.0f);
        // A creature heals 1/900 a second.
        beast.Health()->Health(0.5f);
        Ticks(60);
        EXPECT_NEAR(beast.Health()->Health(), 0.5f + 1.0f / 900.0f, 1e-5f);
    }

    TEST_F(CreatureComponentsTest, OrdersAreKeptWithinTheirLimits)
    {
        Game::BodyMotionComponent& motion = *AddCreature("Beast", Vector3(0.5f, 5.0f, 0.5f)).BodyMotion();
        // The order (3, 4) has length 5 and is scaled to length 1, which keeps its direction; a
        // shorter one such as (0.3, 0.4) stays as given, so slow walking is possible.
        motion.WalkOrder(Vector2(3.0f, 4.0f));
        EXPECT_FLOAT_EQ(motion.WalkOrder()->X, 0.6f);
        EXPECT_FLOAT_EQ(motion.WalkOrder()->Y, 0.8f);
        motion.WalkOrder(Vector2(0.3f, 0.4f));
        EXPECT_EQ(*motion.WalkOrder(), Vector2(0.3f, 0.4f));
        motion.LookAngles(Vector2(3.0f, 2.0f));
        // The limits are 140 degrees to either side (2.4434612) and 82 degrees up or down
        // (1.43117).
        EXPECT_EQ(motion.LookAngles(), Vector2(2.4434612f, 1.43117f));
        motion.LookAngles(Vector2(-3.0f, -2.0f));
        EXPECT_EQ(motion.LookAngles(), Vector2(-2.4434612f, -1.43117f));
        motion.JumpOrder(7.0f);
        EXPECT_EQ(motion.JumpOrder(), 1.0f);
    }

    // One motion step from rest on granite: the velocity goes blend = 6 x acceleration x traction x dt
    // (here 0.4) of the way to the wanted one, so the wanted speed shows.
    TEST_F(CreatureComponentsTest, TheWantedWalkingSpeed)
    {
        // Orders and state for one motion step, and the velocity wanted from it. The Y of a walk
        // order is forward, which is -Z in the world for a creature that has not turned.
        struct Case
        {
            const char* name;
            Vector2 walk;
            float turn;
            float turningWalkFactor;
            float immersion;
            Vector3 expected;
        };
        // The speed of 4 times the blend of 0.4 gives 1.6. Backwards is 0.6 of that, 0.96; turning
        // on the spot with a factor of 0.4 walks forward at 0.64; backwards in water has a further
        // 0.66, which makes about 0.634.
        const float s = 4.0f * 0.4f;
        for (const Case& c : {Case{"forward", Vector2(0, 1), 0, 0, 0, Vector3(0, 0, -s)},
                              Case{"right", Vector2(1, 0), 0, 0, 0, Vector3(s, 0, 0)},
                              Case{"backwards", Vector2(0, -1), 0, 0, 0, Vector3(0, 0, 0.6f * s)},
                              Case{"turning", Vector2(0, 0), 0.5f, 0.4f, 0, Vector3(0, 0, -0.4f * s)},
                              Case{"backwards in water", Vector2(0, -1), 0, 0, 0.3f, Vector3(0, 0, 0.6f * 0.66f * s)}})
        {
            SCOPED_TRACE(c.name);
            Game::CreatureHub& beast = AddCreature("Beast", Vector3(0.5f, 5.0f, 0.5f));
            Game::BodyMotionComponent& motion = *beast.BodyMotion();
            motion.WalkSpeed(4.0f);
            // Without a turning speed the order to turn does not rotate the body, so the expected
            // direction stays along the axes while the turning walk still shows.
            motion.TurnSpeed(0.0f);
            motion.TurningWalkFactor(c.turningWalkFactor);
            // Set by hand, because no step of the body runs here that would find the ground.
            beast.Body()->StandingOnValue(GameTests::Granite);
            beast.Body()->ImmersionFactor(c.immersion);
            motion.WalkOrder(c.walk);
            motion.TurnOrder(Vector2(c.turn, 0.0f));
            motion.Update(1.0f / 60.0f);
            Vector3 v = beast.Body()->Velocity();
            EXPECT_NEAR(v.X, c.expected.X, 1e-5f);
            EXPECT_NEAR(v.Z, c.expected.Z, 1e-5f);
            // An order lasts for one update and is then cleared. Whoever steers a creature has to
            // give it again in each step, as the loops in the tests below do.
            EXPECT_FALSE(motion.WalkOrder().has_value());
            (void)world->RemoveEntity(*beast.Entity(), true);
        }
    }

    TEST_F(CreatureComponentsTest, AWalkerCrossesTheGroundTurnsAndCountsItsWay)
    {
        Game::CreatureHub& hero = AddCreature("Hero", Vector3(0.5f, 5.0f, 0.5f));
        Game::BodyMotionComponent& motion = *hero.BodyMotion();
        // Lets the body settle on the ground first, as the walk depends on what it stands on.
        Ticks(10);
        for (int i = 0; i < 120; ++i)
        {
            motion.WalkOrder(Vector2(0.0f, 1.0f));
            Tick();
        }
        // About 4 units a second along -Z, on the ground.
        Vector3 p = hero.Body()->Position();
        EXPECT_EQ(p.Y, 5.0f);
        // Two seconds at 4 would end near z = -7.5; the limit of -6 leaves room for getting up to
        // speed.
        EXPECT_LT(p.Z, -6.0f);
        EXPECT_NEAR(p.X, 0.5f, 1e-3f);
        EXPECT_NEAR(hero.Body()->Velocity().Length(), 4.0f, 0.2f);
        Game::PlayerStatistics& statistics = *hero.GetPlayerStatistics();
        // The way is straight along -Z, so the distance is simply the difference in Z from the
        // start at 0.5.
        EXPECT_NEAR(statistics.DistanceTravelled, 0.5f - p.Z, 0.2);
        EXPECT_NEAR(statistics.DistanceMovedA, statistics.DistanceTravelled, 0.2);
        EXPECT_EQ(statistics.LowestAltitude, 5.0);
        // Half a second of turning at 3 radians a second.
        for (int i = 0; i < 30; ++i)
        {
            motion.TurnOrder(Vector2(1.0f, 0.0f));
            Tick();
        }
        Vector3 forward = hero.Body()->Matrix().Forward();
        // The angle is 0 when looking along -Z and falls when turning right: 30 steps of 1/60 s at
        // 3 radians a second make -1.5.
        EXPECT_NEAR(std::atan2(-forward.X, -forward.Z), -1.5f, 1e-3f);
    }

    TEST_F(CreatureComponentsTest, JumpsRiseToTheJumpSpeedAndNoFaster)
    {
        Game::CreatureHub& beast = AddCreature("Beast", Vector3(0.5f, 5.0f, 0.5f));
        Game::BodyMotionComponent& motion = *beast.BodyMotion();
        Ticks(10);
        motion.JumpOrder(1.0f);
        Tick();
        EXPECT_GT(beast.Body()->Position().Y, 5.0f);
        // The used order moves to the last order and the order itself goes back to 0, so one order
        // gives one jump.
        EXPECT_EQ(motion.LastJumpOrder(), 1.0f);
        EXPECT_EQ(motion.JumpOrder(), 0.0f);
        float highest = 0.0f;
        for (int i = 0; i < 120; ++i)
        {
            // The peak is sought over two seconds, which also leave time to land again.
            highest = std::max(highest, beast.Body()->Position().Y);
            Tick();
        }
        // 6 units a second up against gravity, and back on the ground.
        EXPECT_GT(highest, 6.2f);
        EXPECT_LT(highest, 7.0f);
        EXPECT_EQ(beast.Body()->Position().Y, 5.0f);
        // A body rising faster than a jump is not slowed by one, even in the water.
        beast.Body()->ImmersionFactor(1.0f);
        beast.Body()->Velocity(Vector3(0.0f, 9.0f, 0.0f));
        motion.JumpOrder(1.0f);
        // Just the motion is updated, so the immersion and the speed set by hand are not changed
        // by a step of the body. A jump raises the upward speed to its own value if that is higher
        // and leaves a faster body alone.
        motion.Update(1.0f / 60.0f);
        EXPECT_EQ(beast.Body()->Velocity().Y, 9.0f);
    }

    TEST_F(CreatureComponentsTest, AStunnedCreatureIgnoresItsOrders)
    {
        Game::CreatureHub& beast = AddCreature("Beast", Vector3(0.5f, 5.0f, 0.5f));
        Game::BodyMotionComponent& motion = *beast.BodyMotion();
        Ticks(10);
        motion.StunTime(0.5f);
        // 29 steps are 0.483 s, still inside the stun of 0.5 s. The position must match exactly,
        // so not even a small drift is accepted.
        for (int i = 0; i < 29; ++i)
        {
            motion.WalkOrder(Vector2(0.0f, 1.0f));
            Tick();
        }
        EXPECT_EQ(beast.Body()->Position(), Vector3(0.5f, 5.0f, 0.5f));
        // The stun ends in the first of these steps or close to it, and the same order now moves
        // the creature.
        for (int i = 0; i < 10; ++i)
        {
            motion.WalkOrder(Vector2(0.0f, 1.0f));
            Tick();
        }
        EXPECT_LT(beast.Body()->Position().Z, 0.4f);
    }

    TEST_F(CreatureComponentsTest, CreativeFlightIsForTheCreativeModeOnly)
    {
        Game::CreatureHub& hero = AddCreature("Hero", Vector3(0.5f, 5.0f, 0.5f));
        Game::BodyMotionComponent& motion = *hero.BodyMotion();
        motion.IsCreativeFlying(true);
        // Outside the creative mode the flag can be set, but the next update clears it.
        Tick();
        EXPECT_FALSE(motion.IsCreativeFlying());

        // The mode is read while the game runs: the same hero may fly without being made anew.
        worldInfo->WorldSettings->GameMode = Game::GameMode::Creative;
        motion.IsCreativeFlying(true);
        // Flying up and forward: no gravity, no fall.
        for (int i = 0; i < 60; ++i)
        {
            motion.WalkOrder(Vector2(0.0f, 1.0f));
            motion.FlyOrder(Vector3(0.0f, 1.0f, 0.0f));
            Tick();
        }
        EXPECT_TRUE(motion.IsCreativeFlying());
        EXPECT_GT(hero.Body()->Position().Y, 8.0f);
        EXPECT_LT(hero.Body()->Position().Z, -3.0f);
        Entities::ValueTree saved;
        Entities::EntityIdIndex ids;
        motion.Save(saved, ids);
        EXPECT_TRUE(saved.GetValue<bool>("IsCreativeFlying"));
        // Hovering holds the height; crouching ends the flight.
        for (int i = 0; i < 60; ++i)
        {
            // An order to walk with zero speed is still an order, unlike giving none; it keeps the
            // flyer in its place.
            motion.WalkOrder(Vector2(0.0f, 0.0f));
            Tick();
        }
        float y = hero.Body()->Position().Y;
        motion.WalkOrder(Vector2(0.0f, 0.0f));
        Tick();
        // One step may lower the flyer a little, but by less than 0.05, so it hovers and does not
        // fall.
        EXPECT_GT(hero.Body()->Position().Y, y - 0.05f);
        hero.Body()->TargetCrouchFactor(1.0f);
        Tick();
        EXPECT_FALSE(motion.IsCreativeFlying());
    }

    TEST_F(CreatureComponentsTest, TheLookAnglesAreKeptWithTheSavedEntity)
    {
        Game::CreatureHub& beast = AddCreature("Beast", Vector3(0.5f, 5.0f, 0.5f));
        Game::BodyMotionComponent& motion = *beast.BodyMotion();
        EXPECT_EQ(motion.LookAngles(), Vector2(0.0f, 0.0f)) << "nothing saved: straight ahead";
        // Both angles lie within their limits, so what comes back can differ only through saving
        // and loading.
        motion.LookAngles(Vector2(0.4f, -1.0f));
        Entities::ValueTree saved;
        Entities::EntityIdIndex ids;
        motion.Save(saved, ids);
        // The saved values over the template's, as a world loads its entities.
        auto values = GameTests::EntityValues(*world, "Beast");
        // The saved values replace those of the template and the rest of the template stays, so a
        // value that is left out when saving falls back to the template's.
        values->GetTree("Motion").MergeFrom(saved);
        auto loaded = Entities::EntityContainer::CreateEntity(*world, values);
        EXPECT_EQ(loaded->FindComponent<Game::BodyMotionComponent>(true)->LookAngles(), Vector2(0.4f, -1.0f));
    }

    TEST_F(CreatureComponentsTest, APlayersInputWalksTurnsLooksJumpsAndCrouchWalks)
    {
        Game::CreatureHub& hero = AddCreature("Player", Vector3(0.5f, 5.0f, 0.5f));
        Game::BodyMotionComponent& motion = *hero.BodyMotion();
        Game::BodyComponent& body = *hero.Body();
        Ticks(10);
        // Forward for a second: about 4 units along -Z.
        Game::PlayerInput forward;
        // Here Z of the movement is forward, and it arrives as Y of the walk order; the body then
        // goes along -Z.
        forward.Move = Vector3(0.0f, 0.0f, 1.0f);
        for (int i = 0; i < 60; ++i)
            Tick(1.0f / 60.0f, &forward);
        EXPECT_LT(body.Position().Z, -2.5f);
        EXPECT_NEAR(body.Position().X, 0.5f, 1e-3f);
        EXPECT_EQ(motion.LastWalkOrder(), Vector2(0.0f, 1.0f));

        // Looking right turns the body; looking up raises the look, or lowers it with the look inverted.
        Game::PlayerInput look;
        look.Look = Vector2(1.0f, 0.5f);
        Vector3 before = body.Matrix().Forward();
        for (int i = 0; i < 10; ++i)
            Tick(1.0f / 60.0f, &look);
        // A dot product below 0.999 means a turn of more than about 2.6 degrees.
        EXPECT_LT(Vector3::Dot(before, body.Matrix().Forward()), 0.999f);
        EXPECT_GT(motion.LookAngles().Y, 0.0f);
        // The setting is shared by the whole program, so its value is kept and put back before the
        // check, whatever that brings.
        bool inverted = Game::SettingsManager::ControlsSwitchC();
        Game::SettingsManager::ControlsSwitchC(true);
        // The look was raised just before; from there ten inverted steps might not get below 0, so
        // it starts from the middle again.
        motion.LookAngles(Vector2(0.0f, 0.0f));
        for (int i = 0; i < 10; ++i)
            Tick(1.0f / 60.0f, &look);
        Game::SettingsManager::ControlsSwitchC(inverted);
        EXPECT_LT(motion.LookAngles().Y, 0.0f);

        // A jump lifts the body off the ground.
        Game::PlayerInput jump;
        jump.Jump = true;
        Tick(1.0f / 60.0f, &jump);
        EXPECT_EQ(motion.LastJumpOrder(), 1.0f);
        EXPECT_GT(body.Position().Y, 5.0f);
        // No record is given, so the input component runs by itself here, and the body has two
        // seconds to come down.
        Ticks(120);
        EXPECT_EQ(body.Position().Y, 5.0f);

        // Crouching, the walk comes from the crouching movement at two thirds, whatever Move says.
        body.TargetCrouchFactor(1.0f);
        Ticks(30);
        ASSERT_GT(body.CrouchFactor(), 0.0f);
        Game::PlayerInput crouched;
        // Forward is given as well, to show that it is ignored: the walk order has 0.66 on X, from
        // the crouching movement, and 0 on Y.
        crouched.Move = Vector3(0.0f, 0.0f, 1.0f);
        crouched.CrouchMove = Vector3(1.0f, 0.0f, 0.0f);
        Tick(1.0f / 60.0f, &crouched);
        // Ends the test if there is no last order, as the next lines read it.
        ASSERT_TRUE(motion.LastWalkOrder());
        EXPECT_FLOAT_EQ(motion.LastWalkOrder()->X, 0.66f);
        EXPECT_EQ(motion.LastWalkOrder()->Y, 0.0f);
    }

    TEST_F(CreatureComponentsTest, AStrikeHurtsPushesAndStunsAndNamesTheAttacker)
    {
        Game::CreatureHub& hero = AddCreature("Hero", Vector3(0.5f, 5.0f, 0.5f));
        Game::CreatureHub& beast = AddCreature("Beast", Vector3(0.5f, 5.0f, -1.5f));
        Ticks(10);
        Game::BodyComponent& target = *beast.Body();
        // Power 2.4 against a toughness of 24: a tenth of the health; equal weights push at 5.5 and stun
        // for a quarter second.
        Game::MinerComponent::StrikeBody(target, &hero, true, target.Position(), Vector3(0.0f, 0.0f, -1.0f), 2.4f);
        // The harm is power divided by toughness: 2.4 / 24 = 0.1.
        EXPECT_NEAR(beast.Health()->Health(), 0.9f, 1e-5f);
        EXPECT_EQ(beast.BodyMotion()->StunTime(), 0.25f);
        // The striking player sees the damage float up from in front of the blow.
        auto floatingTexts = [&]
        {
            // Collected anew at each call, because the pointers lead into the particle systems and
            // are good only as long as these live. The first particle of each system stands for
            // its text.
            std::vector<const Game::FloatingTextParticle*> texts;
            for (const auto& system : world->FindSubsystem<Game::ParticleSubsystem>(true)->ParticleSystems())
                if (auto* text = dynamic_cast<const Game::FloatingTextParticleSystem*>(system.get()))
                    texts.push_back(&text->Particles().front());
            return texts;
        };
        ASSERT_EQ(floatingTexts().size(), 1u);
        // The text shows the power of the blow, not the share of health it cost.
        EXPECT_EQ(floatingTexts()[0]->Text, "-2.4");
        // The text starts 0.75 from the point that was hit, along the direction of the blow.
        EXPECT_EQ(floatingTexts()[0]->Position, target.Position() + Vector3(0.0f, 0.0f, -0.75f));
        // The push is taken up with the body's next step.
        Tick();
        // The push of 5.5 is already changed a little by drag and ground in the same step, hence
        // the range.
        EXPECT_GT(target.Velocity().Length(), 4.5f);
        EXPECT_LT(target.Velocity().Length(), 6.0f);
        EXPECT_LT(target.Velocity().Z, -4.0f);

        // Not a melee blow and no power: neither harm nor push.
        Ticks(120);
        target.Velocity(Vector3(0.0f));
        // Read again right before the blow, since the beast has healed during the two seconds.
        float health = beast.Health()->Health();
        Game::MinerComponent::StrikeBody(target, nullptr, false, target.Position(), Vector3(1.0f, 0.0f, 0.0f), 0.0f);
        EXPECT_EQ(beast.Health()->Health(), health);
        Tick();
        EXPECT_EQ(target.Velocity(), Vector3(0.0f));
        // A thrown thing pushes at 2 and stuns for a fifth of a second.
        health = beast.Health()->Health();
        Game::MinerComponent::StrikeBody(target, nullptr, false, target.Position(), Vector3(1.0f, 0.0f, 0.0f), 1.2f);
        // 1.2 / 24 = 0.05, the same rule as for the melee blow; just push and stun differ.
        EXPECT_NEAR(beast.Health()->Health(), health - 0.05f, 1e-5f);
        EXPECT_NEAR(beast.BodyMotion()->StunTime(), 0.2f, 1e-6f);
        // Only a player's blows show their damage.
        EXPECT_EQ(floatingTexts().size(), 1u);
        Tick();
        EXPECT_GT(target.Velocity().Length(), 1.5f);
        EXPECT_LT(target.Velocity().Length(), 2.2f);

        // A deadly blow names the attacker by one of its phrases and its title.
        Game::MinerComponent::StrikeBody(target, &hero, true, target.Position(), Vector3(0.0f, 0.0f, -1.0f), 100.0f);
        EXPECT_EQ(beast.Health()->Health(), 0.0f);
        const std::string& cause = beast.Health()->DeathCause();
        // Either of the two phrases may be picked, so both texts are accepted. The title of the
        // attacker follows the phrase.
        EXPECT_TRUE(cause == "pushed by a Tester" || cause == "tripped by a Tester") << cause;
    }

    TEST_F(CreatureComponentsTest, PlayersStrikeEachOtherOnlyWhereTheWorldAllowsIt)
    {
        Game::CreatureHub& one = AddCreature("Hero", Vector3(0.5f, 5.0f, 0.5f));
        Game::CreatureHub& other = AddCreature("Hero", Vector3(0.5f, 5.0f, -1.5f));
        Ticks(10);
        // This entry of the flags is the one that PlayerVersusPlayer reads, as the check after it
        // confirms.
        worldInfo->WorldSettings->AdjustableFlags[3] = false;
        EXPECT_FALSE(worldInfo->WorldSettings->PlayerVersusPlayer());
        Game::MinerComponent::StrikeBody(*other.Body(), &one, true, other.Body()->Position(), Vector3(0, 0, -1), 2.4f);
        // The blow is dropped as a whole: no stun at once, and after a step neither harm nor push.
        EXPECT_EQ(other.BodyMotion()->StunTime(), 0.0f);
        Tick();
        EXPECT_EQ(other.Health()->Health(), 1.0f);
        EXPECT_EQ(other.Body()->Velocity(), Vector3(0.0f));
        // A creature's blow is not a player's.
        Game::MinerComponent::StrikeBody(*other.Body(), nullptr, false, other.Body()->Position(), Vector3(0, 0, -1),
                                         2.4f);
        // Without an attacker the blow counts although the flag is off. From here on no step runs,
        // so nothing heals and each blow takes exactly 0.1 more: 0.9, 0.8, 0.7.
        EXPECT_NEAR(other.Health()->Health(), 0.9f, 1e-5f);
        worldInfo->WorldSettings->AdjustableFlags[3] = true;
        Game::MinerComponent::StrikeBody(*other.Body(), &one, true, other.Body()->Position(), Vector3(0, 0, -1), 2.4f);
        EXPECT_NEAR(other.Health()->Health(), 0.8f, 1e-5f);
        // The seasons' switch has nothing to do with it.
        worldInfo->WorldSettings->AdjustableFlag = false;
        Game::MinerComponent::StrikeBody(*other.Body(), &one, true, other.Body()->Position(), Vector3(0, 0, -1), 2.4f);
        EXPECT_NEAR(other.Health()->Health(), 0.7f, 1e-5f);
        worldInfo->WorldSettings->AdjustableFlag = true;
    }

    TEST_F(CreatureComponentsTest, MagmaAndFireHurtAndTheFireSetterIsTheAttacker)
    {
        Game::CreatureHub& bather = AddCreature("Beast", Vector3(0.5f, 5.0f, 0.5f));
        Game::CreatureHub& burning = AddCreature("Beast", Vector3(8.5f, 5.0f, 8.5f));
        Game::CreatureHub& setter = AddCreature("Hero", Vector3(12.5f, 5.0f, 12.5f));
        Fill(-2, 5, -2, 2, 7, 2, Magma);
        Game::CreatureHub* attacker = nullptr;
        // Keeps the last attacker named, which for a burn is whoever lit the fire.
        burning.Health()->AttackedBy.Add([&](Game::CreatureHub* hub) { attacker = hub; });
        burning.Entity()->FindComponent<Game::BurningComponent>(true)->SetOnFire(&setter, 10.0f);
        Ticks(30);
        // In magma: 2 x immersion a second, with the tint of the heat.
        EXPECT_GT(bather.Body()->ImmersionFactor(), 0.0f);
        // Half a second at 2 x immersion would cost about the immersion itself; half of that is
        // asked for, since the body needs some steps to sink in and its immersion to be found.
        EXPECT_LT(bather.Health()->Health(), 1.0f - bather.Body()->ImmersionFactor() * 0.5f);
        EXPECT_GT(bather.Health()->RedFlash(), 0.0f);
        TickOverSecond();
        // On fire: 1 / burn resistance (5) once a second.
        EXPECT_NEAR(burning.Health()->Health(), 0.8f, 0.002f);
        EXPECT_EQ(attacker, &setter);
        // Five burns of 0.2 take a whole life except for what was healed meanwhile; the sixth
        // makes the death certain.
        for (int i = 0; i < 5; ++i)
            TickOverSecond();
        EXPECT_EQ(bather.Health()->Health(), 0.0f);
        // The magma set it on fire at its first touch check in the magma.
        EXPECT_TRUE(bather.Entity()->FindComponent<Game::BurningComponent>(true)->IsBurning());
        EXPECT_EQ(bather.Health()->DeathCause(), Game::HealthComponent::HotFluidCause);
        EXPECT_EQ(burning.Health()->DeathCause(), Game::HealthComponent::BurnCause);
        // The setter killed a creature of category 1.
        EXPECT_EQ(setter.GetPlayerStatistics()->CreaturesKilledClassA, 1);
    }

    namespace
    {
        // Hears the noises around its creature.
        class Ear : public Entities::Component, public Game::NoiseListener
        {
        public:
            // Keeps each source in the order heard, with null for a noise without a body, but the
            // loudness of the last noise alone.
            void HearNoise(Game::BodyComponent* source, const Vector3&, float loudness) override
            {
                Sources.push_back(source);
                Loudness = loudness;
            }

            std::vector<Game::BodyComponent*> Sources;
            float Loudness = 0.0f;
        };

        class CreatureNoiseTest : public CreatureComponentsTest
        {
        protected:
            // Replaces the templates of the base class instead of adding to them: there are no
            // beasts or heroes here, and the range from 0x540 is free again.
            std::string MoreTemplates() const override
            {
                // The component type has to be known before the world makes an entity that names
                // it. The static value makes the registration run once, however many tests ask for
                // the templates.
                static bool registered = []
                {
                    Entities::EntityTypes::RegisterComponent<Ear>("CreatureTests::Ear");
                    return true;
                }();
                (void)registered;
                return GameTests::CreatureTemplate("Listener", 0x540, "Game::CreatureHub", {}, {"CreatureTests::Ear"}) +
                       GameTests::CreatureTemplate("Jumper", 0x550);
            }
        };
    } // namespace

    TEST_F(CreatureNoiseTest, AJumpIsHeardWithinTenCells)
    {
        Game::CreatureHub& jumper = AddCreature("Jumper", Vector3(0.5f, 5.0f, 0.5f));
        Ear& near = *AddCreature("Listener", Vector3(8.5f, 5.0f, 0.5f)).Entity()->FindComponent<Ear>(true);
        Ear& far = *AddCreature("Listener", Vector3(0.5f, 5.0f, 11.5f)).Entity()->FindComponent<Ear>(true);
        Ticks(10);
        // Nothing was heard while the creatures settled, so the one noise below must come from the
        // jump.
        EXPECT_TRUE(near.Sources.empty());
        jumper.BodyMotion()->JumpOrder(1.0f);
        Tick();
        // The near listener is 8 cells away and the far one 11, on either side of the ten cells
        // that a jump carries.
        ASSERT_EQ(near.Sources.size(), 1u);
        EXPECT_EQ(near.Sources[0], jumper.Body());
        EXPECT_EQ(near.Loudness, 0.25f);
        EXPECT_TRUE(far.Sources.empty());
    }

    TEST_F(CreatureNoiseTest, ANoiseReachesTheListenersStrictlyWithinItsRangeInEveryDirectionButNotItsSource)
    {
        Game::CreatureHub& maker = AddCreature("Listener", Vector3(0.5f, 5.0f, 0.5f));
        Ear& own = *maker.Entity()->FindComponent<Ear>(true);
        auto* noise = world->FindSubsystem<Game::NoiseSubsystem>(true);
        const Vector3 origin = maker.Body()->Position();
        struct Case
        {
            const char* Where;
            Vector3 Offset;
            float Range;
            bool Heard;
        };
        // The distance is measured in space, not across the ground: (1, 8, 0) is about 8.06 away
        // and out of a range of 6, (1, 4, 0) is about 4.12 away and inside it. A distance equal to
        // the range is already too far.
        const Case cases[] = {
            {"just inside the range", Vector3(5.9f, 0, 0), 6.0f, true},
            {"exactly at the range", Vector3(6.0f, 0, 0), 6.0f, false},
            {"above, within the range across the ground", Vector3(1.0f, 8.0f, 0), 6.0f, false},
            {"above, within the range", Vector3(1.0f, 4.0f, 0), 6.0f, true},
            {"beside the maker, range 0", Vector3(0.5f, 0, 0), 0.0f, false},
        };
        for (const Case& c : cases)
        {
            // Each case adds a fresh listener with no noises heard. Those of earlier cases stay
            // and may hear later noises, so an ear is checked right after its own case.
            Game::CreatureHub& listener = AddCreature("Listener", origin + c.Offset);
            Ear& ear = *listener.Entity()->FindComponent<Ear>(true);
            noise->MakeNoise(maker.Body(), origin, 0.5f, c.Range);
            EXPECT_EQ(ear.Sources.size(), c.Heard ? 1u : 0u) << c.Where;
            if (c.Heard && !ear.Sources.empty())
            {
                EXPECT_EQ(ear.Sources[0], maker.Body()) << c.Where;
                EXPECT_EQ(ear.Loudness, 0.5f) << c.Where;
            }
        }
        EXPECT_TRUE(own.Sources.empty()) << "a body never hears its own noise";
        // A noise of a place is heard with no source.
        Ear& placed = *AddCreature("Listener", origin + Vector3(2, 0, 0)).Entity()->FindComponent<Ear>(true);
        noise->MakeNoise(origin, 1.0f, 3.0f);
        ASSERT_EQ(placed.Sources.size(), 1u);
        EXPECT_EQ(placed.Sources[0], nullptr);
        // The maker stands at the very place of this noise. It hears it because no source is
        // named, so what kept it from hearing before was being the source and not its distance.
        EXPECT_EQ(own.Sources.size(), 1u) << "the maker hears a noise of the place";
    }

    TEST_F(CreatureComponentsTest, TheModelFadesInAfterTheSpawnAndOutUntilTheRemoval)
    {
        Game::CreatureHub& beast = AddCreature("Beast", Vector3(0.5f, 5.0f, 0.5f));
        Game::SpawnComponent& spawn = *beast.Spawn();
        // A new entity appears now and fades in over two seconds.
        EXPECT_EQ(spawn.SpawnTime(), worldInfo->TotalGameTime());
        EXPECT_EQ(beast.CreatureModel()->Opacity(), 0.0f);
        Ticks(60);
        // One second of the two makes half the opacity; with the 90 steps after it the fade is
        // over and stops at 1.
        EXPECT_NEAR(beast.CreatureModel()->Opacity(), 0.5f, 0.01f);
        Ticks(90);
        EXPECT_EQ(beast.CreatureModel()->Opacity(), 1.0f);
        spawn.SpawnDuration(0.0f);
        // A duration of 0 at the very moment of the spawn would be 0 divided by 0 in a plain
        // ratio; the result has to be fully visible.
        spawn.SpawnTime(worldInfo->TotalGameTime());
        EXPECT_EQ(spawn.Opacity(), 1.0f) << "no fade-in: there at once";

        // Despawning fades out over the despawn duration; the removal comes with opacity 0.
        spawn.Despawn();
        double started = *spawn.DespawnTime();
        Ticks(30);
        // A second call during the fade must not start it again, or a creature told to go in each
        // step would never leave. After half a second of two the opacity is 0.75.
        spawn.Despawn();
        EXPECT_EQ(*spawn.DespawnTime(), started) << "the first start holds";
        EXPECT_NEAR(spawn.Opacity(), 0.75f, 0.01f);
        std::shared_ptr<Entities::Entity> entity = entities[0];
        // While the creature is in the world it is at least faintly visible, so it does not linger
        // unseen and does not vanish before the fade ends.
        while (entity->IsAddedToContainer())
        {
            EXPECT_GT(spawn.Opacity(), 0.0f);
            Tick();
        }
        EXPECT_EQ(spawn.Opacity(), 0.0f);
        // The same border as for the spawn, the other way round: no duration means fully gone.
        spawn.DespawnDuration(0.0f);
        EXPECT_EQ(spawn.Opacity(), 0.0f) << "no fade-out: gone at once";
    }
} // namespace CreatureComponentsTests
