/*
 * Reads values back from an XML tree by moving one cursor, `node`, through it. Text-like values
 * come from ReadText without moving the cursor; other values enter a child element, let the
 * ReadArchive base class do the format-independent work, and leave again. The base class in turn
 * can call ReadObjectHeader, which looks at the attributes of the element entered. Container loops
 * set the cursor to each child element and restore it afterwards.
 */
#include "engine/serialization/XmlReadArchive.h"

#include "engine/core/Exceptions.h"
#include "engine/serialization/TextForms.h"
#include "engine/serialization/ValueTextConverter.h"
#include "engine/serialization/XmlNames.h"

#include <cstring>

namespace Engine
{
    namespace
    {
        // The texts of all descendants in document order (iterative: the tree may be deep).
        void AppendText(pugi::xml_node root, std::string& text)
        {
            pugi::xml_node current = root.first_child();
            while (current)
            {
                if (current.type() == pugi::node_pcdata || current.type() == pugi::node_cdata)
                    text += current.value();
                // Goes down before going sideways, which keeps document order: "a<b>c</b>d" gives
                // "acd".
                if (current.type() == pugi::node_element && current.first_child())
                {
                    current = current.first_child();
                    continue;
                }
                // With no sibling left, climbs to the nearest ancestor that has one. Stopping at
                // root keeps the walk from running on into root's own siblings.
                while (current && current != root && !current.next_sibling())
                    current = current.parent();
                if (!current || current == root)
                    break;
                current = current.next_sibling();
            }
        }

        // Picks the parser by target type at compile time, so the number overloads below can share
        // one form.
        template <typename T>
        T ParseNumber(const std::string& text)
        {
            if constexpr (std::is_same_v<T, float>)
                return TextForms::ParseFloat(text);
            else if constexpr (std::is_same_v<T, double>)
                return TextForms::ParseDouble(text);
            else
                return TextForms::ParseInteger<T>(text);
        }
    }

    // The node is a handle that does not own the tree; the document must outlive the archive's use
    // of it.
    XmlReadArchive::XmlReadArchive(pugi::xml_node element, int version, void* context) : ReadArchive(version, context)
    {
        if (!element)
            throw ArgumentNullException("element");
        node = element;
    }

    // Points the archive at another element and clears the base tables, so that ids from the
    // previous tree do not resolve in this one.
    void XmlReadArchive::Reset(pugi::xml_node element, int version, void* context)
    {
        if (!element)
            throw ArgumentNullException("element");
        node = element;
        ResetTables(version, context);
    }

    // Each successful call with a name moves one level down and needs a LeaveElement with the same
    // name.
    void XmlReadArchive::EnterElement(const char* name)
    {
        if (!name)
            return;
        pugi::xml_node child = node.child(name);
        if (!child)
            throw InvalidOperationException(std::string("Missing member ") + name);
        node = child;
    }

    // A null name must leave the cursor alone, since EnterElement did not move it either.
    void XmlReadArchive::LeaveElement(const char* name)
    {
        if (name)
            node = node.parent();
    }

    // The name selects the source: null means all text below the current element, the reserved
    // ElementName means its tag, and any other name an attribute. An absent attribute is an error,
    // but an empty one gives an empty text.
    std::string XmlReadArchive::ReadText(const char* name)
    {
        if (!name)
        {
            std::string text;
            AppendText(node, text);
            return text;
        }
        if (std::strcmp(name, XmlNames::ElementName) == 0)
            return node.name();
        pugi::xml_attribute attribute = node.attribute(name);
        if (!attribute)
            throw InvalidOperationException(std::string("Missing member ") + name);
        return attribute.value();
    }

    // Upper and lower case are treated alike. Any other text is an error, with at most 200 bytes
    // of it quoted.
    void XmlReadArchive::SerializePrimitive(const char* name, bool& value)
    {
        std::string text = ReadText(name);
        if (TextForms::EqualsIgnoreCase(text, TextForms::FalseWord))
            value = false;
        else if (TextForms::EqualsIgnoreCase(text, TextForms::TrueWord))
            value = true;
        else
            throw InvalidOperationException("Not a boolean: \"" + text.substr(0, 200) + "\"");
    }

    void XmlReadArchive::SerializePrimitive(const char* name, std::int8_t& value) { value = ParseNumber<std::int8_t>(ReadText(name)); }
    void XmlReadArchive::SerializePrimitive(const char* name, std::uint8_t& value) { value = ParseNumber<std::uint8_t>(ReadText(name)); }
    void XmlReadArchive::SerializePrimitive(const char* name, std::int16_t& value) { value = ParseNumber<std::int16_t>(ReadText(name)); }
    void XmlReadArchive::SerializePrimitive(const char* name, std::uint16_t& value) { value = ParseNumber<std::uint16_t>(ReadText(name)); }
    void XmlReadArchive::SerializePrimitive(const char* name, std::int32_t& value) { value = ParseNumber<std::int32_t>(ReadText(name)); }
    void XmlReadArchive::SerializePrimitive(const char* name, std::uint32_t& value) { value = ParseNumber<std::uint32_t>(ReadText(name)); }
    void XmlReadArchive::SerializePrimitive(const char* name, std::int64_t& value) { value = ParseNumber<std::int64_t>(ReadText(name)); }
    void XmlReadArchive::SerializePrimitive(const char* name, std::uint64_t& value) { value = ParseNumber<std::uint64_t>(ReadText(name)); }
    void XmlReadArchive::SerializePrimitive(const char* name, float& value) { value = ParseNumber<float>(ReadText(name)); }
    void XmlReadArchive::SerializePrimitive(const char* name, double& value) { value = ParseNumber<double>(ReadText(name)); }

    void XmlReadArchive::SerializePrimitive(const char* name, char16_t& value)
    {
        std::string text = ReadText(name);
        // Counted in UTF-16 units, not bytes: "é" has two bytes but one unit and is accepted,
        // while an emoji outside the basic plane has two units and is refused.
        std::u16string units = TextForms::Utf8ToUtf16(text);
        if (units.size() != 1)
            throw InvalidOperationException("Not one character: \"" + text.substr(0, 200) + "\"");
        value = units[0];
    }

    void XmlReadArchive::SerializePrimitive(const char* name, std::string& value) { value = ReadText(name); }

    void XmlReadArchive::SerializeBytes(const char* name, std::vector<std::uint8_t>& value)
    {
        value = TextForms::FromBase64(ReadText(name));
    }

    void XmlReadArchive::SerializeBytes(const char* name, int length, std::vector<std::uint8_t>& value)
    {
        std::vector<std::uint8_t> bytes = TextForms::FromBase64(ReadText(name));
        // The sign is tested first, because a negative length cast to size_t would become a huge
        // number.
        if (length < 0 || bytes.size() != static_cast<std::size_t>(length))
            throw InvalidOperationException("The byte array's length does not match");
        // Assigned after the check, so a length mismatch leaves the caller's bytes unchanged.
        value = std::move(bytes);
    }

    // A text-convertible type is read like a primitive, from an attribute or the element's text,
    // and needs no element of its own. For other types the child named after the member becomes
    // current before the base class reads.
    void XmlReadArchive::SerializeValue(const char* name, const SerializerInfo& info, void* value, bool mayCreate)
    {
        if (info.IsTextConvertible)
        {
            ValueTextConverter::FromText(info.OfType, ReadText(name), value);
            return;
        }
        EnterElement(name);
        ReadArchive::SerializeValue(name, info, value, mayCreate);
        LeaveElement(name);
    }

    void XmlReadArchive::SerializeObject(const char* name, const SerializerInfo& info, ObjectRef& target, bool mayCreate)
    {
        if (info.IsTextConvertible)
        {
            std::string text = ReadText(name);
            // The text is parsed into a new instance and the target replaced afterwards, so a
            // conversion that throws leaves the target as it was. `mayCreate` plays no part on
            // this path.
            ObjectRef fresh{info.CreateInstance(), info.OfType};
            ValueTextConverter::FromText(info.OfType, text, fresh.Object.get());
            target = fresh;
            return;
        }
        EnterElement(name);
        ReadArchive::SerializeObject(name, info, target, mayCreate);
        LeaveElement(name);
    }

    // Reads the counterpart of XmlWriteArchive::WriteObjectHeader from the current element. All
    // three outputs are set on each normal return, so values left from an earlier call do not leak
    // in.
    void XmlReadArchive::ReadObjectHeader(std::optional<std::int32_t>& id, bool& isReference, Type& type)
    {
        type = nullptr;
        id.reset();
        // A reference is settled first and ends the header; the id and type attributes are looked
        // at just for an object with contents.
        if (pugi::xml_attribute reference = node.attribute(XmlNames::ObjectRef))
        {
            isReference = true;
            id = TextForms::ParseInteger<std::int32_t>(reference.value());
            return;
        }
        isReference = false;
        // The id is optional: an object written without one, or whose unused id was removed,
        // leaves it empty.
        if (pugi::xml_attribute objectId = node.attribute(XmlNames::ObjectId))
            id = TextForms::ParseInteger<std::int32_t>(objectId.value());
        if (pugi::xml_attribute objectType = node.attribute(XmlNames::ObjectType))
            type = TypeCache::FindType(objectType.value(), true);
    }

    // Matches child elements to items by position; element names are ignored. With two existing
    // items and three elements, the first two are read into the existing items and the third is
    // added as new.
    void XmlReadArchive::SerializeCollectionItems(const char* name, CollectionReader& items)
    {
        EnterElement(name);
        // Taken once before the loop, so that items added by ReadNew are not counted as existing
        // ones.
        std::size_t existing = items.ExistingCount();
        std::size_t index = 0;
        pugi::xml_node parent = node;
        for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling())
        {
            // Whitespace, comments and other non-element nodes do not count as items and do not
            // advance the index.
            if (child.type() != pugi::node_element)
                continue;
            node = child;
            if (index < existing)
                items.ReadExisting(*this, index);
            else
                items.ReadNew(*this);
            ++index;
            // Back to the container after each item, so that the final LeaveElement climbs from
            // the right place.
            node = parent;
        }
        LeaveElement(name);
    }

    // Uses the same test on the key type as the writer, so both sides agree on the layout without
    // a marker in the XML.
    void XmlReadArchive::SerializeDictionaryEntries(const char* name, DictionaryReader& entries)
    {
        EnterElement(name);
        bool keysAsNames = entries.KeyInfo().IsTextConvertible;
        pugi::xml_node parent = node;
        for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling())
        {
            if (child.type() != pugi::node_element)
                continue;
            node = child;
            if (keysAsNames)
            {
                // The tag holds the key, so the value is read from the element itself, with a null
                // name.
                entries.KeyFromText(XmlNames::DecodeName(child.name()));
                entries.ReadValue(*this, nullptr);
            }
            else
            {
                // The key comes before the value here, as it does in the other branch.
                entries.ReadKey(*this, XmlNames::EntryKey);
                entries.ReadValue(*this, XmlNames::EntryValue);
            }
            node = parent;
        }
        LeaveElement(name);
    }
}
