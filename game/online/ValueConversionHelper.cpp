#include "game/online/ValueConversionHelper.h"

#include "engine/core/Exceptions.h"

#include <mutex>
#include <unordered_map>

namespace Game
{
    namespace
    {
        struct Registry
        {
            std::mutex lock;
            std::unordered_map<Engine::Type, ValueConversionHelper::ValueLookup> lookups;
            std::unordered_map<Engine::Type, std::function<bool(const Engine::ContentObject&, void*)>> adapters;
            ValueConversionHelper::TextLookup textLookup;
        };

        Registry& Get()
        {
            static Registry registry;
            return registry;
        }

        std::shared_ptr<void> NewValue(Engine::Type type)
        {
            if (!type)
                throw Engine::ArgumentNullException("type");
            if (!type->Factory)
                throw Engine::InvalidOperationException("Cannot create a value of type " + type->FullName + ".");
            return type->Factory();
        }
    } // namespace

    void ValueConversionHelper::RegisterLookup(Engine::Type type, ValueLookup lookup)
    {
        Registry& r = Get();
        std::lock_guard guard(r.lock);
        r.lookups[type] = std::move(lookup);
    }

    void ValueConversionHelper::SetTextLookup(TextLookup lookup)
    {
        Registry& r = Get();
        std::lock_guard guard(r.lock);
        r.textLookup = std::move(lookup);
    }

    void ValueConversionHelper::RegisterContentAdapter(Engine::Type type, ContentAdapter adapter)
    {
        Registry& r = Get();
        std::lock_guard guard(r.lock);
        r.adapters[type] = std::move(adapter);
    }

    std::shared_ptr<void> ValueConversionHelper::ConvertValue(Engine::Type type, std::string_view text)
    {
        std::shared_ptr<void> value = NewValue(type);
        Registry& r = Get();
        ValueLookup lookup;
        TextLookup textLookup;
        ContentAdapter adapter;
        {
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
        if (type == Engine::TypeOf<std::string>() && text.substr(0, TextPrefix.size()) == TextPrefix)
        {
            if (!textLookup)
                throw Engine::InvalidOperationException("No text table is set to look display texts up in.");
            *static_cast<std::string*>(value.get()) = textLookup(text.substr(TextPrefix.size()));
            return value;
        }
        std::string name(text);
        Engine::ContentObject content = Engine::ContentCache::Get(name, true);
        if (!adapter || !adapter(content, value.get()))
            throw Engine::InvalidOperationException("Content \"" + name + "\" of type " +
                                                    Engine::ContentCache::TypeNameOf(content.Type()) +
                                                    " cannot be used as a value of type " + type->FullName + ".");
        return value;
    }
} // namespace Game
