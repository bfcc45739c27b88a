/*
 * Maps clicks and slider positions to SettingsManager's graphics properties and draws them back
 * onto the widgets. The constructor looks up the widgets, Enter records the view distance the
 * visit starts with, and Update does the rest every frame. Update stores edits first, then reads
 * the settings for display, so a change shows in the same frame, and handles leaving last. The two
 * lists in the header translate between slider positions and stored numbers.
 */
#include "game/screens/settings/GraphicsSettingsScreen.h"

#include "engine/platform/TextFormat.h"
#include "game/dialogs/DialogManager.h"
#include "game/dialogs/MessageDialog.h"
#include "game/screens/ScreenManager.h"
#include "game/shell/SettingsManager.h"
#include "game/shell/TextTable.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/controls/SliderWidget.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>

namespace Game
{
    namespace
    {
        // The slider's value as an index into a list of that many entries.
        std::size_t IndexOf(const SliderWidget& slider, std::size_t count)
        {
            // The cast drops the fraction, so 3.7 selects entry 3. The clamp then keeps the index
            // inside the list: with 12 entries, 12.0 gives 11 and -1.0 gives 0. The list must not
            // be empty, since the upper bound would then fall below the lower one.
            int j = static_cast<int>(slider.Value());
            return static_cast<std::size_t>(std::clamp(j, 0, static_cast<int>(count) - 1));
        }
    } // namespace

    GraphicsSettingsScreen::GraphicsSettingsScreen() : SettingsScreen(LayoutName)
    {
        // These names must match those in the layout. Update uses the pointers without checking
        // them.
        resolutionButton = FindChild<ButtonWidget>(Children(), "ResolutionButton");
        visibilityRangeSlider = FindChild<SliderWidget>(Children(), "VisibilityRangeSlider");
        visibilityNoteLabel = FindChild<LabelWidget>(Children(), "VisibilityNoteLabel");
        detailedTexturesButton = FindChild<ButtonWidget>(Children(), "DetailedTexturesButton");
        skyRenderingButton = FindChild<ButtonWidget>(Children(), "SkyRenderingButton");
        viewEffectsButton = FindChild<ButtonWidget>(Children(), "ViewEffectsButton");
        presentationIntervalSlider = FindChild<SliderWidget>(Children(), "PresentationIntervalSlider");
        memoryStatisticsButton = FindChild<ButtonWidget>(Children(), "MemoryStatisticsButton");
        frameStatisticsButton = FindChild<ButtonWidget>(Children(), "FrameStatisticsButton");
        // The slider moves over list indices, not distances: 0 to 11 for the 12 ranges. Taking the
        // end from the list's size keeps the two in step when a range is added.
        visibilityRangeSlider->MinValue(0.0f);
        visibilityRangeSlider->MaxValue(static_cast<float>(VisibilityRanges.size() - 1));
    }

    int GraphicsSettingsScreen::RangeIndex(int range)
    {
        int best = 0;
        // The strict comparison keeps the earlier entry on a tie: 72 is 8 away from both 64 and 80
        // and stays at index 2. A range beyond the list, such as 400, ends at the last index, 11.
        for (int i = 1; i < static_cast<int>(VisibilityRanges.size()); ++i)
            if (std::abs(VisibilityRanges[static_cast<std::size_t>(i)] - range) <
                std::abs(VisibilityRanges[static_cast<std::size_t>(best)] - range))
                best = i;
        return best;
    }

    const char* GraphicsSettingsScreen::RangeNoteKey(int range)
    {
        // The limits are inclusive and must stay in ascending order, because the first match wins:
        // 128 passes 112 and gets note 3. The longest listed range, 320, gets note 4, so notes 5
        // and 6 appear only for a stored range above 384.
        if (range <= 48)
            return "Graphics.RangeNote1";
        if (range <= 64)
            return "";
        if (range <= 112)
            return "Graphics.RangeNote2";
        if (range <= 224)
            return "Graphics.RangeNote3";
        if (range <= 384)
            return "Graphics.RangeNote4";
        if (range <= 512)
            return "Graphics.RangeNote5";
        return "Graphics.RangeNote6";
    }

    void GraphicsSettingsScreen::Enter(const ScreenParameters& parameters)
    {
        SettingsScreen::Enter(parameters);
        // Taken again on every entry, so a range accepted on an earlier visit becomes the new
        // baseline and does not ask again.
        rangeAtEnter = SettingsManager::VisibilityRange();
    }

    void GraphicsSettingsScreen::Update()
    {
        UpdateFocus();
        if (resolutionButton->IsClicked())
            SettingsManager::ResolutionMode(NextValue(SettingsManager::ResolutionMode(), ResolutionModesCount));
        // The setting is written only while the slider is being moved. A stored range that is not
        // in the list therefore survives a visit in which the slider is left alone.
        if (visibilityRangeSlider->IsSliding())
            SettingsManager::VisibilityRange(
                VisibilityRanges[IndexOf(*visibilityRangeSlider, VisibilityRanges.size())]);
        if (detailedTexturesButton->IsClicked())
            SettingsManager::TerrainShaderSwitch(!SettingsManager::TerrainShaderSwitch());
        if (skyRenderingButton->IsClicked())
            SettingsManager::SkyRenderingMode(NextValue(SettingsManager::SkyRenderingMode(), SkyRenderingModesCount));
        if (viewEffectsButton->IsClicked())
            SettingsManager::GraphicsSwitchB(!SettingsManager::GraphicsSwitchB());
        if (presentationIntervalSlider->IsSliding())
            SettingsManager::PresentationInterval(
                PresentationIntervals[IndexOf(*presentationIntervalSlider, PresentationIntervals.size())]);
        if (memoryStatisticsButton->IsClicked())
            SettingsManager::DisplayStatisticsText(!SettingsManager::DisplayStatisticsText());
        if (frameStatisticsButton->IsClicked())
            SettingsManager::DisplayFrameTimeGraph(!SettingsManager::DisplayFrameTimeGraph());

        resolutionButton->Text(ValueText("Graphics.Resolution", SettingsManager::ResolutionMode()));
        int range = SettingsManager::VisibilityRange();
        // Putting the thumb back on a whole index makes it snap to the entries. The text shows the
        // stored range itself: 100 puts the thumb at index 4, the place of 96, but still reads
        // 100.
        visibilityRangeSlider->Value(static_cast<float>(RangeIndex(range)));
        visibilityRangeSlider->Text(Engine::TextFormat::Format(TextTable::Get("Graphics.RangeFormat"), range));
        std::string noteKey = RangeNoteKey(range);
        visibilityNoteLabel->IsVisible(!noteKey.empty());
        if (!noteKey.empty())
            visibilityNoteLabel->Text(TextTable::Get(noteKey));
        detailedTexturesButton->Text(OnOffText(SettingsManager::TerrainShaderSwitch()));
        viewEffectsButton->Text(OnOffText(SettingsManager::GraphicsSwitchB()));
        skyRenderingButton->Text(ValueText("Graphics.Sky", SettingsManager::SkyRenderingMode()));
        int interval = SettingsManager::PresentationInterval();
        // An interval missing from the list puts the thumb at the last position, the one for 0,
        // while the text still shows the stored number.
        auto at = std::find(PresentationIntervals.begin(), PresentationIntervals.end(), interval);
        presentationIntervalSlider->Value(static_cast<float>(
            at != PresentationIntervals.end() ? at - PresentationIntervals.begin()
                                              : static_cast<std::ptrdiff_t>(PresentationIntervals.size() - 1)));
        presentationIntervalSlider->Text(
            interval == 0 ? TextTable::Get("Graphics.IntervalZero")
                          : Engine::TextFormat::Format(TextTable::Get("Graphics.IntervalFormat"), interval));
        memoryStatisticsButton->Text(ShownHiddenText(SettingsManager::DisplayStatisticsText()));
        frameStatisticsButton->Text(ShownHiddenText(SettingsManager::DisplayFrameTimeGraph()));

        if (IsBackRequested())
        {
            // Both conditions must hold. Going from 160 to 192 asks; lowering 256 to 192 does not,
            // nor does raising 96 to exactly 128.
            if (range > ConfirmedRange && rangeAtEnter < range)
            {
                // The handler captures nothing, so one static copy serves every dialog. Button1
                // leaves the screen; any other answer stays here, with the longer range still set.
                static const MessageDialog::Completion confirmed = [](MessageDialogButton button)
                {
                    if (button == MessageDialogButton::Button1)
                        ScreenManager::SwitchScreenTo(ScreenManager::PreviousScreen());
                };
                DialogManager::ShowDialog(
                    nullptr, std::make_shared<MessageDialog>(TextTable::Get("Graphics.ConfirmTitle"),
                                                             TextTable::Get("Graphics.ConfirmText"),
                                                             TextTable::Get("Graphics.ConfirmKeep"),
                                                             TextTable::Get("Graphics.ConfirmChange"), confirmed));
            }
            else
                ScreenManager::SwitchScreenTo(ScreenManager::PreviousScreen());
        }
    }
} // namespace Game
