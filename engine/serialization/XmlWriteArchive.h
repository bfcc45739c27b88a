#pragma once

#include "engine/serialization/WriteArchive.h"

#include <memory>
#include <pugixml.hpp>

namespace Engine
{
    // Writes values into an XML element tree; mirrors XmlReadArchive. Writing into a tree that already
    // has the elements reuses them. Every element, item and attribute name, and every text written
    // as ElementName, must be a valid XML name: anything else is an ArgumentException before an
    // element or attribute of that name is made, so that no file is written that cannot be read back.
    class XmlWriteArchive : public WriteArchive
    {
    public:
        // Writes into a new root element of that name, in a document the archive holds.
        XmlWriteArchive(const std::string& rootName, int version = 0, void* context = nullptr);
        XmlWriteArchive(pugi::xml_node element, int version = 0, void* context = nullptr);

        void Reset(pugi::xml_node element, int version = 0, void* context = nullptr);
        pugi::xml_node Node() const { return node; }
        void SetNode(pugi::xml_node element) { node = element; }
        // The document holding the root made by the first constructor (empty otherwise).
        pugi::xml_document& Document() { return *document; }

        // Unless forceNew, the first child element of that name, else a new last child of that name.
        void EnterElement(const char* name, bool forceNew);
        void LeaveElement(const char* name);
        void LeaveElement();

        // Drops the ObjectId attributes below and including root that no ObjectRef refers to.
        static void RemoveUnusedIds(pugi::xml_node root);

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

        void SerializeValue(const char* name, const SerializerInfo& info, const void* value) override;
        void SerializeObject(const char* name, const SerializerInfo& info, const ObjectRef& value) override;
        void WriteObjectHeader(std::optional<std::int32_t> id, bool isReference, Type type) override;
        void SerializeCollectionItems(const char* name, const CollectionWriter& items) override;
        void SerializeDictionaryEntries(const char* name, const DictionaryWriter& entries) override;

    private:
        void WriteText(const char* name, std::string_view text);

        std::unique_ptr<pugi::xml_document> document;
        pugi::xml_node node;
    };
}
