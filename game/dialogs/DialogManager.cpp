/*
 * Keeps the shown dialogs and their fade animations in one shared state. ShowDialog and HideDialog
 * hand a step to the dispatcher: the show step attaches shade and dialog and starts a record, the
 * hide step turns that record's direction round. Update then advances the records and detaches
 * those that have faded out. A dialog thus leaves the shown list as soon as it is hidden, but
 * stays attached, and owned by its record, until the fade ends.
 */
#include "game/dialogs/DialogManager.h"

#include "engine/platform/Dispatcher.h"
#include "engine/platform/Time.h"
#include "game/dialogs/Dialog.h"
#include "game/screens/ScreenManager.h"
#include "game/ui/controls/ImageWidget.h"
#include "game/ui/WidgetInputState.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace Game
{
    using Engine::Matrix;
    using Engine::Vector2;

    namespace
    {
        // Owns the dialog and its shade. After hiding, this is what keeps the dialog alive, since
        // the shown list has let go of it.
        struct DialogAnimationState
        {
            std::shared_ptr<Dialog> DialogWidget;
            std::shared_ptr<ImageWidget> Shade;
            float Factor = 0.0f;
            int Direction = 1;
        };

        // The map has a record for shown and for fading dialogs alike, while the shown list has
        // only those not yet hidden. The raw keys stay valid because each record owns its dialog.
        struct DialogsState
        {
            std::map<Dialog*, DialogAnimationState> animations;
            std::vector<std::shared_ptr<Dialog>> shown;
            // Filled and emptied within one Update: erasing a record inside the range loop over
            // the map would break the iteration.
            std::vector<Dialog*> removals;
        };

        DialogsState& DialogsStateOf()
        {
            static DialogsState state;
            return state;
        }

        std::shared_ptr<ImageWidget> CreateShade()
        {
            auto shade = std::make_shared<ImageWidget>();
            shade->FillColor(Engine::Color(0, 0, 0, static_cast<int>(DialogManager::ShadeAlpha)));
            shade->OutlineColor(Engine::Color::Transparent);
            shade->IsHitTestVisible(true);
            return shade;
        }

        ContainerWidget* ResolveParent(ContainerWidget* parent)
        {
            if (parent)
                return parent;
            if (Screen* screen = ScreenManager::CurrentScreen())
                return screen;
            return ScreenManager::RootWidget();
        }

        void ApplyAnimation(Dialog& dialog, const DialogAnimationState& record)
        {
            if (record.Factor < 1.0f)
            {
                // The fourth root makes the growth quick at first: the scale is 0.75 at factor 0,
                // already 0.875 at factor 0.0625, and reaches 1 at factor 1.
                float s = 0.75f + 0.25f * std::pow(record.Factor, 0.25f);
                Vector2 size = dialog.ActualSize();
                // Moves the centre to the origin, scales, and moves it back, so that the dialog
                // grows about its centre and not from a corner.
                dialog.RenderTransform(Matrix::CreateTranslation(-size.X / 2.0f, -size.Y / 2.0f, 0.0f) *
                                       Matrix::CreateScale(s, s, 1.0f) *
                                       Matrix::CreateTranslation(size.X / 2.0f, size.Y / 2.0f, 0.0f));
                Engine::Color faded = Engine::Color::White * record.Factor;
                dialog.ColorTransform(faded);
                // The shade only fades. It is not scaled, so it keeps covering the parent up to
                // the edges.
                record.Shade->ColorTransform(faded);
            }
            else
            {
                // Exact resting values, so that a fully shown dialog keeps no trace of the
                // animation.
                dialog.RenderTransform(Matrix::Identity);
                dialog.ColorTransform(Engine::Color::White);
                record.Shade->ColorTransform(Engine::Color::White);
            }
        }

        void Detach(WidgetBase& widget)
        {
            if (ContainerWidget* parent = widget.ParentWidget())
                parent->Children().Remove(widget);
        }

        void ShowStep(ContainerWidget* requestedParent, const std::shared_ptr<Dialog>& dialog)
        {
            DialogsState& state = DialogsStateOf();
            if (std::find(state.shown.begin(), state.shown.end(), dialog) != state.shown.end())
                return;
            ContainerWidget* parent = ResolveParent(requestedParent);
            // Shown again while it still fades out: its old shade goes, and the record starts anew.
            if (auto old = state.animations.find(dialog.get()); old != state.animations.end())
            {
                // Erasing the record alone would leave the old shade in its parent, with no record
                // left by which to detach it.
                Detach(*old->second.Shade);
                state.animations.erase(old);
            }
            // Undoes what HideStep set. Otherwise a dialog shown a second time would still have
            // the input state without devices.
            dialog->OwnInput(nullptr);
            dialog->TakesAllInput(true);
            state.shown.push_back(dialog);
            DialogAnimationState& record = state.animations[dialog.get()];
            record.DialogWidget = dialog;
            record.Shade = CreateShade();
            record.Direction = 1;
            // The shade goes in first so that it lies beneath the dialog. The dialog is detached
            // before it is added, because it may still hang on the parent it was fading over.
            parent->Children().Add(record.Shade);
            Detach(*dialog);
            parent->Children().Add(dialog);
            // Applied at once with factor 0. Without it the dialog could appear at full size
            // before the next Update.
            ApplyAnimation(*dialog, record);
            // The touch that opened the dialog is not the dialog's input.
            dialog->Input().Clear();
        }

        void HideStep(Dialog* dialog)
        {
            DialogsState& state = DialogsStateOf();
            auto it = std::find_if(state.shown.begin(), state.shown.end(),
                                   [dialog](const std::shared_ptr<Dialog>& d) { return d.get() == dialog; });
            if (it == state.shown.end())
                return;
            // The touch that closed the dialog is not the input of what lies below.
            if (ContainerWidget* parent = dialog->ParentWidget())
                parent->Input().Clear();
            // A fading dialog takes no input.
            dialog->OwnInput(std::make_shared<WidgetInputState>(WidgetInputDevices::None));
            dialog->TakesAllInput(false);
            // Drops the shown list's reference. The record still owns the dialog, so the pointer
            // stays usable below.
            state.shown.erase(it);
            // Nor does it cover what lies below while it fades: its shade lets clicks through.
            if (auto record = state.animations.find(dialog); record != state.animations.end())
            {
                // The factor counts down from where it stands: a dialog hidden at 0.5 needs only
                // half the usual time to fade out.
                record->second.Direction = -1;
                record->second.Shade->IsHitTestVisible(false);
            }
        }
    } // namespace

    void DialogManager::ShowDialog(ContainerWidget* parent, std::shared_ptr<Dialog> dialog)
    {
        if (!dialog)
            throw Engine::ArgumentNullException("No dialog to show.");
        // The lambda shares ownership of the dialog until the step has run. The parent is a plain
        // pointer and must live that long by itself.
        Engine::Dispatcher::Dispatch([parent, dialog] { ShowStep(parent, dialog); }, false);
    }

    void DialogManager::HideDialog(Dialog* dialog)
    {
        if (!dialog)
            return;
        // The shown list keeps the dialog alive until the hide step; the step only compares the
        // pointer until it has found the dialog there, so a stale one does no harm.
        Engine::Dispatcher::Dispatch([dialog] { HideStep(dialog); }, false);
    }

    void DialogManager::HideAllDialogs()
    {
        // HideDialog may run its step at once and erase from the shown list, so the loop goes over
        // a copy.
        std::vector<std::shared_ptr<Dialog>> copy = DialogsStateOf().shown;
        for (const auto& dialog : copy)
            HideDialog(dialog.get());
    }

    bool DialogManager::HasDialogs(WidgetBase* parent)
    {
        WidgetBase* resolved = parent ? parent : ResolveParent(nullptr);
        for (const auto& dialog : DialogsStateOf().shown)
            if (dialog->ParentWidget() == resolved)
                return true;
        return false;
    }

    Engine::ReadOnlyListView<std::shared_ptr<Dialog>> DialogManager::Dialogs()
    {
        return Engine::ReadOnlyListView<std::shared_ptr<Dialog>>(DialogsStateOf().shown);
    }

    std::optional<float> DialogManager::AnimationFactor(const Dialog& dialog)
    {
        DialogsState& state = DialogsStateOf();
        // The cast only makes the address fit the map's key type; the dialog is not changed.
        auto it = state.animations.find(const_cast<Dialog*>(&dialog));
        if (it == state.animations.end())
            return std::nullopt;
        return it->second.Factor;
    }

    void DialogManager::Update()
    {
        DialogsState& state = DialogsStateOf();
        float dt = Engine::Time::FrameDuration;
        for (auto& [dialog, record] : state.animations)
        {
            // At 60 frames a second each frame adds 6 / 60 = 0.1, so ten frames complete the
            // animation. The clamps keep the factor within 0 and 1 after a long frame.
            if (record.Direction > 0)
                record.Factor = std::min(1.0f, record.Factor + AnimationSpeed * dt);
            else if (record.Direction < 0)
            {
                record.Factor = std::max(0.0f, record.Factor - AnimationSpeed * dt);
                if (record.Factor <= 0.0f)
                    state.removals.push_back(dialog);
            }
            ApplyAnimation(*dialog, record);
        }
        for (Dialog* dialog : state.removals)
        {
            auto it = state.animations.find(dialog);
            if (it == state.animations.end())
                continue;
            // Moved out of the map so that dialog and shade stay alive until both are detached,
            // even when the record was their last owner.
            DialogAnimationState record = std::move(it->second);
            state.animations.erase(it);
            Detach(*record.DialogWidget);
            Detach(*record.Shade);
        }
        state.removals.clear();
    }

    void DialogManager::ForgetDialogsOver(WidgetBase& ancestor)
    {
        DialogsState& state = DialogsStateOf();
        for (auto it = state.animations.begin(); it != state.animations.end();)
        {
            ContainerWidget* parent = it->second.DialogWidget->ParentWidget();
            // A dialog without a parent, or with one outside the ancestor's tree, is kept.
            if (parent == nullptr || (parent != &ancestor && !parent->IsChildOf(&ancestor)))
            {
                ++it;
                continue;
            }
            Dialog* dialog = it->first;
            it->second.DialogWidget->TakesAllInput(false);
            Detach(*it->second.DialogWidget);
            Detach(*it->second.Shade);
            // The record still owns the dialog here, so it may go from the two lists first.
            // Erasing the record comes last and gives the iterator to go on with.
            std::erase_if(state.shown, [dialog](const std::shared_ptr<Dialog>& d) { return d.get() == dialog; });
            std::erase(state.removals, dialog);
            it = state.animations.erase(it);
        }
    }

    void DialogManager::Reset()
    {
        DialogsState& state = DialogsStateOf();
        // Clearing the containers alone would leave the widgets in their parents, so they are
        // detached first. No fade is played.
        for (auto& [dialog, record] : state.animations)
        {
            record.DialogWidget->TakesAllInput(false);
            Detach(*record.DialogWidget);
            Detach(*record.Shade);
        }
        state.animations.clear();
        state.shown.clear();
        state.removals.clear();
    }
} // namespace Game
