/*
 * Makes values from types known only at run time, and turns values back into text and type names.
 * Three fields steer it: data says whether there is a value, type whether it is registered, and
 * isTree whether the data is a ValueTree. FromText creates an object and passes it on to FromData.
 * ToText and TypeName need type to be set, while DisplayTypeName has an answer for every state and
 * so can serve their error messages.
 */
#include "entity/AnyValue.h"

#include "engine/core/Exceptions.h"
#include "engine/serialization/ValueTextConverter.h"
#include "entity/EntityTypes.h"
#include "entity/ValueTree.h"

#include <cstdlib>
#include <cxxabi.h>

namespace Entities
{
    namespace
    {
        std::string Demangle(const char* mangled)
        {
            int status = 0;
            // Given no buffer, the function allocates the name with malloc, so it is copied and
            // then released with free. On failure it returns null, which free ignores, and the
            // mangled name is used as it is.
            char* name = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
            std::string result = status == 0 && name ? name : mangled;
            std::free(name);
            return result;
        }
    }

    std::string DisplayName(const std::type_info& type)
    {
        if (Engine::Type registered = Engine::TypeCache::FindType(std::type_index(type)))
            return registered->FullName;
        if (type == typeid(ValueTree))
            return "ValueTree";
        return Demangle(type.name());
    }

    AnyValue AnyValue::OfTree(std::shared_ptr<ValueTree> tree)
    {
        if (!tree)
            throw Engine::ArgumentNullException("tree");
        AnyValue result;
        // type stays null for a tree, so ToText and TypeName refuse it although it has data.
        result.cppType = typeid(ValueTree);
        result.isTree = true;
        result.data = std::move(tree);
        return result;
    }

    AnyValue AnyValue::FromData(Engine::Type type, std::shared_ptr<const void> data)
    {
        if (!type)
            throw Engine::ArgumentNullException("type");
        if (!data)
            throw Engine::ArgumentNullException("data");
        AnyValue result;
        // Is and Get compare only this type before casting data, so the object must be of exactly
        // the registered type, not of a derived one.
        result.cppType = type->CppType;
        result.type = type;
        result.data = std::move(data);
        return result;
    }

    AnyValue AnyValue::FromText(Engine::Type type, std::string_view text)
    {
        if (!type)
            throw Engine::ArgumentNullException("type");
        if (!Engine::ValueTextConverter::IsSupported(type))
            throw Engine::InvalidOperationException("Type " + type->FullName + " has no text form");
        // The object is filled while still mutable; from FromData on it is shared as const.
        std::shared_ptr<void> object = EntityTypes::CreateInstance(type);
        Engine::ValueTextConverter::FromText(type, text, object.get());
        return FromData(type, std::move(object));
    }

    std::shared_ptr<ValueTree> AnyValue::TreePointer() const
    {
        if (!IsTree())
            return nullptr;
        // Shares ownership with this value, so the tree outlives it if the caller keeps the
        // pointer.
        return std::static_pointer_cast<ValueTree>(std::const_pointer_cast<void>(data));
    }

    std::string AnyValue::ToText() const
    {
        if (!data)
            throw Engine::InvalidOperationException("An absent value has no text form");
        if (!type)
            throw Engine::InvalidOperationException("Values of type " + DisplayTypeName() + " have no text form: the type is not registered");
        return Engine::ValueTextConverter::ToText(type, data.get());
    }

    std::string AnyValue::TypeName() const
    {
        if (!data)
            throw Engine::InvalidOperationException("An absent value has no type");
        if (!type)
            throw Engine::InvalidOperationException("Values of type " + DisplayTypeName() + " cannot be written: the type is not registered");
        return EntityTypes::NameOf(type);
    }

    std::string AnyValue::DisplayTypeName() const
    {
        if (!data)
            return "(none)";
        if (type)
            return type->FullName;
        if (IsTree())
            return "ValueTree";
        return Demangle(cppType.name());
    }

    void AnyValue::ThrowMismatch(const std::type_info& requested) const
    {
        throw Engine::InvalidCastException("A value of type " + DisplayTypeName() + " is not of type " + DisplayName(requested));
    }
}
