#pragma once

#include "engine/serialization/SerializerCache.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Engine
{
    // An object held by shared pointer, seen untyped: the pointer to the whole object and its
    // registered runtime type.
    struct ObjectRef
    {
        std::shared_ptr<void> Object;
        Type RuntimeType = nullptr;
    };

    // Base of every archive: the caller's context, whether shared objects are written once and
    // referred to afterwards, and the data version that serializers may look at.
    class SerializationArchive
    {
    public:
        SerializationArchive(int version, void* context) : version(version), context(context) {}
        virtual ~SerializationArchive() = default;
        SerializationArchive(const SerializationArchive&) = delete;
        SerializationArchive& operator=(const SerializationArchive&) = delete;

        virtual void Dispose() {}

        void* Context() const { return context; }
        template <typename T>
        T* ContextAs() const { return static_cast<T*>(context); }
        int Version() const { return version; }
        void SetVersion(int value) { version = value; }
        bool UseReferences() const { return useReferences; }
        void SetUseReferences(bool value) { useReferences = value; }

        // Objects and containers nest at most this deep; deeper data is refused instead of exhausting
        // the stack.
        static constexpr int MaxDepth = 1000;

    protected:
        void ResetBase(int newVersion, void* newContext)
        {
            version = newVersion;
            context = newContext;
            depth = 0;
        }

        // One more level of nesting for as long as it lives; refused past MaxDepth.
        class NestingGuard
        {
        public:
            explicit NestingGuard(SerializationArchive& archive);
            ~NestingGuard() { --depth; }
            NestingGuard(const NestingGuard&) = delete;
            NestingGuard& operator=(const NestingGuard&) = delete;

        private:
            int& depth;
        };

    private:
        int version;
        void* context;
        bool useReferences = true;
        int depth = 0;
    };

    template <typename T>
    struct IsSharedPtr : std::false_type
    {
    };
    template <typename T>
    struct IsSharedPtr<std::shared_ptr<T>> : std::true_type
    {
    };

    namespace Detail
    {
        template <typename U>
        ObjectRef ToRef(const std::shared_ptr<U>& pointer)
        {
            if (!pointer)
                return {};
            using Plain = std::remove_const_t<U>;
            auto* raw = const_cast<Plain*>(pointer.get());
            if constexpr (std::is_polymorphic_v<Plain>)
            {
                const std::type_info& dynamic = typeid(*raw);
                Type runtime = dynamic == typeid(Plain) ? TypeOf<Plain>() : TypeCache::FindType(std::type_index(dynamic));
                if (!runtime)
                    ThrowUnregistered(dynamic);
                return {std::shared_ptr<void>(pointer, dynamic_cast<void*>(raw)), runtime};
            }
            else
                return {std::shared_ptr<void>(pointer, static_cast<void*>(raw)), RequireType<Plain>()};
        }

        [[noreturn]] void ThrowNotAssignable(Type from, Type to);

        template <typename U>
        std::shared_ptr<U> FromRef(const ObjectRef& ref)
        {
            if (!ref.Object)
                return nullptr;
            void* cast = ref.RuntimeType->CastTo(ref.Object.get(), RequireType<std::remove_const_t<U>>());
            if (!cast)
                ThrowNotAssignable(ref.RuntimeType, RequireType<std::remove_const_t<U>>());
            return std::shared_ptr<U>(ref.Object, static_cast<U*>(cast));
        }
    }
}
