#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace Engine
{
    // A list of callbacks, safe to subscribe to and raise from any thread. Raising takes a snapshot of
    // the list (one shared pointer copied under a short lock) and calls the handlers in the order they
    // were added, without holding the lock; a handler's exception propagates to the caller. A handler
    // added during a raise is not called by that raise, and one removed during a raise is still called
    // by it. Adding and removing change the list in place while no raise holds it, so that adding n
    // handlers costs O(n); while a raise holds it they copy it, which is only a vector of shared
    // pointers.
    template <typename... Args>
    class Event
    {
    public:
        using Handler = std::function<void(Args...)>;
        using Token = std::uint64_t;

        Event() = default;
        Event(const Event&) = delete;
        Event& operator=(const Event&) = delete;

        // Adds a handler and returns the token that removes it.
        Token Add(Handler handler)
        {
            auto shared = std::make_shared<const Handler>(std::move(handler));
            // A list replaced here is released after the lock (declared before it).
            std::shared_ptr<List> replaced;
            std::lock_guard lock(mutex);
            // Tokens are taken under the lock, so that the list stays sorted by token.
            Token token = nextToken++;
            replaced = Writable();
            list->emplace_back(token, std::move(shared));
            return token;
        }

        // Removes the handler added with the token; false when there is none.
        bool Remove(Token token)
        {
            // What is released here is destroyed after the lock, so that a handler's captures may touch
            // this event as they go.
            std::shared_ptr<List> replaced;
            std::shared_ptr<const Handler> removed;
            std::lock_guard lock(mutex);
            if (!list)
                return false;
            auto at = std::lower_bound(list->begin(), list->end(), token,
                                       [](const Entry& entry, Token t) { return entry.first < t; });
            if (at == list->end() || at->first != token)
                return false;
            auto index = at - list->begin();
            replaced = Writable();
            removed = std::move((*list)[static_cast<std::size_t>(index)].second);
            list->erase(list->begin() + index);
            return true;
        }

        void Clear()
        {
            std::shared_ptr<List> released;
            std::lock_guard lock(mutex);
            released = std::move(list);
        }

        bool IsEmpty() const
        {
            std::lock_guard lock(mutex);
            return !list || list->empty();
        }

        void Raise(Args... args) const
        {
            std::shared_ptr<const List> current;
            {
                std::lock_guard lock(mutex);
                if (!list || list->empty())
                    return;
                current = list;
            }
            for (const auto& entry : *current)
                (*entry.second)(args...);
        }

    private:
        using Entry = std::pair<Token, std::shared_ptr<const Handler>>;
        using List = std::vector<Entry>;

        // Under the lock: makes the list one that no raise holds, copying it when a raise does, and
        // returns the list it replaced (to be released after the lock).
        std::shared_ptr<List> Writable()
        {
            if (!list)
            {
                list = std::make_shared<List>();
                return nullptr;
            }
            // Only raises share the list, and they take it under the lock: alone now, it stays alone.
            // The fence orders a finished raise's reads before the changes that follow.
            if (list.use_count() == 1)
            {
                std::atomic_thread_fence(std::memory_order_acquire);
                return nullptr;
            }
            auto copy = std::make_shared<List>();
            copy->reserve(list->size() + 1);
            copy->assign(list->begin(), list->end());
            std::swap(copy, list);
            return copy;
        }

        mutable std::mutex mutex;
        std::shared_ptr<List> list;
        Token nextToken = 1;
    };
}
