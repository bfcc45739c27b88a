/*
 * Reads single values and shared objects: a header is decoded through the concrete archive, a
 * serializer is chosen, and that serializer fills the target by calling back into the archive for
 * nested members. An object read with an id goes into a table, so that a later reference to that
 * id yields the same instance. Objects and containers read with a header also sit on a stack while
 * their contents are read, and the search for an enclosing object walks it. Both tables last until
 * they are reset.
 */
#include "engine/serialization/ReadArchive.h"

#include "engine/core/Exceptions.h"

namespace Engine
{
    void Detail::ThrowNotAssignable(Type from, Type to)
    {
        throw InvalidCastException("An object of type " + from->FullName + " is not a " + to->FullName);
    }

    // Reached from SerializeExisting before anything is read, so a null pointer does not move the
    // read position.
    void ReadArchive::ThrowNullExisting()
    {
        throw ArgumentNullException("existing");
    }

    // Reached only when the caller asked for an exception and no stack entry casts to the type.
    void ReadArchive::ThrowNoEnclosing(Type type)
    {
        throw InvalidOperationException("No enclosing object of type " + type->FullName);
    }

    void ReadArchive::ResetTables(int version, void* context)
    {
        // Ids are unique only between two resets. A leftover id 1 would make the next id 1 count
        // as a duplicate, or let a reference resolve to an older object.
        ResetBase(version, context);
        idTable.clear();
        objectStack.clear();
    }

    // Runs before the stored type's serializer is looked up and an instance is created, so a type
    // that does not fit is never constructed.
    void ReadArchive::CheckStoredType(Type stored, const SerializerInfo& declared)
    {
        if (!stored->IsAssignableTo(declared.OfType))
            throw InvalidOperationException(
                "The stored type " + stored->FullName + " cannot be read where a " + declared.OfType->FullName + " is expected");
    }

    namespace
    {
        struct StackEntry
        {
            // Scope guard for the object stack: the destructor pops the entry even when the
            // serializer throws, so pushes and pops stay paired.
            std::vector<ObjectRef>& stack;
            StackEntry(std::vector<ObjectRef>& stack, const ObjectRef& entry) : stack(stack) { stack.push_back(entry); }
            ~StackEntry() { stack.pop_back(); }
        };
    }

    // Reads an object that has no header. An empty target gets a new instance; a filled one is
    // read in place and keeps its identity.
    void ReadArchive::ReadContents(const SerializerInfo& info, ObjectRef& target)
    {
        if (!target.Object)
            target = {info.CreateInstance(), info.OfType};
        info.EnsureReady();
        info.Read(*this, target.Object.get());
    }

    void ReadArchive::SerializeValue(const char*, const SerializerInfo& info, void* value, bool mayCreate)
    {
        // Value types and untracked types have no header, so their contents follow at once.
        if (info.IsValueType || !(info.TracksReferences && UseReferences()))
        {
            info.EnsureReady();
            info.Read(*this, value);
            return;
        }
        NestingGuard guard(*this);
        // A container or other reference-like value held directly: it may carry a header and an id,
        // but as nothing can share it, a back-reference cannot be read into it.
        std::optional<std::int32_t> id;
        bool isReference = false;
        Type type = nullptr;
        ReadObjectHeader(id, isReference, type);
        // A reference with id 0 stands for null.
        if (isReference && id && *id == 0)
        {
            if (!mayCreate)
                throw InvalidOperationException("Cannot read null into an existing object");
            return;
        }
        if (isReference)
            throw InvalidOperationException("A reference cannot replace an existing object");
        // The storage already exists with a fixed type, so even a derived stored type is refused.
        if (type && type != info.OfType)
            throw InvalidOperationException("The stored type does not match the object");
        info.EnsureReady();
        // The aliasing constructor with an empty owner gives a pointer that does not own the
        // value: popping the entry never deletes it.
        StackEntry entry(objectStack, ObjectRef{std::shared_ptr<void>(std::shared_ptr<void>(), value), info.OfType});
        info.Read(*this, value);
    }

    void ReadArchive::SerializeObject(const char*, const SerializerInfo& declared, ObjectRef& target, bool mayCreate)
    {
        NestingGuard guard(*this);
        if (!(declared.TracksReferences && UseReferences()))
        {
            const SerializerInfo* info = &declared;
            // An existing object may be of a type derived from the declared one; its own
            // serializer is needed to read all of its members.
            if (target.Object && target.RuntimeType != declared.OfType)
                info = &SerializerCache::GetInfo(target.RuntimeType, false);
            ReadContents(*info, target);
            return;
        }
        std::optional<std::int32_t> id;
        bool isReference = false;
        Type type = nullptr;
        ReadObjectHeader(id, isReference, type);
        if (isReference && id && *id == 0)
        {
            if (!mayCreate && target.Object)
                throw InvalidOperationException("Cannot read null into an existing object");
            return;
        }
        if (isReference)
        {
            if (!mayCreate && target.Object)
                throw InvalidOperationException("A reference cannot replace an existing object");
            // A reference without an id looks up 0, which is never stored, so it ends in the same
            // exception as an unknown id.
            auto it = idTable.find(id.value_or(0));
            if (it == idTable.end())
                throw KeyNotFoundException("No object was read with id " + std::to_string(id.value_or(0)));
            // The table holds objects of all types, and the caller will cast the result to the
            // declared type.
            if (!it->second.RuntimeType->IsAssignableTo(declared.OfType))
                Detail::ThrowNotAssignable(it->second.RuntimeType, declared.OfType);
            target = it->second;
            return;
        }
        const SerializerInfo* info = &declared;
        if (target.Object)
        {
            // An existing object cannot change its type, so a type named in the header must equal
            // its runtime type exactly.
            if (type && type != target.RuntimeType)
                throw InvalidOperationException("The stored type does not match the object");
            if (target.RuntimeType != declared.OfType)
                info = &SerializerCache::GetInfo(target.RuntimeType, false);
        }
        else if (type)
        {
            CheckStoredType(type, declared);
            info = &SerializerCache::GetInfo(type, false);
        }
        if (!target.Object)
            target = {info->CreateInstance(), info->OfType};
        info->EnsureReady();
        {
            // The inner scope pops the entry as soon as the contents are read, before the id is
            // stored.
            StackEntry entry(objectStack, target);
            info->Read(*this, target.Object.get());
        }
        if (id)
        {
            // Ids start at 1, as 0 means null. If id 5 is already in the table, emplace inserts
            // nothing and the read fails.
            if (*id <= 0 || !idTable.emplace(*id, target).second)
                throw InvalidOperationException("Object id " + std::to_string(*id) + " occurs twice or is invalid");
        }
    }
}
