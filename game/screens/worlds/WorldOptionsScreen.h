#pragma once

#include "game/screens/KeyboardFocus.h"
#include "game/screens/Screen.h"
#include "game/shell/content/TexturePackCache.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Game
{
    class BlockIconWidget;
    class ButtonWidget;
    class CheckBoxWidget;
    class ImageWidget;
    class LabelWidget;
    class ScrollPanelWidget;
    class SliderWidget;
    class WorldSettings;

    // The detailed options of one world, written straight into the settings record that the world
    // creation or the world properties screen hands over: how the terrain is made, the block
    // textures, the seasons, the environment and the rule flags. For a world that exists already the
    // options that shape the terrain stay as they are and their rows are hidden. A label at the
    // bottom tells about the option changed last. Back returns to the screen that opened it.
    class WorldOptionsScreen : public Screen
    {
    public:
        static constexpr const char* LayoutName = "Screens/WorldOptionsScreen";
        static constexpr const char* TerrainBlockItemLayoutName = "Screens/TerrainBlockItem";
        static constexpr const char* BlockTexturesItemLayoutName = "Screens/BlockTexturesItem";
        // Block names longer than this are cut on the terrain block row.
        static constexpr size_t ShownNameLength = 10;

        // The choices of the index sliders: island extents in cells (both axes), biome sizes (a
        // factor on the climate's horizontal scale), year lengths in days.
        static const std::array<float, 20> IslandSizes;
        static const std::array<float, 9> BiomeSizes;
        static const std::array<float, 9> YearLengths;
        // The blocks a flat terrain may be made of.
        static const std::array<int, 19> TerrainBlockChoices;

        WorldOptionsScreen();

        // parameters: the settings record (WorldSettings shared pointer), whether the world exists.
        void Enter(const ScreenParameters& parameters) override;
        void Leave() override;
        void Update() override;

        const std::shared_ptr<WorldSettings>& Settings() const { return settings; }
        bool IsExistingWorld() const { return isExistingWorld; }
        KeyboardFocus& Focus() { return focus; }
        LabelWidget& DescriptionLabel() const { return *descriptionLabel; }

        // "0" for 0, a plus sign before positive values; negative ones carry their minus sign.
        static std::string FormatSignedValue(float x);
        // The index of the entry nearest to v (the lower one on a tie); 0 for an empty list.
        static int FindNearestIndex(const float* values, int count, float v);
        template <size_t N> static int FindNearestIndex(const std::array<float, N>& values, float v)
        {
            return FindNearestIndex(values.data(), static_cast<int>(N), v);
        }
        // The name shown for a block value, cut to ShownNameLength characters and an ellipsis.
        static std::string ShortBlockName(int value);

        // What the pickers call with the chosen item.
        void OnTerrainGenerationModePicked(int mode);
        void OnTerrainBlockPicked(int value);
        void OnBlockTexturesPicked(const std::string& name);
        void OnTimeOfDayModePicked(int mode);

    private:
        void Describe(const std::string& key);
        void UpdateEdits();
        void UpdateDisplay();
        std::shared_ptr<WidgetBase> CreateTerrainBlockItem(int value);
        std::shared_ptr<WidgetBase> CreateBlockTexturesItem(const std::string& name);

        WidgetBase* gameModeZeroGroup;
        WidgetBase* gameModeZeroOrNewGroup;
        WidgetBase* newWorldGroup;
        WidgetBase* nonIslandGroup;
        WidgetBase* seasonsGroup;
        WidgetBase* islandGroup;
        SliderWidget* islandSizeZSlider;
        SliderWidget* islandSizeXSlider;
        WidgetBase* flatGroup;
        ImageWidget* blockTexturesImage;
        LabelWidget* blockTexturesNameLabel;
        LabelWidget* blockTexturesSizeLabel;
        ButtonWidget* blockTexturesButton;
        SliderWidget* seaLevelOffsetSlider;
        SliderWidget* temperatureOffsetSlider;
        SliderWidget* humidityOffsetSlider;
        SliderWidget* biomeSizeSlider;
        ButtonWidget* paletteButton;
        ButtonWidget* environmentBehaviourButton;
        ButtonWidget* timeOfDayButton;
        CheckBoxWidget* seasonsCheckBox;
        SliderWidget* yearDaysSlider;
        SliderWidget* timeOfYearSlider;
        ButtonWidget* ruleFlag1Button;
        ButtonWidget* ruleFlag2Button;
        ButtonWidget* ruleFlag3Button;
        ButtonWidget* playerVersusPlayerButton;
        ButtonWidget* terrainGenerationButton;
        SliderWidget* terrainLevelSlider;
        SliderWidget* flatShapeSlider;
        BlockIconWidget* terrainBlockIcon;
        LabelWidget* terrainBlockLabel;
        ButtonWidget* terrainBlockButton;
        CheckBoxWidget* seaFluidCheckBox;
        LabelWidget* descriptionLabel;
        ScrollPanelWidget* optionsScroll;

        std::shared_ptr<WorldSettings> settings;
        bool isExistingWorld = false;
        TexturePackCache textureCache;
        KeyboardFocus focus;
    };
} // namespace Game
