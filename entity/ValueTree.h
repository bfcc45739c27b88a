#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "entity/AnyValue.h"

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Entities
{
    class TemplateObject;

    // String keys to plain values or nested trees, in insertion order; the parameters and saved
    // state of every component and subsystem. A tree owns its nested trees.
    class ValueTree
    {
    public:
        struct Entry
        {
            std::string Key;
            AnyValue Value;
        };

        ValueTree() = default;
        ValueTree(const ValueTree&) = delete;
        ValueTree& operator=(const ValueTree&) = delete;

        int Count() const { return static_cast<int>(entries.size()); }
        std::vector<std::string> Keys() const;
        std::vector<AnyValue> Values() const;
        bool ContainsKey(std::string_view key) const { return Find(key) != nullptr; }
        void Clear();
        // Room for that many entries in all, so that adding up to them does not reallocate.
        void Reserve(int count) { entries.reserve(static_cast<size_t>(count)); }
        std::vector<Entry>::const_iterator begin() const { return entries.begin(); }
        std::vector<Entry>::const_iterator end() const { return entries.end(); }

        // The entry, or null when there is none.
        const AnyValue* Find(std::string_view key) const;
        // The entry as it is; a missing key is an invalid-operation error naming it.
        const AnyValue& GetValue(std::string_view key) const;
        // The entry as T (no conversion); missing: invalid-operation error; other type: invalid-cast error.
        template <typename T>
        const T& GetValue(std::string_view key) const
        {
            const AnyValue& value = GetValue(key);
            if (const T* result = value.TryGet<T>())
                return *result;
            ThrowMismatch(key, value, typeid(T));
        }
        template <typename T>
        T GetValue(std::string_view key, const T& defaultValue) const
        {
            const AnyValue* value = Find(key);
            if (!value)
                return defaultValue;
            if (const T* result = value->TryGet<T>())
                return *result;
            ThrowMismatch(key, *value, typeid(T));
        }
        std::string GetValue(std::string_view key, const char* defaultValue) const { return GetValue<std::string>(key, defaultValue); }

        // A number read from saved or outside data, kept inside the range [min, max] that the game
        // can use (each component of a vector on its own). A value outside it is brought to the
        // nearest bound, a value that is not a number to the fallback (or, without one, to the
        // bound nearest 0), with a warning in the log that names the key. A missing key gives the
        // fallback, or without one an invalid-operation error; another type an invalid-cast error.
        float GetBoundedValue(std::string_view key, float min, float max) const;
        float GetBoundedValue(std::string_view key, float fallback, float min, float max) const;
        double GetBoundedValue(std::string_view key, double min, double max) const;
        double GetBoundedValue(std::string_view key, double fallback, double min, double max) const;
        int GetBoundedValue(std::string_view key, int min, int max) const;
        int GetBoundedValue(std::string_view key, int fallback, int min, int max) const;
        Engine::Vector2 GetBoundedValue(std::string_view key, float min, float max, const Engine::Vector2& fallback) const;
        Engine::Vector3 GetBoundedValue(std::string_view key, float min, float max, const Engine::Vector3& fallback) const;
        Engine::Vector3 GetBoundedVector3(std::string_view key, float min, float max) const;
        Engine::Vector2 GetBoundedVector2(std::string_view key, float min, float max) const;
        // The nested tree under the key; missing: invalid-operation error; a plain value: invalid-cast error.
        ValueTree& GetTree(std::string_view key) const;
        // The nested tree under the key, or null.
        ValueTree* FindTree(std::string_view key) const;

        // Adds or replaces the entry.
        void SetValue(std::string_view key, AnyValue value);
        template <typename T>
        void SetValue(std::string_view key, T value)
        {
            SetValue(key, AnyValue::Of(std::move(value)));
        }
        void SetValue(std::string_view key, std::shared_ptr<ValueTree> tree) { SetValue(key, AnyValue::OfTree(std::move(tree))); }
        // Adds the entry; an existing key is a duplicate-key error.
        void AddValue(std::string_view key, AnyValue value);

        const TemplateObject* Template() const { return templateObject; }
        void SetTemplate(const TemplateObject* value) { templateObject = value; }

        // Fills the tree from the object's effective children: value holders become plain values
        // (template references expanded), other children nested trees filled the same way.
        void FillFrom(const TemplateObject& object);
        // Merges the other tree's entries into this one, nested trees in depth.
        void MergeFrom(const ValueTree& source);
        // Writes one child element per entry into the element.
        void Save(pugi::xml_node element) const;
        // Overlays the values of the element's children onto the tree; never removes entries.
        void Load(pugi::xml_node element);

    private:
        // The value under the key inside [min, max] (NaN: fallback), logged when it was not.
        template <typename T> T Bounded(std::string_view key, T value, T fallback, T min, T max) const;

        [[noreturn]] static void ThrowMismatch(std::string_view key, const AnyValue& value, const std::type_info& requested);
        int IndexOf(std::string_view key) const;
        // The nested tree under the key; a new empty one, stored there, when the key holds none.
        ValueTree& TreeFor(std::string_view key);
        void FillFrom(const TemplateObject& object, int depth);
        void MergeFrom(const ValueTree& source, int depth);
        void Save(pugi::xml_node element, int depth) const;
        void Load(pugi::xml_node element, int depth);

        std::vector<Entry> entries;
        // Built once the tree holds many entries.
        std::unique_ptr<std::unordered_map<std::string, int>> index;
        const TemplateObject* templateObject = nullptr;
    };
}
