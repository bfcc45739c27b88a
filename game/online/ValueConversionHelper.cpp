/*
 * Turns layout reference texts into typed values and opens the content package built into the
 * program. Startup code fills one shared registry with lookups, adapters and a text source;
 * ConvertValue later copies what it needs from there under the lock and runs the callbacks after
 * releasing it. A reference made before its type's lookup or adapter is registered does not find
 * it, so registration has to come first.
 */
#include "game/online/ValueConversionHelper.h"

#include "engine/core/Exceptions.h"
#include "game/online/ResourceKey.h"

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <sstream>
#include <unordered_map>
#include <vector>

// The keyed package, written into a source by the content build.
namespace Engine::KeyedResourceData
{
    // Declared without a length, so sizeof does not work here and Size has to go along with the
    // pointer.
    extern const std::uint8_t Bytes[];
    extern const std::size_t Size;
} // namespace Engine::KeyedResourceData

namespace Game
{
    namespace
    {
        // The lock guards the three members below it; the functions here take it before they read
        // or write them.
        struct Registry
        {
            std::mutex lock;
            std::unordered_map<Engine::Type, ValueConversionHelper::ValueLookup> lookups;
            std::unordered_map<Engine::Type, std::function<bool(const Engine::ContentObject&, void*)>> adapters;
            ValueConversionHelper::TextLookup textLookup;
        };

        Registry& ConverterRegistry()
        {
            // Built on the first call, which C++ makes thread-safe, so registrations from other
            // static initializers find a ready registry.
            static Registry registry;
            return registry;
        }

        std::shared_ptr<void> NewValue(Engine::Type type)
        {
            // Type is a pointer, so null is refused before the factory or the name is read through
            // it.
            if (!type)
                throw Engine::ArgumentNullException("type");
            if (!type->Factory)
                throw Engine::InvalidOperationException("Cannot create a value of type " + type->FullName + ".");
            return type->Factory();
        }
    } // namespace

    void ValueConversionHelper::RegisterLookup(Engine::Type type, ValueLookup lookup)
    {
        Registry& r = ConverterRegistry();
        std::lock_guard guard(r.lock);
        // Registering a type again replaces its earlier lookup.
        r.lookups[type] = std::move(lookup);
    }

    void ValueConversionHelper::SetTextLookup(TextLookup lookup)
    {
        Registry& r = ConverterRegistry();
        std::lock_guard guard(r.lock);
        r.textLookup = std::move(lookup);
    }

    void ValueConversionHelper::RegisterContentAdapter(Engine::Type type, ContentAdapter adapter)
    {
        Registry& r = ConverterRegistry();
        std::lock_guard guard(r.lock);
        r.adapters[type] = std::move(adapter);
    }

    void ValueConversionHelper::OpenKeyedResource()
    {
        // Opens the package's bytes where the executable holds them; made once.
        static const std::function<std::unique_ptr<std::istream>()> factory = []() -> std::unique_ptr<std::istream>
        {
            // The explicit size keeps zero bytes inside the package, and each call yields a fresh
            // stream at position 0.
            return std::make_unique<std::istringstream>(
                std::string(reinterpret_cast<const char*>(Engine::KeyedResourceData::Bytes),
                            Engine::KeyedResourceData::Size),
                std::ios::in | std::ios::binary);
        };
        const std::string key = BuildResourceKey();
        Engine::ContentCache::AddPackage(factory, std::vector<std::uint8_t>(key.begin(), key.end()),
                                         std::vector<std::uint8_t>{ResourceKey::DataByte});
    }

    std::string ValueConversionHelper::BuildResourceKey()
    {
        return ResourceKey::Build();
    }

    std::shared_ptr<void> ValueConversionHelper::ConvertValue(Engine::Type type, std::string_view text)
    {
        // Made first, so a null type or one without a factory fails before the registry is
        // touched.
        std::shared_ptr<void> value = NewValue(type);
        Registry& r = ConverterRegistry();
        ValueLookup lookup;
        TextLookup textLookup;
        ContentAdapter adapter;
        {
            // Copies are taken so that the callbacks run unlocked; a lookup that registers
            // something itself would otherwise deadlock on this non-recursive mutex.
            std::lock_guard guard(r.lock);
            if (auto it = r.lookups.find(type); it != r.lookups.end())
                lookup = it->second;
            textLookup = r.textLookup;
            if (auto it = r.adapters.find(type); it != r.adapters.end())
                adapter = it->second;
        }
        if (lookup)
        {
            lookup(text, value.get());
            return value;
        }
        // "Strings:Menu" is looked up as "Menu". A text shorter than the prefix is no problem, as
        // substr stops at its end.
        if (type == Engine::TypeOf<std::string>() && text.substr(0, TextPrefix.size()) == TextPrefix)
        {
            if (!textLookup)
                throw Engine::InvalidOperationException("No text table is set to look display texts up in.");
            *static_cast<std::string*>(value.get()) = textLookup(text.substr(TextPrefix.size()));
            return value;
        }
        std::string name(text);
        Engine::ContentObject content = Engine::ContentCache::Get(name, true);
        // A type without an adapter and an adapter that returns false end in the same error.
        if (!adapter || !adapter(content, value.get()))
            throw Engine::InvalidOperationException("Content \"" + name + "\" of type " +
                                                    Engine::ContentCache::TypeNameOf(content.Type()) +
                                                    " cannot be used as a value of type " + type->FullName + ".");
        return value;
    }
} // namespace Game
