#pragma once

#include "game/screens/settings/SettingsScreen.h"

#include <array>
#include <cstdint>
#include <memory>

namespace Game
{
    class ButtonWidget;
    class LabelWidget;
    class MessageDialog;
    class SliderWidget;

    // The graphics settings: the world view's resolution, the view distance (with a note on what it
    // costs), detailed textures, the sky, view effects, the presentation interval and the two
    // statistics overlays. Edits take effect at once. Leaving after raising the view distance above
    // 128 asks first whether to keep it.
    class GraphicsSettingsScreen : public SettingsScreen
    {
    public:
        static constexpr const char* LayoutName = "Screens/GraphicsSettingsScreen";
        static constexpr std::array<int, 12> VisibilityRanges{32, 48, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
        // The slider's left end is the longest interval.
        static constexpr std::array<int, 3> PresentationIntervals{2, 1, 0};
        // The values of the resolution and sky enumerations.
        static constexpr int ResolutionModesCount = 3;
        static constexpr int SkyRenderingModesCount = 3;
        // Leaving with a longer range than this, raised on this visit, asks first.
        static constexpr int ConfirmedRange = 128;

        GraphicsSettingsScreen();

        void Enter(const ScreenParameters& parameters) override;
        void Update() override;

        // The slider position of a range: its index in the list, or the index of the nearest entry
        // (the shorter one of two equally near) for a range typed into the settings file.
        static int RangeIndex(int range);
        // The note's text key for a range; empty: no note.
        static const char* RangeNoteKey(int range);

        int RangeAtEnter() const { return rangeAtEnter; }
        ButtonWidget& ResolutionButton() const { return *resolutionButton; }
        SliderWidget& VisibilityRangeSlider() const { return *visibilityRangeSlider; }
        LabelWidget& VisibilityNoteLabel() const { return *visibilityNoteLabel; }
        ButtonWidget& DetailedTexturesButton() const { return *detailedTexturesButton; }
        ButtonWidget& SkyRenderingButton() const { return *skyRenderingButton; }
        ButtonWidget& ViewEffectsButton() const { return *viewEffectsButton; }
        SliderWidget& PresentationIntervalSlider() const { return *presentationIntervalSlider; }
        ButtonWidget& MemoryStatisticsButton() const { return *memoryStatisticsButton; }
        ButtonWidget& FrameStatisticsButton() const { return *frameStatisticsButton; }

    private:
        ButtonWidget* resolutionButton;
        SliderWidget* visibilityRangeSlider;
        LabelWidget* visibilityNoteLabel;
        ButtonWidget* detailedTexturesButton;
        ButtonWidget* skyRenderingButton;
        ButtonWidget* viewEffectsButton;
        SliderWidget* presentationIntervalSlider;
        ButtonWidget* memoryStatisticsButton;
        ButtonWidget* frameStatisticsButton;
        std::int32_t rangeAtEnter = 0;
    };
} // namespace Game
