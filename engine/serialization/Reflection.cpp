/*
 * Creates objects by type name and gets or sets their properties as text. Both directions pass
 * through a temporary of the property's type: setting parses text into it and hands it to the
 * setter, getting fills it from the getter and formats it. Objects are untyped pointers, so the
 * type passed along must be the one the pointer really refers to.
 */
#include "engine/serialization/Reflection.h"

#include "engine/core/Exceptions.h"
#include "engine/serialization/ValueTextConverter.h"

namespace Engine::Reflection
{
    namespace
    {
        // A value of the property's type, made by the type's factory.
        std::shared_ptr<void> MakeValue(Type type)
        {
            // The converter and the getter write into a value that already exists, so a property
            // type without a factory can be neither read nor written here.
            if (!type->Factory)
                throw InvalidOperationException("Cannot create a value of type " + type->FullName);
            return type->Factory();
        }

        // Also reports which type declares the property, which may be a base of the given type;
        // callers need it to adjust the object pointer.
        const PropertyInfo& Find(Type type, std::string_view name, Type& declaring)
        {
            if (!type)
                throw ArgumentNullException("type");
            const PropertyInfo* property = type->FindProperty(name, &declaring);
            if (!property)
                throw InvalidOperationException("Type " + type->FullName + " has no property " + std::string(name));
            return *property;
        }
    }

    std::shared_ptr<void> CreateObject(std::string_view typeName, Type expected, Type& runtimeType)
    {
        Type type = TypeCache::FindType(typeName, true);
        if (!type->IsAssignableTo(expected))
            throw InvalidOperationException("Type " + type->FullName + " is not a " + expected->FullName);
        if (!type->Factory)
            throw InvalidOperationException("Cannot create an instance of type " + type->FullName);
        // Set only after both checks pass. The caller needs it to cast the returned untyped
        // pointer.
        runtimeType = type;
        return type->Factory();
    }

    void SetProperty(Type type, void* object, std::string_view name, std::string_view text)
    {
        Type declaring = nullptr;
        const PropertyInfo& property = Find(type, name, declaring);
        if (!property.Set)
            throw InvalidOperationException("Property " + std::string(name) + " is read-only");
        auto value = MakeValue(property.PropertyType);
        // Converting before the setter runs means that an exception during conversion leaves the
        // object unchanged.
        ValueTextConverter::FromText(property.PropertyType, text, value.get());
        // The accessor expects a pointer to the declaring type. With several bases, that part can
        // lie at another address than the object itself, so the pointer is cast first.
        property.Set(type->CastTo(object, declaring), value.get());
    }

    std::string GetProperty(Type type, const void* object, std::string_view name)
    {
        Type declaring = nullptr;
        const PropertyInfo& property = Find(type, name, declaring);
        auto value = MakeValue(property.PropertyType);
        // The const is removed only to pass the pointer through the untyped cast.
        property.Get(type->CastTo(const_cast<void*>(object), declaring), value.get());
        return ValueTextConverter::ToText(property.PropertyType, value.get());
    }
}
