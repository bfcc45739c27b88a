/*
 * Lists community items page by page and lets the player sort, filter, search, download and delete
 * them. Choices made in dialogs or the search box change the filter, sort order or search text and
 * then call RequestList, which answers from the cached pages or asks the service. Update copies
 * that state into the widgets, ties the progress dialog to the number of open list requests and
 * handles clicks. The list mixes two kinds of rows: shared entries, and a string row whose text is
 * the cursor of the next page. Callbacks that touch the screen reach it through a weak pointer, as
 * they may outlive it.
 */
#include "game/screens/content/CommunityContentScreen.h"

#include "engine/media/ContentCache.h"
#include "engine/platform/Dispatcher.h"
#include "engine/platform/TextFormat.h"
#include "engine/platform/Time.h"
#include "game/common/DataSizeFormat.h"
#include "game/dialogs/content/CommunityUserDialog.h"
#include "game/dialogs/DialogManager.h"
#include "game/dialogs/ListSelectionDialog.h"
#include "game/dialogs/MessageDialog.h"
#include "game/dialogs/ProgressDialog.h"
#include "game/online/CancellableProgress.h"
#include "game/online/CommunityContentClient.h"
#include "game/screens/ScreenManager.h"
#include "game/shell/content/CommunityUser.h"
#include "game/shell/SettingsManager.h"
#include "game/shell/TextTable.h"
#include "game/ui/WidgetInputState.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/ImageWidget.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/controls/LinkLabelWidget.h"
#include "game/ui/controls/StarRatingWidget.h"
#include "game/ui/controls/TextBoxWidget.h"
#include "game/ui/panels/ListPanelWidget.h"

#include <algorithm>
#include <array>
#include <pugixml.hpp>

namespace Game
{
    namespace
    {
        using CommunityEntryPointer = std::shared_ptr<CommunityEntry>;

        // Indexed by the numeric value of CommunitySortOrder, so the order here must match the
        // enum. The names also end the text keys and go into the query key: index 2 gives
        // "TopRated" and the text "Community.Sort.TopRated".
        constexpr std::array<const char*, 6> SortOrderNames{"Newest", "Oldest", "TopRated", "MostDownloaded", "Name",
                                                            "Size"};

        // Null for a row that holds no entry, such as the load-more row, which holds a string;
        // callers use this to tell the two kinds apart. The pointer is borrowed from the item's
        // shared pointer, so the item, or another owner of the entry, must outlive it.
        const CommunityEntry* CommunityEntryOf(const ListItem& item)
        {
            const auto* entry = item.As<CommunityEntryPointer>();
            return entry && *entry ? entry->get() : nullptr;
        }

        // The common error dialog; a transfer the player cancelled needs no word.
        void ShowCommunityError(const std::exception_ptr& error)
        {
            if (!error || IsCancellation(error))
                return;
            DialogManager::ShowDialog(nullptr, std::make_shared<MessageDialog>(TextTable::Get("Community.Error"),
                                                                               ExternalContentManager::ErrorText(error),
                                                                               TextTable::Get("Common.Ok"),
                                                                               std::string(), nullptr));
        }

        // Compares addresses only and never dereferences the argument.
        bool IsShown(const Dialog* dialog)
        {
            for (const auto& shown : DialogManager::Dialogs())
                if (shown.get() == dialog)
                    return true;
            return false;
        }

        // Empty when nobody is signed in, so a download can go ahead without an account.
        std::string UserId()
        {
            std::shared_ptr<CommunityUser> user = CommunityUser::Current();
            return user ? user->Id : std::string();
        }
    } // namespace

    // One progress dialog is built here and reused for the list requests; downloads and deletions
    // make their own. The shared pointer in self owns only a small cell with the screen's address:
    // callbacks keep a weak pointer to it, and once the screen is destroyed their lock fails.
    CommunityContentScreen::CommunityContentScreen()
        : requestDialog(std::make_shared<ProgressDialog>(TextTable::Get("Community.Loading"), false)),
          self(std::make_shared<CommunityContentScreen*>(this))
    {
        // The layout has to be loaded before the lookups below, which search the children it
        // creates.
        LoadContents(*this, this, Engine::ContentCache::GetXml(LayoutName));
        contentList = FindChild<ListPanelWidget>(Children(), "ContentList");
        sortOrderLabel = FindChild<LabelWidget>(Children(), "SortOrderLabel");
        sortOrderButton = FindChild<ButtonWidget>(Children(), "SortOrderButton");
        filterLabel = FindChild<LabelWidget>(Children(), "FilterLabel");
        filterButton = FindChild<ButtonWidget>(Children(), "FilterButton");
        searchBox = FindChild<TextBoxWidget>(Children(), "Search");
        searchHintLabel = FindChild<LabelWidget>(Children(), "SearchHintLabel");
        clearSearchLink = FindChild<LinkLabelWidget>(Children(), "ClearSearchLink");
        downloadButton = FindChild<ButtonWidget>(Children(), "DownloadButton");
        deleteButton = FindChild<ButtonWidget>(Children(), "DeleteButton");
        accountButton = FindChild<ButtonWidget>(Children(), "AccountButton");
        emptyLabel = FindChild<LabelWidget>(Children(), "EmptyLabel");
        contentList->ItemWidgetFactory([this](const ListItem& item) { return CreateItemWidget(item); });
        searchBox->TextChanged.Add([this](TextBoxWidget&) { OnSearchTextChanged(); });
        contentList->SelectionChanged.Add([this] { OnSelectionChanged(); });
    }

    // The clock for the cache expiry. Clock, when set, replaces the real time, so both the setting
    // and the testing of the expiry must go through here.
    double CommunityContentScreen::Now() const
    {
        return Clock ? Clock() : Engine::Time::RealTime();
    }

    // Drops the choices of the last visit. The search box is not touched: Update later writes the
    // empty search text into it, and OnSearchTextChanged then sees no difference and sends
    // nothing. The list may still come from the cache.
    void CommunityContentScreen::Enter(const ScreenParameters& /*parameters*/)
    {
        filter = std::string();
        sortOrder = CommunitySortOrder::Newest;
        searchText.clear();
        RequestList(std::string());
    }

    std::string CommunityContentScreen::SortOrderToText(CommunitySortOrder order)
    {
        auto index = static_cast<std::int32_t>(order);
        // Checked before the array is indexed, because an enum can carry a number that has no name
        // here.
        if (index < 0 || index >= static_cast<std::int32_t>(SortOrderNames.size()))
            throw Engine::ArgumentOutOfRangeException("There is no sort order " + std::to_string(index) + ".");
        return TextTable::Get(std::string("Community.Sort.") + SortOrderNames[static_cast<std::size_t>(index)]);
    }

    // A text filter has three forms: empty for no filter, an item address that starts with
    // AddressMarker, or otherwise a user id. QueryKey and FilterToText rely on this test to tell
    // the last two apart.
    bool CommunityContentScreen::IsAddressFilter(const std::string& text)
    {
        return text.starts_with(AddressMarker);
    }

    std::string CommunityContentScreen::FilterToText(const CommunityFilter& value)
    {
        if (const auto* kind = std::get_if<ExternalContentType>(&value))
            return ExternalContentManager::GetEntryTypeDescription(*kind);
        const std::string& text = std::get<std::string>(value);
        if (IsAddressFilter(text))
            return TextTable::Get("Community.Filter.ThisItem");
        if (text.empty())
            return TextTable::Get("Community.Filter.All");
        // What remains is a user id. The filter list offers only the id of the signed-in player,
        // hence the wording for the player's own items.
        return TextTable::Get("Community.Filter.Mine");
    }

    // Turns line breaks into LineBreakReplacement and then trims both ends. The result must not
    // contain a line feed, as QueryKey uses that character to divide its fields. Blanks inside the
    // text stay: "  oak house " becomes "oak house".
    std::string CommunityContentScreen::CleanSearchText(const std::string& text)
    {
        std::string result;
        for (std::size_t i = 0; i < text.size(); ++i)
        {
            if (text[i] == '\r' || text[i] == '\n')
            {
                // A CR LF pair is one break.
                if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                    ++i;
                result += LineBreakReplacement;
            }
            else
                result += text[i];
        }
        // Only these four characters are trimmed; bytes of multi-byte characters match none of
        // them and stay whole.
        auto space = [](char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; };
        std::size_t first = 0;
        while (first < result.size() && space(result[first]))
            ++first;
        // The bound at first handles a text of blanks only: for three spaces both positions end at
        // 3, and the substring is empty.
        std::size_t last = result.size();
        while (last > first && space(result[last - 1]))
            --last;
        return result.substr(first, last - first);
    }

    // Names a query for the cache and also carries its parameters to RequestList. A filter holds
    // one alternative, so at most one of user, address and type is filled. Empty fields keep their
    // separators: with no filter, mode or search, the key is five line feeds followed by "Newest",
    // which still splits into six parts.
    std::string CommunityContentScreen::QueryKey() const
    {
        // user, address, type, mode, search, sort
        const auto* text = std::get_if<std::string>(&filter);
        std::string user = text && !IsAddressFilter(*text) ? *text : std::string();
        std::string address = text && IsAddressFilter(*text) ? *text : std::string();
        const auto* kind = std::get_if<ExternalContentType>(&filter);
        std::string type = kind ? CommunityContentClient::KindName(*kind) : std::string();
        // The mode is part of the key so that a changed setting does not show pages fetched under
        // the former one. Values other than 1 and 2 send an empty mode.
        int modeValue = SettingsManager::CommunityContentMode();
        std::string mode = modeValue == 1 ? "Moderated" : modeValue == 2 ? "Open" : "";
        std::string sort = SortOrderNames[static_cast<std::size_t>(sortOrder)];
        return user + "\n" + address + "\n" + type + "\n" + mode + "\n" + searchText + "\n" + sort;
    }

    // An empty cursor asks for a new list, which the cache may answer; any other cursor asks for
    // the page that follows and adds it to the entries already listed. The filter, sort order and
    // search text must be set before the call, since the key is built from them.
    void CommunityContentScreen::RequestList(const std::string& cursor)
    {
        std::string key = QueryKey();
        // The pointer refers to a widget in a row that is about to be replaced. While it is null,
        // Update sees no load-more click, so the same page is not asked for again in the meantime.
        loadMoreLink = nullptr;
        // One expiry serves all cached queries, and 0.0 means that none may be used. Requests for
        // a further page skip the cache.
        if (cursor.empty() && cacheExpiry != 0.0 && Now() < cacheExpiry)
        {
            auto cached = resultCache.find(key);
            if (cached != resultCache.end())
            {
                // The cached rows include the pages loaded so far and the load-more row, if there
                // was one, so paging can go on from the cached list.
                contentList->ClearItems();
                contentList->AddItems(cached->second);
                answeredEmpty = cached->second.empty();
                contentList->ScrollPosition(0.0f);
                return;
            }
        }
        // The entries that stay in front of the next page. The load-more row is left out because
        // its cursor is used up by this request; the answer may bring a new one.
        std::vector<ListItem> kept;
        if (!cursor.empty())
            for (const ListItem& item : contentList->Items())
                if (CommunityEntryOf(item))
                    kept.push_back(item);
        // A cancelled list request leaves its progress cancelled: the next request gets a new one.
        if (pendingRequests == 0)
            requestDialog->Progress(std::make_shared<CancellableProgress>());
        // A count rather than a flag, because requests can overlap. It is raised before List is
        // called, so that the decrement in either callback has its match however early the answer
        // comes.
        ++pendingRequests;
        ++requestsSent;

        // The parameters, split again from the key: user, address, type, mode, search, sort.
        std::vector<std::string> parts;
        // Splits at each line feed and keeps empty parts, so the indexes used below stay fixed: 0
        // user, 1 address, 2 type, 3 mode, 4 search, 5 sort.
        for (std::size_t start = 0;;)
        {
            std::size_t end = key.find('\n', start);
            parts.push_back(key.substr(start, end == std::string::npos ? std::string::npos : end - start));
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
        std::weak_ptr<CommunityContentScreen*> weak = self;
        // List takes its arguments in another order than the key holds them, so check the indexes
        // when changing either. The key and the kept entries are captured by value: the answer is
        // stored under the query that was sent, even if the player has chosen another since.
        CommunityContentClient::List(
            cursor, parts[0], searchText, parts[2], parts[5], parts[3], parts[1], requestDialog->Progress(),
            [weak, key, kept](std::vector<CommunityEntry> entries, std::string next)
            {
                // The lock guards the cell with the address, not the screen itself.
                auto screen = weak.lock();
                if (!screen || !*screen)
                    return;
                CommunityContentScreen& s = **screen;
                --s.pendingRequests;
                s.loadMoreLink = nullptr;
                s.contentList->ClearItems();
                s.contentList->AddItems(kept);
                std::vector<ListItem> page;
                for (CommunityEntry& entry : entries)
                    page.emplace_back(std::make_shared<CommunityEntry>(std::move(entry)));
                s.contentList->AddItems(page);
                // Empty means that the whole list has nothing, not merely that a further page
                // brought nothing.
                s.answeredEmpty = kept.empty() && page.empty();
                // Only a new list goes back to the top; adding a page should not send the player
                // there.
                if (kept.empty())
                    s.contentList->ScrollPosition(0.0f);
                // The cursor itself becomes a row, which CreateItemWidget turns into the load-more
                // link. A page without entries gets no such row, even if a cursor came with it, so
                // paging ends there.
                if (!page.empty() && !next.empty())
                    s.contentList->AddItem(next);
                // The full list replaces what was stored for this query. With 20 entries kept, 20
                // new ones and a cursor, 41 rows are stored, and a later visit shows both pages at
                // once.
                std::vector<ListItem> all(s.contentList->Items().begin(), s.contentList->Items().end());
                s.resultCache[key] = std::move(all);
                // Renews the expiry for the other cached queries too.
                s.cacheExpiry = s.Now() + CacheSeconds;
            },
            [weak](const std::exception_ptr& error)
            {
                // The list stays as it was. The message does not depend on the screen, so it
                // appears even when the screen is gone.
                auto screen = weak.lock();
                if (screen && *screen)
                    --(*screen)->pendingRequests;
                ShowCommunityError(error);
            });
    }

    // Builds the widget for either kind of row: an entry gets its icon, texts and rating, and
    // anything else is treated as the load-more row. Both put the item in the widget's tag.
    std::shared_ptr<WidgetBase> CommunityContentScreen::CreateItemWidget(const ListItem& item)
    {
        if (const CommunityEntry* entry = CommunityEntryOf(item))
        {
            std::shared_ptr<WidgetBase> widget = LoadWidget(this, Engine::ContentCache::GetXml(EntryItemLayoutName), nullptr);
            auto* container = widget->AsContainer();
            if (!container)
                throw Engine::InvalidCastException("The community item layout is not a container.");
            auto* icon = FindChild<ImageWidget>(container->Children(), "Icon");
            std::shared_ptr<Subtexture> subtexture = ExternalContentManager::GetEntryTypeIcon(entry->Kind);
            if (icon->Subtexture() != subtexture)
                icon->Subtexture(subtexture);
            FindChild<LabelWidget>(container->Children(), "Name")->Text(entry->Name);
            FindChild<LabelWidget>(container->Children(), "Details")
                ->Text(Engine::TextFormat::Format(TextTable::Get("Community.Details"),
                                                  ExternalContentManager::GetEntryTypeDescription(entry->Kind),
                                                  FormatDataSize(entry->Size, 3)));
            auto* stars = FindChild<StarRatingWidget>(container->Children(), "Rating");
            stars->Rating(entry->Rating);
            // A rating of zero hides the stars instead of showing an empty row of them.
            stars->IsVisible(entry->Rating > 0.0f);
            FindChild<LabelWidget>(container->Children(), "Info")->Text(entry->UserText);
            // Update reads this tag back as a ListItem to find the entry behind each widget, so
            // its type must not change.
            widget->Tag(item);
            return widget;
        }
        std::shared_ptr<WidgetBase> widget =
            LoadWidget(this, Engine::ContentCache::GetXml(LoadMoreItemLayoutName), nullptr);
        auto* container = widget->AsContainer();
        if (!container)
            throw Engine::InvalidCastException("The load-more item layout is not a container.");
        // Remembered so that Update can poll the link for clicks; RequestList resets it when the
        // rows are to be replaced.
        loadMoreLink = FindChild<LinkLabelWidget>(container->Children(), "LoadMoreLink");
        // The tag must hold a std::string, the type Update casts to. Without a cursor it stays
        // empty, and a click then throws.
        if (const auto* cursor = item.As<std::string>())
            loadMoreLink->Tag(*cursor);
        else
            loadMoreLink->Tag(std::any());
        widget->Tag(item);
        return widget;
    }

    void CommunityContentScreen::OnSearchTextChanged()
    {
        // The box shows the cleaned text once it loses the focus, which changes its text again: the
        // same search is not asked for twice.
        std::string cleaned = CleanSearchText(searchBox->Text());
        // The cleaned texts are compared, so typing a blank after "oak" sends no request.
        if (cleaned == searchText)
            return;
        searchText = cleaned;
        RequestList(std::string());
    }

    // Only entries can stay selected. Picking the load-more row clears the selection; should that
    // raise the event again, the null item fails the test and the recursion ends.
    void CommunityContentScreen::OnSelectionChanged()
    {
        ListItem selected = contentList->SelectedItem();
        if (!selected.IsNull() && !CommunityEntryOf(selected))
            contentList->SelectedItem(ListItem());
    }

    // The new order has to be stored first, as RequestList reads it through QueryKey.
    void CommunityContentScreen::OnSortOrderSelected(CommunitySortOrder order)
    {
        sortOrder = order;
        RequestList(std::string());
    }

    void CommunityContentScreen::OnFilterSelected(const CommunityFilter& value)
    {
        filter = value;
        RequestList(std::string());
    }

    // Starts at once for an item that is not installed and otherwise asks whether to download it
    // again.
    void CommunityContentScreen::Download(const CommunityEntry& entry)
    {
        if (!CommunityContentClient::IsInstalled(entry.Address))
        {
            StartDownload(entry);
            return;
        }
        std::weak_ptr<CommunityContentScreen*> weak = self;
        // The entry is captured by value, because the list may be refilled while the question is
        // open.
        DialogManager::ShowDialog(
            nullptr, std::make_shared<MessageDialog>(
                         TextTable::Get("Community.AgainTitle"),
                         Engine::TextFormat::Format(TextTable::Get("Community.AgainText"), entry.Name),
                         TextTable::Get("Common.Yes"), TextTable::Get("Common.No"),
                         [weak, entry](MessageDialogButton button)
                         {
                             auto screen = weak.lock();
                             if (button == MessageDialogButton::Button1 && screen && *screen)
                                 (*screen)->StartDownload(entry);
                         }));
    }

    // Runs apart from the list requests and their count. The dialog supplies the progress object
    // for the transfer, and the callbacks share ownership of the dialog, so it can be hidden
    // whatever has become of the screen.
    void CommunityContentScreen::StartDownload(const CommunityEntry& entry)
    {
        auto dialog = std::make_shared<ProgressDialog>(
            Engine::TextFormat::Format(TextTable::Get("Community.Downloading"), entry.Name), false);
        DialogManager::ShowDialog(nullptr, dialog);
        // The outcome of the import arrives on its own thread: the dialogs change on the main one.
        CommunityContentClient::Download(
            entry.Address, entry.Name, entry.Kind, UserId(), dialog->Progress(),
            [dialog](const std::string& name)
            {
                Engine::Dispatcher::Dispatch(
                    [dialog, name]
                    {
                        // The progress dialog goes first, then the result is shown.
                        DialogManager::HideDialog(dialog.get());
                        ExternalContentManager::ShowInstalled(nullptr, TextTable::Get("Community.DownloadedTitle"), name);
                    });
            },
            [dialog](const std::exception_ptr& error)
            {
                Engine::Dispatcher::Dispatch(
                    [dialog, error]
                    {
                        DialogManager::HideDialog(dialog.get());
                        ShowCommunityError(error);
                    });
            });
    }

    // Asks first, then deletes under the id of the player who was signed in when the question
    // appeared. Does nothing when nobody is signed in.
    void CommunityContentScreen::Delete(const CommunityEntry& entry)
    {
        std::shared_ptr<CommunityUser> user = CommunityUser::Current();
        if (!user)
            return;
        // Copies for the callbacks, which run after the caller's reference to the entry may have
        // ended.
        std::string address = entry.Address, name = entry.Name, id = user->Id;
        std::weak_ptr<CommunityContentScreen*> weak = self;
        DialogManager::ShowDialog(
            nullptr,
            std::make_shared<MessageDialog>(
                TextTable::Get("Community.DeleteTitle"), TextTable::Get("Community.DeleteText"),
                TextTable::Get("Common.Yes"), TextTable::Get("Common.No"),
                [address, name, id, weak](MessageDialogButton button)
                {
                    if (button != MessageDialogButton::Button1)
                        return;
                    auto dialog = std::make_shared<ProgressDialog>(
                        Engine::TextFormat::Format(TextTable::Get("Community.Deleting"), name), false);
                    DialogManager::ShowDialog(nullptr, dialog);
                    CommunityContentClient::Delete(
                        address, id, dialog->Progress(),
                        [dialog, address, weak]
                        {
                            // What the service no longer has leaves the list, and the kept pages.
                            if (auto screen = weak.lock(); screen && *screen)
                                (*screen)->ForgetEntry(address);
                            DialogManager::HideDialog(dialog.get());
                            DialogManager::ShowDialog(
                                nullptr, std::make_shared<MessageDialog>(TextTable::Get("Community.DeletedTitle"),
                                                                         TextTable::Get("Community.DeletedText"),
                                                                         TextTable::Get("Common.Ok"), std::string(),
                                                                         nullptr));
                        },
                        [dialog](const std::exception_ptr& error)
                        {
                            DialogManager::HideDialog(dialog.get());
                            ShowCommunityError(error);
                        });
                }));
    }

    // Removes an item from the visible list and from the cached pages without a new request, so a
    // deleted item does not come back when a cached query is shown.
    void CommunityContentScreen::ForgetEntry(const std::string& address)
    {
        // False for a row without an entry, so load-more rows survive and paging still works.
        auto gone = [&](const ListItem& item)
        {
            const CommunityEntry* entry = CommunityEntryOf(item);
            return entry && entry->Address == address;
        };
        std::vector<ListItem> left;
        for (const ListItem& item : contentList->Items())
            if (!gone(item))
                left.push_back(item);
        // The list is refilled only if something was removed.
        if (left.size() != static_cast<std::size_t>(contentList->Items().Count()))
        {
            // Taken before the rows are cleared and put back afterwards, so the player stays at
            // the same place.
            float scroll = contentList->ScrollPosition();
            contentList->ClearItems();
            contentList->AddItems(left);
            contentList->ScrollPosition(scroll);
        }
        // Goes through all stored queries, since the same item can be listed under several
        // filters, searches and sort orders.
        for (auto& [key, items] : resultCache)
            items.erase(std::remove_if(items.begin(), items.end(), gone), items.end());
    }

    // Brings widgets and dialogs in line with the state first and handles input after that, so a
    // choice handled below reaches the labels on the next call.
    void CommunityContentScreen::Update()
    {
        // Items downloaded before, and still installed, are marked.
        for (const auto& child : contentList->Children())
            if (const auto* item = std::any_cast<ListItem>(&child->Tag()))
                if (const CommunityEntry* entry = CommunityEntryOf(*item))
                    if (auto* container = child->AsContainer())
                        if (auto* installed = FindChild<LabelWidget>(container->Children(), "Installed", false))
                            installed->IsVisible(CommunityContentClient::IsInstalled(entry->Address));
        // The local item must stay in scope as long as the pointer below is used, because that
        // pointer refers to the entry the item holds; Download and Delete receive it by reference.
        ListItem selectedItem = contentList->SelectedItem();
        const CommunityEntry* selected = CommunityEntryOf(selectedItem);
        std::shared_ptr<CommunityUser> user = CommunityUser::Current();
        downloadButton->IsEnabled(selected != nullptr);
        const auto* filterText = std::get_if<std::string>(&filter);
        // Deleting is offered only while the list is filtered by the player's own id. An entry
        // selected under another filter cannot be deleted, even if the player uploaded it.
        deleteButton->IsEnabled(user && selected && filterText && !filterText->empty() && *filterText == user->Id);

        sortOrderLabel->Text(SortOrderToText(sortOrder));
        filterLabel->Text(FilterToText(filter));
        // While the box has the focus its text belongs to the player; afterwards it shows the
        // cleaned search text.
        if (!searchBox->HasFocus())
            searchBox->Text(searchText);
        searchHintLabel->IsVisible(searchBox->Text().empty() && !searchBox->HasFocus());
        clearSearchLink->IsVisible(!searchBox->Text().empty() || !searchText.empty() || searchBox->HasFocus());

        // An answer with nothing says so: the player's own uploads are none yet, or nothing matches.
        emptyLabel->IsVisible(answeredEmpty && pendingRequests <= 0 && contentList->Items().Count() == 0);
        // The user test comes first, so the id is not read when nobody is signed in.
        emptyLabel->Text(TextTable::Get(user && filterText && *filterText == user->Id ? "Community.NoUploads"
                                                                                        : "Community.NothingListed"));
        // The dialog follows the count: it opens while requests are open and closes after the last
        // answer or error. Testing whether it is shown keeps the same dialog from being added
        // twice. A request served from the cache never raises the count and so opens nothing.
        bool shown = IsShown(requestDialog.get());
        if (pendingRequests > 0 && !shown)
            DialogManager::ShowDialog(nullptr, requestDialog);
        else if (pendingRequests <= 0 && shown)
            DialogManager::HideDialog(requestDialog.get());

        if (sortOrderButton->IsClicked())
        {
            std::vector<ListItem> items;
            // Each row carries the enum value itself, which both callbacks read back by that type.
            for (std::size_t i = 0; i < SortOrderNames.size(); ++i)
                items.emplace_back(static_cast<CommunitySortOrder>(i));
            std::weak_ptr<CommunityContentScreen*> weak = self;
            DialogManager::ShowDialog(
                nullptr, ListSelectionDialog::WithText(
                             TextTable::Get("Community.SortTitle"), items, 60.0f,
                             [](const ListItem& item) { return SortOrderToText(*item.As<CommunitySortOrder>()); },
                             [weak](const ListItem& item)
                             {
                                 auto screen = weak.lock();
                                 if (screen && *screen && item.As<CommunitySortOrder>())
                                     (*screen)->OnSortOrderSelected(*item.As<CommunitySortOrder>());
                             }));
        }
        if (filterButton->IsClicked())
        {
            // Each choice is wrapped in CommunityFilter, even plain strings, because the text
            // callback dereferences the item as that type. The empty string comes first and means
            // no filter.
            std::vector<ListItem> items{ListItem(CommunityFilter(std::string()))};
            for (ExternalContentType kind : {ExternalContentType::World, ExternalContentType::TexturePack,
                                             ExternalContentType::Skin, ExternalContentType::DesignPack})
                if (ExternalContentManager::IsTransferable(kind))
                    items.emplace_back(CommunityFilter(kind));
            // The player's own items can be chosen only when signed in, and the address of a
            // single item only when an entry is selected.
            if (user)
                items.emplace_back(CommunityFilter(user->Id));
            if (selected)
                items.emplace_back(CommunityFilter(selected->Address));
            std::weak_ptr<CommunityContentScreen*> weak = self;
            DialogManager::ShowDialog(
                nullptr, ListSelectionDialog::WithText(
                             TextTable::Get("Community.FilterTitle"), items, 60.0f,
                             [](const ListItem& item) { return FilterToText(*item.As<CommunityFilter>()); },
                             [weak](const ListItem& item)
                             {
                                 auto screen = weak.lock();
                                 if (screen && *screen && item.As<CommunityFilter>())
                                     (*screen)->OnFilterSelected(*item.As<CommunityFilter>());
                             }));
        }
        if (clearSearchLink->IsClicked())
        {
            // Cleared before the request so that the key has no search text; the box itself is
            // brought in line by the code above once it lacks the focus.
            searchText.clear();
            RequestList(std::string());
        }
        if (downloadButton->IsClicked() && selected)
            Download(*selected);
        if (deleteButton->IsClicked() && selected)
            Delete(*selected);
        if (accountButton->IsClicked())
            DialogManager::ShowDialog(nullptr, std::make_shared<CommunityUserDialog>());
        // Null while no load-more row has been built or a list request has just replaced it.
        if (loadMoreLink && loadMoreLink->IsClicked())
        {
            const auto* cursor = std::any_cast<std::string>(&loadMoreLink->Tag());
            if (!cursor)
                throw Engine::InvalidCastException("The load-more row has no cursor.");
            RequestList(*cursor);
        }
        WidgetInputState& input = Input();
        if (input.Back() || FindChild<ButtonWidget>(Children(), "TopBar.Back")->IsClicked())
            ScreenManager::SwitchScreen(ScreenManager::ContentMenuScreenName);

        // Forgetting the cached pages: once per hold near the top edge, without stalling the frame.
        if (input.Hold() && input.HoldTime() > ResetHoldSeconds && input.Hold()->Y < ResetHoldTop)
        {
            // Setting the expiry to zero leaves the visible list alone; the next request for a new
            // list goes to the service. The flag is lowered only when the hold ends, so moving
            // away from the edge and back within one hold does not trigger it again.
            if (!holdReset)
                cacheExpiry = 0.0;
            holdReset = true;
        }
        else if (!input.Hold())
            holdReset = false;
    }
} // namespace Game
