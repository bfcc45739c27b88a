#pragma once

#include "engine/graphics/GraphicsResource.h"
#include "engine/media/ContentCache.h"
#include "engine/serialization/TypeCache.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace Game
{
    // Turns the references that layouts write in braces into values of a property's type: a value
    // lookup that the type registered, a display text by key, or a content object by its path.
    class ValueConversionHelper
    {
    public:
        // Texts of string properties that begin with this are display texts looked up by the rest.
        static constexpr std::string_view TextPrefix = "Strings:";

        // A value of the type (made by its registered factory), in this order: the type's own lookup
        // when it registered one; for strings that begin with TextPrefix, the display text of the
        // rest; otherwise the content object of that content path, when it is of the type. A content
        // object of another type is an InvalidOperationException naming the text and both types;
        // errors of the lookups pass through.
        static std::shared_ptr<void> ConvertValue(Engine::Type type, std::string_view text);

        template <typename T> static T ConvertValueTyped(std::string_view text)
        {
            return *static_cast<const T*>(ConvertValue(Engine::RequireType<T>(), text).get());
        }

        // Types whose layout references are names of their own (not content paths) register the
        // lookup that turns a name into a value (written into an object of the type).
        using ValueLookup = std::function<void(std::string_view name, void* value)>;
        static void RegisterLookup(Engine::Type type, ValueLookup lookup);

        // Where display texts come from: set once by the game's text table. Unset, a display text
        // reference is an InvalidOperationException.
        using TextLookup = std::function<std::string(std::string_view key)>;
        static void SetTextLookup(TextLookup lookup);

        // Opens the program's keyed resource: a small content package built into the executable,
        // scrambled with the resource key and a one-byte data key, whose items (the stamp laid on
        // screenshots) it registers in the content cache. A package that does not open with the key
        // is an error of the content cache and registers nothing.
        static void OpenKeyedResource();
        // The resource key: 229 characters of a fixed set, the same on every call.
        static std::string BuildResourceKey();

        // Makes content objects held as T (a plain value or a shared pointer) usable for properties
        // of type T; a shared pointer also takes content of a derived graphics resource class.
        template <typename T> static void RegisterContentType()
        {
            RegisterContentAdapter(
                Engine::RequireType<T>(),
                [](const Engine::ContentObject& content, void* value)
                {
                    if (const T* held = content.As<T>())
                    {
                        *static_cast<T*>(value) = *held;
                        return true;
                    }
                    if constexpr (IsGraphicsResourcePointer<T>::value)
                        if (auto cast = std::dynamic_pointer_cast<typename T::element_type>(content.Resource()))
                        {
                            *static_cast<T*>(value) = std::move(cast);
                            return true;
                        }
                    return false;
                });
        }

    private:
        template <typename T> struct IsGraphicsResourcePointer : std::false_type
        {
        };
        template <typename U>
        struct IsGraphicsResourcePointer<std::shared_ptr<U>> : std::is_base_of<Engine::GraphicsResource, U>
        {
        };

        // Writes the content into a value of the type when the content is of it.
        using ContentAdapter = std::function<bool(const Engine::ContentObject&, void*)>;
        static void RegisterContentAdapter(Engine::Type type, ContentAdapter adapter);
    };
} // namespace Game
