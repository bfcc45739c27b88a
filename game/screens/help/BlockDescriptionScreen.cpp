/*
 * Shows one block value at a time from a list its opener hands over. Enter copies the integers out
 * of that list and turns the wanted value into an index; index and values are then the state that
 * Update steps through and ShowBlock draws from. ShowBlock takes label and text pairs from
 * GetBlockProperties and splits them over two columns. GetBlockProperties is static and uses no
 * screen state, so it can describe a value that is not in the list.
 */
#include "game/screens/help/BlockDescriptionScreen.h"

#include "engine/core/Exceptions.h"
#include "engine/media/ContentCache.h"
#include "engine/platform/TextFormat.h"
#include "engine/serialization/TextForms.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/items/BodyTextureItemBlock.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/settings/SettingsScreen.h"
#include "game/shell/TextTable.h"
#include "game/ui/WidgetInputState.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/inventory/BlockIconWidget.h"
#include "game/ui/panels/ListItem.h"

#include <pugixml.hpp>

#include <algorithm>

namespace Game
{
    namespace
    {
        const std::string& YesNo(bool yes)
        {
            return TextTable::Get(yes ? "Common.Yes" : "Common.No");
        }

        std::string Float(float value)
        {
            return Engine::TextForms::FormatFloat(value);
        }

        // Turns the registry's null for an unserved value into an exception, so callers can use
        // the reference without a check.
        const BlockType& BlockOf(int value)
        {
            BlockType* block = BlockRegistry::Block(value);
            if (!block)
                throw Engine::IndexOutOfRangeException("No block type serves that value.");
            return *block;
        }
    } // namespace

    BlockDescriptionScreen::BlockDescriptionScreen()
    {
        // Must come first, since the lookups below search the children it loads. The members are
        // plain pointers to those children.
        LoadContents(*this, this, Engine::ContentCache::GetXml(LayoutName));
        const WidgetList& c = Children();
        blockIcon = FindChild<BlockIconWidget>(c, "BlockIcon");
        nameLabel = FindChild<LabelWidget>(c, "NameLabel");
        previousButton = FindChild<ButtonWidget>(c, "PreviousButton");
        nextButton = FindChild<ButtonWidget>(c, "NextButton");
        descriptionLabel = FindChild<LabelWidget>(c, "DescriptionLabel");
        leftNamesLabel = FindChild<LabelWidget>(c, "LeftNamesLabel");
        leftValuesLabel = FindChild<LabelWidget>(c, "LeftValuesLabel");
        rightNamesLabel = FindChild<LabelWidget>(c, "RightNamesLabel");
        rightValuesLabel = FindChild<LabelWidget>(c, "RightValuesLabel");
        // The back button gets no member; Update finds it again by the same name.
        FindChild<ButtonWidget>(c, SettingsScreen::BackButtonName);
    }

    void BlockDescriptionScreen::Enter(const ScreenParameters& parameters)
    {
        int value = Parameter<int>(parameters, 0);
        auto list = Parameter<std::vector<ListItem>>(parameters, 1);
        values.clear();
        // Items that hold something other than an int are skipped, so positions in values can
        // differ from those in the list.
        for (const ListItem& item : list)
            if (const int* v = item.As<int>())
                values.push_back(*v);
        // The first match counts if a value is listed twice. With values 5, 7, 9 and a wanted 7
        // the index is 1; an absent value gives -1, for which ShowBlock changes nothing.
        auto found = std::find(values.begin(), values.end(), value);
        index = found == values.end() ? -1 : static_cast<int>(found - values.begin());
        ShowBlock();
    }

    // Most rows depend on a condition, so their number and positions differ between blocks. Some
    // figures are fields of the type and others are asked for by value, so two values of one type
    // may give different sheets.
    std::vector<std::pair<std::string, std::string>> BlockDescriptionScreen::GetBlockProperties(int value)
    {
        const BlockType& t = BlockOf(value);
        std::vector<std::pair<std::string, std::string>> rows;
        auto add = [&rows](const char* key, std::string text)
        { rows.emplace_back(TextTable::Get(key), std::move(text)); };
        if (t.EmittedLight > 0)
            add("BlockProperty.Light", std::to_string(t.EmittedLight));
        if (t.FuelFireDuration > 0.0f)
            add("BlockProperty.FuelDuration", Float(t.FuelFireDuration));
        add("BlockProperty.Stacking", t.MaxStacking > 1
                                          ? TextTable::Get("BlockProperty.StackOpen") + std::to_string(t.MaxStacking) +
                                                TextTable::Get("BlockProperty.StackClose")
                                          : YesNo(false));
        add("BlockProperty.Placeable", YesNo(t.IsPlaceable));
        if (t.GetNutritionalValue(value) > 0.0f)
            add("BlockProperty.Nutrition", Float(t.GetNutritionalValue(value)));
        // The arithmetic comes to a tenth of the period: 30 shows as 30 * 2 * 60 / 1200 = 3, and
        // 25 keeps its fraction as 2.5.
        if (t.GetRotPeriod(value) > 0)
            add("BlockProperty.Rots",
                Engine::TextFormat::Format(TextTable::Get("BlockProperty.RotFormat"),
                                           static_cast<float>(t.GetRotPeriod(value) * 2) * 60.0f / 1200.0f));
        // Method 0 leaves out both rows. Another number becomes part of the text key, so method 2
        // needs a text named DigMethod.2.
        if (t.DigMethod != 0)
        {
            add("BlockProperty.DigMethod", TextTable::Get("DigMethod." + std::to_string(t.DigMethod)));
            add("BlockProperty.DigResilience", Float(t.DigResilience));
        }
        if (t.ExplosionResilience > 0.0f)
            add("BlockProperty.BlastResilience", Float(t.ExplosionResilience));
        if (t.GetExplosionPressure(value) > 0.0f)
            add("BlockProperty.BlastPressure", Float(t.GetExplosionPressure(value)));
        // Set by the power rows below and read by the durability row, which therefore has to come
        // after them.
        bool tool = false;
        if (t.GetMeleePower(value) > 1.0f)
        {
            add("BlockProperty.MeleePower", Float(t.GetMeleePower(value)));
            add("BlockProperty.MeleeHit", Engine::TextFormat::Format(TextTable::Get("BlockProperty.Percent"),
                                                                     100.0f * t.GetMeleeHitProbability(value)));
            tool = true;
        }
        // The comma puts the row and the flag under one condition. A power of exactly 1 gets no
        // row.
        if (t.GetProjectilePower(value) > 1.0f)
            add("BlockProperty.ProjectilePower", Float(t.GetProjectilePower(value))), tool = true;
        if (t.ToolPowerMethod1 > 1.0f)
            add("BlockProperty.PickPower", Float(t.ToolPowerMethod1)), tool = true;
        if (t.ToolPowerMethod3 > 1.0f)
            add("BlockProperty.AxePower", Float(t.ToolPowerMethod3)), tool = true;
        if (t.ToolPowerMethod2 > 1.0f)
            add("BlockProperty.ShovelPower", Float(t.ToolPowerMethod2)), tool = true;
        if (tool && t.Durability > 0)
            add("BlockProperty.Durability", std::to_string(t.Durability));
        if (t.HeatLevel > 0.0f)
            add("BlockProperty.Heat", Float(t.HeatLevel));
        // Clothes: the record of the value's table entry.
        if (dynamic_cast<const BodyTextureItemBlock*>(&t) != nullptr)
        {
            // The table index sits in bits 14 to 21 of the value: 5 << 14 is 81920, and shifting
            // and masking that gives 5 back.
            const BodyTextureRecord* record = BodyTextureItemBlock::GetRecord((value >> 14) & 0xFF);
            if (!record)
                throw Engine::IndexOutOfRangeException("The clothing table has no entry for that value.");
            add("BlockProperty.Dyeable", YesNo(record->Dyeable));
            // The cast cuts off the fraction instead of rounding: a protection of 0.555 shows as
            // 55.
            add("BlockProperty.Protection",
                Engine::TextFormat::Format(TextTable::Get("BlockProperty.ProtectionFormat"),
                                           static_cast<int>(record->ArmorProtection() * 100.0f)));
            add("BlockProperty.Sturdiness", Float(record->Sturdiness()));
            add("BlockProperty.Insulation",
                Engine::TextFormat::Format(TextTable::Get("BlockProperty.InsulationFormat"), record->Insulation()));
            add("BlockProperty.Speed",
                Engine::TextFormat::Format(TextTable::Get("BlockProperty.Percent"), 100.0f * record->MovementFactor()));
        }
        return rows;
    }

    void BlockDescriptionScreen::ShowBlock()
    {
        // Covers both the -1 of a failed search and an empty list; the widgets then keep what they
        // had.
        if (index < 0 || index >= static_cast<int>(values.size()))
            return;
        int v = values[static_cast<size_t>(index)];
        const BlockType& block = BlockOf(v);
        blockIcon->Value(v);
        nameLabel->Text(block.GetDisplayName(nullptr, v));
        descriptionLabel->Text(block.GetDescription(v));
        std::vector<std::pair<std::string, std::string>> rows = GetBlockProperties(v);
        // The left column takes the odd row: 7 rows give 7 - 3 = 4 on the left and 3 on the right.
        size_t left = rows.size() - rows.size() / 2;
        std::string names[2], texts[2];
        for (size_t i = 0; i < rows.size(); ++i)
        {
            size_t column = i < left ? 0 : 1;
            names[column] += rows[i].first + "\n";
            texts[column] += rows[i].second + "\n";
        }
        leftNamesLabel->Text(names[0]);
        leftValuesLabel->Text(texts[0]);
        rightNamesLabel->Text(names[1]);
        rightValuesLabel->Text(texts[1]);
    }

    void BlockDescriptionScreen::Update()
    {
        auto last = static_cast<int>(values.size()) - 1;
        previousButton->IsEnabled(index > 0);
        nextButton->IsEnabled(index < last);
        WidgetInputState& input = Input();
        // The keys are read whether or not the button is enabled, so the clamp keeps index in
        // range: left on the first value gives max(-1, 0) = 0. From -1 in a filled list, either
        // direction lands on the first value.
        if (previousButton->IsClicked() || input.Left())
        {
            index = std::max(index - 1, 0);
            ShowBlock();
        }
        if (nextButton->IsClicked() || input.Right())
        {
            index = std::min(index + 1, last);
            ShowBlock();
        }
        if (input.Back() || input.Cancel() ||
            FindChild<ButtonWidget>(Children(), SettingsScreen::BackButtonName)->IsClicked())
            ScreenManager::SwitchScreenTo(ScreenManager::PreviousScreen());
    }
} // namespace Game
