/*
 * Signals cancellation through a shared flag that Reset replaces, so tokens copied earlier keep
 * watching the flag they came from.
 */
#include "game/shell/CancellationHandle.h"

namespace Game
{
    void CancellationHandle::Reset()
    {
        source = std::make_shared<std::atomic<bool>>(false);
        token = CancellationToken(source);
    }

    void CancellationHandle::Cancel()
    {
        if (source)
            source->store(true, std::memory_order_relaxed);
        if (!Cancelled.IsEmpty())
            Cancelled.Raise();
    }
} // namespace Game
