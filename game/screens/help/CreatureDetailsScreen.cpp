/*
 * Shows one creature entry at a time and steps through the entries it was opened with. Enter
 * rebuilds entries from the list items and finds the starting index, Update moves that index, and
 * Refresh redraws everything from it. The model view is set up by CreatureListScreen, so both
 * screens place the camera by the same rules. The loot rows are built anew in code on each
 * Refresh, while the other widgets come from the layout and just get new contents.
 */
#include "game/screens/help/CreatureDetailsScreen.h"

#include "engine/media/ContentCache.h"
#include "engine/media/data/GlyphFont.h"
#include "engine/platform/TextFormat.h"
#include "engine/serialization/TextForms.h"
#include "game/screens/help/CreatureListScreen.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/settings/SettingsScreen.h"
#include "game/shell/TextTable.h"
#include "game/ui/ContainerWidget.h"
#include "game/ui/WidgetInputState.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/inventory/BlockIconWidget.h"
#include "game/ui/panels/CanvasWidget.h"
#include "game/ui/panels/ListItem.h"
#include "game/ui/panels/ReversibleStackPanelWidget.h"
#include "game/ui/views/ModelWidget.h"

#include <algorithm>

namespace Game
{
    namespace
    {
        const std::string& Text(const char* key)
        {
            return TextTable::Get(key);
        }

        const std::string& CreatureYesNo(bool value)
        {
            return Text(value ? "Common.Yes" : "Common.No");
        }

        // Rows of a two-column table: names in one label, values in the other, one a line.
        struct Table
        {
            // Both strings gain one line per Add, which keeps a name level with its value when the
            // two labels stand side by side.
            std::string Names, Values;
            void Add(const char* nameKey, const std::string& value)
            {
                Names += Text(nameKey) + "\n";
                Values += value + "\n";
            }
            void Show(LabelWidget& names, LabelWidget& values) const
            {
                // Trimming takes off the newline that Add leaves after the last row, so the label
                // does not end in an empty line.
                names.Text(std::string(Engine::TextForms::Trim(Names)));
                values.Text(std::string(Engine::TextForms::Trim(Values)));
            }
        };
    } // namespace

    CreatureDetailsScreen::CreatureDetailsScreen()
    {
        // The children must be loaded before they can be looked up by name below; the members
        // point at them for as long as the screen keeps them.
        LoadContents(*this, this, Engine::ContentCache::GetXml(LayoutName));
        creatureModel = FindChild<ModelWidget>(Children(), "CreatureModel");
        nameLabel = FindChild<LabelWidget>(Children(), "NameLabel");
        previousButton = FindChild<ButtonWidget>(Children(), "PreviousButton");
        nextButton = FindChild<ButtonWidget>(Children(), "NextButton");
        descriptionLabel = FindChild<LabelWidget>(Children(), "DescriptionLabel");
        firstNamesLabel = FindChild<LabelWidget>(Children(), "FirstNamesLabel");
        firstValuesLabel = FindChild<LabelWidget>(Children(), "FirstValuesLabel");
        secondNamesLabel = FindChild<LabelWidget>(Children(), "SecondNamesLabel");
        secondValuesLabel = FindChild<LabelWidget>(Children(), "SecondValuesLabel");
        lootPanel = FindChild<ContainerWidget>(Children(), "LootPanel");
        FindChild<ButtonWidget>(Children(), SettingsScreen::BackButtonName);
    }

    void CreatureDetailsScreen::Enter(const ScreenParameters& parameters)
    {
        auto entry = Parameter<std::shared_ptr<const CreatureEntry>>(parameters, 0);
        auto list = Parameter<std::vector<ListItem>>(parameters, 1);
        entries.clear();
        // An item must hold exactly a shared pointer to a const entry; others are left out. The
        // shared pointers keep the entries alive while this screen holds them.
        for (const ListItem& item : list)
            if (const auto* e = item.As<std::shared_ptr<const CreatureEntry>>())
                entries.push_back(*e);
        // Compares pointers and not contents, so the entry passed first has to be the same object
        // as the one in the list. A copy with equal fields is not found and gives -1.
        auto found = std::find(entries.begin(), entries.end(), entry);
        index = found == entries.end() ? -1 : static_cast<int>(found - entries.begin());
        Refresh();
    }

    void CreatureDetailsScreen::Update()
    {
        const int count = static_cast<int>(entries.size());
        // The button states are worked out before the input is handled, so after a step they
        // follow on the next Update.
        previousButton->IsEnabled(index > 0);
        nextButton->IsEnabled(index < count - 1);
        WidgetInputState& input = Input();
        // The left and right keys do not depend on the enabled state, so the clamps hold index at
        // the ends. With 3 entries, right on index 2 gives min(3, 2) = 2 and the same creature is
        // drawn again.
        if (previousButton->IsClicked() || input.Left())
        {
            index = std::max(index - 1, 0);
            Refresh();
        }
        if (nextButton->IsClicked() || input.Right())
        {
            index = std::min(index + 1, count - 1);
            Refresh();
        }
        if (input.Back() || input.Cancel() ||
            FindChild<ButtonWidget>(Children(), SettingsScreen::BackButtonName)->IsClicked())
            ScreenManager::SwitchScreenTo(ScreenManager::PreviousScreen());
    }

    void CreatureDetailsScreen::Refresh()
    {
        // Index is -1 after a failed search, and the list may be empty; nothing is redrawn then.
        if (index < 0 || index >= static_cast<int>(entries.size()))
            return;
        const CreatureEntry& e = *entries[static_cast<std::size_t>(index)];
        // The two flags ask for a turning model and for a view widened to suit a long body. The
        // widening works from the view's height, which it leaves alone, so repeated calls do not
        // add up.
        CreatureListScreen::SetupCreatureModel(e, *creatureModel, true, true, Engine::Vector3(-1.0f, 0.0f, -1.0f));
        nameLabel->Text(e.DisplayName);
        descriptionLabel->Text(e.Description);

        Table first;
        first.Add("CreatureDetails.Toughness", Engine::TextForms::FormatFloat(e.FirstStatistic));
        // A strike of 0, which an entry also gets when its template has no strike component, reads
        // as the word for none instead of a number.
        first.Add("CreatureDetails.Strike",
                  e.SecondStatistic > 0.0f
                      ? Engine::TextFormat::Format(Text("CreatureDetails.NumberFormat"), e.SecondStatistic)
                      : Text("CreatureDetails.None"));
        first.Add("CreatureDetails.Hunts", CreatureYesNo(e.HasFirstMarker));
        first.Add("CreatureDetails.LaysEggs", CreatureYesNo(e.HasSecondMarker));
        first.Show(*firstNamesLabel, *firstValuesLabel);

        Table second;
        // Multiplied by 3.6 for display, so a TopSpeed of 5 is written as 18 before the unit text.
        second.Add("CreatureDetails.TopSpeed", Engine::TextFormat::Format(Text("CreatureDetails.SpeedFormat"),
                                                                          static_cast<double>(e.TopSpeed) * 3.6) +
                                                   Text("CreatureDetails.SpeedUnit"));
        second.Add("CreatureDetails.Jump",
                   Engine::TextFormat::Format(Text("CreatureDetails.NumberFormat"), e.JumpHeight) +
                       Text("CreatureDetails.LengthUnit"));
        second.Add("CreatureDetails.Mass",
                   Engine::TextForms::FormatFloat(e.BodyValue) + Text("CreatureDetails.MassUnit"));
        second.Add("CreatureDetails.Flies", CreatureYesNo(e.CreatureFlag));
        second.Show(*secondNamesLabel, *secondValuesLabel);

        // Without this the rows of the creature shown before would stay above the new ones.
        lootPanel->Children().Clear();
        auto font = Engine::ContentCache::Get<std::shared_ptr<Engine::GlyphFont>>(FontName);
        if (e.Loot.empty())
        {
            auto label = std::make_shared<LabelWidget>();
            label->Margin(Engine::Vector2(20.0f, 0.0f));
            label->Font(font);
            label->Text(Text("CreatureDetails.NoLoot"));
            lootPanel->Children().Add(label);
            // The loot is the last thing drawn, so returning here skips no other widget.
            return;
        }
        for (const Loot& loot : e.Loot)
        {
            // Equal bounds give a single number: 1 to 3 uses the range text, 2 to 2 just the
            // count.
            std::string count =
                loot.MinCount < loot.MaxCount
                    ? Engine::TextFormat::Format(Text("CreatureDetails.CountRange"), loot.MinCount, loot.MaxCount)
                    : Engine::TextFormat::Format(Text("CreatureDetails.Count"), loot.MinCount);
            // Certain loot gets no chance text; a probability of 0.25 adds 25 to the chance
            // format.
            if (loot.Probability < 1.0f)
                count += Engine::TextFormat::Format(Text("CreatureDetails.Chance"), loot.Probability * 100.0f);
            auto row = std::make_shared<ReversibleStackPanelWidget>();
            row->Margin(Engine::Vector2(20.0f, 0.0f));
            auto icon = std::make_shared<BlockIconWidget>();
            icon->Size(Engine::Vector2(32.0f, 32.0f));
            icon->IconScale(1.2f);
            icon->VerticalAlignment(WidgetAlignment::Center);
            icon->Value(loot.Value);
            // An empty canvas 10 wide keeps the icon and the count apart. It has to be added
            // between them, as the row takes its children in order.
            auto spacer = std::make_shared<CanvasWidget>();
            spacer->Size(Engine::Vector2(10.0f, 0.0f));
            auto label = std::make_shared<LabelWidget>();
            label->Font(font);
            label->VerticalAlignment(WidgetAlignment::Center);
            label->Text(count);
            row->Children().Add(icon);
            row->Children().Add(spacer);
            row->Children().Add(label);
            lootPanel->Children().Add(row);
        }
    }
} // namespace Game
