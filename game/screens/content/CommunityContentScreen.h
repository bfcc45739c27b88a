#pragma once

#include "game/screens/Screen.h"
#include "game/shell/content/ExternalContentManager.h"
#include "game/ui/panels/ListItem.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace Game
{
    class ButtonWidget;
    class LabelWidget;
    class LinkLabelWidget;
    class ListPanelWidget;
    class ProgressDialog;
    class TextBoxWidget;
    struct CommunityEntry;

    // The order the community service lists its items in; the value names go to the service.
    enum class CommunitySortOrder : std::int32_t
    {
        Newest = 0,
        Oldest = 1,
        TopRated = 2,
        MostDownloaded = 3,
        Name = 4,
        Size = 5,
    };

    // What the list is narrowed to: a text (empty: everything; an item's address: that item; any
    // other text: the uploads of that user) or a kind of content.
    using CommunityFilter = std::variant<std::string, ExternalContentType>;

    // Browses what players share on the community service, a page at a time, with a load-more row at
    // the end while the service has more. The player sorts, filters by kind, by his own uploads or to
    // one item, searches by text, downloads the selected item, deletes one of his own uploads and
    // chooses who he acts as. The pages of a query are kept for two minutes: coming back to the same
    // query does not ask the service again. Holding a press near the top edge for two seconds forgets
    // them. Back returns to the content menu.
    class CommunityContentScreen : public Screen
    {
    public:
        static constexpr const char* LayoutName = "Screens/CommunityContentScreen";
        static constexpr const char* EntryItemLayoutName = "Screens/CommunityContentItem";
        static constexpr const char* LoadMoreItemLayoutName = "Screens/CommunityLoadMoreItem";
        // How long an answer keeps every cached query fresh, in seconds.
        static constexpr double CacheSeconds = 120.0;
        // A filter text that begins so is an item's address rather than a user id.
        static constexpr const char* AddressMarker = "http";
        // What a line break typed into the search box becomes.
        static constexpr const char* LineBreakReplacement = " ";
        // The cache reset gesture: a hold this long, this near the top edge (screen pixels).
        static constexpr float ResetHoldSeconds = 2.0f;
        static constexpr float ResetHoldTop = 20.0f;

        CommunityContentScreen();

        void Enter(const ScreenParameters& parameters) override;
        void Update() override;

        // Asks for the first page (an empty cursor), from the cache while it is fresh, or for the
        // page after the kept entries.
        void RequestList(const std::string& cursor);
        // Downloads and installs the entry; one installed already is downloaded again only when the
        // player says so, as another copy beside the first.
        void Download(const CommunityEntry& entry);
        void Delete(const CommunityEntry& entry);

        static std::string SortOrderToText(CommunitySortOrder order);
        static std::string FilterToText(const CommunityFilter& filter);
        static bool IsAddressFilter(const std::string& text);
        // The search text as it is sent: line breaks replaced, surrounding white space trimmed.
        static std::string CleanSearchText(const std::string& text);

        ListPanelWidget& ContentList() const { return *contentList; }
        LinkLabelWidget* LoadMoreLink() const { return loadMoreLink; }
        ButtonWidget& SortOrderButton() const { return *sortOrderButton; }
        ButtonWidget& FilterButton() const { return *filterButton; }
        TextBoxWidget& SearchBox() const { return *searchBox; }
        LinkLabelWidget& ClearSearchLink() const { return *clearSearchLink; }
        ButtonWidget& DownloadButton() const { return *downloadButton; }
        LabelWidget& EmptyLabel() const { return *emptyLabel; }
        ButtonWidget& DeleteButton() const { return *deleteButton; }
        ButtonWidget& AccountButton() const { return *accountButton; }
        const std::shared_ptr<ProgressDialog>& RequestDialog() const { return requestDialog; }

        const CommunityFilter& Filter() const { return filter; }
        const std::string& SearchText() const { return searchText; }
        CommunitySortOrder SortOrder() const { return sortOrder; }
        double CacheExpiry() const { return cacheExpiry; }
        int PendingRequests() const { return pendingRequests; }
        // List requests sent to the service since the screen was made.
        int RequestsSent() const { return requestsSent; }

        void OnSortOrderSelected(CommunitySortOrder order);
        void OnFilterSelected(const CommunityFilter& value);

        std::shared_ptr<WidgetBase> CreateItemWidget(const ListItem& item);

        // The seconds of real time the cache is timed by (tests fix it); Engine::Time::RealTime when
        // empty.
        static inline std::function<double()> Clock;

    private:
        void StartDownload(const CommunityEntry& entry);
        // Takes an item that the service no longer has out of the list and the kept pages.
        void ForgetEntry(const std::string& address);
        std::string QueryKey() const;
        void OnSearchTextChanged();
        void OnSelectionChanged();
        double Now() const;

        std::shared_ptr<ProgressDialog> requestDialog;
        std::map<std::string, std::vector<ListItem>> resultCache;
        ListPanelWidget* contentList;
        LinkLabelWidget* loadMoreLink = nullptr;
        LabelWidget* sortOrderLabel;
        ButtonWidget* sortOrderButton;
        LabelWidget* filterLabel;
        ButtonWidget* filterButton;
        TextBoxWidget* searchBox;
        LabelWidget* searchHintLabel;
        LinkLabelWidget* clearSearchLink;
        ButtonWidget* downloadButton;
        ButtonWidget* deleteButton;
        ButtonWidget* accountButton;
        // Says that a query answered with nothing, and what that means for the player's own uploads.
        LabelWidget* emptyLabel;
        CommunityFilter filter = std::string();
        std::string searchText;
        CommunitySortOrder sortOrder = CommunitySortOrder::Newest;
        double cacheExpiry = 0.0;
        int pendingRequests = 0;
        int requestsSent = 0;
        // The query shown was answered, with no entry.
        bool answeredEmpty = false;
        // The reset gesture acts once per hold.
        bool holdReset = false;
        // Answers for a screen that is gone are dropped.
        std::shared_ptr<CommunityContentScreen*> self;
    };
} // namespace Game
