#pragma once

#include "engine/serialization/TypeCache.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{
    // The one text form of every registered value type that has one: culture-invariant, without type
    // information, read back by naming the type expected.
    class ValueTextConverter
    {
    public:
        // Whether the type has a text form (a null type is an argument-null error).
        static bool IsSupported(Type type);

        // The value's text; any failure becomes an invalid-operation error naming the type, with the
        // original error nested as its cause.
        static std::string ToText(Type type, const void* value);
        // Reads the text into *value (an object of the type); failures become an invalid-operation
        // error quoting the text and naming the type, with the cause nested.
        static void FromText(Type type, std::string_view text, void* value);
        static bool TryFromText(Type type, std::string_view text, void* value);

        template <typename T>
        static std::string ToText(const T& value)
        {
            return ToText(RequireType<T>(), &value);
        }

        template <typename T>
        static T FromText(std::string_view text)
        {
            T value{};
            FromText(RequireType<T>(), text, &value);
            return value;
        }

        template <typename T>
        static bool TryFromText(std::string_view text, T& value)
        {
            Type type = TypeOf<T>();
            T result{};
            if (!type || !TryFromText(type, text, &result))
            {
                value = T{};
                return false;
            }
            value = std::move(result);
            return true;
        }

        // The elements' texts joined by the separator, without blanks.
        template <typename T>
        static std::string JoinToText(char separator, std::span<const T> items)
        {
            std::string result;
            for (size_t i = 0; i < items.size(); ++i)
            {
                if (i > 0)
                    result += separator;
                result += ToText(items[i]);
            }
            return result;
        }

        template <typename T>
        static std::string JoinToText(char separator, const std::vector<T>& items)
        {
            return JoinToText(separator, std::span<const T>(items));
        }

        // Splits at every separator, keeping empty parts (which then fail to convert); the empty text
        // gives no elements.
        template <typename T>
        static std::vector<T> SplitFromText(char separator, std::string_view text)
        {
            std::vector<T> result;
            if (text.empty())
                return result;
            size_t start = 0;
            while (true)
            {
                size_t end = text.find(separator, start);
                result.push_back(FromText<T>(text.substr(start, end == std::string_view::npos ? end : end - start)));
                if (end == std::string_view::npos)
                    break;
                start = end + 1;
            }
            return result;
        }
    };
}
