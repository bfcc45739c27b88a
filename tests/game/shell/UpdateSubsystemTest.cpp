/*
 * Checks how the update subsystem runs a world's updatable objects: their order, their time step,
 * late adds and removes, failures and the number of passes in a frame. Each test gets a fresh
 * world built from light templates, with a Clockwork subsystem, one awake player and a fixed frame
 * duration. The test objects write a line to one shared journal when they are updated; Frame
 * empties it, runs one update call and returns what was written. Orders and hooks are set on the
 * tickers directly, so a test can change them between frames or in the middle of a pass.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/platform/Time.h"
#include "entity/Component.h"
#include "entity/ContainerData.h"
#include "entity/EntityContainer.h"
#include "entity/EntityTypes.h"
#include "entity/ValueTree.h"
#include "game/components/creatures/HealthComponent.h"
#include "game/components/player/PlayerComponent.h"
#include "game/components/player/PlayerGuiComponent.h"
#include "game/components/player/SleepComponent.h"
#include "game/shell/content/ContentTableManager.h"
#include "game/shell/Updatable.h"
#include "game/shell/UpdateSubsystem.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/world/PlayerData.h"
#include "game/subsystems/world/PlayerRegistrySubsystem.h"
#include "game/worlds/WorldFile.h"
#include "tests/game/support/WorldTestSupport.h"

namespace UpdateSubsystemTests
{
    using Game::UpdateSubsystem;

    namespace
    {
        // One journal for all test objects, made on first use. It outlives the worlds, so SetUp
        // and Frame both clear it.
        std::vector<std::string>& Journal()
        {
            static std::vector<std::string> journal;
            return journal;
        }

        // An updatable component whose order, name and failure come from its entity template.
        class Ticker : public Entities::Component, public Game::Updatable
        {
        public:
            void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override
            {
                Entities::Component::Load(values, entities);
                // Only a starting value: the fixture's Add writes its own order over it.
                Order = values.GetValue<int32_t>("UpdateOrder");
                Name = values.GetValue<std::string>("Label");
                // The template text below has no such parameter, so the default of false applies.
                Throws = values.GetValue<bool>("Throws", false);
            }
            // Returns the current field, so a test that changes Order moves the object without
            // registering it again.
            int UpdateOrder() const override { return Order; }
            void Update(float dt) override
            {
                // Writes the step in whole milliseconds. Adding 0.5 before the cut rounds it:
                // 0.016 gives about 16.5 and so "A@16", 0.05 gives "A@50".
                Journal().push_back(Name + "@" + std::to_string(static_cast<int>(dt * 1000.0f + 0.5f)));
                if (OnUpdate)
                    OnUpdate();
                // Comes last, so a failing ticker has already written its line and run its hook.
                if (Throws)
                    throw std::runtime_error("broken");
            }

            int Order = 0;
            std::string Name;
            bool Throws = false;
            std::function<void()> OnUpdate;
        };

        // An updatable subsystem of the world.
        class Clockwork : public Entities::Subsystem, public Game::Updatable
        {
        public:
            // Lies between the orders the tests give their tickers, which shows that subsystems
            // and components are sorted together.
            int UpdateOrder() const override { return 5; }
            void Update(float) override { Journal().push_back("clockwork"); }
        };

        // A live player of the world: the clock runs while one is awake and fast-forwards while all
        // sleep.
        struct Player
        {
            // Hands out the addresses of its own members, so a player must stay where it was made;
            // a copy would still point into the first one.
            Player()
            {
                component.Health(&health);
                component.SleepControl(&sleep);
                component.PlayerGui(&gui);
                record->PlayerComponent(&component);
            }
            Game::HealthComponent health;
            Game::SleepComponent sleep;
            Game::PlayerGuiComponent gui;
            Game::PlayerComponent component;
            std::shared_ptr<Game::PlayerData> record = std::make_shared<Game::PlayerData>();
        };

        // Builds a template with one Ticker whose label is the template's name. The number ends
        // both identifiers, and the 01 or 02 before it keeps them apart: for 1 they end in 0101
        // and 0201.
        std::string EntityTemplate(const std::string& name, int guid)
        {
            // An identifier has 36 characters, so 40 leaves room for the closing zero.
            char id[40];
            std::snprintf(id, sizeof id, "00000000-0000-0000-0000-0000000001%02x", guid);
            char cid[40];
            std::snprintf(cid, sizeof cid, "00000000-0000-0000-0000-0000000002%02x", guid);
            return "<EntityTemplate Name=\"" + name + "\" Guid=\"" + id +
                   "\"><ComponentTemplate Name=\"Ticker\" Guid=\"" + cid +
                   "\"><Parameter Name=\"TypeName\" Value=\"UpdateTest::Ticker\" Type=\"string\"/>"
                   "<Parameter Name=\"Optional\" Value=\"false\" Type=\"bool\"/><Parameter Name=\"Order\" Value=\"0\" "
                   "Type=\"int\"/>"
                   "<Parameter Name=\"UpdateOrder\" Value=\"0\" Type=\"int\"/><Parameter Name=\"Label\" Value=\"" +
                   name + "\" Type=\"string\"/></ComponentTemplate></EntityTemplate>";
        }

        class UpdateSubsystemTest : public ::testing::Test
        {
        protected:
            static void SetUpTestSuite()
            {
                // The types must be known before SetUp loads templates that name them; once for
                // the whole suite is enough.
                Entities::EntityTypes::RegisterComponent<Ticker>("UpdateTest::Ticker");
                Entities::EntityTypes::RegisterSubsystem<Clockwork>("UpdateTest::Clockwork");
            }

            void SetUp() override
            {
                Journal().clear();
                // Comes first, because the type database asked for next exists only once templates
                // are loaded.
                templates = std::make_unique<GameTests::LightTemplates>(
                    std::vector<std::pair<std::string, std::string>>{{"Clockwork", "UpdateTest::Clockwork"}},
                    EntityTemplate("A", 1) + EntityTemplate("B", 2) + EntityTemplate("C", 3));
                const auto& types = Game::ContentTableManager::Database();
                Entities::ContainerData data(*types->Database()->FindObjectByName(Game::WorldFile::ProjectTemplateName,
                                                                                  types->ContainerTemplateType(), true),
                                             nullptr);
                world = std::make_unique<Entities::EntityContainer>(types, data);
                // This pointer and the clock's belong to the world and end with it.
                updates = world->FindSubsystem<UpdateSubsystem>(true);
                clock = world->FindSubsystem<Game::GameClockSubsystem>(true);
                // The clock takes its pace from the registered players; this one starts awake,
                // which gives the single pass per frame that most tests expect.
                world->FindSubsystem<Game::PlayerRegistrySubsystem>(true)->AddPlayer(player.record);
                savedFrameDuration = Engine::Time::FrameDuration;
                // The duration is a global of the engine: fixed here so the steps are predictable,
                // put back in TearDown for other tests.
                Engine::Time::FrameDuration = 0.016f;
            }

            void TearDown() override
            {
                Engine::Time::FrameDuration = savedFrameDuration;
                // The world goes before the templates it was built from.
                world->Dispose();
                world.reset();
                templates.reset();
            }

            // A new entity of the template, added to the world, with its ticker's order.
            Ticker* Add(const std::string& name, int order)
            {
                auto entity = Game::ContentTableManager::CreateEntity(*world, name, true);
                auto* ticker = entity->FindComponent<Ticker>(true);
                // Set before the entity enters the world, so its first pass already sorts by this
                // order.
                ticker->Order = order;
                world->AddEntity(entity);
                return ticker;
            }

            // Returns a copy, so an earlier frame can be compared after the journal has been
            // cleared again.
            std::vector<std::string> Frame()
            {
                Journal().clear();
                updates->Update();
                return Journal();
            }

            Player player;
            float savedFrameDuration = 0.0f;
            std::unique_ptr<GameTests::LightTemplates> templates;
            std::unique_ptr<Entities::EntityContainer> world;
            UpdateSubsystem* updates = nullptr;
            Game::GameClockSubsystem* clock = nullptr;
        };
    } // namespace

    TEST_F(UpdateSubsystemTest, ObjectsRunInUpdateOrderAfterTheClockStep)
    {
        EXPECT_EQ(updates->PassCount(), 1);
        Add("A", 10);
        Add("B", -10);
        Add("C", 7);
        // Nothing is registered until the next pass starts.
        EXPECT_EQ(updates->Count(), 0);
        // Added as 10, -10 and 7, they run as -10, 5 (clockwork), 7 and 10. With the two
        // subsystems named below, that makes six registered objects.
        EXPECT_EQ(Frame(), (std::vector<std::string>{"B@16", "clockwork", "C@16", "A@16"}));
        // The world information counts the game time too, and the player registry runs its players'
        // lives.
        EXPECT_EQ(updates->Count(), 6);
        // One pass moves the clock by one frame duration; the tolerance allows for float rounding.
        EXPECT_NEAR(clock->GameTime(), 0.016, 1e-6);
    }

    TEST_F(UpdateSubsystemTest, EqualOrdersKeepOneRelativeOrderAndKeyChangesMoveObjects)
    {
        Ticker* a = Add("A", 1);
        Add("B", 1);
        Add("C", 1);
        // Which of the equal tickers comes first is left open; the frames after it only have to
        // repeat the same sequence.
        std::vector<std::string> first = Frame();
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(Frame(), first);
        // The order is read again for the next pass: 100 puts A behind all others, and -100 below
        // puts it in front.
        a->Order = 100;
        std::vector<std::string> moved = Frame();
        EXPECT_EQ(moved.back(), "A@16");
        a->Order = -100;
        EXPECT_EQ(Frame().front(), "A@16");
    }

    TEST_F(UpdateSubsystemTest, AddsAndRemovesWaitForTheNextPass)
    {
        Ticker* a = Add("A", 1);
        // Registers A, so the next frame shows only what happens to B.
        Frame();
        // Added and removed before the next pass: never updated, never registered.
        auto b = Game::ContentTableManager::CreateEntity(*world, "B", true);
        world->AddEntity(b);
        (void)world->RemoveEntity(*b, true);
        EXPECT_EQ(Frame(), (std::vector<std::string>{"A@16", "clockwork"}));
        // A, the clockwork and the world's own two objects; B left no trace.
        EXPECT_EQ(updates->Count(), 4);

        // An object added during a pass runs from the next pass on; one removed during a pass is left
        // out of the rest of it (its entity may be gone) and then unregistered.
        Ticker* c = Add("C", 50);
        // C must be registered before the hook removes it; otherwise this would only repeat the
        // case above.
        Frame();
        std::shared_ptr<Entities::Entity> added;
        // Runs in A's turn, before C's at order 50. The check of added makes the hook act once,
        // although A is updated again in later frames.
        a->OnUpdate = [&]
        {
            if (added)
                return;
            added = Game::ContentTableManager::CreateEntity(*world, "B", true);
            world->AddEntity(added);
            (void)world->RemoveEntity(*c->Entity(), true);
        };
        EXPECT_EQ(Frame(), (std::vector<std::string>{"A@16", "clockwork"}));
        // B was made without the Add helper and keeps the template's order 0, so it runs before A
        // with 1.
        EXPECT_EQ(Frame(), (std::vector<std::string>{"B@16", "A@16", "clockwork"}));
        // The number is the same as before the hook, since B came in and C went out.
        EXPECT_EQ(updates->Count(), 5);
    }

    TEST_F(UpdateSubsystemTest, AFailingObjectLetsTheOthersRun)
    {
        Ticker* a = Add("A", 1);
        Add("B", 2);
        a->Throws = true;
        // Several frames show that a failing object stays registered and is tried again in each
        // pass.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Frame(), (std::vector<std::string>{"A@16", "B@16", "clockwork"}));
    }

    TEST_F(UpdateSubsystemTest, PassCount)
    {
        Add("A", 1);
        // While every player sleeps the clock asks for 20 passes of 0.05 s: each object runs 20 times in
        // one frame, each time after a clock step and with that step's time.
        Frame();
        player.sleep.SleepFactor(1.0f);
        // Lets the clock take up the changed sleep state; the measuring starts with the frame
        // after it.
        Frame();
        double before = clock->GameTime();
        std::vector<std::string> frame = Frame();
        EXPECT_EQ(std::count(frame.begin(), frame.end(), "A@50"), 20);
        // 20 passes of 0.05 s make 1 s of game time in one frame.
        EXPECT_NEAR(clock->GameTime() - before, 1.0, 1e-5);

        // The count is read again before every pass: a change made during a pass counts in the same call.
        player.sleep.SleepFactor(0.0f);
        // Brings the clock back to one pass of the normal step before B is added.
        Frame();
        Ticker* b = Add("B", 2);
        Frame();
        int calls = 0;
        b->OnUpdate = [&]
        {
            // Only the first call raises the count. Raising it in the second pass too would undo
            // the 1 the clock has just set, and the passes would go on.
            if (++calls == 1)
                updates->PassCount(3);
        };
        frame = Frame();
        // The first pass raises the count to 3, so a second one starts; there the clock sets 1
        // again and no third follows.
        EXPECT_EQ(std::count(frame.begin(), frame.end(), "B@16"), 2) << "the clock sets 1 again in the second pass";

        // No passes at all: not even the clock moves.
        b->OnUpdate = nullptr;
        // The clock sets the count during a pass, so with none running nothing raises it from 0.
        updates->PassCount(0);
        double time = clock->GameTime();
        Journal().clear();
        updates->Update();
        EXPECT_TRUE(Journal().empty());
        // Exact equality is right here: with no step added, the value must be untouched.
        EXPECT_EQ(clock->GameTime(), time);
    }
} // namespace UpdateSubsystemTests
