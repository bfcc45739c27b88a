#include "engine/graphics/GraphicsResource.h"

#include "engine/core/Exceptions.h"
#include "engine/graphics/GraphicsPlatform.h"

#include <mutex>
#include <string>
#include <unordered_set>

namespace Engine
{
    namespace
    {
        // The registry belongs to the main thread; the lock only keeps the set intact when a resource
        // ends its life elsewhere.
        std::mutex& RegistryLock()
        {
            static std::mutex lock;
            return lock;
        }

        std::unordered_set<GraphicsResource*>& RegistrySet()
        {
            static std::unordered_set<GraphicsResource*> set;
            return set;
        }
    }

    GraphicsResource::GraphicsResource()
    {
        std::lock_guard guard(RegistryLock());
        RegistrySet().insert(this);
    }

    GraphicsResource::~GraphicsResource() { Unregister(); }

    void GraphicsResource::Unregister()
    {
        if (unregistered)
            return;
        std::lock_guard guard(RegistryLock());
        RegistrySet().erase(this);
        unregistered = true;
    }

    void GraphicsResource::Dispose()
    {
        isDisposed = true;
        Unregister();
    }

    void GraphicsResource::ThrowIfDisposed() const
    {
        if (isDisposed)
            throw InvalidOperationException("The graphics resource has been disposed.");
    }

    std::vector<GraphicsResource*> GraphicsResource::Registry()
    {
        std::lock_guard guard(RegistryLock());
        return std::vector<GraphicsResource*>(RegistrySet().begin(), RegistrySet().end());
    }

    bool GraphicsResource::IsRegistered(const GraphicsResource* resource)
    {
        std::lock_guard guard(RegistryLock());
        return RegistrySet().count(const_cast<GraphicsResource*>(resource)) != 0;
    }

    int GraphicsResource::RegistryCount()
    {
        std::lock_guard guard(RegistryLock());
        return static_cast<int>(RegistrySet().size());
    }

    void GraphicsResource::ReleaseAtEndOfLife(std::function<void()> deleteGlObjects)
    {
        Unregister();
        if (!deleteGlObjects)
            return;
        if (GraphicsPlatform::IsMainThread())
        {
            deleteGlObjects();
            return;
        }
        if (GraphicsPlatform::WindowState() != 0)
            GraphicsPlatform::Dispatch(std::move(deleteGlObjects));
    }
}
