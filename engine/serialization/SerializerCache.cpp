/*
 * Works out once per type which serializer applies and keeps the answer inside the type's own
 * TypeInfo. The other lookups go through GetInfo, which runs Resolve under one shared lock on
 * first use; afterwards an atomic flag lets callers read the record without locking. A type with
 * no serializer of its own borrows its base's through a cast.
 */
#include "engine/serialization/SerializerCache.h"

#include "engine/core/Exceptions.h"

#include <mutex>

namespace Engine
{
    namespace
    {
        // Recursive, since Resolve asks GetInfo for the base type while this thread already holds
        // the lock.
        std::recursive_mutex& CacheLock()
        {
            static std::recursive_mutex lock;
            return lock;
        }

        // Call with CacheLock held. When it throws, SerializerResolved stays false, so the next
        // lookup tries and fails again.
        void Resolve(TypeInfo& type)
        {
            if (type.IsEnum && type.EnumSize != 4 && type.EnumSize != 8)
                throw InvalidOperationException("Enumerations with an 8- or 16-bit underlying type cannot be serialized");
            SerializerInfo& info = type.Serializer;
            info.OfType = &type;
            info.IsValueType = type.IsValueType;
            info.IsTextConvertible = type.ToText && type.FromText;
            if (!info.HasSerializer() && type.BaseType)
            {
                const SerializerInfo& baseInfo = SerializerCache::GetInfo(type.BaseType, true);
                if (baseInfo.HasSerializer())
                {
                    Type self = &type;
                    Type base = type.BaseType;
                    auto read = baseInfo.Read;
                    auto write = baseInfo.Write;
                    // The base's function may itself be such a wrapper: if only the grandparent
                    // has a serializer, the object is cast to the parent here and to the
                    // grandparent inside read.
                    info.Read = [self, base, read](ReadArchive& archive, void* object)
                    { read(archive, self->CastTo(object, base)); };
                    info.Write = [self, base, write](WriteArchive& archive, const void* object)
                    { write(archive, self->CastTo(const_cast<void*>(object), base)); };
                    // Copied once: changing the base's option later does not reach this type.
                    info.TracksReferences.store(baseInfo.TracksReferences.load());
                }
            }
            // Must come last: the release pairs with the acquire in GetInfo, so a thread that sees
            // true sees the finished record.
            type.SerializerResolved.store(true, std::memory_order_release);
        }
    }

    void SerializerInfo::EnsureReady() const
    {
        if (!HasSerializer())
            throw InvalidOperationException("Type has no serializer: " + (OfType ? OfType->FullName : std::string("(null)")));
    }

    std::shared_ptr<void> SerializerInfo::CreateInstance() const
    {
        if (!OfType || !OfType->Factory)
            throw InvalidOperationException(
                "Cannot create an instance of type " + (OfType ? OfType->FullName : std::string("(null)")));
        return OfType->Factory();
    }

    const SerializerInfo& SerializerCache::GetInfo(Type type, bool allowMissing)
    {
        if (!type)
            throw ArgumentNullException("type");
        auto& mutableType = const_cast<TypeInfo&>(*type);
        if (!type->SerializerResolved.load(std::memory_order_acquire))
        {
            std::lock_guard guard(CacheLock());
            // Another thread may have resolved the type while this one waited.
            if (!type->SerializerResolved.load(std::memory_order_acquire))
                Resolve(mutableType);
        }
        if (!allowMissing)
            type->Serializer.EnsureReady();
        return type->Serializer;
    }

    bool SerializerCache::HasSerializer(Type type)
    {
        return GetInfo(type, true).HasSerializer();
    }

    std::shared_ptr<void> SerializerCache::CreateInstance(Type type)
    {
        return GetInfo(type, true).CreateInstance();
    }

    void SerializerCache::SetOptions(Type type, bool tracksReferences)
    {
        std::lock_guard guard(CacheLock());
        // GetInfo resolves the type before the store; otherwise a later Resolve could replace the
        // option with the base's.
        const_cast<TypeInfo&>(*GetInfo(type, true).OfType).Serializer.TracksReferences.store(tracksReferences);
    }
}
