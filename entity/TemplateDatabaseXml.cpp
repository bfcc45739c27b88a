/*
 * Converts a template database to XML and back, in three sections: types, modules and objects.
 * Loading builds the types first, because the elements of objects are named after them, then
 * parses objects into detached trees and notes their references by identifier. Those references
 * are resolved once all elements exist, and hanging the trees under the root registers them.
 * Saving writes the same sections in a fixed order, with separately saved objects lifted out of
 * their parents and pointing back by identifier.
 */
#include "entity/TemplateDatabaseXml.h"

#include "engine/core/Exceptions.h"
#include "engine/platform/Log.h"
#include "entity/EntityNames.h"
#include "entity/EntityTypes.h"
#include "entity/XmlHelpers.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace Entities
{
    namespace
    {
        using PendingReferences = std::vector<std::pair<TemplateObject*, TemplateId>>;

        // The null pointers act as switches: without a reference list the matching attribute is
        // ignored, and without FreshIds the identifiers in the XML are kept. The lists hold plain
        // pointers, so they may be used only while the parsed trees are alive.
        struct ParseState
        {
            PendingReferences* NestingReferences = nullptr;
            PendingReferences* InheritanceReferences = nullptr;
            std::unordered_map<TemplateId, TemplateId, TemplateIdHash>* FreshIds = nullptr;
        };

        // A missing attribute gives the empty identifier, which the callers treat as "none".
        TemplateId ReadId(pugi::xml_node element, const char* attribute)
        {
            return TemplateId{XmlHelpers::GetAttributeValue<Engine::Guid>(element, attribute, TemplateId::Empty)};
        }

        std::string ReadText(pugi::xml_node element, const char* attribute)
        {
            return XmlHelpers::GetAttributeValue<std::string>(element, attribute);
        }

        // Splits at each comma or space and drops empty pieces. For "A, B" the first piece ends at
        // 1, the space at 2 yields nothing, and "B" runs from 3 to the end. A type name that
        // contains a comma or a space can therefore not be listed.
        std::vector<std::string> SplitTypeList(std::string_view text)
        {
            std::vector<std::string> names;
            size_t start = 0;
            while (start < text.size())
            {
                size_t end = text.find_first_of(", ", start);
                if (end == std::string_view::npos)
                    end = text.size();
                if (end > start)
                    names.emplace_back(text.substr(start, end - start));
                start = end + 1;
            }
            return names;
        }

        // Builds one element and, recursively, its child elements. The result belongs to no
        // database yet; the database is used only to look up types.
        std::shared_ptr<TemplateObject> ParseElement(pugi::xml_node element, TemplateDatabase& database, const ParseState& state, int depth)
        {
            // Bounds the recursion, so that deeply nested input ends in an error instead of
            // exhausting the stack. The outermost element has depth 0, and a depth equal to the
            // limit is still accepted.
            if (depth > Names::MaxNestingDepth)
                throw Engine::InvalidOperationException("Template objects nest deeper than " + std::to_string(Names::MaxNestingDepth) + " levels");
            TemplateId id = ReadId(element, Names::IdAttribute);
            std::string name = XmlHelpers::GetAttributeValue<std::string>(element, Names::NameAttribute, std::string());
            std::string description = XmlHelpers::GetAttributeValue<std::string>(element, Names::DescriptionAttribute, std::string());
            TemplateId nestingParentId = ReadId(element, Names::NestingParentAttribute);
            TemplateId inheritanceParentId = ReadId(element, Names::InheritanceParentAttribute);
            std::string valueType = XmlHelpers::GetAttributeValue<std::string>(element, Names::TypeAttribute, std::string());
            // With fresh identifiers each object gets a new one, and the old one is mapped to it
            // so that references can follow. An element without an identifier needs no entry,
            // since nothing can refer to it.
            if (state.FreshIds)
            {
                TemplateId fresh = TemplateId::NewId();
                if (!id.IsEmpty())
                    (*state.FreshIds)[id] = fresh;
                id = fresh;
            }
            else if (id.IsEmpty())
                id = TemplateId::NewId();
            // The element's name is the name of its template type; an unknown name is an error.
            TemplateType* type = database.FindType(element.name(), true);
            AnyValue value;
            // A value is read only when its type is named. A value attribute on its own is ignored
            // and the object stays without a value.
            if (!valueType.empty())
                value = XmlHelpers::GetAttributeValue(element, Names::ValueAttribute, EntityTypes::FindType(valueType, true));
            auto object = TemplateObject::Create(type, id, std::move(name), std::move(value));
            object->SetDescription(std::move(description));
            // Only noted here, because the object referred to may come later in the document.
            if (state.NestingReferences && !nestingParentId.IsEmpty())
                state.NestingReferences->emplace_back(object.get(), nestingParentId);
            if (state.InheritanceReferences && !inheritanceParentId.IsEmpty())
                state.InheritanceReferences->emplace_back(object.get(), inheritanceParentId);
            // The child's temporary pointer ends with the statement; from then on the parent's
            // child list keeps it alive. Nesting under a detached parent registers nothing yet.
            for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling())
                if (child.type() == pugi::node_element)
                    ParseElement(child, database, state, depth + 1)->SetNestingParent(object.get());
            return object;
        }

        // Declared ahead because writing an object and writing a batch call each other, one level
        // of nesting per round.
        void WriteBatch(pugi::xml_node element, std::vector<const TemplateObject*> objects, bool withNestingParents);

        void WriteObjectInto(pugi::xml_node element, const TemplateObject& object, bool withNestingParent)
        {
            XmlHelpers::SetAttributeText(element, Names::NameAttribute, object.Name());
            if (!object.Description().empty())
                XmlHelpers::SetAttributeText(element, Names::DescriptionAttribute, object.Description());
            XmlHelpers::SetAttributeText(element, Names::IdAttribute, object.Id().ToString());
            // Value and type name are written together, as the text cannot be read back without
            // the type.
            if (object.Value().HasValue())
            {
                XmlHelpers::SetAttributeText(element, Names::ValueAttribute, object.Value().ToText());
                XmlHelpers::SetAttributeText(element, Names::TypeAttribute, object.Value().TypeName());
            }
            if (object.InheritanceParent())
                XmlHelpers::SetAttributeText(element, Names::InheritanceParentAttribute, object.InheritanceParent()->Id().ToString());
            if (withNestingParent && object.NestingParent())
                XmlHelpers::SetAttributeText(element, Names::NestingParentAttribute, object.NestingParent()->Id().ToString());
            // Children of separately saved types are left out here. Save collects them itself, but
            // WriteObject does not, so they are absent from its output.
            std::vector<const TemplateObject*> children;
            for (const auto& child : object.Children())
                if (!child->Type()->SaveSeparately())
                    children.push_back(child.get());
            // The children's place inside this element already tells their parent, so no parent
            // identifier is written.
            WriteBatch(element, std::move(children), false);
        }

        void WriteBatch(pugi::xml_node element, std::vector<const TemplateObject*> objects, bool withNestingParents)
        {
            // Ordering by save order and then by identifier makes the output independent of the
            // order in which children were added. For example, an object of save order 1 precedes
            // one of order 2 whatever their identifiers. The list is taken by value so that
            // sorting leaves the caller's order alone.
            std::stable_sort(objects.begin(), objects.end(), [](const TemplateObject* a, const TemplateObject* b)
                {
                    if (a->Type()->SaveOrder() != b->Type()->SaveOrder())
                        return a->Type()->SaveOrder() < b->Type()->SaveOrder();
                    return a->Id() < b->Id();
                });
            for (const TemplateObject* object : objects)
                WriteObjectInto(XmlHelpers::AddElement(element, object->Type()->Name().c_str()), *object, withNestingParents);
        }
    }

    std::shared_ptr<TemplateDatabase> TemplateDatabaseXml::Load(pugi::xml_node element)
    {
        EntityTypes::EnsureRegistered();
        pugi::xml_node typesElement = XmlHelpers::GetChildElement(element, Names::TypesElement, true);
        pugi::xml_node modulesElement = XmlHelpers::GetChildElement(element, Names::ModulesElement, true);
        pugi::xml_node objectsElement = XmlHelpers::GetChildElement(element, Names::ObjectsElement, true);

        // The types are read in two passes. This one creates them all, because a type may list
        // itself or a type defined further down as a permitted parent.
        std::vector<std::shared_ptr<TemplateType>> types;
        std::unordered_map<std::string, TemplateType*> byName;
        for (pugi::xml_node child = typesElement.first_child(); child; child = child.next_sibling())
        {
            if (child.type() != pugi::node_element)
                continue;
            auto type = std::make_shared<TemplateType>(ReadText(child, Names::NameAttribute), ReadText(child, Names::ExtraText1Attribute),
                ReadText(child, Names::ExtraText2Attribute), XmlHelpers::GetAttributeValue<std::int32_t>(child, Names::SaveOrderAttribute),
                XmlHelpers::GetAttributeValue<bool>(child, Names::CanHoldValueAttribute),
                XmlHelpers::GetAttributeValue<bool>(child, Names::ExtraFlagAttribute),
                XmlHelpers::GetAttributeValue<std::int32_t>(child, Names::MaxNameLengthAttribute),
                XmlHelpers::GetAttributeValue<bool>(child, Names::SaveSeparatelyAttribute));
            // The map keeps plain pointers. They stay valid when the owning list is moved into the
            // database, since the types themselves do not move.
            if (!byName.emplace(type->Name(), type.get()).second)
                throw Engine::ArgumentException("Template type \"" + type->Name() + "\" is defined twice");
            types.push_back(std::move(type));
        }
        auto lookUp = [&](const std::string& name)
        {
            auto it = byName.find(name);
            if (it == byName.end())
                throw Engine::InvalidOperationException("Template type \"" + name + "\" not found");
            return it->second;
        };
        // In the second pass every name can be resolved, and one that still cannot is an error.
        for (pugi::xml_node child = typesElement.first_child(); child; child = child.next_sibling())
        {
            if (child.type() != pugi::node_element)
                continue;
            TemplateType* type = lookUp(ReadText(child, Names::NameAttribute));
            std::vector<TemplateType*> nestingParents, inheritanceParents;
            for (const auto& name : SplitTypeList(ReadText(child, Names::NestingParentTypesAttribute)))
                nestingParents.push_back(lookUp(name));
            for (const auto& name : SplitTypeList(ReadText(child, Names::InheritanceParentTypesAttribute)))
                inheritanceParents.push_back(lookUp(name));
            // An empty text means that there is no value object type; Save writes it that way.
            std::string valueObjectName = ReadText(child, Names::ValueObjectTypeAttribute);
            TemplateType* valueObject = valueObjectName.empty() ? nullptr : lookUp(valueObjectName);
            type->SetTypeLists(&nestingParents, &inheritanceParents, valueObject);
        }

        // Modules are only recorded: value types come from the registry, and nothing is loaded
        // because a file names a module.
        std::vector<std::string> modules;
        for (pugi::xml_node child = modulesElement.first_child(); child; child = child.next_sibling())
        {
            if (child.type() != pugi::node_element)
                continue;
            std::string module = ReadText(child, Names::NameAttribute);
            // An unknown module only causes a warning. Loading fails later, in ParseElement, if an
            // object really has a value of an unregistered type.
            if (!EntityTypes::IsModuleKnown(module))
                Engine::Log::Warning("Template database names code module \"{0}\", which is not known: its value types are not available",
                    module);
            modules.push_back(std::move(module));
        }

        // Save stores nothing of the root but its identifier, so the root is rebuilt here with the
        // fixed type name, which also serves as its name.
        TemplateId rootId = TemplateId{XmlHelpers::GetAttributeValue<Engine::Guid>(objectsElement, Names::RootIdAttribute)};
        auto rootType = byName.find(Names::RootTypeName);
        if (rootType == byName.end())
            throw Engine::KeyNotFoundException("Template type \"" + std::string(Names::RootTypeName) + "\" not found");
        auto root = TemplateObject::Create(rootType->second, rootId, Names::RootTypeName);
        // The database must exist before the objects are parsed, as ParseElement looks up their
        // types in it.
        auto database = std::make_shared<TemplateDatabase>(root, std::move(types));
        database->SetModules(std::move(modules));
        // Only trees without a nesting parent are returned. Putting one under the root registers
        // everything below it as well.
        for (const auto& object : ParseObjects(objectsElement, *database, false))
            object->SetNestingParent(database->Root());
        // Comes last, because a loop such as A inheriting from B and B from A shows only when both
        // links are set.
        database->CheckInheritanceChains();
        return database;
    }

    // Parses a section into trees that are not registered; the caller nests them where they
    // belong. Nesting parents must be in the same section, while inheritance parents may also be
    // in the database.
    std::vector<std::shared_ptr<TemplateObject>> TemplateDatabaseXml::ParseObjects(pugi::xml_node section, TemplateDatabase& database, bool freshIds)
    {
        PendingReferences nestingReferences, inheritanceReferences;
        std::unordered_map<TemplateId, TemplateId, TemplateIdHash> fresh;
        ParseState state{&nestingReferences, &inheritanceReferences, freshIds ? &fresh : nullptr};
        std::vector<std::shared_ptr<TemplateObject>> parsed;
        for (pugi::xml_node child = section.first_child(); child; child = child.next_sibling())
            if (child.type() == pugi::node_element)
                parsed.push_back(ParseElement(child, database, state, 0));

        // Filled before the nesting references are applied, while each object still sits in
        // exactly one parsed tree. Afterwards an object moved under another would be reached
        // twice, once on its own and once through its parent, and be reported as a duplicate.
        std::unordered_map<TemplateId, TemplateObject*, TemplateIdHash> local;
        auto enter = [&](TemplateObject& object)
        {
            if (!local.emplace(object.Id(), &object).second)
                throw Engine::ArgumentException("Template identifier " + object.Id().ToString() + " is used twice");
            return true;
        };
        for (const auto& object : parsed)
        {
            enter(*object);
            object->ForEachNested(nullptr, false, enter);
        }
        // Maps an old identifier to its fresh one and leaves others alone. If the element with
        // identifier 1 became 7, a reference to 1 leads to the new object 7, while a reference to
        // 9, which is not in the section, stays 9 and is sought in the database.
        auto translate = [&](const TemplateId& id)
        {
            auto it = fresh.find(id);
            return it == fresh.end() ? id : it->second;
        };
        for (const auto& [object, reference] : nestingReferences)
        {
            auto it = local.find(translate(reference));
            if (it == local.end())
                throw Engine::InvalidOperationException("Nesting parent " + reference.ToString() + " not found");
            object->SetNestingParent(it->second);
        }
        // Objects of the section take precedence over registered ones. An identifier found in
        // neither place is an error, raised by FindObject.
        for (const auto& [object, reference] : inheritanceReferences)
        {
            TemplateId id = translate(reference);
            auto it = local.find(id);
            object->SetInheritanceParent(it != local.end() ? it->second : database.FindObject(id, nullptr, true));
        }
        // Objects that found a parent are dropped from the list, since the parent now holds them.
        // The others keep their document order.
        std::vector<std::shared_ptr<TemplateObject>> result;
        for (auto& object : parsed)
            if (!object->NestingParent())
                result.push_back(std::move(object));
        return result;
    }

    // Reads a single element with its children and keeps the identifiers. The nesting parent
    // attribute is ignored, as the caller decides where the object goes, and inheritance parents
    // are sought only among the objects registered in the database.
    std::shared_ptr<TemplateObject> TemplateDatabaseXml::ParseObject(pugi::xml_node element, TemplateDatabase& database)
    {
        PendingReferences inheritanceReferences;
        ParseState state{nullptr, &inheritanceReferences, nullptr};
        auto object = ParseElement(element, database, state, 0);
        for (const auto& [target, reference] : inheritanceReferences)
            target->SetInheritanceParent(database.FindObject(reference, nullptr, true));
        return object;
    }

    // Fills the given element but does not name it. To be readable by ParseObject, the element
    // must bear the name of the object's type.
    void TemplateDatabaseXml::WriteObject(pugi::xml_node element, const TemplateObject& object)
    {
        WriteObjectInto(element, object, false);
    }

    void TemplateDatabaseXml::Save(pugi::xml_node element, const TemplateDatabase& database)
    {
        pugi::xml_node typesElement = XmlHelpers::AddElement(element, Names::TypesElement);
        auto joinNames = [](Engine::ReadOnlyListView<TemplateType*> list)
        {
            std::string text;
            for (TemplateType* type : list)
            {
                if (!text.empty())
                    text += Names::TypeListSeparator;
                text += type->Name();
            }
            return text;
        };
        for (TemplateType* type : database.Types())
        {
            pugi::xml_node t = XmlHelpers::AddElement(typesElement, Names::TypeElement);
            XmlHelpers::SetAttributeText(t, Names::NameAttribute, type->Name());
            XmlHelpers::SetAttributeText(t, Names::ExtraText1Attribute, type->ExtraText1());
            XmlHelpers::SetAttributeText(t, Names::ExtraText2Attribute, type->ExtraText2());
            XmlHelpers::SetAttributeValue(t, Names::SaveOrderAttribute, type->SaveOrder());
            XmlHelpers::SetAttributeValue(t, Names::CanHoldValueAttribute, type->CanHoldValue());
            XmlHelpers::SetAttributeValue(t, Names::ExtraFlagAttribute, type->ExtraFlag());
            XmlHelpers::SetAttributeValue(t, Names::MaxNameLengthAttribute, type->MaxNameLength());
            XmlHelpers::SetAttributeValue(t, Names::SaveSeparatelyAttribute, type->SaveSeparately());
            XmlHelpers::SetAttributeText(t, Names::NestingParentTypesAttribute, joinNames(type->NestingParentTypes()));
            XmlHelpers::SetAttributeText(t, Names::InheritanceParentTypesAttribute, joinNames(type->InheritanceParentTypes()));
            XmlHelpers::SetAttributeText(t, Names::ValueObjectTypeAttribute, type->ValueObjectType() ? type->ValueObjectType()->Name() : "");
        }

        // The module list is derived from the values present now, not from the names recorded at
        // loading, so a module whose last value has gone disappears. Sorting keeps the output
        // independent of the order in which values are met.
        pugi::xml_node modulesElement = XmlHelpers::AddElement(element, Names::ModulesElement);
        std::vector<Engine::Type> valueTypes;
        database.CollectValueTypes(valueTypes);
        std::vector<std::string> modules;
        for (Engine::Type type : valueTypes)
        {
            std::string module = EntityTypes::ModuleOf(type);
            if (std::find(modules.begin(), modules.end(), module) == modules.end())
                modules.push_back(std::move(module));
        }
        std::sort(modules.begin(), modules.end());
        for (const auto& module : modules)
            XmlHelpers::SetAttributeText(XmlHelpers::AddElement(modulesElement, Names::ModuleElement), Names::NameAttribute, module);

        pugi::xml_node objectsElement = XmlHelpers::AddElement(element, Names::ObjectsElement);
        XmlHelpers::SetAttributeText(objectsElement, Names::RootIdAttribute, database.Root()->Id().ToString());
        // Each object below the root is written once. With A under the root, S inside A and T
        // inside S, where S and T are saved separately, topLevel holds A and separate holds S and
        // T. A is then written without S, and S without T.
        std::vector<const TemplateObject*> separate, topLevel;
        for (const auto& child : database.Root()->Children())
        {
            topLevel.push_back(child.get());
            child->ForEachNested(nullptr, false, [&](const TemplateObject& nested)
                {
                    if (nested.Type()->SaveSeparately())
                        separate.push_back(&nested);
                    return true;
                });
        }
        // Lifted objects name their parent; this may precede the parent's own element, because
        // loading resolves the references afterwards.
        WriteBatch(objectsElement, std::move(separate), true);
        // Direct children of the root carry no parent identifier. Loading puts objects without one
        // under the root, and would not find the root among the parsed objects if it were named.
        WriteBatch(objectsElement, std::move(topLevel), false);
    }
}
