#include "engine/graphics/VertexBuffer.h"

#include "engine/core/Exceptions.h"
#include "engine/graphics/GL.h"
#include "engine/graphics/GLStateCache.h"

#include <GLES2/gl2.h>

namespace Engine
{
    namespace BufferData
    {
        void Upload(const GraphicsResource& buffer, int target, int glBuffer, int unit, int units, const void* data,
            int64_t length, int elementSize, int startIndex, int count, int targetIndex)
        {
            buffer.ThrowIfDisposed();
            // A null pointer with a length of 0 is an empty array (an empty vector may have no storage).
            if (!data && length > 0)
                throw ArgumentNullException("data: the data must not be null.");
            if (startIndex < 0 || count < 0 || static_cast<int64_t>(startIndex) + count > length)
                throw ArgumentException("The source range lies outside the data.");
            if (targetIndex < 0)
                throw ArgumentException("The target range lies outside the buffer.");
            if (static_cast<int64_t>(targetIndex) * unit + static_cast<int64_t>(count) * elementSize >
                static_cast<int64_t>(units) * unit)
                throw ArgumentException("The target range lies outside the buffer.");
            GLStateCache::BindBuffer(target, glBuffer);
            GL::BufferSubData(target, static_cast<std::intptr_t>(targetIndex) * unit,
                static_cast<std::intptr_t>(count) * elementSize,
                data ? static_cast<const uint8_t*>(data) + static_cast<int64_t>(startIndex) * elementSize : nullptr);
        }
    }

    VertexBuffer::VertexBuffer(const Engine::VertexDeclaration& declaration, int vertexCount)
    {
        if (declaration.IsNull())
            throw ArgumentNullException("vertexDeclaration: the vertex declaration must not be null.");
        if (vertexCount <= 0)
            throw ArgumentException("vertexCount: a vertex buffer needs at least one vertex.");
        this->declaration = declaration;
        this->vertexCount = vertexCount;
        CreateBuffer();
    }

    VertexBuffer::~VertexBuffer()
    {
        int name = glBuffer;
        glBuffer = 0;
        if (name != 0)
            ReleaseAtEndOfLife([name] { GLStateCache::DeleteBuffer(GL_ARRAY_BUFFER, name); });
    }

    int VertexBuffer::Target() { return GL_ARRAY_BUFFER; }

    void VertexBuffer::CreateBuffer()
    {
        int64_t size = static_cast<int64_t>(vertexCount) * declaration.VertexStride();
        if (size > INT32_MAX)
            throw ArgumentException("vertexCount: the vertex buffer would be too large.");
        int name = 0;
        GL::GenBuffers(1, &name);
        glBuffer = name;
        try
        {
            GLStateCache::BindBuffer(GL_ARRAY_BUFFER, glBuffer);
            GL::BufferData(GL_ARRAY_BUFFER, static_cast<std::intptr_t>(size), nullptr, GL_STATIC_DRAW);
            CheckCreationErrors("a vertex buffer");
        }
        catch (...)
        {
            DeleteBuffer();
            throw;
        }
    }

    void VertexBuffer::DeleteBuffer()
    {
        if (glBuffer == 0)
            return;
        GLStateCache::DeleteBuffer(GL_ARRAY_BUFFER, glBuffer);
        glBuffer = 0;
    }

    int VertexBuffer::GetGpuMemoryUsage() const { return vertexCount * declaration.VertexStride(); }

    void VertexBuffer::Dispose()
    {
        GraphicsResource::Dispose();
        DeleteBuffer();
    }

    void VertexBuffer::HandleDeviceLost() { DeleteBuffer(); }

    void VertexBuffer::HandleDeviceReset() { CreateBuffer(); }
}
