/*
 * Unpacks three settings from a block's data, lets sliders change them and packs them again on OK.
 * The fields first, second and choice hold the stored numbers; Update copies a slider into its
 * field while it is dragged, and Refresh writes the fields back to the sliders. ComposeData works
 * on the data kept from the constructor, so the bits outside the three fields, mode among them,
 * pass through.
 */
#include "game/dialogs/circuits/BlockSettingsDialog.h"

#include "engine/media/ContentCache.h"
#include "game/blocks/BlockRegistry.h"
#include "game/dialogs/DialogManager.h"
#include "game/shell/TextTable.h"
#include "game/terrain/CellValue.h"
#include "game/ui/WidgetInputState.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/controls/SliderWidget.h"

#include <pugixml.hpp>

namespace Game
{
    BlockSettingsDialog::BlockSettingsDialog(std::int32_t initialData, Completion onDone)
    {
        LoadContents(*this, this, Engine::ContentCache::GetXml(LayoutName));
        titleLabel = FindChild<LabelWidget>(Children(), "TitleLabel");
        firstSlider = FindChild<SliderWidget>(Children(), "FirstSlider");
        secondSlider = FindChild<SliderWidget>(Children(), "SecondSlider");
        extraPanel = FindChild<WidgetBase>(Children(), "ExtraPanel");
        choiceSlider = FindChild<SliderWidget>(Children(), "ChoiceSlider");
        okButton = FindChild<ButtonWidget>(Children(), "OkButton");
        cancelButton = FindChild<ButtonWidget>(Children(), "CancelButton");
        completion = std::move(onDone);
        data = initialData;
        // Data 5316 (4096 + 1024 + 192 + 4) gives mode 2, first 3, second 2 and choice 1, which
        // the sliders show as 4, 3 and the second name. The masks keep each field in range
        // whatever the other bits hold.
        mode = (data >> 1) & 3;
        first = (data >> 6) & 7;
        second = (data >> 9) & 7;
        choice = (data >> 12) & 3;
        // Before the block table exists (no world was ever started) the title is the prefix alone.
        const BlockType* block = BlockRegistry::Block(BlockContent);
        titleLabel->Text(TextTable::Get("BlockSettings.TitlePrefix") +
                         (block != nullptr ? block->GetDisplayName(nullptr, CellValue::Make(BlockContent, 0, data))
                                           : std::string()));
        // These sliders show the stored 0..7 as 1..8. The ranges are set before Refresh hands the
        // sliders their values.
        for (SliderWidget* slider : {firstSlider, secondSlider})
        {
            slider->Granularity(1.0f);
            slider->MinValue(1.0f);
            slider->MaxValue(8.0f);
        }
        choiceSlider->Granularity(1.0f);
        choiceSlider->MinValue(0.0f);
        choiceSlider->MaxValue(3.0f);
        // Nothing here edits the mode, so settling this once is enough.
        extraPanel->IsVisible(mode > 0);
        Refresh();
    }

    std::array<std::string, 4> BlockSettingsDialog::ChoiceNames()
    {
        return {TextTable::Get("BlockSettings.Choice0"), TextTable::Get("BlockSettings.Choice1"),
                TextTable::Get("BlockSettings.Choice2"), TextTable::Get("BlockSettings.Choice3")};
    }

    std::int32_t BlockSettingsDialog::ComposeData(std::int32_t data, std::int32_t first, std::int32_t second,
                                                  std::int32_t choice)
    {
        // Each step clears its field and then puts in the new number, cut to the field's width so
        // that it cannot spill into the next one: a first of 9 is stored as 1.
        data = (data & ~(3 << 12)) | ((choice & 3) << 12);
        data = (data & ~(7 << 9)) | ((second & 7) << 9);
        data = (data & ~(7 << 6)) | ((first & 7) << 6);
        return data;
    }

    void BlockSettingsDialog::Update()
    {
        // The slider counts from 1 and the field from 0, so 8 becomes 7. The sliders are read
        // before OK is tested, which puts a drag from the same update into the result.
        if (firstSlider->IsSliding())
            first = static_cast<std::int32_t>(firstSlider->Value()) - 1;
        if (secondSlider->IsSliding())
            second = static_cast<std::int32_t>(secondSlider->Value()) - 1;
        if (choiceSlider->IsSliding())
            choice = static_cast<std::int32_t>(choiceSlider->Value());
        if (okButton->IsClicked())
            Dismiss(ComposeData(data, first, second, choice));
        else if (Input().Cancel() || cancelButton->IsClicked())
            Dismiss(std::nullopt);
        // Runs even after a Dismiss, so the completion must not destroy this dialog.
        Refresh();
    }

    void BlockSettingsDialog::Refresh()
    {
        firstSlider->Value(static_cast<float>(first + 1));
        firstSlider->Text(std::to_string(first + 1));
        secondSlider->Value(static_cast<float>(second + 1));
        secondSlider->Text(std::to_string(second + 1));
        choiceSlider->Value(static_cast<float>(choice));
        // The mask keeps the index within the four names.
        choiceSlider->Text(ChoiceNames()[static_cast<std::size_t>(choice & 3)]);
    }

    void BlockSettingsDialog::Dismiss(std::optional<std::int32_t> result)
    {
        if (dismissed)
            return;
        // Set before the completion runs, so that a second call from inside it reports nothing.
        dismissed = true;
        DialogManager::HideDialog(this);
        if (completion && result)
            completion(*result);
    }
} // namespace Game
