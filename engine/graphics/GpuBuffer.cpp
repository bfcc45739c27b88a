/*
 * Creates, fills and deletes one GL buffer whose size stays fixed. Creation stores the element
 * size and count first, so the same routine can build the buffer again after a device reset. Binds
 * and deletes pass through GLStateCache, which keeps its remembered bindings true. A zero name
 * means that there is no GL buffer.
 */
#include "engine/graphics/GpuBuffer.h"

#include "engine/core/Exceptions.h"
#include "engine/graphics/GL.h"
#include "engine/graphics/GLStateCache.h"

#include <GLES2/gl2.h>

namespace Engine
{
    GpuBuffer::GpuBuffer(int target, const char* tooLarge, const char* description)
        : target(target), tooLarge(tooLarge), description(description)
    {
    }

    GpuBuffer::~GpuBuffer()
    {
        // The release captures copies of the target and name instead of this, so it does not need
        // the object to exist when it runs.
        int name = glBuffer;
        glBuffer = 0;
        if (name != 0)
            ReleaseAtEndOfLife([target = target, name] { GLStateCache::DeleteBuffer(target, name); });
    }

    void GpuBuffer::Create(int elementSize, int count)
    {
        this->elementSize = elementSize;
        this->count = count;
        CreateBuffer();
    }

    void GpuBuffer::Upload(const void* data, int64_t length, int dataElementSize, int startIndex, int count,
        int targetIndex)
    {
        ThrowIfDisposed();
        // A null pointer with a length of 0 is an empty array (an empty vector may have no storage).
        if (!data && length > 0)
            throw ArgumentNullException("data: the data must not be null.");
        if (startIndex < 0 || count < 0 || static_cast<int64_t>(startIndex) + count > length)
            throw ArgumentException("The source range lies outside the data.");
        if (targetIndex < 0)
            throw ArgumentException("The target range lies outside the buffer.");
        // targetIndex counts buffer elements but count counts data elements, so the check is in
        // bytes: in 10 elements of 12 bytes, 18 floats from element 4 on end at 48 + 72 = 120 and
        // just fit.
        if (static_cast<int64_t>(targetIndex) * elementSize + static_cast<int64_t>(count) * dataElementSize >
            static_cast<int64_t>(this->count) * elementSize)
            throw ArgumentException("The target range lies outside the buffer.");
        GLStateCache::BindBuffer(target, glBuffer);
        GL::BufferSubData(target, static_cast<std::intptr_t>(targetIndex) * elementSize,
            static_cast<std::intptr_t>(count) * dataElementSize,
            data ? static_cast<const uint8_t*>(data) + static_cast<int64_t>(startIndex) * dataElementSize : nullptr);
    }

    void GpuBuffer::CreateBuffer()
    {
        int64_t size = static_cast<int64_t>(count) * elementSize;
        if (size > INT32_MAX)
            throw ArgumentException(tooLarge);
        BeginCreation(description);
        int name = 0;
        GL::GenBuffers(1, &name);
        // Stored before the try block so that the catch can delete the name when allocation fails.
        glBuffer = name;
        try
        {
            GLStateCache::BindBuffer(target, glBuffer);
            GL::BufferData(target, static_cast<std::intptr_t>(size), nullptr, GL_STATIC_DRAW);
            CheckCreationErrors(description);
        }
        catch (...)
        {
            DeleteBuffer();
            throw;
        }
    }

    void GpuBuffer::DeleteBuffer()
    {
        if (glBuffer == 0)
            return;
        GLStateCache::DeleteBuffer(target, glBuffer);
        glBuffer = 0;
    }

    int GpuBuffer::GetGpuMemoryUsage() const { return count * elementSize; }

    void GpuBuffer::Dispose()
    {
        GraphicsResource::Dispose();
        DeleteBuffer();
    }

    void GpuBuffer::HandleDeviceLost() { DeleteBuffer(); }

    // The buffer returns with its old size but undefined contents, so its data must be set again.
    void GpuBuffer::HandleDeviceReset() { CreateBuffer(); }
}
