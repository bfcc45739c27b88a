/*
 * Writes object graphs so that a shared object goes out once in full and later meetings become
 * references to its id. SerializeObject looks the address up in idTable, picks the writer for the
 * runtime type, emits a header through the derived archive and then the contents. Contents are
 * written by SerializerInfo::Write, which may come back into the archive for nested members.
 * Objects without ids go through WriteGuarded, which detects cycles by address alone.
 */
#include "engine/serialization/WriteArchive.h"

#include "engine/core/Exceptions.h"

namespace Engine
{
    void WriteArchive::ResetTables(int version, void* context)
    {
        ResetBase(version, context);
        idTable.clear();
        keepAlive.clear();
        inProgress.clear();
        nextId = 1;
    }

    // Values held in place get no entry in idTable, so a later pointer to the same address is not
    // turned into a reference.
    void WriteArchive::SerializeValue(const char*, const SerializerInfo& info, const void* value)
    {
        info.EnsureReady();
        if (info.IsValueType)
        {
            info.Write(*this, value);
            return;
        }
        NestingGuard guard(*this);
        if (info.TracksReferences && UseReferences())
            WriteObjectHeader(nextId++, false, nullptr);
        info.Write(*this, value);
    }

    // The address is held just while the contents are written, so an untracked object met twice
    // side by side is written twice, and one met inside itself is refused.
    void WriteArchive::WriteGuarded(const SerializerInfo& info, const void* address, const std::string& typeName)
    {
        // An object met again while its own contents are being written closes a cycle.
        if (!inProgress.insert(address).second)
            throw InvalidOperationException("The object graph has a cycle through an object of type " + typeName
                + " and cannot be written");
        try
        {
            info.Write(*this, address);
        }
        catch (...)
        {
            inProgress.erase(address);
            throw;
        }
        inProgress.erase(address);
    }

    void WriteArchive::SerializeObject(const char*, const SerializerInfo& declared, const ObjectRef& value)
    {
        NestingGuard guard(*this);
        const void* address = value.Object.get();
        bool tracked = declared.TracksReferences && UseReferences();
        if (!address)
        {
            if (!tracked)
                throw InvalidOperationException("A null object of type " + declared.OfType->FullName
                    + " cannot be written without object references");
            // Id 0 marked as a reference stands for null; real ids start at 1.
            WriteObjectHeader(0, true, nullptr);
            return;
        }
        if (!tracked)
        {
            // No header goes out in this mode, so neither an id nor a type name is recorded.
            const SerializerInfo* info = &declared;
            if (value.RuntimeType != declared.OfType)
                info = &SerializerCache::GetInfo(value.RuntimeType, false);
            info->EnsureReady();
            WriteGuarded(*info, address, value.RuntimeType->FullName);
            return;
        }
        auto found = idTable.find(address);
        if (found != idTable.end())
        {
            if (!found->second.Complete)
                throw InvalidOperationException("The object graph has a cycle through an object of type "
                    + value.RuntimeType->FullName + " and cannot be written");
            WriteObjectHeader(found->second.Id, true, nullptr);
            return;
        }
        const SerializerInfo* info = &declared;
        Type storedType = nullptr;
        if (value.RuntimeType != declared.OfType)
        {
            info = &SerializerCache::GetInfo(value.RuntimeType, false);
            // A type is stored when the runtime type differs from the declared one; otherwise it
            // stays null.
            storedType = value.RuntimeType;
        }
        info->EnsureReady();
        std::optional<std::int32_t> id;
        if (info->TracksReferences)
            id = nextId++;
        WriteObjectHeader(id, false, storedType);
        if (id)
        {
            // Entered before the contents are written, so that a nested meeting finds it
            // incomplete and reports a cycle.
            idTable.emplace(address, Written{*id, false});
            keepAlive.push_back(value.Object);
            try
            {
                info->Write(*this, address);
            }
            catch (...)
            {
                // Not written: a later write of the object is not mistaken for a cycle.
                idTable.erase(address);
                throw;
            }
            // Looked up afresh because nested writes may have grown the table and invalidated
            // iterators.
            idTable[address].Complete = true;
        }
        else
        {
            WriteGuarded(*info, address, value.RuntimeType->FullName);
        }
    }
}
