/*
 * Builds a player's condition panel from an XML layout and keeps it current by polling. The
 * constructor loads the layout and looks up the named children once; Update then reads the
 * player's components, writes their values into those children, and looks for clicks last. A click
 * on a factor's link leads to ShowFactor and one on another row's link to ShowHelp; both open a
 * dialog on the player's GUI root and do nothing without one. The name tables and the child arrays
 * share one row index, so their orders must agree.
 */
#include "game/ui/inventory/PlayerVitalsWidget.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/media/ContentCache.h"
#include "game/components/creatures/HealthComponent.h"
#include "game/components/inventories/LayeredSlotsInventory.h"
#include "game/components/player/PlayerComponent.h"
#include "game/components/player/PlayerGuiComponent.h"
#include "game/components/player/PlayerLevelComponent.h"
#include "game/components/player/VitalStatsComponent.h"
#include "game/dialogs/DialogManager.h"
#include "game/dialogs/MessageDialog.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/help/HelpIndexScreen.h"
#include "game/shell/TextTable.h"
#include "game/dialogs/ValueBreakdownDialog.h"
#include "game/subsystems/world/PlayerData.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/controls/LinkLabelWidget.h"
#include "game/ui/controls/ValueBarWidget.h"
#include "game/ui/inventory/ClothingPanelWidget.h"

#include <pugixml.hpp>

namespace Game
{
    namespace
    {
        // The position here is the row number used by Update and by BarTopics: 0 is health, 4 is
        // temperature. Moving a name without moving its partners would show one statistic under
        // another's link.
        constexpr const char* barNames[6] = {"HealthBar", "StaminaBar",     "FoodBar",
                                             "SleepBar",  "TemperatureBar", "WetnessBar"};
        constexpr const char* barLinkNames[6] = {"HealthLink", "StaminaLink",     "FoodLink",
                                                 "SleepLink",  "TemperatureLink", "WetnessLink"};
        // These are the stems of the layout names, kept apart from the titles below, which are
        // shown to the player.
        constexpr const char* factorNames[4] = {"Strength", "Resilience", "Speed", "Hunger"};
        constexpr const char* factorTitles[4] = {"Strength", "Resilience", "Speed", "Hunger"};
        constexpr const char* factorTexts[4] = {"How hard you strike and how fast you dig.",
                                                "How well you stand the blows you take: they are divided by it.",
                                                "How fast you walk, swim and jump.", "How fast you grow hungry."};
        constexpr const char* classNames[2] = {"walker", "climber"};

        // Writes the label only when the text differs, since Update calls this with mostly
        // unchanged values.
        void SetText(LabelWidget& label, const std::string& text)
        {
            if (label.Text() != text)
                label.Text(text);
        }
    } // namespace

    PlayerVitalsWidget::PlayerVitalsWidget(PlayerComponent& owner) : player(&owner)
    {
        // The children exist only once the layout is loaded, so this comes before every FindChild.
        LoadContents(*this, this, Engine::ContentCache::GetXml(LayoutName));
        titleLabel = FindChild<LabelWidget>(Children(), "TitleLabel");
        for (int i = 0; i < 6; ++i)
        {
            barLinks[static_cast<std::size_t>(i)] = FindChild<LinkLabelWidget>(Children(), barLinkNames[i]);
            bars[static_cast<std::size_t>(i)] = FindChild<ValueBarWidget>(Children(), barNames[i]);
        }
        injureButton = FindChild<ButtonWidget>(Children(), "InjureButton");
        for (int i = 0; i < 4; ++i)
        {
            // The names are put together from the stem: row 0 looks for "StrengthLink" and
            // "StrengthLabel".
            factorLinks[static_cast<std::size_t>(i)] =
                FindChild<LinkLabelWidget>(Children(), std::string(factorNames[i]) + "Link");
            factorLabels[static_cast<std::size_t>(i)] =
                FindChild<LabelWidget>(Children(), std::string(factorNames[i]) + "Label");
        }
        levelLink = FindChild<LinkLabelWidget>(Children(), "LevelLink");
        levelBar = FindChild<ValueBarWidget>(Children(), "LevelBar");
        clothingLink = FindChild<LinkLabelWidget>(Children(), "ClothingLink");
        clothingLabel = FindChild<LabelWidget>(Children(), "ClothingLabel");
        backButton = FindChild<ButtonWidget>(Children(), "BackButton");
    }

    // The row must be 0 to 3, because it also indexes the titles and texts.
    void PlayerVitalsWidget::ShowFactor(int row)
    {
        PlayerLevelComponent* level = player->PlayerLevel();
        PlayerGuiComponent* gui = player->PlayerGui();
        if (level == nullptr || gui == nullptr || gui->GuiRoot() == nullptr)
            return;
        PlayerLevelComponent::Explanation list;
        // One call gives both the total and, through the list, the parts it is made of, so the
        // dialog's figures come from the same calculation.
        float total = row == 0   ? level->CalculateStrengthFactor(&list)
                      : row == 1 ? level->CalculateResilienceFactor(&list)
                      : row == 2 ? level->CalculateSpeedFactor(&list)
                                 : level->CalculateHungerFactor(&list);
        DialogManager::ShowDialog(
            gui->GuiRoot(), std::make_shared<ValueBreakdownDialog>(factorTitles[row], factorTexts[row], list, total));
    }

    void PlayerVitalsWidget::ShowHelp(const char* topicName)
    {
        PlayerGuiComponent* gui = player->PlayerGui();
        auto* help = ScreenManager::FindScreen<HelpIndexScreen>(ScreenManager::HelpScreenName);
        if (gui == nullptr || gui->GuiRoot() == nullptr || help == nullptr)
            return;
        std::shared_ptr<const HelpTopic> topic = help->GetTopic(topicName);
        DialogManager::ShowDialog(gui->GuiRoot(),
                                  std::make_shared<MessageDialog>(topic->Title, topic->Text, TextTable::Get("Common.Ok"),
                                                                  std::string(), 700.0f, 360.0f, nullptr));
    }

    void PlayerVitalsWidget::Update()
    {
        // Once the player has left its container the panel takes itself out of its parent and
        // reads nothing more from the player. Without a parent there is nothing to leave, and the
        // update goes on.
        if (!player->IsAddedToContainer() && ParentWidget() != nullptr)
        {
            ParentWidget()->Children().Remove(*this);
            return;
        }
        const PlayerData* data = player->PlayerData();
        // Without player data the title falls back to level 1, an empty name and the first class.
        float levelValue = data != nullptr ? data->Level() : 1.0f;
        char text[160];
        // The level is floored first because "%.0f" rounds: 3.75 must read as level 3, not 4. A
        // title too long for the buffer is cut short, still ending in a null character.
        std::snprintf(text, sizeof text, TitleFormat, data != nullptr ? data->Name().c_str() : "",
                      std::floor(static_cast<double>(levelValue)),
                      classNames[data != nullptr && data->PlayerClass() == 1 ? 1 : 0]);
        SetText(*titleLabel, text);
        HealthComponent* health = player->Health();
        bars[0]->Value(health != nullptr ? health->Health() : 0.0f);
        // A player without these statistics leaves the five bars at their last values, whereas
        // missing health above sets its bar to 0.
        if (VitalStatsComponent* stats = player->VitalStats())
        {
            bars[1]->Value(stats->Stamina());
            bars[2]->Value(stats->Food());
            bars[3]->Value(stats->Sleep());
            // The temperature is scaled by 24 for its bar: 12 gives 0.5 and 24 gives 1. The other
            // statistics go in unscaled.
            bars[4]->Value(stats->Temperature() / 24.0f);
            bars[5]->Value(stats->Wetness());
        }
        // The fraction of the level is the progress to the next one: level 3.75 fills the bar to
        // 0.75.
        levelBar->Value(levelValue - std::floor(levelValue));
        if (PlayerLevelComponent* level = player->PlayerLevel())
        {
            const float factors[4] = {level->StrengthFactor(), level->ResilienceFactor(), level->SpeedFactor(),
                                      level->HungerFactor()};
            for (int i = 0; i < 4; ++i)
            {
                SetText(*factorLabels[static_cast<std::size_t>(i)], ValueBreakdownDialog::FormatValue(factors[i]));
            }
        }
        if (LayeredSlotsInventory* clothing = player->Clothing())
        {
            std::snprintf(text, sizeof text, ClothingFormat, static_cast<double>(clothing->Insulation()));
            SetText(*clothingLabel, text);
        }
        for (int i = 0; i < 6; ++i)
            if (barLinks[static_cast<std::size_t>(i)]->IsClicked())
                ShowHelp(BarTopics[i]);
        for (int i = 0; i < 4; ++i)
            if (factorLinks[static_cast<std::size_t>(i)]->IsClicked())
                ShowFactor(i);
        if (levelLink->IsClicked())
            ShowHelp(LevelTopic);
        if (clothingLink->IsClicked())
            ShowHelp(ClothingTopic);
        // The health bar was already set above, so a loss from this click shows at the next
        // update.
        if (injureButton->IsClicked() && health != nullptr)
            health->Injure(0.1f, nullptr, true, InjureCause);
        // Changing the modal panel comes last, so nothing of this panel is used after the clothing
        // panel has been handed over.
        if (backButton->IsClicked())
            if (PlayerGuiComponent* gui = player->PlayerGui())
                gui->ModalPanelWidget(std::make_shared<ClothingPanelWidget>(*player));
    }
} // namespace Game
