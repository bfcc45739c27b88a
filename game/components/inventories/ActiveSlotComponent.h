#pragma once

#include "entity/Component.h"

namespace Game
{
    // Whether what a player holds hides the view of the world: the world view asks it of the player's
    // entity. The player's inventory and its active slot are the player inventory's own, and no
    // template gives a player this component, so in the game nothing held hides the view.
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
