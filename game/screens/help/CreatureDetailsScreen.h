#pragma once

#include "game/screens/Screen.h"

#include <memory>
#include <vector>

namespace Game
{
    class ButtonWidget;
    class ContainerWidget;
    class CreatureEntry;
    class LabelWidget;
    class ModelWidget;

    // One creature in full: its model turning slowly, its name and description, two small tables of
    // what it is like and the items it may leave, each with its icon, count and chance. The previous
    // and next buttons (and the left and right keys) step through the list it was opened with.
    class CreatureDetailsScreen : public Screen
    {
    public:
        static constexpr const char* LayoutName = "Screens/CreatureDetailsScreen";
        static constexpr const char* FontName = "Fonts/Engine";

        CreatureDetailsScreen();

        // Parameter 0: the entry to show (a shared CreatureEntry); 1: the list items to step through.
        void Enter(const ScreenParameters& parameters) override;
        void Update() override;
        void Refresh();

        int Index() const { return index; }
        const std::vector<std::shared_ptr<const CreatureEntry>>& Entries() const { return entries; }
        ModelWidget& CreatureModel() const { return *creatureModel; }
        LabelWidget& NameLabel() const { return *nameLabel; }
        ButtonWidget& PreviousButton() const { return *previousButton; }
        ButtonWidget& NextButton() const { return *nextButton; }
        LabelWidget& FirstValuesLabel() const { return *firstValuesLabel; }
        LabelWidget& SecondValuesLabel() const { return *secondValuesLabel; }
        ContainerWidget& LootPanel() const { return *lootPanel; }

    private:
        ModelWidget* creatureModel;
        LabelWidget* nameLabel;
        ButtonWidget* previousButton;
        ButtonWidget* nextButton;
        LabelWidget* descriptionLabel;
        LabelWidget* firstNamesLabel;
        LabelWidget* firstValuesLabel;
        LabelWidget* secondNamesLabel;
        LabelWidget* secondValuesLabel;
        ContainerWidget* lootPanel;
        std::vector<std::shared_ptr<const CreatureEntry>> entries;
        int index = -1;
    };
} // namespace Game
