#pragma once

#include "game/dialogs/ListSelectionDialog.h"

#include <functional>
#include <vector>

namespace Game
{
    enum class GameMode : int32_t;

    // Chooses a game mode: each mode shows its name and what it means. New worlds are offered five
    // modes; all six when the caller asks for them.
    class GameModeDialog : public ListSelectionDialog
    {
    public:
        static constexpr const char* ItemLayoutName = "Dialogs/GameModeItem";

        GameModeDialog(const std::string& title, bool includeAll, std::function<void(GameMode)> completion);

        // A new list of the modes offered.
        static std::vector<GameMode> Modes(bool includeAll);
    };
} // namespace Game
