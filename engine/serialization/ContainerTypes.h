/*
 * Lets containers pass through archives by wrapping them in small reader and writer adapters that
 * refer to the container. The archive drives an adapter and decides on the layout, while the
 * adapter knows how to create, insert and visit items. A specialization's Register builds the type
 * name from the element names and installs the functions that create an adapter for the length of
 * one call. Optional and pair need no adapter and write their parts as named fields. The functions
 * for collections and dictionaries clear the target before reading.
 */
#pragma once

// Registrations made on first use for the standard containers of registered types: std::vector
// ("List<T>"), std::set / std::unordered_set ("SortedSet<T>", "HashSet<T>"), std::map /
// std::unordered_map ("SortedDictionary<K,V>", "Dictionary<K,V>"), std::optional ("Optional<T>") and
// std::pair ("KeyValuePair<K,V>"). Element types are named by their short names.

#include "engine/core/Exceptions.h"
#include "engine/platform/GrowableList.h"
#include "engine/serialization/ReadArchive.h"
#include "engine/serialization/TypeNames.h"
#include "engine/serialization/TypeRegistration.h"
#include "engine/serialization/ValueTextConverter.h"
#include "engine/serialization/WriteArchive.h"

#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Engine
{
    namespace Detail
    {
        // A shared pointer is named after the type it points to, without const, so the pointer
        // itself leaves no trace in the container's name. Element names are resolved while the
        // container's name is built, so nested containers are named from the inside out.
        template <typename T>
        std::string ElementName()
        {
            if constexpr (IsSharedPtr<T>::value)
                return TypeCache::ShortNameOf(RequireType<std::remove_const_t<typename T::element_type>>());
            else
                return TypeCache::ShortNameOf(RequireType<T>());
        }

        // Follows the same rule as ElementName: for a shared pointer the archive gets the
        // serializer of the pointed-to type.
        template <typename T>
        const SerializerInfo& ItemInfoOf()
        {
            if constexpr (IsSharedPtr<T>::value)
                return InfoOf<std::remove_const_t<typename T::element_type>>();
            else
                return InfoOf<T>();
        }

        // Writes the items of any iterable container.
        template <typename C>
        class RangeCollectionWriter final : public CollectionWriter
        {
        public:
            // Only a reference is kept, so the container must outlive the adapter and must not
            // change while ForEach runs.
            explicit RangeCollectionWriter(const C& items) : items(items) {}
            std::size_t Count() const override { return items.size(); }
            void ForEach(WriteArchive& archive, const std::function<void(const char*, const std::function<void()>&)>& visit) const override
            {
                // visit gets a function that writes the item, which lets the archive put its own
                // structure around it. That function refers to the loop's item and must be called
                // before visit returns.
                for (const auto& item : items)
                    visit(nullptr, [&] { archive.Serialize(nullptr, item); });
            }
            const SerializerInfo& ItemInfo() const override { return ItemInfoOf<typename C::value_type>(); }

        private:
            const C& items;
        };

        // Reads new items into a set (items of a set cannot be read in place).
        template <typename C>
        class SetCollectionReader final : public CollectionReader
        {
        public:
            explicit SetCollectionReader(C& items) : items(items) {}
            // With no existing items reported, ReadExisting has nothing to do.
            std::size_t ExistingCount() const override { return 0; }
            void ReadExisting(ReadArchive&, std::size_t) override {}
            void ReadNew(ReadArchive& archive) override
            {
                // The item is read in full before it goes in, since its place in the set depends
                // on its content. insert drops an equal item, so reading 3, 5, 3 leaves two items.
                typename C::value_type item{};
                archive.SerializeItem(nullptr, item, true);
                items.insert(std::move(item));
            }
            const SerializerInfo& ItemInfo() const override { return ItemInfoOf<typename C::value_type>(); }

        private:
            C& items;
        };

        // Reads an entry in two steps: ReadKey or KeyFromText fills the key member, then ReadValue
        // uses it. Calling ReadValue again without a new key would look up a key that may have
        // been moved from.
        template <typename M>
        class MapDictionaryReader final : public DictionaryReader
        {
        public:
            using K = typename M::key_type;
            using V = typename M::mapped_type;
            explicit MapDictionaryReader(M& map) : map(map) {}
            const SerializerInfo& KeyInfo() const override { return ItemInfoOf<K>(); }
            void ReadKey(ReadArchive& archive, const char* name) override
            {
                // Starts from a fresh key, because ReadValue may have moved the previous one into
                // the map.
                key = K{};
                archive.SerializeItem(name, key, true);
            }
            void KeyFromText(std::string_view text) override
            {
                // The branch is chosen at compile time but throws only when called, so maps keyed
                // by shared pointers still compile and can be read through ReadKey.
                if constexpr (IsSharedPtr<K>::value)
                    throw InvalidOperationException("Keys held by shared pointer cannot be read from text");
                else
                    key = ValueTextConverter::FromText<K>(text);
            }
            void ReadValue(ReadArchive& archive, const char* name) override
            {
                // A key already present has its value read in place, so keys 1, 2, 1 leave two
                // entries, with the last value read over the first. SerializeItem gets false for
                // such a value and true for a newly made one.
                auto it = map.find(key);
                if (it != map.end())
                    archive.SerializeItem(name, it->second, false);
                else
                {
                    V value{};
                    archive.SerializeItem(name, value, true);
                    map.emplace(std::move(key), std::move(value));
                }
            }

        private:
            M& map;
            K key{};
        };

        template <typename M>
        class MapDictionaryWriter final : public DictionaryWriter
        {
        public:
            using K = typename M::key_type;
            explicit MapDictionaryWriter(const M& map) : map(map) {}
            std::size_t Count() const override { return map.size(); }
            const SerializerInfo& KeyInfo() const override { return ItemInfoOf<K>(); }
            void ForEach(WriteArchive& archive, const std::function<void(const Entry&)>& visit) const override
            {
                for (const auto& [key, value] : map)
                {
                    // The three functions refer to the current key, value and archive, so the
                    // entry is good only during visit. Nothing is written until the archive calls
                    // WriteKey or WriteValue, which lets a format use KeyText for the key instead.
                    Entry entry;
                    entry.KeyText = [&]
                    {
                        // Shared-pointer keys give empty text here, and KeyFromText refuses them,
                        // so such maps have to use WriteKey and ReadKey.
                        if constexpr (IsSharedPtr<K>::value)
                            return std::string();
                        else
                            return ValueTextConverter::ToText(key);
                    };
                    entry.WriteKey = [&](const char* name) { archive.Serialize(name, key); };
                    entry.WriteValue = [&](const char* name) { archive.Serialize(name, value); };
                    visit(entry);
                }
            }

        private:
            const M& map;
        };

        template <typename C>
        void RegisterCollection(std::string_view prefix)
        {
            using T = typename C::value_type;
            TypeRegistration<C>(std::string(prefix) + "<" + ElementName<T>() + ">")
                .ValueType(false)
                .Serialize(
                    [](ReadArchive& archive, C& items)
                    {
                        // Without this, items already in the container would be mixed with those
                        // read.
                        items.clear();
                        // Vectors have push_back and sets do not, so this picks the reader at
                        // compile time and one function serves both.
                        if constexpr (requires { items.push_back(std::declval<T>()); })
                        {
                            VectorCollectionReader<T> reader(items);
                            archive.SerializeCollectionItems(nullptr, reader);
                        }
                        else
                        {
                            SetCollectionReader<C> reader(items);
                            archive.SerializeCollectionItems(nullptr, reader);
                        }
                    },
                    [](WriteArchive& archive, const C& items)
                    {
                        RangeCollectionWriter<C> writer(items);
                        archive.SerializeCollectionItems(nullptr, writer);
                    });
        }

        template <typename M>
        void RegisterDictionary(std::string_view prefix)
        {
            using K = typename M::key_type;
            using V = typename M::mapped_type;
            // The comma in the name has no space after it; a lookup by name has to use the same
            // spelling.
            TypeRegistration<M>(std::string(prefix) + "<" + ElementName<K>() + "," + ElementName<V>() + ">")
                .ValueType(false)
                .Serialize(
                    [](ReadArchive& archive, M& map)
                    {
                        // With the map emptied, ReadValue finds a key already present only when
                        // the input repeats it.
                        map.clear();
                        MapDictionaryReader<M> reader(map);
                        archive.SerializeDictionaryEntries(nullptr, reader);
                    },
                    [](WriteArchive& archive, const M& map)
                    {
                        MapDictionaryWriter<M> writer(map);
                        archive.SerializeDictionaryEntries(nullptr, writer);
                    });
        }
    }

    // The engine's growable list: reading always starts from an empty list.
    template <typename T>
    struct AutoTypeRegistration<GrowableList<T>>
    {
        // The list offers Clear, Add and Count, not the standard names that RegisterCollection and
        // RangeCollectionWriter call, so it has adapters of its own.
        class Reader final : public CollectionReader
        {
        public:
            explicit Reader(GrowableList<T>& items) : items(items) {}
            std::size_t ExistingCount() const override { return 0; }
            void ReadExisting(ReadArchive&, std::size_t) override {}
            void ReadNew(ReadArchive& archive) override
            {
                // T must be default constructible and movable.
                T item{};
                archive.SerializeItem(nullptr, item, true);
                items.Add(std::move(item));
            }
            const SerializerInfo& ItemInfo() const override { return Detail::ItemInfoOf<T>(); }

        private:
            GrowableList<T>& items;
        };

        // Holds a reference under the same rule as RangeCollectionWriter: the list must outlive
        // the adapter and stay unchanged during ForEach.
        class Writer final : public CollectionWriter
        {
        public:
            explicit Writer(const GrowableList<T>& items) : items(items) {}
            std::size_t Count() const override { return static_cast<std::size_t>(items.Count()); }
            void ForEach(WriteArchive& archive, const std::function<void(const char*, const std::function<void()>&)>& visit) const override
            {
                for (const T& item : items)
                    visit(nullptr, [&] { archive.Serialize(nullptr, item); });
            }
            const SerializerInfo& ItemInfo() const override { return Detail::ItemInfoOf<T>(); }

        private:
            const GrowableList<T>& items;
        };

        static constexpr bool Enabled = true;
        static void Register()
        {
            TypeRegistration<GrowableList<T>>(std::string(TypeNames::GrowableList) + "<" + Detail::ElementName<T>() + ">")
                .ValueType(false)
                .Serialize(
                    [](ReadArchive& archive, GrowableList<T>& items)
                    {
                        items.Clear();
                        Reader reader(items);
                        archive.SerializeCollectionItems(nullptr, reader);
                    },
                    [](WriteArchive& archive, const GrowableList<T>& items)
                    {
                        Writer writer(items);
                        archive.SerializeCollectionItems(nullptr, writer);
                    });
        }
    };

    template <typename T, typename A>
    struct AutoTypeRegistration<std::vector<T, A>>
    {
        static constexpr bool Enabled = true;
        static void Register() { Detail::RegisterCollection<std::vector<T, A>>(TypeNames::List); }
    };

    // The comparator and allocator are matched but do not appear in the name, which depends on the
    // element type alone.
    template <typename T, typename C, typename A>
    struct AutoTypeRegistration<std::set<T, C, A>>
    {
        static constexpr bool Enabled = true;
        static void Register() { Detail::RegisterCollection<std::set<T, C, A>>(TypeNames::SortedSet); }
    };

    template <typename T, typename H, typename E, typename A>
    struct AutoTypeRegistration<std::unordered_set<T, H, E, A>>
    {
        static constexpr bool Enabled = true;
        static void Register() { Detail::RegisterCollection<std::unordered_set<T, H, E, A>>(TypeNames::HashSet); }
    };

    template <typename K, typename V, typename C, typename A>
    struct AutoTypeRegistration<std::map<K, V, C, A>>
    {
        static constexpr bool Enabled = true;
        static void Register() { Detail::RegisterDictionary<std::map<K, V, C, A>>(TypeNames::SortedDictionary); }
    };

    // Here too only the key and value types reach the name; hash, equality and allocator do not.
    template <typename K, typename V, typename H, typename E, typename A>
    struct AutoTypeRegistration<std::unordered_map<K, V, H, E, A>>
    {
        static constexpr bool Enabled = true;
        static void Register() { Detail::RegisterDictionary<std::unordered_map<K, V, H, E, A>>(TypeNames::Dictionary); }
    };

    template <typename T>
    struct AutoTypeRegistration<std::optional<T>>
    {
        static constexpr bool Enabled = true;
        static void Register()
        {
            TypeRegistration<std::optional<T>>(std::string(TypeNames::Optional) + "<" + Detail::ElementName<T>() + ">")
                .ValueType(true)
                .Serialize(
                    [](ReadArchive& archive, std::optional<T>& value)
                    {
                        bool hasValue = false;
                        archive.Serialize("HasValue", hasValue);
                        if (hasValue)
                        {
                            // The content is built aside and moved in once read, so T must be
                            // default constructible.
                            T content{};
                            archive.Serialize("Content", content);
                            value = std::move(content);
                        }
                    },
                    [](WriteArchive& archive, const std::optional<T>& value)
                    {
                        // The flag comes first because a positional archive has no other sign of
                        // whether Content follows. An optional holding 5 writes true and then 5;
                        // an empty one writes only false.
                        archive.Serialize("HasValue", value.has_value());
                        if (value)
                            archive.Serialize("Content", *value);
                    });
        }
    };

    template <typename K, typename V>
    struct AutoTypeRegistration<std::pair<K, V>>
    {
        static constexpr bool Enabled = true;
        static void Register()
        {
            TypeRegistration<std::pair<K, V>>(
                std::string(TypeNames::KeyValuePair) + "<" + Detail::ElementName<K>() + "," + Detail::ElementName<V>() + ">")
                .ValueType(true)
                .Serialize(
                    [](ReadArchive& archive, std::pair<K, V>& value)
                    {
                        // Both halves are read before the pair is assigned, so an exception midway
                        // leaves the pair unchanged. The key is read first to match the writer, as
                        // archives that go by position require.
                        K key{};
                        V content{};
                        archive.Serialize("Key", key);
                        archive.Serialize("Value", content);
                        value = {std::move(key), std::move(content)};
                    },
                    [](WriteArchive& archive, const std::pair<K, V>& value)
                    {
                        archive.Serialize("Key", value.first);
                        archive.Serialize("Value", value.second);
                    });
        }
    };
}

namespace Engine
{
    // Uses the adapter above, so callers must include this header to instantiate it. The entries
    // are read directly, without the map's own registration, into a new map that needs no
    // clearing.
    template <typename K, typename V>
    std::unordered_map<K, V> ReadArchive::SerializeDictionary(const char* name)
    {
        std::unordered_map<K, V> map;
        Detail::MapDictionaryReader<std::unordered_map<K, V>> reader(map);
        SerializeDictionaryEntries(name, reader);
        return map;
    }

    // Works for ordered and unordered maps alike. A std::map is written in key order, an unordered
    // one in no fixed order, so equal unordered maps may give different output.
    template <typename M>
    void WriteArchive::SerializeDictionary(const char* name, const M& map)
    {
        Detail::MapDictionaryWriter<M> writer(map);
        SerializeDictionaryEntries(name, writer);
    }
}
