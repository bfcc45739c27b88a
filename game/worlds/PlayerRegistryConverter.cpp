/*
 * Rewrites a loaded world file in place so that one player's data becomes the first entry of a
 * list of players. The game information is read first, because the player class found there goes
 * into the record built next; statistics and entities follow. Nodes are moved within the same
 * document rather than copied, so handles gathered earlier stay valid while the tree is
 * rearranged.
 */
#include "game/worlds/PlayerRegistryConverter.h"

#include <string>
#include <vector>

#include "entity/EntityNames.h"
#include "entity/XmlHelpers.h"
#include "game/subsystems/world/PlayerData.h"
#include "game/subsystems/world/PlayerRegistrySubsystem.h"
#include "game/worlds/WorldFile.h"
#include "game/worlds/WorldFormatNames.h"
#include "game/worlds/WorldSettings.h"

namespace Game
{
    // The renamed player tree and the list nested in it take their names from separate constants;
    // the build stops if the two ever differ.
    static_assert(std::string_view(WorldFile::PlayersName) == WorldFile::PlayersListKey);

    namespace
    {
        using Entities::Names::NameAttribute;
        using Entities::Names::ValueAttribute;
        using Names = WorldFormatNames;

        void SetText(pugi::xml_node element, const char* attribute, const char* text)
        {
            Entities::XmlHelpers::SetAttributeText(element, attribute, text);
        }

        pugi::xml_node NewTree(pugi::xml_node parent, const char* name)
        {
            pugi::xml_node tree = parent.append_child(Entities::Names::ValuesElement);
            tree.append_attribute(NameAttribute).set_value(name);
            return tree;
        }

        // The value elements of that name below the element, without recursion.
        struct ValueCollector : pugi::xml_tree_walker
        {
            // Has to be set before the traversal. Only the pointer is kept, so the text must
            // outlive the walk.
            const char* Name = nullptr;
            // Matches are only gathered during the walk; removing the node the walker stands on
            // would cut off its way to the next one.
            std::vector<pugi::xml_node> Found;
            bool for_each(pugi::xml_node& node) override
            {
                if (node.type() == pugi::node_element &&
                    std::string_view(node.name()) == Entities::Names::ValueElement &&
                    FormatStepConverter::HasName(node, Name))
                    Found.push_back(node);
                // Returning false would end the whole traversal, not just skip this node.
                return true;
            }
        };
    } // namespace

    void PlayerRegistryConverter::ConvertValues(pugi::xml_node root)
    {
        pugi::xml_node subsystems = SubsystemsSection(root);

        // The game information: the terrain mode text, and the player class it kept.
        std::string playerClass;
        for (pugi::xml_node tree : TreesNamed(subsystems, WorldFile::GameInfoName))
        {
            // Only the exact text "Flat" is replaced, by "FlatContinent"; other modes stay as they
            // are.
            for (pugi::xml_node value : ValuesNamed(tree, WorldSettings::Keys::TerrainGenerationMode))
                if (std::string_view(value.attribute(ValueAttribute).as_string()) == Names::OldTerrainModeText)
                    SetText(value, ValueAttribute, Names::NewTerrainModeText);
            // If several trees hold a class, the last such tree decides, and within a tree the
            // first value does.
            std::vector<pugi::xml_node> classes = ValuesNamed(tree, PlayerData::PlayerClassKey);
            if (!classes.empty())
                playerClass = classes.front().attribute(ValueAttribute).as_string();
        }
        // A missing class and an empty one both end up as "0", so the record is written with a
        // class text in either case.
        if (playerClass.empty())
            playerClass = std::string(Names::DefaultPlayerClassText);

        // The player tree becomes the registry holding one record with all its old values.
        for (pugi::xml_node player : TreesNamed(subsystems, Names::OldPlayerTreeName))
        {
            SetText(player, NameAttribute, WorldFile::PlayersName);
            // The old children are listed before the new list is appended. Otherwise the list
            // would be among the nodes to move, and moving a node during the sibling loop would
            // lead the loop into the record.
            std::vector<pugi::xml_node> children;
            for (pugi::xml_node child : player.children())
                if (child.type() == pugi::node_element)
                    children.push_back(child);
            // Once the old values have moved into the record, the list is the tree's only child.
            pugi::xml_node list = NewTree(player, WorldFile::PlayersListKey);
            pugi::xml_node record = NewTree(list, Names::FirstPlayerRecordKey);
            // Moving in list order keeps the values in their old sequence, now at Players,
            // Players, 1.
            for (pugi::xml_node child : children)
                record.append_move(child);
            AppendValue(record, PlayerData::PlayerClassKey, Names::PlayerClassTypeText, playerClass.c_str());
            // The index goes on the outer tree, beside the list. It is 2 because the record just
            // built holds key 1.
            AppendValue(player, PlayerRegistrySubsystem::NextPlayerIndexKey, Names::IntegerTypeText,
                        Names::NextPlayerIndexText);
        }

        // Statistics nest under the per-player key as the first player's.
        for (pugi::xml_node statistics : TreesNamed(subsystems, Names::OldStatisticsTreeName))
        {
            // The inner tree has the same name as the outer one. Without an inner tree there is
            // nothing to nest, and the outer tree stays unchanged.
            std::vector<pugi::xml_node> nested = TreesNamed(statistics, Names::OldStatisticsTreeName);
            if (nested.empty())
                continue;
            pugi::xml_node perPlayer = NewTree(statistics, Names::StatisticsKey);
            // Statistics/Statistics becomes Statistics/PlayerStatistics/1; only the first inner
            // tree is moved.
            SetText(nested.front(), NameAttribute, Names::FirstPlayerRecordKey);
            perPlayer.append_move(nested.front());
        }

        pugi::xml_node entities = EntitiesSection(root);
        const std::string_view prefix = Names::OldPlayerTreeName;
        for (pugi::xml_node entity : entities.children())
        {
            if (entity.type() != pugi::node_element)
                continue;
            // This is a prefix test, so an entity named "Player" matches and so does a longer name
            // that begins with it. A missing name reads as empty text and does not match.
            if (std::string_view(entity.attribute(NameAttribute).as_string()).starts_with(prefix))
            {
                SetText(entity, Entities::Names::IdAttribute, Names::PlayerTemplateId);
                SetText(entity, NameAttribute, Names::PlayerTemplateName);
            }
        }
        for (pugi::xml_node entity : entities.children())
        {
            // This pass covers all entities, not just players, and uses a fresh collector for
            // each.
            ValueCollector removed;
            removed.Name = Names::RemovedValueName;
            entity.traverse(removed);
            // A match may sit at any depth below the entity, so it is removed through its own
            // parent.
            for (pugi::xml_node value : removed.Found)
                value.parent().remove_child(value);
        }
    }
} // namespace Game
