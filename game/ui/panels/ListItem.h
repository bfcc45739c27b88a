#pragma once

#include <any>
#include <concepts>
#include <memory>
#include <string>
#include <type_traits>

namespace Game
{
    // One item of a list control: a value of any type, or null. Items compare by their own type's
    // equality, so shared objects compare by identity and texts by their characters; items of
    // different types never compare equal. The text form is what a plain label shows: the text
    // itself, a number's digits, or nothing for other types.
    class ListItem
    {
    public:
        ListItem() = default;
        ListItem(std::nullptr_t) {}
        ListItem(const char* text) : ListItem(std::string(text)) {}
        template <typename T>
            requires(!std::same_as<std::remove_cvref_t<T>, ListItem> && !std::same_as<std::remove_cvref_t<T>, std::any>)
        ListItem(T value) : value(std::move(value)), equals(&Equals<T>), text(&Text<T>)
        {
        }

        bool IsNull() const { return !value.has_value(); }
        const std::any& Value() const { return value; }
        // The value when it is a T, else null.
        template <typename T> const T* As() const { return std::any_cast<T>(&value); }
        // The object a shared pointer item points to, when it points to a T, else null.
        template <typename T> T* Object() const
        {
            if (const auto* p = std::any_cast<std::shared_ptr<T>>(&value))
                return p->get();
            return nullptr;
        }
        std::string ToString() const { return text ? text(value) : std::string(); }

        friend bool operator==(const ListItem& a, const ListItem& b)
        {
            if (a.IsNull() || b.IsNull())
                return a.IsNull() && b.IsNull();
            return a.equals == b.equals && a.equals(a.value, b.value);
        }

    private:
        template <typename T> static bool Equals(const std::any& a, const std::any& b)
        {
            const T* x = std::any_cast<T>(&a);
            const T* y = std::any_cast<T>(&b);
            if constexpr (std::equality_comparable<T>)
                return x && y && *x == *y;
            else
                return x && x == y;
        }
        template <typename T> static std::string Text(const std::any& a)
        {
            const T* x = std::any_cast<T>(&a);
            if constexpr (std::is_convertible_v<const T&, std::string>)
                return std::string(*x);
            else if constexpr (std::is_arithmetic_v<T>)
                return std::to_string(*x);
            else
                return std::string();
        }

        std::any value;
        bool (*equals)(const std::any&, const std::any&) = nullptr;
        std::string (*text)(const std::any&) = nullptr;
    };
} // namespace Game
