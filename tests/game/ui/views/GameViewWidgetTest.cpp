// A player's game view: its layout and seven cameras, switching the active camera, the creature it
// follows, and the devices its input state listens to.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "entity/EntityTypes.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/subsystems/world/PlayerData.h"
#include "game/subsystems/world/PlayerRegistrySubsystem.h"
#include "game/ui/views/GameViewWidget.h"
#include "game/ui/views/WorldViewWidget.h"
#include "game/ui/WidgetInputState.h"
#include "game/ui/WidgetList.h"
#include "game/view/FirstPersonCamera.h"
#include "game/view/FrozenCamera.h"
#include "game/view/ObserverCamera.h"
#include "game/view/OrbitCamera.h"
#include "game/view/ScriptedCamera.h"
#include "game/view/SpawnPositionCamera.h"
#include "game/view/ThirdPersonCamera.h"
#include "tests/game/support/TestCamera.h"
#include "tests/game/support/TestView.h"
#include "tests/game/support/TestWorld.h"
#include "tests/game/ui/UiTestSupport.h"

namespace GameViewWidgetTests
{
    using namespace Game;
    using Engine::Vector2;
    using Engine::Vector3;

    namespace ViewWidgetTests
    {
        // A hub on its own: the view only needs a creature to follow, not the creature's parts.
        class Hub : public CreatureHub
        {
        public:
            // Replaces the base class's loading with nothing, so the template can do with this
            // single component.
            void Load(Entities::ValueTree&, Entities::IdEntityIndex&) override {}
        };

        // The component name must be the same string that SetUp registers, or the template could
        // not be turned into an entity.
        const std::string EntityTemplates = GameTests::EntityTemplateXml("Walker", 0x190, {"ViewWidgetTests::Hub"});

        // A world with a player registry, without views of its own: the tests make the views.
        class GameViewWidgetTest : public ::testing::Test, private GameTests::WithShippedContent
        {
        protected:
            void SetUp() override
            {
                // The type registry is shared by the whole process, so a function-local static
                // runs the registration once, in the first test, however many tests follow.
                static bool registered = []
                {
                    Game::RegisterGameTypes();
                    Entities::EntityTypes::RegisterComponent<Hub>("ViewWidgetTests::Hub");
                    return true;
                }();
                (void)registered;
                // The registry is the only subsystem asked for, which is why a view finds no views
                // subsystem. The world owns it, so the plain pointer is good until TearDown.
                world = GameTests::BuildWorld({"PlayerRegistrySubsystem"}, "data:Worlds/Views", EntityTemplates);
                registry = world->FindSubsystem<PlayerRegistrySubsystem>(true);
            }

            // The views are locals of the test bodies, so they are gone before the world they use
            // is disposed of.
            void TearDown() override { world->Dispose(); }

            // The devices are a bit mask of what the player claims. The order of the calls
            // matters, since the first player added is treated differently from the later ones.
            std::shared_ptr<PlayerData> AddPlayer(int devices)
            {
                auto player = std::make_shared<PlayerData>();
                player->InputDevices(devices);
                registry->AddPlayer(player);
                return player;
            }

            std::unique_ptr<Entities::EntityContainer> world;
            PlayerRegistrySubsystem* registry = nullptr;
        };

        // Keyboard with mouse, the four game pads, the VR controllers; and touch, which every view hears.
        constexpr int Offered = 0x21 | 0x800 | 0x1000 | 0x2000 | 0x4000 | 0x8000;
        // Not part of Offered, which is 0xF821, so a first player without rivals ends up with
        // 0xFC21.
        constexpr int Touch = 0x400;
    } // namespace ViewWidgetTests

    using namespace ViewWidgetTests;

    TEST_F(GameViewWidgetTest, AViewLoadsItsLayoutAndHasOneCameraOfEachKind)
    {
        auto player = AddPlayer(0);
        // The index is independent of the number of players: here the only player gets view 2.
        GameViewWidget view(player.get(), 2);
        EXPECT_EQ(view.ViewIndex(), 2);
        EXPECT_EQ(view.PlayerData(), player.get());
        EXPECT_EQ(view.ViewsSubsystem(), nullptr) << "the world has no views subsystem";
        ASSERT_NE(view.ViewWidget(), nullptr);
        EXPECT_EQ(view.ViewWidget()->GameViewWidget(), &view);
        EXPECT_EQ(view.ViewWidget()->Drawing(), nullptr);
        ASSERT_NE(view.GuiWidget(), nullptr);
        EXPECT_EQ(view.GuiWidget()->ParentWidget(), &view);

        // The world area and the interface both cover the whole view.
        GameTests::PlaceView(view, Vector2(300.0f, 200.0f));
        EXPECT_EQ(view.ViewWidget()->ActualSize(), Vector2(300.0f, 200.0f));
        EXPECT_EQ(view.GuiWidget()->ActualSize(), Vector2(300.0f, 200.0f));

        ASSERT_EQ(view.Cameras().size(), 7u);
        // With true the search throws when a kind is missing, so no pointer here is null. Seven
        // cameras and seven different results mean exactly one of each kind, which the loop below
        // proves by comparing each pair once.
        std::vector<Camera*> kinds{view.FindCamera<FirstPersonCamera>(true),  view.FindCamera<ThirdPersonCamera>(true),
                                   view.FindCamera<OrbitCamera>(true),        view.FindCamera<ObserverCamera>(true),
                                   view.FindCamera<ScriptedCamera>(true),     view.FindCamera<FrozenCamera>(true),
                                   view.FindCamera<SpawnPositionCamera>(true)};
        for (size_t i = 0; i < kinds.size(); ++i)
        {
            EXPECT_EQ(kinds[i]->GameWidget(), &view);
            for (size_t j = 0; j < i; ++j)
                EXPECT_NE(kinds[i], kinds[j]);
        }
        EXPECT_EQ(view.FindCamera<ScriptedCamera>(true)->Speed, 1.0f);
        // Until the player's creature is in the world the view looks from the spawn position.
        EXPECT_EQ(view.ActiveCamera(), view.FindCamera<SpawnPositionCamera>(true));

        // The flag decides what a missing kind leads to: null with false, an exception that names
        // the type with true.
        EXPECT_EQ(view.FindCamera<GameTests::TestCamera>(false), nullptr);
        try
        {
            view.FindCamera<GameTests::TestCamera>(true);
            ADD_FAILURE() << "no error";
        }
        catch (const Engine::InvalidOperationException& e)
        {
            EXPECT_NE(std::string(e.what()).find("TestCamera"), std::string::npos) << e.what();
        }
        // Indexes 0 to 3 are valid; the constructor refuses the values just outside.
        EXPECT_THROW(GameViewWidget(player.get(), 4), Engine::ArgumentOutOfRangeException);
        EXPECT_THROW(GameViewWidget(player.get(), -1), Engine::ArgumentOutOfRangeException);
    }

    TEST_F(GameViewWidgetTest, ANewActiveCameraTakesOverTheViewOfThePreviousOne)
    {
        // A view can be made without a player, which is enough for tests of cameras and targets.
        GameViewWidget view(nullptr, 0);
        auto* spawn = view.FindCamera<SpawnPositionCamera>(true);
        auto* frozen = view.FindCamera<FrozenCamera>(true);
        // The spawn position camera is active from the start, so the place given here is the one
        // the next camera takes over.
        spawn->SetupView(Vector3(1, 2, 3), Vector3(0, 0, -1), Vector3(0, 1, 0));
        view.ActiveCamera(frozen);
        EXPECT_EQ(view.ActiveCamera(), frozen);
        EXPECT_EQ(frozen->ViewPosition(), Vector3(1, 2, 3));

        // Activating the active camera again does not activate it.
        spawn->SetupView(Vector3(7, 8, 9), Vector3(1, 0, 0), Vector3(0, 1, 0));
        view.ActiveCamera(frozen);
        // The position dates from the first activation; moving the spawn camera to 7, 8, 9
        // afterwards has no effect on it.
        EXPECT_EQ(frozen->ViewPosition(), Vector3(1, 2, 3));

        // Null or another view's camera: refused, nothing changes.
        GameViewWidget other(nullptr, 1);
        EXPECT_THROW(view.ActiveCamera(nullptr), Engine::InvalidOperationException);
        // The kind of camera is fine here; it is refused because it belongs to the other view.
        EXPECT_THROW(view.ActiveCamera(other.FindCamera<FirstPersonCamera>(true)), Engine::InvalidOperationException);
        EXPECT_EQ(view.ActiveCamera(), frozen);
        // Without head-mounted input every kind is allowed.
        for (const auto& camera : view.Cameras())
            EXPECT_TRUE(view.IsCameraAllowed(camera.get()));
    }

    TEST_F(GameViewWidgetTest, TheViewKnowsTheCreatureItFollowsInTheFirstPerson)
    {
        GameViewWidget view(nullptr, 0);
        // Both creatures come from the same template, so only their identity can tell the target
        // from the stranger.
        auto walker = Entities::EntityContainer::CreateEntity(*world, GameTests::EntityValues(*world, "Walker"));
        auto stranger = Entities::EntityContainer::CreateEntity(*world, GameTests::EntityValues(*world, "Walker"));
        // With no target set, both questions are answered with false.
        EXPECT_FALSE(view.IsTargetEntity(*walker));
        EXPECT_FALSE(view.IsEntityFirstPersonTarget(*walker));

        // The target is set as a creature component, while the questions are asked about the
        // entity that carries it.
        view.Target(walker->FindComponent<Hub>(true));
        EXPECT_TRUE(view.IsTargetEntity(*walker));
        EXPECT_FALSE(view.IsTargetEntity(*stranger));
        EXPECT_FALSE(view.IsEntityFirstPersonTarget(*walker)) << "the spawn position camera is active";
        // Both conditions are needed, the entity being the target and the first-person camera
        // being active, so only this switch turns the answer to true.
        view.ActiveCamera(view.FindCamera<FirstPersonCamera>(true));
        EXPECT_TRUE(view.IsEntityFirstPersonTarget(*walker));
        EXPECT_FALSE(view.IsEntityFirstPersonTarget(*stranger));
    }

    TEST_F(GameViewWidgetTest, TheFirstPlayerHearsEveryUnclaimedDeviceAndADeviceClaimedTwiceGoesToTheFirst)
    {
        // Devices holds each player's claim in the order they are added, and Masks what the view
        // of the same index must hear.
        struct Case
        {
            std::vector<int> Devices;
            std::vector<int> Masks;
        };
        // In the last case the second player gets 0x800, and the third, who also claims it, keeps
        // only 0x1000. The first loses both, 0xF821 without 0x1800 being 0xE021, and with touch
        // hears 0xE421. Its own claim of 0x2000 adds nothing, since that is already offered. The
        // claims 0x21 and 0x42 share no bit, so losing the keyboard to a pointer player is a rule
        // of its own.
        const Case cases[] = {
            // One player without devices: everything offered, and touch.
            {{0}, {Offered | Touch}},
            // Two players claiming game pad 0: only the first hears it.
            {{0x800, 0x800}, {Offered | Touch, Touch}},
            {{0x21, 0x1000}, {(Offered & ~0x1000) | Touch, 0x1000 | Touch}},
            // A player on the pointer devices: keyboard with mouse is no longer offered to the first player.
            {{0, 0x42}, {(Offered & ~0x21) | Touch, 0x42 | Touch}},
            // Unless the first player has it.
            {{0x21, 0x42}, {Offered | Touch, 0x42 | Touch}},
            {{0x2000, 0x800, 0x800 | 0x1000}, {(Offered & ~0x1800) | Touch, 0x800 | Touch, 0x1000 | Touch}},
        };
        for (const Case& c : cases)
        {
            std::vector<std::shared_ptr<PlayerData>> players;
            for (int devices : c.Devices)
                players.push_back(AddPlayer(devices));
            // The views are made only after all players are registered, because each mask depends
            // on the claims of the others.
            for (size_t i = 0; i < players.size(); ++i)
            {
                GameViewWidget view(players[i].get(), static_cast<int>(i));
                EXPECT_EQ(view.GetInputDevices(), c.Masks[i]) << c.Devices.size() << " players, view " << i;
            }
            // Leaves the registry empty; otherwise a player from this case would still count as
            // the first one in the next.
            for (const auto& player : players)
                registry->RemovePlayer(*player);
        }
    }

    TEST_F(GameViewWidgetTest, TheInputStateFollowsTheDevicesOfThePlayers)
    {
        // Takes the place of the first player, so that the view under test belongs to a later one
        // and hears only its own claim and touch.
        auto first = AddPlayer(0x21);
        auto second = AddPlayer(0x800);
        GameViewWidget view(second.get(), 1);
        // The input state is set up by the update, from the devices the registry gives at that
        // moment.
        view.Update();
        // Holding a shared_ptr keeps the first input state alive, so a later one cannot get the
        // same address and pass for it.
        std::shared_ptr<WidgetInputState> input = view.OwnInput();
        ASSERT_NE(input, nullptr);
        EXPECT_EQ(static_cast<int>(input->Devices()), 0x800 | Touch);
        EXPECT_FALSE(input->IsSoftMouseCursor());
        view.Update();
        EXPECT_EQ(view.OwnInput(), input) << "the same devices keep the input state";

        // Another device set: a new input state. A pointer device without the mouse moves a cursor that the
        // input state keeps itself.
        second->InputDevices(0x42);
        // Changing the player's devices does not reach the view by itself; it compares them at its
        // next update.
        view.Update();
        EXPECT_NE(view.OwnInput(), input);
        EXPECT_EQ(static_cast<int>(view.OwnInput()->Devices()), 0x42 | Touch);
        EXPECT_TRUE(view.OwnInput()->IsSoftMouseCursor());
        EXPECT_EQ(&view.ViewWidget()->Input(), view.OwnInput().get()) << "the world area reads the view's input";
    }

    TEST_F(GameViewWidgetTest, ADetachedInterfaceKeepsBeingUpdatedByTheView)
    {
        GameViewWidget view(nullptr, 0);
        auto control = UiTests::Probe("control");
        view.GuiWidget()->Children().Add(control);
        // Only the view's own update runs here, not that of the widget tree, so an attached
        // control is not reached. If the view updated it as well, it would be updated twice in a
        // running game.
        view.Update();
        EXPECT_EQ(control->Updates, 0) << "while attached the tree's update reaches it";

        // Keeps the interface alive through its removal and gives Remove a reference that stays
        // valid.
        std::shared_ptr<WidgetBase> gui = view.Children().At(view.Children().IndexOf(*view.GuiWidget()));
        view.Children().Remove(*gui);
        view.Update();
        view.Update();
        // Once the interface is out of the tree the view updates it itself, exactly once per
        // update.
        EXPECT_EQ(control->Updates, 2);
    }
} // namespace GameViewWidgetTests
