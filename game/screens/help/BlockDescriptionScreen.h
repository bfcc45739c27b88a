#pragma once

#include "game/screens/Screen.h"

#include <string>
#include <utility>
#include <vector>

namespace Game
{
    class BlockIconWidget;
    class ButtonWidget;
    class LabelWidget;

    // One block value described: its icon, name and description and a sheet of its properties in
    // two columns; the previous and next buttons (or the left and right keys) step through the list
    // of values it was opened with. Back returns to the screen before.
    class BlockDescriptionScreen : public Screen
    {
    public:
        static constexpr const char* LayoutName = "Screens/BlockDescriptionScreen";

        BlockDescriptionScreen();

        // parameters: the value (an int), the values to step through (a ListItem list of ints).
        void Enter(const ScreenParameters& parameters) override;
        void Update() override;

        // The property sheet of a value, in order: (label, value text).
        static std::vector<std::pair<std::string, std::string>> GetBlockProperties(int value);

        int Index() const { return index; }
        const std::vector<int>& Values() const { return values; }
        LabelWidget& NameLabel() const { return *nameLabel; }
        LabelWidget& LeftNamesLabel() const { return *leftNamesLabel; }
        LabelWidget& RightNamesLabel() const { return *rightNamesLabel; }
        LabelWidget& LeftValuesLabel() const { return *leftValuesLabel; }
        LabelWidget& RightValuesLabel() const { return *rightValuesLabel; }
        ButtonWidget& PreviousButton() const { return *previousButton; }
        ButtonWidget& NextButton() const { return *nextButton; }

    private:
        void ShowBlock();

        BlockIconWidget* blockIcon;
        LabelWidget* nameLabel;
        ButtonWidget* previousButton;
        ButtonWidget* nextButton;
        LabelWidget* descriptionLabel;
        LabelWidget* leftNamesLabel;
        LabelWidget* leftValuesLabel;
        LabelWidget* rightNamesLabel;
        LabelWidget* rightValuesLabel;
        std::vector<int> values;
        int index = -1;
    };
} // namespace Game
