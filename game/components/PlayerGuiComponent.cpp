/*
 * Runs the player's on-screen display: it binds the widgets of the view, refreshes them each
 * update and turns button clicks and keys into actions. Binding happens at load if the view
 * already has its GUI widget, otherwise in the first update that finds one, and the refresh relies
 * on it. Modal panels and large messages are held as state that the refresh advances frame by
 * frame. Within an update the refresh comes before the input, because some keys are accepted only
 * while their button is visible.
 */
#include "game/components/PlayerGuiComponent.h"

#include "engine/math/MathHelpers.h"
#include "engine/math/Matrix.h"
#include "engine/media/ContentCache.h"
#include "engine/platform/Time.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "entity/ValueTree.h"
#include "game/components/BodyComponent.h"
#include "game/components/BodyMotionComponent.h"
#include "game/components/HealthComponent.h"
#include "game/components/PlayerComponent.h"
#include "game/components/PlayerInputComponent.h"
#include "game/components/SleepComponent.h"
#include "game/dialogs/DialogManager.h"
#include "game/screens/ScreenManager.h"
#include "game/shell/SettingsManager.h"
#include "game/shell/TextTable.h"
#include "game/subsystems/AudioSubsystem.h"
#include "game/subsystems/PlayerData.h"
#include "game/subsystems/TimeOfDaySubsystem.h"
#include "game/subsystems/WorldInfoSubsystem.h"
#include "game/ui/ButtonWidget.h"
#include "game/ui/ContainerWidget.h"
#include "game/ui/GameViewWidget.h"
#include "game/ui/LabelWidget.h"
#include "game/ui/SmallMessageWidget.h"
#include "game/ui/TouchInputWidget.h"
#include "game/ui/ValueBarWidget.h"
#include "game/ui/WidgetInputState.h"
#include "game/view/Camera.h"
#include "game/view/FirstPersonCamera.h"
#include "game/view/ObserverCamera.h"
#include "game/view/OrbitCamera.h"
#include "game/view/ThirdPersonCamera.h"
#include "game/worlds/WorldSettings.h"

#include "game/common/IntervalUtils.h"

#include <algorithm>
#include <cmath>

namespace Game
{
    namespace
    {
        constexpr const char* FirstHintKey = "FirstHintShown";
        constexpr const char* SecondHintKey = "SecondHintShown";

        // Scales the widget about its centre.
        Engine::Matrix ScaleAboutCentre(const WidgetBase& widget, float scale)
        {
            // The centre is moved to the origin, the scale applied, and the centre moved back. For
            // a 200 by 100 widget at scale 0.5, the corner (0, 0) goes to (-100, -50), then (-50,
            // -25), then (50, 25).
            Engine::Vector2 half = widget.ActualSize() / 2.0f;
            return Engine::Matrix::CreateTranslation(-half.X, -half.Y, 0.0f) * Engine::Matrix::CreateScale(scale, scale, 1.0f) *
                   Engine::Matrix::CreateTranslation(half.X, half.Y, 0.0f);
        }

        Engine::Color Faded(float alpha)
        {
            // Colour and alpha get the same value, so the result is white with its alpha
            // multiplied in. An alpha of 0.5 gives 128 in all four channels, and values outside
            // 0..1 are clamped.
            int a = static_cast<int>(std::lround(255.0f * Engine::MathHelpers::Saturate(alpha)));
            return Engine::Color(a, a, a, a);
        }

        // The user's settings that shape the on-screen controls.
        bool HideTouchPads() { return SettingsManager::ControlsSwitchA(); }
        int TouchLookMode() { return SettingsManager::ControlsModeB(); }
        bool MirroredControls() { return SettingsManager::ControlsSwitchB(); }

        // The cameras the camera button goes through, in order, with the text that names each.
        template <typename T> bool IsCamera(const Camera* camera)
        {
            return dynamic_cast<const T*>(camera) != nullptr;
        }

        bool IsPressed(const ButtonWidget* button, bool key)
        {
            // A key counts even when the button is missing or hidden; a click counts only while
            // the button can be seen. Callers that want a hidden button to block the key too must
            // test for that themselves.
            return key || (button != nullptr && button->IsVisibleGlobal() && button->IsClicked());
        }
    } // namespace

    void PlayerGuiComponent::Load(Entities::ValueTree& values, Entities::IdEntityIndex&)
    {
        firstHintShown = values.GetValue<bool>(FirstHintKey, false);
        secondHintShown = values.GetValue<bool>(SecondHintKey, false);
        audio = Container()->FindSubsystem<AudioSubsystem>(false);
        worldInfo = Container()->FindSubsystem<WorldInfoSubsystem>(false);
        timeOfDay = Container()->FindSubsystem<TimeOfDaySubsystem>(false);
        // The player must be found before the widgets are bound, because binding reads the
        // player's health. If there is no view yet, Update binds later.
        player = Entity()->FindComponent<PlayerComponent>(true);
        if (GameViewWidget* view = player->ViewWidget(); view != nullptr && view->GuiWidget() != nullptr)
            BindWidgets(*view->GuiWidget());
    }

    void PlayerGuiComponent::Save(Entities::ValueTree& values, Entities::EntityIdIndex&)
    {
        values.SetValue(FirstHintKey, firstHintShown);
        values.SetValue(SecondHintKey, secondHintShown);
    }

    void PlayerGuiComponent::Dispose()
    {
        // Closing the panel only starts its fade-out, so the full step below finishes it at once
        // and takes the old panel out of the container. That step also ends a transition that was
        // already running.
        if (modalContainer != nullptr)
            ModalPanelWidget(nullptr);
        StepTransition(1.0f);
    }

    void PlayerGuiComponent::OnEntityRemoved()
    {
        largeMessage.reset();
    }

    void PlayerGuiComponent::BindWidgets(ContainerWidget& root)
    {
        // The layout is loaded only into an empty root, so binding to a root that already has its
        // contents reuses those widgets and does not add a second set.
        if (root.Children().Count() == 0)
            WidgetBase::LoadContents(root, Engine::ContentCache::GetXml(LayoutPath));
        const WidgetList& children = root.Children();
        leftControlsContainer = FindChild<ContainerWidget>(children, "LeftControlsContainer");
        rightControlsContainer = FindChild<ContainerWidget>(children, "RightControlsContainer");
        modalContainer = FindChild<ContainerWidget>(children, "ModalContainer");
        largeMessageContainer = FindChild<ContainerWidget>(children, "LargeMessageContainer");
        messageWidget = FindChild<SmallMessageWidget>(children, "MessageWidget");
        controlsPanel = FindChild<ContainerWidget>(children, "ControlsPanel");
        viewTouchWidget = FindChild<TouchInputWidget>(children, "ViewTouchWidget");
        movePadWidget = FindChild<TouchInputWidget>(children, "MovePadWidget");
        lookPadWidget = FindChild<TouchInputWidget>(children, "LookPadWidget");
        leftSideContainer = FindChild<ContainerWidget>(children, "LeftSideContainer");
        rightSideContainer = FindChild<ContainerWidget>(children, "RightSideContainer");
        const char* containerNames[5] = {"ControlsContainerA", "ControlsContainerB", "ControlsContainerC",
                                         "ControlsContainerD", "ControlsContainerE"};
        for (int i = 0; i < 5; ++i)
            controlsContainers[i] = FindChild<ContainerWidget>(children, containerNames[i]);
        morePanel = FindChild<WidgetBase>(children, "MorePanel");
        backButton = FindChild<ButtonWidget>(children, "BackButton");
        menuButton = FindChild<ButtonWidget>(children, "MenuButton");
        moreButton = FindChild<ButtonWidget>(children, "MoreButton");
        cameraButton = FindChild<ButtonWidget>(children, "CameraButton");
        timeOfDayButton = FindChild<ButtonWidget>(children, "TimeOfDayButton");
        flyButton = FindChild<ButtonWidget>(children, "FlyButton");
        crouchButton = FindChild<ButtonWidget>(children, "CrouchButton");
        healthBar = FindChild<ValueBarWidget>(children, "HealthBar");
        // A display may be bound before its player is known; the health then comes with the player.
        if (HealthComponent* health = player != nullptr ? player->Health() : nullptr)
            healthBar->Value(health->Health());
        guiRoot = &root;
    }

    void PlayerGuiComponent::DisplaySmallMessage(const std::string& text, Engine::Color color, bool blinking,
                                                 bool playNotificationSound)
    {
        // Without a message widget the text is dropped, but the notification sound is still played
        // when asked for.
        if (messageWidget != nullptr)
            messageWidget->ShowMessage(text, color, blinking);
        if (playNotificationSound && audio != nullptr)
            audio->PlaySound(MessageSoundName, 1.0f, 0.0f, 0.0f, 0.0f);
    }

    void PlayerGuiComponent::DisplayLargeMessage(const std::string& largeText, const std::string& smallText,
                                                 float duration, float delay)
    {
        // A new message replaces the one being shown or still waiting. The start lies in real
        // time, so a delay of 2 keeps the message fully transparent for two seconds before it
        // fades in.
        largeMessage = LargeMessage{largeText, smallText, Engine::Time::RealTime() + delay, duration};
    }

    WidgetBase* PlayerGuiComponent::ModalPanelWidget() const
    {
        if (modalContainer == nullptr || modalContainer->Children().Count() == 0)
            return nullptr;
        // The current panel is the first child. A closing panel stays there until its fade ends,
        // so this still returns it for a few frames after ModalPanelWidget(nullptr).
        return modalContainer->Children()[0];
    }

    void PlayerGuiComponent::ModalPanelWidget(std::shared_ptr<WidgetBase> widget)
    {
        WidgetBase* current = ModalPanelWidget();
        if (widget.get() == current || modalContainer == nullptr)
            return;
        // The shared pointer keeps the outgoing panel alive for the transition, even once it has
        // left the container.
        std::shared_ptr<WidgetBase> old = current != nullptr ? modalContainer->Children().At(0) : nullptr;
        // A transition still running is completed first, which removes its old panel and gives its
        // new one full colour and size. Otherwise the panel would be left half faded when the
        // record is overwritten.
        StepTransition(1.0f);
        transition = ModalPanelTransition{widget, old, 0.0f};
        if (widget)
        {
            widget->HorizontalAlignment(WidgetAlignment::Center);
            // The new panel goes in front of the old one, so that ModalPanelWidget returns the new
            // one while both are in the container.
            modalContainer->Children().Insert(0, widget);
        }
        // The first step is taken here so that the new panel is not drawn at full size and colour
        // before its fade begins.
        StepTransition(6.0f * std::min(Engine::Time::FrameDuration, 0.1f));
        // The input is cleared so that the press that changed the panel does not also act on what
        // is now shown.
        if (GameViewWidget* view = player->ViewWidget())
            view->Input().Clear();
        // A slot linked under the previous panel must not stay linked under the next one.
        if (PlayerInputComponent* input = Entity()->FindComponent<PlayerInputComponent>(false))
            input->SetLinkedSlot(nullptr, -1);
    }

    bool PlayerGuiComponent::IsPlayerDialogShown() const
    {
        return guiRoot != nullptr && DialogManager::HasDialogs(guiRoot);
    }

    void PlayerGuiComponent::StepTransition(float step)
    {
        if (!transition)
            return;
        transition->Progress += step;
        float p = transition->Progress;
        // Progress runs from 0 to 1, and any step of 1 or more ends the transition at once, which
        // Dispose and a change of panel rely on.
        if (p >= 1.0f)
        {
            // A panel fading out when another change came is already gone.
            if (transition->OldWidget && modalContainer != nullptr && transition->OldWidget->ParentWidget() == modalContainer)
                modalContainer->Children().Remove(*transition->OldWidget);
            if (transition->NewWidget)
            {
                transition->NewWidget->ColorTransform(Engine::Color::White);
                transition->NewWidget->RenderTransform(Engine::Matrix::Identity);
            }
            transition.reset();
            return;
        }
        if (transition->OldWidget)
        {
            transition->OldWidget->ColorTransform(Faded(1.0f - p));
            // The power of 0.1 keeps the size near full for most of the fade: with 0.1 of it left
            // the scale is still about 0.9, and only the very end shrinks towards 0.5. The new
            // panel follows the same curve the other way and grows quickly at first.
            transition->OldWidget->RenderTransform(
                ScaleAboutCentre(*transition->OldWidget, 0.5f + 0.5f * std::pow(1.0f - p, 0.1f)));
        }
        if (transition->NewWidget)
        {
            transition->NewWidget->ColorTransform(Faded(p));
            transition->NewWidget->RenderTransform(ScaleAboutCentre(*transition->NewWidget, 0.5f + 0.5f * std::pow(p, 0.1f)));
        }
    }

    void PlayerGuiComponent::Update(float)
    {
        // Returning here while there is no GUI widget is what lets the two calls below use the
        // bound widgets without testing most of them for null.
        if (!AreWidgetsBound())
        {
            GameViewWidget* view = player->ViewWidget();
            if (view == nullptr || view->GuiWidget() == nullptr)
                return;
            BindWidgets(*view->GuiWidget());
        }
        RefreshWidgets();
        HandleInput();
    }

    void PlayerGuiComponent::RefreshWidgets()
    {
        // The frame time is capped at 0.1 seconds, so one long frame advances the panel transition
        // by at most 0.6 and does not jump through it.
        float dt = std::min(Engine::Time::FrameDuration, 0.1f);
        PlayerInputComponent* input = Entity()->FindComponent<PlayerInputComponent>(false);
        bool touch = input != nullptr && input->IsControlledByTouch();

        // The on-screen controls slide out of the way while a pointer or keys play and no panel opens.
        bool panelShown = ModalPanelWidget() != nullptr && (!transition || transition->NewWidget);
        // 0 leaves the controls in place and 1 moves them out by their full width. A panel that is
        // fading out no longer counts as shown, so the controls leave together with it.
        float target = panelShown || touch ? 0.0f : 1.0f;
        float d = target - controlsSlideFactor;
        // The step shrinks with the distance left: at 60 frames a second it is 0.2 for a distance
        // of 1 and about 0.12 for 0.5. The clamp keeps a long frame from overshooting, and the
        // last 0.01 is snapped so that the slide does come to an end.
        if (std::abs(d) <= 0.01f)
            controlsSlideFactor = target;
        else
            controlsSlideFactor += Engine::MathHelpers::Clamp(
                12.0f * Engine::MathHelpers::Sign(d) * std::pow(std::abs(d), 0.75f) * dt, -std::abs(d), std::abs(d));
        leftControlsContainer->RenderTransform(
            Engine::Matrix::CreateTranslation(-leftControlsContainer->ActualSize().X * controlsSlideFactor, 0.0f, 0.0f));
        rightControlsContainer->RenderTransform(
            Engine::Matrix::CreateTranslation(rightControlsContainer->ActualSize().X * controlsSlideFactor, 0.0f, 0.0f));

        // At this rate a panel change takes about a sixth of a second, or ten frames at 60 a
        // second.
        StepTransition(6.0f * dt);

        if (largeMessage)
        {
            largeMessageContainer->IsVisible(true);
            auto* large = FindChild<LabelWidget>(largeMessageContainer->Children(), "LargeLabel");
            auto* small = FindChild<LabelWidget>(largeMessageContainer->Children(), "SmallLabel");
            large->Text(largeMessage->LargeText);
            large->IsVisible(!largeMessage->LargeText.empty());
            small->Text(largeMessage->SmallText);
            small->IsVisible(!largeMessage->SmallText.empty());
            double now = Engine::Time::RealTime();
            // The smaller of two ramps gives half a second of fading in and half a second of
            // fading out. For a duration of 3, alpha is 0.5 at 0.25 seconds, 1 from 0.5 to 2.5,
            // and 0.5 again at 2.75. A duration under one second never reaches full alpha.
            float alpha = std::min(Engine::MathHelpers::Saturate(static_cast<float>(2.0 * (now - largeMessage->StartTime))),
                                   Engine::MathHelpers::Saturate(static_cast<float>(
                                       2.0 * (largeMessage->StartTime + largeMessage->Duration - now))));
            large->Color(Faded(alpha));
            small->Color(Faded(alpha));
            // After the reset, the next refresh takes the other branch and hides the container.
            if (now > largeMessage->StartTime + largeMessage->Duration)
                largeMessage.reset();
        }
        else
            largeMessageContainer->IsVisible(false);

        // The controls only while the player can be controlled.
        GameViewWidget* view = player->ViewWidget();
        SleepComponent* sleep = player->SleepControl();
        // The sleep factor must be exactly 0, so the controls are already gone while the player is
        // still falling asleep.
        controlsPanel->IsVisible(view != nullptr && view->ActiveCamera()->IsEntityControlEnabled() &&
                                 (sleep == nullptr || sleep->SleepFactor() == 0.0f));
        RefreshVisibility(touch);

        // A panel closes when the player leaves the world, dies or falls asleep.
        HealthComponent* health = player->Health();
        // The test holds in every refresh while the player is dead or asleep, but once the
        // container is empty the call returns without doing anything.
        if (!IsAddedToContainer() || (health != nullptr && health->Health() == 0.0f) ||
            (sleep != nullptr && sleep->SleepFactor() > 0.0f))
            ModalPanelWidget(nullptr);
    }

    void PlayerGuiComponent::RefreshVisibility(bool touch)
    {
        // The move buttons are not in the layout yet: until they are, the move pad serves both modes.
        int moveControlMode = 0;
        bool pads = !HideTouchPads() && touch;
        controlsContainers[0]->IsVisible(pads);
        // While moveControlMode is 0 the bracketed test cannot hold, so this container follows
        // pads alone and the last of the five stays hidden.
        controlsContainers[1]->IsVisible(pads && !(TouchLookMode() == 1 && moveControlMode == 1));
        controlsContainers[2]->IsVisible(moveControlMode == 0);
        controlsContainers[3]->IsVisible(TouchLookMode() != 2);
        controlsContainers[4]->IsVisible(moveControlMode == 1);
        morePanel->IsVisible(moreButton->IsChecked());

        // Without world information the game counts as not creative: the health bar shows, and the
        // flight and time buttons are hidden. HandleButtons relies on that visibility to refuse
        // their keys.
        bool creative = worldInfo != nullptr && worldInfo->WorldSettings->GameMode == GameMode::Creative;
        healthBar->IsVisible(!creative);
        flyButton->IsVisible(creative);
        timeOfDayButton->IsVisible(creative && worldInfo->WorldSettings->TimeOfDayMode == TimeOfDayMode::Cycle &&
                                   timeOfDay != nullptr);

        // Left-handed players have the buttons and the bars on the other sides.
        bool mirrored = MirroredControls();
        leftSideContainer->HorizontalAlignment(mirrored ? WidgetAlignment::Far : WidgetAlignment::Near);
        rightSideContainer->HorizontalAlignment(mirrored ? WidgetAlignment::Near : WidgetAlignment::Far);

        BodyComponent* body = player->Body();
        BodyMotionComponent* motion = player->BodyMotion();
        // The target factor is read, not the current one, so the button changes as soon as
        // crouching is ordered.
        crouchButton->IsChecked(body != nullptr && body->TargetCrouchFactor() > 0.0f);
        crouchButton->IsVisible(body != nullptr && body->CanCrouch());
        flyButton->IsChecked(motion != nullptr && motion->IsCreativeFlying());
        // Sickness and flu, which colour the bar otherwise, come with the player's condition.
        healthBar->BarColor(HealthColor);
    }

    void PlayerGuiComponent::ShowMessage(const std::string& textName)
    {
        DisplaySmallMessage(TextTable::Get(textName), Engine::Color::White, false, false);
    }

    void PlayerGuiComponent::ToggleCrouch()
    {
        BodyComponent* body = player->Body();
        if (body == nullptr)
            return;
        // Standing up is allowed at any moment, even in the air, but crouching starts only while
        // the body stands on something. In the air the key does nothing and no message appears.
        if (body->TargetCrouchFactor() != 0.0f)
        {
            body->TargetCrouchFactor(0.0f);
            ShowMessage("PlayerGui.CrouchOff");
        }
        else if (body->StandingOnValue())
        {
            body->TargetCrouchFactor(1.0f);
            ShowMessage("PlayerGui.CrouchOn");
        }
    }

    void PlayerGuiComponent::ToggleFlight()
    {
        BodyMotionComponent* motion = player->BodyMotion();
        // The mode is checked here as well as through the button's visibility, so a call from
        // elsewhere cannot start flight outside creative mode.
        if (motion == nullptr || worldInfo == nullptr || worldInfo->WorldSettings->GameMode != GameMode::Creative)
            return;
        if (motion->IsCreativeFlying())
        {
            motion->IsCreativeFlying(false);
            ShowMessage("PlayerGui.FlyOff");
        }
        else
        {
            motion->IsCreativeFlying(true);
            // Take-off comes with a full jump order, and the crouch is cleared so that the player
            // does not fly crouched.
            motion->JumpOrder(1.0f);
            if (player->Body() != nullptr)
                player->Body()->TargetCrouchFactor(0.0f);
            ShowMessage("PlayerGui.FlyOn");
        }
    }

    void PlayerGuiComponent::SwitchCamera()
    {
        GameViewWidget* view = player->ViewWidget();
        PlayerInputComponent* input = player->InputComponent();
        if (view == nullptr || (input != nullptr && input->IsControlledByVr()))
            return;
        // The order is first person, third person, orbit, observer and back to first person. Any
        // other camera falls to the last branch, so the button leads from there to first person
        // too.
        Camera* current = view->ActiveCamera();
        if (IsCamera<FirstPersonCamera>(current))
        {
            view->ActiveCamera(view->FindCamera<ThirdPersonCamera>(true));
            ShowMessage("PlayerGui.ThirdPersonCamera");
        }
        else if (IsCamera<ThirdPersonCamera>(current))
        {
            view->ActiveCamera(view->FindCamera<OrbitCamera>(true));
            ShowMessage("PlayerGui.OrbitCamera");
        }
        else if (IsCamera<OrbitCamera>(current))
        {
            view->ActiveCamera(view->FindCamera<ObserverCamera>(true));
            ShowMessage("PlayerGui.ObserverCamera");
        }
        else
        {
            view->ActiveCamera(view->FindCamera<FirstPersonCamera>(true));
            ShowMessage("PlayerGui.FirstPersonCamera");
        }
    }

    void PlayerGuiComponent::SkipTimeOfDay()
    {
        if (timeOfDay == nullptr)
            return;
        // Forward to the nearest of the four starts of the parts of the day.
        const float starts[4] = {timeOfDay->DawnStart(), timeOfDay->DayStart(), timeOfDay->DuskStart(),
                                 timeOfDay->NightStart()};
        const char* names[4] = {"PlayerGui.Dawn", "PlayerGui.Day", "PlayerGui.Dusk", "PlayerGui.Night"};
        float now = timeOfDay->TimeOfDay();
        float intervals[4];
        for (int i = 0; i < 4; ++i)
            intervals[i] = IntervalUtils::Interval(now, starts[i]);
        // The smallest interval is added to the existing offset, so repeated skips add up and move
        // on from one part of the day to the next.
        float smallest = *std::min_element(intervals, intervals + 4);
        timeOfDay->TimeOfDayOffset(timeOfDay->TimeOfDayOffset() + smallest);
        // The exact comparison is sound because smallest is a copy of one of these four values.
        // The break leaves a single message if two starts are equally near.
        for (int i = 0; i < 4; ++i)
            if (intervals[i] == smallest)
            {
                ShowMessage(names[i]);
                break;
            }
    }

    void PlayerGuiComponent::HandleButtons(const PlayerInput& input)
    {
        if (IsPressed(menuButton, false))
            ScreenManager::SwitchScreen(ScreenManager::TitleScreenName);
        if (IsPressed(crouchButton, input.ToggleCrouch))
            ToggleCrouch();
        // IsPressed accepts the key even for a hidden button, so the visibility is tested again
        // here. This keeps the key from working outside creative mode, and the time button below
        // does the same.
        if (IsPressed(flyButton, input.ToggleFly) && flyButton->IsVisible())
            ToggleFlight();
        if (IsPressed(cameraButton, input.SwitchCamera))
            SwitchCamera();
        if (IsPressed(timeOfDayButton, input.SkipTimeOfDay) && timeOfDayButton->IsVisible())
            SkipTimeOfDay();
    }

    void PlayerGuiComponent::HandleInput()
    {
        GameViewWidget* view = player->ViewWidget();

        // One-time hints: how to play with the keyboard, then with a game pad.
        if (view != nullptr && view->ActiveCamera()->IsEntityControlEnabled() && Engine::Time::PeriodicEvent(7.0, 0.0) &&
            player->PlayerData() != nullptr)
        {
            // The devices are bit flags, so a player may have both. The else below lets one hint
            // through at each seven-second event, the keyboard's first and the game pad's at a
            // later one.
            int devices = player->PlayerData()->InputDevices();
            if (!firstHintShown && (devices & static_cast<int>(WidgetInputDevices::Keyboard)) != 0)
            {
                // The flag is written out by Save, so the hint does not return when the player is
                // loaded again.
                firstHintShown = true;
                DisplaySmallMessage(TextTable::Get("PlayerGui.KeyboardHint"), Engine::Color::White, true, true);
            }
            else if (!secondHintShown && (devices & static_cast<int>(WidgetInputDevices::GamePads)) != 0)
            {
                secondHintShown = true;
                DisplaySmallMessage(TextTable::Get("PlayerGui.GamePadHint"), Engine::Color::White, true, true);
            }
        }

        // Without an input component none of these buttons respond, the menu button included,
        // while the back handling below still works.
        if (PlayerInputComponent* input = player->InputComponent())
            HandleButtons(input->Input());

        // The back keys close an open panel; the back button closes it too, or else leaves the game.
        bool backKey = view != nullptr && (view->Input().Back() || view->Input().Cancel());
        bool backButtonClicked = IsPressed(backButton, false);
        // A panel that is still fading out counts as open here, so a second quick click on the
        // back button finishes closing it and does not leave the game. A back key with no panel
        // open does nothing.
        if (ModalPanelWidget() != nullptr && (backKey || backButtonClicked))
            ModalPanelWidget(nullptr);
        else if (backButtonClicked)
            ScreenManager::SwitchScreen(ScreenManager::TitleScreenName);
    }
} // namespace Game
