#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Engine
{
    // A list of callbacks. Adding and removing build a new immutable list and publish it with a
    // compare-and-swap, so subscription is safe from any thread and raising needs no lock. Raising
    // reads the list once and calls the handlers in the order they were added; a handler's exception
    // propagates to the caller.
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
            Token token = nextToken.fetch_add(1, std::memory_order_relaxed);
            auto current = list.load();
            for (;;)
            {
                auto next = std::make_shared<List>(current ? *current : List{});
                next->push_back({token, handler});
                if (list.compare_exchange_weak(current, std::shared_ptr<const List>(std::move(next))))
                    return token;
            }
        }

        // Removes the handler added with the token; false when there is none.
        bool Remove(Token token)
        {
            auto current = list.load();
            for (;;)
            {
                if (!current)
                    return false;
                auto next = std::make_shared<List>();
                next->reserve(current->size());
                bool found = false;
                for (const auto& entry : *current)
                {
                    if (!found && entry.first == token)
                        found = true;
                    else
                        next->push_back(entry);
                }
                if (!found)
                    return false;
                std::shared_ptr<const List> published;
                if (!next->empty())
                    published = std::move(next);
                if (list.compare_exchange_weak(current, published))
                    return true;
            }
        }

        void Clear() { list.store(nullptr); }

        bool IsEmpty() const
        {
            auto current = list.load();
            return !current || current->empty();
        }

        void Raise(Args... args) const
        {
            auto current = list.load();
            if (!current)
                return;
            for (const auto& entry : *current)
                entry.second(args...);
        }

    private:
        using List = std::vector<std::pair<Token, Handler>>;
        std::atomic<std::shared_ptr<const List>> list;
        std::atomic<Token> nextToken{1};
    };
}
