#pragma once

#include <array>

#include "game/ui/panels/CanvasWidget.h"

namespace Game
{
    class ButtonWidget;
    class LabelWidget;
    class LinkLabelWidget;
    class PlayerComponent;
    class ValueBarWidget;

    // The panel of a player's condition: name, level and class; bars of health and of the five vital
    // statistics (stamina, food, sleep, temperature, wetness) and of the way to the next level; the
    // four factors of the level and the warmth of the clothes. Each row's name is a link: a factor's
    // to how it is made up, every other to the help topic on what the row means. Every value is read
    // again each frame. One button hurts the player a little (a tenth), one goes back to the
    // clothing panel.
    class PlayerVitalsWidget : public CanvasWidget
    {
    public:
        static constexpr const char* LayoutName = "Widgets/PlayerVitalsPanel";
        static constexpr const char* TitleFormat = "%s, level %.0f %s";
        static constexpr const char* FactorFormat = "x%.2f";
        static constexpr const char* ClothingFormat = "%.2f";
        static constexpr const char* InjureCause = "Hurt themselves";
        // The help topics of the six bars' rows (health, stamina, food, sleep, temperature, wetness),
        // the level's and the clothing's.
        static constexpr const char* BarTopics[6] = {"Health", "Stamina", "Food", "Sleep", "Temperature", "Wetness"};
        static constexpr const char* LevelTopic = "Level";
        static constexpr const char* ClothingTopic = "Clothing";

        explicit PlayerVitalsWidget(PlayerComponent& player);

        LabelWidget& TitleLabel() const { return *titleLabel; }
        // Health, then stamina, food, sleep, temperature and wetness.
        ValueBarWidget& Bar(int row) const { return *bars[static_cast<std::size_t>(row)]; }
        ValueBarWidget& LevelBar() const { return *levelBar; }
        // The links of the bars' rows, in the bars' order.
        LinkLabelWidget& BarLink(int row) const { return *barLinks[static_cast<std::size_t>(row)]; }
        LinkLabelWidget& LevelLink() const { return *levelLink; }
        LinkLabelWidget& ClothingLink() const { return *clothingLink; }
        // Strength, resilience, speed and hunger.
        LinkLabelWidget& FactorLink(int row) const { return *factorLinks[static_cast<std::size_t>(row)]; }
        LabelWidget& FactorLabel(int row) const { return *factorLabels[static_cast<std::size_t>(row)]; }
        LabelWidget& ClothingLabel() const { return *clothingLabel; }
        ButtonWidget& InjureButton() const { return *injureButton; }
        ButtonWidget& BackButton() const { return *backButton; }

        // The title, texts and total of a factor's breakdown (0 strength .. 3 hunger) opened over the
        // player's interface.
        void ShowFactor(int row);
        // The help topic of that name in a message box over the player's interface; nothing while the
        // game's help is not there.
        void ShowHelp(const char* topic);

        void Update() override;

    private:
        PlayerComponent* player;
        LabelWidget* titleLabel;
        std::array<ValueBarWidget*, 6> bars{};
        std::array<LinkLabelWidget*, 6> barLinks{};
        ValueBarWidget* levelBar;
        LinkLabelWidget* levelLink;
        LinkLabelWidget* clothingLink;
        std::array<LinkLabelWidget*, 4> factorLinks{};
        std::array<LabelWidget*, 4> factorLabels{};
        LabelWidget* clothingLabel;
        ButtonWidget* injureButton;
        ButtonWidget* backButton;
    };
} // namespace Game
