#pragma once

#include "engine/math/Vector3.h"
#include "game/components/creatures/LootComponent.h"
#include "game/screens/Screen.h"
#include "game/ui/panels/ListItem.h"

#include <memory>
#include <string>
#include <vector>

namespace Entities
{
    class ValueTree;
}

namespace Game
{
    class ListPanelWidget;
    class ModelWidget;

    // What the creature screens show of one creature or player template.
    class CreatureEntry
    {
    public:
        std::string TemplateName;
        std::string DisplayName;
        std::string Description;
        std::string ModelName;
        std::string TextureName;
        std::vector<Game::Loot> Loot;
        // The list's order: the creature's category (hunters, land creatures, swimmers); -1 for players.
        int Order = -1;
        // The body's mass (kg).
        float BodyValue = 0.0f;
        // How much a blow takes of its health (toughness), and how hard it strikes (0: it does not).
        float FirstStatistic = 0.0f;
        float SecondStatistic = 0.0f;
        // The fastest of walking, flying and swimming (m/s), and the height of a jump (m).
        float TopSpeed = 0.0f;
        float JumpHeight = 0.0f;
        // It hunts; it lays eggs; it flies.
        bool HasFirstMarker = false;
        bool HasSecondMarker = false;
        bool CreatureFlag = false;

        // The entry of a template, or null when the template is neither a creature nor a player with
        // a name, a model, a body, a health and a body motion.
        static std::shared_ptr<const CreatureEntry> FromTemplate(const Entities::ValueTree& values);
    };

    // Every creature and player of the template database, each with a small view of its model, its
    // name and its description, players first; a tap opens the details of one, which step through
    // the whole list. Back returns where the list was opened from.
    class CreatureListScreen : public Screen
    {
    public:
        static constexpr const char* LayoutName = "Screens/CreatureListScreen";
        static constexpr const char* ItemLayoutName = "Screens/CreatureListItem";
        static constexpr const char* CreatureDetailsScreenName = "CreatureDetails";

        CreatureListScreen();

        void Enter(const ScreenParameters& parameters) override;
        void Update() override;

        ListPanelWidget& CreaturesList() const { return *creaturesList; }
        Screen* ReturnScreen() const { return returnScreen; }

        // The entries of the loaded template database, ordered by Order (equal orders keep the
        // database's order).
        static std::vector<std::shared_ptr<const CreatureEntry>> BuildEntries();
        // Frames the entry's model in the view: seen from the facing direction, turning when spin is
        // set, and widened for a wide creature when widen is set.
        static void SetupCreatureModel(const CreatureEntry& entry, ModelWidget& view, bool spin, bool widen,
                                       const Engine::Vector3& facing);

    private:
        void Populate();
        std::shared_ptr<WidgetBase> CreateItem(const ListItem& item);
        std::vector<ListItem> AllItems() const;

        ListPanelWidget* creaturesList;
        Screen* returnScreen = nullptr;
        bool populated = false;
    };
} // namespace Game
