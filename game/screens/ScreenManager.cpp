/*
 * Screen switches run here as a small state machine over one shared ScreensState, which holds the
 * widget root, the registered screens and at most one transition. SwitchScreenTo records a
 * transition and takes its first step; Update takes one more step per frame through
 * UpdateTransition, which calls Midpoint to swap the screens and EndTransition to finish. Leave
 * and Enter are called from inside that machinery and may themselves start a switch, so the code
 * after Enter compares the generation counter before it touches the transition again. The root has
 * to exist, through Initialize or CreateRoot, before anything is switched, updated, laid out or
 * drawn.
 */
#include "game/screens/ScreenManager.h"

#include "engine/graphics/GraphicsDevice.h"
#include "engine/math/MathHelpers.h"
#include "engine/platform/Log.h"
#include "engine/platform/Time.h"
#include "game/screens/help/BlockCatalogScreen.h"
#include "game/screens/help/BlockDescriptionScreen.h"
#include "game/screens/help/CreatureDetailsScreen.h"
#include "game/screens/help/CreatureListScreen.h"
#include "game/screens/help/BlockRecipesScreen.h"
#include "game/screens/content/CloudBrowserScreen.h"
#include "game/screens/content/ContentMenuScreen.h"
#include "game/screens/GameScreen.h"
#include "game/screens/help/HelpIndexScreen.h"
#include "game/screens/help/HelpPageScreen.h"
#include "game/screens/content/InstalledContentScreen.h"
#include "game/screens/content/CommunityContentScreen.h"
#include "game/screens/settings/ControlsSettingsScreen.h"
#include "game/screens/settings/GraphicsSettingsScreen.h"
#include "game/screens/settings/InterfaceSettingsScreen.h"
#include "game/screens/settings/SettingsMenuScreen.h"
#include "game/screens/settings/SoundSettingsScreen.h"
#include "game/screens/settings/TerrainThreadSettingsScreen.h"
#include "game/screens/settings/ViewSettingsScreen.h"
#include "game/screens/LoadingScreen.h"
#include "game/screens/worlds/PlayerEditScreen.h"
#include "game/screens/worlds/PlayerListScreen.h"
#include "game/screens/TitleMenuScreen.h"
#include "game/screens/worlds/WorldCreationScreen.h"
#include "game/screens/worlds/WorldListScreen.h"
#include "game/screens/worlds/WorldLoadingScreen.h"
#include "game/screens/worlds/WorldOptionsScreen.h"
#include "game/screens/worlds/WorldPropertiesScreen.h"
#include "game/shell/FrameTaskQueue.h"
#include "game/shell/SettingsManager.h"
#include "game/ui/panels/CanvasWidget.h"
#include "game/ui/WidgetInputState.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace Game
{
    using Engine::Matrix;
    using Engine::Vector2;

    namespace
    {
        // One switch in progress. Progress runs from 0 to 1: below 0.5 the old screen fades out,
        // above it the new one fades in. OldScreen is null when nothing was shown before,
        // NewScreen when the switch is to no screen. Both are plain pointers; the registered
        // screens are kept alive by ScreensState::screens.
        struct ScreenTransition
        {
            Screen* OldScreen = nullptr;
            Screen* NewScreen = nullptr;
            // A copy, because Enter may run several frames after the caller's parameters are gone.
            ScreenParameters Parameters;
            float Progress = 0.0f;
            // Progress per second, so 4 makes a whole switch last a quarter of a second.
            float Speed = 0.0f;
            // The old screen was left and the new one entered (or that was tried and failed).
            bool MidpointDone = false;
        };

        struct ScreensState
        {
            std::shared_ptr<CanvasWidget> root;
            // Already the target of a switch from the moment it starts, while the old screen is
            // still the one being drawn.
            Screen* current = nullptr;
            Screen* previous = nullptr;
            // In the order of registration, which GetScreenName searches.
            std::vector<std::pair<std::string, std::shared_ptr<Screen>>> screens;
            // Empty when no switch is running, which is what IsTransitioning reports.
            std::optional<ScreenTransition> transition;
            // Counts the switches started.
            std::uint64_t generation = 0;
        };

        // A function-local static is created on first use, so it does not depend on the order in
        // which other globals are initialised.
        ScreensState& ScreensStateOf()
        {
            static ScreensState state;
            return state;
        }

        // Finds the owning pointer for a plain one, since the root's child list takes shared
        // ownership. A screen that was never added is reported here, at the midpoint of its switch
        // and not when the switch is requested.
        std::shared_ptr<Screen> SharedScreen(Screen* screen)
        {
            for (const auto& entry : ScreensStateOf().screens)
                if (entry.second.get() == screen)
                    return entry.second;
            throw Engine::InvalidOperationException("Only a registered screen can be shown.");
        }

        // A uniform scale of 1 about the screen's centre: the identity, kept in the form that a
        // grow or shrink effect would use.
        void SetFade(Screen& screen, float f)
        {
            // A factor of 1 shows the screen in full, 0 is the end of a fade-out.
            screen.ColorTransform(Engine::Color::White * f);
            screen.RenderTransform(Matrix::Identity);
        }

        // Swaps the screens: the old one is left and removed, then the new one is inserted and
        // entered. Switching to the screen already shown goes through the same steps, so it gets a
        // Leave followed by an Enter.
        void Midpoint(ScreenTransition& t)
        {
            ScreensState& state = ScreensStateOf();
            // Set before any callback: a switch started from Enter calls EndTransition on this
            // transition, which would otherwise run the swap a second time.
            t.MidpointDone = true;
            // Taken out of t first, because t lives inside state.transition, which a switch
            // started from Enter resets and refills.
            Screen* oldScreen = t.OldScreen;
            Screen* newScreen = t.NewScreen;
            if (oldScreen)
            {
                oldScreen->Leave();
                WidgetList& children = state.root->Children();
                if (children.Contains(*oldScreen))
                    children.Remove(*oldScreen);
            }
            if (!newScreen)
                return;
            // A screen that an earlier failed switch left behind goes too: one screen at a time.
            WidgetList& children = state.root->Children();
            // Counting down keeps the remaining indices valid as children are removed. The cast
            // limits this to screens, so other widgets in the root stay.
            for (std::int32_t i = children.Count() - 1; i >= 0; --i)
                if (auto* stale = dynamic_cast<Screen*>(children[i]); stale && stale != newScreen)
                    children.RemoveAt(i);
            // Index 0 puts the screen ahead of whatever else the root holds. This has to happen
            // before Enter, which may rely on being a child of the root.
            if (!children.Contains(*newScreen))
                children.Insert(0, SharedScreen(newScreen));
            std::uint64_t generation = state.generation;
            // Enter receives a local copy, since the one in the transition is destroyed if Enter
            // starts another switch.
            ScreenParameters parameters = t.Parameters;
            newScreen->Enter(parameters);
            // Enter may have started another switch, which then owns the screens.
            if (state.generation != generation)
                return;
            // Hidden until the next step begins the fade-in, whatever colour Enter may have set.
            newScreen->ColorTransform(Engine::Color(0, 0, 0, 0));
            // Undoes the disabling in SwitchScreenTo, so the new screen is updated while it fades
            // in.
            state.root->IsUpdateEnabled(true);
        }

        // Completes the running switch at once, either because Progress reached 1 or because
        // another switch is about to start.
        void EndTransition()
        {
            ScreensState& state = ScreensStateOf();
            if (!state.transition)
                return;
            ScreenTransition& t = *state.transition;
            // A switch that is cut short before its midpoint still swaps the screens, so that no
            // screen is left that was never entered or never left.
            if (!t.MidpointDone)
            {
                t.Progress = 0.5f;
                std::uint64_t generation = state.generation;
                Midpoint(t);
                // Enter started a newer switch, so state.transition is no longer the one to
                // finish; resetting it here would cancel the newer one.
                if (state.generation != generation)
                    return;
            }
            // The fade-in may have been cut short at any point, so the screen is set to its full
            // appearance explicitly.
            if (t.NewScreen)
            {
                t.NewScreen->ColorTransform(Engine::Color::White);
                t.NewScreen->RenderTransform(Matrix::Identity);
            }
            state.transition.reset();
        }

        // Takes one step of the switch. At speed 4 and 60 frames per second a step is about 0.067,
        // so the eighth call (0.53) is the first to pass 0.5 and swaps the screens.
        void UpdateTransition()
        {
            ScreensState& state = ScreensStateOf();
            ScreenTransition& t = *state.transition;
            // The cap keeps a long frame from skipping the fade: at speed 4 one step is at most
            // 0.4, so Progress goes 0, 0.4, 0.8, 1.
            float dt = std::min(Engine::Time::FrameDuration, 0.1f);
            float p0 = t.Progress;
            t.Progress = std::min(p0 + t.Speed * dt, 1.0f);
            float p = t.Progress;
            if (p < 0.5f)
            {
                // Maps the first half onto 1 down to 0: a Progress of 0.25 gives a factor of 0.5.
                if (t.OldScreen)
                    SetFade(*t.OldScreen, 2.0f * (0.5f - p));
            }
            else if (!t.MidpointDone)
            {
                std::uint64_t generation = state.generation;
                Midpoint(t);
                // From here on t may refer to another switch or to nothing, so it must not be
                // used.
                if (state.generation != generation)
                    return;
            }
            else if (t.NewScreen)
                SetFade(*t.NewScreen, 2.0f * (p - 0.5f));
            // Also reached straight after Midpoint. A switch with nothing to fade out jumps to 1
            // in its first step, so it is swapped and finished in the same call.
            if (state.transition && state.transition->Progress >= 1.0f)
                EndTransition();
        }
    } // namespace

    CanvasWidget* ScreenManager::RootWidget()
    {
        return ScreensStateOf().root.get();
    }

    Screen* ScreenManager::CurrentScreen()
    {
        return ScreensStateOf().current;
    }

    // Only overwrites the pointer: no Leave, no Enter and no change to the root. SwitchScreenTo is
    // the way to actually show a screen.
    void ScreenManager::CurrentScreen(Screen* value)
    {
        ScreensStateOf().current = value;
    }

    Screen* ScreenManager::PreviousScreen()
    {
        return ScreensStateOf().previous;
    }

    void ScreenManager::PreviousScreen(Screen* value)
    {
        ScreensStateOf().previous = value;
    }

    bool ScreenManager::IsTransitioning()
    {
        return ScreensStateOf().transition.has_value();
    }

    // Compares names in order of registration and gives null for an unknown one. An empty name
    // throws, which is why SwitchScreen tests for it beforehand.
    Screen* ScreenManager::FindScreenBase(const std::string& name)
    {
        if (name.empty())
            throw Engine::ArgumentException("A screen name is needed.");
        for (const auto& [key, screen] : ScreensStateOf().screens)
            if (key == name)
                return screen.get();
        return nullptr;
    }

    // Only the name has to be unique. If one screen were added under two names, GetScreenName
    // would report the first.
    void ScreenManager::AddScreen(const std::string& name, std::shared_ptr<Screen> screen)
    {
        if (name.empty())
            throw Engine::ArgumentException("A screen name is needed.");
        if (!screen)
            throw Engine::ArgumentNullException("No screen to add.");
        ScreensState& state = ScreensStateOf();
        for (const auto& entry : state.screens)
            if (entry.first == name)
                throw Engine::ArgumentException("A screen named \"" + name + "\" is already registered.");
        // Growing the vector moves the shared pointers but not the screens they own, so plain
        // Screen pointers such as current stay valid while start-up steps add more screens.
        state.screens.emplace_back(name, std::move(screen));
    }

    void ScreenManager::SwitchScreen(const std::string& name, const ScreenParameters& parameters)
    {
        Screen* screen = name.empty() ? nullptr : FindScreenBase(name);
        SwitchScreenTo(screen, parameters);
    }

    // Starts a switch and takes its first step before returning. The screen may be null, which
    // fades out the current one and shows nothing in its place.
    void ScreenManager::SwitchScreenTo(Screen* screen, const ScreenParameters& parameters)
    {
        ScreensState& state = ScreensStateOf();
        // Finishing the earlier switch first means that the screen about to be left has been
        // entered.
        if (state.transition)
            EndTransition();
        // Tells a Midpoint, EndTransition or UpdateTransition further up the call stack that its
        // transition has been replaced.
        ++state.generation;
        ScreenTransition t;
        t.OldScreen = state.current;
        t.NewScreen = screen;
        t.Parameters = parameters;
        t.Progress = 0.0f;
        // With no current screen there is nothing to fade out, so the largest float carries
        // Progress to 1 on the first step with a nonzero frame time.
        t.Speed = state.current ? TransitionSpeed : std::numeric_limits<float>::max();
        state.transition = std::move(t);
        if (state.current)
        {
            // Stays off until Midpoint turns it on again for the new screen.
            state.root->IsUpdateEnabled(false);
            // Nothing else takes this frame's tap or key.
            state.current->Input().Clear();
        }
        state.previous = state.current;
        state.current = screen;
        UpdateTransition();
        // Reads state.current and not the argument, as Enter may already have moved on to a
        // different screen.
        if (state.current)
            Engine::Log::Information("Screen: " + GetScreenName(state.current));
    }

    // The reverse lookup, by identity. Null gives an empty name too, because AddScreen refuses
    // null screens.
    std::string ScreenManager::GetScreenName(const Screen* screen)
    {
        for (const auto& [name, registered] : ScreensStateOf().screens)
            if (registered.get() == screen)
                return name;
        return std::string();
    }

    // Fits at least n units across and n x 9/16 units down, whichever needs the smaller scale. At
    // interface scale 1, 1024 x 768 pixels gives k = 1.205 and 850 x 637.5 units. For 2560 x 1080
    // the width alone would leave 358.6 units of height, below the 478.1 required, so k becomes
    // 2.259 and the size 1133.3 x 478.1.
    Vector2 ScreenManager::InterfaceSize(float width, float height, float& scale)
    {
        // The lower bound also keeps the division below away from zero. At 0.5 the interface is
        // 1700 units wide, so everything appears half as large.
        float s = std::clamp(SettingsManager::UIScale(), 0.5f, 1.0f);
        float n = InterfaceWidth / s;
        float k = width / n;
        if (height / k < n * 9.0f / 16.0f)
            k = height / (n * 9.0f / 16.0f);
        scale = k;
        return Vector2(width / k, height / k);
    }

    void ScreenManager::CreateRoot()
    {
        ScreensState& state = ScreensStateOf();
        // A second root would drop a tree that is in use; after Reset a new one can be made.
        if (state.root)
            throw Engine::InvalidOperationException("The screens are already initialised.");
        state.root = std::make_shared<CanvasWidget>();
        state.root->OwnInput(std::make_shared<WidgetInputState>(WidgetInputDevices::All));
    }

    void ScreenManager::Initialize()
    {
        CreateRoot();
        // Constructing the loading screen also queues its own steps, ahead of the screen steps
        // added below.
        AddScreen(LoadingScreenName, std::make_shared<LoadingScreen>());
        // Each screen loads its layout as it is made, so they are made one at a time while the
        // loading screen is shown.
        auto addStep = [](const char* name, auto make)
        { FrameTaskQueue::Add(std::string("Screen ") + name, [name, make] { AddScreen(name, make()); }); };
        // The step keeps the name as a bare pointer until it runs, so a name passed here must
        // outlive start-up, as a string literal does. The screen itself is constructed inside the
        // step and cannot be switched to before then.
        addStep(TitleScreenName, [] { return std::make_shared<TitleMenuScreen>(); });
        addStep(WorldListScreenName, [] { return std::make_shared<WorldListScreen>(); });
        addStep(WorldCreationScreenName, [] { return std::make_shared<WorldCreationScreen>(); });
        addStep(WorldOptionsScreenName, [] { return std::make_shared<WorldOptionsScreen>(); });
        addStep(WorldPropertiesScreenName, [] { return std::make_shared<WorldPropertiesScreen>(); });
        addStep(WorldLoadingScreenName, [] { return std::make_shared<WorldLoadingScreen>(); });
        addStep(PlayerListScreenName, [] { return std::make_shared<PlayerListScreen>(); });
        addStep(PlayerEditScreenName, [] { return std::make_shared<PlayerEditScreen>(); });
        addStep(GameScreenName, [] { return std::make_shared<GameScreen>(); });
        addStep(HelpScreenName, [] { return std::make_shared<HelpIndexScreen>(); });
        addStep(HelpPageScreenName, [] { return std::make_shared<HelpPageScreen>(); });
        addStep(BlockCatalogScreenName, [] { return std::make_shared<BlockCatalogScreen>(); });
        // The names of the detail screens belong to the catalog and list screens that declare
        // them, not to ScreenManager.
        addStep(BlockCatalogScreen::BlockDescriptionScreenName, [] { return std::make_shared<BlockDescriptionScreen>(); });
        addStep(BlockCatalogScreen::BlockRecipesScreenName, [] { return std::make_shared<BlockRecipesScreen>(); });
        addStep(CreatureListScreenName, [] { return std::make_shared<CreatureListScreen>(); });
        addStep(CreatureListScreen::CreatureDetailsScreenName, [] { return std::make_shared<CreatureDetailsScreen>(); });
        addStep(ContentMenuScreenName, [] { return std::make_shared<ContentMenuScreen>(); });
        addStep(InstalledContentScreenName, [] { return std::make_shared<InstalledContentScreen>(); });
        addStep(CloudBrowserScreenName, [] { return std::make_shared<CloudBrowserScreen>(); });
        addStep(CommunityContentScreenName, [] { return std::make_shared<CommunityContentScreen>(); });
        addStep(SettingsMenuScreenName, [] { return std::make_shared<SettingsMenuScreen>(); });
        addStep(GraphicsSettingsScreenName, [] { return std::make_shared<GraphicsSettingsScreen>(); });
        addStep(ViewSettingsScreenName, [] { return std::make_shared<ViewSettingsScreen>(); });
        addStep(InterfaceSettingsScreenName, [] { return std::make_shared<InterfaceSettingsScreen>(); });
        addStep(TerrainThreadSettingsScreenName, [] { return std::make_shared<TerrainThreadSettingsScreen>(); });
        addStep(SoundSettingsScreenName, [] { return std::make_shared<SoundSettingsScreen>(); });
        addStep(ControlsSettingsScreenName, [] { return std::make_shared<ControlsSettingsScreen>(); });
        // Needs only the root and the loading screen, both of which exist by now; the queued steps
        // have yet to run.
        SwitchScreen(LoadingScreenName);
    }

    // The switch advances first, so on the frame of the swap the widget update already sees the
    // new screen in the root.
    void ScreenManager::Update()
    {
        ScreensState& state = ScreensStateOf();
        if (state.transition)
            UpdateTransition();
        WidgetBase::UpdateWidgetsHierarchy(*state.root);
    }

    void ScreenManager::Draw()
    {
        ScreensState& state = ScreensStateOf();
        // The depth buffer starts each frame at the far plane: the backdrop is depth-tested, and after
        // the window's framebuffer was rebuilt (a resize) its depth holds nothing drawn by the game.
        if (state.transition)
            Engine::GraphicsDevice::Clear(ClearColor, 1.0f, 0);
        else
            Engine::GraphicsDevice::Clear(std::optional<Engine::Color>(), 1.0f);
        // Laid out on every draw, so a changed viewport or interface scale takes effect in the
        // same frame.
        Layout();
        WidgetBase::DrawWidgetsHierarchy(*state.root);
    }

    void ScreenManager::Layout()
    {
        ScreensState& state = ScreensStateOf();
        Engine::Viewport viewport = Engine::GraphicsDevice::Viewport();
        float k = 1.0f;
        Vector2 size = InterfaceSize(static_cast<float>(viewport.Width), static_cast<float>(viewport.Height), k);
        // Widgets are measured in units; this scale by k takes them to pixels.
        Matrix transform = Matrix::CreateScale(k, k, 1.0f);
        // Turns the whole interface by half a turn when the setting is on.
        if (SettingsManager::DisplaySwitch())
            transform = transform * Matrix::CreateRotationZ(Engine::MathHelpers::Pi);
        state.root->LayoutTransform(transform);
        WidgetBase::LayoutWidgetsHierarchy(*state.root, size);
    }

    // Drops everything without finishing the switch or calling Leave. The plain pointers are
    // cleared before the screens they refer to are released. The generation keeps counting, and
    // Initialize can be called again because the root is gone.
    void ScreenManager::Reset()
    {
        ScreensState& state = ScreensStateOf();
        state.transition.reset();
        state.current = nullptr;
        state.previous = nullptr;
        if (state.root)
            state.root->Children().Clear();
        state.screens.clear();
        state.root.reset();
    }
} // namespace Game
