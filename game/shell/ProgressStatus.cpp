/*
 * Guards one message and one progress value with a mutex, so a worker can write while another
 * thread reads.
 */
#include "game/shell/ProgressStatus.h"

#include <algorithm>
#include <mutex>

namespace Game
{
    namespace
    {
        struct ProgressState
        {
            std::mutex lock;
            std::string message;
            float progress = 0.0f;
        };

        // Built on first use; C++ makes that initialization thread-safe.
        ProgressState& ProgressStateOf()
        {
            static ProgressState state;
            return state;
        }
    }

    // Returns a copy made under the lock, because a reference could be read while Set changes the
    // string.
    std::string ProgressStatus::Message()
    {
        ProgressState& state = ProgressStateOf();
        std::lock_guard guard(state.lock);
        return state.message;
    }

    float ProgressStatus::Progress()
    {
        ProgressState& state = ProgressStateOf();
        std::lock_guard guard(state.lock);
        return state.progress;
    }

    void ProgressStatus::Set(const std::string& message, float progress)
    {
        ProgressState& state = ProgressStateOf();
        std::lock_guard guard(state.lock);
        state.message = message;
        state.progress = std::clamp(progress, 0.0f, 1.0f);
    }
} // namespace Game
