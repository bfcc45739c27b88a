/*
 * Renames a tree nested inside the subsystem trees together with two of its values, changing only
 * name attributes and leaving contents and positions alone.
 */
#include "game/worlds/TreeRenameConverter.h"

#include "entity/EntityNames.h"
#include "entity/XmlHelpers.h"
#include "game/worlds/WorldFormatNames.h"

namespace Game
{
    void TreeRenameConverter::ConvertValues(pugi::xml_node root)
    {
        using Names = WorldFormatNames;
        auto rename = [](pugi::xml_node element, const char* name)
        { Entities::XmlHelpers::SetAttributeText(element, Entities::Names::NameAttribute, name); };
        // The search starts from each subsystem element, because the tree sits inside one rather
        // than directly in the section.
        for (pugi::xml_node subsystem : SubsystemsSection(root).children())
        {
            if (subsystem.type() != pugi::node_element)
                continue;
            for (pugi::xml_node tree : TreesNamed(subsystem, Names::OldVisitsTreeName))
            {
                // The handle stays valid after the rename, so the values can still be looked up
                // through it. "Point" becomes "Coords" and "Time" becomes "LastVisitedTime".
                rename(tree, Names::NewVisitsTreeName);
                for (pugi::xml_node value : ValuesNamed(tree, Names::OldVisitsValueName1))
                    rename(value, Names::NewVisitsValueName1);
                for (pugi::xml_node value : ValuesNamed(tree, Names::OldVisitsValueName2))
                    rename(value, Names::NewVisitsValueName2);
            }
        }
    }
} // namespace Game
