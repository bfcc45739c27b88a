// Creatures answering what a player holds, in a whole world: a whistle calls the summonable
// creatures around the player to follow it (every one close by or already following someone, and of
// the others only the nearest), and an empty pail used on a cow fills with milk, once until the cow's
// milk has come back.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Ray3.h"
#include "entity/Entity.h"
#include "game/blocks/BlockRegistry.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/creatures/MilkableComponent.h"
#include "game/components/creatures/behaviours/AnswerCallBehaviour.h"
#include "game/components/inventories/PlayerInventory.h"
#include "game/components/models/CreatureModelComponent.h"
#include "game/components/player/MinerComponent.h"
#include "game/components/player/PlayerComponent.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/blocks/items/FlatPictureItemBlocks.h"
#include "game/blocks/items/TemplateDefinedItemBlock.h"
#include "game/components/player/PlayerGuiComponent.h"
#include "game/shell/TextTable.h"
#include "game/subsystems/blocks/fluids/BucketBehaviourSubsystem.h"
#include "game/subsystems/blocks/plants/EggBehaviourSubsystem.h"
#include "game/subsystems/world/CreatureSpawnSubsystem.h"
#include "game/subsystems/world/ProjectileSubsystem.h"
#include "game/ui/WidgetTypes.h"
#include "game/ui/controls/MessageStackWidget.h"
#include "game/ui/panels/CanvasWidget.h"
#include "game/subsystems/blocks/items/WhistleBehaviourSubsystem.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/worlds/WorldSettings.h"
#include "tests/game/components/BodyTestWorld.h"
#include "tests/game/support/PlayerInterface.h"
#include "tests/game/support/CreatureParts.h"
#include "tests/game/support/CreatureTemplate.h"
#include "tests/game/support/ShippedTemplates.h"

namespace WhistleAndMilkingGlTests
{
    using namespace Game;
    using Engine::Ray3;
    using Engine::Vector3;

    namespace
    {
        // The tests take these contents from the subsystems that handle them, so the slot checks
        // below follow any change to those constants.
        constexpr int Whistle = WhistleBehaviourSubsystem::WhistleContent;
        constexpr int EmptyPail = BucketBehaviourSubsystem::EmptyContent;
        constexpr int MilkPail = BucketBehaviourSubsystem::MilkContent;

        // A player with a miner on the granite at the origin, creatures that answer a whistle and the
        // shipped cow.
        class WhistleAndMilkingGlTest : public GameTests::BodyWorldTest
        {
        protected:
            // Adds the three subsystems under test to those a creature world needs. The tests look
            // each of them up or reach it through the miner, so a name dropped here makes them
            // fail.
            std::vector<std::string> Subsystems() const override
            {
                std::vector<std::string> names = GameTests::CreatureWorldSubsystems();
                names.push_back("WhistleBehaviourSubsystem");
                names.push_back("BucketBehaviourSubsystem");
                names.push_back("EggBehaviourSubsystem");
                return names;
            }

            std::string MoreTemplates() const override
            {
                // The follower gets steering, locomotion and a call behaviour that answers by
                // default; a test that wants a deaf one switches AnswersCalls off on that creature
                // alone. The cow comes from the shipped templates, so its milk settings are the
                // game's own.
                return GameTests::PlayerWithMinerTemplate("Herder", 0x630, 0x623) +
                       GameTests::CreatureWithComponents(
                           "Follower", 0x700,
                           {{"Game::SteeringComponent", {}},
                            {"Game::LocomotionComponent", {}},
                            {"Game::AnswerCallBehaviour", {{"AnswersCalls", "bool", "true"}}}}) +
                       GameTests::ShippedEntityTemplates({"Patchcow"});
            }

            // The base class has to run first, as it builds the world that the other lines search.
            // The player is then wired by hand: body, model, eye and inventory are linked here
            // before a test uses them.
            void SetUp() override
            {
                BodyWorldTest::SetUp();
                // The tests count on items wearing out and being exchanged in the slot, so all of
                // them run in the same game mode.
                world->FindSubsystem<WorldInfoSubsystem>(true)->WorldSettings->GameMode = GameMode::Normal;
                BodyComponent& body = AddBody("Herder", Vector3(0.5f, 5.0f, 0.5f));
                player = body.Entity()->FindComponent<PlayerComponent>(true);
                player->Body(&body);
                auto* model = body.Entity()->FindComponent<CreatureModelComponent>(true);
                player->CreatureModel(model);
                // The model's eye is put at the point the test rays start from, 1.6 above the feet
                // at y 5.0, so that the player looks from where the rays say.
                model->EyePosition(eye);
                miner = body.Entity()->FindComponent<MinerComponent>(true);
                inventory = body.Entity()->FindComponent<PlayerInventory>(true);
                inventory->VisibleSlotsCount(10);
                // Slot 0 is the active one, and each test that uses an item puts it there.
                inventory->ActiveSlotIndex(0);
                whistles = world->FindSubsystem<WhistleBehaviourSubsystem>(true);
                audio = world->FindSubsystem<AudioSubsystem>(true);
            }

            // A follower standing at distance d along +X of the player.
            AnswerCallBehaviour& Follower(float d)
            {
                // The distance is added to the player's own x of 0.5, so Follower(10) stands at x
                // 10.5 with the same height and z as the player.
                BodyComponent& body = AddBody("Follower", Vector3(0.5f + d, 5.0f, 0.5f));
                return *body.Entity()->FindComponent<AnswerCallBehaviour>(true);
            }

            // Valid only after SetUp has given the player its body, as it dereferences that
            // pointer.
            BodyComponent& Body() const { return *player->Body(); }

            const Vector3 eye{0.5f, 6.6f, 0.5f};
            PlayerComponent* player = nullptr;
            MinerComponent* miner = nullptr;
            PlayerInventory* inventory = nullptr;
            WhistleBehaviourSubsystem* whistles = nullptr;
            AudioSubsystem* audio = nullptr;
            // The player's interface, when a test binds one; it outlives the world's player.
            std::shared_ptr<CanvasWidget> guiRoot;
        };

    } // namespace

    TEST_F(WhistleAndMilkingGlTest, AWhistleCallsTheNearestCreaturesAndThoseCloseByOrFollowingAnother)
    {
        AnswerCallBehaviour& at10 = Follower(10.0f);
        AnswerCallBehaviour& at12 = Follower(12.0f);
        AnswerCallBehaviour& at20 = Follower(20.0f);
        AnswerCallBehaviour& at3 = Follower(3.0f);
        AnswerCallBehaviour& disabledAt6 = Follower(6.0f);
        disabledAt6.AnswersCalls(false);
        // One far away already follows someone else.
        BodyComponent& other = AddBody("Walker", Vector3(30.5f, 5.0f, 0.5f));
        AnswerCallBehaviour& followingAt25 = Follower(25.0f);
        // At 25 this one stands beyond the follower at 20, which is not called. Only its having a
        // caller already can explain that it changes over to the player.
        followingAt25.Caller(&other);
        Step();

        inventory->AddSlotItems(0, CellValue::Make(Whistle, 0, 0), 1);
        // Counted after the step, so a sound queued during that step cannot pass for the
        // whistle's.
        std::size_t sounds = audio->QueuedSounds().size();
        // The ray points along +Z while the followers stand along +X: a creature need not be aimed
        // at to be called.
        EXPECT_TRUE(whistles->OnUse(Ray3(eye, Vector3(0, 0, 1)), *miner));
        EXPECT_GT(audio->QueuedSounds().size(), sounds);
        // The disabled one neither came nor set the nearest distance (6, which would have left 12 out).
        EXPECT_EQ(at3.Caller(), &Body());
        // The nearest distance leaves some room: with 10 as the nearest, 12 is still called and 20
        // is not. The one at 3 counts as close by and does not set that distance.
        EXPECT_EQ(at10.Caller(), &Body());
        EXPECT_EQ(at12.Caller(), &Body());
        EXPECT_EQ(at20.Caller(), nullptr);
        EXPECT_EQ(disabledAt6.Caller(), nullptr);
        EXPECT_EQ(followingAt25.Caller(), &Body());
    }

    TEST_F(WhistleAndMilkingGlTest, AWhistleIsWornByEveryBlowAlsoWithNoCreatureAroundUntilItBreaks)
    {
        const auto* whistle = dynamic_cast<const WhistleItemBlock*>(BlockRegistry::Block(Whistle));
        // Stops the test here on failure, because the pointer is dereferenced from the next line
        // on.
        ASSERT_NE(whistle, nullptr) << "the whistle is an item of the block table";
        EXPECT_EQ(whistle->DisplayName, "Whistle");
        ASSERT_NE(whistle->ItemTexture, nullptr);
        inventory->AddSlotItems(0, CellValue::Make(Whistle, 0, 0), 1);
        for (int blow = 1; blow <= 2; ++blow)
        {
            EXPECT_TRUE(whistles->OnUse(Ray3(eye, Vector3(0, 0, 1)), *miner));
            // The wear is kept in the cell value of the slot, so it is read back from there after
            // each blow: 1 after the first, 2 after the second.
            EXPECT_EQ(whistle->GetDataCounter(inventory->GetSlotValue(0)), blow);
        }
        // Blown as often as it lasts, it is gone.
        for (int blow = 3; blow <= WhistleItemBlock::Blows + 1 && inventory->GetSlotCount(0) > 0; ++blow)
            EXPECT_TRUE(whistles->OnUse(Ray3(eye, Vector3(0, 0, 1)), *miner));
        // Two blows came before the loop, which starts at 3 and ends at Blows + 1 or as soon as
        // the slot is empty. The upper bound keeps a whistle that never breaks from looping
        // forever and makes this check fail instead.
        EXPECT_EQ(inventory->GetSlotCount(0), 0);
    }

    TEST_F(WhistleAndMilkingGlTest, ACallerIsForgottenWhenItsCreatureLeavesTheWorld)
    {
        AnswerCallBehaviour& follower = Follower(2.0f);
        auto leader = GameTests::CreateEntity(*world, "Walker");
        world->AddEntity(leader);
        follower.Caller(leader->FindComponent<BodyComponent>(true));
        // Shows that the caller was really set, so that the null further down comes from the
        // removal.
        EXPECT_NE(follower.Caller(), nullptr);
        (void)world->RemoveEntity(*leader, true);
        // Gives up the test's own hold on the entity after its removal. The follower must then
        // answer null and not a pointer to a body that is gone.
        leader.reset();
        EXPECT_EQ(follower.Caller(), nullptr);
    }

    TEST_F(WhistleAndMilkingGlTest, AnEmptyPailMilksACowOnceUntilItsMilkHasComeBack)
    {
        auto cow = GameTests::CreateEntity(*world, "Patchcow");
        auto* cowBody = cow->FindComponent<BodyComponent>(true);
        cowBody->Position(Vector3(0.5f, 5.0f, 2.5f));
        world->AddEntity(cow);
        entities.push_back(cow);
        auto* milkable = cow->FindComponent<MilkableComponent>(true);
        Step();
        // Measured after the step, from where the cow then stands. If it is still at (0.5, 5,
        // 2.5), the flank is (0.5, 5.6, 2.5) and the ray runs along (0, -1, 2), normalized to
        // about (0, -0.45, 0.89).
        Vector3 flank = cowBody->Position() + Vector3(0.0f, 0.6f, 0.0f);
        Ray3 ray(eye, Vector3::Normalize(flank - eye));

        // A stack of three empty pails becomes one pail of milk, with the milking heard.
        inventory->AddSlotItems(0, CellValue::Make(EmptyPail, 0, 0), 3);
        std::size_t sounds = audio->QueuedSounds().size();
        // Goes through the miner and not straight to the pail's subsystem, so finding the cow
        // along the ray is tested too. The cases below need this first milking to have happened,
        // hence the assert.
        ASSERT_TRUE(miner->Use(ray));
        EXPECT_EQ(inventory->GetSlotValue(0), CellValue::Make(MilkPail, 0, 0));
        EXPECT_EQ(inventory->GetSlotCount(0), 1);
        EXPECT_GT(audio->QueuedSounds().size(), sounds);

        struct Case
        {
            const char* what;
            // Game seconds to let pass since the row before, not since the first milking.
            float wait;
            bool milked;
        };
        // The rows share one cow and must stay in this order, as their waits add up. With a
        // regeneration time T, the second row tries at about T - 5 and is refused, the third at
        // about T + 5 and gets milk, which empties the cow again for the fourth. The margin of 5
        // swallows the overshoot of the clock's steps.
        const Case cases[] = {
            {"at once again", 0.0f, false},
            {"a little before the milk is back", milkable->MilkRegenerationTime() - 5.0f, false},
            {"once the milk is back", 10.0f, true},
            {"at once after that", 0.0f, false},
        };
        for (const Case& c : cases)
        {
            // Clears whatever the row before left, milk or empty pail, so each row starts with a
            // single empty one.
            inventory->RemoveSlotItems(0, inventory->GetSlotCount(0));
            inventory->AddSlotItems(0, CellValue::Make(EmptyPail, 0, 0), 1);
            // The game clock goes on (a tenth of a second at most an update).
            const double until = clock->GameTime() + c.wait;
            // Only the clock is moved on here, not the world. A wait of 10 takes about a hundred
            // rounds, and a wait of 0 none.
            while (clock->GameTime() < until)
            {
                clock->FixedTimeStep(0.1f);
                clock->TimeSpeed(1.0f);
                clock->Update();
            }
            // The ray was worked out once, before the rows, so the cow is put back into its path
            // and stopped in case it has moved.
            cowBody->Position(Vector3(0.5f, 5.0f, 2.5f));
            cowBody->Velocity(Vector3::Zero);
            Step();
            miner->Use(ray);
            EXPECT_EQ(CellValue::Content(inventory->GetSlotValue(0)), c.milked ? MilkPail : EmptyPail) << c.what;
        }
        // A creature that gives no milk leaves the pail empty.
        cowBody->Position(Vector3(10.5f, 5.0f, 10.5f));
        // The walker takes the place where the cow stood, after the cow has been moved out of the
        // way, so the ray cannot meet the cow first.
        BodyComponent& walker = AddBody("Walker", Vector3(0.5f, 5.0f, 2.5f));
        Step();
        inventory->RemoveSlotItems(0, inventory->GetSlotCount(0));
        inventory->AddSlotItems(0, CellValue::Make(EmptyPail, 0, 0), 1);
        Ray3 atWalker(eye, Vector3::Normalize(walker.Position() + Vector3(0.0f, 0.9f, 0.0f) - eye));
        EXPECT_FALSE(miner->Use(atWalker));
        EXPECT_EQ(CellValue::Content(inventory->GetSlotValue(0)), EmptyPail);
    }

    TEST_F(WhistleAndMilkingGlTest, AmongTooManyCreaturesAThrownEggDoesNotHatchAndOnlyAPlayerWhoThrewItIsTold)
    {
        PlayerGuiComponent* gui = &GameTests::BindPlayerInterface(*player, guiRoot);
        auto* spawn = world->FindSubsystem<CreatureSpawnSubsystem>(true);
        // The size is read anew each round, so creatures already present count towards the limit,
        // and the loop ends because each added follower counts too. The index only picks the
        // place, in rows of 20: number 25 stands at x -5.5, z -9.5.
        for (int i = 0; static_cast<int>(spawn->Creatures().size()) < EggBehaviourSubsystem::CreatureLimit; ++i)
            AddBody("Follower",
                    Vector3(-10.5f + static_cast<float>(i % 20), 5.0f, -10.5f + static_cast<float>(i / 20)));
        auto* eggs = world->FindSubsystem<EggBehaviourSubsystem>(true);
        std::size_t creatures = spawn->Creatures().size();
        // Looks through all the messages on display, so one from an earlier row would still be
        // found. The row that expects the message therefore has to come last.
        auto toldOfIt = [&]
        {
            for (const std::string& message : gui->MessageWidget()->Texts())
                if (message == EggBehaviourSubsystem::TooManyMessage)
                    return true;
            return false;
        };
        // Rows: who threw the egg, and whether the player hears of it.
        struct Row
        {
            const char* what;
            CreatureHub* owner;
            bool told;
        };
        CreatureHub* follower = nullptr;
        for (CreatureHub* hub : spawn->Creatures())
            if (hub != player)
                follower = hub;
        // Without a creature other than the player, the second row would have a null owner and
        // merely repeat the first.
        ASSERT_NE(follower, nullptr);
        for (const Row& row :
             {Row{"nobody", nullptr, false}, Row{"a creature", follower, false}, Row{"the player", player, true}})
        {
            SCOPED_TRACE(row.what);
            Projectile egg;
            egg.Value = CellValue::Make(TemplateDefinedItemBlock::Index, 0, 0);
            egg.Position = Vector3(2.5f, 5.2f, 2.5f);
            egg.Owner = row.owner;
            // The hit is reported directly, without a flight through the world. It counts as
            // handled in every row, even though no creature comes of it.
            EXPECT_TRUE(eggs->OnHitAsProjectile(std::nullopt, nullptr, egg));
            EXPECT_EQ(spawn->Creatures().size(), creatures) << "nothing hatches";
            EXPECT_EQ(toldOfIt(), row.told);
        }
    }
} // namespace WhistleAndMilkingGlTests
