#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace Game
{
    // A read-only dictionary that fills itself: the first request for a key computes the value with
    // the factory and remembers it for good. Readers take no lock: they read the published
    // dictionary, which is never modified; a new key copies the dictionary under the lock and
    // publishes the copy. Suits a small number of keys read very often. There are no mutators: the
    // contents change only through the factory.
    template <typename K, typename V, typename Hash = std::hash<K>> class ThreadSafeCache
    {
    public:
        using Map = std::unordered_map<K, V, Hash>;

        explicit ThreadSafeCache(std::function<V(const K&)> factory) : factory(std::move(factory)) {}
        ThreadSafeCache(const ThreadSafeCache&) = delete;
        ThreadSafeCache& operator=(const ThreadSafeCache&) = delete;

        // The value of the key, created through the factory when missing.
        V operator[](const K& key) const
        {
            std::shared_ptr<const Map> map = dictionary.load(std::memory_order_acquire);
            if (map)
            {
                auto it = map->find(key);
                if (it != map->end())
                    return it->second;
            }
            return GetOrCreate(key);
        }

        bool ContainsKey(const K& key) const
        {
            std::shared_ptr<const Map> map = dictionary.load(std::memory_order_acquire);
            return map && map->count(key) != 0;
        }

        // Always true: a missing value is created.
        bool TryGetValue(const K& key, V& value) const
        {
            value = (*this)[key];
            return true;
        }

        int Count() const
        {
            std::shared_ptr<const Map> map = dictionary.load(std::memory_order_acquire);
            return map ? static_cast<int>(map->size()) : 0;
        }

        std::vector<K> Keys() const
        {
            std::vector<K> keys;
            if (auto map = dictionary.load(std::memory_order_acquire))
                for (const auto& [k, v] : *map)
                    keys.push_back(k);
            return keys;
        }

        std::vector<V> Values() const
        {
            std::vector<V> values;
            if (auto map = dictionary.load(std::memory_order_acquire))
                for (const auto& [k, v] : *map)
                    values.push_back(v);
            return values;
        }

        // The dictionary current at the call, for enumeration; later additions do not change it.
        std::shared_ptr<const Map> Snapshot() const
        {
            if (auto map = dictionary.load(std::memory_order_acquire))
                return map;
            static const std::shared_ptr<const Map> empty = std::make_shared<const Map>();
            return empty;
        }

    private:
        V GetOrCreate(const K& key) const
        {
            // The factory runs outside the lock; two threads may compute the same key at once, and
            // the first to publish wins.
            V value = factory(key);
            std::lock_guard<std::mutex> guard(lock);
            std::shared_ptr<const Map> current = dictionary.load(std::memory_order_acquire);
            if (current)
            {
                auto it = current->find(key);
                if (it != current->end())
                    return it->second;
            }
            auto copy = current ? std::make_shared<Map>(*current) : std::make_shared<Map>();
            copy->emplace(key, value);
            dictionary.store(std::shared_ptr<const Map>(std::move(copy)), std::memory_order_release);
            return value;
        }

        std::function<V(const K&)> factory;
        mutable std::mutex lock;
        mutable std::atomic<std::shared_ptr<const Map>> dictionary;
    };
} // namespace Game
