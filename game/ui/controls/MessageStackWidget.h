#pragma once

#include "engine/math/Color.h"
#include "game/ui/panels/ReversibleStackPanelWidget.h"

#include <string>
#include <vector>

namespace Game
{
    class LabelWidget;

    // The short messages of a player's display, one label each, oldest first, each fading in and out
    // on its own. A plain message stays 4 s and a second more for every line feed (at most 4) and gives
    // way to any newer message; a sticky one blinks as it appears, stays 6 s and is not pushed out by
    // newer ones. At most the three newest are shown, each text once. Its own layout sets the
    // direction and look.
    class MessageStackWidget : public ReversibleStackPanelWidget
    {
    public:
        static constexpr const char* LayoutName = "Widgets/MessageStack";
        static constexpr int MaxMessages = 3;

        struct Message
        {
            LabelWidget* Label;
            double StartTime;
            float Duration;
            Engine::Color Color;
            bool IsSticky;
        };

        MessageStackWidget();

        // An empty text is ignored; a text already shown is taken away before it is shown anew.
        void ShowMessage(const std::string& text, Engine::Color color, bool sticky);
        const std::vector<Message>& Messages() const { return messages; }
        // The texts shown, oldest first.
        std::vector<std::string> Texts() const;
        // The strength (0..1) a message is drawn with at a frame time.
        static float Strength(const Message& message, double now);

        void Update() override;
        // Shows only the newest messages whose labels, as last laid out, fit into the height (the
        // newest always); an infinite height shows them all.
        void FitHeight(float height);

    private:
        void Prune();

        std::vector<Message> messages;
    };
} // namespace Game
