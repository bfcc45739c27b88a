#include "game/shell/ProgressStatus.h"

#include <algorithm>
#include <mutex>

namespace Game
{
    namespace
    {
        struct State
        {
            std::mutex lock;
            std::string message;
            float progress = 0.0f;
        };

        State& Get()
        {
            static State state;
            return state;
        }
    }

    std::string ProgressStatus::Message()
    {
        State& state = Get();
        std::lock_guard guard(state.lock);
        return state.message;
    }

    float ProgressStatus::Progress()
    {
        State& state = Get();
        std::lock_guard guard(state.lock);
        return state.progress;
    }

    void ProgressStatus::Set(const std::string& message, float progress)
    {
        State& state = Get();
        std::lock_guard guard(state.lock);
        state.message = message;
        state.progress = std::clamp(progress, 0.0f, 1.0f);
    }
} // namespace Game
