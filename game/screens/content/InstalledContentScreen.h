#pragma once

#include "game/screens/Screen.h"
#include "game/shell/content/TexturePackCache.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Game
{
    class ButtonWidget;
    class LabelWidget;
    class ListItem;
    class ListPanelWidget;

    // One item of the installed content list.
    class InstalledContentItem
    {
    public:
        // As its manager knows it; empty for the default texture pack.
        std::string Name;
        std::string DisplayName;
        // 3 texture pack, 4 skin, 5 design pack (the values of ExternalContentType).
        std::int32_t Type = 0;
        // Built into the game: neither deleted nor uploaded.
        bool IsBuiltIn = false;
        std::chrono::system_clock::time_point FileDate;
        // Stored worlds that use the item; always 0 for design packs.
        std::int32_t WorldCount = 0;
    };

    // The content installed on this device: block texture packs, skins and design packs, built-in
    // items first, each with a line of details (picture size, date, the worlds that use it). The
    // player deletes (after a question) or uploads the selected item and filters the list by kind.
    // Back returns to the screen that was current before.
    class InstalledContentScreen : public Screen
    {
    public:
        static constexpr const char* LayoutName = "Screens/InstalledContentScreen";
        static constexpr const char* TexturePackItemLayoutName = "Screens/InstalledTexturePackItem";
        static constexpr const char* SkinItemLayoutName = "Screens/InstalledSkinItem";
        static constexpr const char* DesignPackItemLayoutName = "Screens/InstalledDesignPackItem";
        static constexpr float FilterItemSize = 60.0f;

        InstalledContentScreen();

        ListPanelWidget& ContentList() const { return *contentList; }
        ButtonWidget& DeleteButton() const { return *deleteButton; }
        ButtonWidget& UploadButton() const { return *uploadButton; }
        ButtonWidget& FilterButton() const { return *filterButton; }
        LabelWidget& FilterLabel() const { return *filterLabel; }
        // 0 every kind, else 3, 4 or 5.
        std::int32_t Filter() const { return filter; }
        // How many times the list was built (tests).
        int RefreshCount() const { return refreshCount; }

        // The name of a filter value: the all-kinds text for 0, else the kind's name.
        static std::string FilterName(std::int32_t filter);

        void Enter(const ScreenParameters& parameters) override;
        void Leave() override;
        void Update() override;
        // Reads the installed items of the filter's kinds again and fills the list.
        void Refresh();
        std::shared_ptr<WidgetBase> CreateItemWidget(const ListItem& item);

    private:
        std::shared_ptr<InstalledContentItem> Selected() const;
        void AskDelete(const std::shared_ptr<InstalledContentItem>& item);
        void ChooseFilter();

        TexturePackCache textureCache;
        SkinTextureCache skinCache;
        ListPanelWidget* contentList;
        ButtonWidget* deleteButton;
        ButtonWidget* uploadButton;
        ButtonWidget* filterButton;
        LabelWidget* filterLabel;
        std::int32_t filter = 0;
        int refreshCount = 0;
    };
} // namespace Game
