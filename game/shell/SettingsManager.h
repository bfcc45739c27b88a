#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/math/Point2.h"
#include "engine/serialization/DateTime.h"

namespace Game
{
    // The player's options: typed static properties with defaults, read directly wherever they are
    // needed, and a change event raised with the name of a property whose setter says so. Ranges are
    // enforced by a setter only where it says so; the settings file, which keeps them between runs
    // (read once at start-up, written whenever the application is deactivated), holds each number to
    // its bounds (BoundsOf). Main thread only.
    class SettingsManager
    {
    public:
        // The settings file: <Settings> with one <Setting Name=".." Value=".."/> per property, in the
        // order of the properties.
        static constexpr const char* FilePath = "data:Settings.xml";
        // The key of the cloud access token in the secure credential store.
        static constexpr const char* CloudAccessTokenKey = "CloudAccessToken";

        static inline Engine::Event<const std::string&> SettingChanged;

        // What the start-up rules look at: the display, the device model and its memory.
        struct DeviceFacts
        {
            Engine::Point2 DisplaySize;
            std::string DeviceModel;
            std::uint64_t PhysicalMemory = 0;
        };

        // Defaults, device rules, the settings file, version rules, and a save on every deactivation
        // of the application. Once at start-up.
        static void Initialize();
        // The same with the given facts instead of the machine's own.
        static void Initialize(const DeviceFacts& facts);
        // Reads the settings file when it exists; an element that names no setting or whose value
        // does not convert is skipped with a warning. A file that does not parse is a format error.
        static void Load();
        // Writes the settings file (atomically: a crash leaves the old or the new file).
        static void Save();

#define CW_SETTING(Type, Name)                                                                                         \
    static Type Name()                                                                                                 \
    {                                                                                                                  \
        return Name##Value;                                                                                            \
    }                                                                                                                  \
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
        // Drop shadows under creatures and items.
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
        // Kept in the secure credential store, never in the settings file; empty: signed out.
        static std::string CloudAccessToken();
        static void CloudAccessToken(std::string value);
        CW_SETTING(Engine::DateTime, NextOnlineCheckTime)
        CW_SETTING(std::string, OnlineCheckState)
        CW_SETTING(std::string, ActiveUserId)
        CW_SETTING(std::string, LastLaunchedVersion)
        CW_SETTING(int, MenuOptionA)
        // The community content mode is kept under the menu option's name: 0 turns the community
        // content browser off; 1 and 2 choose the mode sent with the community list requests.
        static int CommunityContentMode() { return MenuOptionA(); }
        static void CommunityContentMode(int value) { MenuOptionA(value); }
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
        // The cloud storage service: its API and content addresses, its sign-in page and the
        // application key the game signs in with (empty: none configured, so no sign-in).
        CW_SETTING(std::string, CloudApiAddress)
        CW_SETTING(std::string, CloudContentAddress)
        CW_SETTING(std::string, CloudSignInAddress)
        CW_SETTING(std::string, CloudAppKey)
        // The provider the cloud browser shows, by its display name; empty: the first one.
        CW_SETTING(std::string, CloudProviderName)
        // The online services' addresses: the community content service, and the diagnostics
        // collection host ("host" or "host:port").
        CW_SETTING(std::string, CommunityServiceAddress)
        CW_SETTING(std::string, DiagnosticsHost)
        // Where the online document (the news of the title screen) is downloaded from.
        CW_SETTING(std::string, OnlineDocumentAddress)
        // How many times the title menu has been entered, counted up to 3.
        CW_SETTING(int, TitleVisitCount)
#undef CW_SETTING

        // Stores every default directly (no change event).
        static void ResetToDefaults();

        // The values a numeric setting may take in the settings file: what its settings screen
        // offers (a slider's range, a list's ends, a button's modes), or what the game picks for it
        // (the screen layouts of one to four players, the title menu's visit count). A value read
        // or written outside them is taken as the nearest end, with a warning. None for a setting
        // that is no number, or that no screen offers and nothing reads.
        struct Bounds
        {
            double Min = 0;
            double Max = 0;
        };
        static std::optional<Bounds> BoundsOf(std::string_view name);
    };
} // namespace Game
