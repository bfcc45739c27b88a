/*
 * Converts values to and from text by calling the ToText and FromText functions held in a type's
 * registration. Conversions look these up through FindConverter, which throws when the type is
 * unusable. ToText and FromText wrap a failure in an error that names the type, while TryFromText
 * reports it as false.
 */
#include "engine/serialization/ValueTextConverter.h"

#include "engine/core/Exceptions.h"

#include <exception>

namespace Engine
{
    namespace
    {
        // Both directions must be present, so a type that can only be written is refused even for
        // writing.
        Type FindConverter(Type type)
        {
            if (!type)
                throw ArgumentNullException("type");
            if (!type->ToText || !type->FromText)
                throw InvalidOperationException("No text converter for type " + type->FullName);
            return type;
        }
    }

    bool ValueTextConverter::IsSupported(Type type)
    {
        if (!type)
            throw ArgumentNullException("type");
        return type->ToText && type->FromText;
    }

    std::string ValueTextConverter::ToText(Type type, const void* value)
    {
        try
        {
            // Checked inside the try so that this error, too, arrives nested in the one naming the
            // type.
            if (!value)
                throw ArgumentNullException("value");
            return FindConverter(type)->ToText(value);
        }
        catch (...)
        {
            std::throw_with_nested(InvalidOperationException(
                "Cannot convert a value of type " + (type ? type->FullName : std::string("(null)")) + " to text"));
        }
    }

    void ValueTextConverter::FromText(Type type, std::string_view text, void* value)
    {
        try
        {
            if (!value)
                throw ArgumentNullException("value");
            FindConverter(type)->FromText(text, value);
        }
        catch (...)
        {
            // Keeps the message bounded: a 5000-character text is quoted by its first 200, a
            // shorter one whole.
            std::string shown(text.substr(0, 200));
            std::throw_with_nested(InvalidOperationException("Cannot convert text \"" + shown + "\" to type "
                + (type ? type->FullName : std::string("(null)"))));
        }
    }

    bool ValueTextConverter::TryFromText(Type type, std::string_view text, void* value)
    {
        try
        {
            if (!value)
                return false;
            FindConverter(type)->FromText(text, value);
            return true;
        }
        catch (const std::exception&)
        {
            // Exceptions not derived from std::exception still reach the caller.
            return false;
        }
    }
}
