/*
 * Stores an operation's progress text along with its fraction, held within 0..1 by Report.
 */
#include "game/shell/OperationProgress.h"

#include <algorithm>

namespace Game
{
    void OperationProgress::Report(std::optional<std::string> value, float newFraction)
    {
        text = std::move(value);
        fraction = std::clamp(newFraction, 0.0f, 1.0f);
    }
} // namespace Game
