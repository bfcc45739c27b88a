/*
 * Decodes values strictly in stream order through one EngineBinaryReader, so the reads must match
 * the order in which the data was written. Names are ignored, and a wrong read shifts everything
 * after it. Strings, and through them type names, share a table that lives for one document; Reset
 * begins the next document with a fresh reader and an empty table. After Dispose, reads throw
 * until Reset supplies a new stream.
 */
#include "engine/serialization/BinaryReadArchive.h"

#include "engine/core/Exceptions.h"

namespace Engine
{
    BinaryReadArchive::BinaryReadArchive(std::istream& stream, int version, void* context)
        : ReadArchive(version, context), reader(std::make_unique<EngineBinaryReader>(stream, false))
    {
    }

    BinaryReadArchive::BinaryReadArchive(std::unique_ptr<std::istream> stream, int version, void* context)
        : ReadArchive(version, context), reader(std::make_unique<EngineBinaryReader>(std::move(stream)))
    {
    }

    BinaryReadArchive::~BinaryReadArchive() = default;

    void BinaryReadArchive::Reset(std::istream& stream, int version, void* context)
    {
        // Null after Dispose, which Reset allows: a disposed archive can be put back to use.
        if (reader)
            reader->Dispose();
        reader = std::make_unique<EngineBinaryReader>(stream, false);
        // String indexes hold for one document only; a leftover entry would yield the old text and
        // leave the new string's characters unread in the stream.
        strings.clear();
        ResetTables(version, context);
    }

    void BinaryReadArchive::Reset(std::unique_ptr<std::istream> stream, int version, void* context)
    {
        if (reader)
            reader->Dispose();
        reader = std::make_unique<EngineBinaryReader>(std::move(stream));
        strings.clear();
        ResetTables(version, context);
    }

    void BinaryReadArchive::Dispose()
    {
        if (reader)
        {
            reader->Dispose();
            reader.reset();
        }
    }

    EngineBinaryReader& BinaryReadArchive::Reader()
    {
        if (!reader)
            throw InvalidOperationException("The archive is disposed");
        return *reader;
    }

    std::int32_t BinaryReadArchive::ReadInt()
    {
        // The switch must match how the data was written. It covers signed 32-bit values, counts
        // and object headers; string indexes and byte array lengths are 7-bit encoded either way.
        return Use7BitIntegers ? Reader().Read7BitInt() : Reader().ReadInt32();
    }

    std::int32_t BinaryReadArchive::ReadCount()
    {
        std::int32_t count = ReadInt();
        if (count < 0)
            throw FormatException("Negative item count");
        // Rejects a corrupt count before the first item is read, rather than after a long loop.
        Reader().CheckAvailable(static_cast<std::uint64_t>(count));
        return count;
    }

    void BinaryReadArchive::SerializePrimitive(const char*, bool& value) { value = Reader().ReadBool(); }
    void BinaryReadArchive::SerializePrimitive(const char*, std::int8_t& value) { value = Reader().ReadInt8(); }
    void BinaryReadArchive::SerializePrimitive(const char*, std::uint8_t& value) { value = Reader().ReadUInt8(); }
    void BinaryReadArchive::SerializePrimitive(const char*, std::int16_t& value) { value = Reader().ReadInt16(); }
    void BinaryReadArchive::SerializePrimitive(const char*, std::uint16_t& value) { value = Reader().ReadUInt16(); }
    void BinaryReadArchive::SerializePrimitive(const char*, std::int32_t& value) { value = ReadInt(); }
    void BinaryReadArchive::SerializePrimitive(const char*, std::uint32_t& value) { value = Reader().ReadUInt32(); }
    void BinaryReadArchive::SerializePrimitive(const char*, std::int64_t& value) { value = Reader().ReadInt64(); }
    void BinaryReadArchive::SerializePrimitive(const char*, std::uint64_t& value) { value = Reader().ReadUInt64(); }
    void BinaryReadArchive::SerializePrimitive(const char*, float& value) { value = Reader().ReadFloat(); }
    void BinaryReadArchive::SerializePrimitive(const char*, double& value) { value = Reader().ReadDouble(); }
    void BinaryReadArchive::SerializePrimitive(const char*, char16_t& value) { value = Reader().ReadChar(); }

    void BinaryReadArchive::SerializePrimitive(const char*, std::string& value)
    {
        // An index not met before is followed by the text itself, which is stored under it; later
        // uses are the index alone. So index 1 with "stone" reads the text once, and the next
        // index 1 takes it from the table.
        std::int32_t index = Reader().Read7BitInt();
        if (index == 0)
        {
            // Null: C++ strings have no null, so it reads as the empty string.
            value.clear();
            return;
        }
        auto it = strings.find(index);
        if (it != strings.end())
        {
            value = it->second;
            return;
        }
        value = Reader().ReadString();
        strings.emplace(index, value);
    }

    void BinaryReadArchive::SerializeBytes(const char*, std::vector<std::uint8_t>& value)
    {
        std::int32_t length = Reader().Read7BitInt();
        if (length < 0)
            throw FormatException("Negative byte array length");
        SerializeBytes(nullptr, length, value);
    }

    void BinaryReadArchive::SerializeBytes(const char*, int length, std::vector<std::uint8_t>& value)
    {
        if (length < 0)
            throw ArgumentOutOfRangeException("length");
        // Read into a local first, so the caller's vector keeps its old contents when the stream
        // ends early.
        std::vector<std::uint8_t> bytes = Reader().ReadBytes(length);
        if (bytes.size() != static_cast<std::size_t>(length))
            throw InvalidOperationException("The stream ended inside a byte array");
        value = std::move(bytes);
    }

    void BinaryReadArchive::ReadObjectHeader(std::optional<std::int32_t>& id, bool& isReference, Type& type)
    {
        // The low bits are flags: 1 means contents follow, 2 an id is present, 4 a type name
        // follows; 8 must be clear. The id sits from bit 4 up. Header 35 is 32 + 2 + 1, contents
        // with id 2, and header 34 is a reference back to id 2.
        std::int32_t header = ReadInt();
        if (header < 0 || (header & 8) != 0)
            throw FormatException("Bad object header " + std::to_string(header));
        isReference = (header & 1) == 0;
        id.reset();
        if (header & 2)
            id = header >> 4;
        if (isReference && !id)
            throw InvalidOperationException("An object header has neither contents nor an id");
        // A reference takes its object from the id, so a type name has no place in it.
        if (isReference && (header & 4))
            throw FormatException("Bad object header " + std::to_string(header));
        type = nullptr;
        if (header & 4)
        {
            std::string name;
            // Goes through the string table, so a repeated type name costs just its index.
            SerializePrimitive(nullptr, name);
            type = TypeCache::FindType(name, true);
        }
    }

    void BinaryReadArchive::SerializeCollectionItems(const char*, CollectionReader& items)
    {
        std::int32_t count = ReadCount();
        std::size_t existing = items.ExistingCount();
        for (std::int32_t i = 0; i < count; ++i)
        {
            // Items already in the collection are filled in place and the rest are added: with 2
            // existing and a count of 5, items 0 and 1 are reused and 2 to 4 are new.
            if (static_cast<std::size_t>(i) < existing)
                items.ReadExisting(*this, static_cast<std::size_t>(i));
            else
                items.ReadNew(*this);
        }
    }

    void BinaryReadArchive::SerializeDictionaryEntries(const char*, DictionaryReader& entries)
    {
        std::int32_t count = ReadCount();
        for (std::int32_t i = 0; i < count; ++i)
        {
            // The key precedes its value in the stream, so the two calls cannot be swapped.
            entries.ReadKey(*this, nullptr);
            entries.ReadValue(*this, nullptr);
        }
    }
}
