/*
 * Keeps the game's settings in static fields and moves them to and from an XML file. Initialize
 * sets the defaults, adapts them to the device, lets the file override them through Load, and then
 * corrects values left by earlier game versions. Load and Save both work from one table of
 * accessors, which ties a setting's name to its public getter and setter, so reading a file has
 * the same side effects as calling the setters. Numeric values are held to the limits in BoundsOf
 * when they pass to or from the file, while most setters store what they are given. The cloud
 * access token goes through the credential store instead. Once Initialize has run, the settings
 * are also saved whenever the window is deactivated.
 */
#include "game/shell/SettingsManager.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <mutex>
#include <sstream>
#include <string_view>

#include "engine/core/Exceptions.h"
#include "engine/platform/FileStorage.h"
#include "engine/platform/Log.h"
#include "engine/platform/Utilities.h"
#include "engine/platform/Window.h"
#include "engine/serialization/ValueTextConverter.h"
#include "entity/XmlHelpers.h"
#include "game/shell/AtomicFile.h"
#include "game/shell/DeviceQueries.h"
#include "game/shell/KeyValueFile.h"
#include "game/worlds/WorldFormatVersions.h"
#include "game/worlds/WorldVersionManager.h"

namespace Game
{
    namespace
    {
        // Written when window mode 1 is entered and read when it is left. Neither value is in the
        // accessor table, so the remembered place lasts only as long as the process.
        Engine::Point2 savedWindowPosition;
        Engine::Point2 savedWindowSize;

        // The cloud storage service's public addresses.
        constexpr const char* DefaultCloudApiAddress = "https://api.dropboxapi.com";
        constexpr const char* DefaultCloudContentAddress = "https://content.dropboxapi.com";
        constexpr const char* DefaultCloudSignInAddress = "https://www.dropbox.com/oauth2/authorize";
        // Placeholders of our own until a real service is set: names under .invalid never exist, and
        // the online services do not even look them up.
        constexpr const char* DefaultCommunityServiceAddress = "https://community.cellworld.invalid/service";
        constexpr const char* DefaultDiagnosticsHost = "diagnostics.cellworld.invalid";
        constexpr const char* DefaultOnlineDocumentAddress = "https://news.cellworld.invalid/news.zip";
    } // namespace

    // These starting values hold until Initialize runs and are repeated in ResetToDefaults. A
    // default changed in one place must be changed in the other too, or the first Initialize would
    // replace it with the old one.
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
    // Two views side by side: the two views turned to face each other fit a tablet laid flat
    // between two players, not a screen standing on a desk.
    int SettingsManager::LayoutOptionBValue = 1;
    // Only a fallback: Initialize picks 4 or 5 from the shape of the display when its height is
    // known, and a value in the settings file then replaces that choice.
    int SettingsManager::LayoutOptionCValue = 5;
    int SettingsManager::LayoutOptionDValue = 8;
    bool SettingsManager::DisplaySwitchValue = false;
    // Save writes the addresses like any other setting, defaults included. A new default constant
    // therefore reaches only players whose settings file does not already hold an address.
    std::string SettingsManager::CloudApiAddressValue = DefaultCloudApiAddress;
    std::string SettingsManager::CloudContentAddressValue = DefaultCloudContentAddress;
    std::string SettingsManager::CloudSignInAddressValue = DefaultCloudSignInAddress;
    std::string SettingsManager::CloudAppKeyValue = std::string();
    std::string SettingsManager::CloudProviderNameValue = std::string();
    std::string SettingsManager::CommunityServiceAddressValue = DefaultCommunityServiceAddress;
    std::string SettingsManager::DiagnosticsHostValue = DefaultDiagnosticsHost;
    std::string SettingsManager::OnlineDocumentAddressValue = DefaultOnlineDocumentAddress;
    int SettingsManager::TitleVisitCountValue = 0;

    // Clamps on every call, so code that steps the volume past an end, say from 0.9 to 1.1, ends
    // at 1.0 without checking for itself.
    void SettingsManager::SoundsVolume(float value)
    {
        SoundsVolumeValue = std::clamp(value, 0.0f, 1.0f);
    }

    void SettingsManager::MusicVolume(float value)
    {
        MusicVolumeValue = std::clamp(value, 0.0f, 1.0f);
    }

    // Stores any number as it is. The limits of 32 to 320 are applied only when the value is read
    // from or written to the file, so a caller that passes 400 sees 400 for the session while the
    // file gets 320.
    void SettingsManager::VisibilityRange(int value)
    {
        VisibilityRangeValue = value;
    }

    void SettingsManager::GraphicsSwitchA(bool value)
    {
        GraphicsSwitchAValue = value;
    }

    // Raises SettingChanged only for a real change, and only after the new value is stored, so a
    // listener that reads the setting back gets the new one. Initialize goes through this setter
    // for the device rules and the file, so listeners added earlier can be called during start-up.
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
        // Clamped before the comparison: with brightness already at 1.0, a request for 1.5 becomes
        // 1.0, counts as no change and raises no event. Comparing the raw value would raise the
        // event on every push against the end of the range.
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
        // This check protects the remembered window place as well as saving work. Without it,
        // setting mode 1 twice would record the position and size of the window already in mode 1
        // over those of the windowed mode.
        if (value == WindowModeValue)
            return;
        // Leaving the windowed mode remembers where the window was; coming back puts it there again.
        if (value == 1)
        {
            savedWindowPosition = Engine::Window::Position();
            savedWindowSize = Engine::Window::Size();
        }
        else
        {
            Engine::Window::Position(savedWindowPosition);
            Engine::Window::Size(savedWindowSize);
        }
        WindowModeValue = value;
        Engine::Window::WindowMode(value);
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

    // Asks the credential store on each call; no copy is kept in a field. That is why
    // ResetToDefaults leaves the token alone and Save has nothing to write for it.
    std::string SettingsManager::CloudAccessToken()
    {
        return CredentialStore::Read(CloudAccessTokenKey);
    }

    void SettingsManager::CloudAccessToken(std::string value)
    {
        CredentialStore::Store(CloudAccessTokenKey, value);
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

    void SettingsManager::CloudApiAddress(std::string value)
    {
        CloudApiAddressValue = std::move(value);
    }

    void SettingsManager::CloudContentAddress(std::string value)
    {
        CloudContentAddressValue = std::move(value);
    }

    void SettingsManager::CloudSignInAddress(std::string value)
    {
        CloudSignInAddressValue = std::move(value);
    }

    void SettingsManager::CloudAppKey(std::string value)
    {
        CloudAppKeyValue = std::move(value);
    }

    void SettingsManager::CloudProviderName(std::string value)
    {
        CloudProviderNameValue = std::move(value);
    }

    void SettingsManager::CommunityServiceAddress(std::string value)
    {
        CommunityServiceAddressValue = value;
    }

    void SettingsManager::DiagnosticsHost(std::string value)
    {
        DiagnosticsHostValue = value;
    }

    void SettingsManager::OnlineDocumentAddress(std::string value)
    {
        OnlineDocumentAddressValue = value;
    }

    void SettingsManager::TitleVisitCount(int value)
    {
        TitleVisitCountValue = value;
    }

    // Writes the fields directly instead of calling the setters, so no SettingChanged event is
    // raised and the window is neither moved nor switched. Code that must react to a reset has to
    // read the settings again. Each field defined at the top needs its line here, otherwise a
    // second Initialize would keep the value of the previous run.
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
        LayoutOptionBValue = 1;
        LayoutOptionCValue = 5;
        LayoutOptionDValue = 8;
        DisplaySwitchValue = false;
        CloudApiAddressValue = DefaultCloudApiAddress;
        CloudContentAddressValue = DefaultCloudContentAddress;
        CloudSignInAddressValue = DefaultCloudSignInAddress;
        CloudAppKeyValue = std::string();
        CloudProviderNameValue = std::string();
        CommunityServiceAddressValue = DefaultCommunityServiceAddress;
        DiagnosticsHostValue = DefaultDiagnosticsHost;
        OnlineDocumentAddressValue = DefaultOnlineDocumentAddress;
        TitleVisitCountValue = 0;
    }

    // Looks a setting up by its exact name and returns its inclusive limits, or nothing when the
    // table has no entry. The accessors pass the name they use in the file, so an entry spelled
    // differently from its accessor is never found and the setting goes unlimited.
    std::optional<SettingsManager::Bounds> SettingsManager::BoundsOf(std::string_view name)
    {
        // The sliders' ranges are those of the settings screens' layouts; the modes count those the
        // screens step through.
        struct Entry
        {
            std::string_view Name;
            Bounds Range;
        };
        // Numeric settings without a natural range, such as SeasonalEventYear, have no entry and
        // pass unchanged. LayoutOptionA has equal ends, so whatever number is in the file, 0 is
        // taken. The defaults and the values chosen by the device rules lie inside these ranges;
        // keep it so when changing either side, or the value would be altered with a warning at
        // the next save.
        static constexpr Entry table[] = {
            {"SoundsVolume", {0, 1}},
            {"MusicVolume", {0, 1}},
            {"VisibilityRange", {32, 320}},
            {"ResolutionMode", {0, 2}},
            {"ViewAngleFactor", {0.75, 1.25}},
            {"SkyRenderingMode", {0, 2}},
            {"Brightness", {0, 1}},
            {"PresentationInterval", {0, 2}},
            {"ScreenshotSizeMode", {0, 1}},
            {"WindowMode", {0, 1}},
            {"UIScale", {0.5, 1}},
            {"ControlsModeA", {0, 1}},
            {"ControlsModeB", {0, 2}},
            {"PointerSensitivity", {0, 1}},
            {"InputSensitivity", {0, 1}},
            {"GamePadDeadZone", {0, 0.3}},
            {"GamePadCursorSpeed", {0.25, 2}},
            {"ControlsValueA", {0.1, 1}},
            {"ControlsValueB", {5, 20}},
            {"HoldDuration", {0.2, 1}},
            {"DragDistance", {5, 40}},
            {"MenuOptionA", {0, 2}},
            {"LayoutOptionA", {0, 0}},
            {"LayoutOptionB", {1, 3}},
            {"LayoutOptionC", {4, 7}},
            {"LayoutOptionD", {8, 9}},
            {"TitleVisitCount", {0, 3}},
        };
        for (const Entry& entry : table)
            if (entry.Name == name)
                return entry.Range;
        return std::nullopt;
    }

    namespace
    {
        using Settings = SettingsManager;

        // The value held to the setting's bounds; a value outside them is logged with what is taken.
        template <typename T> T Bounded(const char* name, T value, const char* taken)
        {
            // Strings, dates and switches skip the lookup at compile time. The test has to be
            // constexpr because the conversions and the clamp below would not compile for a
            // string. Switches are excluded by name since bool counts as arithmetic.
            if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>)
                if (std::optional<SettingsManager::Bounds> bounds = SettingsManager::BoundsOf(name))
                {
                    // The limits are converted to the setting's own type before comparing. A dead
                    // zone stored as the float nearest 0.3 then equals its upper limit exactly
                    // instead of seeming a hair above it through rounding.
                    T low = static_cast<T>(bounds->Min), high = static_cast<T>(bounds->Max);
                    if (value < low || value > high)
                    {
                        // For example, a VisibilityRange of 500 in the file gives 320 with a
                        // warning that ends in "320 is read instead". When saving, only the text
                        // written is limited; the value in memory stays as it was.
                        T bounded = std::clamp(value, low, high);
                        Engine::Log::Warning("Setting \"{0}\" of {1} is outside {2} to {3}; {4} is {5} instead.", name,
                                             Engine::ValueTextConverter::ToText(value),
                                             Engine::ValueTextConverter::ToText(low),
                                             Engine::ValueTextConverter::ToText(high),
                                             Engine::ValueTextConverter::ToText(bounded), taken);
                        return bounded;
                    }
                }
            return value;
        }

        // One setting as the file sees it: its name and its value as text.
        struct Accessor
        {
            // Serves as the key in the file, the name looked up in BoundsOf and the name in log
            // messages. Renaming a setting therefore makes its value in existing files an unknown
            // entry, which Load reports and skips.
            const char* Name;
            std::function<std::string()> Get;
            std::function<void(std::string_view)> Set;
        };

        // Turns the text of a Value attribute into the setting's type. Strings are taken as they
        // stand, with no trimming or conversion. An exception from here reaches the catch in Load,
        // so the setting keeps the value it had before.
        template <typename T> T ParseValue(std::string_view text)
        {
            if constexpr (std::is_same_v<T, std::string>)
                return std::string(text);
            else
            {
                T value = Engine::ValueTextConverter::FromText<T>(text);
                // Needed because Bounded cannot catch a NaN: both of its comparisons are false for
                // one, so it would pass as if it were in range. Infinities are refused here as
                // well instead of being clamped to the nearest limit.
                if constexpr (std::is_floating_point_v<T>)
                    if (!std::isfinite(value))
                        throw Engine::FormatException("The value is not a finite number.");
                return value;
            }
        }

        // The reverse of ParseValue: what is written here must be readable there, or the setting
        // would be lost at the next start. Strings go out unchanged; the XML library does the
        // escaping.
        template <typename T> std::string FormatValue(const T& value)
        {
            if constexpr (std::is_same_v<T, std::string>)
                return value;
            else
                return Engine::ValueTextConverter::ToText(value);
        }

        // clang-format off
#define CW_ACCESSOR(Type, Name)                                                                        \
    Accessor{#Name, [] { return FormatValue<Type>(Bounded<Type>(#Name, Settings::Name(), "written")); }, \
             [](std::string_view text) { Settings::Name(Bounded<Type>(#Name, ParseValue<Type>(text), "read")); }}
        // clang-format on

        // Every setting of the file, in the file's order. The cloud access token is not among them: it
        // lives in the secure credential store.
        const std::vector<Accessor>& Accessors()
        {
            // Built on the first call and shared afterwards. A new setting needs an entry here to
            // be loaded and saved, its default in both places above, and a row in BoundsOf if it
            // is a number with limits. The type given here chooses the parser and formatter, so it
            // should match the type of the getter and setter. Each name must appear only once,
            // since Load searches this list by name.
            static const std::vector<Accessor> accessors{
                CW_ACCESSOR(float, SoundsVolume),
                CW_ACCESSOR(float, MusicVolume),
                CW_ACCESSOR(int, VisibilityRange),
                CW_ACCESSOR(bool, GraphicsSwitchA),
                CW_ACCESSOR(int, ResolutionMode),
                CW_ACCESSOR(float, ViewAngleFactor),
                CW_ACCESSOR(int, SkyRenderingMode),
                CW_ACCESSOR(bool, TerrainShaderSwitch),
                CW_ACCESSOR(bool, GraphicsSwitchB),
                CW_ACCESSOR(float, Brightness),
                CW_ACCESSOR(int, PresentationInterval),
                CW_ACCESSOR(bool, ScreenshotKeepsControls),
                CW_ACCESSOR(bool, ScreenshotStamp),
                CW_ACCESSOR(int, ScreenshotSizeMode),
                CW_ACCESSOR(int, WindowMode),
                CW_ACCESSOR(float, UIScale),
                CW_ACCESSOR(bool, ControlsSwitchA),
                CW_ACCESSOR(std::string, TextOption),
                CW_ACCESSOR(int, ControlsModeA),
                CW_ACCESSOR(int, ControlsModeB),
                CW_ACCESSOR(bool, ControlsSwitchB),
                CW_ACCESSOR(bool, ControlsSwitchC),
                CW_ACCESSOR(float, PointerSensitivity),
                CW_ACCESSOR(float, InputSensitivity),
                CW_ACCESSOR(float, GamePadDeadZone),
                CW_ACCESSOR(float, GamePadCursorSpeed),
                CW_ACCESSOR(float, ControlsValueA),
                CW_ACCESSOR(float, ControlsValueB),
                CW_ACCESSOR(float, HoldDuration),
                CW_ACCESSOR(float, DragDistance),
                CW_ACCESSOR(bool, ControlsSwitchD),
                CW_ACCESSOR(bool, ControlsSwitchE),
                CW_ACCESSOR(Engine::DateTime, NextOnlineCheckTime),
                CW_ACCESSOR(std::string, OnlineCheckState),
                CW_ACCESSOR(std::string, ActiveUserId),
                CW_ACCESSOR(std::string, LastLaunchedVersion),
                CW_ACCESSOR(int, MenuOptionA),
                CW_ACCESSOR(bool, TerrainUpdateSwitch),
                CW_ACCESSOR(int, MenuOptionB),
                CW_ACCESSOR(bool, DisplayStatisticsText),
                CW_ACCESSOR(bool, DisplayFrameTimeGraph),
                CW_ACCESSOR(int, SeasonalEventYear),
                CW_ACCESSOR(int, LayoutOptionA),
                CW_ACCESSOR(int, LayoutOptionB),
                CW_ACCESSOR(int, LayoutOptionC),
                CW_ACCESSOR(int, LayoutOptionD),
                CW_ACCESSOR(bool, DisplaySwitch),
                CW_ACCESSOR(std::string, CloudApiAddress),
                CW_ACCESSOR(std::string, CloudContentAddress),
                CW_ACCESSOR(std::string, CloudSignInAddress),
                CW_ACCESSOR(std::string, CloudAppKey),
                CW_ACCESSOR(std::string, CloudProviderName),
                CW_ACCESSOR(std::string, CommunityServiceAddress),
                CW_ACCESSOR(std::string, DiagnosticsHost),
                CW_ACCESSOR(std::string, OnlineDocumentAddress),
                CW_ACCESSOR(int, TitleVisitCount),
            };
            return accessors;
        }
#undef CW_ACCESSOR

        // The file is one Settings element holding a Setting element for each entry, with the name
        // and value as attributes. Save uses all four names, while Load relies only on the two
        // attribute names and does not check what the elements are called. Changing an attribute
        // name would make existing files unreadable.
        constexpr const char* RootElement = "Settings";
        constexpr const char* SettingElement = "Setting";
        constexpr const char* NameAttribute = "Name";
        constexpr const char* ValueAttribute = "Value";

        // Machines that get lighter graphics by default: small 32-bit boards first, then old PCs.
        constexpr const char* lowEndModels[] = {"armv6l", "armv7l", "armv7b"};
        constexpr const char* oldModels[] = {"i386", "i686"};
        // A machine that gets a shorter view, and one that gets both.
        constexpr const char* shortViewModel = "riscv64";
        constexpr const char* smallestModel = "armv5tel";
        // Machines whose model begins so have small screens: the interface is drawn smaller.
        constexpr const char* smallScreenPrefix = "armv";

        // Lowers graphics settings for certain device models and leaves the others alone. The
        // model must match a listed name in full. For instance, "armv7l" gets resolution mode 0
        // and range 64, "riscv64" gets range 48 but keeps its resolution mode, and "armv5tel" gets
        // mode 0 and range 48. It assigns values without looking at the current ones, so calling
        // it after Load overrides the player's choices.
        void ApplyDeviceRules(const std::string& model)
        {
            // Takes the list by reference to keep it an array of known length; the two lists
            // differ in length, so each call gets its own version of the lambda.
            auto matches = [&](const auto& list)
            {
                for (const char* m : list)
                    if (model == m)
                        return true;
                return false;
            };
            if (matches(lowEndModels))
            {
                Settings::ResolutionMode(0);
                Settings::VisibilityRange(64);
            }
            if (matches(oldModels))
            {
                Settings::ResolutionMode(0);
                Settings::VisibilityRange(64);
            }
            if (model == shortViewModel)
                Settings::VisibilityRange(48);
            if (model == smallestModel)
            {
                Settings::ResolutionMode(0);
                Settings::VisibilityRange(48);
            }
        }

        // One flag for the whole process, so the window handler is added a single time however
        // often Initialize is called.
        std::once_flag deactivationSubscribed;
    } // namespace

    void SettingsManager::Initialize()
    {
        // Collects the facts about the machine and leaves all decisions to the other overload,
        // which can equally be called with facts of the caller's choosing.
        DeviceFacts facts;
        // Without a window the size is given as 0 by 0. The height of 0 makes the other overload
        // skip its division and keep the default layout.
        facts.DisplaySize = Engine::Window::IsCreated() ? Engine::Window::Size() : Engine::Point2(0, 0);
        facts.DeviceModel = DeviceQueries::DeviceModel();
        facts.PhysicalMemory = Engine::Utilities::GetPhysicalMemory();
        Initialize(facts);
    }

    void SettingsManager::Initialize(const DeviceFacts& facts)
    {
        // The order matters from here on. Defaults come first so nothing remains from an earlier
        // run, then the choices for this device, then the file, which wins over both. The
        // corrections for older versions come last because they have to change values the file
        // brought in.
        ResetToDefaults();
        // Wide displays get the wider layout.
        if (facts.DisplaySize.Y > 0)
            LayoutOptionCValue =
                static_cast<float>(facts.DisplaySize.X) / static_cast<float>(facts.DisplaySize.Y) > 1.3333334f ? 4 : 5;
        // Runs before Load, so these are only better defaults: a player on a listed device who
        // saved a longer view range keeps it.
        ApplyDeviceRules(facts.DeviceModel);
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // test for the prefix. "armv7l" gives 0.85, while "aarch64" gives 1.0.
        UIScale(facts.DeviceModel.rfind(smallScreenPrefix, 0) == 0 ? 0.85f : 1.0f);
        Load();

        // Settings that older versions of the game chose badly are set again once after an update.
        const std::string last = LastLaunchedVersion();
        // True when the version that last ran is older than the one belonging to the given world
        // format. The steps below are not exclusive, so a settings file from long ago can go
        // through several of them in one start. Initialize reads LastLaunchedVersion but does not
        // advance it; the steps repeat at each start until a newer version has been set and saved.
        auto before = [&](int format)
        { return WorldVersionManager::CompareVersions(last, WorldFormatVersions::Text(format)) < 0; };
        // The same rules ran before Load, but the file may have replaced their values. Here they
        // deliberately override what was saved.
        if (before(26))
            ApplyDeviceRules(facts.DeviceModel);
        if (before(29))
            DragDistance(10.0f);
        if (before(30))
        {
            // The limits are 500 and 1000 MiB. With 768 MiB a saved range of 128 becomes 112; with
            // 400 MiB it becomes 64. Taking the minimum means a range can only be lowered, so a
            // player who already chose 48 keeps it.
            if (facts.PhysicalMemory < 524288000ull)
                VisibilityRange(std::min(VisibilityRange(), 64));
            else if (facts.PhysicalMemory < 1048576000ull)
                VisibilityRange(std::min(VisibilityRange(), 112));
        }
        // Applies after every update, not just when coming from one particular version: the next
        // online check time goes back to the earliest date, and the terrain shader switch is
        // turned off even if the player had turned it on.
        if (WorldVersionManager::CompareVersions(WorldVersionManager::Version(), last) > 0)
        {
            NextOnlineCheckTime(Engine::DateTime::MinValue());
            TerrainShaderSwitch(false);
        }

        std::call_once(deactivationSubscribed,
                       []
                       {
                           Engine::Window::Deactivated.Add(
                               []
                               {
                                   // A failed save is logged and goes no further, so an unwritable
                                   // file does not send an exception into the window's event code.
                                   // The settings stay in memory and the next deactivation tries
                                   // again.
                                   try
                                   {
                                       Save();
                                   }
                                   catch (const std::exception& e)
                                   {
                                       Engine::Log::Warning(std::string("The settings could not be saved: ") +
                                                            e.what());
                                   }
                               });
                       });
    }

    // Overlays the file on the current values: settings it does not mention keep what they had,
    // and with no file at all nothing changes. One bad entry costs only that entry. Errors from
    // opening the file or parsing it as a whole are not caught here and reach the caller.
    void SettingsManager::Load()
    {
        if (!Engine::FileStorage::FileExists(FilePath))
            return;
        Entities::XmlDocument document;
        {
            // The inner block closes the stream as soon as the document is read. Save may replace
            // this same file further down, and an open handle could prevent that on some
            // platforms.
            std::unique_ptr<std::fstream> stream = Engine::FileStorage::OpenFile(FilePath, 0);
            document = Entities::XmlHelpers::LoadXml(*stream);
        }
        bool tokenMoved = false;
        for (pugi::xml_node element = document.Root().first_child(); element; element = element.next_sibling())
        {
            // Comments and stray text between the elements are also children of the root and carry
            // no attributes, so they are passed over instead of being reported as unknown
            // settings.
            if (element.type() != pugi::node_element)
                continue;
            std::string name = element.attribute(NameAttribute).as_string();
            try
            {
                std::string value = Entities::XmlHelpers::GetAttributeValue<std::string>(element, ValueAttribute);
                if (name == "CloudAccessToken")
                {
                    // An old settings file may still hold it: it moves to the credential store, and
                    // the file is rewritten without it below.
                    CloudAccessToken(value);
                    // Reached only if the credential store accepted the token without throwing.
                    // Otherwise the flag stays false, this method does not rewrite the file, and
                    // the token in it is not lost.
                    tokenMoved = true;
                    continue;
                }
                const Accessor* found = nullptr;
                // Entries are handled in the order of the file, not of this table. If a file names
                // a setting twice, both values are applied in turn and the later one remains.
                for (const Accessor& accessor : Accessors())
                    if (name == accessor.Name)
                        found = &accessor;
                if (!found)
                    throw Engine::KeyNotFoundException("There is no such setting.");
                // Parses, limits and then calls the public setter, with all that setter does. A
                // saved WindowMode of 1 switches the real window at this point, and a changed
                // Brightness raises its event.
                found->Set(value);
            }
            catch (const std::exception& e)
            {
                Engine::Log::Warning("Setting \"" + name + "\" was not loaded: " + e.what());
            }
        }
        // Waits until the loop is over because Save writes every setting from memory. Saving as
        // soon as the token was found would replace the player's remaining entries with defaults
        // before they had been read.
        if (tokenMoved)
        {
            try
            {
                Save();
            }
            catch (const std::exception& e)
            {
                // Failing to rewrite the file does not undo the load: the settings just read stay
                // in force, and the token is still found and moved at the next start.
                Engine::Log::Warning(std::string("The settings could not be rewritten without the access token: ") +
                                     e.what());
            }
        }
        Engine::Log::Information("Settings loaded.");
    }

    // Builds the whole document in memory before touching the file. Settings are written even when
    // they equal their defaults, so a later change of a default does not affect a player who has a
    // saved file. Errors in writing the file go to the caller; both callers here catch and log
    // them.
    void SettingsManager::Save()
    {
        pugi::xml_document document;
        pugi::xml_node root = document.append_child(RootElement);
        for (const Accessor& accessor : Accessors())
        {
            try
            {
                // The value is fetched before its element is added, so a getter or conversion that
                // throws leaves no half-filled element behind. That setting is then absent from
                // the file, and the next start uses its default.
                std::string value = accessor.Get();
                pugi::xml_node element = root.append_child(SettingElement);
                element.append_attribute(NameAttribute).set_value(accessor.Name);
                element.append_attribute(ValueAttribute).set_value(value.c_str());
            }
            catch (const std::exception& e)
            {
                Engine::Log::Warning(std::string("Setting \"") + accessor.Name + "\" was not saved: " + e.what());
            }
        }
        // The node is only a handle into the local document, which therefore has to stay alive
        // until this call returns.
        AtomicFile::WriteXml(FilePath, root);
        Engine::Log::Information("Settings saved.");
    }
} // namespace Game
