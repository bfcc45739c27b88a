#pragma once

#include "game/shell/content/TexturePackCache.h"
#include "game/ui/panels/CanvasWidget.h"

#include <memory>

namespace Game
{
    class ButtonWidget;
    class LabelWidget;
    class PlayerData;
    class PlayerModelWidget;

    // One player in the player list: the figure, the name, three lines of details (class, devices,
    // age in game days) and an edit button that opens the player screen for the player. Refreshed
    // from the player's record every frame, so edits made elsewhere show at once.
    class PlayerItemWidget : public CanvasWidget
    {
    public:
        static constexpr const char* LayoutName = "Widgets/PlayerItem";
        // Game seconds in one game day.
        static constexpr double DayLength = 1200.0;

        PlayerItemWidget(std::shared_ptr<PlayerData> player, SkinTextureCache* skinCache);

        const std::shared_ptr<PlayerData>& Player() const { return player; }
        LabelWidget& NameLabel() const { return *nameLabel; }
        LabelWidget& DetailsLabel() const { return *detailsLabel; }
        ButtonWidget& EditButton() const { return *editButton; }

        void Update() override;

    private:
        std::shared_ptr<PlayerData> player;
        PlayerModelWidget* playerModel;
        LabelWidget* nameLabel;
        LabelWidget* detailsLabel;
        ButtonWidget* editButton;
    };
} // namespace Game
