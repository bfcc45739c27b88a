#pragma once

#include "engine/platform/ReadOnlyListView.h"
#include "engine/serialization/TypeCache.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Game
{
    // Names and values of enumeration types, from their registration in the engine's type registry
    // (TypeRegistration<T>(...).Members(...)), built once per type and shared by every thread. The
    // two lists are parallel, in the registered member order.
    class EnumHelpers
    {
    public:
        struct Record
        {
            std::vector<std::string> Names;
            std::vector<int32_t> Values;
        };

        static constexpr const char* UnknownName = "Unknown";

        static Engine::ReadOnlyListView<std::string> GetNames(Engine::Type type) { return GetRecord(type).Names; }
        static Engine::ReadOnlyListView<int32_t> GetValues(Engine::Type type) { return GetRecord(type).Values; }
        // The name at the first position of the value, or UnknownName.
        static const std::string& GetName(Engine::Type type, int32_t value);

        template <typename T> static Engine::ReadOnlyListView<std::string> GetNames()
        {
            return GetNames(Engine::RequireType<T>());
        }
        template <typename T> static Engine::ReadOnlyListView<int32_t> GetValues()
        {
            return GetValues(Engine::RequireType<T>());
        }
        template <typename T> static const std::string& GetName(T value)
        {
            return GetName(Engine::RequireType<T>(), static_cast<int32_t>(value));
        }

        // The record of the type, built on first use under the lock. ArgumentException for a type
        // that is not an enumeration.
        static const Record& GetRecord(Engine::Type type);
    };
} // namespace Game
