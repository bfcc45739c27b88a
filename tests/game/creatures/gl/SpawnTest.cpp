// The creature spawn subsystem and its rules, on a granite floor in full daylight.

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "engine/math/Point3.h"
#include "entity/Entity.h"
#include "entity/ValueTree.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/subsystems/sky/SkySubsystem.h"
#include "game/subsystems/world/CreatureSpawnSubsystem.h"
#include "game/subsystems/world/EntityStorageSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/worlds/WorldSettings.h"
#include "tests/game/creatures/gl/CreatureWorld.h"
#include "tests/game/support/WorldTestSupport.h"

namespace SpawnTests
{
    using Engine::Point2;
    using Engine::Point3;
    using Engine::Vector2;
    using Engine::Vector3;
    using Game::SpawnInputs;
    using Game::SpawnLocation;
    using Game::SpawnRule;

    namespace
    {
        // The fixture adds shortcuts to three subsystems of the inherited world, two ways to make
        // a rule that can be tried alone, and counts taken from the world's own entities, so that
        // the spawn subsystem's results are checked against something other than its own lists.
        class SpawnTest : public GameTests::CreatureWorldTest
        {
        protected:
            // Gives the extra template text for this world: Beast, which TestRule creates unless
            // told otherwise, and the templates that the shipped rules create.
            std::string MoreTemplates() const override
            {
                return GameTests::CreatureTemplate("Beast", 0x500) + GameTests::RuleCreatureTemplates(0x1000);
            }

            void SetUp() override
            {
                // The base set-up has to run first, because the lookups below go through the world
                // it leaves behind.
                CreatureWorldTest::SetUp();
                spawn = world->FindSubsystem<Game::CreatureSpawnSubsystem>(true);
                storage = world->FindSubsystem<Game::EntityStorageSubsystem>(true);
                sky = world->FindSubsystem<Game::SkySubsystem>(true);
                // Full daylight is the common start of the tests; those that need darkness lower
                // the intensity or write a light value into single cells afterwards.
                sky->SkyLightValue(15);
                sky->SkyLightIntensity(1.0f);
                Relight();
            }

            // A rule of the kind that always wants to spawn (weight w) and creates one of the template.
            SpawnRule TestRule(const std::string& name, SpawnLocation location, bool constant, float w = 3.0f,
                               const std::string& templateName = "Beast")
            {
                // The name belongs to the rule alone and need not match the template: a rule
                // called Night still creates Beast here.
                SpawnRule rule(name, location, false, constant);
                // The weight is captured by value, since the function outlives this call inside
                // the returned rule.
                rule.Suitability = [w](const SpawnRule&, const Point3&) { return w; };
                // The rule passed at the call is handed on, not the one built here, so a copy with
                // another constant flag would mark its creatures by its own flag. The result is
                // the number of creatures really created, which may be less than one asked for.
                // The captured fixture must outlive the rule.
                rule.Spawn = [this, templateName](const SpawnRule& r, const Point3& p)
                { return static_cast<int>(spawn->SpawnAtPoint(r, templateName, p, 1).size()); };
                return rule;
            }

            // The shipped rule k (1..58) with a weight of 1 everywhere, so that its spawn function can be
            // tried on the test floor.
            SpawnRule ShippedRule(int k)
            {
                // Works on a copy, so the subsystem's own list keeps its real suitability. The
                // list starts at index 0, so rule 1 is entry 0, and k must be at least 1 or the
                // cast turns it into a huge index.
                SpawnRule rule = spawn->Rules()[static_cast<std::size_t>(k - 1)];
                rule.Suitability = [](const SpawnRule&, const Point3&) { return 1.0f; };
                return rule;
            }

            // Returns a fresh map that callers may index by any name: a template with no creature
            // in the world reads as 0. Entities without a creature hub are left out.
            std::map<std::string, int> CountByTemplate() const
            {
                std::map<std::string, int> counts;
                for (const auto& entity : world->Entities())
                    if (entity->FindComponent<Game::CreatureHub>())
                        ++counts[entity->Values().Template()->Name()];
                return counts;
            }

            // Counts ordinary and constant creatures together, unlike the subsystem's own count,
            // which takes the flag as an argument.
            int CreatureCount() const
            {
                int n = 0;
                for (const auto& entity : world->Entities())
                    n += entity->FindComponent<Game::CreatureHub>() ? 1 : 0;
                return n;
            }

            // Creatures of the flag far from the test area (they do not count in its local limits).
            void AddFarCreatures(int n, bool constant)
            {
                for (int i = 0; i < n; ++i)
                {
                    // Creatures stand in a row two units apart, so 26 of them reach from x 300 to
                    // x 350.
                    Game::CreatureHub& hub =
                        AddCreature("Beast", Vector3(300.0f + 2.0f * static_cast<float>(i), 5.0f, 300.0f));
                    // This flag decides which of the two totals, ordinary or constant, the
                    // creature is counted in.
                    hub.StateFlag(constant);
                }
            }

            // These three pointers are null until SetUp has looked them up, and the tests use them
            // without checking.
            Game::CreatureSpawnSubsystem* spawn = nullptr;
            Game::EntityStorageSubsystem* storage = nullptr;
            Game::SkySubsystem* sky = nullptr;
        };

        // Builds one row's input without any terrain. The trailing defaults stand for an untinted
        // daytime case; as the arguments are positional, a row that wants night must also spell
        // out top and l.
        SpawnInputs Inputs(float s, int t, int h, int y, int g, int top = 0, int l = 15, bool night = false,
                           bool tinted = false)
        {
            SpawnInputs i;
            i.S = s;
            i.T = t;
            i.H = h;
            i.Y = y;
            i.G = g;
            i.Top = top;
            i.L = l;
            i.Night = night;
            i.Tinted = tinted;
            return i;
        }
    } // namespace

    TEST_F(SpawnTest, TheRulesAreFiftyEightWithTheirKindsAndDistinctNames)
    {
        const auto& rules = spawn->Rules();
        ASSERT_EQ(rules.size(), 58u);
        // The set drops duplicates, so reaching 58 entries after the loop proves that no two rules
        // share a name.
        std::set<std::string> names;
        for (std::size_t k = 1; k <= rules.size(); ++k)
        {
            const SpawnRule& r = rules[k - 1];
            names.insert(r.Name);
            // Rules 1 to 32 and 49 to 58 are for lit ground, 33 to 38 for dark ground and 39 to 48
            // for fluid. Rule 45, for example, fails the first test and is above 38, so fluid is
            // expected.
            SpawnLocation location = k <= 32 || k >= 49 ? SpawnLocation::LitGround
                                     : k <= 38          ? SpawnLocation::DarkGround
                                                        : SpawnLocation::Fluid;
            EXPECT_EQ(r.Location, location) << k;
            EXPECT_EQ(r.Periodic, k <= 5) << k;
            EXPECT_EQ(r.Constant, k >= 49) << k;
        }
        EXPECT_EQ(names.size(), 58u);
        // Rules 1 to 6, 43 and 44 are named after the template they create (the last two in water).
        Fill(20, 3, 20, 24, 4, 24, GameTests::Water);
        for (int k : {1, 2, 3, 4, 5, 6, 43, 44})
        {
            SpawnRule rule = ShippedRule(k);
            // Land rules get points four cells apart, from x -4 for rule 1 to x -24 for rule 6.
            // The two water rules share the middle of the pool, in its upper layer.
            Point3 point = k < 43 ? Point3(-4 * k, 5, 0) : Point3(22, 4, 22);
            // The count is taken before and after the spawn, because creatures of earlier rules
            // stay in the world. If the rule created some other template, the difference would
            // fall short of the number it returned.
            int before = CountByTemplate()[rule.Name];
            int n = rule.Spawn(rule, point);
            EXPECT_GE(n, 1) << k;
            // Rules 5 and 44 may create a pair; the others create exactly one.
            EXPECT_LE(n, k == 5 || k == 44 ? 2 : 1) << k;
            EXPECT_EQ(CountByTemplate()[rule.Name] - before, n) << k;
        }
    }

    // Feeds the weight functions prepared inputs directly, so each row tests the table's
    // conditions without terrain, sky or random draws. Many rows come in pairs on both sides of a
    // bound: rule 6 gives 0.25 at y 79 and 0 at y 80, rule 8 gives 0.05 at t 7 and 0 at t 8.
    TEST_F(SpawnTest, RuleWeightsFollowTheTable)
    {
        struct Case
        {
            // Counted from 1, like the rules in the comments; the loop below subtracts 1 to index
            // the list.
            int Rule;
            SpawnInputs In;
            float Weight;
        };
        const Case cases[]{
            // Rule 1: S must exceed 40; the other conditions hold.
            {1, Inputs(40.0f, 9, 9, 70, 8, 70), 0.0f},
            {1, Inputs(40.5f, 9, 9, 70, 8, 70), 2.0f},
            {1, Inputs(40.5f, 9, 9, 69, 8, 70), 0.0f},                  // below the column top
            {1, Inputs(40.5f, 9, 9, 70, 3, 70, 15, false, true), 2.0f}, // tinted ground
            {2, Inputs(50.0f, 4, 12, 70, 62, 70), 2.0f},                // cold, on ice
            {2, Inputs(50.0f, 9, 9, 70, 8, 70), 0.0f},                  // warm and humid: rule 1's
            {3, Inputs(-100.0f, 9, 9, 70, 7, 70), 0.0f},
            {3, Inputs(-99.5f, 9, 9, 70, 7, 70), 2.0f},
            {4, Inputs(31.0f, 4, 0, 70, 7, 70), 1.5f},
            {5, Inputs(21.0f, 4, 0, 70, 2, 70), 1.5f},
            {6, Inputs(21.0f, 0, 9, 79, 2), 0.25f},
            {6, Inputs(21.0f, 0, 9, 80, 2), 0.0f},
            {7, Inputs(21.0f, 8, 5, 69, 8), 0.05f},
            {8, Inputs(21.0f, 7, 5, 69, 8), 0.05f},
            {8, Inputs(21.0f, 8, 5, 69, 8), 0.0f},
            {11, Inputs(41.0f, 9, 2, 99, 7), 0.075f},
            {11, Inputs(41.0f, 9, 8, 99, 7), 0.0f},
            {14, Inputs(-39.0f, 7, 0, 79, 62), 0.1f},
            {15, Inputs(21.0f, 4, 7, 79, 3), 0.05f},
            {21, Inputs(41.0f, 1, 0, 89, 62), 0.02f},
            {23, Inputs(41.0f, 9, 9, 99, 12), 0.03f},
            {28, Inputs(0.0f, 6, 0, 89, 62), 0.1f},
            {33, Inputs(0.0f, 0, 0, 30, 67), 1.0f},
            {33, Inputs(0.0f, 0, 0, 30, 8), 0.0f},
            {35, Inputs(0.0f, 9, 7, 30, 4), 0.25f},
            {35, Inputs(0.0f, 9, 8, 30, 4), 0.0f},
            {38, Inputs(0.0f, 8, 0, 30, 66), 0.0f},
            {38, Inputs(0.0f, 9, 0, 30, 66), 1.0f},
            {39, Inputs(-2.5f, 0, 0, 60, 18), 0.4f},
            {41, Inputs(-20.0f, 0, 0, 60, 18), 0.0f},
            {44, Inputs(10.5f, 4, 0, 60, 18), 1.0f},
            // Rule 45 never gives 0: half weight near or at sea.
            {45, Inputs(-500.0f, 0, 0, 60, 18), 0.5f},
            {45, Inputs(9.9f, 0, 0, 60, 18), 0.5f},
            {45, Inputs(10.0f, 0, 0, 60, 18), 1.0f},
            {46, Inputs(11.0f, 7, 4, 60, 18), 1.0f},
            // Rules 47 and 48: nothing from -20 up, 0.01 down to -100 included, 0.05 beyond.
            {47, Inputs(-20.0f, 0, 0, 60, 18), 0.0f},
            {47, Inputs(-20.5f, 0, 0, 60, 18), 0.01f},
            {48, Inputs(-100.0f, 0, 0, 60, 18), 0.01f},
            {48, Inputs(-100.5f, 0, 0, 60, 18), 0.05f},
            // Rule 49: with S > 20 and H >= 8 neither the height nor the light limits apply.
            {49, Inputs(30.0f, 12, 9, 120, 2, 0, 15, true), 2.0f},
            {49, Inputs(30.0f, 12, 7, 120, 2, 0, 15, true), 0.0f},
            {49, Inputs(0.0f, 8, 0, 89, 8, 0, 7, true), 2.0f},
            {49, Inputs(30.0f, 12, 9, 120, 2, 0, 15, false), 0.0f},
            {50, Inputs(21.0f, 9, 7, 89, 7, 0, 7, true), 2.0f},
            {53, Inputs(-39.0f, 7, 0, 89, 62, 0, 7, true), 0.25f},
            {58, Inputs(21.0f, 9, 0, 99, 7, 0, 7, true), 1.0f},
            {58, Inputs(21.0f, 9, 0, 99, 7, 0, 8, true), 0.0f},
        };
        // The comparison is exact, so a weight computed in another way that differs in the last
        // bit fails. The rule number in the message identifies the row.
        for (const Case& c : cases)
            EXPECT_EQ(spawn->Rules()[static_cast<std::size_t>(c.Rule - 1)].Weight(c.In), c.Weight) << "rule " << c.Rule;

        // By day no constant rule matches, whatever the terrain: the suitability reads nothing.
        sky->SkyLightIntensity(0.1f);
        for (std::size_t k = 49; k <= 58; ++k)
            EXPECT_EQ(spawn->Rules()[k - 1].Suitability(spawn->Rules()[k - 1], Point3(0, 5, 0)), 0.0f) << k;
    }

    TEST_F(SpawnTest, PickWeightedDrawsByWeightAndChoosesNothingBelowATotalOfOne)
    {
        // A fixed seed makes the counted shares the same on each run, so the tolerance below
        // cannot fail by chance now and then.
        spawn->Random().Seed(17);
        struct Case
        {
            std::vector<float> Weights;
            std::vector<double> Shares; // expected share of each index, then of -1
        };
        // With a total of 1 or more something is chosen each time, in proportion: weights 1 and 3
        // give 1/4 and 3/4. Below 1 the missing part goes to no choice: a single 0.05 is picked in
        // 5 of 100 draws and nothing in the other 95.
        const Case cases[]{
            {{}, {1.0}},
            {{0.0f, 0.0f}, {0.0, 0.0, 1.0}},
            {{3.0f}, {1.0, 0.0}},
            {{0.05f}, {0.05, 0.95}},
            {{1.0f, 3.0f}, {0.25, 0.75, 0.0}},
            // A negative weight is never chosen, and its draw is pushed past the others.
            {{-1.0f, 0.5f}, {0.0, 0.0, 1.0}},
        };
        for (const Case& c : cases)
        {
            // One slot more than there are weights; the last one collects the draws that chose
            // nothing.
            std::vector<int> counts(c.Weights.size() + 1);
            const int draws = 20000;
            for (int i = 0; i < draws; ++i)
            {
                int index = spawn->PickWeighted(c.Weights);
                // A negative index goes to the extra slot: with two weights, -1 is counted in slot
                // 2. For an empty list that is slot 0, the only one.
                ++counts[index < 0 ? c.Weights.size() : static_cast<std::size_t>(index)];
            }
            // The widest spread is that of the 0.25 and 0.75 shares: the square root of 0.25 *
            // 0.75 / 20000 is about 0.003, so 0.015 leaves nearly five standard deviations of
            // room.
            for (std::size_t i = 0; i < counts.size(); ++i)
                EXPECT_NEAR(static_cast<double>(counts[i]) / draws, c.Shares[i], 0.015) << c.Weights.size() << " " << i;
        }
    }

    TEST_F(SpawnTest, SpawnPointsNeedGroundAirAndTheRightLight)
    {
        using Game::CellValue;
        // Writes the whole cell, not just its light: the light goes in from bit 10 up and the
        // lower bits, which hold the contents, become 0. Light 12 is stored as 12288.
        auto lightAt = [&](int x, int y, int z, int light) { terrain->WriteCellUnchecked(x, y, z, light << 10); };
        // Water two cells deep at (5, 3..4, 5) under open air; a roof over (8, 7, 8).
        Fill(5, 3, 5, 5, 4, 5, GameTests::Water);
        // The granite goes in at y 6, directly above the cell at y 5 that the table tests, so the
        // feet are free and the head is not.
        Fill(8, 6, 8, 8, 6, 8, GameTests::Granite);
        struct Case
        {
            const char* What;
            Point3 P;
            SpawnLocation Kind;
            int Light; // -1: as lit
            bool Ok;
        };
        // Under a sky light of 15, lit ground allows a difference of at most 3 and dark ground
        // needs at least 5. Light 11, a difference of 4, therefore suits neither kind, which the
        // rows at x 2 and x 4 show. Written cells stay changed for later rows, so each of the
        // light rows on the open floor has its own x.
        const Case cases[]{
            {"open floor in daylight", {0, 5, 0}, SpawnLocation::LitGround, -1, true},
            {"light 12 under sky light 15", {1, 5, 0}, SpawnLocation::LitGround, 12, true},
            {"light 11 is too dark", {2, 5, 0}, SpawnLocation::LitGround, 11, false},
            {"dark ground wants a difference of 5", {3, 5, 0}, SpawnLocation::DarkGround, 10, true},
            {"a difference of 4 is not dark", {4, 5, 0}, SpawnLocation::DarkGround, 11, false},
            {"daylight is not dark", {0, 5, 0}, SpawnLocation::DarkGround, -1, false},
            {"inside the floor", {0, 4, 0}, SpawnLocation::LitGround, -1, false},
            {"the head under a roof", {8, 5, 8}, SpawnLocation::LitGround, -1, false},
            {"standing on water", {5, 5, 5}, SpawnLocation::LitGround, -1, true},
            {"in water under air", {5, 4, 5}, SpawnLocation::Fluid, -1, true},
            {"in the air", {0, 5, 0}, SpawnLocation::Fluid, -1, false},
            {"y 3 is too low", {0, 3, 0}, SpawnLocation::DarkGround, 0, false},
        };
        for (const Case& c : cases)
        {
            if (c.Light >= 0)
                lightAt(c.P.X, c.P.Y, c.P.Z, c.Light);
            EXPECT_EQ(spawn->TestSpawnPoint(c.P, c.Kind), c.Ok) << c.What;
        }
        // The ground search: from y 20 down to the floor; nothing in unready or missing chunks.
        EXPECT_EQ(spawn->FindGround(Point3(10, 20, 10), SpawnLocation::LitGround), Point3(10, 5, 10));
        // Only the chunk's state changes here, so the search that has just found the floor must
        // now fail because of it. The last check uses an x of 500, where there is no chunk at all.
        terrain->ChunkAtCoords(0, 0)->State = 6;
        EXPECT_FALSE(spawn->FindGround(Point3(10, 20, 10), SpawnLocation::LitGround).has_value());
        EXPECT_FALSE(spawn->FindGround(Point3(500, 20, 10), SpawnLocation::LitGround).has_value());
    }

    TEST_F(SpawnTest, SpawnAtPointPlacesCreaturesAndSkipsTemplatesItCannotCreate)
    {
        SpawnRule rule = TestRule("Beast", SpawnLocation::LitGround, false);
        // Asking for zero creatures is allowed and gives an empty list.
        EXPECT_TRUE(spawn->SpawnAtPoint(rule, "Beast", Point3(0, 5, 0), 0).empty());
        auto created = spawn->SpawnAtPoint(rule, "Beast", Point3(0, 5, 0), 1);
        ASSERT_EQ(created.size(), 1u);
        auto* body = created[0]->FindComponent<Game::BodyComponent>(true);
        Vector3 p = body->Position();
        // The creature is placed 1.1 above the point's y of 5. Sideways it stands near the middle
        // of the cell, 0.5, with at most 0.1 of scatter either way.
        EXPECT_EQ(p.Y, 6.1f);
        EXPECT_GE(p.X, 0.4f);
        EXPECT_LE(p.X, 0.6f);
        EXPECT_GE(p.Z, 0.4f);
        EXPECT_LE(p.Z, 0.6f);
        // Turned about the vertical axis only.
        EXPECT_EQ(body->Rotation().X, 0.0f);
        EXPECT_EQ(body->Rotation().Z, 0.0f);
        EXPECT_FALSE(created[0]->FindComponent<Game::CreatureHub>(true)->StateFlag());
        // The new creature must already be in the subsystem's own list when the call returns,
        // without an update in between.
        EXPECT_EQ(spawn->Creatures().count(created[0]->FindComponent<Game::CreatureHub>(true)), 1u);

        // A constant rule marks its creatures; an unknown template is logged and skipped.
        SpawnRule night = TestRule("Night", SpawnLocation::LitGround, true);
        auto marked = spawn->SpawnAtPoint(night, "Beast", Point3(4, 5, 4), 2);
        ASSERT_EQ(marked.size(), 2u);
        // Looks at the second creature, so that marking only the first would be noticed.
        EXPECT_TRUE(marked[1]->FindComponent<Game::CreatureHub>(true)->StateFlag());
        // Capturing starts here, so lines logged by the earlier spawns are not counted.
        GameTests::LogCapture log;
        EXPECT_TRUE(spawn->SpawnAtPoint(rule, "NoSuchCreature", Point3(0, 5, 0), 3).empty());
        // Three creatures were asked for but 50 lines are logged: a failed creation does not count
        // towards the number wanted, so the tries go on until their own limit.
        EXPECT_EQ(log.Count("NoSuchCreature"), 50);
    }

    TEST_F(SpawnTest, AreaLimitsCountStoredCreaturesButTotalsDoNot)
    {
        auto& rules = spawn->Rules();
        // The reference is to the live list, so clearing it leaves the subsystem with just the
        // test rules, one for each kind of location.
        rules.clear();
        rules.push_back(TestRule("Beast", SpawnLocation::LitGround, false));
        rules.push_back(TestRule("Beast", SpawnLocation::DarkGround, false));
        rules.push_back(TestRule("Beast", SpawnLocation::Fluid, false));
        Game::StorageArea& area = storage->GetOrCreateArea(Point2(0, 0));
        // Three ordinary creatures are put straight into the store at x 2, 3 and 4; none of them
        // exists as an entity in the world.
        for (int i = 0; i < 3; ++i)
            area.StoredEntities.push_back({"Beast", Vector3(2.0f + static_cast<float>(i), 5.0f, 2.0f), false});
        // The area count finds the three stored creatures under the ordinary flag only, while the
        // world total below does not see them.
        EXPECT_EQ(spawn->CountCreaturesInArea(false, Vector2(-16.0f, -16.0f), Vector2(32.0f, 32.0f)), 3);
        EXPECT_EQ(spawn->CountCreaturesInArea(true, Vector2(-16.0f, -16.0f), Vector2(32.0f, 32.0f)), 0);
        EXPECT_EQ(spawn->CountCreatures(false), 0);
        // The three stored creatures already use up the local limit, so 200 attempts create
        // nothing although the world itself is empty.
        spawn->SpawnInChunk(Point2(0, 0), 200, false);
        EXPECT_EQ(CreatureCount(), 0);
        // Elsewhere the same attempts fill the local limit of 3.
        spawn->SpawnInChunk(Point2(-2, -2), 200, false);
        EXPECT_EQ(CreatureCount(), 3);
    }

    TEST_F(SpawnTest, AStoredCreatureWhoseTemplateIsGoneIsLeftOutOnceAndDroppedFromTheStore)
    {
        GameTests::LogCapture log;
        Game::StorageArea& area = storage->GetOrCreateArea(Point2(0, 0));
        area.PlayerTime = 1.0;
        // The two entries without a template stand between two good ones, so a restore that gave
        // up at the first bad entry would lose the last Beast. They differ in their flag, which
        // must make no difference.
        area.StoredEntities.push_back({"Beast", Vector3(2.0f, 5.0f, 2.0f), false});
        area.StoredEntities.push_back({"RemovedBeast", Vector3(3.0f, 5.0f, 2.0f), false});
        area.StoredEntities.push_back({"RemovedBeast", Vector3(4.0f, 5.0f, 2.0f), true});
        area.StoredEntities.push_back({"Beast", Vector3(5.0f, 5.0f, 2.0f), false});
        const std::vector<Vector3> camera{Vector3(8.0f, 10.0f, 8.0f)};
        ASSERT_NO_THROW(storage->Restore(camera));
        // The parentheses around the map are needed: without them the preprocessor would split the
        // macro's arguments at the commas inside the type and the braces.
        EXPECT_EQ(CountByTemplate(), (std::map<std::string, int>{{"Beast", 2}})) << "the others come back";
        EXPECT_TRUE(area.StoredEntities.empty());
        // Two entries of the missing template give one line, so the message is told once for each
        // template name and not for each entry.
        EXPECT_EQ(log.Count("RemovedBeast"), 1);

        // The entry is gone from what the world saves; another one of the same template is not told again.
        Entities::ValueTree saved;
        // Saved while the list is empty. The entry added next is not part of this state, so after
        // the load it cannot come from there.
        storage->Save(saved);
        area.StoredEntities.push_back({"RemovedBeast", Vector3(6.0f, 5.0f, 2.0f), false});
        ASSERT_NO_THROW(storage->Restore(camera));
        EXPECT_EQ(log.Count("RemovedBeast"), 1);
        storage->Load(saved);
        // The area is looked up anew after the load instead of through the old reference, and the
        // assertion stops the test before a null pointer is read.
        ASSERT_NE(storage->TryGetArea(Point2(0, 0)), nullptr);
        EXPECT_TRUE(storage->TryGetArea(Point2(0, 0))->StoredEntities.empty());
    }

    TEST_F(SpawnTest, TotalLimitsOfOrdinaryAndConstantCreatures)
    {
        auto& rules = spawn->Rules();
        rules.clear();
        rules.push_back(TestRule("Day", SpawnLocation::LitGround, false));
        rules.push_back(TestRule("Night", SpawnLocation::LitGround, true));
        // 26 ordinary creatures: no first spawn.
        AddFarCreatures(26, false);
        // Two hundred attempts leave the 26 as they are. The far creatures are outside this
        // chunk's local limit, so it is the total that blocks.
        spawn->SpawnInChunk(Point2(-1, -1), 200, false);
        EXPECT_EQ(spawn->CountCreatures(false), 26);
        // Six constant creatures are the total in a normal world, twelve in a hard one; the ordinary ones
        // do not limit them, the local limit of 4 does.
        AddFarCreatures(6, true);
        worldInfo->WorldSettings->GameMode = Game::GameMode::Normal;
        // The six constant creatures reach the total of a normal world, so nothing is added.
        spawn->SpawnInChunk(Point2(0, 0), 200, true);
        EXPECT_EQ(spawn->CountCreatures(true), 6);
        worldInfo->WorldSettings->GameMode = Game::GameMode::Hard;
        spawn->SpawnInChunk(Point2(0, 0), 200, true);
        // The hard world would allow six more, but the local limit stops at four: 6 + 4 = 10.
        EXPECT_EQ(spawn->CountCreatures(true), 10);
    }

    TEST_F(SpawnTest, ActivatedAreasSpawnInTheNextUpdateUnlessTheEnvironmentIsPaused)
    {
        auto& rules = spawn->Rules();
        rules.clear();
        std::vector<bool> order; // the constant flag of each creature, in order of creation
        for (SpawnLocation kind : {SpawnLocation::LitGround, SpawnLocation::DarkGround, SpawnLocation::Fluid})
            for (bool constant : {false, true})
            {
                SpawnRule rule = TestRule(constant ? "Night" : "Day", kind, constant);
                // The original function is copied out before it is replaced, because the wrapper
                // calls it; calling rule.Spawn from inside would lead back to the wrapper.
                auto inner = rule.Spawn;
                // The wrapper holds a reference to the local list while the rules stay in the
                // subsystem, so none of them may spawn after this test's body has ended.
                rule.Spawn = [&order, inner](const SpawnRule& r, const Point3& p)
                {
                    int n = inner(r, p);
                    // One entry for each creature created, not for each call, so a call that
                    // creates nothing leaves no trace.
                    for (int i = 0; i < n; ++i)
                        order.push_back(r.Constant);
                    return n;
                };
                rules.push_back(rule);
            }
        // A high plateau over the area, so that most of the drawn heights find its ground.
        Fill(0, 5, 0, 15, 119, 15, GameTests::Granite);
        // The plateau moves the surface from y 5 to y 120, so the light has to be computed again
        // before points up there can pass as lit ground.
        Relight();
        Game::StorageArea& area = storage->GetOrCreateArea(Point2(0, 0));
        worldInfo->WorldSettings->ModeSetting1 = Game::EnvironmentBehaviour::Static;
        // The area has not been visited yet, so this activation queues both a first spawn and a
        // constant one. Together with the second activation that makes one first spawn and two
        // constant ones.
        spawn->OnChunkActivated(area);
        area.Visited = true;
        spawn->OnChunkActivated(area); // a second activation: a constant spawn only
        // With the environment static, the update must keep the queued areas instead of dropping
        // them; the same entries are used up once it is living again.
        spawn->Update(1.0f / 60.0f);
        EXPECT_EQ(spawn->FirstSpawnQueue().size(), 1u);
        EXPECT_EQ(spawn->ConstantSpawnQueue().size(), 2u);
        EXPECT_EQ(CreatureCount(), 0);

        worldInfo->WorldSettings->ModeSetting1 = Game::EnvironmentBehaviour::Living;
        // The seed fixes the drawn positions, on which the check for at least one ordinary
        // creature depends.
        spawn->Random().Seed(3);
        spawn->Update(1.0f / 60.0f);
        EXPECT_TRUE(spawn->FirstSpawnQueue().empty());
        EXPECT_TRUE(spawn->ConstantSpawnQueue().empty());
        // Up to 10 ordinary attempts (local limit 3), then the constant ones (2 per activation).
        int ordinary = static_cast<int>(std::count(order.begin(), order.end(), false));
        int constant = static_cast<int>(std::count(order.begin(), order.end(), true));
        EXPECT_GE(ordinary, 1);
        EXPECT_LE(ordinary, 3);
        EXPECT_LE(constant, 4);
        // Holds when all ordinary creatures come before the constant ones: false, false, true
        // passes, false, true, false does not. It also holds if no constant creature was created.
        EXPECT_TRUE(std::is_partitioned(order.begin(), order.end(), [](bool c) { return !c; }));
    }

    TEST_F(SpawnTest, ARuleWhoseCreaturesCrowdTheWorldIsQuartered)
    {
        SpawnRule rule = TestRule("Beast", SpawnLocation::LitGround, false, 2.0f);
        for (int i = 0; i < 8; ++i)
            AddCreature("Beast", Vector3(-20.0f + 2.0f * static_cast<float>(i), 5.0f, -20.0f));
        // Asks the subsystem and not the rule's own function, which returns 2 whatever the world
        // holds. Eight creatures leave the weight alone; the ninth cuts it to 2 / 4 = 0.5.
        EXPECT_EQ(spawn->Suitability(rule, Point3(0, 5, 0)), 2.0f);
        AddCreature("Beast", Vector3(0.5f, 5.0f, -20.0f));
        EXPECT_EQ(spawn->Suitability(rule, Point3(0, 5, 0)), 0.5f);
    }

    TEST_F(SpawnTest, GroupAndChanceRulesCreateTheirMixes)
    {
        // Rule 7 with n = 3 and a draw of 3: three of the first template and none of the second.
        int seed = 0;
        // Searches for a seed whose first two draws are the wanted ones. The draws must have the
        // same ranges and order as those of the rule; if the rule's draws change, this search has
        // to change with them.
        for (;; ++seed)
        {
            Engine::RandomGenerator r(seed);
            if (r.Int(3, 5) == 3 && r.Int(1, 3) == 3)
                break;
        }
        // Seeded right before the spawn, since a draw in between would shift the sequence that was
        // searched for.
        spawn->Random().Seed(seed);
        SpawnRule seven = ShippedRule(7);
        EXPECT_EQ(seven.Spawn(seven, Point3(0, 5, 0)), 3);
        EXPECT_EQ(CountByTemplate()["Ringhorn"], 3);
        EXPECT_EQ(CountByTemplate()["RinghornDoe"], 0);

        // Rule 33: a draw of 0 picks the cat of cold places.
        for (seed = 0; Engine::RandomGenerator(seed).Int(0, 1) != 0; ++seed)
        {
        }
        // The empty loop above has stopped at the first seed whose draw from 0 to 1 is 0.
        spawn->Random().Seed(seed);
        terrain->WriteCellUnchecked(-8, 5, -8, 0); // a dark cell: light 0 under the daylight of 15
        SpawnRule cave = ShippedRule(33);
        EXPECT_EQ(cave.Spawn(cave, Point3(-8, 5, -8)), 1);
        EXPECT_EQ(CountByTemplate()["Tuftcat"], 1);

        // Rule 15: between 0 and 4; at temperature 8 neither of the last two kinds.
        SpawnRule farm = ShippedRule(15);
        for (int t : {8, 12, 2})
            for (int i = 0; i < 12; ++i)
            {
                // The temperature is set over the whole range that the spawn points, x -20 to 13
                // at z 10, and their surroundings lie in.
                for (int x = -32; x < 32; ++x)
                    for (int z = -32; z < 32; ++z)
                        terrain->SetTemperature(x, z, t);
                auto before = CountByTemplate();
                int n = farm.Spawn(farm, Point3(-20 + 3 * i, 5, 10));
                auto after = CountByTemplate();
                EXPECT_LE(n, 4);
                // Comparing a condition with itself and a second one tests an implication: if a
                // Sundonkey appeared, the temperature must be above 8. If none appeared, the check
                // passes at any temperature, so the random mix need not contain one. The next line
                // does the same for Woolyak below 8.
                EXPECT_EQ(after["Sundonkey"] > before["Sundonkey"], after["Sundonkey"] > before["Sundonkey"] && t > 8);
                EXPECT_EQ(after["Woolyak"] > before["Woolyak"], after["Woolyak"] > before["Woolyak"] && t < 8);
            }
    }

    TEST_F(SpawnTest, TheBottomFishFollowsTheFloorUnderTheWater)
    {
        // A pool at x 10..14, z 10..14, y 3..4: sand under most of it, earth under the rest.
        constexpr int Sand = 7, Dirt = 2;
        // The order matters: sand goes under all 25 columns first, then earth replaces the rows z
        // 10 and 11, leaving 15 of sand against 10 of earth.
        Fill(10, 2, 10, 14, 2, 14, Sand);
        Fill(10, 2, 10, 14, 2, 11, Dirt);
        Fill(10, 3, 10, 14, 4, 14, GameTests::Water);
        SpawnRule rule = ShippedRule(45);
        EXPECT_EQ(rule.Spawn(rule, Point3(12, 4, 13)), 1);
        EXPECT_EQ(CountByTemplate()["Sandsole"], 1);
        // More earth than sand.
        Fill(10, 2, 10, 14, 2, 14, Dirt);
        // Same rule and same point as before; only the floor differs, so the other fish must come
        // from that.
        EXPECT_EQ(rule.Spawn(rule, Point3(12, 4, 13)), 1);
        EXPECT_EQ(CountByTemplate()["Mudcarp"], 1);
    }

    TEST_F(SpawnTest, SwimmersAreNeverPlacedInHotFluid)
    {
        // A water pool and, far enough that no placement attempt reaches it, a pool of magma.
        constexpr int Magma = 92;
        Fill(10, 3, 10, 14, 4, 14, GameTests::Water);
        Fill(-20, 3, -20, -16, 4, -16, Magma);
        const auto& rules = spawn->Rules();
        for (std::size_t k = 39; k <= 48; ++k)
        {
            // The shipped rule is used as it is, because ShippedRule would replace the very
            // suitability that is tested here.
            const SpawnRule& rule = rules[k - 1];
            ASSERT_EQ(rule.Location, SpawnLocation::Fluid) << k;
            EXPECT_EQ(spawn->Suitability(rule, Point3(-18, 4, -18)), 0.0f) << k;
        }
        // The bottom fish rule wants every water point; at the magma it creates nothing.
        const SpawnRule& bottom = rules[44];
        EXPECT_GT(spawn->Suitability(bottom, Point3(12, 4, 12)), 0.0f);
        // Calling the spawn function directly skips the suitability, so this shows that placement
        // refuses the magma on its own.
        EXPECT_EQ(bottom.Spawn(bottom, Point3(-18, 4, -18)), 0);
        EXPECT_EQ(CreatureCount(), 0);
        EXPECT_EQ(bottom.Spawn(bottom, Point3(12, 4, 12)), 1);
        for (const auto& entity : world->Entities())
            if (auto* hub = entity->FindComponent<Game::CreatureHub>())
            {
                Vector3 p = hub->Body()->Position();
                // The pool covers the cells x 10 to 14, whose positions run from 10.0 up to but
                // not including 15.0.
                EXPECT_GE(p.X, 10.0f);
                EXPECT_LT(p.X, 15.0f);
            }
    }
} // namespace SpawnTests
