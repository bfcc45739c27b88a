#pragma once

#include "engine/platform/ReadOnlyListView.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Game
{
    class ContainerWidget;
    class Dialog;
    class WidgetBase;

    // Puts modal dialogs over the interface and takes them away again. Showing attaches a darkening
    // shade and the dialog to a parent widget (normally the current screen); the pair grows and
    // fades in, and on hiding shrinks and fades out for a sixth of a second before both are
    // detached. Show and Hide may be called from any thread: their work runs on the main thread
    // through the dispatcher (at once when called there).
    class DialogManager
    {
    public:
        // The shade behind every dialog.
        static constexpr std::uint8_t ShadeAlpha = 192;
        // Animation steps per second (a full show or hide takes 1/6 s).
        static constexpr float AnimationSpeed = 6.0f;

        // Shows the dialog over the parent; a null parent means the current screen, or the root
        // widget when no screen is current. A dialog already shown is left alone.
        static void ShowDialog(ContainerWidget* parent, std::shared_ptr<Dialog> dialog);
        // Starts the dialog's fade-out; a dialog that is not shown is left alone.
        static void HideDialog(Dialog* dialog);
        static void HideAllDialogs();
        // Whether a shown dialog (not one fading out) has the parent as its parent; null as in
        // ShowDialog.
        static bool HasDialogs(WidgetBase* parent);
        // The shown dialogs, in the order they were shown.
        static Engine::ReadOnlyListView<std::shared_ptr<Dialog>> Dialogs();
        // Once per frame: advances the animations and detaches the dialogs that have faded out.
        static void Update();
        // The animation position of a managed dialog: 0 invisible .. 1 shown; none when unmanaged.
        static std::optional<float> AnimationFactor(const Dialog& dialog);
        // Forgets at once, detached, every dialog shown or fading over the widget or inside it: a
        // widget tree that goes away (a closed world's views) takes its dialogs with it.
        static void ForgetDialogsOver(WidgetBase& ancestor);
        // Forgets every dialog at once, detaching them (tests, a restarted interface).
        static void Reset();
    };
} // namespace Game
