// The creature templates of the shipped template database: one whole creature under every name the
// spawn rules create, four-legged land creatures and swimmers with their drawn models.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "entity/ValueTree.h"
#include "game/shell/content/ContentTableManager.h"
#include "game/shell/GameTypes.h"
#include "tests/game/support/CreatureParts.h"
#include "tests/support/ShippedContent.h"

namespace ShippedCreaturesTests
{
    namespace
    {
        // The shipped template database, loaded once for the suite: its tests only read the templates.
        class ShippedCreaturesTest : public ::testing::Test
        {
        protected:
            static void SetUpTestSuite()
            {
                Tests::AddShippedContent();
                Game::RegisterGameTypes();
                Game::ContentTableManager::Reset();
                Game::ContentTableManager::Initialize();
            }
            static void TearDownTestSuite() { Game::ContentTableManager::Reset(); }

            // The type names of the template's components, and the component tree of the given type.
            static std::set<std::string> Types(const Entities::ValueTree& creature,
                                               const Entities::ValueTree** found = nullptr, const char* wanted = "")
            {
                std::set<std::string> types;
                for (const auto& entry : creature)
                    if (Entities::ValueTree* tree = entry.Value.Tree(); tree && tree->Find("TypeName"))
                    {
                        const std::string& type = tree->GetValue<std::string>("TypeName");
                        types.insert(type);
                        if (found && type == wanted)
                            *found = tree;
                    }
                return types;
            }
        };
    } // namespace

    TEST_F(ShippedCreaturesTest, EveryRuleCreatureIsAWholeCreature)
    {
        for (bool land : {true, false})
            for (const std::string& name : land ? GameTests::LandCreatureNames() : GameTests::SwimmerNames())
            {
                auto creature = Game::ContentTableManager::FindTemplate(name, false);
                ASSERT_TRUE(creature) << name;
                const Entities::ValueTree* model = nullptr;
                std::set<std::string> types =
                    Types(*creature, &model, land ? "Game::CreatureModelD" : "Game::CreatureModelB");
                for (const char* part :
                     {"Game::CreatureHub", "Game::BodyComponent", "Game::HealthComponent",
                      "Game::CreatureSoundsComponent", "Game::SpawnComponent", "Game::BodyMotionComponent",
                      "Game::SteeringComponent", "Game::LocomotionComponent", "Game::BehaviourSelector"})
                    EXPECT_EQ(types.count(part), 1u) << name << " lacks " << part;
                ASSERT_TRUE(model) << name;
                EXPECT_EQ(model->GetValue<std::string>("ModelName"), "Models/Creatures/" + name);
                EXPECT_EQ(model->GetValue<std::string>("TextureName"), "Textures/Creatures/" + name);
                if (!land)
                {
                    // Swimmers swim about, flee through the water and flop when stranded.
                    for (const char* part :
                         {"Game::RandomSwimBehaviour", "Game::SwimEscapeBehaviour", "Game::StrandedBehaviour"})
                        EXPECT_EQ(types.count(part), 1u) << name << " lacks " << part;
                    // Those that breathe air come up for it.
                    const Entities::ValueTree* health = nullptr;
                    Types(*creature, &health, "Game::HealthComponent");
                    ASSERT_TRUE(health) << name;
                    EXPECT_EQ(types.count("Game::BreatheBehaviour"),
                              health->GetValue<int>("RespirationKind") == 0 ? 1u : 0u)
                        << name;
                    EXPECT_GT(model->GetValue<float>("SwimAnimationSpeed"), 0.0f) << name;
                    EXPECT_GT(model->GetValue<float>("CullRadius"), 0.0f) << name;
                    (void)model->GetValue<bool>("IsTailVertical");
                    continue;
                }
                EXPECT_EQ(types.count("Game::RoamBehaviour") + types.count("Game::WanderBehaviour"), 1u) << name;
                for (const char* key : {"WalkAnimationSpeed", "FrontLegsAngle", "HindLegsAngle", "GallopLegsFactor",
                                        "WalkBobHeight", "CullRadius"})
                    EXPECT_GT(model->GetValue<float>(key), 0.0f) << name << " " << key;
                for (const char* key : {"PawWhenFeeding", "CanGallop", "CanTrot", "GallopSound"})
                    (void)model->GetValue<bool>(key);
            }
    }

    TEST_F(ShippedCreaturesTest, CreaturesDifferInSizeAndSpeedAsTheirKindsDo)
    {
        struct Case
        {
            const char* Small;
            const char* Large;
        };
        // A few pairs whose order of size anyone would agree on.
        const Case cases[]{{"Sandleaper", "Meadowbuck"}, {"Frostfox", "Greyprowler"}, {"Mudhog", "Patchcow"},
                           {"Dapplepony", "Grassmare"},  {"Hornsnout", "Greytrunk"},  {"Goldminnow", "Deepwhale"}};
        auto mass = [](const char* name)
        {
            const Entities::ValueTree* body = nullptr;
            Types(*Game::ContentTableManager::FindTemplate(name, true), &body, "Game::BodyComponent");
            return body->GetValue<float>("Mass");
        };
        for (const Case& c : cases)
            EXPECT_LT(mass(c.Small), mass(c.Large)) << c.Small << " " << c.Large;
    }

    // What the land creatures do by their kind: hunters (category 1) chase and bite; herd animals keep
    // with their herd and stampede with it, and those that do not defend it flee; the shy ones hide
    // and keep away from players; all of them eat, look around and step aside.
    TEST_F(ShippedCreaturesTest, LandCreaturesHaveTheBehavioursOfTheirKind)
    {
        int hunters = 0, herds = 0, shy = 0;
        for (const std::string& name : GameTests::LandCreatureNames())
        {
            auto creature = Game::ContentTableManager::FindTemplate(name, true);
            const Entities::ValueTree* hub = nullptr;
            const Entities::ValueTree* herd = nullptr;
            std::set<std::string> types = Types(*creature, &hub, "Game::CreatureHub");
            Types(*creature, &herd, "Game::HerdBehaviour");
            for (const char* part : {"Game::EatBehaviour", "Game::LookAroundBehaviour", "Game::StepAsideBehaviour"})
                EXPECT_EQ(types.count(part), 1u) << name << " lacks " << part;
            int category = hub->GetValue<int>("Category");
            EXPECT_TRUE(category == 1 || category == 2) << name << " is a land creature of category " << category;
            if (category == 1)
            {
                ++hunters;
                EXPECT_EQ(types.count("Game::ChaseBehaviour"), 1u) << name;
                EXPECT_EQ(types.count("Game::MinerComponent"), 1u) << name;
                EXPECT_EQ(types.count("Game::GlowingEyesComponent"), 1u) << name << "'s eyes glow in the dark";
            }
            else if (types.count("Game::HideBehaviour"))
            {
                ++shy;
                EXPECT_EQ(types.count("Game::AvoidPlayerBehaviour"), 1u) << name;
            }
            else
            {
                ++herds;
                ASSERT_TRUE(herd) << name;
                EXPECT_FALSE(herd->GetValue<std::string>("HerdName").empty()) << name;
                EXPECT_EQ(types.count("Game::StampedeBehaviour"), 1u) << name;
                bool defends = herd->GetValue<bool>("DefendsHerd");
                EXPECT_EQ(types.count("Game::ChaseBehaviour"), defends ? 1u : 0u) << name;
                EXPECT_EQ(types.count("Game::FleeBehaviour"), defends ? 0u : 1u) << name;
            }
        }
        EXPECT_GT(hunters, 5);
        EXPECT_GT(herds, 15);
        EXPECT_GT(shy, 0);
    }

    // The birds and the two-legged runners: birds have the bird model with its pecking and wing beat,
    // the runner the two-legged walker's; those that can fly circle about, all of them lay eggs, eat,
    // look around and step aside, and the runners keep together as a flock that flees and stampedes.
    TEST_F(ShippedCreaturesTest, BirdsAndRunnersHaveTheirModelsAndTheBehavioursOfTheirKind)
    {
        for (const std::string& name : GameTests::BirdAndRunnerNames())
        {
            auto creature = Game::ContentTableManager::FindTemplate(name, true);
            const Entities::ValueTree* bird = nullptr;
            const Entities::ValueTree* runner = nullptr;
            const Entities::ValueTree* motion = nullptr;
            std::set<std::string> types = Types(*creature, &bird, "Game::CreatureModelA");
            Types(*creature, &runner, "Game::CreatureModelC");
            Types(*creature, &motion, "Game::BodyMotionComponent");
            ASSERT_TRUE((bird != nullptr) != (runner != nullptr)) << name << " has one two-legged model";
            const Entities::ValueTree* model = bird ? bird : runner;
            EXPECT_EQ(model->GetValue<std::string>("ModelName"), "Models/Creatures/" + name);
            EXPECT_EQ(model->GetValue<std::string>("TextureName"), "Textures/Creatures/" + name);
            for (const char* key :
                 bird ? std::vector<const char*>{"FlapFrequency", "WalkAnimationSpeed", "FeedSpeed", "WalkBobHeight",
                                                 "CullRadius"}
                      : std::vector<const char*>{"WalkAnimationSpeed", "WalkLegsAngle", "WalkBobHeight", "CullRadius"})
                EXPECT_GT(model->GetValue<float>(key), 0.0f) << name << " " << key;
            for (const char* part : {"Game::CreatureHub", "Game::BodyComponent", "Game::HealthComponent",
                                     "Game::SpawnComponent", "Game::SteeringComponent", "Game::LocomotionComponent",
                                     "Game::BehaviourSelector", "Game::EatBehaviour", "Game::LayEggBehaviour",
                                     "Game::FleeBehaviour", "Game::LookAroundBehaviour", "Game::StepAsideBehaviour"})
                EXPECT_EQ(types.count(part), 1u) << name << " lacks " << part;
            bool flies = motion->GetValue<float>("FlySpeed") > 0.0f;
            EXPECT_EQ(types.count("Game::FlyAroundBehaviour"), flies ? 1u : 0u) << name;
            EXPECT_FALSE(flies && runner) << name << ": runners do not fly";
            if (runner)
            {
                EXPECT_EQ(types.count("Game::HerdBehaviour"), 1u) << name;
                EXPECT_EQ(types.count("Game::StampedeBehaviour"), 1u) << name;
            }
            else
                // Birds that land walk about and peck between flights.
                EXPECT_EQ(types.count("Game::WanderBehaviour"), 1u) << name;
        }
    }

    // The kinds that carry riders have a seat, the riding behaviours and a saddled kind drawn with its
    // saddle; the boat has a seat too.
    TEST_F(ShippedCreaturesTest, TheRideableKindsHaveASeatTheirRidingBehavioursAndASaddledKind)
    {
        for (const char* name : {"Grassmare", "Bandhorse", "Dapplepony", "Sundonkey", "Dunehump"})
            for (const std::string& kind : {std::string(name), std::string(name) + "Saddled"})
            {
                auto creature = Game::ContentTableManager::FindTemplate(kind, false);
                ASSERT_TRUE(creature) << kind;
                const Entities::ValueTree* mount = nullptr;
                std::set<std::string> types = Types(*creature, &mount, "Game::MountComponent");
                for (const char* part : {"Game::RiddenBehaviour", "Game::BuckingBehaviour",
                                         "Game::UnrulyMountBehaviour", "Game::EatBehaviour"})
                    EXPECT_EQ(types.count(part), 1u) << kind << " lacks " << part;
                ASSERT_TRUE(mount) << kind;
                EXPECT_GT(mount->GetValue<Engine::Vector3>("RiderPosition").Y, 0.5f) << kind;
                EXPECT_GT(mount->GetValue<Engine::Vector3>("DismountOffset").X, 0.5f) << kind;
                // The saddled kind is drawn with its saddle: a model and a texture of its own name.
                const Entities::ValueTree* model = nullptr;
                Types(*creature, &model, "Game::CreatureModelD");
                ASSERT_TRUE(model) << kind;
                EXPECT_EQ(model->GetValue<std::string>("ModelName"), "Models/Creatures/" + kind);
                EXPECT_EQ(model->GetValue<std::string>("TextureName"), "Textures/Creatures/" + kind);
            }
        auto boat = Game::ContentTableManager::FindTemplate("Boat", false);
        ASSERT_TRUE(boat);
        std::set<std::string> types = Types(*boat);
        for (const char* part : {"Game::MountComponent", "Game::BoatComponent", "Game::DamageableObjectComponent"})
            EXPECT_EQ(types.count(part), 1u) << part;
        auto player = Game::ContentTableManager::FindTemplate("Player", false);
        ASSERT_TRUE(player);
        EXPECT_EQ(Types(*player).count("Game::RiderComponent"), 1u);
    }

    TEST_F(ShippedCreaturesTest, EveryWalkerHopsOntoLedgesOfOneCellWhileTheGameSaysSo)
    {
        std::vector<std::string> walkers = GameTests::LandCreatureNames();
        for (const char* name : {"Marshhen", "Ridgestrider"})
            walkers.push_back(name);
        for (const std::string& name : walkers)
        {
            auto creature = Game::ContentTableManager::FindTemplate(name, true);
            const Entities::ValueTree* stepUp = nullptr;
            const Entities::ValueTree* motion = nullptr;
            Types(*creature, &stepUp, "Game::StepUpComponent");
            Types(*creature, &motion, "Game::BodyMotionComponent");
            ASSERT_TRUE(stepUp) << name;
            ASSERT_TRUE(motion) << name;
            EXPECT_FALSE(stepUp->GetValue<bool>("AlwaysStepUp")) << name;
            // The hop clears a cell where the creature can jump that high at all (10 units a second
            // squared of gravity).
            float order = stepUp->GetValue<float>("StepUpJumpOrder");
            float speed = order * motion->GetValue<float>("JumpSpeed");
            EXPECT_GT(order, 0.0f) << name;
            EXPECT_LE(order, 1.0f) << name;
            if (order < 1.0f)
            {
                EXPECT_GT(speed * speed / 20.0f, 1.1f) << name;
            }
        }
        // Swimmers and the gull that flies do not hop.
        for (const char* name : {"Goldminnow", "Cliffgull"})
            EXPECT_EQ(Types(*Game::ContentTableManager::FindTemplate(name, true)).count("Game::StepUpComponent"), 0u)
                << name;
    }
} // namespace ShippedCreaturesTests
