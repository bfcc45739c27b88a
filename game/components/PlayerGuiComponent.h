#pragma once

#include "entity/Component.h"

namespace Game
{
    // A player's heads-up display. For now only whether the player's own dialog (the game menu) is
    // open over the player's view, which the game clock asks to pause the game; the display itself
    // and its dialogs come with the game's screens, and until then no dialog is ever open.
    class PlayerGuiComponent : public Entities::Component
    {
    public:
        virtual bool IsPlayerDialogShown() const { return false; }
    };
} // namespace Game
