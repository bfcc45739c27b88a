#pragma once

#include "engine/serialization/SerializationArchive.h"

#include <concepts>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine
{
    class ReadArchive;

    // A collection being read, seen untyped by the archives.
    class CollectionReader
    {
    public:
        virtual ~CollectionReader() = default;
        // Items already in the collection, read in place before new ones are added.
        virtual std::size_t ExistingCount() const = 0;
        virtual void ReadExisting(ReadArchive& archive, std::size_t index) = 0;
        // Reads one new item (unnamed) and adds it.
        virtual void ReadNew(ReadArchive& archive) = 0;
        virtual const SerializerInfo& ItemInfo() const = 0;
    };

    // A dictionary being read: per entry the key, then the value (in place when the key exists).
    class DictionaryReader
    {
    public:
        virtual ~DictionaryReader() = default;
        virtual const SerializerInfo& KeyInfo() const = 0;
        virtual void ReadKey(ReadArchive& archive, const char* name) = 0;
        virtual void KeyFromText(std::string_view text) = 0;
        virtual void ReadValue(ReadArchive& archive, const char* name) = 0;
    };

    // Base of the archives that read. Serializers call the `Serialize` entry points with a member name
    // (null for the unnamed content of the current position); the concrete archive decodes the
    // primitives, collections, dictionaries and object headers.
    class ReadArchive : public SerializationArchive
    {
    public:
        ReadArchive(int version, void* context) : SerializationArchive(version, context) {}

        // Any registered type, or a shared pointer to one (shared objects are tracked by id).
        template <typename T>
        void Serialize(const char* name, T& value)
        {
            SerializeItem(name, value, true);
        }

        template <typename T>
        T Serialize(const char* name)
        {
            T value{};
            SerializeItem(name, value, true);
            return value;
        }

        // Reads a value and hands it to a setter: archive.Serialize<float>("Speed", [&](float v) { SetSpeed(v); }).
        template <typename T, typename Setter>
            requires std::invocable<Setter&, T>
        void Serialize(const char* name, Setter&& setter)
        {
            T value{};
            SerializeItem(name, value, true);
            setter(std::move(value));
        }

        // Reads the contents into an existing object (a null pointer is an argument-null error).
        template <typename U>
        void SerializeExisting(const char* name, const std::shared_ptr<U>& existing)
        {
            if (!existing)
                ThrowNullExisting();
            ObjectRef ref = Detail::ToRef(existing);
            SerializeObject(name, Detail::InfoOf<std::remove_const_t<U>>(), ref, false);
        }

        template <typename T>
        void SerializeItem(const char* name, T& value, bool mayCreate)
        {
            if constexpr (IsSharedPtr<T>::value)
            {
                using U = typename T::element_type;
                ObjectRef ref = Detail::ToRef(value);
                SerializeObject(name, Detail::InfoOf<std::remove_const_t<U>>(), ref, mayCreate);
                value = Detail::FromRef<U>(ref);
            }
            else
                SerializeValue(name, Detail::InfoOf<T>(), &value, mayCreate);
        }

        // The primitive operations.
        void Serialize(const char* name, bool& value) { SerializePrimitive(name, value); }
        void Serialize(const char* name, std::int8_t& value) { SerializePrimitive(name, value); }
        void Serialize(const char* name, std::uint8_t& value) { SerializePrimitive(name, value); }
        void Serialize(const char* name, std::int16_t& value) { SerializePrimitive(name, value); }
        void Serialize(const char* name, std::uint16_t& value) { SerializePrimitive(name, value); }
        void Serialize(const char* name, std::int32_t& value) { SerializePrimitive(name, value); }
        void Serialize(const char* name, std::uint32_t& value) { SerializePrimitive(name, value); }
        void Serialize(const char* name, std::int64_t& value) { SerializePrimitive(name, value); }
        void Serialize(const char* name, std::uint64_t& value) { SerializePrimitive(name, value); }
        void Serialize(const char* name, float& value) { SerializePrimitive(name, value); }
        void Serialize(const char* name, double& value) { SerializePrimitive(name, value); }
        void Serialize(const char* name, char16_t& value) { SerializePrimitive(name, value); }
        void Serialize(const char* name, std::string& value) { SerializePrimitive(name, value); }

        virtual void SerializePrimitive(const char* name, bool& value) = 0;
        virtual void SerializePrimitive(const char* name, std::int8_t& value) = 0;
        virtual void SerializePrimitive(const char* name, std::uint8_t& value) = 0;
        virtual void SerializePrimitive(const char* name, std::int16_t& value) = 0;
        virtual void SerializePrimitive(const char* name, std::uint16_t& value) = 0;
        virtual void SerializePrimitive(const char* name, std::int32_t& value) = 0;
        virtual void SerializePrimitive(const char* name, std::uint32_t& value) = 0;
        virtual void SerializePrimitive(const char* name, std::int64_t& value) = 0;
        virtual void SerializePrimitive(const char* name, std::uint64_t& value) = 0;
        virtual void SerializePrimitive(const char* name, float& value) = 0;
        virtual void SerializePrimitive(const char* name, double& value) = 0;
        virtual void SerializePrimitive(const char* name, char16_t& value) = 0;
        virtual void SerializePrimitive(const char* name, std::string& value) = 0;
        // A byte array with its length stored, and one whose length both sides know.
        virtual void SerializeBytes(const char* name, std::vector<std::uint8_t>& value) = 0;
        virtual void SerializeBytes(const char* name, int length, std::vector<std::uint8_t>& value) = 0;

        // Reads the items of a collection into a new list.
        template <typename T>
        std::vector<T> SerializeCollection(const char* name);

        // Reads the items of a collection and hands each to an adder, in order.
        template <typename T, typename Adder>
            requires std::invocable<Adder&, T>
        void SerializeCollection(const char* name, Adder&& adder)
        {
            for (auto& item : SerializeCollection<T>(name))
                adder(std::move(item));
        }

        // Reads the entries of a dictionary into a new hash map.
        template <typename K, typename V>
        std::unordered_map<K, V> SerializeDictionary(const char* name);

        // The innermost object of type T (or derived from it) whose contents are being read.
        template <typename T>
        T* FindEnclosingObject(bool throwIfMissing = false)
        {
            Type type = RequireType<T>();
            for (auto it = objectStack.rbegin(); it != objectStack.rend(); ++it)
                if (it->Object)
                    if (void* cast = it->RuntimeType->CastTo(it->Object.get(), type))
                        return static_cast<T*>(cast);
            if (throwIfMissing)
                ThrowNoEnclosing(type);
            return nullptr;
        }

        const std::vector<ObjectRef>& ObjectStack() const { return objectStack; }

        // A value held directly (value types, strings, containers held by value).
        virtual void SerializeValue(const char* name, const SerializerInfo& info, void* value, bool mayCreate);
        // An object held by shared pointer.
        virtual void SerializeObject(const char* name, const SerializerInfo& info, ObjectRef& target, bool mayCreate);
        virtual void ReadObjectHeader(std::optional<std::int32_t>& id, bool& isReference, Type& type) = 0;
        virtual void SerializeCollectionItems(const char* name, CollectionReader& items) = 0;
        virtual void SerializeDictionaryEntries(const char* name, DictionaryReader& entries) = 0;

    protected:
        void ResetTables(int version, void* context);

        // A type named by data must be one the position can hold.
        static void CheckStoredType(Type stored, const SerializerInfo& declared);

    private:
        [[noreturn]] static void ThrowNullExisting();
        [[noreturn]] static void ThrowNoEnclosing(Type type);
        void ReadContents(const SerializerInfo& info, ObjectRef& target);

        std::unordered_map<std::int32_t, ObjectRef> idTable;
        std::vector<ObjectRef> objectStack;
    };
}

namespace Engine
{
    // Reads items into a std::vector: existing items in place, then new ones appended.
    template <typename T>
    class VectorCollectionReader final : public CollectionReader
    {
    public:
        explicit VectorCollectionReader(std::vector<T>& items) : items(items) {}
        std::size_t ExistingCount() const override { return items.size(); }
        void ReadExisting(ReadArchive& archive, std::size_t index) override
        {
            archive.SerializeItem(nullptr, items[index], false);
        }
        void ReadNew(ReadArchive& archive) override
        {
            T item{};
            archive.SerializeItem(nullptr, item, true);
            items.push_back(std::move(item));
        }
        const SerializerInfo& ItemInfo() const override
        {
            if constexpr (IsSharedPtr<T>::value)
                return Detail::InfoOf<std::remove_const_t<typename T::element_type>>();
            else
                return Detail::InfoOf<T>();
        }

    private:
        std::vector<T>& items;
    };

    template <typename T>
    std::vector<T> ReadArchive::SerializeCollection(const char* name)
    {
        std::vector<T> items;
        VectorCollectionReader<T> reader(items);
        SerializeCollectionItems(name, reader);
        return items;
    }
}

// Generic containers of registered types register themselves on first use.
#include "engine/serialization/ContainerTypes.h"
