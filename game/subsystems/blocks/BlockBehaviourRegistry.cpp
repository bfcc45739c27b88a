/*
 * Builds the table that tells which handlers serve each content. Load resolves the names written
 * in the block types, then lets each handler add itself to the contents it claims. The block
 * registry must be filled by then, because its size fixes the table's size and its indexes are the
 * contents.
 */
#include "game/subsystems/blocks/BlockBehaviourRegistry.h"

#include <map>
#include <string_view>

#include "engine/core/Exceptions.h"
#include "entity/EntityContainer.h"
#include "game/blocks/BlockRegistry.h"
#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"

namespace Game
{
    namespace
    {
        // The result is a view into the given text, so it lives no longer than that text.
        std::string_view Trim(std::string_view text)
        {
            constexpr std::string_view blanks = " \t\r\n";
            std::size_t first = text.find_first_not_of(blanks);
            if (first == std::string_view::npos)
                return {};
            std::size_t last = text.find_last_not_of(blanks);
            return text.substr(first, last - first + 1);
        }
    }

    void BlockBehaviourRegistry::Load(Entities::ValueTree& values)
    {
        Entities::Subsystem::Load(values);
        auto blocks = BlockRegistry::GetBlocks();
        // Filled locally and moved into place at the end, so an error on the way leaves the
        // published table as it was.
        std::vector<std::vector<BlockBehaviourSubsystem*>> lists(blocks.size());
        for (std::size_t i = 0; i < blocks.size(); ++i)
        {
            std::string_view names = blocks[i]->BehaviourNames;
            while (!names.empty())
            {
                // Without a comma, substr takes all that is left and the loop ends after this
                // part. "A, ,B" yields A and B, the blank part being skipped.
                std::size_t comma = names.find(',');
                std::string_view part = Trim(names.substr(0, comma));
                names = comma == std::string_view::npos ? std::string_view() : names.substr(comma + 1);
                if (part.empty())
                    continue;
                lists[i].push_back(Container()->FindSubsystem<BlockBehaviourSubsystem>(part, true));
            }
        }
        allBlockBehaviors.clear();
        for (BlockBehaviourSubsystem* handler : Container()->FindSubsystems<BlockBehaviourSubsystem>())
        {
            allBlockBehaviors.push_back(handler);
            for (int content : handler->HandledBlocks())
            {
                if (content < 0 || static_cast<std::size_t>(content) >= lists.size())
                    throw Engine::KeyNotFoundException("A block handler names a content that is not a block.");
                // Entries are not merged: a handler that a block names and that also claims the
                // content stands in the list twice.
                lists[static_cast<std::size_t>(content)].push_back(handler);
            }
        }
        BlockBehaviorsByContent = std::move(lists);
    }

    const std::vector<BlockBehaviourSubsystem*>& BlockBehaviourRegistry::GetBlockBehaviors(int content) const
    {
        // Unlike HandlersOf, which answers with an empty list, this throws. With 300 blocks,
        // contents 0 to 299 pass.
        if (content < 0 || static_cast<std::size_t>(content) >= BlockBehaviorsByContent.size())
            throw Engine::IndexOutOfRangeException("The content is outside the block table.");
        return BlockBehaviorsByContent[static_cast<std::size_t>(content)];
    }
}
