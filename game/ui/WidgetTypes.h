#pragma once

#include "engine/serialization/TypeCache.h"
#include "engine/serialization/TypeRegistration.h"

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// A property of a widget class that layouts set, through the class's getter and setter of that name:
// one line of a class's property table in the type registry.
#define CW_WIDGET_PROPERTY(registration, Class, M, Name)                                                               \
    registration.Property<M>(                                                                                          \
        #Name, [](const Class& w) -> M { return w.Name(); }, [](Class& w, const M& v) { w.Name(v); })

namespace Game
{
    class WidgetBase;

    // A static setter that a layout calls through an attribute of the form "Owner.Property" (the
    // setter is named "Set" + Property): its parameter types, and how to call it when it has the
    // shape layouts need (exactly two parameters, the first a WidgetBase).
    struct AttachedSetter
    {
        std::vector<Engine::Type> Parameters;
        // Null unless the shape fits; the second argument points to a value of Parameters[1].
        std::function<void(WidgetBase&, const void*)> Invoke;
    };

    // The link between widgets and the type registry: every widget class that layouts may name, with
    // the properties that layouts set, and the attached setters of the panels. Nothing else can be
    // created or set from a layout.
    class WidgetTypes
    {
    public:
        // Registers the framework's widget classes, their properties and attached setters once.
        static void EnsureRegistered();
        static Engine::Type WidgetBaseType();

        // The prefix of the static setter behind an attached property.
        static constexpr std::string_view SetterPrefix = "Set";

        template <typename... P>
        static void RegisterAttachedSetter(Engine::Type owner, std::string_view name, void (*setter)(P...))
        {
            AttachedSetter entry;
            (entry.Parameters.push_back(Engine::RequireType<std::remove_cvref_t<P>>()), ...);
            if constexpr (sizeof...(P) == 2)
                entry.Invoke = MakeInvoker(setter);
            AddAttachedSetter(owner, name, std::move(entry));
        }

        // The setter of that name registered for the owner, or null.
        static const AttachedSetter* FindAttachedSetter(Engine::Type owner, std::string_view name);

    private:
        template <typename W, typename V>
        static std::function<void(WidgetBase&, const void*)> MakeInvoker(void (*setter)(W, V))
        {
            if constexpr (std::is_same_v<std::remove_cvref_t<W>, WidgetBase> && std::is_lvalue_reference_v<W>)
                return [setter](WidgetBase& widget, const void* value)
                { setter(widget, *static_cast<const std::remove_cvref_t<V>*>(value)); };
            else
                return nullptr;
        }

        static void AddAttachedSetter(Engine::Type owner, std::string_view name, AttachedSetter setter);
    };
} // namespace Game
