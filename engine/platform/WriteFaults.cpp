/*
 * Keeps one process-wide rule behind a mutex, with an atomic flag beside it so that a check takes
 * no lock while no rule is set.
 */
#include "engine/platform/WriteFaults.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace Engine
{
    namespace
    {
        std::mutex ruleLock;
        std::shared_ptr<const WriteFaults::Rule> currentRule;
        std::atomic<bool> anyRule{false};
    } // namespace

    void WriteFaults::Set(Rule rule)
    {
        std::lock_guard guard(ruleLock);
        currentRule = rule ? std::make_shared<const Rule>(std::move(rule)) : nullptr;
        anyRule.store(currentRule != nullptr, std::memory_order_relaxed);
    }

    int WriteFaults::Check(const std::string& storagePath)
    {
        if (!anyRule.load(std::memory_order_relaxed))
            return 0;
        // The rule is copied under the lock but called outside it, so it may itself call Set, and
        // it stays alive if another thread replaces it meanwhile.
        std::shared_ptr<const Rule> rule;
        {
            std::lock_guard guard(ruleLock);
            rule = currentRule;
        }
        return rule ? (*rule)(storagePath) : 0;
    }
} // namespace Engine
