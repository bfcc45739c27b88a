/*
 * Replaces one text in the value attributes of an element and everything below it, whatever the
 * elements are called. The conversion step only forwards to the static ReplaceValueTexts, which
 * also works on a single part of a document.
 */
#include "game/worlds/ValueTextReplaceConverter.h"

#include <string_view>

#include "entity/EntityNames.h"
#include "game/worlds/WorldFormatNames.h"

namespace Game
{
    void ValueTextReplaceConverter::ConvertValues(pugi::xml_node root)
    {
        ReplaceValueTexts(root);
    }

    namespace
    {
        void ReplaceIn(pugi::xml_node element)
        {
            // The whole text has to match: "Unlimited" becomes "Creative", but a longer text
            // containing that word stays. Attributes are neither added nor removed, so the loop is
            // not disturbed.
            for (pugi::xml_attribute attribute : element.attributes())
                if (std::string_view(attribute.name()) == Entities::Names::ValueAttribute &&
                    std::string_view(attribute.value()) == WorldFormatNames::OldValueText)
                    attribute.set_value(WorldFormatNames::NewValueText);
        }

        // The elements below the root in document order, without recursion: a world file from
        // elsewhere may nest deeply.
        struct Replacer : pugi::xml_tree_walker
        {
            bool for_each(pugi::xml_node& node) override
            {
                if (node.type() == pugi::node_element)
                    ReplaceIn(node);
                return true;
            }
        };
    } // namespace

    void ValueTextReplaceConverter::ReplaceValueTexts(pugi::xml_node element)
    {
        // The traversal begins with the element's children, so the element itself has to be
        // handled separately.
        ReplaceIn(element);
        Replacer replacer;
        element.traverse(replacer);
    }
} // namespace Game
