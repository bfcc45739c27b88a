/*
 * Turns serialization calls into bytes on one binary writer. Nothing in the output marks where a
 * value begins or what it means, so a reader has to make the matching calls in the same order. All
 * writing goes through an accessor that throws once the archive is disposed. 32-bit ints, counts
 * and object headers share one encoding switch, while string indexes and byte-array lengths always
 * use the 7-bit form.
 */
#include "engine/serialization/BinaryWriteArchive.h"

#include "engine/core/Exceptions.h"

#include <limits>

namespace Engine
{
    BinaryWriteArchive::BinaryWriteArchive(std::ostream& stream, int version, void* context)
        : WriteArchive(version, context), writer(std::make_unique<EngineBinaryWriter>(stream, false))
    {
    }

    BinaryWriteArchive::BinaryWriteArchive(std::unique_ptr<std::ostream> stream, int version, void* context)
        : WriteArchive(version, context), writer(std::make_unique<EngineBinaryWriter>(std::move(stream)))
    {
    }

    BinaryWriteArchive::~BinaryWriteArchive() = default;

    // Also revives a disposed archive, since a null writer is simply replaced. The string table
    // has to be emptied along with the writer: an index left from the previous document would
    // refer to text that the new stream does not contain.
    void BinaryWriteArchive::Reset(std::ostream& stream, int version, void* context)
    {
        if (writer)
            writer->Dispose();
        writer = std::make_unique<EngineBinaryWriter>(stream, false);
        strings.clear();
        ResetTables(version, context);
    }

    void BinaryWriteArchive::Reset(std::unique_ptr<std::ostream> stream, int version, void* context)
    {
        if (writer)
            writer->Dispose();
        writer = std::make_unique<EngineBinaryWriter>(std::move(stream));
        strings.clear();
        ResetTables(version, context);
    }

    void BinaryWriteArchive::Dispose()
    {
        if (writer)
        {
            writer->Dispose();
            writer.reset();
        }
    }

    EngineBinaryWriter& BinaryWriteArchive::Writer()
    {
        if (!writer)
            throw InvalidOperationException("The archive is disposed");
        return *writer;
    }

    void BinaryWriteArchive::WriteInt(std::int32_t value)
    {
        if (Use7BitIntegers)
            Writer().Write7BitInt(value);
        else
            Writer().Write(value);
    }

    void BinaryWriteArchive::WriteCount(std::size_t count)
    {
        // Counts are stored as signed 32-bit values: 2147483647 still passes, one more throws
        // before anything is written.
        if (count > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
            throw InvalidOperationException("Too many items to write");
        WriteInt(static_cast<std::int32_t>(count));
    }

    void BinaryWriteArchive::SerializePrimitive(const char*, bool value) { Writer().Write(value); }
    void BinaryWriteArchive::SerializePrimitive(const char*, std::int8_t value) { Writer().Write(value); }
    void BinaryWriteArchive::SerializePrimitive(const char*, std::uint8_t value) { Writer().Write(value); }
    void BinaryWriteArchive::SerializePrimitive(const char*, std::int16_t value) { Writer().Write(value); }
    void BinaryWriteArchive::SerializePrimitive(const char*, std::uint16_t value) { Writer().Write(value); }
    void BinaryWriteArchive::SerializePrimitive(const char*, std::int32_t value) { WriteInt(value); }
    void BinaryWriteArchive::SerializePrimitive(const char*, std::uint32_t value) { Writer().Write(value); }
    void BinaryWriteArchive::SerializePrimitive(const char*, std::int64_t value) { Writer().Write(value); }
    void BinaryWriteArchive::SerializePrimitive(const char*, std::uint64_t value) { Writer().Write(value); }
    void BinaryWriteArchive::SerializePrimitive(const char*, float value) { Writer().Write(value); }
    void BinaryWriteArchive::SerializePrimitive(const char*, double value) { Writer().Write(value); }
    void BinaryWriteArchive::SerializePrimitive(const char*, char16_t value) { Writer().Write(value); }

    void BinaryWriteArchive::SerializePrimitive(const char*, const std::string& value)
    {
        auto it = strings.find(value);
        if (it != strings.end())
        {
            Writer().Write7BitInt(it->second);
            return;
        }
        // Indexes start at 1 and follow the order of first appearance. Writing "a", "b", "a" gives
        // 1 and the text a, 2 and the text b, then 1 alone. A reader can tell a new string because
        // its index is one past those already seen.
        auto index = static_cast<std::int32_t>(strings.size() + 1);
        strings.emplace(value, index);
        Writer().Write7BitInt(index);
        Writer().Write(std::string_view(value));
    }

    void BinaryWriteArchive::SerializeBytes(const char*, const std::vector<std::uint8_t>& value)
    {
        if (value.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
            throw InvalidOperationException("Byte array too long");
        Writer().Write7BitInt(static_cast<std::int32_t>(value.size()));
        Writer().Write(value);
    }

    // No length is stored, so the reader must ask for the same fixed length. A mismatch throws
    // before any byte goes out.
    void BinaryWriteArchive::SerializeBytes(const char*, int length, const std::vector<std::uint8_t>& value)
    {
        if (length < 0 || value.size() != static_cast<std::size_t>(length))
            throw InvalidOperationException("The byte array's length does not match the length given");
        Writer().Write(value);
    }

    void BinaryWriteArchive::WriteObjectHeader(std::optional<std::int32_t> id, bool isReference, Type type)
    {
        // The limit keeps the header within a signed 32-bit int: 134217727 * 16 + 7 = 2147483639.
        if (id && (*id < 0 || *id > 134217727))
            throw InvalidOperationException("Too many objects for one document");
        // The id sits above the low four bits, which tell the kind of header. For id 3 a reference
        // gives 50, an object with its type 55 and one without 51; an object without an id gives 5
        // or 1.
        if (isReference)
        {
            WriteInt(id.value_or(0) * 16 + 2);
            return;
        }
        if (type)
        {
            WriteInt(id ? *id * 16 + 7 : 5);
            // The type name goes through the string table, so its text is stored once per
            // document.
            SerializePrimitive(nullptr, TypeCache::ShortNameOf(type));
            return;
        }
        WriteInt(id ? *id * 16 + 3 : 1);
    }

    void BinaryWriteArchive::SerializeCollectionItems(const char*, const CollectionWriter& items)
    {
        // The count is written up front, so ForEach must visit exactly that many items.
        WriteCount(items.Count());
        items.ForEach(*this, [](const char*, const std::function<void()>& writeItem) { writeItem(); });
    }

    void BinaryWriteArchive::SerializeDictionaryEntries(const char*, const DictionaryWriter& entries)
    {
        WriteCount(entries.Count());
        entries.ForEach(*this, [](const DictionaryWriter::Entry& entry)
            {
                entry.WriteKey(nullptr);
                entry.WriteValue(nullptr);
            });
    }
}
