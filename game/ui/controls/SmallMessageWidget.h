#pragma once

#include "engine/math/Color.h"
#include "game/ui/panels/StackPanelWidget.h"

#include <string>
#include <vector>

namespace Game
{
    class LabelWidget;

    // The short messages of a player's display, newest last, one label each: a message stays 4 s plus
    // a second for every ten characters (at most 4 more), a blinking one 6 s. At most the three newest
    // stay, and a message that does not blink gives way to any newer one.
    class SmallMessageWidget : public StackPanelWidget
    {
    public:
        SmallMessageWidget();

        // An empty text is ignored.
        void ShowMessage(const std::string& text, Engine::Color color, bool blinking);
        // The texts shown, oldest first.
        std::vector<std::string> Messages() const;

        void Update() override;

    private:
        struct Message
        {
            LabelWidget* Label;
            Engine::Color Color;
            double StartTime;
            float Duration;
            bool Blinking;
        };

        void Prune(double now);

        std::vector<Message> messages;
    };
} // namespace Game
