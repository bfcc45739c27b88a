/*
 * Keeps the ordered children of one container, shares their ownership and tells the owner about
 * each arrival and departure. Additions all end in Insert and removals in RemoveAt, so the checks,
 * the parent change and the owner's notice sit in one place each. Enumerators copy changeStamp
 * when they are made and throw when a later step finds another value. Searches and the descendant
 * stepper walk the tree depth first, a widget before its own children.
 */
#include "game/ui/WidgetList.h"

#include "engine/core/Exceptions.h"
#include "engine/serialization/TypeCache.h"
#include "game/ui/ContainerWidget.h"

#include <algorithm>
#include <typeindex>

namespace Game
{
    namespace
    {
        void ThrowChanged()
        {
            throw Engine::InvalidOperationException("The children list changed during its enumeration.");
        }
    } // namespace

    // Holds a plain pointer to the list, which must therefore outlive the enumerator.
    WidgetList::Enumerator::Enumerator(const WidgetList& list) : list(&list), stamp(list.changeStamp) {}

    bool WidgetList::Enumerator::MoveNext()
    {
        if (list->changeStamp != stamp)
            ThrowChanged();
        // The position stays at the end, so further calls keep returning false with a null current
        // widget.
        if (position >= list->Count())
        {
            current = nullptr;
            return false;
        }
        current = list->widgets[static_cast<size_t>(position)].get();
        ++position;
        return true;
    }

    void WidgetList::Enumerator::Reset()
    {
        // The stamp is not taken anew, so Reset can't revive an enumerator whose stamp no longer
        // matches; a new one is needed.
        if (list->changeStamp != stamp)
            ThrowChanged();
        position = 0;
        current = nullptr;
    }

    // The stack holds one enumerator per open level. A widget is expanded only on the call after
    // it was returned, so it must still exist then. For the children A and D, where A holds B and
    // C, the order is A, B, C, D.
    WidgetBase* WidgetList::DescendantStepper::Next()
    {
        // The widget yielded last is followed by its own descendants.
        if (Last)
            if (ContainerWidget* container = Last->AsContainer())
                Stack.emplace_back(container->Children());
        // Cleared so that a call after the end returns null again and doesn't open the last
        // widget's children a second time.
        Last = nullptr;
        while (!Stack.empty())
        {
            if (Stack.back().MoveNext())
                return Last = Stack.back().Current();
            // This level is used up; the enumerator below continues with the sibling after the
            // container just finished.
            Stack.pop_back();
        }
        return nullptr;
    }

    WidgetList::WidgetList(ContainerWidget& owner) : owner(owner) {}

    // Gives a borrowed pointer; the list keeps its share of the ownership. A bad index throws in
    // At.
    WidgetBase* WidgetList::operator[](std::int32_t index) const
    {
        return At(index).get();
    }

    // The reference points at the slot inside the vector, so copy the pointer before changing the
    // list.
    const std::shared_ptr<WidgetBase>& WidgetList::At(std::int32_t index) const
    {
        if (index < 0 || index >= Count())
            throw Engine::IndexOutOfRangeException("Index was outside the bounds of the children list.");
        return widgets[static_cast<size_t>(index)];
    }

    void WidgetList::Add(std::shared_ptr<WidgetBase> widget)
    {
        Insert(Count(), std::move(widget));
    }

    void WidgetList::AddRange(const std::vector<std::shared_ptr<WidgetBase>>& items)
    {
        // Widgets go in one at a time: if one is rejected, those before it stay in the list.
        for (const auto& widget : items)
            Add(widget);
    }

    void WidgetList::Insert(std::int32_t index, std::shared_ptr<WidgetBase> widget)
    {
        // All three checks come before the first change, so a rejected call leaves the list and
        // the widget as they were. An index equal to Count is valid and appends.
        if (!widget)
            throw Engine::ArgumentNullException("widget");
        if (Contains(*widget))
            throw Engine::InvalidOperationException("The widget is already in the children list.");
        if (index < 0 || index > Count())
            throw Engine::InvalidOperationException("The insertion index lies outside the children list.");
        // Taken now because the pointer is moved into the vector below, while the owner still has
        // to be told about the widget.
        WidgetBase& added = *widget;
        // The parent is set before the widget enters the vector; WidgetAdded runs after both, so
        // the owner finds it in the list with its new parent.
        added.ChangeParent(&owner);
        widgets.insert(widgets.begin() + index, std::move(widget));
        owner.WidgetAdded(added);
        ++changeStamp;
    }

    void WidgetList::InsertBefore(const WidgetBase& existing, std::shared_ptr<WidgetBase> widget)
    {
        std::int32_t i = IndexOf(existing);
        if (i < 0)
            throw Engine::InvalidOperationException("The widget to insert next to is not in the children list.");
        Insert(i, std::move(widget));
    }

    void WidgetList::InsertAfter(const WidgetBase& existing, std::shared_ptr<WidgetBase> widget)
    {
        std::int32_t i = IndexOf(existing);
        if (i < 0)
            throw Engine::InvalidOperationException("The widget to insert next to is not in the children list.");
        // In the list A, B, C, inserting after B gives index 2 and so A, B, new, C. After the last
        // child the index equals Count, which Insert accepts.
        Insert(i + 1, std::move(widget));
    }

    void WidgetList::Remove(const WidgetBase& widget)
    {
        std::int32_t i = IndexOf(widget);
        if (i < 0)
            throw Engine::InvalidOperationException("The widget to remove is not in the children list.");
        RemoveAt(i);
    }

    // The widget is still in the list while its parent is cleared, and already out of it when the
    // owner is told.
    void WidgetList::RemoveAt(std::int32_t index)
    {
        if (index < 0 || index >= Count())
            throw Engine::InvalidOperationException("The removal index lies outside the children list.");
        // Kept alive until the owner has been told.
        std::shared_ptr<WidgetBase> removed = widgets[static_cast<size_t>(index)];
        removed->ChangeParent(nullptr);
        // ChangeParent may have run code that changed the list: the widget is looked up again.
        auto it = std::find(widgets.begin(), widgets.end(), removed);
        // The widget has already left the list during ChangeParent, so there is nothing to erase
        // and this call sends no notice to the owner.
        if (it == widgets.end())
            return;
        widgets.erase(it);
        owner.WidgetRemoved(*removed);
        --changeStamp;
    }

    void WidgetList::Clear()
    {
        // Going from the end means that no remaining child has to shift. Count is read again each
        // round because ChangeParent may change the list.
        while (Count() > 0)
            RemoveAt(Count() - 1);
    }

    // Compares addresses, not names, and looks at direct children only. The callers here rely on
    // -1 for a missing widget.
    std::int32_t WidgetList::IndexOf(const WidgetBase& widget) const
    {
        for (size_t i = 0; i < widgets.size(); ++i)
            if (widgets[i].get() == &widget)
                return static_cast<std::int32_t>(i);
        return -1;
    }

    WidgetBase* WidgetList::Find(const std::string& name, const Engine::TypeInfo* type, bool required) const
    {
        // Left empty without a type, which FindMatching takes as accepting every widget.
        std::function<bool(WidgetBase&)> matches;
        if (type)
            matches = [type](WidgetBase& w)
            {
                Engine::Type runtime = Engine::TypeCache::FindType(std::type_index(typeid(w)));
                // A widget whose class is not registered in the type cache never matches a
                // requested type.
                return runtime && runtime->IsAssignableTo(type);
            };
        // Calls the overload without the required flag, so that the error below can name the
        // requested type.
        WidgetBase* found = FindMatching(name, matches);
        if (!found && required)
            ThrowNotFound(name, type ? type->FullName : std::string("WidgetBase"));
        return found;
    }

    // The type serves only the error message; filtering by class is up to matches. An unregistered
    // type is shown by its compiler-specific name.
    WidgetBase* WidgetList::FindMatching(const std::string& name, const std::function<bool(WidgetBase&)>& matches,
                                         bool required, const std::type_info& type) const
    {
        WidgetBase* found = FindMatching(name, matches);
        if (!found && required)
        {
            Engine::Type registered = Engine::TypeCache::FindType(std::type_index(type));
            ThrowNotFound(name, registered ? registered->FullName : std::string(type.name()));
        }
        return found;
    }

    // Returns the first match depth first, with an empty name accepting any widget. A match nested
    // inside the first child therefore wins over one that is the second child itself. Null means
    // that nothing matched.
    WidgetBase* WidgetList::FindMatching(const std::string& name, const std::function<bool(WidgetBase&)>& matches) const
    {
        for (const auto& child : widgets)
        {
            WidgetBase& w = *child;
            if ((name.empty() || w.Name() == name) && (!matches || matches(w)))
                return &w;
            if (ContainerWidget* container = w.AsContainer())
                if (WidgetBase* found = container->Children().FindMatching(name, matches))
                    return found;
        }
        return nullptr;
    }

    void WidgetList::ThrowNotFound(const std::string& name, const std::string& className)
    {
        throw Engine::Exception("Required widget \"" + name + "\" of class " + className + " not found.");
    }

    WidgetList::DescendantsRange WidgetList::Descendants(const ContainerWidget& container)
    {
        // The range starts from the children list, so the container itself is not its starting
        // widget, and it refers to that list without owning it.
        return DescendantsRange(&container.Children());
    }
} // namespace Game
