/*
 * Declares an archive that sends values to a replaceable binary writer. The writer and the string
 * table together describe one document: Reset swaps the first and empties the second, and Dispose
 * drops the writer, after which writes throw until the next Reset. The overrides take names to fit
 * the base interface, but the names do not reach the stream.
 */
#pragma once

#include "engine/serialization/EngineBinaryWriter.h"
#include "engine/serialization/WriteArchive.h"

#include <memory>
#include <unordered_map>

namespace Engine
{
    // Writes values as a compact positional stream: no names, no layout description; strings through
    // a per-document string table; ints 7-bit encoded by default.
    class BinaryWriteArchive : public WriteArchive
    {
    public:
        BinaryWriteArchive(std::ostream& stream, int version = 0, void* context = nullptr);
        // Takes ownership of the stream, while the reference form needs the caller to keep the
        // stream alive as long as the archive uses it.
        BinaryWriteArchive(std::unique_ptr<std::ostream> stream, int version = 0, void* context = nullptr);
        ~BinaryWriteArchive() override;

        void Reset(std::ostream& stream, int version = 0, void* context = nullptr);
        void Reset(std::unique_ptr<std::ostream> stream, int version = 0, void* context = nullptr);
        void Dispose() override;
        // Returns null after Dispose, where Writer() would throw.
        std::ostream* Stream() const { return writer ? writer->Stream() : nullptr; }

        // Nothing in the stream records this choice, so writer and reader must agree on it.
        // Changing it halfway through a document changes the encoding of later ints, counts and
        // headers. Reset does not set it back.
        bool Use7BitIntegers = true;

        using WriteArchive::SerializePrimitive;
        void SerializePrimitive(const char* name, bool value) override;
        void SerializePrimitive(const char* name, std::int8_t value) override;
        void SerializePrimitive(const char* name, std::uint8_t value) override;
        void SerializePrimitive(const char* name, std::int16_t value) override;
        void SerializePrimitive(const char* name, std::uint16_t value) override;
        void SerializePrimitive(const char* name, std::int32_t value) override;
        void SerializePrimitive(const char* name, std::uint32_t value) override;
        void SerializePrimitive(const char* name, std::int64_t value) override;
        void SerializePrimitive(const char* name, std::uint64_t value) override;
        void SerializePrimitive(const char* name, float value) override;
        void SerializePrimitive(const char* name, double value) override;
        void SerializePrimitive(const char* name, char16_t value) override;
        void SerializePrimitive(const char* name, const std::string& value) override;
        void SerializeBytes(const char* name, const std::vector<std::uint8_t>& value) override;
        void SerializeBytes(const char* name, int length, const std::vector<std::uint8_t>& value) override;

        void WriteObjectHeader(std::optional<std::int32_t> id, bool isReference, Type type) override;
        void SerializeCollectionItems(const char* name, const CollectionWriter& items) override;
        void SerializeDictionaryEntries(const char* name, const DictionaryWriter& entries) override;

    private:
        EngineBinaryWriter& Writer();
        void WriteInt(std::int32_t value);
        void WriteCount(std::size_t count);

        // Maps each string to its 1-based index in the current document.
        std::unordered_map<std::string, std::int32_t> strings;
        // Null once disposed; code that writes goes through Writer(), which checks for that.
        std::unique_ptr<EngineBinaryWriter> writer;
    };
}
