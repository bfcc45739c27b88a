/*
 * Starts with both texts empty and clamps progress, so 1.3 is stored as 1.
 */
#include "game/dialogs/SpawnDialog.h"

#include <algorithm>

namespace Game
{
    SpawnDialog::SpawnDialog() : BusyDialog(std::string(), std::string()) {}

    void SpawnDialog::Progress(float value)
    {
        progress = std::clamp(value, 0.0f, 1.0f);
    }
} // namespace Game
