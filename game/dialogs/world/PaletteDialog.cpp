/*
 * Fills a list with one row per palette entry and edits a private copy of the palette until OK
 * writes that copy back. Update reads the clicks: a rename or a colour choice opens a further
 * dialog whose callback later hands its result to TakeName or TakeColor, while a reset changes the
 * copy at once. Refresh derives the look of the rows from the copy, so the widgets hold no edits
 * of their own.
 */
#include "game/dialogs/world/PaletteDialog.h"

#include "engine/core/Exceptions.h"
#include "engine/media/ContentCache.h"
#include "game/dialogs/world/ColorDialog.h"
#include "game/dialogs/DialogManager.h"
#include "game/dialogs/MessageDialog.h"
#include "game/dialogs/TextEntryDialog.h"
#include "game/shell/TextTable.h"
#include "game/ui/WidgetInputState.h"
#include "game/ui/controls/BevelledButtonWidget.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/panels/StackPanelWidget.h"

#include <pugixml.hpp>

namespace Game
{
    // Copies the palette into working before a row is built, and keeps a pointer to the original
    // for OK to write through.
    PaletteDialog::PaletteDialog(WorldPalette& palette) : target(&palette), working(palette)
    {
        LoadContents(*this, this, Engine::ContentCache::GetXml(LayoutName));
        list = FindChild<StackPanelWidget>(Children(), "List");
        okButton = FindChild<ButtonWidget>(Children(), "OkButton");
        cancelButton = FindChild<ButtonWidget>(Children(), "CancelButton");
        for (int i = 0; i < WorldPalette::Count; ++i)
        {
            std::shared_ptr<WidgetBase> row =
                WidgetBase::LoadWidget(nullptr, Engine::ContentCache::GetXml(RowLayoutName), nullptr);
            ContainerWidget* container = row->AsContainer();
            if (!container)
                throw Engine::InvalidCastException("The palette row layout is not a container.");
            // The rows share one layout, so the widget names repeat from row to row; the search
            // runs in this row's own children to find the right ones. Entry 0 is labelled 1.
            FindChild<LabelWidget>(container->Children(), "Number")
                ->Text(std::to_string(i + 1) + TextTable::Get("PaletteDialog.NumberSuffix"));
            const auto index = static_cast<std::size_t>(i);
            nameButtons[index] = FindChild<ButtonWidget>(container->Children(), "NameButton");
            colorButtons[index] = FindChild<BevelledButtonWidget>(container->Children(), "ColorButton");
            resetButtons[index] = FindChild<ButtonWidget>(container->Children(), "ResetButton");
            // The dialog keeps only raw pointers to the row's buttons, so the row has to stay in
            // the list for as long as they are used.
            list->Children().Add(row);
        }
        Refresh();
    }

    void PaletteDialog::TakeName(int i, const std::optional<std::string>& text)
    {
        if (!text)
            return;
        if (WorldPalette::IsNameValid(*text))
        {
            working.Names[static_cast<std::size_t>(i)] = *text;
            return;
        }
        DialogManager::ShowDialog(ParentWidget(),
                                  std::make_shared<MessageDialog>(TextTable::Get("PaletteDialog.BadName"), "",
                                                                  TextTable::Get("Common.Ok"), "", nullptr));
    }

    // Unlike a name, a colour is stored without a check; no colour leaves the entry alone.
    void PaletteDialog::TakeColor(int i, const std::optional<Engine::Color>& color)
    {
        if (color)
            working.Colors[static_cast<std::size_t>(i)] = *color;
    }

    void PaletteDialog::Update()
    {
        // The callbacks below may run after this dialog is gone. They hold a weak pointer, which
        // does not keep the dialog alive and tells them not to touch it once it has expired.
        std::weak_ptr<Dialog> self = ShownSelf();
        for (int i = 0; i < WorldPalette::Count; ++i)
        {
            const auto index = static_cast<std::size_t>(i);
            // The callbacks capture i by value, so a result goes to the row that was clicked,
            // although the loop has long moved on.
            if (nameButtons[index]->IsClicked())
                DialogManager::ShowDialog(
                    ParentWidget(), std::make_shared<TextEntryDialog>(TextTable::Get("PaletteDialog.NameTitle"),
                                                                      working.Names[index], MaxNameLength,
                                                                      [this, self, i](std::optional<std::string> text)
                                                                      {
                                                                          if (!self.expired())
                                                                              TakeName(i, text);
                                                                      }));
            if (colorButtons[index]->IsClicked())
                DialogManager::ShowDialog(
                    ParentWidget(), std::make_shared<ColorDialog>(working.Colors[index],
                                                                  [this, self, i](std::optional<Engine::Color> color)
                                                                  {
                                                                      if (!self.expired())
                                                                          TakeColor(i, color);
                                                                  }));
            if (resetButtons[index]->IsClicked())
            {
                // Only the copy returns to the defaults, so cancel still undoes a reset.
                working.Colors[index] = WorldPalette::DefaultColors[index];
                working.Names[index] = WorldPalette::DefaultNames[index];
            }
        }
        // Comes after the rows, so a reset clicked in the same update is part of what OK writes.
        // The dismissed flag lets either OK or cancel act, and only once; if both come together,
        // OK wins.
        if (!dismissed && okButton->IsClicked())
        {
            dismissed = true;
            *target = working;
            DialogManager::HideDialog(this);
        }
        else if (!dismissed && (Input().Cancel() || cancelButton->IsClicked()))
        {
            dismissed = true;
            DialogManager::HideDialog(this);
        }
        // Shows a reset in the same update. The callbacks do not refresh, so a name or colour they
        // take appears at the next refresh.
        Refresh();
    }

    void PaletteDialog::Refresh()
    {
        for (std::size_t i = 0; i < static_cast<std::size_t>(WorldPalette::Count); ++i)
        {
            nameButtons[i]->Text(working.Names[i]);
            // Alpha is set to 255 for display only; the colour in working keeps its own.
            colorButtons[i]->CenterColor(Engine::Color(working.Colors[i], std::uint8_t{255}));
            colorButtons[i]->BevelColor(Engine::Color(working.Colors[i], std::uint8_t{255}));
            resetButtons[i]->IsEnabled(working.Colors[i] != WorldPalette::DefaultColors[i] ||
                                       working.Names[i] != WorldPalette::DefaultNames[i]);
        }
    }
} // namespace Game
