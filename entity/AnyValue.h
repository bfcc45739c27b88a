#pragma once

#include "engine/serialization/TypeCache.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

namespace Entities
{
    class ValueTree;

    // One value of any type, or none. Plain values are immutable and shared between copies (a copy
    // is cheap); a value may also hold a nested ValueTree, which is shared by reference.
    class AnyValue
    {
    public:
        AnyValue() = default;

        template <typename T>
            requires(!std::is_same_v<std::decay_t<T>, AnyValue> && !std::is_same_v<std::decay_t<T>, ValueTree>)
        static AnyValue Of(T value)
        {
            using U = std::decay_t<T>;
            AnyValue result;
            result.cppType = typeid(U);
            result.type = Engine::TypeOf<U>();
            result.data = std::make_shared<const U>(std::move(value));
            return result;
        }
        static AnyValue Of(const char* text) { return Of(std::string(text)); }

        static AnyValue OfTree(std::shared_ptr<ValueTree> tree);
        // A value of a registered type made from an object of exactly that type.
        static AnyValue FromData(Engine::Type type, std::shared_ptr<const void> data);
        // Reads the text as the registered type through its text converter.
        static AnyValue FromText(Engine::Type type, std::string_view text);

        bool HasValue() const { return data != nullptr; }
        bool IsTree() const { return isTree; }
        // The registered type (null for an absent value or an unregistered C++ type).
        Engine::Type GetType() const { return type; }
        std::type_index CppType() const { return cppType; }
        const void* Data() const { return data.get(); }
        ValueTree* Tree() const { return IsTree() ? static_cast<ValueTree*>(const_cast<void*>(data.get())) : nullptr; }
        std::shared_ptr<ValueTree> TreePointer() const;

        template <typename T>
        bool Is() const
        {
            return data && cppType == typeid(T);
        }
        template <typename T>
        const T* TryGet() const
        {
            return Is<T>() ? static_cast<const T*>(data.get()) : nullptr;
        }
        // The value as T; another type (or none) is an invalid-cast error.
        template <typename T>
        const T& Get() const
        {
            if (!Is<T>())
                ThrowMismatch(typeid(T));
            return *static_cast<const T*>(data.get());
        }

        // The value's text form; an unregistered type or one without text form is an error.
        std::string ToText() const;
        // The name its type is written under; an unregistered type is an error.
        std::string TypeName() const;
        // The type's name for messages (also for unregistered types).
        std::string DisplayTypeName() const;

    private:
        [[noreturn]] void ThrowMismatch(const std::type_info& requested) const;

        std::type_index cppType = typeid(void);
        Engine::Type type = nullptr;
        std::shared_ptr<const void> data;
        bool isTree = false;
    };

    // The name under which a C++ type shows in messages: its registered name, else its C++ name.
    std::string DisplayName(const std::type_info& type);
}
