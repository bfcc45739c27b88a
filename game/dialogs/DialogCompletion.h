#pragma once

#include "game/dialogs/DialogManager.h"

#include <functional>
#include <optional>
#include <utility>

namespace Game
{
    class Dialog;

    // What a dialog that picks a value reports to its owner: the first dismissal hides the dialog
    // and hands a result (when there is one) to the callback; later ones do nothing. The hiding
    // dialog sees no more input, but a second report must never reach the owner.
    template <typename T> class DialogCompletion
    {
    public:
        using Callback = std::function<void(T)>;

        explicit DialogCompletion(Callback callback) : callback(std::move(callback)) {}

        void Dismiss(Dialog& dialog, std::optional<T> result)
        {
            if (dismissed)
                return;
            dismissed = true;
            DialogManager::HideDialog(&dialog);
            if (callback && result)
                callback(*result);
        }

    private:
        Callback callback;
        bool dismissed = false;
    };
} // namespace Game
