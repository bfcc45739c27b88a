/*
 * Keeps a process-wide set of raw pointers to live graphics resources, guarded by a mutex. A
 * resource enters the set in its base constructor and leaves it through Dispose,
 * ReleaseAtEndOfLife or the base destructor, whichever comes first. The set owns nothing. The
 * creation helpers bracket GL calls in debug builds so that an error is blamed on the creation
 * that raised it.
 */
#include "engine/graphics/GraphicsResource.h"

#include "engine/core/Exceptions.h"
#include "engine/graphics/GL.h"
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
            // A function-local static is built on first use, so resources constructed during
            // static initialisation find it ready.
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

    // The flag makes later calls return before taking the lock, as when the destructor follows
    // Dispose.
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

    // The pointers are copied under the lock and walked without it, so a caller can create or
    // dispose resources during the walk. The copy keeps nothing alive.
    std::vector<GraphicsResource*> GraphicsResource::Registry()
    {
        std::lock_guard guard(RegistryLock());
        return std::vector<GraphicsResource*>(RegistrySet().begin(), RegistrySet().end());
    }

    // Compares addresses and never dereferences the pointer, so it can test an entry from an older
    // snapshot.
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

    void GraphicsResource::BeginCreation(const char* what)
    {
#ifndef NDEBUG
        // GL can hold several error flags and each call returns one; the bound of 16 ends the loop
        // even if errors never stop.
        for (int i = 0; i < 16; i++)
        {
            int error = GL::GetError();
            if (error == 0)
                break;
            GraphicsPlatform::LogWarning("GL error " + std::to_string(error) + " was pending before creating " + what + ".");
        }
#else
        (void)what;
#endif
    }

    void GraphicsResource::CheckCreationErrors(const char* what)
    {
#ifndef NDEBUG
        int error = GL::GetError();
        if (error != 0)
        {
            // Drain the rest so that the next check starts clean.
            for (int i = 0; i < 16 && GL::GetError() != 0; i++)
            {
            }
            throw InvalidOperationException(std::string("GL error ") + std::to_string(error) + " while creating " + what + ".");
        }
#else
        (void)what;
#endif
    }
}
