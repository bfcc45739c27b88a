#pragma once

#include "game/screens/Screen.h"

#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Game
{
    class ListItem;
    class ListPanelWidget;
    class WorldInfo;

    // The stored worlds, newest first, with a line of totals. Every visit re-reads the worlds on a
    // background task under a busy dialog and refills the list, keeping the world that was selected;
    // but a world that came in since the last visit (a copy, a download) takes over the selection, so
    // that it is not left on the older world beside it.
    // A tap selects a world and a second tap on it plays it; the buttons start a new world, open the
    // selected world's properties or play it.
    class WorldListScreen : public Screen
    {
    public:
        static constexpr const char* LayoutName = "Screens/WorldListScreen";
        static constexpr const char* ItemLayoutName = "Screens/WorldListItem";

        WorldListScreen();
        ~WorldListScreen() override;

        ListPanelWidget& WorldsList() const { return *worldsList; }
        // Bytes of the listed worlds, from the last refresh.
        std::int64_t TotalSize() const { return totalSize; }
        // A refresh is running.
        bool IsRefreshing() const { return refreshing; }

        void Enter(const ScreenParameters& parameters) override;
        void Update() override;

        // Goes to the world loading screen with the world.
        void Play(const std::shared_ptr<WorldInfo>& world);
        // The widget of one world in the list.
        std::shared_ptr<WidgetBase> CreateItemWidget(const ListItem& item);

    private:
        void OnItemClicked(const ListItem& item);
        void StartRefresh();
        void Fill(const std::vector<std::shared_ptr<WorldInfo>>& worlds, bool hadSelection,
                  const std::string& selectedDirectory);

        ListPanelWidget* worldsList;
        std::int64_t totalSize = 0;
        std::future<void> refresh;
        std::uint64_t refreshGeneration = 0;
        bool refreshing = false;
        // The folders of the worlds of the last fill; none before the first.
        std::optional<std::vector<std::string>> listedDirectories;
    };
} // namespace Game
