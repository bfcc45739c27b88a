#pragma once

#include "engine/serialization/EngineBinaryReader.h"
#include "engine/serialization/ReadArchive.h"

#include <memory>
#include <unordered_map>

namespace Engine
{
    // Reads the compact positional stream that BinaryWriteArchive writes: names are ignored, strings
    // come through a per-document string table, ints are 7-bit encoded by default.
    class BinaryReadArchive : public ReadArchive
    {
    public:
        BinaryReadArchive(std::istream& stream, int version = 0, void* context = nullptr);
        BinaryReadArchive(std::unique_ptr<std::istream> stream, int version = 0, void* context = nullptr);
        ~BinaryReadArchive() override;

        // Starts a new document on another stream; the previous reader is disposed.
        void Reset(std::istream& stream, int version = 0, void* context = nullptr);
        void Reset(std::unique_ptr<std::istream> stream, int version = 0, void* context = nullptr);
        void Dispose() override;
        std::istream* Stream() const { return reader ? reader->Stream() : nullptr; }
        // Bytes left in the stream, when the stream can tell.
        std::optional<std::uint64_t> Remaining() const { return reader ? reader->Remaining() : std::nullopt; }

        bool Use7BitIntegers = true;

        using ReadArchive::SerializePrimitive;
        void SerializePrimitive(const char* name, bool& value) override;
        void SerializePrimitive(const char* name, std::int8_t& value) override;
        void SerializePrimitive(const char* name, std::uint8_t& value) override;
        void SerializePrimitive(const char* name, std::int16_t& value) override;
        void SerializePrimitive(const char* name, std::uint16_t& value) override;
        void SerializePrimitive(const char* name, std::int32_t& value) override;
        void SerializePrimitive(const char* name, std::uint32_t& value) override;
        void SerializePrimitive(const char* name, std::int64_t& value) override;
        void SerializePrimitive(const char* name, std::uint64_t& value) override;
        void SerializePrimitive(const char* name, float& value) override;
        void SerializePrimitive(const char* name, double& value) override;
        void SerializePrimitive(const char* name, char16_t& value) override;
        void SerializePrimitive(const char* name, std::string& value) override;
        void SerializeBytes(const char* name, std::vector<std::uint8_t>& value) override;
        void SerializeBytes(const char* name, int length, std::vector<std::uint8_t>& value) override;

        void ReadObjectHeader(std::optional<std::int32_t>& id, bool& isReference, Type& type) override;
        void SerializeCollectionItems(const char* name, CollectionReader& items) override;
        void SerializeDictionaryEntries(const char* name, DictionaryReader& entries) override;

    private:
        EngineBinaryReader& Reader();
        std::int32_t ReadInt();
        // A count read from data, checked against what the stream can still hold (one byte an item at least).
        std::int32_t ReadCount();

        std::unordered_map<std::int32_t, std::string> strings;
        std::unique_ptr<EngineBinaryReader> reader;
    };
}
