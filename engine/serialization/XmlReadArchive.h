#pragma once

#include "engine/serialization/ReadArchive.h"

#include <pugixml.hpp>

namespace Engine
{
    // Reads values from an XML element tree: text-like values from attributes (named) or element text
    // (unnamed), everything else from child elements named after the member.
    class XmlReadArchive : public ReadArchive
    {
    public:
        XmlReadArchive(pugi::xml_node element, int version = 0, void* context = nullptr);

        void Reset(pugi::xml_node element, int version = 0, void* context = nullptr);
        pugi::xml_node Node() const { return node; }
        void SetNode(pugi::xml_node element) { node = element; }

        // The first child element of that name becomes the current one (a missing child is an
        // invalid-operation error naming it); a null name does nothing.
        void EnterElement(const char* name);
        void LeaveElement(const char* name);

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

        void SerializeValue(const char* name, const SerializerInfo& info, void* value, bool mayCreate) override;
        void SerializeObject(const char* name, const SerializerInfo& info, ObjectRef& target, bool mayCreate) override;
        void ReadObjectHeader(std::optional<std::int32_t>& id, bool& isReference, Type& type) override;
        void SerializeCollectionItems(const char* name, CollectionReader& items) override;
        void SerializeDictionaryEntries(const char* name, DictionaryReader& entries) override;

    private:
        std::string ReadText(const char* name);

        pugi::xml_node node;
    };
}
