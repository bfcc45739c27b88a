#pragma once

#include "entity/Component.h"

namespace Game
{
    // The component of a player's entity that holds the inventory in use and its active slot. For now
    // only whether what the player holds hides the view of the world; the inventory comes with the
    // player.
    class ActiveSlotComponent : public Entities::Component
    {
    public:
        // While true the player's view of the world is not drawn.
        bool BlocksView() const { return blocksView; }
        void BlocksView(bool value) { blocksView = value; }

    private:
        bool blocksView = false;
    };
} // namespace Game
