/*
 * Defines the format-independent side of writing: the typed Serialize calls, the untyped views of
 * containers, and the virtual steps that a format archive fills in. A typed call becomes a
 * SerializePrimitive, SerializeValue or SerializeObject call with the SerializerInfo of its type.
 * Containers are wrapped in a CollectionWriter or DictionaryWriter, so the format decides the
 * layout while the wrapper calls back into the archive for each item. The tables for ids and
 * cycles live in the base class and last until ResetTables.
 */
#pragma once

#include "engine/serialization/SerializationArchive.h"

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Engine
{
    // Declared ahead because the container writers below take the archive by reference.
    class WriteArchive;

    // A collection being written, seen untyped by the archives.
    class CollectionWriter
    {
    public:
        virtual ~CollectionWriter() = default;
        virtual std::size_t Count() const = 0;
        // Calls `write` once per item, in the collection's order, with the name the item's element gets
        // in formats that name items (null: the format's default).
        virtual void ForEach(WriteArchive& archive, const std::function<void(const char* itemName, const std::function<void()>& writeItem)>& visit) const = 0;
        // Describes the item type; for a vector of shared pointers this is the type pointed to,
        // not the pointer.
        virtual const SerializerInfo& ItemInfo() const = 0;
    };

    // A map being written, seen untyped by the archives. The format chooses per map whether keys
    // become names or are written like values.
    class DictionaryWriter
    {
    public:
        virtual ~DictionaryWriter() = default;
        virtual std::size_t Count() const = 0;
        // The XML archive asks this once, before the entries, and uses key texts as element names
        // if the key type is text convertible.
        virtual const SerializerInfo& KeyInfo() const = 0;
        // Per entry: the key's text (for formats that name entries by key), writing the key, writing the value.
        struct Entry
        {
            // A function rather than a ready string, so that a format that writes keys as values
            // need not build the text.
            std::function<std::string()> KeyText;
            std::function<void(const char* name)> WriteKey;
            std::function<void(const char* name)> WriteValue;
        };
        virtual void ForEach(WriteArchive& archive, const std::function<void(const Entry&)>& visit) const = 0;
    };

    // Base of the archives that write; mirrors ReadArchive.
    class WriteArchive : public SerializationArchive
    {
    public:
        WriteArchive(int version, void* context) : SerializationArchive(version, context) {}

        // Catches the types that have no overload of their own below. A shared pointer goes to
        // SerializeObject, where null, identity and runtime type matter; anything else is passed
        // by address to SerializeValue.
        template <typename T>
        void Serialize(const char* name, const T& value)
        {
            if constexpr (IsSharedPtr<T>::value)
            {
                using U = std::remove_const_t<typename T::element_type>;
                // Constness of the element type is dropped for the lookup, so pointers to const
                // and non-const objects share one SerializerInfo.
                ObjectRef ref = Detail::ToRef(value);
                SerializeObject(name, Detail::InfoOf<U>(), ref);
            }
            else
                SerializeValue(name, Detail::InfoOf<T>(), &value);
        }

        // These overloads win over the template on an exact type match, since C++ prefers a
        // non-template function when the conversions are equal.
        void Serialize(const char* name, bool value) { SerializePrimitive(name, value); }
        void Serialize(const char* name, std::int8_t value) { SerializePrimitive(name, value); }
        void Serialize(const char* name, std::uint8_t value) { SerializePrimitive(name, value); }
        void Serialize(const char* name, std::int16_t value) { SerializePrimitive(name, value); }
        void Serialize(const char* name, std::uint16_t value) { SerializePrimitive(name, value); }
        void Serialize(const char* name, std::int32_t value) { SerializePrimitive(name, value); }
        void Serialize(const char* name, std::uint32_t value) { SerializePrimitive(name, value); }
        void Serialize(const char* name, std::int64_t value) { SerializePrimitive(name, value); }
        void Serialize(const char* name, std::uint64_t value) { SerializePrimitive(name, value); }
        void Serialize(const char* name, float value) { SerializePrimitive(name, value); }
        void Serialize(const char* name, double value) { SerializePrimitive(name, value); }
        void Serialize(const char* name, char16_t value) { SerializePrimitive(name, value); }
        void Serialize(const char* name, const std::string& value) { SerializePrimitive(name, value); }
        // Null is written as an empty string. Without this overload a string literal would select
        // the template with a char array as its type.
        void Serialize(const char* name, const char* value) { SerializePrimitive(name, std::string(value ? value : "")); }

        virtual void SerializePrimitive(const char* name, bool value) = 0;
        virtual void SerializePrimitive(const char* name, std::int8_t value) = 0;
        virtual void SerializePrimitive(const char* name, std::uint8_t value) = 0;
        virtual void SerializePrimitive(const char* name, std::int16_t value) = 0;
        virtual void SerializePrimitive(const char* name, std::uint16_t value) = 0;
        virtual void SerializePrimitive(const char* name, std::int32_t value) = 0;
        virtual void SerializePrimitive(const char* name, std::uint32_t value) = 0;
        virtual void SerializePrimitive(const char* name, std::int64_t value) = 0;
        virtual void SerializePrimitive(const char* name, std::uint64_t value) = 0;
        virtual void SerializePrimitive(const char* name, float value) = 0;
        virtual void SerializePrimitive(const char* name, double value) = 0;
        virtual void SerializePrimitive(const char* name, char16_t value) = 0;
        virtual void SerializePrimitive(const char* name, const std::string& value) = 0;
        virtual void SerializeBytes(const char* name, const std::vector<std::uint8_t>& value) = 0;
        // The length must equal the array's (else an invalid-operation error before anything is written).
        virtual void SerializeBytes(const char* name, int length, const std::vector<std::uint8_t>& value) = 0;

        // Writes the items of a collection; `itemName` names each item's element in formats that name
        // items (null: "Item").
        template <typename T>
        void SerializeCollection(const char* name, const std::vector<T>& items,
            std::function<std::string(const T&)> itemName = nullptr);

        // Writes the entries of a std::map or std::unordered_map.
        template <typename M>
        void SerializeDictionary(const char* name, const M& map);

        // The base version adds the id header where the type needs one and then writes the
        // contents. A format archive overrides it to position itself first and calls the base for
        // the rest.
        virtual void SerializeValue(const char* name, const SerializerInfo& info, const void* value);
        virtual void SerializeObject(const char* name, const SerializerInfo& info, const ObjectRef& value);
        // Called in three forms: (0, true, null) for a null object, (id, true, null) for one
        // already written, and (id or none, false, type or null) for one whose contents follow.
        virtual void WriteObjectHeader(std::optional<std::int32_t> id, bool isReference, Type type) = 0;
        virtual void SerializeCollectionItems(const char* name, const CollectionWriter& items) = 0;
        virtual void SerializeDictionaryEntries(const char* name, const DictionaryWriter& entries) = 0;

    protected:
        // Forgets the ids and objects of earlier writes; a derived archive calls it when it is
        // pointed at a new target.
        void ResetTables(int version, void* context);

    private:
        // Writes the object's contents, refusing an object that is already being written.
        void WriteGuarded(const SerializerInfo& info, const void* address, const std::string& typeName);

        // What is known of a tracked object once its header has gone out.
        struct Written
        {
            std::int32_t Id;
            // False while the contents are being written; meeting the object in that state is a
            // cycle.
            bool Complete;
        };
        // Keyed by object address, which identifies an object just as long as it is alive; see
        // keepAlive.
        std::unordered_map<const void*, Written> idTable;
        // Shares ownership of tracked objects until the next reset. If one were freed during
        // writing, a new object could get its address and be written as a reference to the old
        // one.
        std::vector<std::shared_ptr<void>> keepAlive;
        // Addresses of objects now being written without an id; tracked objects use
        // Written::Complete instead.
        std::unordered_set<const void*> inProgress;
        // Starts at 1 because 0 in a reference header means null.
        std::int32_t nextId = 1;
    };

    // Writes the items of a std::vector.
    template <typename T>
    class VectorCollectionWriter final : public CollectionWriter
    {
    public:
        // Keeps a reference to the vector, not a copy, so the vector must outlive the writer and
        // must not be resized during ForEach.
        VectorCollectionWriter(const std::vector<T>& items, std::function<std::string(const T&)> itemName = nullptr)
            : items(items), itemName(std::move(itemName)) {}
        std::size_t Count() const override { return items.size(); }
        void ForEach(WriteArchive& archive, const std::function<void(const char*, const std::function<void()>&)>& visit) const override
        {
            // Declared outside the loop, so the pointer handed to `visit` is good until the next
            // item's name replaces it.
            std::string name;
            for (const T& item : items)
            {
                if (itemName)
                    name = itemName(item);
                // The inner function captures the item and archive by reference and must be run
                // within the visit. The null name makes the item go into whatever element the
                // format has made current.
                visit(itemName ? name.c_str() : nullptr, [&] { archive.Serialize(nullptr, item); });
            }
        }
        const SerializerInfo& ItemInfo() const override
        {
            if constexpr (IsSharedPtr<T>::value)
                return Detail::InfoOf<std::remove_const_t<typename T::element_type>>();
            else
                return Detail::InfoOf<T>();
        }

    private:
        const std::vector<T>& items;
        std::function<std::string(const T&)> itemName;
    };

    // The writer lives on this stack frame, so SerializeCollectionItems must finish with it before
    // returning.
    template <typename T>
    void WriteArchive::SerializeCollection(const char* name, const std::vector<T>& items, std::function<std::string(const T&)> itemName)
    {
        VectorCollectionWriter<T> writer(items, std::move(itemName));
        SerializeCollectionItems(name, writer);
    }
}

// Generic containers of registered types register themselves on first use.
#include "engine/serialization/ContainerTypes.h"
