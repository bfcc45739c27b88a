/*
 * Runs the design sets page: a list of sets, a grid with the items of the chosen set, and menus to
 * create, import, export, delete, move and rename sets. The inventory component holds the chosen
 * set and page, while the list and the tiles are a view of it. Most changes only raise isDirty,
 * and the next Update refills the inventory, rebuilds the list and reassigns the tiles. Dialogs
 * answer later through callbacks, so each callback that uses the panel first checks the alive
 * token.
 */
#include "game/ui/inventory/DesignSetsPanelWidget.h"

#include "engine/media/ContentCache.h"
#include "engine/platform/TextFormat.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "game/blocks/VoxelDesign.h"
#include "game/blocks/models/DesignBlock.h"
#include "game/components/inventories/DesignSetInventory.h"
#include "game/components/player/PlayerComponent.h"
#include "game/dialogs/DialogManager.h"
#include "game/dialogs/ListSelectionDialog.h"
#include "game/dialogs/MessageDialog.h"
#include "game/shell/content/DesignPackManager.h"
#include "game/shell/TextTable.h"
#include "game/subsystems/blocks/designs/VoxelDesignSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/inventory/CreativeInventoryWidget.h"
#include "game/ui/inventory/DesignSetItemWidget.h"
#include "game/ui/inventory/ItemSlotWidget.h"
#include "game/ui/panels/GridPanelWidget.h"
#include "game/ui/panels/ListPanelWidget.h"
#include "game/ui/views/GameViewWidget.h"
#include "game/ui/WidgetInputState.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <exception>
#include <functional>
#include <optional>
#include <span>
#include <utility>

namespace Game
{
    namespace
    {
        // A name of nothing but blanks names no set.
        bool IsBlank(const std::string& text)
        {
            // An empty text counts as blank too, since all_of holds for an empty range. The
            // unsigned char parameter matters because isspace is undefined for negative values.
            return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
        }

        // The text without the blanks around it.
        std::string Trimmed(const std::string& text)
        {
            auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
            auto first = std::find_if_not(text.begin(), text.end(), blank);
            // The reverse search gives the position just after the last character that is not
            // blank. For " ab " first is 1 and last is 3, giving "ab". In an all-blank text first
            // is the end and last the beginning, so the test below yields an empty string.
            auto last = std::find_if_not(text.rbegin(), text.rend(), blank).base();
            return first < last ? std::string(first, last) : std::string();
        }

        // Undoes ItemOf: an item that holds no set pointer, such as the empty item of the designs
        // in no set, gives null.
        DesignSet* SetOf(const ListItem& item)
        {
            DesignSet* const* set = item.As<DesignSet*>();
            return set != nullptr ? *set : nullptr;
        }

        // What went wrong, for the player; some errors carry no text of their own.
        std::string ErrorText(const std::exception& e)
        {
            std::string text = e.what();
            return text.empty() ? TextTable::Get("DesignSets.UnknownError") : text;
        }

        // Stores no set as an empty item rather than as a null pointer, matching the empty item
        // that RebuildSetsList puts first, so that selecting it finds that entry.
        ListItem ItemOf(DesignSet* set)
        {
            return set != nullptr ? ListItem(set) : ListItem();
        }
    } // namespace

    DesignSetsPanelWidget::DesignSetsPanelWidget(CreativeInventoryWidget& panelOwner)
        : owner(&panelOwner), player(panelOwner.Entity().FindComponent<PlayerComponent>(true)),
          terrain(panelOwner.Entity().Container()->FindSubsystem<Game::TerrainSubsystem>(true)),
          designs(panelOwner.Entity().Container()->FindSubsystem<Game::VoxelDesignSubsystem>(true)),
          inventory(panelOwner.Entity().FindComponent<DesignSetInventory>(true))
    {
        LoadContents(*this, this, Engine::ContentCache::GetXml(LayoutName));
        setsList = FindChild<ListPanelWidget>(Children(), "SetsList");
        slotsGrid = FindChild<GridPanelWidget>(Children(), "SlotsGrid");
        menuButton = FindChild<ButtonWidget>(Children(), "MenuButton");
        setMenuButton = FindChild<ButtonWidget>(Children(), "SetMenuButton");
        ItemSlotWidget::FillGrid(*slotsGrid);
        // The handler also hears changes made by the panel itself; isRebuilding and the comparison
        // with the inventory's set keep those from resetting the page.
        setsList->SelectionChanged.Add([this] { OnSetsListSelectionChanged(); });
        setsList->ItemWidgetFactory([this](const ListItem& item) -> std::shared_ptr<WidgetBase>
                                    { return std::make_shared<DesignSetItemWidget>(*this, SetOf(item)); });
    }

    // Dialog callbacks hold weak copies of this token. Clearing the flag tells them that the panel
    // is gone even if something still keeps the token itself alive.
    DesignSetsPanelWidget::~DesignSetsPanelWidget()
    {
        *alive = false;
    }

    // Meaningful only for values whose content is the design block; FindItemSet tests that before
    // it calls this.
    int DesignSetsPanelWidget::DesignIndexOf(int value)
    {
        return DesignBlock::GetDesignIndex(CellValue::Data(value));
    }

    // The result says whether the value is a stored design, and set says where it belongs. True
    // with a null set means a design in no set, while false leaves set as the caller had it.
    // Callers must test the result first, or an ordinary block would pass for a design in no set.
    bool DesignSetsPanelWidget::FindItemSet(int value, DesignSet*& set) const
    {
        if (CellValue::Content(value) != DesignBlock::Index || designs == nullptr)
            return false;
        std::shared_ptr<VoxelDesign> design = designs->GetDesign(DesignIndexOf(value));
        if (!design)
            return false;
        set = design->DesignSet;
        return true;
    }

    // A null set counts the designs in no set. The count covers what the inventory slots hold now,
    // so the slots must be filled before an entry widget asks for it in its constructor.
    int DesignSetsPanelWidget::CountItems(const DesignSet* set) const
    {
        int count = 0;
        for (int i = 0; i < inventory->SlotsCount(); ++i)
        {
            DesignSet* found = nullptr;
            if (FindItemSet(inventory->GetSlotValue(i), found) && found == set)
                ++count;
        }
        return count;
    }

    // Null stands both for no selection and for the entry of designs in no set.
    DesignSet* DesignSetsPanelWidget::ListedSet() const
    {
        return SetOf(setsList->SelectedItem());
    }

    // Compares addresses without reading through set, so it can tell whether a remembered pointer
    // is still among the sets. Null and unknown sets give -1.
    int DesignSetsPanelWidget::IndexOfSet(const DesignSet* set) const
    {
        const auto& sets = designs->DesignSets();
        for (size_t i = 0; i < sets.size(); ++i)
            if (sets[i].get() == set)
                return static_cast<int>(i);
        return -1;
    }

    ContainerWidget* DesignSetsPanelWidget::DialogParent() const
    {
        return player->ViewWidget();
    }

    // Shows one button only: the second label is empty and there is no handler, so nothing follows
    // when the message closes.
    void DesignSetsPanelWidget::ShowMessage(const std::string& title, const std::string& text)
    {
        DialogManager::ShowDialog(DialogParent(), std::make_shared<MessageDialog>(title, text, TextTable::Get("Common.Ok"),
                                                                                  std::string(), nullptr));
    }

    void DesignSetsPanelWidget::RebuildSetsList()
    {
        // Comes before the list is built because each entry widget counts its items from these
        // slots.
        inventory->FillSlots();
        // Clearing and adding items can change the selection. Without this flag the handler could
        // take the half-built list's empty selection for the player's choice and drop the chosen
        // set and page.
        isRebuilding = true;
        try
        {
            setsList->ClearItems();
            // The empty item goes first, so the designs in no set are at index 0 and set i of the
            // subsystem is at index i + 1.
            setsList->AddItem(ListItem());
            for (const auto& set : designs->DesignSets())
                setsList->AddItem(ListItem(set.get()));
        }
        catch (...)
        {
            // The flag must fall on failure as well, or the handler would ignore every later
            // choice in the list.
            isRebuilding = false;
            throw;
        }
        isRebuilding = false;
        // The handler is active again here, but it returns early when the selected entry matches
        // the inventory's set, so the page is kept.
        setsList->SelectedItem(ItemOf(inventory->DesignSet()));
        AssignSlots();
    }

    // Gathers the filled slots whose design belongs to the chosen set, then deals the current page
    // out to the tiles. It also updates pagesCount and shownPage, which Update relies on.
    void DesignSetsPanelWidget::AssignSlots()
    {
        DesignSet* selected = inventory->DesignSet();
        std::vector<int> found;
        for (int i = 0; i < inventory->SlotsCount(); ++i)
        {
            DesignSet* set = nullptr;
            if (inventory->GetSlotCount(i) > 0 && FindItemSet(inventory->GetSlotValue(i), set) && set == selected)
                found.push_back(i);
        }
        std::vector<ItemSlotWidget*> tiles;
        for (WidgetBase* child : slotsGrid->Children())
            if (auto* tile = dynamic_cast<ItemSlotWidget*>(child))
                tiles.push_back(tile);
        const int n = static_cast<int>(tiles.size());
        // Rounds up: 10 items on 4 tiles give (10 + 3) / 4 = 3 pages. A grid without tiles gives 0
        // instead of dividing by zero.
        pagesCount = n > 0 ? (static_cast<int>(found.size()) + n - 1) / n : 0;
        shownPage = inventory->PageIndex();
        for (int i = 0; i < n; ++i)
        {
            // The page has not been clamped to the new pagesCount yet, so the product is taken in
            // 64 bits and checked against both ends. With 4 tiles and 10 items, page 2 starts at
            // position 8: two tiles are filled and the other two cleared.
            const long long position = static_cast<long long>(shownPage) * n + i;
            if (position >= 0 && position < static_cast<long long>(found.size()))
                tiles[static_cast<size_t>(i)]->AssignInventorySlot(inventory, found[static_cast<size_t>(position)]);
            else
                tiles[static_cast<size_t>(i)]->AssignInventorySlot(nullptr, 0);
        }
    }

    void DesignSetsPanelWidget::OnSetsListSelectionChanged()
    {
        if (isRebuilding)
            return;
        DesignSet* listed = ListedSet();
        // Nothing has changed when the list merely catches up with the inventory, as after a
        // rebuild; going on would throw the player back to page 0.
        if (listed == inventory->DesignSet())
            return;
        inventory->PageIndex(0);
        // Must be set before the list is touched below: if SelectedIndex raises the event again,
        // the nested call finds both sides null and returns.
        inventory->DesignSet(listed);
        // The entry of the designs in no set shows as chosen.
        if (listed == nullptr)
            setsList->SelectedIndex(0);
        AssignSlots();
    }

    void DesignSetsPanelWidget::Update()
    {
        if (isDirty)
        {
            RebuildSetsList();
            // Lowered only after the rebuild has finished, so a rebuild that throws is tried again
            // at the next Update.
            isDirty = false;
        }
        int page = inventory->PageIndex();
        // Catches page changes made by the input code at the end of the previous Update, as well
        // as those made elsewhere.
        if (page != shownPage)
            AssignSlots();
        owner->PageUpButton().IsEnabled(page > 0);
        owner->PageDownButton().IsEnabled(page < pagesCount - 1);
        owner->PageLabel().Text(pagesCount > 0 ? std::to_string(page + 1) + " / " + std::to_string(pagesCount) : "");
        setMenuButton->IsEnabled(inventory->DesignSet() != nullptr);

        // The wheel and the buttons only change the inventory's page; the tiles, label and button
        // states follow at the next Update. The grid itself counts as a hit, so the gaps between
        // tiles scroll too.
        if (const auto& scroll = Input().Scroll())
            if (WidgetBase* hit = HitTestGlobal(Engine::Vector2(scroll->X, scroll->Y));
                hit != nullptr && (hit == slotsGrid || hit->IsChildOf(slotsGrid)))
                page -= static_cast<int>(scroll->Z);
        if (owner->PageUpButton().IsClicked())
            --page;
        if (owner->PageDownButton().IsClicked())
            ++page;
        // Also pulls the page back when the set has shrunk: page 2 of a set that now has 2 pages
        // becomes 1. With no pages the upper bound is 0, which keeps the clamp range valid.
        inventory->PageIndex(std::clamp(page, 0, std::max(pagesCount - 1, 0)));

        if (menuButton->IsClicked())
            ShowMenu();
        if (setMenuButton->IsClicked() && inventory->DesignSet() != nullptr)
            ShowSetMenu();
    }

    void DesignSetsPanelWidget::UpdateCeases()
    {
        CanvasWidget::UpdateCeases();
        // The list mirrors the designs only while the page is shown: it keeps none of them.
        inventory->ClearSlots();
        // Makes the first Update after the page is shown again refill the slots cleared above.
        isDirty = true;
    }

    void DesignSetsPanelWidget::ShowMenu()
    {
        // The dialog may answer after this panel is destroyed. The callback holds a weak token and
        // tests it before it touches any member through this.
        std::weak_ptr<bool> token = alive;
        const std::vector<std::string> texts{TextTable::Get("DesignSets.NewSet"), TextTable::Get("DesignSets.Import")};
        // The items carry only the positions 0 and 1, and the label function looks the text up by
        // position. It captures texts by copy because the dialog outlives this call.
        DialogManager::ShowDialog(
            DialogParent(),
            ListSelectionDialog::WithText(
                TextTable::Get("DesignSets.MenuTitle"), {ListItem(0), ListItem(1)}, 64.0f,
                [texts](const ListItem& item) { return texts[static_cast<size_t>(*item.As<int>())]; },
                [this, token](const ListItem& item)
                {
                    const int* entry = item.As<int>();
                    if (entry == nullptr || token.expired() || !*token.lock())
                        return;
                    if (*entry == 0)
                        NewSet();
                    else
                        ImportSet();
                }));
    }

    void DesignSetsPanelWidget::ShowSetMenu()
    {
        std::weak_ptr<bool> token = alive;
        // The order is tied to the switch below: position 0 exports, 1 deletes, 2 moves up, 3
        // moves down and 4 falls to the default, which renames. A new text needs its case at the
        // same position.
        const std::vector<std::string> texts{TextTable::Get("DesignSets.Export"), TextTable::Get("DesignSets.Delete"),
                                             TextTable::Get("DesignSets.MoveUp"), TextTable::Get("DesignSets.MoveDown"),
                                             TextTable::Get("DesignSets.Rename")};
        std::vector<ListItem> items;
        for (int i = 0; i < static_cast<int>(texts.size()); ++i)
            items.emplace_back(i);
        DialogManager::ShowDialog(
            DialogParent(),
            ListSelectionDialog::WithText(
                TextTable::Get("DesignSets.SetMenuTitle"), items, 64.0f,
                [texts](const ListItem& item) { return texts[static_cast<size_t>(*item.As<int>())]; },
                [this, token](const ListItem& item)
                {
                    const int* entry = item.As<int>();
                    if (entry == nullptr || token.expired() || !*token.lock())
                        return;
                    switch (*entry)
                    {
                    case 0: ExportSet(); break;
                    case 1:
                    {
                        // Read again when the entry is picked, as the chosen set may have changed
                        // since the menu opened.
                        DesignSet* set = inventory->DesignSet();
                        if (set == nullptr)
                            return;
                        // An empty set is deleted at once; one that holds designs asks first, with
                        // a separate text for exactly one design.
                        size_t count = designs->DesignsOfSet(set).size();
                        if (count == 0)
                        {
                            DeleteSet();
                            return;
                        }
                        DialogManager::ShowDialog(
                            DialogParent(),
                            std::make_shared<MessageDialog>(
                                TextTable::Get("DesignSets.DeleteTitle"),
                                Engine::TextFormat::Format(TextTable::Get(count == 1 ? "DesignSets.DeleteText.One"
                                                                                      : "DesignSets.DeleteText"),
                                                           set->Name,
                                                           static_cast<int>(count)),
                                TextTable::Get("DesignSets.Delete"), TextTable::Get("Common.Cancel"),
                                [this, token](MessageDialogButton button)
                                {
                                    // The panel can also go while the question is open, so the
                                    // token is tested a second time before DeleteSet runs.
                                    if (button == MessageDialogButton::Button1 && !token.expired() && *token.lock())
                                        DeleteSet();
                                }));
                        break;
                    }
                    case 2: MoveSet(-1); break;
                    case 3: MoveSet(1); break;
                    default: RenameSet(); break;
                    }
                }));
    }

    void DesignSetsPanelWidget::NewSet()
    {
        // Tested before the name is asked for, so the player does not type a name that would then
        // be refused.
        if (static_cast<int>(designs->DesignSets().size()) >= MaxSetsCount)
        {
            ShowMessage(TextTable::Get("DesignSets.LimitTitle"),
                        Engine::TextFormat::Format(TextTable::Get("DesignSets.LimitText"), MaxSetsCount));
            return;
        }
        std::weak_ptr<bool> token = alive;
        WidgetInputState::EnterText(TextTable::Get("DesignSets.NameTitle"), TextTable::Get("DesignSets.NewName"),
                                    MaxNameLength,
                                    [this, token](const std::optional<std::string>& text)
                                    {
                                        // No text, a blank name or a destroyed panel all end here
                                        // without creating a set.
                                        if (!text || IsBlank(*text) || token.expired() || !*token.lock())
                                            return;
                                        DesignSet* set = designs->AddDesignSet(*text, nullptr);
                                        // The new set is made the inventory's choice before the
                                        // rebuild, because RebuildSetsList takes the entry to
                                        // select from there.
                                        inventory->DesignSet(set);
                                        inventory->PageIndex(0);
                                        RebuildSetsList();
                                        // The rebuild has just been done here, so Update need not
                                        // repeat it.
                                        isDirty = false;
                                        setsList->SelectedItem(ItemOf(set));
                                    });
    }

    void DesignSetsPanelWidget::ImportSet()
    {
        // Refreshes the pack list first, so that both the check for no packs and the dialog work
        // from current names.
        DesignPackManager::UpdatePackList();
        const std::vector<std::string> names = DesignPackManager::PackNames();
        if (names.empty())
        {
            ShowMessage(TextTable::Get("DesignSets.ImportTitle"), TextTable::Get("DesignSets.NoPacks"));
            return;
        }
        // The items carry the pack names themselves, which ImportPack needs; the display name is
        // made only for showing.
        std::vector<ListItem> items(names.begin(), names.end());
        std::weak_ptr<bool> token = alive;
        DialogManager::ShowDialog(
            DialogParent(),
            ListSelectionDialog::WithText(
                TextTable::Get("DesignSets.ImportTitle"), items, 64.0f,
                [](const ListItem& item) { return DesignPackManager::GetDisplayName(item.ToString()); },
                [this, token](const ListItem& item)
                {
                    if (const std::string* name = item.As<std::string>(); name && !token.expired() && *token.lock())
                        ImportPack(*name);
                }));
    }

    void DesignSetsPanelWidget::ImportPack(const std::string& packName)
    {
        std::vector<std::shared_ptr<VoxelDesign>> read;
        try
        {
            read = DesignPackManager::PackDesigns(terrain, packName);
        }
        catch (const std::exception& e)
        {
            // Nothing of a pack that does not read whole is taken.
            ShowMessage(TextTable::Get("DesignSets.ImportTitle"),
                        Engine::TextFormat::Format(TextTable::Get("DesignSets.ImportFailed"), ErrorText(e)));
            return;
        }
        ImportResult result = ImportDesigns(*designs, read, packName);
        // Set is null when no design was new; the player's current set and page then stay as they
        // are.
        if (result.Set != nullptr)
        {
            inventory->DesignSet(result.Set);
            inventory->PageIndex(0);
        }
        Invalidate();
        ShowMessage(TextTable::Get("DesignSets.ImportTitle"), ImportReport(result));
    }

    DesignSetsPanelWidget::ImportResult
    DesignSetsPanelWidget::ImportDesigns(Game::VoxelDesignSubsystem& store,
                                         const std::vector<std::shared_ptr<VoxelDesign>>& read,
                                         const std::string& packName)
    {
        // Each design is stored anew, found already stored (a design of another set stays there) or
        // finds no free slot; only the new ones go into the pack's own set.
        ImportResult result;
        std::vector<std::shared_ptr<VoxelDesign>> added;
        // The members of the chains stored so far: a pack lists every member of a chain, and the
        // chain came in whole with its first.
        std::vector<const VoxelDesign*> addedChains;
        for (const std::shared_ptr<VoxelDesign>& design : read)
        {
            // Skips members whose chain is already in. Take a pack of A, B and C, where A and B
            // form one chain and C is stored already: A adds the chain, B is skipped and C counts
            // as a duplicate, so Added is 1 and Duplicates is 1.
            if (std::find(addedChains.begin(), addedChains.end(), design.get()) != addedChains.end())
                continue;
            // The returned pointer tells the three outcomes apart: the same design means newly
            // stored, null means it was rejected, and another design means that an equal one was
            // there before.
            std::shared_ptr<VoxelDesign> stored = store.AddDesignChain(design, false);
            if (stored == design)
            {
                added.push_back(stored);
                for (const std::shared_ptr<VoxelDesign>& member : design->GetChain())
                    addedChains.push_back(member.get());
            }
            else if (!stored)
                ++result.Rejected;
            else
                ++result.Duplicates;
        }
        result.Added = static_cast<int>(added.size());
        // The set is created only when something was added, so importing a pack whose designs are
        // all present leaves no empty set behind.
        if (!added.empty())
        {
            result.Set = store.AddDesignSet(DesignPackManager::GetDisplayName(packName), &packName);
            // Added holds one design for each new chain, and assigning the set by chain brings the
            // other members along.
            for (const std::shared_ptr<VoxelDesign>& design : added)
                store.SetChainDesignSet(*design, result.Set);
        }
        return result;
    }

    std::string DesignSetsPanelWidget::ImportReport(const ImportResult& result)
    {
        // The number added is reported even when it is 0; the other two parts appear only when
        // they have something to count.
        std::string text = Engine::TextFormat::Format(TextTable::Get("DesignSets.Imported"), result.Added);
        if (result.Duplicates > 0)
            text += Engine::TextFormat::Format(TextTable::Get("DesignSets.ImportedPresent"), result.Duplicates);
        if (result.Rejected > 0)
            text += Engine::TextFormat::Format(TextTable::Get("DesignSets.ImportedRejected"), result.Rejected,
                                               Game::VoxelDesignSubsystem::SlotsCount);
        return Trimmed(text);
    }

    void DesignSetsPanelWidget::ExportSet()
    {
        DesignSet* set = inventory->DesignSet();
        if (set == nullptr)
            return;
        std::string text;
        try
        {
            // CreatePack takes a span of sets, so the single set is wrapped in an array that lives
            // through the call.
            DesignSet* const list[] = {set};
            std::string stored = DesignPackManager::CreatePack(set->Name, *designs, std::span<DesignSet* const>(list));
            DesignPackManager::UpdatePackList();
            text = Engine::TextFormat::Format(TextTable::Get("DesignSets.Exported"),
                                              DesignPackManager::GetDisplayName(stored));
        }
        catch (const std::exception& e)
        {
            // Failure fills the same text as success, so exactly one message is shown either way.
            text = Engine::TextFormat::Format(TextTable::Get("DesignSets.ExportFailed"), ErrorText(e));
        }
        ShowMessage(TextTable::Get("DesignSets.ExportTitle"), text);
    }

    void DesignSetsPanelWidget::DeleteSet()
    {
        DesignSet* set = ListedSet();
        // The position is taken before the removal, since the pointer can no longer be looked up
        // afterwards.
        const int position = IndexOfSet(set);
        if (set == nullptr || position < 0)
            return;
        designs->RemoveDesignSet(set);
        designs->CollectUnusedDesigns();
        // Sets before the removed one keep their indices, so position - 1 is still the neighbour
        // above. Deleting C from A, B, C (position 2) chooses B; deleting A (position 0) chooses
        // the designs in no set.
        inventory->DesignSet(position > 0 ? designs->DesignSets()[static_cast<size_t>(position - 1)].get() : nullptr);
        isDirty = true;
    }

    // A direction of -1 moves the set up and 1 moves it down. The inventory's chosen set is left
    // alone, so the rebuild selects the same set at its new place.
    void DesignSetsPanelWidget::MoveSet(int direction)
    {
        DesignSet* set = ListedSet();
        if (set == nullptr || IndexOfSet(set) < 0)
            return;
        designs->MoveDesignSet(set, direction);
        isDirty = true;
    }

    void DesignSetsPanelWidget::RenameSet()
    {
        DesignSet* set = ListedSet();
        if (set == nullptr || IndexOfSet(set) < 0)
            return;
        std::weak_ptr<bool> token = alive;
        // The callback keeps the set that was chosen when the dialog opened, so a later change of
        // selection does not redirect the new name.
        WidgetInputState::EnterText(TextTable::Get("DesignSets.NameTitle"), set->Name, MaxNameLength,
                                    [this, token, set](const std::optional<std::string>& text)
                                    {
                                        if (!text || IsBlank(*text) || token.expired() || !*token.lock())
                                            return;
                                        // The set may have been deleted while the name was typed.
                                        if (IndexOfSet(set) < 0)
                                            return;
                                        // The name is stored as typed, blanks around it included;
                                        // the entry's label shows it once the list has been
                                        // rebuilt.
                                        set->Name = *text;
                                        isDirty = true;
                                    });
    }
} // namespace Game
