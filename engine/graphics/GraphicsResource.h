#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace Engine
{
    // Base of every object that owns GL objects (buffers, textures, render targets, shaders). Live
    // resources are kept in a process-wide registry so that the device can make all of them drop or
    // re-create their GL objects and can estimate the GPU memory in use. Resources belong to the main
    // thread; GL objects are only ever deleted there.
    class GraphicsResource
    {
    public:
        GraphicsResource(const GraphicsResource&) = delete;
        GraphicsResource& operator=(const GraphicsResource&) = delete;
        virtual ~GraphicsResource();

        bool IsDisposed() const { return isDisposed; }

        // Re-creates the GL objects after the context came back; contents are the owner's to upload.
        virtual void HandleDeviceReset() = 0;
        // Releases the GL objects without disposing the resource.
        virtual void HandleDeviceLost() = 0;
        // Estimated bytes of GPU memory held.
        virtual int GetGpuMemoryUsage() const = 0;
        // Marks the resource disposed and takes it out of the registry; subclasses call this first and
        // then delete their GL objects. Calling it again does nothing more.
        virtual void Dispose();

        // Raises an invalid-operation error once the resource is disposed.
        void ThrowIfDisposed() const;

        // A snapshot of the live (undisposed) resources, in no particular order.
        static std::vector<GraphicsResource*> Registry();
        static bool IsRegistered(const GraphicsResource* resource);
        static int RegistryCount();

    protected:
        GraphicsResource();

        // The end of a resource's life: subclasses' destructors hand over a routine that deletes the
        // GL names they still hold (copied by value, never touching the object). It runs at once on
        // the main thread, is posted to the main thread from any other thread, and is dropped when
        // no window exists (no context, nothing to delete).
        void ReleaseAtEndOfLife(std::function<void()> deleteGlObjects);

        // Debug builds: a creation starts with BeginCreation, which takes errors that earlier calls left
        // pending off GL's flag (with a warning), and ends with CheckCreationErrors, which raises an
        // invalid-operation error when the creation itself made GL report one.
        static void BeginCreation(const char* what);
        static void CheckCreationErrors(const char* what);

    private:
        void Unregister();

        bool isDisposed = false;
        bool unregistered = false;
    };
}
