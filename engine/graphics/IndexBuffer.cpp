#include "engine/graphics/IndexBuffer.h"

#include "engine/core/Exceptions.h"
#include "engine/graphics/GL.h"
#include "engine/graphics/GLStateCache.h"

#include <GLES2/gl2.h>

namespace Engine
{
    namespace IndexFormats
    {
        int Size(IndexFormat format)
        {
            switch (format)
            {
            case IndexFormat::SixteenBits: return 2;
            case IndexFormat::ThirtyTwoBits: return 4;
            }
            throw InvalidOperationException("Unsupported index format.");
        }

        int GLType(IndexFormat format)
        {
            if (format == IndexFormat::SixteenBits)
                return GL_UNSIGNED_SHORT;
            throw InvalidOperationException("Only 16-bit indices can be drawn.");
        }
    }

    IndexBuffer::IndexBuffer(Engine::IndexFormat format, int indexCount)
    {
        if (indexCount <= 0)
            throw ArgumentException("indexCount: an index buffer needs at least one index.");
        this->format = format;
        this->indexCount = indexCount;
        CreateBuffer();
    }

    IndexBuffer::~IndexBuffer()
    {
        int name = glBuffer;
        glBuffer = 0;
        if (name != 0)
            ReleaseAtEndOfLife([name] { GLStateCache::DeleteBuffer(GL_ELEMENT_ARRAY_BUFFER, name); });
    }

    int IndexBuffer::Target() { return GL_ELEMENT_ARRAY_BUFFER; }

    void IndexBuffer::CreateBuffer()
    {
        int64_t size = static_cast<int64_t>(indexCount) * IndexFormats::Size(format);
        if (size > INT32_MAX)
            throw ArgumentException("indexCount: the index buffer would be too large.");
        int name = 0;
        GL::GenBuffers(1, &name);
        glBuffer = name;
        try
        {
            GLStateCache::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, glBuffer);
            GL::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<std::intptr_t>(size), nullptr, GL_STATIC_DRAW);
            CheckCreationErrors("an index buffer");
        }
        catch (...)
        {
            DeleteBuffer();
            throw;
        }
    }

    void IndexBuffer::DeleteBuffer()
    {
        if (glBuffer == 0)
            return;
        GLStateCache::DeleteBuffer(GL_ELEMENT_ARRAY_BUFFER, glBuffer);
        glBuffer = 0;
    }

    int IndexBuffer::GetGpuMemoryUsage() const { return indexCount * IndexFormats::Size(format); }

    void IndexBuffer::Dispose()
    {
        GraphicsResource::Dispose();
        DeleteBuffer();
    }

    void IndexBuffer::HandleDeviceLost() { DeleteBuffer(); }

    void IndexBuffer::HandleDeviceReset() { CreateBuffer(); }
}
