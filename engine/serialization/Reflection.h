#pragma once

#include "engine/serialization/SerializationArchive.h"

#include <memory>
#include <string>
#include <string_view>

namespace Engine::Reflection
{
    // Creates an object of the registered type of that name (short or full), which must be T or
    // derive from it and have a factory; anything else is an invalid-operation error. Nothing but the
    // registered factories ever runs.
    std::shared_ptr<void> CreateObject(std::string_view typeName, Type expected, Type& runtimeType);

    template <typename T>
    std::shared_ptr<T> Create(std::string_view typeName)
    {
        Type runtime = nullptr;
        auto object = CreateObject(typeName, RequireType<T>(), runtime);
        return Detail::FromRef<T>(ObjectRef{std::move(object), runtime});
    }

    // Sets or reads a property of an object (of exactly `type`) by name, through the property type's
    // text form. An unknown or read-only property, or a text that does not convert, is an
    // invalid-operation error.
    void SetProperty(Type type, void* object, std::string_view name, std::string_view text);
    std::string GetProperty(Type type, const void* object, std::string_view name);

    // The same for an object held by shared pointer: its runtime type decides.
    template <typename T>
    void SetProperty(const std::shared_ptr<T>& object, std::string_view name, std::string_view text)
    {
        ObjectRef ref = Detail::ToRef(object);
        SetProperty(ref.RuntimeType, ref.Object.get(), name, text);
    }

    template <typename T>
    std::string GetProperty(const std::shared_ptr<T>& object, std::string_view name)
    {
        ObjectRef ref = Detail::ToRef(object);
        return GetProperty(ref.RuntimeType, ref.Object.get(), name);
    }
}
