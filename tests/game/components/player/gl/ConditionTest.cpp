// The player's condition in a whole world with the shipped player: the course of a food sickness
// (vomiting, its damage and nausea), of a flu (caught from the cold, its fits, faster in warmth),
// and the level with the factors it and the condition give the player.

#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/core/Exceptions.h"
#include "entity/EntityIdIndex.h"
#include "entity/ValueTree.h"
#include "game/blocks/BlockRegistry.h"
#include "game/components/creatures/BurningComponent.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/creatures/HealthComponent.h"
#include "game/components/creatures/LootComponent.h"
#include "game/components/creatures/StorableComponent.h"
#include "game/components/player/TextParameterComponent.h"
#include "game/subsystems/particles/FlameParticleSystem.h"
#include "game/subsystems/particles/EmitterParticleSystems.h"
#include "game/subsystems/particles/ParticleSubsystem.h"
#include "game/subsystems/particles/SmokeBurstParticleSystem.h"
#include "game/subsystems/particles/SmokeParticleSystems.h"
#include "game/subsystems/world/DroppedItemSubsystem.h"
#include "game/subsystems/world/EntityStorageSubsystem.h"
#include "tests/game/components/player/gl/SurvivalWorld.h"

namespace ConditionTests
{
    using Engine::Vector3;

    namespace
    {
        // Adds nothing to the world fixture; it only gives these tests a suite name of their own.
        class ConditionTest : public GameTests::SurvivalWorldTest
        {
        };
    } // namespace

    TEST_F(ConditionTest, ASicknessVomitsHurtsLaterAndRunsOutAfterFifteenMinutes)
    {
        sickness->StartSickness();
        EXPECT_FLOAT_EQ(sickness->SicknessTime(), 900.0f);
        EXPECT_EQ(Statistics().Sicknesses, 1);
        // Puts the sickness part of the way through, so that a restart at 900 can be told from one
        // that was ignored or one that added to the time left.
        sickness->SicknessTime(500.0f);
        sickness->StartSickness();
        EXPECT_FLOAT_EQ(sickness->SicknessTime(), 900.0f) << "restarts at full length";
        EXPECT_EQ(Statistics().Sicknesses, 1) << "without counting again";

        // The first 3 s tick vomits: the jet runs, the nausea builds for 4 - 2 h seconds, and 0.75 s
        // later the player loses min(h - 0.075, 0.1).
        health->Health(1.0f);
        int frames = 0;
        // LastVomitTime has no value until the first vomit. The limit of 400 frames, about 6.7
        // seconds, leaves room for two ticks of 3 seconds and ends the loop if none comes.
        while (!sickness->LastVomitTime() && frames++ < 400)
            Frame(1.0f / 60.0f, sickness);
        // An assertion and not an expectation, because the value is dereferenced further down.
        ASSERT_TRUE(sickness->LastVomitTime().has_value());
        EXPECT_TRUE(sickness->IsVomiting());
        EXPECT_EQ(Statistics().Vomitings, 1);
        // The jet is one of the world's particle systems, thrown forward from the eyes.
        Game::JetParticleSystem* jet = nullptr;
        // The jet is looked up by its type among the world's systems, which shows that it was
        // really added there.
        for (const auto& system : world->FindSubsystem<Game::ParticleSubsystem>(true)->ParticleSystems())
            if (auto* found = dynamic_cast<Game::JetParticleSystem*>(system.get()))
                jet = found;
        ASSERT_NE(jet, nullptr);
        EXPECT_NEAR(jet->Direction.Length(), 1.0f, 1e-4f);
        // At full health h is 1, so the nausea is set to 4 - 2 = 2 seconds, and the same frame
        // already takes its 1/60 off.
        EXPECT_NEAR(sickness->NauseaTime(), 2.0f - 1.0f / 60.0f, 1e-4f) << "4 - 2 h, less the frame";
        // One second is enough to pass the delay of 0.75. At health 1 the loss is min(0.925, 0.1)
        // = 0.1, which leaves 0.9.
        for (int i = 0; i < 60; ++i)
            Frame(1.0f / 60.0f, sickness);
        EXPECT_NEAR(health->Health(), 0.9f, 1e-5f);
        EXPECT_GT(overlays->GreenVignette(), 0.0f) << "the nausea greens the view";

        // Damage by health, and no injury at all near death.
        struct Case
        {
            float Health;
            float Damage;
            float Nausea;
        };
        // The rows follow the two formulas above. At 0.5 the loss is capped at 0.1; at 0.1 it is
        // 0.1 - 0.075 = 0.025; at 0.05 it would be negative and counts as none. The nausea grows
        // as health falls, 4 - 2 * 0.1 = 3.8 for example.
        const Case cases[] = {{1.0f, 0.1f, 2.0f}, {0.5f, 0.1f, 3.0f}, {0.1f, 0.025f, 3.8f}, {0.05f, 0.0f, 3.9f}};
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.Health);
            health->Health(c.Health);
            // Called directly, this does not wait for the tick. The nausea is read before any
            // frame runs, so nothing has been taken off it, and it equals the new length exactly
            // although some of the last one was left: the two do not add up.
            sickness->Vomit();
            EXPECT_NEAR(sickness->NauseaTime(), c.Nausea, 1e-5f);
            // Fifty frames are about 0.83 seconds, just past the 0.75 at which the injury falls
            // due.
            for (int i = 0; i < 50; ++i)
                Frame(1.0f / 60.0f, sickness);
            EXPECT_NEAR(health->Health(), c.Health - c.Damage, 1e-5f);
        }

        // Asleep, the player never vomits, yet the sickness runs out.
        health->Health(1.0f);
        sleep->StartSleep(false);
        double lastVomit = *sickness->LastVomitTime();
        // 950 seconds outlast even a full sickness of 900, and would hold hundreds of ticks of 3
        // seconds. The time of the last vomit must not move in all of them.
        for (int i = 0; i < 950; ++i)
            Frame(1.0f, sickness);
        EXPECT_EQ(*sickness->LastVomitTime(), lastVomit);
        EXPECT_FALSE(sickness->IsSick());
    }

    TEST_F(ConditionTest, TheCreativeModeOrHardshipsOffClearASavedSicknessAndFlu)
    {
        // The two passes test two separate causes. In the first the mode is creative and the flag
        // is on; in the second the mode is normal and the flag is off.
        for (int mode : {0, 1})
        {
            SCOPED_TRACE(mode);
            settings->GameMode = mode == 0 ? Game::GameMode::Creative : Game::GameMode::Normal;
            settings->AdjustableFlags[0] = mode != 1;
            // Set anew in each pass, since the pass before has brought all three to zero.
            sickness->SicknessTime(500.0f);
            flu->FluTime(300.0f);
            flu->ChillTime(50.0f);
            // A single frame must clear them at once. Running down at the usual pace would take
            // only a sixtieth of a second or so off each.
            Frame(1.0f / 60.0f, sickness, flu);
            EXPECT_EQ(sickness->SicknessTime(), 0.0f);
            EXPECT_EQ(flu->FluTime(), 0.0f);
            EXPECT_EQ(flu->ChillTime(), 0.0f);
        }
    }

    TEST_F(ConditionTest, AFluPassesFasterInWarmthAndItsFitsCostHealthByHowMuchIsLeft)
    {
        struct Case
        {
            float Temperature;
            float Seconds;
        };
        // Each case starts with 900 seconds of flu, so the expected times give the pace: double at
        // 20 degrees, one and a half times at 14, the plain rate at 10 and half at 5, where 900
        // seconds last 1800.
        const Case cases[] = {{20.0f, 450.0f}, {14.0f, 600.0f}, {10.0f, 900.0f}, {5.0f, 1800.0f}};
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.Temperature);
            flu->FluTime(900.0f);
            vitals->Temperature(c.Temperature);
            sleep->StartSleep(false);
            float t = 0.0f;
            // The limit of 4000 is more than twice the longest expected time and stops the loop if
            // the flu does not pass.
            while (flu->HasFlu() && t < 4000.0f)
            {
                Frame(0.5f, flu);
                t += 0.5f;
            }
            // Ends the sleep before the next case starts one, and after the last case leaves the
            // player awake for the fit below.
            sleep->WakeUp();
            // The tolerance is one step of the loop, since the end can only be noticed on a
            // multiple of half a second.
            EXPECT_NEAR(t, c.Seconds, 0.5f);
        }
        // The three points fit min(h - 0.175, 0.1): 0.2 gives 0.025 and 0.5 gives the cap. At 0.15
        // the function returns a negative number, so a caller must not take the result for an
        // injury without looking at its sign.
        for (auto [h, damage] : {std::pair{0.2f, 0.025f}, {0.15f, -0.025f}, {0.5f, 0.1f}})
            EXPECT_NEAR(Game::FluComponent::FitDamage(h), damage, 1e-6f) << h;

        // A fit at full health darkens the view and costs 0.1 after 0.75 s.
        vitals->Temperature(12.0f);
        health->Health(1.0f);
        flu->CatchFlu();
        EXPECT_EQ(Statistics().FlusCaught, 1);
        // Caught again while ill, the flu must not add to the count.
        flu->CatchFlu();
        EXPECT_EQ(Statistics().FlusCaught, 1) << "caught while ill counts once";
        int frames = 0;
        // Here a negative time stands for no fit yet, unlike the vomit time of the sickness, which
        // is an optional. The loop allows 10 seconds for the first fit.
        while (flu->LastFitTime() < 0.0 && frames++ < 600)
            Frame(1.0f / 60.0f, flu);
        ASSERT_GE(flu->LastFitTime(), 0.0);
        // One second more, to get past the delay of 0.75 before the injury. The view must still be
        // darkened at the end of it.
        for (int i = 0; i < 60; ++i)
            Frame(1.0f / 60.0f, flu);
        EXPECT_NEAR(health->Health(), 0.9f, 1e-5f);
        EXPECT_GT(flu->BlackoutLevel(), 0.0f);
        // Ten seconds after catching it the player is tired.
        vitals->Sleep(0.9f);
        // Sleep was set to 0.9 just before, so the fall to 0.2 or lower has to happen within these
        // ten seconds.
        for (int i = 0; i < 600; ++i)
            Frame(1.0f / 60.0f, flu);
        EXPECT_LE(vitals->Sleep(), 0.2f);
    }

    TEST_F(ConditionTest, TheColdBringsAFluAfterTwoMinutes)
    {
        vitals->Temperature(4.0f);
        float seconds = 0.0f;
        // The exact moment is left open: the test asks only that the flu comes after more than 120
        // seconds and within 2000.
        while (!flu->HasFlu() && seconds < 2000.0f)
        {
            Frame(0.25f, flu);
            seconds += 0.25f;
        }
        EXPECT_TRUE(flu->HasFlu());
        EXPECT_GT(seconds, 120.0f) << "never before two minutes in the cold";
        // Warm again, the chill is forgotten.
        flu->FluTime(0.0f);
        // A chill of 100 seconds is most of the way to the two minutes. At 7 degrees one frame
        // must bring it to exactly 0, not merely lower it by the frame.
        flu->ChillTime(100.0f);
        vitals->Temperature(7.0f);
        Frame(0.25f, flu);
        EXPECT_EQ(flu->ChillTime(), 0.0f);
    }

    TEST_F(ConditionTest, TheLevelAndTheConditionMakeTheFactors)
    {
        auto factors = [&]()
        {
            // The order is strength, resilience, speed and hunger, and the indices 0 to 3 below
            // depend on it. Passing null asks for the number without its explanation.
            return std::array<float, 4>{level->CalculateStrengthFactor(nullptr),
                                        level->CalculateResilienceFactor(nullptr), level->CalculateSpeedFactor(nullptr),
                                        level->CalculateHungerFactor(nullptr)};
        };
        record->Level(1.0f);
        vitals->Stamina(1.0f);
        auto f = factors();
        EXPECT_FLOAT_EQ(f[0], 1.0f);
        // At level 1 and full stamina the level and the condition add nothing, so what remains is
        // the normal mode's own share: 1.25 on resilience and 0.75 on hunger.
        EXPECT_FLOAT_EQ(f[1], 1.25f);
        EXPECT_FLOAT_EQ(f[2], 1.0f);
        EXPECT_FLOAT_EQ(f[3], 0.75f);
        // The stamina term: 0.45 at 0, 0.925 at 0.25, 1 at 1.
        for (auto [stamina, term] : {std::pair{0.0f, 0.45f}, {0.25f, 0.925f}, {1.0f, 1.0f}})
        {
            // The strength factor is otherwise 1 at this level, so it shows the stamina term by
            // itself.
            vitals->Stamina(stamina);
            EXPECT_NEAR(level->CalculateStrengthFactor(nullptr), term, 1e-6f) << stamina;
        }
        // Back to full, or the term would weaken the strength expected below.
        vitals->Stamina(1.0f);
        // Level 30 counts as 21; the second class; the creative mode.
        record->Level(30.0f);
        // Twenty levels above the first double the strength to 2 and raise the speed to 1.4. The
        // mode's shares still apply on top: resilience is 2 * 1.25 = 2.5 and hunger 0.8 * 0.75 =
        // 0.6.
        f = factors();
        EXPECT_FLOAT_EQ(f[0], 2.0f);
        EXPECT_FLOAT_EQ(f[1], 2.5f);
        EXPECT_FLOAT_EQ(f[2], 1.4f);
        EXPECT_FLOAT_EQ(f[3], 0.8f * 0.75f);
        record->Level(1.0f);
        settings->GameMode = Game::GameMode::Creative;
        f = factors();
        // Infinite resilience and a hunger of 0 are real results in the creative mode, so code
        // that works with these factors must cope with both.
        EXPECT_EQ(f[1], std::numeric_limits<float>::infinity());
        EXPECT_EQ(f[3], 0.0f);
        // The expectations that follow count on the normal mode's 1.25 and 0.75 again.
        settings->GameMode = Game::GameMode::Normal;
        // Sick and coughing.
        sickness->SicknessTime(100.0f);
        EXPECT_FLOAT_EQ(level->CalculateStrengthFactor(nullptr), 0.75f);
        EXPECT_FLOAT_EQ(level->CalculateResilienceFactor(nullptr), 0.75f * 1.25f);
        // The sickness is ended first, so that only the cough can bring the speed to 0.
        sickness->SicknessTime(0.0f);
        flu->FluTime(100.0f);
        flu->Cough();
        EXPECT_EQ(level->CalculateSpeedFactor(nullptr), 0.0f);

        // The explanation of the hunger factor: class, level, mode.
        Game::PlayerLevelComponent::Explanation explanation;
        level->CalculateHungerFactor(&explanation);
        // Three entries, in the order given above, with the mode's 0.75 last. The flu is still
        // running here and adds no entry of its own to the hunger.
        ASSERT_EQ(explanation.size(), 3u);
        EXPECT_FLOAT_EQ(explanation[2].second, 0.75f);
        // The update puts the factors in place and raises the highest level reached.
        flu->FluTime(0.0f);
        // Until now only the Calculate methods were read, which return a number. The update is
        // what stores it for HungerFactor and carries the level into the statistics.
        Frame(1.0f / 60.0f, flu, level);
        EXPECT_FLOAT_EQ(level->HungerFactor(), 0.75f);
        EXPECT_FLOAT_EQ(Statistics().HighestLevel, 1.0f);
    }

    TEST_F(ConditionTest, ExperienceCrossesALevelAtItsNinetyFirstUnit)
    {
        record->Level(1.0f);
        // One unit is worth 0.011 at level 1: ninety of them reach 1.99, and the ninety-first
        // brings 2.001.
        level->AddExperience(90, false);
        EXPECT_LT(record->Level(), 2.0f);
        EXPECT_EQ(level->FanfaresQueued(), 0);
        level->AddExperience(1, false);
        EXPECT_GE(record->Level(), 2.0f);
        // The fanfare is queued by crossing a whole level, not by gaining experience, so the nine
        // units added later leave the count at 1.
        EXPECT_EQ(level->FanfaresQueued(), 1);
        float atTwo = record->Level();
        level->AddExperience(9, false);
        // At level 2 a unit is worth 1.08 times less, so nine of them add about 0.0917.
        EXPECT_NEAR(record->Level() - atTwo, 9.0f * 0.011f / 1.08f, 1e-4f);
        EXPECT_EQ(level->FanfaresQueued(), 1);
    }

    TEST_F(ConditionTest, LootTextsReadAsTheirItemsCountsAndChances)
    {
        int bone = Game::BlockRegistry::FindByName("BoneItemBlock", true)->BlockIndex;
        // The fields are the block's name, the smallest and the largest count, and optionally a
        // probability, which is 1 when left out.
        Game::Loot loot = Game::LootComponent::ParseLoot("BoneItemBlock;1;3");
        EXPECT_EQ(loot.Value, bone);
        EXPECT_EQ(loot.MinCount, 1);
        EXPECT_EQ(loot.MaxCount, 3);
        EXPECT_EQ(loot.Probability, 1.0f);
        // Whatever follows the fourth field is passed over without an error.
        EXPECT_FLOAT_EQ(Game::LootComponent::ParseLoot("BoneItemBlock;0;2;0.25;extra").Probability, 0.25f);
        struct Bad
        {
            const char* Text;
            // True where a field is there but does not read as a number; false where there are too
            // few fields or no block has that name. It picks which of the two exceptions is
            // expected.
            bool Format;
        };
        // The last text has all three needed fields, but the one for the largest count is empty.
        // That makes it a number that cannot be read, not a missing field.
        for (const Bad& bad :
             {Bad{"BoneItemBlock;1", false}, Bad{"", false}, Bad{"NoSuchBlock;1;2", false},
              Bad{"BoneItemBlock;one;2", true}, Bad{"BoneItemBlock;1;2;half", true}, Bad{"BoneItemBlock;1;;", true}})
        {
            SCOPED_TRACE(bad.Text);
            if (bad.Format)
                EXPECT_THROW(Game::LootComponent::ParseLoot(bad.Text), Engine::FormatException);
            else
                EXPECT_THROW(Game::LootComponent::ParseLoot(bad.Text), Engine::InvalidOperationException);
        }
        Entities::ValueTree tree;
        tree.SetValue("b", std::string("TwineItemBlock;0;1"));
        tree.SetValue("a", std::string("BoneItemBlock;1;1"));
        auto list = Game::LootComponent::ReadLootList(tree);
        ASSERT_EQ(list.size(), 2u);
        EXPECT_LT(list[0].Value, list[1].Value) << "sorted by item";
        // An entry that is not text fails the whole list and is not skipped.
        tree.SetValue("c", 3);
        EXPECT_THROW(Game::LootComponent::ReadLootList(tree), Engine::InvalidCastException);
    }

    TEST_F(ConditionTest, ADeadCreatureDropsItsLootOnceWhenItsRemainsGoAndItsBurntLootWhenBurning)
    {
        int bone = Game::BlockRegistry::FindByName("BoneItemBlock", true)->BlockIndex;
        int twine = Game::BlockRegistry::FindByName("TwineItemBlock", true)->BlockIndex;
        auto* dropped = world->FindSubsystem<Game::DroppedItemSubsystem>(true);
        auto* worldInfo = world->FindSubsystem<Game::WorldInfoSubsystem>(true);
        // The creature is first left unburnt and then set alight. The count of dropped items is
        // taken anew in each pass, because the loot of the first pass is still lying there.
        for (bool burning : {false, true})
        {
            SCOPED_TRACE(burning);
            auto entity = GameTests::CreateEntity(*world, "Meadowbuck");
            auto* hub = entity->FindComponent<Game::CreatureHub>(true);
            hub->Body()->Position(Vector3(3.5f, 5.0f, 3.5f));
            world->AddEntity(entity);
            entities.push_back(entity);
            auto* loot = entity->FindComponent<Game::LootComponent>(true);
            hub->Health()->RemainsLifetime(2.0f);
            std::size_t before = dropped->DroppedItems().size();
            // The updates are called by hand with a step of 0, so only the world's game time,
            // which the test moves itself, can bring the loot on.
            loot->Update(0.0f);
            EXPECT_EQ(dropped->DroppedItems().size(), before) << "alive";
            hub->Health()->TimeOfDeath(worldInfo->TotalGameTime());
            if (burning)
                entity->FindComponent<Game::BurningComponent>(true)->SetOnFire(nullptr, 100.0f);
            // 1.9 seconds after death is just short of the remains' lifetime of 2; the 0.2 added
            // below makes 2.1 and passes it. The fire of 100 seconds burns through both.
            worldInfo->TotalGameTime(worldInfo->TotalGameTime() + 1.9);
            loot->Update(0.0f);
            EXPECT_FALSE(loot->LootDropped()) << "the remains are still there";
            worldInfo->TotalGameTime(worldInfo->TotalGameTime() + 0.2);
            loot->Update(0.0f);
            EXPECT_TRUE(loot->LootDropped());
            std::size_t count = dropped->DroppedItems().size() - before;
            // New items are appended at the end of the list, so those from the old size onward are
            // the creature's loot.
            for (std::size_t i = before; i < dropped->DroppedItems().size(); ++i)
            {
                const auto& item = *dropped->DroppedItems()[i];
                EXPECT_EQ(item.Count, 1) << "each item tossed on its own";
                // Bone may drop in both cases, twine only from a creature that is not burning.
                EXPECT_TRUE(item.Value == bone || (!burning && item.Value == twine));
            }
            // Burnt loot may come to nothing, so only the upper limit is checked, while unburnt
            // remains must give from one to three items.
            if (burning)
                EXPECT_LE(count, 1u);
            else
            {
                EXPECT_GE(count, 1u);
                EXPECT_LE(count, 3u);
            }
            loot->Update(0.0f);
            EXPECT_EQ(dropped->DroppedItems().size() - before, count) << "once";
            Entities::ValueTree values;
            Entities::EntityIdIndex ids;
            loot->Save(values, ids);
            // LootDropped is kept among the saved values, so the fact that the loot has gone is
            // stored along with the creature.
            EXPECT_TRUE(values.GetValue<bool>("LootDropped"));
        }
    }

    TEST_F(ConditionTest, ABurningCreatureShowsFlamesThatFollowItAndWaterPutsThemOut)
    {
        auto entity = GameTests::CreateEntity(*world, "Meadowbuck");
        auto* hub = entity->FindComponent<Game::CreatureHub>(true);
        hub->Body()->Position(Vector3(3.5f, 5.0f, 3.5f));
        world->AddEntity(entity);
        entities.push_back(entity);
        auto* burning = entity->FindComponent<Game::BurningComponent>(true);
        burning->SetOnFire(nullptr, 10.0f);
        // The burn time becomes the longer of the two, so 10 stays and is neither cut to 5 nor
        // raised to 15.
        burning->SetOnFire(nullptr, 5.0f);
        EXPECT_FLOAT_EQ(burning->BurnTime(), 10.0f) << "a shorter fire changes nothing";
        // Flames and smoke are made by the component's update, not by SetOnFire, so a frame has to
        // run before either is looked at.
        Frame(1.0f / 60.0f, burning);
        ASSERT_NE(burning->Flames(), nullptr);
        auto* particles = world->FindSubsystem<Game::ParticleSubsystem>(true);
        bool found = false;
        for (const auto& system : particles->ParticleSystems())
            found = found || system.get() == burning->Flames();
        EXPECT_TRUE(found) << "the flames are drawn with the world's particles";
        // The flames follow the body.
        hub->Body()->Position(Vector3(6.5f, 5.0f, 3.5f));
        // The body was moved by hand; the flames catch up only when the component is updated.
        Frame(1.0f / 60.0f, burning);
        EXPECT_NEAR(burning->Flames()->Position().X, 6.5f, 0.01f);
        // Kept because the component lets go of its own pointer when the fire dies. The system
        // itself stays in the world's list, and no frame in this test updates that list, so the
        // pointer can still be read at the end. The same holds for the smoke below.
        Game::FlameParticleSystem* flames = burning->Flames();
        // Smoke puffs up around the body, and goes with it.
        Game::BodyPuffParticleSystem* smoke = burning->Smoke();
        ASSERT_NE(smoke, nullptr);
        EXPECT_NEAR(smoke->Position.X, 6.5f, 0.01f);
        EXPECT_GT(smoke->Size, 0.0f);
        // The argument is a null pointer used only for its type, which names the kind of system to
        // count; it is never dereferenced.
        auto count = [&](auto* kind)
        {
            int n = 0;
            for (const auto& system : particles->ParticleSystems())
                n += dynamic_cast<decltype(kind)>(system.get()) != nullptr ? 1 : 0;
            return n;
        };
        // No burst yet, so the one counted at the end can only come from the fire going out.
        EXPECT_EQ(count(static_cast<Game::SmokeBurstParticleSystem*>(nullptr)), 0);
        // Half in water it burns on; deeper it goes out and the flames die down.
        hub->Body()->ImmersionFluidBlock(Game::BlockRegistry::Block(GameTests::Water));
        // Exactly half still burns and 0.51 does not, so the comparison has to be strictly greater
        // than 0.5.
        hub->Body()->ImmersionFactor(0.5f);
        Frame(1.0f / 60.0f, burning);
        EXPECT_TRUE(burning->IsBurning());
        hub->Body()->ImmersionFactor(0.51f);
        Frame(1.0f / 60.0f, burning);
        EXPECT_FALSE(burning->IsBurning());
        // The component forgets its flames while the system lives on, stopped, to let the last
        // particles fade.
        EXPECT_EQ(burning->Flames(), nullptr);
        EXPECT_TRUE(flames->IsStopped());
        // The smoke stops puffing, and a burst of it rises where the fire went out.
        EXPECT_TRUE(smoke->IsStopped);
        EXPECT_EQ(burning->Smoke(), nullptr);
        EXPECT_EQ(count(static_cast<Game::SmokeBurstParticleSystem*>(nullptr)), 1);
        EXPECT_EQ(burning->Loudness(), 0.0f);
        // A fire is heard at full loudness within two cells, and fades five times as fast as it is
        // farther off beyond them.
        for (auto [distance, loudness] : {std::pair{1.0f, 1.0f}, std::pair{2.0f, 1.0f}, std::pair{3.0f, 2.0f / 7.0f},
                                          std::pair{6.0f, 2.0f / 22.0f}})
            EXPECT_FLOAT_EQ(Game::BurningComponent::LoudnessAt(distance), loudness) << distance;
    }

    TEST_F(ConditionTest, ACreatureFarFromEveryCameraIsStoredInItsAreaAndComesBackWhenOneIsNear)
    {
        auto* storage = world->FindSubsystem<Game::EntityStorageSubsystem>(true);
        auto entity = GameTests::CreateEntity(*world, "Meadowbuck");
        auto* hub = entity->FindComponent<Game::CreatureHub>(true);
        hub->Body()->Position(Vector3(-20.5f, 5.0f, 3.5f));
        // Set so that it can be seen to survive the way into storage and back.
        hub->StateFlag(true);
        world->AddEntity(entity);
        std::weak_ptr<Entities::Entity> stored = entity;
        // The test gives up its own hold on the creature. Otherwise its shared pointer would keep
        // the entity alive after the world has let it go, and the weak pointer would never expire.
        entity.reset();
        ASSERT_EQ(storage->TrackedComponents().size(), 1u);
        // A camera 59 cells away keeps it; one 61 cells away (and no other) stores it.
        storage->Store({Vector3(-20.5f + 59.0f, 20.0f, 3.5f)});
        EXPECT_FALSE(stored.expired());
        // Two cameras, each 61 cells off along a different axis: the creature is stored only
        // because neither of them is near enough.
        storage->Store({Vector3(-20.5f + 61.0f, 20.0f, 3.5f), Vector3(-20.5f, 5.0f, 3.5f + 61.0f)});
        EXPECT_TRUE(stored.expired()) << "taken out of the world";
        EXPECT_TRUE(storage->TrackedComponents().empty());
        // The area's coordinates go below zero together with the position: x = -20.5 lies in area
        // -2 and z = 3.5 in area 0.
        Game::StorageArea* area = storage->TryGetArea(Engine::Point2(-2, 0));
        ASSERT_NE(area, nullptr);
        ASSERT_EQ(area->StoredEntities.size(), 1u);
        // What is stored is a short record of template name, position and flag, not the entity
        // itself. Anything else about the creature has to come from its template.
        EXPECT_EQ(area->StoredEntities[0].TemplateName, "Meadowbuck");
        EXPECT_NEAR(area->StoredEntities[0].Position.X, -20.5f, 1e-4f);
        EXPECT_TRUE(area->StoredEntities[0].Flag);
        // A camera near the area brings it back where it was, with its flag.
        storage->Restore({Vector3(-24.0f, 20.0f, 8.0f)});
        EXPECT_TRUE(area->StoredEntities.empty());
        // The creature that returns is a new entity, so no pointer from before can be used. It is
        // found among the world's entities as a creature that also has loot.
        Game::CreatureHub* back = nullptr;
        for (const auto& e : world->Entities())
            if (auto* h = e->FindComponent<Game::CreatureHub>();
                h != nullptr && e->FindComponent<Game::LootComponent>())
                back = h;
        ASSERT_NE(back, nullptr);
        EXPECT_NEAR(back->Body()->Position().X, -20.5f, 1e-4f);
        EXPECT_TRUE(back->StateFlag());
        EXPECT_EQ(storage->TrackedComponents().size(), 1u);
        // Exempt, it stays however far the cameras are.
        back->Entity()->FindComponent<Game::StorableComponent>(true)->Exemption(1);
        // Hundreds of cells from the only camera, where without the exemption it would be stored
        // as before.
        storage->Store({Vector3(500.0f, 20.0f, 500.0f)});
        EXPECT_EQ(storage->TrackedComponents().size(), 1u);
        (void)world->RemoveEntity(*back->Entity(), true);
    }

    TEST_F(ConditionTest, ATextParameterIsTakenAsTheTemplateGivesIt)
    {
        // The spaces at both ends and the comma must come through untouched, so the text is
        // neither trimmed nor split. An empty text stays empty and is not taken for a missing
        // parameter.
        for (auto [name, text] : {std::pair{"Labelled", " two words, and a comma "}, {"Blank", ""}})
        {
            auto entity = GameTests::CreateEntity(*world, name);
            EXPECT_EQ(entity->FindComponent<Game::TextParameterComponent>(true)->Text(), text) << name;
        }
    }
} // namespace ConditionTests
