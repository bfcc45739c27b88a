/*
 * Registers the basic value types and holds the conversions that enums share. A registration ties
 * a type name to archive functions, text functions or both. The whole set is registered on the
 * first successful call of EnsureBuiltinTypes; later calls return after a single atomic read. Enum
 * values travel as 64-bit integers in the text conversions, and as raw memory of a given size in
 * the archive functions.
 */
#include "engine/core/Exceptions.h"
#include "engine/serialization/DateTime.h"
#include "engine/serialization/Guid.h"
#include "engine/serialization/ReadArchive.h"
#include "engine/serialization/TextForms.h"
#include "engine/serialization/TypeNames.h"
#include "engine/serialization/TypeRegistration.h"
#include "engine/serialization/WriteArchive.h"
#include "engine/serialization/XmlReadArchive.h"
#include "engine/serialization/XmlWriteArchive.h"

#include <cstring>
#include <mutex>
#include <pugixml.hpp>
#include <sstream>

namespace Engine
{
    namespace Detail
    {
        void RegisterMathTypes();

        // Tries an exact member, then a flag combination, then the plain number. When two members
        // share a value, the one listed first gives the name.
        std::string EnumToText(const TypeInfo& type, std::int64_t value)
        {
            for (const auto& member : type.EnumMembers)
                if (member.Value == value)
                    return member.Name;
            if (type.IsFlags && value != 0)
            {
                // Members from the largest down, each taken when all of its bits are still left.
                std::vector<const EnumMember*> members;
                // A zero member would fit any value, as it has no bits that could be missing, so
                // it is left out.
                for (const auto& member : type.EnumMembers)
                    if (member.Value != 0)
                        members.push_back(&member);
                // Compared as unsigned, so a member with the top bit set counts as the largest and
                // not as a negative number.
                std::sort(members.begin(), members.end(), [](auto* a, auto* b)
                    { return static_cast<std::uint64_t>(a->Value) > static_cast<std::uint64_t>(b->Value); });
                auto left = static_cast<std::uint64_t>(value);
                std::vector<const EnumMember*> taken;
                // With A = 1, B = 2, AB = 3 and C = 4, the value 7 takes C and leaves 3, then
                // takes AB and leaves 0, after which B and A no longer fit. The text is "AB, C",
                // because the taken members are joined from the smallest up.
                for (auto* member : members)
                {
                    auto bits = static_cast<std::uint64_t>(member->Value);
                    if ((left & bits) == bits)
                    {
                        taken.push_back(member);
                        left &= ~bits;
                    }
                }
                // Names are used only when they cover every bit. With members 1, 2 and 4, the
                // value 9 leaves 8 and falls through to the number 9.
                if (left == 0)
                {
                    std::string text;
                    for (auto it = taken.rbegin(); it != taken.rend(); ++it)
                    {
                        if (!text.empty())
                            text += ", ";
                        text += (*it)->Name;
                    }
                    return text;
                }
            }
            // Only an unsigned 8-byte enum can hold values past the signed 64-bit range; there a
            // stored -1 prints as 18446744073709551615.
            if (type.EnumSigned || type.EnumSize < 8)
                return std::to_string(value);
            return std::to_string(static_cast<std::uint64_t>(value));
        }

        // Accepts names and numbers separated by commas and combines them with bitwise or, whether
        // or not the enum is marked as flags. With A = 1, the text "A, 8" gives 9. Names must
        // match exactly, including case.
        std::int64_t EnumFromText(const TypeInfo& type, std::string_view text)
        {
            std::int64_t result = 0;
            size_t start = 0;
            while (true)
            {
                size_t end = text.find(',', start);
                std::string_view part = TextForms::Trim(text.substr(start, end == std::string_view::npos ? end : end - start));
                // Empty text, a doubled comma and a trailing comma all arrive here as an empty
                // part.
                if (part.empty())
                    throw ArgumentException("Requested value was not found in the enumeration");
                bool found = false;
                for (const auto& member : type.EnumMembers)
                    if (member.Name == part)
                    {
                        result |= member.Value;
                        found = true;
                        break;
                    }
                if (!found)
                {
                    // Text that cannot start a number is reported as an unknown member, not as a
                    // malformed number.
                    if (!(part[0] == '-' || part[0] == '+' || (part[0] >= '0' && part[0] <= '9')))
                        throw ArgumentException("Requested value was not found in the enumeration");
                    std::int64_t number;
                    // A number must fit the enum's own width: one signed byte allows -128 to 127,
                    // one unsigned byte 0 to 255. A width of 64 is handled apart because the shift
                    // would overflow the 64-bit type.
                    int bits = type.EnumSize * 8;
                    if (type.EnumSigned)
                    {
                        std::int64_t max = bits == 64 ? INT64_MAX : (std::int64_t{1} << (bits - 1)) - 1;
                        number = TextForms::ParseSigned(part, -max - 1, max);
                    }
                    else
                        number = static_cast<std::int64_t>(
                            TextForms::ParseUnsigned(part, bits == 64 ? UINT64_MAX : (std::uint64_t{1} << bits) - 1));
                    result |= number;
                }
                if (end == std::string_view::npos)
                    break;
                start = end + 1;
            }
            return result;
        }

        // Any size other than 4 takes the 8-byte path, so value must point to storage of that
        // width. Copying through a local integer avoids accessing the enum through a pointer to
        // another type.
        void EnumRead(ReadArchive& archive, int size, void* value)
        {
            if (size == 4)
            {
                std::int32_t v = 0;
                archive.SerializePrimitive(nullptr, v);
                std::memcpy(value, &v, 4);
            }
            else
            {
                std::int64_t v = 0;
                archive.SerializePrimitive(nullptr, v);
                std::memcpy(value, &v, 8);
            }
        }

        void EnumWrite(WriteArchive& archive, int size, const void* value)
        {
            if (size == 4)
            {
                std::int32_t v;
                std::memcpy(&v, value, 4);
                archive.SerializePrimitive(nullptr, v);
            }
            else
            {
                std::int64_t v;
                std::memcpy(&v, value, 8);
                archive.SerializePrimitive(nullptr, v);
            }
        }

        namespace
        {
            // The archive functions forward to the SerializePrimitive overload for T. withText is
            // a run-time argument, so the text branch must compile for T even when it is skipped.
            template <typename T>
            void RegisterPrimitive(std::string_view name, bool withText)
            {
                TypeRegistration<T> registration(name);
                registration.Serialize([](ReadArchive& a, T& v) { a.SerializePrimitive(nullptr, v); },
                    [](WriteArchive& a, const T& v) { a.SerializePrimitive(nullptr, v); });
                if (!withText)
                    return;
                // Types with a text form of their own come first. The last branch covers the
                // integers, where std::to_string gives digits even for a byte, so 65 becomes "65"
                // and not a letter.
                if constexpr (std::is_same_v<T, bool>)
                    registration.Text([](const bool& v) { return std::string(TextForms::FormatBool(v)); }, &TextForms::ParseBool);
                else if constexpr (std::is_same_v<T, float>)
                    registration.Text(&TextForms::FormatFloat, &TextForms::ParseFloat);
                else if constexpr (std::is_same_v<T, double>)
                    registration.Text(&TextForms::FormatDouble, &TextForms::ParseDouble);
                else if constexpr (std::is_same_v<T, char16_t>)
                    registration.Text(&TextForms::FormatChar, &TextForms::ParseChar);
                else if constexpr (std::is_same_v<T, std::string>)
                    registration.Text([](const std::string& v) { return v; }, [](std::string_view t) { return std::string(t); });
                else
                    registration.Text([](const T& v) { return std::to_string(v); }, &TextForms::ParseInteger<T>);
            }

            void RegisterBuiltinTypes()
            {
                RegisterPrimitive<bool>(TypeNames::Boolean, true);
                RegisterPrimitive<std::uint8_t>(TypeNames::Byte, true);
                // The signed byte has no text form.
                RegisterPrimitive<std::int8_t>(TypeNames::SByte, false);
                RegisterPrimitive<std::int16_t>(TypeNames::Int16, true);
                RegisterPrimitive<std::uint16_t>(TypeNames::UInt16, true);
                RegisterPrimitive<std::int32_t>(TypeNames::Int32, true);
                RegisterPrimitive<std::uint32_t>(TypeNames::UInt32, true);
                RegisterPrimitive<std::int64_t>(TypeNames::Int64, true);
                RegisterPrimitive<std::uint64_t>(TypeNames::UInt64, true);
                RegisterPrimitive<float>(TypeNames::Single, true);
                RegisterPrimitive<double>(TypeNames::Double, true);
                RegisterPrimitive<char16_t>(TypeNames::Char, true);
                RegisterPrimitive<std::string>(TypeNames::String, true);

                TypeRegistration<Guid>(TypeNames::Guid)
                    .Text([](const Guid& g) { return g.ToString(); }, &Guid::Parse)
                    .Serialize(
                        [](ReadArchive& a, Guid& g)
                        {
                            std::vector<std::uint8_t> bytes;
                            // With the length fixed at 16, a binary archive stores the bytes
                            // without a length in front. FromBytes gets a bare pointer and so
                            // relies on the read having filled the vector.
                            a.SerializeBytes(nullptr, 16, bytes);
                            g = Guid::FromBytes(bytes.data());
                        },
                        [](WriteArchive& a, const Guid& g)
                        {
                            auto bytes = g.ToBytes();
                            a.SerializeBytes(nullptr, 16, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
                        });

                // A date-time is written as its tick count; the kind is not kept. No serializer.
                TypeRegistration<DateTime>(TypeNames::DateTime)
                    .Text([](const DateTime& d) { return std::to_string(d.Ticks()); },
                        [](std::string_view t) { return DateTime(TextForms::ParseInteger<std::int64_t>(t)); });

                // An XML element, held as a document with that element as its root: in an XML archive
                // it is the one child element at its position, elsewhere its XML text.
                TypeRegistration<pugi::xml_document>(TypeNames::XmlElement)
                    .ValueType(false)
                    .Serialize(
                        [](ReadArchive& a, pugi::xml_document& document)
                        {
                            // append_copy below adds to the document, so the old root has to go
                            // first.
                            document.reset();
                            if (auto* xml = dynamic_cast<XmlReadArchive*>(&a))
                            {
                                // Text and comments before the element are skipped and only the
                                // first element is copied; with none, the document stays empty.
                                for (pugi::xml_node child = xml->Node().first_child(); child; child = child.next_sibling())
                                    if (child.type() == pugi::node_element)
                                    {
                                        document.append_copy(child);
                                        break;
                                    }
                                return;
                            }
                            std::string text;
                            a.SerializePrimitive(nullptr, text);
                            // Empty text is accepted as an empty document, because the writer
                            // below produces it when there is no element.
                            if (!text.empty() && (!document.load_string(text.c_str()) || !document.document_element()))
                                throw FormatException("Malformed XML element text");
                        },
                        [](WriteArchive& a, const pugi::xml_document& document)
                        {
                            pugi::xml_node element = document.document_element();
                            if (auto* xml = dynamic_cast<XmlWriteArchive*>(&a))
                            {
                                if (element)
                                    xml->Node().append_copy(element);
                                return;
                            }
                            std::ostringstream text;
                            if (element)
                                element.print(text, "", pugi::format_raw);
                            a.SerializePrimitive(nullptr, text.str());
                        });

                RegisterMathTypes();
            }
        }

        void EnsureBuiltinTypes()
        {
            static std::atomic<bool> done{false};
            static std::recursive_mutex lock;
            static bool running = false;
            // The acquire load pairs with the release store at the end, so a thread that sees done
            // also sees the finished registrations. Until then, other threads wait on the mutex.
            if (done.load(std::memory_order_acquire))
                return;
            std::lock_guard guard(lock);
            // done is read again because another thread may have finished while this one waited.
            // running catches a nested call from the registering thread itself: the recursive
            // mutex lets it in, and it returns at once with registration still under way.
            if (done.load(std::memory_order_relaxed) || running)
                return;
            running = true;
            try
            {
                RegisterBuiltinTypes();
            }
            catch (...)
            {
                // Cleared so that the next call tries again; otherwise it would return as if
                // registration were still in progress.
                running = false;
                throw;
            }
            running = false;
            done.store(true, std::memory_order_release);
        }
    }
}
