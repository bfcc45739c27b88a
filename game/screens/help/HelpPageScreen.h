#pragma once

#include "game/screens/Screen.h"

namespace Game
{
    class LabelWidget;
    class ScrollPanelWidget;

    // One help topic: its title, and its text in a panel that scrolls. Each visit starts at the top;
    // back returns to the screen before it (the help index).
    // Parameters: the topic (a std::shared_ptr<const HelpTopic>, may be empty).
    class HelpPageScreen : public Screen
    {
    public:
        static constexpr const char* LayoutName = "Screens/HelpPageScreen";

        HelpPageScreen();

        LabelWidget& TitleLabel() const { return *titleLabel; }
        LabelWidget& TextLabel() const { return *textLabel; }
        ScrollPanelWidget& TextScroll() const { return *textScroll; }

        void Enter(const ScreenParameters& parameters) override;
        void Update() override;

    private:
        LabelWidget* titleLabel;
        LabelWidget* textLabel;
        ScrollPanelWidget* textScroll;
    };
} // namespace Game
