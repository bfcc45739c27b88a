#include "game/shell/SettingsManager.h"

#include <algorithm>

namespace Game
{
    float SettingsManager::SoundsVolumeValue = 0.5f;
    float SettingsManager::MusicVolumeValue = 0.5f;
    int SettingsManager::VisibilityRangeValue = 128;
    bool SettingsManager::GraphicsSwitchAValue = false;
    int SettingsManager::ResolutionModeValue = 2;
    float SettingsManager::ViewAngleFactorValue = 1.0f;
    int SettingsManager::SkyRenderingModeValue = 0;
    bool SettingsManager::TerrainShaderSwitchValue = false;
    bool SettingsManager::GraphicsSwitchBValue = true;
    float SettingsManager::BrightnessValue = 0.5f;
    int SettingsManager::PresentationIntervalValue = 1;
    bool SettingsManager::ScreenshotKeepsControlsValue = false;
    bool SettingsManager::ScreenshotStampValue = true;
    int SettingsManager::ScreenshotSizeModeValue = 0;
    int SettingsManager::WindowModeValue = 0;
    float SettingsManager::UIScaleValue = 1.0f;
    bool SettingsManager::ControlsSwitchAValue = false;
    std::string SettingsManager::TextOptionValue = std::string();
    int SettingsManager::ControlsModeAValue = 1;
    int SettingsManager::ControlsModeBValue = 1;
    bool SettingsManager::ControlsSwitchBValue = false;
    bool SettingsManager::ControlsSwitchCValue = false;
    float SettingsManager::PointerSensitivityValue = 0.5f;
    float SettingsManager::InputSensitivityValue = 0.5f;
    float SettingsManager::GamePadDeadZoneValue = 0.0f;
    float SettingsManager::GamePadCursorSpeedValue = 1.0f;
    float SettingsManager::ControlsValueAValue = 0.2f;
    float SettingsManager::ControlsValueBValue = 7.5f;
    float SettingsManager::HoldDurationValue = 0.5f;
    float SettingsManager::DragDistanceValue = 10.0f;
    bool SettingsManager::ControlsSwitchDValue = true;
    bool SettingsManager::ControlsSwitchEValue = false;
    std::string SettingsManager::CloudAccessTokenValue = std::string();
    Engine::DateTime SettingsManager::NextOnlineCheckTimeValue = Engine::DateTime::MinValue();
    std::string SettingsManager::OnlineCheckStateValue = std::string();
    std::string SettingsManager::ActiveUserIdValue = std::string();
    std::string SettingsManager::LastLaunchedVersionValue = std::string();
    int SettingsManager::MenuOptionAValue = 2;
    bool SettingsManager::TerrainUpdateSwitchValue = true;
    int SettingsManager::MenuOptionBValue = 0;
    bool SettingsManager::DisplayStatisticsTextValue = false;
    bool SettingsManager::DisplayFrameTimeGraphValue = false;
    int SettingsManager::SeasonalEventYearValue = 2015;
    int SettingsManager::LayoutOptionAValue = 0;
    int SettingsManager::LayoutOptionBValue = 3;
    int SettingsManager::LayoutOptionCValue = 5;
    int SettingsManager::LayoutOptionDValue = 8;
    bool SettingsManager::DisplaySwitchValue = false;

    void SettingsManager::SoundsVolume(float value)
    {
        SoundsVolumeValue = std::clamp(value, 0.0f, 1.0f);
    }

    void SettingsManager::MusicVolume(float value)
    {
        MusicVolumeValue = std::clamp(value, 0.0f, 1.0f);
    }

    void SettingsManager::VisibilityRange(int value)
    {
        VisibilityRangeValue = value;
    }

    void SettingsManager::GraphicsSwitchA(bool value)
    {
        GraphicsSwitchAValue = value;
    }

    void SettingsManager::ResolutionMode(int value)
    {
        if (value == ResolutionModeValue)
            return;
        ResolutionModeValue = value;
        SettingChanged.Raise("ResolutionMode");
    }

    void SettingsManager::ViewAngleFactor(float value)
    {
        ViewAngleFactorValue = value;
    }

    void SettingsManager::SkyRenderingMode(int value)
    {
        SkyRenderingModeValue = value;
    }

    void SettingsManager::TerrainShaderSwitch(bool value)
    {
        TerrainShaderSwitchValue = value;
    }

    void SettingsManager::GraphicsSwitchB(bool value)
    {
        GraphicsSwitchBValue = value;
    }

    void SettingsManager::Brightness(float value)
    {
        float clamped = std::clamp(value, 0.0f, 1.0f);
        if (clamped == BrightnessValue)
            return;
        BrightnessValue = clamped;
        SettingChanged.Raise("Brightness");
    }

    void SettingsManager::PresentationInterval(int value)
    {
        PresentationIntervalValue = value;
    }

    void SettingsManager::ScreenshotKeepsControls(bool value)
    {
        ScreenshotKeepsControlsValue = value;
    }

    void SettingsManager::ScreenshotStamp(bool value)
    {
        ScreenshotStampValue = value;
    }

    void SettingsManager::ScreenshotSizeMode(int value)
    {
        ScreenshotSizeModeValue = value;
    }

    void SettingsManager::WindowMode(int value)
    {
        WindowModeValue = value;
    }

    void SettingsManager::UIScale(float value)
    {
        UIScaleValue = value;
    }

    void SettingsManager::ControlsSwitchA(bool value)
    {
        ControlsSwitchAValue = value;
    }

    void SettingsManager::TextOption(std::string value)
    {
        TextOptionValue = value;
    }

    void SettingsManager::ControlsModeA(int value)
    {
        ControlsModeAValue = value;
    }

    void SettingsManager::ControlsModeB(int value)
    {
        ControlsModeBValue = value;
    }

    void SettingsManager::ControlsSwitchB(bool value)
    {
        ControlsSwitchBValue = value;
    }

    void SettingsManager::ControlsSwitchC(bool value)
    {
        ControlsSwitchCValue = value;
    }

    void SettingsManager::PointerSensitivity(float value)
    {
        PointerSensitivityValue = value;
    }

    void SettingsManager::InputSensitivity(float value)
    {
        InputSensitivityValue = value;
    }

    void SettingsManager::GamePadDeadZone(float value)
    {
        GamePadDeadZoneValue = value;
    }

    void SettingsManager::GamePadCursorSpeed(float value)
    {
        GamePadCursorSpeedValue = value;
    }

    void SettingsManager::ControlsValueA(float value)
    {
        ControlsValueAValue = value;
    }

    void SettingsManager::ControlsValueB(float value)
    {
        ControlsValueBValue = value;
    }

    void SettingsManager::HoldDuration(float value)
    {
        HoldDurationValue = value;
    }

    void SettingsManager::DragDistance(float value)
    {
        DragDistanceValue = value;
    }

    void SettingsManager::ControlsSwitchD(bool value)
    {
        ControlsSwitchDValue = value;
    }

    void SettingsManager::ControlsSwitchE(bool value)
    {
        ControlsSwitchEValue = value;
    }

    void SettingsManager::CloudAccessToken(std::string value)
    {
        CloudAccessTokenValue = value;
    }

    void SettingsManager::NextOnlineCheckTime(Engine::DateTime value)
    {
        NextOnlineCheckTimeValue = value;
    }

    void SettingsManager::OnlineCheckState(std::string value)
    {
        OnlineCheckStateValue = value;
    }

    void SettingsManager::ActiveUserId(std::string value)
    {
        ActiveUserIdValue = value;
    }

    void SettingsManager::LastLaunchedVersion(std::string value)
    {
        LastLaunchedVersionValue = value;
    }

    void SettingsManager::MenuOptionA(int value)
    {
        MenuOptionAValue = value;
    }

    void SettingsManager::TerrainUpdateSwitch(bool value)
    {
        TerrainUpdateSwitchValue = value;
    }

    void SettingsManager::MenuOptionB(int value)
    {
        MenuOptionBValue = value;
    }

    void SettingsManager::DisplayStatisticsText(bool value)
    {
        DisplayStatisticsTextValue = value;
    }

    void SettingsManager::DisplayFrameTimeGraph(bool value)
    {
        DisplayFrameTimeGraphValue = value;
    }

    void SettingsManager::SeasonalEventYear(int value)
    {
        SeasonalEventYearValue = value;
    }

    void SettingsManager::LayoutOptionA(int value)
    {
        LayoutOptionAValue = value;
    }

    void SettingsManager::LayoutOptionB(int value)
    {
        LayoutOptionBValue = value;
    }

    void SettingsManager::LayoutOptionC(int value)
    {
        LayoutOptionCValue = value;
    }

    void SettingsManager::LayoutOptionD(int value)
    {
        LayoutOptionDValue = value;
    }

    void SettingsManager::DisplaySwitch(bool value)
    {
        DisplaySwitchValue = value;
    }

    void SettingsManager::ResetToDefaults()
    {
        SoundsVolumeValue = 0.5f;
        MusicVolumeValue = 0.5f;
        VisibilityRangeValue = 128;
        GraphicsSwitchAValue = false;
        ResolutionModeValue = 2;
        ViewAngleFactorValue = 1.0f;
        SkyRenderingModeValue = 0;
        TerrainShaderSwitchValue = false;
        GraphicsSwitchBValue = true;
        BrightnessValue = 0.5f;
        PresentationIntervalValue = 1;
        ScreenshotKeepsControlsValue = false;
        ScreenshotStampValue = true;
        ScreenshotSizeModeValue = 0;
        WindowModeValue = 0;
        UIScaleValue = 1.0f;
        ControlsSwitchAValue = false;
        TextOptionValue = std::string();
        ControlsModeAValue = 1;
        ControlsModeBValue = 1;
        ControlsSwitchBValue = false;
        ControlsSwitchCValue = false;
        PointerSensitivityValue = 0.5f;
        InputSensitivityValue = 0.5f;
        GamePadDeadZoneValue = 0.0f;
        GamePadCursorSpeedValue = 1.0f;
        ControlsValueAValue = 0.2f;
        ControlsValueBValue = 7.5f;
        HoldDurationValue = 0.5f;
        DragDistanceValue = 10.0f;
        ControlsSwitchDValue = true;
        ControlsSwitchEValue = false;
        CloudAccessTokenValue = std::string();
        NextOnlineCheckTimeValue = Engine::DateTime::MinValue();
        OnlineCheckStateValue = std::string();
        ActiveUserIdValue = std::string();
        LastLaunchedVersionValue = std::string();
        MenuOptionAValue = 2;
        TerrainUpdateSwitchValue = true;
        MenuOptionBValue = 0;
        DisplayStatisticsTextValue = false;
        DisplayFrameTimeGraphValue = false;
        SeasonalEventYearValue = 2015;
        LayoutOptionAValue = 0;
        LayoutOptionBValue = 3;
        LayoutOptionCValue = 5;
        LayoutOptionDValue = 8;
        DisplaySwitchValue = false;
    }
}
