/*
 * Builds a list of installed packs and skins from their managers and the stored worlds, and acts
 * on the selected one. Refresh is the centre: it collects InstalledContentItem objects for the
 * current filter, counts the worlds that use them, sorts them and hands them to the list panel,
 * which gets its widgets from CreateItemWidget. Entering the screen, confirming a deletion and
 * picking another filter all end in Refresh, so the list is not patched in place. Update reads the
 * selection and opens the dialogs, whose callbacks do the later work. The texture caches serve the
 * item widgets and are emptied when the screen is left.
 */
#include "game/screens/content/InstalledContentScreen.h"

#include "engine/core/Exceptions.h"
#include "engine/graphics/Texture.h"
#include "engine/media/ContentCache.h"
#include "engine/platform/TextFormat.h"
#include "game/common/LocalTimeFormat.h"
#include "game/dialogs/DialogManager.h"
#include "game/dialogs/ListSelectionDialog.h"
#include "game/dialogs/MessageDialog.h"
#include "game/screens/ScreenManager.h"
#include "game/shell/content/DesignPackManager.h"
#include "game/shell/content/ExternalContentManager.h"
#include "game/shell/content/SkinPackManager.h"
#include "game/shell/Subtexture.h"
#include "game/shell/TextTable.h"
#include "game/shell/content/TexturePackManager.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/ImageWidget.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/panels/ListPanelWidget.h"
#include "game/ui/WidgetInputState.h"
#include "game/worlds/WorldInfo.h"
#include "game/worlds/WorldStore.h"

#include <pugixml.hpp>

#include <algorithm>

namespace Game
{
    namespace
    {
        // The kinds as plain integers, because the filter and InstalledContentItem::Type are
        // integers; the filter adds 0 for every kind.
        constexpr std::int32_t TexturePackType = static_cast<std::int32_t>(ExternalContentType::TexturePack);
        constexpr std::int32_t SkinType = static_cast<std::int32_t>(ExternalContentType::Skin);
        constexpr std::int32_t DesignPackType = static_cast<std::int32_t>(ExternalContentType::DesignPack);

        // Takes the shared item out of a list entry. An entry of another type and an empty pointer
        // both throw, so callers may dereference the result without a check.
        std::shared_ptr<InstalledContentItem> ItemOf(const ListItem& item)
        {
            const auto* installed = item.As<std::shared_ptr<InstalledContentItem>>();
            if (!installed || !*installed)
                throw Engine::InvalidCastException("An installed content item is not one.");
            return *installed;
        }

        // Loads an item layout and finds its two labels.
        std::shared_ptr<WidgetBase> LoadItem(void* context, const char* layout, LabelWidget*& name,
                                             LabelWidget*& details)
        {
            std::shared_ptr<WidgetBase> widget =
                WidgetBase::LoadWidget(context, Engine::ContentCache::GetXml(layout), nullptr);
            ContainerWidget* container = widget->AsContainer();
            // The labels are searched for among the children, so a layout whose root cannot hold
            // any is refused before the lookup. Both output pointers are still untouched when this
            // throws.
            if (!container)
                throw Engine::InvalidCastException("An installed content item layout is not a container.");
            name = FindChild<LabelWidget>(container->Children(), "Name");
            details = FindChild<LabelWidget>(container->Children(), "Details");
            return widget;
        }

        // The date and the worlds that use an item the player added.
        std::string CommonSuffix(const InstalledContentItem& item)
        {
            // Built-in items get no suffix at all, so the worlds that use them are counted but not
            // shown.
            if (item.IsBuiltIn)
                return std::string();
            std::string text =
                Engine::TextFormat::Format(TextTable::Get("InstalledContent.DateFormat"), FormatLocalTime(item.FileDate));
            // The world part is left out at a count of 0. A count of 1 takes the text with the
            // .One key, while 3 takes the general one with 3 filled in.
            if (item.WorldCount > 0)
                text += Engine::TextFormat::Format(
                    TextTable::Get(item.WorldCount == 1 ? "InstalledContent.WorldsFormat.One" : "InstalledContent.WorldsFormat"),
                    item.WorldCount);
            return text;
        }
    } // namespace

    InstalledContentScreen::InstalledContentScreen()
    {
        LoadContents(*this, this, Engine::ContentCache::GetXml(LayoutName));
        contentList = FindChild<ListPanelWidget>(Children(), "ContentList");
        deleteButton = FindChild<ButtonWidget>(Children(), "DeleteButton");
        uploadButton = FindChild<ButtonWidget>(Children(), "UploadButton");
        filterButton = FindChild<ButtonWidget>(Children(), "FilterButton");
        filterLabel = FindChild<LabelWidget>(Children(), "FilterLabel");
        // The list stores plain data items; this factory turns an item into a widget when the
        // panel asks for one.
        contentList->ItemWidgetFactory([this](const ListItem& item) { return CreateItemWidget(item); });
    }

    std::string InstalledContentScreen::FilterName(std::int32_t value)
    {
        // The value 0 stands for all kinds and must be caught before the cast, since the manager
        // is asked only for the name of a real kind.
        if (value == 0)
            return TextTable::Get("InstalledContent.AllKinds");
        return ExternalContentManager::GetEntryTypeDescription(static_cast<ExternalContentType>(value));
    }

    void InstalledContentScreen::Enter(const ScreenParameters&)
    {
        // The list is rebuilt on every entry, which picks up packs and worlds changed meanwhile.
        // The filter is not reset, so the player's last choice still applies.
        Refresh();
    }

    void InstalledContentScreen::Leave()
    {
        // CreateItemWidget draws its pictures from these caches while the list is shown. Emptying
        // them here keeps them from holding textures while another screen is current.
        textureCache.Clear();
        skinCache.Clear();
    }

    void InstalledContentScreen::Refresh()
    {
        ++refreshCount;
        // Must come before the world infos are read, because the use counts below are taken from
        // them. The reference is used until the last kind is collected, so the world list should
        // not be refreshed again in between.
        WorldStore::RefreshWorldList();
        const auto& worlds = WorldStore::WorldInfos();
        std::vector<std::shared_ptr<InstalledContentItem>> items;
        // Every name of a manager, built in or not, with the worlds that use it.
        auto addPacks = [&](const std::vector<std::string>& names, std::int32_t type, auto isBuiltIn, auto displayName, auto date, auto uses)
        {
            for (const std::string& name : names)
            {
                auto item = std::make_shared<InstalledContentItem>();
                item->Name = name;
                item->IsBuiltIn = isBuiltIn(name);
                item->Type = type;
                item->DisplayName = displayName(name);
                item->FileDate = date(name);
                // Goes through all the worlds for one name, so the cost of a refresh grows with
                // items times worlds. A pack used by 2 of 5 worlds gets a count of 2.
                item->WorldCount = static_cast<std::int32_t>(
                    std::count_if(worlds.begin(), worlds.end(), [&](const auto& world) { return uses(*world, name); }));
                items.push_back(item);
            }
        };
        // A kind's manager is updated and read only when the filter includes it: 0 runs all three
        // blocks, while the skin value runs just the next one. In each block the update precedes
        // the reading of the names, or the list would show the state of the last update.
        if (filter == 0 || filter == TexturePackType)
        {
            TexturePackManager::UpdatePackList();
            addPacks(TexturePackManager::PackNames(), TexturePackType, &TexturePackManager::IsBuiltIn,
                     &TexturePackManager::GetDisplayName, &TexturePackManager::GetCreationDate,
                     [](const WorldInfo& world, const std::string& name)
                     { return world.WorldSettings.BlocksTextureName == name; });
        }
        if (filter == 0 || filter == SkinType)
        {
            SkinPackManager::UpdatePackList();
            addPacks(SkinPackManager::PackNames(), SkinType, &SkinPackManager::IsBuiltIn,
                     &SkinPackManager::GetDisplayName, &SkinPackManager::GetCreationDate,
                     [](const WorldInfo& world, const std::string& name)
                     {
                         // A world counts once however many of its players wear the skin: with
                         // three players in it, two of them wearing this one, the world adds 1.
                         return std::any_of(world.PlayerInfos.begin(), world.PlayerInfos.end(),
                                            [&](const PlayerInfo& p) { return p.CharacterSkinName == name; });
                     });
        }
        if (filter == 0 || filter == DesignPackType)
        {
            // Design packs are never built in, and worlds do not record which they used.
            DesignPackManager::UpdatePackList();
            addPacks(DesignPackManager::PackNames(), DesignPackType, [](const std::string&) { return false; },
                     &DesignPackManager::GetDisplayName, &DesignPackManager::GetCreationDate,
                     [](const WorldInfo&, const std::string&) { return false; });
        }
        // Three keys in turn: built-in before added, then an empty name (the default texture pack)
        // before the others, then the display name. Names compare by character code, so "Zebra"
        // comes before "apple". The sort is stable, so items equal in all three keys stay in the
        // order they were collected: texture packs, skins, design packs.
        std::stable_sort(items.begin(), items.end(),
                         [](const auto& a, const auto& b)
                         {
                             if (a->IsBuiltIn != b->IsBuiltIn)
                                 return a->IsBuiltIn;
                             if (a->Name.empty() != b->Name.empty())
                                 return a->Name.empty();
                             return a->DisplayName < b->DisplayName;
                         });
        // Every refresh makes new item objects, so an item pointer kept from before, such as the
        // one a delete question holds, no longer matches an entry of the list even if it names the
        // same content.
        contentList->ClearItems();
        for (const auto& item : items)
            contentList->AddItem(item);
    }

    std::shared_ptr<InstalledContentItem> InstalledContentScreen::Selected() const
    {
        // A null list item means that nothing is selected and becomes an empty pointer, so that
        // ItemOf does not throw for it.
        ListItem selected = contentList->SelectedItem();
        return selected.IsNull() ? nullptr : ItemOf(selected);
    }

    void InstalledContentScreen::Update()
    {
        std::shared_ptr<InstalledContentItem> selected = Selected();
        // Also false when nothing is selected. The click tests below repeat it, because both
        // actions dereference the selected item.
        bool actionable = selected && !selected->IsBuiltIn;
        deleteButton->IsEnabled(actionable);
        uploadButton->IsEnabled(actionable);
        filterLabel->Text(FilterName(filter));
        if (deleteButton->IsClicked() && actionable)
            AskDelete(selected);
        if (uploadButton->IsClicked() && actionable)
            ExternalContentManager::ExportItem(static_cast<ExternalContentType>(selected->Type), selected->Name);
        if (filterButton->IsClicked())
            ChooseFilter();
        WidgetInputState& input = Input();
        if (input.Back() || input.Cancel() || FindChild<ButtonWidget>(Children(), "TopBar.Back")->IsClicked())
            ScreenManager::SwitchScreenTo(ScreenManager::PreviousScreen());
    }

    void InstalledContentScreen::AskDelete(const std::shared_ptr<InstalledContentItem>& item)
    {
        // The count is the one from the last refresh. With no worlds the name is simply appended
        // to the question; otherwise a format takes the name and the count, so a pack "Stone" used
        // by 2 worlds fills the general text with "Stone" and 2, and one world selects the .One
        // text.
        std::string text =
            item->WorldCount < 1
                ? TextTable::Get("InstalledContent.DeleteText") + item->DisplayName
                : Engine::TextFormat::Format(TextTable::Get(item->WorldCount == 1 ? "InstalledContent.DeleteUsedText.One"
                                                                                  : "InstalledContent.DeleteUsedText"),
                                             item->DisplayName, item->WorldCount);
        // Showing the dialog does not wait for the answer, so the callback holds the item by
        // shared pointer and the item outlives any change to the list. The screen is captured as a
        // plain pointer and has to exist until the question is answered.
        DialogManager::ShowDialog(
            nullptr, std::make_shared<MessageDialog>(TextTable::Get("Common.Warning"), text, TextTable::Get("Common.Yes"),
                                                     TextTable::Get("Common.No"),
                                                     [this, item](MessageDialogButton button)
                                                     {
                                                         // Button1 is the Yes button; any other result leaves
                                                         // the item alone.
                                                         if (button != MessageDialogButton::Button1)
                                                             return;
                                                         ExternalContentManager::DeleteItem(
                                                             static_cast<ExternalContentType>(item->Type), item->Name);
                                                         // Drops the deleted item from the list by rebuilding
                                                         // it from the managers.
                                                         Refresh();
                                                     }));
    }

    void InstalledContentScreen::ChooseFilter()
    {
        std::vector<ListItem> items;
        // The rows carry the filter values themselves, with 0 first so that the choice of all
        // kinds leads the list.
        for (std::int32_t value : {0, TexturePackType, SkinType, DesignPackType})
            items.emplace_back(value);
        DialogManager::ShowDialog(
            nullptr, ListSelectionDialog::WithText(
                         TextTable::Get("InstalledContent.FilterTitle"), items, FilterItemSize,
                         [](const ListItem& item)
                         {
                             // Labelling tolerates an entry that is not a number by showing an
                             // empty text, whereas choosing one throws further down.
                             const std::int32_t* value = item.As<std::int32_t>();
                             return value ? FilterName(*value) : std::string();
                         },
                         [this](const ListItem& item)
                         {
                             const std::int32_t* value = item.As<std::int32_t>();
                             if (!value)
                                 throw Engine::InvalidCastException("A filter item is not a number.");
                             // Picking the filter already in force does nothing, which spares the
                             // reading of the worlds and packs.
                             if (*value == filter)
                                 return;
                             filter = *value;
                             Refresh();
                         }));
    }

    std::shared_ptr<WidgetBase> InstalledContentScreen::CreateItemWidget(const ListItem& listItem)
    {
        std::shared_ptr<InstalledContentItem> item = ItemOf(listItem);
        LabelWidget* name = nullptr;
        LabelWidget* details = nullptr;
        std::shared_ptr<WidgetBase> widget;
        // Texture packs and skins share this path because both show a picture and its size; the
        // flag below only picks the layout, the cache and the format text.
        if (item->Type == TexturePackType || item->Type == SkinType)
        {
            bool pack = item->Type == TexturePackType;
            widget = LoadItem(this, pack ? TexturePackItemLayoutName : SkinItemLayoutName, name, details);
            auto* image = FindChild<ImageWidget>(widget->AsContainer()->Children(), "Image");
            const std::shared_ptr<Engine::Texture>& texture =
                pack ? textureCache.GetTexture(item->Name) : skinCache.GetTexture(item->Name);
            // Textures are compared by pointer, and a new Subtexture is made only when the image
            // has none or shows a different texture.
            if (!image->Subtexture() || image->Subtexture()->Texture != texture)
                image->Subtexture(std::make_shared<Subtexture>(texture));
            // A missing texture is shown as 0 by 0 instead of being dereferenced.
            int width = texture ? texture->Width() : 0;
            int height = texture ? texture->Height() : 0;
            details->Text(Engine::TextFormat::Format(
                              TextTable::Get(pack ? "InstalledContent.PackSize" : "InstalledContent.SkinSize"), width,
                              height) +
                          CommonSuffix(*item));
        }
        else if (item->Type == DesignPackType)
        {
            widget = LoadItem(this, DesignPackItemLayoutName, name, details);
            // Only the returned number of design sets is used here. The call is made for every
            // design pack widget created, so its cost is paid per row shown.
            auto sets = DesignPackManager::LoadPackByName(nullptr, item->Name);
            std::string text = Engine::TextFormat::Format(
                TextTable::Get(sets == 1 ? "InstalledContent.DesignSets.One" : "InstalledContent.DesignSets"), sets);
            // The date is added here rather than through CommonSuffix, which would also add the
            // worlds; design packs have no world count to tell.
            if (!item->Name.empty())
                text += Engine::TextFormat::Format(TextTable::Get("InstalledContent.DateFormat"),
                                                   FormatLocalTime(item->FileDate));
            details->Text(text);
        }
        else
            throw Engine::InvalidOperationException("The installed content list shows only packs and skins.");
        // Both branches above have set this label through LoadItem, and an unknown kind has
        // thrown, so the pointer is not null here.
        name->Text(item->DisplayName);
        return widget;
    }
} // namespace Game
