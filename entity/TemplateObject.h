#pragma once

#include "entity/AnyValue.h"
#include "entity/EntityNames.h"
#include "entity/TemplateId.h"
#include "entity/TemplateType.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Entities
{
    class TemplateDatabase;

    // A typed, named object of the template database. Objects nest in one another (the nesting
    // parent owns its children) and inherit from an explicit parent or, implicitly, from the
    // same-named child of their nesting parent's base. Objects are always held by shared pointers;
    // a detached object lives as long as someone holds it.
    class TemplateObject : public std::enable_shared_from_this<TemplateObject>
    {
        struct Passkey
        {
        };

    public:
        // Construction refuses a type whose type lists were never set.
        static std::shared_ptr<TemplateObject> Create(TemplateType* type, const TemplateId& id, std::string name, AnyValue value = {});
        static std::shared_ptr<TemplateObject> Create(TemplateType* type, std::string name, AnyValue value = {});

        TemplateObject(Passkey, TemplateType* type, const TemplateId& id);
        TemplateObject(const TemplateObject&) = delete;
        TemplateObject& operator=(const TemplateObject&) = delete;

        TemplateDatabase* Database() const { return database; }
        TemplateType* Type() const { return type; }
        const TemplateId& Id() const { return id; }
        const std::string& Name() const { return name; }
        const std::string& Description() const { return description; }
        const AnyValue& Value() const { return value; }
        TemplateObject* InheritanceParent() const { return inheritanceParent; }
        TemplateObject* NestingParent() const { return nestingParent; }
        const std::vector<std::shared_ptr<TemplateObject>>& Children() const { return children; }
        bool ReadOnly() const { return readOnly; }

        // The setters check their rules before changing anything (see the database's rules).
        void SetName(std::string newName);
        void SetDescription(std::string newDescription);
        void SetValue(AnyValue newValue);
        void SetNestingParent(TemplateObject* parent);
        void SetInheritanceParent(TemplateObject* parent);
        void SetReadOnly(bool value) { readOnly = value; }

        TemplateObject* NestingRoot();
        bool IsNestedIn(const TemplateObject* other) const;

        // Nested objects in pre-order (or direct children only), optionally of one type.
        std::vector<TemplateObject*> EnumerateNested(const TemplateType* type, bool directOnly) const;
        template <typename F>
        bool ForEachNested(const TemplateType* filter, bool directOnly, F&& visit) const
        {
            for (size_t i = 0; i < children.size(); ++i)
            {
                TemplateObject* child = children[i].get();
                if ((!filter || child->type == filter) && !visit(*child))
                    return false;
                if (!directOnly && !child->ForEachNested(filter, false, visit))
                    return false;
            }
            return true;
        }
        TemplateObject* FindNested(std::string_view name, const TemplateType* type, bool directOnly, bool throwIfNotFound) const;
        // The direct child of that name, of any type.
        TemplateObject* FindChild(std::string_view childName) const;

        TemplateObject* ExplicitInheritanceRoot() const;
        bool IsExplicitlyInheritedFrom(const TemplateObject* other) const;
        TemplateObject* ImplicitInheritanceParent() const;
        TemplateObject* ImplicitInheritanceRoot() const;
        bool IsImplicitlyInheritedFrom(const TemplateObject* other) const;
        TemplateObject* EffectiveInheritanceParent() const { return inheritanceParent ? inheritanceParent : ImplicitInheritanceParent(); }
        TemplateObject* EffectiveInheritanceRoot() const;
        bool IsEffectivelyInheritedFrom(const TemplateObject* other) const;

        // Nested objects as seen through inheritance: own children first, then those of the
        // effective parent chain that no nearer child of the same name hides.
        std::vector<TemplateObject*> EnumerateEffectiveNested(const TemplateType* type, bool directOnly) const;
        template <typename F>
        bool ForEachEffectiveChild(const TemplateType* filter, F&& visit) const
        {
            NameSet names;
            int steps = 0;
            for (const TemplateObject* current = this; current; current = current->EffectiveInheritanceParent())
            {
                if (++steps > Names::MaxInheritanceChain)
                    ThrowInheritanceCycle();
                if (current->type->NestableTypes().Count() == 0)
                    return true;
                for (size_t i = 0; i < current->children.size(); ++i)
                {
                    TemplateObject* child = current->children[i].get();
                    if (filter && child->type != filter)
                        continue;
                    if (names.Contains(child->name))
                        continue;
                    names.Add(child->name);
                    if (!visit(*child))
                        return false;
                }
            }
            return true;
        }
        TemplateObject* FindEffectiveNested(std::string_view name, const TemplateType* type, bool directOnly, bool throwIfNotFound) const;

        // The value as T; no value, or a value of another type, is a general error naming the object.
        template <typename T>
        const T& GetValue() const
        {
            if (const T* result = value.TryGet<T>())
                return *result;
            ThrowValueMismatch(DisplayName(typeid(T)));
        }
        // The value of the direct child of the value-object type with that name (missing: error).
        template <typename T>
        const T& GetNestedValue(std::string_view childName) const
        {
            return FindNested(childName, type->ValueObjectType(), true, true)->GetValue<T>();
        }
        template <typename T>
        T GetNestedValue(std::string_view childName, const T& defaultValue) const
        {
            TemplateObject* child = FindNested(childName, type->ValueObjectType(), true, false);
            return child ? child->GetValue<T>() : defaultValue;
        }
        // Sets the value of the direct value-object child of that name, creating it (with the empty
        // identifier) when there is none.
        void SetNestedValue(std::string_view childName, AnyValue newValue);

        // The name, and " = " and the value's text when the object holds a value.
        std::string ToString() const;

    private:
        friend class TemplateDatabase;

        // A set of names with a 32-bit quick-reject mask; keeps its first names on the stack.
        class NameSet
        {
        public:
            bool Contains(const std::string& name) const;
            void Add(const std::string& name);

        private:
            static std::uint32_t Bit(const std::string& name);
            std::uint32_t mask = 0;
            const std::string* inlineNames[16];
            int inlineCount = 0;
            std::vector<const std::string*> moreNames;
        };

        [[noreturn]] void ThrowInheritanceCycle() const;
        [[noreturn]] void ThrowValueMismatch(const std::string& requested) const;
        void CheckWritable() const;
        // Throws when the effective inheritance chain of this object or of an object nested in it
        // does not end.
        void CheckInheritanceChains() const;

        TemplateDatabase* database = nullptr;
        TemplateType* type;
        TemplateId id;
        std::string name;
        std::string description;
        AnyValue value;
        TemplateObject* inheritanceParent = nullptr;
        TemplateObject* nestingParent = nullptr;
        std::vector<std::shared_ptr<TemplateObject>> children;
        bool readOnly = false;
    };
}
