// The draw subsystem: every drawable subsystem and entity component of a world drawn once per draw
// order it names, all in ascending draw order, for the camera of each view.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "entity/Component.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "entity/EntityTypes.h"
#include "entity/Subsystem.h"
#include "game/view/DrawSubsystem.h"
#include "game/view/Drawable.h"
#include "game/view/FrozenCamera.h"
#include "tests/game/support/TestView.h"
#include "tests/game/support/TestWorld.h"

namespace DrawSubsystemTests
{
    using namespace Game;

    namespace DrawTests
    {
        // (name, draw order, camera) of every call, in the order made.
        std::vector<std::tuple<std::string, int, Camera*>>& Calls()
        {
            static std::vector<std::tuple<std::string, int, Camera*>> calls;
            return calls;
        }

        class Probe : public Drawable
        {
        public:
            Probe(std::string name, std::vector<int> orders) : name(std::move(name)), orders(std::move(orders)) {}
            std::span<const int> DrawOrders() const override { return orders; }
            void Draw(Camera& camera, int drawOrder) override { Calls().emplace_back(name, drawOrder, &camera); }

        private:
            std::string name;
            std::vector<int> orders;
        };

        // Subsystems drawn at 10 and 300, at -100, and never.
        class TwiceSubsystem : public Entities::Subsystem, public Probe
        {
        public:
            TwiceSubsystem() : Probe("twice", {10, 300}) {}
        };
        class FirstSubsystem : public Entities::Subsystem, public Probe
        {
        public:
            FirstSubsystem() : Probe("first", {-100}) {}
        };
        class SilentSubsystem : public Entities::Subsystem, public Probe
        {
        public:
            SilentSubsystem() : Probe("silent", {}) {}
        };
        // A component drawn at 20 and 300.
        class ModelComponent : public Entities::Component, public Probe
        {
        public:
            ModelComponent() : Probe("model", {300, 20}) {}
        };

        const std::string EntityTemplates = GameTests::EntityTemplateXml("Thing", 0x180, {"DrawTests::ModelComponent"});

        class DrawSubsystemTest : public ::testing::Test, private GameTests::WithShippedContent
        {
        protected:
            void SetUp() override
            {
                static bool registered = []
                {
                    Game::RegisterGameTypes();
                    Entities::EntityTypes::RegisterSubsystem<TwiceSubsystem>("DrawTests::TwiceSubsystem");
                    Entities::EntityTypes::RegisterSubsystem<FirstSubsystem>("DrawTests::FirstSubsystem");
                    Entities::EntityTypes::RegisterSubsystem<SilentSubsystem>("DrawTests::SilentSubsystem");
                    Entities::EntityTypes::RegisterComponent<ModelComponent>("DrawTests::ModelComponent");
                    return true;
                }();
                (void)registered;
                Calls().clear();
                world = GameTests::BuildWorld({"DrawTests::TwiceSubsystem", "DrawSubsystem",
                                               "DrawTests::FirstSubsystem", "DrawTests::SilentSubsystem"},
                                              "data:Worlds/Draw", EntityTemplates);
                drawing = world->FindSubsystem<DrawSubsystem>(true);
            }

            void TearDown() override { world->Dispose(); }

            // The calls made by one Draw as (name, order).
            std::vector<std::pair<std::string, int>> Draw(Camera& camera)
            {
                Calls().clear();
                drawing->Draw(camera);
                std::vector<std::pair<std::string, int>> result;
                for (const auto& [name, order, drawnWith] : Calls())
                {
                    EXPECT_EQ(drawnWith, &camera);
                    result.emplace_back(name, order);
                }
                return result;
            }

            Game::GameViewWidget view{nullptr, 0};
            FrozenCamera camera{view};
            std::unique_ptr<Entities::EntityContainer> world;
            DrawSubsystem* drawing = nullptr;
        };

        using Calls_ = std::vector<std::pair<std::string, int>>;
    } // namespace DrawTests

    using namespace DrawTests;

    TEST_F(DrawSubsystemTest, EveryDrawableOfTheWorldIsDrawnOncePerOrderInAscendingOrder)
    {
        // Every drawable subsystem, whatever its place in the world, the silent one included.
        EXPECT_EQ(drawing->DrawableCount(), 3);
        EXPECT_EQ(Draw(camera), (Calls_{{"first", -100}, {"twice", 10}, {"twice", 300}}));

        // An entity's drawable component is drawn from the next Draw on, between the other orders.
        auto thing = Entities::EntityContainer::CreateEntity(*world, GameTests::EntityValues(*world, "Thing"));
        world->AddEntity(thing);
        EXPECT_EQ(drawing->DrawableCount(), 4);
        EXPECT_EQ(Draw(camera),
                  (Calls_{{"first", -100}, {"twice", 10}, {"model", 20}, {"twice", 300}, {"model", 300}}));

        // Each view draws with its own camera, the same calls again.
        Game::GameViewWidget otherView(nullptr, 1);
        FrozenCamera other(otherView);
        EXPECT_EQ(Draw(other).size(), 5u);

        // A removed entity's components are no longer drawn.
        std::shared_ptr<Entities::Entity> removed = world->RemoveEntity(*thing, true);
        EXPECT_EQ(drawing->DrawableCount(), 3);
        EXPECT_EQ(Draw(camera), (Calls_{{"first", -100}, {"twice", 10}, {"twice", 300}}));
    }

    TEST_F(DrawSubsystemTest, RegistrationIsByIdentityAndTiesKeepTheOrderOfRegistration)
    {
        Probe late("late", {10, -100});
        drawing->AddDrawable(late);
        drawing->AddDrawable(late);
        EXPECT_EQ(drawing->DrawableCount(), 4);
        EXPECT_EQ(Draw(camera), (Calls_{{"first", -100}, {"late", -100}, {"twice", 10}, {"late", 10}, {"twice", 300}}));
        EXPECT_EQ(drawing->DrawQueue().size(), 5u);

        Probe stranger("stranger", {0});
        drawing->RemoveDrawable(stranger);
        drawing->RemoveDrawable(late);
        EXPECT_EQ(drawing->DrawableCount(), 3);
        EXPECT_FALSE(drawing->ContainsDrawable(late));
        EXPECT_EQ(Draw(camera), (Calls_{{"first", -100}, {"twice", 10}, {"twice", 300}}));
    }

    TEST_F(DrawSubsystemTest, ADrawableAsksWhetherACallIsStillToComeInTheRunningDraw)
    {
        // A drawable at -100 and 300 asks about the calls after its own; outside a Draw nothing is to come.
        auto* twice = world->FindSubsystem<TwiceSubsystem>(true);
        auto* first = world->FindSubsystem<FirstSubsystem>(true);
        struct Asker : public Drawable
        {
            DrawSubsystem* Drawing = nullptr;
            Drawable* Other = nullptr;
            std::vector<std::vector<bool>> Answers;
            std::span<const int> DrawOrders() const override { return orders; }
            void Draw(Camera&, int) override
            {
                Answers.push_back({Drawing->DrawsLater(*Other, 10), Drawing->DrawsLater(*Other, 300),
                                   Drawing->DrawsLater(*Other, 20), Drawing->DrawsLater(*this, 300)});
            }
            int orders[2] = {-100, 300};
        } asker;
        asker.Drawing = drawing;
        asker.Other = twice;
        drawing->AddDrawable(asker);
        EXPECT_FALSE(drawing->DrawsLater(*twice, 10));
        Draw(camera);
        // At -100 both of the other's calls and its own at 300 are ahead; at 300 the other's comes first
        // (registered first), so nothing is.
        ASSERT_EQ(asker.Answers.size(), 2u);
        EXPECT_EQ(asker.Answers[0], (std::vector<bool>{true, true, false, true}));
        EXPECT_EQ(asker.Answers[1], (std::vector<bool>{false, false, false, false}));
        EXPECT_FALSE(drawing->DrawsLater(*twice, 300)) << "after the Draw";
        EXPECT_FALSE(drawing->DrawsLater(*first, -100));
        drawing->RemoveDrawable(asker);
    }

    TEST_F(DrawSubsystemTest, CallsUnderTheLastOneThatCoversTheViewAreMadeAsCoveredCalls)
    {
        // A screen drawn at 15 and 400 that covers the view at 15 while it is opaque; the covered
        // calls before it come as covered calls (by default the draw itself), the rest as ever.
        struct Screen : public Drawable
        {
            bool Opaque = false;
            std::span<const int> DrawOrders() const override { return orders; }
            void Draw(Camera& camera, int drawOrder) override { Calls().emplace_back("screen", drawOrder, &camera); }
            bool CoversView(Camera&, int drawOrder) override { return Opaque && drawOrder == 15; }
            int orders[2] = {15, 400};
        } screen;
        struct Keeper : public Probe
        {
            Keeper() : Probe("keeper", {12}) {}
            void DrawCovered(Camera& camera, int drawOrder) override
            {
                Calls().emplace_back("keeper covered", drawOrder, &camera);
            }
        } keeper;
        drawing->AddDrawable(screen);
        drawing->AddDrawable(keeper);
        const Calls_ all{{"first", -100}, {"twice", 10},  {"keeper", 12},
                         {"screen", 15},  {"twice", 300}, {"screen", 400}};
        EXPECT_EQ(Draw(camera), all);
        EXPECT_EQ(drawing->CoveredCalls(), 0);

        screen.Opaque = true;
        EXPECT_EQ(Draw(camera), (Calls_{{"first", -100},
                                        {"twice", 10},
                                        {"keeper covered", 12},
                                        {"screen", 15},
                                        {"twice", 300},
                                        {"screen", 400}}));
        EXPECT_EQ(drawing->CoveredCalls(), 3);

        // With the leaving out off, every call draws.
        DrawSubsystem::LeaveOutCovered = false;
        EXPECT_EQ(Draw(camera), all);
        EXPECT_EQ(drawing->CoveredCalls(), 0);
        DrawSubsystem::LeaveOutCovered = true;

        // Lifted, the view is drawn whole again.
        screen.Opaque = false;
        EXPECT_EQ(Draw(camera), all);
        EXPECT_EQ(drawing->CoveredCalls(), 0);
        drawing->RemoveDrawable(screen);
        drawing->RemoveDrawable(keeper);
    }
} // namespace DrawSubsystemTests
