// Loading widget trees from XML layouts. A layout element names a widget class by its local name,
// in an XML namespace "widgets:<code namespace>"; its attributes set the widget's registered
// properties (or, written "Owner.Property", call an attached setter of the owner class); its child
// elements become the widget's children. Only registered classes, properties and setters can be
// reached: anything else a layout names is an error.
#include "game/ui/WidgetBase.h"

#include "engine/core/Exceptions.h"
#include "engine/platform/RunningPlatform.h"
#include "engine/platform/Uri.h"
#include "engine/serialization/TextForms.h"
#include "engine/serialization/TypeCache.h"
#include "engine/serialization/ValueTextConverter.h"
#include "game/online/ValueConversionHelper.h"
#include "game/ui/ContainerWidget.h"
#include "game/ui/WidgetTypes.h"

#include <pugixml.hpp>

#include <cstring>
#include <string>
#include <typeindex>

namespace Game
{
    namespace
    {
        // The words of the layout format.
        namespace Names
        {
            // An element's XML namespace is this scheme followed by the code namespace of its class.
            constexpr std::string_view NamespaceScheme = "widgets";
            // Attributes whose names begin with this are not properties.
            constexpr std::string_view ReservedPrefix = "_";
            // Platform filters: lists of platform names separated by single blanks.
            constexpr std::string_view IncludeAttribute = "_Include";
            constexpr std::string_view ExcludeAttribute = "_Exclude";
            // Has no reserved prefix: LoadChildren reads it to find an existing widget, and
            // LoadProperties still sets it like any other property.
            constexpr const char* NameAttribute = "Name";
            // A value written {path} names a content object (or another reference, see
            // ValueConversionHelper).
            constexpr char ReferenceOpen = '{';
            constexpr char ReferenceClose = '}';
            // Escapes in texts of string properties, replaced in this order.
            constexpr std::string_view LineFeedEscape = "\\n";
            constexpr std::string_view TabEscape = "\\t";
        } // namespace Names

        // Layouts nest at most half this deep (an element and its children list each take a level);
        // deeper ones are refused before the stack runs out.
        constexpr int MaxDepth = 128;
        // Counted per thread, so that layouts loaded on different threads do not use up each
        // other's levels.
        thread_local int depth = 0;

        // Holds one nesting level for a scope. LoadWidget and LoadChildren each take one, and
        // leaving them by return or by exception gives it back.
        struct DepthGuard
        {
            DepthGuard()
            {
                // Tested before the increment because the destructor does not run when a
                // constructor throws: counting first would leave the level taken for good.
                if (depth >= MaxDepth)
                    throw Engine::InvalidOperationException("The layout nests too deeply.");
                ++depth;
            }
            ~DepthGuard() { --depth; }
            DepthGuard(const DepthGuard&) = delete;
            DepthGuard& operator=(const DepthGuard&) = delete;
        };

        std::string_view Prefix(std::string_view qualifiedName)
        {
            size_t colon = qualifiedName.find(':');
            return colon == std::string_view::npos ? std::string_view() : qualifiedName.substr(0, colon);
        }

        std::string_view LocalName(std::string_view qualifiedName)
        {
            size_t colon = qualifiedName.find(':');
            return colon == std::string_view::npos ? qualifiedName : qualifiedName.substr(colon + 1);
        }

        bool IsNamespaceDeclaration(std::string_view attributeName)
        {
            return attributeName == "xmlns" || attributeName.starts_with("xmlns:");
        }

        // The namespace URI bound to the prefix (empty: the default namespace) where node is.
        std::string_view NamespaceOf(pugi::xml_node node, std::string_view prefix)
        {
            if (prefix == "xml")
                return "http://www.w3.org/XML/1998/namespace";
            std::string declaration = prefix.empty() ? std::string("xmlns") : "xmlns:" + std::string(prefix);
            // pugixml does not resolve namespaces, so the search goes from the node outwards and
            // the nearest declaration wins. Presence is tested, not content: an inner xmlns=""
            // ends the search with an empty namespace.
            for (pugi::xml_node n = node; n && n.type() == pugi::node_element; n = n.parent())
                if (pugi::xml_attribute a = n.attribute(declaration.c_str()))
                    return a.value();
            return {};
        }

        std::string_view ElementNamespace(pugi::xml_node element)
        {
            return NamespaceOf(element, Prefix(element.name()));
        }

        // Attributes without a prefix are in no namespace.
        std::string_view AttributeNamespace(pugi::xml_node element, pugi::xml_attribute attribute)
        {
            std::string_view prefix = Prefix(attribute.name());
            return prefix.empty() ? std::string_view() : NamespaceOf(element, prefix);
        }

        // Used in error messages. typeid looks at the object, not at the reference, so a derived
        // widget is named by its own class, registered or not.
        std::string ClassName(const WidgetBase& widget)
        {
            Engine::Type type = Engine::TypeCache::FindType(std::type_index(typeid(widget)));
            return type ? type->FullName : std::string(typeid(widget).name());
        }

        // A value of the type from an attribute's text.
        std::shared_ptr<void> ConvertText(Engine::Type type, std::string_view text)
        {
            if (!type->Factory)
                throw Engine::InvalidOperationException("Cannot create a value of type " + type->FullName + ".");
            std::shared_ptr<void> value = type->Factory();
            Engine::ValueTextConverter::FromText(type, text, value.get());
            return value;
        }

        // For "Grid.Row" the owner is Grid and the setter is SetterPrefix followed by "Row". The
        // caller must have found a dot in local: without one, both halves would be the whole name.
        void SetAttachedProperty(WidgetBase& widget, pugi::xml_node element, pugi::xml_attribute attribute,
                                 std::string_view local)
        {
            std::string attributeName(attribute.name());
            size_t dot = local.find('.');
            std::string_view ownerName = local.substr(0, dot);
            std::string_view property = local.substr(dot + 1);
            if (property.find('.') != std::string_view::npos)
                throw Engine::InvalidOperationException("Attribute " + attributeName + " of a " + ClassName(widget) +
                                                        " names more than one owner.");
            std::string_view ns = AttributeNamespace(element, attribute);
            // An attribute without a namespace takes its owner from the element's, so a single
            // default namespace is enough. FindType throws for an unknown owner, so owner needs no
            // test.
            Engine::Type owner = WidgetBase::FindType(ownerName, ns.empty() ? ElementNamespace(element) : ns);
            std::string setterName = std::string(WidgetTypes::SetterPrefix) + std::string(property);
            const AttachedSetter* setter = WidgetTypes::FindAttachedSetter(owner, setterName);
            if (!setter)
                throw Engine::InvalidOperationException("There is no setter " + owner->FullName + "::" + setterName +
                                                        " for attribute " + attributeName + " of a " +
                                                        ClassName(widget) + ".");
            // Invoke takes the value as an untyped pointer, so a mismatch has to be caught here.
            // The first parameter must be exactly the WidgetBase type; a setter that takes a
            // derived widget is refused.
            if (setter->Parameters.size() != 2 || setter->Parameters[0] != WidgetTypes::WidgetBaseType() ||
                !setter->Invoke)
                throw Engine::InvalidOperationException("The setter of attribute " + attributeName + " of a " +
                                                        ClassName(widget) + " does not take a widget and a value.");
            std::shared_ptr<void> value = ConvertText(setter->Parameters[1], attribute.value());
            setter->Invoke(widget, value.get());
        }

        void SetProperty(WidgetBase& widget, pugi::xml_attribute attribute, std::string_view local)
        {
            Engine::Type runtime = Engine::TypeCache::FindType(std::type_index(typeid(widget)));
            if (!runtime)
                throw Engine::InvalidOperationException("Widget class " + std::string(typeid(widget).name()) +
                                                        " is not registered.");
            Engine::Type declaring = nullptr;
            const Engine::PropertyInfo* property = runtime->FindProperty(local, &declaring);
            if (!property || !property->Set)
                throw Engine::InvalidOperationException("Attribute " + std::string(attribute.name()) +
                                                        " is not a property of a " + runtime->FullName + ".");
            // "{Textures/Logo}" is passed on as "Textures/Logo", while "{Logo" is plain text. The
            // size test also protects front and back, which must not be called on empty text.
            std::string_view text = attribute.value();
            std::shared_ptr<void> value;
            if (text.size() >= 2 && text.front() == Names::ReferenceOpen && text.back() == Names::ReferenceClose)
                value = ValueConversionHelper::ConvertValue(property->PropertyType, text.substr(1, text.size() - 2));
            else
            {
                value = ConvertText(property->PropertyType, text);
                if (property->PropertyType == Engine::TypeOf<std::string>())
                {
                    auto& s = *static_cast<std::string*>(value.get());
                    Engine::TextForms::ReplaceAll(s, Names::LineFeedEscape, "\n");
                    Engine::TextForms::ReplaceAll(s, Names::TabEscape, "\t");
                }
            }
            // The setter gets the address of the declaring class's part of the object.
            // dynamic_cast to void* gives the start of the whole object, matching the runtime
            // type; with multiple inheritance &widget could be another address.
            property->Set(runtime->CastTo(dynamic_cast<void*>(&widget), declaring), value.get());
        }

        // The blank-separated parts of a list, empty parts kept.
        bool ListContains(std::string_view list, std::string_view item)
        {
            size_t start = 0;
            while (true)
            {
                // Whole parts are compared, so "Mobile" is not found in "Mobile2". In "Desktop
                // Mobile" the first part ends at 7 and the second pass starts at 8.
                size_t end = list.find(' ', start);
                if (list.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start) == item)
                    return true;
                // The last part has to leave the loop here: npos + 1 would wrap round to 0 and the
                // search would begin again.
                if (end == std::string_view::npos)
                    return false;
                start = end + 1;
            }
        }
    } // namespace

    // Does not return null: every failure throws. "widgets:Game" with "Label" asks for
    // "Game::Label". The class need not be a widget, as owners of attached setters are looked up
    // here too; LoadWidget checks that itself.
    const Engine::TypeInfo* WidgetBase::FindType(std::string_view className, std::string_view namespaceText)
    {
        WidgetTypes::EnsureRegistered();
        if (namespaceText.empty())
            throw Engine::InvalidOperationException("A layout element has no XML namespace.");
        std::optional<Engine::Uri> uri = Engine::Uri::TryCreate(std::string(namespaceText));
        if (!uri || uri->Scheme() != Names::NamespaceScheme)
            throw Engine::InvalidOperationException("The XML namespace " + std::string(namespaceText) +
                                                    " is not a widget namespace.");
        std::string fullName = uri->Path() + "::" + std::string(className);
        Engine::Type type = Engine::TypeCache::FindType(fullName, false);
        // Only full names count: a short alias of another type is not a class of the layout's namespace.
        if (!type || type->FullName != fullName)
            throw Engine::InvalidOperationException("Unknown layout class " + fullName + ".");
        return type;
    }

    // With only an include list the platform must be on it; with only an exclude list it must not
    // be. An element with neither, or with both, passes. LoadChildren applies the filter to child
    // elements; LoadWidget does not test the element it is given.
    bool WidgetBase::PassesPlatformFilter(pugi::xml_node element)
    {
        pugi::xml_attribute include = element.attribute(std::string(Names::IncludeAttribute).c_str());
        pugi::xml_attribute exclude = element.attribute(std::string(Names::ExcludeAttribute).c_str());
        std::string platform = Engine::PlatformName();
        if (include && !exclude)
            return ListContains(include.value(), platform);
        if (exclude && !include)
            return !ListContains(exclude.value(), platform);
        return true;
    }

    // Makes one widget and everything below it: LoadContents sets the properties and hands the
    // child elements to LoadChildren, which comes back here for each new widget. parent is null
    // for a widget that joins no container.
    std::shared_ptr<WidgetBase> WidgetBase::LoadWidget(void* context, pugi::xml_node element, ContainerWidget* parent)
    {
        DepthGuard guard;
        std::string_view local = LocalName(element.name());
        if (local.find('.') != std::string_view::npos)
            throw Engine::NotSupportedException("Layout element names cannot contain a \".\".");
        Engine::Type type = FindType(local, ElementNamespace(element));
        Engine::Type widgetType = WidgetTypes::WidgetBaseType();
        // Checked before anything is made: a layout creates widgets and nothing else.
        if (!type->IsAssignableTo(widgetType))
            throw Engine::Exception("The layout element is not a widget: " + std::string(local));
        if (!type->Factory)
            throw Engine::InvalidOperationException("Cannot create an instance of " + type->FullName + ".");
        std::shared_ptr<void> object = type->Factory();
        auto* raw = static_cast<WidgetBase*>(type->CastTo(object.get(), widgetType));
        // Shares ownership with object but points to its WidgetBase part. A separate owner built
        // from raw would have its own count and delete the widget a second time.
        std::shared_ptr<WidgetBase> widget(object, raw);
        if (parent)
            parent->Children().Add(widget);
        LoadContents(*widget, context, element);
        return widget;
    }

    // Properties come first, so a container already has its settings, including those from
    // attached setters, when its children are loaded.
    void WidgetBase::LoadContents(WidgetBase& widget, void* context, pugi::xml_node element)
    {
        LoadProperties(widget, context, element);
        LoadChildren(widget, context, element);
    }

    void WidgetBase::LoadContents(WidgetBase& widget, pugi::xml_node element)
    {
        LoadContents(widget, nullptr, element);
    }

    // Sets the attributes in document order. An existing widget can get here through LoadContents
    // without a FindType call before, hence the registration.
    void WidgetBase::LoadProperties(WidgetBase& widget, void*, pugi::xml_node element)
    {
        WidgetTypes::EnsureRegistered();
        for (pugi::xml_attribute attribute : element.attributes())
        {
            std::string_view name = attribute.name();
            if (IsNamespaceDeclaration(name))
                continue;
            // The prefix is dropped before the tests, so a prefixed reserved name is skipped too.
            // For a plain property the prefix has no further effect; only attached setters use it,
            // to find their owner.
            std::string_view local = LocalName(name);
            if (local.starts_with(Names::ReservedPrefix))
                continue;
            if (local.find('.') != std::string_view::npos)
                SetAttachedProperty(widget, element, attribute, local);
            else
                SetProperty(widget, attribute, local);
        }
    }

    void WidgetBase::LoadChildren(WidgetBase& widget, void* context, pugi::xml_node element)
    {
        pugi::xml_node first = element.find_child([](pugi::xml_node n) { return n.type() == pugi::node_element; });
        if (!first)
            return;
        // Checked before the platform filter, so child elements under a widget that is no
        // container are an error even when none of them would load on this platform.
        ContainerWidget* container = widget.AsContainer();
        if (!container)
            throw Engine::Exception("Only containers can have children in a layout: " +
                                    std::string(LocalName(element.name())));
        // Updating an existing widget goes through LoadContents straight to this method, without
        // LoadWidget's guard, so this one bounds that recursion as well.
        DepthGuard guard;
        for (pugi::xml_node child = first; child; child = child.next_sibling())
        {
            if (child.type() != pugi::node_element || !PassesPlatformFilter(child))
                continue;
            // A named element updates the widget of that name below the container, when there is one.
            std::string name = child.attribute(Names::NameAttribute).value();
            WidgetBase* existing = name.empty() ? nullptr : container->Children().Find(name, false);
            // The update leaves the existing widget in its place and sets only what the element
            // states; the class the element names is not looked at. An element without a Name
            // always makes a new widget.
            if (existing)
                LoadContents(*existing, context, child);
            else
                LoadWidget(context, child, container);
        }
    }
} // namespace Game
