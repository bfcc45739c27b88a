/*
 * Looks up both directions of saved entity references; a miss gives 0 or null and adds no entry.
 */
#include "entity/EntityIdIndex.h"

namespace Entities
{
    int EntityIdIndex::FindId(const Entity* entity) const
    {
        if (!entity)
            return 0;
        auto it = map.find(entity);
        return it == map.end() ? 0 : it->second;
    }

    Entity* IdEntityIndex::FindEntity(int id) const
    {
        auto it = map.find(id);
        return it == map.end() ? nullptr : it->second;
    }
}
