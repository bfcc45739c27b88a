#include "entity/TemplateObject.h"

#include "engine/core/Exceptions.h"
#include "engine/serialization/TextForms.h"
#include "entity/TemplateDatabase.h"

#include <algorithm>

namespace Entities
{
    namespace
    {
        using Engine::InvalidOperationException;

        // Length in UTF-16 code units of a UTF-8 text.
        size_t Utf16Length(const std::string& text)
        {
            size_t length = 0;
            for (unsigned char c : text)
            {
                if ((c & 0xC0) != 0x80)
                    ++length;
                if (c >= 0xF0)
                    ++length;
            }
            return length;
        }

        std::string Describe(const TemplateObject* object)
        {
            return object ? "\"" + object->Name() + "\"" : std::string("(none)");
        }

        // Walks a chain of parents with a bound, so that a broken chain ends in an error.
        template <typename Next>
        const TemplateObject* ChainRoot(const TemplateObject* start, Next next)
        {
            const TemplateObject* current = start;
            for (int steps = 0;; ++steps)
            {
                if (steps > Names::MaxInheritanceChain)
                    throw InvalidOperationException("The inheritance of template " + Describe(start) + " forms a cycle");
                const TemplateObject* parent = next(current);
                if (!parent)
                    return current;
                current = parent;
            }
        }

        // The first object that the walk visits with the searched name; the walk stops there.
        template <typename Walk>
        TemplateObject* FindByName(const TemplateObject& owner, std::string_view searched, bool throwIfNotFound, Walk walk)
        {
            TemplateObject* found = nullptr;
            auto match = [&](TemplateObject& o)
            {
                if (o.Name() != searched)
                    return true;
                found = &o;
                return false;
            };
            walk(match);
            if (!found && throwIfNotFound)
                throw InvalidOperationException("Template \"" + std::string(searched) + "\" not found in " + Describe(&owner));
            return found;
        }

        template <typename Next>
        bool ChainContains(const TemplateObject* start, const TemplateObject* other, Next next)
        {
            int steps = 0;
            for (const TemplateObject* current = next(start); current; current = next(current))
            {
                if (++steps > Names::MaxInheritanceChain)
                    throw InvalidOperationException("The inheritance of template " + Describe(start) + " forms a cycle");
                if (current == other)
                    return true;
            }
            return false;
        }
    }

    std::shared_ptr<TemplateObject> TemplateObject::Create(TemplateType* type, const TemplateId& id, std::string name, AnyValue value)
    {
        if (!type)
            throw Engine::ArgumentNullException("type");
        if (!type->HasTypeLists())
            throw InvalidOperationException("Template type " + type->Name() + " cannot be used before its type lists are set");
        auto object = std::make_shared<TemplateObject>(Passkey{}, type, id);
        object->SetName(std::move(name));
        if (value.HasValue())
            object->SetValue(std::move(value));
        return object;
    }

    std::shared_ptr<TemplateObject> TemplateObject::Create(TemplateType* type, std::string name, AnyValue value)
    {
        return Create(type, TemplateId::NewId(), std::move(name), std::move(value));
    }

    TemplateObject::TemplateObject(Passkey, TemplateType* type, const TemplateId& id) : type(type), id(id) {}

    void TemplateObject::CheckWritable() const
    {
        if (readOnly)
            throw InvalidOperationException("Template " + Describe(this) + " is read-only");
    }

    void TemplateObject::SetName(std::string newName)
    {
        CheckWritable();
        if (newName == name)
            return;
        if (Utf16Length(newName) > static_cast<size_t>(std::max(type->MaxNameLength(), 0)))
            throw InvalidOperationException("Name \"" + newName + "\" is too long for template type " + type->Name() + " (at most "
                + std::to_string(type->MaxNameLength()) + " characters)");
        if (nestingParent && nestingParent->FindChild(newName))
            throw InvalidOperationException("Template " + Describe(nestingParent) + " already has a child named \"" + newName + "\"");
        name = std::move(newName);
    }

    void TemplateObject::SetDescription(std::string newDescription)
    {
        CheckWritable();
        description = std::move(newDescription);
    }

    void TemplateObject::SetValue(AnyValue newValue)
    {
        CheckWritable();
        if (!type->CanHoldValue())
            throw InvalidOperationException("Templates of type " + type->Name() + " cannot hold a value");
        if (!newValue.HasValue())
            throw Engine::ArgumentNullException("value");
        value = std::move(newValue);
    }

    void TemplateObject::SetNestingParent(TemplateObject* parent)
    {
        CheckWritable();
        if (parent == nestingParent)
            return;
        if (parent)
        {
            if (database && database->Root() == this)
                throw InvalidOperationException("The root of a template database cannot be nested");
            if (!type->IsNestingParentType(parent->type))
                throw InvalidOperationException("Templates of type " + type->Name() + " cannot be nested in templates of type "
                    + parent->type->Name());
            if (parent == this || parent->IsEffectivelyInheritedFrom(this) || IsEffectivelyInheritedFrom(parent) || parent->IsNestedIn(this))
                throw InvalidOperationException("Nesting template " + Describe(this) + " in " + Describe(parent) + " would form a cycle");
            if (parent->FindChild(name))
                throw InvalidOperationException("Template " + Describe(parent) + " already has a child named \"" + name + "\"");
            // Checked before leaving the old parent, so that a refused move leaves the object where it was.
            if (parent->database)
                parent->database->CheckAdd(*this, true);
        }
        std::shared_ptr<TemplateObject> self = shared_from_this();
        if (nestingParent)
        {
            auto& siblings = nestingParent->children;
            auto it = std::find(siblings.begin(), siblings.end(), self);
            if (it == siblings.end())
                throw InvalidOperationException("Template " + Describe(this) + " is missing from its parent's children");
            siblings.erase(it);
            nestingParent = nullptr;
            if (database)
                database->RemoveObject(*this);
        }
        if (parent)
        {
            if (parent->database)
                parent->database->AddObject(*this);
            nestingParent = parent;
            parent->children.push_back(std::move(self));
        }
    }

    void TemplateObject::SetInheritanceParent(TemplateObject* parent)
    {
        CheckWritable();
        if (parent == inheritanceParent)
            return;
        if (parent)
        {
            if (parent == this || parent->IsEffectivelyInheritedFrom(this) || parent->IsNestedIn(this) || IsNestedIn(parent))
                throw InvalidOperationException("Template " + Describe(this) + " cannot inherit from " + Describe(parent) + ": that would form a cycle");
            if (!type->IsInheritanceParentType(parent->type))
                throw InvalidOperationException("Templates of type " + type->Name() + " cannot inherit from templates of type "
                    + parent->type->Name());
        }
        TemplateObject* previous = inheritanceParent;
        inheritanceParent = parent;
        // Nested objects inherit implicitly through this one: make sure no chain loops back.
        try
        {
            CheckInheritanceChains();
        }
        catch (...)
        {
            inheritanceParent = previous;
            throw;
        }
    }

    void TemplateObject::CheckInheritanceChains() const
    {
        EffectiveInheritanceRoot();
        ForEachNested(nullptr, false, [](const TemplateObject& nested)
            {
                nested.EffectiveInheritanceRoot();
                return true;
            });
    }

    TemplateObject* TemplateObject::NestingRoot()
    {
        TemplateObject* current = this;
        while (current->nestingParent)
            current = current->nestingParent;
        return current;
    }

    bool TemplateObject::IsNestedIn(const TemplateObject* other) const
    {
        for (const TemplateObject* current = nestingParent; current; current = current->nestingParent)
            if (current == other)
                return true;
        return false;
    }

    std::vector<TemplateObject*> TemplateObject::EnumerateNested(const TemplateType* filter, bool directOnly) const
    {
        std::vector<TemplateObject*> result;
        ForEachNested(filter, directOnly, [&](TemplateObject& o)
            {
                result.push_back(&o);
                return true;
            });
        return result;
    }

    TemplateObject* TemplateObject::FindChild(std::string_view childName) const
    {
        for (const auto& child : children)
            if (child->name == childName)
                return child.get();
        return nullptr;
    }

    TemplateObject* TemplateObject::FindNested(std::string_view searched, const TemplateType* filter, bool directOnly, bool throwIfNotFound) const
    {
        return FindByName(*this, searched, throwIfNotFound, [&](auto& match) { ForEachNested(filter, directOnly, match); });
    }

    TemplateObject* TemplateObject::ExplicitInheritanceRoot() const
    {
        return const_cast<TemplateObject*>(ChainRoot(this, [](const TemplateObject* o) { return o->inheritanceParent; }));
    }

    bool TemplateObject::IsExplicitlyInheritedFrom(const TemplateObject* other) const
    {
        return ChainContains(this, other, [](const TemplateObject* o) { return o->inheritanceParent; });
    }

    TemplateObject* TemplateObject::ImplicitInheritanceParent() const
    {
        if (!nestingParent)
            return nullptr;
        TemplateObject* base = nestingParent->EffectiveInheritanceParent();
        return base ? base->FindChild(name) : nullptr;
    }

    TemplateObject* TemplateObject::ImplicitInheritanceRoot() const
    {
        return const_cast<TemplateObject*>(ChainRoot(this, [](const TemplateObject* o) { return o->ImplicitInheritanceParent(); }));
    }

    bool TemplateObject::IsImplicitlyInheritedFrom(const TemplateObject* other) const
    {
        return ChainContains(this, other, [](const TemplateObject* o) { return o->ImplicitInheritanceParent(); });
    }

    TemplateObject* TemplateObject::EffectiveInheritanceRoot() const
    {
        return const_cast<TemplateObject*>(ChainRoot(this, [](const TemplateObject* o) { return o->EffectiveInheritanceParent(); }));
    }

    bool TemplateObject::IsEffectivelyInheritedFrom(const TemplateObject* other) const
    {
        return ChainContains(this, other, [](const TemplateObject* o) { return o->EffectiveInheritanceParent(); });
    }

    namespace
    {
        template <typename F>
        bool ForEachEffectiveNestedDeep(const TemplateObject& object, const TemplateType* filter, int depth, F& visit)
        {
            if (depth > Names::MaxNestingDepth)
                throw InvalidOperationException("Templates below " + Describe(&object) + " nest too deeply");
            return object.ForEachEffectiveChild(nullptr, [&](TemplateObject& child)
                {
                    if ((!filter || child.Type() == filter) && !visit(child))
                        return false;
                    return ForEachEffectiveNestedDeep(child, filter, depth + 1, visit);
                });
        }
    }

    std::vector<TemplateObject*> TemplateObject::EnumerateEffectiveNested(const TemplateType* filter, bool directOnly) const
    {
        std::vector<TemplateObject*> result;
        auto add = [&](TemplateObject& o)
        {
            result.push_back(&o);
            return true;
        };
        if (directOnly)
            ForEachEffectiveChild(filter, add);
        else
            ForEachEffectiveNestedDeep(*this, filter, 0, add);
        return result;
    }

    TemplateObject* TemplateObject::FindEffectiveNested(std::string_view searched, const TemplateType* filter, bool directOnly,
        bool throwIfNotFound) const
    {
        return FindByName(*this, searched, throwIfNotFound, [&](auto& match)
            {
                if (directOnly)
                    ForEachEffectiveChild(filter, match);
                else
                    ForEachEffectiveNestedDeep(*this, filter, 0, match);
            });
    }

    void TemplateObject::SetNestedValue(std::string_view childName, AnyValue newValue)
    {
        TemplateType* valueType = type->ValueObjectType();
        if (!valueType)
            throw InvalidOperationException("Templates of type " + type->Name() + " have no value objects");
        if (TemplateObject* child = FindNested(childName, valueType, true, false))
        {
            child->SetValue(std::move(newValue));
            return;
        }
        auto child = Create(valueType, TemplateId::Empty, std::string(childName), std::move(newValue));
        child->SetNestingParent(this);
    }

    std::string TemplateObject::ToString() const
    {
        if (!value.HasValue())
            return name;
        std::string text;
        try
        {
            text = value.ToText();
        }
        catch (const std::exception&)
        {
            text = "(" + value.DisplayTypeName() + ")";
        }
        return name + " = " + text;
    }

    void TemplateObject::ThrowInheritanceCycle() const
    {
        throw InvalidOperationException("The inheritance of template " + Describe(this) + " forms a cycle");
    }

    void TemplateObject::ThrowValueMismatch(const std::string& requested) const
    {
        throw Engine::Exception("Template " + Describe(this) + " holds a value of type " + value.DisplayTypeName()
            + ", not of type " + requested);
    }

    bool TemplateObject::NameSet::Contains(const std::string& name) const
    {
        if (!(mask & Bit(name)))
            return false;
        for (int i = 0; i < inlineCount; ++i)
            if (*inlineNames[i] == name)
                return true;
        for (const std::string* other : moreNames)
            if (*other == name)
                return true;
        return false;
    }

    void TemplateObject::NameSet::Add(const std::string& name)
    {
        mask |= Bit(name);
        if (inlineCount < 16)
            inlineNames[inlineCount++] = &name;
        else
            moreNames.push_back(&name);
    }

    std::uint32_t TemplateObject::NameSet::Bit(const std::string& name)
    {
        // The empty name has bit 0.
        if (name.empty())
            return 1;
        unsigned sum = static_cast<unsigned char>(name.front()) + static_cast<unsigned char>(name[name.size() / 2])
            + static_cast<unsigned char>(name.back());
        return std::uint32_t{1} << (sum % 32);
    }
}
