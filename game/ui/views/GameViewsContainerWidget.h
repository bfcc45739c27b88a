#pragma once

#include <cstdint>

#include "game/ui/ContainerWidget.h"

namespace Game
{
    // How one to four player views share the screen. The settings keep one value per number of views
    // (SettingsManager::LayoutOptionA for one view .. LayoutOptionD for four).
    enum class ScreenLayout : std::int32_t
    {
        Single = 0,
        TwoSideBySide = 1,
        TwoStacked = 2,
        // Side by side, each turned a quarter so that two players at opposite sides see theirs upright.
        TwoFacing = 3,
        ThreeLeftHalf = 4,
        ThreeTopHalf = 5,
        ThreeBottomCentre = 6,
        ThreeFacing = 7,
        FourQuadrants = 8,
        // The upper two upside down.
        FourFacing = 9,
    };

    // The container of the player views of the game screen (one GameViewWidget per local player, in
    // the order the game views subsystem adds them). It gives each view its share of the screen, at
    // half size or turned as the screen layout settings say, and draws raised bars between the views.
    class GameViewsContainerWidget : public ContainerWidget
    {
    public:
        static constexpr int MaxViews = 4;

        GameViewsContainerWidget() = default;

        // The gap between neighbouring views and the bevel of the bars in it, as the last arrange of
        // two or more views set them (0 before).
        float ViewSpacing() const { return viewSpacing; }
        float SeparatorBevelSize() const { return separatorBevelSize; }

        void MeasureOverride(Engine::Vector2 parentAvailableSize) override;
        // More than four views are an invalid-operation error.
        void ArrangeOverride() override;
        // The bars and frames between the views. More than four views are an invalid-operation error.
        void Overdraw(DrawContext& dc) override;

    private:
        void Spacing(float spacing, float bevelSize);

        float viewSpacing = 0.0f;
        float separatorBevelSize = 0.0f;
    };
} // namespace Game
