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
    // four factors of the level (each a link to how it is made up) and the warmth of the clothes.
    // Every value is read again each frame. One button hurts the player a little (a tenth), one
    // goes back to the clothing panel.
    class PlayerVitalsWidget : public CanvasWidget
    {
    public:
        static constexpr const char* LayoutName = "Widgets/PlayerVitalsPanel";
        static constexpr const char* TitleFormat = "%s, level %.0f %s";
        static constexpr const char* FactorFormat = "x%.2f";
        static constexpr const char* ClothingFormat = "%.2f";
        static constexpr const char* InjureCause = "Hurt themselves";

        explicit PlayerVitalsWidget(PlayerComponent& player);

        LabelWidget& TitleLabel() const { return *titleLabel; }
        // Health, then stamina, food, sleep, temperature and wetness.
        ValueBarWidget& Bar(int row) const { return *bars[static_cast<std::size_t>(row)]; }
        ValueBarWidget& LevelBar() const { return *levelBar; }
        // Strength, resilience, speed and hunger.
        LinkLabelWidget& FactorLink(int row) const { return *factorLinks[static_cast<std::size_t>(row)]; }
        LabelWidget& FactorLabel(int row) const { return *factorLabels[static_cast<std::size_t>(row)]; }
        LabelWidget& ClothingLabel() const { return *clothingLabel; }
        ButtonWidget& InjureButton() const { return *injureButton; }
        ButtonWidget& BackButton() const { return *backButton; }

        // The title, texts and total of a factor's breakdown (0 strength .. 3 hunger) opened over the
        // player's interface.
        void ShowFactor(int row);

        void Update() override;

    private:
        PlayerComponent* player;
        LabelWidget* titleLabel;
        std::array<ValueBarWidget*, 6> bars{};
        ValueBarWidget* levelBar;
        std::array<LinkLabelWidget*, 4> factorLinks{};
        std::array<LabelWidget*, 4> factorLabels{};
        LabelWidget* clothingLabel;
        ButtonWidget* injureButton;
        ButtonWidget* backButton;
    };
} // namespace Game
