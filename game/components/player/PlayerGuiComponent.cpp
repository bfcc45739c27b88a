/*
 * Drives one player's on-screen display and turns the keys and buttons of that display into
 * actions on the player, the camera, the weather and the time of day. Load looks up the subsystems
 * and the player, and BindWidgets finds the widgets by name as soon as the player's view has a
 * root widget. After that each Update first writes the game's state into the widgets, then handles
 * input, then names a newly held item. Panels such as the inventory or the clothes share one modal
 * container and change through a short cross-fade, whose state outlives the call that started it.
 * Load must come before Update, which uses the player without a test.
 */
#include "game/components/player/PlayerGuiComponent.h"

#include "engine/math/MathHelpers.h"
#include "engine/math/Matrix.h"
#include "engine/media/ContentCache.h"
#include "engine/platform/Time.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "entity/ValueTree.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/body/BodyMotionComponent.h"
#include "game/components/creatures/HealthComponent.h"
#include "game/components/creatures/MountComponent.h"
#include "game/components/creatures/RiderComponent.h"
#include "game/components/inventories/CraftingGridInventory.h"
#include "game/components/inventories/CreativeInventory.h"
#include "game/components/inventories/InventorySlots.h"
#include "game/components/models/CreatureModelComponent.h"
#include "game/components/player/FluComponent.h"
#include "game/components/player/MinerComponent.h"
#include "game/components/player/PlayerComponent.h"
#include "game/components/player/PlayerInputComponent.h"
#include "game/components/player/SicknessComponent.h"
#include "game/components/player/SleepComponent.h"
#include "game/components/player/VitalStatsComponent.h"
#include "game/dialogs/ControlsHelpDialog.h"
#include "game/dialogs/DialogManager.h"
#include "game/dialogs/world/GameMenuDialog.h"
#include "game/screens/ScreenManager.h"
#include "game/shell/ScreenCapture.h"
#include "game/shell/PerformanceStats.h"
#include "game/shell/SettingsManager.h"
#include "game/shell/TextTable.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/subsystems/blocks/BlockBehaviourRegistry.h"
#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"
#include "game/subsystems/sky/SkySubsystem.h"
#include "game/subsystems/sky/TimeOfDaySubsystem.h"
#include "game/subsystems/sky/WeatherSubsystem.h"
#include "game/subsystems/world/PlayerData.h"
#include "game/subsystems/world/PlayerStatisticsStore.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/ui/ContainerWidget.h"
#include "game/ui/WidgetInputState.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/controls/MessageStackWidget.h"
#include "game/ui/controls/MovePadWidget.h"
#include "game/ui/controls/TouchInputWidget.h"
#include "game/ui/controls/ValueBarWidget.h"
#include "game/ui/inventory/ClothingPanelWidget.h"
#include "game/ui/inventory/CraftingTablePanelWidget.h"
#include "game/ui/inventory/CreativeInventoryWidget.h"
#include "game/ui/inventory/HotBarWidget.h"
#include "game/ui/panels/CanvasWidget.h"
#include "game/ui/panels/ReversibleStackPanelWidget.h"
#include "game/ui/views/GameViewWidget.h"
#include "game/view/Camera.h"
#include "game/view/FirstPersonCamera.h"
#include "game/view/ObserverCamera.h"
#include "game/view/OrbitCamera.h"
#include "game/view/ThirdPersonCamera.h"
#include "game/worlds/WorldSettings.h"

#include "game/common/IntervalUtils.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Game
{
    namespace
    {
        // Save and Load share these keys. With a changed string Load would no longer find the
        // stored value, take false, and show the hint again in worlds that had already given it.
        constexpr const char* FirstHintKey = "FirstHintShown";
        constexpr const char* SecondHintKey = "SecondHintShown";

        // Scales the widget about its centre.
        Engine::Matrix ScaleAboutCentre(const WidgetBase& widget, float scale)
        {
            // The matrices apply from left to right: the centre goes to the origin, the scale acts
            // there, and the centre goes back. For a widget of 200 by 100 at scale 0.5 the corner
            // (0, 0) becomes (-100, -50), then (-50, -25), and ends at (50, 25).
            Engine::Vector2 half = widget.ActualSize() / 2.0f;
            return Engine::Matrix::CreateTranslation(-half.X, -half.Y, 0.0f) *
                   Engine::Matrix::CreateScale(scale, scale, 1.0f) *
                   Engine::Matrix::CreateTranslation(half.X, half.Y, 0.0f);
        }

        Engine::Color Faded(float alpha)
        {
            // The colour channels carry the same value as the alpha, which fades a widget whose
            // colours are premultiplied. An alpha of 0.5 gives 127.5, rounded to 128; values
            // outside 0 to 1 are clamped first, so the cast stays within a byte.
            int a = static_cast<int>(std::lround(255.0f * Engine::MathHelpers::Saturate(alpha)));
            return Engine::Color(a, a, a, a);
        }

        // The user's settings that shape the on-screen controls.
        bool HideTouchPads()
        {
            return SettingsManager::ControlsSwitchA();
        }
        int TouchLookMode()
        {
            return SettingsManager::ControlsModeB();
        }
        bool MirroredControls()
        {
            return SettingsManager::ControlsSwitchB();
        }

        // The cameras the camera button goes through, in order, with the text that names each.
        template <typename T> bool IsCamera(const Camera* camera)
        {
            // A null camera gives false, as dynamic_cast of null is null. SwitchCamera then ends
            // in its last branch, the first person camera.
            return dynamic_cast<const T*>(camera) != nullptr;
        }

        // A click that lands on the open panel is the panel's, not that of a button of the display
        // that the panel covers.
        bool IsPressed(const ButtonWidget* button, bool key, WidgetBase* panel)
        {
            // A key counts before the button is looked at, so it works even while the button is
            // hidden or null. Callers that want to limit the key as well must test the mode or the
            // button's visibility themselves.
            if (key)
                return true;
            if (button == nullptr || !button->IsVisibleGlobal() || !button->IsClicked())
                return false;
            const auto& click = button->Input().Click();
            // The tests run from left to right, so the click's end point is read only when there
            // is a panel and a recorded click. The button loses the click only if that point hits
            // something inside a visible panel.
            return panel == nullptr || !click || !panel->IsVisibleGlobal() ||
                   WidgetBase::HitTestGlobal(panel, nullptr, click->End) == nullptr;
        }
    } // namespace

    // Prepares the component from its stored values and its surroundings. The subsystems asked for
    // with false may stay null, and the methods that use them test for that; the player component
    // is asked for with true and is then used mostly without a test.
    void PlayerGuiComponent::Load(Entities::ValueTree& values, Entities::IdEntityIndex&)
    {
        // A world that has no stored value yet gets false, so its hint is still to come.
        firstHintShown = values.GetValue<bool>(FirstHintKey, false);
        secondHintShown = values.GetValue<bool>(SecondHintKey, false);
        // Worlds of few subsystems (the views' own tests) hold players too: what is missing is not used.
        worldInfo = Container()->FindSubsystem<WorldInfoSubsystem>(false);
        audio = Container()->FindSubsystem<AudioSubsystem>(false);
        timeOfDay = Container()->FindSubsystem<TimeOfDaySubsystem>(false);
        terrain = Container()->FindSubsystem<TerrainSubsystem>(false);
        visibilitySettings = Container()->FindSubsystem<SkySubsystem>(false);
        weather = Container()->FindSubsystem<WeatherSubsystem>(false);
        blockBehaviours = Container()->FindSubsystem<BlockBehaviourRegistry>(false);
        player = Entity()->FindComponent<PlayerComponent>(true);
        // The view may not exist yet at this point. Then nothing is bound here and Update tries
        // again each frame.
        if (GameViewWidget* view = player->ViewWidget(); view != nullptr && view->GuiWidget() != nullptr)
            BindWidgets(*view->GuiWidget());
    }

    void PlayerGuiComponent::Save(Entities::ValueTree& values, Entities::EntityIdIndex&)
    {
        values.SetValue(FirstHintKey, firstHintShown);
        values.SetValue(SecondHintKey, secondHintShown);
    }

    // The flag goes down first, because the callbacks of TakePhoto read it before they touch this
    // object. The player must still be reachable here, since closing an open panel clears the
    // input of the player's view.
    void PlayerGuiComponent::Dispose()
    {
        *alive = false;
        if (modalContainer != nullptr)
            ModalPanelWidget(nullptr);
        // Closing a panel only starts its fade, and no further Update can be counted on to finish
        // it. A step of 1 completes the fade at once and takes the old panel out of the container.
        StepTransition(1.0f);
        dialogA.reset();
        // The bar is part of the view's widgets and is not owned here, so it must not keep
        // pointing at the inventory of a player that goes away.
        if (shortcutInventoryWidget != nullptr)
            shortcutInventoryWidget->Inventory(nullptr);
    }

    // Runs when the entity joins the world and once more from BindWidgets if the widgets came
    // later. Whichever of the two happens last finds both the bar and the miner's inventory.
    void PlayerGuiComponent::OnEntityAdded()
    {
        if (shortcutInventoryWidget != nullptr)
        {
            MinerComponent* miner = player != nullptr ? player->Miner() : nullptr;
            shortcutInventoryWidget->Inventory(miner != nullptr ? miner->Inventory() : nullptr);
        }
    }

    // Undoes OnEntityAdded and also drops a pending large message, so that it does not appear when
    // the entity is added again.
    void PlayerGuiComponent::OnEntityRemoved()
    {
        if (shortcutInventoryWidget != nullptr)
            shortcutInventoryWidget->Inventory(nullptr);
        largeMessage.reset();
    }

    // Connects the component to a root widget. Later methods use most of these pointers without a
    // null test, so Update lets nothing run that needs them until this has been done.
    void PlayerGuiComponent::BindWidgets(ContainerWidget& root)
    {
        // The layout is loaded only into an empty root. A root that already has its children keeps
        // them, and binding to it again does not add a second set.
        if (root.Children().Count() == 0)
            WidgetBase::LoadContents(root, Engine::ContentCache::GetXml(LayoutPath));
        const WidgetList& children = root.Children();
        leftControlsContainer = FindChild<ContainerWidget>(children, "LeftControlsContainer");
        rightControlsContainer = FindChild<ContainerWidget>(children, "RightControlsContainer");
        modalContainer = FindChild<ContainerWidget>(children, "ModalContainer");
        largeMessageContainer = FindChild<ContainerWidget>(children, "LargeMessageContainer");
        messageWidget = FindChild<MessageStackWidget>(children, "MessageWidget");
        // The layout's own margin is kept because KeepMessagesClearOfThePanel overwrites it while
        // a panel is open and needs it back afterwards.
        messagesMargin = messageWidget->Margin();
        controlsPanel = FindChild<ContainerWidget>(children, "ControlsPanel");
        viewTouchWidget = FindChild<TouchInputWidget>(children, "ViewTouchWidget");
        movePadWidget = FindChild<TouchInputWidget>(children, "MovePadWidget");
        lookPadWidget = FindChild<TouchInputWidget>(children, "LookPadWidget");
        // The lookup passes false for this widget alone, so a layout may lack it.
        // RefreshVisibility tests the pointer for that reason.
        moveButtonsWidget = FindChild<Game::MovePadWidget>(children, "MoveButtonsWidget", false);
        leftSideContainer = FindChild<ContainerWidget>(children, "LeftSideContainer");
        rightSideContainer = FindChild<ContainerWidget>(children, "RightSideContainer");
        // The order matters: RefreshVisibility addresses the containers by index, A being 0 and E
        // being 4.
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
        inventoryButton = FindChild<ButtonWidget>(children, "InventoryButton");
        clothingButton = FindChild<ButtonWidget>(children, "ClothingButton");
        lightningButton = FindChild<ButtonWidget>(children, "LightningButton");
        weatherButtonA = FindChild<ButtonWidget>(children, "WeatherButtonA");
        weatherButtonB = FindChild<ButtonWidget>(children, "WeatherButtonB");
        photoButton = FindChild<ButtonWidget>(children, "PhotoButton");
        mountButton = FindChild<ButtonWidget>(children, "MountButton");
        editButton = FindChild<ButtonWidget>(children, "EditButton");
        leftSideSwitch = FindChild<ReversibleStackPanelWidget>(children, "LeftSideSwitch");
        rightSideSwitch = FindChild<ReversibleStackPanelWidget>(children, "RightSideSwitch");
        shortcutInventoryWidget = FindChild<HotBarWidget>(children, "ShortcutInventoryWidget");
        foodBar = FindChild<ValueBarWidget>(children, "FoodBar");
        temperatureBar = FindChild<ValueBarWidget>(children, "TemperatureBar");
        statLabel = FindChild<LabelWidget>(children, "StatLabel");
        healthBar = FindChild<ValueBarWidget>(children, "HealthBar");
        // A display may be bound before its player is known; the health then comes with the player.
        if (HealthComponent* health = player != nullptr ? player->Health() : nullptr)
            healthBar->Value(health->Health());
        // Set after the lookups, so a root stored here has its widgets found. The methods that
        // place panels and messages, and the dialogs, take it as their root.
        guiRoot = &root;
        // Bound after the entity joined the world: the bar gets the inventory now.
        if (IsAddedToContainer())
            OnEntityAdded();
    }

    // Text and sound are independent: without a bound message widget the sound still plays, and
    // without an audio subsystem the text still shows.
    void PlayerGuiComponent::DisplaySmallMessage(const std::string& text, Engine::Color color, bool blinking,
                                                 bool playNotificationSound)
    {
        if (messageWidget != nullptr)
            messageWidget->ShowMessage(text, color, blinking);
        if (playNotificationSound && audio != nullptr)
            audio->PlaySound(MessageSoundName, 1.0f, 0.0f, 0.0f, 0.0f);
    }

    void PlayerGuiComponent::DisplayLargeMessage(const std::string& largeText, const std::string& smallText,
                                                 float duration, float delay)
    {
        // There is room for one large message, so a new one replaces the old at once, even in the
        // middle of its display. The delay is folded into the start time; RefreshWidgets keeps the
        // text transparent until then.
        largeMessage = LargeMessage{largeText, smallText, Engine::Time::RealTime() + delay, duration};
    }

    // The open panel is the container's first child. During a change the new panel stands at index
    // 0 and the old one behind it. A panel that fades out with no successor is still first, and is
    // still returned, until StepTransition removes it.
    WidgetBase* PlayerGuiComponent::ModalPanelWidget() const
    {
        if (modalContainer == nullptr || modalContainer->Children().Count() == 0)
            return nullptr;
        return modalContainer->Children()[0];
    }

    // Opens a panel, replaces the open one, or closes it when given null. It only sets the change
    // going; StepTransition carries it through over the next frames.
    void PlayerGuiComponent::ModalPanelWidget(std::shared_ptr<WidgetBase> widget)
    {
        WidgetBase* current = ModalPanelWidget();
        // This also covers a null widget when nothing is open, so callers may ask for a close in
        // each frame without starting a transition or clearing the input.
        if (widget.get() == current || modalContainer == nullptr)
            return;
        // Taken before the running transition is finished, because that step may remove this very
        // panel from the container. The shared pointer keeps the panel alive for its fade.
        std::shared_ptr<WidgetBase> old = current != nullptr ? modalContainer->Children().At(0) : nullptr;
        // At most one transition exists. One still running is completed here, so its outgoing
        // panel is removed and its incoming one gets back full colour and size before the next
        // begins.
        StepTransition(1.0f);
        transition = ModalPanelTransition{widget, old, 0.0f};
        if (widget)
        {
            widget->HorizontalAlignment(WidgetAlignment::Center);
            // Inserted in front, since the getter takes the first child as the open panel. The old
            // panel stays behind it until its fade ends.
            modalContainer->Children().Insert(0, widget);
        }
        // The first step is taken at once, so the new panel is not drawn at full size for a frame
        // before its fade-in. At 60 frames a second the step is 0.1; the cap holds it to 0.6, so
        // the transition cannot end here.
        StepTransition(6.0f * std::min(Engine::Time::FrameDuration, 0.1f));
        // The input that caused the change is used up, so the same key press or click is not read
        // from the view again later in the frame, for instance by the back keys in HandleInput.
        if (GameViewWidget* view = player->ViewWidget())
            view->Input().Clear();
        // A slot linked for input does not outlast a change of panel; null with index -1 stands
        // for no slot.
        if (PlayerInputComponent* input = Entity()->FindComponent<PlayerInputComponent>(false))
            input->SetLinkedSlot(nullptr, -1);
    }

    bool PlayerGuiComponent::IsPlayerDialogShown() const
    {
        return guiRoot != nullptr && DialogManager::HasDialogs(guiRoot);
    }

    // Moves the running transition on by a share of its length, or does nothing when there is
    // none. Callers pass 6 times the frame time, which makes a change last about a sixth of a
    // second, or 1 to end it whatever its progress.
    void PlayerGuiComponent::StepTransition(float step)
    {
        if (!transition)
            return;
        transition->Progress += step;
        float p = transition->Progress;
        if (p >= 1.0f)
        {
            // A panel fading out when another change came is already gone.
            if (transition->OldWidget && modalContainer != nullptr &&
                transition->OldWidget->ParentWidget() == modalContainer)
                modalContainer->Children().Remove(*transition->OldWidget);
            if (transition->NewWidget)
            {
                // The last partial step leaves the new panel a little transparent and small, so
                // its plain look is set outright instead of being reached by the formula.
                transition->NewWidget->ColorTransform(Engine::Color::White);
                transition->NewWidget->RenderTransform(Engine::Matrix::Identity);
            }
            transition.reset();
            return;
        }
        if (transition->OldWidget)
        {
            // Colour fades evenly while size follows a tenth root, which stays close to full for
            // most of the way. At a progress of 0.9 the old panel has 0.1 left: its alpha is 0.1,
            // but its scale is 0.5 + 0.5 * 0.794, about 0.9. The new panel runs through the same
            // curve the other way.
            transition->OldWidget->ColorTransform(Faded(1.0f - p));
            transition->OldWidget->RenderTransform(
                ScaleAboutCentre(*transition->OldWidget, 0.5f + 0.5f * std::pow(1.0f - p, 0.1f)));
        }
        if (transition->NewWidget)
        {
            transition->NewWidget->ColorTransform(Faded(p));
            transition->NewWidget->RenderTransform(
                ScaleAboutCentre(*transition->NewWidget, 0.5f + 0.5f * std::pow(p, 0.1f)));
        }
    }

    // The state is written to the widgets before input is handled, so the visibility tests in
    // HandleButtons see this frame's values. The given time step feeds only the statistics; the
    // animations take the frame's duration themselves.
    void PlayerGuiComponent::Update(float dt)
    {
        if (PlayerStatistics* statistics = player->GetPlayerStatistics())
            statistics->PlayerTimeTotal += dt;
        if (!AreWidgetsBound())
        {
            GameViewWidget* view = player->ViewWidget();
            // Without a root there are no widgets, and both the refresh and the input handling
            // would use null pointers.
            if (view == nullptr || view->GuiWidget() == nullptr)
                return;
            BindWidgets(*view->GuiWidget());
        }
        RefreshWidgets();
        HandleInput();
        NameNewlyHeldItem();
    }

    // Shows the name of the item in the active slot when the player moves to another slot. A new
    // item put into the same slot is not announced, as only the index is compared.
    void PlayerGuiComponent::NameNewlyHeldItem()
    {
        MinerComponent* miner = player != nullptr ? player->Miner() : nullptr;
        InventorySlots* inventory = miner != nullptr ? miner->Inventory() : nullptr;
        if (inventory == nullptr)
            return;
        int slot = inventory->ActiveSlotIndex();
        // A negative index means that no slot was recorded yet, so the first slot seen is taken
        // over in silence.
        bool changed = namedSlotIndex >= 0 && slot != namedSlotIndex;
        // Recorded before the early return, so an empty slot counts as a stop on the way: going
        // from slot 2 to an empty slot 3 shows nothing, and going back to 2 names its item again.
        namedSlotIndex = slot;
        if (!changed || inventory->GetSlotCount(slot) <= 0)
            return;
        int value = inventory->GetSlotValue(slot);
        std::string name = BlockRegistry::Block(CellValue::Content(value))->GetDisplayName(terrain, value);
        // A pick of a block names it already, in the same frame.
        bool named = messageWidget != nullptr && !messageWidget->Messages().empty() &&
                     messageWidget->Messages().back().StartTime == Engine::Time::FrameStartTime &&
                     messageWidget->Messages().back().Label->Text() == name;
        if (!name.empty() && !named)
            DisplaySmallMessage(name, Engine::Color::White, false, false);
    }

    // Brings the widgets up to date once a frame: the sliding controls, the panel fade, the room
    // for panels and messages, the large message and the visibility, and last the reasons to close
    // a panel.
    void PlayerGuiComponent::RefreshWidgets()
    {
        // A long frame counts as at most a tenth of a second, so a stall does not make the
        // animations jump.
        float dt = std::min(Engine::Time::FrameDuration, 0.1f);
        PlayerInputComponent* input = Entity()->FindComponent<PlayerInputComponent>(false);
        bool touch = input != nullptr && input->IsControlledByTouch();

        // The on-screen controls slide out of the way while a pointer or keys play, open panels
        // included: behind a panel they would only peek out at the edge, and keys do what they do.
        float target = touch ? 0.0f : 1.0f;
        // The factor is 0 with the controls in place and 1 with them moved out by their own width.
        // Speed falls as the rest shrinks: with a rest of 1 and a frame of 1/60 s the step is 12 /
        // 60 = 0.2. The clamp prevents overshoot, and a rest of 0.01 or less snaps to the target.
        float d = target - controlsSlideFactor;
        if (std::abs(d) <= 0.01f)
            controlsSlideFactor = target;
        else
            controlsSlideFactor += Engine::MathHelpers::Clamp(
                12.0f * Engine::MathHelpers::Sign(d) * std::pow(std::abs(d), 0.75f) * dt, -std::abs(d), std::abs(d));
        leftControlsContainer->RenderTransform(Engine::Matrix::CreateTranslation(
            -leftControlsContainer->ActualSize().X * controlsSlideFactor, 0.0f, 0.0f));
        rightControlsContainer->RenderTransform(Engine::Matrix::CreateTranslation(
            rightControlsContainer->ActualSize().X * controlsSlideFactor, 0.0f, 0.0f));

        // The order counts. A panel whose fade ends in this step is gone before the messages are
        // placed, so they get their full room back in the same frame.
        StepTransition(6.0f * dt);
        KeepPanelsAboveTheBar();
        KeepMessagesClearOfThePanel();

        if (largeMessage)
        {
            largeMessageContainer->IsVisible(true);
            auto* large = FindChild<LabelWidget>(largeMessageContainer->Children(), "LargeLabel");
            auto* small = FindChild<LabelWidget>(largeMessageContainer->Children(), "SmallLabel");
            large->Text(largeMessage->LargeText);
            large->IsVisible(!largeMessage->LargeText.empty());
            small->Text(largeMessage->SmallText);
            small->IsVisible(!largeMessage->SmallText.empty());
            // The alpha is the lower of a rise and a fall, each half a second long. With a start
            // at 101 and a duration of 5 it is 0 until 101, 1 from 101.5 to 105.5, and 0 again at
            // 106. Before the start the rise is negative and clamped to 0, which is how the delay
            // works.
            double now = Engine::Time::RealTime();
            float alpha =
                std::min(Engine::MathHelpers::Saturate(static_cast<float>(2.0 * (now - largeMessage->StartTime))),
                         Engine::MathHelpers::Saturate(
                             static_cast<float>(2.0 * (largeMessage->StartTime + largeMessage->Duration - now))));
            large->Color(Faded(alpha));
            small->Color(Faded(alpha));
            // By now the alpha has reached 0, so the container may stay visible for this frame
            // without showing text. The next refresh hides it.
            if (now > largeMessage->StartTime + largeMessage->Duration)
                largeMessage.reset();
        }
        else
            largeMessageContainer->IsVisible(false);

        // The controls only while the player can be controlled.
        GameViewWidget* view = player->ViewWidget();
        SleepComponent* sleep = player->SleepControl();
        // The sleep factor must be exactly 0, so the controls vanish with the first trace of sleep
        // and return only after the player is fully awake.
        controlsPanel->IsVisible(view != nullptr && view->ActiveCamera()->IsEntityControlEnabled() &&
                                 (sleep == nullptr || sleep->SleepFactor() == 0.0f));
        RefreshVisibility(touch);

        // A panel closes when the player leaves the world, dies, falls asleep or is sick.
        HealthComponent* health = player->Health();
        SicknessComponent* sickness = player->Sickness();
        // Tested in each frame while the condition lasts, not just when it begins, so a panel
        // opened in such a state is closed again by the next refresh.
        if (!IsAddedToContainer() || (health != nullptr && health->Health() == 0.0f) ||
            (sleep != nullptr && sleep->SleepFactor() > 0.0f) || (sickness != nullptr && sickness->IsVomiting()))
            ModalPanelWidget(nullptr);
    }

    namespace
    {
        // A widget's box in the units of the interface's root, as last laid out.
        Engine::BoundingRectangle BoxIn(const WidgetBase& root, const WidgetBase& widget)
        {
            const Engine::BoundingRectangle& b = widget.GlobalBounds();
            // Two opposite corners are converted, and the minimum and maximum then put them in
            // order, so the result is a proper box even if the conversion swaps them.
            Engine::Vector2 a = root.ScreenToWidget(b.Min), c = root.ScreenToWidget(b.Max);
            return Engine::BoundingRectangle(std::min(a.X, c.X), std::min(a.Y, c.Y), std::max(a.X, c.X),
                                            std::max(a.Y, c.Y));
        }
    } // namespace

    void PlayerGuiComponent::KeepPanelsAboveTheBar()
    {
        // An open panel is centred in the room between the row of buttons along the top and the
        // quick-access bar's row, which both stay whole and take the pointer (the buttons their
        // clicks, the bar the items dropped on it); the rows' heights (the bar's margin counted on
        // both sides, a gap above it) come from the last layout.
        auto* room = dynamic_cast<CanvasWidget*>(modalContainer);
        // The room is set on the container as a canvas. If it is of another type, or the bar has
        // no parent row, the layout's own placement stays.
        WidgetBase* row = shortcutInventoryWidget != nullptr ? shortcutInventoryWidget->ParentWidget() : nullptr;
        if (room == nullptr || row == nullptr || guiRoot == nullptr)
            return;
        // A hidden bar reserves nothing. With a desired height of 80 and a margin of 4 the row
        // takes 88; in a root 600 high, with the buttons' row and its gap ending at 76, the panel
        // gets 600 - 88 - 76 = 436.
        float reserved = row->IsVisible() ? row->ParentDesiredSize().Y + 2.0f * row->Margin().Y : 0.0f;
        float top = 0.0f;
        if (leftSideSwitch != nullptr && leftSideSwitch->IsVisibleGlobal())
            top = std::max(BoxIn(*guiRoot, *leftSideSwitch).Max.Y + PanelGap, 0.0f);
        float height = std::max(guiRoot->ActualSize().Y - reserved - top, 0.0f);
        room->Margin(Engine::Vector2(0.0f, top));
        // Only the height is limited. It was clamped to 0 above, so a very low window gives an
        // empty room and not a negative size.
        room->Size(Engine::Vector2(std::numeric_limits<float>::infinity(), height));
    }

    // Places the message stack in the space above an open panel, using the boxes of the last
    // layout. It runs in each refresh, as the panel, the window and the rows of buttons may change
    // size.
    void PlayerGuiComponent::KeepMessagesClearOfThePanel()
    {
        if (messageWidget == nullptr || guiRoot == nullptr)
            return;
        WidgetBase* panel = ModalPanelWidget();
        if (panel == nullptr)
        {
            // With no panel open, the margin saved by BindWidgets returns and the limit on the
            // height is lifted.
            messageWidget->Margin(messagesMargin);
            messageWidget->FitHeight(std::numeric_limits<float>::infinity());
            return;
        }
        // The statistics line keeps clear of the panel too.
        PerformanceStats::KeepClearOfPanel(panel->GlobalBounds().Min.Y);
        Engine::BoundingRectangle box = BoxIn(*guiRoot, *panel);
        float width = guiRoot->ActualSize().X;
        // Below the row of buttons (and the bars and the statistics line beside it) when the band
        // there holds three lines; else beside them, from the top, as wide as the room between the
        // buttons and the bars leaves on both sides.
        float rowBottom = leftSideSwitch != nullptr ? BoxIn(*guiRoot, *leftSideSwitch).Max.Y : 0.0f;
        if (rightSideContainer != nullptr && rightSideContainer->IsVisibleGlobal())
            rowBottom = std::max(rowBottom, BoxIn(*guiRoot, *rightSideContainer).Max.Y);
        if (SettingsManager::DisplayStatisticsText() && guiRoot->ActualSize().X > 0.0f)
        {
            // The line is placed on the whole screen, which the interface's root covers.
            const Engine::BoundingRectangle& screen = guiRoot->GlobalBounds();
            // The line's bounds are computed in screen units, while the margins set below are in
            // units of the root. Its lower edge is therefore converted before it is compared with
            // the rows.
            Engine::BoundingRectangle line = PerformanceStats::TextBounds(
                static_cast<int>(screen.Max.X), static_cast<int>(screen.Max.Y), PerformanceStats::Text(), true,
                panel->GlobalBounds().Min.Y);
            rowBottom = std::max(rowBottom, guiRoot->ScreenToWidget(line.Max).Y);
        }
        float top = rowBottom + PanelGap, side = PanelGap;
        // The band runs from below the rows to the top of the panel. If it is too low, the
        // messages move up beside the buttons, and their sides must then keep clear of them.
        if (box.Min.Y - top < 3.0f * MessageLineHeight)
        {
            top = PanelGap;
            float left = 0.0f, right = width;
            for (WidgetBase* part : {static_cast<WidgetBase*>(leftSideSwitch), static_cast<WidgetBase*>(rightSideContainer)})
                if (part != nullptr && part->IsVisibleGlobal())
                {
                    Engine::BoundingRectangle b = BoxIn(*guiRoot, *part);
                    // The sum of the two edges is twice the centre, so this asks whether the part
                    // lies in the left half. It works for mirrored controls too, where the two
                    // containers have changed sides.
                    if (b.Min.X + b.Max.X < width)
                        left = std::max(left, b.Max.X);
                    else
                        right = std::min(right, b.Min.X);
                }
            // The wider side decides for both, which keeps the messages centred. In a width of
            // 800, with one part ending at 200 and the other starting at 650, the sides need 200
            // and 150, so both get 200 plus the gap.
            side = std::max(left, width - right) + PanelGap;
        }
        // At half the width the two side margins already meet, so a larger one would leave a
        // negative width.
        messageWidget->Margin(Engine::Vector2(std::min(side, 0.5f * width), top));
        messageWidget->FitHeight(std::max(box.Min.Y - PanelGap - top, 0.0f));
    }

    // Decides which controls and bars are shown from the settings, the game mode and the
    // subsystems at hand. It sets them anew each frame, so a changed setting takes effect without
    // any notice to this component.
    void PlayerGuiComponent::RefreshVisibility(bool touch)
    {
        int moveControlMode = SettingsManager::ControlsModeA();
        bool pads = !HideTouchPads() && touch;
        controlsContainers[0]->IsVisible(pads);
        // The second container goes only when both control modes are 1; either mode alone keeps
        // it.
        controlsContainers[1]->IsVisible(pads && !(TouchLookMode() == 1 && moveControlMode == 1));
        // The containers at 2 and 4 exclude each other, as they test the same mode for 0 and for
        // 1. Any other mode hides both.
        controlsContainers[2]->IsVisible(moveControlMode == 0);
        controlsContainers[3]->IsVisible(TouchLookMode() != 2);
        controlsContainers[4]->IsVisible(moveControlMode == 1);
        if (moveButtonsWidget != nullptr)
            moveButtonsWidget->IsVisible(touch);
        morePanel->IsVisible(moreButton->IsChecked());

        // Without world settings both creative and vitals are false: the health bar shows, while
        // the other bars and the creative buttons stay hidden.
        const WorldSettings* settings = worldInfo != nullptr ? worldInfo->WorldSettings.get() : nullptr;
        bool creative = settings != nullptr && settings->GameMode == GameMode::Creative;
        bool vitals = settings != nullptr && !creative && settings->VitalStatsEnabled();
        healthBar->IsVisible(!creative);
        foodBar->IsVisible(vitals);
        temperatureBar->IsVisible(vitals);
        statLabel->IsVisible(vitals);
        flyButton->IsVisible(creative);
        lightningButton->IsVisible(creative && weather != nullptr);
        // The settings are read only after creative has proved true, which requires them to be
        // non-null. Moving that test to the end would read through a null pointer in a world
        // without settings.
        timeOfDayButton->IsVisible(creative && settings->TimeOfDayMode == TimeOfDayMode::Cycle && timeOfDay != nullptr);
        bool weatherShown = creative && settings->WeatherEnabled() && weather != nullptr;
        weatherButtonA->IsVisible(weatherShown);
        weatherButtonB->IsVisible(weatherShown);
        // The clothes matter only where the hardships do.
        clothingButton->IsVisible(vitals && player->Clothing() != nullptr);

        // Left-handed players have the buttons and the bars on the other sides.
        bool mirrored = MirroredControls();
        leftSideContainer->HorizontalAlignment(mirrored ? WidgetAlignment::Far : WidgetAlignment::Near);
        rightSideContainer->HorizontalAlignment(mirrored ? WidgetAlignment::Near : WidgetAlignment::Far);
        // The two stacks are inverted in opposite cases: unmirrored, the right one is inverted and
        // the left one is not. Each thus keeps its order as seen from its own screen edge when the
        // sides change.
        leftSideSwitch->IsInverted(mirrored);
        rightSideSwitch->IsInverted(!mirrored);

        RefreshStateButtons();

        // The vital statistics and the level, while they are shown.
        if (VitalStatsComponent* stats = player->VitalStats(); stats != nullptr && vitals)
        {
            foodBar->Value(stats->Food());
            // The bar takes a share of its length, and 24 fills it; a temperature of 12 stands at
            // one half.
            temperatureBar->Value(stats->Temperature() / 24.0f);
        }

        // Sickness greys the health bar, a flu makes it blue.
        SicknessComponent* sickness = player->Sickness();
        FluComponent* flu = player->Flu();
        // Sickness is tested first, so a player with both shows the colour of sickness until that
        // has passed.
        if (sickness != nullptr && sickness->SicknessTime() > 0.0f)
            healthBar->FilledColor(SickHealthColor);
        else if (flu != nullptr && flu->FluTime() > 0.0f)
            healthBar->FilledColor(FluHealthColor);
        else
            healthBar->FilledColor(HealthColor);
    }

    // The checked states are copied from the game in each frame. A button therefore shows the
    // right state even when a key, or something other than this component, made the change.
    void PlayerGuiComponent::RefreshStateButtons()
    {
        weatherButtonA->IsChecked(weather != nullptr && weather->IsPrecipitationStarted());
        weatherButtonB->IsChecked(weather != nullptr && weather->IsFogStarted());
        BodyComponent* body = player->Body();
        BodyMotionComponent* motion = player->BodyMotion();
        crouchButton->IsChecked(body != nullptr && body->TargetCrouchFactor() > 0.0f);
        flyButton->IsChecked(motion != nullptr && motion->IsCreativeFlying());
        inventoryButton->IsChecked(IsInventoryVisible());
        clothingButton->IsChecked(IsClothingVisible());

        // The edit button while the held item or the targeted cell can be edited; the mount button
        // while the player rides or something to ride stands near (looked for twice a second);
        // otherwise the crouch button.
        RiderComponent* rider = player->Rider();
        // The held item is tested first, as it is the cheaper test: the ray through the terrain is
        // cast only when that item cannot be edited.
        if (IsActiveSlotEditable() || TargetedCell())
        {
            editButton->IsVisible(true);
            crouchButton->IsVisible(false);
            mountButton->IsVisible(false);
        }
        else if (rider != nullptr && rider->Mount() != nullptr)
        {
            mountButton->IsChecked(true);
            mountButton->IsVisible(true);
            editButton->IsVisible(false);
            crouchButton->IsVisible(false);
        }
        else
        {
            mountButton->IsChecked(false);
            double now = Engine::Time::RealTime();
            // Between two searches the three buttons keep the visibility they had: after a search
            // at 10.0 the next comes at 10.5 or later. Without a rider there is nothing to search
            // for, so the branch runs in each frame.
            if (rider == nullptr || now - lastMountSearchTime >= 0.5)
            {
                lastMountSearchTime = now;
                bool near = rider != nullptr && rider->FindNearestMount() != nullptr;
                editButton->IsVisible(false);
                mountButton->IsVisible(near);
                // A mount nearby takes the place of the crouch button. With neither a mount nor a
                // body that can crouch, none of the three buttons is shown.
                crouchButton->IsVisible(!near && body != nullptr && body->CanCrouch());
            }
        }
    }

    bool PlayerGuiComponent::IsActiveSlotEditable() const
    {
        MinerComponent* miner = player != nullptr ? player->Miner() : nullptr;
        InventorySlots* inventory = miner != nullptr ? miner->Inventory() : nullptr;
        if (inventory == nullptr)
            return false;
        int value = inventory->GetSlotValue(inventory->ActiveSlotIndex());
        return BlockRegistry::Block(CellValue::Content(value))->IsEditable;
    }

    // Gives the cell the player looks at, but only if its block can be edited; a hit on any other
    // block counts as no target. RefreshStateButtons and EditItem both use it, so the edit button
    // and the action agree on what is meant.
    std::optional<TerrainRaycastHit> PlayerGuiComponent::TargetedCell() const
    {
        MinerComponent* miner = player != nullptr ? player->Miner() : nullptr;
        GameViewWidget* view = player != nullptr ? player->ViewWidget() : nullptr;
        Camera* camera = view != nullptr ? view->ActiveCamera() : nullptr;
        if (miner == nullptr || camera == nullptr)
            return std::nullopt;
        // The ray starts at the active camera, not at the player's eyes, so what is targeted
        // changes with the camera in use.
        std::optional<TerrainRaycastHit> hit =
            miner->RaycastTerrain(Engine::Ray3(camera->ViewPosition(), camera->ViewDirection()), 1);
        if (!hit || !BlockRegistry::Block(CellValue::Content(hit->Value))->IsEditable)
            return std::nullopt;
        return hit;
    }

    void PlayerGuiComponent::ShowMessage(const std::string& textName)
    {
        DisplaySmallMessage(TextTable::Get(textName), Engine::Color::White, false, false);
    }

    // Standing up is possible at any time, but crouching needs something under the feet. In the
    // air a call changes nothing and shows no message.
    void PlayerGuiComponent::ToggleCrouch()
    {
        BodyComponent* body = player->Body();
        if (body == nullptr)
            return;
        // Any target other than 0 counts as crouching, even while the body is still on its way
        // down, so a quick second press turns it back.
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

    void PlayerGuiComponent::ToggleMount()
    {
        RiderComponent* rider = player->Rider();
        // A press during mounting or dismounting is dropped, so one movement finishes before the
        // next starts.
        if (rider == nullptr || rider->InTransition())
            return;
        if (rider->Mount() != nullptr)
        {
            rider->StartDismounting();
            // The request may come to nothing, so the rider is asked again and the message appears
            // only if the movement really began. Mounting below does the same by testing for a
            // mount.
            if (rider->InTransition())
                ShowMessage("PlayerGui.Dismounted");
        }
        else if (MountComponent* mount = rider->FindNearestMount())
        {
            rider->StartMounting(*mount);
            if (rider->Mount() != nullptr)
                ShowMessage("PlayerGui.Mounted");
        }
    }

    void PlayerGuiComponent::ToggleFlight()
    {
        BodyMotionComponent* motion = player->BodyMotion();
        // The mode is tested here as well as in HandleButtons, so flight cannot be switched on
        // outside creative mode by another caller.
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
            // Flight starts with a full jump order, and the crouch is ended so that the player
            // does not fly bent down.
            motion->JumpOrder(1.0f);
            if (player->Body() != nullptr)
                player->Body()->TargetCrouchFactor(0.0f);
            ShowMessage("PlayerGui.FlyOn");
        }
    }

    // Goes round the cameras: first person, third person, orbit, observer, and first person again.
    // A camera of any other kind also leads to first person. Under VR control the camera is left
    // alone.
    void PlayerGuiComponent::SwitchCamera()
    {
        GameViewWidget* view = player->ViewWidget();
        PlayerInputComponent* input = player->InputComponent();
        if (view == nullptr || (input != nullptr && input->IsControlledByVr()))
            return;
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
        // Each entry is the way from now to one start. Shortly before dusk they might be 0.7 for
        // dawn, 0.8 for day, 0.05 for dusk and 0.15 for night; then 0.05 is chosen and dusk is
        // named.
        for (int i = 0; i < 4; ++i)
            intervals[i] = IntervalUtils::Interval(now, starts[i]);
        float smallest = *std::min_element(intervals, intervals + 4);
        // The step is added to the present offset, so repeated skips add up instead of replacing
        // one another.
        timeOfDay->TimeOfDayOffset(timeOfDay->TimeOfDayOffset() + smallest);
        for (int i = 0; i < 4; ++i)
            if (intervals[i] == smallest)
            {
                ShowMessage(names[i]);
                break;
            }
    }

    void PlayerGuiComponent::ToggleInventory()
    {
        if (IsInventoryVisible())
        {
            ModalPanelWidget(nullptr);
            return;
        }
        MinerComponent* miner = player->Miner();
        InventorySlots* inventory = miner != nullptr ? miner->Inventory() : nullptr;
        // The type of the inventory picks the panel. A null inventory fails this cast and is
        // tested again in the next branch, so with no inventory, or no crafting grid outside
        // creative mode, nothing opens.
        if (dynamic_cast<CreativeInventory*>(inventory) != nullptr)
            ModalPanelWidget(std::make_shared<CreativeInventoryWidget>(*Entity()));
        else if (auto* grid = Entity()->FindComponent<CraftingGridInventory>(); grid != nullptr && inventory != nullptr)
            ModalPanelWidget(std::make_shared<CraftingTablePanelWidget>(*inventory, *grid));
    }

    bool PlayerGuiComponent::IsClothingVisible() const
    {
        // The cast of a null panel is null, so no panel counts as no clothing panel.
        return dynamic_cast<ClothingPanelWidget*>(ModalPanelWidget()) != nullptr;
    }

    void PlayerGuiComponent::ToggleClothing()
    {
        if (IsClothingVisible())
        {
            ModalPanelWidget(nullptr);
            return;
        }
        // A player without clothing gets no panel, because the widget reads the clothes through
        // the player.
        if (player->Clothing() != nullptr)
            ModalPanelWidget(std::make_shared<ClothingPanelWidget>(*player));
    }

    void PlayerGuiComponent::EditItem()
    {
        if (blockBehaviours == nullptr)
            return;
        // A targeted cell comes first: its handlers are asked in order until one edits it.
        if (std::optional<TerrainRaycastHit> target = TargetedCell())
        {
            const CellFace& cell = target->CellFace;
            // A targeted cell settles the matter: even if none of its handlers takes the edit, the
            // method returns and the held item is not tried in its place.
            for (BlockBehaviourSubsystem* handler : blockBehaviours->HandlersOf(CellValue::Content(target->Value)))
                if (handler->OnEditBlock(cell.X, cell.Y, cell.Z, target->Value, *player))
                    return;
            return;
        }
        if (!IsActiveSlotEditable())
            return;
        // No null tests are needed here, as IsActiveSlotEditable returns true only when both the
        // miner and the inventory exist. Moving these lines above that test would break this.
        InventorySlots* inventory = player->Miner()->Inventory();
        int slot = inventory->ActiveSlotIndex();
        int value = inventory->GetSlotValue(slot);
        for (BlockBehaviourSubsystem* handler : blockBehaviours->HandlersOf(CellValue::Content(value)))
            if (handler->OnEditInventoryItem(*inventory, slot, *player))
                break;
    }

    void PlayerGuiComponent::TakePhoto()
    {
        // The capture may end after this component has been disposed of or destroyed. The weak
        // token shows both cases: it cannot be locked once the object is gone, and the flag is
        // false after Dispose. The callbacks therefore test it before they use this.
        std::weak_ptr<bool> token = alive;
        ScreenCapture::RequestCapture(
            [this, token]
            {
                if (auto live = token.lock(); live && *live)
                    ShowMessage("PlayerGui.PhotoTaken");
            },
            [this, token](const std::exception_ptr&)
            {
                if (auto live = token.lock(); live && *live)
                    ShowMessage("PlayerGui.PhotoFailed");
            });
    }

    void PlayerGuiComponent::StrikeLightning()
    {
        CreatureModelComponent* model = player->CreatureModel();
        if (weather == nullptr || model == nullptr)
            return;
        // The strike goes the way the eyes look, taken from the model, so it does not depend on
        // which camera is active.
        Engine::Vector3 direction = Engine::Matrix::CreateFromQuaternion(model->EyeRotation()).Forward();
        weather->ManualLightningStrike(model->EyePosition(), direction);
    }

    // One method serves both weather buttons: false stands for precipitation and true for fog. The
    // buttons' checked states are not set here; they follow in the next refresh.
    void PlayerGuiComponent::ToggleWeather(bool fog)
    {
        if (weather == nullptr)
            return;
        bool active = fog ? weather->IsFogStarted() : weather->IsPrecipitationStarted();
        if (active)
        {
            fog ? weather->StopFog() : weather->StopPrecipitation();
            ShowMessage(fog ? "PlayerGui.FogOff" : "PlayerGui.PrecipitationOff");
        }
        else
        {
            fog ? weather->StartFog() : weather->StartPrecipitation();
            ShowMessage(fog ? "PlayerGui.FogOn" : "PlayerGui.PrecipitationOn");
        }
    }

    void PlayerGuiComponent::ToggleDialog(std::shared_ptr<Dialog>& dialog, bool keyboard)
    {
        // The dialog is made on first use and kept in the caller's pointer, which is passed by
        // reference. The flag matters only at that moment; later calls reuse whatever dialog the
        // pointer holds.
        if (!dialog)
            dialog = keyboard ? std::shared_ptr<Dialog>(std::make_shared<KeyboardHelpDialog>())
                              : std::shared_ptr<Dialog>(std::make_shared<GamepadHelpDialog>());
        // Having a parent is the sign that the dialog is on screen. One closed by its own button
        // has none, so the next press shows it again.
        if (dialog->ParentWidget() != nullptr)
            DialogManager::HideDialog(dialog.get());
        else
            DialogManager::ShowDialog(guiRoot, dialog);
    }

    // Maps each key or button to its action. A key passes IsPressed even when its button is
    // hidden, so an action bound to a mode or a subsystem is guarded here, in its own method, or
    // in both.
    void PlayerGuiComponent::HandleButtons(const PlayerInput& input)
    {
        WidgetBase* panel = ModalPanelWidget();
        bool creative = worldInfo != nullptr && worldInfo->WorldSettings->GameMode == GameMode::Creative;
        if (input.ToggleKeyboardDialog)
            ToggleDialog(dialogA, true);
        if (input.ToggleGamepadDialog)
            ToggleDialog(dialogB, false);
        // The menu button (or F1) leads to the help, whose back returns to the game.
        if (IsPressed(menuButton, input.OpenHelp, panel))
            ScreenManager::SwitchScreen(ScreenManager::HelpScreenName);
        if (IsPressed(inventoryButton, input.ToggleInventory, panel))
            ToggleInventory();
        // The button's visibility, set by RefreshVisibility, stands for the rule that clothes
        // count only with the vital statistics. Testing it here holds the key to that rule too.
        if (IsPressed(clothingButton, input.ToggleClothing, panel) && clothingButton->IsVisible())
            ToggleClothing();
        if (IsPressed(crouchButton, input.ToggleCrouch, panel))
            ToggleCrouch();
        if (IsPressed(mountButton, input.ToggleMount, panel) && player->Rider() != nullptr)
            ToggleMount();
        // The key works whether or not the edit button is shown; EditItem itself finds out if
        // there is something to edit.
        if (IsPressed(editButton, input.EditItem, panel))
            EditItem();
        if (IsPressed(flyButton, input.ToggleFly, panel) && creative)
            ToggleFlight();
        if (IsPressed(cameraButton, input.SwitchCamera, panel))
            SwitchCamera();
        if (IsPressed(photoButton, input.TakePhoto, panel))
            TakePhoto();
        if (IsPressed(lightningButton, input.Lightning, panel) && creative)
            StrikeLightning();
        if (IsPressed(weatherButtonA, input.ToggleWeatherA, panel) && creative)
            ToggleWeather(false);
        if (IsPressed(weatherButtonB, input.ToggleWeatherB, panel) && creative)
            ToggleWeather(true);
        // The button is visible only in creative mode with a running day cycle, so this test keeps
        // the key from moving the time in worlds where the time is fixed.
        if (IsPressed(timeOfDayButton, input.SkipTimeOfDay, panel) && timeOfDayButton->IsVisible())
            SkipTimeOfDay();
    }

    void PlayerGuiComponent::HandleInput()
    {
        GameViewWidget* view = player->ViewWidget();

        // One-time hints: how to play with the keyboard, then with a game pad.
        if (view != nullptr && view->ActiveCamera()->IsEntityControlEnabled() &&
            Engine::Time::PeriodicEvent(7.0, 0.0) && player->PlayerData() != nullptr)
        {
            // The devices are bits of one number, so keyboard and game pad may both be set. One
            // hint at most is given per check, so a player with both gets the second hint seven
            // seconds later at the earliest.
            int devices = player->PlayerData()->InputDevices();
            if (!firstHintShown && (devices & static_cast<int>(WidgetInputDevices::Keyboard)) != 0)
            {
                // Set before the message is shown and written by Save, so the hint comes once per
                // stored player and not once per session.
                firstHintShown = true;
                DisplaySmallMessage(TextTable::Get("PlayerGui.KeyboardHint"), Engine::Color::White, true, true);
            }
            else if (!secondHintShown && (devices & static_cast<int>(WidgetInputDevices::GamePads)) != 0)
            {
                secondHintShown = true;
                DisplaySmallMessage(TextTable::Get("PlayerGui.GamePadHint"), Engine::Color::White, true, true);
            }
        }

        // The actions run before the back keys are read. A panel opened or closed by them has
        // cleared the view's input, so the same press does not also act as a back key below.
        if (PlayerInputComponent* input = player->InputComponent())
            HandleButtons(input->Input());

        // The back keys close an open panel, and so does the back button; without a panel the second
        // back key (Escape gives both) or the button opens the game menu.
        bool firstBackKey = view != nullptr && view->Input().Back();
        bool secondBackKey = view != nullptr && view->Input().Cancel();
        bool backButtonClicked = IsPressed(backButton, false, ModalPanelWidget());
        // An open panel takes the back press, and the game menu can come only in the other branch.
        // One press thus never closes a panel and opens the menu together. A panel still fading
        // out counts as open here.
        if (ModalPanelWidget() != nullptr)
        {
            if (firstBackKey || secondBackKey || backButtonClicked)
                ModalPanelWidget(nullptr);
        }
        else if ((secondBackKey || backButtonClicked) && guiRoot != nullptr && !DialogManager::HasDialogs(guiRoot))
            DialogManager::ShowDialog(guiRoot, std::make_shared<GameMenuDialog>(*player));
    }
} // namespace Game
