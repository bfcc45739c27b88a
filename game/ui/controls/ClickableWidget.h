#pragma once

#include "game/ui/WidgetBase.h"

#include <string>

namespace Game
{
    // An invisible probe that composites stretch over their area: once per frame it turns the
    // tree's pointer results into three flags for its own area (pressed, tapped, clicked). It can
    // keep a checked state that every click flips, and it plays a named sound on every click.
    class ClickableWidget : public WidgetBase
    {
    public:
        ClickableWidget() = default;

        // Empty: silent.
        const std::string& SoundName() const { return soundName; }
        void SoundName(const std::string& value) { soundName = value; }
        bool IsPressed() const { return isPressed; }
        void IsPressed(bool value) { isPressed = value; }
        bool IsClicked() const { return isClicked; }
        void IsClicked(bool value) { isClicked = value; }
        bool IsTapped() const { return isTapped; }
        void IsTapped(bool value) { isTapped = value; }
        bool IsChecked() const { return isChecked; }
        void IsChecked(bool value) { isChecked = value; }
        bool IsAutoCheckingEnabled() const { return isAutoCheckingEnabled; }
        void IsAutoCheckingEnabled(bool value) { isAutoCheckingEnabled = value; }

        // A click made without the pointer (the keyboard): clicked this frame, with the check flip
        // and the sound of a pointer click.
        void Click();

        // A widget that stops being updated forgets its flags, so that nothing sees a stale click.
        void UpdateCeases() override;
        void Update() override;

    private:
        bool Hits(Engine::Vector2 point) { return HitTestGlobal(this, nullptr, point) == this; }

        std::string soundName;
        bool isPressed = false;
        bool isClicked = false;
        bool isTapped = false;
        bool isChecked = false;
        bool isAutoCheckingEnabled = false;
    };
} // namespace Game
