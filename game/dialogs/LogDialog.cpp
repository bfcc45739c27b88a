/*
 * Reads the recent log text, turns the lines that pass the filter into list items, and colours a
 * label for each. The constructor binds the widgets of the layout and then calls Fill, which needs
 * the list pointer to be set. Update polls the buttons, and a filter click changes filterMode
 * before calling Fill again, because Fill reads the mode to choose its lines. The rows are a
 * snapshot: lines logged later appear only after the next Fill.
 */
#include "game/dialogs/LogDialog.h"

#include "engine/media/ContentCache.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/Log.h"
#include "game/dialogs/DialogManager.h"
#include "game/dialogs/MessageDialog.h"
#include "game/shell/TextTable.h"
#include "game/ui/WidgetInputState.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/panels/ListPanelWidget.h"

#include <pugixml.hpp>

#include <string>
#include <vector>

namespace Game
{
    namespace
    {
        bool Contains(const std::string& line, const char* marker)
        {
            return line.find(marker) != std::string::npos;
        }

        // Builds the row for one item, and Fill hands it to the list as the item factory. An item
        // that holds no string gives an empty label in the fallback grey, since the pointer is
        // tested before each search.
        std::shared_ptr<WidgetBase> CreateLine(const ListItem& item)
        {
            const std::string* line = item.As<std::string>();
            auto label = std::make_shared<LabelWidget>();
            label->Text(line ? *line : std::string());
            label->FontScale(0.65f);
            label->HorizontalAlignment(WidgetAlignment::Near);
            label->VerticalAlignment(WidgetAlignment::Center);
            // The most severe marker is tested first, so a line with both ERROR: and WARNING: in
            // it gets the error colour. The marker may stand anywhere in the line, not just at its
            // start.
            if (line && Contains(*line, LogDialog::ErrorMarker))
                label->Color(Engine::Color(255, 110, 100));
            else if (line && Contains(*line, LogDialog::WarningMarker))
                label->Color(Engine::Color(255, 214, 90));
            else if (line && Contains(*line, LogDialog::InformationMarker))
                label->Color(Engine::Color(190, 200, 214));
            else
                label->Color(Engine::Color(150, 154, 162));
            return label;
        }
    } // namespace

    LogDialog::LogDialog()
    {
        LoadContents(*this, this, Engine::ContentCache::GetXml(LayoutName));
        list = FindChild<ListPanelWidget>(Children(), "List");
        copyButton = FindChild<ButtonWidget>(Children(), "CopyButton");
        filterButton = FindChild<ButtonWidget>(Children(), "FilterButton");
        closeButton = FindChild<ButtonWidget>(Children(), "CloseButton");
        list->ItemClicked.Add(
            [this](const ListItem& item)
            {
                const std::string* line = item.As<std::string>();
                // Only a click on the item that is the list's selection at that moment opens the
                // message box.
                if (line && item == list->SelectedItem())
                    DialogManager::ShowDialog(
                        nullptr, std::make_shared<MessageDialog>(TextTable::Get("Log.LineTitle"), *line,
                                                                 TextTable::Get("Common.Ok"), std::string(), nullptr));
            });
        Fill();
    }

    // Modes 1 and 2 also lead to 3, and everything above 4 leads back to 0, so the cycle recovers
    // from a value outside its three modes.
    std::int32_t LogDialog::NextFilterMode(std::int32_t mode)
    {
        if (mode < 3)
            return 3;
        return mode == 3 ? 4 : 0;
    }

    void LogDialog::Fill()
    {
        list->ItemWidgetFactory(&CreateLine);
        std::vector<std::string> lines = Engine::Log::RecentLines(RecentCharacters);
        list->ClearItems();
        // Keeps the newest lines: with 1200 lines first is 200, with 1000 or fewer it is 0. The
        // cut comes before the filter, so an error older than the last 1000 lines is not listed
        // even when few rows remain.
        size_t first = lines.size() > static_cast<size_t>(MaxLines) ? lines.size() - MaxLines : 0;
        std::vector<ListItem> items;
        for (size_t i = first; i < lines.size(); ++i)
        {
            const std::string& line = lines[i];
            bool error = Contains(line, ErrorMarker);
            // Mode 3 tests for errors as well as warnings, while mode 4 and above let errors alone
            // through.
            bool shown = filterMode == 0 || (filterMode == 3 && (error || Contains(line, WarningMarker))) ||
                         (filterMode >= 4 && error);
            if (shown)
                items.emplace_back(line);
        }
        list->AddItems(items);
        // Count times item size is the length of all rows together, so the view goes to the newest
        // line. It must follow AddItems, which sets the count.
        list->ScrollPosition(static_cast<float>(list->Items().Count()) * list->ItemSize());
    }

    void LogDialog::Update()
    {
        // The copy takes the recent text straight from the log, so neither the filter nor the
        // limit on rows shortens it.
        if (copyButton->IsClicked())
            Engine::Clipboard::Text(Engine::Log::RecentText(RecentCharacters));
        if (filterButton->IsClicked())
        {
            filterMode = NextFilterMode(filterMode);
            Fill();
        }
        if (Input().Cancel() || closeButton->IsClicked())
            DialogManager::HideDialog(this);
        // Set after the click is handled, so the caption names the new mode in the same update.
        filterButton->Text(TextTable::Get(filterMode == 0   ? "Log.FilterAll"
                                          : filterMode == 3 ? "Log.FilterWarnings"
                                                            : "Log.FilterErrors"));
    }
} // namespace Game
