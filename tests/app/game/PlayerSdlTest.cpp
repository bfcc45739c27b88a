// The player's input and interface, driven by real devices: SDL events (keyboard, mouse, a virtual
// game controller, fingers) go through the platform layer into the player's view; the player's input
// component turns them into its record once per frame and the interface shows messages and panels.
#include <cmath>

#include "engine/math/Ray3.h"
#include "engine/platform/Time.h"
#include "entity/EntityContainer.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/body/BodyMotionComponent.h"
#include "game/components/creatures/HealthComponent.h"
#include "game/components/creatures/MountComponent.h"
#include "game/components/creatures/RiderComponent.h"
#include "game/components/models/CreatureModelComponent.h"
#include "game/components/player/IntroSequenceComponent.h"
#include "game/components/player/PlayerComponent.h"
#include "game/components/player/PlayerGuiComponent.h"
#include "game/components/player/PlayerInputComponent.h"
#include "game/online/ValueConversionHelper.h"
#include "game/shell/SettingsManager.h"
#include "game/shell/TextTable.h"
#include "game/shell/VrManager.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/world/PlayerData.h"
#include "game/subsystems/world/PlayerRegistrySubsystem.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/ui/ContainerWidget.h"
#include "game/ui/WidgetInputState.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/controls/MessageStackWidget.h"
#include "game/ui/controls/TouchInputWidget.h"
#include "game/ui/controls/ValueBarWidget.h"
#include "game/ui/views/GameViewWidget.h"
#include "game/view/FirstPersonCamera.h"
#include "game/view/FrozenCamera.h"
#include "game/view/GameViewsSubsystem.h"
#include "tests/app/game/PlayerViewTest.h"
#include "tests/game/support/CreatureParts.h"
#include "tests/game/support/CreatureTemplate.h"
#include "tests/game/support/ShippedTemplates.h"
#include "tests/game/support/TestView.h"
#include "tests/game/support/TestWorld.h"
#include "tests/support/TempFolder.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace PlayerSdlTests
{
    using namespace Game;
    using Engine::Ray3;
    using Engine::Vector2;
    using Engine::Vector3;

    namespace
    {
        // A world holding one player entity (a whole creature with the control, interface and input
        // components) whose view fills the window and looks along -Z from a frozen camera.
        class PlayerSdlTest : public GameTests::PlayerViewTest
        {
        protected:
            void SetUp() override
            {
                InputAppTest::SetUp();
                SetUpPlayer(Templates(), WidgetInputDevices::Keyboard | WidgetInputDevices::Mouse |
                                             WidgetInputDevices::GamePad0 | WidgetInputDevices::Touch |
                                             WidgetInputDevices::VrControllers);
                motion = playerComponent->BodyMotion();
            }

            virtual std::string Templates() const
            {
                return GameTests::CreatureTemplate("TestPlayer", 0x300, "Game::PlayerComponent", {},
                                                   {"Game::PlayerGuiComponent", "Game::PlayerInputComponent"});
            }

            // One frame of the game's order: the view's devices and widgets, the game clock, then the
            // player's components in their update order. Answers the input record.
            PlayerInput Frame()
            {
                PlayerInput result;
                RunFrame(
                    [&]
                    {
                        view->Update();
                        view->Input().Update();
                        WidgetBase::UpdateWidgetsHierarchy(*view);
                        UpdateClockAndPlayer(
                            [&](Updatable* updatable)
                            {
                                if (updatable == input)
                                    result = input->Input();
                            });
                    });
                return result;
            }

            void FinishTransition()
            {
                PlayerViewTest::FinishTransition([this] { Frame(); });
            }

            static void PushMouseMotion(int dx, int dy)
            {
                SDL_Event event = Tests::SdlEvents::MouseMotion(100, 100, dx, dy);
                ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
            }

            static void PushMouseButton(Uint32 type, Uint8 button)
            {
                SDL_Event event = Tests::SdlEvents::MouseButton(type, button, 100, 100);
                ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
            }

            static void PushWheel(int notches)
            {
                SDL_Event event = Tests::SdlEvents::Wheel(notches);
                ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
            }

            static void PushFinger(Uint32 type, float x, float y)
            {
                SDL_Event event{};
                event.type = type;
                event.tfinger.touchId = 1;
                event.tfinger.fingerId = 7;
                event.tfinger.x = x;
                event.tfinger.y = y;
                event.tfinger.pressure = 1.0f;
                ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
            }

            // Frames with the keys held, then released.
            void Hold(std::initializer_list<SDL_Scancode> keys, int frames)
            {
                for (SDL_Scancode key : keys)
                    PushKey(SDL_KEYDOWN, key);
                for (int i = 0; i < frames; ++i)
                    Frame();
                for (SDL_Scancode key : keys)
                    PushKey(SDL_KEYUP, key);
                Frame();
            }

            BodyMotionComponent* motion = nullptr;
        };

        void ExpectCrosshair(const std::optional<Ray3>& ray, Vector3 eye)
        {
            ASSERT_TRUE(ray.has_value());
            EXPECT_EQ(ray->Position, eye);
            EXPECT_NEAR(ray->Direction.Z, -1.0f, 1e-5f);
        }
    } // namespace

    TEST_F(PlayerSdlTest, KeyboardAndMouseMoveLookActAndPickSlots)
    {
        // W and D together: one unit diagonally, the same for the crouching movement.
        PushKey(SDL_KEYDOWN, SDL_SCANCODE_W);
        PushKey(SDL_KEYDOWN, SDL_SCANCODE_D);
        PlayerInput r = Frame();
        EXPECT_NEAR(r.Move.X, 0.70710677f, 1e-6f);
        EXPECT_NEAR(r.Move.Z, 0.70710677f, 1e-6f);
        EXPECT_EQ(r.CrouchMove, r.Move);
        EXPECT_EQ(r.CameraMove, Vector3(1, 0, 1)) << "the camera copy is taken before the limit";
        // Playing captures the pointer.
        EXPECT_FALSE(view->Input().IsMouseCursorVisible());
        PushKey(SDL_KEYUP, SDL_SCANCODE_D);
        r = Frame();
        EXPECT_EQ(r.Move, Vector3(0, 0, 1));
        PushKey(SDL_KEYUP, SDL_SCANCODE_W);

        // The left button digs along the crosshair while held and hits on the press only; the right one
        // aims and interacts the same way.
        PushMouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
        r = Frame();
        ExpectCrosshair(r.DigRay, eye);
        ExpectCrosshair(r.HitRay, eye);
        EXPECT_FALSE(r.AimRay || r.InteractRay);
        r = Frame();
        ExpectCrosshair(r.DigRay, eye);
        EXPECT_FALSE(r.HitRay);
        PushMouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
        PushMouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT);
        r = Frame();
        EXPECT_FALSE(r.DigRay);
        ExpectCrosshair(r.AimRay, eye);
        ExpectCrosshair(r.InteractRay, eye);
        PushMouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT);
        PushMouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE);
        r = Frame();
        ExpectCrosshair(r.PickRay, eye);
        PushMouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE);

        // A wild mouse movement turns by at most 15 on each axis; moving down looks down.
        PushMouseMotion(1000, 1000);
        r = Frame();
        EXPECT_EQ(r.Look, Vector2(15.0f, -15.0f));
        EXPECT_FALSE(input->IsControlledByTouch());

        // Two notches up select the slot two before; 3 and 0 in one frame select slot 9.
        PushWheel(2);
        PushKey(SDL_KEYDOWN, SDL_SCANCODE_3);
        PushKey(SDL_KEYDOWN, SDL_SCANCODE_0);
        r = Frame();
        EXPECT_EQ(r.SlotScroll, -2);
        EXPECT_EQ(r.SelectSlot, 9);
        PushKey(SDL_KEYUP, SDL_SCANCODE_3);
        PushKey(SDL_KEYUP, SDL_SCANCODE_0);

        // Two jumps in quick succession switch flying; a third does not switch back.
        bool toggles[3];
        for (bool& toggled : toggles)
        {
            PushKey(SDL_KEYDOWN, SDL_SCANCODE_SPACE);
            r = Frame();
            EXPECT_TRUE(r.Jump);
            EXPECT_EQ(r.Move, Vector3(0, 1, 0)) << "space held also asks to rise";
            toggled = r.ToggleFly;
            PushKey(SDL_KEYUP, SDL_SCANCODE_SPACE);
            Frame();
        }
        EXPECT_FALSE(toggles[0]);
        EXPECT_TRUE(toggles[1]);
        EXPECT_FALSE(toggles[2]);

        // A record that is not yet playing (its spawn is being prepared) reads nothing, camera included.
        player->StateMachine().AddState(Game::PlayerData::PrepareSpawnState);
        player->StateMachine().TransitionTo(Game::PlayerData::PrepareSpawnState);
        PushKey(SDL_KEYDOWN, SDL_SCANCODE_W);
        PushMouseMotion(10, 0);
        r = Frame();
        EXPECT_EQ(r.Move, Vector3(0, 0, 0));
        EXPECT_EQ(r.CameraMove, Vector3(0, 0, 0));
        EXPECT_EQ(r.Look, Vector2(0, 0));
        player->StateMachine().TransitionTo(Game::PlayerData::PlayingState);
        r = Frame();
        EXPECT_EQ(r.Move, Vector3(0, 0, 1)) << "the held key counts once the record plays";
        PushKey(SDL_KEYUP, SDL_SCANCODE_W);
    }

    TEST_F(PlayerSdlTest, AnOpenPanelFreesThePointerAndKeepsOnlyTheToggles)
    {
        Frame();
        EXPECT_FALSE(view->Input().IsMouseCursorVisible());
        gui->ModalPanelWidget(std::make_shared<ContainerWidget>());
        PushKey(SDL_KEYDOWN, SDL_SCANCODE_W);
        PushKey(SDL_KEYDOWN, SDL_SCANCODE_E);
        PushMouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
        PlayerInput r = Frame();
        EXPECT_TRUE(view->Input().IsMouseCursorVisible());
        EXPECT_EQ(r.Move, Vector3());
        EXPECT_FALSE(r.DigRay);
        EXPECT_TRUE(r.ToggleInventory) << "E closes the panel again";
        PushKey(SDL_KEYUP, SDL_SCANCODE_W);
        PushKey(SDL_KEYUP, SDL_SCANCODE_E);
        PushMouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
        Frame();

        // Closed again: the panel fades out, then the pointer is captured at once.
        gui->ModalPanelWidget(nullptr);
        FinishTransition();
        EXPECT_EQ(gui->ModalPanelWidget(), nullptr);
        Frame();
        EXPECT_FALSE(view->Input().IsMouseCursorVisible());
    }

    TEST_F(PlayerSdlTest, AGamePadWalksLooksAndDigsWithTheTrigger)
    {
        int device = -1;
        SDL_Joystick* joystick = AttachVirtualPad(device);
        ASSERT_NE(joystick, nullptr) << SDL_GetError();
        // A trigger's raw axis spans the whole signed range from released to fully pulled.
        auto setTrigger = [&](SDL_GameControllerAxis axis, float value)
        { SDL_JoystickSetVirtualAxis(joystick, axis, static_cast<Sint16>(value * 65535.0f - 32768.0f)); };
        setTrigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.0f);
        setTrigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.0f);
        Frame();

        // Half the stick forward asks for the full unit speed; a third of it for 0.6.
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -16384);
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_RIGHTX, 32767);
        PlayerInput r = Frame();
        EXPECT_NEAR(r.Move.Z, 1.0f, 1e-3f);
        EXPECT_NEAR(r.Look.X, 0.75f, 1e-3f);
        EXPECT_FALSE(input->IsControlledByTouch());
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -9830);
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_RIGHTX, 0);
        r = Frame();
        EXPECT_NEAR(r.Move.Z, 0.6f, 1e-3f);
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, 0);

        // The right trigger over five frames: digging while at 0.5 or more, a hit each time it rises
        // through 0.5.
        const float trigger[] = {0.3f, 0.6f, 0.7f, 0.4f, 0.55f};
        const bool digs[] = {false, true, true, false, true};
        const bool hits[] = {false, true, false, false, true};
        for (int i = 0; i < 5; ++i)
        {
            setTrigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, trigger[i]);
            r = Frame();
            EXPECT_EQ(r.DigRay.has_value(), digs[i]) << "frame " << i + 1;
            EXPECT_EQ(r.HitRay.has_value(), hits[i]) << "frame " << i + 1;
        }
        setTrigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.0f);

        // A jumps and the d-pad steps through the slots.
        SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
        SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_PRESSED);
        r = Frame();
        EXPECT_TRUE(r.Jump);
        EXPECT_EQ(r.SlotScroll, 1);

        SDL_JoystickClose(joystick);
        SDL_JoystickDetachVirtual(device);
    }

    TEST_F(PlayerSdlTest, AHeadsetAndTwoControllersWalkLookAndToggleThroughTheirButtons)
    {
        // Without a headset the reader does nothing: no head movement or look, the touch flag kept.
        input->IsControlledByTouch(true);
        PlayerInput r = Frame();
        EXPECT_FALSE(r.VrMove.has_value());
        EXPECT_FALSE(r.VrLook.has_value());
        EXPECT_TRUE(input->IsControlledByTouch());

        // A simulated headset leaning 0.2 to the right, the left stick full forward, the right stick
        // half to the right (0.375 past its dead zone of 0.2).
        VrManager::SimulatedDevice device;
        device.HeadPose = Engine::Matrix::CreateTranslation(0.2f, 0.0f, 0.0f);
        device.Sticks = {Vector2(0.0f, 1.0f), Vector2(0.6f, 0.0f)};
        device.Pressed = {(1u << 7) | (1u << 8), (1u << 5) | (1u << 2)};
        VrManager::Simulate(device);
        r = Frame();
        EXPECT_FALSE(input->IsControlledByTouch());
        ASSERT_TRUE(r.VrMove.has_value());
        EXPECT_NEAR(r.VrMove->X, 0.2f, 1e-5f);
        EXPECT_TRUE(r.VrLook.has_value());
        // The lean adds half of itself to the stick's twice-full walk: (0.1, 0, 2), limited to length 1.
        EXPECT_GT(r.Move.Z, 0.99f);
        EXPECT_NEAR(r.Move.X / r.Move.Z, 0.05f, 1e-3f);
        EXPECT_NEAR(r.Look.X, 0.5f * 0.5f * std::pow(0.5f, 0.25f), 1e-3f);
        EXPECT_TRUE(r.ToggleMount);
        EXPECT_TRUE(r.ToggleCrouch);
        EXPECT_EQ(r.SlotScroll, -1);
        EXPECT_TRUE(r.ToggleInventory);
        EXPECT_FALSE(r.ToggleFly);
        EXPECT_FALSE(r.Drop);
        EXPECT_FALSE(view->Input().IsVrCursorVisible());

        // Buttons count in the frame they are pressed.
        VrManager::Simulated()->Pressed = {1u << 1, (1u << 7) | (1u << 6) | (1u << 1)};
        r = Frame();
        EXPECT_TRUE(r.EditItem);
        EXPECT_TRUE(r.ToggleFly);
        EXPECT_EQ(r.SlotScroll, 1);
        EXPECT_TRUE(r.Drop);
        EXPECT_FALSE(r.ToggleMount);

        // An open panel shows the headset's pointer and keeps only the inventory button.
        gui->ModalPanelWidget(std::make_shared<ContainerWidget>());
        VrManager::Simulated()->Pressed = {1u << 7, (1u << 1) | (1u << 2)};
        r = Frame();
        EXPECT_TRUE(view->Input().IsVrCursorVisible());
        EXPECT_EQ(r.Move, Vector3());
        EXPECT_FALSE(r.VrMove.has_value());
        EXPECT_FALSE(r.ToggleMount);
        EXPECT_FALSE(r.Drop);
        EXPECT_TRUE(r.ToggleInventory);
        VrManager::Simulate(std::nullopt);
        gui->ModalPanelWidget(nullptr);
        FinishTransition();
    }

    namespace
    {
        // The player of PlayerSdlTest who can also ride and arrive from the sea, with something to ride
        // (a mount of no mind of its own) standing just ahead of it. The parameter: whether the player
        // gets on it through the headset before its arrival begins.
        class RidingArrivalSdlTest : public PlayerSdlTest, public testing::WithParamInterface<bool>
        {
        protected:
            std::string Templates() const override
            {
                // The raft's template is read from the shipped package.
                Tests::AddShippedContent();
                std::string player = PlayerSdlTest::Templates();
                player.insert(
                    player.rfind("</EntityTemplate>"),
                    GameTests::ComponentTemplate("Rider", 0x340, "Game::RiderComponent", 13,
                                                 GameTests::TemplateParameter("RiderOffset", "Vector3", "0, 0, 0")) +
                        GameTests::ComponentTemplate(
                            "Intro", 0x341, "Game::IntroSequenceComponent", 14,
                            GameTests::TemplateParameter(IntroSequenceComponent::PendingKey, "bool", "false")));
                return player +
                       GameTests::CreatureWithComponents(
                           "Post", 0x2500,
                           {{"Game::MountComponent",
                             {{"RiderPosition", "Vector3", "0, 1, 0"}, {"DismountOffset", "Vector3", "1.2, -0.9, 0"}}}},
                           {{"Category", "2"}, {"BoxSize", "0.8, 1.4, 0.8"}}) +
                       GameTests::ShippedEntityTemplates({IntroSequenceComponent::DriftingTemplateName});
            }

            void TearDown() override
            {
                VrManager::Simulate(std::nullopt);
                PlayerSdlTest::TearDown();
            }
        };
    } // namespace

    TEST_P(RidingArrivalSdlTest, TheHeadsetsMountButtonSeatsThePlayerAndTheArrivalTellsOfTheMount)
    {
        const bool riding = GetParam();
        // The post stands a step ahead of the player, who looks along -Z.
        auto post = GameTests::CreateEntity(*world, "Post");
        post->FindComponent<BodyComponent>(true)->Position(body->Position() + Vector3(0.0f, 0.0f, -1.7f));
        world->AddEntity(post);
        auto* mount = post->FindComponent<MountComponent>(true);
        RiderComponent* rider = playerComponent->Rider();
        ASSERT_NE(rider, nullptr);
        ASSERT_EQ(rider->Mount(), nullptr);
        ASSERT_LT(clock->GameTime(), 1.0) << "a new world's clock, before the arrival's first message";

        VrManager::SimulatedDevice device;
        if (riding)
            device.Pressed = {1u << 7, 0u};
        VrManager::Simulate(device);
        Frame();
        VrManager::Simulated()->Pressed = {0u, 0u};
        for (int i = 0; i < 120 && rider->InTransition(); ++i)
            Frame();
        EXPECT_FALSE(rider->InTransition());
        EXPECT_EQ(rider->Mount(), riding ? mount : nullptr);

        // The arrival begins with the player seated or on foot; its second message, at 7 s of game time,
        // is the one for that.
        auto* intro = playerComponent->Entity()->FindComponent<IntroSequenceComponent>(true);
        intro->IntroPending(true);
        Frame();
        ASSERT_TRUE(intro->IsRunning());
        for (int i = 0; i < 600 && clock->GameTime() < 7.2; ++i)
            Frame();
        ASSERT_GE(clock->GameTime(), 7.2);
        ASSERT_TRUE(gui->CurrentLargeMessage().has_value());
        EXPECT_EQ(gui->CurrentLargeMessage()->SmallText,
                  TextTable::Get(riding ? "Intro.Arrival2Mounted" : "Intro.Arrival2"));
        EXPECT_EQ(rider->Mount(), riding ? mount : nullptr) << "still where the arrival found the player";
    }

    INSTANTIATE_TEST_SUITE_P(OnFootAndRiding, RidingArrivalSdlTest, testing::Bool(),
                             [](const testing::TestParamInfo<bool>& info) { return info.param ? "Riding" : "OnFoot"; });

    TEST_F(PlayerSdlTest, ATapOnTheViewActsAtTheFingerAndAHoldDigs)
    {
        // The layout's touch area covers the whole view.
        ASSERT_NE(gui->ViewTouchWidget(), nullptr);
        SettingsManager::ControlsModeB(1);

        // A quick tap right of the middle: interact and hit through the finger, no digging.
        PushFinger(SDL_FINGERDOWN, 0.75f, 0.3f);
        Frame();
        PushFinger(SDL_FINGERUP, 0.75f, 0.3f);
        PlayerInput r = Frame();
        ASSERT_TRUE(r.InteractRay && r.HitRay);
        EXPECT_FALSE(r.DigRay);
        EXPECT_TRUE(input->IsControlledByTouch());
        EXPECT_GT(r.HitRay->Direction.X, 0.1f) << "the ray goes through the finger, right of the crosshair";
        EXPECT_NEAR(r.HitRay->Direction.Length(), 1.0f, 1e-5f);

        // A finger held still digs once it has been down for 0.2 s (timed from before it went down).
        double start = Engine::Time::RealTime();
        PushFinger(SDL_FINGERDOWN, 0.5f, 0.3f);
        Frame();
        bool dug = false;
        while (Engine::Time::RealTime() - start < 2.0 && !dug)
        {
            PushFinger(SDL_FINGERMOTION, 0.5f, 0.3f);
            r = Frame();
            if (r.DigRay)
            {
                dug = true;
                EXPECT_TRUE(r.AimRay);
                EXPECT_GT(Engine::Time::RealTime() - start, 0.2);
            }
            SDL_Delay(20);
        }
        EXPECT_TRUE(dug);
        PushFinger(SDL_FINGERUP, 0.5f, 0.3f);
        Frame();

        // A finger on a quick-access tile or a button drawn over the view is theirs: the world behind
        // them is not touched.
        int width = 0, height = 0;
        SDL_GetWindowSize(App::ApplicationDelegate::Window(), &width, &height);
        const WidgetList& children = gui->GuiRoot()->Children();
        for (const char* name : {"ShortcutInventoryWidget", "InventoryButton"})
        {
            SCOPED_TRACE(name);
            auto* widget = FindChild<WidgetBase>(children, name);
            ASSERT_TRUE(widget != nullptr && widget->IsVisibleGlobal());
            Vector2 at = widget->WidgetToScreen(widget->ActualSize() / 2.0f);
            float x = at.X / static_cast<float>(width), y = at.Y / static_cast<float>(height);
            PushFinger(SDL_FINGERDOWN, x, y);
            r = Frame();
            EXPECT_FALSE(r.InteractRay || r.HitRay || r.DigRay);
            PushFinger(SDL_FINGERUP, x, y);
            r = Frame();
            EXPECT_FALSE(r.InteractRay || r.HitRay || r.DigRay);
            gui->ModalPanelWidget(nullptr);
            FinishTransition();
        }
    }

    TEST_F(PlayerSdlTest, SmallMessagesKeepTheThreeNewestAndDropPlainOnesForNewerOnes)
    {
        Frame();
        MessageStackWidget* messages = gui->MessageWidget();
        ASSERT_NE(messages, nullptr);
        gui->DisplaySmallMessage("", Engine::Color::White, true, false);
        EXPECT_TRUE(messages->Texts().empty());
        gui->DisplaySmallMessage("plain", Engine::Color::White, false, false);
        EXPECT_EQ(messages->Texts(), (std::vector<std::string>{"plain"}));
        for (const char* text : {"one", "two", "three", "four"})
            gui->DisplaySmallMessage(text, Engine::Color::White, true, true);
        EXPECT_EQ(messages->Texts(), (std::vector<std::string>{"two", "three", "four"}));
        Frame();
        EXPECT_EQ(messages->Children().Count(), 3);
    }

    TEST_F(PlayerSdlTest, ALargeMessageWaitsForItsDelayFadesAndGoes)
    {
        Frame();
        auto* large = FindChild<LabelWidget>(gui->GuiRoot()->Children(), "LargeLabel");
        gui->DisplayLargeMessage("Night falls", "", 1.2f, 0.3f);
        Frame();
        EXPECT_TRUE(large->IsVisibleGlobal());
        EXPECT_EQ(large->Color().A(), 0) << "not before its start";
        EXPECT_FALSE(FindChild<LabelWidget>(gui->GuiRoot()->Children(), "SmallLabel")->IsVisible()) << "no small text";
        // The message only shows: a tap on its text reaches the world beneath it.
        int width = 0, height = 0;
        SDL_GetWindowSize(App::ApplicationDelegate::Window(), &width, &height);
        Vector2 at = large->WidgetToScreen(large->ActualSize() / 2.0f);
        PushFinger(SDL_FINGERDOWN, at.X / static_cast<float>(width), at.Y / static_cast<float>(height));
        Frame();
        PushFinger(SDL_FINGERUP, at.X / static_cast<float>(width), at.Y / static_cast<float>(height));
        EXPECT_TRUE(Frame().InteractRay) << "the large message took the tap";
        bool seen = false;
        double start = Engine::Time::RealTime();
        while (gui->CurrentLargeMessage() && Engine::Time::RealTime() - start < 3.0)
        {
            SDL_Delay(20);
            Frame();
            seen = seen || large->Color().A() > 200;
        }
        EXPECT_TRUE(seen);
        EXPECT_FALSE(gui->CurrentLargeMessage());
        Frame();
        EXPECT_FALSE(large->IsVisibleGlobal());
    }

    TEST_F(PlayerSdlTest, EscapeClosesAnOpenPanel)
    {
        auto panel = std::make_shared<ContainerWidget>();
        gui->ModalPanelWidget(panel);
        gui->ModalPanelWidget(panel);
        EXPECT_EQ(gui->ModalContainer()->Children().Count(), 1) << "setting the open panel again does nothing";
        FinishTransition();
        EXPECT_EQ(panel->ColorTransform(), Engine::Color::White);
        PushKey(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE);
        Frame();
        PushKey(SDL_KEYUP, SDL_SCANCODE_ESCAPE);
        ASSERT_TRUE(gui->Transition());
        EXPECT_EQ(gui->Transition()->OldWidget, panel);
        FinishTransition();
        EXPECT_EQ(gui->ModalPanelWidget(), nullptr);
    }

    TEST_F(PlayerSdlTest, KeysWalkAndJumpTheBodyAndTheMouseTurnsItAndItsEyes)
    {
        for (int i = 0; i < 20; ++i)
            Frame();
        ASSERT_EQ(body->Position().Y, 65.0f) << "the player stands on the floor";
        // The eyes are near the top of the body, a little ahead.
        Vector3 eyes = body->Entity()->FindComponent<CreatureModelComponent>(true)->EyePosition();
        EXPECT_NEAR(eyes.Y, 65.0f + 0.95f * 1.8f, 1e-4f);

        // Forward is -Z at first; a second of W walks about 4 units, D goes to the right (+X).
        Hold({SDL_SCANCODE_W}, 60);
        EXPECT_LT(body->Position().Z, 8.5f - 2.5f);
        EXPECT_NEAR(body->Position().X, 8.5f, 0.01f);
        float z = body->Position().Z;
        Hold({SDL_SCANCODE_D}, 30);
        EXPECT_GT(body->Position().X, 9.5f);
        EXPECT_NEAR(body->Position().Z, z, 0.3f);

        // Space lifts the body off the floor and it comes back down.
        for (int i = 0; i < 30; ++i)
            Frame();
        PushKey(SDL_KEYDOWN, SDL_SCANCODE_SPACE);
        Frame();
        PushKey(SDL_KEYUP, SDL_SCANCODE_SPACE);
        float highest = 0.0f;
        for (int i = 0; i < 90; ++i)
        {
            Frame();
            highest = std::max(highest, body->Position().Y);
        }
        EXPECT_GT(highest, 66.0f);
        EXPECT_EQ(body->Position().Y, 65.0f);

        // The mouse to the right turns the body to the right; down tilts the eyes down.
        Vector3 forward = body->Matrix().Forward();
        PushMouseMotion(40, 20);
        Frame();
        for (int i = 0; i < 5; ++i)
            Frame();
        Vector3 turned = body->Matrix().Forward();
        EXPECT_GT(turned.X, forward.X + 0.01f);
        EXPECT_LT(motion->LookAngles().Y, 0.0f);
        Engine::Matrix eyeMatrix = Engine::Matrix::CreateFromQuaternion(
            body->Entity()->FindComponent<CreatureModelComponent>(true)->EyeRotation());
        EXPECT_LT(eyeMatrix.Forward().Y, 0.0f);
    }

    TEST_F(PlayerSdlTest, ShiftCrouchesVSwitchesTheCameraAndTheBarShowsHealth)
    {
        for (int i = 0; i < 20; ++i)
            Frame();
        auto messages = [&] { return gui->MessageWidget()->Texts(); };
        // Shift crouches a player who stands on the ground, and stands it up again.
        Hold({SDL_SCANCODE_LSHIFT}, 1);
        EXPECT_EQ(body->TargetCrouchFactor(), 1.0f);
        auto* crouch = FindChild<ButtonWidget>(gui->GuiRoot()->Children(), "CrouchButton");
        EXPECT_TRUE(crouch->IsChecked());
        Hold({SDL_SCANCODE_LSHIFT}, 1);
        EXPECT_EQ(body->TargetCrouchFactor(), 0.0f);
        EXPECT_FALSE(crouch->IsChecked());
        EXPECT_EQ(messages(), (std::vector<std::string>{"Standing up"})) << "a plain message gives way to a newer one";

        // V goes through the cameras: from the frozen one to the eyes, then behind, around and free.
        view->Target(playerComponent);
        const char* kinds[] = {"Through your eyes", "From behind", "Around you", "Free look", "Through your eyes"};
        for (const char* kind : kinds)
        {
            Hold({SDL_SCANCODE_V}, 1);
            ASSERT_FALSE(messages().empty());
            EXPECT_EQ(messages().back(), kind);
        }
        EXPECT_NE(dynamic_cast<FirstPersonCamera*>(view->ActiveCamera()), nullptr);
        // Through the eyes the view is where the eyes are (the views' update moves the camera).
        view->ActiveCamera()->Update(1.0f / 60.0f);
        EXPECT_EQ(view->ActiveCamera()->ViewPosition(),
                  body->Entity()->FindComponent<CreatureModelComponent>(true)->EyePosition());

        // A loss of health shows on the bar at once, with flashes.
        auto* bar = FindChild<ValueBarWidget>(gui->GuiRoot()->Children(), "HealthBar");
        EXPECT_TRUE(bar->IsVisibleGlobal());
        EXPECT_EQ(bar->Value(), 1.0f);
        playerComponent->Health()->Injure(0.25f, nullptr, true, "Tested");
        Frame();
        EXPECT_EQ(bar->Value(), 0.75f);
        EXPECT_GT(bar->FlashCount(), 0.0f);

        // The left-handed layout puts the buttons on the right and the bar on the left.
        auto* left = FindChild<ContainerWidget>(gui->GuiRoot()->Children(), "LeftSideContainer");
        auto* right = FindChild<ContainerWidget>(gui->GuiRoot()->Children(), "RightSideContainer");
        EXPECT_EQ(left->HorizontalAlignment(), WidgetAlignment::Near);
        bool mirrored = SettingsManager::ControlsSwitchB();
        SettingsManager::ControlsSwitchB(true);
        Frame();
        SettingsManager::ControlsSwitchB(mirrored);
        EXPECT_EQ(left->HorizontalAlignment(), WidgetAlignment::Far);
        EXPECT_EQ(right->HorizontalAlignment(), WidgetAlignment::Near);
    }

    TEST_F(PlayerSdlTest, TheTouchControlsStayOutOfSightUntilAFingerTouchesTheView)
    {
        // A world starts on a machine whose mouse has not moved yet: the controls made for touch (the
        // Fly and Crouch buttons among them) are out of sight from the first frame on.
        for (int i = 0; i < 3; ++i)
        {
            Frame();
            EXPECT_FALSE(input->IsControlledByTouch()) << "frame " << i;
            EXPECT_EQ(gui->ControlsSlideFactor(), 1.0f) << "frame " << i;
        }
        auto* right = FindChild<ContainerWidget>(gui->GuiRoot()->Children(), "RightControlsContainer");
        EXPECT_FLOAT_EQ(right->RenderTransform().M41, right->ActualSize().X) << "slid out by its whole width";

        // A finger on the view brings them in; the mouse moving sends them away again.
        PushFinger(SDL_FINGERDOWN, 0.5f, 0.3f);
        Frame();
        PushFinger(SDL_FINGERUP, 0.5f, 0.3f);
        Frame();
        EXPECT_TRUE(input->IsControlledByTouch());
        double start = Engine::Time::RealTime();
        while (gui->ControlsSlideFactor() > 0.0f && Engine::Time::RealTime() - start < 3.0)
        {
            SDL_Delay(10);
            Frame();
        }
        EXPECT_EQ(gui->ControlsSlideFactor(), 0.0f);
        PushMouseMotion(5, 0);
        Frame();
        EXPECT_FALSE(input->IsControlledByTouch());
    }
} // namespace PlayerSdlTests
