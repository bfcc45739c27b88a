#pragma once

#include "engine/serialization/TypeCache.h"

namespace Engine
{
    // Finds the serializer of a type: its own registered one, else the one of the nearest base type
    // that has one (the object is cast to that base first).
    class SerializerCache
    {
    public:
        // The type's serializer record; with allowMissing false a type without serializer is an
        // invalid-operation error naming the type. An enumeration of 8 or 16 bits always fails.
        static const SerializerInfo& GetInfo(Type type, bool allowMissing = true);
        static bool HasSerializer(Type type);
        static std::shared_ptr<void> CreateInstance(Type type);
        // Changes whether values of the type get object headers and ids.
        static void SetOptions(Type type, bool tracksReferences);
    };

    namespace Detail
    {
        // The serializer record of T, looked up once.
        template <typename T>
        const SerializerInfo& InfoOf()
        {
            static const SerializerInfo* cached = &SerializerCache::GetInfo(RequireType<T>(), true);
            return *cached;
        }
    }
}
