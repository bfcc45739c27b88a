/*
 * Writes values into a pugixml tree through one cursor, `node`, the element being filled.
 * Primitives and text-convertible types end in WriteText; other values enter an element, let the
 * WriteArchive base class handle ids, cycles and contents, and leave again. The base class calls
 * back into WriteObjectHeader, which puts attributes on the element just entered. Members written
 * again reuse elements and attributes that are already there. RemoveUnusedIds is a separate pass
 * over a written tree.
 */
#include "engine/serialization/XmlWriteArchive.h"

#include "engine/core/Exceptions.h"
#include "engine/serialization/TextForms.h"
#include "engine/serialization/ValueTextConverter.h"
#include "engine/serialization/XmlNames.h"

#include <cstring>
#include <unordered_set>

namespace Engine
{
    // Creates the root in the archive's own document. The name is checked first, since pugixml
    // does not validate names itself.
    XmlWriteArchive::XmlWriteArchive(const std::string& rootName, int version, void* context)
        : WriteArchive(version, context), document(std::make_unique<pugi::xml_document>())
    {
        XmlNames::CheckName(rootName);
        node = document->append_child(rootName.c_str());
        if (!node)
            throw ArgumentException("Bad root element name");
    }

    // Writes into an element of the caller's tree, which must stay alive while the archive uses
    // it.
    XmlWriteArchive::XmlWriteArchive(pugi::xml_node element, int version, void* context)
        : WriteArchive(version, context), document(std::make_unique<pugi::xml_document>())
    {
        if (!element)
            throw ArgumentNullException("element");
        node = element;
    }

    // Moves the archive to another element and restarts the ids at 1, so objects written before
    // are written in full again.
    void XmlWriteArchive::Reset(pugi::xml_node element, int version, void* context)
    {
        if (!element)
            throw ArgumentNullException("element");
        node = element;
        ResetTables(version, context);
    }

    // With forceNew false an existing child of that name is reused, which updates a tree in place.
    // With forceNew true a new element is appended even if the name occurs already, as repeated
    // items need.
    void XmlWriteArchive::EnterElement(const char* name, bool forceNew)
    {
        if (!name)
            return;
        XmlNames::CheckName(name);
        pugi::xml_node child = forceNew ? pugi::xml_node() : node.child(name);
        if (!child)
            child = node.append_child(name);
        node = child;
    }

    // Takes the same name as the matching EnterElement; null means that no level was entered.
    void XmlWriteArchive::LeaveElement(const char* name)
    {
        if (name)
            node = node.parent();
    }

    void XmlWriteArchive::LeaveElement() { node = node.parent(); }

    // The mirror of XmlReadArchive::ReadText: a null name sets the element's content, ElementName
    // renames the element, and any other name sets an attribute.
    void XmlWriteArchive::WriteText(const char* name, std::string_view text)
    {
        // Copied because a string_view need not end in a null character, which the pugixml calls
        // here rely on.
        std::string value(text);
        if (!name)
        {
            // Setting the content replaces all children, elements included, so that old text is
            // not joined to the new.
            while (pugi::xml_node child = node.first_child())
                node.remove_child(child);
            // An empty value leaves the element without a text node, and reading it back gives an
            // empty text.
            if (!value.empty())
                node.append_child(pugi::node_pcdata).set_value(value.c_str());
            return;
        }
        if (std::strcmp(name, XmlNames::ElementName) == 0)
        {
            // The value becomes a tag here, so it has to pass the name check as well.
            XmlNames::CheckName(value);
            node.set_name(value.c_str());
            return;
        }
        XmlNames::CheckName(name);
        pugi::xml_attribute attribute = node.attribute(name);
        // Appended just when absent, because an element with the same attribute twice is not
        // well-formed XML.
        if (!attribute)
            attribute = node.append_attribute(name);
        attribute.set_value(value.c_str());
    }

    void XmlWriteArchive::SerializePrimitive(const char* name, bool value) { WriteText(name, TextForms::FormatBool(value)); }
    // std::to_string promotes small integers to int, so 65 is written as "65" and not as the
    // character 'A'.
    void XmlWriteArchive::SerializePrimitive(const char* name, std::int8_t value) { WriteText(name, std::to_string(value)); }
    void XmlWriteArchive::SerializePrimitive(const char* name, std::uint8_t value) { WriteText(name, std::to_string(value)); }
    void XmlWriteArchive::SerializePrimitive(const char* name, std::int16_t value) { WriteText(name, std::to_string(value)); }
    void XmlWriteArchive::SerializePrimitive(const char* name, std::uint16_t value) { WriteText(name, std::to_string(value)); }
    void XmlWriteArchive::SerializePrimitive(const char* name, std::int32_t value) { WriteText(name, std::to_string(value)); }
    void XmlWriteArchive::SerializePrimitive(const char* name, std::uint32_t value) { WriteText(name, std::to_string(value)); }
    void XmlWriteArchive::SerializePrimitive(const char* name, std::int64_t value) { WriteText(name, std::to_string(value)); }
    void XmlWriteArchive::SerializePrimitive(const char* name, std::uint64_t value) { WriteText(name, std::to_string(value)); }
    void XmlWriteArchive::SerializePrimitive(const char* name, float value) { WriteText(name, TextForms::FormatFloat(value)); }
    void XmlWriteArchive::SerializePrimitive(const char* name, double value) { WriteText(name, TextForms::FormatDouble(value)); }
    void XmlWriteArchive::SerializePrimitive(const char* name, char16_t value) { WriteText(name, TextForms::FormatChar(value)); }
    void XmlWriteArchive::SerializePrimitive(const char* name, const std::string& value) { WriteText(name, value); }

    void XmlWriteArchive::SerializeBytes(const char* name, const std::vector<std::uint8_t>& value)
    {
        WriteText(name, TextForms::ToBase64(value.data(), value.size()));
    }

    void XmlWriteArchive::SerializeBytes(const char* name, int length, const std::vector<std::uint8_t>& value)
    {
        // Checked before anything is written, with the sign first so that the cast cannot turn a
        // negative length into a large one.
        if (length < 0 || value.size() != static_cast<std::size_t>(length))
            throw InvalidOperationException("The byte array's length does not match");
        SerializeBytes(name, value);
    }

    // The text form takes no element of its own and carries no id or type. Other types get an
    // element, which must be current before the base class writes a header or contents.
    void XmlWriteArchive::SerializeValue(const char* name, const SerializerInfo& info, const void* value)
    {
        if (info.IsTextConvertible)
        {
            WriteText(name, ValueTextConverter::ToText(info.OfType, value));
            return;
        }
        EnterElement(name, false);
        WriteArchive::SerializeValue(name, info, value);
        LeaveElement(name);
    }

    void XmlWriteArchive::SerializeObject(const char* name, const SerializerInfo& info, const ObjectRef& value)
    {
        if (info.IsTextConvertible)
        {
            // A null object is written as empty text, and the runtime type rather than the
            // declared one chooses the conversion. No header is written on this path, so shared
            // objects of such types are repeated.
            WriteText(name, value.Object ? ValueTextConverter::ToText(value.RuntimeType, value.Object.get()) : std::string());
            return;
        }
        EnterElement(name, false);
        WriteArchive::SerializeObject(name, info, value);
        LeaveElement(name);
    }

    // Puts the header on the current element as attributes. A reference carries ObjectRef alone,
    // with 0 for null; an object with contents carries ObjectId and ObjectType where they are
    // given.
    void XmlWriteArchive::WriteObjectHeader(std::optional<std::int32_t> id, bool isReference, Type type)
    {
        if (isReference)
        {
            WriteText(XmlNames::ObjectRef, std::to_string(id.value_or(0)));
            return;
        }
        if (id)
            WriteText(XmlNames::ObjectId, std::to_string(*id));
        if (type)
            WriteText(XmlNames::ObjectType, TypeCache::ShortNameOf(type));
    }

    // Fills the child elements already present in order, then appends new ones for the remaining
    // items. With two elements present and three items, the third gets a new element.
    void XmlWriteArchive::SerializeCollectionItems(const char* name, const CollectionWriter& items)
    {
        EnterElement(name, false);
        pugi::xml_node parent = node;
        pugi::xml_node existing = parent.first_child();
        while (existing && existing.type() != pugi::node_element)
            existing = existing.next_sibling();
        items.ForEach(*this, [&](const char* itemName, const std::function<void()>& writeItem)
            {
                if (existing)
                {
                    // The next element is found before the item is written, so the search does not
                    // depend on what writing does to the current one.
                    pugi::xml_node target = existing;
                    do
                        existing = existing.next_sibling();
                    while (existing && existing.type() != pugi::node_element);
                    // An existing element keeps its tag here; itemName applies to appended
                    // elements.
                    node = target;
                    writeItem();
                    node = parent;
                }
                else
                {
                    const char* element = itemName ? itemName : XmlNames::Item;
                    // Forced new, since items share a name and would otherwise all land in the
                    // first element.
                    EnterElement(element, true);
                    writeItem();
                    LeaveElement(element);
                }
            });
        LeaveElement(name);
    }

    void XmlWriteArchive::SerializeDictionaryEntries(const char* name, const DictionaryWriter& entries)
    {
        EnterElement(name, false);
        // Decided once for the whole map by the key type, so entries do not mix the two layouts.
        bool keysAsNames = entries.KeyInfo().IsTextConvertible;
        entries.ForEach(*this, [&](const DictionaryWriter::Entry& entry)
            {
                if (keysAsNames)
                {
                    // Turns any non-empty key into a valid tag: "two words" becomes
                    // "two_x0020_words". An empty key is an error. The string is kept in a local
                    // because EnterElement and LeaveElement take a pointer to it.
                    std::string element = XmlNames::EncodeName(entry.KeyText());
                    EnterElement(element.c_str(), true);
                    // The null name puts the value straight into the element named by the key.
                    entry.WriteValue(nullptr);
                    LeaveElement(element.c_str());
                }
                else
                {
                    EnterElement(XmlNames::Entry, true);
                    // Keys that have no text form get an Entry element that holds key and value
                    // under two reserved names.
                    entry.WriteKey(XmlNames::EntryKey);
                    entry.WriteValue(XmlNames::EntryValue);
                    LeaveElement(XmlNames::Entry);
                }
            });
        LeaveElement(name);
    }

    namespace
    {
        // Every element below and including root (iterative: the tree may be deep).
        template <typename F>
        void VisitElements(pugi::xml_node root, const F& visit)
        {
            // Root is visited here because the loop starts at its children.
            visit(root);
            pugi::xml_node current = root.first_child();
            while (current)
            {
                if (current.type() == pugi::node_element)
                {
                    visit(current);
                    if (current.first_child())
                    {
                        current = current.first_child();
                        continue;
                    }
                }
                // Climbs until a sibling is found, and stops at root so that elements beside root
                // are not visited.
                while (current && current != root && !current.next_sibling())
                    current = current.parent();
                if (!current || current == root)
                    break;
                current = current.next_sibling();
            }
        }
    }

    // Strips ObjectId from objects that nothing below root refers to. It takes two passes, because
    // an object comes before the references to it and its id can be judged only once they are all
    // known. References outside root are not seen, so root should cover the whole written graph.
    void XmlWriteArchive::RemoveUnusedIds(pugi::xml_node root)
    {
        std::unordered_set<std::string> used;
        VisitElements(root, [&](pugi::xml_node n)
            {
                // Parsed and formatted again, so that ids compare as numbers and not by their
                // spelling in the file.
                if (pugi::xml_attribute reference = n.attribute(XmlNames::ObjectRef))
                    used.insert(std::to_string(TextForms::ParseInteger<std::int32_t>(reference.value())));
            });
        VisitElements(root, [&](pugi::xml_node n)
            {
                if (pugi::xml_attribute id = n.attribute(XmlNames::ObjectId))
                    if (!used.count(std::to_string(TextForms::ParseInteger<std::int32_t>(id.value()))))
                        n.remove_attribute(id);
            });
    }
}
