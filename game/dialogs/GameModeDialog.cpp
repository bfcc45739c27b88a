/*
 * Offers game modes in a selection list: Modes gives the choice and order, Items wraps the modes
 * as list items, CreateItem builds a row from a layout and the text table, and the picked item is
 * unwrapped for the caller's completion.
 */
#include "game/dialogs/GameModeDialog.h"

#include "engine/media/ContentCache.h"
#include "game/common/EnumHelpers.h"
#include "game/shell/TextTable.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/worlds/WorldSettings.h"

#include <pugixml.hpp>

namespace Game
{
    namespace
    {
        std::vector<ListItem> Items(bool includeAll)
        {
            std::vector<ListItem> items;
            for (GameMode mode : GameModeDialog::Modes(includeAll))
                items.emplace_back(mode);
            return items;
        }

        std::shared_ptr<WidgetBase> CreateItem(const ListItem& item)
        {
            const GameMode* mode = item.As<GameMode>();
            if (!mode)
                throw Engine::InvalidCastException("A game mode item is not a game mode.");
            std::shared_ptr<WidgetBase> widget =
                WidgetBase::LoadWidget(nullptr, Engine::ContentCache::GetXml(GameModeDialog::ItemLayoutName), nullptr);
            ContainerWidget* container = widget->AsContainer();
            if (!container)
                throw Engine::InvalidCastException("The game mode item layout is not a container.");
            // The mode's name is part of the text keys: Creative looks up GameMode.Creative and
            // GameMode.Creative.Description. A new mode needs both texts.
            std::string name = EnumHelpers::GetName(*mode);
            FindChild<LabelWidget>(container->Children(), "Name")->Text(TextTable::Get("GameMode." + name));
            FindChild<LabelWidget>(container->Children(), "Description")
                ->Text(TextTable::Get("GameMode." + name + ".Description"));
            return widget;
        }
    } // namespace

    // The order here is the order of the rows. Checkpoint comes last, and only on request.
    std::vector<GameMode> GameModeDialog::Modes(bool includeAll)
    {
        std::vector<GameMode> modes = {GameMode::Creative, GameMode::Gentle, GameMode::Normal, GameMode::Hard,
                                       GameMode::Harsh};
        if (includeAll)
            modes.push_back(GameMode::Checkpoint);
        return modes;
    }

    GameModeDialog::GameModeDialog(const std::string& title, bool includeAll, std::function<void(GameMode)> completion)
        : ListSelectionDialog(title, Items(includeAll), 140.0f, &CreateItem,
                              [completion = std::move(completion)](const ListItem& item)
                              {
                                  if (const GameMode* mode = item.As<GameMode>(); mode && completion)
                                      completion(*mode);
                              })
    {
        // Replaces the frame size from the layout. Five rows of 140 need 700, so a limit of 420
        // gives two and a half rows: 350 plus the list's margins, as long as those come to 70 or
        // less.
        ContentSize(Engine::Vector2(750.0f, 420.0f));
    }
} // namespace Game
