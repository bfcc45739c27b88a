#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/serialization/DateTime.h"

namespace Game
{
    // The player's options: typed static properties with defaults, read directly wherever they are
    // needed, and a change event raised with the name of a property whose setter says so. Ranges are
    // enforced only where a setter says so.
    class SettingsManager
    {
    public:
        static inline Engine::Event<const std::string&> SettingChanged;

#define CW_SETTING(Type, Name)                                                                                         \
    static Type Name() { return Name##Value; }                                                                         \
    static void Name(Type value);                                                                                      \
                                                                                                                       \
private:                                                                                                               \
    static Type Name##Value;                                                                                           \
                                                                                                                       \
public:
        CW_SETTING(float, SoundsVolume)
        CW_SETTING(float, MusicVolume)
        CW_SETTING(int, VisibilityRange)
        CW_SETTING(bool, GraphicsSwitchA)
        CW_SETTING(int, ResolutionMode)
        CW_SETTING(float, ViewAngleFactor)
        CW_SETTING(int, SkyRenderingMode)
        CW_SETTING(bool, TerrainShaderSwitch)
        CW_SETTING(bool, GraphicsSwitchB)
        CW_SETTING(float, Brightness)
        CW_SETTING(int, PresentationInterval)
        CW_SETTING(bool, ScreenshotKeepsControls)
        CW_SETTING(bool, ScreenshotStamp)
        CW_SETTING(int, ScreenshotSizeMode)
        CW_SETTING(int, WindowMode)
        CW_SETTING(float, UIScale)
        CW_SETTING(bool, ControlsSwitchA)
        CW_SETTING(std::string, TextOption)
        CW_SETTING(int, ControlsModeA)
        CW_SETTING(int, ControlsModeB)
        CW_SETTING(bool, ControlsSwitchB)
        CW_SETTING(bool, ControlsSwitchC)
        CW_SETTING(float, PointerSensitivity)
        CW_SETTING(float, InputSensitivity)
        CW_SETTING(float, GamePadDeadZone)
        CW_SETTING(float, GamePadCursorSpeed)
        CW_SETTING(float, ControlsValueA)
        CW_SETTING(float, ControlsValueB)
        CW_SETTING(float, HoldDuration)
        CW_SETTING(float, DragDistance)
        CW_SETTING(bool, ControlsSwitchD)
        CW_SETTING(bool, ControlsSwitchE)
        CW_SETTING(std::string, CloudAccessToken)
        CW_SETTING(Engine::DateTime, NextOnlineCheckTime)
        CW_SETTING(std::string, OnlineCheckState)
        CW_SETTING(std::string, ActiveUserId)
        CW_SETTING(std::string, LastLaunchedVersion)
        CW_SETTING(int, MenuOptionA)
        CW_SETTING(bool, TerrainUpdateSwitch)
        CW_SETTING(int, MenuOptionB)
        CW_SETTING(bool, DisplayStatisticsText)
        CW_SETTING(bool, DisplayFrameTimeGraph)
        CW_SETTING(int, SeasonalEventYear)
        CW_SETTING(int, LayoutOptionA)
        CW_SETTING(int, LayoutOptionB)
        CW_SETTING(int, LayoutOptionC)
        CW_SETTING(int, LayoutOptionD)
        CW_SETTING(bool, DisplaySwitch)
#undef CW_SETTING

        // Stores every default directly (no change event).
        static void ResetToDefaults();
    };
}
