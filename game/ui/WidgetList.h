#pragma once

#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace Engine
{
    struct TypeInfo;
}

namespace Game
{
    class ContainerWidget;
    class WidgetBase;

    // The children of a container, in drawing order (later children are drawn later and hit first).
    // Every insertion and removal keeps the children's parent links and the owner's notifications in
    // step; an enumeration fails when the number of children changed since it began.
    class WidgetList
    {
    public:
        // Steps through the children; MoveNext and Reset fail (InvalidOperationException) when the
        // list's ChangeStamp moved since the enumerator was made.
        class Enumerator
        {
        public:
            explicit Enumerator(const WidgetList& list);
            bool MoveNext();
            void Reset();
            WidgetBase* Current() const { return current; }

        private:
            const WidgetList* list;
            WidgetBase* current = nullptr;
            std::int32_t position = 0;
            std::int32_t stamp;
        };

        // An input iterator over the widgets that a stepper yields one at a time (null at the end).
        template <typename Stepper> class BasicIterator
        {
        public:
            using iterator_category = std::input_iterator_tag;
            using value_type = WidgetBase*;
            using difference_type = std::ptrdiff_t;
            using pointer = WidgetBase* const*;
            using reference = WidgetBase*;

            BasicIterator() = default;
            explicit BasicIterator(Stepper stepper) : stepper(std::move(stepper)) { ++*this; }
            WidgetBase* operator*() const { return current; }
            BasicIterator& operator++()
            {
                current = stepper ? stepper->Next() : nullptr;
                if (!current)
                    stepper.reset();
                return *this;
            }
            void operator++(int) { ++*this; }
            bool operator==(const BasicIterator& other) const { return current == other.current; }

        private:
            std::optional<Stepper> stepper;
            WidgetBase* current = nullptr;
        };

        // The children in order, with the enumerator's check on every step.
        struct ChildStepper
        {
            Enumerator Children;
            WidgetBase* Next() { return Children.MoveNext() ? Children.Current() : nullptr; }
        };

        // Every widget below a list, depth-first in pre-order.
        struct DescendantStepper
        {
            std::vector<Enumerator> Stack;
            WidgetBase* Last = nullptr;
            WidgetBase* Next();
        };

        using Iterator = BasicIterator<ChildStepper>;

        // Every widget below a container, computed as it is walked.
        class DescendantsRange
        {
        public:
            using Iterator = BasicIterator<DescendantStepper>;

            explicit DescendantsRange(const WidgetList* list) : list(list) {}
            Iterator begin() const { return Iterator(DescendantStepper{{Enumerator(*list)}}); }
            Iterator end() const { return Iterator(); }

        private:
            const WidgetList* list;
        };

        explicit WidgetList(ContainerWidget& owner);
        WidgetList(const WidgetList&) = delete;
        WidgetList& operator=(const WidgetList&) = delete;

        ContainerWidget& Owner() const { return owner; }
        std::int32_t Count() const { return static_cast<std::int32_t>(widgets.size()); }
        // Out of range: IndexOutOfRangeException.
        WidgetBase* operator[](std::int32_t index) const;
        // The owning pointer of the child at index (the same check).
        const std::shared_ptr<WidgetBase>& At(std::int32_t index) const;
        // Equals Count: +1 for every insertion, -1 for every removal.
        std::int32_t ChangeStamp() const { return changeStamp; }

        void Add(std::shared_ptr<WidgetBase> widget);
        void AddRange(const std::vector<std::shared_ptr<WidgetBase>>& widgets);
        // A widget already in the list, or an index outside 0..Count, is an InvalidOperationException.
        void Insert(std::int32_t index, std::shared_ptr<WidgetBase> widget);
        void InsertBefore(const WidgetBase& existing, std::shared_ptr<WidgetBase> widget);
        void InsertAfter(const WidgetBase& existing, std::shared_ptr<WidgetBase> widget);
        void Remove(const WidgetBase& widget);
        void RemoveAt(std::int32_t index);
        // Removes the children from the last to the first, each with its notifications.
        void Clear();
        std::int32_t IndexOf(const WidgetBase& widget) const;
        bool Contains(const WidgetBase& widget) const { return IndexOf(widget) >= 0; }

        // Depth-first pre-order search below the owner for a widget with that name (empty: any name)
        // of that registered class or a class derived from it (null: any class). Nothing found: null,
        // or with required a general Engine::Exception naming the name and the class.
        WidgetBase* Find(const std::string& name, const Engine::TypeInfo* type, bool required) const;
        WidgetBase* Find(const std::string& name, bool required) const { return Find(name, nullptr, required); }
        // The typed forms: the named widget (empty name: the first) of class T or one derived from it.
        template <typename T> T* Find(const std::string& name, bool required) const
        {
            return static_cast<T*>(FindMatching(
                name,
                [](WidgetBase& w)
                {
                    // Every widget is one of WidgetBase's own bases.
                    if constexpr (std::is_base_of_v<T, WidgetBase>)
                        return true;
                    else
                        return dynamic_cast<T*>(&w) != nullptr;
                },
                required, typeid(T)));
        }
        template <typename T> T* Find(bool required) const { return Find<T>(std::string(), required); }

        Enumerator GetEnumerator() const { return Enumerator(*this); }
        Iterator begin() const { return Iterator(ChildStepper{Enumerator(*this)}); }
        Iterator end() const { return Iterator(); }

        static DescendantsRange Descendants(const ContainerWidget& container);

    private:
        // The match is cast-free: it gets the widget and answers whether its class fits.
        WidgetBase* FindMatching(const std::string& name, const std::function<bool(WidgetBase&)>& matches,
                                 bool required, const std::type_info& type) const;
        WidgetBase* FindMatching(const std::string& name, const std::function<bool(WidgetBase&)>& matches) const;
        [[noreturn]] static void ThrowNotFound(const std::string& name, const std::string& className);

        ContainerWidget& owner;
        std::vector<std::shared_ptr<WidgetBase>> widgets;
        std::int32_t changeStamp = 0;
    };

    // Finds a named child of the required class below a container (the binding of a loaded layout's
    // named children): the forms that screens and dialogs use.
    template <typename T> T* FindChild(const WidgetList& children, const std::string& name, bool required = true)
    {
        return children.Find<T>(name, required);
    }
} // namespace Game
